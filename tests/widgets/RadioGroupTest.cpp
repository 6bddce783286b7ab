// Radio group: index clamping, click events, item changes, column layout, refusing a change, and
// the choice following its button however the button was checked.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "widgets/UiRadioGroups.h"

namespace {

struct Fixture {
  TUiRadioGroup group;
  int clicks = 0;
  Fixture(const QStringList& items) {
    group.SetItems(items);
    group.OnClick = [this](QObject*) { ++clicks; };
  }
};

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
}

TEST(RadioGroup, FewerItemsMoveTheIndexToTheLastOne) {
  Fixture f({"a", "b", "c", "d"});
  f.group.SetItemIndex(3);
  f.group.SetItems({"x", "y"});
  EXPECT_EQ(f.group.ItemIndex(), 1);
  EXPECT_EQ(f.group.ButtonCount(), 2);
  EXPECT_TRUE(f.group.GetButton(1)->isChecked());
  EXPECT_EQ(f.group.ItemText(), "y");
}

TEST(RadioGroup, IndexStoredBeforeItemsIsKept) {
  // A form file may give the index before the items.
  TUiRadioGroup group;
  group.SetItemIndex(1);
  group.SetItems({"USB虚拟串口", "USB打印类"});
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_TRUE(group.GetButton(1)->isChecked());
}

TEST(RadioGroup, ColumnsAreClampedAndFilledTopToBottom) {
  TUiRadioGroup group;
  group.SetColumns(0);
  EXPECT_EQ(group.Columns(), 1);
  group.SetColumns(20);
  EXPECT_EQ(group.Columns(), 16);
  // 3 items in 2 columns: 2 rows; item 2 is in column 1, row 0.
  EXPECT_EQ(TUiRadioGroup::ItemCell(2, 3, 2), std::make_pair(1, 0));
  EXPECT_EQ(TUiRadioGroup::ItemCell(1, 3, 2), std::make_pair(0, 1));
  EXPECT_EQ(TUiRadioGroup::ItemCell(3, 4, 4), std::make_pair(3, 0));
}

TEST(RadioGroup, UserClickChangesIndexUnlessRefused) {
  Fixture f({"a", "b", "c"});
  f.group.SetItemIndex(0);
  f.clicks = 0;
  f.group.GetButton(2)->click();
  EXPECT_EQ(f.group.ItemIndex(), 2);
  EXPECT_EQ(f.clicks, 1);

  f.group.OnChanging = [](TUiRadioGroup*, int, bool& allow) { allow = false; };
  f.group.GetButton(1)->click();
  EXPECT_EQ(f.group.ItemIndex(), 2);
  EXPECT_EQ(f.clicks, 1);
  EXPECT_TRUE(f.group.GetButton(2)->isChecked());
  EXPECT_FALSE(f.group.GetButton(1)->isChecked());
}

void DoAccessibleAction(QRadioButton* button, const QString& action) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(accessible, nullptr);
  ASSERT_NE(accessible->actionInterface(), nullptr);
  ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action)) << action.toStdString();
  accessible->actionInterface()->doAction(action);
}

// Each way a button of the group becomes checked moves ItemIndex to it and fires OnClick once,
// as a mouse click does.
TEST(RadioGroup, TheChoiceFollowsTheCheckedButtonHoweverItWasChecked) {
  struct Way {
    const char* name;
    std::function<void(TUiRadioGroup&, QRadioButton*)> check;
  };
  const Way ways[] = {
      {"mouse", [](TUiRadioGroup&, QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
      {"space key", [](TUiRadioGroup&, QRadioButton* b) { QTest::keyClick(b, Qt::Key_Space); }},
      {"arrow key from the checked button",
       [](TUiRadioGroup& g, QRadioButton*) {
         g.GetButton(0)->setFocus();
         QTest::keyClick(g.GetButton(0), Qt::Key_Down);
         QTest::keyClick(g.GetButton(1), Qt::Key_Down);
       }},
      {"accessibility toggle", [](TUiRadioGroup&, QRadioButton* b) {
         DoAccessibleAction(b, QAccessibleActionInterface::toggleAction());
       }},
      {"code", [](TUiRadioGroup&, QRadioButton* b) { b->setChecked(true); }},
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
    f.group.OnChanging = [](TUiRadioGroup*, int, bool& allow) { allow = false; };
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
