#include "platform/UsbPrinter.h"

#include "platform/SystemError.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QString EnvOr(const char* name, const QString& fallback) {
  const QByteArray value = qgetenv(name);
  return value.isEmpty() ? fallback : QString::fromLocal8Bit(value);
}

// DEVNAME=... of a sysfs entry's uevent file; empty when there is none.
QString DevNameOf(const QString& entryDir) {
  QFile uevent(entryDir + QStringLiteral("/uevent"));
  if (!uevent.open(QIODevice::ReadOnly)) return {};
  const QList<QByteArray> lines = uevent.readAll().split('\n');
  for (const QByteArray& line : lines) {
    if (line.startsWith("DEVNAME=")) return QString::fromLocal8Bit(line.mid(8)).trimmed();
  }
  return {};
}

}  // namespace

QString UsbSysfsRoot() { return EnvOr("TESSARO_USB_SYSFS", QStringLiteral("/sys/class/usbmisc")); }
QString DevRoot() { return EnvOr("TESSARO_DEV_ROOT", QStringLiteral("/dev")); }

std::vector<UsbPrinterInfo> ListUsbPrinters(const QString& sysRoot, const QString& devRoot,
                                            QString* error) {
  static const QRegularExpression kName(QStringLiteral("^lp([0-9]{1,6})$"));
  std::vector<UsbPrinterInfo> printers;
  if (error) error->clear();
  QStringList entries;
  DIR* dir = ::opendir(QFile::encodeName(sysRoot).constData());
  if (!dir) {
    const int err = errno;
    // No such folder: the kernel has no such device at the moment.
    if (err != ENOENT && error) *error = sysRoot + QStringLiteral(": ") + SystemErrorText(err);
    return printers;
  }
  while (const dirent* entry = ::readdir(dir)) entries << QFile::decodeName(entry->d_name);
  ::closedir(dir);
  for (const QString& name : entries) {
    const QRegularExpressionMatch m = kName.match(name);
    if (!m.hasMatch()) continue;  // other usbmisc devices (hiddev, ...)
    const QString entryDir = sysRoot + QLatin1Char('/') + name;
    QString devName = DevNameOf(entryDir);
    // A node name from the kernel never leaves /dev.
    if (devName.isEmpty() || devName.startsWith(QLatin1Char('/')) || devName.contains(QStringLiteral("..")))
      devName = QStringLiteral("usb/") + name;
    UsbPrinterInfo info;
    info.name = name;
    info.number = m.captured(1).toInt();
    info.path = devRoot + QLatin1Char('/') + devName;
    if (!QFileInfo::exists(info.path)) continue;  // the entry without its node: not usable
    printers.push_back(std::move(info));
  }
  std::sort(printers.begin(), printers.end(),
            [](const UsbPrinterInfo& a, const UsbPrinterInfo& b) { return a.number < b.number; });
  return printers;
}

UsbPrinterPort::~UsbPrinterPort() { Close(); }

bool UsbPrinterPort::Open(const QString& path) {
  Close();
  busy_ = false;
  error_.clear();
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    busy_ = err == EBUSY;  // the printer driver allows one user at a time
    error_ = SystemErrorText(err);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    error_ = QStringLiteral("not a character device");
    ::close(fd);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    busy_ = err == EWOULDBLOCK;
    error_ = busy_ ? QStringLiteral("in use by another program") : SystemErrorText(err);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void UsbPrinterPort::Close() {
  if (fd_ < 0) return;
  ::close(fd_);  // also drops the lock
  fd_ = -1;
  path_.clear();
}

void UsbPrinterPort::FlushInput() {
  if (fd_ >= 0 && ::isatty(fd_)) ::tcflush(fd_, TCIFLUSH);
}

void UsbPrinterPort::FlushOutput() {
  if (fd_ >= 0 && ::isatty(fd_)) ::tcflush(fd_, TCOFLUSH);
}

bool UsbPrinterPort::OutputDone() const {
  if (fd_ < 0) return true;
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) < 0) return true;  // cannot tell: do not hold anything up
  // A device that failed or went away will never drain; the write error reports that.
  return (p.revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) != 0;
}

bool UsbPrinterPort::SetXonXoffOutput(bool on) {
  if (fd_ < 0) return false;
  termios tio {};
  if (::tcgetattr(fd_, &tio) != 0) return false;
  if (on)
    tio.c_iflag |= IXON;
  else
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON);
  return ::tcsetattr(fd_, TCSANOW, &tio) == 0;
}

bool OpenFirstUsbPrinter(UsbPrinterPort& port, const std::vector<UsbPrinterInfo>& printers,
                         QStringList* skipped) {
  for (const UsbPrinterInfo& printer : printers) {
    if (port.Open(printer.path)) return true;
    if (skipped) skipped->append(printer.path + QStringLiteral(": ") + port.ErrorString());
  }
  return false;
}

}  // namespace platform
