// Navigation group: item definitions, stacking of visible items, press/release clicks, selection.
#include <gtest/gtest.h>

#include <QTest>

#include "widgets/UiGroupBar.h"

namespace {

struct Bar {
  QWidget window;
  TUiGroupBar* bar = new TUiGroupBar(&window);
  TUiGroup* group = new TUiGroup(bar);
  std::vector<int> clicked;  // tags
  Bar() {
    group->SetCaption("快速导航");
    group->SetShowItemSelection(true);
    group->SetItemList({"通讯设置|tag=110", "参数设置|tag=120|hint=参数", "-|tag=150",
                        "退出(F9)|tag=160", "-|tag=170|hidden", "工厂测试|tag=180|hidden"});
    for (int i = 0; i < group->Items().Count(); ++i)
      group->Items().GetItem(i)->OnClick = [this](TUiGroupItem* item) {
        clicked.push_back(item->Tag());
      };
    window.resize(200, 500);
    bar->resize(190, 500);
    window.show();
    bar->Realign();
  }
  QRect CaptionOf(int index) const {
    const TUiGroupLayout layout = Layout();
    for (const auto& row : layout.rows)
      if (row.item == index) return row.caption;
    return {};
  }
  TUiGroupLayout Layout() const {
    std::vector<const TUiGroupItem*> items;
    for (int i = 0; i < group->Items().Count(); ++i) items.push_back(group->Items().GetItem(i));
    const QFontMetrics m(group->font());
    return TUiGroup::Layout(items, group->Opened(), group->width(), group->CaptionHeight(),
                            group->ItemHeight(), m.height(),
                            [&m](const QString& t) { return m.horizontalAdvance(t); });
  }
};

TEST(GroupBar, ItemDefinitionsGiveCaptionsTagsHintsAndVisibility) {
  Bar b;
  const TUiGroupItems& items = b.group->Items();
  ASSERT_EQ(items.Count(), 6);
  EXPECT_EQ(items.GetItem(1)->Caption(), "参数设置");
  EXPECT_EQ(items.GetItem(1)->Tag(), 120);
  EXPECT_EQ(items.GetItem(1)->Hint(), "参数");
  EXPECT_TRUE(items.GetItem(2)->IsSeparator());
  EXPECT_FALSE(items.GetItem(4)->Visible());
  EXPECT_FALSE(items.GetItem(5)->Visible());
  EXPECT_EQ(b.group->ItemList(), QStringList({"通讯设置|tag=110", "参数设置|tag=120|hint=参数",
                                              "-|tag=150", "退出(F9)|tag=160",
                                              "-|tag=170|hidden", "工厂测试|tag=180|hidden"}));
}

TEST(GroupBar, HiddenItemsTakeNoSpaceAndShowingThemGrowsTheGroup) {
  Bar b;
  TUiGroupLayout layout = b.Layout();
  ASSERT_EQ(layout.rows.size(), 4u);
  for (std::size_t i = 1; i < layout.rows.size(); ++i)
    EXPECT_EQ(layout.rows[i].row.top(), layout.rows[i - 1].row.bottom() + 1);
  const int before = b.group->height();
  EXPECT_EQ(before, layout.height);

  b.group->Items().GetItem(4)->SetVisible(true);
  b.group->Items().GetItem(5)->SetVisible(true);
  layout = b.Layout();
  EXPECT_EQ(layout.rows.size(), 6u);
  EXPECT_GT(b.group->height(), before);
  EXPECT_EQ(b.group->height(), layout.height);

  // A closed group shows only its caption row.
  b.group->SetOpened(false);
  EXPECT_EQ(b.group->height(), b.group->CaptionHeight());
  b.group->SetCaptionHeight(10);
  EXPECT_EQ(b.group->height(), 16);
}

TEST(GroupBar, PressSelectsAndOnlyAReleaseOnTheSameItemClicks) {
  Bar b;
  const QPoint first = b.CaptionOf(0).center();
  const QPoint exit = b.CaptionOf(3).center();
  const QPoint separator = b.CaptionOf(2).center();

  QTest::mouseClick(b.group, Qt::LeftButton, {}, first);
  EXPECT_EQ(b.clicked, std::vector<int>({110}));
  EXPECT_EQ(b.group->SelectedIndex(), 0);

  // Pressed on one item, released on another: selected, not clicked.
  QTest::mousePress(b.group, Qt::LeftButton, {}, exit);
  QTest::mouseRelease(b.group, Qt::LeftButton, {}, first);
  EXPECT_EQ(b.clicked, std::vector<int>({110}));
  EXPECT_EQ(b.group->SelectedIndex(), 3);
  EXPECT_TRUE(b.group->Items().GetItem(3)->Selected());
  EXPECT_FALSE(b.group->Items().GetItem(0)->Selected());

  // A separator with a handler reacts on its small caption area.
  QTest::mouseClick(b.group, Qt::LeftButton, {}, separator);
  EXPECT_EQ(b.clicked, std::vector<int>({110, 150}));
  EXPECT_EQ(b.group->SelectedIndex(), 2);

  // A disabled item never reacts.
  b.group->Items().GetItem(1)->SetEnabled(false);
  QTest::mouseClick(b.group, Qt::LeftButton, {}, b.CaptionOf(1).center());
  EXPECT_EQ(b.clicked, std::vector<int>({110, 150}));
  EXPECT_EQ(b.group->SelectedIndex(), 2);
}

TEST(GroupBar, SelectingWithoutAParentedBarDeselectsNothing) {
  TUiGroupBar bar;  // no parent window
  auto* group = new TUiGroup(&bar);
  group->SetItemList({"a|tag=1", "b|tag=2"});
  group->Items().GetItem(0)->SetSelected(true);
  group->Items().GetItem(1)->SetSelected(true);
  EXPECT_TRUE(group->Items().GetItem(0)->Selected());
  EXPECT_TRUE(group->Items().GetItem(1)->Selected());
}

TEST(GroupBar, TallContentScrollsWithinRange) {
  Bar b;
  b.bar->resize(190, 80);
  b.bar->Realign();
  const int range = b.bar->ContentHeight() - b.bar->height();
  ASSERT_GT(range, 0);
  b.bar->SetScrollPosition(10000);
  EXPECT_EQ(b.bar->ScrollPosition(), range);
  EXPECT_EQ(b.group->y(), b.bar->GroupBorderSize() - range);
  b.bar->SetScrollPosition(-5);
  EXPECT_EQ(b.bar->ScrollPosition(), 0);
  EXPECT_EQ(b.group->y(), b.bar->GroupBorderSize());
}

}  // namespace
