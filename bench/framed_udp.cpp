// Throughput of the framed link over UDP: 4,096 SendPacket calls (a 1 MB firmware image in
// 256-byte blocks) against the simulated printer on 127.0.0.1, with the communication log on as
// the program runs it. The printer answers from its own thread, so the GUI thread's CPU time is
// the link's own work.
//
// Counters: packets_per_s; link_cpu_us_per_packet (GUI-thread CPU); process_cpu_us_per_packet
// (link, printer and sockets together); link_cpu_percent (GUI-thread CPU as a share of the wall
// time). The printer's answer delay is the argument in microseconds: 0 is the bare loopback
// round trip, 2000 a printer that takes 2 ms to store a block.
#include "link/VornMBus.h"
#include "platform/ProgramFolder.h"
#include "tests/support/SimPrinter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <stdexcept>
#include <time.h>

namespace {

double Seconds(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_FirmwareOverUdp(benchmark::State& state) {
  constexpr int kPackets = 4096;
  const int delayUs = static_cast<int>(state.range(0));

  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  sim::SimPrinterUdp printer;
  sim::Behaviour answer;
  answer.delayMs = delayUs / 1000;
  printer.Core().SetDefaultBehaviour(answer);

  TFramedChannels channels = DefaultFramedChannels();
  channels.udpLocalPort = 0;
  TVornMBusComm link(nullptr, channels);
  link.SetMode(tmTCPIP);
  link.SetRemoteHost("127.0.0.1");
  link.SetRemotePort(printer.Port());
  link.SetRetryCount(5);
  link.SetRetryInterval(3000);
  link.LogOn = 1;

  double wall = 0, linkCpu = 0, processCpu = 0;
  std::int64_t packets = 0;
  for (auto _ : state) {
    link.SetActive(true);
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int block = 0; block < kPackets; ++block) {
      for (int i = 0; i < 256; ++i) link.DataArea[i] = static_cast<std::uint8_t>(block + i);
      if (!link.SendPacket(15, static_cast<std::uint16_t>(block))) {
        state.SkipWithError("a packet was not acknowledged");
        break;
      }
    }
    wall += Seconds(CLOCK_MONOTONIC) - wall0;
    linkCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    processCpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    packets += kPackets;
    link.CommLog().Clear();  // the log file is not part of the measurement
    link.SetActive(false);
  }
  platform::SetProgramFolderForTest(QString());
  const double n = static_cast<double>(packets);
  state.counters["packets_per_s"] = n / wall;
  state.counters["link_cpu_us_per_packet"] = 1e6 * linkCpu / n;
  state.counters["process_cpu_us_per_packet"] = 1e6 * processCpu / n;
  state.counters["link_cpu_percent"] = 100.0 * linkCpu / wall;
}

BENCHMARK(BM_FirmwareOverUdp)
    ->Arg(0)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TESSARO_LOOPBACK_ONLY", "1", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
