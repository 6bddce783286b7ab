// Common main of every test executable: one QApplication on the offscreen platform, so that
// widgets, timers and the event loop are available to every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TESSARO_LOOPBACK_ONLY", "1", 1);
  // No test reaches a real USB printer: unless a test points them at a fake tree, the printer
  // roots name a folder that does not exist.
  ::setenv("TESSARO_USB_SYSFS", "/nonexistent/tessaro-test/usbmisc", 1);
  ::setenv("TESSARO_DEV_ROOT", "/nonexistent/tessaro-test/dev", 1);
  // Nor the system's Bluetooth service: a test that wants one starts a mock on a bus of its own.
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tessaro-test/system_bus", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
