#include "platform/Pump.h"

#include "platform/MessageWindow.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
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
  // dispatcher -> running waits. An entry stays when its count drops to 0 (and is skipped then),
  // so that a wait costs no allocation; a dispatcher that is gone has no running wait.
  std::map<QAbstractEventDispatcher*, int> dispatchers;
  std::uint64_t wakeCount = 0;  // for waits without a dispatcher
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
    --Registry().dispatchers[dispatcher_];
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

struct RunningWait {
  const PumpWait* wait;
  const QDeadlineTimer* deadline;
};

// What the waits of one thread with an event dispatcher share, made once per dispatcher: the
// hook on the dispatcher's announcement that it is about to sleep, and one timer that wakes the
// loop at the nearest deadline. The timer is started only when no earlier wake-up is due, and is
// left to run out after a wait ends, so that a wait normally starts and stops no timer at all.
struct ThreadWaits {
  QPointer<QAbstractEventDispatcher> dispatcher;
  QPointer<QTimer> timer;  // a child of the dispatcher: it goes with it
  QDeadlineTimer due;      // when the timer fires, while it is active
  // The innermost running wait of this thread. Only it may cut the dispatcher's sleep short: an
  // outer wait whose reason holds must not keep waking a nested one (that would spin).
  const RunningWait* innermost = nullptr;

  void Attach(QAbstractEventDispatcher* d) {
    if (dispatcher == d && timer) return;
    dispatcher = d;
    auto* t = new QTimer(d);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    timer = t;
    // A dispatcher may deliver posted events and then go to sleep within one processEvents call.
    // Just before it sleeps it announces it; if the innermost wait's reason holds by then, wake
    // it at once so that the call returns and the wait ends.
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, t, [d] {
      const RunningWait* running = ThisThread().innermost;
      if (running && Reason(*running->wait, *running->deadline)) d->wakeUp();
    }, Qt::DirectConnection);
  }

  // Makes sure the loop wakes no later than the deadline.
  void WakeBy(const QDeadlineTimer& deadline) {
    if (deadline.isForever() || !timer) return;
    if (timer->isActive() && due.deadlineNSecs() <= deadline.deadlineNSecs()) return;
    const qint64 left = std::max<qint64>(1, deadline.remainingTime());
    timer->start(static_cast<int>(std::min<qint64>(left, 24LL * 3600 * 1000)));
    due = QDeadlineTimer(timer->interval(), Qt::PreciseTimer);
  }

  static ThreadWaits& ThisThread() {
    thread_local ThreadWaits waits;
    return waits;
  }
};

class InnermostScope {
 public:
  explicit InnermostScope(const RunningWait* wait) : previous_(ThreadWaits::ThisThread().innermost) {
    ThreadWaits::ThisThread().innermost = wait;
  }
  ~InnermostScope() { ThreadWaits::ThisThread().innermost = previous_; }
  InnermostScope(const InnermostScope&) = delete;
  InnermostScope& operator=(const InnermostScope&) = delete;

 private:
  const RunningWait* previous_;
};

}  // namespace

PumpResult Pump::Wait(const PumpWait& wait) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
  Registration registration(dispatcher);  // before the first check, so no Wake() is missed

  const QDeadlineTimer deadline =
      wait.timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(wait.timeoutMs, Qt::PreciseTimer);

  std::uint64_t seenWakes = 0;
  if (!dispatcher) {
    std::lock_guard<std::mutex> lock(Registry().mutex);
    seenWakes = Registry().wakeCount;
  }

  ThreadWaits& shared = ThreadWaits::ThisThread();
  if (dispatcher) shared.Attach(dispatcher);
  const RunningWait running{&wait, &deadline};
  InnermostScope innermost(&running);

  for (;;) {
    if (const auto reason = Reason(wait, deadline)) return *reason;

    if (dispatcher) {
      // What this thread posted quietly is due now, before the loop may sleep; it can end the
      // wait itself.
      DeliverQuietPosts();
      if (const auto reason = Reason(wait, deadline)) return *reason;
      // Without a wake-up at the deadline nothing might arrive to end the sleep. The timer may
      // have fired early, for an earlier wait, or inside a nested one: this arms it again when
      // it is not due by this wait's deadline.
      shared.WakeBy(deadline);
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
  if (!QAbstractEventDispatcher::instance(QThread::currentThread())) return;
  DeliverQuietPosts();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Pump::Wake() {
  WaitRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (auto& [dispatcher, count] : registry.dispatchers) {
    if (count > 0) dispatcher->wakeUp();  // only those with a wait running
  }
  ++registry.wakeCount;
  registry.cv.notify_all();
}

}  // namespace platform
