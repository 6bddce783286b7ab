// Page control: switching pages with and without tabs, the change events and their veto, the
// keyboard (Ctrl+Tab, arrows, Home, End), deleting and closing the active sheet, loading, the
// sheets' own visibility, colours, the mouse, and what the strip paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <stdexcept>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiCommon.h"
#include "widgets/UiTabs.h"

namespace {

using widgettest::At;
using widgettest::Rgb;

struct Pages {
  widgettest::ScopedSysColors colors;
  QWidget form;
  TUiPageControl* control;
  TUiTabSheet* sheets[4];
  QLineEdit* edits[4];
  int changing = 0;
  int changes = 0;
  int clicks = 0;
  std::function<bool(int)> allow;

  explicit Pages(bool tabsVisible, bool load = true) {
    control = new TUiPageControl(&form);
    control->setGeometry(10, 10, 400, 200);
    for (int i = 0; i < 4; ++i) {
      sheets[i] = new TUiTabSheet;
      sheets[i]->setObjectName(QStringLiteral("sheet%1").arg(i));
      sheets[i]->SetCaption(QStringLiteral("Page %1").arg(i));
      sheets[i]->SetTabVisible(tabsVisible);
      control->addWidget(sheets[i]);
      edits[i] = new QLineEdit(sheets[i]);
      edits[i]->setGeometry(10, 10, 100, 24);
    }
    control->OnChanging = [this](QObject*, int NewIndex, bool& AllowChange) {
      ++changing;
      if (allow) AllowChange = allow(NewIndex);
    };
    control->OnChange = [this](QObject*) { ++changes; };
    control->OnTabClick = [this](QObject*) { ++clicks; };
    form.resize(420, 220);
    if (load) Load();
  }
  void Load() {
    FormLoaded(&form);
    form.show();
    QApplication::processEvents();
  }
  int VisibleSheets() const {
    int n = 0;
    for (TUiTabSheet* s : sheets) n += s->isVisible() ? 1 : 0;
    return n;
  }
  void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Qt hands a key the control ignores on to its parents.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
  }
  QPoint TabCentre(int tab) { return control->TabShapeControlRect(tab).ToQRect().center(); }
};

TEST(PageControl, PagesWithHiddenTabsAreSwitchedDirectly) {
  // The main window's case: no strip at all, pages chosen by ActivePage.
  Pages p(false);
  EXPECT_EQ(p.control->FixedDimension(), 0);
  EXPECT_EQ(p.control->DisplayRect(), (TRect{1, 1, 397, 197}));
  p.control->SetActivePage(p.sheets[2]);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[2]);
  EXPECT_EQ(p.VisibleSheets(), 1);
  EXPECT_TRUE(p.sheets[2]->isVisible());
  EXPECT_EQ(p.sheets[2]->geometry(), QRect(1, 1, 396, 196));
  EXPECT_EQ(p.control->TabIndex(), -1);
  EXPECT_EQ(p.changing + p.changes, 0);

  // Ctrl+Tab, the arrows, Home and End find no tab and do nothing.
  p.edits[2]->setFocus();
  p.Key(p.edits[2], Qt::Key_Tab, Qt::ControlModifier);
  p.control->SelectNextPage(false);
  p.control->setFocus();
  for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End}) p.Key(p.control, key);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[2]);
  EXPECT_EQ(p.control->TabIndex(), -1);

  // No page at all.
  p.control->SetActivePage(nullptr);
  EXPECT_EQ(p.control->ActivePage(), nullptr);
  EXPECT_EQ(p.VisibleSheets(), 0);
  p.control->SetActivePage(p.sheets[3]);
  EXPECT_TRUE(p.sheets[3]->isVisible());
  EXPECT_EQ(p.changing + p.changes, 0);
}

TEST(PageControl, TabIndexCountsPagesWithVisibleTabsAndChangesAreAskedAndTold) {
  Pages p(true);
  p.sheets[1]->SetTabVisible(false);
  EXPECT_EQ(p.sheets[0]->TabIndex(), 0);
  EXPECT_EQ(p.sheets[1]->TabIndex(), -1);
  EXPECT_EQ(p.sheets[2]->TabIndex(), 1);
  EXPECT_EQ(p.sheets[3]->TabIndex(), 2);
  EXPECT_EQ(p.control->Tabs().Count(), 3);
  EXPECT_EQ(p.control->Tabs().Item(1)->Caption, QStringLiteral("Page 2"));

  p.control->SetActivePage(p.sheets[2]);
  EXPECT_EQ(p.control->TabIndex(), 1);
  EXPECT_EQ(p.changing, 1);
  EXPECT_EQ(p.changes, 1);
  // The already active page asks and tells nothing.
  p.control->SetActivePage(p.sheets[2]);
  p.control->SetTabIndex(1);
  EXPECT_EQ(p.changing, 1);
  EXPECT_EQ(p.changes, 1);
  // A page without a tab is shown directly: no tab is current and nobody is asked.
  p.control->SetActivePage(p.sheets[1]);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[1]);
  EXPECT_EQ(p.control->TabIndex(), -1);
  EXPECT_EQ(p.changing, 1);
  // Tab index beyond the tabs: none.
  p.control->SetActivePage(p.sheets[0]);
  p.control->SetTabIndex(3);
  EXPECT_EQ(p.control->TabIndex(), -1);

  // Hiding the active page's tab keeps the page but leaves no tab current.
  p.control->SetActivePage(p.sheets[3]);
  p.sheets[3]->SetTabVisible(false);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[3]);
  EXPECT_TRUE(p.sheets[3]->isVisible());
  EXPECT_EQ(p.control->TabIndex(), -1);
  // Showing it again brings the tab index back without events.
  const int before = p.changes;
  p.sheets[3]->SetTabVisible(true);
  EXPECT_EQ(p.control->TabIndex(), 2);
  EXPECT_EQ(p.changes, before);
}

TEST(PageControl, ARefusedChangeLeavesOnlyTheActivePageShown) {
  Pages p(true);
  p.control->SetActivePage(p.sheets[0]);
  p.allow = [](int tab) { return tab != 2; };
  p.control->SetActivePage(p.sheets[2]);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.control->TabIndex(), 0);
  EXPECT_FALSE(p.sheets[2]->isVisible());
  EXPECT_EQ(p.VisibleSheets(), 1);
  // A click on the refused tab does the same.
  QTest::mouseClick(p.control, Qt::LeftButton, {}, p.TabCentre(2));
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.VisibleSheets(), 1);
  EXPECT_EQ(p.clicks, 0);
  // An allowed click switches and reports the click.
  QTest::mouseClick(p.control, Qt::LeftButton, {}, p.TabCentre(3));
  EXPECT_EQ(p.control->ActivePage(), p.sheets[3]);
  EXPECT_EQ(p.control->TabIndex(), 3);
  EXPECT_EQ(p.VisibleSheets(), 1);
  EXPECT_EQ(p.clicks, 1);
}

TEST(PageControl, CtrlTabCyclesThroughPagesWithUsableTabs) {
  Pages p(true);
  p.sheets[1]->SetTabVisible(false);
  p.sheets[2]->SetTabEnabled(false);
  p.control->SetActivePage(p.sheets[0]);
  p.edits[0]->setFocus();
  // Forward: 1 has no tab, 2's is disabled: 3, then round to 0.
  p.Key(p.edits[0], Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[3]);
  // The focus went with the page to its first control.
  EXPECT_EQ(p.form.focusWidget(), p.edits[3]);
  p.Key(p.edits[3], Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  // Ctrl+Shift+Tab goes back.
  p.Key(p.edits[0], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[3]);
  // With no active page forward starts at the first page.
  p.control->SetActivePage(nullptr);
  p.control->SelectNextPage(true);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  p.control->SetActivePage(nullptr);
  p.control->SelectNextPage(false);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[3]);
}

TEST(PageControl, ArrowsHomeAndEndSkipTabsThatFailTheCheckAndStopWhenNonePasses) {
  Pages p(true);
  p.control->SetActivePage(p.sheets[0]);
  p.control->setFocus();
  p.sheets[1]->SetTabEnabled(false);
  p.Key(p.control, Qt::Key_Right);
  EXPECT_EQ(p.control->TabIndex(), 2);
  EXPECT_EQ(p.clicks, 1);
  p.allow = [](int tab) { return tab != 3; };
  p.Key(p.control, Qt::Key_Right);  // 3 refused, 0 next
  EXPECT_EQ(p.control->TabIndex(), 0);
  p.Key(p.control, Qt::Key_End);  // the last that passes
  EXPECT_EQ(p.control->TabIndex(), 2);
  p.Key(p.control, Qt::Key_Home);
  EXPECT_EQ(p.control->TabIndex(), 0);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);

  // Every other tab disabled or refused: each key does nothing, and returns.
  for (TUiTabSheet* s : p.sheets) s->SetTabEnabled(s == p.sheets[0]);
  p.allow = [](int) { return false; };
  const int asked = p.changing;
  for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End})
    p.Key(p.control, key);
  EXPECT_EQ(p.control->TabIndex(), 0);
  EXPECT_EQ(p.changing, asked);
  p.sheets[0]->SetTabEnabled(false);
  QApplication::processEvents();
  for (int key : {Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) p.Key(p.control, key);
  EXPECT_EQ(p.VisibleSheets(), 1);
}

TEST(PageControl, DeletingTheActiveSheetLeavesNoActivePage) {
  Pages p(true);
  p.control->SetActivePage(p.sheets[1]);
  p.control->ShowControl(p.sheets[2]);
  ASSERT_EQ(p.control->ActivePage(), p.sheets[2]);
  p.edits[2]->setFocus();
  delete p.sheets[2];
  p.sheets[2] = nullptr;
  EXPECT_EQ(p.control->ActivePage(), nullptr);
  EXPECT_EQ(p.control->TabIndex(), -1);
  EXPECT_EQ(p.control->PageCount(), 3);
  EXPECT_EQ(p.control->Tabs().Count(), 3);
  EXPECT_EQ(p.control->GetPage(2), p.sheets[3]);
  EXPECT_EQ(p.sheets[3]->TabIndex(), 2);
  QApplication::processEvents();
  p.control->SelectNextPage(true);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);

  // Closing the active tab frees its sheet and selects the tab before it.
  p.control->SetShowCloseButton(true);
  bool allowClose = false;
  p.control->OnClose = [&allowClose](QObject*, bool& AllowClose) { AllowClose = allowClose; };
  p.control->SetActivePage(p.sheets[3]);
  p.control->CloseButtonClicked();  // refused by OnClose, which starts with False
  EXPECT_EQ(p.control->PageCount(), 3);
  allowClose = true;
  QPointer<TUiTabSheet> closing = p.sheets[3];
  ASSERT_NE(p.control->CloseButton(), nullptr);
  const QPoint centre = p.control->CloseButton()->rect().center();
  QTest::mouseClick(p.control->CloseButton(), Qt::LeftButton, {}, centre);
  EXPECT_TRUE(closing.isNull());
  EXPECT_EQ(p.control->PageCount(), 2);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[1]);
  EXPECT_EQ(p.control->TabIndex(), 1);

  // A page control that goes first leaves its sheets without owner.
  delete p.control;
}

TEST(PageControl, OnlyThePageControlShowsAndHidesItsSheets) {
  Pages p(true);
  p.control->SetActivePage(p.sheets[1]);
  QStringList warnings;
  static QStringList* sink;
  sink = &warnings;
  const QtMessageHandler old = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
  p.sheets[2]->show();
  p.sheets[1]->hide();
  p.sheets[3]->setVisible(false);  // already hidden: nothing to say
  qInstallMessageHandler(old);
  EXPECT_FALSE(p.sheets[2]->isVisible());
  EXPECT_TRUE(p.sheets[1]->isVisible());
  EXPECT_EQ(warnings, QStringList({"You cannot change the Visible property of a page",
                                   "You cannot change the Visible property of a page"}));
  // A sheet taken out of the control is an ordinary widget again.
  p.sheets[3]->SetPageControl(nullptr);
  EXPECT_EQ(p.control->PageCount(), 3);
  p.sheets[3]->show();
  EXPECT_FALSE(p.sheets[3]->isHidden());
  delete p.sheets[3];
}

TEST(PageControl, LoadingShowsTheStoredOrTheDefaultPage) {
  {
    Pages p(true, false);
    p.control->setCurrentIndex(2);  // as the form stores it: only the reference
    p.control->SetTabIndex(0);
    EXPECT_EQ(p.VisibleSheets(), 0);
    p.Load();
    EXPECT_EQ(p.control->ActivePage(), p.sheets[2]);
    EXPECT_EQ(p.control->TabIndex(), 2);
    EXPECT_EQ(p.VisibleSheets(), 1);
    // Nothing is asked or told while loading.
    EXPECT_EQ(p.changing + p.changes, 0);
  }
  {
    Pages p(false, false);
    p.control->setCurrentIndex(1);
    p.control->SetActivePageDefault(p.sheets[3]);
    p.Load();
    EXPECT_EQ(p.control->ActivePage(), p.sheets[3]);
    EXPECT_EQ(p.VisibleSheets(), 1);
    EXPECT_EQ(p.control->TabIndex(), -1);
    delete p.sheets[3];
    EXPECT_EQ(p.control->ActivePageDefault(), nullptr);
  }
}

TEST(PageControl, PageIndexMovesThePageAndRejectsIndexesBeyondTheEnd) {
  Pages p(true);
  p.control->SetActivePage(p.sheets[0]);
  p.sheets[0]->SetPageIndex(3);
  EXPECT_EQ(p.control->GetPage(3), p.sheets[0]);
  EXPECT_EQ(p.control->GetPage(0), p.sheets[1]);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.sheets[0]->TabIndex(), 3);
  EXPECT_EQ(p.control->TabIndex(), 3);
  try {
    p.sheets[1]->SetPageIndex(4);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "4 is an invalid PageIndex value. PageIndex must be between 0 and 3");
  }
  EXPECT_EQ(p.control->GetPage(0), p.sheets[1]);
}

TEST(PageControl, SheetsTakeTheControlsColourUnlessTabsAreColoured) {
  Pages p(true);
  p.control->SetColor(clWindow);
  for (TUiTabSheet* s : p.sheets) EXPECT_EQ(s->Color(), clWindow);
  p.sheets[1]->SetColor(clRed);
  EXPECT_TRUE(p.control->UseColoredTabs());
  EXPECT_EQ(p.sheets[1]->Color(), clRed);
  EXPECT_EQ(p.control->Tabs().Item(1)->Color, clRed);
  p.control->SetUseColoredTabs(false);
  EXPECT_EQ(p.sheets[1]->Color(), clWindow);
  // A sheet fills its client area with its colour.
  p.control->SetActivePage(p.sheets[0]);
  EXPECT_EQ(At(widgettest::Shot(*p.sheets[0]), 200, 100), Rgb(clWindow));
}

TEST(PageControl, HoverMarksTheHotTabUntilTheMouseLeavesEveryTab) {
  Pages p(true);
  p.control->SetActivePage(p.sheets[0]);
  QTest::mouseMove(p.control, p.TabCentre(2));
  EXPECT_EQ(p.control->HotTab(), 2);
  EXPECT_TRUE(p.control->HoverTimerActive());
  p.control->HoverTick(p.TabCentre(2));
  EXPECT_EQ(p.control->HotTab(), 2);
  p.control->HoverTick({200, 150});
  EXPECT_EQ(p.control->HotTab(), -1);
  EXPECT_FALSE(p.control->HoverTimerActive());
  // With tab hints the control shows the hot tab's hint and gets its own back.
  p.control->setToolTip(QStringLiteral("pages"));
  p.sheets[1]->setToolTip(QStringLiteral("second"));
  p.control->SetTabHints(true);
  QApplication::processEvents();
  QTest::mouseMove(p.control, p.TabCentre(1));
  EXPECT_EQ(p.control->toolTip(), QStringLiteral("second"));
  // On the strip beyond the last tab (over a page the hover timer notices it).
  QTest::mouseMove(p.control, {395, 3});
  EXPECT_EQ(p.control->HotTab(), -1);
  EXPECT_EQ(p.control->toolTip(), QStringLiteral("pages"));
}

TEST(PageControl, TheScrollerMovesTheFirstShownTab) {
  Pages p(true);
  p.control->resize(150, 200);
  QApplication::processEvents();
  ASSERT_TRUE(p.control->ScrollerNeeded());
  TUiTabScroller* scroller = p.control->Scroller();
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->isVisible());
  const QPoint forward(scroller->width() - 4, scroller->height() / 2);
  const QPoint back(4, scroller->height() / 2);
  EXPECT_EQ(p.control->FirstShownTab(), 0);
  QTest::mouseClick(scroller, Qt::LeftButton, {}, back);  // nothing before the first
  EXPECT_EQ(p.control->FirstShownTab(), 0);
  QTest::mouseClick(scroller, Qt::LeftButton, {}, forward);
  EXPECT_EQ(p.control->FirstShownTab(), 1);
  QTest::mouseClick(scroller, Qt::LeftButton, {}, back);
  EXPECT_EQ(p.control->FirstShownTab(), 0);
  // Choosing a tab beyond the shown ones scrolls it into view.
  p.control->SetActivePage(p.sheets[3]);
  EXPECT_GE(p.control->FirstShownTab(), 1);
  EXPECT_TRUE(p.control->Layout().tabs[3].fullyShown);
  // A control wide enough has no scroller.
  p.control->resize(600, 200);
  QApplication::processEvents();
  EXPECT_FALSE(scroller->isVisible());
}

TEST(PageControl, AltWithATabsAcceleratorFocusesTheControlAndChoosesTheTab) {
  Pages p(true, false);
  p.sheets[1]->SetCaption(QStringLiteral("&&Beta"));  // a doubled ampersand is no accelerator
  p.sheets[2]->SetCaption(QStringLiteral("&Gamma"));
  p.sheets[3]->SetCaption(QStringLiteral("&Delta"));
  p.sheets[3]->SetTabEnabled(false);
  p.Load();
  p.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p.form));
  p.control->SetActivePage(p.sheets[0]);
  p.edits[0]->setFocus();
  QTest::keyClick(&p.form, Qt::Key_B, Qt::AltModifier);
  QTest::keyClick(&p.form, Qt::Key_D, Qt::AltModifier);  // disabled tab
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.clicks, 0);
  QTest::keyClick(&p.form, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[2]);
  EXPECT_EQ(QApplication::focusWidget(), p.control);
  EXPECT_EQ(p.clicks, 1);
  EXPECT_EQ(p.control->Tabs().Item(1)->Caption, QStringLiteral("&&Beta"));
}

TEST(PageControl, DraggingTheCurrentTabMovesItsPage) {
  Pages p(true);
  p.control->SetAllowTabDragging(true);
  p.control->SetActivePage(p.sheets[0]);
  const auto mouse = [&p](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, p.control->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(p.control, &event);
  };
  const QPoint from = p.TabCentre(0);
  const QPoint to = p.TabCentre(2);
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(QEvent::MouseMove, from + QPoint(6, 0), Qt::LeftButton);
  mouse(QEvent::MouseMove, to, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  // The page is dropped where the target's page was; it stays the active page.
  EXPECT_EQ(p.control->GetPage(2), p.sheets[0]);
  EXPECT_EQ(p.control->GetPage(0), p.sheets[1]);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.control->TabIndex(), 2);
  EXPECT_EQ(p.control->Tabs().Item(2)->Caption, QStringLiteral("Page 0"));
  // Without dragging allowed the same moves leave the order alone.
  p.control->SetAllowTabDragging(false);
  mouse(QEvent::MouseButtonPress, p.TabCentre(2), Qt::LeftButton);
  mouse(QEvent::MouseMove, p.TabCentre(0), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, p.TabCentre(0), Qt::NoButton);
  EXPECT_EQ(p.control->GetPage(2), p.sheets[0]);
}

TEST(TabPainting, CardFrameGapShadowGradientAndBars) {
  widgettest::ScopedSysColors colors;
  TUiCustomTabControl control;
  control.resize(300, 100);
  for (const char* caption : {"One", "Two", "Three"}) control.Tabs().Add()->Caption = caption;
  control.Loaded();
  control.TabsChanged();
  control.SetTabIndex(0);
  const int fd = control.FixedDimension();
  const TRect t0 = control.TabShapeControlRect(0);
  const TRect t2 = control.TabShapeControlRect(2);
  QImage image(300, 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    control.PaintControl(painter);
  }
  const TColor face = Rgb(clBtnFace);
  const TColor outline = Rgb(clBtnShadow);
  // The card's top line, open under the current tab, which shares the card's colour.
  EXPECT_EQ(At(image, 200, fd), outline);
  EXPECT_EQ(At(image, t0.Left + 5, fd), face);
  EXPECT_EQ(At(image, t0.Left + 3, fd - 3), face);
  EXPECT_EQ(At(image, t0.Left, fd - 5), outline);  // the tab's own left edge
  // The card's right and bottom edges 2 pixels in, and a shadow outside them that darkens the
  // background, more on the inner line than the outer.
  EXPECT_EQ(At(image, 297, 50), outline);
  EXPECT_EQ(At(image, 150, 97), outline);
  const int bg = GetRValue(face);
  const int inner = GetRValue(At(image, 298, 50));
  const int outer = GetRValue(At(image, 299, 50));
  EXPECT_LT(inner, outer);
  EXPECT_LT(outer, bg);
  EXPECT_NEAR(inner, bg * (255 - 30) / 255, 1);
  // An unselected tab runs from the window colour at its outer edge to the face at its base.
  const int x2 = (t2.Left + t2.Right) / 2 - 8;
  EXPECT_GT(GetRValue(At(image, x2, 2)), GetRValue(At(image, x2, fd - 2)));
  EXPECT_EQ(At(image, x2, fd - 1), face);
  // The current tab's bar along its outer edge in the highlight colour.
  EXPECT_EQ(At(image, t0.Left + 3, 3), Rgb(clHighlight));
  EXPECT_EQ(At(image, t0.Left + 3, 7), face);
}

}  // namespace
