#pragma once
// INI files with Windows private-profile semantics: section and key lookup ignore case (ASCII and
// Unicode case folding), the first match wins, values are trimmed and lose one pair of
// surrounding quotes, nothing is escaped, keys stay in file order, updating a key rewrites it in
// place, new keys go at the end of their section, new sections at the end of the file. Lines are
// written with CR LF and read with CR LF, LF or CR. Text is read and written in a given code page.
// The document lives in memory; UpdateFile() writes it through a temporary file renamed into
// place, so a crash never leaves a half-written file.

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

class IniFile {
 public:
  // Loads the file when it exists (a missing file is an empty document).
  IniFile(const QString& path, int codePage);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const QString& Path() const;
  bool Loaded() const;  // the file existed and was read

  QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
  // Reads a decimal (or 0x hexadecimal) integer; def when missing or not a number.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  bool ValueExists(const QString& section, const QString& key) const;
  bool SectionExists(const QString& section) const;
  QStringList Sections() const;
  QStringList Keys(const QString& section) const;  // in file order

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);

  // Writes the document (temporary file + rename). Returns false with ErrorString() on failure.
  // permissions: optional QFileDevice::Permissions bits for the new file (0 = default).
  bool UpdateFile(int permissions = 0);
  QString ErrorString() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
