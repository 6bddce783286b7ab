#include "link/CommLog.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

namespace {

// Points the program folder and the clock at test values for one test.
class CommLogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    platform::SetProgramFolderForTest(dir_.path());
    platform::Clock::SetNowForTest(QDateTime(QDate(2026, 12, 7), QTime(22, 10, 33)));
  }
  void TearDown() override {
    platform::Clock::SetNowForTest(std::nullopt);
    platform::SetProgramFolderForTest(QString());
  }
  QString LogFolder() const { return dir_.path() + "/LOG"; }
  static QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST(CommLog, FrameOf302BytesGivesNineteenByteLines) {
  std::vector<std::uint8_t> frame(302);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i);
  TCommLog log;
  log.AddSent(frame.data(), frame.size());
  const QStringList& lines = log.Lines();
  ASSERT_EQ(lines.size(), 1 + 18 + 1 + 1);
  EXPECT_EQ(lines[0], ">>>>>>Send data<<<<<<<<");
  EXPECT_EQ(lines[1], "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
  EXPECT_EQ(lines[16], "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF ");
  for (int i = 1; i <= 18; ++i) EXPECT_EQ(lines[i].size(), 48) << i;
  EXPECT_EQ(lines[19], "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D ");
  EXPECT_EQ(lines[20], "");
}

TEST(CommLog, OneByteAnswerAndEmptyBlockAndRetry) {
  TCommLog log;
  const std::uint8_t ack = 0x02;
  log.AddReceived(&ack, 1);
  log.AddRetry(3);
  log.AddSent(nullptr, 0);
  EXPECT_EQ(log.Lines(), (QStringList{">>>>>>Receive data<<<<<<<<", "02 ", "", "", "Retry:3",
                                      ">>>>>>Send data<<<<<<<<", ""}));
}

TEST(CommLog, SecretBytesKeepTheLayout) {
  std::vector<std::uint8_t> bytes(20, 0xAB);
  std::vector<bool> secret(20, false);
  secret[0] = secret[15] = secret[16] = true;
  const QStringList lines = TCommLog::FormatByteLines(bytes.data(), bytes.size(), secret);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "** AB AB AB AB AB AB AB AB AB AB AB AB AB AB ** ");
  EXPECT_EQ(lines[1], "** AB AB AB ");
}

TEST_F(CommLogFiles, SaveWritesCrLfLinesNamedByTheClockAndClears) {
  TCommLog log;
  const std::uint8_t ack = 0x02;
  log.AddReceived(&ack, 1);
  const QString path = log.Save();
  EXPECT_EQ(QFileInfo(path).absoluteFilePath(),
            QFileInfo(LogFolder() + "/2026-12-07@22-10-33.LOG").absoluteFilePath());
  EXPECT_EQ(ReadAll(path), QByteArray(">>>>>>Receive data<<<<<<<<\r\n02 \r\n\r\n"));
  EXPECT_TRUE(log.IsEmpty());
}

TEST_F(CommLogFiles, SecondSaveInTheSameSecondKeepsTheFirstFile) {
  TCommLog log;
  log.AddRetry(1);
  const QString first = log.Save();
  log.AddRetry(2);
  const QString second = log.Save();
  log.AddRetry(3);
  const QString third = log.Save();
  EXPECT_NE(first, second);
  EXPECT_TRUE(second.endsWith("/2026-12-07@22-10-33_2.LOG")) << second.toStdString();
  EXPECT_TRUE(third.endsWith("/2026-12-07@22-10-33_3.LOG")) << third.toStdString();
  EXPECT_EQ(ReadAll(first), QByteArray("\r\nRetry:1\r\n"));
  EXPECT_EQ(ReadAll(second), QByteArray("\r\nRetry:2\r\n"));
  EXPECT_EQ(ReadAll(third), QByteArray("\r\nRetry:3\r\n"));
  EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files).size(), 3);
}

TEST_F(CommLogFiles, UnwritableFolderRaisesAndKeepsTheLines) {
  // A file where the LOG folder should be: the folder cannot be made and the log not written.
  {
    QFile blocker(LogFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  TCommLog log;
  log.AddRetry(1);
  EXPECT_THROW(log.Save(), EFCreateError);
  EXPECT_EQ(log.Lines().size(), 2);
}

}  // namespace
