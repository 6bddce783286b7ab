#pragma once
// The simulated Bluetooth stacks: one scripted core (this shared library) and one thin module per
// stack slot that exports only that stack's entry points and answers from the core. A test sets a
// scenario (radios, devices, services with their raw records, each call's result and delay),
// points the loader at a folder of modules (BthSimFolder), creates the loader, and reads back the
// calls the modules saw. A connection hands its far end to the peer handler: one end of a socket
// pair for the socket stack, the master of a pty for the stacks that make a COM port.
//
// The core lives in one shared library, so the test and every module see the same scenario.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bthstacks/BthStackAbi.h"

namespace bthsim {

enum class Slot { Socket, Microsoft, BlueSoleil, WidComm, Toshiba, HandheldSync };

struct SimRadio {
  std::uint64_t address = 0;
  std::string name;
  std::uint32_t classOfDevice = 0x00010C;
  std::uint16_t manufacturer = 0;
  std::uint16_t subversion = 0;
};

struct SimService {
  BthGuid serviceClass{};
  std::string name;
  std::uint8_t channel = 1;
  std::string comment;
  // The raw record the Microsoft stack answers with; MakeRecord builds one from the fields above.
  std::vector<std::uint8_t> record;
};

struct SimDevice {
  std::uint64_t address = 0;
  std::string name;
  std::uint32_t classOfDevice = 0;
  bool paired = false;
  bool connected = false;
  bool remembered = false;
  std::vector<SimService> services;
};

struct SimIrDADevice {
  std::uint32_t id = 0;
  std::string name;  // at most 22 bytes
  std::uint8_t hint1 = 0;
  std::uint8_t hint2 = 0;
  std::uint8_t charSet = 0;
};

struct SimStack {
  std::vector<SimRadio> radios;
  std::vector<SimDevice> devices;
};

struct Scenario {
  // The result of a call by entry-point name (a Boolean as 0/1, a status, an error code). Calls
  // without an entry answer as a present, ready, successful stack does. The socket layer's
  // start-up is keyed "WSAStartup 2.2" and "WSAStartup 1.1".
  std::map<std::string, std::int64_t> results;
  // How long a call takes, by entry-point name, in ms (a sleep of the calling thread).
  std::map<std::string, int> delaysMs;
  SimStack microsoft;
  SimStack blueSoleil;
  SimStack widComm;
  SimStack toshiba;
  bool irda = false;  // the socket layer can make infrared sockets
  std::vector<SimIrDADevice> irdaDevices;
};

// Replaces the scenario and clears the call log and the peers not yet taken.
void SetScenario(const Scenario& scenario);
Scenario CurrentScenario();

// Every call the modules saw, in order: the entry-point name, or "load <file>"/"unload <file>" as
// a module is loaded and unloaded. Thread-safe.
std::vector<std::string> Calls();
void ClearCalls();
int CountCalls(const std::string& name);

// The far end of each connection, in the order they were made. With a handler set it gets each
// one (on the connecting thread) and owns it; otherwise they queue for TakePeer (-1: none), and
// the test closes what it takes.
using PeerHandler = std::function<void(Slot slot, int fd)>;
void SetPeerHandler(PeerHandler handler);
int TakePeer();

// A service record as a device answers it: handle, class list, L2CAP and RFCOMM with the channel,
// language base (UTF-8) and the name.
std::vector<std::uint8_t> MakeRecord(std::uint32_t handle, const BthGuid& serviceClass,
                                     std::uint8_t channel, const std::string& name);

// ---- For the modules ----
// Logs the call, sleeps its delay, and answers its scripted result or fallback.
std::int64_t Call(const std::string& name, std::int64_t fallback);
void Log(const std::string& entry);
void HandOver(Slot slot, int fd);

}  // namespace bthsim
