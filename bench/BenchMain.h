#pragma once
// The common start of the benchmarks: windows without a display, sockets to loopback only, and
// no real USB printer or serial port looked at.

#include <benchmark/benchmark.h>

#include <cstdlib>

inline void BenchSandbox() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TESSARO_LOOPBACK_ONLY", "1", 1);
  ::setenv("TESSARO_USB_SYSFS", "/nonexistent/tessaro-bench/usbmisc", 1);
  ::setenv("TESSARO_DEV_ROOT", "/nonexistent/tessaro-bench/dev", 1);
  ::setenv("TESSARO_TTY_SYSFS", "/nonexistent/tessaro-bench/tty", 1);
}

// The main of a benchmark program that needs nothing but an application object of its kind.
template <class Application>
int RunBenchmarks(int argc, char** argv) {
  BenchSandbox();
  Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
