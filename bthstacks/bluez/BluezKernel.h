#pragma once
// The few kernel Bluetooth socket values the module needs, written out here so that the build
// needs no Bluetooth development package: address family, protocols, socket addresses (the
// device address least significant byte first) and the security option.

#include <sys/socket.h>

#include <cstdint>

namespace bthstacks::bluez {

constexpr int kAfBluetooth = 31;
constexpr int kBtProtoL2cap = 0;
constexpr int kBtProtoRfcomm = 3;
constexpr int kSolBluetooth = 274;
constexpr int kBtSecurity = 4;
constexpr std::uint8_t kBtSecurityMedium = 2;  // authenticated
constexpr std::uint8_t kBtSecurityHigh = 3;    // authenticated and encrypted

struct SockAddrL2 {
  sa_family_t family;
  std::uint16_t psm;
  std::uint8_t address[6];
  std::uint16_t cid;
  std::uint8_t addressType;
};

struct SockAddrRc {
  sa_family_t family;
  std::uint8_t address[6];
  std::uint8_t channel;
};

struct BtSecurity {
  std::uint8_t level;
  std::uint8_t keySize;
};

inline void StoreAddress(std::uint64_t address, std::uint8_t out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = static_cast<std::uint8_t>(address >> (8 * i));
}

}  // namespace bthstacks::bluez
