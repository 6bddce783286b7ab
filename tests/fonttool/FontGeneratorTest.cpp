// The font generator's core as values: the codes of each range and their order, the text file
// ranges, the code list lines, the progress positions and the characters the codes stand for.
#include "fonttool/FontGenerator.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace FontGenerator;

namespace {

int Value(const TCode& c) { return c.doubleByte ? c.lead << 8 | c.trail : c.trail; }

struct RangeCase {
  int range;
  std::size_t count;
  int first, last;
  // Two codes that follow each other in the range (the step over a gap of trails or leads).
  int before, after;
};

TEST(FontGeneratorRanges, EachFixedRangeRunsLeadMajorOverItsTrails) {
  const RangeCase cases[] = {
      {rgEnglish, 256, 0x00, 0xFF, 0x41, 0x42},
      {rgGb2312, 8836, 0xA1A1, 0xFEFE, 0xA1FE, 0xA2A1},
      {rgFullChinese, 24066, 0x8140, 0xFEFE, 0x81FE, 0x8240},
      {rgKorean, 12816, 0x8141, 0xC8FE, 0x815A, 0x8161},
      {rgBig5, 13973, 0xA140, 0xF9FE, 0xA17E, 0xA1A1},
      {rgJapanese, 8883, 0x8140, 0xEFFC, 0x9FFC, 0xE040},
  };
  for (const RangeCase& c : cases) {
    const std::vector<TCode> codes = RangeCodes(c.range);
    ASSERT_EQ(codes.size(), c.count) << c.range;
    EXPECT_EQ(Value(codes.front()), c.first) << c.range;
    EXPECT_EQ(Value(codes.back()), c.last) << c.range;
    EXPECT_LE(codes.size(), std::size_t(Capacity(c.range))) << c.range;
    EXPECT_EQ(codes.front().doubleByte, IsDoubleByte(c.range)) << c.range;
    bool found = false;
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) {
      ASSERT_LT(Value(codes[i]), Value(codes[i + 1])) << c.range << " in order";
      if (Value(codes[i]) == c.before) {
        EXPECT_EQ(Value(codes[i + 1]), c.after) << c.range;
        found = true;
      }
    }
    EXPECT_TRUE(found) << c.range;
  }
  EXPECT_TRUE(RangeCodes(rgPartChinese).empty());
  EXPECT_TRUE(RangeCodes(rgPartEnglish).empty());
  EXPECT_EQ(RangeNames().size(), kRangeCount);
  EXPECT_EQ(RangeNames()[6], QStringLiteral("TW"));
}

TEST(FontGeneratorRanges, TextFilesGiveTheirPairsOrTheirBytesInFileOrder) {
  // Two GBK characters, ASCII between them, and a lead byte that ASCII drops.
  const QByteArray text = QByteArray("ab") + "\xB0\xA1" + "x\xC1" + "y" + "\xD6\xD0";
  const std::vector<TCode> pairs = TextFileCodes(rgPartChinese, text);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(Value(pairs[0]), 0xB0A1);
  EXPECT_EQ(Value(pairs[1]), 0xD6D0);
  EXPECT_EQ(pairs[1].filePosition, text.size());

  const std::vector<TCode> bytes = TextFileCodes(rgPartEnglish, text);
  ASSERT_EQ(bytes.size(), std::size_t(text.size()));
  EXPECT_EQ(Value(bytes[2]), 0xB0);
  EXPECT_FALSE(bytes[2].doubleByte);
  EXPECT_EQ(bytes[2].filePosition, 3);
  // What the result cannot hold is not stored.
  EXPECT_EQ(TextFileCodes(rgPartEnglish, QByteArray(300, 'z')).size(), 256u);
  EXPECT_EQ(TextFileCodes(rgPartChinese, QByteArray(2 * 9000, char(0xB0))).size(), 8836u);
  EXPECT_TRUE(TextFileCodes(rgPartChinese, "plain text").empty());
}

TEST(FontGeneratorRanges, ListLinesHoldTheCharacterAndItsHexCode) {
  EXPECT_EQ(ListLine({0, 0x41, false, 0}), QByteArray("A:41"));
  EXPECT_EQ(ListLine({0, 0x0A, false, 0}), QByteArray("\n:0A"));
  EXPECT_EQ(ListLine({0xB0, 0xA1, true, 0}), QByteArray("\xB0\xA1:B0  A1"));
  EXPECT_EQ(ListLine({0x81, 0x4F, true, 0}), QByteArray("\x81O:81  4F"));
}

TEST(FontGeneratorRanges, ProgressPositions) {
  EXPECT_EQ(ProgressPosition(rgEnglish, {0, 0x80, false, 0}, 0), 50);
  EXPECT_EQ(ProgressPosition(rgGb2312, {0xA1, 0xA1, true, 0}, 0), 0);
  EXPECT_EQ(ProgressPosition(rgGb2312, {0xFE, 0xFE, true, 0}, 0), 99);
  EXPECT_EQ(ProgressPosition(rgFullChinese, {0x81, 0x40, true, 0}, 0), 0);
  EXPECT_EQ(ProgressPosition(rgFullChinese, {0xFE, 0xFE, true, 0}, 0), 100);
  EXPECT_EQ(ProgressPosition(rgPartEnglish, {0, 'a', false, 30}, 120), 25);
  EXPECT_EQ(ProgressPosition(rgPartChinese, {0xB0, 0xA1, true, 120}, 120), 100);
  for (int range : {rgKorean, rgBig5, rgJapanese})
    for (const TCode& c : RangeCodes(range)) {
      const int p = ProgressPosition(range, c, 0);
      ASSERT_TRUE(p >= 0 && p <= 100) << range;
    }
}

TEST(FontGeneratorRanges, CodesStandForTheCharactersOfTheirCodePage) {
  EXPECT_EQ(CodeText(rgEnglish, {0, 0x41, false, 0}), QStringLiteral("A"));
  EXPECT_EQ(CodeText(rgEnglish, {0, 0xE9, false, 0}), QStringLiteral("é"));
  EXPECT_EQ(CodeText(rgGb2312, {0xB0, 0xA1, true, 0}), QStringLiteral("啊"));
  EXPECT_EQ(CodeText(rgKorean, {0xB0, 0xA1, true, 0}), QStringLiteral("가"));
  EXPECT_EQ(CodeText(rgBig5, {0xA4, 0x40, true, 0}), QStringLiteral("一"));
  EXPECT_EQ(CodeText(rgJapanese, {0x82, 0xA0, true, 0}), QStringLiteral("あ"));
  // Control characters, blanks and codes that stand for nothing draw blank glyphs.
  for (const TCode& c : {TCode{0, 0x00, false, 0}, TCode{0, 0x0A, false, 0}, TCode{0, 0x20, false, 0},
                         TCode{0, 0x81, false, 0}, TCode{0xA1, 0xA1, true, 0}, TCode{0xAA, 0xA1, true, 0}})
    EXPECT_TRUE(CodeText(c.doubleByte ? rgGb2312 : rgEnglish, c).isEmpty()) << Value(c);
}

TEST(FontGeneratorRanges, StretchingNeedsPositiveFactorsAndKeepsHalfCoveredInk) {
  QImage source(8, 8, QImage::Format_RGB32);
  source.fill(Qt::white);
  for (int y = 0; y < 8; ++y) source.setPixel(2, y, qRgb(0, 0, 0));  // a one-pixel line
  for (int y = 0; y < 8; ++y) source.setPixel(3, y, qRgb(0, 0, 0));
  EXPECT_TRUE(StretchImage(source, 0, 1).isNull());
  EXPECT_TRUE(StretchImage(source, 1, -1).isNull());
  const QImage half = StretchImage(source, 0.5, 0.5);
  ASSERT_EQ(half.size(), QSize(4, 4));
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(qRed(half.pixel(1, y)), 0) << "the line covers its target pixels";
    EXPECT_EQ(qRed(half.pixel(3, y)), 255);
  }
  EXPECT_EQ(StretchImage(source, 1.5, 2).size(), QSize(16, 12));
}

}  // namespace
