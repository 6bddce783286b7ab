#pragma once
// A stand-in for the main window as the logo forms see it: a real framed link against the
// simulated printer, a run that records what the progress dialog would show, and a short-command
// sender that records the bytes.

#include "fonttool/LogoHost.h"
#include "link/VornMBus.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace logotest {

// What the runs of a host showed.
struct RunLog {
  QStringList statuses;  // ShowProgress and Status, in order
  QStringList failures;
  std::vector<int> margins;
  std::vector<int> progress;
  int finished = 0;
  int closedActive = 0;  // runs that ended with the link still active (must stay 0)
};

class RecordingRun : public TLogoLinkRun {
 public:
  RecordingRun(TVornMBusComm& link, RunLog& log) : link_(link), log_(log) {}
  ~RecordingRun() override {
    Close();
    if (link_.isActive()) ++log_.closedActive;
  }
  TVornMBusComm& Link() override { return link_; }
  bool Open() override {
    try {
      link_.SetActive(true);
    } catch (const std::exception& error) {
      log_.failures << QString::fromUtf8(error.what());
      return false;
    }
    return true;
  }
  bool Step(const std::function<bool()>& call) override {
    try {
      return call();
    } catch (const std::exception& error) {
      return false;
    }
  }
  void ShowProgress(const QString& status) override { log_.statuses << status; }
  void Status(const QString& text) override { log_.statuses << text; }
  void Margin(int count) override { log_.margins.push_back(count); }
  void Progress(int number) override { log_.progress.push_back(number); }
  void Fail(const QString& text) override {
    log_.failures << text;
    Close();
  }
  void Finish() override {
    ++log_.finished;
    Close();
  }

 private:
  void Close() {
    if (link_.isActive()) link_.SetActive(false);
  }
  TVornMBusComm& link_;
  RunLog& log_;
};

class TestHost : public TLogoHost {
 public:
  TestHost(TVornMBusComm* link, QString folder) : link_(link), folder_(std::move(folder)) {}
  void SetLink(TVornMBusComm* link) { link_ = link; }

  std::unique_ptr<TLogoLinkRun> BeginLinkRun() override {
    ++runs;
    if (refuseRuns) return nullptr;
    return std::make_unique<RecordingRun>(*link_, log);
  }
  TLogoChannel Channel() const override { return channel; }
  void SendShortCommand(const std::vector<std::uint8_t>& bytes) override { sent.push_back(bytes); }
  QString ProgramFolder() const override { return folder_; }
  TLinkTexts LinkTexts() const override {
    return {QStringLiteral("连接..."), QStringLiteral("连接...失败!"), QStringLiteral("断开..."),
            QStringLiteral("断开...失败!")};
  }

  TLogoChannel channel = TLogoChannel::Tcp;
  bool refuseRuns = false;
  int runs = 0;
  RunLog log;
  std::vector<std::vector<std::uint8_t>> sent;

 private:
  TVornMBusComm* link_;
  QString folder_;
};

}  // namespace logotest
