// The stack loader against the simulated stack modules: which stacks count, in what order they
// are asked, how each is dropped and unloaded.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>

#include "bluetooth/BthAPI.h"
#include "tests/bluetooth/BthTestUtil.h"
#include "tests/support/BthSimFolder.h"

namespace {

using Calls = std::vector<std::string>;
using Modules = std::map<QString, QString>;

bool Has(const Calls& calls, const std::string& name) {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

// Position of a call in the log, or -1.
int At(const Calls& calls, const std::string& name) {
  const auto i = std::find(calls.begin(), calls.end(), name);
  return i == calls.end() ? -1 : static_cast<int>(i - calls.begin());
}

// True when every pointer of the table is empty.
template <typename Table>
bool Empty(const Table& table) {
  const auto* p = reinterpret_cast<void* const*>(&table);
  return std::all_of(p, p + sizeof(Table) / sizeof(void*), [](void* f) { return f == nullptr; });
}
template <typename Table>
bool Full(const Table& table) {
  const auto* p = reinterpret_cast<void* const*>(&table);
  return std::all_of(p, p + sizeof(Table) / sizeof(void*), [](void* f) { return f != nullptr; });
}

bthsim::Scenario ReadyScenario() {
  bthsim::Scenario s;
  s.microsoft.radios.push_back({0x001122334455, "hci0"});
  s.toshiba.radios.push_back({0x00AABBCCDDEE, "tos"});
  return s;
}

TEST(BthLoader, NoModulesLeavesTheCOMPortAlone) {
  BthSimFolder folder(Modules{});
  folder.Start({});
  TBthAPI* api = BthAPI();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->StacksFound(), 0);
  EXPECT_EQ(api->TransportsAvailable(), 1u << atCOM);
  EXPECT_FALSE(api->WinsockStarted());
  EXPECT_FALSE(api->HasHandheldSync());
  EXPECT_EQ(Raised([&] { api->CheckTransport(atBluetooth); }), "Bluetooth transport not available.");
  EXPECT_EQ(Raised([&] { api->CheckTransport(atIrDA); }), "IrDA transport not available.");
  EXPECT_EQ(Raised([&] { api->CheckTransport(atCOM); }), "<nothing raised>");
  EXPECT_EQ(Raised([&] { api->CheckTransport(8); }), " transport not available.");
  EXPECT_TRUE(Empty(BthSocket));
  EXPECT_TRUE(bthsim::Calls().empty());
}

TEST(BthLoader, EveryStackFoundInOrderAndUnloadedItsOwnWay) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  ASSERT_TRUE(folder.Ok());
  bthsim::Scenario scenario = ReadyScenario();
  scenario.irda = true;
  folder.Start(scenario);
  TBthAPI* api = BthAPI();
  EXPECT_EQ(api->StacksFound(), kBthFoundBlueSoleil | kBthFoundMicrosoft | kBthFoundWidComm | kBthFoundToshiba);
  EXPECT_EQ(api->TransportsAvailable(), (1u << atBluetooth) | (1u << atIrDA) | (1u << atCOM));
  EXPECT_TRUE(api->WinsockStarted());
  EXPECT_TRUE(api->Winsock2Started());
  EXPECT_TRUE(api->IrDAPresent());
  EXPECT_TRUE(api->HasHandheldSync());
  EXPECT_TRUE(Full(BthSocket) && Full(BthMicrosoft) && Full(BthBlueSoleil) && Full(BthWidComm) &&
              Full(BthToshiba) && Full(BthRapi));
  EXPECT_EQ(Raised([&] { api->CheckTransport(atBluetooth); }), "<nothing raised>");

  const Calls loading = bthsim::Calls();
  const auto threadId = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(QThread::currentThreadId()));
  const std::string application =
      "application Verevorir Idevidadi" + QByteArray::number(threadId, 16).rightJustified(8, '0').toUpper().toStdString();
  // The socket layer, the infrared probe, then the stacks in their order.
  const std::vector<std::string> order = {"load bthsock", "WSAStartup 2.2", "socket irda", "getsockopt irda",
                                          "load rapi", "load btfunc", "BT_InitializeLibrary",
                                          "BT_IsBlueSoleilStarted", "BT_IsBluetoothReady", "load wbtapi",
                                          "unload wbtapi", "load bthwdthunk", "WD_InitDLL", "WD_IsStackServerUp",
                                          "WD_IsDeviceReady", "load tosbtapi", application, "BtOpenAPI",
                                          "BtExecBtMng", "BtGetLocalInfo2", "load bthprops",
                                          "BluetoothFindFirstRadio", "BluetoothFindRadioClose"};
  int last = -1;
  for (const std::string& call : order) {
    SCOPED_TRACE(call);
    const int at = At(loading, call);
    EXPECT_GT(at, last);
    last = at;
  }
  EXPECT_FALSE(Has(loading, "BT_StartBluetooth"));  // it was started already
  EXPECT_FALSE(Has(loading, "WSAStartup 1.1"));

  bthsim::ClearCalls();
  FreeBthAPI();
  const Calls unloading = bthsim::Calls();
  const std::vector<std::string> closing = {"CeRapiUninit", "unload rapi",  "WSACleanup",
                                            "BT_UninitializeLibrary", "unload btfunc", "WD_FreeDLL",
                                            "unload bthwdthunk", "BtCloseAPI", "unload tosbtapi",
                                            "unload bthprops", "unload bthsock"};
  last = -1;
  for (const std::string& call : closing) {
    SCOPED_TRACE(call);
    const int at = At(unloading, call);
    EXPECT_GT(at, last);
    last = at;
  }
  EXPECT_TRUE(Empty(BthSocket) && Empty(BthMicrosoft) && Empty(BthBlueSoleil) && Empty(BthWidComm) &&
              Empty(BthToshiba) && Empty(BthRapi));
}

// One entry point missing drops the whole stack: its table is cleared and its module freed at once,
// while the other stacks stay.
TEST(BthLoader, AMissingNameDropsTheWholeStack) {
  struct Case {
    const char* slot;
    const char* module;  // the name the module logs
    std::uint8_t lost;   // the stack bit that goes
  };
  const Case cases[] = {
      {"btfunc.so", "btfunc", kBthFoundBlueSoleil},
      {"bthwdthunk.so", "bthwdthunk", kBthFoundWidComm},
      {"tosbtapi.so", "tosbtapi", kBthFoundToshiba},
      {"bthprops.so", "bthprops", kBthFoundMicrosoft},
      {"rapi.so", "rapi", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    auto modules = BthSimFolder::AllSlots();
    modules[c.slot] = QString::fromLatin1(c.slot).replace(QStringLiteral(".so"), QStringLiteral("-missing.so"));
    BthSimFolder folder(modules);
    folder.Start(ReadyScenario());
    const std::uint8_t all = kBthFoundBlueSoleil | kBthFoundMicrosoft | kBthFoundWidComm | kBthFoundToshiba;
    EXPECT_EQ(BthAPI()->StacksFound(), all & ~c.lost);
    const Calls calls = bthsim::Calls();
    EXPECT_GT(At(calls, std::string("unload ") + c.module), At(calls, std::string("load ") + c.module));
    switch (c.lost) {
      case kBthFoundBlueSoleil:
        EXPECT_TRUE(Empty(BthBlueSoleil));
        EXPECT_FALSE(Has(calls, "BT_InitializeLibrary"));
        break;
      case kBthFoundWidComm:
        EXPECT_TRUE(Empty(BthWidComm));
        EXPECT_FALSE(Has(calls, "WD_InitDLL"));
        break;
      case kBthFoundToshiba:
        EXPECT_TRUE(Empty(BthToshiba));
        EXPECT_FALSE(Has(calls, "BtOpenAPI"));
        break;
      case kBthFoundMicrosoft:
        EXPECT_TRUE(Empty(BthMicrosoft));
        EXPECT_FALSE(Has(calls, "BluetoothFindFirstRadio"));
        break;
      default:
        EXPECT_TRUE(Empty(BthRapi));
        EXPECT_FALSE(BthAPI()->HasHandheldSync());
        break;
    }
    bthsim::ClearCalls();
    FreeBthAPI();
    if (c.lost == 0) {
      EXPECT_FALSE(Has(bthsim::Calls(), "CeRapiUninit"));
    }
  }
}

// A stack that loads whole but is not ready is closed its own way before its module is freed.
TEST(BthLoader, AStackThatIsNotReadyIsUnloadedItsOwnWay) {
  struct Case {
    const char* failing;             // the call that answers no
    std::uint8_t lost;
    std::vector<std::string> after;  // calls that must follow it
    std::vector<std::string> never;
  };
  const Case cases[] = {
      {"BT_IsBluetoothReady", kBthFoundBlueSoleil, {"BT_UninitializeLibrary", "unload btfunc"}, {}},
      {"BT_InitializeLibrary", kBthFoundBlueSoleil, {"unload btfunc"}, {"BT_IsBluetoothReady", "BT_UninitializeLibrary"}},
      {"BT_IsBlueSoleilStarted", 0, {"BT_StartBluetooth", "BT_IsBluetoothReady"}, {"BT_UninitializeLibrary"}},
      {"WD_IsStackServerUp", kBthFoundWidComm, {"WD_FreeDLL", "unload bthwdthunk"}, {}},
      {"WD_IsDeviceReady", kBthFoundWidComm, {"WD_FreeDLL", "unload bthwdthunk"}, {}},
      {"BtOpenAPI", kBthFoundToshiba, {"unload tosbtapi"}, {"BtExecBtMng", "BtCloseAPI"}},
      {"BtExecBtMng", kBthFoundToshiba, {"BtCloseAPI", "unload tosbtapi"}, {"BtGetLocalInfo2"}},
      {"BtGetLocalInfo2", kBthFoundToshiba, {"BtCloseAPI", "unload tosbtapi"}, {}},
      {"BluetoothFindFirstRadio", kBthFoundMicrosoft, {"unload bthprops"}, {"BluetoothFindRadioClose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    BthSimFolder folder(BthSimFolder::AllSlots());
    bthsim::Scenario scenario = ReadyScenario();
    scenario.results[c.failing] = 0;
    folder.Start(scenario);
    const std::uint8_t all = kBthFoundBlueSoleil | kBthFoundMicrosoft | kBthFoundWidComm | kBthFoundToshiba;
    EXPECT_EQ(BthAPI()->StacksFound(), all & ~c.lost);
    const Calls calls = bthsim::Calls();
    int last = At(calls, c.failing);
    EXPECT_GE(last, 0);
    for (const std::string& next : c.after) {
      SCOPED_TRACE(next);
      const int at = At(calls, next);
      EXPECT_GT(at, last);
      last = at;
    }
    for (const std::string& absent : c.never) EXPECT_FALSE(Has(calls, absent)) << absent;
    // Unloading does not close a dropped stack a second time.
    bthsim::ClearCalls();
    FreeBthAPI();
    const Calls closing = bthsim::Calls();
    if (c.lost == kBthFoundBlueSoleil) {
      EXPECT_FALSE(Has(closing, "BT_UninitializeLibrary"));
    }
    if (c.lost == kBthFoundWidComm) {
      EXPECT_FALSE(Has(closing, "WD_FreeDLL"));
    }
    if (c.lost == kBthFoundToshiba) {
      EXPECT_FALSE(Has(closing, "BtCloseAPI"));
    }
  }
}

TEST(BthLoader, StacksNotFoundAreDroppedInTheirOrderAfterAllAreAsked) {
  BthSimFolder folder(BthSimFolder::AllSlots());
  bthsim::Scenario scenario;  // no radio for the Microsoft and Toshiba stacks
  scenario.results["BT_IsBluetoothReady"] = 0;
  scenario.results["WD_IsDeviceReady"] = 0;
  folder.Start(scenario);
  EXPECT_EQ(BthAPI()->StacksFound(), 0);
  EXPECT_EQ(BthAPI()->TransportsAvailable(), 1u << atCOM);
  const Calls calls = bthsim::Calls();
  int last = At(calls, "BluetoothFindFirstRadio");
  EXPECT_GE(last, 0);
  for (const char* module : {"unload btfunc", "unload bthwdthunk", "unload tosbtapi", "unload bthprops"}) {
    SCOPED_TRACE(module);
    const int at = At(calls, module);
    EXPECT_GT(at, last);
    last = at;
  }
}

TEST(BthLoader, NoRadioAnywhereMeansNoBluetoothTransport) {
  BthSimFolder folder(Modules{{"bthsock.so", "bthsock.so"}, {"bthprops.so", "bthprops.so"}});
  folder.Start({});  // the Microsoft stack has no radio
  EXPECT_EQ(BthAPI()->StacksFound(), 0);
  EXPECT_EQ(BthAPI()->TransportsAvailable(), 1u << atCOM);
  EXPECT_TRUE(Empty(BthMicrosoft));
}

TEST(BthLoader, SocketLayerStartUp) {
  struct Case {
    const char* name;
    bool refuse22;
    bool refuse11;
    bool irda;
    bool started;
    bool started22;
  };
  const Case cases[] = {
      {"2.2 accepted", false, false, true, true, true},
      {"2.2 refused, 1.1 accepted", true, false, true, true, false},
      {"both refused", true, true, true, false, false},
      {"no infrared", false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BthSimFolder folder(Modules{{"bthsock.so", "bthsock.so"}, {"bthprops.so", "bthprops.so"}});
    bthsim::Scenario scenario = ReadyScenario();
    if (c.refuse22) scenario.results["WSAStartup 2.2"] = BTH_WSAVERNOTSUPPORTED;
    if (c.refuse11) scenario.results["WSAStartup 1.1"] = BTH_WSAVERNOTSUPPORTED;
    scenario.irda = c.irda;
    folder.Start(scenario);
    TBthAPI* api = BthAPI();
    EXPECT_EQ(api->WinsockStarted(), c.started);
    EXPECT_EQ(api->Winsock2Started(), c.started22);
    const Calls calls = bthsim::Calls();
    EXPECT_EQ(Has(calls, "WSAStartup 1.1"), c.refuse22);
    // The infrared probe runs whenever the layer started, and only then.
    EXPECT_EQ(Has(calls, "socket irda"), c.started);
    EXPECT_EQ(api->IrDAPresent(), c.started && c.irda);
    EXPECT_EQ((api->TransportsAvailable() >> atIrDA) & 1u, c.started && c.irda ? 1u : 0u);
    // The Microsoft stack searches and connects through the socket layer: without it, it is not used.
    EXPECT_EQ(api->StacksFound(), c.started ? kBthFoundMicrosoft : 0);
    bthsim::ClearCalls();
    FreeBthAPI();
    EXPECT_EQ(Has(bthsim::Calls(), "WSACleanup"), c.started);
  }
}

TEST(BthLoader, SocketLayerMissingANameIsNotBound) {
  BthSimFolder folder(Modules{{"bthsock.so", "bthsock-missing.so"}, {"bthprops.so", "bthprops.so"}, {"btfunc.so", "btfunc.so"}});
  bthsim::Scenario scenario = ReadyScenario();
  scenario.irda = true;
  folder.Start(scenario);
  EXPECT_TRUE(Empty(BthSocket));
  EXPECT_FALSE(BthAPI()->WinsockStarted());
  EXPECT_FALSE(BthAPI()->IrDAPresent());
  EXPECT_EQ(BthAPI()->StacksFound(), kBthFoundBlueSoleil);
  const Calls calls = bthsim::Calls();
  EXPECT_GT(At(calls, "unload bthsock"), At(calls, "load bthsock"));
}

TEST(BthLoader, WidCommNeedsBothItsLibraryAndTheBridge) {
  {
    BthSimFolder folder(Modules{{"wbtapi.so", "wbtapi.so"}});
    folder.Start({});
    EXPECT_EQ(BthAPI()->StacksFound(), 0);
    EXPECT_TRUE(Empty(BthWidComm));
  }
  {
    BthSimFolder folder(Modules{{"bthwdthunk.so", "bthwdthunk.so"}});
    folder.Start({});
    EXPECT_EQ(BthAPI()->StacksFound(), 0);
    EXPECT_FALSE(Has(bthsim::Calls(), "load bthwdthunk"));  // never loaded without the stack's own
  }
}

TEST(BthLoader, MicrosoftStackFromEitherLibraryName) {
  for (const char* slot : {"irprops.so", "bthprops.so"}) {
    SCOPED_TRACE(slot);
    BthSimFolder folder(Modules{{"bthsock.so", "bthsock.so"}, {slot, "bthprops.so"}});
    folder.Start(ReadyScenario());
    EXPECT_EQ(BthAPI()->StacksFound(), kBthFoundMicrosoft);
    EXPECT_EQ(bthsim::CountCalls("load bthprops"), 1);
  }
}

TEST(BthLoader, ModuleFileNamesAndFolder) {
  EXPECT_EQ(TBthAPI::ModuleFileName("btfunc.dll"), "btfunc.so");
  EXPECT_EQ(TBthAPI::ModuleFileName("ws2_32.dll"), "bthsock.so");
  EXPECT_EQ(TBthAPI::ModuleFileName("TosBtAPI.dll"), "tosbtapi.so");
  EXPECT_EQ(TBthAPI::ModuleFileName("kernel32.dll"), "");
  EXPECT_TRUE(TBthAPI::ModuleFolder().endsWith(QStringLiteral("/bthstacks/")));
  EXPECT_TRUE(TBthAPI::ModuleFolder().startsWith(QLatin1Char('/')));
}

}  // namespace
