#pragma once
// The serial-port-profile client as the framed link and the main window use it, and as the
// Bluetooth library implements it. It depends on nothing else of the link layer, so that the
// Bluetooth library needs only the platform layer and this header.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Errors raised by a Bluetooth client: the library's fixed texts ("Client not connected.", ...)
// with code 0, or a system error with its code and the text "System Error.  Code: %d.\r\n%s".
class EBthClientError : public std::runtime_error {
 public:
  explicit EBthClientError(const QString& message, int code = 0)
      : std::runtime_error(message.toStdString()), message_(message), code_(code) {}
  static EBthClientError System(int code, const QString& systemText) {
    return EBthClientError(QStringLiteral("System Error.  Code: %1.\r\n%2").arg(code).arg(systemText),
                           code);
  }

  const QString& Message() const { return message_; }
  int Code() const { return code_; }

 private:
  QString message_;
  int code_;
};

// What the link layer and the main window rely on of the serial-port-profile client. Every
// operation runs on the GUI thread.
class BthSerialClient {
 public:
  virtual ~BthSerialClient() = default;

  // True while connected.
  virtual bool Active() const = 0;
  // Connects. Raises EBthClientError ("Client already connected." when active; the transport's
  // own errors otherwise); a failed open leaves Active() false.
  virtual void Open() = 0;
  // Disconnects; nothing when not active.
  virtual void Close() = 0;
  // The select-device dialog, whose Finish sets the device and connects. Raises "Client already
  // connected." when active.
  virtual void ShowSelectDevice() = 0;

  // Buffer sizes in bytes. Setting 0 raises "Buffer size must be great then 0.".
  virtual std::uint32_t WriteBuffer() const = 0;
  virtual void SetWriteBuffer(std::uint32_t size) = 0;
  virtual std::uint32_t ReadBuffer() const = 0;
  virtual void SetReadBuffer(std::uint32_t size) = 0;
  // The longest a Read waits for the first bytes, in ms. Can only change while not active
  // ("Client already connected.").
  virtual std::uint32_t ReadTimeOut() const = 0;
  virtual void SetReadTimeOut(std::uint32_t ms) = 0;

  // Sends all of data. Raises "Client not connected." when not active.
  virtual void Write(const std::vector<std::uint8_t>& data) = 0;
  // size: in, the most bytes wanted; out, the number delivered (data is resized to it).
  // wait false: returns what has arrived, blocking up to ReadTimeOut() for the first bytes;
  // wait true: blocks until exactly size bytes are there. When nothing arrives in time, or the
  // connection failed, the client closes and raises a system error (code 10053). Raises
  // "Client not connected." when not active.
  virtual void Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait = false) = 0;
  // Bytes that have arrived and not been read yet. Never blocks. The arrival of bytes is an event
  // on the GUI thread's event loop, so a platform::Pump wait that tests this condition wakes up.
  virtual std::size_t Available() const = 0;
};

// The settings the holder gives its client when it is made.
struct BthClientSettings {
  QString bluetoothAddress = QStringLiteral("(00:00:00:00:00:00)");
  bool bluetoothAuthentication = true;
  QString bluetoothService = QStringLiteral("Serial Port");
  QString irdaAddress = QStringLiteral("(00:00:00:00)");
  QString irdaService = QStringLiteral("IrDA:IrCOMM");
  std::uint32_t readBuffer = 4096;
};
