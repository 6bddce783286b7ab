// The simulated Toshiba stack ("TosBtAPI.dll" slot). Its COM ports are ptys made when created;
// its searches and connects post their notices to the window given, as the stack does.
#include <cstdlib>
#include <map>
#include <mutex>
#include <type_traits>

#include "tests/support/bthsim/SimModule.h"

namespace {

bthsim::ModuleLifetime lifetime("tosbtapi");
std::mutex mutex;
std::map<std::string, bthsim::SimComPort> ports;  // by trimmed port name

int32_t Step(const char* name, int32_t* status, int32_t failure = -1) {
  const auto result = static_cast<int32_t>(bthsim::Call(name, 1));
  if (status != nullptr) *status = result ? 0 : failure;
  return result;
}

std::string Trimmed(const char* text, std::size_t size) {
  std::string s(text, strnlen(text, size));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TosDeviceList* MakeDeviceList(const bthsim::SimStack& stack) {
  const std::size_t count = stack.devices.size();
  auto* list = static_cast<TosDeviceList*>(std::calloc(1, sizeof(TosDeviceList) + count * sizeof(TosDeviceEntry)));
  list->count = static_cast<uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    bthsim::StoreMsbFirst(stack.devices[i].address, list->devices[i].address);
    list->devices[i].classOfDevice = stack.devices[i].classOfDevice;
    bthsim::CopyText(stack.devices[i].name, list->devices[i].name, sizeof(list->devices[i].name));
  }
  return list;
}

TosServiceList* MakeServiceList(const bthsim::SimDevice& device) {
  const std::size_t count = device.services.size();
  auto* list = static_cast<TosServiceList*>(std::calloc(1, sizeof(TosServiceList) + count * sizeof(TosServiceEntry)));
  list->count = static_cast<uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const bthsim::SimService& s = device.services[i];
    const BthGuid& c = s.serviceClass;
    std::snprintf(list->services[i].serviceClass, sizeof(list->services[i].serviceClass),
                  "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", c.data1, c.data2, c.data3, c.data4[0],
                  c.data4[1], c.data4[2], c.data4[3], c.data4[4], c.data4[5], c.data4[6], c.data4[7]);
    list->services[i].channel = s.channel;
    bthsim::CopyText(s.name, list->services[i].name, sizeof(list->services[i].name));
    bthsim::CopyText(s.comment, list->services[i].comment, sizeof(list->services[i].comment));
  }
  return list;
}

void Post(const BthNotifyTarget* window, uint32_t message, intptr_t wparam, intptr_t lparam) {
  if (window != nullptr && window->post != nullptr) window->post(window->context, message, wparam, lparam);
}

}  // namespace

extern "C" {

BTH_EXPORT int32_t BtOpenAPI(const BthNotifyTarget*, const char* application, int32_t* status) {
  bthsim::Log(std::string("application ") + (application != nullptr ? application : ""));
  return Step("BtOpenAPI", status, -3000);
}
BTH_EXPORT int32_t BtCloseAPI(int32_t* status) { return Step("BtCloseAPI", status); }
BTH_EXPORT int32_t BtExecBtMng(int32_t* status) { return Step("BtExecBtMng", status, -3005); }

BTH_EXPORT int32_t BtGetLocalInfo2(TosLocalInfo* info, int32_t* status) {
  if (!Step("BtGetLocalInfo2", status, -3004) || info == nullptr) return 0;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  if (scenario.toshiba.radios.empty()) {
    if (status != nullptr) *status = -3004;
    return 0;
  }
  const bthsim::SimRadio& r = scenario.toshiba.radios.front();
  bthsim::StoreMsbFirst(r.address, info->address);
  info->manufacturer = r.manufacturer;
  info->lmpSubversion = r.subversion;
  return 1;
}

BTH_EXPORT int32_t BtGetLocalDeviceName(char name[250], int32_t* status) {
  if (!Step("BtGetLocalDeviceName", status) || name == nullptr) return 0;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  bthsim::CopyText(scenario.toshiba.radios.empty() ? std::string() : scenario.toshiba.radios.front().name, name, 250);
  return 1;
}

BTH_EXPORT int32_t BtSetLocalDeviceName(const char*, int32_t* status) { return Step("BtSetLocalDeviceName", status); }

BTH_EXPORT int32_t BtGetClassOfDevice(uint32_t* classOfDevice, int32_t* status) {
  if (!Step("BtGetClassOfDevice", status) || classOfDevice == nullptr) return 0;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  *classOfDevice = scenario.toshiba.radios.empty() ? 0 : scenario.toshiba.radios.front().classOfDevice;
  return 1;
}

BTH_EXPORT void* BtMemAlloc(uint32_t size, uint32_t) {
  if (!bthsim::Call("BtMemAlloc", 1)) return nullptr;
  return std::calloc(1, size == 0 ? 1 : size);
}
BTH_EXPORT void BtMemFree(void* memory) {
  bthsim::Call("BtMemFree", 0);
  std::free(memory);
}

BTH_EXPORT int32_t BtGetRemoteDeviceList2(TosDeviceList** list, int32_t* status) {
  if (!Step("BtGetRemoteDeviceList2", status, -1001) || list == nullptr) return 0;
  *list = MakeDeviceList(bthsim::CurrentScenario().toshiba);
  return 1;
}

BTH_EXPORT int32_t BtDiscoverRemoteDevice2(TosDeviceList** list, int32_t* status, const BthNotifyTarget* window,
                                           uint32_t message) {
  if (!Step("BtDiscoverRemoteDevice2", status, -1001) || list == nullptr) {
    Post(window, message, TOS_SEARCH_FAILED, 0);
    return 0;
  }
  *list = MakeDeviceList(bthsim::CurrentScenario().toshiba);
  Post(window, message, TOS_SEARCH_DONE, 0);
  return 1;
}

BTH_EXPORT int32_t BtServiceSearchAttributeSDDB2(const uint8_t address[6], TosServiceList** list, int32_t* status) {
  if (!Step("BtServiceSearchAttributeSDDB2", status, -2000) || list == nullptr) return 0;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.toshiba, bthsim::LoadMsbFirst(address));
  *list = MakeServiceList(device != nullptr ? *device : bthsim::SimDevice{});
  return 1;
}

BTH_EXPORT int32_t BtServiceSearchAttribute2(const uint8_t address[6], TosServiceList** list, int32_t* status,
                                             const BthNotifyTarget* window, uint32_t message) {
  if (!Step("BtServiceSearchAttribute2", status, -2000) || list == nullptr) return 0;
  const bthsim::Scenario scenario = bthsim::CurrentScenario();
  const bthsim::SimDevice* device = bthsim::FindDevice(scenario.toshiba, bthsim::LoadMsbFirst(address));
  if (device == nullptr) {
    if (status != nullptr) *status = -1035;
    return 0;
  }
  *list = MakeServiceList(*device);
  Post(window, message, 0, 0);
  return 1;
}

BTH_EXPORT int32_t BtGetCOMMInfoList2(TosCommInfoList* list, int32_t* status) {
  if (!Step("BtGetCOMMInfoList2", status, -1021) || list == nullptr) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  list->count = 0;
  for (const auto& [name, port] : ports) {
    if (list->count == 32) break;
    TosCommInfo& out = list->ports[list->count++];
    std::memset(out.portName, ' ', sizeof(out.portName));
    std::memcpy(out.portName, name.data(), std::min<std::size_t>(name.size(), sizeof(out.portName)));
    bthsim::CopyText(port.path, out.devicePath, sizeof(out.devicePath));
  }
  return 1;
}

BTH_EXPORT int32_t BtCreateCOMM(const char* portName, int32_t* status) {
  if (!Step("BtCreateCOMM", status, -1005) || portName == nullptr) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  const std::string name = Trimmed(portName, 16);
  if (ports.count(name) != 0) {
    if (status != nullptr) *status = -1005;
    return 0;
  }
  ports[name] = bthsim::SimComPort{};
  return 1;
}

BTH_EXPORT int32_t BtDestroyCOMM(const char* portName, int32_t* status) {
  const int32_t result = Step("BtDestroyCOMM", status, -1006);
  std::lock_guard<std::mutex> lock(mutex);
  const auto p = ports.find(Trimmed(portName != nullptr ? portName : "", 16));
  if (p == ports.end()) return 0;
  bthsim::CloseComPort(p->second);
  ports.erase(p);
  return result;
}

BTH_EXPORT int32_t BtConnectCOMM2(const char* portName, const uint8_t[6], uint8_t, int32_t, int32_t* connected,
                                  int32_t, int32_t* status, const BthNotifyTarget* window, uint32_t message,
                                  intptr_t eventContext, char devicePath[BTH_PATH_MAX]) {
  if (!Step("BtConnectCOMM2", status, -1007) || connected == nullptr || devicePath == nullptr) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  const auto p = ports.find(Trimmed(portName != nullptr ? portName : "", 16));
  if (p == ports.end() || !bthsim::OpenComPort(bthsim::Slot::Toshiba, p->second)) {
    if (status != nullptr) *status = -1007;
    Post(window, message, TOS_CONNECT_FAILED, eventContext);
    return 0;
  }
  *connected = 1;
  bthsim::CopyText(p->second.path, devicePath, BTH_PATH_MAX);
  Post(window, message, TOS_CONNECT_DONE, eventContext);
  return 1;
}

BTH_EXPORT int32_t BtDisconnectCOMM(const char* portName, int32_t* status) {
  const int32_t result = Step("BtDisconnectCOMM", status, -1008);
  std::lock_guard<std::mutex> lock(mutex);
  const auto p = ports.find(Trimmed(portName != nullptr ? portName : "", 16));
  if (p != ports.end()) bthsim::CloseComPort(p->second);
  return result;
}

}  // extern "C"

BTHSIM_UNUSED(BtGetDiscoverabilityMode)
BTHSIM_UNUSED(BtGetConnectabilityMode)
BTHSIM_UNUSED(BtRemoveRemoteDevice)
BTHSIM_UNUSED(BtConnectSDP)
BTHSIM_UNUSED(BtDisconnectSDP)
BTHSIM_UNUSED(BtMakeServiceSearchPattern2)
BTHSIM_UNUSED(BtMakeAttributeIDList2)
BTHSIM_UNUSED(BtAnalyzeServiceAttributeLists2)
BTHSIM_UNUSED(BtFreePBTANALYZEDATTRLIST2)
BTHSIM_UNUSED(BtAnalyzeProtocolParameter2)
BTHSIM_UNUSED(BtRefreshSDDB2)
BTHSIM_UNUSED(BtGetConnectionHandle)
BTHSIM_UNUSED(BtGetLinkQuality)
BTHSIM_UNUSED(BtAssignSCN)
BTHSIM_UNUSED(BtFreeSCN)

BTH_TOSHIBA_ENTRIES(BTHSIM_CHECK_TYPE)
