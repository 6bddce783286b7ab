#pragma once
// The reader and writer threads of a port reached through a file descriptor (a serial tty, a USB
// printer-class device). The reader sleeps in poll() on the device and a wake-up eventfd, and
// posts every received chunk (at most 2048 bytes) to the owner's message window; the writer takes
// the blocks the owner queues, writes them out completely, and reports when its queue has run
// empty. A device that fails or goes away ends in the hang-up message.
//
// While the writer sleeps with nothing to write and nothing to report, Write() writes the block
// on the owner's thread to the non-blocking descriptor instead, saving the writer's wake-up;
// what the device does not take at once (or refuses) goes to the writer as a queued block. The
// empty queue is then reported by Write() itself when the driver has nothing left to send, or by
// the writer once it has, so the report keeps its order and meaning.
//
// Messages posted to the owner's window (wparam: the session number of the Start that posted it,
// so an owner can drop what a closed session left in its queue; lparam: event bits):
//   1025 received bytes (data: the bytes plus one 0 byte), 1026 line errors (lparam: error bits),
//   1027 hang-up request, 1028 modem lines changed (lparam: 8 carrier detect, 4 ring),
//   1029 send buffer empty.
//
// With Device::ownerReads the owner's thread reads the device itself, from its event loop, and
// hands each chunk to its window at once (the same 1025 messages, in order); the reader thread
// then only watches the lines. A request/answer exchange so saves one thread hand-over per
// answer. Only for a device that sends no more than it is asked for while the owner waits in its
// event loop: what arrives while the owner's thread is busy stays in the driver's buffer.
//
// Stopping is cooperative: Stop() raises a flag, wakes both threads (eventfd, condition variable)
// and joins them. Neither thread ever blocks anywhere else, so Stop() returns within the time of
// one system call; the device descriptor is not closed here and must outlive Stop().

#include "platform/MessageWindow.h"
#include "platform/ReuseQueue.h"

#include <QSocketNotifier>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class FdPortThreads {
 public:
  static constexpr unsigned kMsgReceiveData = 1025;
  static constexpr unsigned kMsgReceiveError = 1026;
  static constexpr unsigned kMsgRequestHangup = 1027;
  static constexpr unsigned kMsgModemState = 1028;
  static constexpr unsigned kMsgSendEmpty = 1029;
  static constexpr std::size_t kChunkSize = 2048;

  // Posts a message of the running session from a worker thread.
  class Poster {
   public:
    Poster(MessageTarget target, std::intptr_t session)
        : target_(std::move(target)), session_(session) {}
    bool Post(unsigned number, std::intptr_t lparam = 0, std::vector<std::uint8_t> data = {}) const {
      return target_.Post(number, std::move(data), session_, lparam);
    }
    // Posts a copy of the bytes (in a buffer the window recycles).
    bool PostCopy(unsigned number, const std::uint8_t* bytes, std::size_t size) const {
      return target_.PostCopy(number, bytes, size, session_, 0);
    }
    // On the owner's thread: posts without a wake-up (MessageTarget::PostHere).
    bool PostHere(unsigned number) const { return target_.PostHere(number, session_, 0); }
    // On the owner's thread: queues a copy without a wake-up, and hands what was queued to the
    // window's handler now.
    bool QueueCopyHere(unsigned number, const std::uint8_t* bytes, std::size_t size) const {
      return target_.QueueCopyHere(number, bytes, size, session_, 0);
    }
    void DeliverHere() const { target_.DeliverHere(); }

   private:
    MessageTarget target_;
    std::intptr_t session_;
  };

  // What differs between kinds of device. The hooks run on the worker threads while the threads
  // run; whatever they use must outlive Stop().
  struct Device {
    int fd = -1;
    // A write error posts the hang-up message and ends the writer (serial); otherwise the rest
    // of that block is dropped and the writer goes on (USB printer class).
    bool hangupOnWriteError = true;
    // The reader's end (the device hung up or failed) posts the hang-up message (serial);
    // otherwise the reader ends silently (USB printer class).
    bool hangupOnReadEnd = true;
    // Every lineWatchMs the reader calls watchLines (which may post 1026 and 1028); < 0: never.
    int lineWatchMs = -1;
    std::function<void(const Poster&)> watchLines;
    // Called when the reader / the writer ends (discard what is left in that direction).
    std::function<void()> purgeInput;
    std::function<void()> purgeOutput;
    // Milliseconds to wait before the driver has sent what was written: 0 when nothing is left,
    // < 0 when the driver cannot tell. The writer reports the empty queue only after this.
    std::function<int()> drainWaitMs;
    // The owner's thread reads the device from its event loop instead of the reader thread.
    bool ownerReads = false;
  };

  enum class StartResult { Ok, AlreadyRunning, NoEvent, NoReader, NoWriter };

  FdPortThreads() = default;
  ~FdPortThreads();
  FdPortThreads(const FdPortThreads&) = delete;
  FdPortThreads& operator=(const FdPortThreads&) = delete;

  // Starts both threads on the device; messages go to target. On failure nothing runs.
  StartResult Start(Device device, MessageTarget target);
  // Stops and joins both threads; nothing when not running. Queued blocks are dropped.
  void Stop();
  bool Running() const { return running_; }

  // Writes the bytes, or queues a copy of them for the writer, and clears the send-empty flag.
  // Owner's thread only. False when the threads do not run, the writer has ended after a device
  // error, or size is 0.
  bool Write(const std::uint8_t* bytes, std::size_t size);
  // True while nothing queued is waiting to be written (also while stopped).
  bool SendEmpty() const { return sendEmpty_.load(std::memory_order_acquire); }
  // Number of the running (or last) session, as carried in the messages' wparam.
  std::intptr_t Session() const { return session_; }
  // Blocks the device refused since the threads started (all or part of the block was lost).
  // A caller that must know its bytes went out compares this before and after its write.
  unsigned WriteFailures() const { return writeFailures_.load(std::memory_order_acquire); }

 private:
  void ReaderMain(Poster poster);
  // The owner's read of the device when its notifier fires (ownerReads).
  void OwnerRead();
  // here: on the owner's thread, which delivers what was read itself.
  bool ReadBurst(const Poster& poster, std::uint8_t* buffer, bool here);
  void WriterMain(Poster poster);
  // Writes one block; false when the device failed (or a stop came).
  bool WriteAll(const std::vector<std::uint8_t>& block, bool* stopped);
  // Writes what the device takes without waiting; returns the number of bytes written.
  std::size_t WriteNow(const std::uint8_t* bytes, std::size_t size);

  Device device_;
  int wakeFd_ = -1;
  std::thread reader_;
  std::thread writer_;
  bool running_ = false;  // owner's thread only
  std::intptr_t session_ = 0;
  bool directWrites_ = false;  // the descriptor is non-blocking: Write() may write it at once
  bool ownerReads_ = false;    // the owner's thread reads the device (set at Start)
  std::optional<Poster> poster_;  // the running session's, for Write()'s own reports
  std::unique_ptr<QSocketNotifier> notifier_;  // ownerReads: the owner's watch on the device
  int ownerReadDepth_ = 0;  // OwnerRead() calls on the stack (a handler may wait in the loop)
  std::shared_ptr<char> token_ = std::make_shared<char>();  // expires with this object

  std::mutex mutex_;
  std::condition_variable cv_;
  ReuseQueue<std::vector<std::uint8_t>> queue_;  // guarded by mutex_
  BufferPool blocks_;                            // guarded by mutex_; blocks already written
  bool stop_ = false;                            // guarded by mutex_
  bool writerEnded_ = false;                     // guarded by mutex_
  bool writerIdle_ = false;    // guarded by mutex_; asleep with nothing to write or report
  bool directUnreported_ = false;  // guarded by mutex_; Write() wrote, the writer reports
  std::atomic<bool> stopRequested_{false};       // the same, readable without the lock
  std::atomic<bool> sendEmpty_{true};
  std::atomic<unsigned> writeFailures_{0};
};

}  // namespace platform
