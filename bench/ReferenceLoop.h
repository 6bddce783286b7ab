#pragma once
// The yardstick of the framed-link benchmarks: a minimal request/acknowledgement loop written
// plainly against sockets and a pty, and the minimal printer that answers it.
//
// - UdpResponder: a thread on a UDP socket bound to 127.0.0.1 that answers every 259-byte
//   datagram with the one byte 0x02 to its sender (blocking recvfrom, sendto; nothing else).
// - PtyResponder: a thread on the test end of a pty that answers every 302 bytes with 0x02.
// - RunUdpLoop / RunPtyLoop: the client side, one request at a time: send 259 bytes (302 on the
//   pty), block until the acknowledgement has been read, send the next.
//
// The same responder answers the loop and the framed link, so what the two figures differ by is
// the client's own work.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "bench/Clocks.h"

namespace ref {

// Wall time and CPU time of a run; per-packet figures come from these.
struct Figures {
  double wall = 0;        // seconds
  double clientCpu = 0;   // the client's CPU: every thread of the process but the responder
  double threadCpu = 0;   // the calling (GUI) thread alone
  long packets = 0;
  double PacketsPerSecond() const { return wall > 0 ? packets / wall : 0; }
  double ClientCpuMicros() const { return packets ? 1e6 * clientCpu / packets : 0; }
  double ThreadCpuMicros() const { return packets ? 1e6 * threadCpu / packets : 0; }
};

// Measures a run of `packets` requests made by `run`; responderCpu reads the responder's CPU.
template <typename Run, typename ResponderCpu>
Figures Measure(long packets, Run run, ResponderCpu responderCpu) {
  Figures f;
  const double responder0 = responderCpu();
  const double wall0 = ClockSeconds(CLOCK_MONOTONIC);
  const double thread0 = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
  const double process0 = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  f.packets = run();
  f.wall = ClockSeconds(CLOCK_MONOTONIC) - wall0;
  f.threadCpu = ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
  const double process = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
  f.clientCpu = process - (responderCpu() - responder0);
  (void)packets;
  return f;
}

class UdpResponder {
 public:
  UdpResponder() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return;
    socklen_t length = sizeof local;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~UdpResponder() {
    if (thread_.joinable()) {
      // An empty datagram ends the thread.
      const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      const sockaddr_in to = Address(port_);
      ::sendto(s, "", 0, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
      ::close(s);
      thread_.join();
    }
    if (fd_ >= 0) ::close(fd_);
  }
  UdpResponder(const UdpResponder&) = delete;
  UdpResponder& operator=(const UdpResponder&) = delete;

  bool Ok() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }
  double CpuSeconds() const { return cpu_.load(); }

  static sockaddr_in Address(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
  }

 private:
  void Run() {
    std::uint8_t buffer[2048];
    const std::uint8_t ack = 0x02;
    const double start = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (;;) {
      sockaddr_in from{};
      socklen_t fromLength = sizeof from;
      const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (n == 0) break;
      if (n == 259) ::sendto(fd_, &ack, 1, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
      cpu_.store(ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - start, std::memory_order_relaxed);
    }
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<double> cpu_{0.0};
  std::thread thread_;
};

// The client of the UDP loop: `packets` requests of 259 bytes, each acknowledged before the
// next. Returns the packets acknowledged.
inline long RunUdpLoop(std::uint16_t port, long packets) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  const sockaddr_in to = UdpResponder::Address(port);
  std::uint8_t request[259] = {15};
  long done = 0;
  for (long i = 0; i < packets; ++i) {
    request[1] = static_cast<std::uint8_t>(i);
    request[2] = static_cast<std::uint8_t>(i >> 8);
    for (int k = 0; k < 256; ++k) request[3 + k] = static_cast<std::uint8_t>(i + k);
    if (::sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 259) break;
    std::uint8_t answer = 0;
    if (::recv(fd, &answer, 1, 0) != 1 || answer != 0x02) break;
    ++done;
  }
  ::close(fd);
  return done;
}

// Answers every 302 bytes that arrive on fd (the test end of a pty) with 0x02.
class PtyResponder {
 public:
  explicit PtyResponder(int fd) : fd_(fd), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~PtyResponder() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    thread_.join();
    ::close(wake_);
  }
  PtyResponder(const PtyResponder&) = delete;
  PtyResponder& operator=(const PtyResponder&) = delete;
  double CpuSeconds() const { return cpu_.load(); }

 private:
  void Run() {
    std::uint8_t buffer[4096];
    std::size_t have = 0;
    const double start = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (;;) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
      if (fds[1].revents) break;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) continue;
      have += static_cast<std::size_t>(n);
      while (have >= 302) {
        have -= 302;
        const std::uint8_t ack = 0x02;
        while (::write(fd_, &ack, 1) != 1 && errno == EAGAIN) {
          pollfd out{fd_, POLLOUT, 0};
          ::poll(&out, 1, 100);
        }
      }
      cpu_.store(ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - start, std::memory_order_relaxed);
    }
  }

  int fd_;
  int wake_;
  std::atomic<double> cpu_{0.0};
  std::thread thread_;
};

// The client of the pty loop on fd (the device end, raw mode): `packets` frames of 302 bytes,
// each acknowledged before the next. Returns the frames acknowledged.
inline long RunPtyLoop(int fd, long packets) {
  std::uint8_t frame[302];
  std::memset(frame, 0x80, sizeof frame);
  frame[0] = 0x03;
  frame[300] = 0x04;
  frame[301] = 0xFF;
  long done = 0;
  for (long i = 0; i < packets; ++i) {
    frame[2] = static_cast<std::uint8_t>(0x80 | (i & 0x7F));
    std::size_t sent = 0;
    while (sent < sizeof frame) {
      const ssize_t n = ::write(fd, frame + sent, sizeof frame - sent);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EAGAIN) {
        pollfd out{fd, POLLOUT, 0};
        ::poll(&out, 1, 100);
      } else if (!(n < 0 && errno == EINTR)) {
        return done;
      }
    }
    std::uint8_t answer = 0;
    const ssize_t n = ::read(fd, &answer, 1);
    if (n != 1 || answer != 0x02) return done;
    ++done;
  }
  return done;
}

}  // namespace ref
