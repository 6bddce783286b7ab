#pragma once
// The socket layer that a stack module in the "ws2_32.dll" slot exports: sockets are the system's
// file descriptors, events are eventfds with the sockets selected on them, network events are
// worked out from the descriptors' state when asked, and the service look-ups run the backend's
// searches and hand the results out one by one. What is particular to one stack (how a Bluetooth
// socket is made and connected, how devices and service records are found, whether infrared
// exists) comes from the module's SocketBackend.

#include <cstdint>
#include <string>
#include <vector>

#include "bthstacks/BthStackAbi.h"

namespace bthstacks {

struct FoundDevice {
  std::uint64_t address = 0;
  std::string name;
  std::uint32_t classOfDevice = 0;
};

class SocketBackend {
 public:
  virtual ~SocketBackend() = default;
  // 0, or an error code for the version asked for (major version in the low byte).
  virtual int Startup(std::uint16_t version) { return 0; }
  virtual void Cleanup() {}
  // A new Bluetooth RFCOMM stream descriptor, or -1 with error set.
  virtual int OpenBluetooth(int& error) = 0;
  // Connects fd to the address. Answers 0 when connected, BTH_WSAEWOULDBLOCK when a connect of a
  // non-blocking descriptor is under way (the layer then waits for it to become writable), or
  // another error code.
  virtual int ConnectBluetooth(int fd, const BthSockAddr& address, bool nonBlocking) = 0;
  // Applies the link security options to fd; 0 or an error code.
  virtual int SetSecurity(int fd, bool authenticate, bool encrypt) { return BTH_WSA_NOT_SUPPORTED; }
  // An infrared descriptor, or -1 with error set (no infrared: BTH_WSAEAFNOSUPPORT).
  virtual int OpenIrDA(int& error) {
    error = BTH_WSAEAFNOSUPPORT;
    return -1;
  }
  // Connects an infrared fd to the device and service of the address, as ConnectBluetooth does.
  virtual int ConnectIrDA(int fd, const BthIrdaSockAddr& address, bool nonBlocking) { return BTH_WSAEAFNOSUPPORT; }
  // Fills the infrared device list (count and records) into value; 0 or an error code.
  virtual int EnumIrDA(int fd, std::uint8_t* value, std::int32_t& length) { return BTH_WSAEINVAL; }
  // The devices known (flush: after a search of inquiryMs); 0 or an error code.
  virtual int ListDevices(bool flush, std::uint32_t inquiryMs, std::vector<FoundDevice>& devices) = 0;
  // The raw service records of the device that match the class; 0 or an error code.
  virtual int ListServiceRecords(std::uint64_t address, const BthGuid& serviceClass, bool flush,
                                 std::vector<std::vector<std::uint8_t>>& records) = 0;
};

// Defined once by each module that links the socket layer.
SocketBackend& Backend();

// "(XX:XX:XX:XX:XX:XX)" of a 48-bit address; false when text is not of that form (an optional
// ":channel" may follow when channel is given).
std::string AddressText(std::uint64_t address);
bool ParseAddressText(const char* text, std::uint64_t& address, std::uint32_t* channel);

// The socket-layer entry points, exported under their stack names by SocketExports.cpp.
namespace sl {
std::int32_t WSAStartup(std::uint16_t version, BthWsaData* data);
std::int32_t WSACleanup();
std::int32_t WSAGetLastError();
std::int32_t WSASetEvent(BTH_EVENT event);
std::int32_t WSALookupServiceBeginA(const BthQuerySet* q, std::uint32_t flags, std::intptr_t* lookup);
std::int32_t WSALookupServiceEnd(std::intptr_t lookup);
std::int32_t WSALookupServiceNextA(std::intptr_t lookup, std::uint32_t flags, std::uint32_t* length,
                                   BthQuerySet* results);
std::int32_t WSAAddressToStringA(const void* address, std::uint32_t length, const void* info, char* text,
                                 std::uint32_t* textLength);
BTH_EVENT WSACreateEvent();
std::int32_t WSACloseEvent(BTH_EVENT event);
std::int32_t WSAEventSelect(BTH_SOCKET s, BTH_EVENT event, std::int32_t mask);
std::int32_t WSAEnumNetworkEvents(BTH_SOCKET s, BTH_EVENT event, BthNetworkEvents* events);
std::int32_t WSAStringToAddressA(const char* text, std::int32_t family, const void* info, void* address,
                                 std::int32_t* length);
std::uint32_t WSAWaitForMultipleEvents(std::uint32_t count, const BTH_EVENT* events, std::int32_t waitAll,
                                       std::uint32_t timeoutMs, std::int32_t alertable);
std::int32_t WSASetServiceA(const BthQuerySet* q, std::int32_t operation, std::uint32_t flags);
BTH_SOCKET socket(std::int32_t af, std::int32_t type, std::int32_t protocol);
std::int32_t closesocket(BTH_SOCKET s);
std::int32_t getsockopt(BTH_SOCKET s, std::int32_t level, std::int32_t name, void* value, std::int32_t* length);
std::int32_t setsockopt(BTH_SOCKET s, std::int32_t level, std::int32_t name, const void* value,
                        std::int32_t length);
std::int32_t connect(BTH_SOCKET s, const void* address, std::int32_t length);
std::int32_t recv(BTH_SOCKET s, void* buffer, std::int32_t length, std::int32_t flags);
std::int32_t send(BTH_SOCKET s, const void* buffer, std::int32_t length, std::int32_t flags);
std::int32_t bind(BTH_SOCKET s, const void* address, std::int32_t length);
std::int32_t listen(BTH_SOCKET s, std::int32_t backlog);
BTH_SOCKET accept(BTH_SOCKET s, void* address, std::int32_t* length);
std::int32_t getsockname(BTH_SOCKET s, void* address, std::int32_t* length);
std::int32_t getpeername(BTH_SOCKET s, void* address, std::int32_t* length);
}  // namespace sl

}  // namespace bthstacks
