// The modules' socket layer, through the bound entry points of the simulated socket stack: a
// connection with its network events, the peer on the far end, and the look-ups.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "bluetooth/BthAPI.h"
#include "bluetooth/BthSDP.h"
#include "tests/bluetooth/BthTestUtil.h"
#include "tests/support/BthSimFolder.h"

namespace {

constexpr std::uint64_t kPrinter = 0x0011223344AA;

class BthSocketLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    bthsim::Scenario scenario;
    scenario.microsoft.radios.push_back({0x00A0A0A0A0A0, "hci0"});
    bthsim::SimDevice printer{kPrinter, "Printer", 0x040680, true, false, true, {}};
    printer.services.push_back({TBthAPI::ShortToClass(0x1101), "Serial Port", 2, "", {}});
    printer.services.push_back({TBthAPI::ShortToClass(0x1103), "Dial-up Networking", 4, "", {}});
    scenario.microsoft.devices.push_back(printer);
    scenario.microsoft.devices.push_back({0x0011223344BB, "", 0x5A020C, false, false, false, {}});
    folder_.Start(scenario);
    ASSERT_TRUE(BthAPI()->WinsockStarted());
  }

  // A socket with an event selected and connected to the printer; the far end in peer_.
  void Connect() {
    socket_ = BthSocket.socket(BTH_AF_BTH, BTH_SOCK_STREAM, BTH_BTHPROTO_RFCOMM);
    ASSERT_NE(socket_, BTH_INVALID_SOCKET);
    event_ = BthSocket.WSACreateEvent();
    ASSERT_NE(event_, 0);
    ASSERT_EQ(BthSocket.WSAEventSelect(socket_, event_, BTH_FD_READ | BTH_FD_CONNECT | BTH_FD_CLOSE), 0);
    BthSockAddr address{};
    std::int32_t length = sizeof(address);
    ASSERT_EQ(BthSocket.WSAStringToAddressA("(00:11:22:33:44:AA)", BTH_AF_BTH, nullptr, &address, &length), 0);
    address.port = 2;
    // Connecting a socket with an event selected does not block; the event reports the end.
    ASSERT_EQ(BthSocket.connect(socket_, &address, sizeof(address)), BTH_SOCKET_ERROR);
    ASSERT_EQ(BthSocket.WSAGetLastError(), BTH_WSAEWOULDBLOCK);
    ASSERT_EQ(Wait(1000), BTH_WAIT_EVENT_0);
    ASSERT_EQ(Events(), BTH_FD_CONNECT);
    peer_ = bthsim::TakePeer();
    ASSERT_GE(peer_, 0);
  }

  std::uint32_t Wait(std::uint32_t ms) { return BthSocket.WSAWaitForMultipleEvents(1, &event_, 0, ms, 0); }

  std::int32_t Events() {
    BthNetworkEvents events{};
    EXPECT_EQ(BthSocket.WSAEnumNetworkEvents(socket_, event_, &events), 0);
    lastErrors_ = events;
    return events.networkEvents;
  }

  void TearDown() override {
    if (peer_ >= 0) ::close(peer_);
    if (socket_ != BTH_INVALID_SOCKET) BthSocket.closesocket(socket_);
    if (event_ != 0) BthSocket.WSACloseEvent(event_);
  }

  BthSimFolder folder_{{{"bthsock.so", "bthsock.so"}, {"bthprops.so", "bthprops.so"}}};
  BTH_SOCKET socket_ = BTH_INVALID_SOCKET;
  BTH_EVENT event_ = 0;
  int peer_ = -1;
  BthNetworkEvents lastErrors_{};
};

TEST_F(BthSocketLayer, ConnectionCarriesBytesBothWaysAndReportsTheClose) {
  Connect();
  EXPECT_EQ(lastErrors_.errorCode[BTH_FD_CONNECT_BIT], 0);
  EXPECT_EQ(Wait(30), BTH_WAIT_TIMEOUT);  // nothing more happened

  const char request[] = "\x10\x04\x01";
  ASSERT_EQ(BthSocket.send(socket_, request, 3, 0), 3);
  char received[8] = {};
  ASSERT_EQ(::read(peer_, received, sizeof(received)), 3);
  EXPECT_EQ(std::string(received, 3), std::string(request, 3));

  ASSERT_EQ(::write(peer_, "\x12\x34", 2), 2);
  ASSERT_EQ(Wait(1000), BTH_WAIT_EVENT_0);
  EXPECT_EQ(Events(), BTH_FD_READ);
  char reply[16] = {};
  ASSERT_EQ(BthSocket.recv(socket_, reply, sizeof(reply), 0), 2);
  EXPECT_EQ(std::string(reply, 2), "\x12\x34");

  // Data still queued when the peer closes is read first; the close comes after it, on its own.
  ASSERT_EQ(::write(peer_, "Z", 1), 1);
  ::close(peer_);
  peer_ = -1;
  ASSERT_EQ(Wait(1000), BTH_WAIT_EVENT_0);
  EXPECT_EQ(Events(), BTH_FD_READ);
  ASSERT_EQ(BthSocket.recv(socket_, reply, sizeof(reply), 0), 1);
  ASSERT_EQ(Wait(1000), BTH_WAIT_EVENT_0);
  EXPECT_EQ(Events(), BTH_FD_CLOSE);

  BthSockAddr peer{};
  std::int32_t length = sizeof(peer);
  ASSERT_EQ(BthSocket.getpeername(socket_, &peer, &length), 0);
  EXPECT_EQ(peer.address, kPrinter);
  EXPECT_EQ(peer.port, 2u);
}

TEST_F(BthSocketLayer, SettingTheEventWakesAWaiter) {
  Connect();
  std::uint32_t result = 0;
  std::thread reader([&] { result = Wait(BTH_INFINITE); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_EQ(BthSocket.WSASetEvent(event_), 1);
  reader.join();
  EXPECT_EQ(result, BTH_WAIT_EVENT_0);
  EXPECT_EQ(Events(), 0);  // set by hand, no network event
  EXPECT_EQ(Wait(20), BTH_WAIT_TIMEOUT);  // and enumerating reset it
}

TEST_F(BthSocketLayer, RefusedConnectAndOptions) {
  bthsim::Scenario scenario = bthsim::CurrentScenario();
  scenario.results["connect"] = BTH_WSAECONNREFUSED;
  scenario.results["setsockopt encrypt"] = BTH_WSAEINVAL;
  bthsim::SetScenario(scenario);
  socket_ = BthSocket.socket(BTH_AF_BTH, BTH_SOCK_STREAM, BTH_BTHPROTO_RFCOMM);
  ASSERT_NE(socket_, BTH_INVALID_SOCKET);
  const std::uint32_t on = 1;
  EXPECT_EQ(BthSocket.setsockopt(socket_, BTH_SOL_RFCOMM, static_cast<std::int32_t>(BTH_SO_BTH_AUTHENTICATE), &on, 4), 0);
  EXPECT_EQ(BthSocket.setsockopt(socket_, BTH_SOL_RFCOMM, BTH_SO_BTH_ENCRYPT, &on, 4), BTH_SOCKET_ERROR);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSAEINVAL);
  const std::uint32_t ms = 500;
  EXPECT_EQ(BthSocket.setsockopt(socket_, BTH_SOL_SOCKET, BTH_SO_RCVTIMEO, &ms, 4), 0);
  BthSockAddr address{BTH_AF_BTH, kPrinter, {}, 2};
  EXPECT_EQ(BthSocket.connect(socket_, &address, sizeof(address)), BTH_SOCKET_ERROR);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSAECONNREFUSED);
  EXPECT_EQ(bthsim::TakePeer(), -1);
  char byte = 0;
  EXPECT_EQ(BthSocket.send(socket_, &byte, 1, 0), BTH_SOCKET_ERROR);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSAENOTCONN);
  EXPECT_EQ(BthSocket.closesocket(socket_), 0);
  EXPECT_EQ(BthSocket.closesocket(socket_), BTH_SOCKET_ERROR);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSAENOTSOCK);
  socket_ = BTH_INVALID_SOCKET;
  EXPECT_EQ(BthSocket.socket(99, BTH_SOCK_STREAM, 0), BTH_INVALID_SOCKET);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSAEAFNOSUPPORT);
}

TEST_F(BthSocketLayer, AddressTexts) {
  BthSockAddr address{};
  std::int32_t length = sizeof(address);
  ASSERT_EQ(BthSocket.WSAStringToAddressA("(00:11:22:33:44:aa):7", BTH_AF_BTH, nullptr, &address, &length), 0);
  EXPECT_EQ(address.address, kPrinter);
  EXPECT_EQ(address.port, 7u);
  char text[32] = {};
  std::uint32_t textLength = sizeof(text);
  ASSERT_EQ(BthSocket.WSAAddressToStringA(&address, sizeof(address), nullptr, text, &textLength), 0);
  EXPECT_STREQ(text, "(00:11:22:33:44:AA):7");
  textLength = 5;
  EXPECT_EQ(BthSocket.WSAAddressToStringA(&address, sizeof(address), nullptr, text, &textLength), BTH_SOCKET_ERROR);
  EXPECT_EQ(textLength, 22u);
  for (const char* bad : {"00:11:22:33:44:AA", "(00:11:22:33:44:AG)", "(00-11-22-33-44-AA)", "(00:11:22:33:44:AA):",
                          "(00:11:22:33:44:AA):12345", ""}) {
    SCOPED_TRACE(bad);
    length = sizeof(address);
    EXPECT_EQ(BthSocket.WSAStringToAddressA(bad, BTH_AF_BTH, nullptr, &address, &length), BTH_SOCKET_ERROR);
  }
}

TEST_F(BthSocketLayer, DeviceLookUp) {
  const std::uint32_t flags = BTH_LUP_CONTAINERS | BTH_LUP_RETURN_NAME | BTH_LUP_RETURN_TYPE | BTH_LUP_RETURN_ADDR;
  EXPECT_EQ(LookUpDevices(flags | BTH_LUP_FLUSHCACHE),
            (std::vector<std::pair<std::uint64_t, std::string>>{{kPrinter, "Printer"}, {0x0011223344BB, ""}}));
  EXPECT_EQ(bthsim::CountCalls("device search flush"), 1);

  BthDeviceInfo info{};
  info.size = sizeof(info);
  info.address = kPrinter;
  ASSERT_EQ(BthMicrosoft.BluetoothGetDeviceInfo(1, &info), 0u);
  EXPECT_EQ(info.classOfDevice, 0x040680u);
  EXPECT_TRUE(info.authenticated);
  EXPECT_TRUE(info.remembered);
  EXPECT_STREQ(info.name, "Printer");
}

TEST_F(BthSocketLayer, ServiceLookUpGivesRawRecordsThatParse) {
  const TGUID l2cap = TBthAPI::ShortToClass(0x0100);
  BthQuerySet query{};
  query.size = sizeof(query);
  query.nameSpace = BTH_NS_BTH;
  query.serviceClassId = &l2cap;
  query.context = "(00:11:22:33:44:AA)";
  intptr_t lookup = 0;
  const std::uint32_t flags = 0x83B0;
  ASSERT_EQ(BthSocket.WSALookupServiceBeginA(&query, flags, &lookup), 0);
  // A buffer too small is refused with the size it takes, and the record is not lost.
  std::uint32_t length = 8;
  std::vector<std::uint8_t> small(8);
  EXPECT_EQ(BthSocket.WSALookupServiceNextA(lookup, flags, &length, reinterpret_cast<BthQuerySet*>(small.data())),
            BTH_SOCKET_ERROR);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSAEFAULT);
  EXPECT_GT(length, sizeof(BthQuerySet));
  std::vector<std::uint8_t> buffer(length);
  std::vector<std::pair<std::uint16_t, int>> services;  // class, channel
  for (;;) {
    std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
    if (BthSocket.WSALookupServiceNextA(lookup, flags, &size, reinterpret_cast<BthQuerySet*>(buffer.data())) != 0) {
      if (BthSocket.WSAGetLastError() != BTH_WSAEFAULT) break;
      buffer.resize(size);
      continue;
    }
    const auto* result = reinterpret_cast<const BthQuerySet*>(buffer.data());
    ASSERT_NE(result->blob, nullptr);
    const TBthSDPParser parser(result->blob, result->blobSize);
    ASSERT_EQ(parser.Records().Count(), 1);
    const TBthSDPServiceRecord& record = parser.Records().Item(0);
    services.emplace_back(TBthAPI::ClassToShort(record.AttributeByID(1)->Elements().Item(0).AsClass()),
                          record.AttributeByID(4)->Elements().Item(2).AsByte());
  }
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSA_E_NO_MORE);
  BthSocket.WSALookupServiceEnd(lookup);
  EXPECT_EQ(services, (std::vector<std::pair<std::uint16_t, int>>{{0x1101, 2}, {0x1103, 4}}));

  query.context = "(00:00:00:00:00:01)";
  EXPECT_EQ(BthSocket.WSALookupServiceBeginA(&query, flags, &lookup), BTH_SOCKET_ERROR);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSASERVICE_NOT_FOUND);
  query.context = "not an address";
  EXPECT_EQ(BthSocket.WSALookupServiceBeginA(&query, flags, &lookup), BTH_SOCKET_ERROR);
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSAEINVAL);
}

}  // namespace
