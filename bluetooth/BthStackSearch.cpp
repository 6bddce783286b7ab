#include "bluetooth/BthStackSearch.h"

#include <cstring>
#include <functional>
#include <mutex>

#include "bluetooth/BthSDP.h"
#include "bluetooth/BthToshibaSupport.h"
#include "platform/SerialPorts.h"
#include "platform/UsbPrinter.h"

namespace {

constexpr std::uint32_t kMsDeviceQuick = 0x0132;
constexpr std::uint32_t kMsDeviceFull = 0x1132;
constexpr std::uint32_t kMsServiceQuick = 0x83B0;
constexpr std::uint32_t kMsServiceFull = 0x93B0;
constexpr std::uint16_t kL2capProtocol = 0x0100;

QString Utf8(const char* text, std::size_t size) { return QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, size))); }

TBthAddress LsbFirst(const std::uint8_t bytes[6]) {
  TBthAddress a{};
  std::memcpy(a.data(), bytes, 6);
  return a;
}

std::uint32_t ThreeBytes(const std::uint8_t bytes[3]) { return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16); }

QDateTime FromEpoch(std::int64_t seconds) {
  if (seconds <= 0) return QDateTime();
  const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
  return time.isValid() ? time.toLocalTime() : QDateTime();
}

// Hands each result of a look-up to take, growing the buffer for a result larger than it; ends
// the look-up.
void ForEachResult(intptr_t lookup, std::uint32_t flags, const std::function<void(const BthQuerySet&)>& take) {
  std::vector<std::uint8_t> buffer(4097);
  for (;;) {
    std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
    auto* result = reinterpret_cast<BthQuerySet*>(buffer.data());
    if (BthSocket.WSALookupServiceNextA(lookup, flags, &length, result) != 0) {
      if (BthSocket.WSAGetLastError() == BTH_WSAEFAULT && length > buffer.size()) {
        buffer.resize(length);
        continue;
      }
      break;
    }
    take(*result);
  }
  BthSocket.WSALookupServiceEnd(lookup);
}

// ---- Radios ----

void BlueSoleilRadios(TBthBluetoothRadios& radios) {
  BtsLocalDeviceInfo info{};
  info.size = sizeof(info);
  const std::uint32_t status = BthBlueSoleil.BT_GetLocalDeviceInfo(BTS_LOCAL_MASK_ALL, &info);
  if (status != BTS_SUCCESS) BthRaiseBlueSoleil(status);
  TBthBluetoothRadio radio;
  radio.SetStack(kBthStackBlueSoleil);
  radio.SetAddress(TBthAPI::AddressToInt(LsbFirst(info.address)));
  radio.SetClassOfDevice(ThreeBytes(info.classOfDevice));
  radio.SetManufacturer(info.manufacturer);
  radio.SetSubVersion(info.subversion);
  radio.SetName(Utf8(info.name, sizeof(info.name)));
  radios.Add(radio);
}

void MicrosoftRadios(TBthBluetoothRadios& radios) {
  BthFindRadioParams params{sizeof(BthFindRadioParams)};
  BTH_HANDLE handle = 0;
  const BTH_HANDLE find = BthMicrosoft.BluetoothFindFirstRadio(&params, &handle);
  if (find == 0) return;
  do {
    BthRadioInfo info{};
    info.size = sizeof(info);
    if (BthMicrosoft.BluetoothGetRadioInfo(handle, &info) == 0) {
      TBthBluetoothRadio radio;
      radio.SetStack(kBthStackMicrosoft);
      radio.SetAddress(info.address);
      radio.SetName(Utf8(info.name, sizeof(info.name)));
      radio.SetClassOfDevice(info.classOfDevice);
      radio.SetSubVersion(info.subversion);
      radio.SetManufacturer(info.manufacturer);
      radios.Add(radio);
    }
  } while (BthMicrosoft.BluetoothFindNextRadio(find, &handle));
  BthMicrosoft.BluetoothFindRadioClose(find);
}

void WidCommRadios(TBthBluetoothRadios& radios) {
  WdDeviceVersionInfo info{};
  if (!BthWidComm.WD_GetLocalDeviceVersionInfo(&info)) {
    throw EBthError(QStringLiteral("Unable to retrieve local radio information."));
  }
  char name[BTH_NAME_MAX] = {};
  BthWidComm.WD_GetLocalDeviceName(name);
  TBthBluetoothRadio radio;
  radio.SetStack(kBthStackWidComm);
  radio.SetAddress(TBthAPI::AddressToInt(LsbFirst(info.address)));
  radio.SetManufacturer(info.manufacturer);
  radio.SetSubVersion(info.lmpSubversion);
  radio.SetName(Utf8(name, sizeof(name)));
  radios.Add(radio);
}

void ToshibaRadios(TBthBluetoothRadios& radios) {
  TosLocalInfo info{};
  std::int32_t status = 0;
  if (!BthToshiba.BtGetLocalInfo2(&info, &status)) {
    TBthAPI::RaiseToshibaError(status);
    return;
  }
  TBthBluetoothRadio radio;
  radio.SetStack(kBthStackToshiba);
  radio.SetAddress(TBthAPI::AddressToInt(TBthAPI::ToshibaToAddress(info.address)));
  radio.SetManufacturer(info.manufacturer);
  radio.SetSubVersion(info.lmpSubversion);
  std::uint32_t classOfDevice = 0;
  if (BthToshiba.BtGetClassOfDevice(&classOfDevice, &status)) radio.SetClassOfDevice(classOfDevice);
  char name[250] = {};
  if (BthToshiba.BtGetLocalDeviceName(name, &status)) radio.SetName(Utf8(name, sizeof(name)));
  radios.Add(radio);
}

// ---- Services ----

std::unique_ptr<TBthBluetoothServices> MicrosoftServices(const QString& addressText, bool quick) {
  const TGUID l2cap = TBthAPI::ShortToClass(kL2capProtocol);
  const QByteArray context = addressText.toLatin1();
  BthQuerySet query{};
  query.size = sizeof(query);
  query.serviceClassId = &l2cap;
  query.nameSpace = BTH_NS_BTH;
  query.context = context.constData();
  const std::uint32_t flags = quick ? kMsServiceQuick : kMsServiceFull;
  intptr_t lookup = 0;
  if (BthSocket.WSALookupServiceBeginA(&query, flags, &lookup) != 0) return nullptr;
  auto services = std::make_unique<TBthBluetoothServices>();
  ForEachResult(lookup, flags, [&](const BthQuerySet& result) {
    if (result.blob == nullptr || result.blobSize == 0) return;
    const TBthSDPParser parser(result.blob, result.blobSize);
    if (parser.Records().Count() == 0) return;
    TBthBluetoothService service;
    if (RecordToService(parser.Records().Item(0), service)) services->Add(service);
  });
  return services;
}

std::unique_ptr<TBthBluetoothServices> WidCommServices(const TBthAddress& address) {
  auto list = std::make_unique<WdServiceList>();
  if (!BthWidComm.WD_Discovery(address.data(), list.get())) return nullptr;
  auto services = std::make_unique<TBthBluetoothServices>();
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(list->count, WD_MAX_SERVICES); ++i) {
    const WdServiceEntry& entry = list->services[i];
    TBthBluetoothService service;
    service.SetServiceClass(entry.serviceClass);
    service.SetName(Utf8(entry.name, sizeof(entry.name)));
    service.SetChannel(entry.channel);
    services->Add(service);
  }
  return services;
}

std::unique_ptr<TBthBluetoothServices> BlueSoleilServices(const TBthAddress& address, bool quick) {
  std::vector<BtsServiceInfo> list(64);
  std::uint32_t size = static_cast<std::uint32_t>(list.size() * sizeof(BtsServiceInfo));
  std::uint32_t status = BthBlueSoleil.BT_BrowseServices(address.data(), quick ? 0 : 1, &size, list.data());
  if (status != BTS_SUCCESS) BthRaiseBlueSoleil(status);
  size = static_cast<std::uint32_t>(list.size() * sizeof(BtsServiceInfo));
  status = BthBlueSoleil.BT_SearchSPPExServices(address.data(), &size, list.data());
  if (status != BTS_SUCCESS) BthRaiseBlueSoleil(status);
  auto services = std::make_unique<TBthBluetoothServices>();
  for (std::size_t i = 0; i < std::min<std::size_t>(size / sizeof(BtsServiceInfo), list.size()); ++i) {
    TBthBluetoothService service;
    service.SetServiceClass(list[i].serviceClass);
    service.SetName(Utf8(list[i].name, sizeof(list[i].name)));
    service.SetChannel(list[i].channel);
    services->Add(service);
  }
  return services;
}

std::unique_ptr<TBthBluetoothServices> ToshibaServices(const TBthAddress& address, bool quick) {
  const std::array<std::uint8_t, 6> stackAddress = TBthAPI::AddressToToshiba(address);
  TosServiceList* list = nullptr;
  std::int32_t status = 0;
  bool ok = false;
  if (quick) {
    ok = BthToshiba.BtServiceSearchAttributeSDDB2(stackAddress.data(), &list, &status) != 0;
  } else {
    TBthToshibaSupport support;
    ok = BthToshiba.BtServiceSearchAttribute2(stackAddress.data(), &list, &status, support.Notify(),
                                              kBthToshibaServiceNotify) != 0;
  }
  if (!ok || list == nullptr) {
    if (list != nullptr) BthToshiba.BtMemFree(list);
    TBthAPI::RaiseToshibaError(status);
    return nullptr;
  }
  auto services = std::make_unique<TBthBluetoothServices>();
  for (std::uint32_t i = 0; i < list->count; ++i) {
    const TosServiceEntry& entry = list->services[i];
    TBthBluetoothService service;
    TGUID serviceClass{};
    if (TBthAPI::TextToClass(Utf8(entry.serviceClass, sizeof(entry.serviceClass)), serviceClass)) {
      service.SetServiceClass(serviceClass);
    }
    service.SetChannel(entry.channel);
    service.SetName(Utf8(entry.name, sizeof(entry.name)));
    service.SetComment(Utf8(entry.comment, sizeof(entry.comment)));
    services->Add(service);
  }
  BthToshiba.BtMemFree(list);
  return services;
}

// ---- Devices ----

void BlueSoleilDevices(const TBthBluetoothRadio& radio, bool quick, TBthBluetoothDevices& devices) {
  std::vector<BtsDeviceInfo> list(100);
  std::uint32_t size = static_cast<std::uint32_t>(list.size() * sizeof(BtsDeviceInfo));
  const std::uint32_t status =
      BthBlueSoleil.BT_InquireDevices(quick ? BTS_INQUIRE_LIMITED : BTS_INQUIRE_GENERAL, 10, &size, list.data());
  if (status != BTS_SUCCESS) BthRaiseBlueSoleil(status);
  for (std::size_t i = 0; i < std::min<std::size_t>(size / sizeof(BtsDeviceInfo), list.size()); ++i) {
    const BtsDeviceInfo& entry = list[i];
    TBthBluetoothDevice device;
    device.SetAddress(TBthAPI::AddressToInt(LsbFirst(entry.address)));
    device.SetClassOfDevice(ThreeBytes(entry.classOfDevice));
    device.SetName(Utf8(entry.name, sizeof(entry.name)));
    device.SetAuthenticated(entry.paired != 0);
    device.SetRemembered(entry.paired != 0);
    const bool noName = entry.name[0] == '\0';
    BtsRemoteDeviceInfo remote{};
    remote.size = sizeof(remote);
    std::memcpy(remote.address, entry.address, 6);
    if (BthBlueSoleil.BT_GetRemoteDeviceInfo(BTS_REMOTE_MASK_CONNECTED | (noName ? BTS_REMOTE_MASK_NAME : 0), &remote) ==
        BTS_SUCCESS) {
      device.SetConnected(remote.connected != 0);
      if (noName) device.SetName(Utf8(remote.name, sizeof(remote.name)));
    }
    device.SetRadio(radio);
    devices.Add(device);
  }
}

void MicrosoftDevices(const TBthBluetoothRadio& radio, bool quick, TBthBluetoothDevices& devices) {
  BthQuerySet query{};
  query.size = sizeof(query);
  query.nameSpace = BTH_NS_BTH;
  const std::uint32_t flags = quick ? kMsDeviceQuick : kMsDeviceFull;
  intptr_t lookup = 0;
  if (BthSocket.WSALookupServiceBeginA(&query, flags, &lookup) != 0) {
    throw BthSystemError(BthSocket.WSAGetLastError());
  }
  ForEachResult(lookup, flags, [&](const BthQuerySet& result) {
    if (result.remoteAddress == nullptr) return;
    TBthBluetoothDevice device;
    // The address text is the socket layer's form of the address, which is the library's own.
    device.SetAddress(result.remoteAddress->address);
    const QString name = result.serviceInstanceName != nullptr ? QString::fromUtf8(result.serviceInstanceName) : QString();
    device.SetName(name);
    BthDeviceInfo info{};
    info.size = sizeof(info);
    info.address = result.remoteAddress->address;
    if (BthMicrosoft.BluetoothGetDeviceInfo(0, &info) == 0) {
      device.SetAuthenticated(info.authenticated != 0);
      device.SetConnected(info.connected != 0);
      device.SetRemembered(info.remembered != 0);
      device.SetClassOfDevice(info.classOfDevice);
      device.SetLastSeen(FromEpoch(info.lastSeen));
      device.SetLastUsed(FromEpoch(info.lastUsed));
      if (name.isEmpty() || name == BthWithoutName()) device.SetName(Utf8(info.name, sizeof(info.name)));
    }
    device.SetRadio(radio);
    devices.Add(device);
  });
}

void WidCommDevices(const TBthBluetoothRadio& radio, bool quick, TBthBluetoothDevices& devices) {
  auto list = std::make_unique<WdDeviceList>();
  if (!BthWidComm.WD_Inquiry(list.get(), quick ? -1 : 0)) return;
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(list->count, WD_MAX_DEVICES); ++i) {
    const WdDeviceEntry& entry = list->devices[i];
    TBthBluetoothDevice device;
    device.SetAddress(TBthAPI::AddressToInt(LsbFirst(entry.address)));
    device.SetAuthenticated(entry.bonded != 0);
    device.SetRemembered(entry.bonded != 0);
    device.SetConnected(entry.connected != 0);
    device.SetClassOfDevice(TBthAPI::SwapClassOfDevice(true, ThreeBytes(entry.classOfDevice)));
    device.SetName(Utf8(entry.name, sizeof(entry.name)));
    device.SetRadio(radio);
    devices.Add(device);
  }
}

void ToshibaDevices(const TBthBluetoothRadio& radio, bool quick, TBthBluetoothDevices& devices) {
  TosDeviceList* list = nullptr;
  std::int32_t status = 0;
  bool ok = false;
  if (quick) {
    ok = BthToshiba.BtGetRemoteDeviceList2(&list, &status) != 0;
  } else {
    TBthToshibaSupport support;
    ok = BthToshiba.BtDiscoverRemoteDevice2(&list, &status, support.Notify(), kBthToshibaSearchNotify) != 0;
    // The search ends with its notice, whether it found something or failed.
    if (ok) {
      support.WaitFor(kBthToshibaSearchNotify,
                      [](std::intptr_t w) { return w == TOS_SEARCH_DONE || w == TOS_SEARCH_FAILED; });
    }
  }
  if (!ok || status < 0 || list == nullptr) {
    if (list != nullptr) BthToshiba.BtMemFree(list);
    TBthAPI::RaiseToshibaError(status);
    return;
  }
  for (std::uint32_t i = 0; i < list->count; ++i) {
    const TosDeviceEntry& entry = list->devices[i];
    TBthBluetoothDevice device;
    device.SetAddress(TBthAPI::AddressToInt(TBthAPI::ToshibaToAddress(entry.address)));
    device.SetClassOfDevice(entry.classOfDevice);
    device.SetName(Utf8(entry.name, sizeof(entry.name)));
    device.SetRemembered(quick);
    device.SetRadio(radio);
    devices.Add(device);
  }
  BthToshiba.BtMemFree(list);
}

std::mutex rootsMutex;
QString sysRootOverride;
QString devRootOverride;

std::vector<platform::SerialPortInfo> SerialPorts() {
  QString sysRoot;
  QString devRoot;
  {
    std::lock_guard<std::mutex> lock(rootsMutex);
    sysRoot = sysRootOverride;
    devRoot = devRootOverride;
  }
  if (sysRoot.isEmpty()) sysRoot = qEnvironmentVariable("TESSARO_TTY_SYSFS", QStringLiteral("/sys/class/tty"));
  if (devRoot.isEmpty()) devRoot = platform::DevRoot();
  return platform::ListSerialPorts(sysRoot, devRoot);
}

}  // namespace

TBthBluetoothRadios BthEnumRadios() {
  BthCheckTransport(atBluetooth);
  TBthBluetoothRadios radios;
  const std::uint8_t found = BthAPI()->StacksFound();
  if (found & kBthFoundBlueSoleil) BlueSoleilRadios(radios);
  if (found & kBthFoundWidComm) WidCommRadios(radios);
  if (found & kBthFoundMicrosoft) MicrosoftRadios(radios);
  if (found & kBthFoundToshiba) ToshibaRadios(radios);
  return radios;
}

TBthBluetoothDevices BthSearchDevices(const TBthBluetoothRadio& radio, bool quick, bool withServices) {
  TBthBluetoothDevices devices;
  switch (radio.Stack()) {
    case kBthStackBlueSoleil: BlueSoleilDevices(radio, quick, devices); break;
    case kBthStackMicrosoft: MicrosoftDevices(radio, quick, devices); break;
    case kBthStackWidComm: WidCommDevices(radio, quick, devices); break;
    case kBthStackToshiba: ToshibaDevices(radio, quick, devices); break;
    default: break;
  }
  if (withServices) {
    for (int i = 0; i < devices.Count(); ++i) {
      TBthBluetoothDevice& device = devices.Item(i);
      if (auto services = BthEnumServices(device.AddressText(), quick, radio)) device.Services().Assign(*services);
    }
  }
  return devices;
}

std::unique_ptr<TBthBluetoothServices> BthEnumServices(const QString& addressText, bool quick,
                                                       const TBthBluetoothRadio& radio) {
  switch (radio.Stack()) {
    case kBthStackMicrosoft: return MicrosoftServices(addressText, quick);
    case kBthStackWidComm: return WidCommServices(TBthAPI::TextToAddress(addressText));
    case kBthStackBlueSoleil: return BlueSoleilServices(TBthAPI::TextToAddress(addressText), quick);
    case kBthStackToshiba: return ToshibaServices(TBthAPI::TextToAddress(addressText), quick);
    default: return nullptr;
  }
}

TBthIrDADevices BthSearchIrDADevices() {
  BthCheckTransport(atIrDA);
  const BTH_SOCKET s = BthSocket.socket(BTH_AF_IRDA, BTH_SOCK_STREAM, 0);
  if (s == BTH_INVALID_SOCKET) throw BthSystemError(BthSocket.WSAGetLastError());
  std::uint8_t buffer[BTH_IRDA_ENUM_BUFFER] = {};
  std::int32_t length = sizeof(buffer);
  const std::int32_t result = BthSocket.getsockopt(s, BTH_SOL_IRLMP, BTH_IRLMP_ENUMDEVICES, buffer, &length);
  const std::int32_t error = result == BTH_SOCKET_ERROR ? BthSocket.WSAGetLastError() : 0;
  BthSocket.closesocket(s);
  if (result == BTH_SOCKET_ERROR) throw BthSystemError(error);
  std::uint32_t count = 0;
  std::memcpy(&count, buffer, 4);
  count = std::min<std::uint32_t>(count, BTH_IRDA_MAX_DEVICES);
  TBthIrDADevices devices;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* record = buffer + 4 + i * BTH_IRDA_DEVICE_SIZE;
    std::uint32_t id = 0;
    std::memcpy(&id, record, 4);
    TBthIrDADevice device;
    device.SetDeviceId(id);
    device.SetName(Utf8(reinterpret_cast<const char*>(record + 4), 22));
    device.SetHints(record[26], record[27]);
    device.SetCharSet(record[28]);
    devices.Add(device);
  }
  return devices;
}

TBthCOMPorts BthEnumCOMPorts() {
  TBthCOMPorts ports;
  std::uint32_t number = 0;
  for (const platform::SerialPortInfo& info : SerialPorts()) ports.Add(TBthCOMPort(++number, info.name, info.path));
  return ports;
}

QString BthCOMPortPath(std::uint32_t number) {
  for (const TBthCOMPort& port : BthEnumCOMPorts()) {
    if (port.Number() == number) return port.Path();
  }
  return QString();
}

void BthSetCOMPortRootsForTest(const QString& sysRoot, const QString& devRoot) {
  std::lock_guard<std::mutex> lock(rootsMutex);
  sysRootOverride = sysRoot;
  devRootOverride = devRoot;
}

void BthRaiseBlueSoleil(std::uint32_t status) {
  const QString text = TBthAPI::BlueSoleilStatusText(status);
  throw EBthError(text.isEmpty() ? QStringLiteral("BlueSoleil status %1").arg(status) : text);
}
