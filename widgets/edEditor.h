#pragma once
// The single-line text editor of the editor family and its edit mask.
//
// TedInplaceTextEdit: clipboard, undo and redo, character case, a password character, a length
// limit and its own context menu. Every way text can arrive goes through one gate (InsertText):
// typed keys and input-method commits character by character through the character handling
// (KeyChar, which the derived editors refine), and pasted text (Ctrl+V, Shift+Insert, the menu,
// the middle button, a drop) through PasteString. Nothing can be dropped into an editor that
// answers drops with no effect (the numeric fields).
//
// TedEditMask is the mask engine on its own: the picture language, typing, clearing, pasting and
// validation on an edit text. It is not Qt's input mask (whose digit characters mean the
// opposite). TedInplaceMaskEdit applies it; without a mask its text passes through unchanged.

#include <QChar>
#include <QString>
#include <optional>

#include "widgets/edContainer.h"

class QMenu;
class QAction;

// ---- Mask engine ----

class TedEditMask {
 public:
  struct Position {
    QChar picture;      // the picture character ('0', '9', '#', 'L', ...), or the literal itself
    bool literal = false;
    bool required = false;
    int caseMode = 0;   // 0 none, 1 upper, 2 lower
  };
  // The result of an edit on the edit text.
  struct Edit {
    QString text;
    int caret = 0;
    bool beep = false;
  };

  TedEditMask() = default;
  // `dateSeparator` and `timeSeparator` stand in for "/" and ":" in the picture.
  explicit TedEditMask(const QString& mask, QChar dateSeparator = QLatin1Char('/'),
                       QChar timeSeparator = QLatin1Char(':'));

  bool IsEmpty() const { return FPositions.empty(); }
  // Characters of the edit text (literals included).
  int EditPositions() const { return int(FPositions.size()); }
  const Position& At(int textPos) const { return FPositions[size_t(textPos)]; }
  bool SavesLiterals() const { return FSaveLiterals; }
  QChar BlankChar() const { return FBlank; }
  bool RightAligned() const { return FRightAligned; }

  bool IsMaskLiteralAt(int textPos) const;
  // Picture position (directives counted) to text position and back.
  int MaskPosToTextPos(int maskPos) const;
  int TextPosToMaskPos(int textPos) const;
  // The first edit position at or after / at or before textPos (-1: none).
  int NextEditPos(int textPos) const;
  int PrevEditPos(int textPos) const;
  int FirstEditPos() const { return NextEditPos(0); }
  int LastEditPos() const { return PrevEditPos(EditPositions() - 1); }

  // The character a position takes for ch (case converted), or nothing when it refuses ch.
  std::optional<QChar> CharFor(int textPos, QChar ch) const;
  // The edit text of an empty field: literals and blanks.
  QString EmptyText() const;
  // The characters of `value` laid into the edit positions (from the right with "!"), the
  // literals inserted, empty positions filled with `fill`.
  QString FitTextToMask(const QString& value, QChar fill) const;
  // An edit text of any length brought back to the picture (its edit characters kept in order).
  QString FitFieldToMask(const QString& editText) const;
  // The value of an edit text: literals removed, blanks trimmed (leading ones with "!", trailing
  // ones otherwise), then, when the mask saves literals, refitted to the picture.
  QString ValueOf(const QString& editText) const;
  // The edit text for a value: padded to the mask, or laid over the picture when it saves literals.
  QString EditTextFor(const QString& value) const;
  // Every edit position holds the blank.
  bool ValueIsEmpty(const QString& editText) const;
  // The first required position without a character (-1: none). Blanks count as missing unless
  // ignoreBlanks; spaces count as missing except at "C" positions.
  int FirstInvalidPos(const QString& editText, bool ignoreBlanks) const;

  // A typed character over the selection.
  Edit Type(const QString& editText, int selStart, int selLength, QChar ch) const;
  // Backspace (backward) or Delete over the selection or at the caret: positions become blanks.
  Edit Clear(const QString& editText, int selStart, int selLength, bool backward) const;
  // Pasted text fitted in from the selection start, each character as if typed.
  Edit Paste(const QString& editText, int selStart, int selLength, const QString& pasted) const;

 private:
  std::vector<Position> FPositions;
  std::vector<int> FMaskPosOfText;  // picture index of each text position
  int FMaskLength = 0;
  bool FSaveLiterals = true;
  QChar FBlank = QLatin1Char('_');
  bool FRightAligned = false;
};

// ---- Text editor ----

enum TedCaseMode { ecNormal, ecUpperCase, ecLowerCase };
enum class TedInsertSource { Typing, PasteKey, Menu, InputMethod, MiddleButton, Drop };

class TedInplaceTextEdit : public TedInplaceEdit {
  Q_OBJECT
 public:
  explicit TedInplaceTextEdit(QWidget* parent = nullptr);

  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }
  TedCaseMode CaseMode() const { return FCaseMode; }
  void SetCaseMode(TedCaseMode mode);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool hide) { FHideSelection = hide; }
  int MaxLength() const { return FMaxLength; }
  // 0 means no limit (32,767 characters).
  virtual void SetMaxLength(int length);
  QChar HiddenChar() const { return FHiddenChar; }
  void SetHiddenChar(QChar ch);
  void SetReadOnly(bool readOnly) override;

  // Selection and clipboard.
  int SelectionStart() const;
  int SelectionLength() const;
  QString SelectedText() const { return selectedText(); }
  void SelectRange(int start, int length) { setSelection(start, length); }
  void UndoEdit() { undo(); }
  void RedoEdit() { redo(); }
  bool UndoAvailable() const { return isUndoAvailable(); }
  bool RedoAvailable() const { return isRedoAvailable(); }
  bool PasteAvailable() const;
  void CutText();
  void CopyText();
  // Pastes the clipboard (or the selection clipboard) through the gate.
  void PasteText(bool selectionClipboard = false);
  void DeleteSelected();
  // Case conversion of the whole text, keeping the selection and the Modified flag.
  void ApplyCaseMode();

  // The one gate of every insertion. Answers false when nothing was inserted.
  bool InsertText(TedInsertSource source, const QString& text);
  // Drops are answered with no effect (numeric fields), or accepted as a paste.
  virtual bool RefusesDrops() const { return false; }

  // The context menu (made on first use) with its items enabled for the current state; the
  // numbering of the actions: Undo, Redo, Cut, Copy, Paste, Delete, Select All.
  QMenu* ContextMenu();
  QAction* MenuAction(int index);
  void UpdateContextMenu();
  // Opens the context menu at a point of the editor (as a right click there does).
  void ShowContextMenu(const QPoint& pos);

  TNotifyEvent OnSelectionChange;

 protected:
  // The character handling of one typed character; set ch to a null QChar to cancel it.
  virtual void KeyChar(QChar& ch);
  // What a typed character that survived the handling does to the text.
  virtual void InsertTypedChar(QChar ch);
  // The paste handler: text from any of the paste paths.
  virtual void PasteString(const QString& text);
  // The text as the character case makes it.
  QString CaseConverted(const QString& text) const;

  void TextChanged() override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool ParentHasPopupMenu() const;

  bool FAutoSelect = true;
  TedCaseMode FCaseMode = ecNormal;
  bool FHideSelection = true;
  int FMaxLength = 0;
  QChar FHiddenChar;
  bool FApplyingCase = false;
  QMenu* FMenu = nullptr;
};

// ---- Masked editor ----

class TedInplaceMaskEdit : public TedInplaceTextEdit {
  Q_OBJECT
 public:
  explicit TedInplaceMaskEdit(QWidget* parent = nullptr);

  QString InputMask() const { return FInputMask; }
  void SetInputMask(const QString& mask);
  bool IsMasked() const { return !FMask.IsEmpty(); }
  const TedEditMask& Mask() const { return FMask; }
  bool IgnoreBlanks() const { return FIgnoreBlanks; }
  void SetIgnoreBlanks(bool ignore) { FIgnoreBlanks = ignore; }

  // The text the program reads and writes: without a mask, the control's text unchanged.
  QString Text() const;
  void SetText(const QString& text);
  // Empty while every edit position is blank, else Text().
  QString ValueText() const;

  void CheckInput() override;

 protected:
  void KeyChar(QChar& ch) override;
  void PasteString(const QString& text) override;
  void TextChanged() override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyEdit(const TedEditMask::Edit& edit);
  void CaretToEditPos();

  QString FInputMask;
  TedEditMask FMask;
  bool FIgnoreBlanks = false;
  bool FReentering = false;
  bool FRefitting = false;
};
