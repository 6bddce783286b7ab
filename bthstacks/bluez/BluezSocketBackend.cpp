// The socket layer of the BlueZ module: RFCOMM sockets of the kernel, devices from BlueZ's object
// manager, service records from the module's own SDP client.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "bthstacks/SocketLayer.h"
#include "bthstacks/bluez/BluezDBus.h"
#include "bthstacks/bluez/BluezKernel.h"
#include "bthstacks/bluez/SdpClient.h"

namespace bthstacks {

namespace {

class BluezSocketBackend : public SocketBackend {
 public:
  int OpenBluetooth(int& error) override {
    const int fd = ::socket(bluez::kAfBluetooth, SOCK_STREAM | SOCK_CLOEXEC, bluez::kBtProtoRfcomm);
    if (fd < 0) error = errno == EAFNOSUPPORT ? BTH_WSAEAFNOSUPPORT : BTH_WSAEPROTONOSUPPORT;
    return fd;
  }

  int ConnectBluetooth(int fd, const BthSockAddr& address, bool nonBlocking) override {
    if (address.port < 1 || address.port > 30) return BTH_WSAEINVAL;
    bluez::SockAddrRc target{};
    target.family = bluez::kAfBluetooth;
    bluez::StoreAddress(address.address, target.address);
    target.channel = static_cast<std::uint8_t>(address.port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) return 0;
    switch (errno) {
      case EINPROGRESS: case EAGAIN: return nonBlocking ? BTH_WSAEWOULDBLOCK : BTH_WSAETIMEDOUT;
      case ETIMEDOUT: return BTH_WSAETIMEDOUT;
      case ECONNREFUSED: return BTH_WSAECONNREFUSED;
      case EHOSTDOWN: case EHOSTUNREACH: return BTH_WSAEHOSTDOWN;
      default: return BTH_WSAECONNABORTED;
    }
  }

  int SetSecurity(int fd, bool authenticate, bool encrypt) override {
    bluez::BtSecurity security{encrypt ? bluez::kBtSecurityHigh : bluez::kBtSecurityMedium, 0};
    if (!authenticate && !encrypt) return 0;
    return ::setsockopt(fd, bluez::kSolBluetooth, bluez::kBtSecurity, &security, sizeof(security)) == 0
               ? 0
               : BTH_WSAEINVAL;
  }

  int ListDevices(bool flush, std::uint32_t inquiryMs, std::vector<FoundDevice>& found) override {
    found.clear();
    if (flush) {
      if (const int error = bluez::Discover(inquiryMs)) return error;
    }
    std::vector<bluez::BluezAdapter> adapters;
    std::vector<bluez::BluezDevice> devices;
    if (const int error = bluez::ListObjects(adapters, devices)) return error;
    for (const bluez::BluezDevice& device : devices) {
      found.push_back({device.address, device.name.toStdString(), device.classOfDevice});
    }
    return 0;
  }

  int ListServiceRecords(std::uint64_t address, const BthGuid& serviceClass, bool flush,
                         std::vector<std::vector<std::uint8_t>>& records) override {
    // Records are always asked of the device itself; BlueZ keeps no raw copy to answer from.
    return bluez::QueryServiceRecords(address, serviceClass, records);
  }
};

}  // namespace

SocketBackend& Backend() {
  static BluezSocketBackend backend;
  return backend;
}

}  // namespace bthstacks
