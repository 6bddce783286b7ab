#include "fonttool/UniFont.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <QStatusTipEvent>

#include "fonttool/FifoBuffer.h"
#include "fonttool/FontData.h"
#include "fonttool/FontFile.h"
#include "fonttool/FontImage.h"
#include "fonttool/FontTexts.h"
#include "fonttool/NetTest.h"
#include "fonttool/UniCreate.h"
#include "fonttool/UniProp.h"
#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "ui_UniFont.h"

namespace {

const QString kFontFilter = QStringLiteral("Font files (*.hex *.bin);;All files (*)");
const QString kFontExt = QStringLiteral("hex");

// List items remember the glyph size of the list they came from.
constexpr int kItemGlyphSize = Qt::UserRole;

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : QWidget(parent), ui(new Ui::FrmMain) {
  ui->setupUi(this);
  CreatePopupMenu();
  BindActions();
  // FormCreate
  FCurrentFile.clear();
  FProgramDir = platform::ProgramFolder();
  FSelection.Clear();
  LoadSettings();
  InitUndo();
  FColumns = 16;
  FDotSize = 10;
  FillFontList();
  UpdateActions();
}

TFrmMain::~TFrmMain() {
  // FormDestroy: closing the editor stops running operations.
  FCancel = true;
  SaveSettings();
  delete ui;
}

void TFrmMain::CreatePopupMenu() {
  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
  const struct {
    const char* name;
    const char* caption;
    void (TFrmMain::*handler)();
  } items[] = {{"mnuClear", "清除", &TFrmMain::ClearGlyph},
               {"mnuInsert", "插入", &TFrmMain::InsertBlankGlyph},
               {"mnuDelete", "删除", &TFrmMain::DeleteGlyph},
               {"mnuCopy", "复制", &TFrmMain::PopupCopy},
               {"mnuPaste", "粘贴", &TFrmMain::PopupPaste}};
  for (const auto& item : items) {
    QAction* action = FPopupMenu->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    connect(action, &QAction::triggered, this, [this, handler = item.handler] { Guarded([=, this] { (this->*handler)(); }); });
  }
}

void TFrmMain::BindActions() {
  const struct {
    QAction* action;
    std::function<void()> handler;
  } bindings[] = {
      {ui->actLoad, [this] { actLoadExecute(); }},
      {ui->actHex, [this] { actHexExecute(); }},
      {ui->actTxt, [this] { actTxtExecute(); }},
      {ui->actSave, [this] { actSaveExecute(); }},
      {ui->actSaveAs, [this] { actSaveAsExecute(); }},
      {ui->actProperty, [this] { actPropertyExecute(); }},
      {ui->actCreate, [this] { actCreateExecute(); }},
      {ui->actNextPage, [this] { actNextPageExecute(); }},
      {ui->actPriorPage, [this] { actPriorPageExecute(); }},
      {ui->actGotoChar, [this] { actGotoCharExecute(); }},
      {ui->actNetTest, [this] { actNetTestExecute(); }},
      {ui->actUndo, [this] { actUndoExecute(); }},
      {ui->actCopy, [this] { actCopyExecute(); }},
      {ui->actPase, [this] { actPaseExecute(); }},
      {ui->actPaseSeltion, [this] { actPaseSeltionExecute(); }},
      {ui->actBlockS, [this] { BlockCommand(0); }},
      {ui->actBlockE, [this] { BlockCommand(1); }},
      {ui->actSelRow, [this] { BlockCommand(2); }},
      {ui->actSelCol, [this] { BlockCommand(3); }},
      {ui->actDesel, [this] { BlockCommand(-1); }},
      {ui->actSelBlack, [this] { actSelBlackExecute(); }},
      {ui->actSelClear, [this] { actSelClearExecute(); }},
      {ui->actLineBlack, [this] { actLineBlackExecute(); }},
      {ui->actLineClear, [this] { actLineClearExecute(); }},
      {ui->actBlack, [this] { SetPenWhite(false); }},
      {ui->actWhite, [this] { SetPenWhite(true); }},
      {ui->actInsert, [this] { ShiftGlyph(0); }},
      {ui->actDelete, [this] { ShiftGlyph(1); }},
      {ui->actLeft, [this] { ShiftGlyph(2); }},
      {ui->actRight, [this] { ShiftGlyph(3); }},
      {ui->actAllInsert, [this] { ShiftAllGlyphs(0); }},
      {ui->actAllDelete, [this] { ShiftAllGlyphs(1); }},
      {ui->actAllLeft, [this] { ShiftAllGlyphs(2); }},
      {ui->actAllRight, [this] { ShiftAllGlyphs(3); }},
      {ui->actIncHigh, [this] { ResizeBy(0, 1); }},
      {ui->actDecHigh, [this] { ResizeBy(0, -1); }},
      {ui->actIncWidth, [this] { ResizeBy(1, 0); }},
      {ui->actDecWidth, [this] { ResizeBy(-1, 0); }},
  };
  for (const auto& binding : bindings)
    connect(binding.action, &QAction::triggered, this, [this, handler = binding.handler] { Guarded(handler); });
  // The second shortcuts the form defines.
  ui->actInsert->setShortcuts({QKeySequence(QStringLiteral("Ctrl+D")), QKeySequence(QStringLiteral("Ctrl+Ins"))});
  ui->actDelete->setShortcuts({QKeySequence(QStringLiteral("Ctrl+U")), QKeySequence(QStringLiteral("Ctrl+Del"))});
  ui->actAllInsert->setShortcuts(
      {QKeySequence(QStringLiteral("Ctrl+Alt+D")), QKeySequence(QStringLiteral("Ctrl+Alt+Ins"))});
  // The actions live on the form: their shortcuts act only while the editor is shown.
  for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }

  // The buttons run their actions and follow their enabled state.
  const struct {
    QPushButton* button;
    QAction* action;
  } buttons[] = {{ui->btnFontProp, ui->actProperty}, {ui->btnFontOpen, ui->actHex},
                 {ui->btnFontCreate, ui->actCreate},  {ui->btnFontUndo, ui->actUndo},
                 {ui->btnFontSave, ui->actSave},      {ui->btnFontSaveAs, ui->actSaveAs}};
  for (const auto& b : buttons) {
    connect(b.button, &QPushButton::clicked, b.action, &QAction::trigger);
    connect(b.action, &QAction::changed, b.button, [button = b.button, action = b.action] {
      button->setEnabled(action->isEnabled());
    });
  }
  connect(ui->btnDownloadFont, &QPushButton::clicked, this, [this] { Guarded([this] { btnDownloadFontClick(); }); });
  connect(ui->UnionFontBtn, &QPushButton::clicked, this, [this] { Guarded([this] { UnionFontBtnClick(); }); });
  connect(ui->lstFont, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { lstFontDblClick(); }); });

  ui->PaintBox1->OnPaint = [this](QPainter& canvas, const QRect& dirty) { PaintBox1Paint(canvas, dirty); };
  ui->PaintBox1->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons, const QPoint& point) {
    Guarded([&] { PaintBox1MouseDown(button, point); });
  };
  ui->PaintBox1->OnMouseMove = [this](Qt::MouseButtons buttons, const QPoint& point) {
    Guarded([&] { PaintBox1MouseMove(buttons, point); });
  };
  ui->PaintBox1->OnMouseUp = [this](Qt::MouseButton button, const QPoint& point) {
    Guarded([&] { PaintBox1MouseUp(button, point); });
  };
  ui->PaintBox1->OnMouseLeave = [this] { PaintBox1MouseLeave(); };

  // The form previews the keys of its controls.
  for (QWidget* control : {static_cast<QWidget*>(this), static_cast<QWidget*>(ui->PaintBox1),
                           static_cast<QWidget*>(ui->lstFont)})
    control->installEventFilter(this);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActions(); });
}

QAction* TFrmMain::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

void TFrmMain::ApplyLanguage() {
  if (!Captions) return;
  const TFontEditorCaptions captions = Captions();
  ui->btnFontSave->setText(captions.Save);
  ui->btnFontSaveAs->setText(captions.SaveAs);
  ui->btnFontOpen->setText(captions.Open);
  ui->btnFontProp->setText(captions.Format);
  ui->btnFontUndo->setText(captions.Undo);
  ui->btnFontCreate->setText(captions.Create);
  ui->btnDownloadFont->setText(captions.Download);
}

void TFrmMain::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EFontFileError& error) {
    ShowError(QString::fromUtf8(error.what()));
  }
  UpdateActions();
}

void TFrmMain::ShowError(const QString& text) {
  platform::Prompts().Message(text, QString(), platform::MsgIcon::Error, platform::MsgButtons::Ok);
}

void TFrmMain::SetStatus(int panel, const QString& text) {
  TUiStatusPane* panes[] = {ui->StatusPanel0, ui->StatusPanel1, ui->StatusPanel2};
  if (panel >= 0 && panel < 3) panes[panel]->SetCaption(text);
}

void TFrmMain::SetCurrentFile(const QString& name) {
  FCurrentFile = name;
  SetStatus(2, name);
}

bool TFrmMain::event(QEvent* event) {
  // ShowHint: the long hints of the controls go to status panel 0.
  if (event->type() == QEvent::StatusTip) {
    SetStatus(0, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QWidget::event(event);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyDown(key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Settings ----

void TFrmMain::LoadSettings() { FSettings = LoadFontSettings(FProgramDir + kFontSettingsFile); }

void TFrmMain::SaveSettings() {
  if (!FSettingsChanged) return;
  QString error;
  if (!SaveFontSettings(FProgramDir + kFontSettingsFile, FSettings, &error))
    qWarning("font.ini: %s", qPrintable(error));
}

// ---- Font list ----

void TFrmMain::FillFontList() {
  auto fail = [](const QString& text) {
    platform::Prompts().Message(text, FontTexts::ErrorCaption, platform::MsgIcon::None,
                                platform::MsgButtons::Ok);
  };
  const QString missing = FontData::MissingFixedFile(FProgramDir);
  if (!missing.isEmpty()) {
    fail(missing);
    return;
  }
  const struct {
    const QString& list;
    const QString& folder;
    QSize glyph;
  } lists[] = {{FontData::kList12x24, FontData::kFolder12x24, QSize(12, 24)},
               {FontData::kList9x17, FontData::kFolder9x17, QSize(9, 17)}};
  for (const auto& list : lists) {
    const FontData::TListedFiles listed = FontData::ListedFiles(FProgramDir, list.list, list.folder);
    for (const QString& file : listed.Files) {
      if (!ui->lstFont->findItems(file, Qt::MatchExactly).isEmpty()) continue;
      auto* item = new QListWidgetItem(file, ui->lstFont);
      item->setData(kItemGlyphSize, list.glyph);
    }
    if (!listed.Error.isEmpty()) {
      fail(listed.Error);
      return;
    }
  }
}

void TFrmMain::lstFontDblClick() {
  QListWidgetItem* item = ui->lstFont->currentItem();
  if (!item) return;
  const QString path = FProgramDir + item->text();
  if (!FontData::IsSafeListedName(item->text()) || !QFileInfo(path).isFile()) return;
  OpenFontFile(path, kLoadRaw, item->data(kItemGlyphSize).toSize());
}

// ---- Open and save ----

void TFrmMain::OpenWithDialog(int mode) {
  platform::FileDialogRequest request;
  request.filter = kFontFilter;
  request.defaultExt = kFontExt;
  const std::optional<QString> name = platform::Prompts().OpenFile(request);
  if (!name) return;
  OpenFontFile(*name, mode);
}

void TFrmMain::OpenFontFile(const QString& fileName, int mode, QSize glyphSize) {
  // A file that cannot be opened leaves the document, and so its file name, as they were.
  const QString previous = FCurrentFile;
  SnapshotAllAndRename(fileName);
  try {
    if (glyphSize.isValid()) {
      FSettings.Format.Width = glyphSize.width();
      FSettings.Format.Height = glyphSize.height();
    }
    ShowNewDocument(OpenFontDocument(fileName, mode, FSettings.Format));
  } catch (...) {
    SetCurrentFile(previous);
    throw;
  }
}

void TFrmMain::SaveFontFileAs(const QString& fileName) {
  if (SaveFontDocument(FDocument, FSettings.Format, fileName) == -1)
    ExportPageBitmap(fileName, FPageBitmap, GlyphWidth(), GlyphHeight(), FSettings.WSpace, FSettings.HSpace);
}

void TFrmMain::actSaveExecute() {
  if (FDocument.isEmpty()) return;
  if (FCurrentFile.isEmpty()) {
    actSaveAsExecute();
    return;
  }
  SaveFontFileAs(FCurrentFile);
}

void TFrmMain::actSaveAsExecute() {
  if (FDocument.isEmpty()) return;
  platform::FileDialogRequest request;
  request.filter = kFontFilter;
  request.defaultExt = kFontExt;
  const std::optional<QString> name = platform::Prompts().SaveFile(request);
  if (!name) return;
  SetCurrentFile(FontFileTarget(*name));
  SaveFontFileAs(FCurrentFile);
}

// ---- The format dialog and the generator ----

namespace {

// The dialog made at program start, or one of the editor's own for the time it is shown.
template <typename TDialog>
TDialog* StartupOrOwn(TDialog* made, std::unique_ptr<TDialog>& own, QWidget* window) {
  if (made) return made;
  own = std::make_unique<TDialog>(window);
  return own.get();
}

}  // namespace

void TFrmMain::actPropertyExecute() {
  std::unique_ptr<TFrmProperty> own;
  TFrmProperty* dialog = StartupOrOwn(FrmProperty, own, window());
  dialog->LoadSettings(FSettings);
  if (dialog->exec() != QDialog::Accepted) return;
  MarkSettingsChanged();
  dialog->StoreSettings(FSettings);
  RefreshPage();
}

void TFrmMain::actCreateExecute() {
  std::unique_ptr<TfrmCreate> own;
  TfrmCreate* dialog = StartupOrOwn(frmCreate, own, window());
  dialog->LoadChoices(FSettings);
  dialog->SetGlyphSize(GlyphWidth(), GlyphHeight());
  dialog->SetListFolder(FProgramDir);
  if (dialog->exec() != QDialog::Accepted) return;
  MarkSettingsChanged();
  dialog->StoreChoices(FSettings);
  AdoptGeneratedFont(dialog->Result());
}

// ---- The combined font image ----

std::optional<QByteArray> TFrmMain::BuildFontImage() {
  const FontImage::TBuildResult built = FontImage::Build(FProgramDir);
  if (built.Ok()) return built.Image;
  platform::Prompts().Message(built.Error, FontTexts::ErrorCaption, platform::MsgIcon::None,
                              platform::MsgButtons::Ok);
  return std::nullopt;
}

namespace {

// Writes the whole image or nothing (a failed write leaves an older file as it was).
bool WriteImage(const QString& path, const QByteArray& image) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(image) == image.size() && file.commit()) return true;
  platform::ShowError(FontTexts::FileNotSaved.arg(QFileInfo(path).fileName(), file.errorString()));
  return false;
}

}  // namespace

void TFrmMain::btnDownloadFontClick() {
  const std::optional<QByteArray> image = BuildFontImage();
  if (!image) return;
  if (!image->isEmpty() && !WriteImage(FProgramDir + FontImage::kImageFile, *image)) return;
  if (FDownloadHost) FDownloadHost->DownloadFontLibrary(-1);
}

void TFrmMain::UnionFontBtnClick() {
  const std::optional<QByteArray> image = BuildFontImage();
  if (!image) return;
  // SaveDialog2
  platform::FileDialogRequest request;
  request.filter = QStringLiteral("Bin file (*.bin);;Hex file (*.hex)");
  request.selectedFilter = QStringLiteral("Hex file (*.hex)");
  request.defaultExt = QStringLiteral("hex");
  const std::optional<QString> name = platform::Prompts().SaveFile(request);
  if (!name || image->isEmpty()) return;
  WriteImage(*name, *image);
}

void TFrmMain::ShowNewDocument(const QByteArray& document) {
  FDocument = document;
  BuildPage();
  MakeCurrent(0);
  ui->PaintBox1->update();
}

void TFrmMain::AdoptGeneratedFont(const QByteArray& glyphs) {
  SnapshotAllAndRename(QString());
  ShowNewDocument(glyphs);
}

void TFrmMain::RefreshPage() {
  if (FDocument.isEmpty()) return;
  BuildPage();
  SelectGlyph(FCurrent);
  ui->PaintBox1->update();
}

// ---- Page ----

void TFrmMain::BuildPage() {
  const int w = GlyphWidth();
  const int h = GlyphHeight();
  const int g = GlyphBytes();
  // The page is laid out for the paint box it is drawn in.
  FColumns = PageColumns(ui->PaintBox1->width(), w, FSettings.WSpace);
  FDotSize = DotCellSize(FColumns);
  FPage = LayoutPage(FDocument.size(), g, FSettings.Start, FColumns);
  FSettings.Start = FPage.Start;

  const QSize size = PageBitmapSize(w, h, FSettings.WSpace, FSettings.HSpace, FPage.Columns, FPage.Rows);
  FPageBitmap = QImage(size.isEmpty() ? QSize() : size, QImage::Format_RGB32);
  FPageBitmap.fill(palette().color(QPalette::Button));
  if (FPage.Shown <= 0 || g <= 0) return;
  TFifoBuffer buffer(FPage.Shown * g);
  std::copy_n(FDocument.constData() + FPage.StartOffset, FPage.Shown * g, reinterpret_cast<char*>(buffer.Data()));
  for (int n = 0; n < FPage.Shown; ++n) {
    const QPoint origin = GlyphOrigin(n);
    buffer.UnpackToCanvas(FPageBitmap, w, origin.y(), origin.x(), h);
  }
  // The current glyph stays on the page.
  FCurrent = std::clamp(FCurrent, 0, std::max(FPage.Count - 1, 0));
}

QPoint TFrmMain::GlyphOrigin(int n) const {
  return ::GlyphOrigin(n, FPage.Columns, GlyphWidth(), GlyphHeight(), FSettings.WSpace, FSettings.HSpace);
}

int TFrmMain::GlyphAt(const QPoint& point) const {
  const int scale = std::max(FSettings.Scale, 1);
  const QPoint pixel = point - PageArea().topLeft();
  if (pixel.x() < 0 || pixel.y() < 0) return -1;
  // Page-bitmap pixels: the magnified position divided down, not rounded.
  return ::GlyphAt(QPoint(pixel.x() / scale, pixel.y() / scale), FPage, GlyphWidth(), GlyphHeight(), FSettings.WSpace, FSettings.HSpace);
}

void TFrmMain::SelectGlyph(int n) {
  if (FPage.Count <= 0 || n < 0 || n >= FPage.Count) {
    FEditBitmap = QImage();
  } else {
    FEditBitmap = FPageBitmap.copy(QRect(GlyphOrigin(n), QSize(GlyphWidth(), GlyphHeight())));
  }
  ShowGridStatus();
  UpdateGrid();
  UpdateActions();
}

void TFrmMain::MakeCurrent(int n) {
  UpdateGlyphCell(FCurrent);
  FCurrent = n;
  FSelection.SetCursor(QPoint(0, 0));
  SelectGlyph(n);
  UpdateGlyphCell(n);
}

void TFrmMain::FrameCurrentBlock(int mode) {
  if (mode == -2)
    FFocus = FFocus == faPage ? faGrid : faPage;
  else if (mode == 0)
    FFocus = faPage;
  else if (mode == 1)
    FFocus = faGrid;
  ui->PaintBox1->update();
}

void TFrmMain::MoveGlyphCursor(int key) {
  if (FDocument.isEmpty()) return;
  const int a = ::MoveGlyphCursor(FCurrent, key, FPage.Count, FPage.Columns);
  if (a != FCurrent) MakeCurrent(a);
}

void TFrmMain::ShowPageStatus() {
  if (FSettings.Start < 0)
    SetStatus(0, FontTexts::FormatText(FontTexts::ZoneShown, {-FSettings.Start - 1}));
  else
    SetStatus(0, FontTexts::FormatText(FontTexts::PageShown, {FSettings.Start, FSettings.Start}));
}

void TFrmMain::ShowNewPage() {
  BuildPage();
  SelectGlyph(FCurrent);
  ui->PaintBox1->update();
}

void TFrmMain::actNextPageExecute() {
  if (FDocument.isEmpty()) return;
  FSettings.Start = NextPageStart(FSettings.Start);
  ShowNewPage();
  ShowPageStatus();
}

void TFrmMain::actPriorPageExecute() {
  if (FDocument.isEmpty()) return;
  FSettings.Start = PriorPageStart(FSettings.Start, FDocument.size(), FPage.ZoneSize, GlyphBytes());
  ShowNewPage();
  ShowPageStatus();
}

void TFrmMain::actGotoCharExecute() {
  if (FDocument.isEmpty()) return;
  const std::optional<QString> text =
      platform::Prompts().Input(FontTexts::GotoCaption, FontTexts::GotoPrompt, QString());
  if (!text) return;
  const TGotoCode code = DecodeGotoText(platform::ToAnsi(text->trimmed()));
  const std::optional<TGotoTarget> target = GotoTarget(code, FPage.ZoneSize);
  if (!target) return;
  FSettings.Start = target->Start;
  FCurrent = target->Glyph;
  ShowNewPage();
  const int zone = -FSettings.Start - 1;
  SetStatus(0, FontTexts::FormatText(FontTexts::GotoZoneShown, {zone, zone}));
}

void TFrmMain::actNetTestExecute() {
  FCancel = false;
  TNetTestLink link;
  TNetTestSettings settings;
  settings.SerialNumber = static_cast<std::uint32_t>(FSettings.SerialNumber);
  settings.Rate = FSettings.Rate;
  settings.Type = FSettings.Type;
  if (RunNetTest(link, settings, FCancel, [this](const QString& text) { LogText(text, 0); }))
    platform::ShowMessage(FontTexts::NetTestOk);
}

void TFrmMain::UpdateActions() {
  const bool document = !FDocument.isEmpty();
  const bool bitmap = !FEditBitmap.isNull();
  const bool block = FSelection.Active();
  const bool blockKeys = GlyphWidth() <= 32 && bitmap;
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  for (QAction* a : {ui->actSave, ui->actSaveAs, ui->actNextPage, ui->actPriorPage, ui->actGotoChar,
                     ui->actInsert, ui->actDelete, ui->actLeft, ui->actRight, ui->actAllInsert,
                     ui->actAllDelete, ui->actAllLeft, ui->actAllRight, ui->actIncHigh, ui->actDecHigh,
                     ui->actIncWidth, ui->actDecWidth})
    a->setEnabled(document);
  ui->actUndo->setEnabled(UndoTopSize() >= 0);
  for (QAction* a : {ui->actCopy, ui->actPaseSeltion, ui->actDesel, ui->actLineBlack, ui->actLineClear})
    a->setEnabled(block);
  ui->actPase->setEnabled(clip && clip->hasImage() && bitmap);
  for (QAction* a : {ui->actBlockS, ui->actBlockE, ui->actSelRow, ui->actSelCol, ui->actSelBlack, ui->actSelClear})
    a->setEnabled(blockKeys);
  ui->actBlack->setVisible(FPenWhite);
  ui->actWhite->setVisible(!FPenWhite);
}

// ---- Painting ----

QRect TFrmMain::PageArea() const {
  const int scale = std::max(FSettings.Scale, 1);
  return QRect(QPoint(10, 10), FPageBitmap.size() * scale);
}

QPoint TFrmMain::GridOrigin() const {
  return EditGridOrigin(PageArea().size(), GlyphWidth(), FDotSize, ui->PaintBox1->width());
}

QRect TFrmMain::GridArea() const {
  return QRect(GridOrigin(), QSize(GlyphWidth() * FDotSize, GlyphHeight() * FDotSize));
}

void TFrmMain::UpdateGrid() {
  ui->PaintBox1->update(GridArea().adjusted(-12, -12, 12, 12));
}

void TFrmMain::UpdateGlyphCell(int n) {
  if (n < 0 || n >= FPage.Count) return;
  const int scale = std::max(FSettings.Scale, 1);
  const QRect cell(PageArea().topLeft() + GlyphOrigin(n) * scale,
                   QSize(GlyphWidth() * scale, GlyphHeight() * scale));
  ui->PaintBox1->update(cell.adjusted(-3, -3, 3, 3));
}

void TFrmMain::UpdateDot(int x, int y) {
  const QPoint origin = GridOrigin();
  ui->PaintBox1->update(QRect(origin + QPoint(x * FDotSize, y * FDotSize), QSize(FDotSize + 1, FDotSize + 1)));
}

void TFrmMain::PaintBox1Paint(QPainter& canvas, const QRect& dirty) {
  if (FDocument.isEmpty()) return;
  const int scale = std::max(FSettings.Scale, 1);
  const QRect page = PageArea();
  // The page, magnified.
  if (dirty.intersects(page)) canvas.drawImage(page, FPageBitmap);
  // The edit grid.
  if (dirty.intersects(GridArea().adjusted(-12, -12, 12, 12))) PaintEditGrid(canvas);
  // The focus frames: red round the focused area, background round the other.
  const QColor background = palette().color(QPalette::Button);
  const QRect pageFrame(QPoint(6, 6), QPoint(page.right() + 3, page.bottom() + 3));
  const QRect gridFrame = GridArea().adjusted(-10, -10, 10, 10);
  canvas.setBrush(Qt::NoBrush);
  canvas.setPen(FFocus == faPage ? QColor(Qt::red) : background);
  canvas.drawRect(pageFrame);
  canvas.setPen(FFocus == faGrid ? QColor(Qt::red) : background);
  canvas.drawRect(gridFrame);
  // The current glyph's red frame.
  if (FCurrent >= 0 && FCurrent < FPage.Count) {
    const QPoint cell = page.topLeft() + GlyphOrigin(FCurrent) * scale;
    canvas.setPen(Qt::red);
    canvas.drawRect(QRect(cell - QPoint(2, 2), cell + QPoint(GlyphWidth() * scale + 1, GlyphHeight() * scale + 1)));
  }
  // Row labels right of the page.
  DrawHexLabels(canvas, QPoint(page.right() + 1, GlyphHeight() * scale), 0, FPage.Rows,
                (GlyphHeight() + FSettings.HSpace) * scale);
}

QColor TFrmMain::DotCellColour(int x, int y) const {
  const bool ink = DotInk(x, y);
  if (QPoint(x, y) != FSelection.Cursor()) return ink ? Qt::black : Qt::white;
  if (FPenWhite) return ink ? QColor(0x80, 0x80, 0x80) : QColor(Qt::yellow);
  return ink ? QColor(Qt::blue) : QColor(Qt::red);
}

void TFrmMain::PaintEditGrid(QPainter& canvas) {
  if (FEditBitmap.isNull()) return;
  const int w = GlyphWidth();
  const int h = GlyphHeight();
  const int d = FDotSize;
  const QRect grid = GridArea();
  const QPoint o = grid.topLeft();
  canvas.drawImage(grid, FEditBitmap);
  // Hex labels round the grid.
  DrawHexLabels(canvas, QPoint(o.x() - 6, o.y()), 0, h, d);
  DrawHexLabels(canvas, QPoint(grid.right() + 3, o.y()), 0, h, d);
  DrawHexLabels(canvas, QPoint(o.x() + 2, o.y() - 9), d, w, 0);
  DrawHexLabels(canvas, QPoint(o.x() + 2, grid.bottom() + 2), d, w, 0);
  // The cursor's cell, limited to the glyph.
  const QPoint cursor = FSelection.Cursor();
  if (cursor.x() >= 0 && cursor.y() >= 0) {
    const int cx = std::min(cursor.x(), w - 1);
    const int cy = std::min(cursor.y(), h - 1);
    FillDotCell(canvas, o + QPoint(cx * d + 1, cy * d + 1), d - 1, DotCellColour(cx, cy));
  }
  // Red grid lines.
  DrawGridLines(canvas, QRect(QPoint(o.x() - 10, o.y()), QPoint(grid.right() + 11, o.y())), 0, h + 1, d);
  DrawGridLines(canvas, QRect(QPoint(o.x(), o.y() - 10), QPoint(o.x(), grid.bottom() + 11)), d, w + 1, 0);
  // The block.
  if (FSelection.Active()) {
    canvas.setPen(Qt::blue);
    canvas.setBrush(Qt::NoBrush);
    const QRect block = FSelection.Block();
    canvas.drawRect(QRect(o + QPoint(block.left() * d, block.top() * d),
                          o + QPoint((block.right() + 1) * d, (block.bottom() + 1) * d)));
  }
}

void TFrmMain::ShowGridStatus() {
  const QPoint cursor = FSelection.Cursor();
  SetStatus(1, FontTexts::FormatText(QStringLiteral("%2.2x--[%d,%d]"), {FCurrent, cursor.x(), cursor.y()}));
}

// ---- Mouse ----

void TFrmMain::PaintBox1MouseDown(Qt::MouseButton button, const QPoint& point) {
  FPopupOffered = false;
  if (FDocument.isEmpty()) {
    FDrag = dmNone;
    return;
  }
  if (PageArea().contains(point)) {
    FPopupOffered = button == Qt::RightButton;
    FrameCurrentBlock(0);
    FDrag = dmPage;
    const int n = GlyphAt(point);
    if (n >= 0) MakeCurrent(n);
  } else if (GridArea().contains(point) && !FEditBitmap.isNull()) {
    FPressedDot = DotAt(point, GridOrigin(), FDotSize);
    FDrag = dmGrid;
    // A stroke starts at the pressed dot (also on the press that gives the grid the focus).
    FLastPoint = FPressedDot;
    if (FFocus == faGrid) {
      const QPoint old = FSelection.Cursor();
      FSelection.SetCursor(TBitmapSelection::Unset());
      UpdateDot(old.x(), old.y());
    }
    FrameCurrentBlock(1);
  } else {
    FDrag = dmNone;
  }
}

void TFrmMain::PaintBox1MouseMove(Qt::MouseButtons buttons, const QPoint& point) {
  if (FDocument.isEmpty()) return;
  if (GridArea().contains(point) && !FEditBitmap.isNull()) {
    const bool white = buttons & Qt::RightButton;
    if (white != FPenWhite) SetPenWhite(white);
    const QPoint dot = DotAt(point, GridOrigin(), FDotSize);
    if (FDrag == dmPage) {
      ui->PaintBox1->setCursor(Qt::ForbiddenCursor);
      return;
    }
    ui->PaintBox1->setCursor(Qt::PointingHandCursor);
    SetStatus(0, FontTexts::FormatText(QStringLiteral("[%d,%d]"), {dot.x(), dot.y()}));
    if (FDrag == dmGrid && dot != FLastPoint) {
      DrawLine(FLastPoint.x(), FLastPoint.y(), dot.x(), dot.y());
      FLastPoint = dot;
    }
  } else if (PageArea().contains(point)) {
    ui->PaintBox1->setCursor(FDrag == dmPage ? Qt::DragCopyCursor : Qt::ArrowCursor);
    const int n = GlyphAt(point);
    if (n >= 0) SetStatus(0, FontTexts::FormatText(QStringLiteral("%2.2x"), {n}));
  } else if (FDrag == dmPage) {
    ui->PaintBox1->setCursor(Qt::ForbiddenCursor);
  } else {
    ui->PaintBox1->setCursor(Qt::ArrowCursor);
    SetStatus(1, QString());
  }
}

void TFrmMain::PaintBox1MouseUp(Qt::MouseButton button, const QPoint& point) {
  const TDragMode drag = FDrag;
  FDrag = dmNone;
  if (FDocument.isEmpty()) return;
  if (drag == dmPage) {
    ui->PaintBox1->setCursor(Qt::ArrowCursor);
    // Dropping a glyph on another copies it there.
    const int n = PageArea().contains(point) ? GlyphAt(point) : -1;
    if (n >= 0 && n != FCurrent) {
      UpdateGlyphCell(FCurrent);
      FCurrent = n;
      StoreGlyph(n);
      ShowGridStatus();
    }
    if (FPopupOffered && button == Qt::RightButton) FPopupMenu->popup(ui->PaintBox1->mapToGlobal(point));
    FPopupOffered = false;
  } else if (drag == dmGrid) {
    const QPoint dot = DotAt(point, GridOrigin(), FDotSize);
    if (dot == FPressedDot)
      ToggleDot(dot.x(), dot.y());
    else
      DrawLine(FLastPoint.x(), FLastPoint.y(), dot.x(), dot.y());
    const QPoint cursor(std::clamp(dot.x(), 0, GlyphWidth() - 1), std::clamp(dot.y(), 0, GlyphHeight() - 1));
    FSelection.SetCursor(cursor);
    UpdateDot(cursor.x(), cursor.y());
    StoreGlyph(FCurrent);
  }
}

void TFrmMain::PaintBox1MouseLeave() {
  if (FDrag == dmNone) SetStatus(1, QString());
}
