#include "tests/support/MockBluez.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

namespace {

const char kConnection[] = "tessaro-mock-bluez-control";

}  // namespace

MockBluez::MockBluez() {
  hadAddress_ = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
  previousAddress_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (!dir_.isValid()) {
    ADD_FAILURE() << "no temporary folder for the bus";
    return;
  }
  // A bus of our own, with the session bus rules, listening in the temporary folder.
  bus_.setProgram(QStringLiteral("dbus-daemon"));
  bus_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                     QStringLiteral("--print-address=1"),
                     QStringLiteral("--address=unix:path=") + dir_.filePath(QStringLiteral("bus"))});
  bus_.start();
  if (!bus_.waitForStarted(5000)) {
    ADD_FAILURE() << "dbus-daemon does not start";
    return;
  }
  while (!bus_.canReadLine()) {
    if (!bus_.waitForReadyRead(10000)) {
      ADD_FAILURE() << "dbus-daemon gives no address";
      return;
    }
  }
  address_ = QString::fromUtf8(bus_.readLine()).trimmed();
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());

  // The mock is Debian's python3-dbusmock, for the system's own Python.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
  mock_.setProcessEnvironment(environment);
  mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  mock_.setProgram(QStringLiteral("/usr/bin/python3"));
  mock_.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                      QStringLiteral("bluez5"), QStringLiteral("--system")});
  mock_.start();
  if (!mock_.waitForStarted(5000)) {
    ADD_FAILURE() << "python3-dbusmock does not start (is it installed?)";
    return;
  }
  QDBusConnection control = QDBusConnection::connectToBus(address_, QString::fromLatin1(kConnection));
  const bool up = QTest::qWaitFor(
      [&] {
        return mock_.state() != QProcess::Running ||
               control.interface()->isServiceRegistered(QStringLiteral("org.bluez")).value();
      },
      20000);
  if (!up || mock_.state() != QProcess::Running) {
    ADD_FAILURE() << "the mock BlueZ service does not come up";
    return;
  }
  ok_ = true;
}

MockBluez::~MockBluez() {
  QDBusConnection::disconnectFromBus(QString::fromLatin1(kConnection));
  for (QProcess* process : {&mock_, &bus_}) {
    if (process->state() == QProcess::NotRunning) continue;
    process->terminate();
    if (!process->waitForFinished(5000)) {
      process->kill();
      process->waitForFinished(5000);
    }
  }
  if (hadAddress_) {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", previousAddress_);
  } else {
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
}

bool MockBluez::CallMock(const QString& method, const QVariantList& arguments, const QString& path,
                         const QString& interface) {
  QDBusConnection control(QString::fromLatin1(kConnection));
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path, interface, method);
  call.setArguments(arguments);
  const QDBusMessage reply = control.call(call, QDBus::Block, 10000);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    ADD_FAILURE() << method.toStdString() << ": " << reply.errorMessage().toStdString();
    return false;
  }
  return true;
}

bool MockBluez::AddAdapter(const QString& name, const QString& alias) {
  return CallMock(QStringLiteral("AddAdapter"), {name, alias});
}

bool MockBluez::AddDevice(const QString& adapter, const QString& address, const QString& alias) {
  return CallMock(QStringLiteral("AddDevice"), {adapter, address, alias});
}

bool MockBluez::PairDevice(const QString& adapter, const QString& address, quint32 classOfDevice) {
  return CallMock(QStringLiteral("PairDevice"), {adapter, address, static_cast<int>(classOfDevice)});
}

bool MockBluez::SetDeviceProperty(const QString& adapter, const QString& address, const QString& name,
                                  const QVariant& value) {
  const QString path = QStringLiteral("/org/bluez/%1/dev_%2").arg(adapter, QString(address).replace(u':', u'_').toUpper());
  return CallMock(QStringLiteral("UpdateProperties"), {QStringLiteral("org.bluez.Device1"), QVariantMap{{name, value}}},
                  path, QStringLiteral("org.freedesktop.DBus.Mock"));
}
