// The simulated BlueSoleil stack ("btfunc.dll" slot). A connected serial service is a pty.
#include <map>
#include <mutex>
#include <type_traits>

#include "tests/support/bthsim/SimModule.h"

namespace {

bthsim::ModuleLifetime lifetime("btfunc");
std::mutex mutex;
std::map<uint32_t, bthsim::SimComPort> connections;  // connection handle -> port
uint32_t nextConnection = 1;
uint32_t nextComPort = 3;

uint32_t Status(const char* name) { return static_cast<uint32_t>(bthsim::Call(name, BTS_SUCCESS)); }

void FillServices(const bthsim::SimDevice& device, bool serialOnly, uint32_t* size, BtsServiceInfo* list) {
  const std::size_t room = *size / sizeof(BtsServiceInfo);
  std::size_t n = 0;
  for (const bthsim::SimService& service : device.services) {
    if (serialOnly && !(service.serviceClass.data1 == 0x1101 && service.serviceClass.data3 == 0x1000)) continue;
    if (n == room) break;
    BtsServiceInfo& out = list[n++];
    out = BtsServiceInfo{};
    out.size = sizeof(BtsServiceInfo);
    out.serviceHandle = static_cast<uint32_t>(0x10000 + n);
    out.serviceClass = service.serviceClass;
    bthsim::CopyText(service.name, out.name, sizeof(out.name));
    out.channel = service.channel;
  }
  *size = static_cast<uint32_t>(n * sizeof(BtsServiceInfo));
}

}  // namespace

extern "C" {

BTH_EXPORT int32_t BT_InitializeLibrary(void) { return static_cast<int32_t>(bthsim::Call("BT_InitializeLibrary", 1)); }
BTH_EXPORT int32_t BT_IsBlueSoleilStarted(uint32_t) { return static_cast<int32_t>(bthsim::Call("BT_IsBlueSoleilStarted", 1)); }
BTH_EXPORT uint32_t BT_StartBluetooth(void) { return Status("BT_StartBluetooth"); }
BTH_EXPORT int32_t BT_IsBluetoothReady(uint32_t) { return static_cast<int32_t>(bthsim::Call("BT_IsBluetoothReady", 1)); }
BTH_EXPORT void BT_UninitializeLibrary(void) { bthsim::Call("BT_UninitializeLibrary", 0); }

BTH_EXPORT uint32_t BT_GetLocalDeviceInfo(uint32_t, BtsLocalDeviceInfo* info) {
  const uint32_t status = Status("BT_GetLocalDeviceInfo");
  if (status != BTS_SUCCESS) return status;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  if (info == nullptr || scenario.blueSoleil.radios.empty()) return 3;  // Bluetooth not ready
  const bthsim::SimRadio& r = scenario.blueSoleil.radios.front();
  *info = BtsLocalDeviceInfo{};
  info->size = sizeof(BtsLocalDeviceInfo);
  bthsim::StoreLsbFirst(r.address, info->address);
  for (int i = 0; i < 3; ++i) info->classOfDevice[i] = static_cast<uint8_t>(r.classOfDevice >> (8 * i));
  info->manufacturer = r.manufacturer;
  info->subversion = r.subversion;
  bthsim::CopyText(r.name, info->name, sizeof(info->name));
  return BTS_SUCCESS;
}

BTH_EXPORT uint32_t BT_SetLocalDeviceInfo(uint32_t, const BtsLocalDeviceInfo*) { return Status("BT_SetLocalDeviceInfo"); }

BTH_EXPORT uint32_t BT_InquireDevices(uint8_t, uint8_t, uint32_t* size, BtsDeviceInfo* list) {
  const uint32_t status = Status("BT_InquireDevices");
  if (status != BTS_SUCCESS || size == nullptr) return status;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const std::size_t room = *size / sizeof(BtsDeviceInfo);
  std::size_t n = 0;
  for (const bthsim::SimDevice& device : scenario.blueSoleil.devices) {
    if (n == room) break;
    BtsDeviceInfo& out = list[n++];
    out = BtsDeviceInfo{};
    out.size = sizeof(BtsDeviceInfo);
    bthsim::StoreLsbFirst(device.address, out.address);
    for (int i = 0; i < 3; ++i) out.classOfDevice[i] = static_cast<uint8_t>(device.classOfDevice >> (8 * i));
    bthsim::CopyText(device.name, out.name, sizeof(out.name));
    out.paired = device.paired;
  }
  *size = static_cast<uint32_t>(n * sizeof(BtsDeviceInfo));
  return BTS_SUCCESS;
}

BTH_EXPORT uint32_t BT_GetRemoteDeviceInfo(uint32_t mask, BtsRemoteDeviceInfo* info) {
  const uint32_t status = Status("BT_GetRemoteDeviceInfo");
  if (status != BTS_SUCCESS || info == nullptr) return status;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.blueSoleil, bthsim::LoadLsbFirst(info->address));
  if (device == nullptr) return 11;  // device does not exist
  if (mask & BTS_REMOTE_MASK_NAME) bthsim::CopyText(device->name, info->name, sizeof(info->name));
  for (int i = 0; i < 3; ++i) info->classOfDevice[i] = static_cast<uint8_t>(device->classOfDevice >> (8 * i));
  info->paired = device->paired;
  info->connected = device->connected;
  return BTS_SUCCESS;
}

BTH_EXPORT uint32_t BT_BrowseServices(const uint8_t address[6], int32_t, uint32_t* size, BtsServiceInfo* list) {
  const uint32_t status = Status("BT_BrowseServices");
  if (status != BTS_SUCCESS || size == nullptr) return status;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.blueSoleil, bthsim::LoadLsbFirst(address));
  if (device == nullptr) return 11;
  FillServices(*device, false, size, list);
  return BTS_SUCCESS;
}

BTH_EXPORT uint32_t BT_SearchSPPExServices(const uint8_t address[6], uint32_t* size, BtsServiceInfo* list) {
  const uint32_t status = Status("BT_SearchSPPExServices");
  if (status != BTS_SUCCESS || size == nullptr) return status;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.blueSoleil, bthsim::LoadLsbFirst(address));
  if (device == nullptr) return 11;
  FillServices(*device, true, size, list);
  return BTS_SUCCESS;
}

BTH_EXPORT uint32_t BT_ConnectSPPExService(const BtsSppExRequest* request, BtsSppExAnswer* answer, uint32_t* connection) {
  const uint32_t status = Status("BT_ConnectSPPExService");
  if (status != BTS_SUCCESS) return status;
  if (request == nullptr || answer == nullptr || connection == nullptr) return 9;  // parameter error
  bthsim::SimComPort port;
  if (!bthsim::OpenComPort(bthsim::Slot::BlueSoleil, port)) return 2;  // system error
  std::lock_guard<std::mutex> lock(mutex);
  *connection = nextConnection++;
  answer->comPort = nextComPort++;
  bthsim::CopyText(port.path, answer->devicePath, sizeof(answer->devicePath));
  connections[*connection] = port;
  return BTS_SUCCESS;
}

BTH_EXPORT uint32_t BT_DisconnectSPPExService(uint32_t connection) {
  const uint32_t status = Status("BT_DisconnectSPPExService");
  std::lock_guard<std::mutex> lock(mutex);
  const auto c = connections.find(connection);
  if (c == connections.end()) return 8;  // the connection does not exist
  bthsim::CloseComPort(c->second);
  connections.erase(c);
  return status;
}

}  // extern "C"

BTHSIM_UNUSED(BT_PairDevice)
BTHSIM_UNUSED(BT_StartSPPExService)
BTHSIM_UNUSED(BT_StopSPPExService)
BTHSIM_UNUSED(BT_RegisterCallback)
BTHSIM_UNUSED(BT_UnregisterCallback)
BTHSIM_UNUSED(BT_UnpairDevice)
BTHSIM_UNUSED(BT_ConnectService)
BTHSIM_UNUSED(BT_DisconnectService)
BTHSIM_UNUSED(BT_SetRemoteDeviceInfo)
BTHSIM_UNUSED(BT_GetVersion)

BTH_BLUESOLEIL_ENTRIES(BTHSIM_CHECK_TYPE)
