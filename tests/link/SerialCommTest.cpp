// TComm over pseudo-terminal pairs: bytes both ways, chunking, the send-empty report, open
// failures, line settings, and closing while the threads are blocked.
#include "link/SerialComm.h"

#include "platform/Pump.h"
#include "tests/support/PtyPair.h"
#include "tests/support/PatternBytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <memory>
#include <numeric>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::Pump;
using SteadyClock = std::chrono::steady_clock;

// What a TComm reported through its events.
struct Events {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> chunks;
  int sendEmpty = 0;
  int hangups = 0;
  std::vector<std::uint32_t> errors;

  void Attach(TComm& comm) {
    comm.OnReceiveData = [this, &comm](QObject* sender, const std::uint8_t* b, std::uint16_t n) {
      EXPECT_EQ(sender, &comm);
      EXPECT_EQ(b[n], 0) << "received block is zero-terminated";
      bytes.insert(bytes.end(), b, b + n);
      chunks.push_back(n);
    };
    comm.OnSendDataEmpty = [this](QObject*) { ++sendEmpty; };
    comm.OnRequestHangup = [this](QObject*) { ++hangups; };
    comm.OnReceiveError = [this](QObject*, std::uint32_t e) { errors.push_back(e); };
  }
};

// A TComm on the pty's device end with software flow control off, as the serial link uses it.
std::unique_ptr<TComm> OpenRaw(const PtyPair& pty, Events* events = nullptr) {
  auto comm = std::make_unique<TComm>();
  comm->SetCommName(pty.DevicePath());
  comm->SetOutx_XonXoffFlow(false);
  comm->SetInx_XonXoffFlow(false);
  if (events) events->Attach(*comm);
  comm->Open();
  return comm;
}

std::vector<std::uint8_t> AllByteValues(int rounds) {
  std::vector<std::uint8_t> v;
  for (int r = 0; r < rounds; ++r)
    for (int b = 0; b < 256; ++b) v.push_back(static_cast<std::uint8_t>(b));
  return v;
}

long long MsSince(SteadyClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

TEST(SerialComm, EveryByteValuePassesUnchangedBothWays) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  Events events;
  auto comm = OpenRaw(pty, &events);
  const std::vector<std::uint8_t> all = AllByteValues(4);

  ASSERT_TRUE(pty.Write(all));
  Pump::WaitUntil([&] { return events.bytes.size() >= all.size(); }, 5000);
  EXPECT_EQ(events.bytes, all);

  ASSERT_TRUE(comm->WriteData(all.data(), all.size()));
  EXPECT_EQ(pty.Read(all.size()), all);
  EXPECT_TRUE(pty.ReadAvailable(50).empty()) << "nothing added to the data";
}

TEST(SerialComm, LargeBurstArrivesInOrderInChunksOfAtMost2048) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  Events events;
  auto comm = OpenRaw(pty, &events);
  const std::vector<std::uint8_t> burst = PatternVector(5000);
  ASSERT_TRUE(pty.Write(burst));
  Pump::WaitUntil([&] { return events.bytes.size() >= burst.size(); }, 5000);
  EXPECT_EQ(events.bytes, burst);
  ASSERT_FALSE(events.chunks.empty());
  for (std::size_t n : events.chunks) EXPECT_LE(n, 2048u);
}

TEST(SerialComm, SendEmptyIsReportedOnlyAfterEveryQueuedBlockWasWritten) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  Events events;
  auto comm = OpenRaw(pty, &events);
  // The writer reports its empty queue once when it starts.
  Pump::WaitUntil([&] { return events.sendEmpty == 1; }, 2000);
  ASSERT_EQ(events.sendEmpty, 1);
  EXPECT_TRUE(comm->SendEmpty());

  // More than the pty holds: the writer stays blocked until the test end reads.
  const std::vector<std::uint8_t> big = PatternVector(256 * 1024);
  const std::size_t half = big.size() / 2;
  ASSERT_TRUE(comm->WriteData(big.data(), half));
  ASSERT_TRUE(comm->WriteData(big.data() + half, big.size() - half));
  EXPECT_FALSE(comm->SendEmpty());
  Pump::Sleep(200);
  EXPECT_EQ(events.sendEmpty, 1) << "reported while blocks were still queued";
  EXPECT_FALSE(comm->SendEmpty());

  EXPECT_EQ(pty.Read(big.size()), big);
  Pump::WaitUntil([&] { return events.sendEmpty == 2; }, 2000);
  EXPECT_EQ(events.sendEmpty, 2);
  EXPECT_TRUE(comm->SendEmpty());
  Pump::Sleep(50);
  EXPECT_EQ(events.sendEmpty, 2) << "one report per drained queue";
}

TEST(SerialComm, WriteDataRefusesEmptyBlocksAndClosedPorts) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  TComm comm;
  comm.SetCommName(pty.DevicePath());
  const std::uint8_t byte = 0x41;
  EXPECT_FALSE(comm.WriteData(&byte, 1)) << "closed";
  comm.Open();
  EXPECT_FALSE(comm.WriteData(&byte, 0));
  EXPECT_TRUE(pty.ReadAvailable(50).empty());
  EXPECT_TRUE(comm.WriteData(&byte, 1));
  EXPECT_EQ(pty.Read(1), std::vector<std::uint8_t>{byte});
  comm.Close();
  EXPECT_FALSE(comm.WriteData(&byte, 1));
  comm.Close();  // closing twice is harmless
}

TEST(SerialComm, OpenFailuresRaiseTheirTextsAndLeaveThePortClosed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("plain.txt"));
  {
    const int fd = ::open(file.toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

  struct Case {
    QString name;
    QString message;
  } cases[] = {
      {dir.filePath(QStringLiteral("missing")), TComm::kErrOpen},
      {dir.path(), TComm::kErrOpen},  // a folder
      {QStringLiteral("some/relative/path"), TComm::kErrOpen},
      {QString(), TComm::kErrOpen},
      {file, TComm::kErrNotComm},
      {fifo, TComm::kErrNotComm},
      {QStringLiteral("/dev/null"), TComm::kErrNotComm},  // a character device, but no terminal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    TComm comm;
    comm.SetCommName(c.name);
    try {
      comm.Open();
      ADD_FAILURE() << "opened";
    } catch (const ECommsError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(c.message));
    }
    EXPECT_FALSE(comm.IsOpen());
  }
  EXPECT_EQ(TComm::kErrNotComm, QStringLiteral("File handle is not a comm handle "));
}

TEST(SerialComm, PortIsForExclusiveUse) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  auto first = OpenRaw(pty);
  TComm second;
  second.SetCommName(pty.DevicePath());
  try {
    second.Open();
    ADD_FAILURE() << "a second component opened a port in use";
  } catch (const ECommsError& e) {
    EXPECT_EQ(e.Message(), TComm::kErrOpen);
    EXPECT_FALSE(e.Detail().isEmpty()) << "carries the reason";
  }
  EXPECT_FALSE(second.IsOpen());
  // The device refuses further opens while the port is open, and no longer once it is closed,
  // also while another program still holds the device (the pair's own descriptor here): the
  // exclusive mode stays with the device, not with the descriptor that set it.
  int exclusive = -1;
  ASSERT_EQ(::ioctl(pty.DeviceFd(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  first->Close();
  ASSERT_EQ(::ioctl(pty.DeviceFd(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0) << "a closed port left the device exclusive";
  EXPECT_NO_THROW(second.Open()) << "free again once the first closed it";
}

TEST(SerialComm, LineSettingsReachTheDevice) {
  struct Case {
    const char* what;
    std::function<void(TComm&)> set;
    speed_t speed;
    tcflag_t cflagMask, cflag;
    tcflag_t iflagMask, iflag;
  };
  const tcflag_t kLine = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
  const Case cases[] = {
      {"defaults: 9600 8N1, XON/XOFF both ways", [](TComm&) {}, B9600, kLine, CS8, IXON | IXOFF,
       IXON | IXOFF},
      {"460800 7E2, no flow control",
       [](TComm& c) {
         c.SetBaudRate(460800);
         c.SetByteSize(TByteSize::_7);
         c.SetParity(TParity::Even);
         c.SetStopBits(TStopBits::_2);
         c.SetOutx_XonXoffFlow(false);
         c.SetInx_XonXoffFlow(false);
       },
       B460800, kLine, CS7 | PARENB | CSTOPB, IXON | IXOFF, 0},
      {"1200 mark parity", [](TComm& c) {
         c.SetBaudRate(1200);
         c.SetParity(TParity::Mark);
       },
       B1200, kLine, CS8 | PARENB | PARODD | CMSPAR, 0, 0},
      {"space parity, 5 data bits, 1.5 stop bits", [](TComm& c) {
         c.SetParity(TParity::Space);
         c.SetByteSize(TByteSize::_5);
         c.SetStopBits(TStopBits::_1_5);
       },
       B9600, kLine, CS5 | PARENB | CMSPAR | CSTOPB, 0, 0},
      {"odd parity, CTS flow", [](TComm& c) {
         c.SetParity(TParity::Odd);
         c.SetOutx_CtsFlow(true);
       },
       B9600, kLine, CS8 | PARENB | PARODD | CRTSCTS, 0, 0},
      {"RTS handshake", [](TComm& c) { c.SetRtsControl(TRtsControl::RtsHandshake); }, B9600,
       CRTSCTS, CRTSCTS, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TComm comm;
    comm.SetCommName(pty.DevicePath());
    c.set(comm);
    comm.Open();
    termios tio {};
    ASSERT_EQ(::tcgetattr(pty.DeviceFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), c.speed);
    EXPECT_EQ(cfgetispeed(&tio), c.speed);
    // A pseudo-terminal keeps 8 bits without parity whatever it is told; the rest it keeps.
    const tcflag_t kept = ~tcflag_t(CSIZE | PARENB);
    EXPECT_EQ(tio.c_cflag & c.cflagMask & kept, c.cflag & kept);
    EXPECT_EQ(tio.c_iflag & c.iflagMask, c.iflag);
    // Raw mode whatever the settings: no echo, no line editing, no CR/LF translation.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  }
}

TEST(SerialComm, SettingsTermiosLacksAreRefusedWhereTheyWouldChangeTheDataAndIgnoredElse) {
  struct Case {
    const char* what;
    std::function<void(TCommSettings&)> set;
    bool refused;
  };
  const Case cases[] = {
      {"defaults", [](TCommSettings&) {}, false},
      {"a baud rate termios lacks", [](TCommSettings& s) { s.BaudRate = 12345; }, true},
      {"DSR output flow", [](TCommSettings& s) { s.Outx_DsrFlow = true; }, true},
      {"DTR handshake", [](TCommSettings& s) { s.DtrControl = TDtrControl::DtrHandshake; }, true},
      {"DSR sensitivity", [](TCommSettings& s) { s.DsrSensitivity = true; }, true},
      {"RTS toggle", [](TCommSettings& s) { s.RtsControl = TRtsControl::RtsTransmissionAvailable; },
       true},
      {"discard null bytes", [](TCommSettings& s) { s.IgnoreNullChar = true; }, true},
      {"replace bytes with parity errors", [](TCommSettings& s) {
         s.ParityCheck = true;
         s.Parity = TParity::Even;
         s.ReplaceWhenParityError = true;
       },
       true},
      {"replacement without parity to check", [](TCommSettings& s) {
         s.ReplaceWhenParityError = true;
         s.ReplacedChar = '?';
       },
       false},
      {"1.5 stop bits with 8 data bits", [](TCommSettings& s) { s.StopBits = TStopBits::_1_5; },
       true},
      {"XON/XOFF limits and continue after XOFF", [](TCommSettings& s) {
         s.XonLimit = 10;
         s.XoffLimit = 4000;
         s.TxContinueOnXoff = false;
       },
       false},
      {"parity check", [](TCommSettings& s) {
         s.ParityCheck = true;
         s.Parity = TParity::Odd;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCommSettings s;
    c.set(s);
    const auto mapped = ToSerialSettings(s);
    EXPECT_EQ(std::holds_alternative<QString>(mapped), c.refused);
    if (c.refused) {
      EXPECT_FALSE(std::get<QString>(mapped).isEmpty());
    }
  }

  // A refused setting fails the open with its reason, and the port stays closed.
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  TComm comm;
  comm.SetCommName(pty.DevicePath());
  comm.SetDtrControl(TDtrControl::DtrHandshake);
  try {
    comm.Open();
    ADD_FAILURE() << "opened";
  } catch (const ECommsError& e) {
    EXPECT_EQ(e.Message(), TComm::kErrSettings);
    EXPECT_TRUE(e.Detail().contains(QStringLiteral("DTR")));
  }
  EXPECT_FALSE(comm.IsOpen());
  comm.SetDtrControl(TDtrControl::DtrEnable);
  EXPECT_NO_THROW(comm.Open()) << "the failed open released the port";
}

TEST(SerialComm, SetterWhileOpenAppliesAtOnceOrKeepsThePreviousValue) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  Events events;
  auto comm = OpenRaw(pty, &events);
  comm->SetBaudRate(115200);
  termios tio {};
  ASSERT_EQ(::tcgetattr(pty.DeviceFd(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));

  EXPECT_THROW(comm->SetBaudRate(12345), ECommsError);
  EXPECT_EQ(comm->BaudRate(), 115200u);
  ASSERT_EQ(::tcgetattr(pty.DeviceFd(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));
  EXPECT_TRUE(comm->IsOpen());

  // Still carries data.
  const std::uint8_t bytes[] = {1, 2, 3};
  ASSERT_TRUE(comm->WriteData(bytes, 3));
  EXPECT_EQ(pty.Read(3), std::vector<std::uint8_t>({1, 2, 3}));

  // While closed a setter only stores.
  comm->Close();
  EXPECT_NO_THROW(comm->SetBaudRate(12345));
  EXPECT_EQ(comm->BaudRate(), 12345u);
}

TEST(SerialComm, CloseEndsBlockedThreadsWithinTheBound) {
  // Reader asleep with nothing to read.
  {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    auto comm = OpenRaw(pty);
    Pump::Sleep(50);
    const auto start = SteadyClock::now();
    comm->Close();
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_FALSE(comm->IsOpen());
  }
  // Writer blocked on a device that never takes its bytes.
  {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    Events events;
    auto comm = OpenRaw(pty, &events);
    const std::vector<std::uint8_t> big = PatternVector(512 * 1024);
    ASSERT_TRUE(comm->WriteData(big.data(), big.size()));
    ASSERT_TRUE(comm->WriteData(big.data(), big.size()));
    Pump::Sleep(100);
    ASSERT_FALSE(comm->SendEmpty());
    const auto start = SteadyClock::now();
    comm.reset();  // destroyed while blocked
    EXPECT_LT(MsSince(start), 1000);
  }
  // Destroyed while data keeps arriving; the events still queued are never delivered.
  {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    Events events;
    auto comm = OpenRaw(pty, &events);
    std::atomic<bool> stop{false};
    std::thread flood([&] {
      const std::vector<std::uint8_t> chunk = PatternVector(4096);
      while (!stop) pty.Write(chunk, 100);
    });
    Pump::Sleep(100);
    const auto start = SteadyClock::now();
    comm.reset();
    EXPECT_LT(MsSince(start), 1000);
    stop = true;
    flood.join();
    Pump::Sleep(20);
  }
}

TEST(SerialComm, DeviceThatDisappearsEndsInTheHangupRequest) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  Events events;
  auto comm = OpenRaw(pty, &events);
  const std::uint8_t last[] = {0x55, 0xAA};
  ASSERT_TRUE(pty.Write(last, 2));
  Pump::WaitUntil([&] { return events.bytes.size() == 2; }, 2000);
  pty.CloseTestEnd();
  pty.ReleaseDeviceEnd();
  Pump::WaitUntil([&] { return events.hangups > 0; }, 2000);
  EXPECT_EQ(events.hangups, 1);
  EXPECT_EQ(events.bytes, std::vector<std::uint8_t>({0x55, 0xAA})) << "bytes before the end kept";
  const auto start = SteadyClock::now();
  comm->Close();
  EXPECT_LT(MsSince(start), 1000);
}

TEST(SerialComm, EventsLeftByAClosedSessionAreNotDelivered) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  Events events;
  auto comm = OpenRaw(pty, &events);
  const std::uint8_t bytes[] = {9, 8, 7};
  ASSERT_TRUE(pty.Write(bytes, 3));
  // Give the reader time to post without letting the GUI thread deliver anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  comm->Close();
  comm->Open();
  Pump::Sleep(100);
  EXPECT_TRUE(events.bytes.empty());
  // The new session works.
  ASSERT_TRUE(pty.Write(bytes, 3));
  Pump::WaitUntil([&] { return events.bytes.size() == 3; }, 2000);
  EXPECT_EQ(events.bytes, std::vector<std::uint8_t>({9, 8, 7}));
}

TEST(SerialComm, LineCountersBecomeErrorAndModemEvents) {
  using platform::SerialCounters;
  const SerialCounters base{3, 4, 5, 6, 7, 8, 9};
  struct Case {
    const char* what;
    std::function<void(SerialCounters&)> change;
    bool reportParity;
    std::uint32_t errors, modem;
  };
  const Case cases[] = {
      {"nothing happened", [](SerialCounters&) {}, true, 0, 0},
      {"framing error", [](SerialCounters& c) { ++c.frame; }, false, kCommErrorFrame, 0},
      {"overrun", [](SerialCounters& c) { c.overrun += 5; }, false, kCommErrorOverrun, 0},
      {"buffer overflow", [](SerialCounters& c) { ++c.bufOverrun; }, false, kCommErrorRxOver, 0},
      {"break", [](SerialCounters& c) { ++c.brk; }, false, kCommErrorBreak, 0},
      {"parity, reported", [](SerialCounters& c) { ++c.parity; }, true, kCommErrorParity, 0},
      {"parity, not checked", [](SerialCounters& c) { ++c.parity; }, false, 0, 0},
      {"carrier", [](SerialCounters& c) { ++c.dcd; }, false, 0, kModemEventCarrier},
      {"ring", [](SerialCounters& c) { ++c.rng; }, false, 0, kModemEventRing},
      {"counter wrapped", [](SerialCounters& c) { c.frame = 0; c.rng = 0; }, false, kCommErrorFrame,
       kModemEventRing},
      {"several at once", [](SerialCounters& c) {
         ++c.frame;
         ++c.parity;
         ++c.dcd;
         ++c.rng;
       },
       true, kCommErrorFrame | kCommErrorParity, kModemEventCarrier | kModemEventRing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SerialCounters now = base;
    c.change(now);
    EXPECT_EQ(CommErrorsBetween(base, now, c.reportParity), c.errors);
    EXPECT_EQ(ModemEventsBetween(base, now), c.modem);
  }

  // Devices that show only line levels: a carrier change either way, a ring when it ends.
  EXPECT_EQ(ModemEventsBetweenLines(0, platform::kModemLineCarrier), kModemEventCarrier);
  EXPECT_EQ(ModemEventsBetweenLines(platform::kModemLineCarrier, 0), kModemEventCarrier);
  EXPECT_EQ(ModemEventsBetweenLines(0, platform::kModemLineRing), 0u);
  EXPECT_EQ(ModemEventsBetweenLines(platform::kModemLineRing, 0), kModemEventRing);
  EXPECT_EQ(ModemEventsBetweenLines(platform::kModemLineRing | platform::kModemLineCarrier, platform::kModemLineDsr), kModemEventCarrier | kModemEventRing);
  EXPECT_EQ(ModemEventsBetweenLines(platform::kModemLineDsr, platform::kModemLineCts), 0u);
}

}  // namespace
