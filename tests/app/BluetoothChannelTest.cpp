// The Bluetooth channel end to end: the main window's framed operations (F2, F7) and a raw send
// through the holder's real client, over the simulated socket stack, to the simulated printer on
// the far end of the connection, which answers every reply in several pieces.
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <mutex>

#include "app/Defs.h"
#include "bluetooth/BthClients.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/BthSimFolder.h"
#include "tests/support/SimPrinterLine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Command = std::pair<int, int>;

constexpr std::uint64_t kPrinterAddress = 0x0011223344AA;

std::vector<Command> Commands(const std::vector<sim::Packet>& packets) {
  std::vector<Command> commands;
  for (const sim::Packet& p : packets) commands.emplace_back(p[0], p[1] | (p[2] << 8));
  return commands;
}

// The frames of the packets one after the other, each with its 0xFF trailer, as the line
// carries them.
Bytes Frames(const std::vector<sim::Packet>& packets) {
  Bytes all;
  for (const sim::Packet& p : packets) {
    const Bytes frame = sim::FramePacket(p);
    all.insert(all.end(), frame.begin(), frame.end());
    all.push_back(0xFF);
  }
  return all;
}

class BluetoothChannel : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    stacks_ = std::make_unique<BthSimFolder>(
        std::map<QString, QString>{{"bthsock.so", "bthsock.so"}, {"bthprops.so", "bthprops.so"}});
    bthsim::Scenario scenario;
    scenario.microsoft.radios.push_back({0x00A1A2A3A4A5, "radio", 0x00010C, 10, 0x1234});
    bthsim::SimDevice device{kPrinterAddress, "Printer", 0x040680, true, false, true, {}};
    device.services.push_back({TBthAPI::ShortToClass(0x1101), "Serial Port", 2, "", {}});
    scenario.microsoft.devices.push_back(device);
    stacks_->Start(scenario);
    printer_.SetModel("RV4T6-80");
    bthsim::SetPeerHandler([this](bthsim::Slot, int fd) {
      std::lock_guard<std::mutex> lock(mutex_);
      line_ = std::make_unique<sim::SimPrinterLine>(printer_, fd, true);
      line_->SplitAnswers(3, 15);
    });

    Open();
    UseBluetooth();
    client_ = dynamic_cast<TBthSerialPortClient*>(&PubComm->BthSerialPortClient());
    ASSERT_NE(client_, nullptr) << "the holder carries the library's client";
    EXPECT_EQ(client_->ReadBuffer(), 4096u);
    EXPECT_TRUE(client_->BluetoothTransport().Authentication());
    EXPECT_EQ(client_->BluetoothTransport().Service(), "Serial Port");
    client_->BluetoothTransport().SetAddress(TBthAPI::AddressToText(kPrinterAddress));
    client_->Open();  // what the select-device wizard's Finish does
    ASSERT_TRUE(client_->Active());
    ASSERT_NE(Line(), nullptr);
  }
  void TearDown() override {
    MainWindowFixture::TearDown();  // the holder and its client go with the window
    {
      std::lock_guard<std::mutex> lock(mutex_);
      line_.reset();
    }
    stacks_.reset();
  }
  sim::SimPrinterLine* Line() {
    std::lock_guard<std::mutex> lock(mutex_);
    return line_.get();
  }
  // Presses OK in the progress dialog once it offers it.
  void OkWhenOffered() {
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (progress->isVisible() && progress->OKBtn()->isVisible()) {
        statuses_ << progress->StatusLabel()->text();
        progress->OKBtn()->click();
      }
    });
    timer->start(20);
  }

  std::unique_ptr<BthSimFolder> stacks_;
  sim::SimPrinterCore printer_;
  std::mutex mutex_;
  std::unique_ptr<sim::SimPrinterLine> line_;
  TBthSerialPortClient* client_ = nullptr;
  QStringList statuses_;
};

TEST_F(BluetoothChannel, CommunicationTestOverTheRealClient) {
  EXPECT_GE(bthsim::CountCalls("connect channel 2"), 1);
  QTest::keyClick(form.get(), Qt::Key_F2);
  EXPECT_EQ(Commands(printer_.Received()),
            (std::vector<Command>{{0x0E, 1}, {0x0E, 0x10}, {0x3F, 124}, {0x0E, 2}}));
  EXPECT_EQ(progress->StatusLabel()->text(), QStringLiteral("通讯测试成功!"));
  // The far end got the frames of those packets and nothing else.
  EXPECT_EQ(Line()->Received(), Frames(printer_.Received()));
  progress->OKBtn()->click();
  EXPECT_TRUE(client_->Active()) << "the framed link does not close the client";
}

TEST_F(BluetoothChannel, ParameterDownloadOverTheRealClient) {
  Get<QSpinBox>("DensityEd")->setValue(7);
  prompts->AnswerMessage(platform::MsgResult::No);  // no read-back first
  OkWhenOffered();
  QTest::keyClick(form.get(), Qt::Key_F7);
  const std::vector<Command> commands = Commands(printer_.Received());
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands.front(), (Command{0x0E, 1}));
  EXPECT_EQ(commands[commands.size() - 3], (Command{0x21, 121}));
  EXPECT_EQ(commands[commands.size() - 2], (Command{0x21, 122}));
  EXPECT_EQ(commands.back(), (Command{0x0E, 2}));
  EXPECT_EQ(printer_.GetBlock(121)[13], 7);
  EXPECT_EQ(Line()->Received(), Frames(printer_.Received()));
  QStringList messages;
  for (const auto& r : prompts->Requests())
    if (r.kind == ScriptedPrompter::Kind::Message) messages << r.text;
  EXPECT_TRUE(messages.contains(QStringLiteral("下载参数成功！请重新启动打印机。"))) << messages.join("|").toStdString();
  EXPECT_TRUE(statuses_.isEmpty()) << statuses_.join("|").toStdString();
}

TEST_F(BluetoothChannel, RawSendReachesThePrinterByteForByte) {
  printer_.SetStatusByte(0x12);
  SetMemo(QStringLiteral("1B 40 1D 56 00"), true);
  Get<QCheckBox>("chk1")->setChecked(true);  // the status request after the bytes
  Get<QPushButton>("btnSendData")->click();
  EXPECT_EQ(Line()->Received(), (Bytes{0x1B, 0x40, 0x1D, 0x56, 0x00, 0x10, 0x04, 0x01}));
  EXPECT_TRUE(form->StatusReplyOk) << "the printer's status answer was read";
  EXPECT_TRUE(LogEntries().last().contains(QStringLiteral("12"))) << LogEntries().join("|").toStdString();
}

}  // namespace
