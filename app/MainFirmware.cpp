// The firmware update (F5): the printer kind from a first connection, the model check through
// the raw channel, the packets of command 15, and the reconnect and model write afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/Defs.h"
#include "app/FirmwarePlan.h"
#include "app/FramedSteps.h"
#include "app/MachineSerial.h"
#include "app/Main.h"
#include "app/ParamBlocks.h"
#include "app/Progress.h"
#include "app/RawChannel.h"
#include "link/SerialComm.h"
#include "link/USBComm.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "ui_Main.h"
#include "widgets/UiRadioGroups.h"

bool UsbPortOpen = false;

namespace {

constexpr int kRetryInterval = 3000;
constexpr int kFirstPacketRetryInterval = 18000;
constexpr int kLoaderPauseMs = 15000;
constexpr int kRestartPauseMs = 8000;

// Keeps the window painted while ignoring the user's input for ms milliseconds.
void PauseIgnoringInput(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// A few short pauses that let a device that was just opened settle.
void SettlePause() {
  for (int i = 0; i < 11; ++i) platform::Pump::Sleep(10);
}

// The retry interval goes back to what it was whichever way the update ends.
class RetryIntervalScope {
 public:
  explicit RetryIntervalScope(TVornMBusComm& link) : link_(link), previous_(link.RetryInterval()) {}
  ~RetryIntervalScope() { link_.SetRetryInterval(previous_); }
  RetryIntervalScope(const RetryIntervalScope&) = delete;
  RetryIntervalScope& operator=(const RetryIntervalScope&) = delete;

 private:
  TVornMBusComm& link_;
  int previous_;
};

// The packet count in the dialog, drawn no more often than a screen shows it: a fast link sends
// thousands of packets a second, and drawing the label for each costs more than sending it.
class PacketCountShown {
 public:
  // Shows number at once when it is the last one or the last showing is old enough; otherwise
  // keeps it for the next showing or Flush.
  void Show(int number, int total) {
    pending_ = number;
    if (number < total && shown_.isValid() && shown_.elapsed() < kFrameMs) return;
    Flush();
  }
  // Shows the number kept back, if any (before a failure, so the dialog shows where it stopped).
  void Flush() {
    if (pending_ < 0) return;
    if (ProgressForm) ProgressForm->SetProgress(pending_);
    pending_ = -1;
    shown_.start();
  }

 private:
  static constexpr qint64 kFrameMs = 15;
  QElapsedTimer shown_;
  int pending_ = -1;
};

void CopyToDataArea(TVornMBusComm& link, const FirmwareBlock& block) {
  std::copy(block.begin(), block.end(), link.DataArea.begin());
}

}  // namespace

bool TMainForm::FileContainsChipName(QIODevice& file, const QByteArray& name) {
  if (!file.seek(0)) return false;
  QByteArray text;
  for (;;) {
    QByteArray piece = file.read(4096);
    if (piece.isEmpty()) break;
    piece.replace('\0', ' ');
    text += piece;
    platform::Pump::ProcessPending();
  }
  return text.contains(name);
}

void TMainForm::UpdateProgramBtnClick() {
  // One framed-link operation at a time.
  TFramedOperation operation(*this);
  if (!operation.Entered()) return;
  using namespace framedsteps;
  TVornMBusComm& link = *FVornMBusComm;
  const bool usbPrinter = ui->CommRG->ItemIndex() == 2 && ui->rgbCommSetUSB->ItemIndex() == 1;
  auto openGlobalUsb = [usbPrinter] {
    if (!usbPrinter || UsbPortOpen) return;
    UsbPortOpen = true;
    try {
      usbCommTest->Open();
    } catch (const ECommsError&) {
      // The raw send that follows opens it again and shows why it cannot.
    }
    SettlePause();
  };
  auto closeGlobalUsb = [usbPrinter] {
    if (usbPrinter && UsbPortOpen) {
      UsbPortOpen = false;
      usbCommTest->Close();
    }
    SettlePause();
  };

  // 1. Which kind of printer: a first connection for its device information.
  if (!ChannelSetupShown()) return;
  if (!OpenLink(link)) return;
  ShowProgress(Defs::Connect);
  const std::int32_t device = link.DeviceNumber;
  if (!link.ConnectDevice(device, 0, false)) return Fail(link, Defs::ConnectFail);
  if (!link.ReadDeviceInfo(device)) return Fail(link, Defs::UploadInfoFail);
  {
    app::ParamBlock info;
    std::copy_n(link.DataArea.begin(), info.size(), info.begin());
    PrinterKind = app::PrinterKindOf(info);
  }
  const int kind = PrinterKind;
  if (ProgressForm) ProgressForm->close();
  CloseLink(link);

  // 2. The model the machine serial names against the one the printer reports.
  const QString serial = ui->edt_MachineSerialNo->text();
  if (FirmwareKindUsesModel(kind)) {
    if (ResumeSkipModelCheck) {
      ResumeSkipModelCheck = false;
    } else if (!serial.isEmpty()) {
      if (!CheckMachineSerial(serial)) return;
      ui->edt1->clear();
      ui->MemoSendData->clear();
      ui->chkbSendDataHex->setChecked(true);
      openGlobalUsb();
      AddSendLine(ModelReadLine());
      ReplyExpected = true;
      ReplyArrived = false;
      const bool sent = SendMemoData();
      closeGlobalUsb();
      if (!sent) return;
      MachineModelText = FirmwareModelText(MachineHeadType, MachineVoltage);
      const QString answer = ui->edt1->text();
      if (!answer.isEmpty() && answer.toUpper() != MachineModelText.toUpper()) {
        if (platform::Prompts().Message(Defs::SetMachineStr1 + QStringLiteral("\r\n") + Defs::SetMachineStr2,
                                        Defs::Information, platform::MsgIcon::Question,
                                        platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
          return;
      }
    }
  }

  // 3. The file, and the connection for the update.
  platform::FileDialogRequest request;
  request.title = Defs::OpenProgram;
  request.filter = QStringLiteral("程序文件 (*.bin *.hex);;所有文件 (*)");
  const std::optional<QString> path = platform::Prompts().OpenFile(request);
  if (!path) return;
  if (!OpenLink(link)) return;
  ShowProgress(Defs::Connect);
  if (!link.ConnectDevice(device, 0, false)) return Fail(link, Defs::ConnectFail);

  // 4. The printer's identity, unless the old-program password switches the check off.
  const bool identityCheck = !ui->ck_use->isChecked() && ui->OpmimaEdit->text() != OldProgramPassword();
  std::array<std::uint8_t, 5> printerIdentity{};
  if (identityCheck) {
    if (!link.ReadDeviceInfo(device)) return Fail(link, Defs::UploadInfoFail);
    std::copy_n(link.DataArea.begin() + 96, 5, printerIdentity.begin());
  }

  // 5. The file.
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly))
    return Fail(link, QStringLiteral("%1: %2").arg(*path, file.errorString()));
  // An empty file would send a start packet of nothing but 0xFF and report success.
  if (file.size() == 0) {
    file.close();
    return Fail(link, QStringLiteral("%1: the file is empty").arg(*path));
  }
  if (file.size() > std::int64_t(kFirmwareMaxPackets) * 256) {
    file.close();
    return Fail(link, QStringLiteral("%1: larger than %2 packets of 256 bytes")
                          .arg(*path)
                          .arg(kFirmwareMaxPackets));
  }
  const int packets = FirmwarePacketCount(file.size());
  if (ProgressForm) ProgressForm->SetMargin(packets);
  Status(Defs::UpdataInfo);

  RetryIntervalScope retryInterval(link);
  FirmwareBlock block;
  PacketCountShown count;
  // A block that cannot be read ends the update: nothing made up goes to the printer.
  auto read = [&](std::int64_t offset, FirmwareBlock& into) {
    if (ReadFirmwareBlock(file, offset, into)) return true;
    count.Flush();
    const QString reason = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
    file.close();
    Fail(link, reason);
    return false;
  };
  auto stopped = [&] {
    if (!Cancelled()) return false;
    // The user closed the dialog: nothing more goes to the printer.
    file.close();
    CloseLink(link);
    return true;
  };

  // 6. Kinds 0 and 2: the start packet, checked against the printer's identity.
  if (FirmwareKindUsesModel(kind)) {
    FirmwareBlock start;
    if (!read(FirmwareStartPacketOffset(packets), start)) return;
    if (ProgressForm) ProgressForm->SetProgress(1);
    if (identityCheck) {
      const std::optional<IdentityKeyTable> key = LoadIdentityKeyTable(IdentityKeyFileName());
      if (!key) {
        file.close();
        return Fail(link, QStringLiteral("%1: missing or not 256 bytes").arg(IdentityKeyFileName()));
      }
      FirmwareBlock identity;
      if (!read(kFirmwareIdentityOffset, identity)) return;
      if (FirmwareIdentity(start, identity, *key) != printerIdentity) {
        file.close();
        return Fail(link, Defs::VersionInfo);
      }
    }
  }
  const bool skipStart = FirmwareKindUsesModel(kind) && ResumeSkipStartPacket;
  if (skipStart) ResumeSkipStartPacket = false;

  // 7. Kinds 1 and 3: the file must name the chip.
  const QByteArray chip = FirmwareChipName(kind);
  if (!chip.isEmpty() && !FileContainsChipName(file, chip)) {
    file.close();
    return Fail(link, QStringLiteral("程序文件不匹配"));
  }
  if (stopped()) return;

  // 6.3 to 9: the packets.
  bool dataStarted = false;
  for (const FirmwareStep& step : FirmwarePlan(kind, file.size(), skipStart)) {
    if (stopped()) return;
    switch (step.kind) {
      case FirmwareStep::Start:
        if (!read(step.offset, block)) return;
        CopyToDataArea(link, block);
        link.TimedOutMarker = 0;
        if (usbPrinter) Status(QStringLiteral("Check Device..."));
        if (!link.SendPacket(kFirmwareCommand, step.parameter)) {
          if (link.TimedOutMarker == 0) {
            ResumeSkipModelCheck = false;
            ResumeSkipStartPacket = false;
            file.close();
            return Fail(link, Defs::UpdataFail);
          }
          // The printer restarts into its loader and may not answer the start packet.
          if (usbPrinter) Status(QStringLiteral("Updating..."));
        }
        break;
      case FirmwareStep::First:
        if (!read(step.offset, block)) return;
        CopyToDataArea(link, block);
        link.SetRetryInterval(kFirstPacketRetryInterval);
        if (!link.SendPacket(kFirmwareCommand, step.parameter)) {
          file.close();
          return Fail(link, Defs::UpdataFail);
        }
        Status(QStringLiteral("请稍候，15秒后继续下载..."));
        platform::Pump::WaitUntil([] { return ProgressState == ProgressClosed; }, kLoaderPauseMs,
                                  &StopFlag);
        break;
      case FirmwareStep::Data:
        if (!dataStarted) {
          dataStarted = true;
          if (kind == 1 || kind == 3) link.SetRetryInterval(kRetryInterval);
          if (ProgressForm) ProgressForm->SetMargin(packets);
          Status(Defs::UpdataInfo);
        }
        count.Show(step.parameter + 1, packets);
        if (!read(step.offset, block)) return;
        CopyToDataArea(link, block);
        if (!link.SendPacket(kFirmwareCommand, step.parameter)) {
          count.Flush();
          file.close();
          // Over the USB printer class the next update resumes with the data packets.
          if (usbPrinter) {
            ResumeSkipModelCheck = true;
            ResumeSkipStartPacket = true;
          }
          return Fail(link, Defs::UpdataFail);
        }
        platform::Pump::ProcessPending();
        break;
      case FirmwareStep::End:
        // The data area as the last packet left it.
        if (!link.SendPacket(kFirmwareCommand, step.parameter)) {
          file.close();
          return Fail(link, Defs::UpdataFail);
        }
        break;
    }
  }

  // 10.
  file.close();
  CloseLink(link);

  // 11. Kinds 0 and 2 with a machine serial: the printer restarts; then the model is written.
  if (FirmwareKindUsesModel(kind) && !serial.isEmpty()) {
    Status(QStringLiteral("waiting..."));
    PauseIgnoringInput(kRestartPauseMs);
    if (link.Mode() == tmRS232) {
      for (const TBaudRate rate : {tbr9600, tbr115200}) {
        if (Cancelled()) return;
        link.SetBaudRate(rate);
        if (!OpenLink(link)) continue;
        const bool connected = link.ConnectDevice(device, 0, false);
        CloseLink(link);
        if (connected) {
          ui->BaudRateCB->setCurrentIndex(rate == tbr9600 ? 3 : 7);
          break;
        }
      }
    } else {
      if (!OpenLink(link)) return Fail(link, Defs::ConnectFail);
      bool connected = false;
      for (int attempt = 0; attempt < 10 && !connected; ++attempt) {
        if (Cancelled()) return CloseLink(link);
        connected = link.ConnectDevice(device, 0, false);
        if (!connected) platform::Pump::Sleep(10, &StopFlag);
      }
      if (!connected) return Fail(link, Defs::ConnectFail);
      CloseLink(link);
    }
    if (Cancelled()) return;
    openGlobalUsb();
    ui->MemoSendData->clear();
    AddSendLine(ModelWriteLine(MachineModelText));
    QString error;
    const bool sent = SendMemoData(&error);
    closeGlobalUsb();
    // The dialog shows why the model could not be written, with its OK button.
    if (!sent) return Fail(link, error);
  }

  // 12.
  if (ProgressForm) ProgressForm->close();
  platform::ShowMessage(Defs::UpdataOk);
  ResumeSkipModelCheck = false;
  ResumeSkipStartPacket = false;
}
