#pragma once
// A pseudo-terminal pair standing in for a serial device: the component under test opens
// DevicePath() (the /dev/pts/N end) as its port; the test talks through the other end.
// Both ends are in raw mode. The pair holds the device end open itself, so bytes the test writes
// before the component opens the port are kept and the test end never sees a hang-up while the
// component closes and reopens; CloseTestEnd() makes the device disappear (the device end then
// reads end-of-file and reports a hang-up).

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class PtyPair {
 public:
  PtyPair();  // fails the current test (ADD_FAILURE) when no pty can be had
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool Ok() const { return testFd_ >= 0; }
  const QString& DevicePath() const { return devicePath_; }
  int TestFd() const { return testFd_; }
  // The pair's own descriptor of the device end (shares the line settings the component set).
  int DeviceFd() const { return holdFd_; }

  // Writes every byte from the test end, sleeping in poll() while the pty is full.
  bool Write(const std::uint8_t* bytes, std::size_t size, int timeoutMs = 5000);
  bool Write(const std::vector<std::uint8_t>& bytes, int timeoutMs = 5000) {
    return Write(bytes.data(), bytes.size(), timeoutMs);
  }
  // Reads until exactly size bytes arrived or the time-out passed; returns what arrived.
  std::vector<std::uint8_t> Read(std::size_t size, int timeoutMs = 5000);
  // Reads what arrives within timeoutMs (for checking that nothing arrives).
  std::vector<std::uint8_t> ReadAvailable(int timeoutMs);

  // Closes the test end: the device is gone.
  void CloseTestEnd();
  // Closes the pair's own hold on the device end.
  void ReleaseDeviceEnd();

 private:
  int testFd_ = -1;
  int holdFd_ = -1;
  QString devicePath_;
};
