#include "tests/support/SimSerialChannel.h"

#include "platform/Pump.h"

#include <QTimer>
#include <stdexcept>

SimSerialChannel::SimSerialChannel(sim::SimPrinterCore& printer)
    : printer_(printer), context_(std::make_unique<QObject>()) {
  clock_.start();
}

SimSerialChannel::~SimSerialChannel() = default;  // pending timers go with the context

void SimSerialChannel::SetBaudRate(TBaudRate rate) {
  rate_ = rate;
  baudSettings_.push_back(rate);
}

void SimSerialChannel::Open(bool open) {
  if (!open) {
    open_ = false;
    return;
  }
  ++openCount_;
  if (failOpen) throw std::runtime_error("Error opening serial port");
  open_ = true;
}

bool SimSerialChannel::ModemRequest(const QString& name) {
  modemRequests_.push_back(name);
  return true;
}

void SimSerialChannel::Arrive(std::vector<std::uint8_t> bytes, int delayMs) {
  QTimer::singleShot(delayMs, context_.get(), [this, bytes = std::move(bytes)] {
    if (OnReceiveNewData) OnReceiveNewData(bytes.data(), bytes.size());
  });
}

void SimSerialChannel::SendData(const std::uint8_t* data, std::size_t length) {
  if (!open_) return;  // a closed port drops what it is given
  if (holdSendMs > 0) {
    sendCancelled_ = false;
    platform::Pump::WaitUntil([this] { return sendCancelled_; }, holdSendMs);
    if (sendCancelled_) return;
  }
  sent_.push_back({std::vector<std::uint8_t>(data, data + length), clock_.elapsed()});
  if (reportSendDone) {
    QTimer::singleShot(0, context_.get(), [this] {
      if (OnSendBufEmpty) OnSendBufEmpty();
    });
  }
  for (sim::Output& out : printer_.FeedFrameBytes(data, length)) {
    Arrive(std::move(out.bytes), out.delayMs);
  }
}
