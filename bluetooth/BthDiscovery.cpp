#include "bluetooth/BthDiscovery.h"

#include "bluetooth/BthDialogs.h"
#include "bluetooth/BthStackSearch.h"

namespace {

constexpr std::intptr_t kStartMonitoring = 1;
constexpr std::intptr_t kStopMonitoring = 2;
constexpr std::intptr_t kStartSearch = 3;
constexpr std::intptr_t kStopSearch = 4;
constexpr std::intptr_t kDeviceFound = 5;
constexpr std::intptr_t kDeviceLost = 6;

// The worker of a non-blocking search: runs the blocking search with objects of its own, leaves
// the list (none after a failure) in the shared result and posts 4032 with the search's number.
// When the component is gone the post fails and the result goes with the thread.
template <typename List>
class TDiscoveryThread {
 public:
  static void Start(platform::MessageTarget target, std::intptr_t id, std::shared_ptr<void> slot,
                    std::function<List()> search,
                    std::function<void(void* slot, std::unique_ptr<List>)> store) {
    TBthWorkers::Start([target, id, slot, search = std::move(search), store = std::move(store)] {
      std::unique_ptr<List> list;
      try {
        list = std::make_unique<List>(search());
      } catch (...) {
        list.reset();
      }
      store(slot.get(), std::move(list));
      // When the post fails ("Post message error") nobody takes the list; it goes with the slot.
      target.Post(kBthSearchComplete, {}, id);
    });
  }
};

using TBluetoothDiscoveryThread = TDiscoveryThread<TBthBluetoothDevices>;
using TIrDADiscoveryThread = TDiscoveryThread<TBthIrDADevices>;

}  // namespace

template <typename List>
void TBthDiscoveryBase::StartSearch(std::function<List()> search) {
  if (running_) throw EBthError(QStringLiteral("Non blocking discovery already started."));
  auto slot = std::make_shared<Result<List>>();
  const std::intptr_t id = nextSearch_++;
  results_[id] = slot;
  running_ = true;
  TDiscoveryThread<List>::Start(WindowTarget(), id, slot, std::move(search), [](void* s, std::unique_ptr<List> list) {
    auto* result = static_cast<Result<List>*>(s);
    std::lock_guard<std::mutex> lock(result->mutex);
    result->list = std::move(list);
  });
}

template <typename List>
std::unique_ptr<List> TBthDiscoveryBase::TakeResult(std::intptr_t id) {
  const auto r = results_.find(id);
  if (r == results_.end()) return nullptr;
  auto slot = std::static_pointer_cast<Result<List>>(r->second);
  results_.erase(r);
  std::lock_guard<std::mutex> lock(slot->mutex);
  return std::move(slot->list);
}

bool TBthDiscoveryBase::Notice(std::intptr_t code) {
  const TBthNotifyEvent* event = nullptr;
  switch (code) {
    case kStartMonitoring: event = &OnStartMonitoring; break;
    case kStopMonitoring: event = &OnStopMonitoring; break;
    case kStartSearch: event = &OnStartSearch; break;
    case kStopSearch: event = &OnStopSearch; break;
    default: return false;
  }
  if (*event) (*event)(this);
  return true;
}

template <typename List, typename Device, typename Self>
void TBthDiscoveryBase::Dispatch(Self& self, platform::PostedMessage& message, unsigned notifyNumber) {
  if (message.number == kBthSearchComplete) {
    std::unique_ptr<List> devices = self.template TakeResult<List>(message.wparam);
    self.running_ = false;
    if (self.OnComplete) self.OnComplete(&self, std::move(devices));
    return;
  }
  if (message.number != notifyNumber || self.Notice(message.wparam)) return;
  if (message.wparam == kDeviceFound || message.wparam == kDeviceLost) {
    // A monitor's device: handed over with the message, freed after the handler.
    std::unique_ptr<Device> device(reinterpret_cast<Device*>(message.lparam));
    const auto& event = message.wparam == kDeviceFound ? self.OnDeviceFound : self.OnDeviceLost;
    if (device && event) event(&self, *device);
  }
}

// ---- Bluetooth ----

TBthBluetoothDiscovery::TBthBluetoothDiscovery(QObject* owner) : TBthDiscoveryBase(owner) {}

TBthBluetoothDiscovery::~TBthBluetoothDiscovery() = default;

std::unique_ptr<TBthBluetoothRadios> TBthBluetoothDiscovery::EnumRadios() {
  return std::make_unique<TBthBluetoothRadios>(BthEnumRadios());
}

std::unique_ptr<TBthBluetoothRadio> TBthBluetoothDiscovery::FirstRadio() {
  const std::unique_ptr<TBthBluetoothRadios> radios = EnumRadios();
  if (radios->Count() == 0) return nullptr;
  return std::make_unique<TBthBluetoothRadio>(radios->Item(0));
}

std::unique_ptr<TBthBluetoothDevices> TBthBluetoothDiscovery::Discover(const TBthBluetoothRadio* radio, bool quick,
                                                                       bool blocking, bool withServices) {
  BthCheckTransport(atBluetooth);
  std::unique_ptr<TBthBluetoothRadio> first;
  if (radio == nullptr) {
    first = FirstRadio();
    if (!first) throw EBthError(QStringLiteral("Radio module required"));
    radio = first.get();
  }
  if (blocking) return std::make_unique<TBthBluetoothDevices>(BthSearchDevices(*radio, quick, withServices));
  const TBthBluetoothRadio copy = *radio;
  StartSearch<TBthBluetoothDevices>([copy, quick, withServices] { return BthSearchDevices(copy, quick, withServices); });
  return nullptr;
}

std::unique_ptr<TBthBluetoothServices> TBthBluetoothDiscovery::EnumServices(const QString& addressText, bool quick,
                                                                            const TBthBluetoothRadio* radio) {
  std::unique_ptr<TBthBluetoothRadio> first;
  if (radio == nullptr) {
    first = FirstRadio();
    if (!first) return nullptr;
    radio = first.get();
  }
  return BthEnumServices(addressText, quick, *radio);
}

std::unique_ptr<TBthCOMPorts> TBthBluetoothDiscovery::EnumCOMPorts() {
  return std::make_unique<TBthCOMPorts>(BthEnumCOMPorts());
}

std::unique_ptr<TBthBluetoothDevice> TBthBluetoothDiscovery::SelectDevice(bool quick) {
  BthCheckTransport(atBluetooth);
  if (!BthDialogs().selectBluetoothDevice) throw EBthError(QStringLiteral("Select Bluetooth Device dialog not available."));
  return BthDialogs().selectBluetoothDevice(quick);
}

void TBthBluetoothDiscovery::HandleMessage(platform::PostedMessage& message) {
  Dispatch<TBthBluetoothDevices, TBthBluetoothDevice>(*this, message, kBthDiscoveryNotify);
}

// ---- Infrared ----

TBthIrDADiscovery::TBthIrDADiscovery(QObject* owner) : TBthDiscoveryBase(owner) {}

TBthIrDADiscovery::~TBthIrDADiscovery() = default;

std::unique_ptr<TBthIrDADevices> TBthIrDADiscovery::Discover(bool blocking) {
  BthCheckTransport(atIrDA);
  if (blocking) return std::make_unique<TBthIrDADevices>(BthSearchIrDADevices());
  StartSearch<TBthIrDADevices>([] { return BthSearchIrDADevices(); });
  return nullptr;
}

std::unique_ptr<TBthIrDADevice> TBthIrDADiscovery::SelectDevice() {
  BthCheckTransport(atIrDA);
  if (!BthDialogs().selectIrDADevice) throw EBthError(QStringLiteral("Select IrDA Device dialog not available."));
  return BthDialogs().selectIrDADevice();
}

void TBthIrDADiscovery::HandleMessage(platform::PostedMessage& message) {
  Dispatch<TBthIrDADevices, TBthIrDADevice>(*this, message, kBthIrDADiscoveryNotify);
}

// ---- Dialogs ----

namespace {
TBthDialogs& DialogTable() {
  static TBthDialogs dialogs;
  return dialogs;
}
}  // namespace

void SetBthDialogs(const TBthDialogs& dialogs) { DialogTable() = dialogs; }
const TBthDialogs& BthDialogs() { return DialogTable(); }
