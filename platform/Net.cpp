#include "platform/Net.h"

#include "platform/SystemError.h"

#include "platform/Pump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QThreadPool>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

sockaddr_in SocketAddress(std::uint32_t ipv4HostOrder, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(ipv4HostOrder);
  return address;
}

QString Endpoint(std::uint32_t ipv4HostOrder, std::uint16_t port) {
  return FormatIPv4(ipv4HostOrder) + QLatin1Char(':') + QString::number(port);
}

// Liveness of a socket object, shared with code that runs while the object may go away: a
// notifier's handler or a wait in the event loop during which a handler closes or deletes it.
struct Life {
  bool alive = true;
  unsigned generation = 0;  // bumped on every close
};

// A negative time-out means no limit, as for the pump's waits.
QDeadlineTimer DeadlineIn(int timeoutMs) {
  return timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs, Qt::PreciseTimer);
}

void DisposeNotifier(std::unique_ptr<QSocketNotifier>& notifier, bool insideItsSignal) {
  if (!notifier) return;
  notifier->setEnabled(false);
  QObject::disconnect(notifier.get(), nullptr, nullptr, nullptr);
  if (insideItsSignal) {
    notifier.release()->deleteLater();
  } else {
    notifier.reset();
  }
}

}  // namespace

bool LoopbackOnly() {
  // Read on every call (it guards every send), without making a copy of the value.
  const char* value = std::getenv("TESSARO_LOOPBACK_ONLY");
  return value && *value && std::strcmp(value, "0") != 0;
}

std::optional<QString> CheckDestination(std::uint32_t ipv4HostOrder) {
  if (!LoopbackOnly()) return std::nullopt;
  if (ipv4HostOrder == 0xFFFFFFFFu || ipv4HostOrder == 0x7FFFFFFFu) {
    return QStringLiteral("Refused: broadcast to %1 (TESSARO_LOOPBACK_ONLY)").arg(FormatIPv4(ipv4HostOrder));
  }
  if ((ipv4HostOrder >> 24) != 127) {
    return QStringLiteral("Refused: %1 is outside 127.0.0.0/8 (TESSARO_LOOPBACK_ONLY)").arg(FormatIPv4(ipv4HostOrder));
  }
  return std::nullopt;
}

std::optional<std::uint32_t> ParseIPv4(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  std::uint32_t address = 0;
  for (const QString& part : parts) {
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
      value = value * 10 + static_cast<unsigned>(c.unicode() - '0');
    }
    if (value > 255) return std::nullopt;
    address = (address << 8) | value;
  }
  return address;
}

QString FormatIPv4(std::uint32_t ipv4HostOrder) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg((ipv4HostOrder >> 24) & 0xFF)
      .arg((ipv4HostOrder >> 16) & 0xFF)
      .arg((ipv4HostOrder >> 8) & 0xFF)
      .arg(ipv4HostOrder & 0xFF);
}

// ---------------------------------------------------------------------------------------------
// Host look-up

namespace {

struct LookupResult {
  std::optional<std::uint32_t> address;
  QString error;
};

LookupResult Resolve(const QString& host) {
  LookupResult result;
  const QString name = host.trimmed();
  if (const auto dotted = ParseIPv4(name)) {
    result.address = dotted;
    return result;
  }
  if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
    result.address = 0x7F000001u;
    return result;
  }
  if (name.isEmpty()) {
    result.error = QStringLiteral("No host name given");
    return result;
  }
  if (LoopbackOnly()) {
    // A name server query would leave the machine.
    result.error = QStringLiteral("Refused: looking up \"%1\" needs the network (TESSARO_LOOPBACK_ONLY)").arg(name);
    return result;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  const QByteArray encoded = name.toUtf8();
  const int rc = ::getaddrinfo(encoded.constData(), nullptr, &hints, &list);
  if (rc != 0 || !list) {
    result.error = QStringLiteral("Host %1 not found: %2")
                       .arg(name, rc == EAI_SYSTEM ? SystemErrorText(errno) : QString::fromLocal8Bit(::gai_strerror(rc)));
    if (list) ::freeaddrinfo(list);
    return result;
  }
  const auto* in = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
  result.address = ntohl(in->sin_addr.s_addr);
  ::freeaddrinfo(list);
  return result;
}

// Carries the callback on the GUI thread until the worker's answer arrives. Parented to the
// application, so that an answer still outstanding at exit is freed with it.
class LookupContext : public QObject {
 public:
  LookupContext(std::function<void(std::optional<std::uint32_t>, QString)> done, QObject* parent)
      : QObject(parent), done_(std::move(done)) {}
  void Finish(const LookupResult& result) {
    auto done = std::move(done_);
    deleteLater();
    if (done) done(result.address, result.error);
  }

 private:
  std::function<void(std::optional<std::uint32_t>, QString)> done_;
};

}  // namespace

void LookupHostAsync(const QString& host,
                     std::function<void(std::optional<std::uint32_t>, QString error)> done) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    const LookupResult result = Resolve(host);
    if (done) done(result.address, result.error);
    return;
  }
  auto* context = new LookupContext(std::move(done), app);
  QThreadPool::globalInstance()->start([host, context] {
    const LookupResult result = Resolve(host);
    // The context is deleted only on the GUI thread: after this answer, or at exit once the pool
    // has been drained. Until then it is valid to post to; a post it never sees is discarded.
    QMetaObject::invokeMethod(context, [context, result] { context->Finish(result); },
                              Qt::QueuedConnection);
  });
}

// ---------------------------------------------------------------------------------------------
// UDP

struct UdpSocket::Impl {
  int fd = -1;
  std::uint16_t port = 0;
  QString error;
  QString reason;  // the system's own text of the last failure to bind
  std::unique_ptr<QSocketNotifier> notifier;
  std::shared_ptr<Life> life = std::make_shared<Life>();
  int inSignal = 0;

  // The datagram taken off the socket when it was announced, until ReadDatagram hands it on.
  std::vector<std::uint8_t> held;  // kMaxDatagram bytes once the first datagram came
  std::size_t heldLength = 0;      // bytes kept (the datagram, cut to the buffer)
  std::size_t heldSize = 0;        // the datagram's own size
  std::uint32_t heldFrom = 0;
  std::uint16_t heldFromPort = 0;
  bool holding = false;

  static constexpr std::size_t kMaxDatagram = 65536;

  // Takes the next datagram into `held`; false when none is waiting (or on an error, in error).
  bool Take() {
    if (held.empty()) held.resize(kMaxDatagram);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = ::recvfrom(fd, held.data(), held.size(), MSG_DONTWAIT | MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0) {
      const int e = errno;
      error = e == EAGAIN || e == EWOULDBLOCK ? QStringLiteral("No datagram is waiting")
                                              : QStringLiteral("Receiving failed: %1").arg(SystemErrorText(e));
      return false;
    }
    heldSize = static_cast<std::size_t>(n);
    heldLength = std::min(heldSize, held.size());
    heldFrom = ntohl(from.sin_addr.s_addr);
    heldFromPort = ntohs(from.sin_port);
    holding = true;
    return true;
  }
};

UdpSocket::UdpSocket() : d_(std::make_unique<Impl>()) {}

UdpSocket::~UdpSocket() {
  Close();
  d_->life->alive = false;
}

bool UdpSocket::Bind(std::uint16_t port) {
  Close();
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    d_->reason = SystemErrorText(errno);
    d_->error = QStringLiteral("Cannot create a UDP socket: %1").arg(d_->reason);
    return false;
  }
  const sockaddr_in local = SocketAddress(INADDR_ANY, port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    d_->reason = SystemErrorText(errno);
    d_->error = QStringLiteral("Cannot bind UDP port %1: %2").arg(port).arg(d_->reason);
    ::close(fd);
    return false;
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  d_->fd = fd;
  d_->port = ntohs(bound.sin_port);
  d_->error.clear();
  d_->reason.clear();

  // Like an asynchronous select for reading: one notification, then none until the datagram has
  // been read. A handler that does not read is therefore not called again and again. The
  // announced datagram is taken off the socket at once, so the notifier stays on while handlers
  // read what they are told of; only a datagram left unread switches it off until the next read.
  d_->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, d_->notifier.get(), [this] {
    if (d_->holding) {
      d_->notifier->setEnabled(false);  // ReadDatagram switches it on again
      return;
    }
    if (!d_->Take()) return;
    const std::shared_ptr<Life> life = d_->life;
    if (!OnReadyRead) return;
    const auto handler = OnReadyRead;  // the handler may replace itself
    ++d_->inSignal;
    handler(d_->heldSize);
    if (!life->alive) return;  // the handler deleted the socket
    --d_->inSignal;
  });
  return true;
}

bool UdpSocket::IsBound() const { return d_->fd >= 0; }

std::uint16_t UdpSocket::LocalPort() const { return d_->fd >= 0 ? d_->port : 0; }

void UdpSocket::Close() {
  DisposeNotifier(d_->notifier, d_->inSignal > 0);
  if (d_->fd >= 0) ::close(d_->fd);
  d_->fd = -1;
  d_->port = 0;
  d_->holding = false;
  ++d_->life->generation;
}

bool UdpSocket::SendTo(std::uint32_t ipv4HostOrder, std::uint16_t port, const std::uint8_t* data,
                       std::size_t length) {
  if (const auto refused = CheckDestination(ipv4HostOrder)) {
    d_->error = *refused;
    return false;
  }
  if (d_->fd < 0 && !Bind(0)) return false;
  const sockaddr_in to = SocketAddress(ipv4HostOrder, port);
  const ssize_t sent = ::sendto(d_->fd, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (sent < 0) {
    d_->error = QStringLiteral("Sending to %1 failed: %2").arg(Endpoint(ipv4HostOrder, port), SystemErrorText(errno));
    return false;
  }
  if (static_cast<std::size_t>(sent) != length) {
    d_->error = QStringLiteral("Sending to %1 failed: only %2 of %3 bytes went out")
                    .arg(Endpoint(ipv4HostOrder, port)).arg(sent).arg(length);
    return false;
  }
  return true;
}

std::size_t UdpSocket::PendingDatagramSize() const {
  if (d_->fd < 0) return 0;
  if (d_->holding) return d_->heldSize;
  const ssize_t n = ::recv(d_->fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

long UdpSocket::ReadDatagram(std::uint8_t* buffer, std::size_t capacity, std::uint32_t* fromIpv4,
                             std::uint16_t* fromPort) {
  if (d_->fd < 0) {
    d_->error = QStringLiteral("The UDP socket is not open");
    return -1;
  }
  // A datagram longer than the buffer is cut to it; the rest is discarded.
  if (!d_->holding && !d_->Take()) return -1;
  d_->holding = false;
  if (d_->notifier && !d_->notifier->isEnabled()) d_->notifier->setEnabled(true);  // the next is announced
  const std::size_t n = std::min(capacity, d_->heldLength);
  if (n > 0) std::memcpy(buffer, d_->held.data(), n);
  if (fromIpv4) *fromIpv4 = d_->heldFrom;
  if (fromPort) *fromPort = d_->heldFromPort;
  return static_cast<long>(n);
}

QString UdpSocket::ErrorString() const { return d_->error; }
QString UdpSocket::BindErrorReason() const { return d_->reason; }

// ---------------------------------------------------------------------------------------------
// TCP

struct TcpClient::Impl {
  int fd = -1;
  bool connected = false;
  QString error;
  std::shared_ptr<Life> life = std::make_shared<Life>();

  enum class WaitOutcome { Ready, TimedOut, Closed };

  // Sleeps in the event loop until the socket is ready for `type`, the time is up, or the client
  // is closed or destroyed by a handler meanwhile (then nothing here may be touched again).
  static WaitOutcome WaitFor(Impl* self, QSocketNotifier::Type type, const QDeadlineTimer& deadline) {
    const std::shared_ptr<Life> life = self->life;
    const unsigned generation = life->generation;
    bool ready = false;
    QSocketNotifier notifier(static_cast<qintptr>(self->fd), type);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] {
      ready = true;
      notifier.setEnabled(false);
    });
    const qint64 left = deadline.isForever() ? -1 : std::max<qint64>(0, deadline.remainingTime());
    Pump::WaitUntil([&] { return ready || !life->alive || life->generation != generation; },
                    static_cast<int>(std::min<qint64>(left, 0x7FFFFFFF)));
    if (!life->alive || life->generation != generation) {
      // The descriptor is gone; the notifier must not look at it again.
      notifier.setEnabled(false);
      if (life->alive) self->error = QStringLiteral("The connection was closed while waiting");
      return WaitOutcome::Closed;
    }
    return ready ? WaitOutcome::Ready : WaitOutcome::TimedOut;
  }

  void CloseSocket() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    connected = false;
    ++life->generation;
  }
};

TcpClient::TcpClient() : d_(std::make_unique<Impl>()) {}

TcpClient::~TcpClient() {
  d_->CloseSocket();
  d_->life->alive = false;
}

bool TcpClient::Connect(std::uint32_t ipv4HostOrder, std::uint16_t port, int timeoutMs) {
  Close();
  if (const auto refused = CheckDestination(ipv4HostOrder)) {
    d_->error = *refused;
    return false;
  }
  const QString endpoint = Endpoint(ipv4HostOrder, port);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    d_->error = QStringLiteral("Cannot create a TCP socket: %1").arg(SystemErrorText(errno));
    return false;
  }
  d_->fd = fd;
  const QDeadlineTimer deadline = DeadlineIn(timeoutMs);
  const sockaddr_in to = SocketAddress(ipv4HostOrder, port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    if (errno != EINPROGRESS) {
      d_->error = QStringLiteral("Connecting to %1 failed: %2").arg(endpoint, SystemErrorText(errno));
      d_->CloseSocket();
      return false;
    }
    Impl* self = d_.get();
    switch (Impl::WaitFor(self, QSocketNotifier::Write, deadline)) {
      case Impl::WaitOutcome::Closed:
        return false;  // closed or destroyed by a handler during the wait
      case Impl::WaitOutcome::TimedOut:
        d_->error = QStringLiteral("Connecting to %1 timed out after %2 ms").arg(endpoint).arg(timeoutMs);
        d_->CloseSocket();
        return false;
      case Impl::WaitOutcome::Ready:
        break;
    }
    int soError = 0;
    socklen_t length = sizeof soError;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) soError = errno;
    if (soError != 0) {
      d_->error = QStringLiteral("Connecting to %1 failed: %2").arg(endpoint, SystemErrorText(soError));
      d_->CloseSocket();
      return false;
    }
  }
  d_->connected = true;
  d_->error.clear();
  return true;
}

bool TcpClient::Connected() const { return d_->fd >= 0 && d_->connected; }

void TcpClient::Close() { d_->CloseSocket(); }

bool TcpClient::Send(const std::uint8_t* data, std::size_t length, int timeoutMs) {
  if (!Connected()) {
    d_->error = QStringLiteral("Not connected");
    return false;
  }
  const QDeadlineTimer deadline = DeadlineIn(timeoutMs);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::send(d_->fd, data + done, length - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    const int error = errno;
    if (n < 0 && error == EINTR) continue;
    if (n < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
      switch (Impl::WaitFor(d_.get(), QSocketNotifier::Write, deadline)) {
        case Impl::WaitOutcome::Closed:
          return false;
        case Impl::WaitOutcome::TimedOut:
          d_->error = QStringLiteral("Sending timed out after %1 ms (%2 of %3 bytes sent)")
                          .arg(timeoutMs).arg(done).arg(length);
          return false;
        case Impl::WaitOutcome::Ready:
          continue;
      }
    }
    d_->error = QStringLiteral("Sending failed: %1").arg(SystemErrorText(error));
    if (error == EPIPE || error == ECONNRESET || error == ENOTCONN) d_->connected = false;
    return false;
  }
  return true;
}

QByteArray TcpClient::Receive(std::size_t maxBytes, int timeoutMs) {
  if (!Connected()) {
    d_->error = QStringLiteral("Not connected");
    return {};
  }
  if (maxBytes == 0) return {};
  const QDeadlineTimer deadline = DeadlineIn(timeoutMs);
  QByteArray buffer(static_cast<qsizetype>(std::min<std::size_t>(maxBytes, 1 << 20)), Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::recv(d_->fd, buffer.data(), static_cast<std::size_t>(buffer.size()), MSG_DONTWAIT);
    if (n > 0) {
      buffer.truncate(n);
      return buffer;
    }
    if (n == 0) {
      d_->error = QStringLiteral("The connection was closed by the other side");
      d_->connected = false;
      return {};
    }
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EAGAIN && error != EWOULDBLOCK) {
      d_->error = QStringLiteral("Receiving failed: %1").arg(SystemErrorText(error));
      d_->connected = false;
      return {};
    }
    switch (Impl::WaitFor(d_.get(), QSocketNotifier::Read, deadline)) {
      case Impl::WaitOutcome::Closed:
        return {};
      case Impl::WaitOutcome::TimedOut:
        d_->error = QStringLiteral("No data within %1 ms").arg(timeoutMs);
        return {};
      case Impl::WaitOutcome::Ready:
        break;
    }
  }
}

QString TcpClient::ErrorString() const { return d_->error; }

}  // namespace platform
