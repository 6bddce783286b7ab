// Status panes: blinking on the shared timer (ticked directly), repainting only on a change,
// auto size, hints, fill colours and the painted frame and text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusTipEvent>
#include <memory>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiCommon.h"
#include "widgets/UiPanel.h"
#include "widgets/UiStatus.h"

namespace {

using widgettest::At;
using widgettest::Rgb;
using widgettest::ScopedSysColors;

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(StatusPane, BlinkingPanesChangeColourOnTheSameTick) {
  auto first = std::make_unique<TUiStatusPane>();
  auto second = std::make_unique<TUiStatusPane>();
  auto steady = std::make_unique<TUiStatusPane>();
  TUiBlinkingControlsList* list = BlinkingControlsList();
  ASSERT_NE(list, nullptr);
  const TColor normal = first->CurrentTextColor();
  first->SetBlinking(true);
  second->SetBlinking(true);
  second->SetBlinkColor(clRed);
  // Ticks alternate the phase: on to off (normal colour), off to on (blink colour).
  if (list->Phase() == 0) list->Tick();
  list->Tick();
  EXPECT_EQ(list->Phase(), 0);
  EXPECT_EQ(first->CurrentTextColor(), normal);
  list->Tick();
  EXPECT_EQ(list->Phase(), 1);
  EXPECT_EQ(first->CurrentTextColor(), clHighlight);
  EXPECT_EQ(second->CurrentTextColor(), clRed);
  EXPECT_EQ(steady->CurrentTextColor(), normal);
  // Switching blinking off shows the normal colour at once.
  first->SetBlinking(false);
  EXPECT_EQ(first->CurrentTextColor(), normal);
  EXPECT_EQ(second->CurrentTextColor(), clRed);
  list->Tick();
  list->Tick();
  EXPECT_EQ(first->CurrentTextColor(), normal);
}

TEST(StatusPane, IntervalsAreSharedAndTheListLivesWithThePanes) {
  ASSERT_EQ(BlinkingControlsList(), nullptr);
  auto first = std::make_unique<TUiStatusPane>();
  auto second = std::make_unique<TUiStatusPane>();
  TUiBlinkingControlsList* list = BlinkingControlsList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Phase(), 1);
  EXPECT_EQ(list->NextInterval(), 500);
  first->SetBlinkIntervalOn(300);
  first->SetBlinkIntervalOff(700);
  EXPECT_EQ(second->BlinkIntervalOn(), 300);
  list->Tick();  // to phase 0, which lasts the off interval
  EXPECT_EQ(list->NextInterval(), 700);
  list->Tick();
  EXPECT_EQ(list->NextInterval(), 300);
  first.reset();
  EXPECT_EQ(list->Count(), 1);
  second.reset();
  EXPECT_EQ(BlinkingControlsList(), nullptr);
}

TEST(StatusPane, TheSameCaptionRepaintsNothing) {
  QWidget window;
  auto* pane = new TUiStatusPane(&window);
  pane->SetCaption(QStringLiteral("TCP/IP"));
  window.resize(200, 40);
  window.show();
  QApplication::processEvents();
  PaintCounter counter;
  pane->installEventFilter(&counter);
  pane->SetCaption(QStringLiteral("TCP/IP"));
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  pane->SetCaption(QStringLiteral("RS232"));
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
}

TEST(StatusPane, AutoSizeTakesTheCaptionWidth) {
  TUiStatusPane pane;
  pane.SetAutoSize(true);
  EXPECT_EQ(pane.width(), 40);  // empty: the default width
  pane.SetCaption(QStringLiteral("abc"));
  const int text = TUiFontTextMetrics(pane.font()).TextWidth(QStringLiteral("abc"));
  EXPECT_EQ(pane.width(), 2 + text + 2 + 6);
  pane.SetCaptionOffset(10);
  EXPECT_EQ(pane.width(), 2 + text + 10 + 6);
  pane.SetDefaultWidth(90);
  pane.SetCaption(QString());
  EXPECT_EQ(pane.width(), 90);
}

TEST(StatusPane, AutoHintShowsTheApplicationsHints) {
  TUiStatusPane pane;
  QWidget other;
  QStatusTipEvent tip(QStringLiteral("Sends the test page"));
  QApplication::sendEvent(&other, &tip);
  EXPECT_TRUE(pane.Caption().isEmpty());
  pane.SetAutoHint(true);
  QApplication::sendEvent(&other, &tip);
  EXPECT_EQ(pane.Caption(), QStringLiteral("Sends the test page"));
}

TEST(StatusPane, FillColourFollowsTheColourUntilSet) {
  ScopedSysColors colors;
  TUiStatusPane pane;
  pane.SetColor(clYellow);
  EXPECT_EQ(pane.FillColor(), clYellow);
  pane.SetFillColor(clRed);
  EXPECT_FALSE(pane.ParentFillColor());
  pane.SetColor(clBlue);
  EXPECT_EQ(pane.FillColor(), clRed);
  pane.SetParentFillColor(true);
  EXPECT_EQ(pane.FillColor(), clBlue);
  // In a status bar the pane takes the bar's colour.
  TUiStatusBar bar;
  auto* inBar = new TUiStatusPane(&bar);
  bar.SetColor(clAqua);
  EXPECT_EQ(inBar->Color(), clAqua);
}

TEST(StatusPane, PaintsAFlatFrameWithoutCornersAndTheTextOnItsFill) {
  ScopedSysColors colors;
  TUiStatusPane pane;
  pane.resize(100, 24);
  pane.SetColor(clBtnFace);
  pane.SetFlatColor(clRed);
  pane.SetFlatColorAdjustment(0);
  pane.SetFillColor(clYellow);
  pane.SetCaption(QStringLiteral("MMM"));
  QImage image = widgettest::Shot(pane);
  EXPECT_EQ(At(image, 0, 0), Rgb(clBtnFace));  // border width 1
  EXPECT_EQ(At(image, 1, 1), Rgb(clBtnFace));  // corner left out
  EXPECT_EQ(At(image, 2, 1), clRed);
  EXPECT_EQ(At(image, 1, 12), clRed);
  EXPECT_EQ(At(image, 98, 12), clRed);
  const TRect box = pane.Layout().textBox;
  EXPECT_EQ(At(image, box.Left, box.Top), clYellow);
  EXPECT_EQ(At(image, box.Right + 1, box.Top), Rgb(clBtnFace));
  // Another frame style goes through the frame painter.
  pane.SetFrameStyle(fsLowered);
  image = widgettest::Shot(pane);
  EXPECT_EQ(At(image, 1, 12), Rgb(clBtnShadow));
  EXPECT_EQ(At(image, 2, 12), Rgb(cl3DDkShadow));
}

}  // namespace
