// Numeric entry field: the numeric rules under a locale with "," as its decimal separator, the
// value formats, the one gate of every paste path, the focus lifecycle and a value refused on
// leaving the field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "tests/support/ScriptedPrompter.h"
#include "widgets/edEditLib.h"

namespace {

// A locale with "," for decimals and "." for thousands, its currency after the number.
TedFormatSettings CommaLocale() {
  TedFormatSettings s;
  s.DecimalSeparator = QLatin1Char(',');
  s.ThousandSeparator = QLatin1Char('.');
  s.CurrencyString = QStringLiteral("€");
  s.CurrencyDecimals = 2;
  s.CurrencyFormat = 3;
  return s;
}

class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetFormatSettings(CommaLocale()); }
  void TearDown() override { ResetFormatSettings(); }
  ScopedScriptedPrompter prompter_;

 private:
  TedFormatSettings previous_;
};

int Beeps(ScopedScriptedPrompter& p) { return p->Count(ScriptedPrompter::Kind::Beep); }

using NumericRules = CommaLocaleTest;

TEST_F(NumericRules, TypedKeysKeepTheTextANumber) {
  struct Row {
    double max, min;
    int places;
    const char* format;
    const char* before;
    int selStart, selLength;
    char key;
    const char* after;  // the text after the key (the same text: refused with a beep)
    double value;       // Value afterwards
    const char* shown;  // what the inactive field shows
  };
  const Row rows[] = {
      // A lone minus is accepted although it is no number: Value reads the lower limit.
      {255, 1, 0, "0", "", 0, 0, '-', "-", 1, "0"},
      {255, 0, 0, "0", "12", 2, 0, ',', "12,", 12, "12"},
      {255, 0, 0, "0", "12", 2, 0, '.', "12,", 12, "12"},  // "." becomes the decimal separator
      {255, 0, 0, "0", "12,", 3, 0, '5', "12,", 12, "12"},  // no decimals allowed
      {255, 0, 0, "0", "12", 2, 0, 'a', "12", 12, "12"},
      {255, 0, 0, "0", "12", 1, 0, '+', "12", 12, "12"},    // a sign inside the digits
      {255, 0, 0, "0", "300", 0, 3, '7', "7", 7, "7"},      // over the selection
      {255, 0, 0, "0", "300", 3, 0, '1', "3001", 3001, "3001"},  // clamped only on leaving
      {0, 0, 2, "#,##0.00", "1234,5", 6, 0, '6', "1234,56", 1234.56, "1.234,56 €"},
      {0, 0, 2, "#,##0.00", "1234,56", 7, 0, '7', "1234,56", 1234.56, "1.234,56 €"},
      {0, 0, 2, "#,##0.00", "1234,56", 4, 3, '9', "12349", 12349, "12.349,00 €"},
      {0, 0, 2, "0", "1", 1, 0, 'E', "1E", 1, "1"},
      {0, 0, 2, "0", "1E", 2, 0, '5', "1E5", 100000, "100000"},
      {0, 0, 2, "0", "2,5", 3, 0, 'e', "2,5e", 2.5, "3"},  // shown rounded half away from zero
      {0, 0, 2, "", "1,5", 3, 0, '0', "1,50", 1.5, "1,50"},  // no format: the raw text
  };
  for (const Row& r : rows) {
    TedCurrencyEdit edit;
    edit.SetMaxValue(r.max);
    edit.SetMinValue(r.min);
    edit.SetDecimalPlaces(r.places);
    QString format = QString::fromUtf8(r.format);
    // The table's currency rows show the locale's symbol after the number.
    if (format.contains(QLatin1Char('#'))) format += QStringLiteral(" €");
    edit.SetDisplayFormat(format);
    edit.setText(QString::fromUtf8(r.before));
    edit.setSelection(r.selStart, r.selLength);
    if (r.selLength == 0) edit.setCursorPosition(r.selStart);
    const int beepsBefore = Beeps(prompter_);
    QTest::keyClick(&edit, r.key);
    const QString where = QStringLiteral("%1 + %2").arg(QString::fromUtf8(r.before)).arg(QChar(r.key));
    EXPECT_EQ(edit.text(), QString::fromUtf8(r.after)) << where.toStdString();
    const bool refused = QString::fromUtf8(r.after) == QString::fromUtf8(r.before);
    EXPECT_EQ(Beeps(prompter_) - beepsBefore, refused ? 1 : 0) << where.toStdString();
    EXPECT_DOUBLE_EQ(edit.Value(), r.value) << where.toStdString();
    QString shown;
    edit.InactiveText(shown);
    EXPECT_EQ(shown, QString::fromUtf8(r.shown)) << where.toStdString();
  }
}

TEST_F(NumericRules, ValueIsClampedUnlessTheLimitsAreEqualAndWrittenInTheGeneralFormat) {
  struct Row {
    double max, min, set;
    const char* text;
  };
  const Row rows[] = {
      {0, 0, 70000, "70000"},  // the port field: no limits
      {255, 0, 300, "255"},
      {255, 0, -5, "0"},
      {6, 2, 0, "2"},
      {0, 0, 0.5, "0,5"},
      {0, 0, 0.00001, "0,00001"},
      {0, 0, 0.000001, "1E-6"},
      {0, 0, -1.25, "-1,25"},
      {0, 0, 1e20, "1E20"},
      {0, 0, 123456789012345.0, "123456789012345"},
      {0, 0, 1234567890123456.0, "1,23456789012346E15"},
      {0, 0, 0.1 + 0.2, "0,3"},
  };
  for (const Row& r : rows) {
    TedCurrencyEdit edit;
    edit.SetMaxValue(r.max);
    edit.SetMinValue(r.min);
    edit.SetValue(r.set);
    EXPECT_EQ(edit.text(), QString::fromUtf8(r.text)) << r.set;
  }
}

TEST_F(NumericRules, TextBecomesANumberWithTheLocaleSeparators) {
  const TedFormatSettings s = CommaLocale();
  struct Row {
    const char* text;
    std::optional<double> parsed;  // thousands separators removed
    std::optional<double> strict;  // the paste check's conversion
  };
  const Row rows[] = {
      {"1.234", 1234, std::nullopt}, {" 12 ", 12, 12},           {"1,5", 1.5, 1.5},
      {",5", 0.5, 0.5},              {"+3", 3, 3},               {"-2E3", -2000, -2000},
      {"1E", 1, 1},                  {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},   {"abc", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt}, {"1e-400", std::nullopt, std::nullopt},
      {"1e-320", 1e-320, 1e-320},     {"0e-999", 0, 0},             {"1,2,3", std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    const QString text = QString::fromUtf8(r.text);
    const std::optional<double> parsed = ParseNumberText(text, s);
    const std::optional<double> strict = TextToNumber(text, s.DecimalSeparator);
    EXPECT_EQ(parsed.has_value(), r.parsed.has_value()) << r.text;
    if (parsed && r.parsed) {
      EXPECT_DOUBLE_EQ(*parsed, *r.parsed) << r.text;
    }
    EXPECT_EQ(strict.has_value(), r.strict.has_value()) << r.text;
    if (strict && r.strict) { EXPECT_DOUBLE_EQ(*strict, *r.strict) << r.text; }
  }
}

TEST_F(NumericRules, DisplayPicturesAndTheCurrencyFormat) {
  const TedFormatSettings s = CommaLocale();
  struct Row {
    const char* picture;
    double value;
    const char* shown;
  };
  const Row rows[] = {
      {"0", 12.5, "13"},         {"0", 2.5, "3"},          {"0", -2.5, "-3"},
      {"0", -0.4, "0"},          {"000", 7, "007"},        {"#", 0, ""},
      {"0.##", 5, "5"},          {"0.##", 5.126, "5,13"},  {"0.00", 0.005, "0,01"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},           {"'x'0\"y\"", 7, "x7y"},
      {"0;(0)", -4, "(4)"},      {"0;(0);'zero'", 0, "zero"}, {"0;(0);'zero'", 0.2, "zero"},
      {",0.00 €;-,0.00 €", -1234.5, "-1.234,50 €"},          {"0.0", 9.96, "10,0"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(FormatFloatPicture(r.value, QString::fromUtf8(r.picture), s), QString::fromUtf8(r.shown))
        << r.picture << " " << r.value;

  EXPECT_EQ(LocaleCurrencyFormat(s), QStringLiteral(",0.00 €;-,0.00 €"));
  TedFormatSettings kr = s;
  kr.CurrencyString = QStringLiteral("kr.");
  kr.CurrencyDecimals = 0;
  kr.CurrencyFormat = 0;
  EXPECT_EQ(LocaleCurrencyFormat(kr), QStringLiteral("kr'.',0.;-kr'.',0."));
  kr.CurrencyString.clear();
  EXPECT_EQ(LocaleCurrencyFormat(kr), QStringLiteral(",0.;-,0."));
  // A new field shows the locale's currency picture while inactive.
  TedCurrencyEdit edit;
  EXPECT_EQ(edit.DisplayFormat(), LocaleCurrencyFormat(s));
  edit.setText(QStringLiteral("1.234,5"));
  QString shown;
  edit.InactiveText(shown);
  EXPECT_EQ(shown, QStringLiteral("1.234,50 €"));
}

TEST_F(NumericRules, LimitsStoredBitsAndTheModifiedFlag) {
  TedCurrencyEdit edit;
  EXPECT_EQ(edit.StoredValues(), 0);
  edit.SetMaxValue(255);
  EXPECT_EQ(edit.text(), "0");  // the limit re-applied the empty value
  edit.SetMinValue(300);  // above the upper limit: lowered to it, and equal limits mean none
  EXPECT_EQ(edit.MinValue(), 255);
  EXPECT_EQ(edit.text(), "0");
  edit.SetValueRange(6, 2);
  EXPECT_EQ(edit.text(), "2");
  edit.SetDisplayFormat(QStringLiteral("0"));
  EXPECT_EQ(edit.StoredValues(), svsMaxValue | svsMinValue | svsDisplayFormat);
  EXPECT_EQ(edit.StoredValuesByte(), 48);
  edit.SetStoredValuesByte(1);
  EXPECT_EQ(edit.StoredValues(), svsAlignment | svsDisplayFormat);

  // Writing the value leaves the Modified flag, and leaves equal text alone.
  edit.setModified(true);
  edit.SetValue(3);
  EXPECT_TRUE(edit.isModified());
  edit.setModified(false);
  int changes = 0;
  edit.OnChange = [&changes](QObject*) { ++changes; };
  edit.SetValue(3);
  EXPECT_EQ(changes, 0);
  edit.SetValue(4);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(edit.isModified());
  edit.setText(QStringLiteral("letters"));
  EXPECT_EQ(edit.Value(), 2);  // text that is no number reads as the lower limit
}

// A window with a numeric field (limits 0..255) and a plain line edit after it.
class FieldWindow : public CommaLocaleTest {
 protected:
  void SetUp() override {
    CommaLocaleTest::SetUp();
    field = new TedCurrencyEdit(&window);
    field->SetDecimalPlaces(0);
    field->SetDisplayFormat(QStringLiteral("0"));
    field->SetMaxValue(255);
    other = new QLineEdit(&window);
    other->move(0, 40);
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void Leave() {
    other->setFocus();
    QApplication::processEvents();
  }
  void Enter() {
    field->setFocus();
    QApplication::processEvents();
  }
  QWidget window;
  TedCurrencyEdit* field = nullptr;
  QLineEdit* other = nullptr;
};

using NumericPaste = FieldWindow;

TEST_F(NumericPaste, EveryPastePathGoesThroughTheOneGate) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  Enter();
  field->setText(QStringLiteral("5"));
  field->setCursorPosition(1);
  field->setModified(false);

  // A paste that leaves no number is undone: the text and the Modified flag come back.
  clipboard->setText(QStringLiteral("1a"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), "5");
  EXPECT_FALSE(field->isModified());
  EXPECT_EQ(field->selectedText(), "5");  // all text selected
  field->setCursorPosition(1);
  QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(field->text(), "5");
  field->setCursorPosition(1);
  field->UpdateContextMenu();
  field->MenuAction(4)->trigger();
  EXPECT_EQ(field->text(), "5");

  // Numbers go in, from each path.
  field->setCursorPosition(1);
  clipboard->setText(QStringLiteral("1"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
  field->MenuAction(4)->trigger();
  EXPECT_EQ(field->text(), "5111");
  EXPECT_TRUE(field->isModified());

  // Input-method commits are typed characters: the letter is refused with a beep.
  const int beeps = Beeps(prompter_);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("2x"));
  QApplication::sendEvent(field, &commit);
  EXPECT_EQ(field->text(), "51112");
  EXPECT_EQ(Beeps(prompter_) - beeps, 1);

  // Nothing can be dropped into the field.
  QMimeData mime;
  mime.setText(QStringLiteral("9"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drop);
  EXPECT_EQ(field->text(), "51112");

  // The middle button pastes the selection clipboard through the gate, or nothing.
  if (clipboard->supportsSelection()) clipboard->setText(QStringLiteral("zz"), QClipboard::Selection);
  QTest::mouseClick(field, Qt::MiddleButton, {}, QPoint(5, 5));
  EXPECT_EQ(field->text(), "51112");

  // The paste guard keeps the Modified flag of a typed entry, so leaving still clamps it.
  clipboard->setText(QStringLiteral("abc"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(field->isModified());
  Leave();
  EXPECT_EQ(field->text(), "255");
}

TEST_F(NumericPaste, AReadOnlyFieldTakesNoTextAndOffersNoEditing) {
  field->SetReadOnly(true);
  EXPECT_TRUE(field->ReadOnly());
  field->setText(QStringLiteral("12"));
  Enter();
  field->selectAll();
  QTest::keyClicks(field, "34");
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), "12");
  field->UpdateContextMenu();
  EXPECT_FALSE(field->MenuAction(2)->isEnabled());  // Cut
  EXPECT_TRUE(field->MenuAction(3)->isEnabled());   // Copy
  EXPECT_FALSE(field->MenuAction(4)->isEnabled());  // Paste
  EXPECT_FALSE(field->MenuAction(5)->isEnabled());  // Delete
  EXPECT_FALSE(field->MenuAction(6)->isEnabled());  // Select All: all is selected
}

using NumericFocus = FieldWindow;

TEST_F(NumericFocus, TabSelectsAllAClickDoesNotEscapeRestores) {
  field->setText(QStringLiteral("123"));
  // Into the field by the keyboard: all its text is selected and it becomes active.
  other->setFocus();
  QWidget::setTabOrder(other, field);
  QTest::keyClick(other, Qt::Key_Tab);
  ASSERT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText(), "123");
  EXPECT_TRUE(field->Active());
  Leave();
  EXPECT_FALSE(field->Active());

  // By a click: nothing selected.
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, 5));
  ASSERT_TRUE(field->hasFocus());
  EXPECT_TRUE(field->selectedText().isEmpty());

  // Typing, then Escape: the text from the moment the field got the focus, not modified.
  field->selectAll();
  QTest::keyClicks(field, "45");
  EXPECT_EQ(field->text(), "45");
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), "123");
  EXPECT_FALSE(field->isModified());
  Leave();
  EXPECT_EQ(field->text(), "123");
}

TEST_F(NumericFocus, LeavingCorrectsTheEntryButTheOwnMenuDoesNot) {
  Enter();
  field->selectAll();
  QTest::keyClicks(field, "300");
  // The field's own context menu takes the focus for a while: no clamping, still active.
  field->ShowContextMenu(QPoint(5, 5));
  QMenu* menu = field->ContextMenu();
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(field->text(), "300");
  EXPECT_TRUE(field->Active());
  menu->close();
  QApplication::processEvents();
  // The offscreen platform does not give the activation back to the window by itself.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Enter();
  Leave();
  EXPECT_EQ(field->text(), "255");
  EXPECT_FALSE(field->Active());

  // An empty entry becomes 0; with a lower limit, the limit.
  Enter();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  Leave();
  EXPECT_EQ(field->text(), "0");
  field->SetMinValue(2);
  Enter();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  Leave();
  EXPECT_EQ(field->text(), "2");
}

TEST_F(NumericFocus, ARefusedValueBeepsShowsItsTextAndTakesTheFocusBackOnce) {
  auto refuse = [](const char* text) {
    return [text](QObject*, QString& error, bool& accept) {
      error = QString::fromUtf8(text);
      accept = false;
    };
  };
  field->OnValidate = refuse("first refuses");
  // A second refusing field with a change of its own: the two must not pass the focus back and
  // forth, each refusing the other's leaving.
  auto* second = new TedCurrencyEdit(&window);
  second->move(0, 70);
  second->show();
  second->OnValidate = refuse("second refuses");
  second->setText(QStringLiteral("7"));
  second->setModified(true);

  Enter();
  QTest::keyClicks(field, "9");
  second->setFocus();  // leaving the first field: refused
  QTest::qWait(50);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(prompter_->MessageTexts(), QStringList{"first refuses"});
  EXPECT_EQ(Beeps(prompter_), 1);
  EXPECT_EQ(field->text(), "9");
  EXPECT_TRUE(field->Active());
  EXPECT_EQ(second->text(), "7");

  // Escape gives up the entry; the field can then be left.
  QTest::keyClick(field, Qt::Key_Escape);
  Leave();
  EXPECT_EQ(prompter_->MessageTexts().size(), 1);
  EXPECT_TRUE(other->hasFocus());
}

TEST(NumericFieldShape, StartsAt121By21AndTakesItsHeightFromTheFont) {
  TedCurrencyEdit edit;
  EXPECT_EQ(edit.width(), 121);
  EXPECT_EQ(edit.AutoHeight(), QFontMetrics(edit.font()).height() + 8);
  EXPECT_EQ(edit.height(), edit.AutoHeight());
  QFont big = edit.font();
  big.setPixelSize(30);
  edit.setFont(big);
  EXPECT_EQ(edit.height(), QFontMetrics(big).height() + 8);
  edit.Style().SetShadow(true);
  EXPECT_EQ(edit.height(), QFontMetrics(big).height() + 10);
  EXPECT_EQ(edit.sizeHint().height(), edit.height());
}

}  // namespace
