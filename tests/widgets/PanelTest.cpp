// Size panel bar and hot spot geometry, collapsing and restoring; status pane auto width.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>

#include "widgets/UiSplit.h"
#include "widgets/UiStatus.h"

namespace {

TEST(SizePanel, BarAndHotSpotOfTheNavigationPanel) {
  // 190 x 717 with a 7-pixel bar: bar (183, 0)-(190, 717), hot spot (183, 215)-(190, 501).
  const QRect bar = TUiSizePanel::SizeBarRect(TUiSizePanel::alLeft, 190, 717, 7);
  EXPECT_EQ(bar, QRect(183, 0, 7, 717));
  EXPECT_EQ(TUiSizePanel::HotSpotRect(TUiSizePanel::alLeft, bar, 40), QRect(183, 215, 7, 286));
  EXPECT_EQ(TUiSizePanel::SizeBarRect(TUiSizePanel::alTop, 300, 50, 4), QRect(0, 46, 300, 4));
  EXPECT_EQ(TUiSizePanel::SizeBarRect(TUiSizePanel::alRight, 300, 50, 4), QRect(0, 0, 4, 50));
  EXPECT_EQ(TUiSizePanel::SizeBarRect(TUiSizePanel::alClient, 300, 50, 4), QRect());
  EXPECT_EQ(TUiSizePanel::HotSpotRect(TUiSizePanel::alLeft, bar, 0), QRect());
}

TEST(SizePanel, HotSpotCollapsesToTheBarAndRestores) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* panel = new TUiSizePanel(&window);
  panel->SetAlign(TUiSizePanel::alLeft);
  panel->SetHotSpotVisible(true);
  EXPECT_EQ(panel->SizeBarWidth(), 7);
  panel->setFixedWidth(190);
  layout->addWidget(panel);
  layout->addWidget(new QWidget(&window), 1);
  window.resize(800, 600);
  window.show();
  int clicks = 0;
  panel->OnHotSpotClick = [&clicks](QObject*) { ++clicks; };
  panel->ToggleHotSpot();
  EXPECT_EQ(panel->width(), 8);
  EXPECT_TRUE(panel->HotSpotClosed());
  panel->ToggleHotSpot();
  EXPECT_EQ(panel->width(), 190);
  EXPECT_FALSE(panel->HotSpotClosed());
  EXPECT_EQ(clicks, 2);
}

TEST(SizePanel, DraggingTheBarResizesWithinTheParent) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new TUiSizePanel(&window);
  panel->SetAlign(TUiSizePanel::alLeft);
  panel->SetHotSpotVisible(true);
  panel->SetMarginMax(100);
  panel->setFixedWidth(190);
  layout->addWidget(panel);
  layout->addWidget(new QWidget(&window), 1);
  window.resize(600, 400);
  window.show();
  const int y = 20;  // in the bar, away from the hot spot
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(186, y));
  QTest::mouseMove(panel, QPoint(236, y));
  EXPECT_EQ(panel->width(), 240);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(236, y));
  EXPECT_FALSE(panel->HotSpotClosed());
  // Not beyond the parent less MarginMax, not below the bar.
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(236, y));
  QTest::mouseMove(panel, QPoint(1000, y));
  EXPECT_EQ(panel->width(), 500);
  QTest::mouseMove(panel, QPoint(-400, y));
  EXPECT_EQ(panel->width(), 8);
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(5, y));
  // A press in the hot spot that moves is a drag: nothing toggles.
  panel->setFixedWidth(190);
  const QPoint hot = TUiSizePanel::HotSpotRect(TUiSizePanel::alLeft,
                                               TUiSizePanel::SizeBarRect(TUiSizePanel::alLeft, 190, panel->height(), 7),
                                               40).center();
  QTest::mousePress(panel, Qt::LeftButton, {}, hot);
  QTest::mouseMove(panel, hot + QPoint(10, 0));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, hot + QPoint(10, 0));
  EXPECT_FALSE(panel->HotSpotClosed());
  EXPECT_EQ(panel->width(), 200);
  // A click in it collapses the panel.
  const QPoint hot2 = hot + QPoint(10, 0);
  QTest::mouseClick(panel, Qt::LeftButton, {}, hot2);
  EXPECT_TRUE(panel->HotSpotClosed());
  EXPECT_EQ(panel->width(), 8);
}

TEST(StatusPane, AutoWidthFollowsTheCaption) {
  EXPECT_EQ(TUiStatusPane::AutoWidth(true, 0, 1, 2, 40), 40);
  EXPECT_EQ(TUiStatusPane::AutoWidth(false, 17, 1, 2, 40), 2 + 17 + 2 + 6);
  TUiStatusPane pane;
  pane.SetAutoSize(true);
  EXPECT_EQ(pane.sizeHint().width(), 40);
  pane.SetCaption("abc");
  EXPECT_EQ(pane.sizeHint().width(), 2 + QFontMetrics(pane.font()).horizontalAdvance("abc") + 2 + 6);
}

}  // namespace
