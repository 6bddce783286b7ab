#pragma once
// A scripted stand-in for the Bluetooth serial-port-profile client. Bytes "arrive" on a schedule
// (GUI-thread timers, so a pump wait sees them), a reply can be queued for the next write or made
// by a responder from what was written, and every write is recorded. Read behaves like the real
// client's: the no-wait form hands over what has arrived, up to the size asked for, blocks up to
// ReadTimeOut() for the first bytes, and on a time-out closes the client and raises error 10053.

#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "link/BthClient.h"

class FakeBthClient : public BthSerialClient {
 public:
  struct Chunk {
    std::vector<std::uint8_t> bytes;
    int delayMs = 0;  // after the write (first chunk) or after the previous chunk
  };
  using Responder = std::function<std::vector<Chunk>(const std::vector<std::uint8_t>& written)>;

  FakeBthClient();
  ~FakeBthClient() override;

  bool Active() const override { return active_; }
  void Open() override;
  void Close() override;
  // Runs selectDevice when set (a test's wizard), else opens as a wizard's Finish does.
  void ShowSelectDevice() override;
  std::uint32_t WriteBuffer() const override { return writeBuffer_; }
  void SetWriteBuffer(std::uint32_t size) override;
  std::uint32_t ReadBuffer() const override { return readBuffer_; }
  void SetReadBuffer(std::uint32_t size) override;
  std::uint32_t ReadTimeOut() const override { return readTimeOut_; }
  void SetReadTimeOut(std::uint32_t ms) override;
  void Write(const std::vector<std::uint8_t>& data) override;
  void Read(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait = false) override;
  std::size_t Available() const override;

  // Script.
  void QueueReply(std::vector<Chunk> chunks);  // the answer to the next write without one
  void Arrive(std::vector<Chunk> chunks);      // bytes that come now, unasked
  Responder responder;                         // asked for writes without a queued reply
  std::optional<EBthClientError> openError;    // the next Open raises this (once)
  std::function<void()> OnDisconnect;          // after every close of an open client
  std::function<void()> selectDevice;          // what ShowSelectDevice does

  // Record.
  struct WriteRecord {
    std::vector<std::uint8_t> bytes;
    std::uint32_t writeBufferSetting;  // WriteBuffer() at the time of the write
  };
  const std::vector<WriteRecord>& Writes() const { return writes_; }
  int OpenCount() const { return openCount_; }
  int CloseCount() const { return closeCount_; }
  int ReadCount() const { return readCount_; }
  std::size_t Scheduled() const { return schedule_.size(); }

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Pending {
    TimePoint due;
    std::vector<std::uint8_t> bytes;
  };
  void Schedule(const std::vector<Chunk>& chunks);
  void MoveDue();   // arrived chunks into the buffer
  void ArmTimer();
  [[noreturn]] void TimedOut();
  void CheckActive() const;

  bool active_ = false;
  std::uint32_t writeBuffer_ = 512;
  std::uint32_t readBuffer_ = 512;
  std::uint32_t readTimeOut_ = 30000;
  std::deque<std::vector<Chunk>> queued_;
  std::deque<Pending> schedule_;  // in due order
  std::vector<std::uint8_t> buffer_;
  std::vector<WriteRecord> writes_;
  int openCount_ = 0;
  int closeCount_ = 0;
  int readCount_ = 0;
  QTimer timer_;
};
