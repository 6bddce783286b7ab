// The main window's operations around the printer's identity: the communication test (F2), the
// wake-up probe, the model read and write over the raw channel, and the machine serial check.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Defs.h"
#include "app/MachineSerial.h"
#include "app/Main.h"
#include "app/MainOperations.h"
#include "app/MainState.h"
#include "app/ParamBlocks.h"
#include "app/RawChannel.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"
#include "ui_Main.h"

std::int32_t PrinterKind = 0;

namespace {

app::ParamBlock DataBlock(const TVornMBusComm& link) {
  app::ParamBlock block;
  std::copy_n(link.DataArea.begin(), block.size(), block.begin());
  return block;
}

}  // namespace

void TMachineIdentity::CommunicationTest() {
  TFramedOperation operation(framed_.busy);
  if (!operation.Entered()) return;
  TVornMBusComm& link = framed_.link;
  TFramedRun run(link);
  if (!framed_.channelSetup() || !run.Open()) return;
  run.ShowProgress(Defs::Connect);
  const std::int32_t device = link.DeviceNumber;
  if (!run.Step([&] { return link.ConnectDevice(device, 0, false); })) return run.Fail(Defs::ConnectFail);
  // The device information is the printer's answer; without it the test has failed.
  if (!run.Step([&] { return link.ReadDeviceInfo(device); })) return run.Fail(Defs::UploadInfoFail);
  PrinterKind = app::PrinterKindOf(DataBlock(link));
  run.Status(Defs::CommTest);
  link.DataArea.fill(0);
  if (!run.Step([&] { return link.SendPacket(0x3F, 124); })) return run.Fail(Defs::CommTestFail);
  // The success stays in the dialog with its OK button until the user closes it.
  run.Report(Defs::CommTestOk, true);
  if (!run.Step([&] { return link.SayGoodbye(device, 0); })) return run.Fail(Defs::DisconnectFail);
  run.CloseLink();
}

void TMachineIdentity::Probe() {
  TFramedOperation operation(framed_.busy);
  if (!operation.Entered()) return;
  TVornMBusComm& link = framed_.link;
  TFramedRun run(link);
  if (!framed_.channelSetup() || !run.Open()) return;
  if (!run.Step([&] { return link.WakeDevice(link.DeviceNumber, 0); })) {
    // The failure shows in the dialog with its OK button.
    run.Report(Defs::ConnectFail);
    run.CloseLink();
    return;
  }
  // On success the link stays open.
  run.KeepOpen();
}

void TMachineIdentity::ModelReadWrite() {
  if (controls_.serial->text().isEmpty()) return;
  controls_.reply->clear();
  if (!CheckMachineSerial(controls_.serial->text())) return;

  controls_.memo->clear();
  controls_.hex->setChecked(true);
  raw_.AddSendLine(ModelReadLine());
  ReplyExpected = true;
  ReplyArrived = false;
  // A port that cannot be opened has shown why; the write would only fail again.
  if (!raw_.SendMemoData(nullptr)) return;

  controls_.memo->clear();
  const QString model = PlainModelText(state_.MachineHeadType, state_.MachineVoltage);
  const QString answer = controls_.reply->text();
  if (!answer.isEmpty() && answer.toUpper() != model.toUpper()) {
    const QString text = QStringLiteral("请确认您的机型号是否正确？\r\n如果输入错误的机型号，可能造成机器宕机，无法使用。");
    if (platform::Prompts().Message(text, QStringLiteral("提示"), platform::MsgIcon::Question,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
      return;
  }
  raw_.AddSendLine(ModelWriteLine(model));
  raw_.SendMemoData(nullptr);
}

bool TMachineIdentity::CheckMachineSerial(const QString& serial) {
  const MachineSerialCheck check = CheckMachineSerialText(serial);
  if (check.headType) state_.MachineHeadType = *check.headType;
  if (check.voltage) state_.MachineVoltage = *check.voltage;
  if (!check.ok) platform::ShowMessage(check.message);
  return check.ok;
}

// ---- The window's handlers ----

TMachineIdentity TMainForm::MachineIdentity() {
  return TMachineIdentity(FramedContext(), RawSender(), FState,
                          TIdentityControls{ui->edt_MachineSerialNo, ui->edt1, ui->MemoSendData,
                                            ui->chkbSendDataHex});
}

void TMainForm::TestBtnClick() { MachineIdentity().CommunicationTest(); }
void TMainForm::btn5Click() { MachineIdentity().Probe(); }
void TMainForm::btn4Click() { MachineIdentity().ModelReadWrite(); }
bool TMainForm::CheckMachineSerial(const QString& serial) { return MachineIdentity().CheckMachineSerial(serial); }
