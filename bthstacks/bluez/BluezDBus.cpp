#include "bthstacks/bluez/BluezDBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QMap>
#include <QMutex>
#include <chrono>
#include <thread>

#include "bthstacks/BthStackAbi.h"

using BluezInterfaces = QMap<QString, QVariantMap>;
using BluezObjects = QMap<QDBusObjectPath, BluezInterfaces>;
Q_DECLARE_METATYPE(BluezInterfaces)
Q_DECLARE_METATYPE(BluezObjects)

namespace bthstacks::bluez {

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString kDeviceInterface = QStringLiteral("org.bluez.Device1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// One connection per bus address, so that a new address (a test's private bus) gets its own.
QDBusConnection Bus() {
  static QMutex mutex;
  QMutexLocker lock(&mutex);
  static bool registered = false;
  if (!registered) {
    qDBusRegisterMetaType<BluezInterfaces>();
    qDBusRegisterMetaType<BluezObjects>();
    registered = true;
  }
  const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS",
                                               QStringLiteral("unix:path=/run/dbus/system_bus_socket"));
  const QString name = QStringLiteral("tessaro-bluez:") + address;
  QDBusConnection connection(name);
  if (connection.isConnected()) return connection;
  QDBusConnection::disconnectFromBus(name);
  return QDBusConnection::connectToBus(address, name);
}

int ErrorOf(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ErrorMessage) return 0;
  const QString name = reply.errorName();
  if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
      name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
      name == QLatin1String("org.freedesktop.DBus.Error.NoServer") ||
      name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
    return BTH_WSASERVICE_NOT_FOUND;
  }
  if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
      name == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
    return BTH_WSAETIMEDOUT;
  }
  if (name.startsWith(QLatin1String("org.bluez.Error.AuthenticationFailed")) ||
      name.startsWith(QLatin1String("org.bluez.Error.AuthenticationRejected")) ||
      name.startsWith(QLatin1String("org.bluez.Error.AuthenticationCanceled"))) {
    return BTH_WSAECONNREFUSED;
  }
  if (name == QLatin1String("org.bluez.Error.AlreadyExists")) return 0;
  return BTH_WSAEINVAL;
}

int Call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
         int timeoutMs = 25000, QDBusMessage* replyOut = nullptr) {
  QDBusConnection bus = Bus();
  if (!bus.isConnected()) return BTH_WSASERVICE_NOT_FOUND;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
  call.setArguments(arguments);
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  if (replyOut != nullptr) *replyOut = reply;
  return ErrorOf(reply);
}

}  // namespace

bool ParseBluezAddress(const QString& text, std::uint64_t& address) {
  if (text.size() != 17) return false;
  std::uint64_t value = 0;
  for (int i = 0; i < 17; ++i) {
    const QChar c = text[i];
    if (i % 3 == 2) {
      if (c != u':') return false;
      continue;
    }
    const int digit = c.isDigit() ? c.unicode() - '0'
                      : (c >= u'A' && c <= u'F') ? c.unicode() - 'A' + 10
                      : (c >= u'a' && c <= u'f') ? c.unicode() - 'a' + 10
                                                 : -1;
    if (digit < 0) return false;
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  address = value;
  return true;
}

bool ReadAdapter(const QString& path, const QVariantMap& p, BluezAdapter& adapter) {
  adapter = BluezAdapter{};
  adapter.path = path;
  if (!ParseBluezAddress(p.value(QStringLiteral("Address")).toString(), adapter.address)) return false;
  adapter.name = p.value(QStringLiteral("Alias"), p.value(QStringLiteral("Name"))).toString();
  adapter.classOfDevice = p.value(QStringLiteral("Class")).toUInt();
  adapter.powered = p.value(QStringLiteral("Powered")).toBool();
  adapter.discoverable = p.value(QStringLiteral("Discoverable")).toBool();
  adapter.pairable = p.value(QStringLiteral("Pairable")).toBool();
  return true;
}

bool ReadDevice(const QString& path, const QVariantMap& p, BluezDevice& device) {
  device = BluezDevice{};
  device.path = path;
  if (!ParseBluezAddress(p.value(QStringLiteral("Address")).toString(), device.address)) return false;
  device.adapterPath = p.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path();
  // The name the device gives, else the alias (which BlueZ makes from the address when unnamed).
  device.name = p.value(QStringLiteral("Name")).toString();
  device.classOfDevice = p.value(QStringLiteral("Class")).toUInt() & 0xFFFFFF;
  device.paired = p.value(QStringLiteral("Paired")).toBool();
  device.connected = p.value(QStringLiteral("Connected")).toBool();
  device.trusted = p.value(QStringLiteral("Trusted")).toBool();
  return true;
}

int ListObjects(std::vector<BluezAdapter>& adapters, std::vector<BluezDevice>& devices) {
  adapters.clear();
  devices.clear();
  QDBusMessage reply;
  const int error = Call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                         QStringLiteral("GetManagedObjects"), {}, 5000, &reply);
  if (error != 0) return error;
  if (reply.arguments().isEmpty()) return BTH_WSAEINVAL;
  const BluezObjects objects = qdbus_cast<BluezObjects>(reply.arguments().at(0));
  for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
    const QString path = object.key().path();
    if (object->contains(kAdapterInterface)) {
      BluezAdapter adapter;
      if (ReadAdapter(path, object->value(kAdapterInterface), adapter)) adapters.push_back(adapter);
    }
    if (object->contains(kDeviceInterface)) {
      BluezDevice device;
      if (ReadDevice(path, object->value(kDeviceInterface), device)) devices.push_back(device);
    }
  }
  return 0;
}

int Discover(std::uint32_t ms) {
  std::vector<BluezAdapter> adapters;
  std::vector<BluezDevice> devices;
  if (const int error = ListObjects(adapters, devices)) return error;
  std::vector<QString> started;
  for (const BluezAdapter& adapter : adapters) {
    if (!adapter.powered) continue;
    // Serial-port devices are classic ones: an inquiry, not a scan for low-energy advertisers.
    QVariantMap filter{{QStringLiteral("Transport"), QStringLiteral("bredr")}};
    Call(adapter.path, kAdapterInterface, QStringLiteral("SetDiscoveryFilter"), {filter});
    if (Call(adapter.path, kAdapterInterface, QStringLiteral("StartDiscovery"), {}) == 0) {
      started.push_back(adapter.path);
    }
  }
  if (started.empty()) return adapters.empty() ? BTH_WSASERVICE_NOT_FOUND : BTH_WSAEHOSTDOWN;
  // The search runs in the daemon; this thread only waits for its time.
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  for (const QString& path : started) Call(path, kAdapterInterface, QStringLiteral("StopDiscovery"), {});
  return 0;
}

int SetAdapterProperty(const QString& adapterPath, const QString& name, bool value) {
  return Call(adapterPath, kProperties, QStringLiteral("Set"),
              {kAdapterInterface, name, QVariant::fromValue(QDBusVariant(value))});
}

int PairDevice(const QString& devicePath) {
  return Call(devicePath, kDeviceInterface, QStringLiteral("Pair"), {}, 120000);
}

int RemoveDevice(const QString& adapterPath, const QString& devicePath) {
  return Call(adapterPath, kAdapterInterface, QStringLiteral("RemoveDevice"),
              {QVariant::fromValue(QDBusObjectPath(devicePath))});
}

int SetDeviceAlias(const QString& devicePath, const QString& alias) {
  return Call(devicePath, kProperties, QStringLiteral("Set"),
              {kDeviceInterface, QStringLiteral("Alias"), QVariant::fromValue(QDBusVariant(alias))});
}

}  // namespace bthstacks::bluez
