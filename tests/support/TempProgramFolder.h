#pragma once
// A temporary folder that is the program folder for the lifetime of the object; removed with
// everything in it afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempProgramFolder {
 public:
  TempProgramFolder();  // fails the current test (ADD_FAILURE) when no folder can be made
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  bool Ok() const { return dir_.isValid(); }
  // The folder with a trailing '/', as platform::ProgramFolder() returns it.
  QString Path() const;
  QString FilePath(const QString& relative) const;
  // Writes a file below the folder (making sub-folders as needed); false on failure.
  bool WriteFile(const QString& relative, const QByteArray& bytes) const;
  // The content of a file below the folder; empty when it cannot be read.
  QByteArray ReadFile(const QString& relative) const;
  // Copies a file, or a folder with everything below it, to relative below the folder.
  bool CopyIn(const QString& source, const QString& relative) const;

 private:
  QTemporaryDir dir_;
};
