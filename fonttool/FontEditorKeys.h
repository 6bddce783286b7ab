#pragma once
// What the main window needs of the font library editor while the editor's page is shown: the
// window forwards the editing keys to it through these operations. The editor form implements
// this; the main window creates it through a factory the first time its page is chosen.

#include <Qt>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

class TFontEditorKeys {
 public:
  virtual ~TFontEditorKeys() = default;

  // The editor form (placed into the main window's font page).
  virtual QWidget* EditorWidget() = 0;
  // Sets the editor's button captions from the language texts.
  virtual void ApplyLanguage() = 0;

  // The cancel flag that running editor operations test.
  virtual bool CancelFlag() const = 0;
  virtual void SetCancelFlag(bool cancel) = 0;
  virtual void LogText(const QString& text, int kind) = 0;

  // Size of the edit bitmap (the current glyph); empty when there is none.
  virtual QSize BitmapSize() const = 0;
  virtual bool DotEditMode() const = 0;
  virtual QPoint DotCursor() const = 0;
  virtual int CurrentGlyph() const = 0;
  // Pen colour for the lines drawn with the keys: white (clear) or black (ink). A line drawn
  // with a key puts the pen back afterwards.
  virtual bool PenWhite() const { return false; }
  virtual void SetPenWhite(bool white) = 0;

  virtual void FrameCurrentBlock(int mode) = 0;
  virtual void BlockCommand(int code) = 0;
  virtual void ToggleDot(int x, int y) = 0;
  virtual void StoreGlyph(int glyph) = 0;
  virtual void MoveCursor(int x, int y) = 0;
  virtual void DrawTo(int x, int y) = 0;
  // The glyph cursor on the page; key is the Qt key code of Home, End or an arrow.
  virtual void MoveGlyphCursor(int key) = 0;
  virtual void actPriorPageExecute() = 0;
  virtual void actNextPageExecute() = 0;
  virtual void actSelBlackExecute() = 0;
  virtual void actSelClearExecute() = 0;
};

// The editor's keys: Esc sets the cancel flag (logging "用户取消了操作" the first time); with an
// edit bitmap, Enter toggles the focus between page and grid, and the other keys page, move the
// glyph cursor (page focused) or move the dot cursor, toggle dots, draw lines and fill or clear
// the block (grid focused). Returns whether the key was used. The main window forwards the keys
// of the editor's page here, the editor itself the keys that reach it directly.
bool FontEditorKeyDown(TFontEditorKeys& editor, int key, Qt::KeyboardModifiers shift);

// Makes the editor with the given parent widget. The returned object is owned by the caller; the
// editor widget is a child of the parent.
using TFontEditorFactory = std::function<std::unique_ptr<TFontEditorKeys>(QWidget* parent)>;
