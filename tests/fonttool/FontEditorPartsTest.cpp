// The font editor's plain parts: the dot selection, "font.ini", the font data folder, the message
// formatter and the network test's frames.
#include <gtest/gtest.h>

#include "fonttool/BitmapSelection.h"
#include "fonttool/FontData.h"
#include "fonttool/FontSettings.h"
#include "fonttool/FontTexts.h"
#include "fonttool/NetTest.h"
#include "platform/IniFile.h"
#include "tests/support/TempProgramFolder.h"

namespace {

TEST(BitmapSelection, MarksStartEndAndANewStartKeepingTheEnd) {
  TBitmapSelection selection;
  selection.SetCursor(QPoint(2, 3));
  EXPECT_FALSE(selection.Active());
  selection.MarkStart(QPoint(2, 3));
  EXPECT_TRUE(selection.Active());
  // An open block follows the cursor.
  selection.SetCursor(QPoint(5, 1));
  EXPECT_EQ(selection.Block(), QRect(QPoint(2, 1), QPoint(5, 3)));
  selection.MarkStart(QPoint(5, 1));  // the second press sets the end
  EXPECT_EQ(selection.EndPoint(), QPoint(5, 1));
  selection.MarkStart(QPoint(0, 7));  // the third a new start, the end kept
  EXPECT_EQ(selection.StartPoint(), QPoint(0, 7));
  EXPECT_EQ(selection.EndPoint(), QPoint(5, 1));
  EXPECT_EQ(selection.Block(), QRect(QPoint(0, 1), QPoint(5, 7)));
  EXPECT_EQ(selection.BlockWidth(), 6);
  EXPECT_EQ(selection.BlockHeight(), 7);
  selection.MarkEnd(QPoint(1, 2));
  EXPECT_EQ(selection.Block(), QRect(QPoint(0, 2), QPoint(1, 7)));
  selection.Clear();
  EXPECT_FALSE(selection.Active());
  selection.MarkEnd(QPoint(4, 4));  // with no start, MarkEnd sets the start
  EXPECT_EQ(selection.StartPoint(), QPoint(4, 4));
}

TEST(BitmapSelection, CopiesTheBlocksDots) {
  QImage canvas(6, 4, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  canvas.setPixel(2, 1, qRgb(0, 0, 0));
  canvas.setPixel(3, 2, qRgb(0, 0, 0));
  canvas.setPixel(0, 0, qRgb(0, 0, 0));  // outside the block
  TBitmapSelection selection;
  selection.MarkStart(QPoint(2, 1));
  selection.MarkEnd(QPoint(5, 3));
  selection.CopyFromCanvas(canvas);
  const QImage& picture = selection.Picture();
  ASSERT_EQ(picture.size(), QSize(4, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(qGray(picture.pixel(x, y)) < 128, (x == 0 && y == 0) || (x == 1 && y == 1)) << x << "," << y;
}

TEST(FontSettings, DefaultsRoundTripAndAsciiKeys) {
  TempProgramFolder folder;
  const QString path = folder.FilePath(kFontSettingsFile);
  const TFontSettings defaults = LoadFontSettings(path);  // no file
  EXPECT_EQ(defaults.Format.Width, 12);
  EXPECT_EQ(defaults.Format.Height, 24);
  EXPECT_FALSE(defaults.Format.Compress);
  EXPECT_EQ(defaults.WSpace, 4);
  EXPECT_EQ(defaults.Scale, 1);
  EXPECT_EQ(defaults.CreateBlack, 400);
  EXPECT_TRUE(defaults.UseImage);
  EXPECT_EQ(defaults.Rate, 9600);
  EXPECT_EQ(defaults.SerialNumber, 77343338);

  TFontSettings changed = defaults;
  changed.Format.Width = 16;
  changed.Format.Compress = true;
  changed.Format.Allow64K = 2;
  changed.Start = -3;
  changed.UseImage = false;
  changed.CreateHeight = 32;
  changed.SerialNumber = 1234;
  ASSERT_TRUE(SaveFontSettings(path, changed));
  const TFontSettings back = LoadFontSettings(path);
  EXPECT_EQ(back.Format.Width, 16);
  EXPECT_TRUE(back.Format.Compress);
  EXPECT_EQ(back.Format.Allow64K, 2);
  EXPECT_EQ(back.Start, -3);
  EXPECT_FALSE(back.UseImage);
  EXPECT_EQ(back.CreateHeight, 32);
  EXPECT_EQ(back.SerialNumber, 1234);

  // Every key is written, in its section.
  const platform::IniFile ini(path, kFontSettingsCodePage);
  EXPECT_EQ(ini.Keys("FONT"), QStringList({"W", "H", "S", "COMPRESS", "64KALLOW", "ENDIAN", "ROTATE",
                                           "WSPACE", "HSPACE", "SCALE", "HEIGHT"}));
  EXPECT_EQ(ini.Keys("CREATE"), QStringList({"WIDTH", "BLACK", "IMGWIDTH", "IMGHEIGHT", "IMGCHKB"}));
  EXPECT_EQ(ini.Keys("COMM"), QStringList({"PORT", "RATE", "TYPE", "SN"}));
}

TEST(FontData, FixedFilesAreCheckedInOrder) {
  TempProgramFolder folder;
  const QString dir = folder.Path();
  EXPECT_EQ(FontData::MissingFixedFile(dir), "File 9X17(20-7f).bin not exists");
  ASSERT_TRUE(folder.WriteFile(FontData::kAscii9x17, "x"));
  EXPECT_EQ(FontData::MissingFixedFile(dir), "File ASCII12X24.hex not exists");
  ASSERT_TRUE(folder.WriteFile(FontData::kAscii12x24, "x"));
  EXPECT_EQ(FontData::MissingFixedFile(dir), "File lst12x24.fnl not exists");
  ASSERT_TRUE(folder.WriteFile(FontData::kList12x24, ""));
  EXPECT_EQ(FontData::MissingFixedFile(dir), "File lst9x17.fnl not exists");
  ASSERT_TRUE(folder.WriteFile(FontData::kList9x17, ""));
  EXPECT_EQ(FontData::MissingFixedFile(dir), "");
}

TEST(FontData, ListsNameFilesInsideTheirFolderOnly) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.WriteFile("Fonts/12X24/a.bin", "a"));
  ASSERT_TRUE(folder.WriteFile("Fonts/12X24/b.bin", "b"));
  ASSERT_TRUE(folder.WriteFile("Fonts/secret.bin", "s"));
  struct Case {
    QByteArray list;
    QStringList files;
    QString error;
  };
  const Case cases[] = {
      {"a.bin\r\nb.bin\r\na.bin\r\n", {"Fonts/12X24/a.bin", "Fonts/12X24/b.bin", "Fonts/12X24/a.bin"}, ""},
      {"a.bin\nmissing.bin\nb.bin", {"Fonts/12X24/a.bin"}, "missing.bin not exist"},
      {"a.bin\r\n\r\nb.bin", {"Fonts/12X24/a.bin"}, " not exist"},  // a blank line names the folder
      {"../secret.bin\r\na.bin", {}, "../secret.bin not exist"},
      {"b.bin\n" + folder.FilePath("Fonts/secret.bin").toUtf8(), {"Fonts/12X24/b.bin"},
       folder.FilePath("Fonts/secret.bin") + " not exist"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(folder.WriteFile(FontData::kList12x24, c.list));
    const FontData::TListedFiles listed =
        FontData::ListedFiles(folder.Path(), FontData::kList12x24, FontData::kFolder12x24);
    EXPECT_EQ(listed.Files, c.files) << c.list.constData();
    EXPECT_EQ(listed.Error, c.error) << c.list.constData();
  }
  EXPECT_FALSE(FontData::IsSafeListedName("..\\secret.bin"));
  EXPECT_FALSE(FontData::IsSafeListedName("C:\\fonts\\x.bin"));
  EXPECT_TRUE(FontData::IsSafeListedName("GB2312.bin"));
}

TEST(FontTexts, FormatFillsIntegerConversionsOnly) {
  using FontTexts::FormatText;
  struct Case {
    QString format;
    std::vector<long long> values;
    QString text;
  };
  const Case cases[] = {
      {"选定第%d区", {15}, "选定第15区"},
      {"从第%d[%04x]字开始", {256, 256}, "从第256[0100]字开始"},
      {"选定第%d[%0x]区", {26, 26}, "选定第26[1A]区"},
      {"%2.2x--[%d,%d]", {0xAB, 3, -1}, "AB--[3,-1]"},
      {"%2.2x", {5}, "05"},
      {"%x", {-1}, "FFFFFFFF"},
      {"100%% %d", {7}, "100% 7"},
      {"%s %n %d", {1}, "%s %n 1"},      // other conversions are left as they are
      {"%d %d", {1}, "1 %d"},            // and so is one without a value
      {"%5d|%-4d|", {42, 7}, "   42|7   |"},
      {"end %", {1}, "end %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.values), c.text) << c.format.toStdString();
}

TEST(NetTest, FramesAndTheLinkThatNeverOpens) {
  const QDateTime now(QDate(2024, 3, 9), QTime(17, 5, 59));
  const QByteArray connect = NetTestConnectFrame(77343338, now, 38400);
  ASSERT_EQ(connect.size(), 512);
  EXPECT_EQ(connect.left(16), QByteArray("\x0E\x00\x00\x01\x00\x38\x33\x34\x77\x24\x03\x09\x17\x05\x59\x02", 16));
  EXPECT_EQ(connect.mid(16), QByteArray(512 - 16, '\0'));
  const QByteArray disconnect = NetTestDisconnectFrame();
  EXPECT_EQ(disconnect.left(5), QByteArray("\x0E\x00\x00\x00\x02", 5));
  EXPECT_EQ(NetTestBaudCode(115200), 4);
  EXPECT_EQ(NetTestBaudCode(4800), 0);

  // The editor's link: opening fails and nothing else happens.
  TNetTestLink none;
  QStringList log;
  const bool cancel = false;
  EXPECT_FALSE(RunNetTest(none, {}, cancel, [&log](const QString& t) { log << t; }));
  EXPECT_TRUE(log.isEmpty());

  // A link that opens: the connect retries once at 9600 baud with link type 0.
  struct Link : TNetTestLink {
    bool Open() override { return true; }
    bool Send(const QByteArray& frame) override {
      sent << frame;
      return sent.size() >= 2;
    }
    void SetBaudRate(int rate) override { rates << rate; }
    QList<QByteArray> sent;
    QList<int> rates;
  } link;
  TNetTestSettings settings;
  settings.Rate = 115200;
  EXPECT_TRUE(RunNetTest(link, settings, cancel, [&log](const QString& t) { log << t; }, [&] { return now; }));
  ASSERT_EQ(link.sent.size(), 3);
  EXPECT_EQ(link.sent[0][15], 4);
  EXPECT_EQ(link.sent[1][15], 0);
  EXPECT_EQ(link.sent[2], disconnect);
  EXPECT_EQ(link.rates, QList<int>({9600}));
  EXPECT_EQ(log, QStringList({"连接...", "完成连接", "正在断开连接...", "连接已断开"}));
}

}  // namespace
