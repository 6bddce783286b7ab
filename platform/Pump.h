#pragma once
// "Process pending messages until ...": waits on the GUI thread's event loop until a condition
// holds, a deadline passes, a cancel is requested or the stop flag is set. It sleeps in the event
// loop (woken by events, timers and Wake()); it never spins a core.

#include <atomic>
#include <functional>

namespace platform {

enum class PumpResult { Condition, Deadline, Cancelled, Stopped };

struct PumpWait {
  std::function<bool()> until;                 // checked after every batch of events; may be empty
  int timeoutMs = -1;                          // < 0: no deadline
  const std::atomic<bool>* cancel = nullptr;   // optional
  const std::atomic<bool>* stop = nullptr;     // optional
};

class Pump {
 public:
  // Runs the wait; the first reason that holds wins, checked in the order stop, cancel,
  // condition, deadline. Re-entrant: may be called from inside an event handler.
  static PumpResult Wait(const PumpWait& wait);
  // Shorthand: wait for `until` at most timeoutMs (< 0 = no deadline).
  static PumpResult WaitUntil(const std::function<bool()>& until, int timeoutMs = -1,
                              const std::atomic<bool>* stop = nullptr);
  // Sleeps timeoutMs in the event loop while processing events, ending early on `stop`.
  static PumpResult Sleep(int timeoutMs, const std::atomic<bool>* stop = nullptr);
  // Processes the events that are pending now and returns (Application.ProcessMessages).
  static void ProcessPending();
  // Thread-safe: wakes every running wait so it re-checks its condition (for flags set by
  // worker threads).
  static void Wake();
};

}  // namespace platform
