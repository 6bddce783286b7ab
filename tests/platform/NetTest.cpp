#include "platform/Net.h"
#include "platform/Pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::Pump;
using platform::PumpResult;

constexpr std::uint32_t kLoopback = 0x7F000001u;
constexpr std::uint32_t kPrinterDefault = 0xC0A80107u;  // 192.168.1.7: must never be reached

// A listening TCP socket on 127.0.0.1 and a free port.
class Listener {
 public:
  explicit Listener(int backlog = 8) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(kLoopback);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd_, backlog), 0);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  std::uint16_t Port() const { return port_; }
  int Accept() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nobody listens.
std::uint16_t ClosedPort() {
  Listener l;
  return l.Port();
}

TEST(Net, ParseAndFormatDottedAddresses) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"127.0.0.1", 0x7F000001u},
      {"192.168.1.7", 0xC0A80107u},
      {"0.0.0.0", 0u},
      {"255.255.255.255", 0xFFFFFFFFu},
      {" 10.0.0.1 ", 0x0A000001u},
      {"010.001.000.009", 0x0A010009u},  // leading zeros are decimal, not octal
      {"256.0.0.1", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..2.3", std::nullopt},
      {"1.2.3.", std::nullopt},
      {"a.b.c.d", std::nullopt},
      {"1.2.3.-4", std::nullopt},
      {"+1.2.3.4", std::nullopt},
      {"1.2.3.4x", std::nullopt},
      {"0001.2.3.4", std::nullopt},
      {"", std::nullopt},
      {"localhost", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ParseIPv4(QString::fromLatin1(c.text)), c.expected) << c.text;
    if (c.expected) {
      EXPECT_EQ(platform::ParseIPv4(platform::FormatIPv4(*c.expected)), c.expected) << c.text;
    }
  }
  EXPECT_EQ(platform::FormatIPv4(0xC0A80107u), "192.168.1.7");
  EXPECT_EQ(platform::FormatIPv4(0u), "0.0.0.0");
}

TEST(Net, GuardRefusesEveryTargetOutsideLoopbackAndBroadcast) {
  ASSERT_TRUE(platform::LoopbackOnly()) << "these cases must only run with the guard on";
  struct Case {
    std::uint32_t address;
    const char* refusal;  // nullptr: allowed
  };
  const Case cases[] = {
      {kLoopback, nullptr},
      {0x7F010203u, nullptr},
      {0x7FFFFFFEu, nullptr},
      {kPrinterDefault, "Refused: 192.168.1.7 is outside 127.0.0.0/8 (TESSARO_LOOPBACK_ONLY)"},
      {0x00000000u, "Refused: 0.0.0.0 is outside 127.0.0.0/8 (TESSARO_LOOPBACK_ONLY)"},
      {0x80000000u, "Refused: 128.0.0.0 is outside 127.0.0.0/8 (TESSARO_LOOPBACK_ONLY)"},
      {0x7EFFFFFFu, "Refused: 126.255.255.255 is outside 127.0.0.0/8 (TESSARO_LOOPBACK_ONLY)"},
      {0xFFFFFFFFu, "Refused: broadcast to 255.255.255.255 (TESSARO_LOOPBACK_ONLY)"},
      {0x7FFFFFFFu, "Refused: broadcast to 127.255.255.255 (TESSARO_LOOPBACK_ONLY)"},
  };
  for (const Case& c : cases) {
    const auto refusal = platform::CheckDestination(c.address);
    if (c.refusal) {
      EXPECT_EQ(refusal, QString::fromLatin1(c.refusal)) << platform::FormatIPv4(c.address).toStdString();
    } else {
      EXPECT_FALSE(refusal.has_value()) << platform::FormatIPv4(c.address).toStdString();
    }
  }
}

TEST(Net, RefusedTargetsNeverSendAndTheSocketsSayWhy) {
  ASSERT_TRUE(platform::LoopbackOnly()) << "these cases must only run with the guard on";
  const std::uint8_t data[4] = {1, 2, 3, 4};

  platform::UdpSocket udp;
  ASSERT_TRUE(udp.Bind(0));
  for (std::uint32_t target : {kPrinterDefault, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
    EXPECT_FALSE(udp.SendTo(target, 5013, data, sizeof data));
    EXPECT_EQ(udp.ErrorString(), *platform::CheckDestination(target));
  }
  // An unbound socket is refused before it would bind itself.
  platform::UdpSocket unbound;
  EXPECT_FALSE(unbound.SendTo(kPrinterDefault, 5013, data, sizeof data));
  EXPECT_FALSE(unbound.IsBound());

  platform::TcpClient tcp;
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(tcp.Connect(kPrinterDefault, 9100, 10000));
  EXPECT_LT(clock.elapsed(), 5000) << "a refused connect must not even start";
  EXPECT_EQ(tcp.ErrorString(), "Refused: 192.168.1.7 is outside 127.0.0.0/8 (TESSARO_LOOPBACK_ONLY)");
  EXPECT_FALSE(tcp.Connected());
  EXPECT_FALSE(tcp.Send(data, sizeof data));
}

TEST(Net, UdpDatagramsArriveOneNotificationEachOnTheGuiThread) {
  platform::UdpSocket receiver, sender;
  ASSERT_TRUE(receiver.Bind(0)) << receiver.ErrorString().toStdString();
  ASSERT_TRUE(sender.Bind(0));
  ASSERT_NE(receiver.LocalPort(), 0);

  struct Got {
    std::size_t announced;
    std::vector<std::uint8_t> bytes;
    std::uint32_t from;
    std::uint16_t port;
  };
  std::vector<Got> got;
  bool offGuiThread = false;
  receiver.OnReadyRead = [&](std::size_t size) {
    offGuiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    Got g{size, std::vector<std::uint8_t>(2048), 0, 0};
    const long n = receiver.ReadDatagram(g.bytes.data(), g.bytes.size(), &g.from, &g.port);
    g.bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    got.push_back(std::move(g));
  };

  // Back to back, different lengths; the third is longer than the 2048-byte buffer.
  std::vector<std::uint8_t> a(259, 0xA5), b(3, 0x5A), c(3000);
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(sender.SendTo(kLoopback, receiver.LocalPort(), a.data(), a.size())) << sender.ErrorString().toStdString();
  ASSERT_TRUE(sender.SendTo(kLoopback, receiver.LocalPort(), b.data(), b.size()));
  ASSERT_TRUE(sender.SendTo(kLoopback, receiver.LocalPort(), c.data(), c.size()));
  ASSERT_EQ(Pump::WaitUntil([&] { return got.size() == 3; }, 20000), PumpResult::Condition);

  EXPECT_FALSE(offGuiThread);
  EXPECT_EQ(got[0].announced, 259u);
  EXPECT_EQ(got[0].bytes, a);
  EXPECT_EQ(got[1].announced, 3u);
  EXPECT_EQ(got[1].bytes, b);
  EXPECT_EQ(got[2].announced, 3000u);
  EXPECT_EQ(got[2].bytes, std::vector<std::uint8_t>(c.begin(), c.begin() + 2048)) << "cut to the buffer";
  for (const Got& g : got) {
    EXPECT_EQ(g.from, kLoopback);
    EXPECT_EQ(g.port, sender.LocalPort());
  }
  Pump::Sleep(30);
  EXPECT_EQ(got.size(), 3u) << "nothing more was sent";
  EXPECT_EQ(receiver.PendingDatagramSize(), 0u);
}

TEST(Net, UdpHandlerThatDoesNotReadIsNotCalledAgainUntilARead) {
  platform::UdpSocket receiver, sender;
  ASSERT_TRUE(receiver.Bind(0));
  int calls = 0;
  receiver.OnReadyRead = [&](std::size_t) { ++calls; };
  const std::uint8_t one[1] = {7};
  ASSERT_TRUE(sender.SendTo(kLoopback, receiver.LocalPort(), one, 1));
  ASSERT_TRUE(sender.SendTo(kLoopback, receiver.LocalPort(), one, 1));
  ASSERT_EQ(Pump::WaitUntil([&] { return calls > 0; }, 20000), PumpResult::Condition);
  Pump::Sleep(50);
  EXPECT_EQ(calls, 1);

  std::uint8_t buffer[16];
  EXPECT_EQ(receiver.ReadDatagram(buffer, sizeof buffer), 1);
  ASSERT_EQ(Pump::WaitUntil([&] { return calls == 2; }, 20000), PumpResult::Condition)
      << "the second datagram is announced after the first was read";
  EXPECT_EQ(receiver.ReadDatagram(buffer, sizeof buffer), 1);
  EXPECT_EQ(receiver.ReadDatagram(buffer, sizeof buffer), -1);
  EXPECT_FALSE(receiver.ErrorString().isEmpty());
}

TEST(Net, UdpHandlerMayCloseOrDeleteItsSocket) {
  platform::UdpSocket sender;
  const std::uint8_t one[1] = {1};
  {
    auto receiver = std::make_unique<platform::UdpSocket>();
    ASSERT_TRUE(receiver->Bind(0));
    const std::uint16_t port = receiver->LocalPort();
    receiver->OnReadyRead = [&](std::size_t) { receiver.reset(); };
    ASSERT_TRUE(sender.SendTo(kLoopback, port, one, 1));
    ASSERT_EQ(Pump::WaitUntil([&] { return receiver == nullptr; }, 20000), PumpResult::Condition);
  }
  {
    platform::UdpSocket receiver;
    ASSERT_TRUE(receiver.Bind(0));
    int calls = 0;
    receiver.OnReadyRead = [&](std::size_t) {
      ++calls;
      receiver.Close();
    };
    ASSERT_TRUE(sender.SendTo(kLoopback, receiver.LocalPort(), one, 1));
    ASSERT_EQ(Pump::WaitUntil([&] { return calls > 0; }, 20000), PumpResult::Condition);
    Pump::Sleep(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(receiver.IsBound());
    EXPECT_EQ(receiver.LocalPort(), 0);
  }
}

TEST(Net, UdpBindFailsWithTheSystemsReason) {
  platform::UdpSocket first, second;
  ASSERT_TRUE(first.Bind(0));
  EXPECT_FALSE(second.Bind(first.LocalPort()));
  EXPECT_TRUE(second.ErrorString().contains(QString::number(first.LocalPort())));
  EXPECT_TRUE(second.ErrorString().contains("in use")) << second.ErrorString().toStdString();
  EXPECT_FALSE(second.IsBound());
}

TEST(Net, TcpConnectSendAndReceiveOnLoopback) {
  Listener listener;
  platform::TcpClient client;
  ASSERT_TRUE(client.Connect(kLoopback, listener.Port(), 5000)) << client.ErrorString().toStdString();
  EXPECT_TRUE(client.Connected());
  const int peer = listener.Accept();
  ASSERT_GE(peer, 0);

  // More than the socket buffers hold, so the send has to wait in the event loop for the reader.
  std::vector<std::uint8_t> big(8 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
  std::vector<std::uint8_t> received;
  std::thread reader([&] {
    std::vector<std::uint8_t> chunk(65536);
    while (received.size() < big.size()) {
      const ssize_t n = ::recv(peer, chunk.data(), chunk.size(), 0);
      if (n <= 0) break;
      received.insert(received.end(), chunk.begin(), chunk.begin() + n);
    }
  });
  EXPECT_TRUE(client.Send(big.data(), big.size(), 20000)) << client.ErrorString().toStdString();
  reader.join();
  EXPECT_TRUE(received == big);

  const char reply[] = "\x10\x04\x01";
  ASSERT_EQ(::send(peer, reply, 3, 0), 3);
  EXPECT_EQ(client.Receive(16, 5000), QByteArray(reply, 3));

  // Time-out with nothing to read: empty, still connected.
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(client.Receive(16, 100).isEmpty());
  EXPECT_GE(clock.elapsed(), 100);
  EXPECT_TRUE(client.Connected());
  EXPECT_FALSE(client.ErrorString().isEmpty());

  // Only as many bytes as asked for; the rest stays for the next call.
  ASSERT_EQ(::send(peer, "abcdef", 6, 0), 6);
  EXPECT_EQ(client.Receive(4, 5000), QByteArray("abcd"));
  EXPECT_EQ(client.Receive(4, 5000), QByteArray("ef"));

  // No limit: the data that comes later is waited for.
  QTimer::singleShot(20, [peer] { ::send(peer, "late", 4, 0); });
  EXPECT_EQ(client.Receive(16, -1), QByteArray("late"));

  // The other side closes: empty, and no longer connected.
  ::close(peer);
  EXPECT_TRUE(client.Receive(16, 5000).isEmpty());
  EXPECT_FALSE(client.Connected());
}

TEST(Net, TcpConnectFailuresCarryTheReason) {
  platform::TcpClient client;
  const std::uint16_t closed = ClosedPort();
  EXPECT_FALSE(client.Connect(kLoopback, closed, 5000));
  EXPECT_TRUE(client.ErrorString().contains("refused")) << client.ErrorString().toStdString();
  EXPECT_TRUE(client.ErrorString().contains(QStringLiteral("127.0.0.1:%1").arg(closed)));
  EXPECT_FALSE(client.Connected());
}

TEST(Net, TcpConnectTimesOutWhenTheListenerDoesNotAnswer) {
  // A listener whose queue is full drops further connection requests: the connect never completes.
  Listener listener(0);
  std::vector<std::unique_ptr<platform::TcpClient>> fillers;
  for (int i = 0; i < 4; ++i) {
    fillers.push_back(std::make_unique<platform::TcpClient>());
    if (!fillers.back()->Connect(kLoopback, listener.Port(), 300)) break;
  }
  ASSERT_FALSE(fillers.back()->Connected()) << "the listener's queue never filled";
  platform::TcpClient client;
  bool eventsRan = false;
  QTimer::singleShot(10, [&] { eventsRan = true; });
  EXPECT_FALSE(client.Connect(kLoopback, listener.Port(), 200));
  EXPECT_TRUE(client.ErrorString().contains("timed out")) << client.ErrorString().toStdString();
  EXPECT_TRUE(eventsRan) << "the connect waits in the event loop";
  EXPECT_FALSE(client.Connected());
}

TEST(Net, TcpCloseFromAHandlerDuringAWaitEndsIt) {
  Listener listener;
  platform::TcpClient client;
  ASSERT_TRUE(client.Connect(kLoopback, listener.Port(), 5000));
  QTimer::singleShot(20, [&] { client.Close(); });
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(client.Receive(16, 20000).isEmpty());
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_FALSE(client.Connected());
}

TEST(Net, LookupReportsLaterOnTheGuiThread) {
  ASSERT_TRUE(platform::LoopbackOnly());
  struct Case {
    const char* host;
    std::optional<std::uint32_t> address;
    const char* errorPart;
  };
  const Case cases[] = {
      {"127.0.0.1", kLoopback, nullptr},
      {"LocalHost", kLoopback, nullptr},
      {"192.168.1.7", kPrinterDefault, nullptr},  // a dotted address needs no look-up; nothing is sent
      {"printer.invalid", std::nullopt, "TESSARO_LOOPBACK_ONLY"},
      {"", std::nullopt, "No host name"},
  };
  for (const Case& c : cases) {
    bool called = false, offGuiThread = false;
    std::optional<std::uint32_t> address;
    QString error;
    platform::LookupHostAsync(QString::fromLatin1(c.host), [&](std::optional<std::uint32_t> a, QString e) {
      called = true;
      offGuiThread = QThread::currentThread() != QCoreApplication::instance()->thread();
      address = a;
      error = e;
    });
    EXPECT_FALSE(called) << c.host << ": the answer comes through the event loop";
    ASSERT_EQ(Pump::WaitUntil([&] { return called; }, 20000), PumpResult::Condition) << c.host;
    EXPECT_FALSE(offGuiThread) << c.host;
    EXPECT_EQ(address, c.address) << c.host;
    if (c.errorPart) {
      EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << c.host << ": " << error.toStdString();
    } else {
      EXPECT_TRUE(error.isEmpty()) << c.host;
    }
  }
}

}  // namespace
