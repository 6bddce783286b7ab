#pragma once
// A private D-Bus bus with python3-dbusmock's BlueZ template on it, standing for the system bus:
// DBUS_SYSTEM_BUS_ADDRESS points at it for the object's lifetime. The mock's own methods add
// adapters and devices. Everything started here is stopped by the destructor.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class MockBluez {
 public:
  MockBluez();  // fails the current test (ADD_FAILURE) when the bus or the mock does not start
  ~MockBluez();
  MockBluez(const MockBluez&) = delete;
  MockBluez& operator=(const MockBluez&) = delete;

  bool Ok() const { return ok_; }
  QString Address() const { return address_; }

  // The mock's methods: an adapter "hciN" (address 0N:0N+1:...), a device on it, pairing.
  bool AddAdapter(const QString& name, const QString& alias);
  bool AddDevice(const QString& adapter, const QString& address, const QString& alias);
  bool PairDevice(const QString& adapter, const QString& address, quint32 classOfDevice);
  // Changes a property of a device's org.bluez.Device1 interface.
  bool SetDeviceProperty(const QString& adapter, const QString& address, const QString& name, const QVariant& value);

 private:
  bool CallMock(const QString& method, const QVariantList& arguments,
                const QString& path = QStringLiteral("/org/bluez"),
                const QString& interface = QStringLiteral("org.bluez.Mock"));

  QTemporaryDir dir_;
  QProcess bus_;
  QProcess mock_;
  QString address_;
  QByteArray previousAddress_;
  bool hadAddress_ = false;
  bool ok_ = false;
};
