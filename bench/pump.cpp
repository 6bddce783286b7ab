// CPU cost of waiting in the pump while nothing happens. Each case waits 3 s; the counter
// "cpu_percent" is the process CPU time spent during the wait as a share of one core.
#include "bench/BenchMain.h"
#include "bench/Clocks.h"
#include "platform/Pump.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <time.h>

namespace {

template <typename WaitFn>
void MeasureIdleWait(benchmark::State& state, WaitFn wait) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpu0 = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = ClockSeconds(CLOCK_MONOTONIC);
    wait();
    cpu += ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    wall += ClockSeconds(CLOCK_MONOTONIC) - wall0;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["cpu_ms_per_wait"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}

void BM_Sleep3s(benchmark::State& state) {
  MeasureIdleWait(state, [] { platform::Pump::Sleep(3000); });
}

void BM_WaitUntilFalse3s(benchmark::State& state) {
  MeasureIdleWait(state, [] { platform::Pump::WaitUntil([] { return false; }, 3000); });
}

// The usual case in the program: a wait for a reply while a progress timer ticks now and then.
void BM_WaitWithSlowTimer3s(benchmark::State& state) {
  QTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(250);
  MeasureIdleWait(state, [] { platform::Pump::WaitUntil([] { return false; }, 3000); });
  benchmark::DoNotOptimize(ticks);
}

BENCHMARK(BM_Sleep3s)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitUntilFalse3s)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitWithSlowTimer3s)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
