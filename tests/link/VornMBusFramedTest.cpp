// The framed link on a seven-bit framed line (the serial channel), against the simulated
// printer's frame side, and the parts of the wait and receive logic that every channel shares.
#include "tests/link/LinkTestSupport.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/SimSerialChannel.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

using sim::Behaviour;

sim::Packet UnframeOrFail(const std::vector<std::uint8_t>& wire) {
  EXPECT_EQ(wire.size(), kMBusWireFrameSize);
  EXPECT_EQ(wire.back(), kFrameTrailer);
  sim::Packet packet{};
  EXPECT_TRUE(DecodeMBusFrame(wire.data(), packet.data()));
  return packet;
}

class FramedLink : public linktest::LinkEnvironment {
 protected:
  void SetUp() override {
    LinkEnvironment::SetUp();
    TFramedChannels channels;
    channels.makeSerial = [this] {
      auto channel = std::make_unique<SimSerialChannel>(printer_);
      serial_ = channel.get();
      return channel;
    };
    channels.udpLocalPort = 0;
    link_ = std::make_unique<TVornMBusComm>(nullptr, channels);
    link_->SetMode(tmRS232);
    link_->SetCommName("/dev/ttySIM0");
    link_->SetisModem(false);
    link_->SetBaudRate(tbr115200);
    link_->SetRetryInterval(100);
    link_->LogOn = 1;
    link_->SetActive(true);
  }
  void TearDown() override {
    link_.reset();
    LinkEnvironment::TearDown();
  }
  void Silence() {
    Behaviour silent;
    silent.silent = true;
    printer_.SetDefaultBehaviour(silent);
  }
  std::vector<std::uint8_t> ReplyFrameFor(std::uint8_t command, std::uint16_t parameter,
                                          const sim::Block& data) {
    sim::Packet reply{};
    reply[0] = command;
    reply[1] = static_cast<std::uint8_t>(parameter & 0xFF);
    reply[2] = static_cast<std::uint8_t>(parameter >> 8);
    std::copy(data.begin(), data.end(), reply.begin() + 3);
    return sim::FramePacket(reply);
  }

  sim::SimPrinterCore printer_;
  SimSerialChannel* serial_ = nullptr;
  std::unique_ptr<TVornMBusComm> link_;
};

TEST_F(FramedLink, OpenWritesOptionsAndStartsTheLine) {
  EXPECT_TRUE(link_->isActive());
  EXPECT_TRUE(serial_->IsOpen());
  EXPECT_EQ(serial_->CommName(), "/dev/ttySIM0");
  EXPECT_EQ(serial_->OptionWrites(), 1);
  EXPECT_TRUE(serial_->ModemRequests().empty());

  // With a modem on the line the open ends with the modem's initialisation.
  link_->SetisModem(true);
  link_->SetActive(true);  // closes first, then opens again
  EXPECT_EQ(serial_->OpenCount(), 2);
  EXPECT_EQ(serial_->ModemRequests(), std::vector<QString>{"INITIAL"});
  EXPECT_TRUE(link_->isActive());
}

TEST_F(FramedLink, FailedOpenShowsTheMessageAndLeavesTheLinkClosed) {
  link_->SetActive(false);
  serial_->failOpen = true;
  link_->SetCommName("/dev/ttyS9");
  EXPECT_THROW(link_->SetActive(true), std::runtime_error);
  EXPECT_FALSE(link_->isActive());
  const auto boxes = prompts_->RequestsOf(ScriptedPrompter::Kind::Message);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening /dev/ttyS9!\r\nplease select other ports.");
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(boxes[0].buttons, platform::MsgButtons::Ok);

  // An open link whose reopening fails is closed too.
  serial_->failOpen = false;
  link_->SetActive(true);
  serial_->failOpen = true;
  EXPECT_THROW(link_->SetActive(true), std::runtime_error);
  EXPECT_FALSE(link_->isActive());
}

TEST_F(FramedLink, SendCountsOfTheConnectionCommands) {
  struct Case {
    const char* name;
    int retryCount;
    std::function<bool(TVornMBusComm&)> command;
    std::size_t frames;
    std::size_t rawSends;
  };
  const std::vector<Case> cases = {
      {"handshake, retry count 0", 0, [](TVornMBusComm& l) { return l.Handshake(1234, 0); }, 6, 0},
      {"handshake, retry count 10", 10, [](TVornMBusComm& l) { return l.Handshake(1234, 0); }, 6, 0},
      {"device information", 0, [](TVornMBusComm& l) { return l.ReadDeviceInfo(1234); }, 11, 0},
      {"wake-up", 6, [](TVornMBusComm& l) { return l.WakeDevice(1234, 0); }, 0, 2},
      {"send packet, retry count 2", 2, [](TVornMBusComm& l) { return l.SendPacket(0x21, 121); }, 3, 0},
      {"request packet, retry count 1", 1, [](TVornMBusComm& l) { return l.RequestPacket(0x0E, 0x10); }, 2, 0},
  };
  Silence();
  printer_.SetStatusByte(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link_->SetRetryCount(c.retryCount);
    link_->CommLog().Clear();
    printer_.ClearReceived();
    const std::size_t before = serial_->SentBlocks().size();
    const std::size_t statusBefore = printer_.StatusRequests();
    EXPECT_FALSE(c.command(*link_));
    EXPECT_EQ(link_->CancelFlag, 1);
    EXPECT_EQ(printer_.ReceivedCount(), c.frames);
    EXPECT_EQ(printer_.StatusRequests() - statusBefore, c.rawSends);
    EXPECT_EQ(serial_->SentBlocks().size() - before, c.frames + c.rawSends);
    EXPECT_EQ(linktest::RetryNumbers(link_->CommLog().Lines()),
              linktest::Ascending(1, static_cast<int>(c.frames + c.rawSends) - 1));
  }
}

TEST_F(FramedLink, GoodbyeTriesThreeTimesAbout100MsApartAndAlwaysSucceeds) {
  Silence();
  link_->SetRetryCount(10);
  ASSERT_TRUE(link_->SayGoodbye(12345678, 0));
  const auto& sent = serial_->SentBlocks();
  ASSERT_EQ(sent.size(), 3u);
  for (std::size_t i = 1; i < sent.size(); ++i) {
    const qint64 gap = sent[i].atMs - sent[i - 1].atMs;
    EXPECT_GE(gap, 95) << i;
    EXPECT_LT(gap, 400) << i;
  }
  const sim::Packet p = UnframeOrFail(sent[0].bytes);
  EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.begin() + 8),
            (std::vector<std::uint8_t>{0x0E, 0x02, 0x00, 0x78, 0x56, 0x34, 0x12, 0x00}));
  EXPECT_TRUE(linktest::RetryNumbers(link_->CommLog().Lines()).empty());

  // An answering printer hears it once.
  printer_.SetDefaultBehaviour({});
  printer_.ClearReceived();
  ASSERT_TRUE(link_->SayGoodbye(12345678, 0));
  EXPECT_EQ(printer_.ReceivedCount(), 1u);
}

TEST_F(FramedLink, HandshakeBytes) {
  struct Case {
    TBaudRate rate;
    std::int32_t device;
    std::uint8_t flag;
    std::array<std::uint8_t, 12> head;  // data bytes 0..11
  };
  const Case cases[] = {
      {tbr115200, 12345678, 0, {{0x78, 0x56, 0x34, 0x12, 0x26, 0x12, 0x07, 0x22, 0x10, 0x33, 4, 1}}},
      {tbr4800, 1234, 1, {{0x34, 0x12, 0x00, 0x00, 0x26, 0x12, 0x07, 0x22, 0x10, 0x33, 0, 0}}},
      {tbr9600, 0, 0, {{0x00, 0x00, 0x00, 0x00, 0x26, 0x12, 0x07, 0x22, 0x10, 0x33, 0, 1}}},
      {tbr460800, static_cast<std::int32_t>(0xC0A80107u), 0,
       {{0x23, 0x21, 0x63, 0x74, 0x26, 0x12, 0x07, 0x22, 0x10, 0x33, 5, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    printer_.ClearReceived();
    link_->SetBaudRate(c.rate);
    link_->DataArea.fill(0xEE);  // the framed handshake does not use the data area
    ASSERT_TRUE(link_->Handshake(c.device, c.flag));
    const auto received = printer_.Received();
    ASSERT_EQ(received.size(), 1u);
    const sim::Packet& p = received[0];
    EXPECT_EQ(p[0], 0x0E);
    EXPECT_EQ(p[1], 0x01);
    EXPECT_EQ(p[2], 0x00);
    EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), p.begin() + 3));
    for (std::size_t i = 3 + 12; i < p.size(); ++i) EXPECT_EQ(p[i], 0) << i;
    // The line's rate is set again before the send and after the acknowledgement.
    EXPECT_EQ(serial_->BaudRate(), c.rate);
  }
}

TEST_F(FramedLink, DeviceInformationAndChecksums) {
  printer_.SetModel("TELINK-9");
  link_->SetRetryCount(3);
  ASSERT_TRUE(link_->ReadDeviceInfo(1234));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link_->DataArea.data()) + 176), "TELINK-9");

  // A reply with a bad sum ends the device information read at once.
  Behaviour corrupt;
  corrupt.corrupt = true;
  printer_.ClearReceived();
  printer_.QueueBehaviours({corrupt});
  EXPECT_FALSE(link_->ReadDeviceInfo(1234));
  EXPECT_EQ(printer_.ReceivedCount(), 1u);
  EXPECT_EQ(link_->ChecksumError, 1);

  // A checksum error left over from before does not fail the next read.
  ASSERT_EQ(link_->ChecksumError, 1);
  EXPECT_TRUE(link_->ReadDeviceInfo(1234));

  // RequestPacket retries a bad sum instead: success on the second send.
  printer_.ClearReceived();
  printer_.QueueBehaviours({corrupt});
  EXPECT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_EQ(printer_.ReceivedCount(), 2u);
  EXPECT_EQ(link_->ChecksumError, 0);
}

TEST_F(FramedLink, BlockWrittenAndReadBack) {
  sim::Block block;
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);
  std::copy(block.begin(), block.end(), link_->DataArea.begin());
  ASSERT_TRUE(link_->SendPacket(0x21, 121));
  EXPECT_EQ(printer_.GetBlock(121), block);

  link_->DataArea.fill(0xFF);
  link_->DataArea[0] = 121;
  link_->DataArea[1] = link_->DataArea[2] = 0;
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_TRUE(std::equal(block.begin(), block.end(), link_->DataArea.begin()));
}

TEST_F(FramedLink, FrameStateMachine) {
  Silence();
  link_->SetRetryCount(0);
  link_->SetRetryInterval(300);
  const sim::Block info = printer_.DeviceInfo();
  const std::vector<std::uint8_t> good = ReplyFrameFor(0x0E, 0x10, info);

  struct Case {
    const char* name;
    std::vector<std::vector<std::uint8_t>> chunks;
    bool ok;
  };
  std::vector<std::uint8_t> restarted(good.begin(), good.begin() + 120);
  restarted.insert(restarted.end(), good.begin(), good.end());  // 0x03 in the middle
  std::vector<std::uint8_t> noisy{0x02, 0x55, 0x7F, 0x04};     // not answers in frame mode
  noisy.insert(noisy.end(), good.begin(), good.end());
  std::vector<std::uint8_t> wrongEcho = good;
  wrongEcho[2] ^= 0x01;
  std::vector<std::uint8_t> lowByte = good;
  lowByte[150] &= 0x7F;  // a byte without bit 7 inside the frame
  const std::vector<Case> cases = {
      {"whole frame", {good}, true},
      {"frame in three pieces", {{good.begin(), good.begin() + 1}, {good.begin() + 1, good.begin() + 200},
                                 {good.begin() + 200, good.end()}}, true},
      {"restart at a 0x03", {restarted}, true},
      {"answer bytes skipped", {noisy}, true},
      {"acknowledgement alone", {{kReplyAck}}, false},
      {"other first bytes", {wrongEcho}, false},
      {"byte without bit 7", {lowByte}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int delay = 10;
    for (const auto& chunk : c.chunks) serial_->Arrive(chunk, delay += 5);
    link_->DataArea.fill(0);
    EXPECT_EQ(link_->RequestPacket(0x0E, 0x10), c.ok);
    if (c.ok) {
      EXPECT_TRUE(std::equal(info.begin(), info.end(), link_->DataArea.begin()));
    }
  }
}

TEST_F(FramedLink, BroadcastSendsOnceAndSilenceIsSuccess) {
  Silence();
  link_->SetBroadCast(true);
  link_->SetBroadCastInterval(80);
  link_->SetRetryCount(5);
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(link_->SendPacket(0x21, 121));
  EXPECT_GE(clock.elapsed(), 75);
  EXPECT_EQ(printer_.ReceivedCount(), 1u);

  // The broadcast handshake carries the scale marker and the (empty) list.
  link_->SetBroadCastScaleType(TVornMBusComm::tbs5120);
  EXPECT_TRUE(link_->Handshake(1234, 0));
  const sim::Packet p = printer_.Received().back();
  EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 3, p.begin() + 7),
            (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(p[3 + 11], 0xA5);
  link_->SetBroadCastScaleType(TVornMBusComm::tbs1024);
  EXPECT_TRUE(link_->ReadDeviceInfo(1234));
  EXPECT_EQ(printer_.Received().back()[3 + 11], 0x5A);
  EXPECT_EQ(printer_.ReceivedCount(), 3u);
}

TEST_F(FramedLink, DeadTransportEndsEachTryAsATimeOut) {
  serial_->reportSendDone = false;  // the output queue never reports that it ran empty
  link_->SetRetryCount(1);
  link_->SetRetryInterval(100);
  link_->SetBaudRate(tbr9600);  // 302 bytes need 315 ms at 9600 baud
  link_->TimedOutMarker = 0;
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(link_->SendPacket(0x21, 121));
  const qint64 took = clock.elapsed();
  EXPECT_EQ(serial_->SentBlocks().size(), 2u);
  EXPECT_EQ(link_->TimedOutMarker, 1);
  EXPECT_GE(took, 2 * 400);
  EXPECT_LT(took, 2 * 400 + 1500);

  // A cancel ends the send-done phase as well.
  link_->SetRetryCount(0);
  QTimer::singleShot(50, [this] { link_->CancelTransfer(); });
  clock.restart();
  EXPECT_FALSE(link_->SendPacket(0x21, 121));
  EXPECT_LT(clock.elapsed(), 300);
  EXPECT_EQ(link_->TimedOutMarker, 1);  // untouched by the cancelled call
}

// A Cancel pressed while the line still drains the previous block ends the transfer; it is not
// swallowed by the wait that follows, which would go on trying.
TEST_F(FramedLink, CancelWhileASendWaitsForTheLineEndsTheTransfer) {
  struct Case {
    const char* name;
    std::function<bool(TVornMBusComm&)> command;
  };
  const std::vector<Case> cases = {
      {"send packet", [](TVornMBusComm& l) { return l.SendPacket(0x21, 121); }},
      {"request packet", [](TVornMBusComm& l) { return l.RequestPacket(0x0E, 0x10); }},
      {"handshake", [](TVornMBusComm& l) { return l.Handshake(1234, 0); }},
  };
  serial_->holdSendMs = 1500;
  link_->SetRetryCount(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link_->CommLog().Clear();
    const std::size_t before = serial_->SentBlocks().size();
    QObject context;
    QTimer::singleShot(100, &context, [this] { link_->CancelTransfer(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(c.command(*link_));
    EXPECT_LT(clock.elapsed(), 1400) << "the transfer went on after the cancel";
    EXPECT_EQ(serial_->SentBlocks().size(), before) << "the cancelled block went out";
    EXPECT_TRUE(linktest::RetryNumbers(link_->CommLog().Lines()).empty());
    EXPECT_EQ(link_->CancelFlag, 1);
  }

  // A cancel that came during an earlier send does not end a later wait.
  serial_->holdSendMs = 0;
  link_->SetRetryCount(0);
  EXPECT_TRUE(link_->SendPacket(0x21, 121));
}

TEST_F(FramedLink, SecretRangeMasksFrameBytesAndChecksum) {
  link_->SetRetryCount(0);
  link_->DataArea.fill(0);
  for (int i = 0; i < 4; ++i) link_->DataArea[60 + i] = static_cast<std::uint8_t>(0xA0 + i);
  link_->SetSecretRange(60, 4);
  ASSERT_TRUE(link_->SendPacket(0x21, 122));
  // Packet bytes 63..66: 63 = 9 * 7 is the first byte of group 9 (frame offsets 73..76, group
  // byte 80).
  const QStringList& lines = link_->CommLog().Lines();
  ASSERT_GE(lines.size(), 20);
  const QString bytes = lines.mid(1, 19).join("");
  ASSERT_EQ(bytes.size(), 302 * 3);
  auto at = [&](int offset) { return bytes.mid(offset * 3, 2); };
  for (int offset : {73, 74, 75, 76, 80, 297, 298, 299}) EXPECT_EQ(at(offset), "**") << offset;
  for (int offset : {0, 1, 72, 77, 78, 79, 81, 296, 300, 301}) EXPECT_NE(at(offset), "**") << offset;
  EXPECT_EQ(at(0), "03");
  EXPECT_EQ(at(300), "04");
  EXPECT_EQ(at(301), "FF");
}

// WaitReply's result when several things happen before it looks: the first that holds wins.
TEST_F(FramedLink, WaitReplyResultPrecedence) {
  struct Case {
    const char* name;
    TMode mode;
    bool expectFrame;
    bool broadcast;
    std::function<void(TVornMBusComm&)> during;  // runs once, early in the wait
    int result;
  };
  const sim::Block info{};
  const std::vector<std::uint8_t> frame = ReplyFrameFor(0x0E, 0x10, info);
  auto feed = [](std::vector<std::uint8_t> bytes) {
    return [bytes](TVornMBusComm& l) { l.ModemDataReceived(bytes.data(), bytes.size()); };
  };
  const std::vector<Case> cases = {
      {"cancel over acknowledgement", tmRS232, false, false,
       [](TVornMBusComm& l) { const std::uint8_t a = 2; l.ModemDataReceived(&a, 1); l.CancelTransfer(); }, -3},
      {"cancel over time-out", tmRS232, false, false,
       [](TVornMBusComm& l) { l.OnReplyTimeout(); l.CancelTransfer(); }, -3},
      {"time-out over refusal", tmRS232, false, false,
       [](TVornMBusComm& l) { const std::uint8_t r = 0x55; l.ModemDataReceived(&r, 1); l.OnReplyTimeout(); }, -2},
      {"refusal", tmRS232, false, false, feed({0x55}), -1},
      {"acknowledgement", tmRS232, false, false, feed({0x02}), 1},
      {"reply frame", tmRS232, true, false, feed(frame), 2},
      {"silence", tmRS232, false, false, nullptr, -2},
      {"silence while broadcasting", tmRS232, false, true, nullptr, 1},
      {"silence while broadcasting on UDP", tmTCPIP, false, true, nullptr, -2},
      {"USB 0x12 while a frame is awaited", tmUSB, true, false,
       [](TVornMBusComm& l) { const std::uint8_t b[] = {0x12, 0x00}; l.UsbDataReceived(b, 2); }, 1},
      {"0x12 on the serial line is nothing", tmRS232, true, false,
       [](TVornMBusComm& l) { const std::uint8_t b[] = {0x12, 0x00}; l.ModemDataReceived(b, 2); }, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link_->SetMode(c.mode);
    link_->SetBroadCast(c.broadcast);
    link_->ExpectFrame = c.expectFrame ? 1 : 0;
    link_->EchoBytes = {frame[1], frame[2], frame[3]};
    link_->SendDone = 1;
    if (c.during) QTimer::singleShot(20, [&] { c.during(*link_); });
    EXPECT_EQ(link_->WaitReply(150), c.result);
  }
  link_->SetMode(tmRS232);
  link_->SetBroadCast(false);
}

TEST_F(FramedLink, BluetoothReplyInSeveralReads) {
  FakeBthClient client;
  client.Open();
  link_->SetActive(false);
  link_->SetBluetoothClient(&client);
  link_->SetMode(tmBlueTooth);
  link_->SetActive(true);
  EXPECT_TRUE(link_->isActive());
  link_->SetRetryInterval(500);
  link_->SetRetryCount(0);

  const sim::Block info = printer_.DeviceInfo();
  const std::vector<std::uint8_t> frame = ReplyFrameFor(0x0E, 0x10, info);
  client.QueueReply({{{frame.begin(), frame.begin() + 90}, 20},
                     {{frame.begin() + 90, frame.begin() + 200}, 40},
                     {{frame.begin() + 200, frame.end()}, 40}});
  link_->DataArea.fill(0);
  ASSERT_TRUE(link_->RequestPacket(0x0E, 0x10));
  EXPECT_TRUE(std::equal(info.begin(), info.end(), link_->DataArea.begin()));
  ASSERT_EQ(client.Writes().size(), 1u);
  EXPECT_EQ(client.Writes()[0].bytes.size(), kMBusWireFrameSize);
  EXPECT_EQ(client.Writes()[0].writeBufferSetting, kMBusWireFrameSize);
  EXPECT_GE(client.ReadCount(), 2);

  // A closed client: the link is not active and nothing is written.
  link_->SetActive(false);
  client.Close();
  link_->SetActive(true);
  EXPECT_FALSE(link_->isActive());
  EXPECT_FALSE(link_->SendPacket(0x21, 121));
  EXPECT_EQ(client.Writes().size(), 1u);
  link_->SetActive(false);
  link_->SetBluetoothClient(nullptr);
}

TEST_F(FramedLink, UnavailableUsbChannelFailsToOpen) {
  link_->SetActive(false);
  link_->SetMode(tmUSB);
  EXPECT_THROW(link_->SetActive(true), EChannelUnavailable);
  EXPECT_FALSE(link_->isActive());
}

}  // namespace

namespace {

TEST(VornMBusComm, DefaultsOfANewLink) {
  sim::SimPrinterCore printer;
  SimSerialChannel* serial = nullptr;
  TFramedChannels channels;
  channels.makeSerial = [&] {
    auto channel = std::make_unique<SimSerialChannel>(printer);
    serial = channel.get();
    return channel;
  };
  channels.udpLocalPort = 0;
  TVornMBusComm link(nullptr, channels);
  EXPECT_EQ(link.DeviceIndex(), 0);
  EXPECT_TRUE(link.CommName().isEmpty());
  EXPECT_FALSE(link.isActive());
  EXPECT_EQ(link.BaudRate(), tbr9600);
  EXPECT_FALSE(link.BroadCast());
  EXPECT_EQ(link.BroadCastScaleType(), TVornMBusComm::tbs1024);
  EXPECT_EQ(link.BroadCastInterval(), 200);
  EXPECT_EQ(link.RetryInterval(), 800);
  EXPECT_EQ(link.RetryCount(), 6);
  EXPECT_TRUE(link.isModem());
  EXPECT_EQ(link.Mode(), tmRS232);
  EXPECT_EQ(link.ControlThreadId(), 0);
  EXPECT_EQ(link.RemotePort(), 5001);
  EXPECT_TRUE(link.RemoteHost().isEmpty());
  EXPECT_EQ(link.LogOn, 0);
  EXPECT_EQ(DefaultFramedChannels().udpLocalPort, 5001);
  EXPECT_EQ(link.NetUDP().RemotePort(), 5001);
  EXPECT_EQ(link.NetUDP().ReportLevel(), 16);
  EXPECT_FALSE(link.NetUDP().IsBound()) << "the UDP socket is bound by its first send";
  // The serial link got the link's settings.
  ASSERT_NE(serial, nullptr);
  EXPECT_EQ(serial->BaudRate(), tbr9600);
  EXPECT_TRUE(serial->IsModem());
  // Setters pass their values on to the channels.
  link.SetBaudRate(tbr57600);
  link.SetisModem(false);
  link.SetRemotePort(6000);
  link.SetRemoteHost("127.0.0.5");
  EXPECT_EQ(serial->BaudRate(), tbr57600);
  EXPECT_FALSE(serial->IsModem());
  EXPECT_EQ(link.NetUDP().RemotePort(), 6000);
  EXPECT_EQ(link.NetUDP().RemoteHost(), "127.0.0.5");
  link.SetRetryCount(11);
  EXPECT_EQ(link.RetryCount(), 10);
  link.SetRetryCount(-1);
  EXPECT_EQ(link.RetryCount(), 0);
}

}  // namespace
