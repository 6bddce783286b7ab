#pragma once
// The "Select Device" wizard: the user picks a transport, names or browses for a device, reviews
// a summary and presses Finish; the wizard then writes the choice into the client's transport
// settings and opens the client while a busy indicator runs. An open that fails keeps the wizard
// on the summary with the reason shown.

#include <QDialog>
#include <QTimer>
#include <memory>

#include "bluetooth/BthClasses.h"

namespace Ui {
class SelectDeviceForm;
}
class TBthCustomClient;
class TBthBluetoothDiscovery;
class TBthIrDADiscovery;

class TfmSelectDevice : public QDialog {
 public:
  TfmSelectDevice(QWidget* owner, TBthCustomClient& client);
  ~TfmSelectDevice() override;

  void btNextClick();
  void btBackClick();
  void btBrowseBTClick();
  void btBrowseIrDAClick();
  void btSettingsClick();
  void TimerTimer();
  // Finish (OK) goes through FormCloseQuery; the close is refused when the open fails.
  void done(int result) override;

  const TBthBluetoothDevice* BrowsedDevice() const { return FBluetoothDevice.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  bool FormCloseQuery();
  void ShowBusy(bool busy);
  void PlaceBusy();
  // A typed address other than the browsed device's drops the browsed device.
  void DropBrowsedDeviceOfOtherAddress();
  QString Summary() const;

  std::unique_ptr<Ui::SelectDeviceForm> ui;
  TBthCustomClient& FClient;
  std::unique_ptr<TBthBluetoothDevice> FBluetoothDevice;
  std::unique_ptr<TBthIrDADevice> FIrDADevice;
  std::unique_ptr<TBthBluetoothDiscovery> FBluetoothDiscovery;
  std::unique_ptr<TBthIrDADiscovery> FIrDADiscovery;
  QTimer FTimer;
  bool FConnecting = false;
};

// Installs the wizard, the device lists and the PIN dialog as the library's dialogs.
void InstallBthDialogs();
