#pragma once
// The operation classes the main window's handlers call, with the small contexts they take in
// place of the whole window. The raw channel (MainRaw.cpp) and the printer's identity
// (MainTest.cpp) are declared here because the firmware update uses them too; the parameter
// transfers and the firmware update live in their own files.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/FramedSteps.h"

class QCheckBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class TComm;
class TUSBComm;
struct TMainState;

// The controls of the raw channel.
struct TRawControls {
  QPlainTextEdit* memo = nullptr;           // MemoSendData
  QCheckBox* hex = nullptr;                 // chkbSendDataHex
  QCheckBox* statusRequest = nullptr;       // chk1
  QPlainTextEdit* log = nullptr;            // Memo3
  QPlainTextEdit* factoryLog = nullptr;     // memoLog
  QLineEdit* reply = nullptr;               // edt1: the printer's text answer
  QLineEdit* indexLow = nullptr;            // edt2, edt3: the two index bytes
  QLineEdit* indexHigh = nullptr;
};

struct TRawContext {
  TRawControls controls;
  // The channel page at the time of a send.
  std::function<TChannelValues()> channel;
  // The serial port component and the window's handler of what it receives.
  TComm& cm1;
  std::function<void(QObject* sender, const std::uint8_t* buffer, std::uint16_t length)> cm1Receive;
  // The window's USB printer-class link.
  TUSBComm& usb;
  // A raw send runs (a click during its waits starts no second one).
  bool& sending;
  // Set when a USB or Bluetooth answer begins with 0x12 or 0x32.
  bool& statusReplyOk;
  // Owner of the short USB sender's own link.
  QObject* owner = nullptr;
};

// The raw ESC/POS channel: the send memo, the four senders with their pauses and reply waits, the
// four short-command senders, the receive handlers and the time-stamped log.
class TRawSender {
 public:
  explicit TRawSender(TRawContext context) : context_(std::move(context)) {}

  bool SendMemoData(QString* error);
  void ClearMemo();
  void ClearLog();
  void AddSendLine(const QString& text);
  void AppendLog(const QString& text);

  bool SendStream(const std::vector<std::uint8_t>& stream);
  bool SendStreamCom(const std::vector<std::uint8_t>& stream);
  bool SendStreamTcp(const std::vector<std::uint8_t>& stream);
  bool SendStreamUsb(const std::vector<std::uint8_t>& stream);
  bool SendStreamBluetooth(const std::vector<std::uint8_t>& stream);

  void SendCommandTcp(const std::uint8_t* bytes, std::size_t count);
  void SendCommandCom(const std::uint8_t* bytes, std::size_t count);
  void SendCommandUsb(const std::uint8_t* bytes, std::size_t count);
  void SendCommandBluetooth(const std::uint8_t* bytes, std::size_t count);
  // The short-command sender of the chosen channel; nothing without a channel.
  void SendShortCommand(const std::vector<std::uint8_t>& bytes);

  // The serial port set up for raw output from the channel page, its receive handler bound,
  // opened (ECommsError when it cannot be); and closed.
  void OpenSerialPort();
  void CloseSerialPort();

  void cm1ReceiveData(const std::uint8_t* buffer, std::uint16_t length);
  void usbCommTestReceiveData(const std::uint8_t* buffer, std::uint16_t length);
  bool BlueToothReceiveData();

 private:
  // The serial port set up for raw output from the channel page.
  void SetUpSerialPort(TComm& port);

  TRawContext context_;
};

// The controls of the identity operations.
struct TIdentityControls {
  QLineEdit* serial = nullptr;   // edt_MachineSerialNo
  QLineEdit* reply = nullptr;    // edt1
  QPlainTextEdit* memo = nullptr;  // MemoSendData
  QCheckBox* hex = nullptr;      // chkbSendDataHex
};

// The communication test (F2), the wake-up probe, the model read and write over the raw
// channel, and the machine serial check.
class TMachineIdentity {
 public:
  TMachineIdentity(TFramedContext framed, TRawSender raw, TMainState& state, TIdentityControls controls)
      : framed_(std::move(framed)), raw_(std::move(raw)), state_(state), controls_(controls) {}

  void CommunicationTest();
  void Probe();
  void ModelReadWrite();
  bool CheckMachineSerial(const QString& serial);

 private:
  TFramedContext framed_;
  TRawSender raw_;
  TMainState& state_;
  TIdentityControls controls_;
};
