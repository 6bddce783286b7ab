#pragma once
// The simulated printer on a serial line: a pty pair whose device end (DevicePath()) the link
// under test opens as its serial port, and the printer's line on the other end, which feeds every
// byte to the printer's frame side (seven-bit frames, the raw status request) and writes its
// answers back, after the delays and in the pieces the printer's behaviour asks for.

#include "tests/support/PtyPair.h"
#include "tests/support/SimPrinter.h"
#include "tests/support/SimPrinterLine.h"

#include <QString>
#include <cstddef>
#include <memory>

namespace sim {

class SimPrinterPty {
 public:
  SimPrinterPty();
  ~SimPrinterPty();
  SimPrinterPty(const SimPrinterPty&) = delete;
  SimPrinterPty& operator=(const SimPrinterPty&) = delete;

  bool Ok() const { return pty_.Ok() && line_ && line_->Ok(); }
  SimPrinterCore& Core() { return core_; }
  const QString& DevicePath() const { return pty_.DevicePath(); }
  // Bytes read off the line so far, and bytes written back.
  std::size_t BytesReceived() const { return line_ ? line_->BytesReceived() : 0; }
  std::size_t BytesSent() const { return line_ ? line_->BytesSent() : 0; }

 private:
  PtyPair pty_;
  SimPrinterCore core_;
  std::unique_ptr<SimPrinterLine> line_;
};

}  // namespace sim
