#include "link/MBusComm.h"

#include "platform/Pump.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QSaveFile>
#include <exception>
#include <memory>
#include <optional>

TMBusComm::TMBusComm(QObject* owner) : QObject(owner) {
  auto collect = [this](QObject* sender, const std::uint8_t* data, std::uint16_t length) {
    Collect(sender, data, length);
  };
  comm_.OnReceiveData = collect;
  usb_.OnReceiveData = collect;
}

TMBusComm::~TMBusComm() {
  // The transports stop their threads before anything they report to goes away.
  comm_.Close();
  usb_.Close();
  tcp_.Close();
}

void TMBusComm::Open() {
  // Serial settings, whatever the mode: eight data bits, one stop bit, no flow control, no
  // parity check, so that the reply passes as it is.
  comm_.SetCommName(commName_);
  comm_.SetBaudRate(static_cast<std::uint32_t>(BaudRateBitsPerSecond(baudrate_)));
  comm_.SetOutx_XonXoffFlow(false);
  comm_.SetOutx_DsrFlow(false);
  comm_.SetOutx_CtsFlow(false);
  comm_.SetParityCheck(false);
  comm_.SetByteSize(TByteSize::_8);
  comm_.SetStopBits(TStopBits::_1);

  switch (mode_) {
    case tmRS232:
      // A read-back that stopped short leaves its port open; another port name means another
      // printer.
      if (comm_.IsOpen() && serialOpenedAs_ != commName_) comm_.Close();
      comm_.Open();
      serialOpenedAs_ = commName_;
      break;
    case tmTCPIP: ConnectTcp(); break;
    case tmUSB: usb_.Open(); break;
    case tmBlueTooth: break;
  }
}

void TMBusComm::ConnectTcp() {
  // Nothing reads the TCP connection, so it stays open after a read-back; a new address or port
  // needs a new connection.
  if (tcp_.Connected()) {
    if (tcpOpenedHost_ == ip_.trimmed() && tcpOpenedPort_ == rawTcpPort_) return;
    tcp_.Close();
  }
  QElapsedTimer clock;
  clock.start();
  std::optional<std::uint32_t> address = platform::ParseIPv4(ip_.trimmed());
  if (!address) {
    // A host name: looked up without blocking the GUI, within the same time budget.
    struct Lookup {
      bool done = false;
      std::optional<std::uint32_t> address;
      QString error;
    };
    auto lookup = std::make_shared<Lookup>();
    platform::LookupHostAsync(ip_.trimmed(), [lookup](std::optional<std::uint32_t> a, QString error) {
      lookup->done = true;
      lookup->address = a;
      lookup->error = std::move(error);
    });
    platform::Pump::WaitUntil([&] { return lookup->done; }, kConnectTimeoutMs);
    if (!lookup->done || !lookup->address) {
      throw ECommsError(QStringLiteral("Cannot connect to %1:%2").arg(ip_).arg(rawTcpPort_),
                        lookup->done ? lookup->error : QStringLiteral("host look-up timed out"));
    }
    address = lookup->address;
  }
  const int left = std::max<int>(1, kConnectTimeoutMs - static_cast<int>(clock.elapsed()));
  if (!tcp_.Connect(*address, rawTcpPort_, left)) {
    throw ECommsError(QStringLiteral("Cannot connect to %1:%2").arg(ip_).arg(rawTcpPort_),
                      tcp_.ErrorString());
  }
  tcpOpenedHost_ = ip_.trimmed();
  tcpOpenedPort_ = rawTcpPort_;
}

bool TMBusComm::SendData(const std::uint8_t* bytes, std::size_t length, std::uint32_t expectedTotal) {
  stream_.clear();
  // Room for the whole answer from the start: grown by doubling, the collected bytes would for a
  // while be held twice, in up to twice their size. A very large total grows as it comes.
  stream_.reserve(std::min<std::size_t>(expectedTotal, kReserveLimit));
  expected_ = expectedTotal;
  saveError_.clear();
  switch (mode_) {
    case tmRS232: return comm_.WriteData(bytes, length);
    case tmTCPIP: return length > 0 && tcp_.Connected() && tcp_.Send(bytes, length);
    case tmUSB: return usb_.WriteData(bytes, length);
    case tmBlueTooth: return false;
  }
  return false;
}

void TMBusComm::Close() {
  // Each close does nothing on a channel that is not open.
  comm_.Close();
  tcp_.Close();
  usb_.Close();
}

void TMBusComm::Collect(QObject* sender, const std::uint8_t* data, std::uint16_t length) {
  stream_.insert(stream_.end(), data, data + length);
  // Once the total is reached the whole reply is saved, and saved again with every later chunk.
  if (stream_.size() >= expected_) Save();
  if (OnProgress)
    OnProgress(sender, static_cast<std::int64_t>(stream_.size()), static_cast<std::int64_t>(expected_));
}

void TMBusComm::Save() {
  saveError_.clear();
  if (filename_.isEmpty()) {
    saveError_ = QStringLiteral("No file name for the data read back");
    return;
  }
  // Written beside the old file and renamed over it, so the file is never half written.
  QSaveFile file(filename_);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(stream_.data()), static_cast<qint64>(stream_.size())) !=
          static_cast<qint64>(stream_.size()) ||
      !file.commit()) {
    saveError_ = QStringLiteral("Cannot save %1: %2").arg(filename_, file.errorString());
    qWarning("TMBusComm: %s", qUtf8Printable(saveError_));
  }
}
