// Tab strip geometry with fixed metrics (7 pixels a character, lines 13 high): tab sizes by style,
// side and text direction, the advance, rows, justified rows, the scrolled row, the strip, the
// cards and the display rectangle with their exclusive edges, and hit tests where tabs overlap.
#include <gtest/gtest.h>

#include <QRegion>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiTabs.h"
#include "widgets/UiTabsLayout.h"

namespace {

using widgettest::FixedMetrics;

// Captions 21, 21 and 35 pixels wide.
std::vector<TUiTabLayoutTab> ThreeTabs() { return {{"One"}, {"Two"}, {"Three"}}; }

TUiTabLayout Lay(const TUiTabLayoutOptions& o, std::vector<TUiTabLayoutTab> tabs = ThreeTabs()) {
  return LayoutTabs(tabs, o, FixedMetrics());
}

TEST(TabLayout, TabSizesFollowTheStyleTheSideAndTheTextDirection) {
  struct Case {
    const char* name;
    TUiTabStyle style;
    TUiTabOrientation side;
    TUiTextOrientation text;
    int along0, along2;  // first ("One") and last ("Three") tab along the strip
    int fixed;           // thickness of a row
  };
  // a = caption width, b = 13 (one line); across the strip every tab takes the largest content.
  const Case cases[] = {
      // a + 2 + 2 x ((b + 6) / 2) + 4; b + 6.
      {"single top", tsSingleSlant, toTop, orHorizontal, 21 + 24, 35 + 24, 19},
      {"single bottom", tsSingleSlant, toBottom, orHorizontal, 45, 59, 19},
      // Side strip, horizontal text: along b + 2 + 2 x ((35 + 6) / 2) + 4, across 35 + 6.
      {"single left", tsSingleSlant, toLeft, orHorizontal, 13 + 46, 13 + 46, 41},
      // a + 2 + 2 x (b + 2) + 4.
      {"double top", tsDoubleSlant, toTop, orHorizontal, 21 + 36, 35 + 36, 19},
      // a + 2 + 2 x 6 + 6; b + 7.
      {"cut top", tsCutCorner, toTop, orHorizontal, 21 + 20, 35 + 20, 20},
      // Vertical text on top: a + 10 with a = 13; across 35 + 2 + 6 + 5.
      {"cut top vertical", tsCutCorner, toTop, orVertical, 23, 23, 48},
      // Side, horizontal: b + 10; a + 2 + 6 + 5.
      {"cut right", tsCutCorner, toRight, orHorizontal, 23, 23, 48},
      // Side, vertical: b + 2 + 2 x 6 + 6 with b = caption width; a + 7 with a = 13.
      {"cut left vertical", tsCutCorner, toLeft, orVertical, 21 + 20, 35 + 20, 20},
      // Width a + 16, height b + 6 whatever the side.
      {"round top", tsRoundCorners, toTop, orHorizontal, 37, 51, 19},
      {"round left", tsRoundCorners, toLeft, orHorizontal, 19, 19, 51},
      // Vertical: width a + 6, height b + 16.
      {"round top vertical", tsRoundCorners, toTop, orVertical, 19, 19, 51},
  };
  for (const Case& c : cases) {
    TUiTabLayoutOptions o;
    o.width = 400;
    o.height = 300;
    o.style = c.style;
    o.orientation = c.side;
    o.textOrientation = c.text;
    const TUiTabLayout layout = Lay(o);
    EXPECT_EQ(layout.tabs[0].rect.Width(), c.along0) << c.name;
    EXPECT_EQ(layout.tabs[2].rect.Width(), c.along2) << c.name;
    EXPECT_EQ(layout.fixedDimension, c.fixed) << c.name;
    EXPECT_EQ(layout.tabs[1].rect.Height(), c.fixed) << c.name;
  }
}

TEST(TabLayout, FixedSizesReplaceTheComputedOnesAndTheSmallestTabHoldsAnA) {
  TUiTabLayoutOptions o;
  o.tabWidth = 60;
  o.tabHeight = 25;
  const TUiTabLayout fixed = Lay(o, {{""}, {"Long caption here"}});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(fixed.tabs[size_t(i)].rect.Width(), 60);
    EXPECT_EQ(fixed.tabs[size_t(i)].rect.Height(), 25);
  }
  // An empty caption measures as "A" (7) in one line ("AAA", 21, for round corners).
  TUiTabLayoutOptions plain;
  EXPECT_EQ(Lay(plain, {{""}}).tabs[0].rect.Width(), 7 + 24);
  plain.style = tsRoundCorners;
  EXPECT_EQ(Lay(plain, {{""}}).tabs[0].rect.Width(), 21 + 16);
  // Two lines are twice as high; accelerator marks take no room ("&&" is one "&").
  const TUiTabLayout lines = Lay(TUiTabLayoutOptions{}, {{"A&b\r\nx&&y"}});
  EXPECT_EQ(lines.fixedDimension, 26 + 6);
  EXPECT_EQ(lines.tabs[0].rect.Width(), 21 + 2 + 2 * 16 + 4);
}

TEST(TabLayout, TabsAdvanceByTheirLengthLessTheStylesOverlap) {
  struct Case {
    TUiTabStyle style;
    std::vector<int> lefts;
  };
  // Slanted styles: length - 19 / 2 + 1; the others leave 2 pixels between tabs.
  const Case cases[] = {
      {tsSingleSlant, {0, 45 - 8, 2 * (45 - 8)}},
      {tsDoubleSlant, {0, 57 - 8, 2 * (57 - 8)}},
      {tsCutCorner, {0, 43, 86}},
      {tsRoundCorners, {0, 39, 78}},
  };
  for (const Case& c : cases) {
    TUiTabLayoutOptions o;
    o.width = 600;
    o.style = c.style;
    o.margin = 3;
    const TUiTabLayout layout = Lay(o);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(layout.tabs[i].rect.Left, 3 + c.lefts[i]) << c.style;
    EXPECT_FALSE(layout.scrollerNeeded);
  }
}

TEST(TabLayout, StripCardsAndDisplayRectangleByStyleAndSide) {
  struct Case {
    const char* name;
    TUiTabOrientation side;
    TUiTabStyle style;
    bool shadow, fullFrame, cardFrame;
    TRect strip, card, display;
  };
  // Control 300 x 100; single-slant rows 19 thick, round-corner strips 3 + 19.
  const Case cases[] = {
      {"top shadow", toTop, tsSingleSlant, true, true, true, {0, 0, 298, 19}, {0, 19, 300, 100},
       {1, 20, 297, 97}},
      {"top plain", toTop, tsSingleSlant, false, true, true, {0, 0, 300, 19}, {0, 19, 300, 100},
       {1, 20, 299, 99}},
      {"top no full frame", toTop, tsSingleSlant, false, false, true, {0, 0, 300, 19},
       {0, 19, 300, 100}, {0, 20, 300, 100}},
      {"top no card frame", toTop, tsSingleSlant, true, true, false, {0, 0, 298, 19},
       {0, 19, 300, 100}, {0, 19, 300, 100}},
      {"bottom", toBottom, tsSingleSlant, true, true, true, {0, 81, 300, 100}, {0, 0, 300, 81},
       {1, 1, 299, 80}},
      {"left", toLeft, tsSingleSlant, true, true, true, {0, 0, 41, 100}, {41, 0, 300, 100},
       {42, 1, 299, 99}},
      // Without the full frame a right strip keeps its top line.
      {"right no full frame", toRight, tsSingleSlant, false, false, true, {259, 0, 300, 100},
       {0, 0, 259, 100}, {0, 0, 259, 100}},
      {"round top", toTop, tsRoundCorners, true, true, true, {0, 0, 298, 22}, {0, 22, 300, 100},
       {1, 23, 297, 97}},
  };
  for (const Case& c : cases) {
    TUiTabLayoutOptions o;
    o.width = 300;
    o.height = 100;
    o.orientation = c.side;
    o.style = c.style;
    o.showShadow = c.shadow;
    o.showFullFrame = c.fullFrame;
    o.showCardFrame = c.cardFrame;
    const TUiTabLayout layout = Lay(o);
    EXPECT_EQ(layout.stripRect, c.strip) << c.name;
    ASSERT_EQ(layout.cards.size(), 1u) << c.name;
    EXPECT_EQ(layout.cards[0], c.card) << c.name;
    EXPECT_EQ(layout.displayRect, c.display) << c.name;
  }
}

TEST(TabLayout, NoVisibleTabLeavesNoStripAndTheCardFillsTheControl) {
  // As on the main window's page control: every tab hidden, a framed card with a shadow.
  TUiTabLayoutOptions o;
  o.width = 800;
  o.height = 600;
  o.tabIndex = 0;
  std::vector<TUiTabLayoutTab> tabs = ThreeTabs();
  for (auto& t : tabs) t.visible = false;
  const TUiTabLayout layout = Lay(o, tabs);
  EXPECT_EQ(layout.fixedDimension, 0);
  EXPECT_EQ(layout.stripThickness, 0);
  EXPECT_FALSE(layout.scrollerNeeded);
  EXPECT_EQ(layout.tabIndex, -1);
  EXPECT_EQ(layout.firstShown, -1);
  EXPECT_EQ(layout.cards[0], (TRect{0, 0, 800, 600}));
  EXPECT_EQ(layout.displayRect, (TRect{1, 1, 797, 597}));
  EXPECT_TRUE(Lay(o, {}).displayRect == layout.displayRect);
}

TEST(TabLayout, SidesMapTheStripOntoTheControl) {
  // A tab along [10, 40) and across [2, 19) of the strip, in a 300 x 100 control.
  const TRect s{10, 2, 40, 19};
  struct Case {
    TUiTabOrientation side;
    TUiTabSequence sequence;
    TRect expected;
  };
  const Case cases[] = {
      {toTop, tsStandard, {10, 2, 40, 19}},
      {toBottom, tsStandard, {10, 81, 40, 98}},
      {toLeft, tsStandard, {2, 60, 19, 90}},     // bottom to top
      {toRight, tsStandard, {281, 10, 298, 40}},  // top to bottom
      {toTop, tsReverse, {260, 2, 290, 19}},
      {toLeft, tsReverse, {2, 10, 19, 40}},
  };
  for (const Case& c : cases) {
    TUiTabLayoutOptions o;
    o.width = 300;
    o.height = 100;
    o.orientation = c.side;
    o.sequence = c.sequence;
    EXPECT_EQ(MapToControl(s, o, c.side == toTop || c.side == toBottom ? 300 : 100), c.expected)
        << c.side << " " << c.sequence;
  }
}

TEST(TabLayout, TextRectangleIsTheTabLessTheSlantAndSpacing) {
  TUiTabLayoutOptions o;
  const TUiTabLayout layout = Lay(o);
  // (L + 5, T + 4, R - 2 x ((B - T) / 2) - 1, B - 2): exactly the caption's 21 x 13.
  const TRect text = TabInnerRect(layout.tabs[0].rect, o);
  EXPECT_EQ(text, (TRect{5, 4, 26, 17}));
  // An image on the left takes its width and the margin off the text.
  o.imageSize = QSize(16, 16);
  const TUiTabContentRects rects = TabContentRects({5, 4, 60, 24}, true, o, haCenter, vaCenter);
  EXPECT_EQ(rects.image, (TRect{5, 6, 21, 22}));
  EXPECT_EQ(rects.text, (TRect{23, 4, 60, 24}));
  TUiTabLayoutTab tab{"One", true, true, true};
  EXPECT_EQ(TabContentSize(tab, o, FixedMetrics()), QSize(2 + 16 + 21, 16));
  o.imagePosition = ipTop;
  EXPECT_EQ(TabContentSize(tab, o, FixedMetrics()), QSize(21, 2 + 16 + 13));
}

TEST(TabLayout, RowsWrapAndTheCurrentRowComesNextToTheCard) {
  TUiTabLayoutOptions o;
  o.width = 100;  // strip length 98 with the shadow
  o.height = 120;
  o.multiLine = true;
  // "Three" overflows the first row: a second row makes every row 5 shorter (93) and the count
  // starts again; "One" and "Two" still fit (0..45, 37..82).
  TUiTabLayout layout = Lay(o);
  EXPECT_EQ(layout.rowCount, 2);
  EXPECT_EQ(layout.stripThickness, 19 + 14);
  EXPECT_EQ(layout.tabs[0].row, 0);
  EXPECT_EQ(layout.tabs[1].row, 0);
  EXPECT_EQ(layout.tabs[2].row, 1);
  EXPECT_EQ(layout.tabs[0].rect, (TRect{0, 14, 45, 33}));
  EXPECT_EQ(layout.tabs[1].rect, (TRect{37, 14, 82, 33}));
  EXPECT_EQ(layout.tabs[2].rect, (TRect{5, 0, 64, 19}));  // indented by one row
  // The cards: row 0 indented at the end, row 1 shifted back toward the strip.
  EXPECT_EQ(layout.cards[0], (TRect{0, 33, 95, 120}));
  EXPECT_EQ(layout.cards[1], (TRect{5, 19, 100, 120}));

  o.tabIndex = 2;
  layout = Lay(o);
  EXPECT_EQ(layout.tabs[2].row, 0);
  EXPECT_EQ(layout.tabs[0].row, 1);
  EXPECT_EQ(layout.tabs[2].rect, (TRect{0, 14, 59, 33}));
  EXPECT_EQ(layout.tabs[0].rect, (TRect{5, 0, 50, 19}));

  // Justified: row 0 shares out 93 - 82 = 11 pixels, the extra one to the first tab.
  o.tabIndex = 0;
  o.alignTabs = true;
  layout = Lay(o);
  EXPECT_EQ(layout.tabs[0].rect, (TRect{0, 14, 51, 33}));
  EXPECT_EQ(layout.tabs[1].rect, (TRect{43, 14, 93, 33}));
  EXPECT_EQ(layout.tabs[2].rect, (TRect{5, 0, 98, 19}));  // alone: 93 - 59 = 34 more
  // A fixed width along the strip is not justified.
  o.tabWidth = 40;
  EXPECT_EQ(Lay(o).tabs[0].rect.Width(), 40);
}

TEST(TabLayout, EveryTabOnItsOwnRowWhenNoneFitsBesideAnother) {
  TUiTabLayoutOptions o;
  o.width = 30;  // narrower than any tab: each is cut to the row
  o.height = 200;
  o.multiLine = true;
  const TUiTabLayout layout = Lay(o);
  EXPECT_EQ(layout.rowCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_LE(layout.tabs[size_t(i)].rect.Width(), 28);
}

TEST(TabLayout, ARowLongerThanTheStripScrollsAndKeepsTheCurrentTabShown) {
  TUiTabLayoutOptions o;
  o.width = 120;  // strip 118; the row needs 37 + 37 + 59 = 133
  o.height = 80;
  TUiTabLayout layout = Lay(o);
  ASSERT_TRUE(layout.scrollerNeeded);
  // Buttons: "A" height + 4 = 17, within 19 - 2; the row is shortened by 2 x 17 + 2.
  EXPECT_EQ(layout.buttonSize, 17);
  EXPECT_EQ(layout.shownEnd, 118 - 36);
  EXPECT_TRUE(layout.tabs[0].fullyShown);
  EXPECT_TRUE(layout.tabs[1].fullyShown);  // 37..82
  EXPECT_FALSE(layout.tabs[2].fullyShown);
  // The halves overlap by one pixel at the strip's end, 2 pixels in from its outer edge.
  EXPECT_EQ(layout.scrollerForward, (TRect{101, 2, 118, 19}));
  EXPECT_EQ(layout.scrollerBack, (TRect{85, 2, 102, 19}));
  EXPECT_EQ(layout.firstShown, 0);

  o.tabIndex = 2;
  layout = Lay(o);
  EXPECT_EQ(layout.firstShown, 2);
  EXPECT_TRUE(layout.tabs[2].fullyShown);
  EXPECT_EQ(layout.tabs[2].rect.Left, 0);
  EXPECT_FALSE(layout.tabs[0].fullyShown);

  // With the close button at the end the scroller moves in before it.
  o.showCloseButton = true;
  layout = Lay(o);
  EXPECT_EQ(layout.closeButton, (TRect{101, 2, 118, 19}));
  EXPECT_EQ(layout.scrollerForward, (TRect{82, 2, 99, 19}));

  // A wider control shows the whole row again from the first tab.
  o.width = 400;
  o.firstShown = 2;
  layout = Lay(o);
  EXPECT_FALSE(layout.scrollerNeeded);
  EXPECT_EQ(layout.firstShown, 0);
}

TEST(TabLayout, TheCurrentTabIsRevalidatedForwardThenBackward) {
  std::vector<TUiTabLayoutTab> tabs = {{"a"}, {"b"}, {"c"}, {"d"}};
  tabs[1].enabled = false;
  tabs[2].visible = false;
  TUiTabLayoutOptions o;
  o.tabIndex = 1;
  EXPECT_EQ(Lay(o, tabs).tabIndex, 3);
  tabs[3].enabled = false;
  EXPECT_EQ(Lay(o, tabs).tabIndex, 0);
  tabs[0].enabled = false;
  EXPECT_EQ(Lay(o, tabs).tabIndex, -1);
  o.tabIndex = 7;
  EXPECT_EQ(Lay(o, {{"a"}}).tabIndex, -1);
}

TEST(TabLayout, OutlinesStayInsideTheirShapesRegion) {
  for (TUiTabStyle style : {tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners}) {
    const TRect r{10, 0, 70, 19};
    const QRegion region(TabShape(r, style, 6), Qt::OddEvenFill);
    const std::vector<TRect> outline = TabOutline(r, style, 6);
    ASSERT_FALSE(outline.empty());
    for (const TRect& run : outline)
      for (int y = run.Top; y < run.Bottom; ++y)
        for (int x = run.Left; x < run.Right; ++x)
          EXPECT_TRUE(region.contains(QPoint(x, y))) << style << " " << x << "," << y;
    // The outline closes the shape: the left edge, the outer edge and the far side.
    EXPECT_TRUE(region.contains(QPoint(40, 1)));
    EXPECT_FALSE(region.contains(QPoint(40, 19)));
  }
}

// ---- Hit tests on a real control ----

struct StripFixture {
  widgettest::ScopedSysColors colors;
  TUiCustomTabControl control;
  explicit StripFixture(int width = 300) {
    control.resize(width, 80);
    for (const char* caption : {"One", "Two", "Three"}) control.Tabs().Add()->Caption = caption;
    control.Loaded();
    control.TabsChanged();
  }
  // A point of tab i's strip rectangle, relative to its left and top.
  QPoint In(int tab, int dx, int dy) {
    const TRect r = control.Layout().tabs[size_t(tab)].rect;
    return {r.Left + dx, r.Top + dy};
  }
};

TEST(TabHitTest, OverlappingTabsGoToTheCurrentOneFirst) {
  StripFixture f;
  const TUiTabLayout& layout = f.control.Layout();
  const int fixed = layout.fixedDimension;
  ASSERT_GT(fixed, 4);
  const TRect t0 = layout.tabs[0].rect;
  const TRect t1 = layout.tabs[1].rect;
  ASSERT_LT(t1.Left, t0.Right);  // they overlap along the strip
  // Near the base both shapes hold the point; near the top only the second one does.
  const QPoint both{t1.Left + 2, t0.Bottom - 2};
  const QPoint second{t1.Left + 2, t0.Top + 2};
  EXPECT_EQ(f.control.TabAt(both), 0);  // no current tab: from the first shown one
  f.control.SetTabIndex(1);
  EXPECT_EQ(f.control.TabAt(both), 1);
  f.control.SetTabIndex(0);
  EXPECT_EQ(f.control.TabAt(both), 0);
  EXPECT_EQ(f.control.TabAt(second), 1);
  // Inside the last tab's rectangle but beyond its slant: no tab.
  const TRect t2 = layout.tabs[2].rect;
  EXPECT_EQ(f.control.TabAt({t2.Right - 2, t2.Top + 1}), -1);
  EXPECT_EQ(f.control.TabAt({t2.Right - 2, t2.Bottom - 1}), 2);
  EXPECT_EQ(f.control.TabAt({5, fixed + 5}), -1);  // on the card
}

TEST(TabHitTest, RegionCacheKeepsItsCapacity) {
  StripFixture f;
  TUiTabRegionCache& cache = f.control.RegionCache();
  EXPECT_EQ(cache.Capacity(), 1);
  // One region at a time: each hit test of another tab makes its region again.
  for (int round = 0; round < 2; ++round)
    for (int tab = 0; tab < 3; ++tab) {
      EXPECT_EQ(f.control.TabAt(f.In(tab, 6, 8)), tab);
      EXPECT_LE(cache.Count(), 1);
    }
  f.control.SetRegionCacheCapacity(-1);
  for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(f.control.TabAt(f.In(tab, 6, 8)), tab);
  EXPECT_EQ(cache.Count(), 3);
  // The most recently used first; a lookup moves its item to the front.
  EXPECT_EQ(cache.Item(0).Rect(), f.control.TabShapeControlRect(2));
  ASSERT_NE(cache.Lookup(f.control.TabShapeControlRect(0)), nullptr);
  EXPECT_EQ(cache.Item(0).Rect(), f.control.TabShapeControlRect(0));
  EXPECT_EQ(cache.Lookup({1, 2, 3, 4}), nullptr);
  // Lowering the capacity trims at once, keeping the front.
  f.control.SetRegionCacheCapacity(2);
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Item(0).Rect(), f.control.TabShapeControlRect(0));
  for (int bad : {0, -2}) {
    try {
      f.control.SetRegionCacheCapacity(bad);
      FAIL() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Capacity must be -1 (to cache all regions) or > 0");
    }
  }
  EXPECT_EQ(cache.Capacity(), 2);
  // Adding beyond the capacity drops the oldest.
  cache.Add({0, 0, 1, 1}, QRegion(0, 0, 1, 1));
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Item(1).Rect(), f.control.TabShapeControlRect(0));
}

TEST(TabHitTest, ScrolledOutTabsAreNotHit) {
  StripFixture f(120);
  ASSERT_TRUE(f.control.ScrollerNeeded());
  const QPoint third = f.In(2, 8, 10);
  EXPECT_EQ(f.control.TabAt(third), -1);  // partly under the scroller
  f.control.SetTabIndex(2);
  EXPECT_GE(f.control.FirstShownTab(), 1);
  EXPECT_EQ(f.control.TabAt(f.In(2, 8, 10)), 2);
}

}  // namespace
