// Throughput and CPU of the framed link's send-wait-receive cycle, each paired with the minimal
// request/acknowledgement loop of ReferenceLoop.h in the same process run:
//
// - over loopback UDP: 4,096 SendPacket calls of TVornMBusComm (a 1 MB firmware image in 256-byte
//   packets, the communication log on, as the program runs it) against the minimal responder (an
//   instant printer), and the plain loop against the same responder; also the link against the
//   simulated printer (argument: its answer delay in microseconds);
// - over a pty: 4,096 SendPacket calls in RS-232 mode (seven-bit frames through the serial link,
//   the answers read in the GUI thread's event loop), with the log on and off (argument 1 / 0),
//   against the pty responder, and the plain pty loop against the same responder.
//
// Counters: packets_per_s; client_cpu_us_per_packet (every thread of the process except the
// responder: for the link, the GUI thread and the serial link's threads); gui_cpu_us_per_packet
// (the calling thread alone). After the runs, main prints the ratios link / loop pair by pair
// (run with --benchmark_repetitions=N; the default here is 5, interleaved).
#include "bench/BenchMain.h"
#include "bench/ReferenceLoop.h"
#include "link/VornMBus.h"
#include "platform/ProgramFolder.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimPrinter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr long kPackets = 4096;

std::map<std::string, std::vector<ref::Figures>>& Results() {
  static std::map<std::string, std::vector<ref::Figures>> results;
  return results;
}

void Report(benchmark::State& state, const std::string& name, const ref::Figures& f) {
  Results()[name].push_back(f);
  state.counters["packets_per_s"] = f.PacketsPerSecond();
  state.counters["client_cpu_us_per_packet"] = f.ClientCpuMicros();
  state.counters["gui_cpu_us_per_packet"] = f.ThreadCpuMicros();
}

// 4,096 firmware packets through the link; returns the packets acknowledged.
long SendFirmware(TVornMBusComm& link) {
  for (long block = 0; block < kPackets; ++block) {
    for (int i = 0; i < 256; ++i) link.DataArea[i] = static_cast<std::uint8_t>(block + i);
    if (!link.SendPacket(15, static_cast<std::uint16_t>(block))) return block;
  }
  return kPackets;
}

std::unique_ptr<TVornMBusComm> UdpLink(std::uint16_t printerPort, bool logOn) {
  TFramedChannels channels = DefaultFramedChannels();
  channels.udpLocalPort = 0;
  auto link = std::make_unique<TVornMBusComm>(nullptr, channels);
  link->SetMode(tmTCPIP);
  link->SetRemoteHost("127.0.0.1");
  link->SetRemotePort(printerPort);
  link->SetRetryCount(5);
  link->SetRetryInterval(3000);
  link->LogOn = logOn ? 1 : 0;
  return link;
}

// One session of 4,096 packets as the program runs it: opened, sent, closed (which writes the
// log file, outside the measurement).
template <typename CpuOf>
ref::Figures LinkSession(TVornMBusComm& link, CpuOf responderCpu) {
  link.SetActive(true);
  const ref::Figures f = ref::Measure(kPackets, [&] { return SendFirmware(link); }, responderCpu);
  link.SetActive(false);
  return f;
}

void BM_LoopUdp(benchmark::State& state) {
  ref::UdpResponder responder;
  if (!responder.Ok()) return state.SkipWithError("no UDP socket");
  for (auto _ : state) {
    const ref::Figures f = ref::Measure(kPackets, [&] { return ref::RunUdpLoop(responder.Port(), kPackets); },
                                        [&] { return responder.CpuSeconds(); });
    if (f.packets != kPackets) return state.SkipWithError("a request was not acknowledged");
    Report(state, "udp loop", f);
  }
}

// Argument: 1 with the communication log on (as the program runs it), 0 without.
void BM_FramedUdp(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  ref::UdpResponder responder;
  if (!responder.Ok()) return state.SkipWithError("no UDP socket");
  const bool logOn = state.range(0) != 0;
  auto link = UdpLink(responder.Port(), logOn);
  for (auto _ : state) {
    const ref::Figures f = LinkSession(*link, [&] { return responder.CpuSeconds(); });
    if (f.packets != kPackets) return state.SkipWithError("a packet was not acknowledged");
    Report(state, logOn ? "udp link" : "udp link, log off", f);
  }
  link.reset();
  platform::SetProgramFolderForTest(QString());
}

// Against the simulated printer (its thread's CPU counts as the client's here); argument: the
// printer's answer delay in microseconds.
void BM_FramedUdpSimPrinter(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  sim::SimPrinterUdp printer;
  sim::Behaviour answer;
  answer.delayMs = static_cast<int>(state.range(0) / 1000);
  printer.Core().SetDefaultBehaviour(answer);
  auto link = UdpLink(printer.Port(), true);
  for (auto _ : state) {
    const ref::Figures f = LinkSession(*link, [] { return 0.0; });
    printer.Core().ClearReceived();
    if (f.packets != kPackets) return state.SkipWithError("a packet was not acknowledged");
    Report(state, "udp link, simulated printer " + std::to_string(state.range(0)) + " us", f);
  }
  link.reset();
  platform::SetProgramFolderForTest(QString());
}

void BM_LoopPty(benchmark::State& state) {
  PtyPair pty;
  if (!pty.Ok()) return state.SkipWithError("no pty");
  ref::PtyResponder responder(pty.TestFd());
  // The loop's own descriptor of the device end, blocking (the pair's line settings: raw).
  const int fd = ::open(pty.DevicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return state.SkipWithError("cannot open the pty");
  for (auto _ : state) {
    const ref::Figures f = ref::Measure(kPackets, [&] { return ref::RunPtyLoop(fd, kPackets); },
                                        [&] { return responder.CpuSeconds(); });
    if (f.packets != kPackets) {
      state.SkipWithError("a frame was not acknowledged");
      break;
    }
    Report(state, "pty loop", f);
  }
  ::close(fd);
}

// Argument: 1 with the communication log on (as the program runs it), 0 without.
void BM_FramedPty(benchmark::State& state) {
  const bool logOn = state.range(0) != 0;
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  PtyPair pty;
  if (!pty.Ok()) return state.SkipWithError("no pty");
  ref::PtyResponder responder(pty.TestFd());
  TVornMBusComm link;
  link.SetMode(tmRS232);
  link.SetCommName(pty.DevicePath());
  link.SetBaudRate(tbr115200);
  link.SetisModem(false);
  link.SetRetryCount(5);
  link.SetRetryInterval(3000);
  link.LogOn = logOn ? 1 : 0;
  for (auto _ : state) {
    const ref::Figures f = LinkSession(link, [&] { return responder.CpuSeconds(); });
    if (f.packets != kPackets) return state.SkipWithError("a packet was not acknowledged");
    Report(state, logOn ? "pty link" : "pty link, log off", f);
  }
  platform::SetProgramFolderForTest(QString());
}

BENCHMARK(BM_LoopUdp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramedUdp)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramedUdpSimPrinter)->Arg(0)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopPty)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramedPty)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Link / loop, pair by pair (the i-th run of each), with min and median.
void PrintRatios(const std::string& link, const std::string& loop) {
  const auto& a = Results()[link];
  const auto& b = Results()[loop];
  const std::size_t n = std::min(a.size(), b.size());
  if (n == 0) return;
  std::vector<double> rate, cpu, gui, linkCpu, loopCpu;
  for (std::size_t i = 0; i < n; ++i) {
    rate.push_back(a[i].PacketsPerSecond() / b[i].PacketsPerSecond());
    cpu.push_back(a[i].ClientCpuMicros() / b[i].ClientCpuMicros());
    gui.push_back(a[i].ThreadCpuMicros() / b[i].ClientCpuMicros());
    linkCpu.push_back(a[i].ClientCpuMicros());
    loopCpu.push_back(b[i].ClientCpuMicros());
  }
  std::printf("%-38s / %-9s  pairs %zu  packets/s ratio min %.3f median %.3f max %.3f\n", link.c_str(),
              loop.c_str(), n, *std::min_element(rate.begin(), rate.end()), Median(rate),
              *std::max_element(rate.begin(), rate.end()));
  std::printf("%-38s   %-9s  CPU/packet ratio min %.2f median %.2f (GUI thread alone: median %.2f); "
              "median us/packet %.1f against %.1f\n",
              "", "", *std::min_element(cpu.begin(), cpu.end()), Median(cpu), Median(gui), Median(linkCpu),
              Median(loopCpu));
}

}  // namespace

int main(int argc, char** argv) {
  BenchSandbox();
  QApplication application(argc, argv);
  // Pairs need several runs, interleaved so that a slow spell of the machine hits both sides.
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i) repetitions |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  static char kRepetitions[] = "--benchmark_repetitions=5";
  static char kInterleave[] = "--benchmark_enable_random_interleaving=true";
  if (!repetitions) {
    args.push_back(kRepetitions);
    args.push_back(kInterleave);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nRatios, pair by pair (the same repetition of each):\n");
  PrintRatios("udp link", "udp loop");
  PrintRatios("udp link, log off", "udp loop");
  PrintRatios("udp link, simulated printer 0 us", "udp loop");
  PrintRatios("pty link", "pty loop");
  PrintRatios("pty link, log off", "pty loop");
  return 0;
}
