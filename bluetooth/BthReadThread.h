#pragma once
// The reader thread of an open client: it sleeps on the link (a socket event, or a COM device
// with a wake-up), collects what arrives into a buffer under its lock, and tells the client's
// window by message 4031 (wparam 13 data, 14 the peer closed; lparam the session). The caller's
// reads take bytes out of the buffer. Stop wakes it wherever it sleeps, so closing never hangs.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "bluetooth/BthBase.h"
#include "platform/DescriptorWait.h"
#include "platform/MessageWindow.h"

// Codes the reader stores.
constexpr int kBthNoDataInTime = 1460;
constexpr int kBthConnectionAborted = 10053;
constexpr int kBthPeerClosed = 10054;
constexpr int kBthConnectionFailed = 10060;

constexpr std::intptr_t kBthNotifyData = 13;
constexpr std::intptr_t kBthNotifyClosed = 14;

class TBthClientReadThread : public TBthBaseThread {
 public:
  // What the thread reads from: a socket with its event (socket true), or a COM device.
  struct Link {
    bool socket = false;
    BTH_SOCKET s = BTH_INVALID_SOCKET;
    BTH_EVENT event = 0;
    int fd = -1;
    std::uint32_t readBuffer = 512;
    platform::MessageTarget client;
    std::intptr_t session = 0;
  };

  // Starts running.
  explicit TBthClientReadThread(const Link& link);
  // Stops it.
  ~TBthClientReadThread() override;

  // Ends the thread: raises the terminated flag, wakes it and waits for it.
  void Stop();

  // Takes bytes out of the buffer for a read of at most size bytes (see the client's Read). Waits
  // up to timeoutMs for the first bytes. 0, or the error code that ends the connection.
  int ReadData(std::vector<std::uint8_t>& data, std::uint32_t& size, bool wait, std::uint32_t timeoutMs);
  std::size_t Buffered() const;
  int ErrorCode() const;

 protected:
  void run() override { Execute(); }
  virtual void Execute();
  // Tells the client that bytes are there.
  virtual void NotifyData();

 private:
  void SocketStep();
  void ComStep();
  void Append(const std::uint8_t* bytes, std::size_t count);
  void Fail(int code, bool peerClosed);

  const Link link_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // the data event: bytes or an error, or terminated
  int error_ = 0;
  std::vector<std::uint8_t> buffer_;
  bool appended_ = false;
  std::atomic<bool> terminated_{false};
  platform::WakeEvent wake_;
};
