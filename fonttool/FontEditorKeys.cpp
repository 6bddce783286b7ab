#include "fonttool/FontEditorKeys.h"

#include "fonttool/FontTexts.h"

bool FontEditorKeyDown(TFontEditorKeys& editor, int key, Qt::KeyboardModifiers shift) {
  bool used = false;
  if (key == Qt::Key_Escape) {
    if (!editor.CancelFlag()) editor.LogText(FontTexts::UserCancelled, 3);
    editor.SetCancelFlag(true);
    used = true;
  }
  const QSize size = editor.BitmapSize();
  if (size.width() <= 0 || size.height() <= 0) return used;

  const bool ctrl = shift & Qt::ControlModifier;
  const bool keypad = shift & Qt::KeypadModifier;
  const int last = size.width() - 1;
  const int bottom = size.height() - 1;
  const QPoint at = editor.DotCursor();
  const int x = at.x();
  const int y = at.y();
  // Numeric-pad plus and minus page in both focus areas.
  auto keypadPage = [&]() {
    if (!keypad) return used;
    if (key == Qt::Key_Plus)
      editor.actNextPageExecute();
    else
      editor.actPriorPageExecute();
    return true;
  };

  if (!editor.DotEditMode()) {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter: editor.FrameCurrentBlock(-2); return true;
      case Qt::Key_PageUp: editor.actPriorPageExecute(); return true;
      case Qt::Key_PageDown: editor.actNextPageExecute(); return true;
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_Left:
      case Qt::Key_Up:
      case Qt::Key_Right:
      case Qt::Key_Down: editor.MoveGlyphCursor(key); return true;
      case Qt::Key_Plus:
      case Qt::Key_Minus: return keypadPage();
      default: return used;
    }
  }

  if (ctrl) {
    // A line drawn with the keys: white with Alt, else black, for this key only.
    auto line = [&](int tx, int ty) {
      const bool pen = editor.PenWhite();
      editor.SetPenWhite(shift & Qt::AltModifier);
      editor.DrawTo(tx, ty);
      editor.SetPenWhite(pen);
      return true;
    };
    switch (key) {
      case Qt::Key_Escape: editor.BlockCommand(-1); return true;
      case Qt::Key_PageUp: return line(x, 0);
      case Qt::Key_PageDown: return line(x, bottom);
      case Qt::Key_Home: return line(0, y);
      case Qt::Key_End: return line(last, y);
      case Qt::Key_Left: return line(x - 1, y);
      case Qt::Key_Up: return line(x, y - 1);
      case Qt::Key_Right: return line(x + 1, y);
      case Qt::Key_Down: return line(x, y + 1);
      default: return used;
    }
  }

  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: editor.FrameCurrentBlock(-2); return true;
    case Qt::Key_Escape: editor.BlockCommand(-1); return true;
    case Qt::Key_Space:
      editor.ToggleDot(x, y);
      editor.StoreGlyph(editor.CurrentGlyph());
      return true;
    case Qt::Key_PageUp: editor.MoveCursor(x, 0); return true;
    case Qt::Key_PageDown: editor.MoveCursor(x, bottom); return true;
    case Qt::Key_Home: editor.MoveCursor(0, y); return true;
    case Qt::Key_End: editor.MoveCursor(last, y); return true;
    case Qt::Key_Left: editor.MoveCursor(x - 1, y); return true;
    case Qt::Key_Up: editor.MoveCursor(x, y - 1); return true;
    case Qt::Key_Right: editor.MoveCursor(x + 1, y); return true;
    case Qt::Key_Down: editor.MoveCursor(x, y + 1); return true;
    case Qt::Key_Insert: editor.actSelBlackExecute(); return true;
    case Qt::Key_Delete: editor.actSelClearExecute(); return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus: return keypadPage();
    default: return used;
  }
}
