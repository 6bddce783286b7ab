// The frame painters, gradients, the shaded bar, the transparent bitmap copy and the scroll
// arrow, each painted into an image whose pixels are probed.
#include <gtest/gtest.h>

#include <QPainter>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiGraphics.h"

namespace {

using widgettest::At;
using widgettest::Canvas;
using widgettest::kBackground;
using widgettest::Rgb;
using widgettest::ScopedSysColors;

class Painters : public ::testing::Test {
 protected:
  ScopedSysColors colors;
  QImage image = Canvas(20, 20);

  template <typename Fn>
  auto Paint(Fn&& fn) {
    QPainter painter(&image);
    return fn(painter);
  }
};

TEST_F(Painters, SidesGiveTheLowerRightColourTheTwoOuterCorners) {
  const TRect inner = Paint([](QPainter& p) {
    return PaintSides(p, {2, 2, 12, 10}, clRed, clBlue, sdAll);
  });
  EXPECT_EQ(inner, (TRect{3, 3, 11, 9}));
  EXPECT_EQ(At(image, 2, 2), clRed);    // top-left
  EXPECT_EQ(At(image, 2, 5), clRed);    // left
  EXPECT_EQ(At(image, 6, 2), clRed);    // top
  EXPECT_EQ(At(image, 11, 2), clBlue);  // top-right
  EXPECT_EQ(At(image, 2, 9), clBlue);   // bottom-left
  EXPECT_EQ(At(image, 11, 9), clBlue);  // bottom-right
  EXPECT_EQ(At(image, 3, 3), kBackground);
  EXPECT_EQ(At(image, 12, 5), kBackground);  // nothing at the exclusive right edge
  EXPECT_EQ(At(image, 5, 10), kBackground);
}

TEST_F(Painters, SidesOfAPartialSetAndNoColour) {
  const TRect inner = Paint([](QPainter& p) {
    return PaintSides(p, {0, 0, 10, 10}, clRed, clNone, sdLeft | sdTop | sdRight);
  });
  EXPECT_EQ(inner, (TRect{1, 1, 9, 10}));
  EXPECT_EQ(At(image, 9, 0), clRed);         // the top line runs to the corner
  EXPECT_EQ(At(image, 9, 5), kBackground);   // no colour: the right side is skipped
  EXPECT_EQ(At(image, 0, 9), clRed);
  EXPECT_EQ(At(image, 5, 9), kBackground);   // the bottom is not in the set
}

TEST_F(Painters, GrooveIsADoubleLineOnEachSide) {
  const TRect inner = Paint([](QPainter& p) { return PaintFrame(p, {0, 0, 10, 10}, fsGroove); });
  EXPECT_EQ(inner, (TRect{2, 2, 8, 8}));
  const TColor ul = Rgb(clBtnShadow), lr = Rgb(clBtnHighlight);
  EXPECT_EQ(At(image, 0, 5), ul);  // left: outer upper-left colour, inner lower-right
  EXPECT_EQ(At(image, 1, 5), lr);
  EXPECT_EQ(At(image, 5, 0), ul);  // top
  EXPECT_EQ(At(image, 5, 1), lr);
  EXPECT_EQ(At(image, 9, 5), lr);  // right: outer lower-right, inner upper-left
  EXPECT_EQ(At(image, 8, 5), ul);
  EXPECT_EQ(At(image, 5, 9), lr);  // bottom
  EXPECT_EQ(At(image, 5, 8), ul);
  EXPECT_EQ(At(image, 9, 0), lr);  // the two open corners finished in lower-right
  EXPECT_EQ(At(image, 0, 9), lr);
  EXPECT_EQ(At(image, 2, 2), kBackground);
}

TEST_F(Painters, GrooveOnTheTopAloneFinishesItsEnds) {
  const TRect inner = Paint([](QPainter& p) {
    return PaintFrameSides(p, {0, 0, 10, 10}, fsGroove, sdTop);
  });
  EXPECT_EQ(inner, (TRect{0, 2, 10, 10}));
  const TColor ul = Rgb(clBtnShadow), lr = Rgb(clBtnHighlight);
  for (int x : {0, 4, 9}) EXPECT_EQ(At(image, x, 0), ul) << x;  // (right - 1, top) in UL
  for (int x : {0, 4, 9}) EXPECT_EQ(At(image, x, 1), lr) << x;  // (left, top + 1) in LR
  EXPECT_EQ(At(image, 0, 2), kBackground);
}

TEST_F(Painters, GrooveOnLeftAndBottomFinishesTheOpenEnds) {
  Paint([](QPainter& p) { return PaintFrameSides(p, {0, 0, 10, 10}, fsGroove, sdLeft | sdBottom); });
  const TColor ul = Rgb(clBtnShadow), lr = Rgb(clBtnHighlight);
  EXPECT_EQ(At(image, 1, 0), lr);  // (left + 1, top): the left side without the top
  EXPECT_EQ(At(image, 0, 0), ul);
  EXPECT_EQ(At(image, 9, 8), ul);  // (right - 1, bottom - 2): the bottom without the right
  EXPECT_EQ(At(image, 9, 9), lr);
  EXPECT_EQ(At(image, 0, 9), lr);  // (left, bottom - 1) in LR, the bottom being drawn
}

TEST_F(Painters, TwoRingBevelsAndTheBoldFlatRing) {
  Paint([](QPainter& p) { return PaintFrame(p, {0, 0, 10, 10}, fsRaised); });
  EXPECT_EQ(At(image, 0, 5), Rgb(cl3DLight));
  EXPECT_EQ(At(image, 9, 5), Rgb(cl3DDkShadow));
  EXPECT_EQ(At(image, 1, 5), Rgb(clBtnHighlight));
  EXPECT_EQ(At(image, 8, 5), Rgb(clBtnShadow));
  image = Canvas(20, 20);
  const TRect inner = Paint([](QPainter& p) { return PaintFrame(p, {0, 0, 10, 10}, fsFlatBold); });
  EXPECT_EQ(inner, (TRect{2, 2, 8, 8}));
  EXPECT_EQ(At(image, 1, 5), Rgb(clBtnShadow));
  EXPECT_EQ(At(image, 8, 5), Rgb(clBtnShadow));
  image = Canvas(20, 20);
  EXPECT_EQ(Paint([](QPainter& p) { return PaintFrame(p, {0, 0, 10, 10}, fsNone); }),
            (TRect{0, 0, 10, 10}));
  EXPECT_EQ(At(image, 0, 0), kBackground);
}

TEST_F(Painters, RoundedFlatFrameCutsItsCorners) {
  const TRect inner = Paint([](QPainter& p) {
    return PaintRoundedFlatFrame(p, {0, 0, 10, 8}, clRed, sdAll);
  });
  EXPECT_EQ(inner, (TRect{1, 1, 9, 7}));
  EXPECT_EQ(At(image, 0, 0), kBackground);
  EXPECT_EQ(At(image, 1, 0), kBackground);
  EXPECT_EQ(At(image, 0, 1), kBackground);
  EXPECT_EQ(At(image, 2, 0), clRed);
  EXPECT_EQ(At(image, 7, 0), clRed);
  EXPECT_EQ(At(image, 8, 0), kBackground);
  EXPECT_EQ(At(image, 1, 1), clRed);  // the diagonal pixels
  EXPECT_EQ(At(image, 8, 1), clRed);
  EXPECT_EQ(At(image, 8, 6), clRed);
  EXPECT_EQ(At(image, 1, 6), clRed);
  EXPECT_EQ(At(image, 0, 5), clRed);
  EXPECT_EQ(At(image, 0, 6), kBackground);
  EXPECT_EQ(At(image, 9, 2), clRed);
  // Without the left side the top line runs to the left edge and no corner is cut there.
  image = Canvas(20, 20);
  Paint([](QPainter& p) { return PaintRoundedFlatFrame(p, {0, 0, 10, 8}, clRed, sdTop | sdRight); });
  EXPECT_EQ(At(image, 0, 0), clRed);
  EXPECT_EQ(At(image, 1, 1), kBackground);
  EXPECT_EQ(At(image, 8, 1), clRed);
}

TEST_F(Painters, DottedFocusFrameSetsEverySecondPixel) {
  const TRect inner = Paint([](QPainter& p) { return PaintDottedFocusFrame(p, {0, 0, 8, 6}); });
  EXPECT_EQ(inner, (TRect{1, 1, 7, 5}));
  EXPECT_EQ(At(image, 0, 0), kBackground);
  EXPECT_EQ(At(image, 1, 0), clBlack);
  EXPECT_EQ(At(image, 2, 0), kBackground);
  EXPECT_EQ(At(image, 3, 0), clBlack);
  EXPECT_EQ(At(image, 0, 1), clBlack);
  EXPECT_EQ(At(image, 0, 2), kBackground);
  EXPECT_EQ(At(image, 7, 3), clBlack);
  EXPECT_EQ(At(image, 5, 5), clBlack);
}

TEST_F(Painters, InnerOuterFramesInThreeLayers) {
  TInnerOuterFrames f;
  f.outerStyle = fsFlat;
  f.flatColor = clRed;
  f.flatAdjustment = 0;
  f.borderWidth = 2;
  f.borderColor = clBlue;
  f.innerStyle = fsLowered;
  const TRect inner = Paint([&f](QPainter& p) { return PaintInnerOuterFrames(p, {0, 0, 20, 20}, f); });
  EXPECT_EQ(inner, (TRect{5, 5, 15, 15}));
  EXPECT_EQ(At(image, 0, 10), clRed);
  EXPECT_EQ(At(image, 1, 10), clBlue);
  EXPECT_EQ(At(image, 2, 10), clBlue);
  EXPECT_EQ(At(image, 3, 10), Rgb(clBtnShadow));   // lowered: outer ring upper-left
  EXPECT_EQ(At(image, 4, 10), Rgb(cl3DDkShadow));  // inner ring upper-left
  EXPECT_EQ(At(image, 15, 10), Rgb(cl3DLight));    // inner ring lower-right
  EXPECT_EQ(At(image, 16, 10), Rgb(clBtnHighlight));
  EXPECT_EQ(At(image, 5, 10), kBackground);
  // The flat colour is lightened by the adjustment: grey 128 by 30 is 159.
  image = Canvas(20, 20);
  TInnerOuterFrames g;
  g.outerStyle = fsFlat;
  g.flatColor = clBtnShadow;
  g.flatAdjustment = 30;
  g.innerStyle = fsFlat;
  g.roundedFlag = true;
  Paint([&g](QPainter& p) { return PaintInnerOuterFrames(p, {0, 0, 20, 20}, g); });
  EXPECT_EQ(At(image, 0, 0), RGB(159, 159, 159));
  EXPECT_EQ(At(image, 1, 1), kBackground);  // the inner flat ring leaves out its corners
  EXPECT_EQ(At(image, 2, 1), RGB(159, 159, 159));
}

TEST_F(Painters, PanelStatusBevelUsesTheBevelWidth) {
  TInnerOuterFrames f;
  f.outerStyle = fsStatus;
  f.bevelWidth = 2;
  f.shadowColor = clRed;
  f.highlightColor = clBlue;
  const TRect inner = Paint([&f](QPainter& p) { return PaintInnerOuterFrames(p, {0, 0, 10, 10}, f); });
  EXPECT_EQ(inner, (TRect{2, 2, 8, 8}));
  EXPECT_EQ(At(image, 1, 5), clRed);
  EXPECT_EQ(At(image, 8, 5), clBlue);
}

TEST(Gradients, VerticalPutsTheStartColourAtTheBottom) {
  const TColor start = RGB(0, 0, 0), end = RGB(90, 90, 90);
  const QImage image = GradientImage(20, 10, 2, 1, start, end);
  for (int x : {0, 7, 8, 19}) {
    EXPECT_EQ(At(image, x, 9), start) << x;
    EXPECT_EQ(At(image, x, 0), end) << x;
    EXPECT_EQ(At(image, x, 4), RGB(50, 50, 50)) << x;  // ten steps of 10 per line
  }
  // Horizontal: the start colour at the right.
  const QImage across = GradientImage(10, 20, 5, 1, start, end);
  EXPECT_EQ(At(across, 9, 0), start);
  EXPECT_EQ(At(across, 0, 19), end);
  EXPECT_EQ(At(across, 4, 12), RGB(50, 50, 50));
}

TEST(Gradients, BandsMergeLinesAndEqualColoursAreOneFill) {
  QImage image = Canvas(8, 10);
  const TColor start = RGB(0, 0, 0), end = RGB(90, 90, 90);
  EXPECT_EQ(FillLinearGradient(image, 0, -1, 1, start, end, 10), 10);
  // Steps 4: bands of four lines from the bottom, each in the colour of its first line.
  EXPECT_EQ(FillLinearGradient(image, 0, -1, 4, start, end, 10), 3);
  EXPECT_EQ(At(image, 0, 9), RGB(0, 0, 0));
  EXPECT_EQ(At(image, 0, 6), RGB(0, 0, 0));
  EXPECT_EQ(At(image, 0, 5), RGB(40, 40, 40));
  EXPECT_EQ(At(image, 0, 0), RGB(80, 80, 80));
  EXPECT_EQ(FillLinearGradient(image, 0, -1, 1, clRed, clRed, 10), 1);
  EXPECT_EQ(At(image, 3, 3), clRed);
  EXPECT_EQ(GradientBandLength(0), 1);
  EXPECT_EQ(GradientBandLength(8), 8);
  EXPECT_EQ(GradientBandLength(16), 16);
  EXPECT_EQ(GradientBandLength(100), 3);
  const QImage solid = GradientImage(12, 12, 0, 1, clBlue, clBlue);
  EXPECT_EQ(At(solid, 0, 0), clBlue);
  EXPECT_EQ(At(solid, 11, 11), clBlue);
}

TEST(Gradients, TwoWayPaintsTheMiddleLineInTheStartColour) {
  const TColor start = RGB(200, 0, 0), end = RGB(0, 0, 200);
  const QImage image = GradientImage(4, 11, 3, 1, start, end);  // split at line 5
  EXPECT_EQ(At(image, 0, 0), end);
  EXPECT_EQ(At(image, 0, 5), start);
  EXPECT_EQ(At(image, 0, 6), start);  // the line the two halves leave out
  EXPECT_EQ(At(image, 0, 7), start);
  EXPECT_EQ(At(image, 0, 10), end);
  const QImage across = GradientImage(11, 3, 6, 1, start, end);
  EXPECT_EQ(At(across, 0, 1), end);
  EXPECT_EQ(At(across, 6, 1), start);
  EXPECT_EQ(At(across, 10, 1), end);
}

TEST(Gradients, BoxGradientsAreMirroredFromTheTopLeftQuadrant) {
  const TColor start = RGB(250, 250, 0), end = RGB(0, 0, 50);
  for (int kind : {4, 7, 8, 9}) {
    const QImage image = GradientImage(16, 12, kind, 1, start, end);
    EXPECT_EQ(At(image, 0, 0), end) << kind;
    EXPECT_EQ(At(image, 15, 0), end) << kind;
    EXPECT_EQ(At(image, 0, 11), end) << kind;
    EXPECT_EQ(At(image, 15, 11), end) << kind;
    EXPECT_EQ(At(image, 7, 5), start) << kind;
    EXPECT_EQ(At(image, 8, 6), start) << kind;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(At(image, x, y), At(image, 15 - x, 11 - y)) << kind;
  }
}

TEST(Gradients, DiagonalRunsFromCornerToCorner) {
  const TColor start = RGB(255, 255, 255), end = RGB(0, 0, 0);
  const QImage down = GradientImage(30, 20, 0, 1, start, end);
  EXPECT_EQ(At(down, 0, 0), end);
  EXPECT_EQ(At(down, 29, 19), start);
  // Along a band (across the diagonal) the colour stays; along the diagonal it grows.
  EXPECT_LT(GetRValue(At(down, 6, 4)), GetRValue(At(down, 15, 10)));
  EXPECT_LT(GetRValue(At(down, 15, 10)), GetRValue(At(down, 24, 16)));
  // Kind 1 mirrors the direction and swaps the colours.
  const QImage up = GradientImage(30, 20, 1, 1, start, end);
  EXPECT_EQ(At(up, 29, 0), start);
  EXPECT_EQ(At(up, 0, 19), end);
}

TEST(ShadedBar, TwoThirdsShadedOnlyOnATrueColourDisplay) {
  ScopedSysColors colors;
  const TColor grey = RGB(128, 128, 128);
  QImage image = Canvas(10, 30);
  {
    QPainter p(&image);
    PaintShadedBar(p, {0, 0, 10, 30}, false, 30, grey, 0);
  }
  EXPECT_EQ(At(image, 5, 19), grey);                 // the colour at the bottom of the upper part
  EXPECT_EQ(At(image, 5, 0), RGB(159, 159, 159));    // lightened by 30 at the top
  EXPECT_EQ(At(image, 5, 20), widgettest::kBackground);  // the lower third is left alone
  image = Canvas(10, 30);
  {
    QPainter p(&image);
    PaintShadedBar(p, {0, 0, 10, 30}, false, -60, RGB(255, 0, 0), 1);
  }
  EXPECT_EQ(At(image, 5, 19), RGB(255, 0, 0));
  EXPECT_EQ(At(image, 5, 0), RGB(128, 0, 0));
  EXPECT_EQ(At(image, 5, 25), widgettest::kBackground);
  SetDisplayColorDepth(8);
  image = Canvas(10, 30);
  {
    QPainter p(&image);
    PaintShadedBar(p, {0, 0, 10, 30}, false, 30, grey, 0);
  }
  SetDisplayColorDepth(0);
  EXPECT_EQ(At(image, 5, 0), widgettest::kBackground);
}

TEST(Bitmaps, TransparentColourLeavesTheCanvas) {
  QImage source(2, 2, QImage::Format_RGB32);
  source.setPixelColor(0, 0, QColor(128, 128, 0));  // olive: the transparent colour
  source.setPixelColor(1, 0, QColor(255, 0, 0));
  source.setPixelColor(0, 1, QColor(0, 255, 0));
  source.setPixelColor(1, 1, QColor(0, 0, 255));
  QImage image = Canvas(10, 10);
  {
    QPainter p(&image);
    PaintTransparentBitmap(p, source, {2, 2, 6, 6}, clOlive, {0, 0, 2, 2});
  }
  EXPECT_EQ(At(image, 2, 2), widgettest::kBackground);
  EXPECT_EQ(At(image, 3, 3), widgettest::kBackground);
  EXPECT_EQ(At(image, 4, 2), clRed);
  EXPECT_EQ(At(image, 5, 5), clBlue);
  EXPECT_EQ(At(image, 2, 5), clLime);
  EXPECT_EQ(At(image, 6, 6), widgettest::kBackground);
}

TEST(ScrollArrow, FilledTriangleInTheStateColour) {
  ScopedSysColors colors;
  QImage image = Canvas(9, 9);
  {
    QPainter p(&image);
    PaintScrollArrow(p, {0, 0, 9, 9}, false, true, false, 1);
  }
  EXPECT_EQ(At(image, 4, 4), clBlack);
  EXPECT_EQ(At(image, 4, 0), widgettest::kBackground);
  image = Canvas(9, 9);
  {
    QPainter p(&image);
    PaintScrollArrow(p, {0, 0, 9, 9}, false, false, false, 1);
  }
  EXPECT_EQ(At(image, 4, 4), Rgb(clBtnShadow));
}

}  // namespace
