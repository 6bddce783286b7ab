// The communication log's own cost: one packet of a firmware update as the link logs it (the
// 259 bytes sent and the one-byte acknowledgement), and the log file of a 4,096-packet session
// written on close.
//
// The time per iteration is the time per packet (BM_LogPacket) or per saved file (BM_SaveLog).
#include "bench/BenchMain.h"
#include "link/CommLog.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <array>

namespace {

std::array<std::uint8_t, 259> Packet(int n) {
  std::array<std::uint8_t, 259> p{};
  p[0] = 15;
  p[1] = static_cast<std::uint8_t>(n);
  p[2] = static_cast<std::uint8_t>(n >> 8);
  for (int i = 0; i < 256; ++i) p[3 + i] = static_cast<std::uint8_t>(n + i);
  return p;
}

void BM_LogPacket(benchmark::State& state) {
  TCommLog log;
  const std::uint8_t ack = 0x02;
  const auto packet = Packet(7);
  int n = 0;
  for (auto _ : state) {
    log.AddSent(packet.data(), packet.size());
    log.AddReceived(&ack, 1);
    // A session of a 16 MB update, then a new one.
    if (++n == 65535) {
      state.PauseTiming();
      log.Clear();
      n = 0;
      state.ResumeTiming();
    }
  }
}

void BM_SaveLog(benchmark::State& state) {
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  const std::uint8_t ack = 0x02;
  TCommLog log;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 4096; ++i) {
      const auto packet = Packet(i);
      log.AddSent(packet.data(), packet.size());
      log.AddReceived(&ack, 1);
    }
    state.ResumeTiming();
    log.Save();
    state.PauseTiming();
    for (const QString& name : QDir(folder.path() + "/LOG").entryList(QDir::Files))
      QFile::remove(folder.path() + "/LOG/" + name);
    state.ResumeTiming();
  }
  platform::SetProgramFolderForTest(QString());
}

BENCHMARK(BM_LogPacket);
BENCHMARK(BM_SaveLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QCoreApplication>(argc, argv); }
