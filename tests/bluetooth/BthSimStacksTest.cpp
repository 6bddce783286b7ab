// The simulated vendor stacks as the second half of the library will meet them: radios and
// devices in each stack's own layout, and a COM port whose far end is the peer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>

#include "bluetooth/BthAPI.h"
#include "tests/support/BthSimFolder.h"

namespace {

constexpr std::uint64_t kPrinter = 0x0011223344AA;

bthsim::SimStack PrinterStack(const char* radioName) {
  bthsim::SimStack stack;
  stack.radios.push_back({0x00A1A2A3A4A5, radioName, 0x00010C, 10, 0x1234});
  bthsim::SimDevice printer{kPrinter, "Printer", 0x040680, true, false, true, {}};
  printer.services.push_back({TBthAPI::ShortToClass(0x1101), "Serial Port", 3, "", {}});
  stack.devices.push_back(printer);
  return stack;
}

// Bytes written to the COM port's device path come out of the peer, and back.
void ExpectComPortReachesPeer(const char* devicePath) {
  const int port = ::open(devicePath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(port, 0) << devicePath;
  const int peer = bthsim::TakePeer();
  ASSERT_GE(peer, 0);
  ASSERT_EQ(::write(port, "\x1B@", 2), 2);
  char got[4] = {};
  ASSERT_EQ(::read(peer, got, sizeof(got)), 2);
  EXPECT_EQ(std::string(got, 2), "\x1B@");
  ASSERT_EQ(::write(peer, "\x14", 1), 1);
  ASSERT_EQ(::read(port, got, 1), 1);
  EXPECT_EQ(got[0], '\x14');
  ::close(port);
  ::close(peer);
}

class Recorder : public TBthBaseComponent {
 public:
  std::vector<platform::PostedMessage> seen;

 protected:
  void HandleMessage(platform::PostedMessage& message) override { seen.push_back(message); }
};

TEST(BthSimStacks, BlueSoleil) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  bthsim::Scenario scenario;
  scenario.blueSoleil = PrinterStack("bs radio");
  folder.Start(scenario);
  ASSERT_TRUE(BthAPI()->StacksFound() & kBthFoundBlueSoleil);

  BtsLocalDeviceInfo local{};
  local.size = sizeof(local);
  ASSERT_EQ(BthBlueSoleil.BT_GetLocalDeviceInfo(BTS_LOCAL_MASK_ALL, &local), static_cast<std::uint32_t>(BTS_SUCCESS));
  EXPECT_STREQ(local.name, "bs radio");
  EXPECT_EQ(TBthAPI::AddressToText(TBthAddress{local.address[0], local.address[1], local.address[2], local.address[3],
                                               local.address[4], local.address[5]}),
            "(00:A1:A2:A3:A4:A5)");

  std::vector<BtsDeviceInfo> devices(100);
  std::uint32_t size = static_cast<std::uint32_t>(devices.size() * sizeof(BtsDeviceInfo));
  ASSERT_EQ(BthBlueSoleil.BT_InquireDevices(BTS_INQUIRE_LIMITED, 10, &size, devices.data()), 1u);
  ASSERT_EQ(size / sizeof(BtsDeviceInfo), 1u);
  EXPECT_STREQ(devices[0].name, "Printer");
  EXPECT_TRUE(devices[0].paired);

  std::vector<BtsServiceInfo> services(16);
  size = static_cast<std::uint32_t>(services.size() * sizeof(BtsServiceInfo));
  ASSERT_EQ(BthBlueSoleil.BT_BrowseServices(devices[0].address, 1, &size, services.data()), 1u);
  ASSERT_EQ(size / sizeof(BtsServiceInfo), 1u);
  EXPECT_EQ(services[0].channel, 3);

  BtsSppExRequest request{sizeof(request), {}, services[0].serviceClass, 3};
  std::memcpy(request.address, devices[0].address, 6);
  BtsSppExAnswer answer{sizeof(answer), 0, {}};
  std::uint32_t connection = 0;
  ASSERT_EQ(BthBlueSoleil.BT_ConnectSPPExService(&request, &answer, &connection), 1u);
  EXPECT_GT(answer.comPort, 0u);
  ExpectComPortReachesPeer(answer.devicePath);
  EXPECT_EQ(BthBlueSoleil.BT_DisconnectSPPExService(connection), 1u);
  EXPECT_EQ(BthBlueSoleil.BT_DisconnectSPPExService(connection), 8u);  // already released

  // A scripted status comes back as it is, with its text.
  bthsim::Scenario failing = bthsim::CurrentScenario();
  failing.results["BT_ConnectSPPExService"] = 5;
  bthsim::SetScenario(failing);
  EXPECT_EQ(BthBlueSoleil.BT_ConnectSPPExService(&request, &answer, &connection), 5u);
  EXPECT_EQ(TBthAPI::BlueSoleilStatusText(5), "Authentication failed.");
}

TEST(BthSimStacks, WidComm) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  bthsim::Scenario scenario;
  scenario.widComm = PrinterStack("wd radio");
  folder.Start(scenario);
  ASSERT_TRUE(BthAPI()->StacksFound() & kBthFoundWidComm);

  WdDeviceList list{};
  ASSERT_TRUE(BthWidComm.WD_Inquiry(&list, -1));
  ASSERT_EQ(list.count, 1u);
  const WdDeviceEntry& entry = list.devices[0];
  const std::uint32_t delivered = entry.classOfDevice[0] | (entry.classOfDevice[1] << 8) | (entry.classOfDevice[2] << 16);
  EXPECT_EQ(TBthAPI::SwapClassOfDevice(true, delivered), 0x040680u);  // the stack's byte order
  EXPECT_TRUE(BthWidComm.WD_BondQuery(entry.address));

  WdServiceList services{};
  ASSERT_TRUE(BthWidComm.WD_Discovery(entry.address, &services));
  ASSERT_EQ(services.count, 1u);
  EXPECT_STREQ(services.services[0].name, "Serial Port");

  std::uint16_t comPort = 0;
  char devicePath[BTH_PATH_MAX] = {};
  const TGUID& c = services.services[0].serviceClass;
  ASSERT_TRUE(BthWidComm.WD_CreateCOMPortAssociation(entry.address, c.data1, 0, 0, 0, "Serial Port", 16, 0x1101,
                                                    &comPort, devicePath));
  ExpectComPortReachesPeer(devicePath);
  EXPECT_TRUE(BthWidComm.WD_RemoveCOMPortAssociation(comPort));
  EXPECT_FALSE(BthWidComm.WD_RemoveCOMPortAssociation(comPort));
}

TEST(BthSimStacks, ToshibaPostsItsNoticesToTheWindowGiven) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  bthsim::Scenario scenario;
  scenario.toshiba = PrinterStack("tos radio");
  folder.Start(scenario);
  ASSERT_TRUE(BthAPI()->StacksFound() & kBthFoundToshiba);
  Recorder window;
  std::int32_t status = 0;

  TosDeviceList* devices = nullptr;
  ASSERT_TRUE(BthToshiba.BtDiscoverRemoteDevice2(&devices, &status, window.WindowNotify(), kBthToshibaSearchNotify));
  ASSERT_EQ(devices->count, 1u);
  EXPECT_EQ(TBthAPI::AddressToInt(TBthAPI::ToshibaToAddress(devices->devices[0].address)), kPrinter);
  const std::array<std::uint8_t, 6> address = TBthAPI::AddressToToshiba(TBthAPI::IntToAddress(kPrinter));
  BthToshiba.BtMemFree(devices);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.seen.empty(); }, 2000));
  EXPECT_EQ(window.seen[0].number, kBthToshibaSearchNotify);
  EXPECT_EQ(window.seen[0].wparam, TOS_SEARCH_DONE);

  ASSERT_TRUE(BthToshiba.BtCreateCOMM("COM2", &status));
  EXPECT_FALSE(BthToshiba.BtCreateCOMM("COM2", &status));  // taken
  TosCommInfoList ports{};
  ports.entrySize = sizeof(TosCommInfo);
  ASSERT_TRUE(BthToshiba.BtGetCOMMInfoList2(&ports, &status));
  ASSERT_EQ(ports.count, 1u);
  EXPECT_EQ(std::string(ports.ports[0].portName, 6), "COM2  ");

  std::int32_t connected = 0;
  char devicePath[BTH_PATH_MAX] = {};
  ASSERT_TRUE(BthToshiba.BtConnectCOMM2("COM2", address.data(), 3, 3, &connected, 0, &status, window.WindowNotify(),
                                        kBthToshibaConnectNotify, 77, devicePath));
  EXPECT_EQ(connected, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.seen.size() == 2; }, 2000));
  EXPECT_EQ(window.seen[1].number, kBthToshibaConnectNotify);
  EXPECT_EQ(window.seen[1].wparam, TOS_CONNECT_DONE);
  EXPECT_EQ(window.seen[1].lparam, 77);
  ExpectComPortReachesPeer(devicePath);
  EXPECT_TRUE(BthToshiba.BtDisconnectCOMM("COM2", &status));
  EXPECT_TRUE(BthToshiba.BtDestroyCOMM("COM2", &status));

  bthsim::Scenario failing = bthsim::CurrentScenario();
  failing.results["BtConnectCOMM2"] = 0;
  bthsim::SetScenario(failing);
  ASSERT_TRUE(BthToshiba.BtCreateCOMM("COM3", &status));
  EXPECT_FALSE(BthToshiba.BtConnectCOMM2("COM3", address.data(), 3, 3, &connected, 0, &status, window.WindowNotify(),
                                         kBthToshibaConnectNotify, 78, devicePath));
  EXPECT_EQ(status, -1007);
  EXPECT_EQ(TBthAPI::ToshibaErrorText(status), "BtConnectCOMM() failure");
}

}  // namespace
