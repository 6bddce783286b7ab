#include "platform/DescriptorWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {

WakeEvent::WakeEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeEvent::~WakeEvent() {
  if (fd_ >= 0) ::close(fd_);
}

void WakeEvent::Set() {
  const std::uint64_t one = 1;
  if (fd_ >= 0) (void)!::write(fd_, &one, sizeof(one));
}

void WakeEvent::Reset() {
  std::uint64_t value = 0;
  if (fd_ >= 0) (void)!::read(fd_, &value, sizeof(value));
}

bool WakeEvent::IsSet() const {
  pollfd p{fd_, POLLIN, 0};
  return fd_ >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

DescriptorWaitResult WaitReadable(int fd, const WakeEvent& wake, int timeoutMs, int* error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p[2] = {{wake.fd_, POLLIN, 0}, {fd, POLLIN | POLLRDHUP, 0}};
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::max<long long>(0, left.count()));
    }
    const int ready = ::poll(p, 2, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      if (error) *error = errno;
      return DescriptorWaitResult::Failed;
    }
    if (ready == 0) return DescriptorWaitResult::TimedOut;
    if (p[0].revents & POLLIN) return DescriptorWaitResult::Woken;
    if (p[1].revents & POLLNVAL) {
      if (error) *error = EBADF;
      return DescriptorWaitResult::Failed;
    }
    int queued = 0;
    if (::ioctl(fd, FIONREAD, &queued) == 0 && queued > 0) return DescriptorWaitResult::Readable;
    if (p[1].revents & (POLLHUP | POLLRDHUP | POLLERR)) return DescriptorWaitResult::HungUp;
    if (p[1].revents & POLLIN) return DescriptorWaitResult::Readable;
  }
}

int BytesQueued(int fd, int* error) {
  int queued = 0;
  if (::ioctl(fd, FIONREAD, &queued) != 0) {
    if (error) *error = errno;
    return -1;
  }
  return queued;
}

long ReadSome(int fd, std::size_t max, std::vector<std::uint8_t>& out, int* error) {
  if (max == 0) return 0;
  const std::size_t old = out.size();
  out.resize(old + max);
  for (;;) {
    const ssize_t n = ::read(fd, out.data() + old, max);
    if (n > 0) {
      out.resize(old + static_cast<std::size_t>(n));
      return n;
    }
    out.resize(old);
    if (n == 0) {
      if (error) *error = 0;
      return -1;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    if (error) *error = errno;
    return -1;
  }
}

long WriteSome(int fd, const std::uint8_t* data, std::size_t size, int timeoutMs, int* error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      if (error) *error = errno;
      return -1;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      wait = static_cast<int>(left.count());
    }
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno != EINTR) {
      if (error) *error = errno;
      return -1;
    }
    if (ready == 0) break;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      if (error) *error = (p.revents & POLLNVAL) ? EBADF : EIO;
      return -1;
    }
  }
  return static_cast<long>(done);
}

}  // namespace platform
