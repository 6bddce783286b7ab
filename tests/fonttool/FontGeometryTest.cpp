#include "fonttool/FontGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

TEST(FontGeometry, ColumnsAndDotCellsFollowTheWidth) {
  struct Case {
    int width, w, wSpace, columns, dot;
  };
  const Case cases[] = {
      {700, 12, 4, 16, 10},  // 43 columns rounded down to 16
      {100, 12, 4, 4, 1},    // 5 rounded down to 4
      {10 + 16 * 8, 12, 4, 8, 10},
      {10 + 16 * 8 - 1, 12, 4, 4, 1},
      {20, 12, 4, 1, 1},     // 0 columns still give 1
      {0, 12, 4, 1, 1},
      {500, 9, 4, 16, 10},
      {300, 24, 0, 8, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageColumns(c.width, c.w, c.wSpace), c.columns) << c.width;
    EXPECT_EQ(DotCellSize(PageColumns(c.width, c.w, c.wSpace)), c.dot) << c.width;
  }
}

TEST(FontGeometry, PageLayoutInPagesAndZones) {
  const int g = 48;
  struct Case {
    std::int64_t length;
    int start, columns;
    int count, rows, startAfter, zone, shown;
    std::int64_t offset;
  };
  const Case cases[] = {
      {100 * g, 0, 16, 100, 7, 0, 94, 100, 0},
      {100 * g + 10, 0, 16, 100, 7, 0, 94, 100, 0},       // a trailing part glyph is no glyph
      {1000 * g, 256, 16, 256, 16, 256, 94, 256, 256 * g},
      {1000 * g, 768, 16, 256, 16, 768, 94, 232, 768 * g},  // the last page is partly blank
      {1000 * g, 1024, 16, 256, 16, 0, 94, 256, 0},      // beyond the end: back to the start
      {1000 * g, -1, 8, 94, 12, -1, 94, 94, 0},
      {1000 * g, -11, 8, 94, 12, -11, 94, 60, 10 * 94 * g},  // the last zone: 60 glyphs
      {1000 * g, -12, 8, 94, 12, -1, 94, 94, 0},         // beyond the last zone: zone 0
      {8835 * g, -1, 16, 94, 6, -1, 94, 94, 0},
      {8836 * g, -1, 16, 191, 12, -1, 191, 191, 0},
      {8836 * g, 0, 16, 256, 16, 0, 191, 256, 0},
      {20, 0, 16, 0, 0, 0, 94, 0, 0},                     // less than one glyph
  };
  for (const Case& c : cases) {
    const TPageLayout page = LayoutPage(c.length, g, c.start, c.columns);
    EXPECT_EQ(page.Count, c.count) << c.length << " " << c.start;
    EXPECT_EQ(page.Rows, c.rows) << c.length << " " << c.start;
    EXPECT_EQ(page.Start, c.startAfter) << c.length << " " << c.start;
    EXPECT_EQ(page.ZoneSize, c.zone) << c.length << " " << c.start;
    EXPECT_EQ(page.Shown, c.shown) << c.length << " " << c.start;
    EXPECT_EQ(page.StartOffset, c.offset) << c.length << " " << c.start;
  }
}

TEST(FontGeometry, CellsOffsetsAndTheGlyphUnderAPixel) {
  // 12 x 24 glyphs, gaps of 4: cells of 16 x 28.
  TPageLayout page = LayoutPage(40 * 48, 48, 0, 16);
  ASSERT_EQ(page.Shown, 40);
  EXPECT_EQ(PageBitmapSize(12, 24, 4, 4, 16, page.Rows), QSize(256, 84));
  EXPECT_EQ(GlyphOrigin(0, 16, 12, 24, 4, 4), QPoint(0, 0));
  EXPECT_EQ(GlyphOrigin(17, 16, 12, 24, 4, 4), QPoint(16, 28));
  struct Case {
    QPoint pixel;
    int glyph;
  };
  const Case cases[] = {
      {{0, 0}, 0},    {{15, 27}, 0},  {{16, 0}, 1},   {{255, 0}, 15}, {{0, 28}, 16},
      {{120, 60}, 39}, {{136, 60}, -1},  // blank cells after the last glyph
      {{256, 0}, -1}, {{0, 84}, -1},  {{-1, 5}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphAt(c.pixel, page, 12, 24, 4, 4), c.glyph) << c.pixel.x() << "," << c.pixel.y();

  EXPECT_EQ(GlyphOffset(5, 256, 94, 48), (256 + 5) * 48);
  EXPECT_EQ(GlyphOffset(5, -1, 94, 48), 5 * 48);
  EXPECT_EQ(GlyphOffset(5, -16, 94, 48), (5 + 15 * 94) * 48);
  EXPECT_EQ(GlyphOffset(5, -16, 191, 48), (5 + 15 * 191) * 48);
}

TEST(FontGeometry, NextAndPreviousPageWrap) {
  const int g = 48;
  // Next: by 256 glyphs or one zone; the page build wraps a start past the end.
  EXPECT_EQ(NextPageStart(0), 256);
  EXPECT_EQ(NextPageStart(-3), -4);
  EXPECT_EQ(LayoutPage(300 * g, g, NextPageStart(256), 16).Start, 0);
  EXPECT_EQ(LayoutPage(300 * g, g, NextPageStart(-4), 16).Start, -1);  // 300 glyphs: 4 zones
  EXPECT_GT(NextPageStart(std::numeric_limits<int>::max()), 0);         // no overflow

  struct Case {
    int start;
    std::int64_t length;
    int zone;
    int prior;
  };
  const Case cases[] = {
      {0, 100 * g, 94, 0},            // a short document stays at 0
      {0, 1000 * g, 94, 744},         // the last 256 glyphs
      {1, 1000 * g, 94, 0},
      {256, 1000 * g, 94, 0},
      {257, 1000 * g, 94, 1},
      {744, 1000 * g, 94, 488},
      {-1, 1000 * g, 94, -11},        // zone 0 goes to the last zone (10)
      {-1, 940 * g, 94, -10},         // exactly ten zones
      {-1, 941 * g, 94, -11},
      {-5, 1000 * g, 94, -4},
      {-1, 9000 * g, 191, -48},
  };
  for (const Case& c : cases) EXPECT_EQ(PriorPageStart(c.start, c.length, c.zone, g), c.prior) << c.start;
}

TEST(FontGeometry, GlyphCursorStaysOnThePage) {
  struct Case {
    int current, key, count, columns, result;
  };
  const Case cases[] = {
      {0, Qt::Key_Left, 100, 16, 99},    {5, Qt::Key_Left, 100, 16, 4},
      {99, Qt::Key_Right, 100, 16, 0},   {5, Qt::Key_Right, 100, 16, 6},
      {40, Qt::Key_Home, 100, 16, 0},    {4, Qt::Key_End, 100, 16, 99},
      {20, Qt::Key_Up, 100, 16, 4},      {3, Qt::Key_Up, 100, 16, 83},  // to the last full row
      {90, Qt::Key_Down, 100, 16, 10},   {80, Qt::Key_Down, 100, 16, 96},
      {84, Qt::Key_Down, 100, 16, 4},
      {3, Qt::Key_Up, 10, 16, 3},        // fewer glyphs than columns: Up stays
      {3, Qt::Key_Down, 10, 16, 3},
      {0, Qt::Key_Up, 1, 1, 0},          {2, Qt::Key_Space, 10, 4, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoveGlyphCursor(c.current, c.key, c.count, c.columns), c.result)
        << c.current << " key " << c.key << " of " << c.count;
}

TEST(FontGeometry, EditGridBesideOrBelowThePage) {
  EXPECT_EQ(EditGridOrigin(QSize(256, 448), 12, 10, 600), QPoint(296, 20));
  EXPECT_EQ(EditGridOrigin(QSize(256, 448), 12, 10, 416), QPoint(20, 488));  // 416 is not less
  EXPECT_EQ(DotAt(QPoint(296, 20), QPoint(296, 20), 10), QPoint(0, 0));
  EXPECT_EQ(DotAt(QPoint(315, 59), QPoint(296, 20), 10), QPoint(1, 3));
  EXPECT_EQ(DotAt(QPoint(295, 19), QPoint(296, 20), 10), QPoint(-1, -1));
  EXPECT_EQ(WrapDot(QPoint(-1, 24), 12, 24), QPoint(11, 0));
  EXPECT_EQ(WrapDot(QPoint(12, -1), 12, 24), QPoint(0, 23));
  EXPECT_EQ(WrapDot(QPoint(5, 6), 12, 24), QPoint(5, 6));
}

TEST(FontGeometry, GoToTextsNameAZoneAndAGlyph) {
  struct Case {
    QByteArray text;
    int zone;
    int lead, trail;
    bool shown;
    int start, glyph;
  };
  const Case cases[] = {
      {"B0A1", 94, 0xB0, 0xA1, true, -16, 0},  // zone 15
      {"10", 94, 177, 161, true, -17, 0},      // zone 16
      {"\xB0\xA1", 94, 0xB0, 0xA1, true, -16, 0},
      {"\xB0\xA1", 191, 0xB0, 0xA1, true, -48, 97},
      {"81", 94, 129 + 0, 161, true, 31, 0},   // v = 0x81 > 87 stays the lead byte
      {"57", 94, 0x57 + 161, 161, true, -88, 0},
      {"58", 94, 0x58, 161, false, 0, 0},      // 88: no lead byte above 128
      {"zz", 94, 0, 161, false, 0, 0},
      {"B0A0", 94, 0xB0, 0xA0, false, 0, 0},   // trail below the zone
      {"B0FF", 94, 0xB0, 0xFF, false, 0, 0},   // trail 255: glyph 94, past the zone
      {"B0FE", 94, 0xB0, 0xFE, true, -16, 93},
      {"B03F", 191, 0xB0, 0x3F, false, 0, 0},
      {"B040", 191, 0xB0, 0x40, true, -48, 0},
      {"B0G1", 94, 0xB0, 0, false, 0, 0},
      {"A", 94, 0, 0, false, 0, 0},
      {"ABC", 94, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    const TGotoCode code = DecodeGotoText(c.text);
    EXPECT_EQ(code.Lead, c.lead) << c.text.toHex().constData();
    EXPECT_EQ(code.Trail, c.trail) << c.text.toHex().constData();
    const std::optional<TGotoTarget> target = GotoTarget(code, c.zone);
    ASSERT_EQ(target.has_value(), c.shown) << c.text.toHex().constData();
    if (target) {
      EXPECT_EQ(target->Start, c.start) << c.text.toHex().constData();
      EXPECT_EQ(target->Glyph, c.glyph) << c.text.toHex().constData();
    }
  }
}

// A stroke reaches both end points in every octant, moves by one dot along its longer axis and
// by at most one across it.
TEST(FontGeometry, LinesReachBothEndsInEveryOctant) {
  using Dots = std::vector<QPoint>;
  struct Case {
    int x0, y0, x1, y1;
    Dots dots;  // empty: only the general checks
  };
  const Case cases[] = {
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {0, 1, 4, 0, {{0, 1}, {1, 1}, {2, 0}, {3, 0}, {4, 0}}},  // the old rule stopped at (4, 1)
      {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {4, 0, 0, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
      {0, 5, 5, 0, {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}},
      {0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {3, 3, 3, 3, {{3, 3}}},
      {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {1, 0, 0, 4, {{1, 0}, {1, 1}, {0, 2}, {0, 3}, {0, 4}}},
      {0, 0, 7, 3, {}},  {0, 0, 3, 7, {}},   {0, 0, -3, 7, {}},  {0, 0, -7, 3, {}},
      {0, 0, -7, -3, {}}, {0, 0, -3, -7, {}}, {0, 0, 3, -7, {}},  {0, 0, 7, -3, {}},
      {11, 23, 0, 0, {}}, {0, 23, 11, 0, {}}, {2, 9, 9, 2, {}},   {0, 0, 11, 0, {}},
      {0, 0, 0, 23, {}},
  };
  for (const Case& c : cases) {
    const Dots dots = LinePoints(c.x0, c.y0, c.x1, c.y1);
    const std::string name = std::to_string(c.x0) + "," + std::to_string(c.y0) + " -> " +
                             std::to_string(c.x1) + "," + std::to_string(c.y1);
    if (!c.dots.empty()) {
      EXPECT_EQ(dots, c.dots) << name;
    }
    const auto has = [&dots](int x, int y) {
      return std::find(dots.begin(), dots.end(), QPoint(x, y)) != dots.end();
    };
    EXPECT_TRUE(has(c.x0, c.y0)) << name;
    EXPECT_TRUE(has(c.x1, c.y1)) << name;
    const int length = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    ASSERT_EQ(static_cast<int>(dots.size()), length + 1) << name;
    for (std::size_t i = 1; i < dots.size(); ++i) {
      EXPECT_LE(std::abs(dots[i].x() - dots[i - 1].x()), 1) << name;
      EXPECT_LE(std::abs(dots[i].y() - dots[i - 1].y()), 1) << name;
    }
  }
}

}  // namespace
