#pragma once
// Shared pieces of the framed link tests: a temporary program folder, a recording prompter, and
// a link set up against a simulated printer.

#include "link/VornMBus.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "tests/support/SimPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace linktest {

// Records every message box; answers OK. Never shows anything.
class RecordingPrompter : public platform::Prompter {
 public:
  struct Box {
    QString text;
    platform::MsgIcon icon;
  };
  std::vector<Box>* boxes;
  explicit RecordingPrompter(std::vector<Box>* sink) : boxes(sink) {}
  platform::MsgResult Message(const QString& text, const QString&, platform::MsgIcon icon,
                              platform::MsgButtons) override {
    boxes->push_back({text, icon});
    return platform::MsgResult::Ok;
  }
  std::optional<QString> OpenFile(const platform::FileDialogRequest&) override { return {}; }
  std::optional<QString> SaveFile(const platform::FileDialogRequest&) override { return {}; }
  std::optional<QString> Input(const QString&, const QString&, const QString&, bool) override {
    return {};
  }
  void Beep() override {}
};

// Program folder in a temporary directory, a fixed clock, and a recording prompter.
class LinkEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    platform::SetProgramFolderForTest(folder_.path());
    platform::Clock::SetNowForTest(QDateTime(QDate(2026, 12, 7), QTime(22, 10, 33)));
    previousPrompter_ = platform::InstallPrompter(std::make_unique<RecordingPrompter>(&boxes_));
  }
  void TearDown() override {
    platform::InstallPrompter(std::move(previousPrompter_));
    platform::Clock::SetNowForTest(std::nullopt);
    platform::SetProgramFolderForTest(QString());
  }
  QString LogFolder() const { return folder_.path() + "/LOG"; }

  QTemporaryDir folder_;
  std::vector<RecordingPrompter::Box> boxes_;
  std::unique_ptr<platform::Prompter> previousPrompter_;
};

// Number of "Retry:n" lines in a log, and whether they count 1, 2, ... in order.
inline std::vector<int> RetryNumbers(const QStringList& lines) {
  std::vector<int> numbers;
  for (const QString& line : lines) {
    if (line.startsWith("Retry:")) numbers.push_back(line.mid(6).toInt());
  }
  return numbers;
}

inline std::vector<int> Ascending(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

constexpr std::int32_t kLoopbackDevice = 0x7F000001;  // 127.0.0.1 as a device number

}  // namespace linktest
