#pragma once
// TComm: one serial port, opened by device path for exclusive use, with a reader and a writer
// thread (FdPortThreads). Received bytes, line errors, modem-line changes, hang-up requests and
// the report that the send queue ran empty arrive as events on the GUI thread, through the
// component's message window.
//
// The line settings keep the names of the Windows device control block. Those that termios has
// are applied; those it lacks are ignored where that cannot change the data (the XON/XOFF limits,
// continuing to send after XOFF, the time-outs) and refused with ECommsError where it would
// (DSR flow control and sensitivity, DTR handshaking, RTS toggling, discarding null bytes,
// replacing bytes with parity errors).

#include "platform/FdPortThreads.h"
#include "platform/MessageWindow.h"
#include "platform/SerialPort.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <variant>

// Failure to open or set up a port. Message() is the text the program shows; Detail() carries
// the operating system's reason when there is one.
class ECommsError : public std::runtime_error {
 public:
  explicit ECommsError(const QString& message, const QString& detail = {});
  const QString& Message() const { return message_; }
  const QString& Detail() const { return detail_; }

 private:
  QString message_;
  QString detail_;
};

enum class TDtrControl { DtrEnable, DtrDisable, DtrHandshake };
enum class TRtsControl { RtsEnable, RtsDisable, RtsHandshake, RtsTransmissionAvailable };
enum class TByteSize { _5, _6, _7, _8 };
enum class TParity { None, Odd, Even, Mark, Space };
enum class TStopBits { _1, _1_5, _2 };

// Events; the sender is the component that raises them.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TReceiveDataEvent =
    std::function<void(QObject* sender, const std::uint8_t* buffer, std::uint16_t bufferLength)>;
using TReceiveErrorEvent = std::function<void(QObject* sender, std::uint32_t errors)>;
using TModemStateChangeEvent = std::function<void(QObject* sender, std::uint32_t modemEvent)>;

// Line-error bits of OnReceiveError.
inline constexpr std::uint32_t kCommErrorRxOver = 0x0001;   // input buffer overflow
inline constexpr std::uint32_t kCommErrorOverrun = 0x0002;  // character lost in the UART
inline constexpr std::uint32_t kCommErrorParity = 0x0004;
inline constexpr std::uint32_t kCommErrorFrame = 0x0008;
inline constexpr std::uint32_t kCommErrorBreak = 0x0010;
// Bits of OnModemStateChange.
inline constexpr std::uint32_t kModemEventCarrier = 8;  // carrier-detect line changed
inline constexpr std::uint32_t kModemEventRing = 4;

// The OnReceiveError bits for what a UART's counters say happened between two looks (parity
// errors only when they are to be reported), and the OnModemStateChange bits for the carrier and
// ring counters.
std::uint32_t CommErrorsBetween(const platform::SerialCounters& before,
                                const platform::SerialCounters& now, bool reportParity);
std::uint32_t ModemEventsBetween(const platform::SerialCounters& before,
                                 const platform::SerialCounters& now);
// The same for a device that only shows the levels of its modem lines (platform::kModemLine* bits): a changed
// carrier, and a ring that has ended.
std::uint32_t ModemEventsBetweenLines(int before, int now);

// The line settings of a TComm, with their defaults.
struct TCommSettings {
  std::uint32_t BaudRate = 9600;
  bool ParityCheck = false;
  bool Outx_CtsFlow = false;
  bool Outx_DsrFlow = false;
  TDtrControl DtrControl = TDtrControl::DtrEnable;
  bool DsrSensitivity = false;
  bool TxContinueOnXoff = true;
  bool Outx_XonXoffFlow = true;
  bool Inx_XonXoffFlow = true;
  bool ReplaceWhenParityError = false;
  bool IgnoreNullChar = false;
  TRtsControl RtsControl = TRtsControl::RtsEnable;
  std::uint16_t XonLimit = 500;
  std::uint16_t XoffLimit = 500;
  TByteSize ByteSize = TByteSize::_8;
  TParity Parity = TParity::None;
  TStopBits StopBits = TStopBits::_1;
  char XonChar = 17;
  char XoffChar = 19;
  char ReplacedChar = 0;
};

// The termios form of the settings, or the reason they cannot be had on this system.
std::variant<platform::SerialSettings, QString> ToSerialSettings(const TCommSettings& settings);

// Time one byte takes on the line with these settings, in microseconds (start bit, data bits,
// parity bit, stop bits).
double ByteTimeMicros(const TCommSettings& settings);

class TComm : public QObject {
 public:
  // The component's error texts.
  static inline const QString kErrOpen = QStringLiteral("Error opening serial port");
  static inline const QString kErrNotComm = QStringLiteral("File handle is not a comm handle ");
  static inline const QString kErrSetup = QStringLiteral("Cannot setup comm buffer");
  static inline const QString kErrSettings = QStringLiteral("Cannot apply the serial port settings");
  static inline const QString kErrEvent = QStringLiteral("Unable to create event");
  static inline const QString kErrReadThread = QStringLiteral("Unable to create read thread");
  static inline const QString kErrWriteThread = QStringLiteral("Unable to create write thread");

  explicit TComm(QObject* owner = nullptr);
  ~TComm() override;

  // Opens CommName (a device path, a name under /dev, or COM1, COM2, ... for the built-in ports);
  // nothing when already open. Throws ECommsError and stays closed on failure.
  void Open();
  // Stops both threads and closes the port; nothing when closed.
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }

  // Queues a copy of the bytes for the writer. False when the port is closed (or its writer has
  // ended after a device error) or size is 0.
  bool WriteData(const std::uint8_t* buffer, std::size_t size);
  // True while nothing handed to WriteData is waiting to be written.
  bool SendEmpty() const { return threads_.SendEmpty(); }
  // Blocks the device refused since the port opened.
  unsigned WriteFailures() const { return threads_.WriteFailures(); }

  const QString& CommName() const { return commName_; }
  void SetCommName(const QString& name) { commName_ = name; }

  // Received bytes are read on this (the GUI) thread from its event loop instead of by the
  // reader thread (taken at the next Open). Saves a thread hand-over per answer for a caller that
  // only ever waits for the answer to what it sent; what arrives while the GUI thread is busy
  // waits in the driver's buffer, so it is not for bulk transfers.
  void SetReceiveInEventLoop(bool on) { receiveInEventLoop_ = on; }
  bool ReceiveInEventLoop() const { return receiveInEventLoop_; }

  const TCommSettings& Settings() const { return settings_; }

  std::uint32_t BaudRate() const { return settings_.BaudRate; }
  bool ParityCheck() const { return settings_.ParityCheck; }
  bool Outx_CtsFlow() const { return settings_.Outx_CtsFlow; }
  bool Outx_DsrFlow() const { return settings_.Outx_DsrFlow; }
  TDtrControl DtrControl() const { return settings_.DtrControl; }
  bool DsrSensitivity() const { return settings_.DsrSensitivity; }
  bool TxContinueOnXoff() const { return settings_.TxContinueOnXoff; }
  bool Outx_XonXoffFlow() const { return settings_.Outx_XonXoffFlow; }
  bool Inx_XonXoffFlow() const { return settings_.Inx_XonXoffFlow; }
  bool ReplaceWhenParityError() const { return settings_.ReplaceWhenParityError; }
  bool IgnoreNullChar() const { return settings_.IgnoreNullChar; }
  TRtsControl RtsControl() const { return settings_.RtsControl; }
  std::uint16_t XonLimit() const { return settings_.XonLimit; }
  std::uint16_t XoffLimit() const { return settings_.XoffLimit; }
  TByteSize ByteSize() const { return settings_.ByteSize; }
  TParity Parity() const { return settings_.Parity; }
  TStopBits StopBits() const { return settings_.StopBits; }
  char XonChar() const { return settings_.XonChar; }
  char XoffChar() const { return settings_.XoffChar; }
  char ReplacedChar() const { return settings_.ReplacedChar; }

  // Each stores a changed value; while the port is open it applies the settings at once. Settings
  // the port cannot take throw ECommsError, and the previous value stays.
  void SetBaudRate(std::uint32_t v) { SetLine(&TCommSettings::BaudRate, v); }
  void SetParityCheck(bool v) { SetLine(&TCommSettings::ParityCheck, v); }
  void SetOutx_CtsFlow(bool v) { SetLine(&TCommSettings::Outx_CtsFlow, v); }
  void SetOutx_DsrFlow(bool v) { SetLine(&TCommSettings::Outx_DsrFlow, v); }
  void SetDtrControl(TDtrControl v) { SetLine(&TCommSettings::DtrControl, v); }
  void SetDsrSensitivity(bool v) { SetLine(&TCommSettings::DsrSensitivity, v); }
  void SetTxContinueOnXoff(bool v) { SetLine(&TCommSettings::TxContinueOnXoff, v); }
  void SetOutx_XonXoffFlow(bool v) { SetLine(&TCommSettings::Outx_XonXoffFlow, v); }
  void SetInx_XonXoffFlow(bool v) { SetLine(&TCommSettings::Inx_XonXoffFlow, v); }
  void SetReplaceWhenParityError(bool v) { SetLine(&TCommSettings::ReplaceWhenParityError, v); }
  void SetIgnoreNullChar(bool v) { SetLine(&TCommSettings::IgnoreNullChar, v); }
  void SetRtsControl(TRtsControl v) { SetLine(&TCommSettings::RtsControl, v); }
  void SetXonLimit(std::uint16_t v) { SetLine(&TCommSettings::XonLimit, v); }
  void SetXoffLimit(std::uint16_t v) { SetLine(&TCommSettings::XoffLimit, v); }
  void SetByteSize(TByteSize v) { SetLine(&TCommSettings::ByteSize, v); }
  void SetParity(TParity v) { SetLine(&TCommSettings::Parity, v); }
  void SetStopBits(TStopBits v) { SetLine(&TCommSettings::StopBits, v); }
  void SetXonChar(char v) { SetLine(&TCommSettings::XonChar, v); }
  void SetXoffChar(char v) { SetLine(&TCommSettings::XoffChar, v); }
  void SetReplacedChar(char v) { SetLine(&TCommSettings::ReplacedChar, v); }

  // Time-outs in ms. Stored only: the reader thread hands on whatever arrives as soon as it
  // arrives, and writes wait on the device without a limit, whatever these say.
  std::uint32_t ReadIntervalTimeout() const { return readIntervalTimeout_; }
  std::uint32_t ReadTotalTimeoutMultiplier() const { return readTotalTimeoutMultiplier_; }
  std::uint32_t ReadTotalTimeoutConstant() const { return readTotalTimeoutConstant_; }
  std::uint32_t WriteTotalTimeoutMultiplier() const { return writeTotalTimeoutMultiplier_; }
  std::uint32_t WriteTotalTimeoutConstant() const { return writeTotalTimeoutConstant_; }
  void SetReadIntervalTimeout(std::uint32_t v) { readIntervalTimeout_ = v; }
  void SetReadTotalTimeoutMultiplier(std::uint32_t v) { readTotalTimeoutMultiplier_ = v; }
  void SetReadTotalTimeoutConstant(std::uint32_t v) { readTotalTimeoutConstant_ = v; }
  void SetWriteTotalTimeoutMultiplier(std::uint32_t v) { writeTotalTimeoutMultiplier_ = v; }
  void SetWriteTotalTimeoutConstant(std::uint32_t v) { writeTotalTimeoutConstant_ = v; }

  TReceiveDataEvent OnReceiveData;
  TReceiveErrorEvent OnReceiveError;
  TModemStateChangeEvent OnModemStateChange;
  TNotifyEvent OnRequestHangup;
  TNotifyEvent OnSendDataEmpty;

 private:
  template <typename T>
  void SetLine(T TCommSettings::*member, T value) {
    if (settings_.*member == value) return;
    const T previous = settings_.*member;
    settings_.*member = value;
    if (!IsOpen()) return;
    try {
      ApplySettings();
    } catch (...) {
      settings_.*member = previous;
      throw;
    }
  }
  void ApplySettings();
  void HandleMessage(platform::PostedMessage& message);

  QString commName_ = QStringLiteral("COM2");
  bool receiveInEventLoop_ = false;
  TCommSettings settings_;
  std::uint32_t readIntervalTimeout_ = 100;
  std::uint32_t readTotalTimeoutMultiplier_ = 0;
  std::uint32_t readTotalTimeoutConstant_ = 0;
  std::uint32_t writeTotalTimeoutMultiplier_ = 0;
  std::uint32_t writeTotalTimeoutConstant_ = 0;

  // Read by the worker threads.
  std::atomic<bool> reportParity_{false};
  std::atomic<double> byteTimeMicros_{0.0};

  platform::SerialPort port_;
  platform::MessageWindow window_;
  platform::FdPortThreads threads_;
};
