// The BlueZ module as the loader binds it, against python3-dbusmock's BlueZ service on a private
// bus: radios, the device list, device details, settings and pairing. The kernel here has no
// Bluetooth sockets, so connections and service records can only fail cleanly.
#include <gtest/gtest.h>

#include <QDBusObjectPath>

#include "bluetooth/BthAPI.h"
#include "bthstacks/bluez/BluezDBus.h"
#include "tests/bluetooth/BthTestUtil.h"
#include "tests/support/BthSimFolder.h"
#include "tests/support/MockBluez.h"

namespace {

namespace bz = bthstacks::bluez;
using Modules = std::map<QString, QString>;

Modules BluezModules() {
  return {{"bthsock.so", BthSimFolder::RealModules() + "bthsock.so"},
          {"bthprops.so", BthSimFolder::RealModules() + "bthprops.so"}};
}

std::vector<std::pair<std::uint64_t, std::string>> Sorted(std::vector<std::pair<std::uint64_t, std::string>> found) {
  std::sort(found.begin(), found.end());
  return found;
}

BthDeviceInfo DeviceInfo(BTH_HANDLE radio, std::uint64_t address, std::uint32_t* error) {
  BthDeviceInfo info{};
  info.size = sizeof(info);
  info.address = address;
  *error = BthMicrosoft.BluetoothGetDeviceInfo(radio, &info);
  return info;
}

TEST(BluezProperties, AddressesAndDevices) {
  std::uint64_t address = 0;
  EXPECT_TRUE(bz::ParseBluezAddress("AA:BB:CC:dd:ee:01", address));
  EXPECT_EQ(address, 0xAABBCCDDEE01u);
  for (const char* bad : {"AA:BB:CC:DD:EE", "AA-BB-CC-DD-EE-01", "AA:BB:CC:DD:EE:0G", "(AA:BB:CC:DD:EE:01)", ""}) {
    EXPECT_FALSE(bz::ParseBluezAddress(QString::fromLatin1(bad), address)) << bad;
  }
  QVariantMap properties{{"Address", "00:11:22:33:44:55"},
                         {"Name", "Printer"},
                         {"Alias", "my printer"},
                         {"Class", 0xFF040680u},
                         {"Paired", true},
                         {"Connected", false},
                         {"Adapter", QVariant::fromValue(QDBusObjectPath("/org/bluez/hci0"))}};
  bz::BluezDevice device;
  ASSERT_TRUE(bz::ReadDevice("/org/bluez/hci0/dev_00_11_22_33_44_55", properties, device));
  EXPECT_EQ(device.address, 0x001122334455u);
  EXPECT_EQ(device.name, "Printer");
  EXPECT_EQ(device.classOfDevice, 0x040680u);  // the 24 bits of a class of device
  EXPECT_TRUE(device.paired);
  EXPECT_FALSE(device.connected);
  EXPECT_EQ(device.adapterPath, "/org/bluez/hci0");
  properties.remove("Name");  // an unnamed device has no name, whatever its alias
  ASSERT_TRUE(bz::ReadDevice("/x", properties, device));
  EXPECT_EQ(device.name, "");
  properties["Address"] = "nonsense";
  EXPECT_FALSE(bz::ReadDevice("/x", properties, device));
}

TEST(BluezModule, NoBusMeansNoStack) {
  const QByteArray previous = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tessaro-test/bus");
  {
    BthSimFolder folder(BluezModules());
    folder.Start({});
    EXPECT_TRUE(BthAPI()->WinsockStarted());
    EXPECT_FALSE(BthAPI()->IrDAPresent());  // no infrared on Linux
    EXPECT_EQ(BthAPI()->StacksFound(), 0);
    EXPECT_EQ(BthAPI()->TransportsAvailable(), 1u << atCOM);
    BthQuerySet query{};
    query.size = sizeof(query);
    query.nameSpace = BTH_NS_BTH;
    intptr_t lookup = 0;
    EXPECT_EQ(BthSocket.WSALookupServiceBeginA(&query, 0x132, &lookup), BTH_SOCKET_ERROR);
    EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSASERVICE_NOT_FOUND);
  }
  if (previous.isNull()) {
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  } else {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", previous);
  }
}

TEST(BluezModule, AdapterAndDevicesFromTheMockService) {
  MockBluez bluez;
  ASSERT_TRUE(bluez.Ok());
  {
    // No adapter yet: BlueZ runs but there is no radio, so the stack does not count.
    BthSimFolder folder(BluezModules());
    folder.Start({});
    EXPECT_EQ(BthAPI()->StacksFound(), 0);
  }
  ASSERT_TRUE(bluez.AddAdapter("hci0", "tessaro-pc"));
  ASSERT_TRUE(bluez.AddDevice("hci0", "AA:BB:CC:DD:EE:01", "Printer"));
  ASSERT_TRUE(bluez.AddDevice("hci0", "AA:BB:CC:DD:EE:02", "Phone"));
  ASSERT_TRUE(bluez.PairDevice("hci0", "AA:BB:CC:DD:EE:01", 0x040680));
  ASSERT_TRUE(bluez.SetDeviceProperty("hci0", "AA:BB:CC:DD:EE:01", "Class", QVariant::fromValue(quint32{0x040680})));

  BthSimFolder folder(BluezModules());
  folder.Start({});
  ASSERT_EQ(BthAPI()->StacksFound(), kBthFoundMicrosoft);
  EXPECT_EQ(BthAPI()->TransportsAvailable(), (1u << atBluetooth) | (1u << atCOM));

  BthFindRadioParams params{sizeof(params)};
  BTH_HANDLE radio = 0;
  const BTH_HANDLE find = BthMicrosoft.BluetoothFindFirstRadio(&params, &radio);
  ASSERT_NE(find, 0);
  BTH_HANDLE another = 0;
  EXPECT_EQ(BthMicrosoft.BluetoothFindNextRadio(find, &another), 0);
  EXPECT_EQ(BthMicrosoft.BluetoothFindRadioClose(find), 1);
  BthRadioInfo radioInfo{};
  radioInfo.size = sizeof(radioInfo);
  ASSERT_EQ(BthMicrosoft.BluetoothGetRadioInfo(radio, &radioInfo), 0u);
  EXPECT_EQ(radioInfo.address, 0x000102030405u);
  EXPECT_STREQ(radioInfo.name, "tessaro-pc");
  EXPECT_EQ(radioInfo.classOfDevice, 268u);
  EXPECT_EQ(TBthAPI::RadioDisplayText(kBthStackMicrosoft, TBthAPI::AddressToText(radioInfo.address),
                                      QString::fromUtf8(radioInfo.name)),
            "Microsoft [(00:01:02:03:04:05)] (tessaro-pc)");

  const std::vector<std::pair<std::uint64_t, std::string>> both = {{0xAABBCCDDEE01, "Printer"},
                                                                   {0xAABBCCDDEE02, "Phone"}};
  EXPECT_EQ(Sorted(LookUpDevices(0x132)), both);
  EXPECT_EQ(Sorted(LookUpDevices(0x1132)), both);  // after a (short) search

  std::uint32_t error = 1;
  BthDeviceInfo printer = DeviceInfo(radio, 0xAABBCCDDEE01, &error);
  ASSERT_EQ(error, 0u);
  EXPECT_TRUE(printer.authenticated);
  EXPECT_TRUE(printer.remembered);
  EXPECT_EQ(printer.classOfDevice, 0x040680u);
  EXPECT_STREQ(printer.name, "Printer");
  BthDeviceInfo phone = DeviceInfo(radio, 0xAABBCCDDEE02, &error);
  ASSERT_EQ(error, 0u);
  EXPECT_FALSE(phone.authenticated);
  DeviceInfo(radio, 0xAABBCCDDEE09, &error);
  EXPECT_EQ(error, static_cast<std::uint32_t>(BTH_WSASERVICE_NOT_FOUND));

  // Pairing through BlueZ, then forgetting the device.
  EXPECT_EQ(BthMicrosoft.BluetoothAuthenticateDevice(radio, &phone, ""), 0u);
  EXPECT_TRUE(DeviceInfo(radio, 0xAABBCCDDEE02, &error).authenticated);
  const std::uint64_t phoneAddress = 0xAABBCCDDEE02;
  EXPECT_EQ(BthMicrosoft.BluetoothRemoveDevice(&phoneAddress), 0u);
  EXPECT_EQ(LookUpDevices(0x132), (std::vector<std::pair<std::uint64_t, std::string>>{{0xAABBCCDDEE01, "Printer"}}));

  // Adapter settings.
  EXPECT_EQ(BthMicrosoft.BluetoothIsConnectable(radio), 1);
  EXPECT_EQ(BthMicrosoft.BluetoothIsDiscoverable(radio), 0);
  EXPECT_EQ(BthMicrosoft.BluetoothEnableDiscovery(radio, 1), 1);
  EXPECT_EQ(BthMicrosoft.BluetoothIsDiscoverable(radio), 1);

  // No Bluetooth sockets in this kernel: the RFCOMM socket and the service records fail cleanly.
  EXPECT_EQ(BthSocket.socket(BTH_AF_BTH, BTH_SOCK_STREAM, BTH_BTHPROTO_RFCOMM), BTH_INVALID_SOCKET);
  EXPECT_NE(BthSocket.WSAGetLastError(), 0);
  const TGUID l2cap = TBthAPI::ShortToClass(0x0100);
  BthQuerySet query{};
  query.size = sizeof(query);
  query.nameSpace = BTH_NS_BTH;
  query.serviceClassId = &l2cap;
  query.context = "(AA:BB:CC:DD:EE:01)";
  intptr_t lookup = 0;
  EXPECT_EQ(BthSocket.WSALookupServiceBeginA(&query, 0x83B0, &lookup), BTH_SOCKET_ERROR);
}

}  // namespace
