#include "link/NetUDP.h"

#include "platform/Pump.h"
#include "tests/support/SimPrinter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

struct Arrival {
  int numberBytes;
  QString fromIP;
  int port;
  std::vector<std::uint8_t> bytes;
};

// A component bound to a free port that records what it receives.
class NetUdpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(udp_.Bind()) << udp_.BindError().toStdString();
    udp_.OnDataReceived = [this](TNetUDP* sender, int numberBytes, const QString& fromIP,
                                 int port) {
      std::vector<std::uint8_t> bytes(TNetUDP::kReceiveBufferSize + 16);
      const int length = sender->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(length));
      arrivals_.push_back({numberBytes, fromIP, port, std::move(bytes)});
    };
  }
  bool WaitForArrivals(std::size_t count) {
    platform::Pump::WaitUntil([&] { return arrivals_.size() >= count; }, 2000);
    return arrivals_.size() >= count;
  }
  std::uint16_t Port() const { return static_cast<std::uint16_t>(udp_.LocalPort()); }

  TNetUDP udp_{0};
  std::vector<Arrival> arrivals_;
};

TEST_F(NetUdpTest, BackToBackDatagramsRaiseOneEventEach) {
  ASSERT_TRUE(udp_.IsBound());
  ASSERT_NE(Port(), 0);
  ASSERT_TRUE(sim::SendDatagramFrom("127.0.0.1", Port(), {1, 2, 3}));
  ASSERT_TRUE(sim::SendDatagramFrom("127.0.0.3", Port(), std::vector<std::uint8_t>(300, 0xAB)));
  ASSERT_TRUE(WaitForArrivals(2));
  platform::Pump::Sleep(50);
  ASSERT_EQ(arrivals_.size(), 2u);
  EXPECT_EQ(arrivals_[0].numberBytes, 3);
  EXPECT_EQ(arrivals_[0].bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(arrivals_[0].fromIP, "127.0.0.1");
  EXPECT_GT(arrivals_[0].port, 0);
  EXPECT_EQ(arrivals_[1].numberBytes, 300);
  EXPECT_EQ(arrivals_[1].bytes, std::vector<std::uint8_t>(300, 0xAB));
  EXPECT_EQ(arrivals_[1].fromIP, "127.0.0.3");
}

TEST_F(NetUdpTest, LongDatagramIsCutTo2048Bytes) {
  std::vector<std::uint8_t> big(3000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(sim::SendDatagramFrom("127.0.0.1", Port(), big));
  ASSERT_TRUE(WaitForArrivals(1));
  EXPECT_EQ(arrivals_[0].numberBytes, 2048);
  ASSERT_EQ(arrivals_[0].bytes.size(), 2048u);
  EXPECT_TRUE(std::equal(arrivals_[0].bytes.begin(), arrivals_[0].bytes.end(), big.begin()));
}

TEST_F(NetUdpTest, SendReachesTheRemoteHostByAddressAndByName) {
  // A plain receiving socket on 127.0.0.1.
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t size = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  timeval timeout{2, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

  std::vector<QString> statuses;
  udp_.OnStatus = [&](TNetUDP*, const QString& text) { statuses.push_back(text); };
  int sends = 0;
  udp_.OnDataSend = [&](TNetUDP*) { ++sends; };
  udp_.SetRemotePort(ntohs(address.sin_port));
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    udp_.SetRemoteHost(host);
    const std::uint8_t bytes[] = {9, 8, 7};
    udp_.Send(bytes, 3);
    std::uint8_t in[16];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t n = ::recvfrom(s, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(in[2], 7);
    EXPECT_EQ(ntohs(from.sin_port), Port());  // sent from the bound port
    ASSERT_TRUE(udp_.RemoteAddress().has_value());
    EXPECT_EQ(*udp_.RemoteAddress(), 0x7F000001u);
  }
  ::close(s);
  EXPECT_EQ(sends, 2);
  // ReportLevel 1 hides "Sending Data" (level 2).
  EXPECT_TRUE(std::find(statuses.begin(), statuses.end(), "Sending Data") == statuses.end());
  udp_.SetReportLevel(2);
  udp_.SetRemoteHost("127.0.0.1");
  const std::uint8_t one = 1;
  udp_.Send(&one, 1);
  EXPECT_EQ(statuses.back(), "Sending Data");
}

TEST_F(NetUdpTest, SendErrors) {
  udp_.SetRemotePort(9);
  struct Case {
    const char* host;
    int length;
    const char* message;
  };
  const std::uint8_t bytes[] = {1, 2};
  for (const Case& c : {Case{"0.0.0.0", 2, "Null Remote Address"},
                        Case{"127.0.0.1", 0, "Invalid buffer"}}) {
    SCOPED_TRACE(c.host);
    udp_.SetRemoteHost(c.host);
    try {
      udp_.Send(bytes, c.length);
      FAIL() << "no error";
    } catch (const UDPSockError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST_F(NetUdpTest, EmptyBufferCanBeReplacedByTheHandler) {
  TNetUDP receiver(0);
  ASSERT_TRUE(receiver.Bind());
  std::vector<std::uint8_t> got;
  receiver.OnDataReceived = [&](TNetUDP* sender, int n, const QString&, int) {
    got.resize(static_cast<std::size_t>(n));
    sender->ReadBuffer(got.data(), n);
  };
  static const std::uint8_t replacement[] = {0x42, 0x43};
  int offers = 0;
  udp_.OnBufferInvalid = [&](TNetUDP*, bool& handled, const std::uint8_t*& buffer, int& size) {
    ++offers;
    handled = true;
    buffer = replacement;
    size = 2;
  };
  udp_.SetRemoteHost("127.0.0.1");
  udp_.SetRemotePort(receiver.LocalPort());
  udp_.Send(nullptr, 0);
  EXPECT_EQ(offers, 1);
  platform::Pump::WaitUntil([&] { return !got.empty(); }, 2000);
  EXPECT_EQ(got, (std::vector<std::uint8_t>{0x42, 0x43}));
}

TEST(NetUdp, TheSocketIsBoundByItsFirstUseAndATakenPortIsTriedAgainByTheNext) {
  TNetUDP first(0);
  EXPECT_FALSE(first.IsBound()) << "nothing is bound when the component is made";
  ASSERT_TRUE(first.Bind());
  const auto port = static_cast<std::uint16_t>(first.LocalPort());
  auto second = std::make_unique<TNetUDP>(port);
  EXPECT_FALSE(second->IsBound());
  second->SetRemoteHost("127.0.0.1");
  second->SetRemotePort(port);
  const std::uint8_t b = 1;
  try {
    second->Send(&b, 1);
    FAIL() << "no error";
  } catch (const UDPBindError& e) {
    EXPECT_EQ(e.Port(), port);
    EXPECT_EQ(e.Message(), second->BindError());
    EXPECT_TRUE(e.Message().contains(QString::number(port))) << e.Message().toStdString();
    EXPECT_FALSE(e.Reason().isEmpty());
  }
  EXPECT_FALSE(second->IsBound());
  // Once the port is free, the next send binds it and goes out.
  first.SetLocalPort(0);
  EXPECT_NO_THROW(second->Send(&b, 1));
  EXPECT_TRUE(second->IsBound());
  EXPECT_EQ(second->LocalPort(), port);
}

}  // namespace
