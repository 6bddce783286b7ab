#pragma once
// The discovery components: the radios, devices, services and COM ports of the stacks found,
// found at once (blocking) or by a worker thread that hands its list to the GUI thread by
// message 4032 (non-blocking, one search at a time). Worker threads search with objects of
// their own; a component destroyed while its worker runs simply gets no answer.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "bluetooth/BthClasses.h"

class TBthDiscoveryBase : public TBthBaseComponent {
 public:
  using TBthNotifyEvent = std::function<void(QObject* sender)>;

  explicit TBthDiscoveryBase(QObject* owner = nullptr) : TBthBaseComponent(owner) {}

  int Delay() const { return delay_; }
  void SetDelay(int ms) { delay_ = ms; }
  // A non-blocking search is running.
  bool Running() const { return running_; }

  TBthNotifyEvent OnStartMonitoring;
  TBthNotifyEvent OnStopMonitoring;
  TBthNotifyEvent OnStartSearch;
  TBthNotifyEvent OnStopSearch;

 protected:
  // The hand-over of one worker's list: the worker fills it, the GUI thread takes it on 4032.
  template <typename List>
  struct Result {
    std::mutex mutex;
    std::unique_ptr<List> list;
  };
  // Starts a worker that runs search() and posts 4032; raises when one is running.
  template <typename List>
  void StartSearch(std::function<List()> search);
  template <typename List>
  std::unique_ptr<List> TakeResult(std::intptr_t id);
  // Codes 1..4 of the notice messages.
  bool Notice(std::intptr_t code);
  // Message 4032 (a worker's list to OnComplete) and the notice message of the component.
  template <typename List, typename Device, typename Self>
  static void Dispatch(Self& self, platform::PostedMessage& message, unsigned notifyNumber);

  bool running_ = false;

 private:
  int delay_ = 1000;
  std::intptr_t nextSearch_ = 1;
  std::map<std::intptr_t, std::shared_ptr<void>> results_;
};

class TBthBluetoothDiscovery : public TBthDiscoveryBase {
 public:
  using TBthDevicesEvent = std::function<void(QObject* sender, std::unique_ptr<TBthBluetoothDevices> devices)>;
  using TBthDeviceEvent = std::function<void(QObject* sender, const TBthBluetoothDevice& device)>;

  explicit TBthBluetoothDiscovery(QObject* owner = nullptr);
  ~TBthBluetoothDiscovery() override;

  std::unique_ptr<TBthBluetoothRadios> EnumRadios();
  // A copy of the first radio, or none.
  std::unique_ptr<TBthBluetoothRadio> FirstRadio();
  // Blocking: the devices found (with no radio, on the first). Non-blocking: none; the list goes
  // to OnComplete when the worker is done (none after a failure).
  std::unique_ptr<TBthBluetoothDevices> Discover(const TBthBluetoothRadio* radio, bool quick, bool blocking,
                                                 bool withServices = false);
  std::unique_ptr<TBthBluetoothServices> EnumServices(const QString& addressText, bool quick,
                                                      const TBthBluetoothRadio* radio = nullptr);
  static std::unique_ptr<TBthCOMPorts> EnumCOMPorts();
  // The device list dialog while a search fills it; the device chosen, or none.
  std::unique_ptr<TBthBluetoothDevice> SelectDevice(bool quick);

  TBthDevicesEvent OnComplete;
  TBthDeviceEvent OnDeviceFound;
  TBthDeviceEvent OnDeviceLost;

 protected:
  void HandleMessage(platform::PostedMessage& message) override;
};

class TBthIrDADiscovery : public TBthDiscoveryBase {
 public:
  using TBthDevicesEvent = std::function<void(QObject* sender, std::unique_ptr<TBthIrDADevices> devices)>;
  using TBthDeviceEvent = std::function<void(QObject* sender, const TBthIrDADevice& device)>;

  explicit TBthIrDADiscovery(QObject* owner = nullptr);
  ~TBthIrDADiscovery() override;

  std::unique_ptr<TBthIrDADevices> Discover(bool blocking);
  std::unique_ptr<TBthIrDADevice> SelectDevice();

  TBthDevicesEvent OnComplete;
  TBthDeviceEvent OnDeviceFound;
  TBthDeviceEvent OnDeviceLost;

 protected:
  void HandleMessage(platform::PostedMessage& message) override;
};
