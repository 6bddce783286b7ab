#include "bluetooth/BthAPI.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <mutex>

#include "platform/DynamicModule.h"

TBthSocketTable BthSocket;
TBthMicrosoftTable BthMicrosoft;
TBthBlueSoleilTable BthBlueSoleil;
TBthWidCommTable BthWidComm;
TBthToshibaTable BthToshiba;
TBthRapiTable BthRapi;

namespace {

// Each stack library name stands for one module file of the module folder.
struct ModuleName {
  const char* library;
  const char* file;
};
const ModuleName kModuleNames[] = {
    {"ws2_32.dll", "bthsock.so"},       {"irprops.cpl", "irprops.so"},
    {"bthprops.cpl", "bthprops.so"},    {"btfunc.dll", "btfunc.so"},
    {"wbtapi.dll", "wbtapi.so"},        {"bthwdthunk.dll", "bthwdthunk.so"},
    {"TosBtAPI.dll", "tosbtapi.so"},    {"RAPI.DLL", "rapi.so"},
};

std::mutex folderMutex;
QString folderOverride;

// Binds every entry point of a table by its name; all or nothing: when one is missing the table
// is left empty and the answer is false.
struct Binder {
  const platform::DynamicModule& module;
  bool complete = true;
  template <typename Fn>
  void operator()(const char* name, Fn& field) {
    field = reinterpret_cast<Fn>(module.Symbol(name));
    if (field == nullptr) complete = false;
  }
};

#define BTH_BIND_ENTRY(name, type) binder(#name, table.name);
#define BTH_DEFINE_BINDER(function, Table, ENTRIES)                              \
  bool function(const platform::DynamicModule& module, Table& table) {            \
    Binder binder{module};                                                 \
    ENTRIES(BTH_BIND_ENTRY)                                                       \
    if (!binder.complete) table = {};                                             \
    return binder.complete;                                                       \
  }

BTH_DEFINE_BINDER(BindSocket, TBthSocketTable, BTH_SOCKET_ENTRIES)
BTH_DEFINE_BINDER(BindMicrosoft, TBthMicrosoftTable, BTH_MICROSOFT_ENTRIES)
BTH_DEFINE_BINDER(BindBlueSoleil, TBthBlueSoleilTable, BTH_BLUESOLEIL_ENTRIES)
BTH_DEFINE_BINDER(BindWidComm, TBthWidCommTable, BTH_WIDCOMM_ENTRIES)
BTH_DEFINE_BINDER(BindToshiba, TBthToshibaTable, BTH_TOSHIBA_ENTRIES)
BTH_DEFINE_BINDER(BindRapi, TBthRapiTable, BTH_RAPI_ENTRIES)

#undef BTH_DEFINE_BINDER
#undef BTH_BIND_ENTRY

// Loads the module of a stack library name; nullptr when there is none or it does not load.
std::unique_ptr<platform::DynamicModule> LoadModule(const char* library) {
  const QString file = TBthAPI::ModuleFileName(library);
  if (file.isEmpty()) return nullptr;
  auto module = std::make_unique<platform::DynamicModule>();
  if (!module->Load(TBthAPI::ModuleFolder() + file)) return nullptr;
  return module;
}

void FreeModule(std::unique_ptr<platform::DynamicModule>& module) {
  if (module) module->Free();
  module.reset();
}

// The socket layer module, loaded before the loader object and freed after it.
std::unique_ptr<platform::DynamicModule> socketModule;
std::unique_ptr<TBthAPI> instance;

}  // namespace

QString TBthAPI::ModuleFolder() {
  {
    std::lock_guard<std::mutex> lock(folderMutex);
    if (!folderOverride.isEmpty()) return folderOverride;
  }
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("bthstacks")) +
         QLatin1Char('/');
}

void TBthAPI::SetModuleFolderForTest(const QString& folder) {
  std::lock_guard<std::mutex> lock(folderMutex);
  folderOverride = folder.isEmpty() ? QString() : QDir(folder).absolutePath() + QLatin1Char('/');
}

QString TBthAPI::ModuleFileName(const char* libraryName) {
  for (const ModuleName& row : kModuleNames) {
    if (qstrcmp(row.library, libraryName) == 0) return QLatin1String(row.file);
  }
  return QString();
}

TBthAPI::TBthAPI() { Load(); }

TBthAPI::~TBthAPI() { Unload(); }

bool TBthAPI::HasHandheldSync() const { return handheldSync_ != nullptr; }

void TBthAPI::CheckTransport(std::uint8_t transport) const {
  if (transport > 7 || (transports_ & (1u << transport)) == 0) {
    throw EBthError(QStringLiteral("%1 transport not available.").arg(TransportName(transport)));
  }
}

void TBthAPI::Load() {
  blueSoleil_.reset();
  toshiba_.reset();
  widComm_.reset();
  microsoft_.reset();
  handheldSync_.reset();
  stacksFound_ = 0;
  transports_ = 1u << atCOM;

  if (BthSocket.WSAStartup != nullptr) {
    BthWsaData data{};
    if (BthSocket.WSAStartup(0x0202, &data) == 0) {
      winsockStarted_ = true;
      winsock2Started_ = true;
    } else if (BthSocket.WSAStartup(0x0101, &data) == 0) {
      winsockStarted_ = true;
    }
  }
  if (winsockStarted_) ProbeInfrared();
  LoadHandheldSync();

  if (LoadBlueSoleil()) stacksFound_ |= kBthFoundBlueSoleil;
  if (LoadWidComm()) stacksFound_ |= kBthFoundWidComm;
  if (LoadToshiba()) stacksFound_ |= kBthFoundToshiba;
  if (LoadMicrosoft()) stacksFound_ |= kBthFoundMicrosoft;
  if (stacksFound_ != 0) transports_ |= 1u << atBluetooth;

  // The stacks not found are dropped in this order.
  if ((stacksFound_ & kBthFoundBlueSoleil) == 0) {
    BthBlueSoleil = {};
    FreeModule(blueSoleil_);
  }
  if ((stacksFound_ & kBthFoundWidComm) == 0) {
    BthWidComm = {};
    FreeModule(widComm_);
  }
  if ((stacksFound_ & kBthFoundToshiba) == 0) {
    BthToshiba = {};
    FreeModule(toshiba_);
  }
  if ((stacksFound_ & kBthFoundMicrosoft) == 0) {
    BthMicrosoft = {};
    FreeModule(microsoft_);
  }
}

void TBthAPI::ProbeInfrared() {
  const BTH_SOCKET s = BthSocket.socket(BTH_AF_IRDA, BTH_SOCK_STREAM, 0);
  if (s == BTH_INVALID_SOCKET) return;
  std::uint8_t buffer[BTH_IRDA_ENUM_BUFFER] = {};  // the device count in front is 0
  std::int32_t length = sizeof(buffer);
  if (BthSocket.getsockopt(s, BTH_SOL_IRLMP, BTH_IRLMP_ENUMDEVICES, buffer, &length) != BTH_SOCKET_ERROR) {
    irdaPresent_ = true;
    transports_ |= 1u << atIrDA;
  }
  BthSocket.closesocket(s);
}

void TBthAPI::LoadHandheldSync() {
  handheldSync_ = LoadModule("RAPI.DLL");
  if (handheldSync_ && !BindRapi(*handheldSync_, BthRapi)) FreeModule(handheldSync_);
}

bool TBthAPI::LoadBlueSoleil() {
  blueSoleil_ = LoadModule("btfunc.dll");
  if (!blueSoleil_ || !BindBlueSoleil(*blueSoleil_, BthBlueSoleil)) return false;
  if (!BthBlueSoleil.BT_InitializeLibrary()) return false;
  if (!BthBlueSoleil.BT_IsBlueSoleilStarted(5)) BthBlueSoleil.BT_StartBluetooth();
  if (BthBlueSoleil.BT_IsBluetoothReady(5)) return true;
  BthBlueSoleil.BT_UninitializeLibrary();
  return false;
}

bool TBthAPI::LoadWidComm() {
  // The stack's own library is only probed; the bridge carries the entry points.
  if (!LoadModule("wbtapi.dll")) return false;
  widComm_ = LoadModule("bthwdthunk.dll");
  if (!widComm_ || !BindWidComm(*widComm_, BthWidComm)) return false;
  BthWidComm.WD_InitDLL();
  if (BthWidComm.WD_IsStackServerUp() && BthWidComm.WD_IsDeviceReady()) return true;
  BthWidComm.WD_FreeDLL();
  return false;
}

bool TBthAPI::LoadToshiba() {
  toshiba_ = LoadModule("TosBtAPI.dll");
  if (!toshiba_ || !BindToshiba(*toshiba_, BthToshiba)) return false;
  const auto threadId = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(QThread::currentThreadId()));
  // The application name carries the calling thread's identifier as 8 upper-case hex digits.
  const QByteArray application =
      QByteArrayLiteral("Verevorir Idevidadi") + QByteArray::number(threadId, 16).rightJustified(8, '0').toUpper();
  std::int32_t status = 0;
  if (!BthToshiba.BtOpenAPI(window_.Notify(), application.constData(), &status)) return false;
  TosLocalInfo info{};
  if (BthToshiba.BtExecBtMng(&status) && BthToshiba.BtGetLocalInfo2(&info, &status)) return true;
  BthToshiba.BtCloseAPI(&status);
  return false;
}

bool TBthAPI::LoadMicrosoft() {
  // Its searches and connections run through the socket layer, so without one it cannot work.
  if (!winsockStarted_) return false;
  microsoft_ = LoadModule("irprops.cpl");
  if (!microsoft_) microsoft_ = LoadModule("bthprops.cpl");
  if (!microsoft_ || !BindMicrosoft(*microsoft_, BthMicrosoft)) return false;
  BthFindRadioParams params{sizeof(BthFindRadioParams)};
  BTH_HANDLE radio = 0;
  const BTH_HANDLE find = BthMicrosoft.BluetoothFindFirstRadio(&params, &radio);
  if (find == 0) return false;
  BthMicrosoft.BluetoothFindRadioClose(find);
  return true;
}

void TBthAPI::Unload() {
  if (handheldSync_) {
    BthRapi.CeRapiUninit();
    FreeModule(handheldSync_);
    BthRapi = {};
  }
  if (winsockStarted_ && BthSocket.WSACleanup != nullptr) BthSocket.WSACleanup();
  winsockStarted_ = false;
  winsock2Started_ = false;
  if (stacksFound_ & kBthFoundBlueSoleil) {
    BthBlueSoleil.BT_UninitializeLibrary();
    FreeModule(blueSoleil_);
    BthBlueSoleil = {};
  }
  if (stacksFound_ & kBthFoundWidComm) {
    BthWidComm.WD_FreeDLL();
    FreeModule(widComm_);
    BthWidComm = {};
  }
  if (stacksFound_ & kBthFoundToshiba) {
    std::int32_t status = 0;
    BthToshiba.BtCloseAPI(&status);
    FreeModule(toshiba_);
    BthToshiba = {};
  }
  if (stacksFound_ & kBthFoundMicrosoft) {
    FreeModule(microsoft_);
    BthMicrosoft = {};
  }
  stacksFound_ = 0;
  transports_ = 1u << atCOM;
}

void CreateBthAPI() {
  if (instance) return;
  socketModule = LoadModule("ws2_32.dll");
  if (socketModule && !BindSocket(*socketModule, BthSocket)) FreeModule(socketModule);
  instance = std::make_unique<TBthAPI>();
}

void FreeBthAPI() {
  // A search still running calls into the stacks: let it end first.
  TBthWorkers::WaitAll();
  instance.reset();
  FreeModule(socketModule);
  BthSocket = {};
}

TBthAPI* BthAPI() { return instance.get(); }

void BthCheckTransport(std::uint8_t transport) {
  if (instance == nullptr) {
    throw EBthError(QStringLiteral("%1 transport not available.").arg(TBthAPI::TransportName(transport)));
  }
  instance->CheckTransport(transport);
}
