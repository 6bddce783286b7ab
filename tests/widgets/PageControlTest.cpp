// Page control: switching pages without tabs, no page, tab strip indexes, page order.
#include <gtest/gtest.h>

#include <stdexcept>

#include "widgets/UiTabs.h"

namespace {

struct Pages {
  TUiPageControl control;
  TUiTabSheet* sheets[4];
  int changes = 0;
  explicit Pages(bool tabsVisible) {
    for (int i = 0; i < 4; ++i) {
      sheets[i] = new TUiTabSheet;
      sheets[i]->setObjectName(QStringLiteral("sheet%1").arg(i));
      sheets[i]->SetTabVisible(tabsVisible);
      control.addWidget(sheets[i]);
    }
    control.TabsChanged();
    control.OnChange = [this](QObject*) { ++changes; };
    control.resize(300, 200);
    control.show();
  }
};

TEST(PageControl, PagesWithHiddenTabsAreSwitchedDirectly) {
  Pages p(false);
  p.control.SetActivePage(p.sheets[2]);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
  EXPECT_TRUE(p.sheets[2]->isVisible());
  EXPECT_FALSE(p.sheets[0]->isVisible());
  EXPECT_EQ(p.control.TabIndex(), -1);
  EXPECT_EQ(p.sheets[2]->TabIndex(), -1);
  // Ctrl+Tab style stepping finds no page with a tab.
  p.control.SelectNextPage(true);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);

  // No page at all.
  p.control.SetActivePage(nullptr);
  EXPECT_EQ(p.control.ActivePage(), nullptr);
  for (TUiTabSheet* s : p.sheets) EXPECT_FALSE(s->isVisible());
  p.control.SetActivePage(p.sheets[2]);
  EXPECT_TRUE(p.sheets[2]->isVisible());
}

TEST(PageControl, TabsCountOnlyPagesWithVisibleTabs) {
  Pages p(true);
  p.sheets[1]->SetTabVisible(false);
  EXPECT_EQ(p.sheets[0]->TabIndex(), 0);
  EXPECT_EQ(p.sheets[1]->TabIndex(), -1);
  EXPECT_EQ(p.sheets[2]->TabIndex(), 1);
  EXPECT_EQ(p.sheets[3]->TabIndex(), 2);

  p.control.SetActivePage(p.sheets[2]);
  EXPECT_EQ(p.control.TabIndex(), 1);
  EXPECT_EQ(p.changes, 1);
  // The already active page changes nothing and fires nothing.
  p.control.SetActivePage(p.sheets[2]);
  EXPECT_EQ(p.changes, 1);

  // Stepping skips the page without a tab and wraps around.
  p.control.SelectNextPage(true);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[3]);
  p.control.SelectNextPage(true);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);
  p.control.SelectNextPage(true);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
  p.control.SelectNextPage(false);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);

  // Hiding the active page's tab keeps the page but clears the tab index.
  p.sheets[0]->SetTabVisible(false);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.control.TabIndex(), -1);
}

TEST(PageControl, PageIndexMovesThePageAndRejectsIndexesBeyondTheEnd) {
  Pages p(true);
  p.control.SetActivePage(p.sheets[0]);
  p.sheets[0]->SetPageIndex(3);
  EXPECT_EQ(p.control.GetPage(3), p.sheets[0]);
  EXPECT_EQ(p.control.GetPage(0), p.sheets[1]);
  EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.sheets[0]->TabIndex(), 3);
  try {
    p.sheets[1]->SetPageIndex(4);
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "4 is an invalid PageIndex value. PageIndex must be between 0 and 3");
  }
  EXPECT_EQ(p.control.GetPage(0), p.sheets[1]);
}

}  // namespace
