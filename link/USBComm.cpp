#include "link/USBComm.h"

#include "link/PortEvents.h"

#include <QStringList>
#include <exception>

namespace {

// How often the writer looks again whether the printer has taken the last block.
constexpr int kDrainPollMs = 5;

}  // namespace

TUSBComm::TUSBComm(QObject* owner)
    : QObject(owner),
      sysfsRoot_(platform::UsbSysfsRoot()),
      devRoot_(platform::DevRoot()),
      window_([this](platform::PostedMessage& m) { HandleMessage(m); }) {}

TUSBComm::~TUSBComm() { Close(); }

void TUSBComm::Open() {
  if (IsOpen()) return;
  QString listError;
  const std::vector<platform::UsbPrinterInfo> printers =
      platform::ListUsbPrinters(sysfsRoot_, devRoot_, &listError);
  if (!listError.isEmpty()) throw ECommsError(kErrDeviceSet, listError);
  QStringList skipped;
  if (!platform::OpenFirstUsbPrinter(port_, printers, &skipped)) {
    const QString detail = printers.empty()
                               ? QStringLiteral("no USB printer found in %1").arg(sysfsRoot_)
                               : skipped.join(QStringLiteral("; "));
    throw ECommsError(kErrNoDevice, detail);
  }
  port_.FlushInput();
  port_.FlushOutput();

  platform::FdPortThreads::Device device;
  device.fd = port_.Fd();
  device.hangupOnWriteError = false;  // a failed write drops the rest of that block, no more
  device.purgeInput = [this] { port_.FlushInput(); };
  device.purgeOutput = [this] { port_.FlushOutput(); };
  // The driver takes a block before the printer has it: the queue counts as empty only once the
  // last write has gone out.
  device.drainWaitMs = [this] { return port_.OutputDone() ? 0 : kDrainPollMs; };
  RequirePortThreads(threads_.Start(std::move(device), window_.Target()), port_, kErrEvent);
}

void TUSBComm::Close() {
  if (!IsOpen()) return;
  threads_.Stop();  // before the descriptor goes: the threads use it until they have ended
  port_.Close();
}

bool TUSBComm::WriteData(const std::uint8_t* buffer, std::size_t size) {
  if (!IsOpen()) return false;
  return threads_.Write(buffer, size);
}

void TUSBComm::SetOutx_XonXoffFlow(bool on) {
  if (on == outxXonXoffFlow_) return;
  outxXonXoffFlow_ = on;
  if (IsOpen()) port_.SetXonXoffOutput(on);
}

void TUSBComm::HandleMessage(platform::PostedMessage& m) {
  // The reader ends on a read error or a zero-length read; this link has no hang-up event, so no
  // more data arrive until the device is opened again.
  DispatchPortMessage(*this, threads_, m, "TUSBComm");
}

namespace {

class UsbFramedChannel final : public TUsbChannel {
 public:
  UsbFramedChannel() {
    comm_.OnReceiveData = [this](QObject*, const std::uint8_t* data, std::uint16_t length) {
      if (OnReceiveData) OnReceiveData(data, length);
    };
    comm_.OnSendDataEmpty = [this](QObject*) {
      if (OnSendDataEmpty) OnSendDataEmpty();
    };
  }
  void Open() override { comm_.Open(); }
  void Close() override { comm_.Close(); }
  bool WriteData(const std::uint8_t* data, std::size_t length) override {
    return comm_.WriteData(data, length);
  }

 private:
  TUSBComm comm_;
};

}  // namespace

std::unique_ptr<TUsbChannel> MakeUsbFramedChannel() { return std::make_unique<UsbFramedChannel>(); }
