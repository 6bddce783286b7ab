#pragma once
// What the main window needs of the font library editor while the editor's page is shown: the
// window forwards the editing keys to it through these operations. The editor form implements
// this; the main window creates it through a factory the first time its page is chosen.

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
  // Pen colour for the lines drawn with the keys: white (clear) or black (ink).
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

// Makes the editor with the given parent widget. The returned object is owned by the caller; the
// editor widget is a child of the parent.
using TFontEditorFactory = std::function<std::unique_ptr<TFontEditorKeys>(QWidget* parent)>;
