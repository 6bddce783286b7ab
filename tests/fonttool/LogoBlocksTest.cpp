// The logo transfers as values: the block splitter, the size limits of the saved bitmap, the slot
// logo builder and its packets, and the print and clear commands.
#include "fonttool/Convertrv4image.h"
#include "fonttool/LogoBlocks.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray Counting(qsizetype size) {
  QByteArray stream(size, '\0');
  for (qsizetype i = 0; i < size; ++i) stream[i] = char(i * 7 + 3);
  return stream;
}

// A white picture with black dots where ink(x, y) says.
template <typename Ink>
QImage Picture(int w, int h, Ink ink) {
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.setPixel(x, y, ink(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return picture;
}

TEST(LogoSplitter, CutsTheStreamInto256ByteBlocksNumberedFromZero) {
  struct Case {
    qsizetype size;
    int blocks;
    int lastBytes;  // bytes of the stream in the last block
  };
  for (const Case& c : {Case{4097, 17, 1}, Case{512, 2, 256}, Case{513, 3, 1}, Case{256, 1, 256},
                        Case{276, 2, 20}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.size);
    const QByteArray stream = Counting(c.size);
    const std::vector<TLogoPacket> packets = SplitLogo(stream, kLogoColumnCommand);
    ASSERT_EQ(int(packets.size()), c.blocks);
    EXPECT_EQ(LogoBlockCount(c.size), c.blocks);
    QByteArray joined;
    for (int i = 0; i < c.blocks; ++i) {
      const TLogoPacket& packet = packets[std::size_t(i)];
      EXPECT_EQ(packet.command, 32);
      EXPECT_EQ(packet.parameter, i);
      EXPECT_EQ(packet.progress, i + 1);
      joined.append(reinterpret_cast<const char*>(packet.data.data()), 256);
    }
    if (c.blocks == 0) continue;
    // The stream in order, then zeros to the end of the last block.
    EXPECT_EQ(joined.left(c.size), stream);
    EXPECT_EQ(joined.mid(c.size), QByteArray(256 - c.lastBytes, '\0'));
  }
  EXPECT_EQ(SplitLogo(Counting(300), kLogoRowCommand).front().command, 34);
}

TEST(LogoSplitter, TheSavedBitmapMayHold8KBInColumnFormAnd64KBInRowForm) {
  EXPECT_FALSE(LogoFileTooLarge(8192, false));
  EXPECT_TRUE(LogoFileTooLarge(8193, false));
  EXPECT_FALSE(LogoFileTooLarge(65536, true));
  EXPECT_TRUE(LogoFileTooLarge(65537, true));
  EXPECT_FALSE(LogoFileTooLarge(8193, true));
}

TEST(SlotLogo, WidthIsCappedAt384AndRoundedUpToEightDots) {
  const std::pair<int, int> cases[] = {{1, 8}, {8, 8}, {10, 16}, {100, 104}, {383, 384},
                                       {384, 384}, {385, 384}, {500, 384}};
  for (const auto& [picture, sent] : cases) EXPECT_EQ(SlotLogoWidth(picture), sent) << picture;
}

TEST(SlotLogo, ATenByTwoPictureIsSixteenDotsWideWithTheAddedColumnsWhite) {
  // Row 0: dots 0 and 9; row 1: dots 1 to 8.
  const QImage picture = Picture(10, 2, [](int x, int y) { return y == 0 ? x == 0 || x == 9 : x >= 1 && x <= 8; });
  const QByteArray logo = SlotLogo(picture);
  const Bytes expected = {16, 0, 2, 0, 0x55, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0x80, 0x40,   // row 0: 1000 0000, 0100 0000 (columns 10..15 white)
                          0x7F, 0x80};  // row 1: 0111 1111, 1000 0000
  EXPECT_EQ(Bytes(logo.begin(), logo.end()), expected);

  const std::vector<TLogoPacket> packets = SlotLogoPackets(logo, 0, 1);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].command, 9);
  EXPECT_EQ(packets[0].parameter, 0x0000);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), packets[0].data.begin()));
  EXPECT_TRUE(std::all_of(packets[0].data.begin() + 20, packets[0].data.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(SlotLogo, AFiveHundredDotPictureIsCutTo384DotsAndGoesOutIn19Blocks) {
  // A black column at x = 383 (kept, the last dot of each row) and a black block beyond the cut.
  const QImage picture = Picture(500, 100, [](int x, int) { return x == 383 || x >= 400; });
  const QByteArray logo = SlotLogo(picture);
  ASSERT_EQ(logo.size(), 16 + 48 * 100);
  EXPECT_EQ(quint8(logo[0]), 0x80);  // 384
  EXPECT_EQ(quint8(logo[1]), 0x01);
  EXPECT_EQ(quint8(logo[2]), 100);
  EXPECT_EQ(quint8(logo[3]), 0);
  for (int y = 0; y < 100; ++y) {
    const QByteArray row = logo.mid(16 + 48 * y, 48);
    EXPECT_EQ(row.left(47), QByteArray(47, '\0')) << y;
    EXPECT_EQ(quint8(row[47]), 0x01) << y;
  }

  // Slot 3 (index 2): parameters 0x0002, 0x0102 ... 0x1202.
  const std::vector<TLogoPacket> packets = SlotLogoPackets(logo, 2, 3);
  ASSERT_EQ(packets.size(), 19u);
  for (int b = 0; b < 19; ++b) {
    EXPECT_EQ(packets[std::size_t(b)].parameter, b * 256 + 2);
    EXPECT_EQ(packets[std::size_t(b)].progress, 3);
  }
  // The last block: 4,816 - 18 x 256 = 208 bytes of the logo, then zeros.
  const TLogoPacket& last = packets.back();
  EXPECT_TRUE(std::equal(last.data.begin(), last.data.begin() + 208,
                         reinterpret_cast<const std::uint8_t*>(logo.constData()) + 18 * 256));
  EXPECT_TRUE(std::all_of(last.data.begin() + 208, last.data.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(SlotLogo, TransparentAndLightDotsAreWhite) {
  QImage picture(8, 1, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  picture.setPixel(0, 0, qRgba(0, 0, 0, 255));
  picture.setPixel(1, 0, qRgb(200, 200, 200));
  picture.setPixel(2, 0, qRgb(40, 40, 40));
  const QByteArray logo = SlotLogo(picture);
  ASSERT_EQ(logo.size(), 17);
  EXPECT_EQ(quint8(logo[16]), 0xA0);
}

// The parameter holds the block number in its high byte: 256 blocks are the most a slot logo
// may take, and a larger one gives no packets at all.
TEST(SlotLogo, ALogoOfMoreThan256BlocksIsRefused) {
  const QImage fits = Picture(384, 1365, [](int, int) { return false; });  // 16 + 48 x 1365 = 65,536
  const QByteArray largest = SlotLogo(fits);
  EXPECT_EQ(largest.size(), 65536);
  EXPECT_FALSE(SlotLogoTooLarge(largest));
  const std::vector<TLogoPacket> packets = SlotLogoPackets(largest, 15, 16);
  ASSERT_EQ(packets.size(), 256u);
  EXPECT_EQ(packets.back().parameter, 0xFF0F);

  const QByteArray tooLarge = SlotLogo(Picture(384, 1366, [](int, int) { return false; }));
  EXPECT_TRUE(SlotLogoTooLarge(tooLarge));
  EXPECT_TRUE(SlotLogoPackets(tooLarge, 0, 1).empty());
}

TEST(SlotLogo, APictureWithoutDotsRaises) {
  EXPECT_THROW(SlotLogo(QImage()), ELogoImageError);
  EXPECT_THROW(SlotLogo(QImage(0, 5, QImage::Format_RGB32)), ELogoImageError);
}

TEST(LogoCommands, PrintNamesTheSlotAndClearDefinesOneBlankImage) {
  EXPECT_EQ(PrintLogoCommand(true, 10), (Bytes{0x1C, 0x70, 0x0A, 0x00}));
  EXPECT_EQ(PrintLogoCommand(true, 5), (Bytes{0x1C, 0x70, 0x05, 0x00}));
  const Bytes serial = PrintLogoCommand(false, 5);
  EXPECT_EQ(serial, (Bytes{0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1D, 0x54, 0x1C, 0x70, 0x05, 0x30, 0x1B, 0x40}));
  EXPECT_EQ(serial[9], 0x05);
  EXPECT_EQ(ClearLogoCommand(),
            (Bytes{0x1C, 0x71, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

}  // namespace
