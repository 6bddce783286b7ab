#include "bluetooth/BthClientTransports.h"

#include "bluetooth/BthClients.h"

namespace {

const QString kDefaultAddress = QStringLiteral("(00:00:00:00:00:00)");
const QString kDefaultIrDAAddress = QStringLiteral("(00:00:00:00)");

struct ModelRow {
  TBthModel model;
  const char* command;
};
constexpr ModelRow kModels[] = {
    {dmSiemens, "AT^SQWE=3"}, {dmSonyEricsson, "AT+CPROT=0"}, {dmMotorolaC650, "AT+MODE=22"}};

}  // namespace

std::uint32_t BthBaudRateValue(TBthBaudRate rate) {
  static constexpr std::uint32_t kRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                             19200, 38400, 56000, 57600, 115200, 128000, 256000};
  return rate <= br256000 ? kRates[rate] : 0;
}

void TBthCustomClientTransport::CheckInactive() const { client_.CheckInactive(); }

// ---- Bluetooth ----

TBthBluetoothClientTransport::TBthBluetoothClientTransport(TBthCustomClient& client)
    : TBthCustomClientTransport(client), address_(kDefaultAddress) {}

void TBthBluetoothClientTransport::SetAddress(const QString& address) {
  const QString value = address.isEmpty() ? kDefaultAddress : address;
  if (value == address_) return;
  CheckInactive();
  TBthAPI::CheckAddress(value);
  address_ = value;
  ClearCachedChannel();
  device_.reset();
}

void TBthBluetoothClientTransport::SetAuthentication(bool on) {
  if (on == authentication_) return;
  CheckInactive();
  authentication_ = on;
  if (!on) encryption_ = false;
}

void TBthBluetoothClientTransport::SetEncryption(bool on) {
  if (on == encryption_) return;
  CheckInactive();
  encryption_ = on;
  if (on) authentication_ = true;
}

void TBthBluetoothClientTransport::SetPort(std::uint32_t port) {
  if (port == port_) return;
  CheckInactive();
  if (port > 30 && port != kBthNoChannel) throw EBthError(QStringLiteral("Invalid port number."));
  port_ = port;
  channel_ = port;
}

void TBthBluetoothClientTransport::SetService(const QString& service) {
  if (service == service_) return;
  CheckInactive();
  service_ = service;
  const TGUID found = TBthAPI::ServiceClassByName(service);
  if (!TBthAPI::IsNullClass(found)) serviceClass_ = found;
  ClearCachedChannel();
}

void TBthBluetoothClientTransport::SetServiceClass(const TGUID& serviceClass) {
  if (TBthAPI::SameClass(serviceClass, serviceClass_)) return;
  CheckInactive();
  serviceClass_ = serviceClass;
  const QString name = TBthAPI::ServiceNameByClass(serviceClass);
  if (name != QLatin1String("Unknown")) service_ = name;
  ClearCachedChannel();
}

void TBthBluetoothClientTransport::BindDevice(const TBthBluetoothDevice* device) {
  CheckInactive();
  if (device == nullptr) {
    device_.reset();
    return;
  }
  device_ = *device;
  if (device->AddressText() != address_) {
    address_ = device->AddressText();
    ClearCachedChannel();
  }
  if (device->Radio()) radio_ = *device->Radio();
}

void TBthBluetoothClientTransport::BindRadio(const TBthBluetoothRadio* radio) {
  CheckInactive();
  if (radio == nullptr)
    radio_.reset();
  else
    radio_ = *radio;
}

// ---- COM port ----

#define BTH_COM_SETTER(Name, Type, field)                       \
  void TBthCOMPortClientTransport::Set##Name(Type value) {      \
    if (value == field) return;                                 \
    CheckInactive();                                            \
    field = value;                                              \
  }
BTH_COM_SETTER(BaudRate, TBthBaudRate, baudRate_)
BTH_COM_SETTER(ByteSize, TBthByteSize, byteSize_)
BTH_COM_SETTER(HardwareHandshake, TBthHardwareHandshake, hardwareHandshake_)
BTH_COM_SETTER(Parity, TBthParity, parity_)
BTH_COM_SETTER(Port, std::uint8_t, port_)
BTH_COM_SETTER(SoftwareHandshake, TBthSoftwareHandshake, softwareHandshake_)
BTH_COM_SETTER(StopBits, TBthStopBits, stopBits_)
#undef BTH_COM_SETTER

void TBthCOMPortClientTransport::SetModel(TBthModel model) {
  if (model == model_) return;
  CheckInactive();
  model_ = model;
  initCommand_.clear();
  for (const ModelRow& row : kModels) {
    if (row.model == model) initCommand_ = QLatin1String(row.command);
  }
}

void TBthCOMPortClientTransport::SetInitCommand(const QString& command) {
  const QString value = command.trimmed().toUpper();
  if (value == initCommand_) return;
  CheckInactive();
  initCommand_ = value;
  model_ = dmUnknown;
  for (const ModelRow& row : kModels) {
    if (value == QLatin1String(row.command)) model_ = row.model;
  }
}

// ---- Infrared ----

TBthIrDAClientTransport::TBthIrDAClientTransport(TBthCustomClient& client)
    : TBthCustomClientTransport(client), address_(kDefaultIrDAAddress) {}

void TBthIrDAClientTransport::SetAddress(const QString& address) {
  const QString value = address.isEmpty() ? kDefaultIrDAAddress : address;
  if (value == address_) return;
  CheckInactive();
  TBthAPI::CheckIrDAAddress(value);
  address_ = value;
}

void TBthIrDAClientTransport::SetService(const QString& service) {
  if (service == service_) return;
  CheckInactive();
  service_ = service;
}

void TBthIrDAClientTransport::BindDevice(const TBthIrDADevice* device) {
  CheckInactive();
  if (device == nullptr) {
    device_.reset();
    return;
  }
  device_ = *device;
  address_ = device->AddressText();
}
