#include "link/NetUDP.h"

#include "platform/Pump.h"

#include <algorithm>
#include <cstring>

namespace {

QString DottedAddress(std::uint32_t ipv4) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg((ipv4 >> 24) & 0xFF)
      .arg((ipv4 >> 16) & 0xFF)
      .arg((ipv4 >> 8) & 0xFF)
      .arg(ipv4 & 0xFF);
}

}  // namespace

TNetUDP::TNetUDP(std::uint16_t localPort)
    : localPort_(localPort), alive_(std::make_shared<bool>(true)) {
  window_ = std::make_unique<platform::MessageWindow>(
      [this](platform::PostedMessage& message) { HandleMessage(message); });
  Report(8, QStringLiteral("Initializing Winsock"));
}

TNetUDP::~TNetUDP() {
  *alive_ = false;
  if (socket_) socket_->OnReadyRead = nullptr;
}

void TNetUDP::Loaded() {
  socket_ = std::make_unique<platform::UdpSocket>();
  bindError_.clear();
  bindReason_.clear();
  if (!socket_->Bind(static_cast<std::uint16_t>(localPort_))) {
    bindError_ = socket_->ErrorString();
    bindReason_ = socket_->BindErrorReason();
    if (bindError_.isEmpty()) bindError_ = QStringLiteral("Cannot bind UDP port %1").arg(localPort_);
    return;
  }
  // The socket's read notification already comes from the event loop on the GUI thread, one at a
  // time as the asynchronous select's would: it is handled at once instead of being posted to the
  // message window again, which would wake the event loop a second time for every datagram.
  socket_->OnReadyRead = [this](std::size_t) { SocketReadable(); };
}

void TNetUDP::SetRemoteHost(const QString& host) {
  if (host != remoteHost_) remoteAddress_.reset();
  remoteHost_ = host;
}

int TNetUDP::LocalPort() const {
  if (localPort_ == 0 && socket_ && socket_->IsBound()) return socket_->LocalPort();
  return localPort_;
}

void TNetUDP::SetLocalPort(int port) {
  if (socket_) {
    socket_->OnReadyRead = nullptr;
    socket_->Close();
  }
  socket_.reset();
  localPort_ = port;
}

bool TNetUDP::Bind() {
  if (!IsBound()) Loaded();
  return IsBound();
}

bool TNetUDP::IsBound() const { return socket_ && socket_->IsBound(); }

void TNetUDP::Report(int level, const QString& status) {
  if (level <= reportLevel_ && OnStatus) OnStatus(this, status);
}

QString TNetUDP::ReportError(const QString& text) {
  Report(16, QStringLiteral("Checking Error In Error Manager"));
  const QString message = text.isEmpty() ? QStringLiteral("Unknown Error No. 0") : text;
  Report(8, QStringLiteral("Looking Up Error Message"));
  Report(8, message);
  return message;
}

void TNetUDP::RaiseError(const QString& text) { throw UDPSockError(ReportError(text)); }

std::optional<std::uint32_t> TNetUDP::LookUp(const QString& host) {
  const std::uint64_t serial = ++lookupSerial_;
  lookupDone_ = false;
  lookupAddress_.reset();
  lookupError_.clear();
  std::weak_ptr<bool> alive = alive_;
  platform::LookupHostAsync(host, [this, alive, serial](std::optional<std::uint32_t> address,
                                                        QString error) {
    const auto token = alive.lock();
    if (!token || !*token || serial != lookupSerial_) return;
    lookupAddress_ = address;
    lookupError_ = error;
    window_->Post(kMsgSocket, {}, kLookupDone, static_cast<std::intptr_t>(serial));
  });
  platform::Pump::WaitUntil([this] { return lookupDone_; });
  return lookupAddress_;
}

void TNetUDP::Send(const std::uint8_t* buffer, int length) {
  if (length <= 0) {
    bool handled = false;
    for (int offer = 0; offer < 2 && length <= 0; ++offer) {
      handled = false;
      if (OnBufferInvalid) OnBufferInvalid(this, handled, buffer, length);
      if (!handled) break;
    }
    if (!handled || length <= 0 || !buffer) RaiseError(QStringLiteral("Invalid buffer"));
  }

  // A dotted address is read once and kept until RemoteHost changes; a host name is looked up
  // for every send.
  std::optional<std::uint32_t> address =
      remoteIsDotted_ && remoteAddress_ ? remoteAddress_ : platform::ParseIPv4(remoteHost_);
  remoteIsDotted_ = address.has_value();
  if (!address) {
    address = LookUp(remoteHost_);
    if (!address) {
      bool handled = false;
      if (!OnInvalidHost) RaiseError(QStringLiteral("Host Lookup Canceled"));
      OnInvalidHost(this, handled);
      if (!handled) RaiseError(QStringLiteral("Host Lookup Canceled"));
      address = platform::ParseIPv4(remoteHost_);
      if (!address) address = LookUp(remoteHost_);
      if (!address) {
        RaiseError(lookupError_.isEmpty() ? QStringLiteral("Host Lookup Canceled") : lookupError_);
      }
    }
  }
  if (*address == 0) RaiseError(QStringLiteral("Null Remote Address"));
  remoteAddress_ = address;

  if (!Bind()) throw UDPBindError(localPort_, ReportError(bindError_), bindReason_);
  Report(2, QStringLiteral("Sending Data"));
  if (!socket_->SendTo(*address, static_cast<std::uint16_t>(remotePort_), buffer,
                       static_cast<std::size_t>(length))) {
    RaiseError(socket_->ErrorString());
  }
  if (OnDataSend) OnDataSend(this);
}

int TNetUDP::ReadBuffer(std::uint8_t* buffer, int capacity) const {
  const int n = std::min<int>(capacity, static_cast<int>(received_.size()));
  if (n > 0) std::memcpy(buffer, received_.data(), static_cast<std::size_t>(n));
  return static_cast<int>(received_.size());
}

void TNetUDP::HandleMessage(platform::PostedMessage& message) {
  if (message.number != kMsgSocket) return;
  if (message.wparam == kLookupDone && message.lparam == static_cast<std::intptr_t>(lookupSerial_))
    lookupDone_ = true;
}

void TNetUDP::SocketReadable() {
  if (!IsBound()) return;
  std::uint8_t buffer[kReceiveBufferSize];
  std::uint32_t from = 0;
  std::uint16_t fromPort = 0;
  const long n = socket_->ReadDatagram(buffer, sizeof buffer, &from, &fromPort);
  if (n < 0) return;
  received_.assign(buffer, buffer + n);
  // Datagrams come from the same printer over and over: its text is made once.
  if (senderText_.isEmpty() || senderTextAddress_ != from) {
    senderText_ = DottedAddress(from);
    senderTextAddress_ = from;
  }
  // Reading re-arms the socket's notification, so a datagram still waiting is announced again.
  if (OnDataReceived) OnDataReceived(this, static_cast<int>(n), senderText_, fromPort);
}
