#include "bthstacks/SocketLayer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace bthstacks {

namespace {

// Initial-exec: the loader places it in the static TLS block when it loads the module, so no
// thread allocates a dynamic TLS block for it on first use (LeakSanitizer misreads such blocks of
// a loaded module and then crashes scanning them).
thread_local std::int32_t lastError __attribute__((tls_model("initial-exec"))) = 0;

std::int32_t Fail(std::int32_t error) {
  lastError = error;
  return BTH_SOCKET_ERROR;
}

std::int32_t ErrnoToWsa(int e) {
  switch (e) {
    case EINTR: return BTH_WSAEINTR;
    case EFAULT: return BTH_WSAEFAULT;
    case EINVAL: return BTH_WSAEINVAL;
    case EAGAIN: return BTH_WSAEWOULDBLOCK;
    case EINPROGRESS: return BTH_WSAEWOULDBLOCK;
    case ENOTSOCK: case EBADF: return BTH_WSAENOTSOCK;
    case EPROTONOSUPPORT: return BTH_WSAEPROTONOSUPPORT;
    case EAFNOSUPPORT: return BTH_WSAEAFNOSUPPORT;
    case ECONNABORTED: return BTH_WSAECONNABORTED;
    case ECONNRESET: case EPIPE: return BTH_WSAECONNRESET;
    case ENOTCONN: return BTH_WSAENOTCONN;
    case ETIMEDOUT: return BTH_WSAETIMEDOUT;
    case ECONNREFUSED: return BTH_WSAECONNREFUSED;
    case EHOSTDOWN: case EHOSTUNREACH: return BTH_WSAEHOSTDOWN;
    default: return BTH_WSAEINVAL;
  }
}

struct Socket {
  int family = 0;
  BTH_EVENT event = 0;
  std::int32_t mask = 0;
  bool connecting = false;       // a non-blocking connect is under way
  bool connectDone = false;      // it ended and FD_CONNECT is still to be reported
  std::int32_t connectError = 0;
  bool connected = false;
  BthSockAddr peer{};
  std::uint32_t sendTimeoutMs = 0;  // 0 = no limit
  bool nineWire = false;            // infrared: the nine-wire mode asked for
};

struct Event {
  int fd = -1;  // eventfd: readable while set
  bool set = false;
};

struct Lookup {
  bool devices = false;
  std::vector<FoundDevice> found;
  std::vector<std::vector<std::uint8_t>> records;
  std::uint64_t address = 0;
  std::size_t next = 0;
};

std::mutex mutex;
std::map<int, Socket> sockets;             // by descriptor
std::map<BTH_EVENT, Event> events;         // by handle (the eventfd)
std::map<std::intptr_t, Lookup> lookups;   // by handle
std::intptr_t nextLookup = 1;
int startups = 0;

void Drain(int fd) {
  std::uint64_t value = 0;
  while (::read(fd, &value, sizeof(value)) > 0) {
  }
}

// The network events of a socket now, limited to its mask. Called under the mutex; finishes a
// non-blocking connect that has ended.
std::int32_t PendingEvents(int fd, Socket& s, std::int32_t* errors) {
  std::int32_t happened = 0;
  pollfd p{fd, POLLIN | POLLOUT | POLLRDHUP, 0};
  ::poll(&p, 1, 0);
  if (s.connecting && (p.revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
    int error = 0;
    socklen_t length = sizeof(error);
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    s.connecting = false;
    s.connectDone = true;
    s.connectError = error == 0 ? 0 : ErrnoToWsa(error);
    s.connected = error == 0;
  }
  if (s.connectDone) {
    happened |= BTH_FD_CONNECT;
    if (errors != nullptr) errors[BTH_FD_CONNECT_BIT] = s.connectError;
  }
  if (s.connected) {
    int queued = 0;
    ::ioctl(fd, FIONREAD, &queued);
    if (queued > 0) {
      happened |= BTH_FD_READ;
    } else if ((p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0) {
      // Readable with nothing queued: the peer has closed (reported once the data is read).
      happened |= BTH_FD_CLOSE;
      if (errors != nullptr) errors[BTH_FD_CLOSE_BIT] = (p.revents & POLLERR) ? BTH_WSAECONNRESET : 0;
    }
  }
  return happened & s.mask;
}

bool EventSignalled(BTH_EVENT handle) {
  const auto e = events.find(handle);
  if (e == events.end()) return false;
  if (e->second.set) return true;
  for (auto& [fd, s] : sockets) {
    if (s.event == handle && PendingEvents(fd, s, nullptr) != 0) return true;
  }
  return false;
}

std::size_t ResultSize(const Lookup& lookup) {
  std::size_t size = sizeof(BthQuerySet) + sizeof(BthSockAddr);
  if (lookup.devices) return size + lookup.found[lookup.next].name.size() + 1;
  return size + lookup.records[lookup.next].size();
}

}  // namespace

std::string AddressText(std::uint64_t address) {
  char text[24];
  std::snprintf(text, sizeof(text), "(%02X:%02X:%02X:%02X:%02X:%02X)", unsigned((address >> 40) & 0xFF),
                unsigned((address >> 32) & 0xFF), unsigned((address >> 24) & 0xFF),
                unsigned((address >> 16) & 0xFF), unsigned((address >> 8) & 0xFF), unsigned(address & 0xFF));
  return text;
}

bool ParseAddressText(const char* text, std::uint64_t& address, std::uint32_t* channel) {
  if (text == nullptr) return false;
  const std::size_t length = std::strlen(text);
  if (length < 19 || text[0] != '(' || text[18] != ')') return false;
  std::uint64_t value = 0;
  for (int group = 0; group < 6; ++group) {
    const char* p = text + 1 + 3 * group;
    if (group < 5 && p[2] != ':') return false;
    for (int i = 0; i < 2; ++i) {
      const char c = p[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0) return false;
      value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
  }
  std::uint32_t port = 0;
  if (length > 19) {
    if (channel == nullptr || text[19] != ':' || length == 20 || length > 23) return false;
    for (std::size_t i = 20; i < length; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      port = port * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
  }
  address = value;
  if (channel != nullptr) *channel = port;
  return true;
}

namespace sl {

std::int32_t WSAStartup(std::uint16_t version, BthWsaData* data) {
  const int error = Backend().Startup(version);
  if (error != 0) return error;
  std::lock_guard<std::mutex> lock(mutex);
  ++startups;
  if (data != nullptr) {
    *data = BthWsaData{};
    data->version = version;
    data->highVersion = 0x0202;
    std::snprintf(data->description, sizeof(data->description), "Tessaro socket layer");
  }
  return 0;
}

std::int32_t WSACleanup() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (startups == 0) return Fail(BTH_WSANOTINITIALISED);
    if (--startups > 0) return 0;
  }
  Backend().Cleanup();
  return 0;
}

std::int32_t WSAGetLastError() { return lastError; }

BTH_EVENT WSACreateEvent() {
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) {
    lastError = BTH_WSA_NOT_ENOUGH_MEMORY;
    return 0;
  }
  std::lock_guard<std::mutex> lock(mutex);
  events[fd] = Event{fd, false};
  return fd;
}

std::int32_t WSACloseEvent(BTH_EVENT handle) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto e = events.find(handle);
  if (e == events.end()) {
    lastError = BTH_WSA_INVALID_HANDLE;
    return 0;
  }
  ::close(e->second.fd);
  events.erase(e);
  for (auto& [fd, s] : sockets) {
    if (s.event == handle) s.event = 0;
  }
  return 1;
}

std::int32_t WSASetEvent(BTH_EVENT handle) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto e = events.find(handle);
  if (e == events.end()) {
    lastError = BTH_WSA_INVALID_HANDLE;
    return 0;
  }
  e->second.set = true;
  const std::uint64_t one = 1;
  (void)!::write(e->second.fd, &one, sizeof(one));
  return 1;
}

std::int32_t WSAEventSelect(BTH_SOCKET handle, BTH_EVENT event, std::int32_t mask) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto s = sockets.find(static_cast<int>(handle));
  if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
  if (event != 0 && events.count(event) == 0) return Fail(BTH_WSA_INVALID_HANDLE);
  s->second.event = event;
  s->second.mask = mask;
  // A socket with an event selected does not block, as with the platform it stands for.
  const int flags = ::fcntl(s->first, F_GETFL);
  ::fcntl(s->first, F_SETFL, event != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
  if (event != 0) {
    const std::uint64_t one = 1;  // wake a waiter so it looks at the new selection
    (void)!::write(static_cast<int>(event), &one, sizeof(one));
  }
  return 0;
}

std::int32_t WSAEnumNetworkEvents(BTH_SOCKET handle, BTH_EVENT event, BthNetworkEvents* out) {
  if (out == nullptr) return Fail(BTH_WSAEFAULT);
  std::lock_guard<std::mutex> lock(mutex);
  const auto s = sockets.find(static_cast<int>(handle));
  if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
  *out = BthNetworkEvents{};
  out->networkEvents = PendingEvents(s->first, s->second, out->errorCode);
  if (out->networkEvents & BTH_FD_CONNECT) s->second.connectDone = false;
  if (event != 0) {
    const auto e = events.find(event);
    if (e != events.end()) {
      e->second.set = false;
      Drain(e->second.fd);
    }
  }
  return 0;
}

std::uint32_t WSAWaitForMultipleEvents(std::uint32_t count, const BTH_EVENT* handles, std::int32_t waitAll,
                                       std::uint32_t timeoutMs, std::int32_t alertable) {
  if (count == 0 || handles == nullptr || waitAll != 0) {
    lastError = BTH_WSAEINVAL;
    return BTH_WAIT_FAILED;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::vector<pollfd> waits;
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (std::uint32_t i = 0; i < count; ++i) {
        if (events.count(handles[i]) == 0) {
          lastError = BTH_WSA_INVALID_HANDLE;
          return BTH_WAIT_FAILED;
        }
        if (EventSignalled(handles[i])) return BTH_WAIT_EVENT_0 + i;
      }
      // Sleep until an event is set or a selected socket changes state.
      for (std::uint32_t i = 0; i < count; ++i) {
        const Event& e = events[handles[i]];
        Drain(e.fd);
        waits.push_back({e.fd, POLLIN, 0});
        for (const auto& [fd, s] : sockets) {
          if (s.event != handles[i]) continue;
          short what = 0;
          if (s.connecting) what |= POLLOUT;
          if (s.connected && (s.mask & BTH_FD_READ)) what |= POLLIN | POLLRDHUP;
          if (s.connected && (s.mask & BTH_FD_CLOSE)) what |= POLLRDHUP;
          if (what != 0) waits.push_back({fd, what, 0});
        }
      }
    }
    int wait = -1;
    if (timeoutMs != BTH_INFINITE) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return BTH_WAIT_TIMEOUT;
      wait = static_cast<int>(std::min<long long>(left.count(), 1 << 30));
    }
    const int ready = ::poll(waits.data(), waits.size(), wait);
    if (ready < 0 && errno != EINTR) {
      lastError = ErrnoToWsa(errno);
      return BTH_WAIT_FAILED;
    }
    if (ready == 0 && timeoutMs != BTH_INFINITE && std::chrono::steady_clock::now() >= deadline) {
      std::lock_guard<std::mutex> lock(mutex);
      for (std::uint32_t i = 0; i < count; ++i) {
        if (EventSignalled(handles[i])) return BTH_WAIT_EVENT_0 + i;
      }
      return BTH_WAIT_TIMEOUT;
    }
  }
}

BTH_SOCKET socket(std::int32_t af, std::int32_t type, std::int32_t protocol) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (startups == 0) {
      lastError = BTH_WSANOTINITIALISED;
      return BTH_INVALID_SOCKET;
    }
  }
  int error = 0;
  int fd = -1;
  if (af == BTH_AF_BTH) {
    if (type != BTH_SOCK_STREAM || protocol != BTH_BTHPROTO_RFCOMM) {
      lastError = BTH_WSAEPROTONOSUPPORT;
      return BTH_INVALID_SOCKET;
    }
    fd = Backend().OpenBluetooth(error);
  } else if (af == BTH_AF_IRDA) {
    fd = Backend().OpenIrDA(error);
  } else {
    error = BTH_WSAEAFNOSUPPORT;
  }
  if (fd < 0) {
    lastError = error;
    return BTH_INVALID_SOCKET;
  }
  std::lock_guard<std::mutex> lock(mutex);
  sockets[fd] = Socket{};
  sockets[fd].family = af;
  return fd;
}

std::int32_t closesocket(BTH_SOCKET handle) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto s = sockets.find(static_cast<int>(handle));
  if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
  ::close(s->first);
  sockets.erase(s);
  return 0;
}

std::int32_t getsockopt(BTH_SOCKET handle, std::int32_t level, std::int32_t name, void* value,
                        std::int32_t* length) {
  int fd = -1;
  int family = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto s = sockets.find(static_cast<int>(handle));
    if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
    fd = s->first;
    family = s->second.family;
  }
  if (value == nullptr || length == nullptr) return Fail(BTH_WSAEFAULT);
  if (family == BTH_AF_IRDA && level == BTH_SOL_IRLMP && name == BTH_IRLMP_ENUMDEVICES) {
    const int error = Backend().EnumIrDA(fd, static_cast<std::uint8_t*>(value), *length);
    return error == 0 ? 0 : Fail(error);
  }
  if (level == BTH_SOL_SOCKET && (name == BTH_SO_RCVBUF || name == BTH_SO_SNDBUF)) {
    if (*length < 4) return Fail(BTH_WSAEFAULT);
    int size = 0;
    socklen_t n = sizeof(size);
    if (::getsockopt(fd, SOL_SOCKET, name == BTH_SO_RCVBUF ? SO_RCVBUF : SO_SNDBUF, &size, &n) != 0) {
      return Fail(ErrnoToWsa(errno));
    }
    std::memcpy(value, &size, 4);
    *length = 4;
    return 0;
  }
  return Fail(BTH_WSAEINVAL);
}

std::int32_t setsockopt(BTH_SOCKET handle, std::int32_t level, std::int32_t name, const void* value,
                        std::int32_t length) {
  std::unique_lock<std::mutex> lock(mutex);
  const auto s = sockets.find(static_cast<int>(handle));
  if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
  if (value == nullptr || length < 4) return Fail(BTH_WSAEFAULT);
  std::uint32_t number = 0;
  std::memcpy(&number, value, 4);
  const int fd = s->first;
  if (level == BTH_SOL_SOCKET) {
    if (name == BTH_SO_RCVTIMEO || name == BTH_SO_SNDTIMEO) {
      timeval tv{static_cast<time_t>(number / 1000), static_cast<suseconds_t>((number % 1000) * 1000)};
      if (name == BTH_SO_SNDTIMEO) s->second.sendTimeoutMs = number;
      if (::setsockopt(fd, SOL_SOCKET, name == BTH_SO_RCVTIMEO ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, sizeof(tv)) != 0) {
        return Fail(ErrnoToWsa(errno));
      }
      return 0;
    }
    if (name == BTH_SO_RCVBUF || name == BTH_SO_SNDBUF) {
      const int size = static_cast<int>(std::min<std::uint32_t>(number, 1u << 24));
      if (::setsockopt(fd, SOL_SOCKET, name == BTH_SO_RCVBUF ? SO_RCVBUF : SO_SNDBUF, &size, sizeof(size)) != 0) {
        return Fail(ErrnoToWsa(errno));
      }
      return 0;
    }
    return Fail(BTH_WSAEINVAL);
  }
  if (s->second.family == BTH_AF_IRDA && level == BTH_SOL_IRLMP && name == BTH_IRLMP_9WIRE_MODE) {
    s->second.nineWire = number != 0;
    return 0;
  }
  if (s->second.family == BTH_AF_BTH && level == BTH_SOL_RFCOMM &&
      (static_cast<std::uint32_t>(name) == BTH_SO_BTH_AUTHENTICATE || name == BTH_SO_BTH_ENCRYPT)) {
    lock.unlock();
    const bool encrypt = name == BTH_SO_BTH_ENCRYPT;
    const int error = number == 0 ? 0 : Backend().SetSecurity(fd, true, encrypt);
    return error == 0 ? 0 : Fail(error);
  }
  return Fail(BTH_WSAEINVAL);
}

std::int32_t connect(BTH_SOCKET handle, const void* address, std::int32_t length) {
  bool nonBlocking = false;
  int fd = -1;
  int family = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto s = sockets.find(static_cast<int>(handle));
    if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
    if (s->second.family != BTH_AF_BTH && s->second.family != BTH_AF_IRDA) return Fail(BTH_WSAEAFNOSUPPORT);
    if (s->second.connected || s->second.connecting) return Fail(BTH_WSAEINVAL);
    fd = s->first;
    family = s->second.family;
    nonBlocking = s->second.event != 0;
  }
  int error = 0;
  BthSockAddr target{};
  if (family == BTH_AF_IRDA) {
    if (address == nullptr || length < static_cast<std::int32_t>(sizeof(BthIrdaSockAddr))) return Fail(BTH_WSAEFAULT);
    BthIrdaSockAddr irda{};
    std::memcpy(&irda, address, sizeof(irda));
    if (irda.family != BTH_AF_IRDA) return Fail(BTH_WSAEAFNOSUPPORT);
    irda.serviceName[sizeof(irda.serviceName) - 1] = '\0';
    error = Backend().ConnectIrDA(fd, irda, nonBlocking);
  } else {
    if (address == nullptr || length < static_cast<std::int32_t>(sizeof(BthSockAddr))) return Fail(BTH_WSAEFAULT);
    std::memcpy(&target, address, sizeof(target));
    if (target.family != BTH_AF_BTH) return Fail(BTH_WSAEAFNOSUPPORT);
    error = Backend().ConnectBluetooth(fd, target, nonBlocking);
  }
  std::lock_guard<std::mutex> lock(mutex);
  const auto s = sockets.find(fd);
  if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
  s->second.peer = target;
  if (error == 0) {
    s->second.connected = true;
    if (nonBlocking) {
      // Completed at once: the event reports it like a connect that took a while.
      s->second.connectDone = true;
      s->second.connectError = 0;
      const auto e = events.find(s->second.event);
      const std::uint64_t one = 1;
      if (e != events.end()) (void)!::write(e->second.fd, &one, sizeof(one));
      return Fail(BTH_WSAEWOULDBLOCK);
    }
    return 0;
  }
  if (error == BTH_WSAEWOULDBLOCK && nonBlocking) {
    s->second.connecting = true;
    return Fail(BTH_WSAEWOULDBLOCK);
  }
  return Fail(error);
}

std::int32_t recv(BTH_SOCKET handle, void* buffer, std::int32_t length, std::int32_t flags) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto s = sockets.find(static_cast<int>(handle));
    if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
    if (!s->second.connected) return Fail(BTH_WSAENOTCONN);
  }
  if (buffer == nullptr || length < 0) return Fail(BTH_WSAEFAULT);
  const ssize_t n = ::recv(static_cast<int>(handle), buffer, static_cast<std::size_t>(length), 0);
  if (n < 0) return Fail(ErrnoToWsa(errno));
  return static_cast<std::int32_t>(n);
}

std::int32_t send(BTH_SOCKET handle, const void* buffer, std::int32_t length, std::int32_t flags) {
  std::uint32_t timeoutMs = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto s = sockets.find(static_cast<int>(handle));
    if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
    if (!s->second.connected) return Fail(BTH_WSAENOTCONN);
    timeoutMs = s->second.sendTimeoutMs;
  }
  if (buffer == nullptr || length < 0) return Fail(BTH_WSAEFAULT);
  const int fd = static_cast<int>(handle);
  for (;;) {
    const ssize_t n = ::send(fd, buffer, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    if (n >= 0) return static_cast<std::int32_t>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return Fail(ErrnoToWsa(errno));
    // A non-blocking socket whose buffer is full: wait for room up to the send time-out.
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, timeoutMs == 0 ? -1 : static_cast<int>(timeoutMs));
    if (ready == 0) return Fail(BTH_WSAETIMEDOUT);
    if (ready < 0 && errno != EINTR) return Fail(ErrnoToWsa(errno));
  }
}

std::int32_t bind(BTH_SOCKET, const void*, std::int32_t) { return Fail(BTH_WSA_NOT_SUPPORTED); }
std::int32_t listen(BTH_SOCKET, std::int32_t) { return Fail(BTH_WSA_NOT_SUPPORTED); }
BTH_SOCKET accept(BTH_SOCKET, void*, std::int32_t*) {
  lastError = BTH_WSA_NOT_SUPPORTED;
  return BTH_INVALID_SOCKET;
}

std::int32_t getsockname(BTH_SOCKET handle, void* address, std::int32_t* length) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto s = sockets.find(static_cast<int>(handle));
  if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
  if (address == nullptr || length == nullptr || *length < static_cast<std::int32_t>(sizeof(BthSockAddr))) {
    return Fail(BTH_WSAEFAULT);
  }
  BthSockAddr local{};
  local.family = static_cast<std::uint16_t>(s->second.family);
  std::memcpy(address, &local, sizeof(local));
  *length = sizeof(local);
  return 0;
}

std::int32_t getpeername(BTH_SOCKET handle, void* address, std::int32_t* length) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto s = sockets.find(static_cast<int>(handle));
  if (s == sockets.end()) return Fail(BTH_WSAENOTSOCK);
  if (!s->second.connected) return Fail(BTH_WSAENOTCONN);
  if (address == nullptr || length == nullptr || *length < static_cast<std::int32_t>(sizeof(BthSockAddr))) {
    return Fail(BTH_WSAEFAULT);
  }
  std::memcpy(address, &s->second.peer, sizeof(BthSockAddr));
  *length = sizeof(BthSockAddr);
  return 0;
}

std::int32_t WSAAddressToStringA(const void* address, std::uint32_t length, const void*, char* text,
                                 std::uint32_t* textLength) {
  if (address == nullptr || textLength == nullptr || length < sizeof(BthSockAddr)) return Fail(BTH_WSAEFAULT);
  BthSockAddr a{};
  std::memcpy(&a, address, sizeof(a));
  if (a.family != BTH_AF_BTH) return Fail(BTH_WSAEINVAL);
  std::string result = AddressText(a.address);
  if (a.port != 0) result += ":" + std::to_string(a.port);
  if (text == nullptr || *textLength < result.size() + 1) {
    *textLength = static_cast<std::uint32_t>(result.size() + 1);
    return Fail(BTH_WSAEFAULT);
  }
  std::memcpy(text, result.c_str(), result.size() + 1);
  *textLength = static_cast<std::uint32_t>(result.size() + 1);
  return 0;
}

std::int32_t WSAStringToAddressA(const char* text, std::int32_t family, const void*, void* address,
                                 std::int32_t* length) {
  if (family != BTH_AF_BTH) return Fail(BTH_WSAEINVAL);
  if (address == nullptr || length == nullptr || *length < static_cast<std::int32_t>(sizeof(BthSockAddr))) {
    return Fail(BTH_WSAEFAULT);
  }
  BthSockAddr a{};
  a.family = BTH_AF_BTH;
  if (!ParseAddressText(text, a.address, &a.port)) return Fail(BTH_WSAEINVAL);
  std::memcpy(address, &a, sizeof(a));
  *length = sizeof(a);
  return 0;
}

std::int32_t WSALookupServiceBeginA(const BthQuerySet* q, std::uint32_t flags, std::intptr_t* handle) {
  if (q == nullptr || handle == nullptr || q->size != sizeof(BthQuerySet)) return Fail(BTH_WSAEFAULT);
  if (q->nameSpace != BTH_NS_BTH) return Fail(BTH_WSAEINVAL);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (startups == 0) return Fail(BTH_WSANOTINITIALISED);
  }
  Lookup lookup;
  const bool flush = (flags & BTH_LUP_FLUSHCACHE) != 0;
  int error = 0;
  if (flags & BTH_LUP_CONTAINERS) {
    lookup.devices = true;
    error = Backend().ListDevices(flush, q->inquiryMs == 0 ? 10240 : q->inquiryMs, lookup.found);
  } else {
    if (q->serviceClassId == nullptr || !ParseAddressText(q->context, lookup.address, nullptr)) {
      return Fail(BTH_WSAEINVAL);
    }
    error = Backend().ListServiceRecords(lookup.address, *q->serviceClassId, flush, lookup.records);
  }
  if (error != 0) return Fail(error);
  std::lock_guard<std::mutex> lock(mutex);
  *handle = nextLookup++;
  lookups[*handle] = std::move(lookup);
  return 0;
}

std::int32_t WSALookupServiceNextA(std::intptr_t handle, std::uint32_t flags, std::uint32_t* length,
                                   BthQuerySet* results) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto l = lookups.find(handle);
  if (l == lookups.end()) return Fail(BTH_WSA_INVALID_HANDLE);
  Lookup& lookup = l->second;
  const std::size_t count = lookup.devices ? lookup.found.size() : lookup.records.size();
  if (lookup.next >= count) return Fail(BTH_WSA_E_NO_MORE);
  if (length == nullptr) return Fail(BTH_WSAEFAULT);
  const std::size_t needed = ResultSize(lookup);
  if (results == nullptr || *length < needed) {
    *length = static_cast<std::uint32_t>(needed);
    return Fail(BTH_WSAEFAULT);
  }
  // The record, then the address, then the name or the blob, all in the caller's buffer.
  auto* base = reinterpret_cast<std::uint8_t*>(results);
  *results = BthQuerySet{};
  results->size = sizeof(BthQuerySet);
  results->nameSpace = BTH_NS_BTH;
  auto* address = reinterpret_cast<BthSockAddr*>(base + sizeof(BthQuerySet));
  *address = BthSockAddr{};
  address->family = BTH_AF_BTH;
  std::uint8_t* tail = base + sizeof(BthQuerySet) + sizeof(BthSockAddr);
  if (lookup.devices) {
    const FoundDevice& device = lookup.found[lookup.next];
    address->address = device.address;
    std::memcpy(tail, device.name.c_str(), device.name.size() + 1);
    if (flags & BTH_LUP_RETURN_NAME) results->serviceInstanceName = reinterpret_cast<const char*>(tail);
    if (flags & BTH_LUP_RETURN_ADDR) results->remoteAddress = address;
  } else {
    const std::vector<std::uint8_t>& record = lookup.records[lookup.next];
    address->address = lookup.address;
    if (!record.empty()) std::memcpy(tail, record.data(), record.size());
    if (flags & BTH_LUP_RETURN_BLOB) {
      results->blob = tail;
      results->blobSize = static_cast<std::uint32_t>(record.size());
    }
    if (flags & BTH_LUP_RETURN_ADDR) results->remoteAddress = address;
  }
  ++lookup.next;
  return 0;
}

std::int32_t WSALookupServiceEnd(std::intptr_t handle) {
  std::lock_guard<std::mutex> lock(mutex);
  if (lookups.erase(handle) == 0) return Fail(BTH_WSA_INVALID_HANDLE);
  return 0;
}

std::int32_t WSASetServiceA(const BthQuerySet*, std::int32_t, std::uint32_t) {
  return Fail(BTH_WSA_NOT_SUPPORTED);
}

}  // namespace sl

}  // namespace bthstacks
