// The select-device wizard and its dialogs offscreen, against the simulated stacks: browsing
// and pairing up to an open client, a failing open, the pages without a stack, the device
// list that cannot close while it searches, and the COM settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "bluetooth/BthCOMSettings.h"
#include "bluetooth/BthClients.h"
#include "bluetooth/BthDeviceLists.h"
#include "bluetooth/BthDialogs.h"
#include "bluetooth/BthRequestPIN.h"
#include "bluetooth/BthSelectDevice.h"
#include "tests/bluetooth/BthScenario.h"
#include "tests/bluetooth/BthTestUtil.h"

namespace {

template <typename T>
T* Child(QWidget* form, const char* name) {
  T* child = form->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Saves a picture of the form when TESSARO_SCREENSHOTS names a folder.
void Shot(QWidget* form, const QString& name) {
  const QByteArray folder = qgetenv("TESSARO_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QApplication::processEvents();
  form->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("bth-%1.png").arg(name)));
}

// Runs act once on the first modal dialog of type T that comes up (looked for every 20 ms).
template <typename T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer->stop();
    timer->deleteLater();
    act(dialog);
  });
  timer->start();
}

// Waits in the device list until its search is done, then picks the first device and says OK.
void PickFirstDevice(TfmSelectBluetoothDevice* list) {
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->SearchDone(); }, 5000));
  Shot(list, "device-list");
  auto* view = Child<QTreeWidget>(list, "ListView");
  ASSERT_GT(view->topLevelItemCount(), 0);
  QTreeWidgetItem* group = view->topLevelItem(0);
  ASSERT_GT(group->childCount(), 0);
  EXPECT_FALSE(Child<QPushButton>(list, "btOK")->isEnabled());
  view->setCurrentItem(group->child(0));
  EXPECT_TRUE(Child<QPushButton>(list, "btOK")->isEnabled());
  Child<QPushButton>(list, "btOK")->click();
}

class Wizard : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallBthDialogs();
    ports_.Add("rfcomm0", false);
    SetBthExceptionHandler([this](const std::exception& error) {
      const auto* bth = dynamic_cast<const EBthError*>(&error);
      errors_ << (bth ? bth->Message() : QString::fromLocal8Bit(error.what()));
    });
  }
  void TearDown() override {
    SetBthExceptionHandler({});
    SetBthDialogs({});
    client_.reset();
    folder_.reset();
  }
  void Start(std::uint8_t stack, bool paired) {
    folder_ = std::make_unique<BthSimFolder>(SlotsFor(stack));
    bthsim::Scenario scenario;
    StackOf(scenario, stack) = PrinterStack("radio", SerialPortOnly(4), paired);
    folder_->Start(scenario);
    client_ = std::make_unique<TBthSerialPortClient>();
    client_->BluetoothTransport().SetAuthentication(true);
  }
  void Script(const char* call, std::int64_t result) {
    bthsim::Scenario scenario = bthsim::CurrentScenario();
    scenario.results[call] = result;
    bthsim::SetScenario(scenario);
  }

  FakeComPorts ports_;
  std::unique_ptr<BthSimFolder> folder_;
  std::unique_ptr<TBthSerialPortClient> client_;
  QStringList errors_;
};

TEST_F(Wizard, BrowsePairFinishOpensTheClient) {
  Start(kBthStackWidComm, false);
  TfmSelectDevice wizard(nullptr, *client_);
  wizard.show();
  auto* pages = Child<QStackedWidget>(&wizard, "PageControl");
  auto* next = Child<QPushButton>(&wizard, "btNext");
  EXPECT_TRUE(Child<QRadioButton>(&wizard, "rbBluetooth")->isChecked());
  EXPECT_EQ(Child<QComboBox>(&wizard, "cbCOMPort")->currentText(), "rfcomm0");
  Shot(&wizard, "wizard-1-transport");
  next->click();
  EXPECT_EQ(pages->currentIndex(), 1);
  Shot(&wizard, "wizard-2-bluetooth");

  WhenModal<TfmSelectBluetoothDevice>(PickFirstDevice);
  Child<QPushButton>(&wizard, "btBrowseBT")->click();
  EXPECT_EQ(Child<QLineEdit>(&wizard, "edBTAddress")->text(), kSimPrinterText);
  ASSERT_NE(wizard.BrowsedDevice(), nullptr);

  next->click();
  EXPECT_EQ(pages->currentIndex(), 4);
  EXPECT_EQ(next->text(), "Finish");
  EXPECT_EQ(Child<QPlainTextEdit>(&wizard, "meSummary")->toPlainText(),
            QStringLiteral("Transport: Bluetooth\nBluetooth device address: %1\nQuick search: True").arg(kSimPrinterText));
  Shot(&wizard, "wizard-5-summary");

  bool pinAsked = false;
  WhenModal<TfmRequestPIN>([&](TfmRequestPIN* request) {
    pinAsked = true;
    auto* pin = Child<QLineEdit>(request, "edPIN");
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    QTest::keyClicks(pin, "0000");
    Shot(request, "pin");
    Child<QPushButton>(request, "btOK")->click();
  });
  next->click();
  EXPECT_TRUE(pinAsked);
  EXPECT_EQ(bthsim::CountCalls("WD_Bond"), 1);
  EXPECT_TRUE(client_->Active());
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(" / ").toStdString();
  ASSERT_TRUE(client_->BluetoothTransport().Device().has_value());
  EXPECT_EQ(client_->BluetoothTransport().Device()->Name(), "Printer");
  client_->Close();
  ::close(bthsim::TakePeer());
}

TEST_F(Wizard, AFailingOpenStaysOnTheSummary) {
  Start(kBthStackWidComm, true);
  Script("WD_CreateCOMPortAssociation", 0);
  TfmSelectDevice wizard(nullptr, *client_);
  wizard.show();
  auto* next = Child<QPushButton>(&wizard, "btNext");
  auto* back = Child<QPushButton>(&wizard, "btBack");
  auto* address = Child<QLineEdit>(&wizard, "edBTAddress");
  next->click();
  address->setText(kSimPrinterText);
  next->click();
  next->click();  // Finish
  EXPECT_EQ(errors_, QStringList{"Unable create COM port association."});
  EXPECT_TRUE(wizard.isVisible());
  EXPECT_EQ(Child<QStackedWidget>(&wizard, "PageControl")->currentIndex(), 4);
  EXPECT_TRUE(next->isEnabled());
  EXPECT_TRUE(back->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(&wizard, "btCancel")->isEnabled());
  EXPECT_FALSE(Child<QProgressBar>(&wizard, "ProgressBar")->isVisible());
  EXPECT_FALSE(client_->Active());
  Shot(&wizard, "wizard-5-failed");

  back->click();
  EXPECT_EQ(next->text(), "Next >>");
  EXPECT_EQ(Child<QStackedWidget>(&wizard, "PageControl")->currentIndex(), 1);
}

TEST_F(Wizard, ATypedAddressReplacesTheBrowsedDevice) {
  Start(kBthStackWidComm, true);
  TfmSelectDevice wizard(nullptr, *client_);
  wizard.show();
  auto* next = Child<QPushButton>(&wizard, "btNext");
  next->click();
  WhenModal<TfmSelectBluetoothDevice>(PickFirstDevice);
  Child<QPushButton>(&wizard, "btBrowseBT")->click();
  ASSERT_NE(wizard.BrowsedDevice(), nullptr);
  Child<QLineEdit>(&wizard, "edBTAddress")->setText("(00:11:22:33:44:BB)");
  next->click();
  EXPECT_EQ(wizard.BrowsedDevice(), nullptr);
  EXPECT_TRUE(Child<QPlainTextEdit>(&wizard, "meSummary")->toPlainText().contains("(00:11:22:33:44:BB)"));
  next->click();  // no such device: the open fails
  EXPECT_FALSE(client_->Active());
  EXPECT_EQ(client_->BluetoothTransport().Address(), "(00:11:22:33:44:BB)");
  EXPECT_FALSE(client_->BluetoothTransport().Device().has_value());
  EXPECT_EQ(errors_, QStringList{"Specified service not found."});
}

TEST_F(Wizard, WithoutAStackOnlyTheHandheldChoiceIsLeft) {
  BthSimFolder folder(std::map<QString, QString>{{"bthsock.so", "bthsock.so"}});
  folder.Start({});
  TBthSerialPortClient client;
  const QString address = client.BluetoothTransport().Address();
  {
    TfmSelectDevice wizard(nullptr, client);
    wizard.show();
    auto* rb = Child<QRadioButton>(&wizard, "rbBluetooth");
    EXPECT_FALSE(rb->isEnabled());
    EXPECT_FALSE(rb->isChecked());
    Child<QPushButton>(&wizard, "btNext")->click();
    EXPECT_EQ(Child<QStackedWidget>(&wizard, "PageControl")->currentIndex(), 4);
    EXPECT_EQ(Child<QPlainTextEdit>(&wizard, "meSummary")->toPlainText(), "Selected transport: ActiveSync.");
    Child<QPushButton>(&wizard, "btBack")->click();
    EXPECT_EQ(Child<QStackedWidget>(&wizard, "PageControl")->currentIndex(), 0);
    Child<QPushButton>(&wizard, "btCancel")->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
  }
  EXPECT_FALSE(client.Active());
  EXPECT_EQ(client.BluetoothTransport().Address(), address);

  // ShowSelectDevice reaches the wizard through the installed dialogs.
  bool shown = false;
  WhenModal<TfmSelectDevice>([&](TfmSelectDevice* wizard) {
    shown = true;
    wizard->reject();
  });
  client.ShowSelectDevice();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(client.Active());
}

TEST_F(Wizard, TheDeviceListCannotCloseWhileItSearches) {
  Start(kBthStackMicrosoft, true);
  Script("BluetoothGetDeviceInfo", 0);
  bthsim::Scenario slow = bthsim::CurrentScenario();
  slow.delaysMs["device search flush"] = 300;
  bthsim::SetScenario(slow);
  TfmSelectBluetoothDevice list(nullptr, false);
  list.show();
  Shot(&list, "device-list-searching");
  list.reject();
  EXPECT_TRUE(list.isVisible());
  list.close();
  EXPECT_TRUE(list.isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.SearchDone(); }, 5000));
  auto* view = Child<QTreeWidget>(&list, "ListView");
  ASSERT_EQ(view->topLevelItemCount(), 1);
  EXPECT_EQ(view->topLevelItem(0)->text(0), "Microsoft [(00:A1:A2:A3:A4:A5)] (radio)");
  ASSERT_EQ(view->topLevelItem(0)->childCount(), 1);
  const QString tip = view->topLevelItem(0)->child(0)->toolTip(0);
  EXPECT_TRUE(tip.startsWith(QStringLiteral("Address: %1\nName: Printer\nAuthenticated: True").arg(kSimPrinterText)))
      << tip.toStdString();
  EXPECT_TRUE(tip.contains("ClassOfDevice: 0x40680\nClassOfDevice Name: Image Printer\n"));
  EXPECT_TRUE(tip.contains("Last seen: <Unknown>"));
  EXPECT_TRUE(tip.endsWith("Radio driver: Microsoft\nSERVICES:\n  Serial Port (Serial Port)  [4]")) << tip.toStdString();
  list.reject();
  EXPECT_FALSE(list.isVisible());
}

TEST(BthDeviceList, ImagesByClassOfDevice) {
  const std::pair<std::uint32_t, int> cases[] = {{0x000104, 7}, {0x00010C, 8}, {0x000114, 8}, {0x5A020C, 9},
                                                 {0x000300, 6}, {0x240404, 10}, {0x002540, 5}, {0x000610, 4},
                                                 {0x000620, 2}, {0x000640, 12}, {0x040680, 11}, {0x001F00, 0}};
  for (const auto& [cod, image] : cases) EXPECT_EQ(BthDeviceImageIndex(cod), image) << std::hex << cod;
}

TEST(BthCOMSettingsDialog, ShowsAndWritesTheTransport) {
  TBthSerialPortClient client;
  client.COMPortTransport().SetParity(paEven);
  TfmCOMSettings dialog(nullptr, client);
  dialog.show();
  EXPECT_EQ(Child<QComboBox>(&dialog, "cbBaudRate")->currentText(), "115200");
  EXPECT_EQ(Child<QComboBox>(&dialog, "cbParity")->currentText(), "Even");
  Shot(&dialog, "com-settings");
  Child<QComboBox>(&dialog, "cbBaudRate")->setCurrentText("9600");
  Child<QComboBox>(&dialog, "cbStopBits")->setCurrentText("2");
  Child<QComboBox>(&dialog, "cbSoftwareHandshake")->setCurrentText("XON/XOFF");
  Child<QPushButton>(&dialog, "btOK")->click();
  EXPECT_EQ(client.COMPortTransport().BaudRate(), br9600);
  EXPECT_EQ(client.COMPortTransport().StopBits(), sb2);
  EXPECT_EQ(client.COMPortTransport().SoftwareHandshake(), shXONXOFF);
  EXPECT_EQ(client.COMPortTransport().Parity(), paEven);
}

}  // namespace
