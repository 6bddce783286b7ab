#pragma once
// Scenarios of the simulated stacks shared by the discovery, client and wizard tests: one radio
// and a printer with its services on the stack of choice, a fake tty tree for the COM ports,
// and a watchdog for loops that must not hang.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "bluetooth/BthAPI.h"
#include "bluetooth/BthStackSearch.h"
#include "tests/support/BthSimFolder.h"

constexpr std::uint64_t kSimPrinter = 0x0011223344AA;
constexpr const char* kSimPrinterText = "(00:11:22:33:44:AA)";

inline bthsim::SimService SimService(std::uint16_t shortClass, const char* name, std::uint8_t channel) {
  return {TBthAPI::ShortToClass(shortClass), name, channel, "", {}};
}

// A radio and one printer (class of device: imaging, printer) offering the services given.
inline bthsim::SimStack PrinterStack(const char* radioName, std::vector<bthsim::SimService> services,
                                     bool paired = true) {
  bthsim::SimStack stack;
  stack.radios.push_back({0x00A1A2A3A4A5, radioName, 0x00010C, 10, 0x1234});
  bthsim::SimDevice printer{kSimPrinter, "Printer", 0x040680, paired, false, paired, std::move(services)};
  stack.devices.push_back(printer);
  return stack;
}

inline std::vector<bthsim::SimService> SerialPortOnly(std::uint8_t channel = 3) {
  return {SimService(0x1101, "Serial Port", channel)};
}

// The socket layer and the modules of one stack (a stack loaded without radios fails a search
// of every radio).
inline std::map<QString, QString> SlotsFor(std::uint8_t stack) {
  std::map<QString, QString> modules = {{"bthsock.so", "bthsock.so"}};
  switch (stack) {
    case kBthStackBlueSoleil: modules["btfunc.so"] = "btfunc.so"; break;
    case kBthStackWidComm:
      modules["wbtapi.so"] = "wbtapi.so";
      modules["bthwdthunk.so"] = "bthwdthunk.so";
      break;
    case kBthStackToshiba: modules["tosbtapi.so"] = "tosbtapi.so"; break;
    default: modules["bthprops.so"] = "bthprops.so"; break;
  }
  return modules;
}

// The stack's slot in a scenario, by stack number.
inline bthsim::SimStack& StackOf(bthsim::Scenario& scenario, std::uint8_t stack) {
  switch (stack) {
    case kBthStackBlueSoleil: return scenario.blueSoleil;
    case kBthStackWidComm: return scenario.widComm;
    case kBthStackToshiba: return scenario.toshiba;
    default: return scenario.microsoft;
  }
}

// A fake tty tree of sysfs with its device folder, in which the COM port list reads.
class FakeComPorts {
 public:
  FakeComPorts() {
    EXPECT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("sys"));
    QDir(dir_.path()).mkpath(QStringLiteral("dev"));
    BthSetCOMPortRootsForTest(Sys(), Dev());
  }
  ~FakeComPorts() { BthSetCOMPortRootsForTest(QString(), QString()); }
  QString Sys() const { return dir_.path() + QStringLiteral("/sys"); }
  QString Dev() const { return dir_.path() + QStringLiteral("/dev"); }
  // A tty; with a target, its device node is a link to it (a pty's device end).
  void Add(const QString& name, bool withDevice, const QString& target = QString()) {
    QDir(Sys()).mkpath(withDevice ? name + QStringLiteral("/device") : name);
    if (!target.isEmpty()) QFile::link(target, Dev() + QLatin1Char('/') + name);
  }

 private:
  QTemporaryDir dir_;
};

// Fails and aborts the test program when the scope is not left within the time given.
class Watchdog {
 public:
  explicit Watchdog(int seconds) : thread_([this, seconds] {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
      std::fprintf(stderr, "watchdog: still running after %d s\n", seconds);
      std::abort();
    }
  }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};
