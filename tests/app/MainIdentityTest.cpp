// The communication test (F2) and the probe against the simulated printer, and the model read and
// write of the other-settings page against a loopback recorder.
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "app/Defs.h"
#include "app/RawChannel.h"
#include "link/USBComm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/SimPrinterPty.h"
#include "tests/support/TcpRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Command = std::pair<int, int>;

std::vector<Command> Commands(const std::vector<sim::Packet>& packets) {
  std::vector<Command> commands;
  for (const sim::Packet& p : packets) commands.emplace_back(p[0], p[1] | (p[2] << 8));
  return commands;
}

const Command kHandshake{0x0E, 1};
const Command kDeviceInfo{0x0E, 0x10};
const Command kGoodbye{0x0E, 2};
const Command kCommTest{0x3F, 124};

// ---- Every framed operation runs the same way ----

class FramedOperations : public MainWindowFixture {};

TEST_F(FramedOperations, EachRefusesABluetoothClientThatIsNotConnectedWithOneMessage) {
  FakeBthClient* client = nullptr;
  UseFakeBthClient(&client);
  Open();
  UseBluetooth();
  const struct {
    const char* name;
    void (TMainForm::*handler)();
    bool asksReadBack;
  } cases[] = {
      {"communication test", &TMainForm::TestBtnClick, false},
      {"probe", &TMainForm::btn5Click, false},
      {"firmware update", &TMainForm::UpdateProgramBtnClick, false},
      {"parameter download", &TMainForm::DownloadParamBtnClick, true},
      {"parameter upload", &TMainForm::btn_UploadParamClick, false},
  };
  for (const auto& c : cases) {
    prompts->Clear();
    if (c.asksReadBack) prompts->AnswerMessage(platform::MsgResult::No);
    (form.get()->*c.handler)();
    QStringList errors;
    for (const auto& r : prompts->Requests())
      if (r.kind == ScriptedPrompter::Kind::Message && r.text != Defs::UploadParamMsg) errors << r.text;
    EXPECT_EQ(errors, QStringList{Defs::BlueOpenDis}) << c.name;
    EXPECT_FALSE(form->VornMBusComm()->isActive()) << c.name;
    EXPECT_FALSE(progress->isVisible()) << c.name;
    EXPECT_FALSE(form->FramedOperationRunning()) << c.name;
  }
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->Writes().empty());
}

class CommTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Open();
    UseTcpPort(printer.Port());
    // Two tries of a second each: a silent step costs 2 s, and a step meant to be answered has a
    // full second for it even on a loaded machine (a late answer would resend the packet and
    // shift the printer's queued behaviours onto the wrong steps).
    form->VornMBusComm()->SetRetryInterval(1000);
    form->VornMBusComm()->SetRetryCount(1);
    printer.Core().SetModel("ESP32-S3");
  }
  // Presses OK once the dialog shows an error, as a user reading it does.
  void AcknowledgeErrors() {
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (ProgressState == ProgressErrorShown && progress->OKBtn()->isVisible())
        progress->OKBtn()->click();
    });
    timer->start(20);
  }
  sim::SimPrinterUdp printer;
};

TEST_F(CommTest, SuccessStaysInTheDialogWithItsOkButton) {
  PrinterKind = 0;
  QTest::keyClick(form.get(), Qt::Key_F2);
  EXPECT_EQ(Commands(printer.Core().Received()),
            (std::vector<Command>{kHandshake, kDeviceInfo, kCommTest, kGoodbye}));
  const sim::Packet test = printer.Core().Received()[2];
  EXPECT_TRUE(std::all_of(test.begin() + 3, test.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(PrinterKind, 1) << "from the model text";

  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("通讯测试成功!"));
  EXPECT_NE(progress->StatusLabel()->palette().color(QPalette::Window), QColor(Qt::red))
      << "a success is not drawn as a failure";
  EXPECT_TRUE(progress->OKBtn()->isVisible());
  EXPECT_FALSE(progress->CancelBtn()->isVisible());
  EXPECT_FALSE(form->isEnabled());
  progress->OKBtn()->click();
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(ProgressState, ProgressClosed);
  // The link was closed: its log went to the LOG folder.
  EXPECT_EQ(QDir(folder.FilePath("LOG")).entryList(QDir::Files).size(), 1);
}

struct CommFailure {
  const char* name;
  std::vector<sim::Behaviour> behaviours;  // for the packets in order
  const char* message;
  std::size_t packets;  // what reached the printer
};

class CommTestFailures : public CommTest, public ::testing::WithParamInterface<CommFailure> {};

TEST_P(CommTestFailures, EachStepShowsItsOwnError) {
  const CommFailure& c = GetParam();
  printer.Core().QueueBehaviours(c.behaviours);
  AcknowledgeErrors();
  Get<QPushButton>("TestBtn")->click();
  EXPECT_EQ(progress->StatusLabel()->text(), QString::fromUtf8(c.message));
  EXPECT_EQ(ProgressState, ProgressClosed) << "the operation waited for OK";
  EXPECT_EQ(printer.Core().ReceivedCount(), c.packets);
  EXPECT_TRUE(form->isEnabled());
}

sim::Behaviour Silent() {
  sim::Behaviour b;
  b.silent = true;
  return b;
}
sim::Behaviour Refuse() {
  sim::Behaviour b;
  b.refuse = true;
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CommTestFailures,
    ::testing::Values(
        CommFailure{"handshake", {Silent(), Silent()}, "连接...失败!", 2},
        CommFailure{"device_information", {{}, Silent(), Silent()}, "上载信息...失败!", 3},
        CommFailure{"test_packet", {{}, {}, Refuse()}, "通讯测试...失败!", 3}),
    [](const ::testing::TestParamInfo<CommFailure>& info) { return std::string(info.param.name); });

TEST_F(CommTest, AnAddressThatIsNoDeviceNumberIsShownAndNothingSent) {
  UseTcp(QStringLiteral("127.0.0"));
  Get<QPushButton>("TestBtn")->click();
  // The message names the field, and the focus goes there.
  EXPECT_EQ(prompts->MessageTexts(),
            QStringList({QStringLiteral("Invalid S/N\r\n") +
                         Defs::InvalidAddressIn.arg(Defs::FieldCaption(Get<QWidget>("IPAddrEd")))}));
  EXPECT_EQ(form->focusWidget(), Get<QWidget>("IPAddrEd"));
  EXPECT_EQ(printer.Core().ReceivedCount(), 0u);
  EXPECT_FALSE(progress->isVisible());
}

// ---- The probe on a serial line ----

class Probe : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(printer.Ok());
    Open();
    UseSerial(printer.DevicePath());
    // A full second for the answer, so that an answered request is never asked again.
    form->VornMBusComm()->SetRetryInterval(1000);
  }
  sim::SimPrinterPty printer;
};

TEST_F(Probe, AnAnsweredStatusRequestLeavesTheLinkOpen) {
  Get<QPushButton>("btn5")->click();
  EXPECT_EQ(printer.Core().StatusRequests(), 1u);
  EXPECT_TRUE(form->VornMBusComm()->isActive());
  EXPECT_FALSE(progress->isVisible());
  form->VornMBusComm()->SetActive(false);
}

TEST_F(Probe, ASilentPrinterShowsTheConnectError) {
  printer.Core().SetStatusByte(0);
  Get<QPushButton>("btn5")->click();
  EXPECT_EQ(printer.Core().StatusRequests(), 2u) << "asked twice";
  EXPECT_FALSE(form->VornMBusComm()->isActive());
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("连接...失败!"));
  EXPECT_TRUE(progress->OKBtn()->isVisible());
}

// ---- Model read and write over the raw channel ----

class ModelWrite : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    qputenv("TESSARO_RAW_PORT", QByteArray::number(recorder.Port()));
    Open();
    UseTcp();
  }
  // The printer answers the model read with this text (16 bytes, zero-padded).
  void Answer(const char* model) {
    recorder.SetResponder([model](const Bytes& received) {
      if (received != Bytes{0x1D, 0x28, 'P', 'M', 'R'}) return Bytes{};
      Bytes answer(16, 0);
      std::copy(model, model + std::strlen(model), answer.begin());
      return answer;
    });
  }
  // What the model write sent: the recorder holds the read, then the write.
  static Bytes WriteCommand(const char* model) {
    Bytes bytes = {0x1D, 0x28, 'P', 'M', 'W'};
    std::string text = model;
    text.resize(std::max<std::size_t>(16, text.size()), ' ');
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
  }
  TcpRecorder recorder;
};

TEST_F(ModelWrite, MatchingAnswerWritesTheModelWithoutAsking) {
  Answer("TP38_H_24V");
  Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RVA31Hs"));
  Get<QPushButton>("btn4")->click();
  const Bytes read = {0x1D, 0x28, 'P', 'M', 'R'};
  const Bytes write = WriteCommand("TP38_H_24V");
  Bytes expected = read;
  expected.insert(expected.end(), write.begin(), write.end());
  EXPECT_EQ(recorder.WaitFor(expected.size()), expected);
  EXPECT_EQ(recorder.Connections(), 2);
  EXPECT_EQ(Get<QLineEdit>("edt1")->text(), QStringLiteral("TP38_H_24V"));
  EXPECT_TRUE(prompts->Requests().empty());
  EXPECT_EQ(form->State().MachineHeadType, QStringLiteral("TP38"));
  EXPECT_EQ(form->State().MachineVoltage, QStringLiteral("H_24V"));
  EXPECT_TRUE(Get<QCheckBox>("chkbSendDataHex")->isChecked());
}

TEST_F(ModelWrite, ADifferentAnswerAsksFirst) {
  for (const platform::MsgResult reply : {platform::MsgResult::No, platform::MsgResult::Yes}) {
    SCOPED_TRACE(reply == platform::MsgResult::Yes ? "Yes" : "No");
    Answer("TP24_12V");
    prompts->Clear();
    prompts->AnswerMessage(reply);
    const std::size_t before = recorder.Received().size();
    Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("rvA1Kw4"));
    Get<QPushButton>("btn4")->click();
    ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
    const ScriptedPrompter::Request& question = prompts->Requests()[0];
    EXPECT_EQ(question.caption, QStringLiteral("提示"));
    EXPECT_EQ(question.text, QStringLiteral("请确认您的机型号是否正确？\r\n如果输入错误的机型号，可能造成机器宕机，无法使用。"));
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    const std::size_t sent = reply == platform::MsgResult::Yes ? 5 + 21 : 5;
    EXPECT_EQ(recorder.WaitFor(before + sent, 1000).size(), before + sent);
    if (reply == platform::MsgResult::Yes) {
      const Bytes all = recorder.Received();
      EXPECT_EQ(Bytes(all.end() - 21, all.end()), WriteCommand("TP33_24V"));
    }
  }
}

TEST_F(ModelWrite, AMalformedOrEmptySerialSendsNothing) {
  Get<QLineEdit>("edt_MachineSerialNo")->setText(QString());
  Get<QPushButton>("btn4")->click();
  EXPECT_TRUE(prompts->Requests().empty());
  Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RWA1Ke"));
  Get<QPushButton>("btn4")->click();
  EXPECT_EQ(prompts->MessageTexts(), QStringList({"第五位错误"}));
  EXPECT_EQ(recorder.Connections(), 0);
}

TEST_F(ModelWrite, APortThatCannotBeOpenedShowsOneErrorAndWritesNothing) {
  FakeUsbTree empty;
  empty.UseForProgram();
  form->State().usbCommTest->SetSysfsRoot(empty.SysRoot());
  form->State().usbCommTest->SetDevRoot(empty.DevRoot());
  UseUsbPrinter();
  Get<QLineEdit>("edt_MachineSerialNo")->setText(QStringLiteral("RVA31Hs"));
  Get<QPushButton>("btn4")->click();
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1) << prompts->MessageTexts().join(" | ").toStdString();
  EXPECT_EQ(prompts->MessageTexts()[0].section(QLatin1Char('\n'), 0, 0), TUSBComm::kErrNoDevice);
  EXPECT_TRUE(Get<QPlainTextEdit>("MemoSendData")->toPlainText().startsWith(ModelReadLine()))
      << "the model write was not prepared";
  EXPECT_FALSE(ReplyExpected);
}

}  // namespace
