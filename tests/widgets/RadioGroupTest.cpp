// Radio group: the arrangement of its buttons, index clamping, click events, item changes,
// refusing a change, and the choice following its button however the button was checked.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <functional>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiRadioGroups.h"

namespace {

using widgettest::FixedMetrics;

struct Fixture {
  TUiRadioGroup group;
  int clicks = 0;
  Fixture(const QStringList& items) {
    group.SetItems(items);
    group.OnClick = [this](QObject*) { ++clicks; };
  }
};

// ---- Arrangement (fixed metrics: 7 pixels a character) ----

TEST(RadioGroupLayout, ItemsFillColumnsTopToBottom) {
  TUiRadioArrangement a;
  a.fontLineHeight = 15;
  a.groupStyle = gsFlat;
  a.hasCaption = true;
  const FixedMetrics m;
  struct Case {
    const char* name;
    QStringList items;
    int columns;
    bool spaceEvenly;
    int width;
    int startX;
    std::vector<TRect> expected;
  };
  // gsFlat with a caption: top = border 0 + 1 + StartYPos 2 + line height 15 = 18; rows 17 + 3.
  const Case cases[] = {
      // 4 items, 4 even columns of (630 - 40 - 10) div 4 = 145: item 2 at 40 + 2 * 145 = 330.
      {"even", {"a", "b", "c", "d"}, 4, true, 630, 40,
       {{40, 18, 185, 35}, {185, 18, 330, 35}, {330, 18, 475, 35}, {475, 18, 620, 35}}},
      // 3 items in 2 columns: 2 rows; item 2 starts column 1 at row 0. Column widths are the widest
      // caption + 13 + 12: 2 * 7 + 25 = 39 and 1 * 7 + 25 = 32; buttons 4 narrower.
      {"columns", {"ab", "c", "d"}, 2, false, 200, 8,
       {{8, 18, 43, 35}, {8, 38, 43, 55}, {47, 18, 75, 35}}},
      // Columns 0 is 1: one column, one row per item.
      {"one column", {"TCP/IP", "RS232"}, 0, false, 200, 8, {{8, 18, 71, 35}, {8, 38, 71, 55}}},
      // 20 is 16: five items in five columns of one row.
      {"sixteen", {"a", "b", "c", "d", "e"}, 20, true, 100, 0,
       {{0, 18, 5, 35}, {5, 18, 10, 35}, {10, 18, 15, 35}, {15, 18, 20, 35}, {20, 18, 25, 35}}},
  };
  for (const Case& c : cases) {
    a.captions = c.items;
    a.columns = c.columns;
    a.spaceEvenly = c.spaceEvenly;
    a.width = a.clientWidth = c.width;
    a.startXPos = c.startX;
    EXPECT_EQ(ArrangeRadioItems(a, m), c.expected) << c.name;
  }

  // Right to left: columns from the right edge.
  a.captions = {"ab", "c", "d"};
  a.columns = 2;
  a.spaceEvenly = false;
  a.width = a.clientWidth = 200;
  a.startXPos = 8;
  a.rightToLeft = true;
  const std::vector<TRect> rtl = ArrangeRadioItems(a, m);
  EXPECT_EQ(rtl[0], (TRect{200 - 39 + 4 - 8, 18, 200 - 8, 35}));
  EXPECT_EQ(rtl[2], (TRect{200 - 39 - 32 + 4 - 8, 18, 200 - 39 - 8, 35}));
}

TEST(RadioGroupLayout, FirstRowFollowsTheGroupStyleAndItsFrames) {
  TUiRadioArrangement a;
  a.fontLineHeight = 15;
  a.startYPos = 2;
  struct Case {
    TUiGroupBoxStyle style;
    bool caption;
    int borderWidth;
    TFrameStyleEx outer;
    TFrameStyleEx inner;
    int top;
  };
  const Case cases[] = {
      {gsStandard, true, 0, fsNone, fsNone, 15 + 2},
      {gsStandard, false, 0, fsNone, fsNone, 7 + 2 + 2},
      {gsFlat, false, 0, fsNone, fsNone, 1 + 2},
      {gsFlat, true, 3, fsNone, fsNone, 4 + 2 + 15},
      {gsCustom, false, 0, fsRaised, fsNone, 1 + 2 + 2},
      {gsCustom, false, 0, fsGroove, fsButtonUp, 1 + 2 + 2 + 2},
      {gsTopLine, true, 0, fsFlat, fsStatus, 1 + 2 + 15},
  };
  for (const Case& c : cases) {
    a.groupStyle = c.style;
    a.hasCaption = c.caption;
    a.borderWidth = c.borderWidth;
    a.borderOuter = c.outer;
    a.borderInner = c.inner;
    EXPECT_EQ(RadioItemsTop(a), c.top) << c.style << " " << c.caption << " " << c.outer;
  }
}

// ---- The group ----

TEST(RadioGroup, ItemIndexIsClampedAndClicksOnlyWhenItChanges) {
  Fixture f({"a", "b", "c"});
  struct Step {
    int set;
    int expected;
    int clicks;  // total after the step
  };
  const Step steps[] = {{7, 2, 1}, {2, 2, 1}, {-5, -1, 1}, {0, 0, 2}, {1, 1, 3}};
  for (const Step& s : steps) {
    f.group.SetItemIndex(s.set);
    EXPECT_EQ(f.group.ItemIndex(), s.expected) << "set " << s.set;
    EXPECT_EQ(f.clicks, s.clicks) << "set " << s.set;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(f.group.GetButton(i)->isChecked(), i == s.expected) << "set " << s.set;
  }
  EXPECT_EQ(f.group.Columns(), 1);
  f.group.SetColumns(0);
  EXPECT_EQ(f.group.Columns(), 1);
  f.group.SetColumns(20);
  EXPECT_EQ(f.group.Columns(), 16);
}

// The language switch rebuilds the lines: the choice stays and nothing is clicked.
TEST(RadioGroup, RebuildingTheItemsKeepsTheIndexWithoutAClick) {
  Fixture f({"USB虚拟串口", "USB打印类"});
  f.group.SetItemIndex(1);
  f.clicks = 0;
  int asked = 0;
  f.group.OnChanging = [&](TUiCustomRadioGroup*, int, bool&) { ++asked; };
  f.group.SetItems({"USB virtual COM", "USB printer class"});
  EXPECT_EQ(f.group.ItemIndex(), 1);
  EXPECT_TRUE(f.group.GetButton(1)->isChecked());
  EXPECT_EQ(f.group.GetButton(1)->Caption(), "USB printer class");
  EXPECT_EQ(f.clicks, 0);
  EXPECT_EQ(asked, 0);

  // Fewer lines move the index to the last one, still without a click.
  f.group.SetItems({"a", "b", "c", "d"});
  f.group.SetItemIndex(3);
  f.clicks = 0;
  f.group.SetItems({"x", "y"});
  EXPECT_EQ(f.group.ItemIndex(), 1);
  EXPECT_EQ(f.group.ButtonCount(), 2);
  EXPECT_TRUE(f.group.GetButton(1)->isChecked());
  EXPECT_EQ(f.group.ItemText(), "y");
  EXPECT_EQ(f.clicks, 0);
}

TEST(RadioGroup, IndexStoredBeforeItemsIsKept) {
  // A form file may give the index before the items.
  TUiRadioGroup group;
  group.SetItemIndex(1);
  group.SetItems({"USB虚拟串口", "USB打印类"});
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_TRUE(group.GetButton(1)->isChecked());
  // The buttons are laid out by the group and take its item font.
  EXPECT_TRUE(group.GetButton(0)->isVisibleTo(&group));
  EXPECT_EQ(group.GetButton(1)->y(), group.GetButton(0)->y() + 17 + 3) << "one column";
  EXPECT_GE(group.sizeHint().width(), group.GetButton(1)->geometry().right());
  EXPECT_GE(group.sizeHint().height(), group.GetButton(1)->geometry().bottom());
}

TEST(RadioGroup, LookIsHandedToEveryButton) {
  Fixture f({"a", "b"});
  f.group.SetItemHotTrack(true);
  f.group.SetItemFrameColor(clNavy);
  f.group.SetTextStyle(tsRaised);
  QFont big = f.group.font();
  big.setPointSize(big.pointSize() + 4);
  f.group.SetItemFont({big, clMaroon});
  for (int i = 0; i < 2; ++i) {
    TUiGroupButton* b = f.group.GetButton(i);
    EXPECT_TRUE(b->HotTrack());
    EXPECT_EQ(b->FrameColor(), clNavy);
    EXPECT_EQ(b->TextStyle(), tsRaised);
    EXPECT_EQ(b->font().pointSize(), big.pointSize());
    EXPECT_EQ(b->FontColor(), clMaroon);
    EXPECT_EQ(b->WinMaskColor(), clTeal) << "the group's own mask colour";
  }
}

TEST(RadioGroup, UserClickChangesIndexUnlessRefused) {
  Fixture f({"a", "b", "c"});
  f.group.SetItemIndex(0);
  f.clicks = 0;
  f.group.GetButton(2)->click();
  EXPECT_EQ(f.group.ItemIndex(), 2);
  EXPECT_EQ(f.clicks, 1);

  f.group.OnChanging = [](TUiCustomRadioGroup*, int, bool& allow) { allow = false; };
  f.group.GetButton(1)->click();
  EXPECT_EQ(f.group.ItemIndex(), 2);
  EXPECT_EQ(f.clicks, 1);
  EXPECT_TRUE(f.group.GetButton(2)->isChecked());
  EXPECT_FALSE(f.group.GetButton(1)->isChecked());
}

TEST(RadioGroup, ARefusedChangeReturnsTheFocusToTheChosenButton) {
  Fixture f({"a", "b", "c"});
  f.group.show();
  f.group.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.group));
  f.group.SetItemIndex(0);
  std::vector<int> asked;
  f.group.OnChanging = [&](TUiCustomRadioGroup*, int index, bool& allow) {
    asked.push_back(index);
    allow = false;
  };
  TUiGroupButton* target = f.group.GetButton(2);
  QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(asked, std::vector<int>({2}));
  EXPECT_EQ(f.group.ItemIndex(), 0);
  EXPECT_TRUE(f.group.GetButton(0)->isChecked());
  EXPECT_FALSE(target->isChecked());
  EXPECT_TRUE(f.group.GetButton(0)->hasFocus());
}

void DoAccessibleAction(TUiRadioButton* button, const QString& action) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::RadioButton);
  ASSERT_NE(accessible->actionInterface(), nullptr);
  ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action)) << action.toStdString();
  accessible->actionInterface()->doAction(action);
}

// Each way a button of the group becomes checked moves ItemIndex to it and fires OnClick once,
// as a mouse click does.
TEST(RadioGroup, TheChoiceFollowsTheCheckedButtonHoweverItWasChecked) {
  struct Way {
    const char* name;
    std::function<void(TUiRadioGroup&, TUiRadioButton*)> check;
  };
  const Way ways[] = {
      {"mouse", [](TUiRadioGroup&, TUiRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, 4)); }},
      {"space key", [](TUiRadioGroup&, TUiRadioButton* b) { QTest::keyClick(b, Qt::Key_Space); }},
      {"arrow key from the checked button",
       [](TUiRadioGroup& g, TUiRadioButton*) {
         g.GetButton(0)->setFocus();
         QTest::keyClick(g.GetButton(0), Qt::Key_Down);
         QTest::keyClick(g.GetButton(1), Qt::Key_Down);
       }},
      {"accessibility toggle", [](TUiRadioGroup&, TUiRadioButton* b) {
         DoAccessibleAction(b, QAccessibleActionInterface::toggleAction());
       }},
      {"code", [](TUiRadioGroup&, TUiRadioButton* b) { b->setChecked(true); }},
  };
  for (const Way& way : ways) {
    Fixture f({"TCP/IP", "RS232", "USB", "BlueTooth"});
    f.group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.group));
    f.group.activateWindow();
    f.group.SetItemIndex(0);
    f.clicks = 0;
    way.check(f.group, f.group.GetButton(2));
    EXPECT_TRUE(f.group.GetButton(2)->isChecked()) << way.name;
    EXPECT_EQ(f.group.ItemIndex(), 2) << way.name;
    EXPECT_EQ(f.group.ItemText(), "USB") << way.name;
    EXPECT_EQ(f.clicks, way.name == std::string("arrow key from the checked button") ? 2 : 1) << way.name;

    // A refused change puts the check back on the chosen button, whatever way was tried.
    f.group.OnChanging = [](TUiCustomRadioGroup*, int, bool& allow) { allow = false; };
    way.check(f.group, f.group.GetButton(3));
    EXPECT_EQ(f.group.ItemIndex(), 2) << way.name;
    EXPECT_TRUE(f.group.GetButton(2)->isChecked()) << way.name;
    EXPECT_FALSE(f.group.GetButton(3)->isChecked()) << way.name;
  }
}

// A click on the button already chosen is still a click of the group, and is counted once.
TEST(RadioGroup, AClickOnTheChosenButtonClicksTheGroupOnce) {
  Fixture f({"a", "b"});
  f.group.SetItemIndex(1);
  f.group.GetButton(0)->setChecked(true);  // code: one click
  f.clicks = 0;
  f.group.GetButton(0)->click();
  EXPECT_EQ(f.group.ItemIndex(), 0);
  EXPECT_EQ(f.clicks, 1);
}

}  // namespace
