// The reader/writer thread pair over a descriptor, with the choices that differ between the
// serial port and the USB printer-class link.
#include "platform/FdPortThreads.h"

#include "platform/MessageWindow.h"
#include "platform/Pump.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::FdPortThreads;
using platform::Pump;

bool Until(const std::function<bool()>& condition, int timeoutMs) {
  return Pump::WaitUntil(condition, timeoutMs) == platform::PumpResult::Condition;
}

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

// A pty standing in for the device, a window that records what is posted, and the threads with
// the device's descriptor filled in (the test adds the rest before Start).
class PortOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Ok());
    d.fd = device.fd();
  }
  PtyPair pty;
  DeviceEnd device{pty};
  Recorder rec;
  FdPortThreads threads;
  FdPortThreads::Device d;
};

TEST_F(PortOnPty, WithoutHangupMessagesADeadDeviceDropsBlocksAndTheWriterGoesOn) {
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
  EXPECT_EQ(threads.WriteFailures(), 0u);

  pty.CloseTestEnd();
  pty.ReleaseDeviceEnd();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(threads.Write(block, 4)) << "the writer still takes blocks";
    Pump::WaitUntil([&] { return threads.SendEmpty(); }, 2000);
  }
  Pump::Sleep(100);
  EXPECT_EQ(rec.Count(FdPortThreads::kMsgRequestHangup), 0);
  // The queue runs empty either way; only the failure count tells a dropped block from a sent one.
  EXPECT_EQ(threads.WriteFailures(), 3u);
  threads.Stop();
  EXPECT_FALSE(threads.Running());
  EXPECT_FALSE(threads.Write(block, 4));
}

TEST_F(PortOnPty, WithHangupOnWriteErrorTheWriterAsksForHangupAndTakesNoMore) {
  d.hangupOnWriteError = true;
  d.hangupOnReadEnd = false;  // only the writer speaks here
  // A slow way out of the writer: the hang-up must not be seen before the writer takes no more.
  d.purgeOutput = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  pty.CloseTestEnd();
  pty.ReleaseDeviceEnd();
  const std::uint8_t block[] = {7};
  ASSERT_TRUE(threads.Write(block, 1));
  Pump::WaitUntil([&] { return rec.Count(FdPortThreads::kMsgRequestHangup) > 0; }, 2000);
  EXPECT_EQ(rec.Count(FdPortThreads::kMsgRequestHangup), 1);
  // The owner reacts to the hang-up at once: a block written then would never be reported.
  EXPECT_FALSE(threads.Write(block, 1)) << "no writer left to take blocks";
  EXPECT_TRUE(threads.SendEmpty());
  EXPECT_EQ(threads.WriteFailures(), 1u);
}

TEST_F(PortOnPty, EmptyQueueIsReportedOnlyOnceTheDriverHasSentEverything) {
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

TEST(FdPortThreads, BytesWaitingAtOnceArePostedInChunksOf2048InOrder) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  DeviceEnd device(pty);
  // Less than the terminal's 4095-byte input buffer, so it is all readable at once.
  std::vector<std::uint8_t> burst(4000);
  for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<std::uint8_t>(i * 13);
  ASSERT_TRUE(pty.Write(burst));
  // Let the whole burst land before the reader starts.
  int waiting = 0;
  for (int i = 0; i < 200 && waiting < 4000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(::ioctl(device.fd(), FIONREAD, &waiting), 0);
  }
  ASSERT_EQ(waiting, 4000);

  std::vector<std::size_t> chunks;
  std::vector<std::uint8_t> bytes;
  platform::MessageWindow window([&](platform::PostedMessage& m) {
    if (m.number != FdPortThreads::kMsgReceiveData) return;
    ASSERT_FALSE(m.data.empty());
    EXPECT_EQ(m.data.back(), 0) << "zero-terminated";
    chunks.push_back(m.data.size() - 1);
    bytes.insert(bytes.end(), m.data.begin(), m.data.end() - 1);
  });
  FdPortThreads threads;
  FdPortThreads::Device d;
  d.fd = device.fd();
  ASSERT_EQ(threads.Start(d, window.Target()), FdPortThreads::StartResult::Ok);
  Pump::WaitUntil([&] { return bytes.size() >= burst.size(); }, 3000);
  EXPECT_EQ(chunks, (std::vector<std::size_t>{2048, 1952}));
  EXPECT_EQ(bytes, burst);
}

// While the writer sleeps, a block goes out on the caller's thread; what the pty does not take
// at once follows through the writer, ahead of later blocks, and the queue is reported empty
// once, after the last byte.
TEST_F(PortOnPty, ABlockWrittenAtOnceKeepsOrderAndIsReportedOnceAfterItsLastByte) {
  std::atomic<int> callerLooks{0};
  const std::thread::id caller = std::this_thread::get_id();
  d.drainWaitMs = [&] {
    if (std::this_thread::get_id() == caller) ++callerLooks;
    return 0;
  };
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  ASSERT_TRUE(Until([&] { return rec.Count(FdPortThreads::kMsgSendEmpty) == 1; }, 2000));

  // Small blocks the pty takes whole: each reported once, none early.
  for (int i = 0; i < 20; ++i) {
    const std::uint8_t block[] = {static_cast<std::uint8_t>(i), 0x55, static_cast<std::uint8_t>(~i)};
    ASSERT_TRUE(threads.Write(block, sizeof block));
    EXPECT_EQ(pty.Read(3), std::vector<std::uint8_t>(block, block + 3));
    ASSERT_TRUE(Until([&] { return rec.Count(FdPortThreads::kMsgSendEmpty) == 2 + i; }, 2000));
  }
  EXPECT_GT(callerLooks.load(), 0) << "no block was written on the caller's thread";

  // A block larger than the pty holds, then small ones: the test end reads them in order.
  std::vector<std::uint8_t> expected(300 * 1024);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const int reportsBefore = rec.Count(FdPortThreads::kMsgSendEmpty);
  ASSERT_TRUE(threads.Write(expected.data(), expected.size()));
  EXPECT_FALSE(threads.SendEmpty()) << "the rest of the block is still queued";
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t tail[] = {0xA0, static_cast<std::uint8_t>(i)};
    ASSERT_TRUE(threads.Write(tail, sizeof tail));
    expected.insert(expected.end(), tail, tail + 2);
  }
  EXPECT_EQ(pty.Read(expected.size()), expected);
  ASSERT_TRUE(Until([&] { return threads.SendEmpty() && rec.Count(FdPortThreads::kMsgSendEmpty) > reportsBefore; }, 2000));
  Pump::Sleep(50);
  EXPECT_EQ(rec.Count(FdPortThreads::kMsgSendEmpty), reportsBefore + 1);
  EXPECT_EQ(threads.WriteFailures(), 0u);
}

// Stopping while a block is half out, whether it went to the writer at once or only after a
// first part was written on the caller's thread: Stop() returns, nothing of that session is
// reported afterwards, and the next session starts cleanly.
TEST(FdPortThreads, StopDropsQueuedBlocksAndANewStartIsANewSession) {
  for (const bool writerAsleep : {false, true}) {
    SCOPED_TRACE(writerAsleep ? "writer asleep" : "right after the start");
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    DeviceEnd device(pty);
    std::vector<std::intptr_t> sessions;
    platform::MessageWindow window([&](platform::PostedMessage& m) { sessions.push_back(m.wparam); });
    FdPortThreads threads;
    FdPortThreads::Device d;
    d.fd = device.fd();
    ASSERT_EQ(threads.Start(d, window.Target()), FdPortThreads::StartResult::Ok);
    const std::intptr_t first = threads.Session();
    if (writerAsleep) {
      ASSERT_TRUE(Until([&] { return !sessions.empty(); }, 2000));
    }
    std::vector<std::uint8_t> big(300 * 1024, 0x5A);  // more than the pty holds
    ASSERT_TRUE(threads.Write(big.data(), big.size()));
    ASSERT_TRUE(threads.Write(big.data(), big.size()));
    threads.Stop();
    EXPECT_TRUE(threads.SendEmpty());
    EXPECT_FALSE(threads.Write(big.data(), 1));
    ASSERT_EQ(threads.Start(d, window.Target()), FdPortThreads::StartResult::Ok);
    EXPECT_NE(threads.Session(), first);
    Pump::Sleep(50);
    // The old session reported its start at most (the big blocks never went out); the new one
    // reports its own start.
    const auto old = std::count(sessions.begin(), sessions.end(), first);
    if (writerAsleep) {
      EXPECT_EQ(old, 1);
    }
    EXPECT_LE(old, 1);
    EXPECT_EQ(std::count(sessions.begin(), sessions.end(), threads.Session()), 1);
    threads.Stop();
  }
}

// A report that cannot be posted (the window is gone) ends the writer with the hang-up, also when
// the block went out on the caller's thread.
TEST(FdPortThreads, AReportThatCannotBePostedEndsTheWriter) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  DeviceEnd device(pty);
  auto window = std::make_unique<platform::MessageWindow>([](platform::PostedMessage&) {});
  int reports = 0;
  window->SetHandler([&](platform::PostedMessage& m) { reports += m.number == FdPortThreads::kMsgSendEmpty; });
  FdPortThreads threads;
  FdPortThreads::Device d;
  d.fd = device.fd();
  ASSERT_EQ(threads.Start(d, window->Target()), FdPortThreads::StartResult::Ok);
  ASSERT_TRUE(Until([&] { return reports == 1; }, 2000));
  window.reset();
  const std::uint8_t block[] = {1, 2, 3};
  ASSERT_TRUE(threads.Write(block, sizeof block));
  EXPECT_EQ(pty.Read(3), std::vector<std::uint8_t>({1, 2, 3}));
  for (int i = 0; i < 200 && threads.Write(block, 1); ++i) Pump::Sleep(10);
  EXPECT_FALSE(threads.Write(block, 1)) << "the writer still runs";
  threads.Stop();
}

// Who reads the device: the reader thread reads while the owner's thread sleeps outside its event
// loop; with ownerReads only the owner's event loop does, except on a blocking descriptor, which
// stays with the reader so that the owner can never block in a read. Either way the bytes arrive
// in order.
TEST(FdPortThreads, OwnerReadsLeaveTheBytesToTheOwnersEventLoop) {
  struct Case {
    bool ownerReads;
    bool nonBlocking;
    bool readWhileOwnerSleeps;
  };
  for (const Case c : {Case{false, true, true}, Case{true, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(testing::Message() << "ownerReads " << c.ownerReads << " nonBlocking " << c.nonBlocking);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const int fd = ::open(pty.DevicePath().toLocal8Bit().constData(),
                          O_RDWR | O_NOCTTY | (c.nonBlocking ? O_NONBLOCK : 0));
    ASSERT_GE(fd, 0);
    Recorder rec;
    FdPortThreads threads;
    FdPortThreads::Device d;
    d.fd = fd;
    d.ownerReads = c.ownerReads;
    ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
    const std::vector<std::uint8_t> bytes = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    ASSERT_TRUE(pty.Write(bytes));
    int queued = -1;
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // outside the event loop
      ASSERT_EQ(::ioctl(fd, FIONREAD, &queued), 0);
      if (c.readWhileOwnerSleeps ? queued == 0 : queued == 10) break;
    }
    EXPECT_EQ(queued, c.readWhileOwnerSleeps ? 0 : 10);
    EXPECT_TRUE(Until([&] { return rec.bytes.size() >= bytes.size(); }, 2000));
    EXPECT_EQ(rec.bytes, bytes);
    threads.Stop();
    ::close(fd);
  }
}

// The device going away while the owner reads: one hang-up request, input purged, and no
// further reads of the dead device.
TEST_F(PortOnPty, OwnerReadsEndWithOneHangupWhenTheDeviceGoes) {
  d.ownerReads = true;
  std::atomic<int> purges{0};
  d.purgeInput = [&] { ++purges; };
  ASSERT_EQ(threads.Start(d, rec.window.Target()), FdPortThreads::StartResult::Ok);
  const std::uint8_t last[] = {0x42};
  ASSERT_TRUE(pty.Write(last, 1));
  ASSERT_TRUE(Until([&] { return rec.bytes.size() == 1; }, 2000));
  pty.CloseTestEnd();
  pty.ReleaseDeviceEnd();
  EXPECT_TRUE(Until([&] { return rec.Count(FdPortThreads::kMsgRequestHangup) > 0; }, 2000));
  Pump::Sleep(100);
  EXPECT_EQ(rec.Count(FdPortThreads::kMsgRequestHangup), 1);
  EXPECT_EQ(rec.bytes, std::vector<std::uint8_t>({0x42}));
  EXPECT_GE(purges.load(), 1);
  threads.Stop();
}

// A handler of what the owner read may stop and restart the threads, or destroy them, while more
// of what was read waits to be handled: the rest of the old session still arrives under its own
// session number (the owner drops it), nothing more is read for it, and nothing crashes.
TEST(FdPortThreads, AHandlerOfAnOwnerReadMayStopOrDestroyTheThreads) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "stopped and started again");
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    DeviceEnd device(pty);
    auto threads = std::make_unique<FdPortThreads>();
    FdPortThreads::Device d;
    d.fd = device.fd();
    d.ownerReads = true;
    std::intptr_t first = 0;
    std::size_t oldBytes = 0;
    bool stopped = false;
    std::vector<std::uint8_t> later;
    platform::MessageWindow window;
    window.SetHandler([&](platform::PostedMessage& m) {
      if (m.number != FdPortThreads::kMsgReceiveData) return;
      if (m.wparam != first) {
        later.insert(later.end(), m.data.begin(), m.data.end() - 1);
        return;
      }
      oldBytes += m.data.size() - 1;
      if (stopped) return;
      stopped = true;
      if (destroy) {
        threads.reset();
      } else {
        threads->Stop();
        ASSERT_EQ(threads->Start(d, window.Target()), FdPortThreads::StartResult::Ok);
      }
      Pump::Sleep(20);  // waits in the loop while the stopped notifier is still on the stack
    });
    ASSERT_EQ(threads->Start(d, window.Target()), FdPortThreads::StartResult::Ok);
    first = threads->Session();
    // More than one chunk, all there before the owner's loop runs: read in one go.
    ASSERT_TRUE(pty.Write(std::vector<std::uint8_t>(3000, 0x11)));
    int queued = 0;
    for (int i = 0; i < 200 && queued < 3000; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_EQ(::ioctl(device.fd(), FIONREAD, &queued), 0);
    }
    ASSERT_EQ(queued, 3000);
    ASSERT_TRUE(Until([&] { return stopped; }, 2000));
    Pump::Sleep(50);
    EXPECT_EQ(oldBytes, 3000u);
    if (!destroy) {
      const std::vector<std::uint8_t> next = {1, 2, 3};
      ASSERT_TRUE(pty.Write(next));
      EXPECT_TRUE(Until([&] { return later.size() >= 3; }, 2000));
      EXPECT_EQ(later, next) << "the new session reads only what came after it";
      threads->Stop();
    }
  }
}

}  // namespace
