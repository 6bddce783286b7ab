#include "link/VornMBus.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <array>
#include <random>
#include <vector>

namespace {

struct Encoded {
  MBusPacket packet{};
  MBusFrame frame{};
  std::uint16_t sum = 0;
};

Encoded Encode(std::uint8_t command, std::uint16_t parameter,
               const std::array<std::uint8_t, kMBusDataSize>& data) {
  Encoded e;
  BuildMBusPacket(e.packet.data(), command, parameter, data.data());
  e.sum = MBusChecksum(e.packet.data());
  EncodeMBusFrame(e.packet.data(), e.sum, e.frame.data());
  return e;
}

TEST(MBusFrame, HandshakeExampleByteForByte) {
  const Encoded e = Encode(0x0E, 0x0001, {});
  EXPECT_EQ(e.sum, 0x000F);
  std::array<std::uint8_t, kMBusFrameSize> expected;
  expected.fill(0x80);
  expected[0] = 0x03;
  expected[1] = 0x8E;
  expected[2] = 0x81;
  expected[297] = 0x8F;
  expected[298] = 0x80;
  expected[299] = 0x80;
  expected[300] = 0x04;
  EXPECT_EQ(e.frame, expected);
}

TEST(MBusFrame, BlockWriteExampleByteForByte) {
  std::array<std::uint8_t, kMBusDataSize> data{};
  data[0] = 0xFF;
  const Encoded e = Encode(0x21, 0x0079, data);
  EXPECT_EQ(e.sum, 0x0199);
  const std::vector<std::uint8_t> head(e.frame.begin(), e.frame.begin() + 9);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0x03, 0xA1, 0xF9, 0x80, 0xFF, 0x80, 0x80, 0x80, 0x88}));
  const std::vector<std::uint8_t> tail(e.frame.end() - 4, e.frame.end());
  EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x99, 0x81, 0x81, 0x04}));
  for (std::size_t i = 9; i < 297; ++i) EXPECT_EQ(e.frame[i], 0x80) << "offset " << i;
}

TEST(MBusFrame, AllHighBitsGiveFullGroupBytesAndOnlyEndsLackBit7) {
  std::array<std::uint8_t, kMBusDataSize> data;
  data.fill(0xFF);
  const Encoded e = Encode(0xFF, 0xFFFF, data);
  for (std::size_t g = 0; g < 37; ++g) EXPECT_EQ(e.frame[g * 8 + 8], 0xFF) << "group " << g;
  // The 37th group ends at offset 296; the checksum follows at 297 and 298.
  EXPECT_EQ(FrameGroupByteOfPacketByte(258), 296u);
  EXPECT_EQ(FrameOffsetOfPacketByte(252), 289u);
  const std::uint16_t sum = static_cast<std::uint16_t>(259 * 0xFF);  // 0x0201
  EXPECT_EQ(e.sum, sum);
  EXPECT_EQ(e.frame[297], 0x80 | (sum & 0x7F));
  EXPECT_EQ(e.frame[298], 0x80 | ((sum >> 8) & 0x7F));
  EXPECT_EQ(e.frame[0], kFrameStart);
  EXPECT_EQ(e.frame[300], kFrameEnd);
  for (std::size_t i = 1; i < 300; ++i) EXPECT_TRUE(e.frame[i] & 0x80) << "offset " << i;
}

TEST(MBusFrame, RoundTripOfRandomPackets) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 200; ++round) {
    std::array<std::uint8_t, kMBusDataSize> data;
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    const auto command = static_cast<std::uint8_t>(rng());
    const auto parameter = static_cast<std::uint16_t>(rng());
    const Encoded e = Encode(command, parameter, data);
    MBusPacket back{};
    std::uint16_t transmitted = 0;
    ASSERT_TRUE(DecodeMBusFrame(e.frame.data(), back.data(), &transmitted)) << round;
    EXPECT_EQ(back, e.packet);
    EXPECT_EQ(transmitted, e.sum);
  }
}

TEST(MBusFrame, EverySingleBitFlipIsCaught) {
  std::array<std::uint8_t, kMBusDataSize> data;
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 5);
  const Encoded e = Encode(0x3F, 0x0042, data);
  // Flip each of the seven payload bits of every byte that carries packet or checksum bits
  // (bit 7 stays set, as the receive state machine requires).
  for (std::size_t offset = 1; offset <= 299; ++offset) {
    for (int bit = 0; bit < 7; ++bit) {
      MBusFrame bad = e.frame;
      bad[offset] ^= static_cast<std::uint8_t>(1u << bit);
      MBusPacket back{};
      if (offset % 8 == 0 && offset <= 296) {
        // Group byte: bit k carries bit 7 of packet byte 7g + k, which changes the sum by 128.
        EXPECT_FALSE(DecodeMBusFrame(bad.data(), back.data())) << offset << "/" << bit;
      } else if (offset == 299 && bit >= 2) {
        // Bits 2..6 of the checksum's top byte carry nothing.
        EXPECT_TRUE(DecodeMBusFrame(bad.data(), back.data())) << offset << "/" << bit;
      } else {
        EXPECT_FALSE(DecodeMBusFrame(bad.data(), back.data())) << offset << "/" << bit;
      }
    }
  }
}

TEST(MBusFrame, CompensatedChangeIsNotDetected) {
  // The sum is a plain addition: raising one byte by one and lowering another by one is invisible.
  std::array<std::uint8_t, kMBusDataSize> data{};
  data[10] = 5;
  data[20] = 5;
  const Encoded e = Encode(0x21, 0x0079, data);
  MBusFrame changed = e.frame;
  changed[FrameOffsetOfPacketByte(kMBusDataOffset + 10)] += 1;
  changed[FrameOffsetOfPacketByte(kMBusDataOffset + 20)] -= 1;
  MBusPacket back{};
  EXPECT_TRUE(DecodeMBusFrame(changed.data(), back.data()));
  EXPECT_NE(back, e.packet);
}

TEST(Bcd, ByteToBcdTakesTheTwoLowestDigits) {
  struct Case {
    std::uint16_t value;
    std::uint8_t bcd;
  };
  const Case cases[] = {{0, 0x00}, {7, 0x07}, {10, 0x10}, {59, 0x59}, {99, 0x99},
                        {100, 0x00}, {1234, 0x34}, {65535, 0x35},
                        // negative pairs arrive as their unsigned 16-bit values
                        {static_cast<std::uint16_t>(-13), 0x23},
                        {static_cast<std::uint16_t>(-99), 0x37}};
  for (const Case& c : cases) EXPECT_EQ(ByteToBcd(c.value), c.bcd) << c.value;
}

TEST(Bcd, DeviceNumbersInPacketOrder) {
  struct Case {
    std::int32_t number;
    std::array<std::uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {12345678, {0x78, 0x56, 0x34, 0x12}},
      {0, {0x00, 0x00, 0x00, 0x00}},
      {1234, {0x34, 0x12, 0x00, 0x00}},
      {99999999, {0x99, 0x99, 0x99, 0x99}},
      {123456789, {0x89, 0x67, 0x45, 0x23}},  // the ninth digit is dropped
      // 192.168.1.7: bytes C0 A8 01 07 highest first, a negative 32-bit number.
      {static_cast<std::int32_t>(0xC0A80107u), {0x23, 0x21, 0x63, 0x74}},
      // 127.0.0.1 is positive: 2130706433.
      {0x7F000001, {0x33, 0x64, 0x70, 0x30}},
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 4> out{};
    DeviceNumberToBcd(c.number, out.data());
    EXPECT_EQ(out, c.bytes) << c.number;
  }
}

TEST(Bcd, IntToBcdPutsTheMostSignificantPairFirst) {
  std::array<std::uint8_t, 4> out{};
  IntToBcd(12345678, 8, out.data());
  EXPECT_EQ(out, (std::array<std::uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
  std::array<std::uint8_t, 4> three{0xEE, 0xEE, 0xEE, 0xEE};
  IntToBcd(12345, 5, three.data());  // (5 - 1) / 2 + 1 = 3 bytes
  EXPECT_EQ(three, (std::array<std::uint8_t, 4>{0x01, 0x23, 0x45, 0xEE}));
}

TEST(Bcd, ClockBytes) {
  const QDateTime when(QDate(2026, 12, 7), QTime(22, 10, 33));
  std::array<std::uint8_t, 6> out{};
  ClockToBcd(when, out.data());
  EXPECT_EQ(out, (std::array<std::uint8_t, 6>{0x26, 0x12, 0x07, 0x22, 0x10, 0x33}));
  ClockToBcd(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), out.data());
  EXPECT_EQ(out, (std::array<std::uint8_t, 6>{0x00, 0x01, 0x01, 0x00, 0x00, 0x00}));
}

}  // namespace
