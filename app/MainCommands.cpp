// The factory page's command builders and quick tests: each builder writes its command line into
// the send memo; the print-mode switch, the cut, the bar code and the quick tests fill the memo
// themselves (HEX mode) and send it. The line templates are app/CommandLines.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <iterator>

#include "app/BitmapRaster.h"
#include "app/CommandLines.h"
#include "app/Defs.h"
#include "app/Main.h"
#include "app/MainOperations.h"
#include "platform/CodePage.h"
#include "platform/Prompts.h"
#include "ui_FactoryCommands.h"
#include "ui_Main.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

// What the builders use besides their own page: the raw channel's memo and log, its HEX box and
// its send button (pressed as the user would press it).
struct TCommandContext {
  TRawSender raw;
  const Ui::FactoryCommands& pages;
  QCheckBox* hex;             // chkbSendDataHex
  QAbstractButton* send;      // btnSendData
  QString programFolder;
};

class TCommandBuilders {
 public:
  explicit TCommandBuilders(TCommandContext context) : c_(std::move(context)) {}

  void Add(const QString& line) { c_.raw.AddSendLine(line); }
  void AddTabPositions();
  void AddPrintMode();
  // Enables the panel of the mode and, with send, sends the mode command.
  void SwitchPrintMode(bool send);
  void CutPaper();
  void PrintBarcode();
  void ShowBarcodeHint();
  void RunQuickTest(const char* button);

 private:
  // Clears the memo, checks HEX, adds the lines and presses "发送".
  void SendLines(const QStringList& lines);
  void RunImageTest();

  TCommandContext c_;
};

void TCommandBuilders::SendLines(const QStringList& lines) {
  c_.raw.ClearMemo();
  c_.hex->setChecked(true);
  for (const QString& line : lines) Add(line);
  c_.send->click();
}

void TCommandBuilders::AddTabPositions() {
  const TabLineResult result = TabPositionsLine(c_.pages.edHorTabPos->text());
  if (!result.badItem.isEmpty()) {
    platform::ShowError(Defs::InvalidInteger.arg(result.badItem), Defs::ErrorInfo);
    return;
  }
  if (result.line) Add(*result.line);
}

void TCommandBuilders::AddPrintMode() {
  PrintModeChoice choice;
  choice.doubleHeight = c_.pages.chkbDoubleHeight->isChecked();
  choice.doubleWidth = c_.pages.chkbDoubleWidth->isChecked();
  choice.bold = c_.pages.chkbBold->isChecked();
  choice.underline = c_.pages.chkbUnderLine->isChecked();
  choice.doublePrint = c_.pages.chkbDoublePrn->isChecked();
  choice.reverse = c_.pages.chkbReverse->isChecked();
  for (const QString& line : PrintModeLines(choice)) Add(line);
}

void TCommandBuilders::SwitchPrintMode(bool send) {
  const int mode = c_.pages.rgbPrintMode->ItemIndex();
  c_.pages.pnlPageModeCmd->setEnabled(mode == 1);
  c_.pages.pnlStdCmd->setEnabled(mode != 1);
  if (send) SendLines({PrintModeSwitchLine(mode)});
}

void TCommandBuilders::CutPaper() {
  SendLines({CutLine(c_.pages.edPaperCutFeed->Value(), c_.pages.rbPaperCutHalf->isChecked())});
}

void TCommandBuilders::PrintBarcode() {
  c_.raw.ClearMemo();
  c_.hex->setChecked(true);
  BarcodeChoice choice;
  choice.typeIndex = c_.pages.cbxBCodeType->currentIndex();
  choice.data = platform::ToAnsi(c_.pages.edBCodeData->text().trimmed());
  choice.width = c_.pages.edPBWidth->Value();
  choice.height = c_.pages.edPBHeight->Value();
  choice.hriIndex = std::max(0, c_.pages.cbxPBShowText->currentIndex());
  const std::optional<QStringList> lines = BarcodeLines(choice);
  if (!lines) {
    platform::ShowError(Defs::BarcodeDataError, Defs::BarcodeErrorCaption);
    return;
  }
  SendLines(*lines);
}

void TCommandBuilders::ShowBarcodeHint() {
  const QString* hints[] = {&Defs::BarcodeHint1, &Defs::BarcodeHint1, &Defs::BarcodeHint2,
                            &Defs::BarcodeHint3, &Defs::BarcodeHint4, &Defs::BarcodeHint5,
                            &Defs::BarcodeHint6, &Defs::BarcodeHint7, &Defs::BarcodeHint8};
  const int type = c_.pages.cbxBCodeType->currentIndex();
  if (type >= 0 && type < int(std::size(hints))) c_.pages.lblBCodeMsg->setText(*hints[type]);
}

void TCommandBuilders::RunQuickTest(const char* button) {
  const QuickTest* test = FindQuickTest(QString::fromLatin1(button));
  if (!test) return;
  if (test->image)
    RunImageTest();
  else
    SendLines(QuickTestLines(*test));
}

void TCommandBuilders::RunImageTest() {
  QString fileName = c_.programFolder + QStringLiteral("Logo.bmp");
  if (!QFileInfo::exists(fileName)) {
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("Bitmaps (*.bmp);;All pictures (*.bmp *.png *.jpg *.jpeg *.gif)");
    request.initialDir = c_.programFolder;
    const std::optional<QString> chosen = platform::Prompts().OpenFile(request);
    if (!chosen) return;
    fileName = *chosen;
  }
  std::vector<std::uint8_t> raster;
  if (!TMainForm::BitmapToRaster(fileName, 0, raster)) {
    // A file that is there but no picture the program reads is said; a missing one (gone since
    // it was chosen) ends silently.
    if (QFileInfo::exists(fileName)) platform::ShowError(Defs::PictureReadFail.arg(fileName), Defs::ErrorInfo);
    return;
  }
  SendLines(ImageTestLines(raster));
}

bool TMainForm::BitmapToRaster(const QString& fileName, std::uint8_t m, std::vector<std::uint8_t>& stream) {
  QImageReader reader(fileName);
  std::optional<std::vector<std::uint8_t>> raster = MonoRaster(reader.read(), m);
  if (!raster) return false;
  stream = std::move(*raster);
  return true;
}

// ---- Handlers ----

TCommandBuilders TMainForm::Builders() {
  return TCommandBuilders(TCommandContext{RawSender(), *fui, ui->chkbSendDataHex, ui->btnSendData, FProgramDir});
}

void TMainForm::Button17Click() { Builders().Add(AlignLine(fui->cbxAlignMode->currentIndex())); }
void TMainForm::Button16Click() { Builders().Add(LeftMarginLine(fui->edLeftEdge->Value())); }
void TMainForm::Button1Click() { Builders().Add(PrintAreaWidthLine(fui->edPrintAreaWidth->Value())); }
void TMainForm::chkbPrnRotateClick() { Builders().Add(RotateLine(fui->chkbPrnRotate->isChecked())); }
void TMainForm::chkbInversionClick() { Builders().Add(UpsideDownLine(fui->chkbInversion->isChecked())); }
void TMainForm::Button12Click() { Builders().Add(PageDirectionLine(fui->cbxPrintAreaDirection->currentIndex())); }
void TMainForm::Button13Click() { Builders().Add(PageAbsolutePositionLine(fui->edPrintAbsPos->Value())); }
void TMainForm::Button14Click() { Builders().Add(PageRelativePositionLine(fui->edPrintRelPos->Value())); }
void TMainForm::Button15Click() {
  Builders().Add(PageAreaLine(fui->edPrintAreaX1->Value(), fui->edPrintAreaY1->Value(),
                                   fui->edPrintAreaX2->Value(), fui->edPrintAreaY2->Value()));
}
void TMainForm::Button3Click() { Builders().Add(InitializeLine()); }
void TMainForm::Button2Click() { Builders().Add(DefaultLineSpacingLine()); }
void TMainForm::Button4Click() { Builders().Add(FontTypeLine(fui->cbxSelectFontType->currentIndex())); }
void TMainForm::Button5Click() { Builders().Add(HorizontalAbsolutePositionLine(fui->edPrintHorAbsPos->Value())); }
void TMainForm::Button6Click() { Builders().Add(HorizontalRelativePositionLine(fui->edPrintHorRelPos->Value())); }
void TMainForm::Button7Click() { Builders().Add(RightMarginLine(fui->edRightEdge->Value())); }
void TMainForm::Button8Click() { Builders().Add(LineSpacingLine(fui->edLineSpace->Value())); }
void TMainForm::Button10Click() { Builders().Add(FeedLinesLine(fui->edPrintFeedNLine->Value())); }
void TMainForm::Button11Click() {
  // No choice counts as the first item.
  Builders().Add(CharacterSizeLine(std::max(0, fui->cbxFontWidthMul->currentIndex()),
                                        std::max(0, fui->cbxFontHeightMul->currentIndex())));
}
void TMainForm::Button9Click() { Builders().AddTabPositions(); }
void TMainForm::btnPrintSetClick() { Builders().AddPrintMode(); }
void TMainForm::rgbPrintModeClick() { Builders().SwitchPrintMode(!FLoadingSettings); }
void TMainForm::btnCutPaperClick() { Builders().CutPaper(); }
void TMainForm::btnPrintBCodeClick() { Builders().PrintBarcode(); }
void TMainForm::cbxBCodeTypeChange() { Builders().ShowBarcodeHint(); }
void TMainForm::btnFastTestFontStyleClick() { Builders().RunQuickTest("btnFastTestFontStyle"); }
void TMainForm::btnFastTestPrintFeedClick() { Builders().RunQuickTest("btnFastTestPrintFeed"); }
void TMainForm::btnFastTestPageEdgeClick() { Builders().RunQuickTest("btnFastTestPageEdge"); }
void TMainForm::btnFastTestOrigPosClick() { Builders().RunQuickTest("btnFastTestOrigPos"); }
void TMainForm::btnFastTestGradeClick() { Builders().RunQuickTest("btnFastTestGrade"); }
void TMainForm::btnFastTestTabHoriClick() { Builders().RunQuickTest("btnFastTestTabHori"); }
void TMainForm::btnFastTestTabVertClick() { Builders().RunQuickTest("btnFastTestTabVert"); }
void TMainForm::btnFastTestAlignModeClick() { Builders().RunQuickTest("btnFastTestAlignMode"); }
void TMainForm::btnFastTestPrintBCodeClick() { Builders().RunQuickTest("btnFastTestPrintBCode"); }
void TMainForm::btnFastTestPaperCutClick() { Builders().RunQuickTest("btnFastTestPaperCut"); }
void TMainForm::btnFastTestPrintImageClick() { Builders().RunQuickTest("btnFastTestPrintImage"); }
