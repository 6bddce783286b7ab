#pragma once
// The three transport settings objects of a client: Bluetooth (RFCOMM), infrared and COM port.
// Every setter does nothing for an unchanged value and otherwise refuses while the client is
// open ("Client already connected.") before it stores.

#include <QString>
#include <cstdint>
#include <optional>

#include "bluetooth/BthClasses.h"

class TBthCustomClient;

enum TBthBaudRate : std::uint8_t {
  br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br57600, br115200,
  br128000, br256000
};
enum TBthByteSize : std::uint8_t { bs4, bs5, bs6, bs7, bs8 };
enum TBthParity : std::uint8_t { paNone, paOdd, paEven, paMark, paSpace };
enum TBthStopBits : std::uint8_t { sb1, sb15, sb2 };
enum TBthHardwareHandshake : std::uint8_t { hhNone, hhRTSCTS };
enum TBthSoftwareHandshake : std::uint8_t { shNone, shXONXOFF };
enum TBthModel : std::uint8_t { dmUnknown, dmSiemens, dmSonyEricsson, dmMotorolaC650 };

// The rate in bits per second of a TBthBaudRate.
std::uint32_t BthBaudRateValue(TBthBaudRate rate);

constexpr std::uint32_t kBthNoChannel = 0xFFFFFFFF;

class TBthCustomClientTransport : public TBthBaseClass {
 public:
  explicit TBthCustomClientTransport(TBthCustomClient& client) : client_(client) {}
  TBthCustomClient& Client() const { return client_; }

 protected:
  void CheckInactive() const;

 private:
  TBthCustomClient& client_;
};

class TBthBluetoothClientTransport : public TBthCustomClientTransport {
 public:
  explicit TBthBluetoothClientTransport(TBthCustomClient& client);

  const QString& Address() const { return address_; }
  // Raises "Invalid Bluetooth address format." for a text of another form; empty stores the
  // default. Clears the cached channel and drops the bound device.
  void SetAddress(const QString& address);
  bool Authentication() const { return authentication_; }
  void SetAuthentication(bool on);  // off also switches Encryption off
  bool Encryption() const { return encryption_; }
  void SetEncryption(bool on);  // on also switches Authentication on
  // kBthNoChannel: find the channel by service. Above 30 otherwise raises "Invalid port number.".
  std::uint32_t Port() const { return port_; }
  void SetPort(std::uint32_t port);
  const QString& Service() const { return service_; }
  void SetService(const QString& service);
  const TGUID& ServiceClass() const { return serviceClass_; }
  void SetServiceClass(const TGUID& serviceClass);

  // The RFCOMM channel found last; kBthNoChannel when none.
  std::uint32_t CachedChannel() const { return channel_; }
  void SetCachedChannel(std::uint32_t channel) { channel_ = channel; }
  void ClearCachedChannel() { channel_ = kBthNoChannel; }

  const std::optional<TBthBluetoothDevice>& Device() const { return device_; }
  const std::optional<TBthBluetoothRadio>& Radio() const { return radio_; }
  // A copy of the device (none unbinds): its address and a copy of its radio.
  void BindDevice(const TBthBluetoothDevice* device);
  void BindRadio(const TBthBluetoothRadio* radio);

 private:
  QString address_;
  bool authentication_ = false;
  bool encryption_ = false;
  std::uint32_t port_ = kBthNoChannel;
  QString service_ = QStringLiteral("Unknown");
  TGUID serviceClass_{};
  std::uint32_t channel_ = kBthNoChannel;
  std::optional<TBthBluetoothDevice> device_;
  std::optional<TBthBluetoothRadio> radio_;
};

class TBthCOMPortClientTransport : public TBthCustomClientTransport {
 public:
  explicit TBthCOMPortClientTransport(TBthCustomClient& client) : TBthCustomClientTransport(client) {}

  TBthBaudRate BaudRate() const { return baudRate_; }
  void SetBaudRate(TBthBaudRate value);
  TBthByteSize ByteSize() const { return byteSize_; }
  void SetByteSize(TBthByteSize value);
  TBthHardwareHandshake HardwareHandshake() const { return hardwareHandshake_; }
  void SetHardwareHandshake(TBthHardwareHandshake value);
  // Stored upper-cased and trimmed; picks the model whose command it is.
  const QString& InitCommand() const { return initCommand_; }
  void SetInitCommand(const QString& command);
  // Stores the model's command (none for dmUnknown).
  TBthModel Model() const { return model_; }
  void SetModel(TBthModel model);
  TBthParity Parity() const { return parity_; }
  void SetParity(TBthParity value);
  std::uint8_t Port() const { return port_; }
  void SetPort(std::uint8_t port);
  TBthSoftwareHandshake SoftwareHandshake() const { return softwareHandshake_; }
  void SetSoftwareHandshake(TBthSoftwareHandshake value);
  TBthStopBits StopBits() const { return stopBits_; }
  void SetStopBits(TBthStopBits value);

 private:
  TBthBaudRate baudRate_ = br115200;
  TBthByteSize byteSize_ = bs8;
  TBthHardwareHandshake hardwareHandshake_ = hhNone;
  QString initCommand_;
  TBthModel model_ = dmUnknown;
  TBthParity parity_ = paNone;
  std::uint8_t port_ = 1;
  TBthSoftwareHandshake softwareHandshake_ = shNone;
  TBthStopBits stopBits_ = sb1;
};

class TBthIrDAClientTransport : public TBthCustomClientTransport {
 public:
  explicit TBthIrDAClientTransport(TBthCustomClient& client);

  const QString& Address() const { return address_; }
  // Raises "Invalid IrDA address format." for a text of another form; empty stores the default.
  void SetAddress(const QString& address);
  const QString& Service() const { return service_; }
  void SetService(const QString& service);

  const std::optional<TBthIrDADevice>& Device() const { return device_; }
  // A copy of the device (none unbinds) and its address.
  void BindDevice(const TBthIrDADevice* device);

 private:
  QString address_;
  QString service_;
  std::optional<TBthIrDADevice> device_;
};
