#pragma once
// BlueZ's D-Bus interface as the module uses it: the adapters and devices that the object
// manager lists, a search, adapter settings and pairing. Reading the properties is pure; the calls
// go to the system bus (DBUS_SYSTEM_BUS_ADDRESS when set, as every D-Bus client does), each
// blocking the calling thread.

#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <vector>

namespace bthstacks::bluez {

struct BluezAdapter {
  QString path;
  std::uint64_t address = 0;
  QString name;
  std::uint32_t classOfDevice = 0;
  bool powered = false;
  bool discoverable = false;
  bool pairable = false;
};

struct BluezDevice {
  QString path;
  QString adapterPath;
  std::uint64_t address = 0;
  QString name;
  std::uint32_t classOfDevice = 0;
  bool paired = false;
  bool connected = false;
  bool trusted = false;
};

// "AA:BB:CC:DD:EE:FF" -> 0xAABBCCDDEEFF; false for another form.
bool ParseBluezAddress(const QString& text, std::uint64_t& address);
// From the properties of one org.bluez.Adapter1 / org.bluez.Device1; false without a valid address.
bool ReadAdapter(const QString& path, const QVariantMap& properties, BluezAdapter& adapter);
bool ReadDevice(const QString& path, const QVariantMap& properties, BluezDevice& device);

// 0, or an error code of the socket layer (the service is not there: BTH_WSASERVICE_NOT_FOUND).
int ListObjects(std::vector<BluezAdapter>& adapters, std::vector<BluezDevice>& devices);
// Searches on every powered adapter for ms milliseconds.
int Discover(std::uint32_t ms);
int SetAdapterProperty(const QString& adapterPath, const QString& name, bool value);
int PairDevice(const QString& devicePath);
int RemoveDevice(const QString& adapterPath, const QString& devicePath);
int SetDeviceAlias(const QString& devicePath, const QString& alias);

}  // namespace bthstacks::bluez
