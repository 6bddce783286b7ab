#include "bluetooth/BthReadThread.h"

#include <cerrno>
#include <chrono>

#include "bluetooth/BthStackTables.h"

TBthClientReadThread::TBthClientReadThread(const Link& link) : link_(link) { start(); }

TBthClientReadThread::~TBthClientReadThread() { Stop(); }

void TBthClientReadThread::Stop() {
  terminated_.store(true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
  }
  changed_.notify_all();
  if (link_.socket) {
    if (link_.event != 0 && BthSocket.WSASetEvent != nullptr) BthSocket.WSASetEvent(link_.event);
  } else {
    wake_.Set();
  }
  wait();
}

void TBthClientReadThread::Execute() {
  while (!terminated_.load()) {
    {
      // After an error the thread only waits to be stopped.
      std::unique_lock<std::mutex> lock(mutex_);
      if (error_ != 0) {
        changed_.wait(lock, [this] { return terminated_.load(); });
        continue;
      }
    }
    if (link_.socket)
      SocketStep();
    else
      ComStep();
    bool notify = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      notify = error_ == 0 && appended_ && !buffer_.empty();
      appended_ = false;
    }
    changed_.notify_all();
    if (notify) NotifyData();
  }
}

void TBthClientReadThread::NotifyData() { link_.client.Post(kBthClientNotify, {}, kBthNotifyData, link_.session); }

void TBthClientReadThread::Append(const std::uint8_t* bytes, std::size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.insert(buffer_.end(), bytes, bytes + count);
  appended_ = true;
}

void TBthClientReadThread::Fail(int code, bool peerClosed) {
  bool pending = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = code;
    pending = appended_ && !buffer_.empty();
    appended_ = false;
  }
  // Bytes that came before the close are announced before it.
  if (pending) NotifyData();
  if (peerClosed) link_.client.Post(kBthClientNotify, {}, kBthNotifyClosed, link_.session);
}

void TBthClientReadThread::SocketStep() {
  const std::uint32_t woke = BthSocket.WSAWaitForMultipleEvents(1, &link_.event, 0, BTH_INFINITE, 0);
  if (terminated_.load()) return;
  if (woke != BTH_WAIT_EVENT_0) {
    Fail(kBthConnectionFailed, false);
    return;
  }
  BthNetworkEvents events{};
  if (BthSocket.WSAEnumNetworkEvents(link_.s, link_.event, &events) != 0) {
    Fail(kBthConnectionFailed, false);
    return;
  }
  // A read and a close that come together are both handled, the bytes first: everything still
  // queued is taken before the close is reported.
  const bool closing = (events.networkEvents & BTH_FD_CLOSE) != 0;
  if ((events.networkEvents & BTH_FD_READ) != 0 || closing) {
    std::vector<std::uint8_t> chunk(std::max<std::uint32_t>(link_.readBuffer, 1));
    for (;;) {
      const std::int32_t n = BthSocket.recv(link_.s, chunk.data(), static_cast<std::int32_t>(chunk.size()), 0);
      if (n > 0) {
        Append(chunk.data(), static_cast<std::size_t>(n));
        if (!closing) break;
        continue;
      }
      if (n == 0) {
        Fail(kBthPeerClosed, true);
        return;
      }
      if (BthSocket.WSAGetLastError() == BTH_WSAEWOULDBLOCK) break;
      if (closing) break;
      Fail(kBthConnectionFailed, false);
      return;
    }
  }
  if (closing) Fail(kBthPeerClosed, true);
}

void TBthClientReadThread::ComStep() {
  int error = 0;
  const platform::DescriptorWaitResult woke = platform::WaitReadable(link_.fd, wake_, -1, &error);
  if (terminated_.load()) return;
  switch (woke) {
    case platform::DescriptorWaitResult::Woken:
    case platform::DescriptorWaitResult::TimedOut:
      return;
    case platform::DescriptorWaitResult::HungUp:
      Fail(kBthPeerClosed, true);
      return;
    case platform::DescriptorWaitResult::Failed:
      Fail(error != 0 ? error : EIO, false);
      return;
    case platform::DescriptorWaitResult::Readable:
      break;
  }
  const int queued = platform::BytesQueued(link_.fd, &error);
  if (queued < 0) {
    Fail(error, false);
    return;
  }
  std::vector<std::uint8_t> chunk;
  const long n = platform::ReadSome(link_.fd, static_cast<std::size_t>(std::max(queued, 1)), chunk, &error);
  if (n > 0) {
    Append(chunk.data(), chunk.size());
  } else if (n < 0) {
    // The end of the device's data, or the input error a hung-up terminal gives.
    if (error == 0 || error == EIO)
      Fail(kBthPeerClosed, true);
    else
      Fail(error, false);
  }
}

int TBthClientReadThread::ReadData(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait,
                                   std::uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto ready = [this] { return !buffer_.empty() || error_ != 0; };
  for (;;) {
    if (!changed_.wait_until(lock, deadline, ready)) {
      size = 0;
      data.clear();
      error_ = kBthNoDataInTime;
      return error_;
    }
    // Bytes that arrived before an error are delivered first; the error comes with the read
    // that finds the buffer empty.
    if (buffer_.empty()) {
      size = 0;
      data.clear();
      return error_;
    }
    if (wait && buffer_.size() < size && error_ == 0) {
      // The wait form: more is to come, within the same time limit.
      const std::size_t had = buffer_.size();
      if (!changed_.wait_until(lock, deadline, [&] { return buffer_.size() > had || error_ != 0; })) {
        size = 0;
        data.clear();
        error_ = kBthNoDataInTime;
        return error_;
      }
      continue;
    }
    const std::size_t take = std::min<std::size_t>(size, buffer_.size());
    data.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(take));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(take));
    size = static_cast<std::uint32_t>(take);
    return 0;
  }
}

std::size_t TBthClientReadThread::Buffered() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return buffer_.size();
}

int TBthClientReadThread::ErrorCode() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}
