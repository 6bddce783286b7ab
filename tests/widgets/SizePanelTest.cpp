// Size panel: the bar, hot spot, limits and sizes as pure geometry; offscreen drags with Escape,
// collapse and restore, LockBar, the cursors and the drag bar on the screen.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiSplit.h"

namespace {

using namespace widgettest;

TEST(SizePanelGeometry, BarHotSpotClientAndBorderRectangles) {
  struct Row {
    TAlign align;
    int w, h, bw;
    bool dock;
    int percent;
    TRect bar, hot;
  };
  const Row rows[] = {
      // The navigation panel: 190 x 717, bar 7; half = round(0.4 x 717) div 2 = 143.
      {alLeft, 190, 717, 7, false, 40, {183, 0, 190, 717}, {183, 215, 190, 501}},
      {alLeft, 190, 717, 7, true, 40, {182, 0, 190, 717}, {182, 215, 190, 501}},
      {alRight, 100, 50, 7, false, 40, {0, 0, 7, 50}, {0, 15, 7, 35}},
      {alTop, 300, 50, 4, false, 40, {0, 46, 300, 50}, {90, 46, 210, 50}},
      {alBottom, 300, 50, 4, false, 40, {0, 0, 300, 4}, {90, 0, 210, 4}},
      // 0.5 x 25 = 12.5 rounds to the even 12: half 6.
      {alTop, 25, 50, 4, false, 50, {0, 46, 25, 50}, {6, 46, 18, 50}},
      {alLeft, 190, 717, 7, false, 0, {183, 0, 190, 717}, {}},
      {alClient, 300, 50, 4, false, 40, {}, {}},
  };
  for (const Row& r : rows) {
    const TRect bar = SizePanelBarRect(r.align, r.w, r.h, r.bw, r.dock);
    EXPECT_EQ(bar, r.bar) << r.align << " " << r.w;
    EXPECT_EQ(SizePanelHotSpotRect(r.align, bar, r.percent), r.hot) << r.align << " " << r.w;
  }
  const TRect all = TRect::OfSize(190, 717);
  EXPECT_EQ(SizePanelClientRect(alLeft, all, 7), (TRect{0, 0, 182, 717}));
  EXPECT_EQ(SizePanelBorderRect(alLeft, all, 7), (TRect{0, 0, 183, 717}));
  EXPECT_EQ(SizePanelClientRect(alTop, all, 4), (TRect{0, 0, 190, 712}));
  EXPECT_EQ(SizePanelClientRect(alRight, all, 4), (TRect{5, 0, 190, 717}));
  EXPECT_EQ(SizePanelBorderRect(alBottom, all, 4), (TRect{0, 4, 190, 717}));
  EXPECT_EQ(SizePanelClientRect(alClient, all, 4), all);
}

TEST(SizePanelGeometry, FreeAreaLimitsAndMargins) {
  // The main window: the navigation panel on the left, the status bar at the bottom, the pages
  // not aligned.
  EXPECT_EQ(SizePanelFreeArea(TRect::OfSize(1024, 768),
                              {{alLeft, 190, 748}, {alNone, 834, 748}, {alBottom, 1024, 20}}),
            (TRect{190, 0, 1024, 748}));

  struct Row {
    TAlign align;
    TRect free;
    int left, top, w, h, marginMin, marginMax, bw, pos, limited;
  };
  const Row rows[] = {
      // A top panel at 100 in a parent ending at 400, MarginMax 20: it stops at 280.
      {alTop, {0, 50, 300, 400}, 0, 100, 300, 50, 0, 20, 4, 402, 280},
      {alTop, {0, 50, 300, 400}, 0, 100, 300, 50, 0, 20, 4, 2, 5},     // not below the bar
      {alTop, {0, 50, 300, 400}, 0, 100, 300, 50, 10, 20, 4, 2, 15},   // nor below MarginMin
      {alLeft, {190, 0, 800, 717}, 0, 0, 190, 717, 0, 100, 7, 1000, 700},
      {alLeft, {190, 0, 800, 717}, 0, 0, 190, 717, 0, 100, 7, -400, 8},
      {alLeft, {190, 0, 800, 717}, 0, 0, 190, 717, 0, 100, 7, 240, 240},
      // The bounds cross: the upper one wins.
      {alLeft, {190, 0, 800, 717}, 0, 0, 190, 717, 900, 100, 7, 240, 700},
      {alRight, {0, 0, 600, 400}, 600, 0, 200, 400, 0, 50, 4, -700, -550},
      {alRight, {0, 0, 600, 400}, 600, 0, 200, 400, 10, 50, 4, 300, 185},
      {alBottom, {0, 0, 300, 300}, 0, 300, 300, 100, 0, 30, 4, -400, -270},
      {alBottom, {0, 0, 300, 300}, 0, 300, 300, 100, 0, 30, 4, 99, 95},
      {alClient, {0, 0, 300, 300}, 0, 0, 300, 300, 0, 0, 4, 999, 999},
  };
  for (const Row& r : rows) {
    TUiSizeLimits l{r.align, r.free, r.left, r.top, r.w, r.h, r.marginMin, r.marginMax, r.bw};
    EXPECT_EQ(SizePanelLimitDragPos(l, r.pos), r.limited) << r.align << " " << r.pos;
  }
  TUiSizeLimits top{alTop, TRect{0, 50, 300, 400}, 0, 100, 300, 50, 0, 0, 4};
  EXPECT_EQ(SizePanelMaxExtent(top), 300);
  TUiSizeLimits right{alRight, TRect{0, 0, 600, 400}, 600, 0, 200, 400, 0, 0, 4};
  EXPECT_EQ(SizePanelMaxExtent(right), 800);
  // Without a parent nothing limits the panel.
  TUiSizeLimits alone{alLeft, std::nullopt, 0, 0, 190, 717, 0, 0, 7};
  EXPECT_EQ(SizePanelLimitDragPos(alone, 5000), 5000);
  EXPECT_EQ(SizePanelMaxExtent(alone), std::nullopt);

  // Margins: never negative, never more than the room less the other margin.
  EXPECT_EQ(SizePanelMargin(-5, 0, 100), 0);
  EXPECT_EQ(SizePanelMargin(80, 30, 100), 70);
  EXPECT_EQ(SizePanelMargin(80, 30, 20), 0);
  EXPECT_EQ(SizePanelMargin(80, 30, std::nullopt), 80);
}

TEST(SizePanelGeometry, DragOriginsReleaseAndRealTimeSizesDragBarAndGrip) {
  EXPECT_EQ(SizePanelDragOrigin(alTop, 300, 50), 50);
  EXPECT_EQ(SizePanelDragOrigin(alLeft, 190, 717), 190);
  EXPECT_EQ(SizePanelDragOrigin(alRight, 190, 717), 0);
  // A release is one pixel smaller than a real-time drag to the same position.
  EXPECT_EQ(SizePanelReleaseSize(alLeft, 190, 190, 240), 240);
  EXPECT_EQ(SizePanelRealTimeSize(alLeft, 190, 240), 241);
  EXPECT_EQ(SizePanelReleaseSize(alRight, 200, 0, -30), 230);
  EXPECT_EQ(SizePanelRealTimeSize(alRight, 200, -30), 229);
  EXPECT_EQ(SizePanelReleaseSize(alBottom, 100, 0, 20), 80);
  EXPECT_EQ(SizePanelDragBarRect(alLeft, {183, 0, 190, 717}, 240, 7), (TRect{233, 0, 240, 717}));
  EXPECT_EQ(SizePanelDragBarRect(alRight, {0, 0, 7, 717}, -30, 7), (TRect{-29, 0, -22, 717}));
  EXPECT_EQ(SizePanelDragBarRect(alTop, {0, 46, 300, 50}, 80, 4), (TRect{0, 76, 300, 80}));
  EXPECT_EQ(SizePanelDragBarRect(alBottom, {0, 0, 300, 4}, 20, 4), (TRect{0, 21, 300, 25}));
  for (const auto& [length, pairs] : std::vector<std::pair<int, int>>{{0, 0}, {29, 0}, {30, 1}, {34, 1}, {35, 2}, {286, 85}})
    EXPECT_EQ(SizePanelGripDots(length), pairs) << length;
}

// The navigation panel in a window: 190 x 717 with a 7-pixel bar and a hot spot.
class NavPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel = new TUiSizePanel(&window);
    panel->SetAlign(alLeft);
    panel->SetHotSpotVisible(true);
    panel->setFixedWidth(190);
    panel->OnHotSpotClick = [this](QObject* sender) {
      EXPECT_EQ(sender, panel);
      ++clicks;
    };
    layout->addWidget(panel);
    layout->addWidget(new QWidget(&window), 1);
    window.resize(800, 717);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(panel->height(), 717);
  }
  QPoint HotCentre() const {
    const TRect hot = panel->HotSpotRect();
    return {(hot.Left + hot.Right) / 2, (hot.Top + hot.Bottom) / 2};
  }
  QWidget window;
  TUiSizePanel* panel = nullptr;
  int clicks = 0;
};

TEST_F(NavPanel, TheHotSpotCollapsesToTheBarAndRestores) {
  EXPECT_EQ(panel->SizeBarWidth(), 7);
  EXPECT_EQ(panel->HotSpotRect(), (TRect{183, 215, 190, 501}));
  QTest::mouseClick(panel, Qt::LeftButton, {}, HotCentre());
  EXPECT_TRUE(panel->HotSpotClosed());
  EXPECT_EQ(panel->width(), 8);
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(panel, Qt::LeftButton, {}, HotCentre());
  EXPECT_FALSE(panel->HotSpotClosed());
  EXPECT_EQ(panel->width(), 190);
  EXPECT_EQ(clicks, 2);
  // A press in the hot spot that moves is a drag: nothing toggles, the panel takes the new width.
  QTest::mousePress(panel, Qt::LeftButton, {}, HotCentre());
  QTest::mouseMove(panel, HotCentre() + QPoint(10, 0));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, HotCentre() + QPoint(10, 0));
  EXPECT_FALSE(panel->HotSpotClosed());
  EXPECT_EQ(panel->width(), 200);
  EXPECT_EQ(clicks, 2);
}

TEST_F(NavPanel, ADragShowsTheBarAndAppliesOnReleaseEscapeCancels) {
  const int y = 20;  // in the bar, away from the hot spot
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(186, y));
  EXPECT_TRUE(panel->Dragging());
  EXPECT_EQ(panel->DragBarRect(), (TRect{183, 0, 190, 717}));
  QTest::mouseMove(panel, QPoint(236, y));
  EXPECT_EQ(panel->width(), 190);  // not before the release
  EXPECT_EQ(panel->DragBarRect(), (TRect{233, 0, 240, 717}));
  QTest::keyClick(panel, Qt::Key_Escape);
  EXPECT_FALSE(panel->Dragging());
  EXPECT_FALSE(panel->DragBarShown());
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(236, y));
  EXPECT_EQ(panel->width(), 190);

  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(186, y));
  QTest::mouseMove(panel, QPoint(236, y));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(236, y));
  EXPECT_EQ(panel->width(), 240);
  EXPECT_FALSE(panel->DragBarShown());

  // Clamped: not beyond the parent less MarginMax, not below the bar.
  panel->SetMarginMax(100);
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(236, y));
  QTest::mouseMove(panel, QPoint(1000, y));
  EXPECT_EQ(panel->DragBarRect(), (TRect{693, 0, 700, 717}));
  QTest::mouseMove(panel, QPoint(-400, y));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(-400, y));
  EXPECT_EQ(panel->width(), 8);
  EXPECT_EQ(clicks, 0);
}

TEST_F(NavPanel, RealTimeDragResizesWhileMoving) {
  panel->SetRealTimeDrag(true);
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(186, 20));
  QTest::mouseMove(panel, QPoint(236, 20));
  EXPECT_EQ(panel->width(), 241);
  EXPECT_FALSE(panel->DragBarShown());
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(236, 20));
  EXPECT_EQ(panel->width(), 241);
}

TEST_F(NavPanel, LockBarKeepsTheSizeButNotTheHotSpot) {
  panel->SetLockBar(true);
  QTest::mouseMove(panel, QPoint(186, 20));
  EXPECT_FALSE(panel->testAttribute(Qt::WA_SetCursor));  // no sizing cursor
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(186, 20));
  EXPECT_FALSE(panel->Dragging());
  QTest::mouseMove(panel, QPoint(236, 20));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(236, 20));
  EXPECT_EQ(panel->width(), 190);
  QTest::mouseClick(panel, Qt::LeftButton, {}, HotCentre());
  EXPECT_EQ(panel->width(), 8);
  QTest::mouseClick(panel, Qt::LeftButton, {}, HotCentre());
  EXPECT_EQ(panel->width(), 190);
  EXPECT_EQ(clicks, 2);

  panel->SetLockBar(false);
  QTest::mouseMove(panel, QPoint(187, 25));
  EXPECT_EQ(panel->cursor().shape(), Qt::SplitHCursor);
  QTest::mouseMove(panel, HotCentre());
  EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(panel->HotSpotLit());
  QTest::mouseMove(panel, QPoint(50, 20));
  EXPECT_FALSE(panel->testAttribute(Qt::WA_SetCursor));
  EXPECT_FALSE(panel->HotSpotLit());
}

TEST_F(NavPanel, PaintsTheHotSpotAndInvertsUnderTheDragBar) {
  ScopedSysColors colors;
  panel->SetColor(clBtnFace);
  panel->SetHotSpotHighlight(RGB(200, 0, 0));
  QImage image = Shot(*panel);
  const TRect hot = panel->HotSpotRect();
  EXPECT_EQ(At(image, hot.Left, hot.Top), Rgb(clBtnShadow));
  EXPECT_EQ(At(image, hot.Right - 1, hot.Bottom - 1), Rgb(clBtnShadow));
  EXPECT_EQ(At(image, hot.Left + 1, hot.Top + 1), Rgb(clBtnHighlight));
  EXPECT_EQ(At(image, hot.Left + 2, hot.Top + 30), Rgb(clBtnFace));
  // The arrows of an open left panel point left: a = c + 1.
  const int c = hot.Left + hot.Width() / 2;
  EXPECT_EQ(At(image, c + 1, hot.Top + 6), Rgb(clHighlight));
  EXPECT_EQ(At(image, c - 1, hot.Top + 8), Rgb(clHighlight));
  EXPECT_EQ(At(image, c - 1, hot.Top + 6), Rgb(clBtnFace));
  EXPECT_EQ(At(image, c, hot.Top + 15), Rgb(clHighlightText));
  EXPECT_EQ(At(image, c + 1, hot.Top + 16), Rgb(clHighlight));
  // Lit under the pointer.
  QTest::mouseMove(panel, HotCentre());
  image = Shot(*panel);
  EXPECT_EQ(At(image, hot.Left + 2, hot.Top + 30), RGB(200, 0, 0));

  // The drag bar inverts the pixels where x + y is even and leaves the others.
  const QImage before = Shot(window);
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(186, 20));
  QTest::mouseMove(panel, QPoint(100, 20));
  const QImage during = Shot(window);
  for (const QPoint p : {QPoint(98, 12), QPoint(100, 10), QPoint(99, 12), QPoint(101, 10)}) {
    const QRgb was = before.pixel(p);
    const QRgb now = during.pixel(p);
    if ((p.x() + p.y()) % 2 == 0)
      EXPECT_EQ(now & 0xFFFFFF, ~was & 0xFFFFFF) << p.x() << "," << p.y();
    else
      EXPECT_EQ(now, was) << p.x() << "," << p.y();
  }
  QTest::keyClick(panel, Qt::Key_Escape);
  EXPECT_EQ(Shot(window), before);
}

TEST(SizePanelAlone, WithoutAParentNothingLimitsIt) {
  TUiSizePanel panel;
  panel.resize(100, 300);
  panel.SetMarginMin(500);
  panel.SetMarginMax(-3);
  EXPECT_EQ(panel.MarginMin(), 500);
  EXPECT_EQ(panel.MarginMax(), 0);
  EXPECT_EQ(panel.LimitDragPos(5000), 5000);
  EXPECT_EQ(panel.MaxExtent(), std::nullopt);
}

TEST(SizePanelTop, ADragDownStopsAtTheParentLessMarginMax) {
  QWidget parent;
  parent.resize(300, 400);
  auto* panel = new TUiSizePanel(&parent);
  panel->SetAlign(alTop);
  panel->setGeometry(0, 100, 300, 50);
  panel->SetMarginMax(20);
  EXPECT_EQ(panel->MarginMax(), 20);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(150, 48));
  QTest::mouseMove(panel, QPoint(150, 400));
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(150, 400));
  EXPECT_EQ(panel->height(), 280);
  // A margin that does not fit the room is cut down to it.
  panel->SetMarginMin(290);
  EXPECT_EQ(panel->MarginMin(), 280);
}

TEST(SizePanelStyles, BarWidthRulesActOnlyAtTheChange) {
  TUiSizePanel panel;
  panel.SetHotSpotVisible(true);
  EXPECT_EQ(panel.SizeBarWidth(), 7);
  panel.SetSizeBarWidth(5);  // the font editor's panel streams this after HotSpotVisible
  EXPECT_EQ(panel.SizeBarWidth(), 5);
  panel.SetSizeBarStyle(ssGroove);
  EXPECT_EQ(panel.SizeBarWidth(), 6);
  panel.SetSizeBarStyle(ssStandard);
  EXPECT_EQ(panel.SizeBarWidth(), 6);
  panel.ToggleHotSpot();
  EXPECT_TRUE(panel.HotSpotClosed());
  panel.SetHotSpotVisible(false);  // turning it off marks it open, without resizing
  EXPECT_FALSE(panel.HotSpotClosed());
  EXPECT_EQ(panel.width(), 7);
}

}  // namespace
