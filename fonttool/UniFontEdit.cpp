// The font editor's dot editing: cursor, pen, lines and blocks, storing a glyph, the clipboard,
// the glyph and font operations, and the undo ring.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include "fonttool/FifoBuffer.h"
#include "fonttool/UniFont.h"


namespace {

bool IsInk(QRgb pixel) { return (pixel & 0xFFFFFF) == 0; }

}  // namespace

// ---- Dots ----

bool TFrmMain::DotInk(int x, int y) const {
  return FEditBitmap.valid(x, y) && IsInk(FEditBitmap.pixel(x, y));
}

void TFrmMain::SetDotInk(int x, int y, bool ink) {
  if (!FEditBitmap.valid(x, y)) return;
  FEditBitmap.setPixel(x, y, ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  UpdateDot(x, y);
}

void TFrmMain::SetDot(int x, int y) { SetDotInk(x, y, !FPenWhite); }

void TFrmMain::ToggleDot(int x, int y) {
  if (!FEditBitmap.valid(x, y)) return;
  // White becomes black, anything else white.
  SetDotInk(x, y, (FEditBitmap.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF);
}

void TFrmMain::DrawLine(int x0, int y0, int x1, int y1) {
  for (const QPoint& dot : LinePoints(x0, y0, x1, y1)) SetDot(dot.x(), dot.y());
}

void TFrmMain::SetPenWhite(bool white) {
  if (white == FPenWhite) return;
  FPenWhite = white;
  const QPoint cursor = FSelection.Cursor();
  UpdateDot(cursor.x(), cursor.y());
  UpdateActions();
}

void TFrmMain::MoveCursor(int x, int y) {
  if (FEditBitmap.isNull()) return;
  const QPoint old = FSelection.Cursor();
  const QPoint dot = WrapDot(QPoint(x, y), GlyphWidth(), GlyphHeight());
  FSelection.SetCursor(dot);
  UpdateDot(old.x(), old.y());
  UpdateDot(dot.x(), dot.y());
  // An open block follows the cursor.
  if (FSelection.Active()) UpdateGrid();
  ShowGridStatus();
}

void TFrmMain::DrawTo(int x, int y) {
  if (FEditBitmap.isNull()) return;
  const QPoint from = FSelection.Cursor();
  DrawLine(from.x(), from.y(), x, y);
  MoveCursor(x, y);
  StoreGlyph(FCurrent);
}

void TFrmMain::BlockCommand(int code) {
  const QPoint c = FSelection.Cursor();
  const int last = GlyphWidth() - 1;
  const int bottom = GlyphHeight() - 1;
  auto span = [this](QPoint start, QPoint end) {
    FSelection.MarkStart(start);
    FSelection.MarkEnd(end);
  };
  switch (code) {
    case 0: FSelection.MarkStart(c); break;
    case 1: FSelection.MarkEnd(c); break;
    case 2: span(QPoint(0, c.y()), QPoint(last, c.y())); break;
    case 3: span(QPoint(c.x(), 0), QPoint(c.x(), bottom)); break;
    case 4: span(QPoint(0, c.y()), QPoint(last, bottom)); break;
    case 5: span(QPoint(c.x(), 0), QPoint(last, bottom)); break;
    case -1: FSelection.Clear(); break;
    default: return;
  }
  UpdateGrid();
  UpdateActions();
}

void TFrmMain::FillBlock(bool white) {
  if (FEditBitmap.isNull()) return;
  const bool pen = FPenWhite;
  FPenWhite = white;
  if (FSelection.Active()) {
    for (int x = FSelection.Left(); x <= FSelection.Right(); ++x)
      DrawLine(x, FSelection.Top(), x, FSelection.Bottom());
  } else {
    SetDot(FSelection.Cursor().x(), FSelection.Cursor().y());
  }
  FPenWhite = pen;
  StoreGlyph(FCurrent);
}

void TFrmMain::BlockLine(bool white) {
  if (FEditBitmap.isNull() || !FSelection.Active()) return;
  const QPoint start = FSelection.StartPoint();
  const QPoint end = FSelection.EndPoint().x() >= 0 ? FSelection.EndPoint() : FSelection.Cursor();
  const bool pen = FPenWhite;
  FPenWhite = white;
  DrawLine(start.x(), start.y(), end.x(), end.y());
  FPenWhite = pen;
  StoreGlyph(FCurrent);
}

// ---- Storing a glyph ----

std::int64_t TFrmMain::CurrentOffset() const {
  return GlyphOffset(FCurrent, FSettings.Start, FPage.ZoneSize, GlyphBytes());
}

bool TFrmMain::WholeGlyphInside(std::int64_t offset) const {
  return offset >= 0 && offset + GlyphBytes() <= FDocument.size();
}

void TFrmMain::StoreGlyph(int n) {
  if (FEditBitmap.isNull() || n < 0 || n >= FPage.Count) return;
  const int w = GlyphWidth();
  const int h = GlyphHeight();
  const int g = GlyphBytes();
  const QPoint origin = GlyphOrigin(n);
  {
    QPainter painter(&FPageBitmap);
    painter.drawImage(QRect(origin, QSize(w, h)), FEditBitmap);
  }
  UpdateGlyphCell(n);
  TFifoBuffer buffer(g);
  buffer.PackCanvas(FPageBitmap, w, origin.y(), origin.x(), h);
  // Only a glyph inside the document is written, and only a write is recorded.
  const std::int64_t offset = GlyphOffset(n, FSettings.Start, FPage.ZoneSize, g);
  if (offset < 0 || offset >= FDocument.size()) return;
  Snapshot(offset, g);
  FDocument.replace(offset, g, reinterpret_cast<const char*>(buffer.Data()), g);
  UpdateActions();
}

// ---- Clipboard ----

void TFrmMain::actCopyExecute() {
  if (!FSelection.Active() || FEditBitmap.isNull()) return;
  FSelection.CopyFromCanvas(FEditBitmap);
  QApplication::clipboard()->setImage(FSelection.Picture());
}

void TFrmMain::PasteDots(const QImage& picture, bool fullWidth, bool fullHeight) {
  const QImage mono = picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  const QPoint cursor = FSelection.Cursor();
  bool changed = false;
  for (int j = 0; j < mono.height(); ++j) {
    for (int i = 0; i < mono.width(); ++i) {
      const int x = fullWidth ? i : cursor.x() + i;
      const int y = fullHeight ? j : cursor.y() + j;
      if (!FEditBitmap.valid(x, y)) continue;
      const bool ink = qGray(mono.pixel(i, j)) < 128;
      if (ink == DotInk(x, y)) continue;
      SetDotInk(x, y, ink);
      changed = true;
    }
  }
  if (changed) StoreGlyph(FCurrent);
}

void TFrmMain::actPaseExecute() {
  if (FEditBitmap.isNull() || FSelection.Cursor().x() < 0) return;
  const QImage picture = QApplication::clipboard()->image();
  if (picture.isNull()) return;
  PasteDots(picture, false, false);
}

void TFrmMain::actPaseSeltionExecute() {
  if (FEditBitmap.isNull() || !FSelection.Active() || FSelection.Cursor().x() < 0) return;
  FSelection.CopyFromCanvas(FEditBitmap);
  PasteDots(FSelection.Picture(), FSelection.BlockWidth() == GlyphWidth(),
            FSelection.BlockHeight() == GlyphHeight());
}

void TFrmMain::PopupCopy() {
  if (!FEditBitmap.isNull()) QApplication::clipboard()->setImage(FEditBitmap);
}

void TFrmMain::PopupPaste() {
  if (FEditBitmap.isNull()) return;
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (!clip || !clip->hasImage()) return;
  const QImage picture = QApplication::clipboard()->image();
  if (picture.isNull()) return;
  // The picture, stretched to the glyph, becomes the glyph.
  FEditBitmap = picture.convertToFormat(QImage::Format_RGB32)
                    .scaled(GlyphWidth(), GlyphHeight(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  StoreGlyph(FCurrent);
  UpdateGrid();
}

// ---- Glyph and font operations ----

void TFrmMain::ShiftGlyph(int code) {
  if (FEditBitmap.isNull()) return;
  const int w = GlyphWidth();
  const int h = GlyphHeight();
  TFifoBuffer dots;
  dots.CanvasToPixels(FEditBitmap, w, h);
  switch (code) {
    case 0: dots.ShiftDown(w, h); break;
    case 1: dots.ShiftUp(w, h); break;
    case 2: dots.ShiftLeft(w, h); break;
    case 3: dots.ShiftRight(w, h); break;
    default: return;
  }
  dots.PixelsToCanvas(FEditBitmap, w, h);
  UpdateGrid();
  StoreGlyph(FCurrent);
}

void TFrmMain::ShiftAllGlyphs(int code) {
  if (FDocument.isEmpty() || code < 0 || code > 3) return;
  const int w = GlyphWidth();
  const int h = GlyphHeight();
  const int g = GlyphBytes();
  if (g <= 0) return;
  SnapshotAll();
  const int glyphs = static_cast<int>(FDocument.size() / g);
  QByteArray result(std::int64_t(glyphs) * g, '\0');
  TFifoBuffer dots;
  for (int k = 0; k < glyphs; ++k) {
    dots.BitsToPixels(reinterpret_cast<const std::uint8_t*>(FDocument.constData()) + std::int64_t(k) * g, w, h);
    switch (code) {
      case 0: dots.ShiftDown(w, h); break;
      case 1: dots.ShiftUp(w, h); break;
      case 2: dots.ShiftLeft(w, h); break;
      default: dots.ShiftRight(w, h); break;
    }
    dots.PixelsToBits(reinterpret_cast<std::uint8_t*>(result.data()) + std::int64_t(k) * g, w, h);
  }
  FDocument = result;
  ShowNewPage();
}

void TFrmMain::ResizeAllGlyphs(int oldUnit, int newUnit, int newHeight, int newWidth) {
  if (FDocument.isEmpty() || oldUnit <= 0 || newUnit < 0 || newHeight < 1 || newWidth < 1) return;
  SnapshotAll();
  FSettings.Format.Width = newWidth;
  FSettings.Format.Height = newHeight;
  // Every unit keeps its first bytes, cut or followed by zero bytes; a trailing part unit too.
  const std::int64_t units = (FDocument.size() + oldUnit - 1) / oldUnit;
  QByteArray result(units * newUnit, '\0');
  for (std::int64_t u = 0; u < units; ++u) {
    const std::int64_t from = u * oldUnit;
    const std::int64_t count = std::min<std::int64_t>({oldUnit, newUnit, FDocument.size() - from});
    std::copy_n(FDocument.constData() + from, count, result.data() + u * newUnit);
  }
  FDocument = result;
  ShowNewPage();
}

void TFrmMain::ResizeBy(int dw, int dh) {
  const int w = GlyphWidth();
  const int h = GlyphHeight();
  const int g = GlyphBytes();
  if (dh > 0) ResizeAllGlyphs(g, g + RowBytes(w), h + 1, w);
  if (dh < 0 && h > 1) ResizeAllGlyphs(g, g - RowBytes(w), h - 1, w);
  if (dw > 0) ResizeAllGlyphs(RowBytes(w), RowBytes(w + 1), h, w + 1);
  if (dw < 0 && w > 1) ResizeAllGlyphs(RowBytes(w), RowBytes(w - 1), h, w - 1);
}

void TFrmMain::ClearGlyph() {
  const std::int64_t offset = CurrentOffset();
  if (FDocument.isEmpty() || !WholeGlyphInside(offset)) return;
  ForgetUndo();
  FDocument.replace(offset, GlyphBytes(), QByteArray(GlyphBytes(), '\0'));
  ShowNewPage();
}

void TFrmMain::InsertBlankGlyph() {
  const std::int64_t offset = CurrentOffset();
  if (FDocument.isEmpty() || !WholeGlyphInside(offset)) return;
  ForgetUndo();
  FDocument.insert(offset, QByteArray(GlyphBytes(), '\0'));
  ShowNewPage();
}

void TFrmMain::DeleteGlyph() {
  const std::int64_t offset = CurrentOffset();
  if (FDocument.isEmpty() || !WholeGlyphInside(offset)) return;
  ForgetUndo();
  FDocument.remove(offset, GlyphBytes());
  ShowNewPage();
}

// ---- Undo ring ----

void TFrmMain::ForgetUndo() {
  FUndo.Clear();
  FUndoNames.clear();
  UpdateActions();
}

bool TFrmMain::UndoPush(const QByteArray& record) {
  const bool pushed = FUndo.Push(record);
  if (pushed) {
    // A name whose record the new one overwrote must never come back with another record.
    std::erase_if(FUndoNames, [this](const TUndoName& name) { return !FUndo.Reachable(name.End); });
  } else {
    // A change that cannot be recorded makes every older record useless.
    FUndo.Clear();
    FUndoNames.clear();
  }
  UpdateActions();
  return pushed;
}

void TFrmMain::SnapshotAllAndRename(const QString& newName) {
  const QString previous = FCurrentFile;
  const int before = FUndo.Head();
  SnapshotAll();
  if (FUndo.Head() != before && FUndo.Reachable(FUndo.Head())) FUndoNames.push_back({FUndo.Head(), previous});
  SetCurrentFile(newName);
}

bool TFrmMain::Snapshot(std::int64_t offset, int length) {
  if (length < 0 || length > TUndoRing::kMaxRecord - kUndoHeaderSize) {
    ForgetUndo();
    return false;
  }
  TUndoRecord record;
  record.Offset = offset;
  record.Width = GlyphWidth();
  record.Height = GlyphHeight();
  record.Data = FDocument.mid(offset < 0 ? 0 : offset, length);
  record.Data.append(QByteArray(length - record.Data.size(), '\0'));
  return UndoPush(EncodeUndoRecord(record));
}

void TFrmMain::SnapshotAll() {
  if (FDocument.isEmpty()) return;
  if (FDocument.size() > TUndoRing::kMaxRecord) {
    ForgetUndo();
    return;
  }
  Snapshot(-1, static_cast<int>(FDocument.size()));
}

bool TFrmMain::UndoPop() {
  if (UndoTopSize() <= 0) return false;
  // Undoing an open (or a generated font) names the file of the document it brings back, so that
  // a save cannot write the old document over the file just opened.
  if (!FUndoNames.empty() && FUndoNames.back().End == FUndo.Head()) {
    SetCurrentFile(FUndoNames.back().Name);
    FUndoNames.pop_back();
  }
  const std::optional<QByteArray> bytes = FUndo.Pop();
  const std::optional<TUndoRecord> record = bytes ? DecodeUndoRecord(*bytes) : std::nullopt;
  UpdateActions();
  if (!record) return false;
  FSettings.Format.Width = record->Width;
  FSettings.Format.Height = record->Height;
  if (record->Offset < 0) {
    FDocument = record->Data;
  } else {
    const std::int64_t end = record->Offset + record->Data.size();
    if (FDocument.size() < end) FDocument.resize(end, '\0');
    FDocument.replace(record->Offset, record->Data.size(), record->Data);
  }
  return true;
}

void TFrmMain::actUndoExecute() {
  if (!UndoPop()) return;
  ShowNewPage();
}

// ---- The editor as the main window sees it ----

namespace {

class TFrmMainKeys : public TFontEditorKeys {
 public:
  TFrmMainKeys(TFrmMain* form, bool owner) : form_(form), owner_(owner) {}
  ~TFrmMainKeys() override {
    if (owner_) delete form_.data();
  }
  TFrmMain* Form() const { return form_.data(); }

  QWidget* EditorWidget() override { return form_; }
  void ApplyLanguage() override { form_->ApplyLanguage(); }
  bool CancelFlag() const override { return form_->CancelFlag(); }
  void SetCancelFlag(bool cancel) override { form_->SetCancelFlag(cancel); }
  void LogText(const QString& text, int kind) override { form_->LogText(text, kind); }
  QSize BitmapSize() const override { return form_->EditBitmap().size(); }
  bool DotEditMode() const override { return form_->Focus() == TFrmMain::faGrid; }
  QPoint DotCursor() const override { return form_->DotCursor(); }
  int CurrentGlyph() const override { return form_->CurrentGlyph(); }
  bool PenWhite() const override { return form_->PenWhite(); }
  void SetPenWhite(bool white) override { form_->SetPenWhite(white); }
  void FrameCurrentBlock(int mode) override { form_->FrameCurrentBlock(mode); }
  void BlockCommand(int code) override { form_->BlockCommand(code); }
  void ToggleDot(int x, int y) override { form_->ToggleDot(x, y); }
  void StoreGlyph(int glyph) override { form_->StoreGlyph(glyph); }
  void MoveCursor(int x, int y) override { form_->MoveCursor(x, y); }
  void DrawTo(int x, int y) override { form_->DrawTo(x, y); }
  void MoveGlyphCursor(int key) override { form_->MoveGlyphCursor(key); }
  void actPriorPageExecute() override { form_->actPriorPageExecute(); }
  void actNextPageExecute() override { form_->actNextPageExecute(); }
  void actSelBlackExecute() override { form_->actSelBlackExecute(); }
  void actSelClearExecute() override { form_->actSelClearExecute(); }

 private:
  QPointer<TFrmMain> form_;
  bool owner_;
};

}  // namespace

bool TFrmMain::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  TFrmMainKeys keys(this, false);
  const bool used = FontEditorKeyDown(keys, key, shift);
  if (used) UpdateActions();
  return used;
}

std::unique_ptr<TFontEditorKeys> MakeFontEditor(QWidget* parent, std::function<TFontEditorCaptions()> captions,
                                                TFontDownloadHost* host) {
  auto* form = new TFrmMain(parent);
  form->Captions = std::move(captions);
  form->SetDownloadHost(host);
  return std::make_unique<TFrmMainKeys>(form, true);
}

TFrmMain* FontEditorForm(TFontEditorKeys* editor) {
  auto* keys = dynamic_cast<TFrmMainKeys*>(editor);
  return keys ? keys->Form() : nullptr;
}
