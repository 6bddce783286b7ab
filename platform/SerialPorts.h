#pragma once
// The serial ports present on the system, read from sysfs (/sys/class/tty): every tty backed by a
// device (built-in UARTs, USB adapters, USB modems, ...) and the Bluetooth RFCOMM ttys, without
// virtual terminals, pseudo-terminals and legacy UART slots that hold no port. The list is
// sorted by name with numbers in numeric order (ttyS2 before ttyS10), so it does not depend on
// the order in which the directory happens to be read.

#include <QString>
#include <vector>

namespace platform {

struct SerialPortInfo {
  QString name;    // "ttyUSB0"
  QString path;    // "/dev/ttyUSB0"
  QString driver;  // "ftdi_sio", "serial8250", ... (empty when unknown)
};

// sysRoot and devRoot let tests point at a fake tree.
std::vector<SerialPortInfo> ListSerialPorts(const QString& sysRoot = QStringLiteral("/sys/class/tty"),
                                            const QString& devRoot = QStringLiteral("/dev"));

// The device path of a port name: absolute paths stay as they are, a bare name is looked up under
// the device root ("ttyUSB0" -> "/dev/ttyUSB0"), and the Windows names "COM1", "COM2", ... name
// the built-in ports ttyS0, ttyS1, ... there. Relative paths with folders are not port names:
// empty result. An empty devRoot is the program's device root (platform::DevRoot(): /dev, or
// TESSARO_DEV_ROOT, which tests point at a folder without devices).
QString SerialDevicePath(const QString& name, const QString& devRoot = QString());

// Orders port names as the list does.
bool SerialPortNameLess(const QString& a, const QString& b);

}  // namespace platform
