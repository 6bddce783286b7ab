// The firmware update's packet plan, its data areas, the chip name check, the identity bytes and
// the settings of the identity check.
#include <gtest/gtest.h>

#include "platform/CodePage.h"

#include <QBuffer>

#include "app/FirmwarePlan.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/PatternBytes.h"

namespace {

struct PlanCase {
  int kind;
  std::int64_t size;
  bool skipStart;
  // Expected: first parameter (or -1 for none before the data), its offset, number of data
  // packets, whether an end packet follows.
  int firstParameter;
  std::int64_t firstOffset;
  int dataPackets;
  bool endPacket;
};

class FirmwarePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FirmwarePlanTest, PacketsInSendingOrder) {
  const PlanCase& c = GetParam();
  const std::vector<FirmwareStep> plan = FirmwarePlan(c.kind, c.size, c.skipStart);
  std::size_t at = 0;
  if (c.firstParameter >= 0) {
    ASSERT_FALSE(plan.empty());
    EXPECT_NE(plan[0].kind, FirmwareStep::Data);
    EXPECT_EQ(plan[0].parameter, c.firstParameter);
    EXPECT_EQ(plan[0].offset, c.firstOffset);
    at = 1;
  }
  for (int i = 0; i < c.dataPackets; ++i, ++at) {
    ASSERT_LT(at, plan.size());
    EXPECT_EQ(plan[at].kind, FirmwareStep::Data);
    EXPECT_EQ(plan[at].parameter, i);
    EXPECT_EQ(plan[at].offset, std::int64_t(i) * 256);
  }
  if (c.endPacket) {
    ASSERT_LT(at, plan.size());
    EXPECT_EQ(plan[at].kind, FirmwareStep::End);
    EXPECT_EQ(plan[at].parameter, 0xFFFF);
    ++at;
  }
  EXPECT_EQ(at, plan.size());
  // Only kinds 0 and 2 ever send parameter 68 first; only kinds 1 and 3 send 0xFFFF.
  for (const FirmwareStep& step : plan) {
    if (step.kind == FirmwareStep::Start) {
      EXPECT_TRUE(c.kind == 0 || c.kind == 2);
    }
    if (step.kind == FirmwareStep::End) {
      EXPECT_TRUE(c.kind == 1 || c.kind == 3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirmwarePlanTest,
    ::testing::Values(
        // 64 packets: start packet from offset 0; 65 packets: from 0x4400.
        PlanCase{0, 16384, false, 68, 0, 64, false},
        PlanCase{0, 16640, false, 68, 0x4400, 65, false},
        PlanCase{2, 16385, false, 68, 0x4400, 65, false},
        PlanCase{2, 10, false, 68, 0, 1, false},
        PlanCase{0, 16640, true, -1, 0, 65, false},  // resumed: no start packet
        PlanCase{1, 16640, false, 0, 0, 65, true},
        PlanCase{1, 16640, true, 0, 0, 65, true},  // the resume flags are for kinds 0 and 2
        PlanCase{3, 16640, false, -1, 0, 65, true},
        PlanCase{3, 256, false, -1, 0, 1, true},
        PlanCase{0, 0, false, 68, 0, 0, false}));

TEST(FirmwareBlockTest, ShortLastPacketIsPaddedWithFF) {
  QByteArray file = PatternBytes(256 + 10);
  QBuffer buffer(&file);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  FirmwareBlock block;
  block.fill(0x00);
  ASSERT_TRUE(ReadFirmwareBlock(buffer, 256, block));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(block[i], std::uint8_t(file[256 + i])) << i;
  for (int i = 10; i < 256; ++i) EXPECT_EQ(block[i], 0xFF) << i;
  ASSERT_TRUE(ReadFirmwareBlock(buffer, 0, block));
  EXPECT_TRUE(std::equal(block.begin(), block.end(),
                         reinterpret_cast<const std::uint8_t*>(file.constData())));
  // Past the end of the file: all 0xFF.
  ASSERT_TRUE(ReadFirmwareBlock(buffer, 4096, block));
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(FirmwareChipNameTest, NamesByKindAndSearchAcrossNulBytes) {
  EXPECT_EQ(FirmwareChipName(1), QByteArray("ESP32"));
  EXPECT_EQ(FirmwareChipName(3), QByteArray("TELINK"));
  EXPECT_TRUE(FirmwareChipName(0).isEmpty());
  EXPECT_TRUE(FirmwareChipName(2).isEmpty());

  QByteArray image(10000, '\0');
  image.replace(5000, 6, "TELINK");
  EXPECT_TRUE(BytesContainChipName(image, "TELINK"));
  EXPECT_FALSE(BytesContainChipName(image, "ESP32"));
  EXPECT_FALSE(BytesContainChipName(QByteArray("telink chip"), "TELINK"));  // case-sensitive
  // A name broken by a NUL byte is not found; a blank then stands in its place.
  EXPECT_FALSE(BytesContainChipName(QByteArray("TEL\0INK", 7), "TELINK"));
  EXPECT_TRUE(BytesContainChipName(QByteArray("ESP\0 x", 6), "ESP  x"));
}

TEST(FirmwareIdentityTest, XorWithTheKeyMinus60) {
  IdentityKeyTable key{};
  for (int i = 0; i < 256; ++i) key[i] = std::uint8_t(255 - i);
  FirmwareBlock start{};
  FirmwareBlock ident{};
  start[7] = 0x10;
  start[8] = 0xF0;
  ident[0] = 0x00;
  ident[1] = 0xE1;
  ident[2] = 0x3C;
  const std::array<std::uint8_t, 5> id = FirmwareIdentity(start, ident, key);
  EXPECT_EQ(id[0], std::uint8_t((0x10 ^ 248) - 60));
  EXPECT_EQ(id[1], std::uint8_t((0xF0 ^ 247) - 60));
  EXPECT_EQ(id[2], std::uint8_t((0x00 ^ 225) - 60));
  EXPECT_EQ(id[3], std::uint8_t((0xE1 ^ 224) - 60));  // 1 - 60 wraps to 0xC5
  EXPECT_EQ(id[3], 0xC5);
  EXPECT_EQ(id[4], std::uint8_t((0x3C ^ 223) - 60));
}

TEST(FirmwareSettingsTest, KeyTableAndPasswordFromTheProgramFolder) {
  TempProgramFolder folder;
  ASSERT_TRUE(folder.Ok());
  // Nothing there: no table, the password is the built-in default.
  EXPECT_FALSE(LoadIdentityKeyTable(IdentityKeyFileName()).has_value());
  EXPECT_EQ(OldProgramPassword(), QStringLiteral("73481926054"));

  ASSERT_TRUE(folder.WriteFile("IdentKey.bin", QByteArray(255, 'k')));
  EXPECT_FALSE(LoadIdentityKeyTable(IdentityKeyFileName()).has_value()) << "a short table is refused";
  ASSERT_TRUE(folder.WriteFile("IdentKey.bin", PatternBytes(256)));
  const auto table = LoadIdentityKeyTable(IdentityKeyFileName());
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ((*table)[30], std::uint8_t(PatternBytes(256)[30]));

  ASSERT_TRUE(folder.WriteFile("Update.ini", "[Update]\r\nOldProgramPassword=12345\r\n"));
  EXPECT_EQ(OldProgramPassword(), QStringLiteral("12345"));
  ASSERT_TRUE(folder.WriteFile("Update.ini", "[Update]\r\nOldProgramPassword=\r\n"));
  EXPECT_EQ(OldProgramPassword(), QStringLiteral("73481926054"));
  // The file is GBK whatever the locale.
  ASSERT_TRUE(folder.WriteFile("Update.ini", "[Update]\r\nOldProgramPassword=\xc3\xdc\xc2\xeb" "1\r\n"));
  for (const int codePage : {1252, 950, 936}) {
    platform::SetAnsiCodePage(codePage);
    EXPECT_EQ(OldProgramPassword(), QString::fromUtf8("密码1")) << codePage;
  }
  platform::SetAnsiCodePage(0);
}

}  // namespace
