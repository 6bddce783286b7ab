#include "widgets/edEditor.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QRegularExpression>
#include <algorithm>

#include "platform/Prompts.h"
#include "widgets/UiCommon.h"

// ---- Mask engine ----

namespace {
bool IsAsciiDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }
}  // namespace

TedEditMask::TedEditMask(const QString& mask, QChar dateSeparator, QChar timeSeparator) {
  if (mask.isEmpty()) return;
  // Sections at the end: picture;save-literals;blank (an escaped ";" belongs to the picture).
  std::vector<int> separators;
  for (int i = 0; i < mask.size(); ++i) {
    if (mask.at(i) == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    if (mask.at(i) == QLatin1Char(';')) separators.push_back(i);
  }
  QString picture = mask;
  if (separators.size() >= 2) {
    const int a = separators[separators.size() - 2];
    const int b = separators.back();
    picture = mask.left(a);
    const QString save = mask.mid(a + 1, b - a - 1);
    FSaveLiterals = !(save.size() >= 1 && save.at(0) == QLatin1Char('0'));
    const QString blank = mask.mid(b + 1);
    if (!blank.isEmpty()) FBlank = blank.at(0);
  } else if (separators.size() == 1) {
    picture = mask.left(separators[0]);
    const QString save = mask.mid(separators[0] + 1);
    FSaveLiterals = !(save.size() >= 1 && save.at(0) == QLatin1Char('0'));
  }
  FMaskLength = int(picture.size());
  int caseMode = 0;
  for (int i = 0; i < picture.size(); ++i) {
    const QChar c = picture.at(i);
    Position p;
    p.caseMode = caseMode;
    switch (c.unicode()) {
      case '!':
        FRightAligned = true;
        continue;
      case '>':
        caseMode = 1;
        continue;
      case '<':
        if (i + 1 < picture.size() && picture.at(i + 1) == QLatin1Char('>')) {
          caseMode = 0;
          ++i;
        } else {
          caseMode = 2;
        }
        continue;
      case '\\':
        if (i + 1 >= picture.size()) continue;
        ++i;
        p.picture = picture.at(i);
        p.literal = true;
        break;
      case '/':
        p.picture = dateSeparator;
        p.literal = true;
        break;
      case ':':
        p.picture = timeSeparator;
        p.literal = true;
        break;
      case '0': case 'L': case 'A': case 'C':
        p.picture = c;
        p.required = true;
        break;
      case '9': case '#': case 'l': case 'a': case 'c':
        p.picture = c;
        break;
      default:
        p.picture = c;
        p.literal = true;
        break;
    }
    FPositions.push_back(p);
    FMaskPosOfText.push_back(i);
  }
}

bool TedEditMask::IsMaskLiteralAt(int textPos) const {
  return textPos >= 0 && textPos < EditPositions() && FPositions[size_t(textPos)].literal;
}

int TedEditMask::MaskPosToTextPos(int maskPos) const {
  int textPos = 0;
  while (textPos < EditPositions() && FMaskPosOfText[size_t(textPos)] < maskPos) ++textPos;
  return textPos;
}

int TedEditMask::TextPosToMaskPos(int textPos) const {
  if (textPos < 0) return 0;
  if (textPos >= EditPositions()) return FMaskLength;
  return FMaskPosOfText[size_t(textPos)];
}

int TedEditMask::NextEditPos(int textPos) const {
  for (int i = std::max(textPos, 0); i < EditPositions(); ++i)
    if (!FPositions[size_t(i)].literal) return i;
  return -1;
}

int TedEditMask::PrevEditPos(int textPos) const {
  for (int i = std::min(textPos, EditPositions() - 1); i >= 0; --i)
    if (!FPositions[size_t(i)].literal) return i;
  return -1;
}

std::optional<QChar> TedEditMask::CharFor(int textPos, QChar ch) const {
  if (textPos < 0 || textPos >= EditPositions()) return std::nullopt;
  const Position& p = FPositions[size_t(textPos)];
  if (p.literal) return ch == p.picture ? std::optional<QChar>(ch) : std::nullopt;
  bool ok = false;
  switch (p.picture.unicode()) {
    case '0': case '9': ok = IsAsciiDigit(ch); break;
    case '#':
      ok = IsAsciiDigit(ch) || ch == QLatin1Char(' ') || ch == QLatin1Char('+') || ch == QLatin1Char('-');
      break;
    case 'L': case 'l': ok = ch.isLetter(); break;
    case 'A': case 'a': ok = ch.isLetter() || IsAsciiDigit(ch); break;
    default: ok = true; break;  // 'C', 'c'
  }
  if (!ok) return std::nullopt;
  if (ch.isLetter()) {
    if (p.caseMode == 1) ch = ch.toUpper();
    if (p.caseMode == 2) ch = ch.toLower();
  }
  return ch;
}

QString TedEditMask::EmptyText() const {
  QString text;
  for (const Position& p : FPositions) text.append(p.literal ? p.picture : FBlank);
  return text;
}

QString TedEditMask::FitTextToMask(const QString& value, QChar fill) const {
  QString text(EditPositions(), fill);
  for (int i = 0; i < EditPositions(); ++i)
    if (FPositions[size_t(i)].literal) text[i] = FPositions[size_t(i)].picture;
  if (FRightAligned) {
    int v = int(value.size()) - 1;
    for (int i = EditPositions() - 1; i >= 0 && v >= 0; --i)
      if (!FPositions[size_t(i)].literal) text[i] = value.at(v--);
  } else {
    int v = 0;
    for (int i = 0; i < EditPositions() && v < value.size(); ++i)
      if (!FPositions[size_t(i)].literal) text[i] = value.at(v++);
  }
  return text;
}

QString TedEditMask::FitFieldToMask(const QString& editText) const {
  // The picture's literal characters are dropped and the rest laid into the edit positions.
  QString chars;
  for (QChar c : editText) {
    const bool literal = std::any_of(FPositions.begin(), FPositions.end(),
                                     [c](const Position& p) { return p.literal && p.picture == c; });
    if (!literal) chars.append(c);
  }
  return FitTextToMask(chars, FBlank);
}

QString TedEditMask::ValueOf(const QString& editText) const {
  QString value;
  for (int i = 0; i < std::min(EditPositions(), int(editText.size())); ++i)
    if (!FPositions[size_t(i)].literal) value.append(editText.at(i));
  if (FRightAligned) {
    int n = 0;
    while (n < value.size() && value.at(n) == FBlank) ++n;
    value.remove(0, n);
  } else {
    while (!value.isEmpty() && value.back() == FBlank) value.chop(1);
  }
  value.replace(FBlank, QLatin1Char(' '));
  if (FSaveLiterals) return FitTextToMask(value, QLatin1Char(' '));
  return value;
}

QString TedEditMask::EditTextFor(const QString& value) const {
  QString text;
  if (!FSaveLiterals) {
    QString chars = value;
    chars.replace(QLatin1Char(' '), FBlank);
    text = FitTextToMask(chars, FBlank);
  } else {
    text = EmptyText();
    for (int i = 0; i < EditPositions() && i < value.size(); ++i) {
      if (FPositions[size_t(i)].literal) continue;
      const QChar c = value.at(i);
      text[i] = c == QLatin1Char(' ') ? FBlank : c;
    }
  }
  // A character that its position refuses is left blank.
  for (int i = 0; i < EditPositions(); ++i) {
    if (FPositions[size_t(i)].literal || text[i] == FBlank) continue;
    const std::optional<QChar> c = CharFor(i, text[i]);
    text[i] = c ? *c : FBlank;
  }
  return text;
}

bool TedEditMask::ValueIsEmpty(const QString& editText) const {
  for (int i = 0; i < EditPositions(); ++i) {
    if (FPositions[size_t(i)].literal) continue;
    if (i < editText.size() && editText.at(i) != FBlank) return false;
  }
  return true;
}

int TedEditMask::FirstInvalidPos(const QString& editText, bool ignoreBlanks) const {
  for (int i = 0; i < EditPositions(); ++i) {
    const Position& p = FPositions[size_t(i)];
    if (p.literal || !p.required) continue;
    const QChar c = i < editText.size() ? editText.at(i) : FBlank;
    if (c == FBlank && !ignoreBlanks) return i;
    if (p.picture != QLatin1Char('C') && c == QLatin1Char(' ')) return i;
  }
  return -1;
}

TedEditMask::Edit TedEditMask::Type(const QString& editText, int selStart, int selLength,
                                    QChar ch) const {
  Edit edit{editText, selStart, false};
  if (edit.text.size() != EditPositions()) edit.text = FitFieldToMask(edit.text);
  if (selLength > 1) {
    // The selection is first cleared to blanks.
    edit = Clear(edit.text, selStart, selLength, false);
  }
  const int pos = NextEditPos(edit.caret);
  if (pos < 0) {
    edit.beep = true;
    return edit;
  }
  if (const std::optional<QChar> c = CharFor(pos, ch)) {
    edit.text[pos] = *c;
    const int next = NextEditPos(pos + 1);
    edit.caret = next < 0 ? EditPositions() : next;
    return edit;
  }
  // A separator typed where it is the next literal jumps past it.
  for (int i = pos + 1; i < EditPositions(); ++i) {
    if (!FPositions[size_t(i)].literal) continue;
    if (FPositions[size_t(i)].picture == ch) {
      edit.caret = i + 1;
      return edit;
    }
    break;
  }
  edit.beep = true;
  return edit;
}

TedEditMask::Edit TedEditMask::Clear(const QString& editText, int selStart, int selLength,
                                     bool backward) const {
  Edit edit{editText, selStart, false};
  if (edit.text.size() != EditPositions()) edit.text = FitFieldToMask(edit.text);
  if (selLength > 0) {
    for (int i = selStart; i < selStart + selLength && i < EditPositions(); ++i)
      if (!FPositions[size_t(i)].literal) edit.text[i] = FBlank;
    const int first = NextEditPos(selStart);
    edit.caret = first < 0 ? selStart : first;
    return edit;
  }
  const int pos = backward ? PrevEditPos(selStart - 1) : NextEditPos(selStart);
  if (pos < 0) return edit;
  edit.text[pos] = FBlank;
  edit.caret = backward ? pos : selStart;
  return edit;
}

TedEditMask::Edit TedEditMask::Paste(const QString& editText, int selStart, int selLength,
                                     const QString& pasted) const {
  Edit edit = selLength > 0 ? Clear(editText, selStart, selLength, false)
                            : Edit{editText, selStart, false};
  edit.caret = selStart;
  for (QChar ch : pasted) {
    const Edit typed = Type(edit.text, edit.caret, 0, ch);
    if (typed.beep) {
      edit.beep = true;
      break;
    }
    edit.text = typed.text;
    edit.caret = typed.caret;
  }
  return edit;
}

// ---- Text editor ----

namespace {
// Shows a chosen character for every character of a password field.
class HiddenCharStyle : public QProxyStyle {
 public:
  explicit HiddenCharStyle(QChar ch) : FChar(ch) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return FChar.unicode();
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  QChar FChar;
};

QString FirstLine(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? text : text.left(end);
}
}  // namespace

TedInplaceTextEdit::TedInplaceTextEdit(QWidget* parent) : TedInplaceEdit(parent) {
  setMaxLength(32767);
  connect(this, &QLineEdit::selectionChanged, this, [this] {
    if (OnSelectionChange) CallGuarded([this] { OnSelectionChange(this); });
  });
}

void TedInplaceTextEdit::SetCaseMode(TedCaseMode mode) {
  if (mode == FCaseMode) return;
  FCaseMode = mode;
  ApplyCaseMode();
}

void TedInplaceTextEdit::SetMaxLength(int length) {
  MarkStored(svsMaxLength);
  FMaxLength = std::max(length, 0);
  setMaxLength(FMaxLength == 0 ? 32767 : FMaxLength);
}

void TedInplaceTextEdit::SetHiddenChar(QChar ch) {
  if (ch == FHiddenChar) return;
  FHiddenChar = ch;
  if (ch.isNull()) {
    setEchoMode(QLineEdit::Normal);
    setStyle(nullptr);
  } else {
    auto* style = new HiddenCharStyle(ch);
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
  }
  update();
}

void TedInplaceTextEdit::SetReadOnly(bool readOnly) {
  TedInplaceEdit::SetReadOnly(readOnly);
}

int TedInplaceTextEdit::SelectionStart() const {
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TedInplaceTextEdit::SelectionLength() const {
  return hasSelectedText() ? int(selectedText().size()) : 0;
}

bool TedInplaceTextEdit::PasteAvailable() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard && !clipboard->text().isEmpty();
}

void TedInplaceTextEdit::CutText() {
  if (!CanEdit() || !FHiddenChar.isNull()) return;
  cut();
}

void TedInplaceTextEdit::CopyText() {
  if (!FHiddenChar.isNull()) return;
  copy();
}

void TedInplaceTextEdit::PasteText(bool selectionClipboard) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  InsertText(selectionClipboard ? TedInsertSource::MiddleButton : TedInsertSource::Menu,
             clipboard->text(selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard));
}

void TedInplaceTextEdit::DeleteSelected() {
  if (!CanEdit() || !hasSelectedText()) return;
  del();
}

QString TedInplaceTextEdit::CaseConverted(const QString& text) const {
  switch (FCaseMode) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    default: return text;
  }
}

void TedInplaceTextEdit::ApplyCaseMode() {
  if (FCaseMode == ecNormal || FApplyingCase) return;
  const QString converted = CaseConverted(text());
  if (converted == text()) return;
  FApplyingCase = true;
  const int start = SelectionStart();
  const int length = SelectionLength();
  const int cursor = cursorPosition();
  const bool modified = IsModified();
  setText(converted);
  if (length > 0)
    setSelection(cursor == start ? start + length : start, cursor == start ? -length : length);
  else
    setCursorPosition(cursor);
  MarkModified(modified);
  FApplyingCase = false;
}

void TedInplaceTextEdit::TextChanged() {
  if (FApplyingCase) return;
  ApplyCaseMode();
  TedInplaceEdit::TextChanged();
}

bool TedInplaceTextEdit::InsertText(TedInsertSource source, const QString& text) {
  if (text.isEmpty()) return false;
  const QString before = this->text();
  switch (source) {
    case TedInsertSource::Typing:
    case TedInsertSource::InputMethod:
      for (QChar ch : text) {
        if (ch.unicode() < 32) continue;
        KeyChar(ch);
        if (!ch.isNull()) InsertTypedChar(ch);
      }
      break;
    case TedInsertSource::Drop:
      if (RefusesDrops()) return false;
      PasteString(text);
      break;
    default:
      PasteString(text);
      break;
  }
  return this->text() != before;
}

void TedInplaceTextEdit::KeyChar(QChar& ch) {
  // An editor that cannot be modified swallows printable characters.
  if (!CanEdit()) {
    ch = QChar();
    return;
  }
  if (FCaseMode != ecNormal) ch = CaseConverted(QString(ch)).at(0);
}

void TedInplaceTextEdit::InsertTypedChar(QChar ch) { insert(QString(ch)); }

void TedInplaceTextEdit::PasteString(const QString& text) {
  // Cut, paste and clear reach the text only while the editor can be modified.
  if (!CanEdit()) return;
  const QString line = CaseConverted(FirstLine(text));
  if (line.isEmpty()) return;
  insert(line);
}

void TedInplaceTextEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard) InsertText(TedInsertSource::PasteKey, clipboard->text());
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    CutText();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    CopyText();
    event->accept();
    return;
  }
  const QString typed = event->text();
  const bool printable =
      !typed.isEmpty() &&
      std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() != 127; }) &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (printable && event->key() != Qt::Key_Escape) {
    InsertText(TedInsertSource::Typing, typed);
    event->accept();
    return;
  }
  TedInplaceEdit::keyPressEvent(event);
}

void TedInplaceTextEdit::focusInEvent(QFocusEvent* event) {
  TedInplaceEdit::focusInEvent(event);
  // Reaching the field by the keyboard (or from the program) selects all; a click does not.
  if (FAutoSelect && event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
    selectAll();
}

void TedInplaceTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (commit.isEmpty()) {
    TedInplaceEdit::inputMethodEvent(event);
    return;
  }
  // The composition goes on showing; the committed characters are typed ones.
  QInputMethodEvent composing(event->preeditString(), event->attributes());
  TedInplaceEdit::inputMethodEvent(&composing);
  InsertText(TedInsertSource::InputMethod, commit);
  event->accept();
}

void TedInplaceTextEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    // The selection clipboard comes in through the gate, not past it.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && clipboard->supportsSelection()) {
      setCursorPosition(cursorPositionAt(event->position().toPoint()));
      InsertText(TedInsertSource::MiddleButton, clipboard->text(QClipboard::Selection));
    }
    event->accept();
    return;
  }
  TedInplaceEdit::mouseReleaseEvent(event);
}

bool TedInplaceTextEdit::ParentHasPopupMenu() const {
  for (const QWidget* w = this; w; w = w->parentWidget()) {
    const Qt::ContextMenuPolicy policy = w->contextMenuPolicy();
    if (policy == Qt::CustomContextMenu || policy == Qt::ActionsContextMenu) return true;
    if (w->isWindow()) break;
  }
  return false;
}

QMenu* TedInplaceTextEdit::ContextMenu() {
  if (FMenu) return FMenu;
  FMenu = new QMenu(this);
  const QStringList& captions = TedEditorUnits::MenuCaptions();
  auto add = [this, &captions](int index, auto slot) {
    QAction* action = FMenu->addAction(captions.value(index));
    connect(action, &QAction::triggered, this, [this, slot] { CallGuarded([this, slot] { (this->*slot)(); }); });
  };
  add(0, &TedInplaceTextEdit::UndoEdit);
  add(1, &TedInplaceTextEdit::RedoEdit);
  FMenu->addSeparator();
  add(2, &TedInplaceTextEdit::CutText);
  add(3, &TedInplaceTextEdit::CopyText);
  QAction* paste = FMenu->addAction(captions.value(4));
  connect(paste, &QAction::triggered, this, [this] { CallGuarded([this] { PasteText(false); }); });
  add(5, &TedInplaceTextEdit::DeleteSelected);
  FMenu->addSeparator();
  add(6, &TedInplaceTextEdit::selectAll);
  return FMenu;
}

QAction* TedInplaceTextEdit::MenuAction(int index) {
  int n = 0;
  for (QAction* action : ContextMenu()->actions()) {
    if (action->isSeparator()) continue;
    if (n++ == index) return action;
  }
  return nullptr;
}

void TedInplaceTextEdit::UpdateContextMenu() {
  const bool selection = hasSelectedText();
  const bool hidden = !FHiddenChar.isNull();
  MenuAction(0)->setEnabled(UndoAvailable());
  MenuAction(1)->setEnabled(RedoAvailable());
  MenuAction(2)->setEnabled(selection && CanEdit() && !hidden);
  MenuAction(3)->setEnabled(selection && !hidden);
  MenuAction(4)->setEnabled(CanEdit() && PasteAvailable());
  MenuAction(5)->setEnabled(selection && CanEdit());
  MenuAction(6)->setEnabled(selectedText().size() != text().size());
}

void TedInplaceTextEdit::ShowContextMenu(const QPoint& pos) {
  UpdateContextMenu();
  ContextMenu()->popup(mapToGlobal(pos));
}

void TedInplaceTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  // A pop-up menu of the editor's window goes first.
  if (ParentHasPopupMenu()) {
    event->ignore();
    return;
  }
  QPoint pos = event->pos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // At the caret, within the editor's width.
    const QRect caret = cursorRect();
    pos = QPoint(std::clamp(caret.center().x(), 0, width() - 1), caret.bottom());
  } else if (!rect().contains(pos)) {
    event->ignore();
    return;
  }
  ShowContextMenu(pos);
  event->accept();
}

void TedInplaceTextEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (RefusesDrops() || !CanEdit() || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void TedInplaceTextEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (RefusesDrops() || !CanEdit() || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void TedInplaceTextEdit::dropEvent(QDropEvent* event) {
  if (RefusesDrops() || !CanEdit() || !event->mimeData()->hasText()) {
    event->ignore();
    return;
  }
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  InsertText(TedInsertSource::Drop, event->mimeData()->text());
  event->acceptProposedAction();
}

// ---- Masked editor ----

TedInplaceMaskEdit::TedInplaceMaskEdit(QWidget* parent) : TedInplaceTextEdit(parent) {}

void TedInplaceMaskEdit::SetInputMask(const QString& mask) {
  MarkStored(svsInputMask);
  if (mask == FInputMask) return;
  const int start = SelectionStart();
  const QString value = Text();
  FInputMask = mask;
  FMask = TedEditMask(mask);
  const bool modified = IsModified();
  if (IsMasked()) {
    setMaxLength(FMask.EditPositions());
    setText(FMask.EditTextFor(value));
  } else {
    setMaxLength(MaxLength() == 0 ? 32767 : MaxLength());
    setText(value);
  }
  MarkModified(modified);
  if (hasFocus()) {
    setCursorPosition(std::min(start, int(text().size())));
    CaretToEditPos();
  }
}

QString TedInplaceMaskEdit::Text() const {
  if (!IsMasked()) return text();
  return FMask.ValueOf(text());
}

void TedInplaceMaskEdit::SetText(const QString& value) {
  if (!IsMasked()) {
    setText(value);
    return;
  }
  setText(FMask.EditTextFor(value));
}

QString TedInplaceMaskEdit::ValueText() const {
  if (IsMasked() && FMask.ValueIsEmpty(text())) return QString();
  return Text();
}

void TedInplaceMaskEdit::CaretToEditPos() {
  if (!IsMasked() || hasSelectedText()) return;
  const int pos = FMask.NextEditPos(cursorPosition());
  if (pos >= 0) setCursorPosition(pos);
}

void TedInplaceMaskEdit::ApplyEdit(const TedEditMask::Edit& edit) {
  if (edit.text != text()) {
    FRefitting = true;
    setText(edit.text);
    MarkModified(true);
    FRefitting = false;
    TedInplaceTextEdit::TextChanged();
  }
  setCursorPosition(std::min(edit.caret, int(text().size())));
  if (edit.beep) platform::Prompts().Beep();
}

void TedInplaceMaskEdit::KeyChar(QChar& ch) {
  TedInplaceTextEdit::KeyChar(ch);
  if (!IsMasked() || ch.isNull()) return;
  ApplyEdit(FMask.Type(text(), SelectionStart(), SelectionLength(), ch));
  ch = QChar();
}

void TedInplaceMaskEdit::PasteString(const QString& pasted) {
  if (!IsMasked()) {
    TedInplaceTextEdit::PasteString(pasted);
    return;
  }
  if (!CanEdit()) return;
  ApplyEdit(FMask.Paste(text(), SelectionStart(), SelectionLength(), pasted));
  MarkModified(true);
  // A paste is checked at once.
  try {
    CheckInput();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    CallGuarded([&error] { std::rethrow_exception(error); });
  }
}

void TedInplaceMaskEdit::TextChanged() {
  if (FRefitting) return;
  if (IsMasked() && text().size() != FMask.EditPositions()) {
    // Text of another length is brought back to the picture and counts as a change.
    FRefitting = true;
    const int caret = cursorPosition();
    setText(FMask.FitFieldToMask(text()));
    MarkModified(true);
    setCursorPosition(std::min(caret, int(text().size())));
    FRefitting = false;
  }
  TedInplaceTextEdit::TextChanged();
  CaretToEditPos();
}

void TedInplaceMaskEdit::CheckInput() {
  if (IsMasked() && IsModified()) {
    const int bad = FMask.FirstInvalidPos(text(), FIgnoreBlanks);
    if (bad >= 0) {
      platform::Prompts().Beep();
      FReentering = true;
      setCursorPosition(bad);
      throw EedEditInvalidInput("Invalid input value.  Use escape key to abandon changes");
    }
    const QString fitted = FMask.FitFieldToMask(text());
    if (fitted != text()) {
      const bool modified = IsModified();
      setText(fitted);
      MarkModified(modified);
    }
  }
  TedInplaceTextEdit::CheckInput();
}

void TedInplaceMaskEdit::keyPressEvent(QKeyEvent* event) {
  if (!IsMasked()) {
    TedInplaceTextEdit::keyPressEvent(event);
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int start = SelectionStart();
  const int length = SelectionLength();
  switch (event->key()) {
    case Qt::Key_Escape:
      // While the masked text is modified the editor keeps Escape for itself.
      if (IsModified()) {
        RevertEdit();
        event->accept();
        return;
      }
      break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool right = event->key() == Qt::Key_Right;
      const int caret = cursorPosition();
      int target = right ? FMask.NextEditPos(caret + 1) : FMask.PrevEditPos(caret - 1);
      if (target < 0) target = right ? FMask.EditPositions() : caret;
      if (shift)
        cursorForward(true, target - caret);
      else
        setCursorPosition(target);
      event->accept();
      return;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
      const int target = event->key() == Qt::Key_Home ? FMask.FirstEditPos() : FMask.LastEditPos();
      if (target >= 0) setCursorPosition(target);
      event->accept();
      return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      event->accept();
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      if (CanEdit()) ApplyEdit(FMask.Clear(text(), start, length, event->key() == Qt::Key_Backspace));
      event->accept();
      return;
    default:
      break;
  }
  TedInplaceTextEdit::keyPressEvent(event);
}

void TedInplaceMaskEdit::focusInEvent(QFocusEvent* event) {
  if (FReentering) {
    // Back after a failed validation: no new activation.
    FReentering = false;
    QLineEdit::focusInEvent(event);
    return;
  }
  TedInplaceTextEdit::focusInEvent(event);
  CaretToEditPos();
}

void TedInplaceMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
  TedInplaceTextEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) CaretToEditPos();
}
