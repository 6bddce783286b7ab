// "读取Flash(F7)": the printer's flash memory read back into a file.
#include "app/MainFlash.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "app/Defs.h"
#include "app/FlashRead.h"
#include "app/Main.h"
#include "app/MainHelpers.h"
#include "link/MBusComm.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"

TFlashRead::TFlashRead(TFlashContext context, QObject* parent) : QObject(parent), c_(std::move(context)) {
  stall_.setSingleShot(true);
  connect(&stall_, &QTimer::timeout, this, [this] { Stalled(); });
}

void TFlashRead::Start() {
  if (running_) {
    Cancel();
    return;
  }
  const TFlashControls& ui = c_.controls;
  platform::FileDialogRequest request;
  request.filter = QStringLiteral("*.bin (*.bin);;*.hex (*.hex)");
  const std::optional<QString> path = platform::Prompts().SaveFile(request);
  if (!path) return;

  // The length is checked before the channel opens, so a wrong one leaves nothing open.
  const FlashLength length = FlashLengthFromText(ui.length->text());
  if (length.status != FlashLength::Ok) {
    platform::ShowError(length.status == FlashLength::TooLarge ? Defs::FlashLengthTooLarge
                                                               : Defs::FlashLengthInvalid,
                        Defs::ErrorInfo);
    return;
  }

  TMBusComm& channel = c_.channel;
  const TChannelValues page = c_.channelPage();
  switch (RawChannelOf(page.comm, page.usb)) {
    case TRawChannel::Tcp: {
      channel.Setmode(tmTCPIP);
      channel.Setip(page.address);
      bool ok = false;
      const int port = page.port.toInt(&ok);
      channel.Setport(ok ? port : 5013);
      break;
    }
    case TRawChannel::Com:  // RS232, or USB as a virtual COM port
      c_.validateIpFields();
      channel.SetCommName(page.portName);
      channel.Setbaudrate(TBaudRate(std::clamp(page.baudIndex, 0, int(tbr460800))));
      channel.Setmode(tmRS232);
      break;
    default:
      // The USB printer class; Bluetooth, which the read-back channel lacks, reads over it too.
      c_.validateIpFields();
      channel.Setmode(tmUSB);
      break;
  }
  try {
    channel.Open();
  } catch (const ECommsError& error) {
    channel.Close();
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
    return;
  }
  platform::Pump::Sleep(50, &StopFlag);
  channel.Setfilename(*path);
  running_ = true;
  caption_ = ui.button->text();
  ui.button->setText(Defs::FlashReadCancelCaption);
  ShowProgress(0, length.bytes);

  const std::array<std::uint8_t, 9> readRequest = FlashReadRequest(length.bytes);
  if (!channel.SendData(readRequest.data(), readRequest.size(), length.bytes)) {
    Finish();
    platform::ShowError(Defs::FlashRequestFail, Defs::ErrorInfo);
    return;
  }
  // The answer arrives through the channel's receive path; silence for the stall time ends it.
  stall_.start(stallMs_);
}

void TFlashRead::ShowProgress(std::int64_t position, std::int64_t total) {
  position_ = position;
  total_ = total;
  const TFlashControls& ui = c_.controls;
  // The bar counts in KiB: a flash of 2 GiB and more does not fit its int range in bytes.
  ui.bar->setMaximum(int(std::max<std::int64_t>(1, total >> 10)));
  ui.bar->setValue(int(std::min(position, total) >> 10));
  ui.label->setText(FlashProgressText(position, total));
}

void TFlashRead::Progress(std::int64_t position, std::int64_t total) {
  if (!running_) return;
  ShowProgress(position, total);
  if (position < total) {
    stall_.start(stallMs_);
    return;
  }
  Finish();
  const QString& saveError = c_.channel.SaveError();
  if (!saveError.isEmpty()) platform::ShowError(Defs::FlashSaveFail.arg(saveError), Defs::ErrorInfo);
}

void TFlashRead::Finish() {
  stall_.stop();
  running_ = false;
  c_.channel.Close();
  c_.controls.button->setText(caption_);
}

void TFlashRead::Stalled() {
  if (!running_) return;
  Finish();
  platform::ShowError(Defs::FlashReadStalled.arg(stallMs_ / 1000).arg(position_).arg(total_), Defs::ErrorInfo);
}

void TFlashRead::Cancel() {
  if (!running_) return;
  Finish();
  c_.controls.label->setText(Defs::FlashReadCancelled.arg(position_).arg(total_));
}

// ---- Handlers ----

void TMainForm::UpLoadFlashBtnClick() { FFlashRead->Start(); }

void TMainForm::FlashReadProgress(QObject*, std::int64_t position, std::int64_t total) {
  FFlashRead->Progress(position, total);
}
