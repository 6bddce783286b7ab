// The colour model on the 0..240 scale, lightening, darkening, mixing, the too-close test, the
// system colour table and the one rounding rule. Expected values are worked out with exact
// fractions from the drawing rules, exact halves included.
#include <gtest/gtest.h>

#include <QPalette>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiGraphics.h"

namespace {

using widgettest::ScopedSysColors;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    int expected;
  } cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {26.31, 26}, {7.0, 7},  {-7.6, -8}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  // The exact quotient: 5/2, 7/2, -5/2, 1/3, 2/3, and a denominator below zero.
  EXPECT_EQ(RoundHalfEven(5, 2), 2);
  EXPECT_EQ(RoundHalfEven(7, 2), 4);
  EXPECT_EQ(RoundHalfEven(-5, 2), -2);
  EXPECT_EQ(RoundHalfEven(1, 3), 0);
  EXPECT_EQ(RoundHalfEven(2, 3), 1);
  EXPECT_EQ(RoundHalfEven(7, -2), -4);
}

TEST(ColorModel, RgbToHsl240) {
  const struct {
    TColor color;
    THsl240 expected;
  } cases[] = {
      {RGB(255, 0, 0), {0, 240, 120}},      // pure red: hue 0
      {RGB(0, 255, 0), {80, 240, 120}},
      {RGB(0, 0, 255), {160, 240, 120}},
      {RGB(128, 128, 128), {0, 0, 120}},    // a grey: no hue, no saturation
      {RGB(255, 255, 255), {0, 0, 240}},
      {RGB(0, 0, 0), {0, 0, 0}},
      {RGB(255, 0, 1), {240, 240, 120}},    // hue 239.84 rounds to 240
      {RGB(180, 101, 100), {0, 83, 132}},   // hue exactly 0.5: to 0
      {RGB(180, 103, 100), {2, 83, 132}},   // hue exactly 1.5: to 2
      {RGB(0, 3, 80), {158, 240, 38}},      // hue exactly 158.5: to 158
      {RGB(0, 3, 240), {160, 240, 113}},    // hue exactly 159.5: to 160
      {RGB(97, 95, 95), {0, 2, 90}},        // saturation exactly 2.5: to 2
      {RGB(1, 63, 5), {83, 232, 30}},       // saturation exactly 232.5: to 232
      {RGB(7, 57, 10), {82, 188, 30}},      // saturation exactly 187.5: to 188
  };
  for (const auto& c : cases) {
    const THsl240 hsl = RgbToHsl240(c.color);
    EXPECT_EQ(hsl, c.expected) << std::hex << c.color << std::dec << ": " << hsl.h << " " << hsl.s
                               << " " << hsl.l;
    EXPECT_EQ(HueOf(c.color), c.expected.h);
  }
}

TEST(ColorModel, Hsl240ToRgbReadsTheHueOn239) {
  const struct {
    int h, s, l;
    TColor expected;
  } cases[] = {
      {0, 240, 120, RGB(255, 0, 0)},
      {80, 240, 120, RGB(0, 255, 2)},    // 80 / 239 lies just past a third of the circle
      {160, 240, 120, RGB(4, 0, 255)},
      {239, 240, 120, RGB(255, 0, 0)},   // the sixth sextant is read as the first
      {240, 240, 120, RGB(255, 6, 0)},
      {0, 240, 180, RGB(255, 128, 128)},
      {40, 120, 60, RGB(95, 96, 32)},
      {200, 100, 200, RGB(230, 195, 229)},
      {0, 0, 8, RGB(8, 8, 8)},           // channel exactly 8.5: to 8
      {0, 0, 24, RGB(26, 26, 26)},       // channel exactly 25.5: to 26
      {0, 0, 250, RGB(255, 255, 255)},   // lightness above 240 saturates, it does not wrap
      {0, 0, 0, RGB(0, 0, 0)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hsl240ToRgb(c.h, c.s, c.l), c.expected) << c.h << " " << c.s << " " << c.l;
}

TEST(ColorModel, LightenDarkenAndAdjust) {
  ScopedSysColors colors;
  const TColor grey = RGB(128, 128, 128);  // lightness 120
  // Lightening caps at 255, not 240: 120 + 130 = 250, which is white.
  EXPECT_EQ(LightenBy(grey, 130), RGB(255, 255, 255));
  EXPECT_EQ(LightenBy(grey, 30), RGB(159, 159, 159));  // lightness 150: 159.375
  EXPECT_EQ(DarkenBy(grey, 200), RGB(0, 0, 0));         // never below 0
  EXPECT_EQ(DarkenBy(RGB(255, 0, 0), 60), RGB(128, 0, 0));
  EXPECT_EQ(LightenBy(RGB(255, 0, 0), 60), RGB(255, 128, 128));
  // Negative darkens, positive lightens, 0 is the colour itself, even a system colour.
  EXPECT_EQ(AdjustLightness(grey, -200), RGB(0, 0, 0));
  EXPECT_EQ(AdjustLightness(grey, 30), RGB(159, 159, 159));
  EXPECT_EQ(AdjustLightness(clBtnShadow, 0), clBtnShadow);
  // A system colour is resolved before the arithmetic: button shadow is grey 128 here.
  EXPECT_EQ(AdjustLightness(clBtnShadow, 30), RGB(159, 159, 159));
}

TEST(ColorModel, MixColors) {
  const struct {
    TColor c1, c2;
    int weight;
    TColor expected;
  } cases[] = {
      {RGB(255, 0, 0), RGB(0, 0, 255), 255, RGB(255, 0, 0)},
      {RGB(255, 0, 0), RGB(0, 0, 255), 0, RGB(0, 0, 255)},
      {RGB(255, 0, 0), RGB(0, 0, 255), 128, RGB(128, 0, 127)},
      {RGB(100, 10, 0), RGB(200, 20, 255), 64, RGB(175, 17, 191)},  // 174.9, 17.49, 191.0
      {RGB(255, 255, 255), RGB(0, 0, 0), 96, RGB(96, 96, 96)},
  };
  for (const auto& c : cases) EXPECT_EQ(MixColors(c.c1, c.c2, c.weight), c.expected) << c.weight;
}

TEST(ColorModel, NearlyEqualComparesHueAndLightnessOnly) {
  // Black against greys of lightness 59 and 60.
  EXPECT_TRUE(ColorsNearlyEqual(RGB(0, 0, 0), RGB(63, 63, 63)));
  EXPECT_FALSE(ColorsNearlyEqual(RGB(0, 0, 0), RGB(64, 64, 64)));
  // Red against orange of hue 19 and 20, same lightness.
  EXPECT_TRUE(ColorsNearlyEqual(RGB(255, 0, 0), RGB(255, 120, 0)));
  EXPECT_FALSE(ColorsNearlyEqual(RGB(255, 0, 0), RGB(255, 128, 0)));
  // Saturation does not count: a grey and a red of the same lightness and hue 0.
  EXPECT_TRUE(ColorsNearlyEqual(RGB(128, 128, 128), RGB(191, 64, 64)));
}

TEST(ColorTable, SystemColorsResolveThroughTheInstalledTable) {
  ScopedSysColors colors;
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
  EXPECT_EQ(ColorToRGB(clHotLight), RGB(0, 0, 128));
  // The default colour is the default text colour.
  EXPECT_EQ(ColorToRGB(clDefault), RGB(0, 0, 0));
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(0x02123456), TColor(0x123456));  // an RGB value with a stray top byte
  EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_EQ(ColorFromQColor(QColor(1, 2, 3)), RGB(1, 2, 3));
}

TEST(ColorTable, FilledFromAPalette) {
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(10, 20, 30));
  palette.setColor(QPalette::Dark, QColor(40, 50, 60));
  palette.setColor(QPalette::Light, QColor(70, 80, 90));
  palette.setColor(QPalette::Base, QColor(250, 251, 252));
  palette.setColor(QPalette::Highlight, QColor(5, 6, 7));
  const TSysColorTable table = SysColorsFromPalette(palette);
  EXPECT_EQ(table[15], RGB(10, 20, 30));    // button face
  EXPECT_EQ(table[16], RGB(40, 50, 60));    // button shadow
  EXPECT_EQ(table[20], RGB(70, 80, 90));    // button highlight
  EXPECT_EQ(table[5], RGB(250, 251, 252));  // window
  EXPECT_EQ(table[13], RGB(5, 6, 7));       // highlight
}

}  // namespace
