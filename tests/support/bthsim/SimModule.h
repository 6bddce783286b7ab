#pragma once
// Helpers shared by the thin simulated stack modules.
#include <cstdint>
#include <cstring>
#include <string>

#include "bthstacks/BthStackNames.h"
#include "tests/support/bthsim/BthSim.h"

#define BTH_EXPORT __attribute__((visibility("default")))
// An entry point no part of the library calls: logged, answering its scripted result (0).
#define BTHSIM_UNUSED(name) \
  extern "C" BTH_EXPORT int32_t name(void) { return static_cast<int32_t>(bthsim::Call(#name, 0)); }
#define BTHSIM_CHECK_TYPE(name, type) static_assert(std::is_same_v<decltype(&::name), type>, #name);

namespace bthsim {

// Logs "load <module>" and "unload <module>" as the module comes and goes.
struct ModuleLifetime {
  explicit ModuleLifetime(const char* name) : name_(name) { Log("load " + name_); }
  ~ModuleLifetime() { Log("unload " + name_); }
  std::string name_;
};

inline void StoreLsbFirst(std::uint64_t address, std::uint8_t out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = static_cast<std::uint8_t>(address >> (8 * i));
}
inline std::uint64_t LoadLsbFirst(const std::uint8_t in[6]) {
  std::uint64_t v = 0;
  for (int i = 5; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}
inline void StoreMsbFirst(std::uint64_t address, std::uint8_t out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = static_cast<std::uint8_t>(address >> (8 * (5 - i)));
}
inline std::uint64_t LoadMsbFirst(const std::uint8_t in[6]) {
  std::uint64_t v = 0;
  for (int i = 0; i < 6; ++i) v = (v << 8) | in[i];
  return v;
}
inline void CopyText(const std::string& text, char* out, std::size_t size) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}
inline const SimDevice* FindDevice(const SimStack& stack, std::uint64_t address) {
  for (const SimDevice& device : stack.devices) {
    if (device.address == address) return &device;
  }
  return nullptr;
}

// A pty standing for a COM port the stack made: the slave stays open here while the port exists,
// the master goes to the peer handler. False when no pty can be made.
struct SimComPort {
  int slave = -1;
  std::string path;
};
bool OpenComPort(Slot slot, SimComPort& port);
void CloseComPort(SimComPort& port);

}  // namespace bthsim
