// The raw ESC/POS channel of the main window against recorders: a loopback TCP listener, a pty as
// the serial port, a pty behind a fake lp node, and the Bluetooth client's test double. Memo
// modes, log lines, status request, reply waits and resends, pauses, and the failures.
#include <QRegularExpression>
#include <QTimer>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <atomic>
#include <thread>
#include <unistd.h>

#include "link/USBComm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FakeBthClient.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TcpRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 13 + 7);
  return bytes;
}

bool EndsWith(const Bytes& bytes, const Bytes& tail) {
  return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - std::ptrdiff_t(tail.size()));
}

const Bytes kStatus = {0x10, 0x04, 0x01};

// A port nobody listens on.
std::uint16_t ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// ---- TCP port 9100 (here the recorder's port) ----

class RawTcp : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    qputenv("TESSARO_RAW_PORT", QByteArray::number(recorder.Port()));
    Open();
    UseTcp();
  }
  TcpRecorder recorder;
};

TEST_F(RawTcp, HexMemoIsSentAndEveryChunkLoggedWithItsTimeStamp) {
  SetMemo(QStringLiteral("1b 40\n1D 56 42 00\n"), true);
  Get<QPushButton>("btnSendData")->click();
  EXPECT_EQ(recorder.WaitFor(6), (Bytes{0x1B, 0x40, 0x1D, 0x56, 0x42, 0x00}));
  EXPECT_EQ(recorder.Connections(), 1);
  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} "
                                                "Send\\(Len=0006\\):1B 40 1D 56 42 00 $"))
                  .match(lines[0])
                  .hasMatch())
      << lines[0].toStdString();
  EXPECT_EQ(LogEntries("Memo3"), LogEntries("memoLog")) << "the second sheet's log gets the same";
  EXPECT_TRUE(prompts->Requests().empty());
}

TEST_F(RawTcp, TextMemoGoesOutInTheAnsiCodePageWithCrLf) {
  SetMemo(QStringLiteral("打印\nAB"), false);
  Get<QPushButton>("btnSendData")->click();
  EXPECT_EQ(recorder.WaitFor(10), (Bytes{0xB4, 0xF2, 0xD3, 0xA1, 0x0D, 0x0A, 0x41, 0x42, 0x0D, 0x0A}));
}

TEST_F(RawTcp, StreamsAreSentIn4096ByteChunks) {
  const Bytes data = Pattern(9000);
  EXPECT_TRUE(form->SendStream(data));
  EXPECT_EQ(recorder.WaitFor(data.size()), data);
  const QStringList entries = LogEntries();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Send(Len=4096):")));
  EXPECT_TRUE(entries[1].startsWith(QStringLiteral("Send(Len=4096):")));
  EXPECT_TRUE(entries[2].startsWith(QStringLiteral("Send(Len=0808):")));
}

TEST_F(RawTcp, StatusRequestIsAppendedAndItsAnswerLogged) {
  recorder.SetResponder([](const Bytes& received) {
    return EndsWith(received, kStatus) ? Bytes{0x12} : Bytes{};
  });
  Get<QCheckBox>("chk1")->setChecked(true);
  EXPECT_TRUE(form->SendStream({0x1B, 0x40}));
  EXPECT_EQ(recorder.Received(), (Bytes{0x1B, 0x40, 0x10, 0x04, 0x01}));
  EXPECT_EQ(LogEntries(), QStringList({"Send(Len=0005):1B 40 10 04 01 ", "Recv(Len=0001):12 "}));
}

TEST_F(RawTcp, StatusRequestWithoutAnswerFailsAndLogsNothingMore) {
  Get<QCheckBox>("chk1")->setChecked(true);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(form->SendStream({0x1B, 0x40}));
  EXPECT_GE(timer.elapsed(), 2900) << "the read time-out is 3,000 ms";
  EXPECT_EQ(LogEntries(), QStringList({"Send(Len=0005):1B 40 10 04 01 "}));
  EXPECT_TRUE(prompts->Requests().empty()) << "TCP errors are silent";
}

TEST_F(RawTcp, AnExpectedReplyFillsTheAnswerFieldUpToItsFirstZeroByte) {
  recorder.SetResponder([](const Bytes& received) {
    if (received.size() != 8) return Bytes{};  // the request and the status request
    Bytes answer(16, 0);
    const char text[] = "TP33_24V";
    std::copy(text, text + 8, answer.begin());
    answer[10] = 'x';
    return answer;
  });
  Get<QCheckBox>("chk1")->setChecked(true);  // the reply wins over the status request
  ReplyExpected = true;
  ReplyArrived = false;
  IndexExpected = true;
  EXPECT_TRUE(form->SendStream({0x1D, 0x28, 'P', 'M', 'R'}));
  EXPECT_EQ(Get<QLineEdit>("edt1")->text(), QStringLiteral("TP33_24V"));
  EXPECT_FALSE(ReplyExpected);
  EXPECT_FALSE(IndexExpected) << "cleared together with ReplyExpected";
}

TEST_F(RawTcp, ShortReplyFailsAndLeavesTheAnswerField) {
  recorder.SetResponder([](const Bytes& received) { return received.size() == 2 ? Bytes{'A', 'B'} : Bytes{}; });
  Get<QLineEdit>("edt1")->setText(QStringLiteral("old"));
  ReplyExpected = true;
  EXPECT_FALSE(form->SendStream({0x1B, 0x40}));
  EXPECT_EQ(Get<QLineEdit>("edt1")->text(), QStringLiteral("old"));
  EXPECT_FALSE(ReplyExpected);
}

TEST_F(RawTcp, RefusedConnectionFailsSilently) {
  qputenv("TESSARO_RAW_PORT", QByteArray::number(ClosedPort()));
  ReplyExpected = true;
  EXPECT_FALSE(form->SendStream({0x1B, 0x40}));
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_TRUE(prompts->Requests().empty());
  EXPECT_FALSE(ReplyExpected) << "a wanted answer does not carry over to the next send";
}

TEST_F(RawTcp, NoChannelChosenSendsNothing) {
  Get<TUiRadioGroup>("CommRG")->SetItemIndex(-1);
  EXPECT_FALSE(form->SendStream({0x1B, 0x40}));
  EXPECT_EQ(recorder.Connections(), 0);
  EXPECT_TRUE(LogLines().isEmpty());
}

// ---- Serial port on a pty ----

class RawSerial : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(pty.Ok());
    Open();
    UseSerial(pty.DevicePath());
  }
  PtyPair pty;
};

TEST_F(RawSerial, MemoBytesReachThePortAndTheAnswerIsLoggedWithoutTimeStamp) {
  ReplyExpected = true;
  ReplyArrived = false;
  std::thread printer([this] {
    const Bytes request = pty.Read(5, 3000);
    if (request == Bytes{0x1D, 0x28, 'P', 'M', 'R'}) pty.Write(Bytes{'T', 'P', '3', '8', 0, 'z'});
  });
  SetMemo(QStringLiteral("1D 28 50 4D 52"), true);
  Get<QPushButton>("btnSendData")->click();
  printer.join();
  EXPECT_TRUE(ReplyArrived);
  EXPECT_FALSE(ReplyExpected);
  EXPECT_EQ(Get<QLineEdit>("edt1")->text(), QStringLiteral("TP38"));
  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Send(Len=0005):1D 28 50 4D 52 ")));
  EXPECT_EQ(lines[1], QStringLiteral("Recv(Len=6):54 50 33 38 00 7A "));
  ASSERT_EQ(LogLines("Memo3").size(), 2);
  EXPECT_EQ(LogLines("Memo3").last(), lines[1]);
  EXPECT_FALSE(form->cm1()->IsOpen()) << "the port is open only for the send";
}

TEST_F(RawSerial, AnOpenErrorIsShownAndNothingIsSentOrLogged) {
  UseSerial(folder.FilePath("no-such-tty"));
  SetMemo(QStringLiteral("1B 40"), true);
  Get<QPushButton>("btnSendData")->click();
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_TRUE(prompts->MessageTexts()[0].startsWith(QStringLiteral("Error opening serial port")));
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_TRUE(pty.ReadAvailable(100).empty());
}

// Fills the line from the device end towards the test end until it takes nothing more. The pty
// moves bytes on to the test end's buffer in the background, so a refused write is not yet a full
// line: it is full once several pauses in a row brought no room.
std::size_t FillLine(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const Bytes chunk(1024, 0xEE);
  std::size_t total = 0;
  for (int idle = 0, round = 0; idle < 3 && round < 1000; ++round) {
    bool wrote = false;
    for (;;) {
      const ssize_t n = ::write(fd, chunk.data(), chunk.size());
      if (n <= 0) break;
      total += std::size_t(n);
      wrote = true;
    }
    idle = wrote ? 0 : idle + 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::fcntl(fd, F_SETFL, flags);
  return total;
}

TEST_F(RawSerial, ThePortClosesOnlyOnceEverythingWrittenHasBeenTaken) {
  // The test end's own buffer is filled first (opening the port discards only what is still on
  // the way), then, once the port is open, the line itself, so that the port's writes have to
  // wait until the test end reads.
  ASSERT_GT(FillLine(pty.DeviceFd()), 0u);
  std::atomic<std::size_t> filler{0};
  QTimer::singleShot(0, [this, &filler] { filler = FillLine(pty.DeviceFd()); });
  using Clock = std::chrono::steady_clock;
  std::atomic<Clock::rep> firstRead{0};
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    if (!pty.Read(1, 5000).empty()) firstRead = Clock::now().time_since_epoch().count();
    pty.ReadAvailable(500);
  });
  const auto started = Clock::now();
  EXPECT_TRUE(form->SendStream(Pattern(1000)));
  const auto returned = Clock::now();
  reader.join();
  ASSERT_GT(filler.load(), 0u);
  ASSERT_NE(firstRead.load(), 0);
  // The port stayed open until the writer could pass the last bytes on, which it could only do
  // once the test end had started to read.
  EXPECT_GT(returned.time_since_epoch().count(), firstRead.load());
  EXPECT_GE(returned - started, std::chrono::milliseconds(600));
}

// ---- The pauses of the serial and USB senders: 1,024 bytes or more ----

struct PauseCase {
  const char* name;
  bool usb;
};

class RawPauses : public MainWindowFixture, public ::testing::WithParamInterface<PauseCase> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(pty.Ok());
    if (GetParam().usb) {
      usbTree.AddPrinter(0, pty.DevicePath());
      usbTree.UseForProgram();
    }
    Open();
    if (GetParam().usb)
      UseUsbPrinter();
    else
      UseSerial(pty.DevicePath());
  }
  // Sends size bytes, with StopFlag set after stopAfterMs (< 0: never); returns the time taken.
  qint64 Send(std::size_t size, int stopAfterMs) {
    if (stopAfterMs >= 0) QTimer::singleShot(stopAfterMs, Qt::PreciseTimer, [] { StopFlag = true; });
    // The printer end reads while the port is open (a terminal drops what is unread at close).
    std::size_t received = 0;
    std::thread reader([&] { received = pty.Read(size, 15000).size(); });
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(form->SendStream(Pattern(size)));
    const qint64 took = timer.elapsed();
    reader.join();
    EXPECT_EQ(received, size);
    return took;
  }
  PtyPair pty;
  FakeUsbTree usbTree;
};

TEST_P(RawPauses, UpTo1024BytesShortPausesAbove10SecondsUnlessStopped) {
  EXPECT_LT(Send(1024, -1), 1500);
  // 1,025 bytes: 400 ms before and 10,000 ms before closing; the stop flag ends the wait.
  const qint64 took = Send(1025, 2500);
  EXPECT_GE(took, 2300);
  EXPECT_LT(took, 8000);
  EXPECT_EQ(LogEntries().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Channels, RawPauses,
                         ::testing::Values(PauseCase{"serial", false}, PauseCase{"usb", true}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- USB printer class behind a fake lp node ----

class RawUsb : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(pty.Ok());
    usbTree.AddPrinter(0, pty.DevicePath());
    usbTree.UseForProgram();
    Open();
    UseUsbPrinter();
  }
  PtyPair pty;
  FakeUsbTree usbTree;
};

TEST_F(RawUsb, SilentPrinterGetsTheLastChunkFourTimesInAll) {
  const Bytes data = Pattern(5000);  // chunks of 4,096 and 904 bytes
  const Bytes last(data.begin() + 4096, data.end());
  Bytes expected = data;
  for (int i = 0; i < 3; ++i) expected = Concat(expected, last);
  Bytes seen;
  std::thread printer([&] { seen = pty.Read(expected.size() + 1, 2500); });
  ReplyExpected = true;
  ReplyArrived = false;
  // The resends are over after about 1 s; the stop flag then cuts the long pause before closing.
  QTimer::singleShot(2000, [] { StopFlag = true; });
  EXPECT_TRUE(form->SendStream(data));
  printer.join();
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(seen == expected);
  const QStringList entries = LogEntries();
  ASSERT_EQ(entries.size(), 5);
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(entries[i].startsWith(QStringLiteral("Send(Len=0904):"))) << i;
  EXPECT_FALSE(ReplyExpected);
}

TEST_F(RawUsb, AnAnswerEndsTheWaitAndFillsTheFields) {
  ReplyExpected = true;
  ReplyArrived = false;
  std::size_t more = 0;
  std::thread printer([this, &more] {
    if (pty.Read(5, 3000).size() == 5) pty.Write(Bytes{'T', 'P', '2', '5', '_', '1', '2', 'V', 0});
    more = pty.ReadAvailable(700).size();
  });
  EXPECT_TRUE(form->SendStream({0x1D, 0x28, 'P', 'M', 'R'}));
  printer.join();
  EXPECT_EQ(Get<QLineEdit>("edt1")->text(), QStringLiteral("TP25_12V"));
  EXPECT_EQ(more, 0u) << "no resend once answered";
  EXPECT_EQ(LogEntries(), QStringList({"Send(Len=0005):1D 28 50 4D 52 ",
                                       "Recv(Len=0009):54 50 32 35 5F 31 32 56 00 "}));
  EXPECT_FALSE(ReplyExpected);
}

TEST_F(RawUsb, IndexAnswerGoesToTheIndexFieldsAndSetsTheStatusFlag) {
  IndexExpected = true;
  ReplyArrived = false;
  std::thread printer([this] {
    if (pty.Read(3, 3000).size() == 3) pty.Write(Bytes{0x32, 0xAB});
  });
  EXPECT_TRUE(form->SendStream({0x1D, 0x49, 0x01}));
  printer.join();
  EXPECT_EQ(Get<QLineEdit>("edt2")->text(), QStringLiteral("32"));
  EXPECT_EQ(Get<QLineEdit>("edt3")->text(), QStringLiteral("AB"));
  EXPECT_TRUE(form->StatusReplyOk);
  EXPECT_FALSE(IndexExpected) << "the next send does not wait again";
  EXPECT_FALSE(form->State().usbCommTest->IsOpen());
}

TEST_F(RawUsb, WithoutDeviceTheOpenErrorIsShownAndNothingLogged) {
  pty.CloseTestEnd();
  FakeUsbTree empty;
  empty.UseForProgram();
  form->State().usbCommTest->SetSysfsRoot(empty.SysRoot());
  form->State().usbCommTest->SetDevRoot(empty.DevRoot());
  SetMemo(QStringLiteral("1B 40"), true);
  Get<QPushButton>("btnSendData")->click();
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_EQ(prompts->MessageTexts()[0].section(QLatin1Char('\n'), 0, 0), TUSBComm::kErrNoDevice);
  EXPECT_TRUE(LogLines().isEmpty());
}

// ---- Bluetooth through the holder's client ----

class RawBluetooth : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    UseFakeBthClient(&client);
    Open();
    UseBluetooth();
    ASSERT_NE(client, nullptr);
  }
  FakeBthClient* client = nullptr;
};

TEST_F(RawBluetooth, NotConnectedSendsNothing) {
  EXPECT_TRUE(form->SendStream({0x1B, 0x40}));
  EXPECT_TRUE(client->Writes().empty());
  EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(RawBluetooth, ChunksOf8192WithTheStatusRequestAndItsAnswer) {
  client->Open();
  client->responder = [](const Bytes& written) {
    return EndsWith(written, kStatus) ? std::vector<FakeBthClient::Chunk>{{{0x32}, 30}}
                                      : std::vector<FakeBthClient::Chunk>{};
  };
  Get<QCheckBox>("chk1")->setChecked(true);
  const Bytes data = Pattern(9000);
  EXPECT_TRUE(form->SendStream(data));
  ASSERT_EQ(client->Writes().size(), 2u);
  EXPECT_EQ(client->Writes()[0].bytes.size(), 8192u);
  EXPECT_EQ(client->Writes()[0].writeBufferSetting, 8192u);
  EXPECT_EQ(client->Writes()[1].bytes, Concat(Bytes(data.begin() + 8192, data.end()), kStatus));
  EXPECT_EQ(client->Writes()[1].writeBufferSetting, 811u);
  const QStringList entries = LogEntries();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Send(Len=8192):")));
  EXPECT_TRUE(entries[1].startsWith(QStringLiteral("Send(Len=0811):")));
  EXPECT_EQ(entries[2], QStringLiteral("Recv(Len=0001):32 "));
  EXPECT_TRUE(form->StatusReplyOk);
}

TEST_F(RawBluetooth, ExpectedReplyIsReadIntoTheAnswerField) {
  client->Open();
  client->QueueReply({{{'T', 'P', '3', '3', '_', '2', '4', 'V', 0}, 100}});
  ReplyExpected = true;
  ReplyArrived = false;
  EXPECT_TRUE(form->SendStream({0x1D, 0x28, 'P', 'M', 'R'}));
  EXPECT_EQ(Get<QLineEdit>("edt1")->text(), QStringLiteral("TP33_24V"));
  EXPECT_TRUE(ReplyArrived);
  EXPECT_FALSE(ReplyExpected);
}

TEST_F(RawBluetooth, ADisconnectWhileWaitingFailsTheSend) {
  client->Open();
  client->responder = [this](const Bytes&) {
    QTimer::singleShot(10, [this] { client->Close(); });
    return std::vector<FakeBthClient::Chunk>{};
  };
  ReplyExpected = true;
  EXPECT_FALSE(form->SendStream({0x1B, 0x40}));
  EXPECT_FALSE(ReplyExpected);
}

}  // namespace

// ---- Short-command senders: "Ok!" only for a write that was made ----

namespace {

class ShortSenders : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(pty.Ok());
    usbTree.AddPrinter(0, pty.DevicePath());
    usbTree.UseForProgram();
    UseFakeBthClient(&client);
    Open();
  }
  // What the printer end received while the sender ran.
  Bytes Run(const std::function<void()>& send, std::size_t expected) {
    Bytes seen;
    std::thread reader([&] { seen = pty.Read(expected, expected ? 3000 : 300); });
    send();
    reader.join();
    return seen;
  }
  PtyPair pty;
  FakeUsbTree usbTree;
  FakeBthClient* client = nullptr;
};

const Bytes kKick = {0x1B, 0x70, 0x00, 0x18, 0x18};

TEST_F(ShortSenders, SerialAndUsbSayOkOnlyForAWrittenCommand) {
  UseSerial(pty.DevicePath());
  EXPECT_EQ(Run([this] { form->SendCommandCom(kKick.data(), kKick.size()); }, 5), kKick);
  EXPECT_TRUE(Run([this] { form->SendCommandCom(kKick.data(), 0); }, 0).empty());
  EXPECT_EQ(Run([this] { form->SendCommandUsb(kKick.data(), kKick.size()); }, 5), kKick);
  EXPECT_TRUE(Run([this] { form->SendCommandUsb(kKick.data(), 0); }, 0).empty());
  EXPECT_EQ(prompts->MessageTexts(), QStringList({"Ok!", "Fail!", "Ok!", "Fail!"}));
}

TEST_F(ShortSenders, AMissingDeviceOrPeerShowsItsErrorNotOk) {
  FakeUsbTree empty;
  empty.UseForProgram();  // the USB sender makes its own link, which looks here
  form->SendCommandUsb(kKick.data(), kKick.size());
  qputenv("TESSARO_RAW_PORT", QByteArray::number(ClosedPort()));
  UseTcp();
  form->SendCommandTcp(kKick.data(), kKick.size());
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 2);
  for (const ScriptedPrompter::Request& r : prompts->Requests()) {
    EXPECT_EQ(r.icon, platform::MsgIcon::Error);
    EXPECT_NE(r.text, QStringLiteral("Ok!"));
  }
  EXPECT_EQ(prompts->Requests()[0].text, TUSBComm::kErrNoDevice);
}

// Without the client connected the bytes reach nobody: that is said, not passed over.
TEST_F(ShortSenders, BluetoothWritesOnlyWhenConnectedAndSaysSoWhenNot) {
  ASSERT_NE(client, nullptr);
  form->SendCommandBluetooth(kKick.data(), kKick.size());
  EXPECT_TRUE(client->Writes().empty());
  ASSERT_EQ(prompts->Requests().size(), 1u);
  EXPECT_EQ(prompts->Requests()[0].text, QStringLiteral("蓝牙断开"));
  EXPECT_EQ(prompts->Requests()[0].icon, platform::MsgIcon::Error);
  prompts->Clear();
  client->Open();
  form->SendCommandBluetooth(kKick.data(), kKick.size());
  ASSERT_EQ(client->Writes().size(), 1u);
  EXPECT_EQ(client->Writes()[0].bytes, kKick);
  EXPECT_EQ(client->Writes()[0].writeBufferSetting, 5u);
  EXPECT_TRUE(prompts->Requests().empty());
}

}  // namespace
