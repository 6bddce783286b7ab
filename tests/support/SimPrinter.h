#pragma once
// A simulated printer of the family, for tests and benchmarks.
//
// SimPrinterCore is the printer's answering logic, free of any transport: a bare packet in gives
// the answers out (the acknowledgement 0x02, the refusal 0x55, or a reply packet repeating the
// request's first three bytes), and seven-bit frames in give the same answers framed. It holds
// the parameter blocks written to it, the device information (model text at data offset 176),
// records every packet it received, and can be told to misbehave for the next packets: stay
// silent, refuse, answer late, answer with different first bytes, corrupt the answer, split it
// into pieces, or put noise before it.
//
// SimPrinterUdp puts a core on a UDP socket bound to 127.0.0.1 (a free port), answering each
// datagram to its sender from a thread of its own. Another transport (a pty carrying frames)
// only needs to feed bytes to SimPrinterCore::FeedFrameBytes and write out what it returns.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

using Packet = std::array<std::uint8_t, 259>;
using Block = std::array<std::uint8_t, 256>;

// How the printer treats one packet.
struct Behaviour {
  bool silent = false;           // no answer at all
  bool refuse = false;           // 0x55 instead of the normal answer
  bool ackInsteadOfReply = false;  // 0x02 where a reply packet is due
  bool wrongEcho = false;        // reply packet whose parameter byte differs from the request's
  bool corrupt = false;          // framed: a data bit flipped (bad sum); bare: a data byte changed
  int delayMs = 0;               // answer this much later
  std::size_t splitAt = 0;       // > 0: the answer goes out in two pieces, cut here
  int pieceGapMs = 0;            // pause between the two pieces
  std::vector<std::uint8_t> noise;  // bytes sent in the same piece before the answer
};

// One piece of output: bytes to send after delayMs (counted from the packet's arrival).
struct Output {
  std::vector<std::uint8_t> bytes;
  int delayMs = 0;
};

class SimPrinterCore {
 public:
  static constexpr std::size_t kModelOffset = 176;

  SimPrinterCore();

  // Device information returned for command 0x0E parameter 0x10 with data byte 0 = 0.
  void SetModel(const std::string& model);  // written at data offset 176, zero-padded
  void SetDeviceInfo(const Block& info);
  Block DeviceInfo() const;

  // Parameter and font blocks (written by commands 33 and 63, read back by 0x0E/0x10).
  bool HasBlock(std::uint16_t number) const;
  Block GetBlock(std::uint16_t number) const;  // 0xFF bytes when never written
  void SetBlock(std::uint16_t number, const Block& block);

  // Answer to the raw status request 10 04 01 on a framed line (0 = none).
  void SetStatusByte(std::uint8_t byte);
  // A raw command on a framed line (bytes outside frames, such as a model read) answered with
  // these bytes each time it arrives.
  void SetRawAnswer(std::vector<std::uint8_t> request, std::vector<std::uint8_t> answer);
  // Every byte that arrived on a framed line outside frames.
  std::vector<std::uint8_t> RawReceived() const;

  // Behaviour for the next packets, one per packet in order; the default applies afterwards.
  void QueueBehaviours(std::vector<Behaviour> behaviours);
  void SetDefaultBehaviour(const Behaviour& behaviour);

  // Called (on the transport's thread) after each packet was recorded and before it is answered.
  void SetOnPacket(std::function<void(const Packet&)> onPacket);

  std::vector<Packet> Received() const;
  std::size_t ReceivedCount() const;
  void ClearReceived();
  // Raw status requests seen on a framed line.
  std::size_t StatusRequests() const;
  // Frames whose sum did not check (not answered).
  std::size_t BadFrames() const;

  // Bare packet (UDP): the answers to send back.
  std::vector<Output> AnswerPacket(const Packet& packet);
  // Framed line: bytes as they arrive, in chunks of any size. Complete frames are decoded and
  // answered with framed replies; 10 04 01 is answered with the status byte.
  std::vector<Output> FeedFrameBytes(const std::uint8_t* bytes, std::size_t length);

  // The printer's normal answer to a packet, before any misbehaviour (for tests to compare).
  std::vector<std::uint8_t> NormalAnswer(const Packet& packet, bool* isReply = nullptr);

 private:
  Behaviour NextBehaviour();
  std::vector<std::uint8_t> AnswerLocked(const Packet& packet, bool* isReply);
  std::vector<Output> Shape(std::vector<std::uint8_t> answer, bool isReply, bool framed,
                            const Behaviour& behaviour);

  mutable std::mutex mutex_;
  Block deviceInfo_{};
  std::map<std::uint16_t, Block> blocks_;
  std::uint8_t statusByte_ = 0x02;
  std::deque<Behaviour> queued_;
  Behaviour default_;
  std::function<void(const Packet&)> onPacket_;
  std::vector<Packet> received_;
  std::size_t statusRequests_ = 0;
  std::size_t badFrames_ = 0;

  // Frame assembly of the framed line.
  std::array<std::uint8_t, 301> frame_{};
  std::size_t framePos_ = 0;
  std::size_t statusMatch_ = 0;
  std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> rawAnswers_;
  std::vector<std::uint8_t> rawReceived_;
};

// Encodes a packet as the 301-byte seven-bit frame with its sum.
std::vector<std::uint8_t> FramePacket(const Packet& packet);

class SimPrinterUdp {
 public:
  // Binds 127.0.0.1 on a free port and starts answering.
  SimPrinterUdp();
  ~SimPrinterUdp();
  SimPrinterUdp(const SimPrinterUdp&) = delete;
  SimPrinterUdp& operator=(const SimPrinterUdp&) = delete;

  SimPrinterCore& Core() { return core_; }
  std::uint16_t Port() const { return port_; }
  // Datagrams received of a length other than 259 bytes.
  std::size_t OddDatagrams() const { return oddDatagrams_.load(); }

 private:
  struct Pending {
    std::int64_t dueMs;
    std::vector<std::uint8_t> bytes;
    std::uint32_t toAddress;  // network byte order
    std::uint16_t toPort;     // network byte order
  };
  void Run();

  SimPrinterCore core_;
  int socket_ = -1;
  int wake_ = -1;  // eventfd that ends the thread
  std::uint16_t port_ = 0;
  std::atomic<std::size_t> oddDatagrams_{0};
  std::thread thread_;
};

// Sends one datagram to 127.0.0.1:toPort from a socket bound to sourceAddress (a 127.x.y.z
// address). Returns false when the socket could not be made or bound.
bool SendDatagramFrom(const char* sourceAddress, std::uint16_t toPort,
                      const std::vector<std::uint8_t>& bytes);

}  // namespace sim
