#include "fonttool/FontData.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "fonttool/FontTexts.h"
#include "platform/CodePage.h"

namespace FontData {

QString MissingFixedFile(const QString& programDir) {
  const struct {
    const QString& path;
    const QString& message;
  } fixed[] = {{kAscii9x17, FontTexts::Missing9x17},
               {kAscii12x24, FontTexts::MissingAscii12x24},
               {kList12x24, FontTexts::MissingList12x24},
               {kList9x17, FontTexts::MissingList9x17}};
  for (const auto& file : fixed)
    if (!QFileInfo(programDir + file.path).isFile()) return file.message;
  return {};
}

QStringList ReadListFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = platform::FromAnsi(file.readAll());
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  // A line end after the last line starts no further line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool IsSafeListedName(const QString& line) {
  if (line.contains(QStringLiteral(".."))) return false;
  if (line.startsWith(QLatin1Char('/')) || line.startsWith(QLatin1Char('\\'))) return false;
  return !(line.size() >= 2 && line[1] == QLatin1Char(':'));  // a drive letter
}

TListedFiles ListedFiles(const QString& programDir, const QString& listFile, const QString& folder) {
  TListedFiles listed;
  for (const QString& line : ReadListFile(programDir + listFile)) {
    const QString relative = folder + line;
    if (!IsSafeListedName(line) || !QFileInfo(programDir + relative).isFile()) {
      listed.Error = line + QLatin1Char(' ') + FontTexts::NotExist;
      break;
    }
    listed.Files.append(relative);
  }
  return listed;
}

}  // namespace FontData
