#include "tests/support/SimPrinterLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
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

SimPrinterLine::SimPrinterLine(SimPrinterCore& core, int fd, bool ownsFd) : core_(core), fd_(fd), ownsFd_(ownsFd) {
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0 || fd_ < 0) return;
  // The thread reads until the line is empty and sleeps in poll() only.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  thread_ = std::thread([this] { Run(); });
}

SimPrinterLine::~SimPrinterLine() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    thread_.join();
  }
  if (wake_ >= 0) ::close(wake_);
  if (ownsFd_ && fd_ >= 0) ::close(fd_);
}

void SimPrinterLine::SplitAnswers(int pieces, int gapMs) {
  pieces_ = std::max(1, pieces);
  gapMs_ = std::max(0, gapMs);
}

std::vector<std::uint8_t> SimPrinterLine::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

bool SimPrinterLine::WriteAll(const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {wake_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents & POLLIN) return false;
  }
  sent_ += bytes.size();
  return true;
}

void SimPrinterLine::Run() {
  std::vector<Pending> pending;
  std::uint8_t buffer[4096];
  for (;;) {
    int timeout = -1;
    if (!pending.empty()) {
      const auto next = std::min_element(pending.begin(), pending.end(),
                                         [](const Pending& a, const Pending& b) { return a.dueMs < b.dueMs; });
      timeout = static_cast<int>(std::max<std::int64_t>(0, next->dueMs - NowMs()));
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) return;

    if (fds[0].revents & (POLLIN | POLLHUP)) {
      for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
          // The other end has gone (a pty whose device end is closed reads as an error).
          if ((fds[0].revents & POLLHUP) || n == 0) {
            hungUp_ = true;
            if (pending.empty()) return;
          }
          break;
        }
        if (n < 0) break;
        received_ += static_cast<std::size_t>(n);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          bytes_.insert(bytes_.end(), buffer, buffer + n);
        }
        const std::int64_t now = NowMs();
        const int pieces = pieces_.load();
        const int gap = gapMs_.load();
        for (Output& o : core_.FeedFrameBytes(buffer, static_cast<std::size_t>(n))) {
          // The answer in pieces of about equal size, gap ms apart.
          const std::size_t size = o.bytes.size();
          for (int p = 0; p < pieces; ++p) {
            const std::size_t from = size * static_cast<std::size_t>(p) / static_cast<std::size_t>(pieces);
            const std::size_t to = size * static_cast<std::size_t>(p + 1) / static_cast<std::size_t>(pieces);
            if (from == to) continue;
            pending.push_back({now + o.delayMs + p * gap,
                               std::vector<std::uint8_t>(o.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                                         o.bytes.begin() + static_cast<std::ptrdiff_t>(to))});
          }
        }
      }
    }
    if (hungUp_ && pending.empty()) return;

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
