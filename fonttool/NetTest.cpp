#include "fonttool/NetTest.h"

#include "fonttool/FontTexts.h"

namespace {

constexpr int kFrameSize = 512;

char Bcd(int value) { return static_cast<char>(((value / 10 % 10) << 4) | (value % 10)); }

}  // namespace

int NetTestBaudCode(int baudRate) {
  switch (baudRate) {
    case 19200: return 1;
    case 38400: return 2;
    case 57600: return 3;
    case 115200: return 4;
    default: return 0;
  }
}

QByteArray NetTestConnectFrame(std::uint32_t serialNumber, const QDateTime& now, int baudRate) {
  QByteArray frame(kFrameSize, '\0');
  frame[0] = 0x0E;
  frame[3] = 1;
  std::uint32_t sn = serialNumber;
  for (int i = 5; i <= 8; ++i, sn /= 100) frame[i] = Bcd(static_cast<int>(sn % 100));
  const QDate date = now.date();
  const QTime time = now.time();
  const int parts[] = {date.year() % 100, date.month(), date.day(), time.hour(), time.minute(), time.second()};
  for (int i = 0; i < 6; ++i) frame[9 + i] = Bcd(parts[i]);
  frame[15] = static_cast<char>(NetTestBaudCode(baudRate));
  return frame;
}

QByteArray NetTestDisconnectFrame() {
  QByteArray frame(kFrameSize, '\0');
  frame[0] = 0x0E;
  frame[4] = 2;
  return frame;
}

bool RunNetTest(TNetTestLink& link, const TNetTestSettings& settings, const bool& cancel,
                const std::function<void(const QString&)>& log,
                const std::function<QDateTime()>& now) {
  if (!link.Open()) return false;
  auto connect = [&] {
    log(FontTexts::NetConnecting);
    if (link.Send(NetTestConnectFrame(settings.SerialNumber, now(), settings.Rate))) return true;
    if (settings.Type == 0 && !cancel) {
      link.SetBaudRate(9600);
      if (link.Send(NetTestConnectFrame(settings.SerialNumber, now(), 9600))) return true;
    }
    log(FontTexts::NetConnectFail);
    return false;
  };
  bool ok = connect();
  if (ok) {
    log(FontTexts::NetConnected);
    log(FontTexts::NetDisconnecting);
    ok = link.Send(NetTestDisconnectFrame());
    if (ok)
      log(FontTexts::NetDisconnected);
    else if (!cancel)
      log(FontTexts::NetDisconnectFail);
  }
  link.Close();
  return ok;
}
