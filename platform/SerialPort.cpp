#include "platform/SerialPort.h"

#include "platform/SerialLineBits.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

struct BaudEntry {
  std::uint32_t rate;
  speed_t code;
};

constexpr BaudEntry kBaudTable[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},
    {150, B150},       {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},     {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},     {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> BaudCode(std::uint32_t rate) {
  for (const auto& e : kBaudTable)
    if (e.rate == rate) return e.code;
  return std::nullopt;
}

// A device without modem lines answers the modem ioctls with one of these.
bool NoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

}  // namespace

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Fail(const QString& what, int err) {
  errorCode_ = err;
  error_ = err ? what + QStringLiteral(": ") + SystemErrorText(err) : what;
  return false;
}

bool SerialPort::Open(const QString& path) {
  Close();
  openError_ = SerialOpenError::None;
  error_.clear();
  const QByteArray native = path.toLocal8Bit();
  if (native.isEmpty()) {
    openError_ = SerialOpenError::CannotOpen;
    return Fail(QStringLiteral("No port name given"), 0);
  }
  // O_NONBLOCK: open never waits for carrier, and the threads sleep in poll() instead of read().
  const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    openError_ = SerialOpenError::CannotOpen;
    return Fail(path, errno);
  }
  struct stat st {};
  termios tio {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || ::tcgetattr(fd, &tio) != 0) {
    const int err = S_ISCHR(st.st_mode) ? errno : 0;
    ::close(fd);
    openError_ = SerialOpenError::NotSerial;
    return Fail(err ? path + QStringLiteral(" is not a terminal device (") + SystemErrorText(err) +
                          QStringLiteral(")")
                    : path + QStringLiteral(" is not a character device"),
                0);
  }
  // The lock holds for every process, also for root, which TIOCEXCL lets through.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    openError_ = SerialOpenError::CannotOpen;
    if (err == EWOULDBLOCK)
      return Fail(path + QStringLiteral(": ") + SystemErrorText(EBUSY) +
                      QStringLiteral(" (in use by another program)"),
                  0);
    return Fail(path, err);
  }
  ::ioctl(fd, TIOCEXCL);  // further opens fail with EBUSY; not every device knows it

  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK | IGNBRK | BRKINT);
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    const int err = errno;
    ::close(fd);
    openError_ = SerialOpenError::Settings;
    return Fail(path, err);
  }
  ::tcflush(fd, TCIOFLUSH);
  // Unix98 pseudo-terminal slaves have the majors 136 to 143.
  pseudo_ = major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
  fd_ = fd;
  path_ = path;
  return true;
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  // The exclusive mode belongs to the device, not to this descriptor: while another program
  // still has the device open it would outlive the close and lock everyone out.
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // also releases the flock
  fd_ = -1;
}

bool SerialPort::IsBaudRateSupported(std::uint32_t baudRate) { return BaudCode(baudRate).has_value(); }

std::optional<QString> SetLineBits(const SerialSettings& s, termios& tio) {
  const auto code = BaudCode(s.baudRate);
  if (!code) return QStringLiteral("Baud rate %1 is not supported by this system").arg(s.baudRate);
  if (s.dataBits < 5 || s.dataBits > 8)
    return QStringLiteral("%1 data bits are not possible").arg(s.dataBits);
  if (s.stopBits == SerialStopBits::OnePointFive && s.dataBits != 5)
    return QStringLiteral("1.5 stop bits are only possible with 5 data bits");

  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag |= kSizes[s.dataBits - 5];
  switch (s.parity) {
    case SerialParity::None: break;
    case SerialParity::Odd: tio.c_cflag |= PARENB | PARODD; break;
    case SerialParity::Even: tio.c_cflag |= PARENB; break;
    case SerialParity::Mark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SerialParity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
  }
  // With 5 data bits the UART sends 1.5 stop bits for CSTOPB.
  if (s.stopBits != SerialStopBits::One) tio.c_cflag |= CSTOPB;
  if (s.rtsCtsFlow) tio.c_cflag |= CRTSCTS;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (s.xonXoffOutput) tio.c_iflag |= IXON;
  if (s.xonXoffInput) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = s.xonChar;
  tio.c_cc[VSTOP] = s.xoffChar;
  cfsetispeed(&tio, *code);
  cfsetospeed(&tio, *code);
  return std::nullopt;
}

bool SerialPort::Apply(const SerialSettings& s) {
  if (fd_ < 0) return Fail(QStringLiteral("The port is not open"), 0);
  termios tio {};
  if (::tcgetattr(fd_, &tio) != 0) return Fail(path_, errno);
  const termios previous = tio;
  if (const auto reason = SetLineBits(s, tio)) return Fail(*reason, 0);

  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
    const int err = errno;
    ::tcsetattr(fd_, TCSANOW, &previous);
    return Fail(path_, err);
  }
  // tcsetattr succeeds when any part was taken; check that the driver took all of it. A
  // pseudo-terminal always keeps 8 bits without parity, which is all it can carry.
  termios check {};
  tcflag_t lineBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
  if (pseudo_) lineBits &= ~(CSIZE | PARENB);
  if (::tcgetattr(fd_, &check) != 0) return Fail(path_, errno);
  if ((check.c_cflag & lineBits) != (tio.c_cflag & lineBits) ||
      cfgetospeed(&check) != cfgetospeed(&tio) ||
      (check.c_iflag & (IXON | IXOFF)) != (tio.c_iflag & (IXON | IXOFF))) {
    ::tcsetattr(fd_, TCSANOW, &previous);
    return Fail(path_ + QStringLiteral(": the driver does not accept these line settings"), 0);
  }
  if (!SetDtr(s.dtr)) return false;
  if (!s.rtsCtsFlow && !SetRts(s.rts)) return false;
  return true;
}

bool SerialPort::SetModemBit(int bit, bool on) {
  if (fd_ < 0) return Fail(QStringLiteral("The port is not open"), 0);
  if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0) return true;
  const int err = errno;
  if (NoModemLines(err)) return true;
  return Fail(path_, err);
}

bool SerialPort::SetDtr(bool on) { return SetModemBit(TIOCM_DTR, on); }
bool SerialPort::SetRts(bool on) { return SetModemBit(TIOCM_RTS, on); }

std::optional<int> SerialPort::ModemLines() const {
  int bits = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &bits) != 0) return std::nullopt;
  int lines = 0;
  if (bits & TIOCM_CD) lines |= kModemLineCarrier;
  if (bits & TIOCM_RI) lines |= kModemLineRing;
  if (bits & TIOCM_DSR) lines |= kModemLineDsr;
  if (bits & TIOCM_CTS) lines |= kModemLineCts;
  if (bits & TIOCM_DTR) lines |= kModemLineDtr;
  if (bits & TIOCM_RTS) lines |= kModemLineRts;
  return lines;
}

std::optional<SerialCounters> SerialPort::Counters() const {
  serial_icounter_struct ic {};
  if (fd_ < 0 || ::ioctl(fd_, TIOCGICOUNT, &ic) != 0) return std::nullopt;
  SerialCounters c;
  c.frame = static_cast<std::uint32_t>(ic.frame);
  c.overrun = static_cast<std::uint32_t>(ic.overrun);
  c.parity = static_cast<std::uint32_t>(ic.parity);
  c.brk = static_cast<std::uint32_t>(ic.brk);
  c.bufOverrun = static_cast<std::uint32_t>(ic.buf_overrun);
  c.dcd = static_cast<std::uint32_t>(ic.dcd);
  c.rng = static_cast<std::uint32_t>(ic.rng);
  return c;
}

std::optional<int> SerialPort::OutputPending() const {
  int pending = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &pending) != 0) return std::nullopt;
  return pending;
}

void SerialPort::FlushInput() {
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

void SerialPort::FlushOutput() {
  if (fd_ >= 0) ::tcflush(fd_, TCOFLUSH);
}

}  // namespace platform
