#include "tests/support/TcpRecorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

TcpRecorder::TcpRecorder() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || wakeFd_ < 0 ||
      ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 4) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ADD_FAILURE() << "cannot listen on 127.0.0.1: " << std::strerror(errno);
    return;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread(&TcpRecorder::Run, this);
}

TcpRecorder::~TcpRecorder() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  if (listenFd_ >= 0) ::close(listenFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TcpRecorder::Run() {
  std::vector<pollfd> fds = {{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
  std::map<int, std::vector<std::uint8_t>> perConnection;
  for (;;) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        fds.push_back({fd, POLLIN, 0});
        std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
      }
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      std::uint8_t buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        std::vector<std::uint8_t>& mine = perConnection[fds[i].fd];
        mine.insert(mine.end(), buffer, buffer + n);
        Responder responder;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          received_.insert(received_.end(), buffer, buffer + n);
          responder = responder_;
        }
        cv_.notify_all();
        if (responder) {
          const std::vector<std::uint8_t> answer = responder(mine);
          std::size_t done = 0;
          while (done < answer.size()) {
            const ssize_t w = ::write(fds[i].fd, answer.data() + done, answer.size() - done);
            if (w > 0) done += std::size_t(w);
            else if (w < 0 && errno == EINTR) continue;
            else break;
          }
        }
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        perConnection.erase(fds[i].fd);
        ::close(fds[i].fd);
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
      }
    }
  }
  for (std::size_t i = 2; i < fds.size(); ++i) ::close(fds[i].fd);
}

std::vector<std::uint8_t> TcpRecorder::WaitFor(std::size_t size, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= size; });
  return received_;
}

std::vector<std::uint8_t> TcpRecorder::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

int TcpRecorder::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

void TcpRecorder::SetResponder(Responder responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  responder_ = std::move(responder);
}
