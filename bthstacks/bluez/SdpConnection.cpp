// The L2CAP connection of the service discovery client, on the kernel's Bluetooth sockets.
#include <endian.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bthstacks/bluez/BluezKernel.h"
#include "bthstacks/bluez/SdpClient.h"

namespace bthstacks::bluez {

int QueryServiceRecords(std::uint64_t address, const BthGuid& serviceClass, std::vector<Bytes>& records) {
  records.clear();
  const int fd = ::socket(kAfBluetooth, SOCK_SEQPACKET | SOCK_CLOEXEC, kBtProtoL2cap);
  if (fd < 0) return errno == EAFNOSUPPORT ? BTH_WSAEAFNOSUPPORT : BTH_WSAEHOSTDOWN;
  const timeval timeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
  SockAddrL2 target{};
  target.family = kAfBluetooth;
  target.psm = htole16(1);  // the service discovery protocol
  StoreAddress(address, target.address);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
    const int error = errno;
    ::close(fd);
    return error == ETIMEDOUT ? BTH_WSAETIMEDOUT : error == ECONNREFUSED ? BTH_WSAECONNREFUSED : BTH_WSAEHOSTDOWN;
  }
  const SdpExchange exchange = [fd](const Bytes& request, Bytes& response) {
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
      return BTH_WSAECONNRESET;
    }
    response.resize(4096);
    const ssize_t n = ::recv(fd, response.data(), response.size(), 0);
    if (n <= 0) return n == 0 ? BTH_WSAECONNRESET : BTH_WSAETIMEDOUT;
    response.resize(static_cast<std::size_t>(n));
    return 0;
  };
  Bytes lists;
  const int error = SearchAttributes(exchange, serviceClass, lists);
  ::close(fd);
  if (error != 0) return error;
  return SplitRecords(lists, records) ? 0 : BTH_WSAECONNABORTED;
}

}  // namespace bthstacks::bluez
