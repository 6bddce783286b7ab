// The edit mask on its own: the picture language, typing, clearing, pasting, validation and the
// value of an edit text; then a masked editor refusing an incomplete entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/support/ScriptedPrompter.h"
#include "widgets/edEditor.h"

namespace {

TEST(EditMask, PicturesSectionsAndCharacterKinds) {
  struct Row {
    const char* mask;
    const char* empty;  // the edit text of an empty field
    bool savesLiterals;
    char blank;
    bool rightAligned;
  };
  const Row rows[] = {
      {"(000)000-0000;0;_", "(___)___-____", false, '_', false},
      {"!999;1; ", "   ", true, ' ', true},
      {">LL<ll<>cc", "______", true, '_', false},
      {"\\A00;0;*", "A**", false, '*', false},
      {"00/00 00:00", "__.__ __-__", true, '_', false},  // the locale's separators
      {"a\\;9", "_;_", true, '_', false},                 // an escaped ";" is a literal
  };
  for (const Row& r : rows) {
    const TedEditMask mask(QString::fromUtf8(r.mask), QLatin1Char('.'), QLatin1Char('-'));
    EXPECT_EQ(mask.EmptyText(), QString::fromUtf8(r.empty)) << r.mask;
    EXPECT_EQ(mask.EditPositions(), int(strlen(r.empty))) << r.mask;
    EXPECT_EQ(mask.SavesLiterals(), r.savesLiterals) << r.mask;
    EXPECT_EQ(mask.BlankChar(), QLatin1Char(r.blank)) << r.mask;
    EXPECT_EQ(mask.RightAligned(), r.rightAligned) << r.mask;
  }

  struct CharRow {
    const char* mask;
    int pos;
    char typed;
    char stored;  // 0: refused
  };
  const CharRow chars[] = {
      {"0", 0, '5', '5'}, {"0", 0, 'a', 0},   {"9", 0, ' ', 0},   {"#", 0, ' ', ' '},
      {"#", 0, '-', '-'}, {"#", 0, '+', '+'}, {"#", 0, 'x', 0},   {"L", 0, 'q', 'q'},
      {"l", 0, '3', 0},   {"A", 0, '3', '3'}, {"a", 0, '%', 0},   {"C", 0, '%', '%'},
      {">L", 0, 'q', 'Q'}, {"<L", 0, 'Q', 'q'}, {"><>L", 0, 'q', 'q'}, {">C", 0, '1', '1'},
      {"\\0", 0, '0', '0'}, {"\\0", 0, '1', 0},
  };
  for (const CharRow& c : chars) {
    const std::optional<QChar> got = TedEditMask(QString::fromUtf8(c.mask)).CharFor(c.pos, QLatin1Char(c.typed));
    EXPECT_EQ(got.has_value(), c.stored != 0) << c.mask << " " << c.typed;
    if (got && c.stored) {
      EXPECT_EQ(*got, QLatin1Char(c.stored)) << c.mask << " " << c.typed;
    }
  }

  // Directives take no text position.
  const TedEditMask cased(QStringLiteral(">00<0"));
  EXPECT_EQ(cased.MaskPosToTextPos(1), 0);
  EXPECT_EQ(cased.MaskPosToTextPos(4), 2);
  EXPECT_EQ(cased.TextPosToMaskPos(2), 4);
  const TedEditMask phone(QStringLiteral("(000)000-0000;0;_"));
  EXPECT_TRUE(phone.IsMaskLiteralAt(0));
  EXPECT_FALSE(phone.IsMaskLiteralAt(1));
  EXPECT_TRUE(phone.IsMaskLiteralAt(8));
  EXPECT_EQ(phone.FirstEditPos(), 1);
  EXPECT_EQ(phone.LastEditPos(), 12);
}

TEST(EditMask, TypingClearingAndPastingOnTheEditText) {
  const TedEditMask phone(QStringLiteral("(000)000-0000;0;_"));
  enum Op { Type, Backspace, Delete, Paste };
  struct Row {
    const char* before;
    int selStart, selLength;
    Op op;
    const char* input;
    const char* after;
    int caret;
    bool beep;
  };
  const Row rows[] = {
      {"(___)___-____", 0, 0, Type, "5", "(5__)___-____", 2, false},  // the caret skips "("
      {"(12_)___-____", 3, 0, Type, "3", "(123)___-____", 5, false},  // and ")"
      {"(12_)___-____", 3, 0, Type, ")", "(12_)___-____", 5, false},  // a separator jumps past it
      {"(12_)___-____", 3, 0, Type, "x", "(12_)___-____", 3, true},
      {"(123)456-7890", 1, 3, Type, "9", "(9__)456-7890", 2, false},  // the selection first clears
      {"(123)456-7890", 13, 0, Type, "1", "(123)456-7890", 13, true},  // no room left
      {"(123)456-7890", 5, 0, Backspace, "", "(12_)456-7890", 3, false},
      {"(123)456-7890", 4, 0, Delete, "", "(123)_56-7890", 4, false},
      {"(123)456-7890", 2, 5, Delete, "", "(1__)__6-7890", 2, false},  // literals stay
      {"(___)___-____", 1, 0, Paste, "5551234", "(555)123-4___", 10, false},
      // "-" is refused at an edit position but is the next literal: the rest goes on after it.
      {"(___)___-____", 1, 0, Paste, "555-1x", "(555)___-1___", 10, true},
  };
  for (const Row& r : rows) {
    TedEditMask::Edit edit;
    const QString before = QString::fromUtf8(r.before);
    switch (r.op) {
      case Type: edit = phone.Type(before, r.selStart, r.selLength, QLatin1Char(r.input[0])); break;
      case Backspace: edit = phone.Clear(before, r.selStart, r.selLength, true); break;
      case Delete: edit = phone.Clear(before, r.selStart, r.selLength, false); break;
      case Paste: edit = phone.Paste(before, r.selStart, r.selLength, QString::fromUtf8(r.input)); break;
    }
    EXPECT_EQ(edit.text, QString::fromUtf8(r.after)) << r.before << " " << r.op << " " << r.input;
    EXPECT_EQ(edit.caret, r.caret) << r.before << " " << r.op << " " << r.input;
    EXPECT_EQ(edit.beep, r.beep) << r.before << " " << r.op << " " << r.input;
  }
}

TEST(EditMask, ValuesValidationAndFitting) {
  const TedEditMask phone(QStringLiteral("(000)000-0000;0;_"));
  EXPECT_EQ(phone.ValueOf(QStringLiteral("(555)123-4___")), "5551234");
  EXPECT_EQ(phone.EditTextFor(QStringLiteral("5551234")), "(555)123-4___");
  EXPECT_TRUE(phone.ValueIsEmpty(phone.EmptyText()));
  EXPECT_FALSE(phone.ValueIsEmpty(QStringLiteral("(5__)___-____")));
  // Text of another length is brought back to the picture.
  EXPECT_EQ(phone.FitFieldToMask(QStringLiteral("(55)")), "(55_)___-____");

  const TedEditMask saved(QStringLiteral("(000)000;1;_"));
  EXPECT_EQ(saved.ValueOf(QStringLiteral("(55_)___")), "(55 )   ");
  EXPECT_EQ(saved.EditTextFor(QStringLiteral("(55 )1")), "(55_)1__");

  const TedEditMask right(QStringLiteral("!999;0;_"));
  EXPECT_EQ(right.EditTextFor(QStringLiteral("7")), "__7");
  EXPECT_EQ(right.ValueOf(QStringLiteral("__7")), "7");

  struct Row {
    const char* mask;
    const char* text;
    bool ignoreBlanks;
    int invalid;
  };
  const Row rows[] = {
      {"000;0;_", "___", false, 0},  {"000;0;_", "5__", false, 1},  {"000;0;_", "5__", true, -1},
      {"000;0;_", "5 7", true, 1},   {"CCC;0;_", "a c", false, -1}, {"999;0;_", "___", false, -1},
      {"(000);0;_", "(123)", false, -1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TedEditMask(QString::fromUtf8(r.mask)).FirstInvalidPos(QString::fromUtf8(r.text), r.ignoreBlanks),
              r.invalid)
        << r.mask << " " << r.text;
}

TEST(MaskedEditor, WithoutAMaskTheTextPassesThroughAndAnIncompleteEntryIsRefused) {
  ScopedScriptedPrompter prompter;
  QWidget window;
  auto* edit = new TedInplaceMaskEdit(&window);
  auto* other = new QLineEdit(&window);
  other->move(0, 40);
  edit->setText(QStringLiteral(" 12,5 x"));
  EXPECT_EQ(edit->Text(), " 12,5 x");
  edit->SetText(QStringLiteral("abc"));
  EXPECT_EQ(edit->text(), "abc");

  edit->SetInputMask(QStringLiteral("000;0;_"));
  EXPECT_EQ(edit->text(), "___");
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  edit->setCursorPosition(0);
  QTest::keyClick(edit, '1');
  EXPECT_EQ(edit->text(), "1__");
  EXPECT_EQ(edit->Text(), "1");
  other->setFocus();
  QTest::qWait(20);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->cursorPosition(), 1);
  EXPECT_EQ(prompter->MessageTexts(),
            QStringList{"Invalid input value.  Use escape key to abandon changes"});
  EXPECT_EQ(prompter->Count(ScriptedPrompter::Kind::Beep), 1);
  QTest::keyClicks(edit, "23");
  EXPECT_EQ(edit->text(), "123");
  other->setFocus();
  QTest::qWait(20);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(prompter->MessageTexts().size(), 1);
}

}  // namespace
