#pragma once
// A fake sysfs usbmisc folder and /dev tree in a temporary folder, for the USB printer-class
// link: each printer is an entry lp<N> in the sysfs folder and a node <dev>/usb/lp<N> that is a
// symbolic link to a stand-in device (in tests, the device end of a pty).

#include <QString>
#include <QTemporaryDir>

class FakeUsbTree {
 public:
  FakeUsbTree();
  bool Valid() const { return dir_.isValid(); }

  QString SysRoot() const { return dir_.path() + QStringLiteral("/sys/class/usbmisc"); }
  QString DevRoot() const { return dir_.path() + QStringLiteral("/dev"); }
  QString NodePath(const QString& devName) const { return DevRoot() + QLatin1Char('/') + devName; }

  // An entry "name" (lp3, hiddev0, ...) in the sysfs folder. With devName it carries a uevent
  // naming that node ("usb/lp3"); with target a node devRoot/<devName or usb/name> links to it.
  // Names are taken as they are: a test never passes one that leaves the temporary folder.
  void AddEntry(const QString& name, const QString& target = {}, const QString& devName = {});
  // Shorthand for a printer lp<number> whose node links to target.
  void AddPrinter(int number, const QString& target) {
    AddEntry(QStringLiteral("lp%1").arg(number), target);
  }
  // A node devRoot/<devName> linking to target, or one that is a plain file.
  void AddNode(const QString& devName, const QString& target);
  void AddPlainNode(const QString& devName);

  // Points the program's roots (TESSARO_USB_SYSFS, TESSARO_DEV_ROOT) here until destroyed,
  // when the previous values come back.
  void UseForProgram();
  ~FakeUsbTree();

 private:
  QTemporaryDir dir_;
  bool exported_ = false;
  QByteArray previousSys_, previousDev_;
  bool hadSys_ = false, hadDev_ = false;
};
