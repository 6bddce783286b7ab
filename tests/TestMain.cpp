// Common main of every test executable: the program's application object on the offscreen
// platform, so that widgets, timers, the event loop and its handler of escaped exceptions are
// available to every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/Application.h"
#include "platform/Prompts.h"

namespace {

// Until a test scripts the answers (or installs the Qt dialogs), every box or dialog the program
// shows fails the running test with its text and is answered as closed, instead of waiting for a
// click that never comes. So an exception that left a handler shows in the test that caused it.
class UnexpectedPrompter : public platform::Prompter {
 public:
  platform::MsgResult Message(const QString& text, const QString& caption, platform::MsgIcon,
                              platform::MsgButtons buttons) override {
    ADD_FAILURE() << "unexpected message box [" << caption.toStdString() << "]: " << text.toStdString();
    switch (buttons) {
      case platform::MsgButtons::YesNo:
      case platform::MsgButtons::YesNoCancel: return platform::MsgResult::Yes;
      case platform::MsgButtons::RetryCancel: return platform::MsgResult::Cancel;
      default: return platform::MsgResult::Ok;
    }
  }
  std::optional<QString> OpenFile(const platform::FileDialogRequest& request) override {
    ADD_FAILURE() << "unexpected open dialog: " << request.title.toStdString();
    return std::nullopt;
  }
  std::optional<QString> SaveFile(const platform::FileDialogRequest& request) override {
    ADD_FAILURE() << "unexpected save dialog: " << request.title.toStdString();
    return std::nullopt;
  }
  std::optional<QString> Input(const QString& caption, const QString& prompt, const QString&, bool) override {
    ADD_FAILURE() << "unexpected input query [" << caption.toStdString() << "]: " << prompt.toStdString();
    return std::nullopt;
  }
  void Beep() override {}
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers read these at start-up, so every run of a test executable (by ctest or by hand)
// has the same options: leaks fail the run, undefined behaviour stops it, and what the system's
// own libraries keep until exit (font configuration, graphics, D-Bus) is not reported as ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libglib\n"
         "leak:libdbus\n"
         "leak:libEGL\n"
         "leak:libGL\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libfreetype\n";
}
#endif

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TESSARO_LOOPBACK_ONLY", "1", 1);
  // No test reaches a real USB printer: unless a test points them at a fake tree, the printer
  // roots name a folder that does not exist.
  ::setenv("TESSARO_USB_SYSFS", "/nonexistent/tessaro-test/usbmisc", 1);
  ::setenv("TESSARO_DEV_ROOT", "/nonexistent/tessaro-test/dev", 1);
  // Nor the system's Bluetooth service: a test that wants one starts a mock on a bus of its own.
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tessaro-test/system_bus", 1);
  ::testing::InitGoogleTest(&argc, argv);
  platform::Application application(argc, argv);
  platform::InstallPrompter(std::make_unique<UnexpectedPrompter>());
  const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
  // The leak check runs here, while every thread still runs or waits, rather than at exit: there
  // Qt's D-Bus thread is still ending after its QThread object was destroyed, and LeakSanitizer
  // then either reports what only that thread still points to (its thread data) as leaked or
  // crashes scanning it ("Tracer caught signal 11"). A leak found here fails the run as at exit.
  __lsan_do_leak_check();
#endif
  return result;
}
