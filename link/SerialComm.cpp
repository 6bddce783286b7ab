#include "link/SerialComm.h"

#include "link/PortEvents.h"

#include "platform/SerialPorts.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace {

// How often the reader looks at the line-error counters and modem lines of a real UART.
constexpr int kLineWatchMs = 100;

std::string WhatText(const QString& message, const QString& detail) {
  return (detail.isEmpty() ? message : message + QLatin1Char('\n') + detail).toStdString();
}

}  // namespace

ECommsError::ECommsError(const QString& message, const QString& detail)
    : std::runtime_error(WhatText(message, detail)), message_(message), detail_(detail) {}

std::variant<platform::SerialSettings, QString> ToSerialSettings(const TCommSettings& s) {
  using platform::SerialParity;
  using platform::SerialStopBits;
  if (!platform::SerialPort::IsBaudRateSupported(s.BaudRate))
    return QStringLiteral("Baud rate %1 is not supported").arg(s.BaudRate);
  if (s.Outx_DsrFlow) return QStringLiteral("Output flow control by DSR is not available here");
  if (s.DtrControl == TDtrControl::DtrHandshake)
    return QStringLiteral("DTR handshaking is not available here");
  if (s.DsrSensitivity) return QStringLiteral("DSR sensitivity is not available here");
  if (s.RtsControl == TRtsControl::RtsTransmissionAvailable)
    return QStringLiteral("RTS toggling during transmission is not available here");
  if (s.IgnoreNullChar) return QStringLiteral("Discarding null bytes is not available here");
  if (s.ReplaceWhenParityError && s.ParityCheck && s.Parity != TParity::None)
    return QStringLiteral("Replacing bytes with parity errors is not available here");

  platform::SerialSettings out;
  out.baudRate = s.BaudRate;
  out.dataBits = static_cast<int>(s.ByteSize) + 5;
  static constexpr SerialParity kParity[] = {SerialParity::None, SerialParity::Odd,
                                             SerialParity::Even, SerialParity::Mark,
                                             SerialParity::Space};
  out.parity = kParity[static_cast<int>(s.Parity)];
  static constexpr SerialStopBits kStop[] = {SerialStopBits::One, SerialStopBits::OnePointFive,
                                             SerialStopBits::Two};
  out.stopBits = kStop[static_cast<int>(s.StopBits)];
  if (out.stopBits == SerialStopBits::OnePointFive && out.dataBits != 5)
    return QStringLiteral("1.5 stop bits need 5 data bits");
  // termios has one switch for RTS/CTS flow control in both directions.
  out.rtsCtsFlow = s.Outx_CtsFlow || s.RtsControl == TRtsControl::RtsHandshake;
  out.xonXoffOutput = s.Outx_XonXoffFlow;
  out.xonXoffInput = s.Inx_XonXoffFlow;
  out.xonChar = static_cast<std::uint8_t>(s.XonChar);
  out.xoffChar = static_cast<std::uint8_t>(s.XoffChar);
  out.dtr = s.DtrControl == TDtrControl::DtrEnable;
  out.rts = s.RtsControl != TRtsControl::RtsDisable;
  return out;
}

double ByteTimeMicros(const TCommSettings& s) {
  if (s.BaudRate == 0) return 0.0;
  double bits = 1.0 + (static_cast<int>(s.ByteSize) + 5);
  if (s.Parity != TParity::None) bits += 1.0;
  bits += s.StopBits == TStopBits::_1 ? 1.0 : s.StopBits == TStopBits::_1_5 ? 1.5 : 2.0;
  return bits * 1e6 / s.BaudRate;
}

std::uint32_t CommErrorsBetween(const platform::SerialCounters& before,
                                const platform::SerialCounters& now, bool reportParity) {
  std::uint32_t errors = 0;
  if (now.bufOverrun != before.bufOverrun) errors |= kCommErrorRxOver;
  if (now.overrun != before.overrun) errors |= kCommErrorOverrun;
  if (now.parity != before.parity && reportParity) errors |= kCommErrorParity;
  if (now.frame != before.frame) errors |= kCommErrorFrame;
  if (now.brk != before.brk) errors |= kCommErrorBreak;
  return errors;
}

std::uint32_t ModemEventsBetween(const platform::SerialCounters& before,
                                 const platform::SerialCounters& now) {
  std::uint32_t events = 0;
  if (now.dcd != before.dcd) events |= kModemEventCarrier;
  if (now.rng != before.rng) events |= kModemEventRing;
  return events;
}

std::uint32_t ModemEventsBetweenLines(int before, int now) {
  std::uint32_t events = 0;
  if ((before ^ now) & platform::kModemLineCarrier) events |= kModemEventCarrier;
  if ((before & platform::kModemLineRing) && !(now & platform::kModemLineRing)) events |= kModemEventRing;
  return events;
}

TComm::TComm(QObject* owner)
    : QObject(owner), window_([this](platform::PostedMessage& m) { HandleMessage(m); }) {}

TComm::~TComm() { Close(); }

void TComm::Open() {
  if (IsOpen()) return;
  const QString path = platform::SerialDevicePath(commName_);
  if (path.isEmpty())
    throw ECommsError(kErrOpen, QStringLiteral("\"%1\" is not a serial port name").arg(commName_));
  if (!port_.Open(path)) {
    switch (port_.LastOpenError()) {
      case platform::SerialOpenError::NotSerial: throw ECommsError(kErrNotComm, port_.ErrorString());
      case platform::SerialOpenError::Settings: throw ECommsError(kErrSetup, port_.ErrorString());
      default: throw ECommsError(kErrOpen, port_.ErrorString());
    }
  }
  try {
    ApplySettings();
  } catch (...) {
    port_.Close();
    throw;
  }

  platform::FdPortThreads::Device device;
  device.fd = port_.Fd();
  device.hangupOnWriteError = true;
  device.ownerReads = receiveInEventLoop_;
  device.purgeInput = [this] { port_.FlushInput(); };
  device.purgeOutput = [this] { port_.FlushOutput(); };
  device.drainWaitMs = [this]() -> int {
    const std::optional<int> pending = port_.OutputPending();
    if (!pending) return -1;
    if (*pending <= 0) return 0;
    const double ms = *pending * byteTimeMicros_.load() / 1000.0;
    return std::clamp(static_cast<int>(std::ceil(ms)), 1, 50);
  };

  // Line errors and modem lines: the UART's counters when the driver keeps them, else the
  // levels of the modem lines; a pseudo-terminal has neither and is not watched.
  const std::optional<platform::SerialCounters> counters = port_.Counters();
  const std::optional<int> lines = port_.ModemLines();
  if (counters || lines) {
    device.lineWatchMs = kLineWatchMs;
    device.watchLines = [this, last = counters, lastLines = lines](
                            const platform::FdPortThreads::Poster& poster) mutable {
      std::uint32_t errors = 0, modem = 0;
      if (last) {
        const std::optional<platform::SerialCounters> now = port_.Counters();
        if (!now) return;
        errors = CommErrorsBetween(*last, *now, reportParity_.load());
        modem = ModemEventsBetween(*last, *now);
        last = now;
      } else {
        const std::optional<int> now = port_.ModemLines();
        if (!now) return;
        modem = ModemEventsBetweenLines(*lastLines, *now);
        lastLines = now;
      }
      if (errors) poster.Post(platform::FdPortThreads::kMsgReceiveError, static_cast<std::intptr_t>(errors));
      if (modem) poster.Post(platform::FdPortThreads::kMsgModemState, static_cast<std::intptr_t>(modem));
    };
  }

  RequirePortThreads(threads_.Start(std::move(device), window_.Target()), port_, kErrEvent);
}

void TComm::ApplySettings() {
  auto mapped = ToSerialSettings(settings_);
  if (auto* reason = std::get_if<QString>(&mapped)) throw ECommsError(kErrSettings, *reason);
  if (!port_.Apply(std::get<platform::SerialSettings>(mapped)))
    throw ECommsError(kErrSettings, port_.ErrorString());
  reportParity_ = settings_.ParityCheck;
  byteTimeMicros_ = ByteTimeMicros(settings_);
}

void TComm::Close() {
  if (!IsOpen()) return;
  threads_.Stop();  // joins both threads before the descriptor goes away
  port_.Close();
}

bool TComm::WriteData(const std::uint8_t* buffer, std::size_t size) {
  return threads_.Write(buffer, size);
}

void TComm::HandleMessage(platform::PostedMessage& m) {
  DispatchPortMessage(*this, threads_, m, "TComm");
}
