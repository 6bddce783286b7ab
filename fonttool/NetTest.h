#pragma once
// The font editor's network test: a connect frame, then a disconnect frame, over a test link. The
// editor's link has no transport (its open step reports failure), so the test ends there; the
// frames and the sequence are kept as the editor defines them.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

// 512 bytes: byte 0 = 0x0E, byte 3 = 1, bytes 5..8 the device number as packed BCD (lowest pair
// of decimal digits first), bytes 9..14 year (two digits), month, day, hour, minute, second as
// packed BCD, byte 15 the baud code.
QByteArray NetTestConnectFrame(std::uint32_t serialNumber, const QDateTime& now, int baudRate);
// 512 bytes: byte 0 = 0x0E, byte 4 = 2.
QByteArray NetTestDisconnectFrame();
// 9600 -> 0, 19200 -> 1, 38400 -> 2, 57600 -> 3, 115200 -> 4; any other rate 0.
int NetTestBaudCode(int baudRate);

// The test link: every step is empty and opening reports failure.
class TNetTestLink {
 public:
  virtual ~TNetTestLink() = default;
  virtual bool Open() { return false; }
  virtual bool Send(const QByteArray& frame) { return false; }
  virtual void SetBaudRate(int rate) {}
  virtual void Close() {}
};

struct TNetTestSettings {
  std::uint32_t SerialNumber = 77343338;
  int Rate = 9600;
  int Type = 0;
};

// Runs the test over the link: open; connect (a second try at 9600 baud with link type 0, unless
// cancelled); disconnect; close. Log lines go to log (the editor's sink drops them). Returns true
// when both frames went through ("测试正确" is then shown by the caller).
bool RunNetTest(TNetTestLink& link, const TNetTestSettings& settings, const bool& cancel,
                const std::function<void(const QString&)>& log,
                const std::function<QDateTime()>& now = &QDateTime::currentDateTime);
