#pragma once
// The client components: one byte-stream connection to a remote device over a Bluetooth serial
// link (RFCOMM), an infrared socket or a local COM port. TBthCustomClient holds the connection,
// its three transport settings objects and the reader thread; TBthClient publishes Read and
// Write; TBthSerialPortClient adds the serial-port-profile defaults, the automatic choice of the
// device's serial service and an AT-style command exchange.
//
// Everything runs on the GUI thread except the reader, which only posts to the client's window.
// Opens block the caller but keep the interface alive: they wait in the event loop.

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bluetooth/BthClientTransports.h"
#include "bluetooth/BthReadThread.h"

namespace platform {
class SerialPort;
}

class TBthCustomClient : public TBthBaseComponent {
 public:
  using TBthClientEvent = std::function<void(QObject* sender)>;

  explicit TBthCustomClient(QObject* owner = nullptr);
  // Clears OnDisconnect, closes, then frees the transports.
  ~TBthCustomClient() override;

  TBthBluetoothClientTransport& BluetoothTransport() { return bluetooth_; }
  const TBthBluetoothClientTransport& BluetoothTransport() const { return bluetooth_; }
  TBthCOMPortClientTransport& COMPortTransport() { return com_; }
  const TBthCOMPortClientTransport& COMPortTransport() const { return com_; }
  TBthIrDAClientTransport& IrDATransport() { return irda_; }
  const TBthIrDAClientTransport& IrDATransport() const { return irda_; }

  std::uint32_t ConnectTimeOut() const { return connectTimeOut_; }
  void SetConnectTimeOut(std::uint32_t ms);
  std::uint32_t ReadBuffer() const { return readBuffer_; }
  // 0 raises "Buffer size must be great then 0."; takes effect at the next open.
  void SetReadBuffer(std::uint32_t size);
  std::uint32_t ReadTimeOut() const { return readTimeOut_; }
  void SetReadTimeOut(std::uint32_t ms);
  TBthAPITransport Transport() const { return transport_; }
  void SetTransport(TBthAPITransport transport);
  std::uint32_t WriteBuffer() const { return writeBuffer_; }
  void SetWriteBuffer(std::uint32_t size);
  std::uint32_t WriteTimeOut() const { return writeTimeOut_; }
  void SetWriteTimeOut(std::uint32_t ms);
  bool IrDANineWire() const { return nineWire_; }

  TBthClientEvent OnData;
  TBthClientEvent OnDisconnect;

  bool Active() const { return active_; }
  void Open();
  // Nothing when not open; otherwise closes and fires OnDisconnect once.
  void Close();
  // The select-device wizard; its Finish sets the transport and opens the client.
  void ShowSelectDevice();
  // Bytes that have arrived and not been read.
  std::size_t Available() const;

  // "Client already connected." while open / "Client not connected." while closed.
  void CheckInactive() const;
  void CheckActive() const;

  // The RFCOMM channel to connect to: the cached one, the fixed Port, or the channel of the
  // device's first service of the transport's class (255 when there is none).
  std::uint8_t FindChannel();

 protected:
  virtual std::unique_ptr<TBthClientReadThread> GetReadThreadClass(const TBthClientReadThread::Link& link);
  virtual void DoData();
  virtual void DoClose();
  virtual void DoOpen();
  // size: in, the most bytes wanted; out, the count delivered. wait false: what is there, after
  // at most ReadTimeOut for the first bytes.
  virtual void Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait);
  virtual void Write(const std::vector<std::uint8_t>& data);
  // Whether FindChannel also matches the service name.
  virtual bool MatchServiceName() const { return false; }

  void HandleMessage(platform::PostedMessage& message) override;

 private:
  void OpenBluetooth();
  void OpenMicrosoft();
  void OpenBlueSoleil();
  void OpenWidComm();
  void OpenToshiba();
  void OpenIrDA();
  void OpenCOMPort();
  // Connects the socket (an event selected) and waits up to timeoutMs for the connect.
  void ConnectSocket(const void* address, std::int32_t length, std::uint32_t timeoutMs);
  void SetSocketOptions();
  void CloseSocket();
  // Opens the device path of a COM port a stack made.
  void OpenCOMHandle(const QString& path);
  void CloseCOMHandle();
  // Undoes what a Bluetooth open of the stack left.
  void CloseByStack(std::uint8_t stack);
  void StartReader();
  void DoRead(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait);
  void SocketWrite(const std::vector<std::uint8_t>& data);
  void COMWrite(const std::vector<std::uint8_t>& data);
  bool UsesSocket() const;

  TBthBluetoothClientTransport bluetooth_;
  bool toshibaConnected_ = false;
  TBthCOMPortClientTransport com_;
  std::uint32_t connectTimeOut_ = 20000;
  BTH_EVENT socketEvent_ = 0;
  std::unique_ptr<platform::SerialPort> comHandle_;
  TBthIrDAClientTransport irda_;
  bool nineWire_ = true;
  std::uint32_t readBuffer_ = 512;
  std::uint32_t readTimeOut_ = 30000;
  std::int64_t connection_ = -1;  // socket, stack port or connection handle
  bool failed_ = false;
  std::unique_ptr<TBthClientReadThread> readThread_;
  TBthAPITransport transport_ = atBluetooth;
  std::uint32_t writeBuffer_ = 512;
  std::uint32_t writeTimeOut_ = 30000;
  bool active_ = false;

  std::uint8_t openStack_ = 0;  // the radio's stack of an open Bluetooth link
  QByteArray toshibaPort_;      // "COMn" made by the Toshiba stack
  std::intptr_t session_ = 0;   // the open link whose reader's messages count
  // The Toshiba connect notice: the token of the wait and what came.
  std::intptr_t toshibaToken_ = 0;
  bool toshibaNotified_ = false;
  std::intptr_t toshibaNotice_ = 0;
};

class TBthClient : public TBthCustomClient {
 public:
  using TBthCustomClient::TBthCustomClient;
  void Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait = false) override;
  void Write(const std::vector<std::uint8_t>& data) override;
};

// The one client the program keeps: also the serial client of the link layer's interface, through
// which the framed link and the raw sender reach a Bluetooth printer.
class TBthSerialPortClient : public TBthClient, public BthSerialClient {
 public:
  explicit TBthSerialPortClient(QObject* owner = nullptr);

  bool AutoDetect() const { return autoDetect_; }
  void SetAutoDetect(bool on);
  // Sends the command (CR added unless it ends in CR or Ctrl-Z, then LF with addLF) and
  // collects the reply until it holds "\r\nOK\r\n", "ERROR" or "\r\n>", or a read brings
  // nothing.
  virtual void SendCommand(const QString& command, QString& reply, bool addLF);

  // BthSerialClient
  bool Active() const override { return TBthClient::Active(); }
  void Open() override { TBthClient::Open(); }
  void Close() override { TBthClient::Close(); }
  void ShowSelectDevice() override { TBthClient::ShowSelectDevice(); }
  std::uint32_t WriteBuffer() const override { return TBthClient::WriteBuffer(); }
  void SetWriteBuffer(std::uint32_t size) override { TBthClient::SetWriteBuffer(size); }
  std::uint32_t ReadBuffer() const override { return TBthClient::ReadBuffer(); }
  void SetReadBuffer(std::uint32_t size) override { TBthClient::SetReadBuffer(size); }
  std::uint32_t ReadTimeOut() const override { return TBthClient::ReadTimeOut(); }
  void SetReadTimeOut(std::uint32_t ms) override { TBthClient::SetReadTimeOut(ms); }
  void Write(const std::vector<std::uint8_t>& data) override { TBthClient::Write(data); }
  void Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait = false) override {
    TBthClient::Read(data, size, wait);
  }
  std::size_t Available() const override { return TBthClient::Available(); }

 protected:
  void DoOpen() override;
  bool MatchServiceName() const override { return autoDetect_; }

 private:
  bool autoDetect_ = true;
};

// The holder's client with the settings the holder gives it.
std::unique_ptr<TBthSerialPortClient> MakeBthSerialPortClient(const BthClientSettings& settings);

// Pairs with a device of the WidComm stack when it is not bonded yet, with the PIN that the
// authenticator's event or the PIN dialog gives; an empty PIN skips. Nothing when the
// authenticator is off. Raises "Unable pairing with device." when the stack refuses.
struct TBthAuthenticator {
  bool active = true;
  std::function<QString(const QString& addressText)> OnPIN;
};
void PairDevice(const TBthAuthenticator& authenticator, const QString& addressText);
