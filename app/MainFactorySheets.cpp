// The factory test sheets and the service buttons (see MainFactorySheets.h).
#include "app/MainFactorySheets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/BitmapRaster.h"
#include "app/Defs.h"
#include "app/LogoBands.h"
#include "app/Main.h"
#include "app/MainLogo.h"
#include "app/MainState.h"
#include "app/RawChannel.h"
#include "app/TestPage.h"
#include "link/BthClient.h"
#include "link/PubComm.h"
#include "link/SerialComm.h"
#include "link/USBComm.h"
#include "link/VornMBus.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "ui_Main.h"
#include "widgets/UiStatus.h"
#include "widgets/edEditLib.h"

int RasterChunkSize = 0;

namespace {

const std::uint8_t kInitialise[] = {0x1B, 0x40};

// The text of a start-index byte read as hexadecimal ("$" + text); nothing when it is none.
std::optional<unsigned> HexByteOf(const QString& text) {
  bool ok = false;
  const unsigned value = text.trimmed().toUInt(&ok, 16);
  if (!ok || value > 0xFF) return std::nullopt;
  return value;
}

}  // namespace

// ---- TabSheet3 ----

QString TFactorySheets::LogoPicture() const {
  const QString logo = c_.programFolder + QStringLiteral("Logo.bmp");
  if (QFileInfo::exists(logo)) return logo;
  platform::FileDialogRequest request;
  request.filter = QStringLiteral("Bitmaps (*.bmp)");
  request.initialDir = c_.programFolder;
  return platform::Prompts().OpenFile(request).value_or(QString());
}

void TFactorySheets::ResetIndex() {
  c_.controls.indexHigh->setText(QStringLiteral("0"));
  c_.controls.indexLow->setText(QStringLiteral("0"));
}

void TFactorySheets::PrintLogoFromIndex() {
  c_.raw.ClearMemo();
  const std::optional<unsigned> high = HexByteOf(c_.controls.indexHigh->text());
  const std::optional<unsigned> low = HexByteOf(c_.controls.indexLow->text());
  if (!high || !low) {
    const QLineEdit* bad = high ? c_.controls.indexLow : c_.controls.indexHigh;
    platform::ShowError(Defs::InvalidInteger.arg(QLatin1Char('$') + bad->text()), Defs::ErrorInfo);
    return;
  }
  c_.controls.hex->setChecked(true);
  const QString picture = LogoPicture();
  std::vector<std::uint8_t> raster;
  if (picture.isEmpty() || !TMainForm::BitmapToRaster(picture, 0, raster)) {
    ResetIndex();
    return;
  }
  for (const QString& line : LogoFromIndexLines(raster, std::uint16_t(*high * 256 + *low))) c_.raw.AddSendLine(line);
  RasterChunkSize = kLogoChunkBytes;
  ResetIndex();
  c_.controls.send->click();
}

void TFactorySheets::RequestIndex() {
  c_.raw.ClearMemo();
  // The request is hexadecimal text, whatever the memo was left at.
  c_.controls.hex->setChecked(true);
  c_.raw.AddSendLine(IndexRequestLine());
  IndexExpected = true;
  ReplyArrived = false;
  c_.controls.send->click();
}

int TFactorySheets::PollUsbStatus() {
  if (!c_.channel().UsbPrinter()) return 1;
  c_.statusReplyOk = false;
  for (int attempt = 0; attempt <= StatusPollTries; ++attempt) {
    // A band send closes the device when it is done: the poll opens it again.
    try {
      c_.usb.Open();
    } catch (const std::exception&) {
      return -1;
    }
    c_.usb.WriteData(kStatusRequest, sizeof kStatusRequest);
    platform::Pump::WaitUntil([this] { return c_.statusReplyOk; }, StatusPollWaitMs, &StopFlag);
    if (c_.statusReplyOk) return 0;
    if (StopFlag) break;
  }
  return -1;
}

bool TFactorySheets::BitmapToRasterBands(const QString& fileName, std::vector<std::uint8_t>& stream, std::uint8_t m) {
  std::vector<std::uint8_t> raster;
  if (!TMainForm::BitmapToRaster(fileName, m, raster)) return false;
  const int rowBytes = raster[1] | (raster[2] << 8);
  if (rowBytes > kMaxBandRowBytes) {
    platform::ShowError(Defs::LogoBandTooWide.arg(kMaxBandRowBytes * 8), Defs::ErrorInfo);
    return false;
  }
  std::optional<std::vector<std::uint8_t>> bands = RasterBands(raster, m);
  if (!bands) return false;
  RasterChunkSize = RasterBandSize(raster);
  stream = std::move(*bands);
  return true;
}

bool TFactorySheets::LoadSelfTestLogo() {
  c_.raw.ClearMemo();
  c_.controls.hex->setChecked(true);
  const QString picture = LogoPicture();
  if (picture.isEmpty()) return false;
  std::vector<std::uint8_t> stream;
  if (!BitmapToRasterBands(picture, stream, 0)) return false;
  QFile file(c_.programFolder + QStringLiteral("183.hex"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(reinterpret_cast<const char*>(stream.data()), qint64(stream.size())) == qint64(stream.size()) &&
         file.flush();
}

bool TFactorySheets::SendRasterBand(const std::vector<std::uint8_t>& stream, std::size_t& offset) {
  if (offset >= stream.size() || RasterChunkSize <= 0) return false;
  c_.raw.AddSendLine(QStringLiteral("1D 76 30"));
  const std::size_t count = std::min<std::size_t>(std::size_t(RasterChunkSize), stream.size() - offset);
  c_.raw.AddSendLine(HexBytesText(stream.data() + offset, count));
  offset += std::size_t(RasterChunkSize);
  c_.controls.send->click();
  c_.raw.ClearMemo();
  return true;
}

void TFactorySheets::SelfTest() {
  if (PollUsbStatus() != 0) return;
  c_.usb.WriteData(kInitialise, sizeof kInitialise);
  if (LoadSelfTestLogo()) {
    QFile file(c_.programFolder + QStringLiteral("183.hex"));
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      const std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
      std::size_t offset = 0;
      bool more = SendRasterBand(stream, offset);
      while (more && !StopFlag) {
        if (PollUsbStatus() != 0) break;
        more = SendRasterBand(stream, offset);
      }
    }
  }
  platform::ShowMessage(PollUsbStatus() == 0 ? Defs::SelfTestOk : Defs::SelfTestFail);
}

// ---- uitbshtTabSheet6 ----

void TFactorySheets::PrintTestPage() {
  const TFactorySheetControls& c = c_.controls;
  c.console->clear();
  c.consoleHex->setChecked(false);
  for (const QString& line : TestPageLines(TestPageCharsPerLine(c.charsPerLine->Value()), platform::Clock::Now(),
                                           c.channelPane->Caption(), c.firstPane->Caption(), c.secondPane->Caption()))
    c.console->appendPlainText(line);
  SendConsole();
}

void TFactorySheets::SendConsole() {
  const std::vector<std::uint8_t> stream = MemoToBytes(MemoLines(c_.controls.console->toPlainText()),
                                                       c_.controls.consoleHex->isChecked(), platform::AnsiCodePage());
  try {
    c_.raw.SendStream(stream);
  } catch (const ECommsError& error) {
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
  }
}

void TFactorySheets::ClearConsole() { c_.controls.console->clear(); }

void TFactorySheets::ClearConsoleLog() { c_.controls.consoleLog->clear(); }

// ---- Service buttons ----

void TFactorySheets::OpenFramedLink() {
  try {
    c_.link.SetActive(true);
  } catch (...) {
    // Opening by hand reports nothing; the next operation says what is wrong.
  }
}

void TFactorySheets::CloseRawPort() {
  const TChannelValues channel = c_.channel();
  if (channel.UsbPrinter()) {
    c_.usb.Close();
  } else if (channel.comm == 1 || (channel.comm == 2 && channel.usb == 0)) {
    c_.raw.CloseSerialPort();
  }
}

void TFactorySheets::OpenRawPort() {
  const TChannelValues channel = c_.channel();
  try {
    if (channel.UsbPrinter()) {
      c_.usb.Open();
    } else if (channel.comm == 1 || (channel.comm == 2 && channel.usb == 0)) {
      c_.raw.OpenSerialPort();
    }
  } catch (const ECommsError& error) {
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
  }
}

void TFactorySheets::OpenBluetooth() {
  if (c_.bluetooth == nullptr) return;
  try {
    c_.bluetooth->ShowSelectDevice();
  } catch (const EBthClientError& error) {
    platform::ShowError(error.Message(), Defs::ErrorInfo);
    return;
  }
  if (c_.bluetooth->Active()) platform::ShowMessage(Defs::BlueOpenCon);
}

void TFactorySheets::CloseBluetooth() {
  if (c_.bluetooth == nullptr || !c_.bluetooth->Active()) return;
  c_.bluetooth->Close();
  platform::ShowMessage(Defs::BlueOpenDis);
}

// ---- Handlers ----

TFactorySheets TMainForm::FactorySheets() {
  TFactorySheetControls controls{ui->edt2,  ui->edt3, ui->MemoSendData, ui->chkbSendDataHex, ui->btnSendData,
                                 ui->Memo2, ui->chk2, ui->Memo3,        ui->edCurrencyEdit1, ui->rspCommType,
                                 ui->rspCommTypeP1, ui->rspCommTypeP2};
  return TFactorySheets(TFactorySheetContext{RawSender(), controls, FProgramDir, [this] { return ReadChannelPage(); },
                                             *FState.usbCommTest, *FVornMBusComm,
                                             PubComm ? &PubComm->BthSerialPortClient() : nullptr, StatusReplyOk});
}

// The logo page's opening, shown on this sheet; its size fields scale as the logo page's do.
void TMainForm::btn9Click() {
  TLogoPage(*this, *FLogo, {ui->image2, ui->SpinEdit1, ui->SpinEdit2, ui->cbb_logoIndex, ui->rspMsg}).OpenImage();
}
void TMainForm::btn10Click() { FactorySheets().PrintLogoFromIndex(); }
void TMainForm::btn11Click() { FactorySheets().RequestIndex(); }
void TMainForm::btn8Click() { FactorySheets().SelfTest(); }
int TMainForm::PollUsbStatus() { return FactorySheets().PollUsbStatus(); }
bool TMainForm::LoadSelfTestLogo() { return FactorySheets().LoadSelfTestLogo(); }
bool TMainForm::SendRasterBand(const std::vector<std::uint8_t>& stream, std::size_t& offset) {
  return FactorySheets().SendRasterBand(stream, offset);
}
bool TMainForm::BitmapToRasterBands(const QString& fileName, std::vector<std::uint8_t>& stream, std::uint8_t m) {
  return TFactorySheets::BitmapToRasterBands(fileName, stream, m);
}
void TMainForm::btn12Click() { FactorySheets().PrintTestPage(); }
void TMainForm::btn13Click() { FactorySheets().ClearConsole(); }
void TMainForm::btn14Click() { FactorySheets().SendConsole(); }
void TMainForm::btn15Click() { FactorySheets().ClearConsoleLog(); }
void TMainForm::btn_openClick() { FactorySheets().OpenFramedLink(); }
void TMainForm::btn6Click() { FactorySheets().CloseRawPort(); }
void TMainForm::btn7Click() { FactorySheets().OpenRawPort(); }
void TMainForm::btn_OpenBlueToothClick() { FactorySheets().OpenBluetooth(); }
void TMainForm::btn_CloseBlueToothClick() { FactorySheets().CloseBluetooth(); }

void TMainForm::BindFactorySheetHandlers() {
  const std::pair<QPushButton*, void (TMainForm::*)()> buttons[] = {
      {ui->btn9, &TMainForm::btn9Click},
      {ui->btn10, &TMainForm::btn10Click},
      {ui->btn11, &TMainForm::btn11Click},
      {ui->btn8, &TMainForm::btn8Click},
      {ui->btn12, &TMainForm::btn12Click},
      {ui->btn13, &TMainForm::btn13Click},
      {ui->btn14, &TMainForm::btn14Click},
      {ui->btn15, &TMainForm::btn15Click},
      {ui->btn_open, &TMainForm::btn_openClick},
      {ui->btn6, &TMainForm::btn6Click},
      {ui->btn7, &TMainForm::btn7Click},
      {ui->btn_OpenBlueTooth, &TMainForm::btn_OpenBlueToothClick},
      {ui->btn_CloseBlueTooth, &TMainForm::btn_CloseBlueToothClick},
  };
  for (const auto& [button, handler] : buttons)
    connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
  connect(ui->SpinEdit1, &QSpinBox::valueChanged, this, [this] { spedXChange(); });
  connect(ui->SpinEdit2, &QSpinBox::valueChanged, this, [this] { spedYChange(); });
}
