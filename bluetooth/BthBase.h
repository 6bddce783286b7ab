#pragma once
// The Bluetooth library's error class and the three base classes: the plain data base, the worker
// thread base, and the component base, which owns a hidden message window that delivers the
// library's posted messages (4024..4123) to the component's handler on the GUI thread.

#include <QObject>
#include <QString>
#include <QThread>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>

#include "bthstacks/BthStackAbi.h"
#include "link/BthClient.h"
#include "platform/MessageWindow.h"

// Every failure of the library is the client interface's error: a fixed English text, a stack's
// status text, or a system error with its code ("System Error.  Code: %d.\r\n%s").
using EBthError = EBthClientError;

// The text of a system error code: an errno value, or one of the socket layer's and the library's
// own codes (1460 no data in time, 100xx socket errors).
QString BthSystemErrorText(int code);
// "System Error.  Code: <code>.\r\n<text>"
EBthError BthSystemError(int code);

// The range of messages the library's threads post to its windows (WM_USER + 3000 .. + 3099).
constexpr unsigned kBthMessageFirst = 4024;
constexpr unsigned kBthMessageLast = 4123;
constexpr unsigned kBthDiscoveryNotify = 4024;
constexpr unsigned kBthIrDADiscoveryNotify = 4025;
constexpr unsigned kBthClientNotify = 4031;
constexpr unsigned kBthSearchComplete = 4032;
constexpr unsigned kBthToshibaSearchNotify = 4034;
constexpr unsigned kBthToshibaServiceNotify = 4035;
constexpr unsigned kBthToshibaRefreshNotify = 4036;
constexpr unsigned kBthToshibaConnectNotify = 4037;

// Where an exception that leaves a message handler goes (the application's exception handler).
// The default shows its text in an error box. Setting an empty handler restores the default.
using TBthExceptionHandler = std::function<void(const std::exception&)>;
void SetBthExceptionHandler(TBthExceptionHandler handler);
void BthHandleException(const std::exception& error);

class TBthBaseClass {
 public:
  virtual ~TBthBaseClass() = default;
};

class TBthBaseThread : public QThread {
 public:
  using QThread::QThread;
};

// The library's worker threads that free themselves (the searches) run through this, so that the
// library can wait for them before it unloads the stacks they call. Thread-safe.
class TBthWorkers {
 public:
  // Runs work on a new detached thread.
  static void Start(std::function<void()> work);
  // Sleeps until every worker started so far has ended.
  static void WaitAll();
  static int Running();
};

// A hidden message window with the library's dispatch rule: a message numbered 4024..4123 goes
// to HandleMessage; an exception it raises goes to BthHandleException and the message counts as
// handled. Other numbers are ignored.
class TBthMessageWindow {
 public:
  using Handler = std::function<void(platform::PostedMessage&)>;
  explicit TBthMessageWindow(Handler handler = {});
  TBthMessageWindow(const TBthMessageWindow&) = delete;
  TBthMessageWindow& operator=(const TBthMessageWindow&) = delete;

  platform::MessageTarget Target() const { return window_.Target(); }
  // A target a stack module can post to from any of its threads; valid while this window lives.
  const BthNotifyTarget* Notify() const { return &notify_; }
  void DeliverPending() { window_.DeliverPending(); }

 private:
  static int32_t PostFromStack(void* context, uint32_t message, intptr_t wparam, intptr_t lparam);

  Handler handler_;
  platform::MessageWindow window_;
  platform::MessageTarget target_;
  BthNotifyTarget notify_{};
};

// The base of the library's components. Owned like any QObject (the parent frees it).
class TBthBaseComponent : public QObject {
 public:
  explicit TBthBaseComponent(QObject* owner = nullptr);
  ~TBthBaseComponent() override;

  platform::MessageTarget WindowTarget() const { return window_.Target(); }
  const BthNotifyTarget* WindowNotify() const { return window_.Notify(); }

 protected:
  // Runs on the GUI thread for each message of the library's range posted to this component.
  virtual void HandleMessage(platform::PostedMessage& message) {}

 private:
  TBthMessageWindow window_;
};
