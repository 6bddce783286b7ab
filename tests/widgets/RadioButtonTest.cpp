// The radio glyph's key colours per state, the glyph combined onto a button, and the radio
// button's own rules: exclusive among siblings, tab stop while checked, keyboard focus checks.
#include <gtest/gtest.h>

#include <QTest>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiRadioCheck.h"

namespace {

using widgettest::At;
using widgettest::ScopedSysColors;

// With the fixed colours: window 255,255,255; frame (button shadow) 128,128,128; highlight
// 10,36,106; disabled (button face) 212,208,200.
TEST(RadioGlyph, KeyColoursAreReplacedInOrderWithEachStatesColours) {
  ScopedSysColors colors;
  const TUiRadioGlyphColors c;  // the glyph button's defaults
  const TColor W = RGB(255, 255, 255);
  // The frame is grey 128, a mask colour: moved to 129,128,128 so that the grey key after it does
  // not take it again.
  const TColor frameKey = RGB(129, 128, 128);
  const TColor hl = RGB(10, 36, 106);
  const TColor green = RGB(0, 128, 0);
  struct Case {
    const char* name;
    TUiGlyphState state;
    bool trueColor;
    std::array<TColor, 13> expected;  // in the key order of the table
  };
  const Case cases[] = {
      {"normal", gsNormalState, true,
       {W, frameKey, RGB(138, 138, 138), RGB(191, 191, 191), RGB(191, 191, 191), RGB(215, 215, 215),
        RGB(215, 215, 215), W, W, W, hl, RGB(108, 124, 166), green}},
      {"pressed", gsPressedState, true,
       {RGB(234, 234, 234), frameKey, RGB(138, 138, 138), RGB(181, 181, 181), RGB(181, 181, 181),
        RGB(201, 201, 201), RGB(201, 201, 201), RGB(234, 234, 234), RGB(234, 234, 234),
        RGB(234, 234, 234), hl, RGB(100, 115, 157), green}},
      {"disabled", gsDisabledState, true,
       {RGB(212, 208, 200), frameKey, RGB(138, 138, 138), RGB(170, 168, 164), RGB(170, 168, 164),
        RGB(186, 183, 177), RGB(186, 183, 177), RGB(212, 208, 200), RGB(212, 208, 200),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(111, 122, 153), green}},
      // Hot, complement of the highlight's hue 149: base Hsl240(29, 220, 180) = 250,218,133,
      // hot dark its DarkenBy 30 = 247,200,71, hot light the base.
      {"hot complement", gsHotState, true,
       {W, frameKey, RGB(138, 138, 138), RGB(187, 164, 100), RGB(189, 173, 130), RGB(210, 177, 89),
        RGB(212, 190, 131), RGB(247, 200, 71), RGB(250, 218, 133), RGB(252, 236, 194), hl,
        RGB(108, 124, 166), green}},
      {"no true colour", gsPressedState, false,
       {W, frameKey, frameKey, W, W, W, W, W, W, W, hl, hl, frameKey}},
  };
  const TColor keys[13] = {RGB(255, 255, 255), RGB(0, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 128),
                           RGB(128, 0, 128),   RGB(128, 0, 0), RGB(0, 255, 0),   RGB(255, 0, 0),
                           RGB(255, 0, 255),   RGB(255, 255, 0), RGB(0, 0, 128), RGB(0, 0, 255),
                           RGB(0, 255, 255)};
  for (const Case& k : cases) {
    const TUiKeyColorMap map = RadioKeyColorMap(c, k.state, k.trueColor);
    for (int i = 0; i < 13; ++i) {
      EXPECT_EQ(map[std::size_t(i)].first, keys[i]) << k.name << " key " << i;
      EXPECT_EQ(map[std::size_t(i)].second, k.expected[std::size_t(i)]) << k.name << " key " << i;
    }
  }
  // Hot with the actual hot-track colour: hot dark DarkenBy(hl, 30), hot light LightenBy(hl, 30).
  TUiRadioGlyphColors actual = c;
  actual.hotTrackType = htctActual;
  const TUiKeyColorMap hot = RadioKeyColorMap(actual, gsHotState, true);
  EXPECT_EQ(hot[7].second, RGB(5, 16, 49));
  EXPECT_EQ(hot[8].second, RGB(15, 54, 165));
  EXPECT_EQ(hot[9].second, RGB(135, 154, 210));
}

TEST(RadioGlyph, TheBitmapsTakeTheMappedColoursPixelByPixel) {
  ScopedSysColors colors;
  const TUiRadioGlyphColors c;
  const QImage checked = RadioHotTrackGlyph(true, c, gsNormalState, true);
  const QImage unchecked = RadioHotTrackGlyph(false, c, gsNormalState, true);
  ASSERT_EQ(checked.size(), QSize(13, 13));
  EXPECT_EQ(At(checked, 0, 0), clOlive) << "the transparent colour is left";
  EXPECT_EQ(At(checked, 6, 0), RGB(129, 128, 128)) << "the ring (black key)";
  EXPECT_EQ(At(checked, 4, 0), RGB(0, 128, 0)) << "aqua becomes green for the glyph painting";
  EXPECT_EQ(At(checked, 6, 6), RGB(10, 36, 106)) << "the dot (navy key)";
  EXPECT_EQ(At(checked, 5, 4), RGB(108, 124, 166)) << "the dot's edge (blue key)";
  EXPECT_EQ(At(unchecked, 6, 6), RGB(255, 255, 255)) << "no dot";

  // Onto an opaque button: olive becomes the control colour, green the frame mixed with the
  // colour at the origin, the window mask colour the window.
  QImage glyph = checked;
  glyph.setPixelColor(1, 1, ToQColor(clLime));
  const QImage combined = CombineGlyph(glyph, clOlive, RGB(212, 208, 200), clLime, clBtnShadow,
                                       RGB(212, 208, 200));
  EXPECT_EQ(At(combined, 0, 0), RGB(212, 208, 200));
  EXPECT_EQ(At(combined, 4, 0), MixColors(clBtnShadow, RGB(212, 208, 200), 128));
  EXPECT_EQ(At(combined, 1, 1), RGB(255, 255, 255));
  // A transparent copy keeps olive for the masked copy.
  EXPECT_EQ(At(CombineGlyph(checked, clOlive, clNone, clLime, clBtnShadow, clWhite), 0, 0), clOlive);

  // The flat frame: a shadow ring, the face in the window colour (button face when pushed or
  // inactive), the dot in the text colour (shadow when inactive).
  const QImage flat = RadioFlatGlyph(true, false, false, clOlive);
  EXPECT_EQ(At(flat, 6, 0), RGB(128, 128, 128));
  EXPECT_EQ(At(flat, 6, 2), RGB(255, 255, 255));
  EXPECT_EQ(At(flat, 6, 6), RGB(0, 0, 0));
  EXPECT_EQ(At(flat, 0, 0), clOlive);
  EXPECT_EQ(At(RadioFlatGlyph(true, true, false, clOlive), 6, 2), RGB(212, 208, 200));
  EXPECT_EQ(At(RadioFlatGlyph(true, false, true, clOlive), 6, 6), RGB(128, 128, 128));
}

struct Siblings {
  QWidget window;
  std::vector<TUiRadioButton*> buttons;
  std::vector<int> clicks;
  Siblings() {
    window.resize(300, 100);
    for (int i = 0; i < 3; ++i) {
      auto* b = new TUiRadioButton(&window);
      b->SetCaption(QStringLiteral("Item %1").arg(i));
      b->setGeometry(10, 10 + 20 * i, 100, 17);
      b->OnClick = [this, i](QObject*) { clicks.push_back(i); };
      buttons.push_back(b);
    }
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

TEST(RadioButton, CheckingOneUnchecksItsSiblingsAndOnlyTheCheckedOneIsATabStop) {
  Siblings s;
  for (TUiRadioButton* b : s.buttons) EXPECT_FALSE(b->TabStop());
  s.buttons[1]->SetChecked(true);
  EXPECT_EQ(s.clicks, std::vector<int>({1})) << "checking clicks";
  EXPECT_TRUE(s.buttons[1]->TabStop());
  s.buttons[2]->SetChecked(true);
  EXPECT_FALSE(s.buttons[1]->Checked());
  EXPECT_FALSE(s.buttons[1]->TabStop());
  EXPECT_TRUE(s.buttons[2]->TabStop());
  EXPECT_EQ(s.clicks, std::vector<int>({1, 2}));

  // A click on the checked button is a click and nothing more.
  s.buttons[2]->click();
  EXPECT_EQ(s.clicks, std::vector<int>({1, 2, 2}));
  EXPECT_TRUE(s.buttons[2]->Checked());
}

TEST(RadioButton, MouseChecksOnReleaseInsideAndKeyboardFocusChecks) {
  Siblings s;
  TUiRadioButton* b0 = s.buttons[0];
  // The mouse: the focus on the press, the check on the release over the button.
  QTest::mousePress(b0, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b0->hasFocus());
  EXPECT_FALSE(b0->Checked()) << "a mouse focus does not check";
  QTest::mouseRelease(b0, Qt::LeftButton, {}, QPoint(250, 5));
  EXPECT_FALSE(b0->Checked()) << "released outside";
  QTest::mouseClick(b0, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b0->Checked());

  // The arrows move to the next or previous sibling (wrapping) and check it.
  QTest::keyClick(b0, Qt::Key_Down);
  EXPECT_TRUE(s.buttons[1]->hasFocus());
  EXPECT_TRUE(s.buttons[1]->Checked());
  QTest::keyClick(s.buttons[1], Qt::Key_Up);
  QTest::keyClick(b0, Qt::Key_Up);
  EXPECT_TRUE(s.buttons[2]->Checked()) << "wrapped to the last";
  EXPECT_EQ(s.clicks, std::vector<int>({0, 1, 0, 2}));

  // A focus that comes from the keyboard checks an unchecked button.
  s.buttons[0]->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(s.buttons[0]->Checked());
  EXPECT_FALSE(s.buttons[2]->Checked());
}

TEST(RadioButton, TheStyleDrawsTheGlyphOnlyWhileThemesAreOnAndTheButtonIsThemeAware) {
  ScopedSysColors colors;
  TUiRadioButton aware;
  TUiRadioButton plain;
  for (TUiRadioButton* b : {&aware, &plain}) {
    b->resize(80, 17);
    b->SetChecked(true);
  }
  plain.SetThemeAware(false);
  auto glyph = [](TUiRadioButton& b) { return widgettest::Shot(b).copy(b.GlyphRect()); };
  const QImage before = glyph(aware);
  const QImage plainBefore = glyph(plain);
  SetThemesOn(true);
  const QImage themed = glyph(aware);
  const QImage plainThemed = glyph(plain);
  SetThemesOn(false);
  EXPECT_NE(before, themed);
  EXPECT_EQ(plainBefore, plainThemed);
  // The plain glyph is the flat radio frame on the button's colour.
  EXPECT_EQ(before.pixelColor(6, 6), ToQColor(clWindowText)) << "the dot";
}

TEST(RadioButton, EnterMovesOnAsTabWithTabOnEnter) {
  Siblings s;
  auto* next = new QWidget(&s.window);
  next->setFocusPolicy(Qt::StrongFocus);
  next->setGeometry(150, 10, 50, 20);
  next->show();
  s.buttons[0]->SetChecked(true);
  s.buttons[0]->SetTabOnEnter(true);
  s.buttons[0]->setFocus();
  QTest::keyClick(s.buttons[0], Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !s.buttons[0]->hasFocus(); }, 2000));
}

}  // namespace
