// The serial-port-profile client against the simulated stacks: transport settings, the two read
// forms, the read time-out, closing with events still queued, service detection, each stack's
// open and close, the COM and infrared transports, and many quick open/close cycles.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTest>
#include <thread>

#include "bluetooth/BthClients.h"
#include "bluetooth/BthDialogs.h"
#include "tests/bluetooth/BthScenario.h"
#include "tests/bluetooth/BthTestUtil.h"
#include "tests/support/PtyPair.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads what the peer end gets within timeoutMs, until size bytes are there.
Bytes ReadPeer(int fd, std::size_t size, int timeoutMs = 3000) {
  Bytes got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < size && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    std::uint8_t chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof(chunk));
    if (n <= 0) break;
    got.insert(got.end(), chunk, chunk + n);
  }
  return got;
}

void WritePeer(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    ASSERT_GT(n, 0);
    done += static_cast<std::size_t>(n);
  }
}

// The system error code of what call raises (0 when it raises none, -1 for a plain error).
int RaisedCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const EBthError& error) {
    return error.Code() != 0 ? error.Code() : -1;
  }
  return 0;
}

// A client set up for the printer on one stack, with a folder of that stack's modules.
class ClientOnStack : public ::testing::Test {
 protected:
  void Start(std::uint8_t stack, std::vector<bthsim::SimService> services, bool paired = true) {
    folder_ = std::make_unique<BthSimFolder>(SlotsFor(stack));
    scenario_ = bthsim::Scenario{};
    StackOf(scenario_, stack) = PrinterStack("radio", std::move(services), paired);
    folder_->Start(scenario_);
    client_ = std::make_unique<TBthSerialPortClient>();
    client_->BluetoothTransport().SetAddress(kSimPrinterText);
    client_->OnDisconnect = [this](QObject*) { ++disconnects_; };
  }
  void TearDown() override {
    client_.reset();
    folder_.reset();
  }
  // Opens and takes the far end of the connection.
  int OpenAndTakePeer() {
    client_->Open();
    const int peer = bthsim::TakePeer();
    EXPECT_GE(peer, 0);
    return peer;
  }

  std::unique_ptr<BthSimFolder> folder_;
  bthsim::Scenario scenario_;
  std::unique_ptr<TBthSerialPortClient> client_;
  int disconnects_ = 0;
};

TEST(BthClientTransports, SettersKeepTheirRules) {
  TBthSerialPortClient client;
  TBthBluetoothClientTransport& bt = client.BluetoothTransport();
  EXPECT_EQ(bt.Address(), "(00:00:00:00:00:00)");
  EXPECT_EQ(bt.Port(), kBthNoChannel);
  EXPECT_EQ(bt.Service(), "Unknown");
  EXPECT_EQ(Raised([&] { bt.SetAddress("00:11:22:33:44:55"); }), "Invalid Bluetooth address format.");
  EXPECT_EQ(Raised([&] { bt.SetAddress("(00-11-22-33-44-55)"); }), "Invalid Bluetooth address format.");
  bt.SetAddress("(00:11:22:aa:bb:cc)");
  bt.SetAddress("");
  EXPECT_EQ(bt.Address(), "(00:00:00:00:00:00)");

  EXPECT_EQ(Raised([&] { bt.SetPort(31); }), "Invalid port number.");
  bt.SetPort(30);
  EXPECT_EQ(bt.CachedChannel(), 30u);
  bt.SetPort(kBthNoChannel);
  EXPECT_EQ(bt.CachedChannel(), kBthNoChannel);

  bt.SetEncryption(true);
  EXPECT_TRUE(bt.Authentication());
  bt.SetAuthentication(false);
  EXPECT_FALSE(bt.Encryption());

  bt.SetService("Dial-up Networking");
  EXPECT_EQ(bt.ServiceClass().data1, 0x1103u);
  bt.SetService("Printer SPP");  // not in the table: the class stays
  EXPECT_EQ(bt.ServiceClass().data1, 0x1103u);
  bt.SetServiceClass(TBthAPI::ShortToClass(0x1101));
  EXPECT_EQ(bt.Service(), "Serial Port");

  TBthCOMPortClientTransport& com = client.COMPortTransport();
  EXPECT_EQ(com.BaudRate(), br115200);
  com.SetInitCommand("  at+cprot=0 ");
  EXPECT_EQ(com.InitCommand(), "AT+CPROT=0");
  EXPECT_EQ(com.Model(), dmSonyEricsson);
  com.SetModel(dmSiemens);
  EXPECT_EQ(com.InitCommand(), "AT^SQWE=3");
  com.SetModel(dmUnknown);
  EXPECT_EQ(com.InitCommand(), "");

  TBthIrDAClientTransport& irda = client.IrDATransport();
  EXPECT_EQ(Raised([&] { irda.SetAddress("(00:00:00)"); }), "Invalid IrDA address format.");
  irda.SetAddress("(0a:0B:0c:0D)");

  EXPECT_EQ(Raised([&] { client.SetWriteBuffer(0); }), "Buffer size must be great then 0.");
  EXPECT_EQ(Raised([&] { client.SetReadBuffer(0); }), "Buffer size must be great then 0.");
}

TEST(BthClientTransports, ClosedClientRefusesAndDoesNothing) {
  TBthSerialPortClient client;
  int disconnects = 0;
  client.OnDisconnect = [&](QObject*) { ++disconnects; };
  Bytes data;
  std::uint32_t size = 10;
  EXPECT_EQ(Raised([&] { client.Read(data, size, false); }), "Client not connected.");
  EXPECT_EQ(Raised([&] { client.Write({1, 2}); }), "Client not connected.");
  QString reply;
  EXPECT_EQ(Raised([&] { client.SendCommand("ATI", reply, true); }), "Client not connected.");
  client.Close();
  EXPECT_EQ(disconnects, 0);
  EXPECT_EQ(client.Available(), 0u);
}

TEST_F(ClientOnStack, ReadsWhatIsThereAndSendsWhole) {
  Start(kBthStackMicrosoft, SerialPortOnly(3));
  const int peer = OpenAndTakePeer();
  ASSERT_TRUE(client_->Active());
  EXPECT_EQ(Raised([&] { client_->Open(); }), "Client already connected.");
  EXPECT_EQ(Raised([&] { client_->ShowSelectDevice(); }), "Client already connected.");
  EXPECT_EQ(Raised([&] { client_->SetReadTimeOut(5); }), "Client already connected.");
  EXPECT_EQ(Raised([&] { client_->BluetoothTransport().SetPort(4); }), "Client already connected.");
  client_->SetWriteBuffer(7);  // accepted while open
  EXPECT_EQ(client_->WriteBuffer(), 7u);
  EXPECT_GE(bthsim::CountCalls("connect channel 3"), 1);

  int dataEvents = 0;
  client_->OnData = [&](QObject*) { ++dataEvents; };
  WritePeer(peer, Bytes(10, 0x41));
  // The arrival is told on the GUI thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dataEvents >= 1 && client_->Available() == 10; }, 3000));
  Bytes data;
  std::uint32_t size = 4096;
  client_->Read(data, size, false);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(data, Bytes(10, 0x41));

  Bytes big(5000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
  WritePeer(peer, big);
  ASSERT_TRUE(QTest::qWaitFor([&] { return client_->Available() == 5000; }, 3000));
  size = 4096;
  client_->Read(data, size, false);
  EXPECT_EQ(size, 4096u);
  size = 4096;
  Bytes rest;
  client_->Read(rest, size, false);
  EXPECT_EQ(size, 904u);
  data.insert(data.end(), rest.begin(), rest.end());
  EXPECT_EQ(data, big);

  // The wait form takes exactly what it asks for, across arrivals.
  std::thread later([peer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::write(peer, "abc", 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::write(peer, "defg", 4);
  });
  size = 6;
  client_->Read(data, size, true);
  later.join();
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(std::string(data.begin(), data.end()), "abcdef");

  Bytes out(70000);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7);
  std::thread drain([&] { EXPECT_EQ(ReadPeer(peer, out.size(), 5000), out); });
  client_->Write(out);
  drain.join();

  client_->Close();
  EXPECT_FALSE(client_->Active());
  EXPECT_EQ(disconnects_, 1);
  client_->Close();
  EXPECT_EQ(disconnects_, 1);
  ::close(peer);
}

TEST_F(ClientOnStack, ReadTimeOutClosesTheClientOnce) {
  Start(kBthStackMicrosoft, SerialPortOnly(3));
  client_->SetReadTimeOut(150);
  const int peer = OpenAndTakePeer();
  Bytes data;
  std::uint32_t size = 4096;
  EXPECT_EQ(RaisedCode([&] { client_->Read(data, size, false); }), 10053);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(client_->Active());
  EXPECT_EQ(disconnects_, 1);
  EXPECT_EQ(Raised([&] { client_->Read(data, size, false); }), "Client not connected.");
  QCoreApplication::processEvents();
  EXPECT_EQ(disconnects_, 1);
  ::close(peer);
}

TEST_F(ClientOnStack, APeerThatClosesIsReportedAsClosedAfterItsBytes) {
  Start(kBthStackMicrosoft, SerialPortOnly(3));
  int peer = OpenAndTakePeer();
  WritePeer(peer, {1, 2, 3});
  ::close(peer);
  // The bytes come first; then the close ends the client by itself, once.
  Bytes got;
  client_->OnData = [&](QObject*) {
    std::uint32_t size = 100;
    Bytes data;
    client_->Read(data, size, false);
    got.insert(got.end(), data.begin(), data.end());
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return !client_->Active(); }, 3000));
  EXPECT_EQ(got, (Bytes{1, 2, 3}));
  EXPECT_EQ(disconnects_, 1);

  // A read that meets the close before the main thread has handled it says so (10054).
  client_->OnData = nullptr;
  peer = OpenAndTakePeer();
  ::close(peer);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // no events handled meanwhile
  Bytes data;
  std::uint32_t size = 16;
  EXPECT_EQ(RaisedCode([&] { client_->Read(data, size, false); }), 10054);
  EXPECT_FALSE(client_->Active());
  EXPECT_EQ(disconnects_, 2);
  QCoreApplication::processEvents();  // the reader's close notice finds the client closed
  EXPECT_EQ(disconnects_, 2);
}

TEST_F(ClientOnStack, CloseWithADataEventQueuedNeitherCrashesNorDelivers) {
  Start(kBthStackMicrosoft, SerialPortOnly(3));
  int dataEvents = 0;
  client_->OnData = [&](QObject*) { ++dataEvents; };
  const int peer = OpenAndTakePeer();
  WritePeer(peer, {9, 9, 9});
  // Wait without handling events, so that the reader's notice stays queued.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (client_->Available() < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(client_->Available(), 3u);
  client_->Close();
  // Nor does it reach the next link, opened before the events are handled.
  const int next = OpenAndTakePeer();
  QCoreApplication::processEvents();
  EXPECT_TRUE(client_->Active());
  EXPECT_EQ(dataEvents, 0);
  EXPECT_EQ(client_->Available(), 0u);
  ::close(peer);
  ::close(next);
}

TEST_F(ClientOnStack, ManyOpenCloseCyclesAgainstAPeerThatClosesAtOnce) {
  Start(kBthStackMicrosoft, SerialPortOnly(3));
  bthsim::SetPeerHandler([](bthsim::Slot, int fd) { ::close(fd); });
  Watchdog watchdog(90);
  for (int i = 0; i < 300; ++i) {
    client_->Open();
    if (i % 3 == 0) {
      // Let the reader see the close and the client end itself.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !client_->Active(); }, 3000)) << i;
    } else if (i % 3 == 1) {
      client_->Close();
    } else {
      QCoreApplication::processEvents();
      client_->Close();
    }
  }
  EXPECT_EQ(disconnects_, 300);
  EXPECT_EQ(bthsim::CountCalls("connect"), 300);
}

TEST_F(ClientOnStack, SendCommandAppendsTheLineEndAndCollectsTheReply) {
  Start(kBthStackMicrosoft, SerialPortOnly(3));
  const int peer = OpenAndTakePeer();
  struct Case {
    const char* command;
    bool addLF;
    std::string sent;
  };
  const Case cases[] = {{"ATI", true, "ATI\r\n"}, {"ATI", false, "ATI\r"}, {"AT\r", true, "AT\r\n"}, {"X\x1A", true, "X\x1A"}};
  for (const Case& c : cases) {
    std::thread modem([&] {
      const Bytes got = ReadPeer(peer, c.sent.size());
      EXPECT_EQ(std::string(got.begin(), got.end()), c.sent);
      ::write(peer, "\r\nModel", 7);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ::write(peer, " 1\r\nOK\r\n", 8);
    });
    QString reply;
    client_->SendCommand(QString::fromLatin1(c.command), reply, c.addLF);
    modem.join();
    EXPECT_EQ(reply, "\r\nModel 1\r\nOK\r\n");
  }
  ::close(peer);
}

TEST_F(ClientOnStack, AutomaticDetectionPicksTheSerialService) {
  struct Case {
    const char* what;
    std::vector<bthsim::SimService> services;
    const char* service;
    int channel;
  };
  const Case cases[] = {
      {"two serial ports and dial-up networking",
       {SimService(0x1101, "COM A", 1), SimService(0x1101, "COM B", 2), SimService(0x1103, "Dial-up", 5)}, "Dial-up", 5},
      {"two serial ports alone", {SimService(0x1101, "COM A", 1), SimService(0x1101, "COM B", 2)}, "COM A", 1},
      {"one serial port and dial-up networking",
       {SimService(0x1103, "Dial-up", 5), SimService(0x1101, "COM B", 2)}, "COM B", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kBthStackMicrosoft, c.services);
    const int peer = OpenAndTakePeer();
    EXPECT_EQ(client_->BluetoothTransport().Service(), c.service);
    EXPECT_EQ(bthsim::CountCalls("connect channel " + std::to_string(c.channel)), 1);
    client_->Close();
    ::close(peer);
    TearDown();
  }
}

TEST_F(ClientOnStack, FindChannelKeepsWhatItFoundUntilASettingChanges) {
  Start(kBthStackMicrosoft, {SimService(0x1101, "COM A", 1), SimService(0x1101, "COM B", 2)});
  client_->SetAutoDetect(false);
  client_->BluetoothTransport().SetService("Serial Port");
  int peer = OpenAndTakePeer();
  client_->Close();
  ::close(peer);
  const int searches = bthsim::CountCalls("service search flush");
  EXPECT_GE(searches, 1);
  EXPECT_EQ(bthsim::CountCalls("connect channel 1"), 1);
  peer = OpenAndTakePeer();  // the cached channel: no new search
  client_->Close();
  ::close(peer);
  EXPECT_EQ(bthsim::CountCalls("service search flush"), searches);
  EXPECT_EQ(bthsim::CountCalls("connect channel 1"), 2);

  client_->BluetoothTransport().SetPort(2);  // a fixed port: no search at all
  peer = OpenAndTakePeer();
  client_->Close();
  ::close(peer);
  EXPECT_EQ(bthsim::CountCalls("service search flush"), searches);
  EXPECT_EQ(bthsim::CountCalls("connect channel 2"), 1);

  client_->BluetoothTransport().SetPort(kBthNoChannel);
  client_->SetAutoDetect(true);  // clears the cache; the name now counts too
  client_->BluetoothTransport().SetService("COM B");
  client_->SetAutoDetect(false);
  client_->BluetoothTransport().SetServiceClass(TBthAPI::ShortToClass(0x1101));
  EXPECT_EQ(client_->FindChannel(), 1);
  EXPECT_GT(bthsim::CountCalls("service search flush"), searches);
}

// Each stack's open: the bytes reach the peer both ways, and the close undoes the stack's part.
TEST_F(ClientOnStack, EveryStackOpensAndCloses) {
  struct Case {
    std::uint8_t stack;
    std::vector<std::string> closeCalls;
  };
  const Case cases[] = {
      {kBthStackMicrosoft, {}},
      {kBthStackBlueSoleil, {"BT_DisconnectSPPExService"}},
      {kBthStackWidComm, {"WD_RemoveCOMPortAssociation"}},
      {kBthStackToshiba, {"BtDisconnectCOMM", "BtDestroyCOMM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stack));
    Start(c.stack, SerialPortOnly(4));
    const int peer = OpenAndTakePeer();
    ASSERT_TRUE(client_->Active());
    client_->Write({0x1B, 0x40});
    EXPECT_EQ(ReadPeer(peer, 2), (Bytes{0x1B, 0x40}));
    WritePeer(peer, {0x14, 0x15});
    ASSERT_TRUE(QTest::qWaitFor([&] { return client_->Available() == 2; }, 3000));
    Bytes data;
    std::uint32_t size = 10;
    client_->Read(data, size, false);
    EXPECT_EQ(data, (Bytes{0x14, 0x15}));
    bthsim::ClearCalls();
    client_->Close();
    for (const std::string& call : c.closeCalls) EXPECT_EQ(bthsim::CountCalls(call), 1) << call;
    EXPECT_EQ(disconnects_, 1);
    ::close(peer);
    TearDown();
    disconnects_ = 0;
  }
}

TEST_F(ClientOnStack, FailedOpensSayWhyAndLeaveNothingOpen) {
  struct Case {
    std::uint8_t stack;
    const char* call;
    std::int64_t result;
    QString message;
  };
  const Case cases[] = {
      {kBthStackMicrosoft, "connect", BTH_WSAECONNREFUSED, ""},
      {kBthStackBlueSoleil, "BT_ConnectSPPExService", 5, "Authentication failed."},
      {kBthStackWidComm, "WD_CreateCOMPortAssociation", 0, "Unable create COM port association."},
      {kBthStackWidComm, "WD_IsRemoteDeviceConnected", 0, "Remote device not found or not connected."},
      {kBthStackToshiba, "BtConnectCOMM2", 0, "TOSHIBA ERROR: -1007\r\nBtConnectCOMM() failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Start(c.stack, SerialPortOnly(4));
    bthsim::Scenario failing = bthsim::CurrentScenario();
    failing.results[c.call] = c.result;
    bthsim::SetScenario(failing);
    if (c.message.isEmpty()) {
      EXPECT_EQ(RaisedCode([&] { client_->Open(); }), BTH_WSAECONNREFUSED);
    } else {
      EXPECT_EQ(Raised([&] { client_->Open(); }), c.message);
    }
    EXPECT_FALSE(client_->Active());
    EXPECT_EQ(disconnects_, 0);
    if (c.stack == kBthStackWidComm && c.result == 0 && std::string(c.call) == "WD_IsRemoteDeviceConnected") {
      EXPECT_EQ(bthsim::CountCalls("WD_RemoveCOMPortAssociation"), 1);
    }
    if (c.stack == kBthStackToshiba) {
      EXPECT_EQ(bthsim::CountCalls("BtDestroyCOMM"), 1);
    }
    TearDown();
  }
}

TEST_F(ClientOnStack, AnUnbondedWidCommDeviceIsPairedWithThePinAsked) {
  Start(kBthStackWidComm, SerialPortOnly(4), false);
  client_->BluetoothTransport().SetAuthentication(true);
  QStringList asked;
  TBthDialogs dialogs;
  dialogs.requestPIN = [&](const QString& address) {
    asked << address;
    return QStringLiteral("0000");
  };
  SetBthDialogs(dialogs);
  const int peer = OpenAndTakePeer();
  SetBthDialogs({});
  EXPECT_EQ(asked, QStringList{kSimPrinterText});
  EXPECT_EQ(bthsim::CountCalls("WD_Bond"), 1);
  client_->Close();
  ::close(peer);

  // A refused pairing raises; an empty PIN or an authenticator that is off skips it.
  bthsim::Scenario refusing = bthsim::CurrentScenario();
  refusing.results["WD_Bond"] = 2;
  bthsim::SetScenario(refusing);
  const auto pin = [](const QString&) { return QStringLiteral("1234"); };
  EXPECT_EQ(Raised([&] { PairDevice({true, pin}, kSimPrinterText); }), "Unable pairing with device.");
  EXPECT_EQ(Raised([&] { PairDevice({true, [](const QString&) { return QString(); }}, kSimPrinterText); }),
            "<nothing raised>");
  EXPECT_EQ(Raised([&] { PairDevice({false, pin}, kSimPrinterText); }), "<nothing raised>");
  EXPECT_EQ(bthsim::CountCalls("WD_Bond"), 1);
}

TEST(BthClientCOM, OpensTheNumberedPortWithItsSettings) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  FakeComPorts ports;
  ports.Add("rfcomm0", false, pty.DevicePath());
  TBthSerialPortClient client;
  client.SetTransport(atCOM);
  client.COMPortTransport().SetPort(1);
  client.COMPortTransport().SetBaudRate(br9600);
  client.Open();
  client.Write({'O', 'K'});
  EXPECT_EQ(pty.Read(2), (Bytes{'O', 'K'}));
  ASSERT_TRUE(pty.Write(Bytes{0x12}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.Available() == 1; }, 3000));
  client.Close();

  client.COMPortTransport().SetPort(2);
  EXPECT_EQ(RaisedCode([&] { client.Open(); }), ENOENT);
  EXPECT_FALSE(client.Active());
}

TEST(BthClientIrDA, ConnectsThroughTheInfraredSocket) {
  BthSimFolder folder(std::map<QString, QString>{{"bthsock.so", "bthsock.so"}});
  bthsim::Scenario scenario;
  scenario.irda = true;
  folder.Start(scenario);
  TBthSerialPortClient client;
  client.SetTransport(atIrDA);
  client.IrDATransport().SetAddress("(0A:0B:0C:0D)");
  client.IrDATransport().SetService("IrDA:IrCOMM");
  client.Open();
  const int peer = bthsim::TakePeer();
  ASSERT_GE(peer, 0);
  client.Write({'h', 'i'});
  EXPECT_EQ(ReadPeer(peer, 2), (Bytes{'h', 'i'}));
  client.Close();
  ::close(peer);

  scenario.irda = false;
  folder.Start(scenario);
  EXPECT_EQ(Raised([&] { client.Open(); }), "IrDA transport not available.");
}

}  // namespace
