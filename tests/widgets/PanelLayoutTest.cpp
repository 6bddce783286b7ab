// The pure layout rules of the panels, group boxes, status bar and panes and the class library's
// alignment, as tables worked out with fixed text metrics (7 pixels a character, 13 a line).
#include <gtest/gtest.h>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiAlign.h"
#include "widgets/UiPanel.h"
#include "widgets/UiStatus.h"

namespace {

using widgettest::FixedMetrics;

TEST(PanelLayout, AdjustFrameRectTakesBorderAndFramesOffTheSides) {
  const struct {
    TUiPanelFrames frames;
    bool includeBorder;
    TRect expected;
  } cases[] = {
      {{fsRaised, fsNone, sdAll, 0, 1}, true, {2, 2, 98, 48}},
      {{fsFlat, fsLowered, sdAll, 3, 1}, true, {6, 6, 94, 44}},
      {{fsFlat, fsLowered, sdAll, 3, 1}, false, {3, 3, 97, 47}},
      {{fsStatus, fsPopup, sdLeft | sdBottom, 0, 4}, true, {8, 0, 100, 42}},
      {{fsFlatRounded, fsFlatBold, sdTop, 1, 1}, true, {1, 5, 99, 49}},
      {{fsNone, fsNone, sdAll, 0, 1}, true, {0, 0, 100, 50}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AdjustFrameRect({0, 0, 100, 50}, c.frames, c.includeBorder), c.expected)
        << c.frames.borderOuter << " " << c.frames.borderInner;
}

TEST(PanelLayout, CaptionPlacedByItsVerticalAlignment) {
  const FixedMetrics metrics;
  const TUiPanelFrames frames;  // raised: 2 pixels
  // Inner (2, 2)-(98, 48); the caption starts one pixel in; 46 - 13 = 33 halves to 16.
  EXPECT_EQ(PanelLayout({0, 0, 100, 50}, frames, "abc", avTop, metrics).caption,
            (TRect{3, 2, 98, 15}));
  EXPECT_EQ(PanelLayout({0, 0, 100, 50}, frames, "abc", avCenter, metrics).caption,
            (TRect{3, 18, 98, 31}));
  EXPECT_EQ(PanelLayout({0, 0, 100, 50}, frames, "abc", avBottom, metrics).caption,
            (TRect{3, 34, 98, 47}));
  // Word breaks: 40 characters at 13 a line take four lines.
  EXPECT_EQ(PanelLayout({0, 0, 100, 50}, frames, QString(40, 'x'), avTop, metrics).caption.Height(),
            52);
  EXPECT_TRUE(PanelLayout({0, 0, 100, 50}, frames, "", avTop, metrics).caption.IsEmpty());
}

TEST(GroupBoxLayout, ClientAreaByStyleAndBorderWidth) {
  const FixedMetrics metrics;  // h = 13: a = 13 div 2 - 1 = 5
  const struct {
    TUiGroupBoxStyle style;
    int borderWidth;
    TRect expected;
  } cases[] = {
      {gsFlat, 0, {1, 14, 199, 99}},      // a >= border width: top + h - border width
      {gsTopLine, 0, {1, 14, 199, 99}},
      {gsStandard, 0, {2, 15, 198, 98}},  // shrunk by 2
      {gsCustom, 0, {2, 15, 198, 98}},    // top + h, shrunk by 2
      {gsFlat, 5, {6, 14, 194, 94}},      // a = 5 is not below 5: top + 13 - 5
      {gsFlat, 6, {7, 12, 193, 93}},      // a = 5 below 6: top + a
      {gsStandard, 6, {8, 13, 192, 92}},
      {gsCustom, 6, {8, 21, 192, 92}},
  };
  for (const auto& c : cases) {
    const TRect bounds{0, 0, 200, 100};
    const TRect adjusted = bounds.Shrunk(c.borderWidth);
    EXPECT_EQ(GroupBoxLayout(bounds, adjusted, c.style, c.borderWidth, "x", metrics, false).client,
              c.expected)
        << c.style << " " << c.borderWidth;
  }
}

TEST(GroupBoxLayout, CaptionRectangleAndFrameLine) {
  const FixedMetrics metrics;
  const TRect bounds{0, 0, 200, 100};
  auto caption = [&](TUiGroupBoxStyle style, const QString& text, bool rtl) {
    return GroupBoxLayout(bounds, bounds, style, 0, text, metrics, rtl).caption;
  };
  EXPECT_EQ(caption(gsFlat, "TCP/IP", false), (TRect{8, 0, 50, 13}));
  EXPECT_EQ(caption(gsStandard, "TCP/IP", false), (TRect{8, 0, 50, 13}));
  EXPECT_EQ(caption(gsTopLine, "TCP/IP", false), (TRect{0, 0, 42, 13}));
  EXPECT_EQ(caption(gsFlat, "TCP/IP", true), (TRect{150, 0, 192, 13}));  // mirrored
  EXPECT_EQ(caption(gsFlat, "&Port", false), (TRect{8, 0, 36, 13}));     // the mark takes no room
  EXPECT_TRUE(caption(gsFlat, "", false).IsEmpty());                     // no gap in the frame
  EXPECT_TRUE(caption(gsCustom, "TCP/IP", false).IsEmpty());
  EXPECT_EQ(GroupBoxLayout(bounds, bounds, gsFlat, 0, "x", metrics, false).lineY, 5);
}

TEST(StatusBarLayout, GripSquaresAndSimpleCaption) {
  const FixedMetrics metrics;
  // A 300 x 19 bar without themes: client (-1, 1)-(301, 20).
  const TUiStatusBarLayout layout =
      StatusBarLayout({0, 0, 300, 19}, {-1, 1, 301, 20}, false, false, metrics);
  EXPECT_EQ(layout.gripArea, (TRect{287, 0, 300, 19}));
  const std::vector<QRect> light{QRect(296, 7, 2, 2),  QRect(296, 11, 2, 2), QRect(296, 15, 2, 2),
                                 QRect(292, 11, 2, 2), QRect(292, 15, 2, 2), QRect(288, 15, 2, 2)};
  EXPECT_EQ(layout.gripLight, light);
  for (size_t i = 0; i < light.size(); ++i)
    EXPECT_EQ(layout.gripShadow[i], light[i].translated(-1, -1));
  // Simple status: client (-1, 2)-(301, 20); inside (0, 3)-(300, 19), 16 high: 3 halves to 2.
  const TUiStatusBarLayout simple =
      StatusBarLayout({0, 0, 300, 19}, {-1, 2, 301, 20}, false, true, metrics);
  EXPECT_EQ(simple.simpleCaption, QPoint(2, 5));
}

TEST(StatusBarLayout, AutoScalePanesKeepsTheirShares) {
  // 916 wide with panes of 241, 168, 152 and 355, widened by 100: 26.31, 18.34, 16.59, 38.76.
  EXPECT_EQ(AutoScaledWidths({241, 168, 152, 355}, 916, 1016),
            (std::vector<int>{267, 186, 169, 394}));
  EXPECT_EQ(AutoScaledWidths({241, 168}, 916, 816), (std::vector<int>{215, 150}));
  // Exact halves: half of one pixel to 0, one and a half to 2.
  EXPECT_EQ(AutoScaledWidths({458, 1374}, 916, 917), (std::vector<int>{458, 1376}));
  EXPECT_EQ(AutoScaledWidths({241}, 916, 916), (std::vector<int>{241}));
}

TEST(StatusPaneLayout, TextRectangleAndReferencePoint) {
  const FixedMetrics metrics;  // "abc": 21 x 13
  const TRect client{0, 0, 100, 20};
  const struct {
    TFrameStyle style;
    TAlignment alignment;
    TRect textRect;
    TRect textBox;
  } cases[] = {
      {fsFlat, taLeftJustify, {2, 2, 98, 18}, {5, 3, 26, 16}},     // x = left + offset + 1
      {fsFlat, taRightJustify, {2, 2, 98, 18}, {74, 3, 95, 16}},   // ends at right - offset - 1
      {fsFlat, taCenter, {2, 2, 98, 18}, {40, 3, 61, 16}},
      {fsNone, taLeftJustify, {1, 1, 99, 19}, {4, 3, 25, 16}},     // border width only
      {fsGroove, taLeftJustify, {3, 3, 97, 17}, {6, 3, 27, 16}},   // border width + 2
      {fsFlatBold, taLeftJustify, {3, 3, 97, 17}, {6, 3, 27, 16}},
      {fsStatus, taLeftJustify, {2, 2, 98, 18}, {5, 3, 26, 16}},   // border width + 1
  };
  for (const auto& c : cases) {
    const TUiStatusPaneLayout layout =
        StatusPaneLayout(client, c.style, 1, 2, c.alignment, "abc", metrics);
    EXPECT_EQ(layout.frame, (TRect{1, 1, 99, 19}));
    EXPECT_EQ(layout.textRect, c.textRect) << c.style << " " << c.alignment;
    EXPECT_EQ(layout.textBox, c.textBox) << c.style << " " << c.alignment;
  }
}

TEST(AlignLayout, TopBottomLeftRightThenClient) {
  const std::vector<TUiAlignItem> items{
      {alTop, QRect(5, 5, 30, 10), true},     // first top strip
      {alBottom, QRect(0, 0, 30, 5), true},
      {alLeft, QRect(0, 0, 20, 9), true},
      {alClient, QRect(0, 0, 1, 1), true},
      {alRight, QRect(0, 0, 15, 9), true},
      {alTop, QRect(0, 0, 30, 7), false},     // hidden: keeps its place, takes no room
      {alNone, QRect(50, 50, 3, 3), true},
      {alTop, QRect(0, 0, 30, 4), true},      // second top strip, under the first
  };
  const std::vector<QRect> placed = AlignControls(QRect(0, 0, 100, 80), items);
  EXPECT_EQ(placed[0], QRect(0, 0, 100, 10));
  EXPECT_EQ(placed[7], QRect(0, 10, 100, 4));
  EXPECT_EQ(placed[1], QRect(0, 75, 100, 5));
  EXPECT_EQ(placed[2], QRect(0, 14, 20, 61));
  EXPECT_EQ(placed[4], QRect(85, 14, 15, 61));
  EXPECT_EQ(placed[3], QRect(20, 14, 65, 61));
  EXPECT_EQ(placed[5], QRect(0, 0, 30, 7));
  EXPECT_EQ(placed[6], QRect(50, 50, 3, 3));
}

}  // namespace
