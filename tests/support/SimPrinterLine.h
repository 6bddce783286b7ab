#pragma once
// The simulated printer on one end of a byte line (a pty's test end, the far end of a simulated
// Bluetooth connection): a thread feeds every byte that arrives to the printer's frame side and
// writes its answers back after the delays the printer's behaviour asks for, optionally cut into
// several pieces a little apart. It records every byte it read.

#include "tests/support/SimPrinter.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

class SimPrinterLine {
 public:
  // fd: the line end (closed by the line when owned).
  SimPrinterLine(SimPrinterCore& core, int fd, bool ownsFd);
  ~SimPrinterLine();
  SimPrinterLine(const SimPrinterLine&) = delete;
  SimPrinterLine& operator=(const SimPrinterLine&) = delete;

  bool Ok() const { return wake_ >= 0; }
  // Every answer goes out in this many pieces (at least one), gapMs apart.
  void SplitAnswers(int pieces, int gapMs);
  std::size_t BytesReceived() const { return received_.load(); }
  std::size_t BytesSent() const { return sent_.load(); }
  std::vector<std::uint8_t> Received() const;
  // True once the other end has closed the line.
  bool HungUp() const { return hungUp_.load(); }

 private:
  void Run();
  bool WriteAll(const std::vector<std::uint8_t>& bytes);

  SimPrinterCore& core_;
  const int fd_;
  const bool ownsFd_;
  int wake_ = -1;
  std::atomic<int> pieces_{1};
  std::atomic<int> gapMs_{0};
  std::atomic<std::size_t> received_{0};
  std::atomic<std::size_t> sent_{0};
  std::atomic<bool> hungUp_{false};
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> bytes_;
  std::thread thread_;
};

}  // namespace sim
