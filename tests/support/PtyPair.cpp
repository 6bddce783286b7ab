#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

bool MakeRaw(int fd) {
  termios tio {};
  if (::tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

PtyPair::PtyPair() {
  const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return;
  }
  char name[128] = {};
  if (::ptsname_r(fd, name, sizeof name) != 0) {
    ADD_FAILURE() << "ptsname: " << std::strerror(errno);
    ::close(fd);
    return;
  }
  holdFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (holdFd_ < 0 || !MakeRaw(fd) || !MakeRaw(holdFd_)) {
    ADD_FAILURE() << "cannot set up " << name << ": " << std::strerror(errno);
    if (holdFd_ >= 0) ::close(holdFd_);
    holdFd_ = -1;
    ::close(fd);
    return;
  }
  testFd_ = fd;
  devicePath_ = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair() {
  CloseTestEnd();
  ReleaseDeviceEnd();
}

void PtyPair::CloseTestEnd() {
  if (testFd_ >= 0) ::close(testFd_);
  testFd_ = -1;
}

void PtyPair::ReleaseDeviceEnd() {
  if (holdFd_ >= 0) ::close(holdFd_);
  holdFd_ = -1;
}

bool PtyPair::Write(const std::uint8_t* bytes, std::size_t size, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(testFd_, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd p{testFd_, POLLOUT, 0};
    const int left = MsLeft(deadline);
    if (left == 0 || ::poll(&p, 1, left) <= 0) return false;
  }
  return true;
}

std::vector<std::uint8_t> PtyPair::Read(std::size_t size, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[4096];
  while (out.size() < size) {
    const ssize_t n = ::read(testFd_, buffer, std::min(sizeof buffer, size - out.size()));
    if (n > 0) {
      out.insert(out.end(), buffer, buffer + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN)) break;
    pollfd p{testFd_, POLLIN, 0};
    const int left = MsLeft(deadline);
    if (left == 0 || ::poll(&p, 1, left) <= 0) break;
  }
  return out;
}

std::vector<std::uint8_t> PtyPair::ReadAvailable(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[4096];
  for (;;) {
    pollfd p{testFd_, POLLIN, 0};
    const int left = MsLeft(deadline);
    if (::poll(&p, 1, left) <= 0) break;
    const ssize_t n = ::read(testFd_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      break;
    }
    out.insert(out.end(), buffer, buffer + n);
    if (left == 0) break;
  }
  return out;
}
