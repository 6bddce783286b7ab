#pragma once
// The font library editor: one font file as its document, shown page by page (up to 256 glyphs),
// the current glyph magnified in an edit grid for dot editing, the glyph files of the font data
// folder in a list, and its settings in "font.ini". It sits inside the main window's font page;
// the main window reaches it through TFontEditorKeys (MakeFontEditor).
//
// The document holds plain glyphs (FontFile.h): glyph k at k x G. The page bitmap has one pixel
// per dot; the edit bitmap is the current glyph's W x H cell of it. Every dot change is written
// back with StoreGlyph, which records the old bytes in the undo ring first.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fonttool/BitmapSelection.h"
#include "fonttool/FontDownloadHost.h"
#include "fonttool/FontEditorKeys.h"
#include "fonttool/FontGeometry.h"
#include "fonttool/FontSettings.h"
#include "fonttool/UndoRing.h"

class QAction;
class QMenu;
class QPainter;

namespace Ui {
class FrmMain;
}

// The seven button captions of the editor, from the main window's language texts.
struct TFontEditorCaptions {
  QString Save, SaveAs, Undo, Format, Open, Create, Download;
};

class TFrmMain : public QWidget {
  Q_OBJECT

 public:
  enum TFocusArea { faPage, faGrid };

  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  // Where ApplyLanguage takes the button captions from (none: they stay as they are).
  std::function<TFontEditorCaptions()> Captions;
  void ApplyLanguage();

  // ---- Document, settings and page ----
  const QByteArray& Document() const { return FDocument; }
  TFontSettings& Settings() { return FSettings; }
  const TFontSettings& Settings() const { return FSettings; }
  // "font.ini" is written when the editor is destroyed only after this (the format dialog and the
  // generator call it when confirmed).
  void MarkSettingsChanged() { FSettingsChanged = true; }
  bool SettingsChanged() const { return FSettingsChanged; }
  int GlyphWidth() const { return FSettings.Format.Width; }
  int GlyphHeight() const { return FSettings.Format.Height; }
  int GlyphBytes() const { return GlyphSize(FSettings.Format); }
  const TPageLayout& Page() const { return FPage; }
  const QImage& PageBitmap() const { return FPageBitmap; }
  const QImage& EditBitmap() const { return FEditBitmap; }
  int CurrentGlyph() const { return FCurrent; }
  QPoint DotCursor() const { return FSelection.Cursor(); }
  const TBitmapSelection& Selection() const { return FSelection; }
  TFocusArea Focus() const { return FFocus; }
  bool PenWhite() const { return FPenWhite; }
  void SetPenWhite(bool white);
  QString CurrentFile() const { return FCurrentFile; }
  void SetCurrentFile(const QString& name);
  bool CancelFlag() const { return FCancel; }
  void SetCancelFlag(bool cancel) { FCancel = cancel; }
  // The log sink of the editor's operations: the messages go nowhere.
  void LogText(const QString& text, int kind) {}

  // Records the whole document as an undo record (nothing for an empty document; the ring is
  // emptied when the document is too large to record).
  void SnapshotAll();
  // Takes a new document: page rebuilt, glyph 0 current, dot cursor (0, 0), repainted.
  void ShowNewDocument(const QByteArray& document);
  // The generator's result: no current file, the old document recorded, the result shown.
  void AdoptGeneratedFont(const QByteArray& glyphs);
  // Rebuilds the page, selects the current glyph and repaints (after a format change).
  void RefreshPage();

  void LoadSettings();
  void SaveSettings();
  void FillFontList();
  void BuildPage();
  void SelectGlyph(int n);
  QPoint GlyphOrigin(int n) const;
  // The page glyph under a pixel of the paint box, or -1.
  int GlyphAt(const QPoint& point) const;
  void FrameCurrentBlock(int mode);
  void MoveGlyphCursor(int key);
  // Opens a font file into the document and makes it the current file (the old document and its
  // file name recorded for undo first); with a glyph size the editor takes that size after
  // recording. Raises EFontFileError, and the file name stays as it was.
  void OpenFontFile(const QString& fileName, int mode, QSize glyphSize = QSize());
  // Saves the document in the stored form of the settings; a ".BMP" name exports the page
  // picture instead. Raises EFontFileError.
  void SaveFontFileAs(const QString& fileName);

  // ---- Geometry of the paint box ----
  QRect PageArea() const;
  QPoint GridOrigin() const;
  QRect GridArea() const;
  int DotSize() const { return FDotSize; }

  // ---- Dot editing ----
  void BlockCommand(int code);
  void MoveCursor(int x, int y);
  void DrawTo(int x, int y);
  void ToggleDot(int x, int y);
  void SetDot(int x, int y);
  void DrawLine(int x0, int y0, int x1, int y1);
  void StoreGlyph(int n);
  void ShiftGlyph(int code);
  void ShiftAllGlyphs(int code);
  void ResizeAllGlyphs(int oldUnit, int newUnit, int newHeight, int newWidth);
  void ClearGlyph();
  void InsertBlankGlyph();
  void DeleteGlyph();

  // ---- Undo ring ----
  void InitUndo() {
    FUndo.Clear();
    FUndoNames.clear();
  }
  bool UndoPush(const QByteArray& record);
  int UndoTopSize() const { return FUndo.TopSize(); }
  bool UndoPop();
  // Records length document bytes from offset (zeros beyond the end); false, with the ring
  // emptied, when the record is too long.
  bool Snapshot(std::int64_t offset, int length);
  const TUndoRing& UndoRing() const { return FUndo; }

  // ---- Action handlers ----
  void actLoadExecute() { OpenWithDialog(kLoadAuto); }
  void actHexExecute() { OpenWithDialog(kLoadRaw); }
  void actTxtExecute() { OpenWithDialog(kLoadText); }
  void actSaveExecute();
  void actSaveAsExecute();
  void actPropertyExecute();
  void actCreateExecute();
  void actNextPageExecute();
  void actPriorPageExecute();
  void actGotoCharExecute();
  void actNetTestExecute();
  void actUndoExecute();
  void actCopyExecute();
  void actPaseExecute();
  void actPaseSeltionExecute();
  void actSelBlackExecute() { FillBlock(false); }
  void actSelClearExecute() { FillBlock(true); }
  void actLineBlackExecute() { BlockLine(false); }
  void actLineClearExecute() { BlockLine(true); }
  void lstFontDblClick();
  // The combined font image of the font data folder: written as "zk16.hex" into the program
  // folder and sent by the main window's font download, or saved where the user says.
  void btnDownloadFontClick();
  void UnionFontBtnClick();
  // Where the download button hands the image on (none: it is only written).
  void SetDownloadHost(TFontDownloadHost* host) { FDownloadHost = host; }
  // Enables and shows the actions for the editor's present state.
  void UpdateActions();

  // The editor's keys that reach it directly (the main window forwards the keys of its page
  // through the same table). Returns whether the key was used.
  bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
  // The action of that object name, or nullptr.
  QAction* Action(const char* name) const;
  QMenu* PopupMenu() const { return FPopupMenu; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BindActions();
  void CreatePopupMenu();
  void OpenWithDialog(int mode);
  // Runs a handler; a font file error is shown as the program's error box instead of leaving it.
  void Guarded(const std::function<void()>& handler);
  void ShowError(const QString& text);
  void SetStatus(int panel, const QString& text);
  void ShowGridStatus();
  void ShowPageStatus();
  void ShowNewPage();
  void PaintBox1Paint(QPainter& canvas, const QRect& dirty);
  void PaintEditGrid(QPainter& canvas);
  void PaintBox1MouseDown(Qt::MouseButton button, const QPoint& point);
  void PaintBox1MouseMove(Qt::MouseButtons buttons, const QPoint& point);
  void PaintBox1MouseUp(Qt::MouseButton button, const QPoint& point);
  void PaintBox1MouseLeave();
  // Colour of a dot cell: the dot's own, or for the cursor's cell the dot and pen together.
  QColor DotCellColour(int x, int y) const;
  bool DotInk(int x, int y) const;
  void SetDotInk(int x, int y, bool ink);
  // Repaints what shows a dot, a glyph cell of the page, the grid, or the page and grid frames.
  void UpdateDot(int x, int y);
  void UpdateGlyphCell(int n);
  void UpdateGrid();
  // The current glyph becomes n: cursor (0, 0), glyph loaded into the grid.
  void MakeCurrent(int n);
  void FillBlock(bool white);
  void BlockLine(bool white);
  // Pastes a picture's dots at the cursor; columns / rows from 0 where fullWidth / fullHeight.
  void PasteDots(const QImage& picture, bool fullWidth, bool fullHeight);
  void PopupCopy();
  void PopupPaste();
  void ResizeBy(int dw, int dh);
  // The undo ring is emptied: a change that cannot be recorded has been made.
  void ForgetUndo();
  // Records the whole document with the current file name, then names the new current file, so
  // that undoing the change brings the old name back with the old document.
  void SnapshotAllAndRename(const QString& newName);
  std::int64_t CurrentOffset() const;
  bool WholeGlyphInside(std::int64_t offset) const;

  // The combined image, or nothing after its message has been shown.
  std::optional<QByteArray> BuildFontImage();

  Ui::FrmMain* ui;
  QMenu* FPopupMenu = nullptr;
  TFontDownloadHost* FDownloadHost = nullptr;
  QString FProgramDir;
  QString FCurrentFile;
  TFontSettings FSettings;
  bool FSettingsChanged = false;
  QByteArray FDocument;
  TPageLayout FPage;
  QImage FPageBitmap;
  QImage FEditBitmap;
  TBitmapSelection FSelection;
  TUndoRing FUndo;
  // The file names that undoing a whole-document record brings back: the record's end on the
  // ring and the name that was current when it was taken (only for changes that renamed).
  struct TUndoName {
    int End;
    QString Name;
  };
  std::vector<TUndoName> FUndoNames;
  int FColumns = 16;
  int FDotSize = 10;
  int FCurrent = 0;
  TFocusArea FFocus = faPage;
  bool FPenWhite = false;
  bool FCancel = false;
  enum TDragMode { dmNone, dmPage, dmGrid } FDrag = dmNone;
  QPoint FPressedDot;
  QPoint FLastPoint;
  bool FPopupOffered = false;
};

// Makes the editor inside parent; the returned object owns it (and deletes the form with it).
// The download button hands the combined image to host.
std::unique_ptr<TFontEditorKeys> MakeFontEditor(QWidget* parent,
                                                std::function<TFontEditorCaptions()> captions = {},
                                                TFontDownloadHost* host = nullptr);
// The form behind an editor that MakeFontEditor made, or nullptr.
TFrmMain* FontEditorForm(TFontEditorKeys* editor);
