// The reader/writer thread pair over a descriptor, with the choices that differ between the
// serial port and the USB printer-class link.
#include "link/FdPortThreads.h"

#include "platform/MessageWindow.h"
#include "platform/Pump.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::Pump;

struct Recorder {
  std::vector<unsigned> numbers;
  std::vector<std::uint8_t> bytes;
  platform::MessageWindow window{[this](platform::PostedMessage& m) {
    numbers.push_back(m.number);
    if (m.number == FdPortThreads::kMsgReceiveData)
      bytes.insert(bytes.end(), m.data.begin(), m.data.end() - 1);
  }};
  int Count(unsigned number) const {
    return static_cast<int>(std::count(numbers.begin(), numbers.end(), number));
  }
};

class DeviceEnd {
 public:
  explicit DeviceEnd(const PtyPair& pty)
      : fd_(::open(pty.DevicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    EXPECT_GE(fd_, 0);
  }
  ~DeviceEnd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

TEST(FdPortThreads, WithoutHangupMessagesADeadDeviceDropsBlocksAndTheWriterGoesOn) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  DeviceEnd device(pty);
  Recorder rec;
  FdPortThreads threads;
  FdPortThreads::Device d;
  d.fd = device.fd();
  d.hangupOnWriteError = false;
  d.hangupOnReadEnd = false;
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  EXPECT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::AlreadyRunning);

  const std::uint8_t block[] = {1, 2, 3, 4};
  ASSERT_TRUE(threads.Write(block, 4));
  EXPECT_EQ(pty.Read(4), std::vector<std::uint8_t>({1, 2, 3, 4}));
  // One report when the writer started, unless the block came first, and one after the block.
  Pump::WaitUntil(
      [&] { return threads.SendEmpty() && rec.Count(FdPortThreads::kMsgSendEmpty) >= 1; }, 2000);

  pty.CloseTestEnd();
  pty.ReleaseDeviceEnd();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(threads.Write(block, 4)) << "the writer still takes blocks";
    Pump::WaitUntil([&] { return threads.SendEmpty(); }, 2000);
  }
  Pump::Sleep(100);
  EXPECT_EQ(rec.Count(FdPortThreads::kMsgRequestHangup), 0);
  threads.Stop();
  EXPECT_FALSE(threads.Running());
  EXPECT_FALSE(threads.Write(block, 4));
}

TEST(FdPortThreads, WithHangupOnWriteErrorTheWriterAsksForHangupAndTakesNoMore) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  DeviceEnd device(pty);
  Recorder rec;
  FdPortThreads threads;
  FdPortThreads::Device d;
  d.fd = device.fd();
  d.hangupOnWriteError = true;
  d.hangupOnReadEnd = false;  // only the writer speaks here
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  pty.CloseTestEnd();
  pty.ReleaseDeviceEnd();
  const std::uint8_t block[] = {7};
  ASSERT_TRUE(threads.Write(block, 1));
  Pump::WaitUntil([&] { return rec.Count(FdPortThreads::kMsgRequestHangup) > 0; }, 2000);
  EXPECT_EQ(rec.Count(FdPortThreads::kMsgRequestHangup), 1);
  Pump::WaitUntil([&] { return !threads.Write(block, 1); }, 2000);
  EXPECT_FALSE(threads.Write(block, 1)) << "no writer left to take blocks";
  EXPECT_TRUE(threads.SendEmpty());
}

TEST(FdPortThreads, EmptyQueueIsReportedOnlyOnceTheDriverHasSentEverything) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  DeviceEnd device(pty);
  Recorder rec;
  FdPortThreads threads;
  FdPortThreads::Device d;
  d.fd = device.fd();
  // A driver that still holds bytes for the first few looks after each write.
  std::atomic<int> pendingLooks{0};
  std::atomic<int> looks{0};
  d.drainWaitMs = [&]() -> int {
    ++looks;
    return pendingLooks.fetch_sub(1) > 0 ? 10 : 0;
  };
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  Pump::WaitUntil([&] { return rec.Count(FdPortThreads::kMsgSendEmpty) == 1; }, 2000);

  pendingLooks = 5;
  const int looksBefore = looks;
  const std::uint8_t block[] = {0x10, 0x04, 0x01};
  ASSERT_TRUE(threads.Write(block, 3));
  int looksWhenReported = -1;
  rec.window.SetHandler([&](platform::PostedMessage& m) {
    rec.numbers.push_back(m.number);
    if (m.number == FdPortThreads::kMsgSendEmpty) looksWhenReported = looks;
  });
  Pump::WaitUntil([&] { return rec.Count(FdPortThreads::kMsgSendEmpty) == 2; }, 2000);
  EXPECT_EQ(pty.Read(3), std::vector<std::uint8_t>({0x10, 0x04, 0x01}));
  EXPECT_GE(looksWhenReported - looksBefore, 6) << "reported before the driver was empty";
}

TEST(FdPortThreads, StopDropsQueuedBlocksAndANewStartIsANewSession) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  DeviceEnd device(pty);
  Recorder rec;
  FdPortThreads threads;
  FdPortThreads::Device d;
  d.fd = device.fd();
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  const std::intptr_t first = threads.Session();
  std::vector<std::uint8_t> big(300 * 1024, 0x5A);  // more than the pty holds
  ASSERT_TRUE(threads.Write(big.data(), big.size()));
  ASSERT_TRUE(threads.Write(big.data(), big.size()));
  threads.Stop();
  EXPECT_TRUE(threads.SendEmpty());
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  EXPECT_NE(threads.Session(), first);
  threads.Stop();
}

}  // namespace
