#pragma once
// Sleeping on a descriptor with a wake-up: a thread that reads a device (a tty, a socket) waits
// until the device has bytes, hangs up or fails, or until another thread sets its wake event.
// Also the few non-blocking reads and writes such a thread needs. Errors are errno values.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class DescriptorWaitResult { Readable, HungUp, Woken, TimedOut, Failed };
class WakeEvent;
DescriptorWaitResult WaitReadable(int fd, const WakeEvent& wake, int timeoutMs, int* error);

// A manual-reset event a waiting thread can be woken by (an eventfd). Thread-safe.
class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  bool Valid() const { return fd_ >= 0; }
  void Set();
  void Reset();
  bool IsSet() const;

 private:
  friend DescriptorWaitResult WaitReadable(int, const WakeEvent&, int, int*);
  int fd_ = -1;
};

// Sleeps until fd has bytes to read (Readable), the other end has gone (HungUp; bytes still
// queued are reported as Readable first), the wake event is set (Woken, checked first), or
// timeoutMs passes (< 0: no limit). Failed sets *error.
DescriptorWaitResult WaitReadable(int fd, const WakeEvent& wake, int timeoutMs, int* error);

// The bytes queued for reading on fd now; -1 with *error on failure.
int BytesQueued(int fd, int* error);

// Reads what is there, up to max bytes, from a non-blocking fd and appends it to out. Returns
// the count (0 when nothing was there), or -1 with *error (EIO or 0 for a hang-up at the end).
long ReadSome(int fd, std::size_t max, std::vector<std::uint8_t>& out, int* error);

// Writes as much of data as fd takes within timeoutMs (< 0: no limit), waiting for room. Returns
// the count written (possibly 0 on a time-out), or -1 with *error.
long WriteSome(int fd, const std::uint8_t* data, std::size_t size, int timeoutMs, int* error);

}  // namespace platform
