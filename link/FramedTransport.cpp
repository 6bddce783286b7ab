#include "link/FramedTransport.h"

#include "link/MdmLnk.h"
#include "link/USBComm.h"

#include <QtGlobal>
#include <iterator>

int BaudRateBitsPerSecond(TBaudRate rate) {
  static const int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 460800};
  const int index = static_cast<int>(rate);
  if (index < 0 || index >= static_cast<int>(std::size(kRates))) return 9600;
  return kRates[index];
}

namespace {

class UnavailableSerialChannel final : public TSerialChannel {
 public:
  void SetCommName(const QString& name) override { name_ = name; }
  QString CommName() const override { return name_; }
  void SetBaudRate(TBaudRate rate) override { rate_ = rate; }
  TBaudRate BaudRate() const override { return rate_; }
  void SetPhoneNumber(const QString&) override {}
  void SetIsModem(bool isModem) override { isModem_ = isModem; }
  bool IsModem() const override { return isModem_; }
  void SetFlgCreateThd(bool) override {}
  void SetWaitForCall(bool) override {}
  void WriteOptions(std::intptr_t) override {}
  void Open(bool open) override {
    if (open) throw EChannelUnavailable("The serial channel is not available in this build");
  }
  void SendData(const std::uint8_t*, std::size_t) override {}
  bool ModemRequest(const QString&) override { return false; }

 private:
  QString name_;
  TBaudRate rate_ = tbr460800;
  bool isModem_ = false;
};

class UnavailableUsbChannel final : public TUsbChannel {
 public:
  void Open() override {
    throw EChannelUnavailable("The USB channel is not available in this build");
  }
  void Close() override {}
  bool WriteData(const std::uint8_t*, std::size_t) override { return false; }
};

}  // namespace

std::unique_ptr<TSerialChannel> MakeUnavailableSerialChannel() {
  return std::make_unique<UnavailableSerialChannel>();
}
std::unique_ptr<TUsbChannel> MakeUnavailableUsbChannel() {
  return std::make_unique<UnavailableUsbChannel>();
}

TFramedChannels DefaultFramedChannels() {
  TFramedChannels channels;
  channels.makeSerial = [] { return MakeSerialFramedChannel(); };
  channels.makeUsb = [] { return MakeUsbFramedChannel(); };
  // Tests run many programs side by side: TESSARO_UDP_LOCAL_PORT moves the socket (0 = any free
  // port).
  bool ok = false;
  const int port = qEnvironmentVariableIntValue("TESSARO_UDP_LOCAL_PORT", &ok);
  if (ok && port >= 0 && port < 65536) channels.udpLocalPort = port;
  return channels;
}
