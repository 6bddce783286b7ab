#include "platform/CodePage.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::IniFile;

QByteArray Gbk(const char* utf8) { return platform::FromUnicode(QString::fromUtf8(utf8), 936); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class IniFileTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes, const QString& name = "test.ini") {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QByteArray Read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  }
  QTemporaryDir dir_;
};

// A file in GBK with every kind of line the reader has to cope with.
QByteArray MixedFile() {
  return QByteArray("; a comment\r\n") + "top=before any section\r\n" + "[Default]\r\n" +
         Gbk("打印机通讯=1\r\n") + Gbk("黑/缝标顶边缘到切割位置的距离(单位:0.125mm) = 5 \r\n") +
         Gbk("  新IP地址 = \"192.168.1.7\" \r\n") + "quoted='  spaced  '\r\n" + "half=\"open\r\n" +
         "Empty=\r\n" + "noequals\r\n" + "dup=first\r\n" + "DUP=second\r\n" + "\r\n" +
         "[default]\r\n" + Gbk("打印机通讯=9\r\n") + "later=x\r\n" +
         "[Set]\n" + "SpinEdit3=7\r" + "Edit1=abc\r\n" + "  [ Spaced Name ]  \r\n" + "k = v\r\n" +
         Gbk("[ΑΒΓ]\r\n") + Gbk("名字=值") /* no line end at the end of the file */;
}

TEST_F(IniFileTest, LookupSemantics) {
  const IniFile ini(Write(MixedFile()), 936);
  ASSERT_TRUE(ini.Loaded());
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // "<default>" when the default comes back
  };
  const Case cases[] = {
      {"Default", "打印机通讯", "1"},
      {"DEFAULT", "黑/缝标顶边缘到切割位置的距离(单位:0.125mm)", "5"},  // a key with "/", trimmed
      {"default", "新IP地址", "192.168.1.7"},                          // one pair of quotes gone
      {"Default", "quoted", "  spaced  "},                             // inside the quotes stays
      {"Default", "half", "\"open"},                                   // an unmatched quote stays
      {"Default", "Empty", ""},
      {"Default", "dup", "first"},                                     // first match wins
      {"Default", "Dup", "first"},
      {"Default", "later", "<default>"},       // only in a later section of the same name
      {"Default", "noequals", "<default>"},
      {"Default", "; a comment", "<default>"},
      {"", "top", "<default>"},                // lines before the first section belong to none
      {"Set", "SpinEdit3", "7"},               // LF and CR line ends
      {"set", "EDIT1", "abc"},
      {"Spaced Name", "K", "v"},
      {"αβγ", "名字", "值"},                    // Unicode case folding; last line without a line end
      {"Missing", "x", "<default>"},
      {"Default", "missing", "<default>"},
  };
  for (const Case& c : cases) {
    const QString got = ini.ReadString(U(c.section), U(c.key), "<default>");
    EXPECT_EQ(got, U(c.expected)) << "[" << c.section << "] " << c.key;
    EXPECT_EQ(ini.ValueExists(U(c.section), U(c.key)), std::string(c.expected) != "<default>")
        << "[" << c.section << "] " << c.key;
  }
  EXPECT_EQ(ini.Sections(), (QStringList{"Default", "Set", "Spaced Name", U("ΑΒΓ")}));
  EXPECT_EQ(ini.Keys("DEFAULT"), (QStringList{U("打印机通讯"), U("黑/缝标顶边缘到切割位置的距离(单位:0.125mm)"),
                                              U("新IP地址"), "quoted", "half", "Empty", "dup"}));
  EXPECT_TRUE(ini.SectionExists("set"));
  EXPECT_FALSE(ini.SectionExists("Sets"));
  EXPECT_TRUE(ini.Keys("Missing").isEmpty());
}

TEST_F(IniFileTest, NumbersAndBooleans) {
  QByteArray file = "[N]\r\n";
  struct Case {
    const char* text;
    int expected;  // with default 42
  };
  const Case cases[] = {
      {"12", 12},          {"-3", -3},       {"+4", 4},          {" 7 ", 7},
      {"0x1F", 31},        {"0XfF", 255},    {"0xFFFFFFFF", -1}, {"-0x10", -16},
      {"", 42},            {"abc", 42},      {"12abc", 42},      {"0x", 42},
      {"0x123456789", 42}, {"0xG1", 42},     {"99999999999", 42}, {"1.5", 42},
      {"2147483647", 2147483647},            {"-2147483648", -2147483647 - 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    file += "k" + QByteArray::number(static_cast<int>(i)) + "=" + cases[i].text + "\r\n";
  }
  file += "b0=0\r\nb1=1\r\nb2=2\r\nbt=true\r\n";
  const IniFile ini(Write(file), 1252);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ini.ReadInteger("N", "k" + QString::number(i), 42), cases[i].expected) << "\"" << cases[i].text << "\"";
  }
  EXPECT_EQ(ini.ReadInteger("N", "missing", -7), -7);
  EXPECT_FALSE(ini.ReadBool("N", "b0", true));
  EXPECT_TRUE(ini.ReadBool("N", "b1", false));
  EXPECT_TRUE(ini.ReadBool("N", "b2", false));  // any non-zero number is true
  EXPECT_TRUE(ini.ReadBool("N", "bt", true));   // not a number: the default
  EXPECT_FALSE(ini.ReadBool("N", "bt", false));
  EXPECT_FALSE(ini.ReadBool("N", "missing", false));
}

TEST_F(IniFileTest, UpdatesInPlaceAppendsAtSectionEndAndKeepsUntouchedBytes) {
  const QByteArray invalidGbk = "raw=\x81\x20\xff\r\n";  // not valid GBK: must survive as it is
  const QString path = Write(QByteArray("[A]\r\n") + "Key1 = old\r\n" + invalidGbk + "; note\n" + "\r\n" +
                             "[B]\r" + "x=1\r\n" + "y=2\r\n" + "[C]\r\n" + "gone=1\r\n");
  IniFile ini(path, 936);
  ini.WriteString("a", "KEY1", "new");              // in place, the file's spelling of the key kept
  ini.WriteString("A", U("新键"), U("中文值"));       // after "; note", before the blank line
  ini.WriteInteger("b", "z", -5);
  ini.WriteBool("B", "x", true);
  ini.DeleteKey("B", "y");
  ini.DeleteKey("B", "not there");
  ini.EraseSection("c");
  ini.WriteString(U("新节"), "path/with/slashes", "v");  // new section at the end
  ini.WriteString("A", "multi", "one\r\ntwo\nthree\r[Injected]");
  ASSERT_TRUE(ini.UpdateFile()) << ini.ErrorString().toStdString();

  const QByteArray expected = QByteArray("[A]\r\n") + "Key1=new\r\n" + invalidGbk + "; note\r\n" +
                              Gbk("新键=中文值\r\n") + "multi=one two three [Injected]\r\n" + "\r\n" +
                              "[B]\r\n" + "x=1\r\n" + "z=-5\r\n" + Gbk("[新节]\r\n") +
                              "path/with/slashes=v\r\n";
  EXPECT_EQ(Read(path), expected);

  const IniFile again(path, 936);
  EXPECT_EQ(again.ReadString("A", U("新键")), U("中文值"));
  EXPECT_EQ(again.ReadString(U("新节"), "PATH/WITH/SLASHES"), "v");
  EXPECT_EQ(again.ReadInteger("B", "z", 0), -5);
  EXPECT_FALSE(again.SectionExists("Injected"));
  EXPECT_FALSE(again.SectionExists("C"));
}

// Keys and values with bytes the code page lacks keep those bytes: a key whose value is
// updated keeps its name, a value read and written back is the same bytes, and other updates
// leave the line alone.
TEST_F(IniFileTest, KeysAndValuesKeepBytesTheCodePageLacks) {
  struct Case {
    int codePage;
    QByteArray key;
    QByteArray value;
  };
  const Case cases[] = {
      {936, Gbk("密钥") + "\x80", "ab\x80" "cd"},    // 0x80 in a GBK file
      {936, "Key\xff", "\x81 x\xff"},               // no GBK bytes
      {950, "K\x80\xa4", "\xff\xa4\xa4\x80"},       // no Big5 bytes, a cut lead byte
      {1252, "K\x81\x8d", "v\x90\x9d"},             // unassigned in 1252
  };
  for (const Case& c : cases) {
    const QByteArray line = c.key + "=" + c.value + "\r\n";
    const QString path = Write("[S]\r\n" + line + "other=1\r\n");
    {
      IniFile ini(path, c.codePage);
      ASSERT_EQ(ini.Keys("S").size(), 2);
      const QString key = ini.Keys("S").front();
      const QString value = ini.ReadString("S", key);
      ini.WriteString("S", "other", "2");
      ini.WriteString("S", key, value);             // the same value: the line stays as it is
      ini.WriteString("S", "copy", value);          // a new key with the value read
      ASSERT_TRUE(ini.UpdateFile());
      EXPECT_EQ(Read(path), "[S]\r\n" + line + "other=2\r\n" + "copy=" + c.value + "\r\n")
          << c.codePage << " " << c.key.toHex().constData();
      ini.WriteString("S", key, "new");             // a new value: the key's bytes stay
      ASSERT_TRUE(ini.UpdateFile());
      EXPECT_EQ(Read(path), "[S]\r\n" + c.key + "=new\r\n" + "other=2\r\n" + "copy=" + c.value + "\r\n")
          << c.codePage << " " << c.key.toHex().constData();
    }
    const IniFile again(path, c.codePage);
    EXPECT_EQ(again.ReadString("S", again.Keys("S").front()), "new");
  }
}

TEST_F(IniFileTest, MissingFileIsAnEmptyDocumentAndTheWriteCreatesIt) {
  const QString path = dir_.filePath("new.ini");
  IniFile ini(path, 950);
  EXPECT_FALSE(ini.Loaded());
  EXPECT_EQ(ini.Path(), path);
  EXPECT_TRUE(ini.Sections().isEmpty());
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  EXPECT_FALSE(QFile::exists(path)) << "reading creates nothing";
  ini.WriteString(U("繁體"), U("鍵"), U("中文"));
  ASSERT_TRUE(ini.UpdateFile(static_cast<int>(QFileDevice::ReadOwner | QFileDevice::WriteOwner)));
  EXPECT_EQ(Read(path).toHex(), QByteArray("5b") + "c163c5e9" "5d0d0a" "c1e4" "3d" "a4a4a4e5" "0d0a");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(IniFile(path, 950).ReadString(U("繁體"), U("鍵")), U("中文"));
}

TEST_F(IniFileTest, WritesReplaceTheFileAndNeverDestroyWhatCouldNotBeRead) {
  // The new content goes to a new file that is renamed into place: a second link to the old file
  // still sees the old content, untouched.
  const QString path = Write("[S]\r\nk=old\r\n");
  const QString link = dir_.filePath("old-link.ini");
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
  IniFile ini(path, 1252);
  ini.WriteString("S", "k", "new");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(path), "[S]\r\nk=new\r\n");
  EXPECT_EQ(Read(link), "[S]\r\nk=old\r\n");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";

  // A folder that does not exist: the write fails and says so.
  IniFile nowhere(dir_.filePath("no/such/folder/x.ini"), 1252);
  nowhere.WriteString("S", "k", "v");
  EXPECT_FALSE(nowhere.UpdateFile());
  EXPECT_FALSE(nowhere.ErrorString().isEmpty());

  // Something is there but cannot be read as a file: it is not replaced by a document that
  // only holds the new key.
  const QString blocked = dir_.filePath("blocked.ini");
  ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
  IniFile unreadable(blocked, 1252);
  EXPECT_FALSE(unreadable.Loaded());
  unreadable.WriteString("S", "k", "v");
  EXPECT_FALSE(unreadable.UpdateFile());
  EXPECT_TRUE(unreadable.ErrorString().contains("not overwritten")) << unreadable.ErrorString().toStdString();
  EXPECT_TRUE(QDir(blocked + "/inside").exists());
}

}  // namespace
