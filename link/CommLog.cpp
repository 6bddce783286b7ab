#include "link/CommLog.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

QStringList TCommLog::FormatByteLines(const std::uint8_t* bytes, std::size_t count,
                                      const std::vector<bool>& secret) {
  QStringList out;
  out.reserve(static_cast<qsizetype>((count + 15) / 16));
  char line[16 * 3];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i < secret.size() && secret[i]) {
      line[used] = '*';
      line[used + 1] = '*';
    } else {
      line[used] = kHexDigits[bytes[i] >> 4];
      line[used + 1] = kHexDigits[bytes[i] & 0x0F];
    }
    line[used + 2] = ' ';
    used += 3;
    if (i % 16 == 15) {
      out.append(QString::fromLatin1(line, static_cast<qsizetype>(used)));
      used = 0;
    }
  }
  if (used > 0) out.append(QString::fromLatin1(line, static_cast<qsizetype>(used)));
  return out;
}

void TCommLog::AddBlock(const QString& header, const std::uint8_t* bytes, std::size_t count,
                        const std::vector<bool>& secret) {
  lines_.append(header);
  lines_.append(FormatByteLines(bytes, count, secret));
  lines_.append(QString());
}

void TCommLog::AddSent(const std::uint8_t* bytes, std::size_t count,
                       const std::vector<bool>& secret) {
  AddBlock(kSendHeader, bytes, count, secret);
}

void TCommLog::AddReceived(const std::uint8_t* bytes, std::size_t count,
                           const std::vector<bool>& secret) {
  AddBlock(kReceiveHeader, bytes, count, secret);
}

void TCommLog::AddRetry(int tryNumber) {
  lines_.append(QString());
  lines_.append(QStringLiteral("Retry:") + QString::number(tryNumber));
}

QString TCommLog::Save() {
  const QString folder = platform::ProgramFolder() + QStringLiteral("LOG");
  QDir().mkdir(folder);  // one level; a missing program folder shows up as a file error below

  const QString stamp =
      platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd@HH-mm-ss"));
  QByteArray text;
  for (const QString& line : lines_) {
    text += line.toLatin1();
    text += "\r\n";
  }

  // NewOnly creates the file exclusively, so neither a second save in the same second nor
  // another process can replace a log that is already there.
  for (int attempt = 1;; ++attempt) {
    const QString name = folder + QLatin1Char('/') + stamp +
                         (attempt == 1 ? QString() : QStringLiteral("_%1").arg(attempt)) +
                         QStringLiteral(".LOG");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (file.exists() && attempt < 10000) continue;
      throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(name), file.errorString())
                              .toStdString());
    }
    if (file.write(text) != text.size() || !file.flush()) {
      const QString error = file.errorString();
      file.close();
      file.remove();
      throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(name), error)
                              .toStdString());
    }
    file.close();
    lines_.clear();
    return name;
  }
}
