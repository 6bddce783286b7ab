// The firmware update (F5): the printer kind from a first connection, the model check through
// the raw channel, the packets of command 15, and the reconnect and model write afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <optional>

#include "app/Defs.h"
#include "app/FirmwarePlan.h"
#include "app/FramedSteps.h"
#include "app/MachineSerial.h"
#include "app/Main.h"
#include "app/MainOperations.h"
#include "app/MainState.h"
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

void CopyToDataArea(TVornMBusComm& link, const FirmwareBlock& block) {
  std::copy(block.begin(), block.end(), link.DataArea.begin());
}

// True when the name occurs in the file (NUL bytes read as blanks), read in 4,096-byte pieces.
bool FileHoldsName(QIODevice& file, const QByteArray& name) {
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

}  // namespace

// The controls of the firmware update.
struct TFirmwareControls {
  QLineEdit* serial;          // edt_MachineSerialNo
  QLineEdit* reply;           // edt1: the model the printer reports
  QPlainTextEdit* memo;       // MemoSendData
  QCheckBox* hex;             // chkbSendDataHex
  QCheckBox* internal;        // ck_use
  QLineEdit* oldPassword;     // OpmimaEdit
  QComboBox* baudRate;        // BaudRateCB
};

// The firmware update (F5), step by step in the order it runs.
class TFirmwareUpdate {
 public:
  TFirmwareUpdate(TFramedContext framed, TMachineIdentity identity, TRawSender raw, TMainState& state,
                  TFirmwareControls controls, bool usbPrinter)
      : framed_(std::move(framed)),
        identity_(std::move(identity)),
        raw_(std::move(raw)),
        state_(state),
        controls_(controls),
        usbPrinter_(usbPrinter),
        link_(framed_.link),
        run_(framed_.link) {}

  void Run();
  // True when the name occurs in the file (NUL bytes read as blanks), read in 4,096-byte pieces.
  static bool FileContainsChipName(QIODevice& file, const QByteArray& name);

 private:
  bool ProbePrinterKind();
  bool CheckModel();
  void ConfirmResumedModel();
  bool ConnectForUpdate();
  bool ReadIdentity();
  bool OpenFile();
  bool CheckStartPacket();
  bool CheckChipName();
  bool SendPackets();
  void CloseFileAndLink();
  bool WriteModel();
  // The connection after the printer restarted, at either serial rate on the serial channels.
  bool Reconnect();
  void Finish();

  // The window's USB printer-class link opened and closed around the model's raw sends.
  void OpenGlobalUsb();
  void CloseGlobalUsb();
  // A block of the file; a block that cannot be read ends the update (nothing made up goes to
  // the printer).
  bool Read(std::int64_t offset, FirmwareBlock& into);
  // The file closed and the error status shown.
  void FailClosingFile(const QString& text);
  // True when the user closed the dialog: the file and the link close, nothing more is sent.
  bool Stopped();
  bool Send(std::uint16_t parameter);

  TFramedContext framed_;
  TMachineIdentity identity_;
  TRawSender raw_;
  TMainState& state_;
  TFirmwareControls controls_;
  const bool usbPrinter_;
  TVornMBusComm& link_;
  TFramedRun run_;

  std::int32_t device_ = 0;
  int kind_ = 0;
  QString serial_;
  QString path_;
  bool identityCheck_ = false;
  std::array<std::uint8_t, 5> printerIdentity_{};
  QFile file_;
  std::int64_t fileSize_ = 0;
  int packets_ = 0;
  bool skipStart_ = false;
  // The model text this run writes after the update: read and compared in this run, or
  // confirmed by the user on a resume. Without one the write is skipped and the user told.
  std::optional<QString> modelText_;
  bool modelSkipped_ = false;
  TPacketCountShown count_;
};

bool TFirmwareUpdate::FileContainsChipName(QIODevice& file, const QByteArray& name) {
  return FileHoldsName(file, name);
}

void TFirmwareUpdate::Run() {
  // One framed-link operation at a time.
  TFramedOperation operation(framed_.busy);
  if (!operation.Entered()) return;
  RetryIntervalScope retryInterval(link_);
  if (!ProbePrinterKind()) return;  // 1
  if (!CheckModel()) return;        // 2
  if (!ConnectForUpdate()) return;  // 3
  if (!ReadIdentity()) return;      // 4
  if (!OpenFile()) return;          // 5
  if (!CheckStartPacket()) return;  // 6
  if (!CheckChipName()) return;     // 7
  if (!SendPackets()) return;       // 6.3 to 9
  CloseFileAndLink();               // 10
  if (!WriteModel()) return;        // 11
  Finish();                         // 12
}

// 1. Which kind of printer: a first connection for its device information.
bool TFirmwareUpdate::ProbePrinterKind() {
  if (!framed_.channelSetup() || !run_.Open()) return false;
  run_.ShowProgress(Defs::Connect);
  device_ = link_.DeviceNumber;
  if (!run_.Step([&] { return link_.ConnectDevice(device_, 0, false); })) {
    run_.Fail(Defs::ConnectFail);
    return false;
  }
  if (!run_.Step([&] { return link_.ReadDeviceInfo(device_); })) {
    run_.Fail(Defs::UploadInfoFail);
    return false;
  }
  app::ParamBlock info;
  std::copy_n(link_.DataArea.begin(), info.size(), info.begin());
  PrinterKind = app::PrinterKindOf(info);
  kind_ = PrinterKind;
  run_.Finish();
  return true;
}

// 2. The model the machine serial names against the one the printer reports.
bool TFirmwareUpdate::CheckModel() {
  serial_ = controls_.serial->text();
  if (!FirmwareKindUsesModel(kind_)) return true;
  if (state_.ResumeSkipModelCheck) {
    state_.ResumeSkipModelCheck = false;
    ConfirmResumedModel();
    return true;
  }
  if (serial_.isEmpty()) return true;
  if (!identity_.CheckMachineSerial(serial_)) return false;
  controls_.reply->clear();
  controls_.memo->clear();
  controls_.hex->setChecked(true);
  OpenGlobalUsb();
  raw_.AddSendLine(ModelReadLine());
  ReplyExpected = true;
  ReplyArrived = false;
  const bool sent = raw_.SendMemoData(nullptr);
  CloseGlobalUsb();
  if (!sent) return false;
  state_.MachineModelText = FirmwareModelText(state_.MachineHeadType, state_.MachineVoltage);
  const QString answer = controls_.reply->text();
  if (!answer.isEmpty() && answer.toUpper() != state_.MachineModelText.toUpper()) {
    if (platform::Prompts().Message(Defs::SetMachineStr1 + QStringLiteral("\r\n") + Defs::SetMachineStr2,
                                    Defs::Information, platform::MsgIcon::Question,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
      return false;
  }
  modelText_ = state_.MachineModelText;
  return true;
}

// A resumed update reads no model (the printer is in its loader): the model is written only as
// the user confirms it, never a text an earlier run left.
void TFirmwareUpdate::ConfirmResumedModel() {
  if (serial_.isEmpty() || !identity_.CheckMachineSerial(serial_)) return;
  const QString model = FirmwareModelText(state_.MachineHeadType, state_.MachineVoltage);
  if (platform::Prompts().Message(Defs::ResumeModelConfirm.arg(model) + QStringLiteral("\r\n") + Defs::SetMachineStr2,
                                  Defs::Information, platform::MsgIcon::Question,
                                  platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
    return;
  state_.MachineModelText = model;
  modelText_ = model;
}

// 3. The file, and the connection for the update.
bool TFirmwareUpdate::ConnectForUpdate() {
  platform::FileDialogRequest request;
  request.title = Defs::OpenProgram;
  request.filter = QStringLiteral("程序文件 (*.bin *.hex);;所有文件 (*)");
  const std::optional<QString> path = platform::Prompts().OpenFile(request);
  if (!path) return false;
  path_ = *path;
  if (!run_.Open()) return false;
  run_.ShowProgress(Defs::Connect);
  if (!run_.Step([&] { return link_.ConnectDevice(device_, 0, false); })) {
    run_.Fail(Defs::ConnectFail);
    return false;
  }
  return true;
}

// 4. The printer's identity, unless the old-program password switches the check off.
bool TFirmwareUpdate::ReadIdentity() {
  identityCheck_ = !controls_.internal->isChecked() && controls_.oldPassword->text() != OldProgramPassword();
  if (!identityCheck_) return true;
  if (!run_.Step([&] { return link_.ReadDeviceInfo(device_); })) {
    run_.Fail(Defs::UploadInfoFail);
    return false;
  }
  std::copy_n(link_.DataArea.begin() + 96, 5, printerIdentity_.begin());
  return true;
}

// 5. The file.
bool TFirmwareUpdate::OpenFile() {
  file_.setFileName(path_);
  if (!file_.open(QIODevice::ReadOnly)) {
    run_.Fail(Defs::FileNotRead.arg(QFileInfo(path_).fileName(), file_.errorString()));
    return false;
  }
  fileSize_ = file_.size();  // read once: every block is read against it
  // An empty file would send a start packet of nothing but 0xFF and report success.
  if (fileSize_ == 0) {
    FailClosingFile(Defs::FileEmpty.arg(QFileInfo(path_).fileName()));
    return false;
  }
  if (fileSize_ > std::int64_t(kFirmwareMaxPackets) * 256) {
    FailClosingFile(Defs::FirmwareTooLarge.arg(QFileInfo(path_).fileName()).arg(kFirmwareMaxPackets));
    return false;
  }
  packets_ = FirmwarePacketCount(fileSize_);
  run_.Margin(packets_);
  run_.Status(Defs::UpdataInfo);
  return true;
}

// 6. Kinds 0 and 2: the start packet, checked against the printer's identity.
bool TFirmwareUpdate::CheckStartPacket() {
  if (FirmwareKindUsesModel(kind_)) {
    FirmwareBlock start;
    if (!Read(FirmwareStartPacketOffset(packets_), start)) return false;
    run_.Progress(1);
    if (identityCheck_) {
      const std::optional<IdentityKeyTable> key = LoadIdentityKeyTable(IdentityKeyFileName());
      if (!key) {
        FailClosingFile(Defs::IdentityKeyMissing.arg(QFileInfo(IdentityKeyFileName()).fileName()));
        return false;
      }
      FirmwareBlock identity;
      if (!Read(kFirmwareIdentityOffset, identity)) return false;
      if (FirmwareIdentity(start, identity, *key) != printerIdentity_) {
        FailClosingFile(Defs::VersionInfo);
        return false;
      }
    }
  }
  skipStart_ = FirmwareKindUsesModel(kind_) && state_.ResumeSkipStartPacket;
  if (skipStart_) state_.ResumeSkipStartPacket = false;
  return true;
}

// 7. Kinds 1 and 3: the file must name the chip.
bool TFirmwareUpdate::CheckChipName() {
  const QByteArray chip = FirmwareChipName(kind_);
  if (!chip.isEmpty() && !FileHoldsName(file_, chip)) {
    FailClosingFile(QStringLiteral("程序文件不匹配"));
    return false;
  }
  return !Stopped();
}

// 6.3 to 9: the packets.
bool TFirmwareUpdate::SendPackets() {
  FirmwareBlock block;
  bool dataStarted = false;
  for (const FirmwareStep& step : FirmwarePlan(kind_, fileSize_, skipStart_)) {
    if (Stopped()) return false;
    switch (step.kind) {
      case FirmwareStep::Start:
        if (!Read(step.offset, block)) return false;
        CopyToDataArea(link_, block);
        link_.TimedOutMarker = 0;
        if (usbPrinter_) run_.Status(QStringLiteral("Check Device..."));
        if (!Send(step.parameter)) {
          if (link_.TimedOutMarker == 0) {
            state_.ResumeSkipModelCheck = false;
            state_.ResumeSkipStartPacket = false;
            FailClosingFile(Defs::UpdataFail);
            return false;
          }
          // The printer restarts into its loader and may not answer the start packet.
          if (usbPrinter_) run_.Status(QStringLiteral("Updating..."));
        }
        break;
      case FirmwareStep::First:
        if (!Read(step.offset, block)) return false;
        CopyToDataArea(link_, block);
        link_.SetRetryInterval(kFirstPacketRetryInterval);
        if (!Send(step.parameter)) {
          FailClosingFile(Defs::UpdataFail);
          return false;
        }
        run_.Status(QStringLiteral("请稍候，15秒后继续下载..."));
        platform::Pump::WaitUntil([] { return ProgressState == ProgressClosed; }, kLoaderPauseMs, &StopFlag);
        break;
      case FirmwareStep::Data:
        if (!dataStarted) {
          dataStarted = true;
          if (kind_ == 1 || kind_ == 3) link_.SetRetryInterval(kRetryInterval);
          run_.Margin(packets_);
          run_.Status(Defs::UpdataInfo);
        }
        count_.Show(step.parameter + 1, packets_);
        if (!Read(step.offset, block)) return false;
        CopyToDataArea(link_, block);
        if (!Send(step.parameter)) {
          count_.Flush();
          // Over the USB printer class the next update resumes with the data packets.
          if (usbPrinter_) {
            state_.ResumeSkipModelCheck = true;
            state_.ResumeSkipStartPacket = true;
          }
          FailClosingFile(Defs::UpdataFail);
          return false;
        }
        platform::Pump::ProcessPending();
        break;
      case FirmwareStep::End:
        // The data area as the last packet left it.
        if (!Send(step.parameter)) {
          FailClosingFile(Defs::UpdataFail);
          return false;
        }
        break;
    }
  }
  return true;
}

// 10.
void TFirmwareUpdate::CloseFileAndLink() {
  file_.close();
  run_.CloseLink();
}

// 11. Kinds 0 and 2 with a machine serial: the printer restarts; then the model is written.
bool TFirmwareUpdate::WriteModel() {
  if (!FirmwareKindUsesModel(kind_) || serial_.isEmpty()) return true;
  if (!modelText_) {
    modelSkipped_ = true;
    return true;
  }
  run_.Status(QStringLiteral("waiting..."));
  PauseIgnoringInput(kRestartPauseMs);
  if (!Reconnect() || TFramedRun::Cancelled()) return false;
  OpenGlobalUsb();
  controls_.memo->clear();
  controls_.hex->setChecked(true);
  raw_.AddSendLine(ModelWriteLine(*modelText_));
  QString error;
  const bool sent = raw_.SendMemoData(&error);
  CloseGlobalUsb();
  // The dialog shows why the model could not be written, with its OK button.
  if (!sent) {
    run_.Fail(error);
    return false;
  }
  return true;
}

bool TFirmwareUpdate::Reconnect() {
  if (link_.Mode() == tmRS232) {
    // The printer may come back at either rate; the update goes on when neither answers.
    for (const TBaudRate rate : {tbr9600, tbr115200}) {
      if (TFramedRun::Cancelled()) return false;
      link_.SetBaudRate(rate);
      if (!run_.Open()) continue;
      const bool connected = run_.Step([&] { return link_.ConnectDevice(device_, 0, false); });
      run_.CloseLink();
      if (connected) {
        controls_.baudRate->setCurrentIndex(rate == tbr9600 ? 3 : 7);
        break;
      }
    }
    return true;
  }
  if (!run_.Open()) {
    run_.Fail(Defs::ConnectFail);
    return false;
  }
  bool connected = false;
  for (int attempt = 0; attempt < 10 && !connected; ++attempt) {
    if (TFramedRun::Cancelled()) {
      run_.CloseLink();
      return false;
    }
    connected = run_.Step([&] { return link_.ConnectDevice(device_, 0, false); });
    if (!connected) platform::Pump::Sleep(10, &StopFlag);
  }
  if (!connected) {
    run_.Fail(Defs::ConnectFail);
    return false;
  }
  run_.CloseLink();
  return true;
}

// 12.
void TFirmwareUpdate::Finish() {
  run_.Finish();
  if (modelSkipped_) platform::ShowMessage(Defs::ResumeModelSkipped);
  platform::ShowMessage(Defs::UpdataOk);
  state_.ResumeSkipModelCheck = false;
  state_.ResumeSkipStartPacket = false;
}

void TFirmwareUpdate::OpenGlobalUsb() {
  if (!usbPrinter_ || state_.UsbPortOpen) return;
  state_.UsbPortOpen = true;
  try {
    state_.usbCommTest->Open();
  } catch (const ECommsError&) {
    // The raw send that follows opens it again and shows why it cannot.
  }
  SettlePause();
}

void TFirmwareUpdate::CloseGlobalUsb() {
  if (usbPrinter_ && state_.UsbPortOpen) {
    state_.UsbPortOpen = false;
    state_.usbCommTest->Close();
  }
  SettlePause();
}

bool TFirmwareUpdate::Read(std::int64_t offset, FirmwareBlock& into) {
  if (ReadFirmwareBlock(file_, offset, into, fileSize_)) return true;
  count_.Flush();
  FailClosingFile(Defs::FileNotRead.arg(QFileInfo(file_.fileName()).fileName(), file_.errorString()));
  return false;
}

void TFirmwareUpdate::FailClosingFile(const QString& text) {
  file_.close();
  run_.Fail(text);
}

bool TFirmwareUpdate::Stopped() {
  if (!TFramedRun::Cancelled()) return false;
  // The user closed the dialog: nothing more goes to the printer.
  file_.close();
  run_.CloseLink();
  return true;
}

bool TFirmwareUpdate::Send(std::uint16_t parameter) {
  return run_.Step([&] { return link_.SendPacket(kFirmwareCommand, parameter); });
}

// ---- The window's handlers ----

void TMainForm::UpdateProgramBtnClick() {
  TFirmwareUpdate(FramedContext(), MachineIdentity(), RawSender(), FState,
                  TFirmwareControls{ui->edt_MachineSerialNo, ui->edt1, ui->MemoSendData, ui->chkbSendDataHex,
                                    ui->ck_use, ui->OpmimaEdit, ui->BaudRateCB},
                  ReadChannelPage().UsbPrinter())
      .Run();
}

bool TMainForm::FileContainsChipName(QIODevice& file, const QByteArray& name) {
  return TFirmwareUpdate::FileContainsChipName(file, name);
}
