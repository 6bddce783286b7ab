// Regenerates the shipped language files from the program's own texts:
//   Chinese.LNG  the captions and hints of every form and the messages and arrays as built in,
//                with the printer code page list, in GBK;
//   BigGb.LNG    the same texts in Traditional Chinese (OpenCC, Taiwan standard forms), in Big5.
//   English.LNG  translated by hand; rewritten in the same layout, with the keys it lacks listed.
//
// Usage: make_languages <data folder>      (scripts/make-languages.sh builds and runs it)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <cstdio>

#include "app/Defs.h"
#include "app/LanguageForms.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

// The printer code pages offered in the parameter page ("number->name"; the number is what the
// printer receives).
const char* const kCodePages[] = {
    "0->英文(PC437)",      "1->片假名(Katakana)",  "2->多语言(PC850)",
    "3->葡萄牙语(PC860)",  "4->加拿大法语(PC863)", "5->北欧语(PC865)",
    "16->西欧语(WPC1252)", "17->西里尔语(PC866)",  "18->中欧语(PC852)",
    "19->多语言欧元(PC858)",
};

void Fail(const QString& text) {
  std::fprintf(stderr, "make_languages: %s\n", qPrintable(text));
  std::exit(1);
}

void Write(platform::IniFile& ini) {
  if (!ini.UpdateFile()) Fail(ini.Path() + ": " + ini.ErrorString());
}

void MakeChinese(const QString& path, const QList<QWidget*>& forms) {
  QFile::remove(path);
  platform::IniFile ini(path, 936);
  Defs::LanguageFile file(ini, true);
  for (QWidget* form : forms) file.FormCaptions(form, true);
  file.Messages();
  int key = 1;
  for (const char* item : kCodePages)
    ini.WriteString(QStringLiteral("codepage"), QString::number(key++), QString::fromUtf8(item));
  Write(ini);
}

// Converts the texts with OpenCC, one text per line.
QStringList ToTraditional(const QStringList& texts) {
  QProcess opencc;
  opencc.start(QStringLiteral("opencc"), {QStringLiteral("-c"), QStringLiteral("s2tw.json")});
  if (!opencc.waitForStarted()) Fail("cannot run opencc: " + opencc.errorString());
  opencc.write(texts.join(QLatin1Char('\n')).toUtf8() + '\n');
  opencc.closeWriteChannel();
  if (!opencc.waitForFinished(60000) || opencc.exitCode() != 0)
    Fail("opencc failed: " + QString::fromLocal8Bit(opencc.readAllStandardError()));
  QStringList lines = QString::fromUtf8(opencc.readAllStandardOutput()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  if (lines.size() != texts.size()) Fail("opencc returned a different number of lines");
  return lines;
}

void MakeTraditional(const QString& chinesePath, const QString& path) {
  const platform::IniFile chinese(chinesePath, 936);
  struct Entry {
    QString section, key;
  };
  QList<Entry> entries;
  QStringList texts;
  for (const QString& section : chinese.Sections())
    for (const QString& key : chinese.Keys(section)) {
      entries.append({section, key});
      texts.append(chinese.ReadString(section, key));
    }
  const QStringList traditional = ToTraditional(texts);

  QFile::remove(path);
  platform::IniFile ini(path, 950);
  QStringList lost;
  for (int i = 0; i < entries.size(); ++i) {
    const QString& text = traditional[i];
    if (platform::ToUnicode(platform::FromUnicode(text, 950), 950) != text)
      lost.append(entries[i].section + "/" + entries[i].key + " = " + text);
    ini.WriteString(entries[i].section, entries[i].key, text);
  }
  if (!lost.isEmpty()) Fail("texts Big5 cannot hold:\n  " + lost.join("\n  "));
  Write(ini);
}

// Rewrites the English file in the layout of the Chinese one with the translations it holds, and
// lists the keys it has no translation for. Entries of keys the forms no longer have are dropped.
int MakeEnglish(const QString& chinesePath, const QString& path) {
  const platform::IniFile chinese(chinesePath, 936);
  QList<std::pair<QString, QString>> keys;
  for (const QString& section : chinese.Sections())
    if (section != QLatin1String("codepage"))
      for (const QString& key : chinese.Keys(section)) keys.append({section, key});
  QList<std::pair<QString, QString>> values;
  int missing = 0;
  {
    const platform::IniFile english(path, 1252);
    for (const auto& [section, key] : keys) {
      if (!english.ValueExists(section, key)) {
        std::printf("English.LNG lacks [%s] %s = %s\n", qPrintable(section), qPrintable(key),
                    chinese.ReadString(section, key).toUtf8().constData());
        ++missing;
        continue;
      }
      values.append({section + QLatin1Char('\n') + key, english.ReadString(section, key)});
    }
    const QString codePages = QStringLiteral("codepage");
    for (const QString& key : english.Keys(codePages))
      values.append({codePages + QLatin1Char('\n') + key, english.ReadString(codePages, key)});
    if (english.Keys(codePages).isEmpty()) {
      std::printf("English.LNG lacks its [codepage] section\n");
      ++missing;
    }
  }
  QFile::remove(path);
  platform::IniFile ini(path, 1252);
  for (const auto& [where, value] : values) {
    const QString section = where.section(QLatin1Char('\n'), 0, 0);
    const QString key = where.section(QLatin1Char('\n'), 1);
    ini.WriteString(section, key, value);
  }
  Write(ini);
  return missing;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) Fail("usage: make_languages <data folder>");
  const QDir data(QString::fromLocal8Bit(argv[1]));
  if (!data.exists()) Fail(data.path() + " does not exist");

  Defs::RestoreBuiltInTexts();
  const QString chinese = data.filePath(QStringLiteral("Chinese.LNG"));
  {
    TLanguageForms forms;
    MakeChinese(chinese, forms.Forms());
  }
  MakeTraditional(chinese, data.filePath(QStringLiteral("BigGb.LNG")));
  std::printf("wrote %s and %s\n", qPrintable(chinese),
              qPrintable(data.filePath(QStringLiteral("BigGb.LNG"))));
  return MakeEnglish(chinese, data.filePath(QStringLiteral("English.LNG"))) ? 2 : 0;
}
