#pragma once
// Pure helpers of the main window: picture stretching for the logo page, the MAC text format of
// the Wi-Fi page, the cash drawer command, the secret-field rule of the settings file, the raw
// channel chosen on the channel page, and the flag that keeps an operation from running twice.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;

// A 1-bit picture of the source stretched by the two factors (each must be above 0; the new
// size rounds halves to the even neighbour), grey levels dithered; a null image otherwise.
QImage StretchToMono(const QImage& source, double xScale, double yScale);
// The same into a picture label, which sizes itself to the result. Nothing when a factor is not
// above 0.
void StretchToMono(const QImage& source, QLabel* target, double xScale, double yScale);

// Removes every "-" and puts one after every second character; at most 17 characters.
QString FormatMacText(const QString& text);
// The cash drawer kick ESC p m 24 24 for drawer 0 or 1.
std::vector<std::uint8_t> DrawerKickCommand(int drawer);

// An edit whose text is a key or a password (a password echo mode, the property "secret", or
// one of the Wi-Fi key, pass phrase and password fields): never stored in "Config.cfg".
bool IsSecretField(const QLineEdit* edit);
// The names of those fields (also keys an older version wrote to the settings file).
bool IsSecretName(const QString& name);

// The raw channel chosen on the channel page.
enum class TRawChannel { None, Tcp, Com, Usb, Bluetooth };
// CommRG: 0 TCP/IP, 1 RS232, 2 USB (rgbCommSetUSB 0 virtual COM, 1 printer class), 3 Bluetooth.
TRawChannel RawChannelOf(int commIndex, int usbIndex);
// TCP port of the raw channel: 9100, or TESSARO_RAW_PORT from the environment.
// (The serial port list reads the ttys under TESSARO_TTY_SYSFS, default /sys/class/tty, with
// device paths under platform::DevRoot().)
std::uint16_t RawTcpPort();

// Holds a "this runs" flag for the whole run of an operation. While one is held, a second one is
// not Entered() and its operation does nothing.
class TBusyScope {
 public:
  explicit TBusyScope(bool& busy) : busy_(busy), entered_(!busy) { busy = true; }
  ~TBusyScope() {
    if (entered_) busy_ = false;
  }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};
