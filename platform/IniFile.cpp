#include "platform/IniFile.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <cctype>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

enum class LineKind { Other, Section, Key };

// One line of the file. Lines are kept as the bytes that were read, so that a line the program
// never changes is written back exactly, even when it holds bytes the code page cannot show.
struct Line {
  QByteArray raw;
  LineKind kind = LineKind::Other;
  QString name;   // section or key name, trimmed
  QString value;  // key value, trimmed, one pair of surrounding quotes removed
};

QString Unquote(QString value) {
  value = value.trimmed();
  if (value.size() >= 2) {
    const QChar first = value.front();
    if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first) {
      value = value.mid(1, value.size() - 2);
    }
  }
  return value;
}

Line ParseLine(QByteArray raw, int codePage) {
  Line line;
  // Bytes the code page cannot show are kept in the names and values, so that writing them
  // back gives the same bytes.
  const QString text = ToUnicodeKeepingBytes(raw, codePage).trimmed();
  line.raw = std::move(raw);
  if (text.startsWith(QLatin1Char('['))) {
    const int close = text.indexOf(QLatin1Char(']'));
    line.kind = LineKind::Section;
    line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
    return line;
  }
  if (text.startsWith(QLatin1Char(';'))) return line;  // comment
  const int equals = text.indexOf(QLatin1Char('='));
  if (equals < 0) return line;
  line.kind = LineKind::Key;
  line.name = text.left(equals).trimmed();
  line.value = Unquote(text.mid(equals + 1));
  return line;
}

// A line break inside a name or value would split it into lines of their own on the next read.
QString OneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

QString Fold(const QString& name) { return name.toCaseFolded(); }

}  // namespace

struct IniFile::Impl {
  QString path;
  int codePage = 1252;
  bool loaded = false;
  QString loadError;  // the file exists but could not be read: it must not be overwritten
  QString error;
  std::vector<Line> lines;

  // Where the first section of each name starts, and the first line of each key in it.
  struct SectionIndex {
    int header = -1;
    QHash<QString, int> keys;
    QStringList keyOrder;
  };
  mutable bool indexValid = false;
  mutable QHash<QString, SectionIndex> index;
  mutable QStringList sectionOrder;

  void Invalidate() { indexValid = false; }

  void BuildIndex() const {
    if (indexValid) return;
    index.clear();
    sectionOrder.clear();
    SectionIndex* current = nullptr;  // only the first section of a name counts
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const Line& line = lines[static_cast<std::size_t>(i)];
      if (line.kind == LineKind::Section) {
        const QString folded = Fold(line.name);
        if (index.contains(folded)) {
          current = nullptr;
        } else {
          current = &index[folded];
          current->header = i;
          sectionOrder.append(line.name);
        }
      } else if (line.kind == LineKind::Key && current) {
        const QString folded = Fold(line.name);
        if (!current->keys.contains(folded)) {
          current->keys.insert(folded, i);
          current->keyOrder.append(line.name);
        }
      }
    }
    indexValid = true;
  }

  const SectionIndex* FindSection(const QString& section) const {
    BuildIndex();
    auto it = index.constFind(Fold(section.trimmed()));
    return it == index.constEnd() ? nullptr : &it.value();
  }

  int FindKey(const QString& section, const QString& key) const {
    const SectionIndex* s = FindSection(section);
    if (!s) return -1;
    return s->keys.value(Fold(key.trimmed()), -1);
  }

  // One past the last line of the section that starts at `header`.
  int SectionEnd(int header) const {
    int i = header + 1;
    while (i < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(i)].kind != LineKind::Section) ++i;
    return i;
  }

  Line MakeLine(const QString& text) const { return ParseLine(FromUnicode(text, codePage), codePage); }

  void Load() {
    QFile file(path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
      loadError = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
      return;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      loadError = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
      return;
    }
    // Lines end in CR LF, LF or CR.
    qsizetype start = 0;
    const qsizetype size = data.size();
    for (qsizetype i = 0; i < size; ++i) {
      const char c = data[i];
      if (c != '\r' && c != '\n') continue;
      lines.push_back(ParseLine(data.mid(start, i - start), codePage));
      if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
      start = i + 1;
    }
    if (start < size) lines.push_back(ParseLine(data.mid(start), codePage));
    loaded = true;
  }
};

IniFile::IniFile(const QString& path, int codePage) : d_(std::make_unique<Impl>()) {
  d_->path = path;
  d_->codePage = codePage;
  d_->Load();
}

IniFile::~IniFile() = default;

const QString& IniFile::Path() const { return d_->path; }

bool IniFile::Loaded() const { return d_->loaded; }

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const int i = d_->FindKey(section, key);
  return i < 0 ? def : d_->lines[static_cast<std::size_t>(i)].value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString text = ReadString(section, key).trimmed();
  QStringView digits(text);
  const bool negative = digits.startsWith(QLatin1Char('-'));
  if (negative || digits.startsWith(QLatin1Char('+'))) digits = digits.mid(1);
  if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    // Up to eight hexadecimal digits; "0xFFFFFFFF" is -1, as the 32-bit pattern it stands for.
    digits = digits.mid(2);
    if (digits.isEmpty() || digits.size() > 8) return def;
    for (QChar c : digits) {
      if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F) return def;
    }
    const std::uint32_t pattern = digits.toUInt(nullptr, 16);
    return static_cast<int>(negative ? 0u - pattern : pattern);
  }
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  return d_->FindKey(section, key) >= 0;
}

bool IniFile::SectionExists(const QString& section) const { return d_->FindSection(section) != nullptr; }

QStringList IniFile::Sections() const {
  d_->BuildIndex();
  return d_->sectionOrder;
}

QStringList IniFile::Keys(const QString& section) const {
  const Impl::SectionIndex* s = d_->FindSection(section);
  return s ? s->keyOrder : QStringList();
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString sectionName = OneLine(section).trimmed();
  const QString keyName = OneLine(key).trimmed();
  const QString text = OneLine(value);
  const int existing = d_->FindKey(sectionName, keyName);
  if (existing >= 0) {
    // In place, keeping the key's bytes as the file has them; an unchanged value keeps the
    // whole line. ('=' is never the second byte of a double-byte character.)
    Line& line = d_->lines[static_cast<std::size_t>(existing)];
    if (line.value == text) return;
    const QByteArray key = line.raw.left(line.raw.indexOf('=')).trimmed();
    line = ParseLine(key + '=' + FromUnicode(text, d_->codePage), d_->codePage);
    d_->Invalidate();
    return;
  }
  const Impl::SectionIndex* s = d_->FindSection(sectionName);
  if (!s) {
    d_->lines.push_back(d_->MakeLine(QLatin1Char('[') + sectionName + QLatin1Char(']')));
    d_->lines.push_back(d_->MakeLine(keyName + QLatin1Char('=') + text));
    d_->Invalidate();
    return;
  }
  // After the last line of the section that is not blank, so blank lines before the next
  // section stay where they are.
  int at = d_->SectionEnd(s->header);
  while (at - 1 > s->header && d_->lines[static_cast<std::size_t>(at - 1)].raw.trimmed().isEmpty()) --at;
  d_->lines.insert(d_->lines.begin() + at, d_->MakeLine(keyName + QLatin1Char('=') + text));
  d_->Invalidate();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  const int i = d_->FindKey(section, key);
  if (i < 0) return;
  d_->lines.erase(d_->lines.begin() + i);
  d_->Invalidate();
}

void IniFile::EraseSection(const QString& section) {
  const Impl::SectionIndex* s = d_->FindSection(section);
  if (!s) return;
  const int header = s->header;
  const int end = d_->SectionEnd(header);
  d_->lines.erase(d_->lines.begin() + header, d_->lines.begin() + end);
  d_->Invalidate();
}

bool IniFile::UpdateFile(int permissions) {
  if (!d_->loadError.isEmpty()) {
    d_->error = d_->loadError + QStringLiteral(" (not overwritten)");
    return false;
  }
  QByteArray data;
  for (const Line& line : d_->lines) {
    data += line.raw;
    data += "\r\n";
  }
  QSaveFile file(d_->path);
  if (!file.open(QIODevice::WriteOnly)) {
    d_->error = QStringLiteral("Cannot write %1: %2").arg(d_->path, file.errorString());
    return false;
  }
  if (permissions != 0) file.setPermissions(QFileDevice::Permissions(permissions));
  if (file.write(data) != data.size() || !file.commit()) {
    d_->error = QStringLiteral("Cannot write %1: %2").arg(d_->path, file.errorString());
    file.cancelWriting();
    return false;
  }
  d_->error.clear();
  return true;
}

QString IniFile::ErrorString() const { return d_->error; }

}  // namespace platform
