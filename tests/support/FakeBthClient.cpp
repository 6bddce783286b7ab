#include "tests/support/FakeBthClient.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

FakeBthClient::FakeBthClient() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    MoveDue();
    ArmTimer();
  });
}

FakeBthClient::~FakeBthClient() = default;

void FakeBthClient::CheckActive() const {
  if (!active_) throw EBthClientError(QStringLiteral("Client not connected."));
}

void FakeBthClient::Open() {
  if (active_) throw EBthClientError(QStringLiteral("Client already connected."));
  if (openError) {
    EBthClientError error = *openError;
    openError.reset();
    throw error;
  }
  ++openCount_;
  active_ = true;
}

void FakeBthClient::Close() {
  if (!active_) return;
  active_ = false;
  ++closeCount_;
  buffer_.clear();
  schedule_.clear();
  timer_.stop();
  if (OnDisconnect) OnDisconnect();
}

void FakeBthClient::SetWriteBuffer(std::uint32_t size) {
  if (size == 0) throw EBthClientError(QStringLiteral("Buffer size must be great then 0."));
  writeBuffer_ = size;
}

void FakeBthClient::SetReadBuffer(std::uint32_t size) {
  if (size == 0) throw EBthClientError(QStringLiteral("Buffer size must be great then 0."));
  readBuffer_ = size;
}

void FakeBthClient::SetReadTimeOut(std::uint32_t ms) {
  if (ms == readTimeOut_) return;
  if (active_) throw EBthClientError(QStringLiteral("Client already connected."));
  readTimeOut_ = ms;
}

void FakeBthClient::Write(const std::vector<std::uint8_t>& data) {
  CheckActive();
  writes_.push_back({data, writeBuffer_});
  if (!queued_.empty()) {
    std::vector<Chunk> reply = std::move(queued_.front());
    queued_.pop_front();
    Schedule(reply);
  } else if (responder) {
    Schedule(responder(data));
  }
}

void FakeBthClient::QueueReply(std::vector<Chunk> chunks) { queued_.push_back(std::move(chunks)); }

void FakeBthClient::Arrive(std::vector<Chunk> chunks) { Schedule(chunks); }

void FakeBthClient::Schedule(const std::vector<Chunk>& chunks) {
  // A new reply comes after whatever is still on its way.
  TimePoint at = std::chrono::steady_clock::now();
  if (!schedule_.empty()) at = std::max(at, schedule_.back().due);
  for (const Chunk& chunk : chunks) {
    at += std::chrono::milliseconds(chunk.delayMs);
    schedule_.push_back({at, chunk.bytes});
  }
  ArmTimer();
}

void FakeBthClient::MoveDue() {
  const TimePoint now = std::chrono::steady_clock::now();
  while (!schedule_.empty() && schedule_.front().due <= now) {
    buffer_.insert(buffer_.end(), schedule_.front().bytes.begin(), schedule_.front().bytes.end());
    schedule_.pop_front();
  }
}

void FakeBthClient::ArmTimer() {
  if (schedule_.empty()) {
    timer_.stop();
    return;
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      schedule_.front().due - std::chrono::steady_clock::now());
  timer_.start(static_cast<int>(std::max<std::int64_t>(0, left.count())));
}

std::size_t FakeBthClient::Available() const {
  std::size_t arrived = buffer_.size();
  const TimePoint now = std::chrono::steady_clock::now();
  for (const Pending& p : schedule_) {
    if (p.due > now) break;
    arrived += p.bytes.size();
  }
  return arrived;
}

void FakeBthClient::TimedOut() {
  Close();
  throw EBthClientError::System(10053, QString::fromLocal8Bit(std::strerror(ECONNABORTED)));
}

void FakeBthClient::Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait) {
  CheckActive();
  ++readCount_;
  // Like the real client this blocks the calling thread (no events) while it waits.
  const TimePoint deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeOut_);
  MoveDue();
  for (;;) {
    const bool enough = wait ? buffer_.size() >= size : !buffer_.empty();
    if (enough) break;
    if (schedule_.empty() || schedule_.front().due > deadline) {
      std::this_thread::sleep_until(deadline);
      data.clear();
      size = 0;
      TimedOut();
    }
    std::this_thread::sleep_until(schedule_.front().due);
    MoveDue();
  }
  const std::size_t n = std::min<std::size_t>(size, buffer_.size());
  data.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
  size = static_cast<std::uint32_t>(n);
  ArmTimer();
}

void FakeBthClient::ShowSelectDevice() {
  if (active_) throw EBthClientError(QStringLiteral("Client already connected."));
  if (selectDevice)
    selectDevice();
  else
    Open();
}
