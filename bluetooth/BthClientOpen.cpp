// The opens and closes of each transport and stack.
#include <cerrno>
#include <cstring>
#include <thread>

#include "bluetooth/BthClients.h"
#include "bluetooth/BthDialogs.h"
#include "bluetooth/BthStackSearch.h"
#include "platform/Pump.h"
#include "platform/SerialPort.h"

namespace {

constexpr std::uint32_t kIrDAConnectMs = 40000;
// Stacks that make a COM port need a moment before the port carries data.
constexpr int kComPortSettleMs = 500;

// Runs work on a thread of its own while this thread waits in the event loop, so that the
// interface stays alive during a stack call that takes its time.
void RunPumping(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done.store(true);
    platform::Pump::Wake();
  });
  platform::Pump::WaitUntil([&] { return done.load(); });
  worker.join();
}

// One BlueSoleil connect call, run while the caller waits in the event loop.
class TBSConnectThread {
 public:
  TBSConnectThread(const BtsSppExRequest& request, BtsSppExAnswer& answer, std::uint32_t& connection)
      : request_(request), answer_(answer), connection_(connection) {}
  std::uint32_t Run() {
    RunPumping([this] { result_ = BthBlueSoleil.BT_ConnectSPPExService(&request_, &answer_, &connection_); });
    return result_;
  }

 private:
  const BtsSppExRequest& request_;
  BtsSppExAnswer& answer_;
  std::uint32_t& connection_;
  std::uint32_t result_ = 0;
};

// The Toshiba error of a status; a status the table does not know still ends the open.
[[noreturn]] void RaiseToshiba(std::int32_t status) {
  TBthAPI::RaiseToshibaError(status);
  throw EBthError(QStringLiteral("TOSHIBA ERROR: %1\r\n%2").arg(status).arg(QStringLiteral("Unknown")));
}

QString DevicePath(const char* path) { return QString::fromUtf8(path, static_cast<qsizetype>(strnlen(path, BTH_PATH_MAX))); }

platform::SerialParity ParityOf(TBthParity parity) {
  switch (parity) {
    case paOdd: return platform::SerialParity::Odd;
    case paEven: return platform::SerialParity::Even;
    case paMark: return platform::SerialParity::Mark;
    case paSpace: return platform::SerialParity::Space;
    default: return platform::SerialParity::None;
  }
}

platform::SerialStopBits StopBitsOf(TBthStopBits stopBits) {
  switch (stopBits) {
    case sb15: return platform::SerialStopBits::OnePointFive;
    case sb2: return platform::SerialStopBits::Two;
    default: return platform::SerialStopBits::One;
  }
}

}  // namespace

// ---- Bluetooth ----

void TBthCustomClient::OpenBluetooth() {
  BthCheckTransport(atBluetooth);
  if (!bluetooth_.Radio()) {
    const TBthBluetoothRadios radios = BthEnumRadios();
    if (radios.Count() > 0) bluetooth_.BindRadio(&radios.Item(0));
  }
  if (!bluetooth_.Radio()) throw EBthError(QStringLiteral("Radio module required"));
  openStack_ = bluetooth_.Radio()->Stack();
  switch (openStack_) {
    case kBthStackBlueSoleil: OpenBlueSoleil(); break;
    case kBthStackMicrosoft: OpenMicrosoft(); break;
    case kBthStackWidComm: OpenWidComm(); break;
    case kBthStackToshiba: OpenToshiba(); break;
    default: throw EBthError(QStringLiteral("Radio module required"));
  }
}

void TBthCustomClient::CloseByStack(std::uint8_t stack) {
  switch (stack) {
    case kBthStackBlueSoleil:
      CloseCOMHandle();
      if (connection_ != -1) BthBlueSoleil.BT_DisconnectSPPExService(static_cast<std::uint32_t>(connection_));
      connection_ = -1;
      break;
    case kBthStackMicrosoft:
      CloseSocket();
      break;
    case kBthStackWidComm:
      CloseCOMHandle();
      if (connection_ != -1) BthWidComm.WD_RemoveCOMPortAssociation(static_cast<std::uint16_t>(connection_));
      connection_ = -1;
      break;
    case kBthStackToshiba: {
      CloseCOMHandle();
      std::int32_t status = 0;
      if (toshibaConnected_) BthToshiba.BtDisconnectCOMM(toshibaPort_.constData(), &status);
      toshibaConnected_ = false;
      if (!toshibaPort_.isEmpty()) BthToshiba.BtDestroyCOMM(toshibaPort_.constData(), &status);
      toshibaPort_.clear();
      connection_ = -1;
      break;
    }
    default:
      break;
  }
}

void TBthCustomClient::OpenMicrosoft() {
  const BTH_SOCKET s = BthSocket.socket(BTH_AF_BTH, BTH_SOCK_STREAM, BTH_BTHPROTO_RFCOMM);
  if (s == BTH_INVALID_SOCKET) throw BthSystemError(BthSocket.WSAGetLastError());
  connection_ = s;
  try {
    const std::uint32_t one = 1;
    if (bluetooth_.Authentication() &&
        BthSocket.setsockopt(s, BTH_SOL_RFCOMM, static_cast<std::int32_t>(BTH_SO_BTH_AUTHENTICATE), &one, 4) != 0) {
      throw BthSystemError(BthSocket.WSAGetLastError());
    }
    if (bluetooth_.Encryption() && BthSocket.setsockopt(s, BTH_SOL_RFCOMM, BTH_SO_BTH_ENCRYPT, &one, 4) != 0) {
      throw BthSystemError(BthSocket.WSAGetLastError());
    }
    BthSockAddr address{};
    std::int32_t length = sizeof(address);
    const QByteArray text = bluetooth_.Address().toLatin1();
    if (BthSocket.WSAStringToAddressA(text.constData(), BTH_AF_BTH, nullptr, &address, &length) != 0) {
      throw BthSystemError(BthSocket.WSAGetLastError());
    }
    address.serviceClass = bluetooth_.ServiceClass();
    address.port = FindChannel();
    ConnectSocket(&address, sizeof(address), connectTimeOut_);
  } catch (...) {
    // The socket of a failed open is not left behind.
    CloseSocket();
    throw;
  }
}

void TBthCustomClient::ConnectSocket(const void* address, std::int32_t length, std::uint32_t timeoutMs) {
  const BTH_SOCKET s = static_cast<BTH_SOCKET>(connection_);
  socketEvent_ = BthSocket.WSACreateEvent();
  if (socketEvent_ == 0) throw BthSystemError(BthSocket.WSAGetLastError());
  if (BthSocket.WSAEventSelect(s, socketEvent_, BTH_FD_READ | BTH_FD_CONNECT | BTH_FD_CLOSE) != 0) {
    throw BthSystemError(BthSocket.WSAGetLastError());
  }
  if (BthSocket.connect(s, address, length) != 0 && BthSocket.WSAGetLastError() != BTH_WSAEWOULDBLOCK) {
    throw BthSystemError(BthSocket.WSAGetLastError());
  }
  // The connect ends with FD_CONNECT on the event; other wake-ups of the event are passed over.
  const auto start = std::chrono::steady_clock::now();
  int error = BTH_WSAETIMEDOUT;
  for (;;) {
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (spent >= static_cast<long long>(timeoutMs)) break;
    std::uint32_t woke = BTH_WAIT_TIMEOUT;
    const BTH_EVENT event = socketEvent_;
    const auto left = static_cast<std::uint32_t>(timeoutMs - spent);
    RunPumping([&] { woke = BthSocket.WSAWaitForMultipleEvents(1, &event, 0, left, 0); });
    if (woke == BTH_WAIT_TIMEOUT) break;
    if (woke != BTH_WAIT_EVENT_0) {
      error = BthSocket.WSAGetLastError();
      break;
    }
    BthNetworkEvents events{};
    if (BthSocket.WSAEnumNetworkEvents(s, socketEvent_, &events) != 0) {
      error = BthSocket.WSAGetLastError();
      break;
    }
    if (events.networkEvents & BTH_FD_CONNECT) {
      error = events.errorCode[BTH_FD_CONNECT_BIT];
      break;
    }
  }
  if (error != 0) throw BthSystemError(error);
  SetSocketOptions();
}

void TBthCustomClient::SetSocketOptions() {
  const BTH_SOCKET s = static_cast<BTH_SOCKET>(connection_);
  const std::pair<std::int32_t, std::uint32_t> options[] = {{BTH_SO_RCVTIMEO, readTimeOut_},
                                                            {BTH_SO_SNDTIMEO, writeTimeOut_},
                                                            {BTH_SO_RCVBUF, readBuffer_},
                                                            {BTH_SO_SNDBUF, writeBuffer_}};
  for (const auto& [name, value] : options) {
    if (BthSocket.setsockopt(s, BTH_SOL_SOCKET, name, &value, 4) != 0) throw BthSystemError(BthSocket.WSAGetLastError());
  }
}

void TBthCustomClient::CloseSocket() {
  if (connection_ != -1 && BthSocket.closesocket != nullptr) BthSocket.closesocket(static_cast<BTH_SOCKET>(connection_));
  connection_ = -1;
  if (socketEvent_ != 0 && BthSocket.WSACloseEvent != nullptr) BthSocket.WSACloseEvent(socketEvent_);
  socketEvent_ = 0;
}

void TBthCustomClient::OpenBlueSoleil() {
  BtsSppExRequest request{};
  request.size = sizeof(request);
  const TBthAddress address = TBthAPI::TextToAddress(bluetooth_.Address());
  std::memcpy(request.address, address.data(), 6);
  if (bluetooth_.Port() == kBthNoChannel) {
    request.serviceClass = bluetooth_.ServiceClass();
    request.channel = FindChannel();
  } else {
    const std::unique_ptr<TBthBluetoothServices> services =
        BthEnumServices(bluetooth_.Address(), false, *bluetooth_.Radio());
    const TBthBluetoothService* found = nullptr;
    if (services) {
      for (const TBthBluetoothService& service : *services) {
        if (service.Channel() == bluetooth_.Port()) {
          found = &service;
          break;
        }
      }
    }
    if (found == nullptr) throw EBthError(QStringLiteral("Specified service not found."));
    request.serviceClass = found->ServiceClass();
    request.channel = found->Channel();
  }
  BtsSppExAnswer answer{};
  answer.size = sizeof(answer);
  std::uint32_t connection = 0;
  const std::uint32_t result = TBSConnectThread(request, answer, connection).Run();
  if (result != BTS_SUCCESS) BthRaiseBlueSoleil(result);
  connection_ = connection;
  try {
    OpenCOMHandle(DevicePath(answer.devicePath));
    platform::Pump::Sleep(kComPortSettleMs);
  } catch (...) {
    CloseByStack(kBthStackBlueSoleil);
    throw;
  }
}

void TBthCustomClient::OpenWidComm() {
  const TBthAddress address = TBthAPI::TextToAddress(bluetooth_.Address());
  auto list = std::make_unique<WdServiceList>();
  QByteArray serviceName;
  bool found = false;
  if (BthWidComm.WD_Discovery(address.data(), list.get())) {
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(list->count, WD_MAX_SERVICES) && !found; ++i) {
      if (!TBthAPI::SameClass(list->services[i].serviceClass, bluetooth_.ServiceClass())) continue;
      serviceName = QByteArray(list->services[i].name, static_cast<qsizetype>(strnlen(list->services[i].name, 100)));
      found = true;
    }
  }
  if (!found) throw EBthError(QStringLiteral("Specified service not found."));
  std::uint16_t security = 0;
  if (bluetooth_.Authentication()) security |= 16;
  if (bluetooth_.Encryption()) security |= 0x20;
  // A device that asks for authentication is paired first (with the PIN the user gives).
  if (bluetooth_.Authentication()) PairDevice(TBthAuthenticator{}, bluetooth_.Address());
  std::uint32_t parts[4] = {};
  const TGUID serviceClass = bluetooth_.ServiceClass();
  std::memcpy(parts, &serviceClass, sizeof(parts));
  std::uint16_t port = 0;
  char devicePath[BTH_PATH_MAX] = {};
  if (!BthWidComm.WD_CreateCOMPortAssociation(address.data(), parts[0], parts[1], parts[2], parts[3],
                                              serviceName.constData(), security, TBthAPI::ClassToShort(serviceClass),
                                              &port, devicePath)) {
    throw EBthError(QStringLiteral("Unable create COM port association."));
  }
  connection_ = port;
  try {
    if (!BthWidComm.WD_IsRemoteDeviceConnected(address.data())) {
      throw EBthError(QStringLiteral("Remote device not found or not connected."));
    }
    OpenCOMHandle(DevicePath(devicePath));
    platform::Pump::Sleep(kComPortSettleMs);
  } catch (...) {
    CloseByStack(kBthStackWidComm);
    throw;
  }
}

void TBthCustomClient::OpenToshiba() {
  auto* list = static_cast<TosCommInfoList*>(BthToshiba.BtMemAlloc(sizeof(TosCommInfoList), 1));
  if (list == nullptr) throw EBthError(QStringLiteral("Memory allocation failed."));
  std::memset(list, 0, sizeof(TosCommInfoList));
  list->entrySize = sizeof(TosCommInfo);
  std::int32_t status = 0;
  if (!BthToshiba.BtGetCOMMInfoList2(list, &status)) {
    BthToshiba.BtMemFree(list);
    RaiseToshiba(status);
  }
  QList<QByteArray> taken;
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(list->count, 32); ++i) {
    taken << QByteArray(list->ports[i].portName, sizeof(list->ports[i].portName)).trimmed().toUpper();
  }
  BthToshiba.BtMemFree(list);
  bool made = false;
  for (int n = 2; n <= 255 && !made; ++n) {
    const QByteArray name = "COM" + QByteArray::number(n);
    if (taken.contains(name)) continue;
    if (BthToshiba.BtCreateCOMM(name.constData(), &status)) {
      toshibaPort_ = name;
      made = true;
    }
  }
  if (!made) RaiseToshiba(status);
  try {
    const std::uint8_t channel = FindChannel();
    std::int32_t security = 0;
    if (bluetooth_.Authentication()) security = 1;
    if (bluetooth_.Encryption()) security = 3;
    const std::array<std::uint8_t, 6> address =
        TBthAPI::AddressToToshiba(TBthAPI::TextToAddress(bluetooth_.Address()));
    static std::intptr_t nextToken = 1;
    toshibaToken_ = nextToken++;
    toshibaNotified_ = false;
    std::int32_t connected = 0;
    char devicePath[BTH_PATH_MAX] = {};
    if (!BthToshiba.BtConnectCOMM2(toshibaPort_.constData(), address.data(), channel, 3, &connected, security,
                                   &status, WindowNotify(), kBthToshibaConnectNotify, toshibaToken_, devicePath)) {
      RaiseToshiba(status);
    }
    toshibaConnected_ = connected != 0;
    // The stack tells the end of the connect by its notice; one that never comes ends the open
    // after the connect time-out instead of leaving it waiting.
    if (platform::Pump::WaitUntil([this] { return toshibaNotified_; }, static_cast<int>(std::min<std::uint32_t>(
                                      connectTimeOut_, 0x7FFFFFFF))) != platform::PumpResult::Condition) {
      RaiseToshiba(-1038);
    }
    if (status < 0) RaiseToshiba(status);
    if (toshibaNotice_ == TOS_CONNECT_FAILED) RaiseToshiba(-1007);
    connection_ = toshibaPort_.mid(3).toInt();
    OpenCOMHandle(DevicePath(devicePath));
    platform::Pump::Sleep(kComPortSettleMs);
  } catch (...) {
    CloseByStack(kBthStackToshiba);
    throw;
  }
}

// ---- COM handles ----

void TBthCustomClient::OpenCOMHandle(const QString& path) {
  auto port = std::make_unique<platform::SerialPort>();
  if (!port->Open(path)) throw EBthError::System(port->ErrorCode() != 0 ? port->ErrorCode() : EIO, port->ErrorString());
  port->FlushInput();
  port->FlushOutput();
  comHandle_ = std::move(port);
}

void TBthCustomClient::CloseCOMHandle() {
  if (comHandle_) comHandle_->Close();
  comHandle_.reset();
}

void TBthCustomClient::OpenCOMPort() {
  const QString path = BthCOMPortPath(com_.Port());
  if (path.isEmpty()) {
    throw EBthError::System(ENOENT, QStringLiteral("COM%1: %2").arg(com_.Port()).arg(BthSystemErrorText(ENOENT)));
  }
  auto port = std::make_unique<platform::SerialPort>();
  if (!port->Open(path)) throw EBthError::System(port->ErrorCode() != 0 ? port->ErrorCode() : EIO, port->ErrorString());
  platform::SerialSettings settings;
  settings.baudRate = BthBaudRateValue(com_.BaudRate());
  settings.dataBits = static_cast<int>(com_.ByteSize()) + 4;
  settings.parity = ParityOf(com_.Parity());
  settings.stopBits = StopBitsOf(com_.StopBits());
  settings.rtsCtsFlow = com_.HardwareHandshake() == hhRTSCTS;
  settings.xonXoffInput = settings.xonXoffOutput = com_.SoftwareHandshake() == shXONXOFF;
  settings.xonChar = 17;
  settings.xoffChar = 19;
  if (!port->Apply(settings)) {
    const int code = port->ErrorCode() != 0 ? port->ErrorCode() : EINVAL;
    const QString text = port->ErrorString();
    port->Close();
    throw EBthError::System(code, text);
  }
  port->FlushInput();
  port->FlushOutput();
  comHandle_ = std::move(port);
  connection_ = com_.Port();
}

// ---- Infrared ----

void TBthCustomClient::OpenIrDA() {
  BthCheckTransport(atIrDA);
  const BTH_SOCKET s = BthSocket.socket(BTH_AF_IRDA, BTH_SOCK_STREAM, 0);
  if (s == BTH_INVALID_SOCKET) throw BthSystemError(BthSocket.WSAGetLastError());
  connection_ = s;
  try {
    const std::uint32_t one = 1;
    if (nineWire_ && BthSocket.setsockopt(s, BTH_SOL_IRLMP, BTH_IRLMP_9WIRE_MODE, &one, 4) != 0) {
      throw BthSystemError(BthSocket.WSAGetLastError());
    }
    BthIrdaSockAddr address{};
    address.family = BTH_AF_IRDA;
    const std::uint32_t id = TBthAPI::TextToIrDAAddress(irda_.Address());
    std::memcpy(address.deviceId, &id, 4);
    const QByteArray service = irda_.Service().toLatin1().left(24);
    std::memcpy(address.serviceName, service.constData(), static_cast<std::size_t>(service.size()));
    ConnectSocket(&address, sizeof(address), kIrDAConnectMs);
  } catch (...) {
    CloseSocket();
    throw;
  }
}

// ---- Pairing ----

void PairDevice(const TBthAuthenticator& authenticator, const QString& addressText) {
  if (!authenticator.active) return;
  BthCheckTransport(atBluetooth);
  if ((BthAPI()->StacksFound() & kBthFoundWidComm) == 0) return;
  const TBthAddress address = TBthAPI::TextToAddress(addressText);
  if (BthWidComm.WD_BondQuery(address.data())) return;
  QString pin;
  if (authenticator.OnPIN) {
    try {
      pin = authenticator.OnPIN(addressText);
    } catch (...) {
      // The PIN event's own failure counts as no PIN.
    }
  } else if (BthDialogs().requestPIN) {
    pin = BthDialogs().requestPIN(addressText);
  }
  if (pin.isEmpty()) return;
  const QByteArray bytes = pin.toUtf8();
  const std::int32_t result = BthWidComm.WD_Bond(address.data(), bytes.constData());
  if (result != 0 && result != 3) throw EBthError(QStringLiteral("Unable pairing with device."));
}
