#include "platform/Pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <thread>

namespace {

using platform::Pump;
using platform::PumpResult;
using platform::PumpWait;

// The limit of every wait that is expected to end early. At the deadline the condition and the
// flags are checked once more, so a lost wake-up would still give the expected result: such waits
// go through EarlyWait, which also requires that the wait ended long before its limit.
constexpr int kLongMs = 20000;

PumpResult EarlyWait(const PumpWait& wait) {
  QElapsedTimer clock;
  clock.start();
  const PumpResult result = Pump::Wait(wait);
  EXPECT_LT(clock.elapsed(), kLongMs / 2) << "the wait ran into its limit: a wake-up was lost";
  return result;
}

PumpResult EarlyWaitUntil(std::function<bool()> until) {
  PumpWait wait;
  wait.until = std::move(until);
  wait.timeoutMs = kLongMs;
  return EarlyWait(wait);
}

void AfterMs(int ms, std::function<void()> f) { QTimer::singleShot(ms, Qt::PreciseTimer, std::move(f)); }

TEST(Pump, EndsOnAConditionChangedByAnEventOrATimer) {
  // A queued call, as from another thread's post.
  bool posted = false;
  std::thread poster([&] {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { posted = true; }, Qt::QueuedConnection);
  });
  EXPECT_EQ(EarlyWaitUntil([&] { return posted; }), PumpResult::Condition);
  poster.join();

  bool fired = false;
  AfterMs(30, [&] { fired = true; });
  EXPECT_EQ(EarlyWaitUntil([&] { return fired; }), PumpResult::Condition);
}

TEST(Pump, DeadlineEndsTheWaitNoSoonerThanAskedAndKeepsEventsFlowing) {
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(Pump::WaitUntil([] { return false; }, 150), PumpResult::Deadline);
  EXPECT_GE(clock.elapsed(), 150);
  EXPECT_GT(ticks, 0) << "timers must run during the wait";

  clock.restart();
  ticks = 0;
  EXPECT_EQ(Pump::Sleep(120), PumpResult::Deadline);
  EXPECT_GE(clock.elapsed(), 120);
  EXPECT_GT(ticks, 0);
}

TEST(Pump, WakeFromAnotherThreadEndsTheSleepOnAWorkersFlag) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    done = true;
    Pump::Wake();
  });
  EXPECT_EQ(EarlyWaitUntil([&] { return done.load(); }), PumpResult::Condition);
  worker.join();
}

TEST(Pump, StopAndCancelFlagsFromAnotherThread) {
  struct Case {
    const char* name;
    bool setStop, setCancel, conditionTrue;
    PumpResult expected;
  };
  const Case cases[] = {
      {"stop", true, false, false, PumpResult::Stopped},
      {"cancel", false, true, false, PumpResult::Cancelled},
      {"stop wins over cancel and condition", true, true, true, PumpResult::Stopped},
      {"cancel wins over condition", false, true, true, PumpResult::Cancelled},
  };
  for (const Case& c : cases) {
    std::atomic<bool> stop{false}, cancel{false}, condition{false};
    std::thread worker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      if (c.conditionTrue) condition = true;
      if (c.setCancel) cancel = true;
      if (c.setStop) stop = true;
      Pump::Wake();
    });
    PumpWait wait;
    // The condition only counts once the worker has set every flag it sets.
    wait.until = [&] { return condition.load() && (!c.setStop || stop) && (!c.setCancel || cancel); };
    wait.timeoutMs = kLongMs;
    wait.stop = &stop;
    wait.cancel = &cancel;
    EXPECT_EQ(EarlyWait(wait), c.expected) << c.name;
    worker.join();
  }

  // Flags already set end the wait before anything else is looked at.
  std::atomic<bool> stop{true};
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(Pump::Sleep(kLongMs, &stop), PumpResult::Stopped);
  EXPECT_LT(clock.elapsed(), kLongMs / 2);
  EXPECT_EQ(Pump::WaitUntil([] { return true; }, 0, &stop), PumpResult::Stopped);
  EXPECT_EQ(Pump::WaitUntil([] { return true; }, 0), PumpResult::Condition);
  EXPECT_EQ(Pump::WaitUntil({}, 0), PumpResult::Deadline);
}

TEST(Pump, NestedWaitInsideAnEventHandler) {
  std::vector<std::string> log;
  bool innerDone = false, outerDone = false;
  PumpResult inner{};
  AfterMs(10, [&] {
    log.push_back("handler");
    AfterMs(30, [&] { innerDone = true; });
    inner = EarlyWaitUntil([&] { return innerDone; });
    log.push_back("inner returned");
    outerDone = true;
  });
  EXPECT_EQ(EarlyWaitUntil([&] { return outerDone; }), PumpResult::Condition);
  EXPECT_EQ(inner, PumpResult::Condition);
  EXPECT_EQ(log, (std::vector<std::string>{"handler", "inner returned"}));

  // The outer deadline passes while the inner wait runs: the outer wait ends on it afterwards.
  bool innerFinished = false;
  AfterMs(5, [&] {
    Pump::Sleep(200);
    innerFinished = true;
  });
  EXPECT_EQ(Pump::WaitUntil([] { return false; }, 50), PumpResult::Deadline);
  EXPECT_TRUE(innerFinished);

  // A wake for a nested wait also reaches the outer one.
  std::atomic<bool> flag{false};
  bool nestedSawFlag = false;
  std::thread worker;
  AfterMs(5, [&] {
    worker = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      flag = true;
      Pump::Wake();
    });
    nestedSawFlag = EarlyWaitUntil([&] { return flag.load(); }) == PumpResult::Condition;
  });
  EXPECT_EQ(EarlyWaitUntil([&] { return nestedSawFlag; }), PumpResult::Condition);
  worker.join();
}

TEST(Pump, WaitOnAThreadWithoutEventLoopSleepsUntilWake) {
  std::atomic<bool> flag{false};
  PumpResult result{};
  std::thread waiter([&] { result = EarlyWaitUntil([&] { return flag.load(); }); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  flag = true;
  Pump::Wake();
  waiter.join();
  EXPECT_EQ(result, PumpResult::Condition);

  std::thread sleeper([&] { result = Pump::Sleep(60); });
  sleeper.join();
  EXPECT_EQ(result, PumpResult::Deadline);
}

}  // namespace
