// The button base (mouse tracking, click on release inside, 3-D caption passes) and the
// rapid-fire button (its repeat timer, its click on release, the scroll arrows).
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiButton.h"
#include "widgets/UiSpinEdit.h"

namespace {

using widgettest::ScopedSysColors;

struct PlainButton : TUiCustomButton {
  using TUiCustomButton::TUiCustomButton;
  void paintEvent(QPaintEvent*) override {}
};

struct ShownButton {
  QWidget window;
  PlainButton* button = new PlainButton(&window);
  int clicks = 0;
  ShownButton() {
    window.resize(200, 60);
    button->setGeometry(10, 10, 115, 17);
    button->OnClick = [this](QObject*) { ++clicks; };
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

TEST(CustomButton, ClicksOnlyWhenReleasedInsideAndShowsThePressWhileOverIt) {
  ShownButton b;
  const QPoint inside(20, 8);
  const QPoint outside(150, 8);

  QTest::mousePress(b.button, Qt::LeftButton, {}, inside);
  EXPECT_TRUE(b.button->hasFocus());
  EXPECT_TRUE(b.button->PressedLook());
  QTest::mouseMove(b.button, outside);
  EXPECT_FALSE(b.button->PressedLook());
  QTest::mouseRelease(b.button, Qt::LeftButton, {}, outside);
  EXPECT_EQ(b.clicks, 0) << "released outside";
  EXPECT_FALSE(b.button->Dragging());

  QTest::mousePress(b.button, Qt::LeftButton, {}, inside);
  QTest::mouseMove(b.button, outside);
  QTest::mouseMove(b.button, inside);
  EXPECT_TRUE(b.button->PressedLook()) << "back over the button";
  QTest::mouseRelease(b.button, Qt::LeftButton, {}, inside);
  EXPECT_EQ(b.clicks, 1) << "dragged out and back in";
  EXPECT_FALSE(b.button->PressedLook());

  // Disabled: no press, no click.
  b.button->setEnabled(false);
  QTest::mouseClick(b.button, Qt::LeftButton, {}, inside);
  EXPECT_EQ(b.clicks, 1);
}

TEST(CustomButton, CaptionPassesFollowTheTextStyle) {
  using P = TUiTextPass;
  const TColor font = clWindowText, sh = clBtnShadow, hi = clBtnHighlight;
  struct Case {
    const char* name;
    TUiStyledText text;
    std::vector<P> passes;
  };
  auto style = [](bool enabled, TTextStyle s, bool light, bool right) {
    TUiStyledText t;
    t.enabled = enabled;
    t.style = s;
    t.lightTextStyle = light;
    t.rightAligned = right;
    t.shadowDepth = 3;
    return t;
  };
  const Case cases[] = {
      {"normal", style(true, tsNormal, false, false), {{0, 0, font}}},
      {"raised", style(true, tsRaised, false, false), {{1, 1, sh}, {-1, -1, hi}, {0, 0, font}}},
      {"raised light", style(true, tsRaised, true, false), {{-1, -1, hi}, {0, 0, font}}},
      {"recessed", style(true, tsRecessed, false, false), {{1, 1, hi}, {-1, -1, sh}, {0, 0, font}}},
      {"recessed light", style(true, tsRecessed, true, false), {{1, 1, hi}, {0, 0, font}}},
      {"shadow", style(true, tsShadow, false, false), {{3, 3, sh}, {0, 0, font}}},
      {"shadow right-aligned", style(true, tsShadow, false, true), {{0, 3, sh}, {-3, 0, font}}},
      // Disabled: embossed whatever the style.
      {"disabled shadow", style(false, tsShadow, false, false), {{1, 1, hi}, {0, 0, sh}}},
      {"disabled raised", style(false, tsRaised, false, false), {{1, 1, hi}, {0, 0, sh}}},
  };
  for (const Case& c : cases) EXPECT_EQ(StyledTextPasses(c.text), c.passes) << c.name;

  // Vertical placement of a 13-pixel caption in rows 2..19.
  const TRect rect{0, 2, 100, 19};
  EXPECT_EQ(StyledTextTop(rect, 13, avTop), 2);
  EXPECT_EQ(StyledTextTop(rect, 13, avCenter), 4);  // 2 + 4/2
  EXPECT_EQ(StyledTextTop(rect, 12, avCenter), 4);  // 2 + 5/2: 2.5 to the even 2
  EXPECT_EQ(StyledTextTop(rect, 13, avBottom), 5);  // 19 - 13 - 1
}

struct RapidFire {
  QWidget window;
  TUiRapidFireButton* button = new TUiRapidFireButton(&window);
  int clicks = 0;
  RapidFire() {
    window.resize(60, 60);
    button->setGeometry(10, 10, 17, 17);
    button->OnClick = [this](QObject*) { ++clicks; };
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
};

// The repeat timer is ticked by hand: first after InitialDelay, then every Delay.
TEST(RapidFireButton, RepeatsWhileHeldAndClicksOnceMoreWhenReleasedOverIt) {
  RapidFire r;
  const QPoint inside(8, 8);
  QTest::mousePress(r.button, Qt::LeftButton, {}, inside);
  ASSERT_NE(r.button->RepeatTimer(), nullptr);
  EXPECT_TRUE(r.button->RepeatTimer()->isActive());
  EXPECT_EQ(r.button->RepeatTimer()->interval(), 400);
  EXPECT_EQ(r.clicks, 0) << "a press alone does not click";
  for (int tick = 1; tick <= 7; ++tick) {  // 400, 500, ... 1000 ms
    r.button->TimerExpired();
    EXPECT_EQ(r.button->RepeatTimer()->interval(), 100);
    EXPECT_EQ(r.clicks, tick);
  }
  QTest::mouseRelease(r.button, Qt::LeftButton, {}, inside);
  EXPECT_FALSE(r.button->RepeatTimer()->isActive());
  EXPECT_EQ(r.clicks, 8) << "the release over the button is the speed button's own click";

  // A tap shorter than the first delay clicks once.
  QTest::mouseClick(r.button, Qt::LeftButton, {}, inside);
  EXPECT_EQ(r.clicks, 9);

  // Dragged off, the ticks do not click and the release there does not either.
  QTest::mousePress(r.button, Qt::LeftButton, {}, inside);
  r.button->TimerExpired();
  EXPECT_EQ(r.clicks, 10);
  QTest::mouseMove(r.button, QPoint(40, 40));
  r.button->TimerExpired();
  EXPECT_EQ(r.clicks, 10);
  QTest::mouseRelease(r.button, Qt::LeftButton, {}, QPoint(40, 40));
  EXPECT_EQ(r.clicks, 10);
}

TEST(RapidFireButton, AFailingClickStopsTheTimerAndReachesTheApplicationHandler) {
  RapidFire r;
  std::string reported;
  const TExceptionHandler previous = SetApplicationExceptionHandler([&](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      reported = x.what();
    }
  });
  r.button->OnClick = [](QObject*) { throw std::runtime_error("scroll failed"); };
  QTest::mousePress(r.button, Qt::LeftButton, {}, QPoint(8, 8));
  ASSERT_TRUE(r.button->RepeatTimer()->isActive());
  // The timer's own tick, through the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }, 5000));
  EXPECT_EQ(reported, "scroll failed");
  EXPECT_FALSE(r.button->RepeatTimer()->isActive());
  QTest::mouseRelease(r.button, Qt::LeftButton, {}, QPoint(40, 40));
  SetApplicationExceptionHandler(previous);
}

TEST(RapidFireButton, ScrollStylesCutTheirArrowPieces) {
  ScopedSysColors colors;
  struct Case {
    TUiScrollStyle style;
    QSize size;
  };
  const Case cases[] = {{scsLeft, {9, 9}}, {scsUp, {9, 6}}, {scsRight, {9, 9}}, {scsDown, {9, 6}}};
  for (const Case& c : cases) {
    const QImage glyph = ScrollStyleGlyph(c.style, false, true);
    EXPECT_EQ(glyph.size(), c.size) << c.style;
    int black = 0, shadow = 0;
    const QImage disabled = ScrollStyleGlyph(c.style, false, false);
    for (int y = 0; y < glyph.height(); ++y)
      for (int x = 0; x < glyph.width(); ++x) {
        black += widgettest::At(glyph, x, y) == clBlack;
        shadow += widgettest::At(disabled, x, y) == widgettest::Rgb(clBtnShadow);
      }
    EXPECT_GT(black, 6) << "the arrow is in the piece, style " << c.style;
    EXPECT_EQ(shadow, black) << "greyed when disabled, style " << c.style;
  }
  EXPECT_TRUE(ScrollStyleGlyph(scsNone, false, true).isNull());
  // The up arrow points up: its widest row is the lowest one.
  const QImage up = ScrollStyleGlyph(scsUp, false, true);
  auto rowCount = [&](int y) {
    int n = 0;
    for (int x = 0; x < up.width(); ++x) n += widgettest::At(up, x, y) == clBlack;
    return n;
  };
  int top = 0;
  while (top < up.height() && rowCount(top) == 0) ++top;
  int bottom = up.height() - 1;
  while (bottom > 0 && rowCount(bottom) == 0) --bottom;
  EXPECT_LT(rowCount(top), rowCount(bottom));
}

}  // namespace
