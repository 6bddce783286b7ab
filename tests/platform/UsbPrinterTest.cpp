#include "platform/UsbPrinter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>

#include "tests/support/FakeUsbTree.h"
#include "tests/support/PtyPair.h"

namespace {

using platform::ListUsbPrinters;
using platform::OpenFirstUsbPrinter;
using platform::UsbPrinterInfo;
using platform::UsbPrinterPort;

QStringList Names(const std::vector<UsbPrinterInfo>& printers) {
  QStringList names;
  for (const auto& p : printers) names << p.name;
  return names;
}

TEST(UsbPrinters, ListedInNumericOrderOnlyWhenEntryAndNodeExist) {
  FakeUsbTree tree;
  ASSERT_TRUE(tree.Valid());
  PtyPair pty;
  ASSERT_FALSE(pty.DevicePath().isEmpty());
  for (int n : {10, 9, 0, 2, 11}) tree.AddPrinter(n, pty.DevicePath());
  tree.AddEntry("lp1");                            // entry without a node: unplugged
  tree.AddEntry("hiddev0", pty.DevicePath());            // another usbmisc class
  tree.AddEntry("lpx", pty.DevicePath());
  tree.AddEntry("lp7", pty.DevicePath(), "usb/printer7");  // node named by the entry's uevent
  tree.AddEntry("lp8", {}, "../x");                 // a name leaving the tree is not followed:
  tree.AddNode("usb/lp8", pty.DevicePath());              // the usual node is used
  tree.AddPlainNode("usb/lp5");                      // node without an entry

  const auto printers = ListUsbPrinters(tree.SysRoot(), tree.DevRoot());
  EXPECT_EQ(Names(printers), QStringList({"lp0", "lp2", "lp7", "lp8", "lp9", "lp10", "lp11"}));
  ASSERT_EQ(printers.size(), 7u);
  EXPECT_EQ(printers[0].path, tree.NodePath("usb/lp0"));
  EXPECT_EQ(printers[2].path, tree.NodePath("usb/printer7"));
  EXPECT_EQ(printers[3].path, tree.NodePath("usb/lp8"));
  EXPECT_EQ(printers[4].number, 9);

  // No folder: no printers, and nothing wrong. A folder that cannot be read says why.
  QString error = "stale";
  EXPECT_TRUE(ListUsbPrinters(tree.SysRoot() + "/missing", tree.DevRoot(), &error).empty());
  EXPECT_EQ(error, QString());
  EXPECT_TRUE(ListUsbPrinters(tree.SysRoot() + "/lp1/uevent", tree.DevRoot(), &error).empty());
  EXPECT_TRUE(error.contains("Not a directory")) << error.toStdString();
}

TEST(UsbPrinters, TheFirstThatOpensIsTakenAndOneInUseIsSkipped) {
  FakeUsbTree tree;
  PtyPair a, b, c;
  tree.AddPrinter(0, a.DevicePath());
  tree.AddPrinter(3, b.DevicePath());
  tree.AddPrinter(12, c.DevicePath());
  const auto printers = ListUsbPrinters(tree.SysRoot(), tree.DevRoot());
  ASSERT_EQ(printers.size(), 3u);

  // Another program holds lp0.
  const int other = ::open(QFile::encodeName(a.DevicePath()).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

  UsbPrinterPort first;
  QStringList skipped;
  ASSERT_TRUE(OpenFirstUsbPrinter(first, printers, &skipped));
  EXPECT_EQ(first.Path(), printers[1].path);
  ASSERT_EQ(skipped.size(), 1);
  EXPECT_TRUE(skipped[0].startsWith(printers[0].path)) << skipped[0].toStdString();
  EXPECT_TRUE(skipped[0].contains("in use")) << skipped[0].toStdString();

  // A second port of this program does not share lp3 either.
  UsbPrinterPort second;
  EXPECT_FALSE(second.Open(printers[1].path));
  EXPECT_TRUE(second.Busy());
  ASSERT_TRUE(OpenFirstUsbPrinter(second, printers));
  EXPECT_EQ(second.Path(), printers[2].path);

  // Nothing left: all three in use.
  UsbPrinterPort third;
  skipped.clear();
  EXPECT_FALSE(OpenFirstUsbPrinter(third, printers, &skipped));
  EXPECT_FALSE(third.IsOpen());
  EXPECT_EQ(skipped.size(), 3);

  // Closing releases the printer.
  first.Close();
  EXPECT_TRUE(third.Open(printers[1].path));
  ::close(other);
  EXPECT_TRUE(first.Open(printers[0].path));
}

TEST(UsbPrinters, ANodeThatIsNotADeviceOrIsMissingDoesNotOpen) {
  FakeUsbTree tree;
  tree.AddEntry("lp0");
  tree.AddPlainNode("usb/lp0");
  const auto printers = ListUsbPrinters(tree.SysRoot(), tree.DevRoot());
  ASSERT_EQ(printers.size(), 1u);
  UsbPrinterPort port;
  EXPECT_FALSE(port.Open(printers[0].path));
  EXPECT_FALSE(port.Busy());
  EXPECT_FALSE(port.ErrorString().isEmpty());
  EXPECT_FALSE(port.Open(tree.NodePath("usb/lp99")));
  EXPECT_EQ(port.ErrorString(), "No such file or directory");
}

TEST(UsbPrinters, OutputIsDoneOnlyOnceTheDeviceHasTakenItAll) {
  FakeUsbTree tree;
  PtyPair pty;
  tree.AddPrinter(0, pty.DevicePath());
  UsbPrinterPort port;
  ASSERT_TRUE(port.Open(tree.NodePath("usb/lp0")));
  EXPECT_TRUE(port.OutputDone());
  // Nobody reads the other end: fill the device until it takes no more. The pty moves bytes on
  // to the other end in the background, so a write refused now may fit a moment later: keep
  // writing until the device itself says it is full.
  std::vector<std::uint8_t> block(4096, 0x5A);
  std::size_t written = 0;
  bool full = false;
  for (int i = 0; i < 10000 && !full; ++i) {
    const ssize_t n = ::write(port.Fd(), block.data(), block.size());
    if (n > 0) written += static_cast<std::size_t>(n);
    else ASSERT_EQ(errno, EAGAIN);
    full = !port.OutputDone();
  }
  ASSERT_GT(written, 0u);
  EXPECT_TRUE(full);
  EXPECT_EQ(pty.Read(written).size(), written);
  EXPECT_TRUE(port.OutputDone());
}

TEST(UsbPrinters, RootsComeFromTheEnvironment) {
  const QString before = platform::UsbSysfsRoot();
  EXPECT_NE(before, "/sys/class/usbmisc") << "tests never look at the real printers";
  {
    FakeUsbTree tree;
    tree.UseForProgram();
    EXPECT_EQ(platform::UsbSysfsRoot(), tree.SysRoot());
    EXPECT_EQ(platform::DevRoot(), tree.DevRoot());
  }
  EXPECT_EQ(platform::UsbSysfsRoot(), before);
  // Without the variables, the system's folders. They come back at once, so no later test (nor a
  // repeat of this one) looks at the real devices.
  const QByteArray sysfs = qgetenv("TESSARO_USB_SYSFS");
  const QByteArray dev = qgetenv("TESSARO_DEV_ROOT");
  ::unsetenv("TESSARO_USB_SYSFS");
  ::unsetenv("TESSARO_DEV_ROOT");
  const QString systemSysfs = platform::UsbSysfsRoot();
  const QString systemDev = platform::DevRoot();
  qputenv("TESSARO_USB_SYSFS", sysfs);
  qputenv("TESSARO_DEV_ROOT", dev);
  EXPECT_EQ(systemSysfs, "/sys/class/usbmisc");
  EXPECT_EQ(systemDev, "/dev");
  EXPECT_EQ(platform::UsbSysfsRoot(), before);
}

}  // namespace
