// Round trip of one 302-byte frame and its acknowledgement over a pty through TMdmLnk: SendData
// hands the frame to the serial port's writer thread, a responder on the pty's other end reads
// the 302 bytes and answers 0x02, the port's reader thread posts it, and the GUI thread gets it
// through OnReceiveNewData. Each frame waits for its acknowledgement before the next goes.
//
// Counters: round_trip_us (wall time per frame); gui_cpu_us_per_frame (GUI-thread CPU);
// link_cpu_us_per_frame (every thread of the process except the responder: GUI thread, reader,
// writer and the link's processing thread); responder_cpu_us_per_frame.
#include "bench/BenchMain.h"
#include "bench/ReferenceLoop.h"
#include "link/MdmLnk.h"
#include "link/VornMBus.h"
#include "platform/ProgramFolder.h"
#include "platform/Pump.h"
#include "tests/support/PtyPair.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

void BM_FrameRoundTripOverPty(benchmark::State& state) {
  constexpr int kFrames = 2000;
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  PtyPair pty;
  if (!pty.Ok()) {
    state.SkipWithError("no pty");
    return;
  }
  ref::PtyResponder responder(pty.TestFd());

  // A real frame: command 33, block 121, every data byte 0xFF.
  std::array<std::uint8_t, kMBusPacketSize> packet{};
  std::array<std::uint8_t, kMBusDataSize> data{};
  data.fill(0xFF);
  BuildMBusPacket(packet.data(), 33, 121, data.data());
  std::array<std::uint8_t, kMBusWireFrameSize> wire{};
  EncodeMBusFrame(packet.data(), MBusChecksum(packet.data()), wire.data());
  wire[kMBusFrameSize] = kFrameTrailer;

  TMdmLnk link;
  link.SetCommName(pty.DevicePath());
  link.SetBaudRate(tbr460800);
  link.SetIsModem(false);
  std::size_t acks = 0;
  link.OnReceiveNewData = [&](const std::uint8_t* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) acks += bytes[i] == kReplyAck;
  };
  link.Open(true);

  TBenchClocks clocks;
  const double responderStart = responder.CpuSeconds();
  std::int64_t frames = 0;
  for (auto _ : state) {
    clocks.Time([&] {
      for (int i = 0; i < kFrames; ++i) {
        const std::size_t want = acks + 1;
        link.SendData(wire.data(), wire.size());
        if (platform::Pump::WaitUntil([&] { return acks >= want; }, 3000) !=
            platform::PumpResult::Condition) {
          state.SkipWithError("no acknowledgement");
          break;
        }
      }
    });
    frames += kFrames;
  }
  link.Open(false);
  const double responderCpu = responder.CpuSeconds() - responderStart;
  platform::SetProgramFolderForTest(QString());
  const double n = static_cast<double>(frames);
  state.counters["round_trip_us"] = 1e6 * clocks.wall / n;
  state.counters["gui_cpu_us_per_frame"] = 1e6 * clocks.thread / n;
  state.counters["link_cpu_us_per_frame"] = 1e6 * (clocks.process - responderCpu) / n;
  state.counters["responder_cpu_us_per_frame"] = 1e6 * responderCpu / n;
}

BENCHMARK(BM_FrameRoundTripOverPty)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
