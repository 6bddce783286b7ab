// The simulated socket layer ("ws2_32.dll" slot): the shared socket layer over a scripted backend.
// A Bluetooth socket is one end of a socket pair; connecting hands the other end to the peer.
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "bthstacks/SocketLayer.h"
#include "tests/support/bthsim/SimModule.h"

namespace {

bthsim::ModuleLifetime lifetime("bthsock");

bool IsL2cap(const BthGuid& c) {
  return c.data1 == 0x0100 && c.data2 == 0 && c.data3 == 0x1000;
}

bool Same(const BthGuid& a, const BthGuid& b) { return std::memcmp(&a, &b, sizeof(BthGuid)) == 0; }

class SimSocketBackend : public bthstacks::SocketBackend {
 public:
  ~SimSocketBackend() override {
    for (const auto& [near, far] : farEnds_) ::close(far);
  }

  int Startup(std::uint16_t version) override {
    if (version == 0x0202) return static_cast<int>(bthsim::Call("WSAStartup 2.2", 0));
    if (version == 0x0101) return static_cast<int>(bthsim::Call("WSAStartup 1.1", 0));
    return static_cast<int>(bthsim::Call("WSAStartup", BTH_WSAVERNOTSUPPORTED));
  }

  void Cleanup() override { bthsim::Log("WSACleanup"); }

  int OpenBluetooth(int& error) override {
    error = static_cast<int>(bthsim::Call("socket", 0));
    if (error != 0) return -1;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
      error = BTH_WSA_NOT_ENOUGH_MEMORY;
      return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    farEnds_[pair[0]] = pair[1];
    return pair[0];
  }

  int ConnectBluetooth(int fd, const BthSockAddr& address, bool) override {
    const int error = static_cast<int>(bthsim::Call("connect", 0));
    bthsim::Log("connect channel " + std::to_string(address.port));
    return HandOverFarEnd(fd, error);
  }

  // The far end of a connected socket goes to the peer; a refused connect closes it.
  int HandOverFarEnd(int fd, int error) {
    int far = -1;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto f = farEnds_.find(fd);
      if (f == farEnds_.end()) return BTH_WSAEINVAL;
      far = f->second;
      farEnds_.erase(f);
    }
    if (error != 0) {
      ::close(far);
      return error;
    }
    bthsim::HandOver(bthsim::Slot::Socket, far);
    return 0;
  }

  int SetSecurity(int, bool authenticate, bool encrypt) override {
    return static_cast<int>(bthsim::Call(encrypt ? "setsockopt encrypt" : "setsockopt authenticate", 0));
  }

  int OpenIrDA(int& error) override {
    error = static_cast<int>(bthsim::Call("socket irda", 0));
    if (error == 0 && !bthsim::CurrentScenario().irda) error = BTH_WSAEAFNOSUPPORT;
    if (error != 0) return -1;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
      error = BTH_WSA_NOT_ENOUGH_MEMORY;
      return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    farEnds_[pair[0]] = pair[1];
    return pair[0];
  }

  int ConnectIrDA(int fd, const BthIrdaSockAddr&, bool) override {
    const int error = static_cast<int>(bthsim::Call("connect irda", 0));
    return HandOverFarEnd(fd, error);
  }

  int EnumIrDA(int, std::uint8_t* value, std::int32_t& length) override {
    if (const int error = static_cast<int>(bthsim::Call("getsockopt irda", 0))) return error;
    const std::vector<bthsim::SimIrDADevice> devices = bthsim::CurrentScenario().irdaDevices;
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(devices.size(), BTH_IRDA_MAX_DEVICES));
    if (length < static_cast<std::int32_t>(4 + count * BTH_IRDA_DEVICE_SIZE)) return BTH_WSAEFAULT;
    std::memcpy(value, &count, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint8_t* record = value + 4 + i * BTH_IRDA_DEVICE_SIZE;
      std::memset(record, 0, BTH_IRDA_DEVICE_SIZE);
      std::memcpy(record, &devices[i].id, 4);
      std::memcpy(record + 4, devices[i].name.data(), std::min<std::size_t>(devices[i].name.size(), 22));
      record[26] = devices[i].hint1;
      record[27] = devices[i].hint2;
      record[28] = devices[i].charSet;
    }
    length = static_cast<std::int32_t>(4 + count * BTH_IRDA_DEVICE_SIZE);
    return 0;
  }

  int ListDevices(bool flush, std::uint32_t, std::vector<bthstacks::FoundDevice>& found) override {
    if (const int error = static_cast<int>(bthsim::Call(flush ? "device search flush" : "device search", 0))) {
      return error;
    }
    for (const bthsim::SimDevice& device : bthsim::CurrentScenario().microsoft.devices) {
      found.push_back({device.address, device.name, device.classOfDevice});
    }
    return 0;
  }

  int ListServiceRecords(std::uint64_t address, const BthGuid& serviceClass, bool flush,
                         std::vector<std::vector<std::uint8_t>>& records) override {
    if (const int error = static_cast<int>(bthsim::Call(flush ? "service search flush" : "service search", 0))) {
      return error;
    }
    const bthsim::Scenario scenario = bthsim::CurrentScenario();
    const bthsim::SimDevice* device = bthsim::FindDevice(scenario.microsoft, address);
    if (device == nullptr) return BTH_WSASERVICE_NOT_FOUND;
    std::uint32_t handle = 0x10000;
    for (const bthsim::SimService& service : device->services) {
      ++handle;
      if (!IsL2cap(serviceClass) && !Same(serviceClass, service.serviceClass)) continue;
      records.push_back(service.record.empty()
                            ? bthsim::MakeRecord(handle, service.serviceClass, service.channel, service.name)
                            : service.record);
    }
    return 0;
  }

 private:
  std::mutex mutex_;
  std::map<int, int> farEnds_;  // near end -> far end, until connected
};

}  // namespace

namespace bthstacks {
SocketBackend& Backend() {
  static SimSocketBackend backend;
  return backend;
}
}  // namespace bthstacks
