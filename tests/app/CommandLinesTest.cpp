// The factory page's command lines as values: each builder's memo line and the bytes it becomes,
// the tab list, the bar codes and their length windows, the quick tests, the picture raster, the
// test page, the tour records and the flash read request.
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "app/BitmapRaster.h"
#include "app/CommandLines.h"
#include "app/CommandTour.h"
#include "app/FlashRead.h"
#include "app/RawChannel.h"
#include "app/TestPage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the send memo makes of the lines in HEX mode.
Bytes BytesOf(const QStringList& lines) { return MemoToBytes(lines, true, 936); }

Bytes HexBytes(const char* text) { return HexLineToBytes(QString::fromLatin1(text)); }

struct BuilderCase {
  const char* name;
  std::function<QString()> build;
  const char* line;
  Bytes bytes;
};

class BuilderLines : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(BuilderLines, LineAndBytes) {
  const BuilderCase& c = GetParam();
  const QString line = c.build();
  EXPECT_EQ(line, QString::fromLatin1(c.line));
  EXPECT_EQ(BytesOf({line}), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, BuilderLines,
    ::testing::Values(
        BuilderCase{"AlignCentre", [] { return AlignLine(1); }, "1B 61 01", {0x1B, 0x61, 0x01}},
        BuilderCase{"LeftMargin300", [] { return LeftMarginLine(300); }, "1D 4C 2C 01", {0x1D, 0x4C, 0x2C, 0x01}},
        BuilderCase{"AreaWidth200", [] { return PrintAreaWidthLine(200); }, "1D 57 C8 00", {0x1D, 0x57, 0xC8, 0x00}},
        BuilderCase{"AreaWidth0", [] { return PrintAreaWidthLine(0); }, "1D 57 00 00", {0x1D, 0x57, 0x00, 0x00}},
        // 16-bit values are rounded (halves to even) and cut to 16 bits.
        BuilderCase{"WordRoundsHalfToEven", [] { return PrintAreaWidthLine(2.5); }, "1D 57 02 00", {0x1D, 0x57, 0x02, 0x00}},
        BuilderCase{"WordCutTo16Bits", [] { return PrintAreaWidthLine(65536 + 258); }, "1D 57 02 01", {0x1D, 0x57, 0x02, 0x01}},
        BuilderCase{"RotateOn", [] { return RotateLine(true); }, "1B 56 01", {0x1B, 0x56, 0x01}},
        BuilderCase{"UpsideDownOff", [] { return UpsideDownLine(false); }, "1B 7B 00", {0x1B, 0x7B, 0x00}},
        BuilderCase{"PageDirection", [] { return PageDirectionLine(3); }, "1B 54 03", {0x1B, 0x54, 0x03}},
        BuilderCase{"PageAbsolute", [] { return PageAbsolutePositionLine(16); }, "1D 24 10 00", {0x1D, 0x24, 0x10, 0x00}},
        BuilderCase{"PageRelative", [] { return PageRelativePositionLine(255); }, "1D 5C FF 00", {0x1D, 0x5C, 0xFF, 0x00}},
        BuilderCase{"PageArea", [] { return PageAreaLine(1, 2, 200, 255); }, "1B 57 01 00 02 00 C8 00 FF 00",
                    {0x1B, 0x57, 0x01, 0x00, 0x02, 0x00, 0xC8, 0x00, 0xFF, 0x00}},
        BuilderCase{"Initialize", [] { return InitializeLine(); }, "1B 40", {0x1B, 0x40}},
        BuilderCase{"DefaultSpacing", [] { return DefaultLineSpacingLine(); }, "1B 32", {0x1B, 0x32}},
        BuilderCase{"CompressedFont", [] { return FontTypeLine(1); }, "1B 4D 01", {0x1B, 0x4D, 0x01}},
        BuilderCase{"HorizontalAbsolute", [] { return HorizontalAbsolutePositionLine(100); }, "1B 24 64 00", {0x1B, 0x24, 0x64, 0x00}},
        BuilderCase{"HorizontalRelative", [] { return HorizontalRelativePositionLine(1); }, "1B 5C 01 00", {0x1B, 0x5C, 0x01, 0x00}},
        BuilderCase{"RightMargin", [] { return RightMarginLine(10); }, "1B 51 0A", {0x1B, 0x51, 0x0A}},
        BuilderCase{"LineSpacing", [] { return LineSpacingLine(48); }, "1B 33 30", {0x1B, 0x33, 0x30}},
        // A whole value above 255 gives three digits, of which the memo keeps the low byte.
        BuilderCase{"WholeValueAbove255", [] { return FeedLinesLine(258); }, "1B 64 102", {0x1B, 0x64, 0x02}},
        BuilderCase{"DoubleWidthTripleHeight", [] { return CharacterSizeLine(1, 2); }, "1D 21 12", {0x1D, 0x21, 0x12}},
        BuilderCase{"PageModeSwitch", [] { return PrintModeSwitchLine(1); }, "1B 4C", {0x1B, 0x4C}},
        BuilderCase{"StandardModeSwitch", [] { return PrintModeSwitchLine(0); }, "1B 53", {0x1B, 0x53}},
        BuilderCase{"HalfCutWithFeed", [] { return CutLine(6, true); }, "1D 56 42 06", {0x1D, 0x56, 0x42, 0x06}},
        BuilderCase{"FullCutWithFeed", [] { return CutLine(6, false); }, "1D 56 00 00", {0x1D, 0x56, 0x00, 0x00}},
        BuilderCase{"HalfCutNoFeed", [] { return CutLine(0, true); }, "1D 56 31", {0x1D, 0x56, 0x31}},
        BuilderCase{"FullCutNoFeed", [] { return CutLine(0, false); }, "1D 56 30", {0x1D, 0x56, 0x30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintModeLines, BitsThenDoublePrintThenReverse) {
  PrintModeChoice choice;
  choice.bold = choice.underline = true;
  EXPECT_EQ(PrintModeLines(choice), QStringList({"1B 21 88", "1B 47 00", "1D 42 00"}));
  PrintModeChoice all{true, true, true, true, true, true};
  EXPECT_EQ(BytesOf(PrintModeLines(all)), (Bytes{0x1B, 0x21, 0xB8, 0x1B, 0x47, 0x01, 0x1D, 0x42, 0x01}));
}

TEST(TabPositions, ListsAndWhatEndsThem) {
  struct Case {
    const char* text;
    std::optional<QString> line;
    const char* badItem;
  };
  const Case cases[] = {
      {"8 16 24", QStringLiteral("1B 44 08 10 18 "), ""},
      {"  8   16 ", QStringLiteral("1B 44 08 10 "), ""},  // empty items skipped
      {"255", QStringLiteral("1B 44 FF "), ""},
      {"$10 0x20", QStringLiteral("1B 44 10 20 "), ""},  // the runtime's hexadecimal forms
      {"", std::nullopt, ""},
      {"8 0 24", std::nullopt, ""},    // outside 1..255: nothing
      {"8 256", std::nullopt, ""},
      {"8 -3", std::nullopt, ""},
      {"8 x9 24", std::nullopt, "x9"},  // no number: the item is named
      {"8 99999999999", std::nullopt, "99999999999"},
  };
  for (const Case& c : cases) {
    const TabLineResult result = TabPositionsLine(QString::fromLatin1(c.text));
    EXPECT_EQ(result.line, c.line) << c.text;
    EXPECT_EQ(result.badItem, QString::fromLatin1(c.badItem)) << c.text;
  }
  // The line's trailing blank is harmless: no closing NUL is sent.
  EXPECT_EQ(BytesOf({*TabPositionsLine(QStringLiteral("8 16 24")).line}), (Bytes{0x1B, 0x44, 0x08, 0x10, 0x18}));
}

TEST(Barcodes, LengthWindowsOfEveryType) {
  struct Case {
    int type;
    int min, max;
  };
  const Case cases[] = {{0, 11, 12}, {1, 11, 12}, {2, 12, 13}, {3, 7, 8},  {4, 1, 255},
                        {5, 1, 255}, {6, 1, 255}, {7, 1, 255}, {8, 2, 253}};
  for (const Case& c : cases) {
    for (int k : {c.min - 1, c.min, c.max, c.max + 1}) {
      BarcodeChoice choice;
      choice.typeIndex = c.type;
      choice.data = QByteArray(k < 0 ? 0 : k, '1');
      const bool inside = k >= c.min && k <= c.max;
      EXPECT_EQ(BarcodeLines(choice).has_value(), inside) << "type " << c.type << " k " << k;
    }
  }
  BarcodeChoice unknown;
  unknown.typeIndex = 9;
  unknown.data = "1";
  EXPECT_FALSE(BarcodeLines(unknown));
}

TEST(Barcodes, LinesAndBytes) {
  BarcodeChoice ean;
  ean.typeIndex = 2;
  ean.data = "691234567890";
  ean.width = 3;
  ean.height = 100;
  ean.hriIndex = 2;
  const std::optional<QStringList> lines = BarcodeLines(ean);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, QStringList({"1D 77 03", "1D 68 64", "1D 48 02",
                                 "1D 6B 43 0C 36 39 31 32 33 34 35 36 37 38 39 30 "}));

  BarcodeChoice code128;
  code128.typeIndex = 8;
  code128.data = "AB";
  const std::optional<QStringList> l128 = BarcodeLines(code128);
  ASSERT_TRUE(l128);
  EXPECT_EQ(l128->last(), QStringLiteral("1D 6B 49 04 7B 42 41 42 "));
  // The longest CODE128 data still has a length byte of its own.
  code128.data = QByteArray(253, 'A');
  EXPECT_EQ(BytesOf({BarcodeLines(code128)->last()}).at(3), 0xFF);
}

// The quick tests' lines against the printer bytes they must give; the titles and bodies are
// the GBK words of the tests.
TEST(QuickTests, ElevenTestsWithTheirFrame) {
  const std::vector<QuickTest>& tests = QuickTests();
  ASSERT_EQ(tests.size(), 11u);
  for (const QuickTest& test : tests) {
    const QStringList lines = test.image ? ImageTestLines({0, 1, 0, 1, 0, 0xFF}) : QuickTestLines(test);
    SCOPED_TRACE(test.button);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("1B 21 08"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("B4 F2 D3 A1 CA BE C0 FD A3 BA ")));  // 打印示例：
    EXPECT_EQ(lines[2], QStringLiteral("0A"));
    const bool fontStyle = QLatin1String(test.button) == QLatin1String("btnFastTestFontStyle");
    EXPECT_EQ(lines[3] == QStringLiteral("1B 21 00"), !fontStyle);
    EXPECT_EQ(lines.last() == QStringLiteral("1B 4A 30"), !test.image);
  }
}

TEST(QuickTests, WholeMemoOfSomeTests) {
  const QuickTest* cut = FindQuickTest(QStringLiteral("btnFastTestPaperCut"));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(QuickTestLines(*cut),
            QStringList({"1B 21 08",
                         "B4 F2 D3 A1 CA BE C0 FD A3 BA C7 D0 D6 BD B7 BD CA BD A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6",
                         "0A", "1B 21 00", "B0 EB C7 D0", "0A", "1D 56 42 64", "1B 4A 30"}));

  const QuickTest* style = FindQuickTest(QStringLiteral("btnFastTestFontStyle"));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(BytesOf(QuickTestLines(*style)),
            HexBytes("1B 21 08 B4 F2 D3 A1 CA BE C0 FD A3 BA D7 D6 CC E5 0A 1B 21 30 B1 B6 B8 DF 2B B1 B6 BF ED "
                     "1B 21 82 D0 B1 CC E5 2B CF C2 BB AE CF DF 0A 1B 4A 30"));

  // Four vertical table rows, differing only in the letter after 项目, and no line feed.
  const QuickTest* vertical = FindQuickTest(QStringLiteral("btnFastTestTabVert"));
  ASSERT_NE(vertical, nullptr);
  const QStringList lines = QuickTestLines(*vertical);
  ASSERT_EQ(lines.size(), 4 + 4 + 1);
  for (int row = 0; row < 4; ++row) {
    const Bytes bytes = BytesOf({lines[4 + row]});
    ASSERT_EQ(bytes.size(), 51u);
    EXPECT_EQ(bytes[0], 0x1C);
    EXPECT_EQ(bytes[20], 0x41 + row);
    EXPECT_EQ(bytes[50], 0x00);
  }
  EXPECT_EQ(lines[8], QStringLiteral("1B 4A 30"));
}

TEST(QuickTests, ImageRasterInLinesOf256Bytes) {
  Bytes raster(600);
  for (std::size_t i = 0; i < raster.size(); ++i) raster[i] = std::uint8_t(i);
  const QStringList lines = ImageTestLines(raster);
  ASSERT_EQ(lines.size(), 5 + 3);
  EXPECT_EQ(lines[4], QStringLiteral("1D 76 30"));
  EXPECT_EQ(BytesOf(lines.mid(5)), raster);
  EXPECT_EQ(BytesOf({lines[7]}).size(), 600u - 512u);
  EXPECT_TRUE(lines[5].endsWith(QStringLiteral("FF ")));
}

// ---- Picture raster ----

TEST(MonoRaster, BitOrderPaddingAndHeader) {
  // 10 x 2: row 0 has dots at x 0 and 9, row 1 at x 7 and 8; columns 10..15 are padding.
  QImage picture(10, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  picture.setPixel(9, 0, qRgb(0, 0, 0));
  picture.setPixel(7, 1, qRgb(40, 40, 40));     // dark grey counts as black
  picture.setPixel(8, 1, qRgb(0, 0, 0));
  picture.setPixel(1, 1, qRgb(200, 200, 200));  // light grey as white
  const std::optional<Bytes> raster = MonoRaster(picture, 0);
  ASSERT_TRUE(raster);
  EXPECT_EQ(*raster, (Bytes{0x00, 0x02, 0x00, 0x02, 0x00, 0x80, 0x40, 0x01, 0x80}));
}

TEST(MonoRaster, SizesAndTransparency) {
  QImage wide(8 * 300 + 1, 1, QImage::Format_ARGB32);
  wide.fill(Qt::transparent);  // transparent is white paper
  const std::optional<Bytes> raster = MonoRaster(wide, 1);
  ASSERT_TRUE(raster);
  EXPECT_EQ(raster->size(), 5u + 301u);
  EXPECT_EQ(Bytes(raster->begin(), raster->begin() + 5), (Bytes{0x01, 0x2D, 0x01, 0x01, 0x00}));
  EXPECT_TRUE(std::all_of(raster->begin() + 5, raster->end(), [](std::uint8_t b) { return b == 0; }));

  QImage mono(3, 1, QImage::Format_Mono);  // a 1-bit picture reads through its colour table
  mono.setColor(0, qRgb(255, 255, 255));
  mono.setColor(1, qRgb(0, 0, 0));
  mono.setPixel(0, 0, 1);
  mono.setPixel(1, 0, 0);
  mono.setPixel(2, 0, 1);
  EXPECT_EQ(MonoRaster(mono, 0)->back(), 0xA0);

  EXPECT_FALSE(MonoRaster(QImage(), 0));
}

// ---- Test page and loop ----

TEST(TestPage, LinesWithAFixedClock) {
  const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 9));
  const QStringList lines = TestPageLines(3, now, QStringLiteral("通讯方式: TCP/IP"),
                                          QStringLiteral("192.168.1.7"), QStringLiteral("5013"));
  ASSERT_EQ(lines.size(), 4 + 36 + 1);
  EXPECT_EQ(lines[0], QStringLiteral("--------RVXXX Printer Test----------------------"));
  EXPECT_EQ(lines[1], QStringLiteral("Date Time: 2024-03-05 07:08:09"));
  EXPECT_EQ(lines[2], QStringLiteral("通讯方式: TCP/IP"));
  EXPECT_EQ(lines[3], QStringLiteral("5013 192.168.1.7"));
  EXPECT_EQ(lines[4], QStringLiteral("000"));
  EXPECT_EQ(lines[13], QStringLiteral("999"));
  EXPECT_EQ(lines[14], QStringLiteral("AAA"));
  EXPECT_EQ(lines[39], QStringLiteral("ZZZ"));
  EXPECT_EQ(lines[40], QStringLiteral("--------------------Test end--------------------"));
  EXPECT_EQ(lines[0].size(), 48);
  EXPECT_EQ(lines[40].size(), 48);
}

TEST(TestPage, CharsPerLineAndLoopNumbers) {
  EXPECT_EQ(TestPageCharsPerLine(0), 48);
  EXPECT_EQ(TestPageCharsPerLine(1), 1);
  EXPECT_EQ(TestPageCharsPerLine(255), 255);
  EXPECT_EQ(TestPageLines(TestPageCharsPerLine(1), QDateTime(), {}, {}, {})[4], QStringLiteral("0"));
  const LoopSendPlan plan = LoopSendPlanOf(3, 1.5);
  EXPECT_EQ(plan.count, 3);
  EXPECT_EQ(plan.intervalMs, 1500);
  EXPECT_EQ(LoopSendPlanOf(0, 0).count, 0);
}

// ---- Command tour ----

TEST(CommandTour, RowsAndTheirRecords) {
  const std::vector<TourRow>& rows = CommandTourRows();
  ASSERT_EQ(rows.size(), 47u);
  EXPECT_EQ(QByteArray(rows[0].description), QByteArray("tab 01\ttab 02\t"));
  EXPECT_TRUE(rows[7].bytes.empty()) << "row 8 prints only its description";
  EXPECT_EQ(QByteArray(rows[8].description), QByteArray());
  EXPECT_EQ(rows[4].bytes, (Bytes{0x1B, 0x54}));
  EXPECT_EQ(rows[46].bytes, HexBytes("1D 6B 45 0C 36 39 31 32 33 34 35 36 37 38 39 30"));
  for (const TourRow& row : rows) {
    const Bytes record = TourRowRecord(QByteArray(row.description), row.bytes.data(), row.bytes.size());
    EXPECT_EQ(record.size(), std::strlen(row.description) + row.bytes.size() + 8);
    EXPECT_LT(record.size(), kTourRecordRoom);
  }
  const TourRow& direction = rows[4];
  const Bytes record = TourRowRecord(QByteArray(direction.description), direction.bytes.data(), direction.bytes.size());
  const Bytes head = {0x1B, 0x21, 0x08, 0x0A};
  const Bytes tail = {0x1B, 0x54, 0x0A, 0x1B, 0x4A, 0x30};  // ESC T followed by the closing bytes
  EXPECT_TRUE(std::equal(head.begin(), head.end(), record.begin()));
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), record.end() - 6));
}

// ---- Flash read ----

TEST(FlashRead, LengthFieldAndRequest) {
  struct Case {
    const char* text;
    FlashLength::Status status;
    std::uint32_t bytes;
  };
  const Case cases[] = {
      {"2", FlashLength::Ok, 2097152},       {" 1 ", FlashLength::Ok, 1048576},
      {"4095", FlashLength::Ok, 4095u << 20}, {"4096", FlashLength::TooLarge, 0},
      {"99999999999999999999999", FlashLength::TooLarge, 0},
      {"0", FlashLength::NotPositiveInteger, 0}, {"", FlashLength::NotPositiveInteger, 0},
      {"-1", FlashLength::NotPositiveInteger, 0}, {"1.5", FlashLength::NotPositiveInteger, 0},
      {"2M", FlashLength::NotPositiveInteger, 0},
  };
  for (const Case& c : cases) {
    const FlashLength length = FlashLengthFromText(QString::fromLatin1(c.text));
    EXPECT_EQ(length.status, c.status) << c.text;
    EXPECT_EQ(length.bytes, c.bytes) << c.text;
  }
  using Request = std::array<std::uint8_t, 9>;
  EXPECT_EQ(FlashReadRequest(1048576), (Request{0x04, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x00}));
  EXPECT_EQ(FlashReadRequest(2097152), (Request{0x04, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x00}));
  EXPECT_EQ(FlashReadRequest(4095u << 20), (Request{0x04, 0, 0, 0, 0, 0xFF, 0xF0, 0x00, 0x00}));
  EXPECT_EQ(FlashProgressText(1024, 2097152), QStringLiteral("Position/Max:1024/2097152"));
}

}  // namespace
