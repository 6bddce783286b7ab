#pragma once
// TUSBComm: the first present USB printer-class printer (the kernel's usblp devices, found through
// sysfs), opened for exclusive use, with the same reader and writer threads as the serial port
// component (FdPortThreads). Received bytes and the report that the send queue ran empty arrive
// as events on the GUI thread through the component's message window. There are no line
// settings and no line events.

#include "platform/FdPortThreads.h"
#include "link/FramedTransport.h"
#include "link/SerialComm.h"
#include "platform/MessageWindow.h"
#include "platform/UsbPrinter.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class TUSBComm : public QObject {
 public:
  // The component's error texts (raised as ECommsError).
  static inline const QString kErrDeviceSet = QStringLiteral("Failed to open handle to HID device set.");
  static inline const QString kErrNoDevice = QStringLiteral("Error open USB device");
  static inline const QString kErrEvent = QStringLiteral("Unable to create event");

  explicit TUSBComm(QObject* owner = nullptr);
  ~TUSBComm() override;

  // Opens the first listed printer that can be had for exclusive use (one that another program
  // holds is skipped); nothing when already open. Throws ECommsError and stays closed on failure:
  // "Error open USB device" when no printer opens (Detail() tells what was tried), "Failed to
  // open handle to HID device set." when the list of printers cannot be read.
  void Open();
  // Stops both threads and closes the device; nothing when closed.
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }
  // The device node in use (empty while closed).
  QString DevicePath() const { return port_.Path(); }

  // Queues a copy of the bytes for the writer and clears the send-empty flag. False when closed
  // or for size 0.
  bool WriteData(const std::uint8_t* buffer, std::size_t size);
  // True while nothing handed to WriteData is waiting to be written.
  bool SendEmpty() const { return threads_.SendEmpty(); }
  // Blocks the device refused since the port opened.
  unsigned WriteFailures() const { return threads_.WriteFailures(); }

  // Stored only; they take no part in choosing the device.
  std::uint16_t VendorID() const { return vendorId_; }
  void SetVendorID(std::uint16_t v) { vendorId_ = v; }
  std::uint16_t ProductID() const { return productId_; }
  void SetProductID(std::uint16_t v) { productId_ = v; }
  bool IncludePrefZero() const { return includePrefZero_; }
  void SetIncludePrefZero(bool v) { includePrefZero_ = v; }

  // Software flow control on output. Stores a changed value and, while open, applies it to a
  // device that has line settings; a printer-class device has none and is left as it is.
  bool Outx_XonXoffFlow() const { return outxXonXoffFlow_; }
  void SetOutx_XonXoffFlow(bool on);

  // Where the printers are looked for: the sysfs usbmisc folder and the /dev root. Default:
  // platform::UsbSysfsRoot() and platform::DevRoot() at construction.
  const QString& SysfsRoot() const { return sysfsRoot_; }
  void SetSysfsRoot(const QString& root) { sysfsRoot_ = root; }
  const QString& DevRoot() const { return devRoot_; }
  void SetDevRoot(const QString& root) { devRoot_ = root; }

  TReceiveDataEvent OnReceiveData;
  TReceiveErrorEvent OnReceiveError;
  TNotifyEvent OnSendDataEmpty;

 private:
  void HandleMessage(platform::PostedMessage& message);

  std::uint16_t vendorId_ = 0;
  std::uint16_t productId_ = 0;
  bool includePrefZero_ = false;
  bool outxXonXoffFlow_ = false;
  QString sysfsRoot_;
  QString devRoot_;

  platform::UsbPrinterPort port_;
  platform::MessageWindow window_;
  platform::FdPortThreads threads_;
};

// The framed link's USB channel, carried by a TUSBComm of its own.
std::unique_ptr<TUsbChannel> MakeUsbFramedChannel();
