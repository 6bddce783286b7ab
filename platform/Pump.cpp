#include "platform/Pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// Every thread with a running wait, so that Wake() can reach it. Waits on threads with an event
// dispatcher are woken through it; a thread without one sleeps on the condition variable.
struct WaitRegistry {
  std::mutex mutex;
  std::condition_variable cv;
  std::map<QAbstractEventDispatcher*, int> dispatchers;  // dispatcher -> running waits
  std::uint64_t wakeCount = 0;                            // for waits without a dispatcher
};

WaitRegistry& Registry() {
  static WaitRegistry* registry = new WaitRegistry;  // never destroyed: worker threads may Wake late
  return *registry;
}

class Registration {
 public:
  explicit Registration(QAbstractEventDispatcher* dispatcher) : dispatcher_(dispatcher) {
    if (!dispatcher_) return;
    std::lock_guard<std::mutex> lock(Registry().mutex);
    ++Registry().dispatchers[dispatcher_];
  }
  ~Registration() {
    if (!dispatcher_) return;
    std::lock_guard<std::mutex> lock(Registry().mutex);
    auto it = Registry().dispatchers.find(dispatcher_);
    if (it != Registry().dispatchers.end() && --it->second == 0) Registry().dispatchers.erase(it);
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  QAbstractEventDispatcher* dispatcher_;
};

bool IsSet(const std::atomic<bool>* flag) {
  return flag && flag->load(std::memory_order_acquire);
}

// The reason that ends a wait, if one holds, in the order stop, cancel, condition, deadline.
std::optional<PumpResult> Reason(const PumpWait& wait, const QDeadlineTimer& deadline) {
  if (IsSet(wait.stop)) return PumpResult::Stopped;
  if (IsSet(wait.cancel)) return PumpResult::Cancelled;
  if (wait.until && wait.until()) return PumpResult::Condition;
  if (deadline.hasExpired()) return PumpResult::Deadline;
  return std::nullopt;
}

// The innermost running wait of this thread. Only it may cut the dispatcher's sleep short: an
// outer wait whose reason holds must not keep waking a nested one (that would spin).
thread_local const void* t_innermost = nullptr;

class InnermostScope {
 public:
  explicit InnermostScope(const void* wait) : previous_(t_innermost) { t_innermost = wait; }
  ~InnermostScope() { t_innermost = previous_; }
  InnermostScope(const InnermostScope&) = delete;
  InnermostScope& operator=(const InnermostScope&) = delete;

 private:
  const void* previous_;
};

}  // namespace

PumpResult Pump::Wait(const PumpWait& wait) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
  Registration registration(dispatcher);  // before the first check, so no Wake() is missed

  const QDeadlineTimer deadline =
      wait.timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(wait.timeoutMs, Qt::PreciseTimer);

  // Wakes the event loop when the deadline comes; without it nothing might arrive to end the sleep.
  std::unique_ptr<QTimer> timer;
  if (dispatcher && wait.timeoutMs >= 0) {
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
  }

  std::uint64_t seenWakes = 0;
  if (!dispatcher) {
    std::lock_guard<std::mutex> lock(Registry().mutex);
    seenWakes = Registry().wakeCount;
  }

  // A dispatcher may deliver posted events and then go to sleep within one processEvents call.
  // Just before it sleeps it announces it; if this wait's reason holds by then, wake it at once so
  // that the call returns and the wait ends.
  InnermostScope innermost(&wait);
  QMetaObject::Connection beforeSleep;
  if (dispatcher) {
    beforeSleep = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                   [&wait, &deadline, dispatcher] {
                                     if (t_innermost == &wait && Reason(wait, deadline)) dispatcher->wakeUp();
                                   }, Qt::DirectConnection);
  }
  struct Disconnect {
    QMetaObject::Connection& connection;
    ~Disconnect() { QObject::disconnect(connection); }
  } disconnect{beforeSleep};

  for (;;) {
    if (const auto reason = Reason(wait, deadline)) return *reason;

    if (dispatcher) {
      // The timer may have fired early or inside a nested wait; arm it again for what is left.
      if (timer && !timer->isActive()) {
        const qint64 left = std::max<qint64>(1, deadline.remainingTime());
        timer->start(static_cast<int>(std::min<qint64>(left, 24LL * 3600 * 1000)));
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } else {
      // A thread without an event loop: only Wake() or the deadline can change anything.
      std::unique_lock<std::mutex> lock(Registry().mutex);
      auto woken = [&] { return Registry().wakeCount != seenWakes; };
      if (deadline.isForever()) {
        Registry().cv.wait(lock, woken);
      } else {
        Registry().cv.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())), woken);
      }
      seenWakes = Registry().wakeCount;
    }
  }
}

PumpResult Pump::WaitUntil(const std::function<bool()>& until, int timeoutMs,
                           const std::atomic<bool>* stop) {
  PumpWait wait;
  wait.until = until;
  wait.timeoutMs = timeoutMs;
  wait.stop = stop;
  return Wait(wait);
}

PumpResult Pump::Sleep(int timeoutMs, const std::atomic<bool>* stop) {
  ProcessPending();
  PumpWait wait;
  wait.timeoutMs = std::max(0, timeoutMs);
  wait.stop = stop;
  return Wait(wait);
}

void Pump::ProcessPending() {
  if (QAbstractEventDispatcher::instance(QThread::currentThread()))
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Pump::Wake() {
  WaitRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (auto& [dispatcher, count] : registry.dispatchers) dispatcher->wakeUp();
  ++registry.wakeCount;
  registry.cv.notify_all();
}

}  // namespace platform
