#pragma once
// The library's picture of the Bluetooth and infrared world: local radios, remote devices, their
// services and the local COM ports, each a small value class, with one owning list class each.
// Copies are deep (a device owns a copy of its radio and of its services), so a copy handed to
// another thread or kept by a form shares nothing with the original.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "bluetooth/BthAPI.h"

class TBthSDPServiceRecord;

class TBthBluetoothRadio : public TBthBaseClass {
 public:
  void Clear() { *this = TBthBluetoothRadio(); }
  void Assign(const TBthBluetoothRadio& source) { *this = source; }

  const QString& AddressText() const { return addressText_; }
  std::uint8_t Stack() const { return stack_; }
  std::uint64_t Address() const { return address_; }
  std::uint32_t ClassOfDevice() const { return classOfDevice_; }
  std::uint16_t Manufacturer() const { return manufacturer_; }
  const QString& Name() const { return name_; }
  std::uint16_t SubVersion() const { return subVersion_; }
  // "<stack> [<address>] (<name>)"
  QString DisplayText() const;

  // Sets the address and its text together.
  void SetAddress(std::uint64_t address);
  void SetStack(std::uint8_t stack) { stack_ = stack; }
  void SetClassOfDevice(std::uint32_t value) { classOfDevice_ = value; }
  void SetManufacturer(std::uint16_t value) { manufacturer_ = value; }
  void SetName(const QString& name) { name_ = name; }
  void SetSubVersion(std::uint16_t value) { subVersion_ = value; }

 private:
  QString addressText_ = QStringLiteral("(00:00:00:00:00:00)");
  std::uint8_t stack_ = 0;
  std::uint64_t address_ = 0;
  std::uint32_t classOfDevice_ = 0;
  std::uint16_t manufacturer_ = 0;
  QString name_;
  std::uint16_t subVersion_ = 0;
};

class TBthBluetoothService : public TBthBaseClass {
 public:
  void Clear() { *this = TBthBluetoothService(); }
  void Assign(const TBthBluetoothService& source) { *this = source; }

  std::uint8_t Channel() const { return channel_; }
  const QString& Comment() const { return comment_; }
  const QString& Name() const { return name_; }
  const TGUID& ServiceClass() const { return serviceClass_; }
  std::uint16_t ShortClass() const { return shortClass_; }

  void SetChannel(std::uint8_t channel) { channel_ = channel; }
  void SetComment(const QString& comment) { comment_ = comment; }
  void SetName(const QString& name) { name_ = name; }
  // Sets the class and its short form together.
  void SetServiceClass(const TGUID& serviceClass);

 private:
  std::uint8_t channel_ = 0;
  QString comment_;
  QString name_;
  TGUID serviceClass_{};
  std::uint16_t shortClass_ = 0;
};

// An owning list of value items; Assign copies every item.
template <typename T>
class TBthList : public TBthBaseClass {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const T& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  T& Item(int index) { return items_.at(static_cast<std::size_t>(index)); }
  const T& operator[](int index) const { return Item(index); }
  T& Add(T item) { return items_.emplace_back(std::move(item)); }
  void Clear() { items_.clear(); }
  void Assign(const TBthList& source) { items_ = source.items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T> items_;
};

class TBthBluetoothServices : public TBthList<TBthBluetoothService> {};
class TBthBluetoothRadios : public TBthList<TBthBluetoothRadio> {};

class TBthBluetoothDevice : public TBthBaseClass {
 public:
  void Clear() { *this = TBthBluetoothDevice(); }
  void Assign(const TBthBluetoothDevice& source) { *this = source; }

  const QString& AddressText() const { return addressText_; }
  bool Authenticated() const { return authenticated_; }
  std::uint64_t Address() const { return address_; }
  bool Connected() const { return connected_; }
  std::uint32_t ClassOfDevice() const { return classOfDevice_; }
  QString ClassOfDeviceText() const { return TBthAPI::ClassOfDeviceText(classOfDevice_); }
  // Invalid when not known.
  const QDateTime& LastSeen() const { return lastSeen_; }
  const QDateTime& LastUsed() const { return lastUsed_; }
  // "<Without name>" when the device has none.
  QString Name() const;
  const QString& StoredName() const { return name_; }
  // The radio the device was found with, when known.
  const std::optional<TBthBluetoothRadio>& Radio() const { return radio_; }
  bool Remembered() const { return remembered_; }
  const TBthBluetoothServices& Services() const { return services_; }
  TBthBluetoothServices& Services() { return services_; }

  void SetAddress(std::uint64_t address);
  void SetAuthenticated(bool value) { authenticated_ = value; }
  void SetConnected(bool value) { connected_ = value; }
  void SetClassOfDevice(std::uint32_t value) { classOfDevice_ = value; }
  void SetLastSeen(const QDateTime& value) { lastSeen_ = value; }
  void SetLastUsed(const QDateTime& value) { lastUsed_ = value; }
  void SetName(const QString& name) { name_ = name; }
  void SetRadio(const std::optional<TBthBluetoothRadio>& radio) { radio_ = radio; }
  void SetRemembered(bool value) { remembered_ = value; }

 private:
  QString addressText_ = QStringLiteral("(00:00:00:00:00:00)");
  bool authenticated_ = false;
  std::uint64_t address_ = 0;
  bool connected_ = false;
  std::uint32_t classOfDevice_ = 0;
  QDateTime lastSeen_;
  QDateTime lastUsed_;
  QString name_;
  std::optional<TBthBluetoothRadio> radio_;
  bool remembered_ = false;
  TBthBluetoothServices services_;
};

class TBthBluetoothDevices : public TBthList<TBthBluetoothDevice> {};

class TBthCOMPort : public TBthBaseClass {
 public:
  TBthCOMPort() = default;
  TBthCOMPort(std::uint32_t number, const QString& name, const QString& path = QString())
      : number_(number), name_(name), path_(path) {}
  void Clear() { *this = TBthCOMPort(); }
  void Assign(const TBthCOMPort& source) { *this = source; }

  std::uint32_t Number() const { return number_; }
  const QString& Name() const { return name_; }
  // The device the port is opened by.
  const QString& Path() const { return path_; }

 private:
  std::uint32_t number_ = 0;
  QString name_;
  QString path_;
};

class TBthCOMPorts : public TBthList<TBthCOMPort> {};

class TBthIrDADevice : public TBthBaseClass {
 public:
  void Clear() { *this = TBthIrDADevice(); }
  void Assign(const TBthIrDADevice& source) { *this = source; }

  const QString& AddressText() const { return addressText_; }
  std::uint8_t CharSet() const { return charSet_; }
  std::uint8_t Hints1() const { return hints1_; }
  std::uint8_t Hints2() const { return hints2_; }
  std::uint32_t DeviceId() const { return deviceId_; }
  // "<Without name>" when the device has none.
  QString Name() const;

  // Sets the identifier and its address text together.
  void SetDeviceId(std::uint32_t id);
  void SetCharSet(std::uint8_t value) { charSet_ = value; }
  void SetHints(std::uint8_t hints1, std::uint8_t hints2) {
    hints1_ = hints1;
    hints2_ = hints2;
  }
  // Keeps at most 22 characters.
  void SetName(const QString& name) { name_ = name.left(22); }

 private:
  QString addressText_ = QStringLiteral("(00:00:00:00)");
  std::uint8_t charSet_ = 0;
  std::uint8_t hints1_ = 0;
  std::uint8_t hints2_ = 0;
  std::uint32_t deviceId_ = 0;
  QString name_;
};

class TBthIrDADevices : public TBthList<TBthIrDADevice> {};

// The service a raw service record describes: the class from the profile descriptor list
// (attribute 9) or else the class list (attribute 1, the first class that is not Serial Port),
// the RFCOMM channel from the protocol descriptor list (attribute 4), the name and comment
// (attributes 0x100 and 0x101) in the encoding the language base (attribute 6) names. False for
// a record that names no class.
bool RecordToService(const TBthSDPServiceRecord& record, TBthBluetoothService& service);

// "<Without name>"
QString BthWithoutName();
