#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

TEST(ProgramFolder, ExecutableFolderThenEnvironmentThenTestOverride) {
  ::unsetenv("TESSARO_PROGRAM_DIR");
  platform::SetProgramFolderForTest(QString());
  EXPECT_EQ(platform::ProgramFolder(), QCoreApplication::applicationDirPath() + "/");

  QTemporaryDir envDir;
  ASSERT_TRUE(envDir.isValid());
  ::setenv("TESSARO_PROGRAM_DIR", envDir.path().toLocal8Bit().constData(), 1);
  EXPECT_EQ(platform::ProgramFolder(), envDir.path() + "/");

  QTemporaryDir testDir;
  ASSERT_TRUE(testDir.isValid());
  platform::SetProgramFolderForTest(testDir.path() + "/");  // a given slash is not doubled
  EXPECT_EQ(platform::ProgramFolder(), testDir.path() + "/");

  platform::SetProgramFolderForTest(QString());
  EXPECT_EQ(platform::ProgramFolder(), envDir.path() + "/");
  ::unsetenv("TESSARO_PROGRAM_DIR");
  EXPECT_EQ(platform::ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
}

TEST(Clock, FixedValuesHoldUntilCleared) {
  using platform::Clock;
  const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 58));
  Clock::SetNowForTest(fixed);
  EXPECT_EQ(Clock::Now(), fixed);
  Clock::SetNowForTest(std::nullopt);
  EXPECT_LE(std::abs(Clock::Now().secsTo(QDateTime::currentDateTime())), 2);

  Clock::SetTickCountForTest(0xFFFFFFF0u);
  EXPECT_EQ(Clock::TickCount(), 0xFFFFFFF0u);
  Clock::SetTickCountForTest(0u);  // zero is a value like any other, not "unset"
  EXPECT_EQ(Clock::TickCount(), 0u);
  Clock::SetTickCountForTest(std::nullopt);
  const std::uint32_t a = Clock::TickCount();
  const std::uint32_t b = Clock::TickCount();
  EXPECT_LT(static_cast<std::uint32_t>(b - a), 1000u);  // runs forward (modulo wrap)
}

}  // namespace
