#include "tests/support/bthsim/BthSim.h"

#include <unistd.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace bthsim {

namespace {

std::mutex mutex;
Scenario scenario;
std::vector<std::string> calls;
std::deque<int> peers;
PeerHandler peerHandler;

void CloseQueuedPeers() {
  for (int fd : peers) ::close(fd);
  peers.clear();
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

void SetScenario(const Scenario& next) {
  std::lock_guard<std::mutex> lock(mutex);
  scenario = next;
  calls.clear();
  CloseQueuedPeers();
}

Scenario CurrentScenario() {
  std::lock_guard<std::mutex> lock(mutex);
  return scenario;
}

std::vector<std::string> Calls() {
  std::lock_guard<std::mutex> lock(mutex);
  return calls;
}

void ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex);
  calls.clear();
}

int CountCalls(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex);
  int count = 0;
  for (const std::string& call : calls) count += call == name ? 1 : 0;
  return count;
}

void SetPeerHandler(PeerHandler handler) {
  std::lock_guard<std::mutex> lock(mutex);
  peerHandler = std::move(handler);
}

int TakePeer() {
  std::lock_guard<std::mutex> lock(mutex);
  if (peers.empty()) return -1;
  const int fd = peers.front();
  peers.pop_front();
  return fd;
}

void Log(const std::string& entry) {
  std::lock_guard<std::mutex> lock(mutex);
  calls.push_back(entry);
}

std::int64_t Call(const std::string& name, std::int64_t fallback) {
  int delay = 0;
  std::int64_t result = fallback;
  {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(name);
    if (const auto d = scenario.delaysMs.find(name); d != scenario.delaysMs.end()) delay = d->second;
    if (const auto r = scenario.results.find(name); r != scenario.results.end()) result = r->second;
  }
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  return result;
}

void HandOver(Slot slot, int fd) {
  PeerHandler handler;
  {
    std::lock_guard<std::mutex> lock(mutex);
    handler = peerHandler;
    if (!handler) {
      peers.push_back(fd);
      return;
    }
  }
  handler(slot, fd);
}

std::vector<std::uint8_t> MakeRecord(std::uint32_t handle, const BthGuid& c, std::uint8_t channel,
                                     const std::string& name) {
  std::vector<std::uint8_t> body = {0x09, 0x00, 0x00, 0x0A};
  Put16(body, handle >> 16);
  Put16(body, handle & 0xFFFF);
  // Class list: a 16-bit UUID for a class on the base UUID, else the 128-bit form.
  static const std::uint8_t base[8] = {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
  const bool onBase = c.data1 <= 0xFFFF && c.data2 == 0 && c.data3 == 0x1000 &&
                      std::equal(c.data4, c.data4 + 8, base);
  body.insert(body.end(), {0x09, 0x00, 0x01});
  if (onBase) {
    body.insert(body.end(), {0x35, 0x03, 0x19});
    Put16(body, c.data1);
  } else {
    body.insert(body.end(), {0x35, 0x11, 0x1C});
    Put16(body, c.data1 >> 16);
    Put16(body, c.data1 & 0xFFFF);
    Put16(body, c.data2);
    Put16(body, c.data3);
    body.insert(body.end(), c.data4, c.data4 + 8);
  }
  body.insert(body.end(), {0x09, 0x00, 0x04, 0x35, 0x0C, 0x35, 0x03, 0x19, 0x01, 0x00, 0x35, 0x05, 0x19,
                           0x00, 0x03, 0x08, channel});
  body.insert(body.end(), {0x09, 0x00, 0x06, 0x35, 0x09, 0x09, 0x65, 0x6E, 0x09, 0x00, 0x6A, 0x09, 0x01, 0x00});
  const std::size_t nameLength = std::min<std::size_t>(name.size(), 200);
  body.insert(body.end(), {0x09, 0x01, 0x00, 0x25, static_cast<std::uint8_t>(nameLength)});
  body.insert(body.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(nameLength));
  std::vector<std::uint8_t> record;
  if (body.size() <= 0xFF) {
    record = {0x35, static_cast<std::uint8_t>(body.size())};
  } else {
    record = {0x36};
    Put16(record, static_cast<std::uint32_t>(body.size()));
  }
  record.insert(record.end(), body.begin(), body.end());
  return record;
}

}  // namespace bthsim
