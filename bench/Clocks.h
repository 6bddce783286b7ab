#pragma once
// Clock readings for the benchmarks' figures: wall time and CPU time of this thread and of the
// whole process.

#include <time.h>

inline double ClockSeconds(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wall, calling-thread and process CPU seconds summed over the stretches timed with Time().
struct TBenchClocks {
  double wall = 0;
  double thread = 0;
  double process = 0;

  template <typename Work>
  void Time(Work&& work) {
    const double wall0 = ClockSeconds(CLOCK_MONOTONIC);
    const double thread0 = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    wall += ClockSeconds(CLOCK_MONOTONIC) - wall0;
    thread += ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    process += ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
  }
};
