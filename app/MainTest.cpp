// The main window's operations around the printer's identity: the communication test (F2), the
// wake-up probe, the model read and write over the raw channel, and the machine serial check.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Defs.h"
#include "app/FramedSteps.h"
#include "app/MachineSerial.h"
#include "app/Main.h"
#include "app/ParamBlocks.h"
#include "app/Progress.h"
#include "app/RawChannel.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"
#include "ui_Main.h"

std::int32_t PrinterKind = 0;
QString MachineHeadType;
QString MachineVoltage;
QString MachineModelText;

namespace {

app::ParamBlock DataBlock(const TVornMBusComm& link) {
  app::ParamBlock block;
  std::copy_n(link.DataArea.begin(), block.size(), block.begin());
  return block;
}


}  // namespace

void TMainForm::TestBtnClick() {
  // One framed-link operation at a time.
  TFramedOperation operation(*this);
  if (!operation.Entered()) return;
  using namespace framedsteps;
  TVornMBusComm& link = *FVornMBusComm;
  if (!ChannelSetupShown() || !OpenLink(link)) return;
  ShowProgress(Defs::Connect);
  const std::int32_t device = link.DeviceNumber;
  if (!link.ConnectDevice(device, 0, false)) return Fail(link, Defs::ConnectFail);
  // The device information is the printer's answer; without it the test has failed.
  if (!link.ReadDeviceInfo(device)) return Fail(link, Defs::UploadInfoFail);
  PrinterKind = app::PrinterKindOf(DataBlock(link));
  Status(Defs::CommTest);
  link.DataArea.fill(0);
  if (!link.SendPacket(0x3F, 124)) return Fail(link, Defs::CommTestFail);
  // The success stays in the dialog with its OK button until the user closes it.
  if (ProgressForm) ProgressForm->ShowStatus(2, Defs::CommTestOk);
  if (!link.SayGoodbye(device, 0)) return Fail(link, Defs::DisconnectFail);
  CloseLink(link);
}

void TMainForm::btn5Click() {
  // One framed-link operation at a time.
  TFramedOperation operation(*this);
  if (!operation.Entered()) return;
  using namespace framedsteps;
  TVornMBusComm& link = *FVornMBusComm;
  if (!ChannelSetupShown() || !OpenLink(link)) return;
  if (!link.WakeDevice(link.DeviceNumber, 0)) {
    // The failure shows in the dialog with its OK button.
    if (ProgressForm) {
      ProgressForm->show();
      ProgressForm->ShowStatus(1, Defs::ConnectFail);
    }
    CloseLink(link);
  }
  // On success the link stays open.
}

void TMainForm::btn4Click() {
  if (ui->edt_MachineSerialNo->text().isEmpty()) return;
  ui->edt1->clear();
  if (!CheckMachineSerial(ui->edt_MachineSerialNo->text())) return;

  ui->MemoSendData->clear();
  ui->chkbSendDataHex->setChecked(true);
  AddSendLine(ModelReadLine());
  ReplyExpected = true;
  ReplyArrived = false;
  // A port that cannot be opened has shown why; the write would only fail again.
  if (!SendMemoData()) return;

  ui->MemoSendData->clear();
  const QString model = PlainModelText(MachineHeadType, MachineVoltage);
  const QString answer = ui->edt1->text();
  if (!answer.isEmpty() && answer.toUpper() != model.toUpper()) {
    const QString text = QStringLiteral("请确认您的机型号是否正确？\r\n如果输入错误的机型号，可能造成机器宕机，无法使用。");
    if (platform::Prompts().Message(text, QStringLiteral("提示"), platform::MsgIcon::Question,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
      return;
  }
  AddSendLine(ModelWriteLine(model));
  btnSendDataClick();
}

bool TMainForm::CheckMachineSerial(const QString& serial) {
  const MachineSerialCheck check = CheckMachineSerialText(serial);
  if (check.headType) MachineHeadType = *check.headType;
  if (check.voltage) MachineVoltage = *check.voltage;
  if (!check.ok) platform::ShowMessage(check.message);
  return check.ok;
}
