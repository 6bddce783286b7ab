#pragma once
// USB printer-class devices (the kernel's usblp driver): the printers present, read from sysfs
// (/sys/class/usbmisc, entries lp0, lp1, ...) in numeric order (lp10 after lp9), and a device
// opened by path for exclusive read and write. Every failure keeps the operating system's own text.

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

struct UsbPrinterInfo {
  QString name;     // "lp0"
  int number = 0;   // 0
  QString path;     // "/dev/usb/lp0"
};

// The printers whose sysfs entry and device node both exist, lowest number first. The node is
// the one the entry's uevent names (DEVNAME), else devRoot/usb/<name>. sysRoot and devRoot let
// tests point at a fake tree. A missing sysfs folder means no printers; a folder that exists
// but cannot be read gives no printers and sets *error (when given) to the reason.
std::vector<UsbPrinterInfo> ListUsbPrinters(const QString& sysRoot = QStringLiteral("/sys/class/usbmisc"),
                                            const QString& devRoot = QStringLiteral("/dev"),
                                            QString* error = nullptr);

// The roots the program uses: TESSARO_USB_SYSFS and TESSARO_DEV_ROOT in the environment, else
// the system's ("/sys/class/usbmisc" and "/dev").
QString UsbSysfsRoot();
QString DevRoot();

class UsbPrinterPort {
 public:
  UsbPrinterPort() = default;
  ~UsbPrinterPort();
  UsbPrinterPort(const UsbPrinterPort&) = delete;
  UsbPrinterPort& operator=(const UsbPrinterPort&) = delete;

  // Opens path for read and write (non-blocking descriptor, never the controlling terminal) and
  // takes an exclusive lock on it, so that no other program, and no other port object of this
  // one, uses the printer at the same time. False with ErrorString() when it cannot; Busy() then
  // tells that someone else holds the device.
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const QString& Path() const { return path_; }
  bool Busy() const { return busy_; }
  const QString& ErrorString() const { return error_; }

  // Discard what is queued in the driver in one direction. Only terminal devices keep such
  // queues; for a printer-class device these do nothing.
  void FlushInput();
  void FlushOutput();
  // True when the device can take more output now: for a printer-class device, its last write
  // has been sent to the printer. Never blocks.
  bool OutputDone() const;
  // Software flow control on output, for a device that has line settings (a terminal): true
  // when applied, false when the device has none (nothing changes then).
  bool SetXonXoffOutput(bool on);

 private:
  int fd_ = -1;
  QString path_;
  QString error_;
  bool busy_ = false;
};

// Tries the printers in order and keeps the first that opens; each one skipped adds
// "<path>: <reason>" to skipped. False when none opened (the port stays closed).
bool OpenFirstUsbPrinter(UsbPrinterPort& port, const std::vector<UsbPrinterInfo>& printers,
                         QStringList* skipped = nullptr);

}  // namespace platform
