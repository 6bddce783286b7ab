// Round trip of one 302-byte frame and its acknowledgement over a pty through TMdmLnk: SendData
// hands the frame to the serial port's writer thread, a responder on the pty's other end reads
// the 302 bytes and answers 0x02, the port's reader thread posts it, and the GUI thread gets it
// through OnReceiveNewData. Each frame waits for its acknowledgement before the next goes.
//
// Counters: round_trip_us (wall time per frame); gui_cpu_us_per_frame (GUI-thread CPU);
// link_cpu_us_per_frame (every thread of the process except the responder: GUI thread, reader,
// writer and the link's processing thread); responder_cpu_us_per_frame.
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

double Seconds(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Reads whole 302-byte frames off the test end of the pty and answers each with 0x02.
class Responder {
 public:
  explicit Responder(int fd) : fd_(fd), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Responder() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    thread_.join();
    ::close(wake_);
  }
  double CpuSeconds() const { return cpu_.load(); }

 private:
  void Run() {
    std::uint8_t buffer[4096];
    std::size_t have = 0;
    const double start = Seconds(CLOCK_THREAD_CPUTIME_ID);
    for (;;) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
      if (fds[1].revents) break;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) continue;
      have += static_cast<std::size_t>(n);
      while (have >= kMBusWireFrameSize) {
        have -= kMBusWireFrameSize;
        const std::uint8_t ack = kReplyAck;
        while (::write(fd_, &ack, 1) != 1 && errno == EAGAIN) {
          pollfd out{fd_, POLLOUT, 0};
          ::poll(&out, 1, 100);
        }
      }
      cpu_ = Seconds(CLOCK_THREAD_CPUTIME_ID) - start;
    }
    cpu_ = Seconds(CLOCK_THREAD_CPUTIME_ID) - start;
  }

  int fd_;
  int wake_;
  std::atomic<double> cpu_{0.0};
  std::thread thread_;
};

void BM_FrameRoundTripOverPty(benchmark::State& state) {
  constexpr int kFrames = 2000;
  QTemporaryDir folder;
  platform::SetProgramFolderForTest(folder.path());
  PtyPair pty;
  if (!pty.Ok()) {
    state.SkipWithError("no pty");
    return;
  }
  Responder responder(pty.TestFd());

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

  double wall = 0, gui = 0, process = 0;
  const double responderStart = responder.CpuSeconds();
  std::int64_t frames = 0;
  for (auto _ : state) {
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double gui0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < kFrames; ++i) {
      const std::size_t want = acks + 1;
      link.SendData(wire.data(), wire.size());
      if (platform::Pump::WaitUntil([&] { return acks >= want; }, 3000) !=
          platform::PumpResult::Condition) {
        state.SkipWithError("no acknowledgement");
        break;
      }
    }
    wall += Seconds(CLOCK_MONOTONIC) - wall0;
    gui += Seconds(CLOCK_THREAD_CPUTIME_ID) - gui0;
    process += Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    frames += kFrames;
  }
  link.Open(false);
  const double responderCpu = responder.CpuSeconds() - responderStart;
  platform::SetProgramFolderForTest(QString());
  const double n = static_cast<double>(frames);
  state.counters["round_trip_us"] = 1e6 * wall / n;
  state.counters["gui_cpu_us_per_frame"] = 1e6 * gui / n;
  state.counters["link_cpu_us_per_frame"] = 1e6 * (process - responderCpu) / n;
  state.counters["responder_cpu_us_per_frame"] = 1e6 * responderCpu / n;
}

BENCHMARK(BM_FrameRoundTripOverPty)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
