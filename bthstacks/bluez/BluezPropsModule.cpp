// The BlueZ module in the Microsoft stack's "bthprops.cpl" slot: radios are BlueZ's adapters,
// device details come from its device objects, pairing and settings go through its D-Bus calls.
#include <QMutex>
#include <QString>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "bthstacks/BthStackNames.h"
#include "bthstacks/bluez/BluezDBus.h"

#define BTH_EXPORT __attribute__((visibility("default")))

using namespace bthstacks::bluez;

namespace {

// Radio handles stand for adapter object paths; they hold nothing that needs closing.
QMutex handleMutex;
std::vector<QString> radioPaths;  // handle = index + 1
std::map<BTH_HANDLE, std::vector<BTH_HANDLE>> finds;  // search handle -> radios left
BTH_HANDLE nextFind = 1;

BTH_HANDLE RadioHandle(const QString& path) {
  for (std::size_t i = 0; i < radioPaths.size(); ++i) {
    if (radioPaths[i] == path) return static_cast<BTH_HANDLE>(i + 1);
  }
  radioPaths.push_back(path);
  return static_cast<BTH_HANDLE>(radioPaths.size());
}

QString RadioPath(BTH_HANDLE radio) {
  QMutexLocker lock(&handleMutex);
  if (radio < 1 || static_cast<std::size_t>(radio) > radioPaths.size()) return QString();
  return radioPaths[static_cast<std::size_t>(radio - 1)];
}

void CopyName(const QString& name, char* out, std::size_t size) {
  const QByteArray utf8 = name.toUtf8().left(static_cast<int>(size - 1));
  std::memcpy(out, utf8.constData(), static_cast<std::size_t>(utf8.size()));
  out[utf8.size()] = '\0';
}

bool FindAdapter(BTH_HANDLE radio, BluezAdapter& found, std::vector<BluezDevice>* devices = nullptr) {
  const QString path = RadioPath(radio);
  std::vector<BluezAdapter> adapters;
  std::vector<BluezDevice> all;
  if (path.isEmpty() || ListObjects(adapters, all) != 0) return false;
  for (const BluezAdapter& adapter : adapters) {
    if (adapter.path == path) {
      found = adapter;
      if (devices != nullptr) *devices = all;
      return true;
    }
  }
  return false;
}

// The device with the address, on the radio's adapter (any adapter for radio 0).
int FindDevice(BTH_HANDLE radio, std::uint64_t address, BluezDevice& found) {
  std::vector<BluezAdapter> adapters;
  std::vector<BluezDevice> devices;
  if (const int error = ListObjects(adapters, devices)) return error;
  const QString path = radio == 0 ? QString() : RadioPath(radio);
  for (const BluezDevice& device : devices) {
    if (device.address == address && (path.isEmpty() || device.adapterPath == path)) {
      found = device;
      return 0;
    }
  }
  return BTH_WSASERVICE_NOT_FOUND;
}

}  // namespace

extern "C" {

BTH_EXPORT BTH_HANDLE BluetoothFindFirstRadio(const BthFindRadioParams* params, BTH_HANDLE* radio) {
  if (params == nullptr || params->size != sizeof(BthFindRadioParams) || radio == nullptr) return 0;
  std::vector<BluezAdapter> adapters;
  std::vector<BluezDevice> devices;
  if (ListObjects(adapters, devices) != 0 || adapters.empty()) return 0;
  QMutexLocker lock(&handleMutex);
  std::vector<BTH_HANDLE> handles;
  for (const BluezAdapter& adapter : adapters) handles.push_back(RadioHandle(adapter.path));
  *radio = handles.front();
  handles.erase(handles.begin());
  const BTH_HANDLE find = nextFind++;
  finds[find] = handles;
  return find;
}

BTH_EXPORT int32_t BluetoothFindNextRadio(BTH_HANDLE find, BTH_HANDLE* radio) {
  QMutexLocker lock(&handleMutex);
  const auto f = finds.find(find);
  if (f == finds.end() || f->second.empty() || radio == nullptr) return 0;
  *radio = f->second.front();
  f->second.erase(f->second.begin());
  return 1;
}

BTH_EXPORT int32_t BluetoothFindRadioClose(BTH_HANDLE find) {
  QMutexLocker lock(&handleMutex);
  return finds.erase(find) == 1 ? 1 : 0;
}

BTH_EXPORT uint32_t BluetoothGetRadioInfo(BTH_HANDLE radio, BthRadioInfo* info) {
  if (info == nullptr || info->size != sizeof(BthRadioInfo)) return BTH_WSAEINVAL;
  BluezAdapter adapter;
  if (!FindAdapter(radio, adapter)) return BTH_WSA_INVALID_HANDLE;
  *info = BthRadioInfo{};
  info->size = sizeof(BthRadioInfo);
  info->address = adapter.address;
  CopyName(adapter.name, info->name, sizeof(info->name));
  info->classOfDevice = adapter.classOfDevice;
  return 0;
}

BTH_EXPORT uint32_t BluetoothGetDeviceInfo(BTH_HANDLE radio, BthDeviceInfo* info) {
  if (info == nullptr || info->size != sizeof(BthDeviceInfo)) return BTH_WSAEINVAL;
  BluezDevice device;
  if (const int error = FindDevice(radio, info->address, device)) return static_cast<uint32_t>(error);
  const std::uint64_t address = info->address;
  *info = BthDeviceInfo{};
  info->size = sizeof(BthDeviceInfo);
  info->address = address;
  info->classOfDevice = device.classOfDevice;
  info->connected = device.connected;
  info->remembered = device.paired || device.trusted;
  info->authenticated = device.paired;
  CopyName(device.name, info->name, sizeof(info->name));
  return 0;
}

BTH_EXPORT uint32_t BluetoothRemoveDevice(const uint64_t* address) {
  if (address == nullptr) return BTH_WSAEINVAL;
  BluezDevice device;
  if (const int error = FindDevice(0, *address, device)) return static_cast<uint32_t>(error);
  return static_cast<uint32_t>(RemoveDevice(device.adapterPath, device.path));
}

BTH_EXPORT uint32_t BluetoothUpdateDeviceRecord(const BthDeviceInfo* info) {
  if (info == nullptr || info->size != sizeof(BthDeviceInfo)) return BTH_WSAEINVAL;
  BluezDevice device;
  if (const int error = FindDevice(0, info->address, device)) return static_cast<uint32_t>(error);
  return static_cast<uint32_t>(SetDeviceAlias(device.path, QString::fromUtf8(info->name)));
}

// Pairs through the system's own agent; a PIN of the caller cannot be handed to BlueZ this way.
BTH_EXPORT uint32_t BluetoothAuthenticateDevice(BTH_HANDLE radio, const BthDeviceInfo* info, const char* pin) {
  if (info == nullptr) return BTH_WSAEINVAL;
  BluezDevice device;
  if (const int error = FindDevice(radio, info->address, device)) return static_cast<uint32_t>(error);
  if (device.paired) return 0;
  return static_cast<uint32_t>(PairDevice(device.path));
}

BTH_EXPORT int32_t BluetoothIsDiscoverable(BTH_HANDLE radio) {
  BluezAdapter adapter;
  return FindAdapter(radio, adapter) && adapter.discoverable ? 1 : 0;
}

BTH_EXPORT int32_t BluetoothIsConnectable(BTH_HANDLE radio) {
  BluezAdapter adapter;
  return FindAdapter(radio, adapter) && adapter.powered ? 1 : 0;
}

BTH_EXPORT int32_t BluetoothEnableDiscovery(BTH_HANDLE radio, int32_t enabled) {
  const QString path = RadioPath(radio);
  return !path.isEmpty() && SetAdapterProperty(path, QStringLiteral("Discoverable"), enabled != 0) == 0 ? 1 : 0;
}

BTH_EXPORT int32_t BluetoothEnableIncomingConnections(BTH_HANDLE radio, int32_t enabled) {
  const QString path = RadioPath(radio);
  return !path.isEmpty() && SetAdapterProperty(path, QStringLiteral("Pairable"), enabled != 0) == 0 ? 1 : 0;
}

// Authentication callbacks, service states and attribute look-ups have no counterpart here.
BTH_EXPORT int32_t BluetoothRegisterForAuthentication(void) { return BTH_WSA_NOT_SUPPORTED; }
BTH_EXPORT int32_t BluetoothUnregisterAuthentication(void) { return BTH_WSA_NOT_SUPPORTED; }
BTH_EXPORT int32_t BluetoothSendAuthenticationResponse(void) { return BTH_WSA_NOT_SUPPORTED; }
BTH_EXPORT int32_t BluetoothSetServiceState(void) { return BTH_WSA_NOT_SUPPORTED; }
BTH_EXPORT int32_t BluetoothSdpGetAttributeValue(void) { return BTH_WSA_NOT_SUPPORTED; }

}  // extern "C"

#define BTH_CHECK_TYPE(name, type) static_assert(std::is_same_v<decltype(&::name), type>, #name);
BTH_MICROSOFT_ENTRIES(BTH_CHECK_TYPE)
#undef BTH_CHECK_TYPE
