#pragma once
// TMBusComm: the raw read-back channel. It sends a raw request to the printer over serial
// (TComm), TCP (port 9100) or USB printer class (TUSBComm) and, on serial and USB, collects
// everything the printer sends back into memory, reporting progress, and saves it to a file once
// the expected number of bytes has arrived. No framing: bytes go out and come back as they are.
// Replies arriving on the TCP connection are not read by this component.

#include "link/FramedTransport.h"
#include "link/SerialComm.h"
#include "link/USBComm.h"
#include "platform/Net.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Sender (the transport the chunk came from), bytes collected so far, expected total.
using TEventProgress = std::function<void(QObject* sender, std::int64_t position, std::int64_t total)>;

class TMBusComm : public QObject {
 public:
  static constexpr std::uint16_t kRawTcpPort = 9100;
  static constexpr int kConnectTimeoutMs = 2000;
  // The most a read-back reserves for its answer before the first byte.
  static constexpr std::size_t kReserveLimit = std::size_t(256) << 20;

  explicit TMBusComm(QObject* owner = nullptr);
  ~TMBusComm() override;

  // Prepares every channel (serial settings, network address), then opens the one of mode().
  // A serial port or TCP connection still open from an earlier read-back to another port or
  // address is closed first, so the request never goes to the previous printer. Open errors of the transports propagate (ECommsError: "Error opening serial port",
  // "Error open USB device", or the failed TCP connect).
  void Open();
  // Starts a read-back: forgets what was collected, stores the expected total and sends the
  // bytes, all of them, on the channel of mode(). False when the channel could not take them
  // (closed, or the TCP send failed); nothing is sent on tmBlueTooth.
  bool SendData(const std::uint8_t* bytes, std::size_t length, std::uint32_t expectedTotal);
  // Closes the channel of mode(), and any other one still open from an earlier mode, so that no
  // forgotten channel keeps the printer from the rest of the program.
  void Close();

  const QString& CommName() const { return commName_; }
  void SetCommName(const QString& name) { commName_ = name; }
  TBaudRate baudrate() const { return baudrate_; }
  void Setbaudrate(TBaudRate rate) { baudrate_ = rate; }
  const QString& ip() const { return ip_; }
  void Setip(const QString& address) { ip_ = address; }
  // Stored only: the network channel always uses kRawTcpPort.
  int port() const { return port_; }
  void Setport(int port) { port_ = port; }
  TMode mode() const { return mode_; }
  void Setmode(TMode mode) { mode_ = mode; }
  const QString& filename() const { return filename_; }
  void Setfilename(const QString& name) { filename_ = name; }

  TEventProgress OnProgress;

  // Collected so far, and the expected total of the running read-back.
  const std::vector<std::uint8_t>& Collected() const { return stream_; }
  std::uint32_t ExpectedTotal() const { return expected_; }
  // Why the last save of the collected bytes failed; empty when it succeeded (or none was due).
  // The file is saved before OnProgress reports the chunk that completed it, so the progress
  // handler can look here.
  const QString& SaveError() const { return saveError_; }

  // The owned transports (their own settings, e.g. where the USB printers are looked for).
  TComm& Comm() { return comm_; }
  TUSBComm& Usb() { return usb_; }
  platform::TcpClient& Tcp() { return tcp_; }

  // Tests: the TCP port actually used (kRawTcpPort unless set), so a test can use a free port.
  void SetRawTcpPortForTest(std::uint16_t port) { rawTcpPort_ = port; }

 private:
  void Collect(QObject* sender, const std::uint8_t* data, std::uint16_t length);
  void Save();
  void ConnectTcp();

  QString commName_;
  TBaudRate baudrate_ = tbr9600;
  QString ip_;
  int port_ = 0;
  TMode mode_ = tmRS232;
  QString filename_;
  std::uint16_t rawTcpPort_ = kRawTcpPort;
  // What the open serial port and TCP connection were opened for.
  QString serialOpenedAs_;
  QString tcpOpenedHost_;
  std::uint16_t tcpOpenedPort_ = 0;

  TComm comm_;
  platform::TcpClient tcp_;
  TUSBComm usb_;
  std::vector<std::uint8_t> stream_;
  std::uint32_t expected_ = 0;
  QString saveError_;
};
