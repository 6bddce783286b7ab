// The send memo as bytes, the log lines of the raw channel, its pauses and the model lines.
#include <gtest/gtest.h>

#include "app/RawChannel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct MemoCase {
  const char* name;
  const char* text;  // UTF-8, as typed into the memo
  bool hex;
  int codePage;
  Bytes expected;
};

class MemoToBytesTest : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoToBytesTest, GivesTheBytesOfEveryLine) {
  const MemoCase& c = GetParam();
  EXPECT_EQ(MemoToBytes(MemoLines(QString::fromUtf8(c.text)), c.hex, c.codePage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemoToBytesTest,
    ::testing::Values(
        MemoCase{"two_tokens", "1B 40", true, 936, {0x1B, 0x40}},
        MemoCase{"lower_case_and_doubled_blanks", "  1b   40 ", true, 936, {0x1B, 0x40}},
        MemoCase{"tabs_separate_too", "1b\t40", true, 936, {0x1B, 0x40}},
        MemoCase{"not_hex_gives_zero", "1B zz 0x41 40", true, 936, {0x1B, 0x00, 0x00, 0x40}},
        MemoCase{"long_token_keeps_low_byte", "100 1234 FFFFFFFFFF1A", true, 936, {0x00, 0x34, 0x1A}},
        MemoCase{"empty_line_is_one_zero", "1B\n\n40", true, 936, {0x1B, 0x00, 0x40}},
        MemoCase{"blank_line_is_one_zero", "   ", true, 936, {0x00}},
        MemoCase{"trailing_break_adds_nothing", "1B 40\n", true, 936, {0x1B, 0x40}},
        MemoCase{"trailing_crlf_adds_nothing", "1B 40\r\n0A\r\n", true, 936, {0x1B, 0x40, 0x0A}},
        MemoCase{"empty_memo_sends_nothing", "", true, 936, {}},
        MemoCase{"text_line", "AB", false, 936, {0x41, 0x42, 0x0D, 0x0A}},
        MemoCase{"text_lines_each_end_in_crlf", "A\r\nB\n", false, 936,
                 {0x41, 0x0D, 0x0A, 0x42, 0x0D, 0x0A}},
        MemoCase{"text_empty_line_is_crlf", "A\n\nB", false, 936,
                 {0x41, 0x0D, 0x0A, 0x0D, 0x0A, 0x42, 0x0D, 0x0A}},
        MemoCase{"text_in_gbk", "打印A", false, 936, {0xB4, 0xF2, 0xD3, 0xA1, 0x41, 0x0D, 0x0A}},
        MemoCase{"text_in_big5", "打印", false, 950, {0xA5, 0xB4, 0xA6, 0x4C, 0x0D, 0x0A}},
        MemoCase{"text_hex_digits_stay_text", "1B 40", false, 1252,
                 {0x31, 0x42, 0x20, 0x34, 0x30, 0x0D, 0x0A}}),
    [](const ::testing::TestParamInfo<MemoCase>& info) { return std::string(info.param.name); });

TEST(MemoLinesTest, SplitsLikeAListControl) {
  EXPECT_EQ(MemoLines(QString()), QStringList());
  EXPECT_EQ(MemoLines(QStringLiteral("a")), QStringList({"a"}));
  EXPECT_EQ(MemoLines(QStringLiteral("a\r\nb\rc\nd")), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(MemoLines(QStringLiteral("\n")), QStringList({""}));
  EXPECT_EQ(MemoLines(QStringLiteral("a\n\n")), QStringList({"a", ""}));
}

TEST(RawLogLinesTest, CountWithFourDigitsAndUpperCaseBytes) {
  const Bytes bytes = {0x1B, 0x70, 0x00, 0xAB, 0xff};
  EXPECT_EQ(RawSendLine(bytes.data(), bytes.size()), QStringLiteral("Send(Len=0005):1B 70 00 AB FF "));
  EXPECT_EQ(RawRecvLine(bytes.data(), 1), QStringLiteral("Recv(Len=0001):1B "));
  EXPECT_EQ(SerialRecvLine(bytes.data(), bytes.size()), QStringLiteral("Recv(Len=5):1B 70 00 AB FF "));
  const Bytes many(12345, 0x0C);
  const QString line = RawSendLine(many.data(), many.size());
  EXPECT_TRUE(line.startsWith(QStringLiteral("Send(Len=12345):0C 0C ")));
  EXPECT_EQ(line.size(), QStringLiteral("Send(Len=12345):").size() + 3 * 12345);
  EXPECT_EQ(RawSendLine(nullptr, 0), QStringLiteral("Send(Len=0000):"));
}

TEST(RawLogLinesTest, TimeStampHasMillisecondsAfterTheLastColon) {
  EXPECT_EQ(LogTimeStamp(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89))),
            QStringLiteral("2026-03-04 05:06:07:089 "));
  EXPECT_EQ(LogTimeStamp(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999))),
            QStringLiteral("2026-12-31 23:59:59:999 "));
}

TEST(ReplyTextTest, StopsAtTheFirstZeroByteOrTheCount) {
  const std::uint8_t answer[] = {'T', 'P', '3', '3', '_', '2', '4', 'V', 0, 'x', 'y'};
  EXPECT_EQ(ReplyText(answer, sizeof answer, 936), QStringLiteral("TP33_24V"));
  EXPECT_EQ(ReplyText(answer, 4, 936), QStringLiteral("TP33"));
  EXPECT_EQ(ReplyText(answer, 0, 936), QString());
  const std::uint8_t gbk[] = {0xB4, 0xF2, 0xD3, 0xA1};
  EXPECT_EQ(ReplyText(gbk, sizeof gbk, 936), QStringLiteral("打印"));
}

TEST(RawPausesTest, TheBoundaryIs1024Bytes) {
  EXPECT_EQ(RawPausesFor(0).beforeMs, 10);
  EXPECT_EQ(RawPausesFor(1024).beforeMs, 10);
  EXPECT_EQ(RawPausesFor(1024).afterMs, 100);
  EXPECT_EQ(RawPausesFor(1025).beforeMs, 400);
  EXPECT_EQ(RawPausesFor(1025).afterMs, 10000);
}

TEST(RawPausesTest, DrainBoundCoversTheLineTime) {
  // 1,000 bytes at 9600 baud (10 bits a byte) take about 1,042 ms on the line.
  const int bound = LineDrainBoundMs(1000, 10.0 * 1e6 / 9600);
  EXPECT_GE(bound, 1042);
  EXPECT_LE(bound, 1042 + 2000);
  EXPECT_GE(LineDrainBoundMs(0, 100.0), 0);
}

TEST(ModelLinesTest, ReadAndPaddedWrite) {
  EXPECT_EQ(ModelReadLine(), QStringLiteral("1D 28 50 4D 52 "));
  EXPECT_EQ(ModelWriteLine(QStringLiteral("TP33_24V")),
            QStringLiteral("1D 28 50 4D 57 54 50 33 33 5F 32 34 56 20 20 20 20 20 20 20 20 "));
  // Longer texts are not cut.
  const QString longModel = QStringLiteral("ABCDEFGHIJKLMNOPQR");
  EXPECT_EQ(HexLineToBytes(ModelWriteLine(longModel)).size(), 2u + 3u + 18u);
  // The line goes through the HEX mode of the memo as the command bytes.
  const Bytes read = HexLineToBytes(ModelReadLine());
  EXPECT_EQ(read, (Bytes{0x1D, 0x28, 'P', 'M', 'R'}));
}

}  // namespace
