#include "link/ByteHelpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <stdexcept>

namespace {

TEST(DivRoundUp, BlocksNeededForByteCounts) {
  struct Case {
    std::int32_t a, b, blocks;
  };
  const Case cases[] = {
      {0, 256, 0},       {1, 256, 1},        {255, 256, 1},        {256, 256, 1},
      {257, 256, 2},     {-5, 256, 0},       {1048576, 256, 4096}, {1048577, 256, 4097},
      {2147483647, 256, 8388608},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DivRoundUp(c.a, c.b), c.blocks) << c.a << " / " << c.b;
  }
}

TEST(DivRoundUp, ZeroBlockSizeIsAnErrorNotACrash) {
  EXPECT_THROW(DivRoundUp(10, 0), std::domain_error);
  EXPECT_EQ(DivRoundUp(0, 0), 0);  // nothing to cut: no division takes place
}

TEST(CopyBytes, CopiesInRisingOrderAndReturnsDestination) {
  std::array<std::uint8_t, 6> src{1, 2, 3, 4, 5, 6};
  std::array<std::uint8_t, 6> dst{};
  EXPECT_EQ(CopyBytes(dst.data(), src.data(), 4), dst.data());
  EXPECT_EQ(dst, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 0, 0}));

  // Overlapping forward copy: each byte is read after the previous one was written, so the
  // first byte spreads through the range.
  std::array<std::uint8_t, 6> buf{9, 8, 7, 6, 5, 4};
  CopyBytes(buf.data() + 1, buf.data(), 5);
  EXPECT_EQ(buf, (std::array<std::uint8_t, 6>{9, 9, 9, 9, 9, 9}));
}

TEST(CopyBytes, NothingForZeroOrNegativeCount) {
  std::array<std::uint8_t, 2> src{1, 2};
  std::array<std::uint8_t, 2> dst{7, 7};
  CopyBytes(dst.data(), src.data(), 0);
  CopyBytes(dst.data(), src.data(), -3);
  EXPECT_EQ(dst, (std::array<std::uint8_t, 2>{7, 7}));
}

TEST(SwapBytes32, ReversesTheFourBytes) {
  EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapBytes32(0xC0A80107u), 0x0701A8C0u);
  for (std::uint32_t v : {0u, 1u, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(SwapBytes32(SwapBytes32(v)), v);
  }
}

TEST(FileSizeByName, SizesOfFilesAndMisses) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString empty = dir.filePath("empty.bin");
  const QString data = dir.filePath("firmware.bin");
  {
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  {
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'x'));
  }
  EXPECT_EQ(FileSizeByName(empty), 0);
  EXPECT_EQ(FileSizeByName(data), 1000);
  EXPECT_EQ(FileSizeByName(dir.filePath("missing.bin")), -1);
  EXPECT_EQ(FileSizeByName(dir.path()), -1);  // a folder is not a file
  EXPECT_EQ(FileSizeByName(QString()), -1);
  EXPECT_EQ(FileSizeByName(dir.filePath("firm*.bin")), 1000);
  EXPECT_EQ(FileSizeByName(dir.filePath("*.hex")), -1);
}

}  // namespace
