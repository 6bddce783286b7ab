#pragma once
// The device list dialogs: a list that a background search fills (grouped per radio for
// Bluetooth), with a wait text and a running bar until the search ends; the dialog cannot be
// closed meanwhile. OK gives the device chosen.

#include <QDialog>
#include <QTimer>
#include <memory>

#include "bluetooth/BthClasses.h"

namespace Ui {
class SelectDeviceListForm;
}
class QTreeWidgetItem;

// The image of a device in the list by its class of device: computers 7, laptops and smaller 8,
// phones 9, LAN 6, audio/video 10, peripherals 5, display 4, camera 2, scanner 12, printer 11,
// other 0.
int BthDeviceImageIndex(std::uint32_t classOfDevice);
// The hint of a device item, line by line.
QString BthDeviceInfoTip(const TBthBluetoothDevice& device);
QString BthIrDADeviceInfoTip(const TBthIrDADevice& device);

class TfmDeviceList : public QDialog {
 public:
  ~TfmDeviceList() override;

  // The search has ended (Cancel is enabled again).
  bool SearchDone() const;

  void TimerTimer();
  void ListViewChange();
  void ListViewDblClick();
  void done(int result) override;

 protected:
  explicit TfmDeviceList(QWidget* parent);
  void FormCreate();
  // Ends the wait: the wait text and bar go, Cancel is enabled.
  void EndWait();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void PlaceWait();
  // The index of the selected device item, or -1.
  int SelectedIndex() const;

  std::unique_ptr<Ui::SelectDeviceListForm> ui;
  QTimer FTimer;
  // Runs on the GUI thread when the search's worker has posted its end.
  std::function<void()> FOnSearchComplete;
  TBthMessageWindow FWindow;
};

class TfmSelectBluetoothDevice : public TfmDeviceList {
 public:
  // Starts the search on every radio (quick: the devices the stacks know).
  TfmSelectBluetoothDevice(QWidget* parent, bool quick);
  ~TfmSelectBluetoothDevice() override;

  // A copy of the chosen device, or none.
  std::unique_ptr<TBthBluetoothDevice> SelectedDevice() const;
  const TBthBluetoothDevices* Devices() const { return FDevices.get(); }

 private:
  void Fill(std::unique_ptr<TBthBluetoothDevices> devices, const TBthBluetoothRadios& radios);

  std::unique_ptr<TBthBluetoothDevices> FDevices;
};

class TfmSelectIrDADevice : public TfmDeviceList {
 public:
  explicit TfmSelectIrDADevice(QWidget* parent);
  ~TfmSelectIrDADevice() override;

  std::unique_ptr<TBthIrDADevice> SelectedDevice() const;

 private:
  void Fill(std::unique_ptr<TBthIrDADevices> devices);

  std::unique_ptr<TBthIrDADevices> FDevices;
};
