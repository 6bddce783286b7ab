#pragma once
// The one way the main window runs a framed-link operation (F2, the probe, F5, F7, the upload,
// and those still to come): one operation at a time, the channel set up from the channel page,
// the link opened (a Bluetooth client that is not connected refused), its steps with their
// errors kept, the progress dialog's status and failure pattern, and the link closed whatever
// way the run ends.

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>

#include "app/MainHelpers.h"

class TVornMBusComm;

// The text of an error an operation shows.
QString ErrorText(const std::exception& error);

// Holds the window's "a framed operation runs" flag for a whole operation. While one is held, a
// second one is not Entered() and its operation does nothing.
using TFramedOperation = TBusyScope;

// The channel page as the operations read it.
struct TChannelValues {
  int comm = -1;         // CommRG: 0 TCP/IP, 1 RS232, 2 USB, 3 Bluetooth
  int usb = 0;           // rgbCommSetUSB: 0 USB virtual COM, 1 USB printer class
  QString address;       // IPAddrEd
  QString port;          // IPPortEd
  QString portName;      // PortCB
  int baudIndex = -1;    // BaudRateCB
  QString baudText;
  int controlThread = 0; // ControlThreadCbx
  QString id;            // IdEd
  bool UsbPrinter() const { return comm == 2 && usb == 1; }
};

// Sets the framed link's mode, channel properties and device number from the channel page;
// false when no channel is chosen. Raises EInvalidDeviceNumber for an address the TCP/IP channel
// cannot take as a device number.
bool SetUpFramedLink(TVornMBusComm& link, const TChannelValues& channel);

// The first 256 bytes of the link's data area (a reply's block).
std::array<std::uint8_t, 256> DataAreaBlock(const TVornMBusComm& link);
// The request for one parameter block: its number in byte 0, bytes 1..2 zero, the rest 0xFF.
void SetBlockRequest(TVornMBusComm& link, std::uint8_t blockNumber);

// What every framed operation gets from the window.
struct TFramedContext {
  TVornMBusComm& link;
  // The window's "a framed operation runs" flag.
  bool& busy;
  // Sets the link up from the channel page; false when it cannot (the reason has been shown).
  std::function<bool()> channelSetup;
};

// One run of the link: its steps shown in the progress dialog and, whatever way the run ends,
// the link closed and the dialog this run showed closed (unless it was left to the user).
class TFramedRun {
 public:
  explicit TFramedRun(TVornMBusComm& link) : link_(link) {}
  ~TFramedRun();
  TFramedRun(const TFramedRun&) = delete;
  TFramedRun& operator=(const TFramedRun&) = delete;

  TVornMBusComm& Link() { return link_; }

  // Opens the link. A failure ends the run with the reason shown (the serial link shows its own).
  bool Open();
  void CloseLink();
  // The link stays open when the run ends.
  void KeepOpen() { open_ = false; }

  // Runs one call of the link; an error it raises counts as a failure whose reason the failure
  // status then shows.
  bool Step(const std::function<bool()>& call);

  void ShowProgress(const QString& status);
  void Status(const QString& text);
  void Margin(int count);
  void Progress(int number);

  // A failure before the progress dialog shows: a message box, then the link closes.
  void FailQuietly(const QString& text);
  // The error status of a failed step; waits until the user closed the dialog, then closes the
  // link. Without the dialog shown, a message box.
  void Fail(const QString& text);
  // A result with the dialog's OK button, left to the user (the dialog shown first when it is
  // not): a failure in the error colour, a success in the normal one.
  void Report(const QString& text, bool success = false);
  // Success: the dialog and the link close.
  void Finish();

  // The steps that open and end most transfers: the handshake with the device number, whose
  // failure shows "连接...失败!"; status "断开..." and the goodbye, whose success finishes the run
  // and whose failure shows "断开...失败!".
  bool ConnectStep(std::int32_t device);
  bool GoodbyeStep(std::int32_t device);

  // True once the user has closed the dialog (Cancel or OK) or the window is closing.
  static bool Cancelled();

 private:
  QString WithReason(const QString& text) const;

  TVornMBusComm& link_;
  bool open_ = false;
  bool progressShown_ = false;
  bool leftToUser_ = false;
  QString reason_;
};

// The packet count in the progress dialog, drawn no more often than a screen shows it: a fast
// link sends thousands of packets a second, and drawing the label for each costs more than
// sending it.
class TPacketCountShown {
 public:
  // Shows number at once when it is the last one or the last showing is old enough; otherwise
  // keeps it for the next showing or Flush.
  void Show(int number, int total) {
    pending_ = number;
    if (number < total && shown_.isValid() && shown_.elapsed() < kFrameMs) return;
    Flush();
  }
  // Shows the number kept back, if any (before a failure, so the dialog shows where it stopped).
  void Flush();

 private:
  static constexpr qint64 kFrameMs = 15;
  QElapsedTimer shown_;
  int pending_ = -1;
};
