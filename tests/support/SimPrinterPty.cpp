#include "tests/support/SimPrinterPty.h"

namespace sim {

SimPrinterPty::SimPrinterPty() {
  if (pty_.Ok()) line_ = std::make_unique<SimPrinterLine>(core_, pty_.TestFd(), false);
}

// The line stops before the pty goes.
SimPrinterPty::~SimPrinterPty() { line_.reset(); }

}  // namespace sim
