// The simulated Microsoft stack ("irprops.cpl" / "bthprops.cpl" slots): radios and devices of the
// scenario's microsoft stack. Radio handles are the radio's index + 1.
#include <map>
#include <mutex>
#include <type_traits>

#include "tests/support/bthsim/SimModule.h"

namespace {

bthsim::ModuleLifetime lifetime("bthprops");
std::mutex mutex;
std::map<BTH_HANDLE, std::size_t> finds;  // search handle -> next radio index
BTH_HANDLE nextFind = 100;

}  // namespace

extern "C" {

BTH_EXPORT BTH_HANDLE BluetoothFindFirstRadio(const BthFindRadioParams* params, BTH_HANDLE* radio) {
  if (bthsim::Call("BluetoothFindFirstRadio", 1) == 0 || params == nullptr || radio == nullptr) return 0;
  if (bthsim::CurrentScenario().microsoft.radios.empty()) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  *radio = 1;
  finds[nextFind] = 1;
  return nextFind++;
}

BTH_EXPORT int32_t BluetoothFindNextRadio(BTH_HANDLE find, BTH_HANDLE* radio) {
  bthsim::Call("BluetoothFindNextRadio", 1);
  const std::size_t count = bthsim::CurrentScenario().microsoft.radios.size();
  std::lock_guard<std::mutex> lock(mutex);
  const auto f = finds.find(find);
  if (f == finds.end() || f->second >= count || radio == nullptr) return 0;
  *radio = static_cast<BTH_HANDLE>(++f->second);
  return 1;
}

BTH_EXPORT int32_t BluetoothFindRadioClose(BTH_HANDLE find) {
  bthsim::Call("BluetoothFindRadioClose", 1);
  std::lock_guard<std::mutex> lock(mutex);
  return finds.erase(find) == 1 ? 1 : 0;
}

BTH_EXPORT uint32_t BluetoothGetRadioInfo(BTH_HANDLE radio, BthRadioInfo* info) {
  const auto error = static_cast<uint32_t>(bthsim::Call("BluetoothGetRadioInfo", 0));
  if (error != 0) return error;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  if (info == nullptr || radio < 1 || static_cast<std::size_t>(radio) > scenario.microsoft.radios.size()) {
    return BTH_WSA_INVALID_HANDLE;
  }
  const bthsim::SimRadio& r = scenario.microsoft.radios[static_cast<std::size_t>(radio - 1)];
  *info = BthRadioInfo{};
  info->size = sizeof(BthRadioInfo);
  info->address = r.address;
  bthsim::CopyText(r.name, info->name, sizeof(info->name));
  info->classOfDevice = r.classOfDevice;
  info->subversion = r.subversion;
  info->manufacturer = r.manufacturer;
  return 0;
}

BTH_EXPORT uint32_t BluetoothGetDeviceInfo(BTH_HANDLE, BthDeviceInfo* info) {
  const auto error = static_cast<uint32_t>(bthsim::Call("BluetoothGetDeviceInfo", 0));
  if (error != 0) return error;
  if (info == nullptr) return BTH_WSAEINVAL;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.microsoft, info->address);
  if (device == nullptr) return BTH_WSASERVICE_NOT_FOUND;
  const std::uint64_t address = info->address;
  *info = BthDeviceInfo{};
  info->size = sizeof(BthDeviceInfo);
  info->address = address;
  info->classOfDevice = device->classOfDevice;
  info->connected = device->connected;
  info->remembered = device->remembered;
  info->authenticated = device->paired;
  bthsim::CopyText(device->name, info->name, sizeof(info->name));
  return 0;
}

BTH_EXPORT uint32_t BluetoothRemoveDevice(const uint64_t*) {
  return static_cast<uint32_t>(bthsim::Call("BluetoothRemoveDevice", 0));
}
BTH_EXPORT uint32_t BluetoothUpdateDeviceRecord(const BthDeviceInfo*) {
  return static_cast<uint32_t>(bthsim::Call("BluetoothUpdateDeviceRecord", 0));
}
BTH_EXPORT uint32_t BluetoothAuthenticateDevice(BTH_HANDLE, const BthDeviceInfo*, const char*) {
  return static_cast<uint32_t>(bthsim::Call("BluetoothAuthenticateDevice", 0));
}
BTH_EXPORT int32_t BluetoothIsDiscoverable(BTH_HANDLE) {
  return static_cast<int32_t>(bthsim::Call("BluetoothIsDiscoverable", 1));
}
BTH_EXPORT int32_t BluetoothIsConnectable(BTH_HANDLE) {
  return static_cast<int32_t>(bthsim::Call("BluetoothIsConnectable", 1));
}
BTH_EXPORT int32_t BluetoothEnableDiscovery(BTH_HANDLE, int32_t) {
  return static_cast<int32_t>(bthsim::Call("BluetoothEnableDiscovery", 1));
}
BTH_EXPORT int32_t BluetoothEnableIncomingConnections(BTH_HANDLE, int32_t) {
  return static_cast<int32_t>(bthsim::Call("BluetoothEnableIncomingConnections", 1));
}

}  // extern "C"

BTHSIM_UNUSED(BluetoothRegisterForAuthentication)
BTHSIM_UNUSED(BluetoothUnregisterAuthentication)
BTHSIM_UNUSED(BluetoothSendAuthenticationResponse)
BTHSIM_UNUSED(BluetoothSetServiceState)
BTHSIM_UNUSED(BluetoothSdpGetAttributeValue)

BTH_MICROSOFT_ENTRIES(BTHSIM_CHECK_TYPE)
