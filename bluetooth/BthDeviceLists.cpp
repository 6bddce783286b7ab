#include "bluetooth/BthDeviceLists.h"

#include <QCloseEvent>
#include <QFont>
#include <QStyle>
#include <mutex>

#include "bluetooth/BthStackSearch.h"
#include "ui_SelectDeviceList.h"

namespace {

constexpr int kDeviceRole = Qt::UserRole + 1;  // the device's index in the list
const QString kRule = QStringLiteral("______________________________________");

QString Hex(std::uint32_t value) { return QString::number(value, 16).toUpper(); }

QString TimeText(const QDateTime& time) {
  return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QStringLiteral("<Unknown>");
}

QString DriverName(std::uint8_t stack) {
  switch (stack) {
    case kBthStackBlueSoleil: return QStringLiteral("BlueSoleil");
    case kBthStackMicrosoft: return QStringLiteral("Microsoft");
    case kBthStackWidComm: return QStringLiteral("WidComm");
    case kBthStackToshiba: return QStringLiteral("Toshiba");
    default: return QStringLiteral("Unknown");
  }
}

QIcon ImageOf(int index, const QStyle* style) {
  switch (index) {
    case 7: case 8: return style->standardIcon(QStyle::SP_ComputerIcon);
    case 6: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case 11: case 12: case 4: case 2: return style->standardIcon(QStyle::SP_DesktopIcon);
    case 0: return style->standardIcon(QStyle::SP_FileIcon);
    default: return style->standardIcon(QStyle::SP_DriveHDIcon);
  }
}

// What a list's worker hands to the GUI thread.
template <typename List>
struct Found {
  std::mutex mutex;
  std::unique_ptr<List> devices;
  TBthBluetoothRadios radios;
};

}  // namespace

int BthDeviceImageIndex(std::uint32_t classOfDevice) {
  const std::uint32_t major = (classOfDevice >> 8) & 0x1F;
  const std::uint32_t minor = (classOfDevice >> 2) & 0x3F;
  switch (major) {
    case 1: return minor >= 3 && minor <= 6 ? 8 : 7;  // laptop, handheld, palm, wearable
    case 2: return 9;
    case 3: return 6;
    case 4: return 10;
    case 5: return 5;
    case 6:
      if (classOfDevice & 0x80) return 11;
      if (classOfDevice & 0x40) return 12;
      if (classOfDevice & 0x20) return 2;
      if (classOfDevice & 0x10) return 4;
      return 0;
    default: return 0;
  }
}

QString BthDeviceInfoTip(const TBthBluetoothDevice& device) {
  QStringList lines;
  lines << QStringLiteral("Address: ") + device.AddressText() << QStringLiteral("Name: ") + device.Name()
        << QStringLiteral("Authenticated: ") + TBthAPI::BooleanText(device.Authenticated())
        << QStringLiteral("Connected: ") + TBthAPI::BooleanText(device.Connected())
        << QStringLiteral("Remembered: ") + TBthAPI::BooleanText(device.Remembered())
        << QStringLiteral("ClassOfDevice: 0x") + Hex(device.ClassOfDevice())
        << QStringLiteral("ClassOfDevice Name: ") + device.ClassOfDeviceText() << kRule
        << QStringLiteral("Last seen: %1").arg(TimeText(device.LastSeen()))
        << QStringLiteral("Last used: %1").arg(TimeText(device.LastUsed()));
  const TBthBluetoothRadio radio = device.Radio().value_or(TBthBluetoothRadio());
  lines << QStringLiteral("Radio name: %1").arg(radio.Name()) << QStringLiteral("Radio address: %1").arg(radio.AddressText())
        << QStringLiteral("Radio driver: %1").arg(DriverName(radio.Stack())) << QStringLiteral("SERVICES:");
  if (device.Services().Count() == 0) lines << QStringLiteral("<No services found.>");
  for (const TBthBluetoothService& service : device.Services()) {
    lines << QStringLiteral("  %1 (%2)  [%3]")
                 .arg(service.Name(), TBthAPI::ServiceNameByClass(service.ServiceClass()))
                 .arg(service.Channel());
  }
  return lines.join(QLatin1Char('\n'));
}

QString BthIrDADeviceInfoTip(const TBthIrDADevice& device) {
  return QStringList{QStringLiteral("Address: ") + device.AddressText(), QStringLiteral("Name: ") + device.Name(), kRule,
                     QStringLiteral(" 1: 0x") + Hex(device.Hints1()), QStringLiteral(" 2: 0x") + Hex(device.Hints2())}
      .join(QLatin1Char('\n'));
}

// ---- The common dialog ----

TfmDeviceList::TfmDeviceList(QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::SelectDeviceListForm>()),
      FWindow([this](platform::PostedMessage& message) {
        if (message.number == kBthSearchComplete && FOnSearchComplete) FOnSearchComplete();
      }) {
  ui->setupUi(this);
  connect(&FTimer, &QTimer::timeout, this, [this] { TimerTimer(); });
  connect(ui->ListView, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewChange(); });
  connect(ui->ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewDblClick(); });
  connect(ui->btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

TfmDeviceList::~TfmDeviceList() = default;

void TfmDeviceList::FormCreate() {
  // The wait text and the bar stand in the middle of the list.
  ui->stWait->setParent(ui->ListView);
  ui->ProgressBar->setParent(ui->ListView);
  ui->ListView->installEventFilter(this);
  FTimer.setInterval(20);
  FTimer.start();
  PlaceWait();
}

void TfmDeviceList::PlaceWait() {
  const QRect area = ui->ListView->rect();
  const int width = std::min(area.width() - 20, 300);
  ui->stWait->setGeometry((area.width() - width) / 2, area.height() / 2 - 50, width, ui->stWait->sizeHint().height());
  ui->ProgressBar->setGeometry((area.width() - width) / 2, area.height() / 2 - 20, width, 16);
  ui->stWait->raise();
  ui->ProgressBar->raise();
}

bool TfmDeviceList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->ListView && event->type() == QEvent::Resize) PlaceWait();
  return QDialog::eventFilter(watched, event);
}

bool TfmDeviceList::SearchDone() const { return ui->btCancel->isEnabled(); }

void TfmDeviceList::TimerTimer() {
  if (ui->ProgressBar->isHidden()) {
    FTimer.stop();
    return;
  }
  ui->ProgressBar->setValue(ui->ProgressBar->value() >= 100 ? 0 : ui->ProgressBar->value() + 1);
}

int TfmDeviceList::SelectedIndex() const {
  const QList<QTreeWidgetItem*> selected = ui->ListView->selectedItems();
  if (selected.isEmpty()) return -1;
  const QVariant index = selected.front()->data(0, kDeviceRole);
  return index.isValid() ? index.toInt() : -1;
}

void TfmDeviceList::ListViewChange() { ui->btOK->setEnabled(SelectedIndex() >= 0); }

void TfmDeviceList::ListViewDblClick() {
  if (ui->btOK->isEnabled()) ui->btOK->click();
}

void TfmDeviceList::done(int result) {
  // The list cannot close while its search runs.
  if (!SearchDone()) return;
  QDialog::done(result);
}

void TfmDeviceList::closeEvent(QCloseEvent* event) {
  if (!SearchDone()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TfmDeviceList::EndWait() {
  ui->stWait->hide();
  ui->ProgressBar->hide();
  ui->btCancel->setEnabled(true);
}

// ---- Bluetooth ----

TfmSelectBluetoothDevice::TfmSelectBluetoothDevice(QWidget* parent, bool quick) : TfmDeviceList(parent) {
  auto found = std::make_shared<Found<TBthBluetoothDevices>>();
  FOnSearchComplete = [this, found] {
    std::unique_ptr<TBthBluetoothDevices> devices;
    TBthBluetoothRadios radios;
    {
      std::lock_guard<std::mutex> lock(found->mutex);
      devices = std::move(found->devices);
      radios = found->radios;
    }
    Fill(std::move(devices), radios);
  };
  // TBthBluetoothDiscoveryThread: every radio's devices with their services; a radio whose
  // search fails is left out, a failure of the whole gives no list.
  const platform::MessageTarget target = FWindow.Target();
  TBthWorkers::Start([found, target, quick] {
    std::unique_ptr<TBthBluetoothDevices> devices;
    TBthBluetoothRadios radios;
    try {
      radios = BthEnumRadios();
      devices = std::make_unique<TBthBluetoothDevices>();
      for (const TBthBluetoothRadio& radio : radios) {
        try {
          for (const TBthBluetoothDevice& device : BthSearchDevices(radio, quick, true)) devices->Add(device);
        } catch (...) {
        }
      }
    } catch (...) {
      devices.reset();
    }
    {
      std::lock_guard<std::mutex> lock(found->mutex);
      found->devices = std::move(devices);
      found->radios = radios;
    }
    target.Post(kBthSearchComplete);
  });
}

TfmSelectBluetoothDevice::~TfmSelectBluetoothDevice() = default;

void TfmSelectBluetoothDevice::Fill(std::unique_ptr<TBthBluetoothDevices> devices, const TBthBluetoothRadios& radios) {
  FDevices = std::move(devices);
  QTreeWidget* list = ui->ListView;
  list->clear();
  // One group per radio; a device goes into the group of the first radio of its stack.
  std::vector<QTreeWidgetItem*> groups;
  for (const TBthBluetoothRadio& radio : radios) {
    auto* group = new QTreeWidgetItem(list, QStringList{radio.DisplayText()});
    group->setFlags(Qt::ItemIsEnabled);
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    groups.push_back(group);
  }
  if (FDevices) {
    for (int i = 0; i < FDevices->Count(); ++i) {
      const TBthBluetoothDevice& device = FDevices->Item(i);
      QTreeWidgetItem* parent = nullptr;
      for (int r = 0; r < radios.Count() && parent == nullptr; ++r) {
        if (device.Radio() && radios.Item(r).Stack() == device.Radio()->Stack()) parent = groups[static_cast<std::size_t>(r)];
      }
      auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(list);
      item->setText(0, device.Name());
      item->setIcon(0, ImageOf(BthDeviceImageIndex(device.ClassOfDevice()), style()));
      item->setData(0, kDeviceRole, i);
      item->setToolTip(0, BthDeviceInfoTip(device));
    }
  }
  list->expandAll();
  EndWait();
}

std::unique_ptr<TBthBluetoothDevice> TfmSelectBluetoothDevice::SelectedDevice() const {
  const int index = SelectedIndex();
  if (!FDevices || index < 0 || index >= FDevices->Count()) return nullptr;
  return std::make_unique<TBthBluetoothDevice>(FDevices->Item(index));
}

// ---- Infrared ----

TfmSelectIrDADevice::TfmSelectIrDADevice(QWidget* parent) : TfmDeviceList(parent) {
  setWindowTitle(QStringLiteral("Select IrDA Device"));
  ui->laTitle->setText(QStringLiteral("Select IrDA Device"));
  ui->laAction->setText(QStringLiteral("Select IrDA Device in the list and press OK button. To cancel dialog press Cancel button."));
  ui->laDevices->setText(QStringLiteral("IrDA Devices:"));
  auto found = std::make_shared<Found<TBthIrDADevices>>();
  FOnSearchComplete = [this, found] {
    std::unique_ptr<TBthIrDADevices> devices;
    {
      std::lock_guard<std::mutex> lock(found->mutex);
      devices = std::move(found->devices);
    }
    Fill(std::move(devices));
  };
  // TBthIrDADiscoveryThread.
  const platform::MessageTarget target = FWindow.Target();
  TBthWorkers::Start([found, target] {
    std::unique_ptr<TBthIrDADevices> devices;
    try {
      devices = std::make_unique<TBthIrDADevices>(BthSearchIrDADevices());
    } catch (...) {
    }
    {
      std::lock_guard<std::mutex> lock(found->mutex);
      found->devices = std::move(devices);
    }
    target.Post(kBthSearchComplete);
  });
}

TfmSelectIrDADevice::~TfmSelectIrDADevice() = default;

void TfmSelectIrDADevice::Fill(std::unique_ptr<TBthIrDADevices> devices) {
  FDevices = std::move(devices);
  ui->ListView->clear();
  if (FDevices) {
    for (int i = 0; i < FDevices->Count(); ++i) {
      auto* item = new QTreeWidgetItem(ui->ListView, QStringList{FDevices->Item(i).Name()});
      item->setIcon(0, ImageOf(0, style()));
      item->setData(0, kDeviceRole, i);
      item->setToolTip(0, BthIrDADeviceInfoTip(FDevices->Item(i)));
    }
  }
  EndWait();
}

std::unique_ptr<TBthIrDADevice> TfmSelectIrDADevice::SelectedDevice() const {
  const int index = SelectedIndex();
  if (!FDevices || index < 0 || index >= FDevices->Count()) return nullptr;
  return std::make_unique<TBthIrDADevice>(FDevices->Item(index));
}
