// The framed link over UDP ("TCP/IP") against the simulated printer on 127.0.0.1.
#include "tests/link/LinkTestSupport.h"
#include "platform/Pump.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QTimer>
#include <atomic>

namespace {

using linktest::kLoopbackDevice;
using sim::Behaviour;

class UdpLink : public linktest::LinkEnvironment {
 protected:
  void SetUp() override {
    LinkEnvironment::SetUp();
    TFramedChannels channels = DefaultFramedChannels();
    channels.udpLocalPort = 0;
    link_ = std::make_unique<TVornMBusComm>(nullptr, channels);
    link_->SetMode(tmTCPIP);
    link_->SetRemoteHost("127.0.0.1");
    link_->SetRemotePort(printer_.Port());
    link_->SetRetryInterval(150);
    link_->LogOn = 1;
  }
  void TearDown() override {
    link_.reset();
    LinkEnvironment::TearDown();
  }
  sim::SimPrinterCore& Printer() { return printer_.Core(); }
  std::uint16_t LinkPort() { return static_cast<std::uint16_t>(link_->NetUDP().LocalPort()); }

  // Posts a call to the GUI thread from the printer's thread.
  void OnGuiThread(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
  }

  sim::SimPrinterUdp printer_;
  std::unique_ptr<TVornMBusComm> link_;
};

TEST_F(UdpLink, SendPacketTriesRetryCountPlusOneTimes) {
  struct Case {
    const char* name;
    int retryCount;
    std::vector<Behaviour> script;  // then silence
    bool ok;
    std::size_t sends;
    std::uint8_t timedOutMarker;
  };
  Behaviour silent;
  silent.silent = true;
  Behaviour answer;
  const std::vector<Case> cases = {
      {"retry count 0, silent", 0, {}, false, 1, 1},
      {"retry count 0, answered", 0, {answer}, true, 1, 0},
      {"retry count 3, silent", 3, {}, false, 4, 1},
      {"retry count 3, third try answered", 3, {silent, silent, answer}, true, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printer().ClearReceived();
    link_->CommLog().Clear();
    link_->TimedOutMarker = 0;
    Printer().SetDefaultBehaviour(silent);
    Printer().QueueBehaviours(c.script);
    link_->SetRetryCount(c.retryCount);
    link_->DataArea.fill(0);
    link_->DataArea[0] = 0x5A;
    EXPECT_EQ(link_->SendPacket(0x21, 121), c.ok);
    const auto received = Printer().Received();
    ASSERT_EQ(received.size(), c.sends);
    for (const sim::Packet& p : received) {
      EXPECT_EQ(p[0], 0x21);
      EXPECT_EQ(p[1], 121);
      EXPECT_EQ(p[2], 0);
      EXPECT_EQ(p[3], 0x5A);
    }
    EXPECT_EQ(link_->TimedOutMarker, c.timedOutMarker);
    EXPECT_EQ(link_->CancelFlag, c.ok ? 0 : 1);
    EXPECT_EQ(linktest::RetryNumbers(link_->CommLog().Lines()),
              linktest::Ascending(1, static_cast<int>(c.sends) - 1));
  }
}

TEST_F(UdpLink, RefusalOnTheSecondTryEndsAtOnce) {
  Behaviour silent;
  silent.silent = true;
  Behaviour refuse;
  refuse.refuse = true;
  Printer().QueueBehaviours({silent, refuse});
  link_->SetRetryCount(5);
  link_->TimedOutMarker = 0;
  EXPECT_FALSE(link_->SendPacket(0x21, 122));
  EXPECT_EQ(Printer().ReceivedCount(), 2u);
  EXPECT_EQ(link_->TimedOutMarker, 0);  // the last try was refused, not timed out
  EXPECT_EQ(link_->CancelFlag, 1);
}

TEST_F(UdpLink, CancelDuringTheThirdWait) {
  Behaviour silent;
  silent.silent = true;
  Printer().SetDefaultBehaviour(silent);
  link_->SetRetryCount(5);
  link_->SetRetryInterval(2000);
  std::atomic<int> seen{0};
  Printer().SetOnPacket([&](const sim::Packet&) {
    if (++seen == 3) OnGuiThread([this] { link_->CancelTransfer(); });
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(link_->SendPacket(0x3F, 7));
  EXPECT_EQ(Printer().ReceivedCount(), 3u);
  // Two full waits, then the cancel ends the third at once.
  EXPECT_LT(clock.elapsed(), 2 * 2000 + 1500);
  EXPECT_EQ(link_->TimedOutMarker, 0);
  Printer().SetOnPacket(nullptr);
}

TEST_F(UdpLink, AcknowledgementIsTheFirstAnswerByteAnywhereInTheDatagram) {
  struct Case {
    std::vector<std::uint8_t> noise;  // before the printer's 0x02
    bool ok;
  };
  const std::vector<Case> cases = {
      {{}, true},
      {{0x11, 0x99, 0x00}, true},
      {{0x11, 0x02, 0x55}, true},
      {{0x10, 0x55}, false},  // the refusal comes first
      {{0x55}, false},
  };
  link_->SetRetryCount(0);
  for (const Case& c : cases) {
    Behaviour b;
    b.noise = c.noise;
    Printer().QueueBehaviours({b});
    link_->CommLog().Clear();
    EXPECT_EQ(link_->SendPacket(0x21, 121), c.ok);
    // Only the one byte that decided is logged as received.
    const QStringList& lines = link_->CommLog().Lines();
    const int header = lines.indexOf(TCommLog::kReceiveHeader);
    ASSERT_GE(header, 0);
    EXPECT_EQ(lines[header + 1], c.ok ? "02 " : "55 ");
  }
}

TEST_F(UdpLink, RequestPacketReturnsTheReplyData) {
  sim::Block block;
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(255 - i);
  Printer().SetBlock(121, block);
  link_->SetRetryCount(2);
  link_->DataArea.fill(0xFF);
  link_->DataArea[0] = 121;
  link_->DataArea[1] = link_->DataArea[2] = 0;
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_TRUE(std::equal(block.begin(), block.end(), link_->DataArea.begin()));
  EXPECT_EQ(Printer().ReceivedCount(), 1u);
  // The log holds the 259-byte request and the 259-byte reply.
  const QStringList& lines = link_->CommLog().Lines();
  EXPECT_EQ(lines.count(TCommLog::kSendHeader), 1);
  EXPECT_EQ(lines.count(TCommLog::kReceiveHeader), 1);
  EXPECT_EQ(lines.size(), 2 * (1 + 17 + 1));
}

TEST_F(UdpLink, ReplyWithOtherFirstBytesNeverCompletes) {
  Behaviour wrong;
  wrong.wrongEcho = true;
  link_->SetRetryCount(0);
  Printer().QueueBehaviours({wrong});
  EXPECT_FALSE(link_->RequestPacket(0x0E, 0x10));

  // The next try's correct reply is taken.
  link_->SetRetryCount(1);
  Printer().ClearReceived();
  Printer().QueueBehaviours({wrong});
  link_->DataArea.fill(0);
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_EQ(Printer().ReceivedCount(), 2u);
  const sim::Block info = Printer().DeviceInfo();
  EXPECT_TRUE(std::equal(info.begin(), info.end(), link_->DataArea.begin()));
}

TEST_F(UdpLink, ReplyAssembledAcrossDatagrams) {
  struct Case {
    std::size_t splitAt;
    int gapMs;
  };
  for (const Case& c : {Case{1, 0}, Case{3, 20}, Case{100, 30}, Case{258, 10}}) {
    SCOPED_TRACE(c.splitAt);
    Behaviour split;
    split.splitAt = c.splitAt;
    split.pieceGapMs = c.gapMs;
    Printer().QueueBehaviours({split});
    link_->SetRetryCount(0);
    link_->DataArea.fill(0);
    ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
    const sim::Block info = Printer().DeviceInfo();
    EXPECT_TRUE(std::equal(info.begin(), info.end(), link_->DataArea.begin()));
  }
}

TEST_F(UdpLink, LateAnswersCountOnlyWithinTheRetryInterval) {
  Behaviour late;
  late.delayMs = 400;  // beyond the 150 ms wait, within the next one
  link_->SetRetryCount(0);
  Printer().QueueBehaviours({late});
  EXPECT_FALSE(link_->SendPacket(0x21, 121));
  EXPECT_EQ(link_->TimedOutMarker, 1);

  Behaviour slow;
  slow.delayMs = 60;
  link_->SetRetryInterval(400);
  Printer().QueueBehaviours({slow});
  EXPECT_TRUE(link_->SendPacket(0x21, 121));
}

TEST_F(UdpLink, OnlyThePrinterCanAnswer) {
  Behaviour silent;
  silent.silent = true;
  Printer().SetDefaultBehaviour(silent);
  link_->SetRetryCount(0);
  // Long enough for the printer thread to answer on a loaded machine; the accepted case ends as
  // soon as the acknowledgement arrives.
  link_->SetRetryInterval(1500);
  struct Case {
    const char* source;
    bool ok;
  };
  ASSERT_TRUE(link_->NetUDP().Bind());
  for (const Case& c : {Case{"127.0.0.2", false}, Case{"127.0.0.1", true}}) {
    SCOPED_TRACE(c.source);
    const std::uint16_t port = LinkPort();
    // -1 until the printer's thread has sent the answer; the link may take it before then.
    std::atomic<int> sent{-1};
    Printer().SetOnPacket([&sent, source = c.source, port](const sim::Packet&) {
      sent = sim::SendDatagramFrom(source, port, {kReplyAck}) ? 1 : 0;
      platform::Pump::Wake();
    });
    EXPECT_EQ(link_->SendPacket(0x21, 121), c.ok);
    platform::Pump::WaitUntil([&] { return sent.load() >= 0; }, 10000);
    Printer().SetOnPacket(nullptr);
    EXPECT_EQ(sent.load(), 1);
  }
}

TEST_F(UdpLink, HandshakeIsWrittenInPlaceAndAddressesTheDevice) {
  link_->SetRemoteHost("127.0.0.9");  // the handshake addresses the device number instead
  link_->SetRetryCount(0);
  link_->DataArea.fill(0xAA);
  ASSERT_TRUE(link_->Handshake(kLoopbackDevice, 0));
  EXPECT_EQ(link_->NetUDP().RemoteHost(), "127.0.0.1");
  const auto received = Printer().Received();
  ASSERT_EQ(received.size(), 1u);
  const sim::Packet& p = received[0];
  EXPECT_EQ(p[0], 0x0E);
  EXPECT_EQ(p[1], 0x01);
  EXPECT_EQ(p[2], 0x00);
  const std::vector<std::uint8_t> head(p.begin() + 3, p.begin() + 3 + 12);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0x33, 0x64, 0x70, 0x30,         // 2130706433
                                             0x26, 0x12, 0x07, 0x22, 0x10, 0x33,  // the clock
                                             0xAA,                                // kept
                                             0x01}));                             // flag 0
  for (std::size_t i = 3 + 12; i < p.size(); ++i) EXPECT_EQ(p[i], 0xAA) << i;

  link_->DataArea.fill(0);
  ASSERT_TRUE(link_->Handshake(kLoopbackDevice, 1));
  EXPECT_EQ(Printer().Received().back()[3 + 11], 0x00);
}

TEST_F(UdpLink, ConnectionCommandsOverUdp) {
  link_->SetRetryCount(0);
  // Without the model read only the handshake goes out.
  ASSERT_TRUE(link_->ConnectDevice(kLoopbackDevice, 0, false));
  EXPECT_EQ(Printer().ReceivedCount(), 1u);
  ASSERT_TRUE(link_->ConnectDevice(kLoopbackDevice, 0, true));
  auto received = Printer().Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2][0], 0x0E);
  EXPECT_EQ(received[2][1], 0x10);
  EXPECT_EQ(received[2][3 + 2], 0x10);  // the model check's marker byte

  Printer().SetModel("ESP32-TEST");
  link_->DataArea.fill(0x77);
  ASSERT_TRUE(link_->ReadDeviceInfo(kLoopbackDevice));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link_->DataArea.data()) + 176),
            QByteArray("ESP32-TEST"));
  received = Printer().Received();
  for (std::size_t i = 3; i < 259; ++i) EXPECT_EQ(received.back()[i], 0) << i;

  ASSERT_TRUE(link_->SayGoodbye(kLoopbackDevice, 0));
  received = Printer().Received();
  EXPECT_EQ(received.back()[0], 0x0E);
  EXPECT_EQ(received.back()[1], 0x02);
  EXPECT_EQ(std::vector<std::uint8_t>(received.back().begin() + 3, received.back().begin() + 8),
            (std::vector<std::uint8_t>{0x33, 0x64, 0x70, 0x30, 0x00}));

  ASSERT_TRUE(link_->WakeDevice(kLoopbackDevice, 0));
  EXPECT_EQ(Printer().Received().back()[1], 0x01);  // the UDP wake-up is the handshake
}

TEST_F(UdpLink, SilentPrinterFailsGoodbyeOnUdp) {
  Behaviour silent;
  silent.silent = true;
  Printer().SetDefaultBehaviour(silent);
  link_->SetRetryCount(1);
  EXPECT_FALSE(link_->SayGoodbye(kLoopbackDevice, 0));
  EXPECT_EQ(Printer().ReceivedCount(), 2u);
}

TEST_F(UdpLink, CloseSavesTheLogAndOpenClearsIt) {
  link_->SetRetryCount(0);
  ASSERT_TRUE(link_->SendPacket(0x21, 121));  // logged while "closed": dropped by the open
  link_->SetActive(true);
  EXPECT_TRUE(link_->CommLog().IsEmpty());
  ASSERT_TRUE(link_->SendPacket(0x21, 122));
  link_->SetActive(false);
  EXPECT_TRUE(link_->CommLog().IsEmpty());
  const QStringList files = QDir(LogFolder()).entryList(QDir::Files);
  ASSERT_EQ(files, QStringList{"2026-12-07@22-10-33.LOG"});
  QFile file(LogFolder() + "/" + files[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  EXPECT_EQ(lines[0], ">>>>>>Send data<<<<<<<<\r");
  EXPECT_EQ(lines[1], "21 7A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r");

  // With the log switch off nothing is recorded and no file is written.
  link_->LogOn = 0;
  link_->SetActive(true);
  ASSERT_TRUE(link_->SendPacket(0x21, 122));
  link_->SetActive(false);
  EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(UdpLink, SecretRangeIsMaskedInBothDirections) {
  // Block 122 carries a key at data offsets 45..52 (packet bytes 48..55: the fourth log line).
  sim::Block block{};
  for (int i = 0; i < 8; ++i) block[45 + i] = static_cast<std::uint8_t>(0xC0 + i);
  Printer().SetBlock(122, block);
  link_->SetRetryCount(0);

  std::copy(block.begin(), block.end(), link_->DataArea.begin());
  link_->SetSecretRange(45, 8);
  ASSERT_TRUE(link_->SendPacket(0x21, 122));
  link_->DataArea.fill(0xFF);
  link_->DataArea[0] = 122;
  link_->DataArea[1] = link_->DataArea[2] = 0;
  link_->SetSecretRange(45, 8);
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_EQ(link_->DataArea[45], 0xC0);  // the data itself is untouched

  const QStringList& lines = link_->CommLog().Lines();
  int masked = 0;
  for (int i = 0; i < lines.size(); ++i) {
    for (const char* key : {"C0 ", "C1 ", "C7 "}) EXPECT_FALSE(lines[i].contains(key)) << lines[i].toStdString();
    if (lines[i] == TCommLog::kSendHeader || lines[i] == TCommLog::kReceiveHeader) {
      if (lines[i + 1] == "02 ") continue;
      EXPECT_EQ(lines[i + 4].left(8 * 3), "** ** ** ** ** ** ** ** ");
      EXPECT_EQ(lines[i + 4].size(), 48);
      ++masked;
    }
  }
  EXPECT_EQ(masked, 3);  // the block write, the read request, the reply

  // The range applies to one call only.
  link_->CommLog().Clear();
  std::copy(block.begin(), block.end(), link_->DataArea.begin());
  ASSERT_TRUE(link_->SendPacket(0x21, 122));
  EXPECT_TRUE(link_->CommLog().Lines().join("").contains("C0 C1 C2"));
}

TEST_F(UdpLink, SendErrorsReachTheCaller) {
  link_->SetRemoteHost("0.0.0.0");
  link_->SetRetryCount(0);
  try {
    link_->SendRaw(link_->PacketBuf.data(), 259);
    FAIL() << "no error";
  } catch (const UDPSockError& e) {
    EXPECT_EQ(e.Message(), "Null Remote Address");
  }
  // What was meant to go out is still in the log.
  EXPECT_EQ(link_->CommLog().Lines().value(0), TCommLog::kSendHeader);
}

}  // namespace
