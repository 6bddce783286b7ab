#include "bluetooth/BthSelectDevice.h"

#include <QApplication>
#include <QCloseEvent>

#include "bluetooth/BthCOMSettings.h"
#include "bluetooth/BthClients.h"
#include "bluetooth/BthDeviceLists.h"
#include "bluetooth/BthDialogs.h"
#include "bluetooth/BthDiscovery.h"
#include "bluetooth/BthRequestPIN.h"
#include "platform/Pump.h"
#include "ui_SelectDevice.h"

namespace {

enum Page { kTransportPage = 0, kBluetoothPage = 1, kIrDAPage = 2, kCOMPage = 3, kSummaryPage = 4 };

// Runs a handler so that no exception leaves it: the error goes to the application's handler.
template <typename F>
void Guarded(F f) {
  try {
    f();
  } catch (const std::exception& error) {
    BthHandleException(error);
  }
}

}  // namespace

TfmSelectDevice::TfmSelectDevice(QWidget* owner, TBthCustomClient& client)
    : QDialog(owner), ui(std::make_unique<Ui::SelectDeviceForm>()), FClient(client) {
  ui->setupUi(this);
  connect(ui->btNext, &QPushButton::clicked, this, [this] { Guarded([this] { btNextClick(); }); });
  connect(ui->btBack, &QPushButton::clicked, this, [this] { Guarded([this] { btBackClick(); }); });
  connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btBrowseBT, &QPushButton::clicked, this, [this] { Guarded([this] { btBrowseBTClick(); }); });
  connect(ui->btBrowseIrDA, &QPushButton::clicked, this, [this] { Guarded([this] { btBrowseIrDAClick(); }); });
  connect(ui->btSettings, &QPushButton::clicked, this, [this] { Guarded([this] { btSettingsClick(); }); });
  connect(&FTimer, &QTimer::timeout, this, [this] { TimerTimer(); });
  FormCreate();
}

TfmSelectDevice::~TfmSelectDevice() = default;  // FormDestroy: the discoveries and copies go

void TfmSelectDevice::FormCreate() {
  FBluetoothDiscovery = std::make_unique<TBthBluetoothDiscovery>();
  FIrDADiscovery = std::make_unique<TBthIrDADiscovery>();
  ui->stWait->setParent(ui->meSummary);
  ui->ProgressBar->setParent(ui->meSummary);
  ui->meSummary->installEventFilter(this);
  FTimer.setInterval(20);
  ui->PageControl->setCurrentIndex(kTransportPage);
  const bool bluetooth = BthAPI() != nullptr && (BthAPI()->TransportsAvailable() & (1u << atBluetooth)) != 0;
  ui->rbBluetooth->setEnabled(bluetooth);
  ui->rbBluetooth->setChecked(bluetooth);
  // A failure while listing keeps what was listed so far.
  try {
    const std::unique_ptr<TBthCOMPorts> ports = TBthBluetoothDiscovery::EnumCOMPorts();
    for (const TBthCOMPort& port : *ports) ui->cbCOMPort->addItem(port.Name(), port.Number());
  } catch (...) {
  }
  if (ui->cbCOMPort->count() > 0) ui->cbCOMPort->setCurrentIndex(0);
}

void TfmSelectDevice::PlaceBusy() {
  const QRect area = ui->meSummary->rect();
  const int width = std::min(area.width() - 20, 300);
  const int x = (area.width() - width) / 2;
  ui->stWait->setGeometry(x, area.height() / 2 - ui->stWait->sizeHint().height() / 2, width, ui->stWait->sizeHint().height());
  ui->ProgressBar->setGeometry(x, area.height() / 2 + 20, width, 16);
}

bool TfmSelectDevice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->meSummary && event->type() == QEvent::Resize) PlaceBusy();
  return QDialog::eventFilter(watched, event);
}

void TfmSelectDevice::DropBrowsedDeviceOfOtherAddress() {
  if (FBluetoothDevice &&
      FBluetoothDevice->AddressText().compare(ui->edBTAddress->text().trimmed(), Qt::CaseInsensitive) != 0) {
    FBluetoothDevice.reset();
  }
  if (FIrDADevice &&
      FIrDADevice->AddressText().compare(ui->edIrDAAddress->text().trimmed(), Qt::CaseInsensitive) != 0) {
    FIrDADevice.reset();
  }
}

QString TfmSelectDevice::Summary() const {
  QStringList lines;
  if (ui->rbBluetooth->isChecked()) {
    lines << QStringLiteral("Transport: %1").arg(QStringLiteral("Bluetooth"))
          << QStringLiteral("%1 device address: ").arg(QStringLiteral("Bluetooth")) + ui->edBTAddress->text()
          << QStringLiteral("Quick search: ") + TBthAPI::BooleanText(ui->cbQuickSearch->isChecked());
  } else if (ui->rbIrDA->isChecked()) {
    lines << QStringLiteral("Transport: %1").arg(QStringLiteral("IrDA"))
          << QStringLiteral("%1 device address: ").arg(QStringLiteral("IrDA")) + ui->edIrDAAddress->text();
  } else if (ui->rbCOMPort->isChecked()) {
    lines << QStringLiteral("Transport: %1").arg(QStringLiteral("COM port"))
          << QStringLiteral("COM port number: ") + ui->cbCOMPort->currentData().toString();
  } else {
    lines << QStringLiteral("Selected transport: ActiveSync.");
  }
  return lines.join(QLatin1Char('\n'));
}

void TfmSelectDevice::btNextClick() {
  const int page = ui->PageControl->currentIndex();
  if (page == kSummaryPage) {
    accept();
    return;
  }
  if (page == kTransportPage) {
    int next = kSummaryPage;
    if (ui->rbBluetooth->isChecked()) next = kBluetoothPage;
    else if (ui->rbIrDA->isChecked()) next = kIrDAPage;
    else if (ui->rbCOMPort->isChecked()) next = kCOMPage;
    if (next != kSummaryPage) {
      ui->PageControl->setCurrentIndex(next);
      return;
    }
  }
  DropBrowsedDeviceOfOtherAddress();
  ui->btNext->setText(QStringLiteral("Finish"));
  ui->meSummary->setPlainText(Summary());
  ui->PageControl->setCurrentIndex(kSummaryPage);
}

void TfmSelectDevice::btBackClick() {
  const int page = ui->PageControl->currentIndex();
  if (page == kBluetoothPage || page == kIrDAPage || page == kCOMPage) {
    ui->PageControl->setCurrentIndex(kTransportPage);
    return;
  }
  if (page != kSummaryPage) return;
  ui->btNext->setText(QStringLiteral("Next >>"));
  int back = kTransportPage;
  if (ui->rbBluetooth->isChecked()) back = kBluetoothPage;
  else if (ui->rbIrDA->isChecked()) back = kIrDAPage;
  else if (ui->rbCOMPort->isChecked()) back = kCOMPage;
  ui->PageControl->setCurrentIndex(back);
}

void TfmSelectDevice::btBrowseBTClick() {
  FBluetoothDevice.reset();
  FBluetoothDevice = FBluetoothDiscovery->SelectDevice(ui->cbQuickSearch->isChecked());
  if (FBluetoothDevice) ui->edBTAddress->setText(FBluetoothDevice->AddressText());
}

void TfmSelectDevice::btBrowseIrDAClick() {
  FIrDADevice.reset();
  FIrDADevice = FIrDADiscovery->SelectDevice();
  if (FIrDADevice) ui->edIrDAAddress->setText(FIrDADevice->AddressText());
}

void TfmSelectDevice::btSettingsClick() {
  TfmCOMSettings settings(this, FClient);
  settings.exec();
}

void TfmSelectDevice::TimerTimer() {
  ui->ProgressBar->setValue(ui->ProgressBar->value() >= 100 ? 0 : ui->ProgressBar->value() + 1);
}

void TfmSelectDevice::ShowBusy(bool busy) {
  FConnecting = busy;
  ui->stWait->setVisible(busy);
  ui->ProgressBar->setVisible(busy);
  if (busy) {
    ui->ProgressBar->setValue(0);
    PlaceBusy();
    FTimer.start();
  } else {
    FTimer.stop();
  }
  ui->btBack->setEnabled(!busy);
  ui->btNext->setEnabled(!busy);
  ui->btCancel->setEnabled(!busy);
}

bool TfmSelectDevice::FormCloseQuery() {
  ShowBusy(true);
  repaint();
  platform::Pump::ProcessPending();
  try {
    if (ui->rbBluetooth->isChecked()) {
      DropBrowsedDeviceOfOtherAddress();
      FClient.SetTransport(atBluetooth);
      FClient.BluetoothTransport().SetAddress(ui->edBTAddress->text().trimmed());
      FClient.BluetoothTransport().BindDevice(FBluetoothDevice.get());
    } else if (ui->rbIrDA->isChecked()) {
      DropBrowsedDeviceOfOtherAddress();
      FClient.SetTransport(atIrDA);
      FClient.IrDATransport().SetAddress(ui->edIrDAAddress->text().trimmed());
      FClient.IrDATransport().BindDevice(FIrDADevice.get());
    } else if (ui->rbCOMPort->isChecked()) {
      FClient.SetTransport(atCOM);
      FClient.COMPortTransport().SetPort(static_cast<std::uint8_t>(ui->cbCOMPort->currentData().toUInt()));
    }
    // The handheld-sync choice changes no setting of these clients.
    FClient.Open();
    ShowBusy(false);
    return true;
  } catch (const std::exception& error) {
    ShowBusy(false);
    try {
      if (FClient.Active()) FClient.Close();
    } catch (...) {
    }
    BthHandleException(error);
    return false;
  }
}

void TfmSelectDevice::done(int result) {
  if (FConnecting) return;  // the open under way ends first
  if (result == QDialog::Accepted && !FormCloseQuery()) return;
  QDialog::done(result);
}

void TfmSelectDevice::closeEvent(QCloseEvent* event) {
  if (FConnecting) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// ---- The library's dialogs ----

void InstallBthDialogs() {
  TBthDialogs dialogs;
  dialogs.selectDevice = [](TBthCustomClient& client) {
    TfmSelectDevice wizard(qobject_cast<QWidget*>(client.parent()), client);
    wizard.exec();
  };
  dialogs.selectBluetoothDevice = [](bool quick) -> std::unique_ptr<TBthBluetoothDevice> {
    TfmSelectBluetoothDevice list(QApplication::activeWindow(), quick);
    if (list.exec() != QDialog::Accepted) return nullptr;
    return list.SelectedDevice();
  };
  dialogs.selectIrDADevice = []() -> std::unique_ptr<TBthIrDADevice> {
    TfmSelectIrDADevice list(QApplication::activeWindow());
    if (list.exec() != QDialog::Accepted) return nullptr;
    return list.SelectedDevice();
  };
  dialogs.requestPIN = [](const QString&) -> QString {
    TfmRequestPIN request(QApplication::activeWindow());
    if (request.exec() != QDialog::Accepted) return QString();
    return request.PIN();
  };
  SetBthDialogs(dialogs);
}
