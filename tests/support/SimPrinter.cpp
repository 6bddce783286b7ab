#include "tests/support/SimPrinter.h"

#include "tests/support/DueQueue.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr std::uint8_t kAck = 0x02;
constexpr std::uint8_t kRefusal = 0x55;

std::uint16_t Parameter(const Packet& packet) {
  return static_cast<std::uint16_t>(packet[1] | (packet[2] << 8));
}

// Rebuilds a packet from a 301-byte frame; false when the sum does not check.
bool UnframePacket(const std::uint8_t* frame, Packet& packet) {
  std::uint32_t sum = 0;
  for (std::size_t group = 0; group < 37; ++group) {
    const std::uint8_t highBits = frame[group * 8 + 8];
    for (std::size_t k = 0; k < 7; ++k) {
      std::uint8_t b = frame[group * 8 + 1 + k] & 0x7F;
      if (highBits & (1u << k)) b |= 0x80;
      packet[group * 7 + k] = b;
      sum += b;
    }
  }
  const std::uint8_t low = static_cast<std::uint8_t>((frame[297] & 0x7F) | ((frame[299] & 1) << 7));
  const std::uint8_t high = static_cast<std::uint8_t>((frame[298] & 0x7F) | ((frame[299] & 2) << 6));
  return static_cast<std::uint16_t>(sum) == static_cast<std::uint16_t>(low | (high << 8));
}

}  // namespace

std::vector<std::uint8_t> FramePacket(const Packet& packet) {
  std::vector<std::uint8_t> frame(301, 0);
  frame[0] = 0x03;
  std::uint32_t sum = 0;
  for (std::size_t group = 0; group < 37; ++group) {
    std::uint8_t highBits = 0;
    for (std::size_t k = 0; k < 7; ++k) {
      const std::uint8_t b = packet[group * 7 + k];
      sum += b;
      frame[group * 8 + 1 + k] = static_cast<std::uint8_t>(0x80 | (b & 0x7F));
      if (b & 0x80) highBits = static_cast<std::uint8_t>(highBits | (1u << k));
    }
    frame[group * 8 + 8] = static_cast<std::uint8_t>(0x80 | highBits);
  }
  const std::uint8_t low = static_cast<std::uint8_t>(sum & 0xFF);
  const std::uint8_t high = static_cast<std::uint8_t>((sum >> 8) & 0xFF);
  frame[297] = static_cast<std::uint8_t>(0x80 | (low & 0x7F));
  frame[298] = static_cast<std::uint8_t>(0x80 | (high & 0x7F));
  frame[299] = static_cast<std::uint8_t>(0x80 | (low >> 7) | ((high >> 7) << 1));
  frame[300] = 0x04;
  return frame;
}

// ---- SimPrinterCore

SimPrinterCore::SimPrinterCore() { SetModel("RV4T6-SIM"); }

void SimPrinterCore::SetModel(const std::string& model) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::fill(deviceInfo_.begin() + kModelOffset, deviceInfo_.end(), std::uint8_t{0});
  const std::size_t n = std::min(model.size(), deviceInfo_.size() - kModelOffset);
  std::copy_n(model.begin(), n, deviceInfo_.begin() + kModelOffset);
}

void SimPrinterCore::SetDeviceInfo(const Block& info) {
  std::lock_guard<std::mutex> lock(mutex_);
  deviceInfo_ = info;
}

Block SimPrinterCore::DeviceInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return deviceInfo_;
}

bool SimPrinterCore::HasBlock(std::uint16_t number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocks_.count(number) != 0;
}

Block SimPrinterCore::GetBlock(std::uint16_t number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = blocks_.find(number);
  if (it != blocks_.end()) return it->second;
  Block blank;
  blank.fill(0xFF);
  return blank;
}

void SimPrinterCore::SetBlock(std::uint16_t number, const Block& block) {
  std::lock_guard<std::mutex> lock(mutex_);
  blocks_[number] = block;
}

void SimPrinterCore::SetStatusByte(std::uint8_t byte) {
  std::lock_guard<std::mutex> lock(mutex_);
  statusByte_ = byte;
}

void SimPrinterCore::QueueBehaviours(std::vector<Behaviour> behaviours) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& b : behaviours) queued_.push_back(std::move(b));
}

void SimPrinterCore::SetDefaultBehaviour(const Behaviour& behaviour) {
  std::lock_guard<std::mutex> lock(mutex_);
  default_ = behaviour;
}

void SimPrinterCore::SetOnPacket(std::function<void(const Packet&)> onPacket) {
  std::lock_guard<std::mutex> lock(mutex_);
  onPacket_ = std::move(onPacket);
}

std::vector<Packet> SimPrinterCore::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::size_t SimPrinterCore::ReceivedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}

void SimPrinterCore::ClearReceived() {
  std::lock_guard<std::mutex> lock(mutex_);
  received_.clear();
}

std::size_t SimPrinterCore::StatusRequests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return statusRequests_;
}

std::size_t SimPrinterCore::BadFrames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return badFrames_;
}

Behaviour SimPrinterCore::NextBehaviour() {
  if (queued_.empty()) return default_;
  Behaviour b = std::move(queued_.front());
  queued_.pop_front();
  return b;
}

std::vector<std::uint8_t> SimPrinterCore::AnswerLocked(const Packet& packet, bool* isReply) {
  const std::uint8_t command = packet[0];
  const std::uint16_t parameter = Parameter(packet);
  Block data;
  std::copy(packet.begin() + 3, packet.end(), data.begin());
  if (isReply) *isReply = false;

  if (command == 0x0E && parameter == 0x10) {
    // Device information, or the block named in data byte 0 read back.
    Packet reply;
    reply[0] = packet[0];
    reply[1] = packet[1];
    reply[2] = packet[2];
    Block body = deviceInfo_;
    if (data[0] != 0) {
      const auto it = blocks_.find(data[0]);
      if (it != blocks_.end()) {
        body = it->second;
      } else {
        body.fill(0xFF);
      }
    }
    std::copy(body.begin(), body.end(), reply.begin() + 3);
    if (isReply) *isReply = true;
    return std::vector<std::uint8_t>(reply.begin(), reply.end());
  }
  if (command == 0x21 || (command == 0x3F && parameter < 128)) blocks_[parameter] = data;
  return {kAck};
}

std::vector<std::uint8_t> SimPrinterCore::NormalAnswer(const Packet& packet, bool* isReply) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Answering changes stored blocks; work on a copy so that asking changes nothing.
  auto saved = blocks_;
  auto answer = AnswerLocked(packet, isReply);
  blocks_ = std::move(saved);
  return answer;
}

std::vector<Output> SimPrinterCore::Shape(std::vector<std::uint8_t> answer, bool isReply,
                                          bool framed, const Behaviour& behaviour) {
  if (behaviour.silent) return {};
  if (behaviour.refuse) {
    answer = {kRefusal};
  } else if (isReply && behaviour.ackInsteadOfReply) {
    answer = {kAck};
  } else if (isReply) {
    Packet reply;
    std::copy(answer.begin(), answer.end(), reply.begin());
    if (behaviour.wrongEcho) reply[1] ^= 0x01;
    if (framed) {
      answer = FramePacket(reply);
      if (behaviour.corrupt) answer[10] ^= 0x01;  // a data bit: the sum no longer checks
    } else {
      answer.assign(reply.begin(), reply.end());
      if (behaviour.corrupt) answer[8] ^= 0xFF;
    }
  }
  std::vector<std::uint8_t> bytes = behaviour.noise;
  bytes.insert(bytes.end(), answer.begin(), answer.end());

  std::vector<Output> out;
  if (behaviour.splitAt > 0 && behaviour.splitAt < bytes.size()) {
    out.push_back({std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + behaviour.splitAt),
                   behaviour.delayMs});
    out.push_back({std::vector<std::uint8_t>(bytes.begin() + behaviour.splitAt, bytes.end()),
                   behaviour.delayMs + behaviour.pieceGapMs});
  } else {
    out.push_back({std::move(bytes), behaviour.delayMs});
  }
  return out;
}

std::vector<Output> SimPrinterCore::AnswerPacket(const Packet& packet) {
  std::function<void(const Packet&)> onPacket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(packet);
    onPacket = onPacket_;
  }
  if (onPacket) onPacket(packet);
  std::lock_guard<std::mutex> lock(mutex_);
  const Behaviour behaviour = NextBehaviour();
  bool isReply = false;
  std::vector<std::uint8_t> answer = AnswerLocked(packet, &isReply);
  return Shape(std::move(answer), isReply, false, behaviour);
}

void SimPrinterCore::SetRawAnswer(std::vector<std::uint8_t> request, std::vector<std::uint8_t> answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  rawAnswers_.emplace_back(std::move(request), std::move(answer));
}

std::vector<std::uint8_t> SimPrinterCore::RawReceived() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rawReceived_;
}

std::vector<Output> SimPrinterCore::FeedFrameBytes(const std::uint8_t* bytes, std::size_t length) {
  static constexpr std::uint8_t kStatusRequest[] = {0x10, 0x04, 0x01};
  std::vector<Output> out;
  std::vector<Packet> complete;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint8_t b = bytes[i];
      if (framePos_ == 0) {
        if (b == 0x03) {
          frame_[0] = b;
          framePos_ = 1;
          statusMatch_ = 0;
          continue;
        }
        rawReceived_.push_back(b);
        for (const auto& [request, answer] : rawAnswers_) {
          if (!request.empty() && rawReceived_.size() >= request.size() &&
              std::equal(request.begin(), request.end(), rawReceived_.end() - std::ptrdiff_t(request.size())))
            out.push_back({answer, 0});
        }
        statusMatch_ = (b == kStatusRequest[statusMatch_]) ? statusMatch_ + 1
                                                           : (b == kStatusRequest[0] ? 1 : 0);
        if (statusMatch_ == 3) {
          statusMatch_ = 0;
          ++statusRequests_;
          if (statusByte_ != 0) out.push_back({{statusByte_}, 0});
        }
        continue;
      }
      const bool ok = (framePos_ < 300 && (b & 0x80)) || (framePos_ == 300 && b == 0x04);
      if (!ok) {
        framePos_ = 0;
        if (b == 0x03) {
          frame_[0] = b;
          framePos_ = 1;
        }
        continue;
      }
      frame_[framePos_++] = b;
      if (framePos_ == 301) {
        framePos_ = 0;
        Packet packet;
        if (UnframePacket(frame_.data(), packet)) {
          complete.push_back(packet);
        } else {
          ++badFrames_;
        }
      }
    }
  }
  for (const Packet& packet : complete) {
    std::function<void(const Packet&)> onPacket;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(packet);
      onPacket = onPacket_;
    }
    if (onPacket) onPacket(packet);
    std::lock_guard<std::mutex> lock(mutex_);
    const Behaviour behaviour = NextBehaviour();
    bool isReply = false;
    std::vector<std::uint8_t> answer = AnswerLocked(packet, &isReply);
    for (Output& o : Shape(std::move(answer), isReply, true, behaviour)) out.push_back(std::move(o));
  }
  return out;
}

// ---- SimPrinterUdp

SimPrinterUdp::SimPrinterUdp() {
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ < 0) throw std::runtime_error("SimPrinterUdp: socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket_);
    throw std::runtime_error("SimPrinterUdp: bind failed");
  }
  socklen_t size = sizeof address;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    ::close(socket_);
    throw std::runtime_error("SimPrinterUdp: eventfd failed");
  }
  thread_ = std::thread([this] { Run(); });
}

SimPrinterUdp::~SimPrinterUdp() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
  thread_.join();
  ::close(wake_);
  ::close(socket_);
}

void SimPrinterUdp::Run() {
  DueQueue<Pending> pending;
  std::uint8_t buffer[4096];
  for (;;) {
    const int timeout = pending.TimeoutMs();
    pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) return;

    if (fds[0].revents & POLLIN) {
      for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(socket_, buffer, sizeof buffer, 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) break;
        if (n != 259) {
          ++oddDatagrams_;
          continue;
        }
        Packet packet;
        std::copy(buffer, buffer + 259, packet.begin());
        const std::int64_t now = NowMs();
        for (Output& o : core_.AnswerPacket(packet)) {
          pending.Add({now + o.delayMs, std::move(o.bytes), from.sin_addr.s_addr, from.sin_port});
        }
      }
    }

    // Send everything that is due, in due order.
    pending.SendDue([this](const Pending& item) {
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = item.toAddress;
      to.sin_port = item.toPort;
      ::sendto(socket_, item.bytes.data(), item.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      return true;
    });
  }
}

bool SendDatagramFrom(const char* sourceAddress, std::uint16_t toPort,
                      const std::vector<std::uint8_t>& bytes) {
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_in source{};
  source.sin_family = AF_INET;
  if (::inet_pton(AF_INET, sourceAddress, &source.sin_addr) != 1 ||
      (ntohl(source.sin_addr.s_addr) >> 24) != 127 ||
      ::bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
    ::close(s);
    return false;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(toPort);
  const ssize_t n = ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                             sizeof to);
  ::close(s);
  return n == static_cast<ssize_t>(bytes.size());
}

}  // namespace sim
