#include "platform/MessageWindow.h"
#include "platform/Pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::MessageTarget;
using platform::MessageWindow;
using platform::PostedMessage;
using platform::Pump;
using platform::PumpResult;

TEST(MessageWindow, ManyThreadsPostingKeepEachThreadsOrderAndAllArriveOnTheGuiThread) {
  constexpr int kThreads = 6;
  constexpr int kPerThread = 400;
  std::map<std::intptr_t, std::vector<std::intptr_t>> received;
  int total = 0;
  bool offGuiThread = false;
  bool payloadWrong = false;
  MessageWindow window([&](PostedMessage& m) {
    offGuiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    // Payload: the sequence number's low byte, repeated (seq % 7) times.
    payloadWrong |= m.number != 1025 || m.data.size() != static_cast<std::size_t>(m.lparam % 7);
    for (auto b : m.data) payloadWrong |= b != static_cast<std::uint8_t>(m.lparam);
    received[m.wparam].push_back(m.lparam);
    ++total;
  });
  const MessageTarget target = window.Target();

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([target, t] {
      for (int i = 0; i < kPerThread; ++i) {
        std::vector<std::uint8_t> data(i % 7, static_cast<std::uint8_t>(i));
        ASSERT_TRUE(target.Post(1025, std::move(data), t, i));
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_EQ(Pump::WaitUntil([&] { return total == kThreads * kPerThread; }, 20000),
            PumpResult::Condition);

  EXPECT_FALSE(offGuiThread);
  EXPECT_FALSE(payloadWrong);
  ASSERT_EQ(received.size(), static_cast<std::size_t>(kThreads));
  for (const auto& [thread, sequence] : received) {
    ASSERT_EQ(sequence.size(), static_cast<std::size_t>(kPerThread)) << "thread " << thread;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(sequence[i], i) << "thread " << thread;
  }
}

TEST(MessageWindow, PostsToADestroyedWindowAreDroppedAndReportFalse) {
  MessageTarget target;
  EXPECT_FALSE(target.Valid());
  EXPECT_FALSE(target.Post(1)) << "a target that never had a window";

  int delivered = 0;
  {
    MessageWindow window([&](PostedMessage&) { ++delivered; });
    target = window.Target();
    EXPECT_TRUE(target.Valid());
    EXPECT_TRUE(target.Post(1026, std::vector<std::uint8_t>(2048, 0xAB)));  // pending at destruction
  }
  EXPECT_FALSE(target.Valid());
  std::thread late([target] { EXPECT_FALSE(target.Post(1025, {1, 2, 3})); });
  late.join();
  Pump::Sleep(20);
  EXPECT_EQ(delivered, 0) << "a message pending when the window went must not be delivered";
}

TEST(MessageWindow, HandlerThatWaitsInTheEventLoopStillSeesPostingOrder) {
  std::vector<unsigned> order;
  PumpResult nested{};
  MessageWindow* self = nullptr;
  MessageWindow window([&](PostedMessage& m) {
    order.push_back(m.number);
    if (m.number == 1) {
      // While the first message is handled, two more arrive and are delivered by the nested wait.
      self->Post(2);
      self->Post(3);
      nested = Pump::WaitUntil([&] { return order.size() == 4; }, 10000);
    }
  });
  self = &window;
  window.Post(1);
  window.Post(4);  // posted before 2 and 3, but while 1 runs it is still queued
  ASSERT_EQ(Pump::WaitUntil([&] { return order.size() == 4; }, 10000), PumpResult::Condition);
  EXPECT_EQ(nested, PumpResult::Condition) << "the nested wait must see the later messages";
  EXPECT_EQ(order, (std::vector<unsigned>{1, 4, 2, 3}));
}

TEST(MessageWindow, HandlerMayDestroyItsWindowOrReplaceItself) {
  // Destroying the window from its own handler drops the rest of the queue without a crash.
  {
    std::vector<unsigned> seen;
    auto window = std::make_unique<MessageWindow>();
    const MessageTarget target = window->Target();
    window->SetHandler([&](PostedMessage& m) {
      seen.push_back(m.number);
      if (m.number == 2) window.reset();
    });
    for (unsigned n = 1; n <= 4; ++n) ASSERT_TRUE(target.Post(n));
    ASSERT_EQ(Pump::WaitUntil([&] { return window == nullptr; }, 10000), PumpResult::Condition);
    Pump::Sleep(20);
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2}));
    EXPECT_FALSE(target.Post(5));
  }
  // A handler that installs a new handler keeps running to its end; the next message goes to the new one.
  {
    std::vector<int> seen;
    MessageWindow window;
    window.SetHandler([&](PostedMessage& m) {
      window.SetHandler([&](PostedMessage& n) { seen.push_back(100 + static_cast<int>(n.number)); });
      seen.push_back(static_cast<int>(m.number));
    });
    window.Post(1);
    window.Post(2);
    window.DeliverPending();
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
  }
}

TEST(MessageWindow, DeliverPendingRunsTheQueueAtOnceAndNothingTwice) {
  std::vector<unsigned> seen;
  MessageWindow window([&](PostedMessage& m) { seen.push_back(m.number); });
  std::thread worker([target = window.Target()] {
    for (unsigned n = 1; n <= 5; ++n) target.Post(n);
  });
  worker.join();
  window.DeliverPending();
  EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 3, 4, 5}));
  Pump::Sleep(20);  // the wake-up event that is still queued finds nothing left
  EXPECT_EQ(seen.size(), 5u);
}

// A quiet post reaches its handler however the thread next waits: in a wait of Pump, in a plain
// event loop that would otherwise sleep (its wake-up is sent just before), or through
// DeliverPending; and always in order with ordinary posts to the same window.
TEST(MessageWindow, QuietPostsArriveInOrderWhicheverWayTheThreadWaits) {
  enum class Way { Pump, EventLoop, DeliverPending };
  for (const Way way : {Way::Pump, Way::EventLoop, Way::DeliverPending}) {
    SCOPED_TRACE(static_cast<int>(way));
    std::vector<unsigned> seen;
    QEventLoop loop;
    MessageWindow window([&](PostedMessage& m) {
      seen.push_back(m.number);
      if (seen.size() == 4) loop.quit();
    });
    std::thread worker([target = window.Target()] { target.Post(1); });
    worker.join();
    EXPECT_TRUE(window.Target().PostHere(2));
    window.Post(3);
    EXPECT_TRUE(window.Target().PostHere(4));
    switch (way) {
      case Way::Pump:
        EXPECT_EQ(Pump::WaitUntil([&] { return seen.size() == 4; }, 5000), PumpResult::Condition);
        break;
      case Way::EventLoop: {
        QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
        EXPECT_EQ(loop.exec(), 0) << "the loop slept on the quiet posts";
        break;
      }
      case Way::DeliverPending: window.DeliverPending(); break;
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 3, 4}));
    Pump::Sleep(20);
    EXPECT_EQ(seen.size(), 4u) << "nothing is delivered twice";
  }
}

// Alone, with no other event due, a quiet post still ends a plain event loop's sleep; one from
// another thread is an ordinary post; one to a window that is gone reports false.
TEST(MessageWindow, AQuietPostNeverStaysUndelivered) {
  {
    bool seen = false;
    QEventLoop loop;
    MessageWindow window([&](PostedMessage&) {
      seen = true;
      loop.quit();
    });
    window.Target().PostHere(7);
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_TRUE(seen);
  }
  {
    std::atomic<bool> seen{false};
    MessageWindow window([&](PostedMessage&) { seen = true; });
    std::thread worker([target = window.Target()] { EXPECT_TRUE(target.PostHere(8)); });
    worker.join();
    EXPECT_EQ(Pump::WaitUntil([&] { return seen.load(); }, 5000), PumpResult::Condition);
  }
  MessageTarget stale;
  {
    MessageWindow window;
    stale = window.Target();
  }
  EXPECT_FALSE(stale.PostHere(9));
  Pump::Sleep(10);
}

// What the window's own thread queues and delivers at once: the handler may destroy the window
// in the middle, and what is left is dropped.
TEST(MessageWindow, DeliverHereRunsTheQueueAndSurvivesTheWindowGoing) {
  std::vector<std::uint8_t> firstBytes;
  int calls = 0;
  auto window = std::make_unique<MessageWindow>();
  window->SetHandler([&](PostedMessage& m) {
    ++calls;
    firstBytes = m.data;
    window.reset();
  });
  const MessageTarget target = window->Target();
  const std::uint8_t a[] = {1, 2, 3};
  const std::uint8_t b[] = {4};
  EXPECT_TRUE(target.QueueCopyHere(1025, a, sizeof a));
  EXPECT_TRUE(target.QueueCopyHere(1025, b, sizeof b));
  target.DeliverHere();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(firstBytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(target.QueueCopyHere(1025, b, sizeof b));
  target.DeliverHere();
  EXPECT_EQ(calls, 1);
}

}  // namespace
