#include "link/MBusComm.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/Pump.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TcpRecorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::Pump;
using platform::PumpResult;

constexpr int kLongMs = 10000;  // reaching it means an event was lost

Bytes Pattern(std::size_t size, int seed) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + seed);
  return b;
}

Bytes FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  return Bytes(all.begin(), all.end());
}

struct Progress {
  QObject* sender;
  std::int64_t position;
  std::int64_t total;
  bool fileComplete;  // the file held the whole expected reply when this was reported
};

// The read-back channel on a serial port or a USB printer, each a pty the test plays the
// printer on.
class MBusCommCollect : public ::testing::TestWithParam<TMode> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(pty_.Ok());
    file_ = dir_.filePath("flash.bin");
    if (GetParam() == tmUSB) {
      tree_.AddPrinter(0, pty_.DevicePath());
      mbus_.Usb().SetSysfsRoot(tree_.SysRoot());
      mbus_.Usb().SetDevRoot(tree_.DevRoot());
    } else {
      mbus_.SetCommName(pty_.DevicePath());
    }
    mbus_.Setmode(GetParam());
    mbus_.Setbaudrate(tbr19200);
    mbus_.Setfilename(file_);
    mbus_.OnProgress = [this](QObject* sender, std::int64_t position, std::int64_t total) {
      progress_.push_back({sender, position, total, FileBytes(file_).size() == static_cast<std::size_t>(total)});
    };
  }
  QObject* Transport() {
    return GetParam() == tmUSB ? static_cast<QObject*>(&mbus_.Usb()) : &mbus_.Comm();
  }
  // Plays one chunk of the reply and waits until the channel has reported it.
  void Reply(const Bytes& chunk) {
    const std::size_t before = progress_.size();
    ASSERT_TRUE(pty_.Write(chunk));
    ASSERT_EQ(Pump::WaitUntil([&] { return progress_.size() > before; }, kLongMs), PumpResult::Condition);
  }

  QTemporaryDir dir_;
  QString file_;
  PtyPair pty_;
  FakeUsbTree tree_;
  TMBusComm mbus_;
  std::vector<Progress> progress_;
};

TEST_P(MBusCommCollect, AReplyInThreeChunksIsReportedThreeTimesAndSavedOnceComplete) {
  mbus_.Open();
  if (GetParam() == tmRS232) {
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty_.DeviceFd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B19200);
  }
  const Bytes request = {0x04, 0, 0, 0, 0, 0x00, 0x00, 0x10, 0x00};
  ASSERT_TRUE(mbus_.SendData(request.data(), request.size(), 4096));
  EXPECT_EQ(pty_.Read(request.size()), request);

  const Bytes reply = Pattern(4096, 5);
  // As the flash read does, the progress handler closes the channel once the total is there.
  auto report = mbus_.OnProgress;
  mbus_.OnProgress = [&](QObject* sender, std::int64_t position, std::int64_t total) {
    report(sender, position, total);
    if (position >= total) mbus_.Close();
  };
  Reply(Bytes(reply.begin(), reply.begin() + 1000));
  Reply(Bytes(reply.begin() + 1000, reply.begin() + 3000));
  EXPECT_FALSE(QFile::exists(file_)) << "nothing is saved before the total is reached";
  Reply(Bytes(reply.begin() + 3000, reply.end()));

  ASSERT_EQ(progress_.size(), 3u);
  const std::int64_t positions[] = {1000, 3000, 4096};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(progress_[i].sender, Transport());
    EXPECT_EQ(progress_[i].position, positions[i]);
    EXPECT_EQ(progress_[i].total, 4096);
  }
  EXPECT_TRUE(progress_[2].fileComplete) << "the file is written before the last report";
  EXPECT_EQ(FileBytes(file_), reply);
  EXPECT_EQ(mbus_.SaveError(), QString());
  EXPECT_FALSE(mbus_.Comm().IsOpen());
  EXPECT_FALSE(mbus_.Usb().IsOpen());
}

TEST_P(MBusCommCollect, ATotalOfZeroSavesAtOnceAndLaterChunksSaveAgain) {
  mbus_.Open();
  const Bytes request = {0x10, 0x04, 0x01};
  ASSERT_TRUE(mbus_.SendData(request.data(), request.size(), 0));
  Reply({0x12});
  EXPECT_EQ(FileBytes(file_), Bytes{0x12});
  Reply({0x34, 0x56});
  EXPECT_EQ(FileBytes(file_), (Bytes{0x12, 0x34, 0x56}));
  ASSERT_EQ(progress_.size(), 2u);
  EXPECT_EQ(progress_[1].position, 3);
  EXPECT_EQ(progress_[1].total, 0);

  // A new read-back starts from nothing.
  ASSERT_TRUE(mbus_.SendData(request.data(), request.size(), 2));
  EXPECT_TRUE(mbus_.Collected().empty());
  Reply({0x77});
  EXPECT_EQ(FileBytes(file_), (Bytes{0x12, 0x34, 0x56})) << "one byte of two: not saved yet";
  Reply({0x78});
  EXPECT_EQ(FileBytes(file_), (Bytes{0x77, 0x78}));
}

TEST_P(MBusCommCollect, AFileThatCannotBeWrittenIsReportedNotLost) {
  mbus_.Setfilename(dir_.filePath("missing-folder/flash.bin"));
  mbus_.Open();
  const Bytes request = {0x04};
  ASSERT_TRUE(mbus_.SendData(request.data(), request.size(), 2));
  QString seen;
  mbus_.OnProgress = [&](QObject*, std::int64_t position, std::int64_t total) {
    if (position >= total) seen = mbus_.SaveError();
  };
  ASSERT_TRUE(pty_.Write(Bytes{1, 2}));
  ASSERT_EQ(Pump::WaitUntil([&] { return !seen.isEmpty(); }, kLongMs), PumpResult::Condition);
  EXPECT_TRUE(seen.contains("missing-folder")) << seen.toStdString();
  EXPECT_EQ(mbus_.Collected(), (Bytes{1, 2})) << "the bytes are still there";
}

INSTANTIATE_TEST_SUITE_P(SerialAndUsb, MBusCommCollect, ::testing::Values(tmRS232, tmUSB),
                         [](const auto& info) { return info.param == tmUSB ? "Usb" : "Serial"; });

TEST(MBusComm, SendsTheWholeRequestToTheNetworkPrinterAndCollectsNothingThere) {
  TcpRecorder printer;
  TMBusComm mbus;
  mbus.Setmode(tmTCPIP);
  mbus.Setip("127.0.0.1");
  mbus.Setport(5013);  // stored only
  mbus.SetRawTcpPortForTest(printer.Port());
  int reports = 0;
  mbus.OnProgress = [&](QObject*, std::int64_t, std::int64_t) { ++reports; };
  mbus.Open();
  EXPECT_EQ(mbus.port(), 5013);

  // Longer than any fixed buffer: every byte goes out.
  const Bytes request = Pattern(3000, 1);
  ASSERT_TRUE(mbus.SendData(request.data(), request.size(), 100));
  EXPECT_EQ(printer.WaitFor(request.size()), request);
  EXPECT_EQ(printer.Connections(), 1);
  EXPECT_EQ(reports, 0);

  mbus.Close();
  EXPECT_FALSE(mbus.SendData(request.data(), request.size(), 100)) << "closed: nothing sent";
}

// The flash read leaves its channel open when the reply stops short (and always on TCP, where
// nothing is collected). The next read-back to another port or address must reach that printer,
// not the one still connected; the same target keeps its connection.
TEST(MBusComm, ANewPortOrAddressOpensAnewAndTheRequestGoesThere) {
  const Bytes first = {0x04, 1}, second = {0x04, 2}, third = {0x04, 3};
  {
    SCOPED_TRACE("serial");
    PtyPair a, b;
    TMBusComm mbus;
    mbus.Setmode(tmRS232);
    mbus.SetCommName(a.DevicePath());
    mbus.Open();
    ASSERT_TRUE(mbus.SendData(first.data(), first.size(), 10));
    EXPECT_EQ(a.Read(first.size()), first);
    mbus.Open();  // the same port: stays as it is
    ASSERT_TRUE(mbus.SendData(second.data(), second.size(), 10));
    EXPECT_EQ(a.Read(second.size()), second);

    mbus.SetCommName(b.DevicePath());
    mbus.Open();
    ASSERT_TRUE(mbus.SendData(third.data(), third.size(), 10));
    EXPECT_EQ(b.Read(third.size()), third);
    EXPECT_TRUE(a.Read(1, 200).empty()) << "nothing more to the first printer";
  }
  {
    SCOPED_TRACE("TCP");
    TcpRecorder a, b;
    TMBusComm mbus;
    mbus.Setmode(tmTCPIP);
    mbus.Setip("127.0.0.1");
    mbus.SetRawTcpPortForTest(a.Port());
    mbus.Open();
    ASSERT_TRUE(mbus.SendData(first.data(), first.size(), 10));
    mbus.Open();
    ASSERT_TRUE(mbus.SendData(second.data(), second.size(), 10));
    EXPECT_EQ(a.WaitFor(4), (Bytes{0x04, 1, 0x04, 2}));
    EXPECT_EQ(a.Connections(), 1);

    mbus.SetRawTcpPortForTest(b.Port());
    mbus.Open();
    ASSERT_TRUE(mbus.SendData(third.data(), third.size(), 10));
    EXPECT_EQ(b.WaitFor(third.size()), third);
    EXPECT_EQ(a.Received().size(), 4u) << "nothing more to the first printer";
  }
}

// A network printer that never answers the connection request: the open gives up after the
// channel's connect time-out, whether the address is dotted or a name to look up first.
TEST(MBusComm, ANetworkPrinterThatNeverAnswersFailsTheOpenAfterTwoSeconds) {
  // A listener with a queue of one that never accepts: once that place is taken, the system
  // drops further connection requests, so they neither complete nor fail.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(0x7F000001u);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t n = sizeof a;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n), 0);
  const std::uint16_t port = ntohs(a.sin_port);
  std::vector<std::unique_ptr<platform::TcpClient>> fillers;
  for (int i = 0; i < 4; ++i) {
    fillers.push_back(std::make_unique<platform::TcpClient>());
    if (!fillers.back()->Connect(0x7F000001u, port, 300)) break;
  }
  ASSERT_FALSE(fillers.back()->Connected()) << "the listener's queue never filled";

  for (const char* ip : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(ip);
    TMBusComm mbus;
    mbus.Setmode(tmTCPIP);
    mbus.Setip(ip);
    mbus.SetRawTcpPortForTest(port);
    QString message;
    QElapsedTimer clock;
    clock.start();
    try {
      mbus.Open();
    } catch (const ECommsError& e) {
      message = e.Message();
    }
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot connect to %1:%2").arg(ip).arg(port)))
        << message.toStdString();
    EXPECT_GE(took, 1900);
    EXPECT_LT(took, 5000);
    const Bytes request = {1};
    EXPECT_FALSE(mbus.SendData(request.data(), request.size(), 1));
  }
  ::close(listener);
}

TEST(MBusComm, OpenFailuresOfEachChannelReachTheCaller) {
  QTemporaryDir dir;
  FakeUsbTree emptyTree;
  struct Case {
    TMode mode;
    QString message;
  };
  const Case cases[] = {
      {tmRS232, "Error opening serial port"},
      {tmUSB, "Error open USB device"},
      {tmTCPIP, "Cannot connect to 127.0.0.1:"},
  };
  for (const Case& c : cases) {
    TMBusComm mbus;
    mbus.Setmode(c.mode);
    mbus.SetCommName(dir.filePath("no-such-port"));
    mbus.Usb().SetSysfsRoot(emptyTree.SysRoot());
    mbus.Usb().SetDevRoot(emptyTree.DevRoot());
    mbus.Setip("127.0.0.1");
    {
      TcpRecorder gone;  // a port that was free a moment ago and has nobody listening now
      mbus.SetRawTcpPortForTest(gone.Port());
    }
    QString message;
    try {
      mbus.Open();
    } catch (const ECommsError& e) {
      message = e.Message();
    }
    EXPECT_TRUE(message.startsWith(c.message)) << c.mode << ": " << message.toStdString();
    const Bytes request = {1};
    EXPECT_FALSE(mbus.SendData(request.data(), request.size(), 1)) << c.mode;
  }

  // The Bluetooth choice opens and sends nothing.
  TMBusComm mbus;
  mbus.Setmode(tmBlueTooth);
  mbus.Open();
  const Bytes request = {1};
  EXPECT_FALSE(mbus.SendData(request.data(), request.size(), 1));
  mbus.Close();
}

}  // namespace
