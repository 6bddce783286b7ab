#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

TEST(CodePage, RoundTripsInEachCodePage) {
  struct Case {
    int codePage;
    const char* text;  // UTF-8 source text
    const char* bytes;  // in the code page, hex
  };
  const Case cases[] = {
      {936, "中文打印机", "d6d0cec4b4f2d3a1bbfa"},
      {936, "下载参数成功！", "cfc2d4d8b2cecafdb3c9b9a6a3a1"},
      {936, "€ Printer 1", "80205072696e7465722031"},
      {950, "中文繁體", "a4a4a4e5c163c5e9"},
      {950, "€", "a3e1"},
      {1252, "café Ÿ", "636166e9209f"},
      {1252, "€", "80"},
      {1252, "plain ASCII\r\n", "706c61696e2041534349490d0a"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(platform::FromUnicode(text, c.codePage).toHex(), QByteArray(c.bytes)) << c.codePage << " " << c.text;
    EXPECT_EQ(platform::ToUnicode(Hex(c.bytes), c.codePage), text) << c.codePage << " " << c.text;
  }
}

TEST(CodePage, MissingCharactersAndBrokenBytesAreReplaced) {
  struct ToBytes {
    int codePage;
    const char* text;
    const char* expected;
  };
  const ToBytes toBytes[] = {
      {1252, "a中b", "a?b"},
      {936, "x한y", "x?y"},      // no Hangul in GBK
      {950, "我们", "\xa7\xda?"},  // simplified "们" is not in Big5
      {936, "😀!", "?!"},         // one '?' for a character outside the BMP
  };
  for (const ToBytes& c : toBytes) {
    EXPECT_EQ(platform::FromUnicode(QString::fromUtf8(c.text), c.codePage), QByteArray(c.expected))
        << c.codePage << " " << c.text;
  }
  // A lone surrogate in a QString is a missing character too.
  EXPECT_EQ(platform::FromUnicode(QString(QChar(0xD800)) + "z", 936), QByteArray("?z"));

  struct ToText {
    int codePage;
    const char* bytes;  // hex
    const char* expected;
  };
  const ToText toText[] = {
      {936, "41d6", "A\xEF\xBF\xBD"},             // lead byte cut off at the end
      {936, "d620d0", "\xEF\xBF\xBD \xEF\xBF\xBD"},  // lead byte without a valid trail
      {950, "a4a4ff41", "中\xEF\xBF\xBD" "A"},
      {1252, "4181", "A\xEF\xBF\xBD"},  // 0x81 is unassigned in 1252
  };
  for (const ToText& c : toText) {
    EXPECT_EQ(platform::ToUnicode(Hex(c.bytes), c.codePage), QString::fromUtf8(c.expected))
        << c.codePage << " " << c.bytes;
  }
  EXPECT_TRUE(platform::ToUnicode({}, 936).isEmpty());
  EXPECT_TRUE(platform::FromUnicode({}, 950).isEmpty());
}

// Bytes that start no character of the code page come back as the same bytes through the
// keeping decoder and FromUnicode, in between valid text of that code page.
TEST(CodePage, KeptBytesComeBackAsTheSameBytes) {
  struct Case {
    int codePage;
    const char* bytes;  // hex
  };
  const Case cases[] = {
      {936, "4b80"},          // the euro sign of code page 936, a plain character
      {936, "d6d0ff41"},      // 0xFF is no GBK byte
      {936, "81207a"},        // lead byte without a trail byte
      {936, "41d6"},          // lead byte cut off at the end
      {950, "a4a4ff8041"},    // 0xFF and 0x80 are no Big5 bytes
      {1252, "81418d8f909d"},  // the five bytes 1252 leaves unassigned
  };
  for (const Case& c : cases) {
    const QByteArray bytes = Hex(c.bytes);
    const QString kept = platform::ToUnicodeKeepingBytes(bytes, c.codePage);
    EXPECT_EQ(platform::FromUnicode(kept, c.codePage).toHex(), QByteArray(c.bytes)) << c.codePage << " " << c.bytes;
    EXPECT_TRUE(platform::CanEncode(kept, c.codePage)) << c.codePage << " " << c.bytes;
    // The plain decoder still shows them as replacement characters.
    EXPECT_EQ(platform::FromUnicode(platform::ToUnicode(bytes, c.codePage), c.codePage).toHex() == QByteArray(c.bytes),
              QByteArray(c.bytes) == "4b80")
        << c.codePage << " " << c.bytes;
  }
  EXPECT_EQ(platform::ToUnicodeKeepingBytes(Hex("d6d0ff"), 936), QString::fromUtf8("中") + QChar(0xDCFF));
}

TEST(CodePage, CanEncodeTellsWhetherACharacterWouldBecomeAQuestionMark) {
  struct Case {
    int codePage;
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {936, "蓝牙打印机 Wi-Fi", true}, {936, "?", true},  {936, "한", false}, {936, "😀", false},
      {950, "繁體", true},             {950, "们", false}, {1252, "café", true}, {1252, "中", false},
  };
  for (const Case& c : cases) {
    bool complete = !c.expected;
    platform::FromUnicode(QString::fromUtf8(c.text), c.codePage, &complete);
    EXPECT_EQ(complete, c.expected) << c.codePage << " " << c.text;
    EXPECT_EQ(platform::CanEncode(QString::fromUtf8(c.text), c.codePage), c.expected) << c.codePage << " " << c.text;
  }
}

TEST(CodePage, AnsiCodePageFromLocaleEnvironmentAndOverride) {
  for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG", "TESSARO_CODEPAGE"}) ::unsetenv(v);
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(platform::AnsiCodePage(), 1252) << "no locale at all";

  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    int expected;
  };
  const Case cases[] = {
      {"", "", "zh_CN.UTF-8", 936},
      {"", "", "zh_CN.GBK", 936},
      {"", "", "zh_SG", 936},
      {"", "", "zh_TW.UTF-8", 950},
      {"", "", "zh_HK.Big5-HKSCS", 950},
      {"", "", "en_US.UTF-8", 1252},
      {"", "", "de_DE@euro", 1252},
      {"", "", "C", 1252},
      {"", "zh_TW.UTF-8", "zh_CN.UTF-8", 950},   // LC_CTYPE before LANG
      {"en_GB.UTF-8", "zh_TW.UTF-8", "zh_CN.UTF-8", 1252},  // LC_ALL before both
      {"zh_CN.UTF-8", "", "en_US.UTF-8", 936},
  };
  for (const Case& c : cases) {
    for (auto [name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype}, {"LANG", c.lang}}) {
      if (*value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    EXPECT_EQ(platform::AnsiCodePage(), c.expected) << c.lcAll << " | " << c.lcCtype << " | " << c.lang;
  }

  ::setenv("LANG", "en_US.UTF-8", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_CTYPE");
  ::setenv("TESSARO_CODEPAGE", "936", 1);
  EXPECT_EQ(platform::AnsiCodePage(), 936);
  EXPECT_EQ(platform::ToAnsi(QString::fromUtf8("中")), Hex("d6d0"));
  ::setenv("TESSARO_CODEPAGE", "not a number", 1);
  EXPECT_EQ(platform::AnsiCodePage(), 1252);
  platform::SetAnsiCodePage(950);
  EXPECT_EQ(platform::AnsiCodePage(), 950);
  EXPECT_EQ(platform::FromAnsi(Hex("a4a4")), QString::fromUtf8("中"));
  platform::SetAnsiCodePage(0);
  EXPECT_EQ(platform::AnsiCodePage(), 1252);
  ::unsetenv("TESSARO_CODEPAGE");
  ::unsetenv("LANG");
}

}  // namespace
