#include "tests/support/TempProgramFolder.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TempProgramFolder::TempProgramFolder() {
  if (!dir_.isValid()) {
    ADD_FAILURE() << "cannot make a temporary program folder: " << dir_.errorString().toStdString();
    return;
  }
  platform::SetProgramFolderForTest(Path());
}

TempProgramFolder::~TempProgramFolder() { platform::SetProgramFolderForTest(QString()); }

QString TempProgramFolder::Path() const { return dir_.path() + QLatin1Char('/'); }

QString TempProgramFolder::FilePath(const QString& relative) const { return Path() + relative; }

bool TempProgramFolder::WriteFile(const QString& relative, const QByteArray& bytes) const {
  const QString path = FilePath(relative);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TempProgramFolder::ReadFile(const QString& relative) const {
  QFile file(FilePath(relative));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempProgramFolder::CopyIn(const QString& source, const QString& relative) const {
  const QFileInfo info(source);
  if (info.isFile()) {
    QFile file(source);
    return file.open(QIODevice::ReadOnly) && WriteFile(relative, file.readAll());
  }
  if (!info.isDir()) return false;
  const QDir from(source);
  for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
    if (!CopyIn(entry.filePath(), relative + QLatin1Char('/') + entry.fileName())) return false;
  return true;
}
