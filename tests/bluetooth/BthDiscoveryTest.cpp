// Radios, devices, services and COM ports as the discovery components find them on the
// simulated stacks, blocking and in the background.
#include <gtest/gtest.h>

#include <QTest>

#include "bluetooth/BthDiscovery.h"
#include "tests/bluetooth/BthScenario.h"
#include "tests/bluetooth/BthTestUtil.h"

namespace {

bthsim::Scenario EveryStack() {
  bthsim::Scenario scenario;
  scenario.blueSoleil = PrinterStack("bs radio", SerialPortOnly(1));
  scenario.widComm = PrinterStack("wd radio", SerialPortOnly(2));
  scenario.microsoft = PrinterStack("ms radio", SerialPortOnly(3));
  scenario.toshiba = PrinterStack("tos radio", SerialPortOnly(4));
  scenario.toshiba.radios[0].address = 0x00B1B2B3B4B5;
  return scenario;
}

TEST(BthDiscovery, RadiosComeStackByStackInTheirOrder) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  folder.Start(EveryStack());
  TBthBluetoothDiscovery discovery;
  const auto radios = discovery.EnumRadios();
  ASSERT_EQ(radios->Count(), 4);
  std::vector<int> stacks;
  for (const TBthBluetoothRadio& radio : *radios) stacks.push_back(radio.Stack());
  EXPECT_EQ(stacks, (std::vector<int>{kBthStackBlueSoleil, kBthStackWidComm, kBthStackMicrosoft, kBthStackToshiba}));
  EXPECT_EQ(radios->Item(0).Name(), "bs radio");
  EXPECT_EQ(radios->Item(0).ClassOfDevice(), 0x00010Cu);
  EXPECT_EQ(radios->Item(2).DisplayText(), "Microsoft [(00:A1:A2:A3:A4:A5)] (ms radio)");
  // The Toshiba stack gives its address most significant byte first.
  EXPECT_EQ(radios->Item(3).AddressText(), "(00:B1:B2:B3:B4:B5)");
  EXPECT_EQ(radios->Item(3).Name(), "tos radio");
  EXPECT_EQ(discovery.FirstRadio()->Stack(), kBthStackBlueSoleil);
}

TEST(BthDiscovery, EveryStackFindsThePrinterWithItsServices) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  folder.Start(EveryStack());
  TBthBluetoothDiscovery discovery;
  const auto radios = discovery.EnumRadios();
  for (const TBthBluetoothRadio& radio : *radios) {
    for (bool quick : {true, false}) {
      SCOPED_TRACE(radio.DisplayText().toStdString() + (quick ? " quick" : " full"));
      const auto devices = discovery.Discover(&radio, quick, true, true);
      ASSERT_NE(devices, nullptr);
      ASSERT_EQ(devices->Count(), 1);
      const TBthBluetoothDevice& printer = devices->Item(0);
      EXPECT_EQ(printer.AddressText(), kSimPrinterText);
      EXPECT_EQ(printer.Name(), "Printer");
      EXPECT_EQ(printer.ClassOfDevice(), 0x040680u);  // WidComm's swapped bytes put back
      EXPECT_EQ(printer.ClassOfDeviceText(), "Image Printer");
      ASSERT_TRUE(printer.Radio().has_value());
      EXPECT_EQ(printer.Radio()->Stack(), radio.Stack());
      if (radio.Stack() != kBthStackToshiba) {
        EXPECT_TRUE(printer.Authenticated());
      }
      ASSERT_EQ(printer.Services().Count(), 1);
      EXPECT_EQ(printer.Services().Item(0).ShortClass(), 0x1101);
      EXPECT_EQ(printer.Services().Item(0).Name(), "Serial Port");
      EXPECT_EQ(printer.Services().Item(0).Channel(), radio.Stack() == kBthStackBlueSoleil ? 1
                                                      : radio.Stack() == kBthStackWidComm  ? 2
                                                      : radio.Stack() == kBthStackMicrosoft ? 3
                                                                                            : 4);
    }
  }
  // The Microsoft stack searches afresh only for the full search.
  EXPECT_EQ(bthsim::CountCalls("device search flush"), 1);
  EXPECT_EQ(bthsim::CountCalls("device search"), 1);
}

TEST(BthDiscovery, NonBlockingSearchReportsOnceAndOneAtATime) {
  BthSimFolder folder(SlotsFor(kBthStackMicrosoft));
  bthsim::Scenario scenario;
  scenario.microsoft = PrinterStack("ms radio", SerialPortOnly());
  scenario.delaysMs["device search flush"] = 200;
  folder.Start(scenario);
  TBthBluetoothDiscovery discovery;
  int completed = 0;
  int found = -1;
  discovery.OnComplete = [&](QObject* sender, std::unique_ptr<TBthBluetoothDevices> devices) {
    EXPECT_EQ(sender, &discovery);
    ++completed;
    found = devices ? devices->Count() : -1;
  };
  EXPECT_EQ(discovery.Discover(nullptr, false, false), nullptr);
  EXPECT_TRUE(discovery.Running());
  EXPECT_EQ(Raised([&] { discovery.Discover(nullptr, false, false); }), "Non blocking discovery already started.");
  ASSERT_TRUE(QTest::qWaitFor([&] { return completed == 1; }, 5000));
  EXPECT_FALSE(discovery.Running());
  EXPECT_EQ(found, 1);

  // A search that fails hands over no list, and the next one can start.
  bthsim::Scenario failing = bthsim::CurrentScenario();
  failing.results["device search flush"] = BTH_WSAETIMEDOUT;
  bthsim::SetScenario(failing);
  discovery.Discover(nullptr, false, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return completed == 2; }, 5000));
  EXPECT_EQ(found, -1);
}

TEST(BthDiscovery, DestroyedWhileItsWorkerSearches) {
  BthSimFolder folder(SlotsFor(kBthStackMicrosoft));
  bthsim::Scenario scenario;
  scenario.microsoft = PrinterStack("ms radio", SerialPortOnly());
  scenario.delaysMs["device search flush"] = 150;
  folder.Start(scenario);
  for (int i = 0; i < 3; ++i) {
    auto discovery = std::make_unique<TBthBluetoothDiscovery>();
    discovery->OnComplete = [](QObject*, std::unique_ptr<TBthBluetoothDevices>) { ADD_FAILURE() << "reported"; };
    discovery->Discover(nullptr, false, false, true);
    discovery.reset();
  }
  EXPECT_GT(TBthWorkers::Running(), 0);
  TBthWorkers::WaitAll();
  QCoreApplication::processEvents();
  EXPECT_EQ(bthsim::CountCalls("device search flush"), 3);
}

TEST(BthDiscovery, WithoutAStackNothingIsSearched) {
  BthSimFolder folder(std::map<QString, QString>{{"bthsock.so", "bthsock.so"}});
  folder.Start({});
  TBthBluetoothDiscovery discovery;
  EXPECT_EQ(Raised([&] { discovery.Discover(nullptr, true, true); }), "Bluetooth transport not available.");
  EXPECT_EQ(Raised([&] { discovery.EnumRadios(); }), "Bluetooth transport not available.");
  EXPECT_EQ(Raised([&] { discovery.Discover(nullptr, true, false); }), "Bluetooth transport not available.");
  EXPECT_FALSE(discovery.Running());

  // A stack with no radio: the search needs one.
  BthSimFolder withStack(SlotsFor(kBthStackWidComm));
  bthsim::Scenario scenario;
  scenario.widComm.devices = PrinterStack("", {}).devices;
  scenario.results["WD_GetLocalDeviceVersionInfo"] = 1;
  withStack.Start(scenario);
  ASSERT_TRUE(BthAPI()->StacksFound() & kBthFoundWidComm);
  EXPECT_EQ(Raised([&] { discovery.Discover(nullptr, true, true); }), "Unable to retrieve local radio information.");
}

TEST(BthDiscovery, ComPortsComeFromThePlatformList) {
  FakeComPorts ports;
  ports.Add("ttyUSB0", true);
  ports.Add("rfcomm0", false);  // an RFCOMM tty has no device while its link is down
  ports.Add("tty1", false);     // a virtual terminal is no port
  const auto list = TBthBluetoothDiscovery::EnumCOMPorts();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(0).Number(), 1u);
  EXPECT_EQ(list->Item(0).Name(), "rfcomm0");
  EXPECT_EQ(list->Item(0).Path(), ports.Dev() + "/rfcomm0");
  EXPECT_EQ(list->Item(1).Number(), 2u);
  EXPECT_EQ(list->Item(1).Name(), "ttyUSB0");
  EXPECT_EQ(BthCOMPortPath(2), ports.Dev() + "/ttyUSB0");
  EXPECT_EQ(BthCOMPortPath(3), "");
}

TEST(BthDiscovery, InfraredDevicesInRange) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  bthsim::Scenario scenario;
  scenario.irda = true;
  for (std::uint32_t i = 0; i < 12; ++i) scenario.irdaDevices.push_back({0x0A0B0C00 + i, "Phone " + std::to_string(i), 0x82, 0x04, 0});
  folder.Start(scenario);
  TBthIrDADiscovery discovery;
  const auto devices = discovery.Discover(true);
  ASSERT_EQ(devices->Count(), 10);
  EXPECT_EQ(devices->Item(1).AddressText(), "(0A:0B:0C:01)");
  EXPECT_EQ(devices->Item(1).Name(), "Phone 1");
  EXPECT_EQ(devices->Item(1).Hints1(), 0x82);
  EXPECT_EQ(devices->Item(1).Hints2(), 0x04);

  int completed = 0;
  discovery.OnComplete = [&](QObject*, std::unique_ptr<TBthIrDADevices> list) { completed = list ? list->Count() : -1; };
  discovery.Discover(false);
  EXPECT_EQ(Raised([&] { discovery.Discover(false); }), "Non blocking discovery already started.");
  ASSERT_TRUE(QTest::qWaitFor([&] { return completed != 0; }, 5000));
  EXPECT_EQ(completed, 10);
}

}  // namespace
