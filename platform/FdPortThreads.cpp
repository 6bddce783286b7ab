#include "platform/FdPortThreads.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Reads a burst of at most this many chunks before looking at the wake-up again, so a device
// that never stops sending cannot hold off a stop.
constexpr int kChunksPerWake = 16;

}  // namespace

FdPortThreads::~FdPortThreads() { Stop(); }

FdPortThreads::StartResult FdPortThreads::Start(Device device, MessageTarget target) {
  if (running_) return StartResult::AlreadyRunning;
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) return StartResult::NoEvent;

  device_ = std::move(device);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.Clear();
    stop_ = false;
    writerEnded_ = false;
    writerIdle_ = false;
    directUnreported_ = false;
  }
  stopRequested_ = false;
  sendEmpty_ = true;
  writeFailures_ = 0;
  ++session_;
  const int flags = ::fcntl(device_.fd, F_GETFL);
  directWrites_ = flags >= 0 && (flags & O_NONBLOCK) != 0;
  // The owner's thread must never block in a read: a blocking descriptor stays with the reader.
  ownerReads_ = device_.ownerReads && directWrites_;
  const Poster poster(std::move(target), session_);
  poster_ = poster;

  try {
    reader_ = std::thread(&FdPortThreads::ReaderMain, this, poster);
  } catch (...) {
    ::close(wakeFd_);
    wakeFd_ = -1;
    device_ = Device{};
    poster_.reset();
    return StartResult::NoReader;
  }
  try {
    writer_ = std::thread(&FdPortThreads::WriterMain, this, poster);
  } catch (...) {
    running_ = true;  // so that Stop() takes the reader down
    Stop();
    return StartResult::NoWriter;
  }
  running_ = true;
  if (ownerReads_) {
    notifier_ = std::make_unique<QSocketNotifier>(device_.fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { OwnerRead(); });
  }
  return StartResult::Ok;
}

void FdPortThreads::Stop() {
  if (!running_) return;
  if (notifier_) {
    notifier_->setEnabled(false);
    // Stopped from a handler of what the notifier read: it is still on the call stack.
    if (ownerReadDepth_ > 0) {
      notifier_.release()->deleteLater();
    } else {
      notifier_.reset();
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    stopRequested_ = true;
  }
  cv_.notify_all();
  const std::uint64_t one = 1;
  // The counter cannot overflow from one write; a failure would leave the threads asleep, so
  // retry on interruption.
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
  if (reader_.joinable()) reader_.join();
  if (writer_.joinable()) writer_.join();
  ::close(wakeFd_);
  wakeFd_ = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.Clear();
  }
  sendEmpty_ = true;
  device_ = Device{};
  poster_.reset();
  ownerReads_ = false;
  running_ = false;
}

bool FdPortThreads::Write(const std::uint8_t* bytes, std::size_t size) {
  if (!running_ || size == 0 || !bytes) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  if (stop_ || writerEnded_) return false;
  sendEmpty_ = false;
  std::size_t written = 0;
  // Everything written before is with the driver and reported: this block may go out at once.
  // The writer cannot wake meanwhile (it needs the lock), so nothing overtakes these bytes.
  if (directWrites_ && writerIdle_ && !directUnreported_ && queue_.Empty()) {
    written = WriteNow(bytes, size);
    if (written == size) {
      const int drainMs = device_.drainWaitMs ? device_.drainWaitMs() : 0;
      if (drainMs <= 0) {
        sendEmpty_ = true;
        lock.unlock();  // never post under our lock (as the writer)
        // The owner goes on to wait for it: no wake-up is needed to deliver it.
        if (poster_->PostHere(kMsgSendEmpty)) return true;
        lock.lock();  // the window is gone: the writer's own report fails and ends it
      }
      // The driver still sends: the writer waits for it and reports.
      sendEmpty_ = false;
      directUnreported_ = true;
    }
  }
  if (written < size) queue_.Push(blocks_.Copy(bytes + written, size - written));
  lock.unlock();
  cv_.notify_all();
  return true;
}

std::size_t FdPortThreads::WriteNow(const std::uint8_t* bytes, std::size_t size) {
  std::size_t offset = 0;
  while (offset < size) {
    const ssize_t n = ::write(device_.fd, bytes + offset, size - offset);
    if (n > 0) {
      offset += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      break;  // full, or failed: the writer waits for room or meets the error itself
    }
  }
  return offset;
}

// Reads what the device has, at most a burst of chunks, and posts each chunk. Returns false when
// the device hung up or failed, or the window is gone.
bool FdPortThreads::ReadBurst(const Poster& poster, std::uint8_t* buffer, bool here) {
  for (int i = 0; i < kChunksPerWake && !stopRequested_; ++i) {
    const ssize_t n = ::read(device_.fd, buffer, kChunkSize);
    if (n > 0) {
      buffer[n] = 0;
      const std::size_t size = static_cast<std::size_t>(n) + 1;
      if (!(here ? poster.QueueCopyHere(kMsgReceiveData, buffer, size)
                 : poster.PostCopy(kMsgReceiveData, buffer, size)))
        return false;
      if (static_cast<std::size_t>(n) < kChunkSize) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;  // 0 bytes: the device hung up; any other error: it failed
  }
  return true;
}

void FdPortThreads::ReaderMain(Poster poster) {
  const bool watch = device_.lineWatchMs >= 0 && device_.watchLines;
  const auto interval = std::chrono::milliseconds(std::max(device_.lineWatchMs, 1));
  auto nextWatch = Clock::now() + interval;
  std::uint8_t buffer[kChunkSize + 1];  // the chunk and the 0 byte after it
  // With ownerReads the device is the owner's: this thread sleeps on the wake-up alone.
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {device_.fd, POLLIN, 0}};
  const nfds_t count = ownerReads_ ? 1 : 2;

  for (;;) {
    int timeout = -1;
    if (watch) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextWatch - Clock::now());
      timeout = static_cast<int>(std::max<std::int64_t>(0, left.count()));
    }
    const int rc = ::poll(fds, count, timeout);
    if (rc < 0) {
      if (errno == EINTR) continue;
      if (device_.hangupOnReadEnd) poster.Post(kMsgRequestHangup);
      break;
    }
    if (fds[0].revents || stopRequested_) break;
    if (watch && Clock::now() >= nextWatch) {
      device_.watchLines(poster);
      nextWatch = Clock::now() + interval;
    }
    if (rc == 0 || count < 2) continue;

    const short events = fds[1].revents;
    bool hangup = false;
    if (events & POLLIN) {
      hangup = !ReadBurst(poster, buffer, false);
    } else if (events & (POLLHUP | POLLERR | POLLNVAL)) {
      hangup = true;
    }
    if (hangup) {
      if (!stopRequested_ && device_.hangupOnReadEnd) poster.Post(kMsgRequestHangup);
      break;
    }
  }
  if (device_.purgeInput) device_.purgeInput();
}

void FdPortThreads::OwnerRead() {
  if (!running_ || !poster_) return;
  // Copies: a handler of what was read may stop the threads or destroy this object.
  const Poster poster = *poster_;
  const std::weak_ptr<char> alive = token_;
  struct Depth {
    int& depth;
    const std::weak_ptr<char>& alive;
    explicit Depth(int& d, const std::weak_ptr<char>& a) : depth(d), alive(a) { ++depth; }
    ~Depth() {
      if (!alive.expired()) --depth;
    }
  } depth(ownerReadDepth_, alive);

  std::uint8_t buffer[kChunkSize + 1];
  if (!ReadBurst(poster, buffer, true)) {
    // As the reader does when the device ends: no more reads, and the owner is asked to hang up.
    notifier_->setEnabled(false);
    if (device_.purgeInput) device_.purgeInput();
    if (!stopRequested_ && device_.hangupOnReadEnd) poster.Post(kMsgRequestHangup);
  }
  poster.DeliverHere();  // last: nothing of this object may be used after it
}

bool FdPortThreads::WriteAll(const std::vector<std::uint8_t>& block, bool* stopped) {
  const int fd = device_.fd;
  std::size_t offset = 0;
  while (offset < block.size()) {
    if (stopRequested_) {
      *stopped = true;
      return false;
    }
    const ssize_t n = ::write(fd, block.data() + offset, block.size() - offset);
    if (n > 0) {
      offset += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
      const int rc = ::poll(fds, 2, -1);
      if (rc < 0 && errno == EINTR) continue;
      if (rc < 0) return false;
      if (fds[1].revents) {
        *stopped = true;
        return false;
      }
      if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) && !(fds[0].revents & POLLOUT))
        return false;
      continue;
    }
    return false;
  }
  return true;
}

void FdPortThreads::WriterMain(Poster poster) {
  bool wroteSinceReport = true;  // the empty queue is reported once at the start
  bool hangup = false;
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (directUnreported_) {
      directUnreported_ = false;
      wroteSinceReport = true;
    }
    if (queue_.Empty()) {
      // Wait until the driver has sent what was written, unless more comes meanwhile.
      if (wroteSinceReport && device_.drainWaitMs) {
        while (!stop_ && queue_.Empty()) {
          const int ms = device_.drainWaitMs();
          if (ms <= 0) break;
          cv_.wait_for(lock, std::chrono::milliseconds(ms));
        }
      }
      if (stop_) break;
      if (queue_.Empty()) {
        sendEmpty_ = true;
        if (wroteSinceReport) {
          wroteSinceReport = false;
          lock.unlock();  // never post under our lock: the owner's thread takes it in Write()
          if (!poster.Post(kMsgSendEmpty)) {
            hangup = true;
            lock.lock();
            break;
          }
          lock.lock();
        }
        writerIdle_ = true;
        cv_.wait(lock, [this] { return stop_ || !queue_.Empty() || directUnreported_; });
        writerIdle_ = false;
      }
    }
    if (stop_) break;
    if (queue_.Empty()) continue;  // also after Write() wrote a block itself: report it first
    std::vector<std::uint8_t> block = queue_.Take();
    lock.unlock();

    bool stopped = false;
    const bool written = WriteAll(block, &stopped);
    lock.lock();
    blocks_.GiveBack(std::move(block));
    lock.unlock();
    if (!written) {
      if (stopped) break;
      writeFailures_.fetch_add(1, std::memory_order_acq_rel);
      if (device_.hangupOnWriteError) {
        hangup = true;
        break;
      }
    }
    wroteSinceReport = true;
  }
  if (device_.purgeOutput) device_.purgeOutput();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    writerEnded_ = true;
    writerIdle_ = false;
    queue_.Clear();
  }
  sendEmpty_ = true;
  // Only now, with the writer marked as ended: an owner that reacts to the hang-up by writing
  // again is refused at once instead of queueing a block that nobody will ever write or report.
  if (hangup) poster.Post(kMsgRequestHangup);
}

}  // namespace platform
