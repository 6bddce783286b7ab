#pragma once
// The simulated printer on a serial line: a pty pair whose device end (DevicePath()) the link
// under test opens as its serial port, and a thread on the other end that feeds every byte to the
// printer's frame side (seven-bit frames, the raw status request) and writes its answers back,
// after the delays and in the pieces the printer's behaviour asks for.

#include "tests/support/PtyPair.h"
#include "tests/support/SimPrinter.h"

#include <QString>
#include <atomic>
#include <cstddef>
#include <thread>

namespace sim {

class SimPrinterPty {
 public:
  SimPrinterPty();
  ~SimPrinterPty();
  SimPrinterPty(const SimPrinterPty&) = delete;
  SimPrinterPty& operator=(const SimPrinterPty&) = delete;

  bool Ok() const { return pty_.Ok() && wake_ >= 0; }
  SimPrinterCore& Core() { return core_; }
  const QString& DevicePath() const { return pty_.DevicePath(); }
  // Bytes read off the line so far, and bytes written back.
  std::size_t BytesReceived() const { return received_.load(); }
  std::size_t BytesSent() const { return sent_.load(); }

 private:
  void Run();
  bool WriteAll(const std::vector<std::uint8_t>& bytes);

  PtyPair pty_;
  SimPrinterCore core_;
  int wake_ = -1;
  std::atomic<std::size_t> received_{0};
  std::atomic<std::size_t> sent_{0};
  std::thread thread_;
};

}  // namespace sim
