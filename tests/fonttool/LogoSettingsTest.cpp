// The logo slot settings in "SYSTEM.CFG" and "*.LGO" files: keys, GBK file names whatever the
// locale, defaults, and the rule that a name GBK cannot hold stops the write.
#include "fonttool/LogoSettings.h"
#include "platform/CodePage.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class LogoSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Ok()); }
  void TearDown() override { platform::SetAnsiCodePage(0); }
  TempProgramFolder folder_;
};

TEST_F(LogoSettingsFile, AGbkPathRoundTripsWhateverTheLocale) {
  TLogoSettings settings;
  settings.items[0] = {QStringLiteral("/home/用户/标志/页眉.bmp"), true};
  settings.items[2] = {QStringLiteral("/tmp/tail 2.bmp"), false};
  settings.items[15] = {QStringLiteral("/tmp/满.bmp"), true};
  settings.expanded = true;
  const QString file = LogoSettingsFileName(folder_.Path());
  EXPECT_EQ(file, folder_.FilePath("SYSTEM.CFG"));

  // Written under a Western locale, read under a Chinese one and back.
  platform::SetAnsiCodePage(1252);
  QString error;
  ASSERT_TRUE(WriteLogoSettings(file, settings, &error)) << error.toStdString();
  platform::SetAnsiCodePage(936);
  EXPECT_EQ(ReadLogoSettings(file), settings);
  platform::SetAnsiCodePage(950);
  EXPECT_EQ(ReadLogoSettings(file), settings);

  // The file holds GBK bytes, the keys as the dialog writes them.
  const QByteArray bytes = folder_.ReadFile("SYSTEM.CFG");
  EXPECT_TRUE(bytes.startsWith("[Logo]\r\nFileName1="));
  EXPECT_TRUE(bytes.contains("FileName1=" + platform::FromUnicode(settings.items[0].fileName, 936) + "\r\n"));
  EXPECT_TRUE(bytes.contains("Checked1=1\r\n"));
  EXPECT_TRUE(bytes.contains("Checked3=0\r\n"));
  EXPECT_TRUE(bytes.contains("FileName16="));
  EXPECT_TRUE(bytes.endsWith("isExpand=1\r\n"));
}

TEST_F(LogoSettingsFile, AMissingFileOrKeyGivesTheDefaults) {
  EXPECT_EQ(ReadLogoSettings(folder_.FilePath("none.LGO")), TLogoSettings());
  // A file written by hand: other spellings of the booleans, keys in any case and order.
  ASSERT_TRUE(folder_.WriteFile("hand.LGO", "[logo]\r\nchecked4=1\r\nFILENAME4= \"/a b/c.bmp\" \r\n"
                                            "Checked5=0\r\nisExpand=0\r\n"));
  const TLogoSettings settings = ReadLogoSettings(folder_.FilePath("hand.LGO"));
  EXPECT_EQ(settings.items[3].fileName, "/a b/c.bmp");
  EXPECT_TRUE(settings.items[3].checked);
  EXPECT_FALSE(settings.items[4].checked);
  EXPECT_FALSE(settings.expanded);
  EXPECT_TRUE(settings.AnyChecked());
}

TEST_F(LogoSettingsFile, AtLeastOneCheckedSlotIsWhatOkNeeds) {
  TLogoSettings settings;
  EXPECT_FALSE(settings.AnyChecked());
  settings.items[0].fileName = "/tmp/a.bmp";
  EXPECT_FALSE(settings.AnyChecked());
  settings.items[15].checked = true;
  EXPECT_TRUE(settings.AnyChecked());
}

TEST_F(LogoSettingsFile, ANameGbkCannotHoldStopsTheWriteAndNamesTheSlot) {
  const QString file = folder_.FilePath("SYSTEM.CFG");
  TLogoSettings old;
  old.items[0] = {"/tmp/old.bmp", true};
  ASSERT_TRUE(WriteLogoSettings(file, old, nullptr));

  TLogoSettings settings;
  settings.items[1] = {QStringLiteral("/tmp/😀.bmp"), true};
  QString error;
  EXPECT_FALSE(WriteLogoSettings(file, settings, &error));
  EXPECT_TRUE(error.contains("Tail 1")) << error.toStdString();
  EXPECT_EQ(ReadLogoSettings(file), old);

  // A folder that cannot be written to: the reason is given.
  EXPECT_FALSE(WriteLogoSettings(folder_.FilePath("no/such/folder/SYSTEM.CFG"), old, &error));
  EXPECT_TRUE(error.contains("SYSTEM.CFG")) << error.toStdString();
}

}  // namespace
