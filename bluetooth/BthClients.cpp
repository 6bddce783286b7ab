#include "bluetooth/BthClients.h"

#include <cerrno>

#include "bluetooth/BthDialogs.h"
#include "bluetooth/BthStackSearch.h"
#include "platform/SerialPort.h"

namespace {

constexpr std::uint16_t kSerialPort = 0x1101;
constexpr std::uint16_t kDialUpNetworking = 0x1103;

QString WithoutTrailingNuls(QString text) {
  while (text.endsWith(QChar(0))) text.chop(1);
  return text;
}

std::intptr_t NextSession() {
  static std::atomic<std::intptr_t> next{1};
  return next++;
}

}  // namespace

TBthCustomClient::TBthCustomClient(QObject* owner)
    : TBthBaseComponent(owner), bluetooth_(*this), com_(*this), irda_(*this) {}

TBthCustomClient::~TBthCustomClient() {
  OnDisconnect = nullptr;
  try {
    Close();
  } catch (...) {
  }
}

void TBthCustomClient::CheckInactive() const {
  if (active_) throw EBthError(QStringLiteral("Client already connected."));
}

void TBthCustomClient::CheckActive() const {
  if (!active_) throw EBthError(QStringLiteral("Client not connected."));
}

void TBthCustomClient::SetConnectTimeOut(std::uint32_t ms) {
  if (ms == connectTimeOut_) return;
  CheckInactive();
  connectTimeOut_ = ms;
}

void TBthCustomClient::SetReadTimeOut(std::uint32_t ms) {
  if (ms == readTimeOut_) return;
  CheckInactive();
  readTimeOut_ = ms;
}

void TBthCustomClient::SetWriteTimeOut(std::uint32_t ms) {
  if (ms == writeTimeOut_) return;
  CheckInactive();
  writeTimeOut_ = ms;
}

void TBthCustomClient::SetTransport(TBthAPITransport transport) {
  if (transport == transport_) return;
  CheckInactive();
  transport_ = transport;
}

void TBthCustomClient::SetReadBuffer(std::uint32_t size) {
  if (size == readBuffer_) return;
  if (size == 0) throw EBthError(QStringLiteral("Buffer size must be great then 0."));
  readBuffer_ = size;
}

void TBthCustomClient::SetWriteBuffer(std::uint32_t size) {
  if (size == writeBuffer_) return;
  if (size == 0) throw EBthError(QStringLiteral("Buffer size must be great then 0."));
  writeBuffer_ = size;
}

void TBthCustomClient::Open() {
  CheckInactive();
  failed_ = false;
  DoOpen();
  active_ = true;
}

void TBthCustomClient::DoOpen() {
  switch (transport_) {
    case atBluetooth: OpenBluetooth(); break;
    case atIrDA: OpenIrDA(); break;
    case atCOM: OpenCOMPort(); break;
  }
  StartReader();
  active_ = true;
}

void TBthCustomClient::StartReader() {
  TBthClientReadThread::Link link;
  link.socket = UsesSocket();
  link.s = static_cast<BTH_SOCKET>(connection_);
  link.event = socketEvent_;
  link.fd = comHandle_ ? comHandle_->Fd() : -1;
  link.readBuffer = readBuffer_;
  link.client = WindowTarget();
  session_ = NextSession();
  link.session = session_;
  readThread_ = GetReadThreadClass(link);
}

std::unique_ptr<TBthClientReadThread> TBthCustomClient::GetReadThreadClass(const TBthClientReadThread::Link& link) {
  return std::make_unique<TBthClientReadThread>(link);
}

bool TBthCustomClient::UsesSocket() const {
  return transport_ == atIrDA || (transport_ == atBluetooth && openStack_ == kBthStackMicrosoft);
}

void TBthCustomClient::Close() {
  if (!active_) return;
  DoClose();
  active_ = false;
  if (OnDisconnect) OnDisconnect(this);
}

void TBthCustomClient::DoClose() {
  // The reader first: it sleeps on the link, which must stay until it has gone.
  if (readThread_) {
    readThread_->Stop();
    readThread_.reset();
  }
  session_ = 0;
  switch (transport_) {
    case atBluetooth: CloseByStack(openStack_); break;
    case atIrDA: CloseSocket(); break;
    case atCOM: CloseCOMHandle(); break;
  }
}

std::size_t TBthCustomClient::Available() const { return readThread_ ? readThread_->Buffered() : 0; }

void TBthCustomClient::HandleMessage(platform::PostedMessage& message) {
  if (message.number == kBthClientNotify) {
    // A notice of a link already closed (or of an earlier one) is dropped.
    if (!active_ || message.lparam != session_) return;
    if (message.wparam == kBthNotifyData) DoData();
    if (message.wparam == kBthNotifyClosed) Close();
    return;
  }
  if (message.number == kBthToshibaConnectNotify) {
    if ((message.wparam == TOS_CONNECT_DONE || message.wparam == TOS_CONNECT_FAILED) &&
        message.lparam == toshibaToken_) {
      toshibaNotice_ = message.wparam;
      toshibaNotified_ = true;
    }
  }
}

void TBthCustomClient::DoData() {
  if (readThread_ && readThread_->Buffered() > 0 && OnData) OnData(this);
}

void TBthCustomClient::Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait) {
  CheckActive();
  DoRead(data, size, wait);
}

void TBthCustomClient::DoRead(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait) {
  if (failed_ || !readThread_) {
    size = 0;
    data.clear();
    return;
  }
  data.resize(size);
  const int result = readThread_->ReadData(data, size, wait, readTimeOut_);
  if (result == 0) return;
  size = 0;
  data.clear();
  failed_ = true;
  Close();
  // A peer that closed is reported as such; a time-out or a failed link as aborted.
  throw BthSystemError(result == kBthPeerClosed ? kBthPeerClosed : kBthConnectionAborted);
}

void TBthCustomClient::Write(const std::vector<std::uint8_t>& data) {
  CheckActive();
  if (UsesSocket())
    SocketWrite(data);
  else
    COMWrite(data);
}

void TBthCustomClient::SocketWrite(const std::vector<std::uint8_t>& data) {
  if (failed_) return;
  std::size_t sent = 0;
  while (sent < data.size()) {
    const std::int32_t n = BthSocket.send(static_cast<BTH_SOCKET>(connection_), data.data() + sent,
                                          static_cast<std::int32_t>(data.size() - sent), 0);
    if (n == BTH_SOCKET_ERROR) {
      const int error = BthSocket.WSAGetLastError();
      failed_ = true;
      Close();
      throw BthSystemError(error);
    }
    sent += static_cast<std::size_t>(n);
  }
}

void TBthCustomClient::COMWrite(const std::vector<std::uint8_t>& data) {
  if (!comHandle_) return;
  std::size_t written = 0;
  while (written < data.size()) {
    int error = 0;
    const long n = platform::WriteSome(comHandle_->Fd(), data.data() + written, data.size() - written,
                                       static_cast<int>(std::min<std::uint32_t>(writeTimeOut_, 0x7FFFFFFF)), &error);
    if (n < 0) throw BthSystemError(error);
    // A port that takes nothing within the write time-out: the write ends there (the client
    // stays open) instead of trying for ever.
    if (n == 0) throw BthSystemError(kBthNoDataInTime);
    written += static_cast<std::size_t>(n);
  }
}

void TBthCustomClient::ShowSelectDevice() {
  CheckInactive();
  if (!BthDialogs().selectDevice) throw EBthError(QStringLiteral("Select Device dialog not available."));
  BthDialogs().selectDevice(*this);
}

std::uint8_t TBthCustomClient::FindChannel() {
  if (bluetooth_.CachedChannel() != kBthNoChannel) return static_cast<std::uint8_t>(bluetooth_.CachedChannel());
  if (bluetooth_.Port() != kBthNoChannel) return static_cast<std::uint8_t>(bluetooth_.Port());
  std::unique_ptr<TBthBluetoothServices> services;
  if (bluetooth_.Radio()) {
    services = BthEnumServices(bluetooth_.Address(), false, *bluetooth_.Radio());
  } else {
    const TBthBluetoothRadios radios = BthEnumRadios();
    if (radios.Count() > 0) services = BthEnumServices(bluetooth_.Address(), false, radios.Item(0));
  }
  if (!services) return 255;
  const QString wanted = WithoutTrailingNuls(bluetooth_.Service());
  for (const TBthBluetoothService& service : *services) {
    if (!TBthAPI::SameClass(service.ServiceClass(), bluetooth_.ServiceClass())) continue;
    if (MatchServiceName() && WithoutTrailingNuls(service.Name()) != wanted) continue;
    bluetooth_.SetCachedChannel(service.Channel());
    return service.Channel();
  }
  return 255;
}

// ---- TBthClient ----

void TBthClient::Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait) {
  TBthCustomClient::Read(data, size, wait);
}

void TBthClient::Write(const std::vector<std::uint8_t>& data) { TBthCustomClient::Write(data); }

// ---- TBthSerialPortClient ----

TBthSerialPortClient::TBthSerialPortClient(QObject* owner) : TBthClient(owner) {}

void TBthSerialPortClient::SetAutoDetect(bool on) {
  if (on == autoDetect_) return;
  CheckInactive();
  autoDetect_ = on;
  BluetoothTransport().ClearCachedChannel();
}

void TBthSerialPortClient::DoOpen() {
  CheckInactive();
  TBthBluetoothClientTransport& bt = BluetoothTransport();
  if (Transport() == atBluetooth && autoDetect_ && bt.CachedChannel() == kBthNoChannel) {
    std::unique_ptr<TBthBluetoothServices> services;
    if (bt.Radio()) {
      services = BthEnumServices(bt.Address(), false, *bt.Radio());
    } else if (BthAPI() != nullptr && (BthAPI()->TransportsAvailable() & (1u << atBluetooth))) {
      const TBthBluetoothRadios radios = BthEnumRadios();
      if (radios.Count() > 0) services = BthEnumServices(bt.Address(), false, radios.Item(0));
    }
    if (services) {
      const TBthBluetoothService* chosen = nullptr;
      int serialPorts = 0;
      for (const TBthBluetoothService& service : *services) {
        if (service.ShortClass() != kSerialPort || !TBthAPI::SameClass(service.ServiceClass(), TBthAPI::ShortToClass(kSerialPort)))
          continue;
        if (serialPorts++ == 0) chosen = &service;
      }
      if (serialPorts != 1) {
        for (const TBthBluetoothService& service : *services) {
          if (TBthAPI::SameClass(service.ServiceClass(), TBthAPI::ShortToClass(kDialUpNetworking))) {
            chosen = &service;
            break;
          }
        }
      }
      if (chosen != nullptr) {
        bt.SetServiceClass(chosen->ServiceClass());
        bt.SetService(chosen->Name());
      }
    }
  }
  TBthClient::DoOpen();
}

void TBthSerialPortClient::SendCommand(const QString& command, QString& reply, bool addLF) {
  CheckActive();
  QByteArray bytes = command.toLatin1();
  if (!bytes.isEmpty() && bytes.back() != '\x1A') {
    if (bytes.back() != '\r') bytes.append('\r');
    if (addLF) bytes.append('\n');
  }
  Write(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  reply.clear();
  for (;;) {
    std::vector<std::uint8_t> data;
    std::uint32_t size = 255;
    Read(data, size, false);
    if (size == 0) break;
    reply += QString::fromLatin1(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(size));
    if (reply.contains(QLatin1String("\r\nOK\r\n")) || reply.contains(QLatin1String("ERROR")) ||
        reply.contains(QLatin1String("\r\n>")))
      break;
  }
}

std::unique_ptr<TBthSerialPortClient> MakeBthSerialPortClient(const BthClientSettings& settings) {
  auto client = std::make_unique<TBthSerialPortClient>();
  client->BluetoothTransport().SetAddress(settings.bluetoothAddress);
  client->BluetoothTransport().SetAuthentication(settings.bluetoothAuthentication);
  client->BluetoothTransport().SetService(settings.bluetoothService);
  client->IrDATransport().SetAddress(settings.irdaAddress);
  client->IrDATransport().SetService(settings.irdaService);
  client->SetReadBuffer(settings.readBuffer);
  return client;
}
