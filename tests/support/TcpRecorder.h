#pragma once
// A TCP listener on 127.0.0.1 (a free port) that accepts connections and records every byte it
// receives, for tests of the raw channels. It runs on its own thread and sleeps in poll().

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TcpRecorder {
 public:
  TcpRecorder();  // fails the current test (ADD_FAILURE) when it cannot listen
  ~TcpRecorder();
  TcpRecorder(const TcpRecorder&) = delete;
  TcpRecorder& operator=(const TcpRecorder&) = delete;

  std::uint16_t Port() const { return port_; }
  // Waits (on a condition variable) until at least size bytes have arrived or the time-out
  // passed; returns everything received so far.
  std::vector<std::uint8_t> WaitFor(std::size_t size, int timeoutMs = 5000);
  std::vector<std::uint8_t> Received() const;
  int Connections() const;

  // Makes the listener answer: after each read it is called (on the listener's thread) with all
  // that connection has received so far, and what it returns is written back on it.
  using Responder = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& received)>;
  void SetResponder(Responder responder);

 private:
  void Run();

  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::uint8_t> received_;  // guarded by mutex_
  int connections_ = 0;                 // guarded by mutex_
  Responder responder_;                 // guarded by mutex_
};
