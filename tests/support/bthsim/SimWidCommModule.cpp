// The simulated WidComm bridge ("bthwdthunk.dll" slot). A COM port association is a pty.
#include <map>
#include <mutex>
#include <type_traits>

#include "tests/support/bthsim/SimModule.h"

namespace {

bthsim::ModuleLifetime lifetime("bthwdthunk");
std::mutex mutex;
std::map<uint16_t, bthsim::SimComPort> ports;
uint16_t nextComPort = 5;

int32_t Bool(const char* name) { return static_cast<int32_t>(bthsim::Call(name, 1)); }

}  // namespace

extern "C" {

BTH_EXPORT void WD_InitDLL(void) { bthsim::Call("WD_InitDLL", 0); }
BTH_EXPORT void WD_FreeDLL(void) { bthsim::Call("WD_FreeDLL", 0); }
BTH_EXPORT int32_t WD_IsStackServerUp(void) { return Bool("WD_IsStackServerUp"); }
BTH_EXPORT int32_t WD_IsDeviceReady(void) { return Bool("WD_IsDeviceReady"); }

BTH_EXPORT int32_t WD_GetLocalDeviceVersionInfo(WdDeviceVersionInfo* info) {
  if (!Bool("WD_GetLocalDeviceVersionInfo") || info == nullptr) return 0;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  if (scenario.widComm.radios.empty()) return 0;
  const bthsim::SimRadio& r = scenario.widComm.radios.front();
  *info = WdDeviceVersionInfo{};
  bthsim::StoreLsbFirst(r.address, info->address);
  info->manufacturer = r.manufacturer;
  info->lmpSubversion = r.subversion;
  return 1;
}

BTH_EXPORT int32_t WD_GetLocalDeviceName(char name[BTH_NAME_MAX]) {
  if (!Bool("WD_GetLocalDeviceName") || name == nullptr) return 0;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  bthsim::CopyText(scenario.widComm.radios.empty() ? std::string() : scenario.widComm.radios.front().name, name,
                   BTH_NAME_MAX);
  return 1;
}

BTH_EXPORT int32_t WD_SetLocalDeviceName(const char*) { return Bool("WD_SetLocalDeviceName"); }

BTH_EXPORT int32_t WD_Inquiry(WdDeviceList* list, int32_t) {
  if (!Bool("WD_Inquiry") || list == nullptr) return 0;
  *list = WdDeviceList{};
  for (const bthsim::SimDevice& device : bthsim::CurrentScenario().widComm.devices) {
    if (list->count == WD_MAX_DEVICES) break;
    WdDeviceEntry& out = list->devices[list->count++];
    bthsim::StoreLsbFirst(device.address, out.address);
    out.bonded = device.paired;
    out.connected = device.connected;
    // The stack's order: the most significant byte first.
    for (int i = 0; i < 3; ++i) out.classOfDevice[i] = static_cast<uint8_t>(device.classOfDevice >> (16 - 8 * i));
    bthsim::CopyText(device.name, out.name, sizeof(out.name));
  }
  return 1;
}

BTH_EXPORT int32_t WD_Discovery(const uint8_t address[6], WdServiceList* list) {
  if (!Bool("WD_Discovery") || list == nullptr) return 0;
  *list = WdServiceList{};
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.widComm, bthsim::LoadLsbFirst(address));
  if (device == nullptr) return 0;
  for (const bthsim::SimService& service : device->services) {
    if (list->count == WD_MAX_SERVICES) break;
    WdServiceEntry& out = list->services[list->count++];
    out.serviceClass = service.serviceClass;
    bthsim::CopyText(service.name, out.name, sizeof(out.name));
    out.channel = service.channel;
  }
  return 1;
}

BTH_EXPORT int32_t WD_CreateCOMPortAssociation(const uint8_t[6], uint32_t, uint32_t, uint32_t, uint32_t,
                                               const char*, uint16_t, uint16_t, uint16_t* comPort,
                                               char devicePath[BTH_PATH_MAX]) {
  if (!Bool("WD_CreateCOMPortAssociation") || comPort == nullptr || devicePath == nullptr) return 0;
  bthsim::SimComPort port;
  if (!bthsim::OpenComPort(bthsim::Slot::WidComm, port)) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  *comPort = nextComPort++;
  bthsim::CopyText(port.path, devicePath, BTH_PATH_MAX);
  ports[*comPort] = port;
  return 1;
}

BTH_EXPORT int32_t WD_RemoveCOMPortAssociation(uint16_t comPort) {
  const int32_t result = Bool("WD_RemoveCOMPortAssociation");
  std::lock_guard<std::mutex> lock(mutex);
  const auto p = ports.find(comPort);
  if (p == ports.end()) return 0;
  bthsim::CloseComPort(p->second);
  ports.erase(p);
  return result;
}

BTH_EXPORT int32_t WD_Bond(const uint8_t[6], const char*) { return static_cast<int32_t>(bthsim::Call("WD_Bond", 0)); }

BTH_EXPORT int32_t WD_BondQuery(const uint8_t address[6]) {
  bthsim::Call("WD_BondQuery", 0);
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.widComm, bthsim::LoadLsbFirst(address));
  return device != nullptr && device->paired ? 1 : 0;
}

BTH_EXPORT int32_t WD_UnBond(const uint8_t[6]) { return Bool("WD_UnBond"); }
BTH_EXPORT int32_t WD_IsRemoteDeviceConnected(const uint8_t[6]) { return Bool("WD_IsRemoteDeviceConnected"); }

}  // extern "C"

BTHSIM_UNUSED(WD_OpenServer)
BTHSIM_UNUSED(WD_CloseServer)
BTHSIM_UNUSED(WD_Write)
BTHSIM_UNUSED(WD_GetRemoteAddr)
BTHSIM_UNUSED(WD_GetConnectionStats)
BTHSIM_UNUSED(WD_GetVersion)

BTH_WIDCOMM_ENTRIES(BTHSIM_CHECK_TYPE)
