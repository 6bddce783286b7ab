#include "tests/support/FakeUsbTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

FakeUsbTree::FakeUsbTree() {
  QDir().mkpath(SysRoot());
  QDir().mkpath(DevRoot() + QStringLiteral("/usb"));
}

FakeUsbTree::~FakeUsbTree() {
  if (!exported_) return;
  auto restore = [](const char* name, bool had, const QByteArray& value) {
    if (had)
      ::setenv(name, value.constData(), 1);
    else
      ::unsetenv(name);
  };
  restore("TESSARO_USB_SYSFS", hadSys_, previousSys_);
  restore("TESSARO_DEV_ROOT", hadDev_, previousDev_);
}

void FakeUsbTree::AddEntry(const QString& name, const QString& target, const QString& devName) {
  const QString entry = SysRoot() + QLatin1Char('/') + name;
  QDir().mkpath(entry);
  QFile uevent(entry + QStringLiteral("/uevent"));
  if (uevent.open(QIODevice::WriteOnly)) {
    QByteArray text = "MAJOR=180\nMINOR=0\n";
    if (!devName.isEmpty()) text += "DEVNAME=" + devName.toLocal8Bit() + "\n";
    uevent.write(text);
  }
  if (target.isEmpty()) return;
  AddNode(devName.isEmpty() ? QStringLiteral("usb/") + name : devName, target);
}

void FakeUsbTree::AddNode(const QString& devName, const QString& target) {
  const QString node = NodePath(devName);
  QDir().mkpath(QFileInfo(node).path());
  QFile::remove(node);
  QFile::link(target, node);
}

void FakeUsbTree::AddPlainNode(const QString& devName) {
  const QString node = NodePath(devName);
  QDir().mkpath(QFileInfo(node).path());
  QFile file(node);
  if (file.open(QIODevice::WriteOnly)) file.write("x");
}

void FakeUsbTree::UseForProgram() {
  if (!exported_) {
    hadSys_ = qEnvironmentVariableIsSet("TESSARO_USB_SYSFS");
    previousSys_ = qgetenv("TESSARO_USB_SYSFS");
    hadDev_ = qEnvironmentVariableIsSet("TESSARO_DEV_ROOT");
    previousDev_ = qgetenv("TESSARO_DEV_ROOT");
  }
  ::setenv("TESSARO_USB_SYSFS", SysRoot().toLocal8Bit().constData(), 1);
  ::setenv("TESSARO_DEV_ROOT", DevRoot().toLocal8Bit().constData(), 1);
  exported_ = true;
}
