// Numeric entry field: number parsing, limits, typing rules, correction on leaving the field.
#include <gtest/gtest.h>

#include <QTest>

#include "widgets/edEditLib.h"

namespace {

TEST(NumericField, ParsesNumbersAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"48", 48},        {" 12 ", 12},      {"-3", -3},        {"1,234", 1234},
      {"0.5", 0.5},      {"1E3", 1000},     {"2e-2", 0.02},    {"", std::nullopt},
      {"-", std::nullopt}, {"abc", std::nullopt}, {"0x10", std::nullopt}, {"1e400", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = TedCurrencyEdit::ParseNumberText(QString::fromUtf8(c.text), '.', ',');
    EXPECT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
    if (parsed && c.value) {
      EXPECT_DOUBLE_EQ(*parsed, *c.value) << c.text;
    }
  }
}

TEST(NumericField, FormatsShortestText) {
  EXPECT_EQ(TedCurrencyEdit::FormatValue(48, '.'), "48");
  EXPECT_EQ(TedCurrencyEdit::FormatValue(0.5, ','), "0,5");
  EXPECT_EQ(TedCurrencyEdit::FormatValue(0, '.'), "0");
  EXPECT_EQ(TedCurrencyEdit::FormatValue(123456789012345.0, '.'), "123456789012345");
}

TEST(NumericField, ValueIsClampedUnlessTheLimitsAreEqual) {
  TedCurrencyEdit edit;
  edit.SetValue(70000);  // limits 0 and 0: no clamping
  EXPECT_EQ(edit.text(), "70000");
  edit.SetMaxValue(255);
  EXPECT_EQ(edit.text(), "255");  // the limit re-applies the value
  edit.SetValue(300);
  EXPECT_EQ(edit.text(), "255");
  edit.SetMinValue(1);
  edit.setText("letters");
  EXPECT_EQ(edit.Value(), 1);  // text that is no number reads as the lower limit
  edit.setText("");
  EXPECT_EQ(edit.Value(), 0);
}

TEST(NumericField, SettingTheValueLeavesTheModifiedFlag) {
  TedCurrencyEdit edit;
  edit.setModified(false);
  edit.SetValue(5);
  EXPECT_FALSE(edit.isModified());
  edit.setModified(true);
  edit.SetValue(6);
  EXPECT_TRUE(edit.isModified());
}

TEST(NumericField, TypingKeepsTheTextANumber) {
  TedCurrencyEdit edit;
  edit.SetDecimalPlaces(0);
  struct Case {
    const char* before;
    char typed;
    bool accepted;
  };
  const Case cases[] = {
      {"", '-', true},  {"", '5', true},   {"5", '.', true},  {"5.", '1', false},
      {"12", 'a', false}, {"", 'E', false}, {"1", 'e', true},  {"1-", '2', false},
  };
  for (const Case& c : cases) {
    const QString before = QString::fromUtf8(c.before);
    EXPECT_EQ(edit.AcceptsChar(QChar(c.typed), before, int(before.size()), 0), c.accepted)
        << c.before << " + " << c.typed;
  }
  edit.SetDecimalPlaces(2);
  EXPECT_TRUE(edit.AcceptsChar('1', "5.2", 3, 0));
  EXPECT_FALSE(edit.AcceptsChar('1', "5.21", 4, 0));
}

TEST(NumericField, LeavingTheFieldCorrectsTheEntry) {
  QWidget window;
  auto* edit = new TedCurrencyEdit(&window);
  auto* other = new QLineEdit(&window);
  edit->SetDecimalPlaces(0);
  edit->SetMaxValue(255);
  window.show();
  QApplication::setActiveWindow(&window);
  EXPECT_EQ(edit->text(), "0");  // the limit re-applied the empty value
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, "3x00");  // the x is refused
  EXPECT_EQ(edit->text(), "300");
  other->setFocus();
  EXPECT_EQ(edit->text(), "255");
  edit->setFocus();
  edit->clear();
  QTest::keyClick(edit, Qt::Key_Backspace);
  other->setFocus();
  EXPECT_EQ(edit->text(), "0");
}

}  // namespace
