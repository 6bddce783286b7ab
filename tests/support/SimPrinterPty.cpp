#include "tests/support/SimPrinterPty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sim {

namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Pending {
  std::int64_t dueMs;
  std::vector<std::uint8_t> bytes;
};

}  // namespace

SimPrinterPty::SimPrinterPty() {
  if (!pty_.Ok()) return;
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) return;
  thread_ = std::thread([this] { Run(); });
}

SimPrinterPty::~SimPrinterPty() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    thread_.join();
  }
  if (wake_ >= 0) ::close(wake_);
}

bool SimPrinterPty::WriteAll(const std::vector<std::uint8_t>& bytes) {
  const int fd = pty_.TestFd();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents & POLLIN) return false;
  }
  sent_ += bytes.size();
  return true;
}

void SimPrinterPty::Run() {
  const int fd = pty_.TestFd();
  std::vector<Pending> pending;
  std::uint8_t buffer[4096];
  for (;;) {
    int timeout = -1;
    if (!pending.empty()) {
      const auto next = std::min_element(pending.begin(), pending.end(),
                                         [](const Pending& a, const Pending& b) { return a.dueMs < b.dueMs; });
      timeout = static_cast<int>(std::max<std::int64_t>(0, next->dueMs - NowMs()));
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) return;

    if (fds[0].revents & POLLIN) {
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        received_ += static_cast<std::size_t>(n);
        const std::int64_t now = NowMs();
        for (Output& o : core_.FeedFrameBytes(buffer, static_cast<std::size_t>(n)))
          pending.push_back({now + o.delayMs, std::move(o.bytes)});
      }
    }

    // Write everything that is due, in due order.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.dueMs < b.dueMs; });
    const std::int64_t now = NowMs();
    auto it = pending.begin();
    for (; it != pending.end() && it->dueMs <= now; ++it) {
      if (!WriteAll(it->bytes)) return;
    }
    pending.erase(pending.begin(), it);
  }
}

}  // namespace sim
