#include "link/USBComm.h"

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <memory>
#include <numeric>

#include "platform/Pump.h"
#include "tests/support/FakeUsbTree.h"
#include "tests/support/PtyPair.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::Pump;
using platform::PumpResult;

constexpr int kLongMs = 10000;  // reaching it means an event was lost

// A fake tree with printers lp<n> whose nodes are ptys, and a component pointed at it.
class UsbCommTest : public ::testing::Test {
 protected:
  PtyPair& AddPrinter(int number) {
    ptys_.push_back(std::make_unique<PtyPair>());
    tree_.AddPrinter(number, ptys_.back()->DevicePath());
    return *ptys_.back();
  }
  void PointAtTree(TUSBComm& comm) {
    comm.SetSysfsRoot(tree_.SysRoot());
    comm.SetDevRoot(tree_.DevRoot());
  }
  // Holds the node exclusively, as another program would.
  int HoldAsOtherProgram(const PtyPair& pty) {
    const int fd = ::open(QFile::encodeName(pty.DevicePath()).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    held_.push_back(fd);
    return fd;
  }
  void TearDown() override {
    for (int fd : held_) ::close(fd);
  }
  static QString OpenError(TUSBComm& comm, QString* detail = nullptr) {
    try {
      comm.Open();
    } catch (const ECommsError& e) {
      if (detail) *detail = e.Detail();
      return e.Message();
    }
    return {};
  }

  FakeUsbTree tree_;
  std::vector<std::unique_ptr<PtyPair>> ptys_;
  std::vector<int> held_;
};

TEST_F(UsbCommTest, OpensTheLowestNumberedPrinterThatIsFreeAndCarriesEveryByteValue) {
  PtyPair& lp0 = AddPrinter(0);
  PtyPair& lp9 = AddPrinter(9);
  AddPrinter(10);
  HoldAsOtherProgram(lp0);

  TUSBComm comm;
  PointAtTree(comm);
  EXPECT_FALSE(comm.WriteData(Bytes{1}.data(), 1)) << "closed: nothing to write to";
  ASSERT_EQ(OpenError(comm), QString());
  EXPECT_TRUE(comm.IsOpen());
  EXPECT_EQ(comm.DevicePath(), tree_.NodePath("usb/lp9")) << "lp0 is held, lp9 comes before lp10";
  comm.Open();  // already open: nothing happens
  EXPECT_EQ(comm.DevicePath(), tree_.NodePath("usb/lp9"));

  Bytes all(256);
  std::iota(all.begin(), all.end(), 0);
  int empties = 0;
  comm.OnSendDataEmpty = [&](QObject* sender) {
    EXPECT_EQ(sender, &comm);
    ++empties;
  };
  EXPECT_FALSE(comm.WriteData(all.data(), 0));
  ASSERT_TRUE(comm.WriteData(all.data(), all.size()));
  EXPECT_EQ(lp9.Read(all.size()), all);
  ASSERT_EQ(Pump::WaitUntil([&] { return empties > 0 && comm.SendEmpty(); }, kLongMs), PumpResult::Condition);

  // 5000 bytes from the printer arrive in order, in chunks of at most 2048.
  Bytes sent(5000);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 7 + 3);
  Bytes got;
  std::size_t largest = 0;
  comm.OnReceiveData = [&](QObject* sender, const std::uint8_t* data, std::uint16_t length) {
    EXPECT_EQ(sender, &comm);
    largest = std::max<std::size_t>(largest, length);
    got.insert(got.end(), data, data + length);
  };
  ASSERT_TRUE(lp9.Write(sent));
  ASSERT_EQ(Pump::WaitUntil([&] { return got.size() >= sent.size(); }, kLongMs), PumpResult::Condition);
  EXPECT_EQ(got, sent);
  EXPECT_LE(largest, 2048u);

  comm.Close();
  EXPECT_FALSE(comm.IsOpen());
  EXPECT_EQ(comm.DevicePath(), QString());
  EXPECT_FALSE(comm.WriteData(all.data(), all.size()));
  comm.Close();  // closed: nothing happens
}

TEST_F(UsbCommTest, NoPrinterToOpenRaisesAndStaysClosed) {
  TUSBComm comm;
  PointAtTree(comm);
  QString detail;
  EXPECT_EQ(OpenError(comm, &detail), "Error open USB device");
  EXPECT_FALSE(comm.IsOpen());
  EXPECT_FALSE(detail.isEmpty());

  // A printer list that cannot be read.
  tree_.AddPlainNode("usb/x");
  comm.SetSysfsRoot(tree_.NodePath("usb/x"));
  EXPECT_EQ(OpenError(comm, &detail), "Failed to open handle to HID device set.");
  EXPECT_FALSE(comm.IsOpen());
  PointAtTree(comm);

  // Present, but every one held by someone else (another program, another component of ours).
  PtyPair& lp0 = AddPrinter(0);
  AddPrinter(1);
  HoldAsOtherProgram(lp0);
  TUSBComm first;
  PointAtTree(first);
  first.Open();
  EXPECT_EQ(first.DevicePath(), tree_.NodePath("usb/lp1"));
  EXPECT_EQ(OpenError(comm, &detail), "Error open USB device");
  EXPECT_FALSE(comm.IsOpen());
  EXPECT_TRUE(detail.contains("lp0") && detail.contains("lp1")) << detail.toStdString();

  // Once the other component lets go, the printer is free again.
  first.Close();
  EXPECT_EQ(OpenError(comm), QString());
  EXPECT_EQ(comm.DevicePath(), tree_.NodePath("usb/lp1"));
}

TEST_F(UsbCommTest, TheRootsComeFromTheEnvironmentByDefault) {
  AddPrinter(4);
  tree_.UseForProgram();
  TUSBComm comm;
  EXPECT_EQ(comm.SysfsRoot(), tree_.SysRoot());
  EXPECT_EQ(OpenError(comm), QString());
  EXPECT_EQ(comm.DevicePath(), tree_.NodePath("usb/lp4"));
}

TEST_F(UsbCommTest, ClosingWhileAWriteCannotFinishReturnsPromptly) {
  AddPrinter(0);
  TUSBComm comm;
  PointAtTree(comm);
  comm.Open();
  // The printer reads nothing: the pty fills and the writer waits on it.
  Bytes block(1 << 20, 0x41);
  ASSERT_TRUE(comm.WriteData(block.data(), block.size()));
  ASSERT_TRUE(comm.WriteData(block.data(), block.size()));
  Pump::Sleep(50);
  EXPECT_FALSE(comm.SendEmpty());
  QElapsedTimer clock;
  clock.start();
  comm.Close();
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_TRUE(comm.SendEmpty());
}

TEST_F(UsbCommTest, AfterThePrinterGoesAwayNothingMoreArrivesUntilReopened) {
  PtyPair& lp0 = AddPrinter(0);
  TUSBComm comm;
  PointAtTree(comm);
  int chunks = 0;
  comm.OnReceiveData = [&](QObject*, const std::uint8_t*, std::uint16_t) { ++chunks; };
  comm.Open();
  ASSERT_TRUE(lp0.Write(Bytes{1, 2, 3}));
  ASSERT_EQ(Pump::WaitUntil([&] { return chunks == 1; }, kLongMs), PumpResult::Condition);

  lp0.CloseTestEnd();
  Pump::Sleep(100);
  EXPECT_TRUE(comm.IsOpen()) << "the link has no hang-up event; the owner closes it";
  EXPECT_EQ(chunks, 1);
  comm.Close();
}

// Events that a closed session left in the queue never reach the owner of the next one.
TEST_F(UsbCommTest, DataOfAClosedSessionIsNotDelivered) {
  PtyPair& lp0 = AddPrinter(0);
  TUSBComm comm;
  PointAtTree(comm);
  Bytes got;
  comm.OnReceiveData = [&](QObject*, const std::uint8_t* data, std::uint16_t length) {
    got.insert(got.end(), data, data + length);
  };
  comm.Open();
  ASSERT_TRUE(lp0.Write(Bytes{0xAA, 0xBB}));
  // Give the reader time to post, but deliver nothing before closing.
  ::usleep(100 * 1000);
  comm.Close();
  comm.Open();
  ASSERT_TRUE(lp0.Write(Bytes{0xCC}));
  ASSERT_EQ(Pump::WaitUntil([&] { return !got.empty(); }, kLongMs), PumpResult::Condition);
  EXPECT_EQ(got, Bytes{0xCC});
}

}  // namespace

namespace {

// Output flow control reaches a device that has line settings only while it is open; the value
// itself is kept for the next open.
TEST_F(UsbCommTest, OutputFlowControlIsAppliedWhileOpen) {
  PtyPair& lp0 = AddPrinter(0);
  auto ixon = [&] {
    termios tio{};
    EXPECT_EQ(::tcgetattr(lp0.DeviceFd(), &tio), 0);
    return (tio.c_iflag & IXON) != 0;
  };
  TUSBComm comm;
  PointAtTree(comm);
  comm.SetOutx_XonXoffFlow(true);
  EXPECT_TRUE(comm.Outx_XonXoffFlow());
  EXPECT_FALSE(ixon()) << "closed: only stored";
  comm.Open();
  EXPECT_FALSE(ixon()) << "opening does not apply it";
  comm.SetOutx_XonXoffFlow(false);
  comm.SetOutx_XonXoffFlow(true);
  EXPECT_TRUE(ixon());
  comm.SetOutx_XonXoffFlow(false);
  EXPECT_FALSE(ixon());
}

}  // namespace
