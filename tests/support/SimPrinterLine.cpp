#include "tests/support/SimPrinterLine.h"

#include "tests/support/DueQueue.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sim {

namespace {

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
  DueQueue<Pending> pending;
  std::uint8_t buffer[4096];
  for (;;) {
    const int timeout = pending.TimeoutMs();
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
            if (pending.Empty()) return;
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
            pending.Add({now + o.delayMs + p * gap,
                               std::vector<std::uint8_t>(o.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                                         o.bytes.begin() + static_cast<std::ptrdiff_t>(to))});
          }
        }
      }
    }
    if (hungUp_ && pending.Empty()) return;

    // Write everything that is due, in due order.
    if (!pending.SendDue([this](const Pending& item) { return WriteAll(item.bytes); })) return;
  }
}

}  // namespace sim
