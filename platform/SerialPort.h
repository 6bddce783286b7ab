#pragma once
// A serial device opened by path on POSIX termios: exclusive use (a flock on the open file plus
// TIOCEXCL), non-blocking descriptor, raw mode so that every byte value passes unchanged both
// ways, line settings, modem lines and the line-error counters. Every failure keeps the
// operating system's own text (strerror) in ErrorString().

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OnePointFive, Two };

struct SerialSettings {
  std::uint32_t baudRate = 9600;
  int dataBits = 8;  // 5..8
  SerialParity parity = SerialParity::None;
  SerialStopBits stopBits = SerialStopBits::One;  // 1.5 only with 5 data bits
  bool rtsCtsFlow = false;     // hardware flow control (RTS/CTS), both directions
  bool xonXoffOutput = false;  // output stops on XOFF from the device
  bool xonXoffInput = false;   // we send XOFF/XON when our input fills
  std::uint8_t xonChar = 0x11;
  std::uint8_t xoffChar = 0x13;
  bool dtr = true;  // DTR level
  bool rts = true;  // RTS level (ignored under RTS/CTS flow control)
};

// Why an Open failed.
enum class SerialOpenError {
  None,
  CannotOpen,  // missing, no permission, in use by another program, ...
  NotSerial,   // opened, but not a terminal device
  Settings,    // the raw mode could not be set
};

// Levels of the modem lines as ModemLines() reports them.
inline constexpr int kModemLineCarrier = 0x01;  // DCD
inline constexpr int kModemLineRing = 0x02;     // RI
inline constexpr int kModemLineDsr = 0x04;
inline constexpr int kModemLineCts = 0x08;
inline constexpr int kModemLineDtr = 0x10;
inline constexpr int kModemLineRts = 0x20;

// Line-error and modem-line counters of a UART (TIOCGICOUNT).
struct SerialCounters {
  std::uint32_t frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
  std::uint32_t dcd = 0, rng = 0;
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens path for exclusive read and write without making it the controlling terminal and
  // without waiting for carrier, then puts it into raw mode and clears both queues.
  // False with LastOpenError() and ErrorString() on failure (the port stays closed).
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // A pseudo-terminal: it has no line, keeps 8 data bits without parity whatever it is told,
  // and has no modem lines.
  bool IsPseudoTerminal() const { return pseudo_; }
  int Fd() const { return fd_; }
  const QString& Path() const { return path_; }

  // Applies the line settings. False with ErrorString() when the settings cannot be represented
  // or the driver does not take them; the port keeps its previous settings then.
  bool Apply(const SerialSettings& settings);

  // DTR and RTS. A device without modem lines (a pseudo-terminal) accepts these as no-ops.
  bool SetDtr(bool on);
  bool SetRts(bool on);
  // kModemLine* bits; nothing when the device has no modem lines.
  std::optional<int> ModemLines() const;
  // Nothing when the driver keeps no counters.
  std::optional<SerialCounters> Counters() const;
  // Bytes written but not yet sent by the driver; nothing when it cannot tell.
  std::optional<int> OutputPending() const;

  void FlushInput();
  void FlushOutput();

  SerialOpenError LastOpenError() const { return openError_; }
  const QString& ErrorString() const { return error_; }
  // The errno value of the last failure; 0 when it was not a system call's.
  int ErrorCode() const { return errorCode_; }

  static bool IsBaudRateSupported(std::uint32_t baudRate);

 private:
  bool SetModemBit(int bit, bool on);
  bool Fail(const QString& what, int err);

  int fd_ = -1;
  bool pseudo_ = false;
  QString path_;
  SerialOpenError openError_ = SerialOpenError::None;
  QString error_;
  int errorCode_ = 0;
};

}  // namespace platform
