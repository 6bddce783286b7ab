// The termios form of line settings, and the port list read from a fake sysfs tree.
#include "platform/SerialLineBits.h"
#include "platform/SerialPort.h"
#include "platform/SerialPorts.h"
#include "platform/UsbPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using platform::SerialParity;
using platform::SerialSettings;
using platform::SerialStopBits;

TEST(SerialLineBits, SettingsBecomeTheirTermiosBits) {
  struct Case {
    const char* what;
    std::function<void(SerialSettings&)> set;
    speed_t speed;
    tcflag_t cflag;  // of CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS
    tcflag_t iflag;  // of IXON | IXOFF
  };
  const Case cases[] = {
      {"9600 8N1", [](SerialSettings&) {}, B9600, CS8, 0},
      {"1200 7E1", [](SerialSettings& s) {
         s.baudRate = 1200;
         s.dataBits = 7;
         s.parity = SerialParity::Even;
       },
       B1200, CS7 | PARENB, 0},
      {"2400 7O2", [](SerialSettings& s) {
         s.baudRate = 2400;
         s.dataBits = 7;
         s.parity = SerialParity::Odd;
         s.stopBits = SerialStopBits::Two;
       },
       B2400, CS7 | PARENB | PARODD | CSTOPB, 0},
      {"6 bits mark", [](SerialSettings& s) {
         s.dataBits = 6;
         s.parity = SerialParity::Mark;
       },
       B9600, CS6 | PARENB | PARODD | CMSPAR, 0},
      {"5 bits space 1.5 stop", [](SerialSettings& s) {
         s.dataBits = 5;
         s.parity = SerialParity::Space;
         s.stopBits = SerialStopBits::OnePointFive;
       },
       B9600, CS5 | PARENB | CMSPAR | CSTOPB, 0},
      {"460800 RTS/CTS", [](SerialSettings& s) {
         s.baudRate = 460800;
         s.rtsCtsFlow = true;
       },
       B460800, CS8 | CRTSCTS, 0},
      {"XON/XOFF out only", [](SerialSettings& s) { s.xonXoffOutput = true; }, B9600, CS8, IXON},
      {"XON/XOFF both", [](SerialSettings& s) {
         s.xonXoffOutput = true;
         s.xonXoffInput = true;
       },
       B9600, CS8, IXON | IXOFF},
  };
  const tcflag_t kLine = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SerialSettings s;
    c.set(s);
    termios tio {};
    cfmakeraw(&tio);
    tio.c_cflag |= CSTOPB | PARENB | CRTSCTS;  // left over from earlier settings
    tio.c_iflag |= IXON | IXANY;
    ASSERT_FALSE(platform::SetLineBits(s, tio).has_value());
    EXPECT_EQ(cfgetospeed(&tio), c.speed);
    EXPECT_EQ(cfgetispeed(&tio), c.speed);
    EXPECT_EQ(tio.c_cflag & kLine, c.cflag);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY), c.iflag);
  }

  SerialSettings s;
  s.xonChar = 0x21;
  s.xoffChar = 0x23;
  termios tio {};
  ASSERT_FALSE(platform::SetLineBits(s, tio).has_value());
  EXPECT_EQ(tio.c_cc[VSTART], 0x21);
  EXPECT_EQ(tio.c_cc[VSTOP], 0x23);
}

TEST(SerialLineBits, ImpossibleSettingsAreRefusedWithAReason) {
  const std::function<void(SerialSettings&)> cases[] = {
      [](SerialSettings& s) { s.baudRate = 14400; },
      [](SerialSettings& s) { s.baudRate = 0; },
      [](SerialSettings& s) { s.dataBits = 9; },
      [](SerialSettings& s) { s.dataBits = 4; },
      [](SerialSettings& s) { s.stopBits = SerialStopBits::OnePointFive; },  // with 8 bits
  };
  for (const auto& set : cases) {
    SerialSettings s;
    set(s);
    termios tio {};
    const auto reason = platform::SetLineBits(s, tio);
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
  }
  for (std::uint32_t rate : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u, 460800u})
    EXPECT_TRUE(platform::SerialPort::IsBaudRateSupported(rate)) << rate;
}

// A fake /sys/class/tty: one folder per tty, "device" and "device/driver" where a real tty has
// them, "type" for UART slots.
class FakeTtyTree {
 public:
  FakeTtyTree() { EXPECT_TRUE(dir_.isValid()); }
  QString Root() const { return dir_.path(); }
  // driver empty: no device behind it (virtual). type < 0: no type file.
  void Add(const QString& name, const QString& driver, int type = -1) {
    QDir root(dir_.path());
    ASSERT_TRUE(root.mkpath(name));
    if (!driver.isEmpty()) {
      ASSERT_TRUE(root.mkpath(QStringLiteral("drivers/") + driver));
      ASSERT_TRUE(root.mkpath(name + QStringLiteral("/device")));
      const QString target = dir_.path() + QStringLiteral("/drivers/") + driver;
      const QString link = dir_.path() + QLatin1Char('/') + name + QStringLiteral("/device/driver");
      ASSERT_EQ(::symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    }
    if (type >= 0) {
      QFile f(dir_.path() + QLatin1Char('/') + name + QStringLiteral("/type"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray::number(type) + "\n");
    }
  }

 private:
  QTemporaryDir dir_;
};

TEST(SerialPortList, ListsRealPortsInNaturalOrderAndLeavesOutVirtualAndAbsentOnes) {
  FakeTtyTree tree;
  tree.Add(QStringLiteral("ttyUSB10"), QStringLiteral("ftdi_sio"));
  tree.Add(QStringLiteral("ttyS1"), QStringLiteral("serial8250"), 0);   // empty UART slot
  tree.Add(QStringLiteral("ttyS0"), QStringLiteral("serial8250"), 4);   // a 16550A
  tree.Add(QStringLiteral("ttyS10"), QStringLiteral("serial8250"), 4);
  tree.Add(QStringLiteral("ttyS2"), QStringLiteral("serial8250"), 4);
  tree.Add(QStringLiteral("ttyUSB2"), QStringLiteral("ch341-uart"));
  tree.Add(QStringLiteral("ttyACM0"), QStringLiteral("cdc_acm"));
  tree.Add(QStringLiteral("rfcomm0"), QString());  // no device while the link is down
  tree.Add(QStringLiteral("tty"), QString());
  tree.Add(QStringLiteral("tty0"), QString());
  tree.Add(QStringLiteral("tty12"), QStringLiteral("vt"));  // virtual terminals may have a device
  tree.Add(QStringLiteral("console"), QString());
  tree.Add(QStringLiteral("ptmx"), QString());
  tree.Add(QStringLiteral("ttyp0"), QString());
  tree.Add(QStringLiteral("ttyprintk"), QString());

  const auto ports = platform::ListSerialPorts(tree.Root(), QStringLiteral("/fake/dev"));
  QStringList names, paths, drivers;
  for (const auto& p : ports) {
    names << p.name;
    paths << p.path;
    drivers << p.driver;
  }
  EXPECT_EQ(names, QStringList({"rfcomm0", "ttyACM0", "ttyS0", "ttyS2", "ttyS10", "ttyUSB2",
                                "ttyUSB10"}));
  EXPECT_EQ(paths.at(2), QStringLiteral("/fake/dev/ttyS0"));
  EXPECT_EQ(drivers, QStringList({"", "cdc_acm", "serial8250", "serial8250", "serial8250",
                                  "ch341-uart", "ftdi_sio"}));

  // The same tree always gives the same list, and a missing tree gives none.
  const auto again = platform::ListSerialPorts(tree.Root(), QStringLiteral("/fake/dev"));
  ASSERT_EQ(again.size(), ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(again[i].name, ports[i].name);
  EXPECT_TRUE(platform::ListSerialPorts(tree.Root() + QStringLiteral("/none")).empty());
}

TEST(SerialPortList, PortNamesBecomeDevicePaths) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"ttyUSB0", "/dev/ttyUSB0"}, {" ttyACM1 ", "/dev/ttyACM1"},
      {"COM1", "/dev/ttyS0"},           {"com2", "/dev/ttyS1"},      {"COM12", "/dev/ttyS11"},
      {"COM0", "/dev/COM0"},            {"", ""},                    {"../etc/passwd", ""},
      {"sub/ttyS0", ""},                {"..", ""},                  {".", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::SerialDevicePath(QString::fromUtf8(c.name), QStringLiteral("/dev")),
              QString::fromUtf8(c.path))
        << c.name;
  // Without a root the program's device root is used; tests point it away from real devices.
  EXPECT_EQ(platform::SerialDevicePath(QStringLiteral("COM1")),
            platform::DevRoot() + QStringLiteral("/ttyS0"));
  EXPECT_NE(platform::DevRoot(), QStringLiteral("/dev"));
}

}  // namespace
