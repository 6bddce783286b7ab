#pragma once
// The channels through which the framed link (TVornMBusComm) reaches a printer on the serial, USB
// and Bluetooth lines. Transports only move bytes; TVornMBusComm alone knows frames,
// acknowledgements and retries.
//
// - TSerialChannel: what the framed link needs of the serial and modem link (TMdmLnk).
// - TUsbChannel: what it needs of the USB printer-class link (TUSBComm).
// The Bluetooth channel is the holder form's one client (BthSerialClient in link/BthClient.h); the
// framed link borrows it and never opens or closes it.
//
// Every callback runs on the GUI thread. Until a real channel is plugged in, the framed link uses
// stand-ins that fail to open with a clear error (EChannelUnavailable).

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

// Channel of the framed link and of the raw read-back channel.
enum TMode { tmRS232 = 0, tmTCPIP = 1, tmUSB = 2, tmBlueTooth = 3 };

// Baud rate index of the serial link.
enum TBaudRate {
  tbr1200 = 0,
  tbr2400,
  tbr4800,
  tbr9600,
  tbr19200,
  tbr38400,
  tbr57600,
  tbr115200,
  tbr460800
};

// Bits per second of a baud rate index (1200 ... 460800); 9600 for an index out of range.
int BaudRateBitsPerSecond(TBaudRate rate);

// Raised by a channel that this build or this machine does not provide.
class EChannelUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The serial (and modem) link as the framed link uses it.
class TSerialChannel {
 public:
  virtual ~TSerialChannel() = default;

  virtual void SetCommName(const QString& name) = 0;
  virtual QString CommName() const = 0;
  virtual void SetBaudRate(TBaudRate rate) = 0;  // applied to an open port at once
  virtual TBaudRate BaudRate() const = 0;
  virtual void SetPhoneNumber(const QString& number) = 0;
  virtual void SetIsModem(bool isModem) = 0;
  virtual bool IsModem() const = 0;
  virtual void SetFlgCreateThd(bool on) = 0;   // start the processing thread at open
  virtual void SetWaitForCall(bool on) = 0;    // modem answers calls
  // Writes the options file ("Option.ini" in the program folder); windowHandle is stored as is.
  virtual void WriteOptions(std::intptr_t windowHandle) = 0;
  // Opens (true) or closes (false) the port. Opening throws on failure (ECommsError or
  // EChannelUnavailable) and leaves the port closed.
  virtual void Open(bool open) = 0;
  // Sends one block; the previous block drains first. Dropped silently while the port is closed.
  virtual void SendData(const std::uint8_t* data, std::size_t length) = 0;
  // Queues a modem operation by name ("INITIAL", "DIALING", "HANGUP", "RESET", "VIEW", "SOFTRET").
  virtual bool ModemRequest(const QString& name) = 0;
  // Ends a SendData that is waiting for the previous block to drain; its block is not sent.
  virtual void CancelSend() {}
  // Received bytes are read from the GUI thread's event loop (from the next Open): for a caller
  // that only waits for answers to what it sent. A channel without a choice ignores it.
  virtual void SetReceiveInEventLoop(bool) {}

  // Received bytes handed on to the owner.
  std::function<void(const std::uint8_t* data, std::size_t length)> OnReceiveNewData;
  // The last block sent has left the output queue.
  std::function<void()> OnSendBufEmpty;
  // The modem answered (forwarded by the framed link as OnMdmAnswerOK).
  std::function<void()> OnAnswerOK;
};

// The USB printer-class link as the framed link uses it.
class TUsbChannel {
 public:
  virtual ~TUsbChannel() = default;

  // Opens the first present printer; throws (ECommsError "Error open USB device", or
  // EChannelUnavailable) and stays closed on failure. Nothing when already open.
  virtual void Open() = 0;
  virtual void Close() = 0;
  // Queues bytes for the writer; false when closed or for size 0.
  virtual bool WriteData(const std::uint8_t* data, std::size_t length) = 0;

  std::function<void(const std::uint8_t* data, std::size_t length)> OnReceiveData;
  std::function<void()> OnSendDataEmpty;
};

// How a TVornMBusComm gets its own serial and USB channel objects.
struct TFramedChannels {
  std::function<std::unique_ptr<TSerialChannel>()> makeSerial;
  std::function<std::unique_ptr<TUsbChannel>()> makeUsb;
  // Local port of the UDP socket (0 = any free port, which tests use).
  int udpLocalPort = 5001;
};

// The channels a TVornMBusComm is built with by default (FramedTransport.cpp). The environment
// variable TESSARO_UDP_LOCAL_PORT, when set, gives the UDP socket's local port instead of 5001.
TFramedChannels DefaultFramedChannels();

// Stand-ins used until a real channel exists: opening throws EChannelUnavailable.
std::unique_ptr<TSerialChannel> MakeUnavailableSerialChannel();
std::unique_ptr<TUsbChannel> MakeUnavailableUsbChannel();
