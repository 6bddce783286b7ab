// The parameter page and its two transfers: the download ("下载参数(F7)") writes parameter blocks
// 121 and 122 into the printer (printers of kind 2 take them inside the font image), the upload
// ("上传参数") reads both blocks back into the controls. The blocks themselves are built and read
// by app/ParamBlocks; this file copies the controls in and out and runs the link.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "app/Defs.h"
#include "app/Main.h"
#include "app/MainParamPages.h"
#include "app/ParamBlocks.h"
#include "app/Progress.h"
#include "link/ByteHelpers.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"
#include "platform/Prompts.h"
#include "ui_Main.h"
#include "ui_ParamPage.h"
#include "ui_WifiPage.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiTabs.h"

using app::ParamBlock;
using app::ParamLayout;

namespace {

constexpr int kBlockSize = app::kParamBlockSize;
// Blocks of the font image a printer of kind 2 takes, and the ones the parameters replace.
constexpr int kFontImageBlocks = 128;
constexpr int kFontImagePrnBlock = 121;
constexpr int kFontImageNetBlock = 122;
constexpr int kFontImageBlankBlock = 123;
constexpr int kFontImageMinBlocks = kFontImageBlankBlock + 1;

constexpr std::uint8_t kCmdConnection = 0x0E;
constexpr std::uint16_t kParamReadBlock = 0x10;
constexpr std::uint8_t kCmdWriteBlock = 33;
constexpr std::uint8_t kCmdFontBlock = 63;
constexpr std::uint16_t kParamStartDownload = 124;
// Where the upload finds the key area of block 122 (hidden in the communication log).
constexpr int kNetKeyOffset = 55;
constexpr int kNetKeyLength = 64;

QString ErrorText(const std::exception& error) {
  if (const auto* input = dynamic_cast<const app::ParamInputError*>(&error)) return input->Message();
  return QString::fromUtf8(error.what());
}

// Runs a handler's body; an error it raises ends it with its message, as the program shows every
// error that reaches a control's handler.
void ShowingErrors(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
  }
}

void SetIndex(QComboBox* combo, int index) {
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Moves every item of a grid below what the target grid holds, in the same columns.
void AppendGrid(QGridLayout* from, QGridLayout* to) {
  struct Cell {
    QLayoutItem* item;
    int row, column, rowSpan, columnSpan;
  };
  std::vector<Cell> cells;
  for (int i = 0; i < from->count(); ++i) {
    Cell cell{from->itemAt(i), 0, 0, 1, 1};
    from->getItemPosition(i, &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
    cells.push_back(cell);
  }
  while (from->count() > 0) from->takeAt(0);
  const int base = to->rowCount();
  for (const Cell& cell : cells) {
    if (QWidget* widget = cell.item->widget())
      to->addWidget(widget, base + cell.row, cell.column, cell.rowSpan, cell.columnSpan,
                    cell.item->alignment());
    delete cell.item;
  }
}

// The focusable controls of a layout in reading order: box layouts in their order, grids row by
// row, controls that hold a layout of their own (groups, panels) by what they hold.
void CollectTabOrder(QLayout* layout, std::vector<QWidget*>& out) {
  std::vector<QLayoutItem*> items;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    struct Cell {
      int row, column;
      QLayoutItem* item;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
      int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      cells.push_back({row, column, grid->itemAt(i)});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Cell& cell : cells) items.push_back(cell.item);
  } else {
    for (int i = 0; i < layout->count(); ++i) items.push_back(layout->itemAt(i));
  }
  for (QLayoutItem* item : items) {
    if (QLayout* inner = item->layout()) {
      CollectTabOrder(inner, out);
    } else if (QWidget* widget = item->widget()) {
      if (auto* group = qobject_cast<TUiRadioGroup*>(widget)) {
        for (int i = 0; i < group->ButtonCount(); ++i) out.push_back(group->GetButton(i));
      } else if (widget->layout()) {
        CollectTabOrder(widget->layout(), out);
      } else if (widget->focusPolicy() & Qt::TabFocus) {
        out.push_back(widget);
      }
    }
  }
}

// Tab and Enter move through the page as it reads, whichever form file a control came from.
void OrderTabs(QWidget* page) {
  if (!page->layout()) return;
  std::vector<QWidget*> order;
  CollectTabOrder(page->layout(), order);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

int IndexOfLayout(QBoxLayout* box, QLayout* layout) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemAt(i)->layout() == layout) return i;
  return -1;
}

// Shows the page that holds the control, then gives it the focus.
void FocusControl(QWidget* form, const QString& name) {
  auto* control = form->findChild<QWidget*>(name);
  if (!control) return;
  for (QWidget* w = control->parentWidget(); w && w != form; w = w->parentWidget()) {
    if (auto* sheet = qobject_cast<TUiTabSheet*>(w)) {
      if (TUiPageControl* pages = sheet->PageControl()) pages->SetActivePage(sheet);
      break;
    }
  }
  control->setFocus();
}

ParamBlock DataAreaBlock(const TVornMBusComm& link) {
  ParamBlock block;
  std::copy_n(link.DataArea.begin(), kBlockSize, block.begin());
  return block;
}

void SetDataArea(TVornMBusComm& link, const ParamBlock& block) {
  link.DataArea.fill(0xFF);
  std::copy(block.begin(), block.end(), link.DataArea.begin());
}

// The request for one parameter block: its number in byte 0, bytes 1..2 zero, the rest 0xFF.
void SetBlockRequest(TVornMBusComm& link, std::uint8_t blockNumber) {
  link.DataArea.fill(0xFF);
  link.DataArea[0] = blockNumber;
  link.DataArea[1] = 0;
  link.DataArea[2] = 0;
}

// "log.hex" in the program folder: the blocks a download built, in sending order. Written when
// the object goes, whatever way the download ended.
class THexLog {
 public:
  explicit THexLog(QString path) : FPath(std::move(path)) {}
  ~THexLog() {
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(FBytes) != FBytes.size() || !file.commit())
      platform::ShowError(QStringLiteral("%1 could not be written: %2").arg(FPath, file.errorString()),
                          Defs::ErrorInfo);
  }
  THexLog(const THexLog&) = delete;
  THexLog& operator=(const THexLog&) = delete;
  void Append(const ParamBlock& block) {
    FBytes.append(reinterpret_cast<const char*>(block.data()), kBlockSize);
  }

 private:
  QString FPath;
  QByteArray FBytes;
};

// One run of the link for a transfer: shows its steps in the progress dialog and, whatever way
// the run ends, closes the link and the dialog.
class TLinkRun {
 public:
  explicit TLinkRun(TVornMBusComm& link) : FLink(link) {}
  ~TLinkRun() {
    CloseLink();
    if (FProgressShown && ProgressForm && ProgressForm->isVisible()) ProgressForm->close();
  }
  TLinkRun(const TLinkRun&) = delete;
  TLinkRun& operator=(const TLinkRun&) = delete;

  TVornMBusComm& Link() { return FLink; }

  // Opens the link. A failure ends the run with the reason shown (the serial link shows its own).
  bool Open() {
    try {
      FLink.SetActive(true);
    } catch (const std::exception& error) {
      if (FLink.Mode() != tmRS232) platform::ShowError(ErrorText(error), Defs::ErrorInfo);
      return false;
    }
    FOpen = true;
    if (FLink.Mode() == tmBlueTooth && !FLink.isActive()) {
      // The Bluetooth client is opened on the channel page; without it nothing would go out.
      platform::ShowError(Defs::BlueOpenDis, Defs::ErrorInfo);
      CloseLink();
      return false;
    }
    return true;
  }

  void CloseLink() {
    if (!FOpen) return;
    FOpen = false;
    try {
      FLink.SetActive(false);
    } catch (const std::exception& error) {
      platform::ShowError(ErrorText(error), Defs::ErrorInfo);
    }
  }

  // Runs one call of the link; an error it raises counts as a failure whose reason the failure
  // status then shows.
  bool Step(const std::function<bool()>& call) {
    FReason.clear();
    try {
      return call();
    } catch (const std::exception& error) {
      FReason = ErrorText(error);
      FLink.ClearSecretRange();
      return false;
    }
  }

  // A failure before the progress dialog shows: a message box, then the link closes.
  void FailQuietly(const QString& text) {
    platform::ShowError(WithReason(text), Defs::ErrorInfo);
    CloseLink();
  }

  void ShowProgress(const QString& status) {
    if (!ProgressForm) return;
    ProgressForm->show();
    FProgressShown = true;
    ProgressForm->ShowStatus(0, status);
  }
  void Status(const QString& text) {
    if (ProgressForm) ProgressForm->ShowStatus(0, text);
  }
  void Margin(int count) {
    if (ProgressForm) ProgressForm->SetMargin(count);
  }
  void Progress(int number) {
    if (ProgressForm) ProgressForm->SetProgress(number);
  }

  // The error status of a failed step; waits until the user closed the dialog, then closes the
  // link.
  void Fail(const QString& text) {
    if (ProgressForm && FProgressShown) {
      ProgressForm->ShowStatus(1, WithReason(text));
      TProgressForm::WaitForClose(&StopFlag);
    } else {
      platform::ShowError(WithReason(text), Defs::ErrorInfo);
    }
    CloseLink();
  }

  // Success: the dialog and the link close.
  void Finish() {
    if (FProgressShown && ProgressForm) ProgressForm->close();
    FProgressShown = false;
    CloseLink();
  }

 private:
  QString WithReason(const QString& text) const {
    return FReason.isEmpty() ? text : text + QStringLiteral(" (") + FReason + QStringLiteral(")");
  }

  TVornMBusComm& FLink;
  bool FOpen = false;
  bool FProgressShown = false;
  QString FReason;
};

// The font image of a printer of kind 2: "zk16.hex" in the program folder or a file the user
// picks. Nothing when the user cancels; a message and nothing when it cannot be used.
std::optional<QByteArray> LoadFontImage(const QString& programDir, bool* cancelled) {
  *cancelled = false;
  QString path = programDir + QStringLiteral("zk16.hex");
  if (!QFileInfo::exists(path)) {
    platform::FileDialogRequest request;
    request.title = Defs::OpenFont;
    request.filter = QStringLiteral("Font image (*.hex *.bin);;All files (*)");
    request.initialDir = programDir;
    const std::optional<QString> chosen = platform::Prompts().OpenFile(request);
    if (!chosen) {
      *cancelled = true;
      return std::nullopt;
    }
    path = *chosen;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    platform::ShowError(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()),
                        Defs::ErrorInfo);
    return std::nullopt;
  }
  const qint64 size = file.size();
  const qint64 blocks = (size + kBlockSize - 1) / kBlockSize;
  if (blocks < kFontImageMinBlocks) {
    platform::ShowError(
        QStringLiteral("The font image %1 holds %2 blocks of 256 bytes; this printer takes its "
                       "parameters in blocks 121 to 123 of the image, so it needs at least %3.")
            .arg(path)
            .arg(blocks)
            .arg(kFontImageMinBlocks),
        Defs::ErrorInfo);
    return std::nullopt;
  }
  QByteArray image = file.read(qint64(kFontImageBlocks) * kBlockSize);
  if (image.size() != std::min<qint64>(size, qint64(kFontImageBlocks) * kBlockSize)) {
    platform::ShowError(QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()),
                        Defs::ErrorInfo);
    return std::nullopt;
  }
  return image;
}

// Block i of the font image; the part of a last short block that the file lacks is 0xFF.
ParamBlock FontImageBlock(const QByteArray& image, int index) {
  ParamBlock block = app::BlankParamBlock();
  const qsizetype from = qsizetype(index) * kBlockSize;
  const qsizetype count = std::clamp<qsizetype>(image.size() - from, 0, kBlockSize);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(image.constData()) + from, count, block.begin());
  return block;
}

}  // namespace

// ---- The pages ----

void TMainForm::SetupParamPages() {
  // The parameter page's own controls go into the shell's groups of the same purpose.
  pui = std::make_shared<Ui::ParamPageParts>();
  auto* parts = new QWidget;
  pui->setupUi(parts);
  AppendGrid(pui->layPrinterParamMore, ui->layPrinterParam);
  // With the service fields shown the printer group holds eleven rows; tighter rows keep the
  // whole page on a 768-pixel screen in every language.
  ui->layPrinterParam->setVerticalSpacing(6);
  AppendGrid(pui->layEthernetMore, ui->layEthernet);
  AppendGrid(pui->layCOMMore, ui->layCOM);
  pui->layParamPageParts->removeItem(pui->layParamLink);
  pui->layParamLink->setParent(nullptr);
  const int netRow = IndexOfLayout(ui->layParamSet, ui->layParamNet);
  ui->layParamSet->insertLayout(netRow >= 0 ? netRow + 1 : ui->layParamSet->count(), pui->layParamLink);
  int at = ui->layParamButtons->indexOf(ui->DownloadParamBtn) + 1;
  for (QPushButton* button : {pui->btn_UploadParam, pui->btn17, pui->btn16})
    ui->layParamButtons->insertWidget(at++, button);
  delete parts;  // only the emptied holders are left in it
  OrderTabs(ui->tsParamSet);

  // The Wi-Fi page.
  wui = std::make_shared<Ui::WifiPage>();
  auto* wifi = new QWidget(ui->tsWifiSet);
  wui->setupUi(wifi);
  QLayout* sheetLayout = ui->tsWifiSet->layout();
  if (!sheetLayout) {
    sheetLayout = new QVBoxLayout(ui->tsWifiSet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
  }
  sheetLayout->addWidget(wifi);

  // Handlers. Combo boxes react to the user's choice only, as setting an index in code does not
  // run a change handler.
  connect(ui->DownloadParamBtn, &QPushButton::clicked, this, [this] { DownloadParamBtnClick(); });
  connect(wui->btn1, &QPushButton::clicked, this, [this] { DownloadParamBtnClick(); });
  connect(pui->btn_UploadParam, &QPushButton::clicked, this, [this] { btn_UploadParamClick(); });
  connect(pui->btn17, &QPushButton::clicked, this, [this] { btn17Click(); });
  connect(pui->btn16, &QPushButton::clicked, this, [this] { btn16Click(); });
  connect(pui->Flag1, &QCheckBox::clicked, this, [this] { Flag1Click(); });
  connect(pui->btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
  connect(wui->btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
  pui->UiRadioGroup1->OnClick = [this](QObject*) { UiRadioGroup1Click(); };
  connect(wui->cbbDoMainCbx, &QComboBox::activated, this, [this] { cbbDoMainCbxChange(); });
  connect(wui->cbb_wifi_keyType, &QComboBox::activated, this, [this] { cbb_wifi_keyTypeChange(); });
}

app::ParamPageValues TMainForm::ReadParamPage() const {
  app::ParamPageValues v;
  v.RV3IDEd = ui->RV3IDEd->text();
  v.RV3IDEdVisible = !ui->RV3IDEd->isHidden();
  v.DensityEd = pui->DensityEd->value();
  v.cbb_PaperWidth = pui->cbb_PaperWidth->currentIndex();
  v.sp_1 = pui->sp_1->value();
  v.cbb_PaperType = pui->cbb_PaperType->currentIndex();
  v.LabelHeightEd = pui->LabelHeightEd->text();
  v.LabelProbeEd = ui->LabelProbeEd->value();
  v.DefBaudRateCB = ui->DefBaudRateCB->currentIndex();
  v.cb_alert = ui->cb_alert->currentIndex();
  v.se1 = pui->se1->value();
  v.sp_2 = pui->sp_2->value();
  v.edKcid = pui->edKcid->text();
  v.cbbsort = ui->cbbsort->currentIndex();
  v.cbbsortVisible = !ui->cbbsort->isHidden();
  v.cbbJianFan = ui->cbbJianFan->currentIndex();
  v.cbbJianFanVisible = !ui->cbbJianFan->isHidden();
  v.chkClear = ui->chkClear->isChecked();
  v.chkClearVisible = !ui->chkClear->isHidden();
  v.cb_codepage = ui->cb_codepage->currentIndex();
  v.cb_codepageText = ui->cb_codepage->currentText();
  v.ComboBox2 = pui->ComboBox2->currentIndex();
  v.edtlanyani = ui->edtlanyani->text();
  v.ck_Radio = pui->ck_Radio->isChecked();
  v.WuxianPrinterIPEdit = pui->WuxianPrinterIPEdit->text();
  v.BaseIPEdit = pui->BaseIPEdit->text();
  v.WuxianPrinterIDEdit = ui->WuxianPrinterIDEdit->text();
  v.cbxUsbCommType = pui->cbxUsbCommType->currentIndex();
  v.SpinEdit3 = ui->SpinEdit3->value();
  v.SpinEdit3Visible = !ui->SpinEdit3->isHidden();
  v.Edit1 = pui->Edit1->text();
  v.cbb_OutPaper = pui->cbb_OutPaper->currentIndex();
  v.cbb_1 = pui->cbb_1->currentIndex();
  v.NewIPAddrEd = ui->NewIPAddrEd->text();
  v.edt_GateWay = pui->edt_GateWay->text();
  v.edt_NetMask = pui->edt_NetMask->text();
  v.ck_AutoIP = pui->ck_AutoIP->isChecked();
  v.UiRadioGroup1 = pui->UiRadioGroup1->ItemIndex();
  v.Flag1 = pui->Flag1->isChecked();
  v.ck_Ethernet = pui->ck_Ethernet->isChecked();
  v.EthCB = pui->EthCB->currentIndex();
  return v;
}

void TMainForm::WriteParamPage(const app::ParamPageValues& v) {
  ui->RV3IDEd->setText(v.RV3IDEd);
  pui->DensityEd->setValue(v.DensityEd);
  SetIndex(pui->cbb_PaperWidth, v.cbb_PaperWidth);
  pui->sp_1->setValue(v.sp_1);
  SetIndex(pui->cbb_PaperType, v.cbb_PaperType);
  pui->LabelHeightEd->setText(v.LabelHeightEd);
  ui->LabelProbeEd->setValue(v.LabelProbeEd);
  SetIndex(ui->DefBaudRateCB, v.DefBaudRateCB);
  SetIndex(ui->cb_alert, v.cb_alert);
  pui->se1->setValue(v.se1);
  pui->sp_2->setValue(v.sp_2);
  pui->edKcid->setText(v.edKcid);
  SetIndex(ui->cbbsort, v.cbbsort);
  SetIndex(ui->cbbJianFan, v.cbbJianFan);
  ui->chkClear->setChecked(v.chkClear);
  SetIndex(ui->cb_codepage, v.cb_codepage);
  SetIndex(pui->ComboBox2, v.ComboBox2);
  ui->edtlanyani->setText(v.edtlanyani);
  pui->ck_Radio->setChecked(v.ck_Radio);
  pui->WuxianPrinterIPEdit->setText(v.WuxianPrinterIPEdit);
  pui->BaseIPEdit->setText(v.BaseIPEdit);
  ui->WuxianPrinterIDEdit->setText(v.WuxianPrinterIDEdit);
  SetIndex(pui->cbxUsbCommType, v.cbxUsbCommType);
  ui->SpinEdit3->setValue(v.SpinEdit3);
  pui->Edit1->setText(v.Edit1);
  SetIndex(pui->cbb_OutPaper, v.cbb_OutPaper);
  SetIndex(pui->cbb_1, v.cbb_1);
  ui->NewIPAddrEd->setText(v.NewIPAddrEd);
  pui->edt_GateWay->setText(v.edt_GateWay);
  pui->edt_NetMask->setText(v.edt_NetMask);
  pui->ck_AutoIP->setChecked(v.ck_AutoIP);
  pui->UiRadioGroup1->SetItemIndex(v.UiRadioGroup1);
  pui->Flag1->setChecked(v.Flag1);
  pui->ck_Ethernet->setChecked(v.ck_Ethernet);
  SetIndex(pui->EthCB, v.EthCB);
}

namespace {

std::array<QCheckBox*, 14> ChannelBoxes(const Ui::WifiPage& w) {
  return {w.chanelchk1, w.chanelchk2,  w.chanelchk3,  w.chanelchk4,  w.chanelchk5,
          w.chanelchk6, w.chanelchk7,  w.chanelchk8,  w.chanelchk9,  w.chanelchk10,
          w.chanelchk11, w.chanelchk12, w.chanelchk13, w.chanelchk14};
}
std::array<QLineEdit*, 4> WepKeyEdits(const Ui::WifiPage& w) {
  return {w.edtPswEdt1, w.edtPswEdt2, w.edtPswEdt3, w.edtPswEdt4};
}
std::array<QRadioButton*, 4> WepKeyButtons(const Ui::WifiPage& w) {
  return {w.rbPswRdo1, w.rbPswRdo2, w.rbPswRdo3, w.rbPswRdo4};
}

}  // namespace

app::WifiPageValues TMainForm::ReadWifiPage() const {
  app::WifiPageValues w;
  w.edt_WiFi_Ip = wui->edt_WiFi_Ip->text();
  w.edtSubnetEdt = wui->edtSubnetEdt->text();
  w.edtGatewayEdt = wui->edtGatewayEdt->text();
  w.edtDnsEdt1 = wui->edtDnsEdt1->text();
  w.edtDnsEdt2 = wui->edtDnsEdt2->text();
  w.ck_AutoWifi = wui->ck_AutoWifi->isChecked();
  w.edt_wifi_ssid = wui->edt_wifi_ssid->text();
  w.cbb_wifi_link = wui->cbb_wifi_link->currentIndex();
  w.edt_wifi_pass = wui->edt_wifi_pass->text();
  w.cbbDoMainCbx = wui->cbbDoMainCbx->currentIndex();
  const auto boxes = ChannelBoxes(*wui);
  for (std::size_t i = 0; i < boxes.size(); ++i) w.chanelchkN[i] = boxes[i]->isChecked();
  w.cbb_wifi_keyType = wui->cbb_wifi_keyType->currentIndex();
  w.cbb_safetype = wui->cbb_safetype->currentIndex();
  w.cbbKeyLengthCbx = wui->cbbKeyLengthCbx->currentIndex();
  const auto keys = WepKeyEdits(*wui);
  const auto buttons = WepKeyButtons(*wui);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    w.edtPswEdtN[i] = keys[i]->text();
    w.rbPswRdoN[i] = buttons[i]->isChecked();
  }
  w.edtPswEdt = wui->edtPswEdt->text();
  w.edtPassPhraseEdt = wui->edtPassPhraseEdt->text();
  return w;
}

void TMainForm::WriteWifiPage(const app::WifiPageValues& w) {
  wui->edt_WiFi_Ip->setText(w.edt_WiFi_Ip);
  wui->edtSubnetEdt->setText(w.edtSubnetEdt);
  wui->edtGatewayEdt->setText(w.edtGatewayEdt);
  wui->edtDnsEdt1->setText(w.edtDnsEdt1);
  wui->edtDnsEdt2->setText(w.edtDnsEdt2);
  wui->ck_AutoWifi->setChecked(w.ck_AutoWifi);
  wui->edt_wifi_ssid->setText(w.edt_wifi_ssid);
  SetIndex(wui->cbb_wifi_link, w.cbb_wifi_link);
  wui->edt_wifi_pass->setText(w.edt_wifi_pass);
  SetIndex(wui->cbbDoMainCbx, w.cbbDoMainCbx);
  const auto boxes = ChannelBoxes(*wui);
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(w.chanelchkN[i]);
  SetIndex(wui->cbb_wifi_keyType, w.cbb_wifi_keyType);
  SetIndex(wui->cbb_safetype, w.cbb_safetype);
  SetIndex(wui->cbbKeyLengthCbx, w.cbbKeyLengthCbx);
  const auto keys = WepKeyEdits(*wui);
  const auto buttons = WepKeyButtons(*wui);
  // Radio buttons of one group uncheck each other; an all-clear state needs the group released.
  for (QRadioButton* button : buttons) button->setAutoExclusive(false);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i]->setText(w.edtPswEdtN[i]);
    buttons[i]->setChecked(w.rbPswRdoN[i]);
  }
  for (QRadioButton* button : buttons) button->setAutoExclusive(true);
  wui->edtPswEdt->setText(w.edtPswEdt);
  wui->edtPassPhraseEdt->setText(w.edtPassPhraseEdt);
}

// ---- Download ----

void TMainForm::DownloadParamBtnClick() {
  TFramedOperation operation(*this);
  if (!operation.Entered()) return;
  ShowingErrors([this] { RunParamDownload(); });
}

void TMainForm::RunParamDownload() {
  if (pui->se1->value() != app::NormalizedAlertInterval(pui->se1->value()))
    pui->se1->setValue(app::NormalizedAlertInterval(pui->se1->value()));

  if (!ParamsReadBack) {
    if (platform::AskYesNo(Defs::UploadParamMsg, Defs::Information)) return;
  }
  ParamsReadBack = false;

  const int codePage = platform::AnsiCodePage();
  {
    const app::ParamCheckResult check = app::CheckParamFields(ReadParamPage(), ReadWifiPage(), codePage);
    if (!check.ok()) {
      if (!check.message.isEmpty()) platform::ShowMessage(check.message);
      FocusControl(this, check.field);
      return;
    }
  }

  // From here on "log.hex" is written, however the download ends.
  THexLog hexLog(FProgramDir + QStringLiteral("log.hex"));
  TVornMBusComm& link = *FVornMBusComm;
  if (!ChannelSetupShown()) return;
  // Every address, number and key the blocks need is checked before anything is sent (the
  // channel set-up may have reset address fields).
  app::ParamPageValues values = ReadParamPage();
  app::WifiPageValues wifi = ReadWifiPage();
  {
    const app::ParamCheckResult check = app::CheckBlockInputs(values, wifi, ParamLayout::Current);
    if (!check.ok()) {
      platform::ShowError(check.message, Defs::ErrorInfo);
      FocusControl(this, check.field);
      return;
    }
  }

  TLinkRun run(link);
  if (!run.Open()) return;
  const std::int32_t device = link.DeviceNumber;
  if (!run.Step([&] { return link.ConnectDevice(device, 0, false); })) {
    run.FailQuietly(Defs::ConnectFail);
    return;
  }
  if (!run.Step([&] { return link.ReadDeviceInfo(device); })) {
    run.FailQuietly(Defs::UploadInfoFail);
    return;
  }
  PrinterKind = app::PrinterKindOf(DataAreaBlock(link));

  std::optional<QByteArray> fontImage;
  if (PrinterKind == 2) {
    bool cancelled = false;
    fontImage = LoadFontImage(FProgramDir, &cancelled);
    if (!fontImage) {
      run.CloseLink();
      return;
    }
  }

  run.ShowProgress(Defs::Connect);
  if (!run.Step([&] { return link.ConnectDevice(device, 0, false); })) return run.Fail(Defs::ConnectFail);

  run.Status(Defs::DownloadParam);
  link.DataArea.fill(0);
  if (!run.Step([&] { return link.SendPacket(kCmdFontBlock, kParamStartDownload); }))
    return run.Fail(Defs::DownloadParamFail);

  app::PrinterKeptBytes kept;
  if (ui->RV3IDEd->isHidden()) {
    SetBlockRequest(link, app::TPrnParamBlock::kBlockNumber);
    if (!run.Step([&] { return link.RequestPacket(kCmdConnection, kParamReadBlock); }))
      return run.Fail(Defs::DownloadParamFail);
    kept.readBack121 = DataAreaBlock(link);
  }

  if (!run.Step([&] { return link.ReadDeviceInfo(device); })) return run.Fail(Defs::UploadInfoFail);
  kept.deviceInfo = DataAreaBlock(link);
  PrinterKind = app::PrinterKindOf(kept.deviceInfo);
  if (PrinterKind == 2 && !fontImage) return run.Fail(Defs::UploadInfoFail);

  // Sends one block; the key bytes of block 122 never reach the log in the clear.
  auto sendBlock = [&](std::uint8_t command, std::uint16_t parameter, const ParamBlock& block,
                       std::optional<app::ByteRange> secret) {
    SetDataArea(link, block);
    return run.Step([&] {
      if (secret) link.SetSecretRange(secret->first, secret->count);
      const bool sent = link.SendPacket(command, parameter);
      link.ClearSecretRange();
      return sent;
    });
  };

  const ParamLayout layout = app::LayoutForPrinterKind(PrinterKind);
  const app::ByteRange keyRange = app::NetBlockKeyRange(layout);
  if (layout == ParamLayout::Current) {
    run.Margin(2);
    for (int i = 0; i < 2; ++i) {
      run.Progress(i + 1);
      const ParamBlock block = i == 0 ? app::TPrnParamBlock::Build(values, kept, layout, codePage)
                                      : app::TNetParamBlock::Build(values, wifi, layout, codePage);
      hexLog.Append(i == 0 ? block : app::MaskedNetBlock(block, layout));
      const std::optional<app::ByteRange> secret =
          i == 0 ? std::nullopt : std::optional<app::ByteRange>(keyRange);
      if (!sendBlock(kCmdWriteBlock, std::uint16_t(app::TPrnParamBlock::kBlockNumber + i), block, secret))
        return run.Fail(Defs::UploadInfoFail);
    }
  } else {
    const int blocks = std::min(DivRoundUp(int(fontImage->size()), kBlockSize), kFontImageBlocks);
    run.Margin(blocks);
    for (int i = 0; i < blocks; ++i) {
      run.Progress(i + 1);
      ParamBlock block = FontImageBlock(*fontImage, i);
      std::optional<app::ByteRange> secret;
      if (i == kFontImagePrnBlock) {
        block = app::TPrnParamBlock::Build(values, kept, layout, codePage);
      } else if (i == kFontImageNetBlock) {
        block = app::TNetParamBlock::Build(values, wifi, layout, codePage);
        hexLog.Append(app::MaskedNetBlock(block, layout));
        secret = keyRange;
      } else if (i == kFontImageBlankBlock) {
        block = app::BlankParamBlock();
      }
      if (!sendBlock(kCmdFontBlock, std::uint16_t(i), block, secret)) return run.Fail(Defs::UploadInfoFail);
    }
  }

  run.Status(Defs::Disconnect);
  if (!run.Step([&] { return link.SayGoodbye(device, 0); })) return run.Fail(Defs::DisconnectFail);
  run.Finish();
  platform::ShowMessage(Defs::DownloadParamOk);
}

// ---- Upload ----

void TMainForm::btn_UploadParamClick() {
  TFramedOperation operation(*this);
  if (!operation.Entered()) return;
  ShowingErrors([this] { RunParamUpload(); });
}

void TMainForm::RunParamUpload() {
  ParamsReadBack = false;
  TVornMBusComm& link = *FVornMBusComm;
  if (!ChannelSetupShown()) return;

  TLinkRun run(link);
  if (!run.Open()) return;
  const std::int32_t device = link.DeviceNumber;
  run.ShowProgress(Defs::Connect);
  if (!run.Step([&] { return link.ConnectDevice(device, 0, false); })) return run.Fail(Defs::ConnectFail);
  if (!run.Step([&] { return link.ReadDeviceInfo(device); })) return run.Fail(Defs::UploadInfoFail);
  PrinterKind = app::PrinterKindOf(DataAreaBlock(link));
  run.Status(QStringLiteral("上传参数..."));

  const int codePage = platform::AnsiCodePage();
  SetBlockRequest(link, app::TPrnParamBlock::kBlockNumber);
  if (!run.Step([&] { return link.RequestPacket(kCmdConnection, kParamReadBlock); }))
    return run.Fail(Defs::DownloadParamFail);
  {
    app::ParamPageValues values = ReadParamPage();
    QStringList codePages;
    for (int i = 0; i < ui->cb_codepage->count(); ++i) codePages << ui->cb_codepage->itemText(i);
    app::TPrnParamBlock::Read(DataAreaBlock(link), values, codePages, codePage);
    WriteParamPage(values);
  }

  SetBlockRequest(link, app::TNetParamBlock::kBlockNumber);
  if (!run.Step([&] {
        link.SetSecretRange(kNetKeyOffset, kNetKeyLength);
        const bool read = link.RequestPacket(kCmdConnection, kParamReadBlock);
        link.ClearSecretRange();
        return read;
      }))
    return run.Fail(Defs::DownloadParamFail);
  {
    app::ParamPageValues values = ReadParamPage();
    app::WifiPageValues wifi = ReadWifiPage();
    app::TNetParamBlock::Read(DataAreaBlock(link), values, wifi, codePage);
    link.DataArea.fill(0);  // the key read back stays in the controls only
    WriteParamPage(values);
    WriteWifiPage(wifi);
    // The key editor of the key type read back (nothing else of the page changes).
    ShowWifiKeyEditor(*wui, wifi.cbb_wifi_keyType);
  }

  run.Status(Defs::Disconnect);
  if (!run.Step([&] { return link.SayGoodbye(device, 0); })) return run.Fail(Defs::DisconnectFail);
  ParamsReadBack = true;
  run.Finish();
}
