#pragma once
// Shared pieces of the framed link tests: a temporary program folder, a fixed clock and a
// scripted prompter for every test, and helpers to read the log.

#include "link/VornMBus.h"
#include "platform/Clock.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SimPrinter.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace linktest {

class LinkEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Ok());
    platform::Clock::SetNowForTest(QDateTime(QDate(2026, 12, 7), QTime(22, 10, 33)));
  }
  void TearDown() override { platform::Clock::SetNowForTest(std::nullopt); }
  QString LogFolder() const { return folder_.FilePath("LOG"); }

  TempProgramFolder folder_;
  ScopedScriptedPrompter prompts_;
};

// The numbers of the "Retry:n" lines of a log, in order.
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
