// Size panel bar and hot spot geometry, collapsing and restoring; status pane auto width.
#include <gtest/gtest.h>

#include <QHBoxLayout>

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
