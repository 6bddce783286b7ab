#pragma once
// What the logo forms need of the main window: its framed link, set up by its one channel set-up
// and run by its one framed-operation runner with the progress dialog; the raw short-command
// sender of the chosen channel; its program folder and its connection texts. The main window
// implements this.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TVornMBusComm;

// The channel chosen on the channel page, as the raw senders take it (USB virtual COM is Com).
enum class TLogoChannel { None, Tcp, Com, Usb, Bluetooth };

// One run of the framed link, from the opening of the link to its closing. Whatever way the run
// ends (success, failure, an exception), destroying it closes the link and the progress dialog
// it showed.
class TLogoLinkRun {
 public:
  virtual ~TLogoLinkRun() = default;

  // The link, already set up from the channel page (mode, channel settings, device number).
  virtual TVornMBusComm& Link() = 0;
  // Opens the link; false when it cannot be opened (the reason has been shown).
  virtual bool Open() = 0;
  // Runs one call of the link; an error it raises counts as a failure.
  virtual bool Step(const std::function<bool()>& call) = 0;

  // The progress dialog: shown with a status, a new status, the total and current counts.
  virtual void ShowProgress(const QString& status) = 0;
  virtual void Status(const QString& text) = 0;
  virtual void Margin(int count) = 0;
  virtual void Progress(int number) = 0;
  // A failed step: the error status with its OK button, a wait until the user has closed the
  // dialog, then the link closes.
  virtual void Fail(const QString& text) = 0;
  // Success: the dialog and the link close.
  virtual void Finish() = 0;
};

// The main window's connection texts (its language's "连接...", "连接...失败!", ...).
struct TLinkTexts {
  QString connect, connectFail, disconnect, disconnectFail;
};

class TLogoHost {
 public:
  virtual ~TLogoHost() = default;

  // Starts a framed operation with the link set up from the channel page. Nothing when another
  // framed operation runs or the channel cannot be set up (the reason has been shown).
  virtual std::unique_ptr<TLogoLinkRun> BeginLinkRun() = 0;
  // The chosen channel, and its short-command sender (which reports "Ok!" or "Fail!").
  virtual TLogoChannel Channel() const = 0;
  virtual void SendShortCommand(const std::vector<std::uint8_t>& bytes) = 0;

  virtual QString ProgramFolder() const = 0;
  virtual TLinkTexts LinkTexts() const = 0;
};
