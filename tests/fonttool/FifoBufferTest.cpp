#include "fonttool/FifoBuffer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Dots(TFifoBuffer& buffer, int count) {
  return Bytes(buffer.Data(), buffer.Data() + count);
}

void LoadDots(TFifoBuffer& buffer, const Bytes& dots) {
  buffer.Reset(static_cast<std::int32_t>(dots.size()));
  for (std::uint8_t d : dots) buffer.WriteByte(d);
}

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(FifoBuffer, WritesBeyondTheCapacityAreCountedButNotStored) {
  TFifoBuffer buffer(8);
  for (int i = 1; i <= 10; ++i) buffer.WriteByte(static_cast<std::uint8_t>(i));
  EXPECT_EQ(buffer.Cursor(), 10);
  EXPECT_EQ(buffer.Contents(), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));

  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  buffer.SaveToStream(stream, 20);  // at most the capacity
  EXPECT_EQ(stream.data().size(), 8);

  // Reset with the same capacity keeps the bytes; another capacity gives a zeroed block.
  buffer.Reset(8);
  EXPECT_EQ(buffer.Cursor(), 0);
  EXPECT_EQ(buffer.ReadByte(), 1);
  buffer.Reset(0);
  EXPECT_EQ(buffer.Capacity(), 8);
  buffer.Reset(4);
  EXPECT_EQ(buffer.Contents().size(), 0);
  EXPECT_EQ(Dots(buffer, 4), (Bytes{0, 0, 0, 0}));

  stream.seek(2);
  EXPECT_EQ(buffer.LoadFromStream(stream, 10), 4);
  EXPECT_EQ(Dots(buffer, 4), (Bytes{3, 4, 5, 6}));
}

TEST(FifoBuffer, WriteBitsWritesTheTopBytesMostSignificantFirst) {
  struct Case {
    int count;
    QByteArray bytes;
  };
  const Case cases[] = {{1, "\x12"}, {2, "\x12\x34"}, {3, "\x12\x34\x56"},
                        {4, "\x12\x34\x56\x78"}, {0, ""}, {5, ""}};
  for (const Case& c : cases) {
    TFifoBuffer buffer(8);
    buffer.WriteBits(0x12345678u, c.count);
    EXPECT_EQ(buffer.Contents(), c.bytes) << c.count;
  }
}

TEST(FifoBuffer, RotationsTurnTheDotImage) {
  // 2 x 3 image with the single ink dot at (0, 0).
  TFifoBuffer buffer;
  LoadDots(buffer, {1, 0, 0, 0, 0, 0});
  buffer.RotateCW(2, 3);  // 3 wide, 2 high: the dot at (2, 0)
  EXPECT_EQ(Dots(buffer, 6), (Bytes{0, 0, 1, 0, 0, 0}));

  LoadDots(buffer, {1, 0, 0, 0, 0, 0});
  buffer.RotateCCW(2, 3);  // the dot at (0, 1)
  EXPECT_EQ(Dots(buffer, 6), (Bytes{0, 0, 0, 1, 0, 0}));

  LoadDots(buffer, {1, 0, 0, 0, 0, 0});
  buffer.Rotate180(2, 3);  // the dot at (1, 2)
  EXPECT_EQ(Dots(buffer, 6), (Bytes{0, 0, 0, 0, 0, 1}));

  // An image without symmetry: four right turns, a right and a left turn, and two right turns
  // against one half turn.
  const Bytes image{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 4 x 3
  LoadDots(buffer, image);
  buffer.RotateCW(4, 3);
  buffer.RotateCW(3, 4);
  TFifoBuffer half;
  LoadDots(half, image);
  half.Rotate180(4, 3);
  EXPECT_EQ(Dots(buffer, 12), Dots(half, 12));
  buffer.RotateCW(4, 3);
  buffer.RotateCW(3, 4);
  EXPECT_EQ(Dots(buffer, 12), image);
  buffer.RotateCW(4, 3);
  buffer.RotateCCW(3, 4);
  EXPECT_EQ(Dots(buffer, 12), image);
}

TEST(FifoBuffer, ShiftsMoveOneDotAndClearWhatComesIn) {
  struct Case {
    const char* name;
    void (TFifoBuffer::*shift)(int, int);
    Bytes after;
  };
  // 3 x 2 image: rows 1 1 0 / 0 1 1.
  const Bytes image{1, 1, 0, 0, 1, 1};
  const Case cases[] = {
      {"left", &TFifoBuffer::ShiftLeft, {1, 0, 0, 1, 1, 0}},
      {"right", &TFifoBuffer::ShiftRight, {0, 1, 1, 0, 0, 1}},
      {"up", &TFifoBuffer::ShiftUp, {0, 1, 1, 0, 0, 0}},
      {"down", &TFifoBuffer::ShiftDown, {0, 0, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    TFifoBuffer buffer;
    LoadDots(buffer, image);
    (buffer.*c.shift)(3, 2);
    EXPECT_EQ(Dots(buffer, 6), c.after) << c.name;
  }
}

TEST(FifoBuffer, PacksAndUnpacksRowsWithZeroPadBits) {
  // 13 dots: two bytes per row, the last three bits of the second byte are pad.
  const std::uint8_t packed[] = {0xA5, 0x58, 0xFF, 0xF8};  // 2 rows
  TFifoBuffer buffer;
  buffer.BitsToPixels(packed, 13, 2);
  EXPECT_EQ(buffer.Capacity(), 26);
  EXPECT_EQ(Dots(buffer, 13), (Bytes{0x80, 0, 0x80, 0, 0, 0x80, 0, 0x80, 0, 0x80, 0, 0x80, 0x80}));
  std::uint8_t out[4] = {};
  EXPECT_EQ(buffer.PixelsToBits(out, 13, 2), 4);
  EXPECT_EQ(Bytes(out, out + 4), Bytes(packed, packed + 4));

  // Pad bits set in the input do not come back.
  const std::uint8_t dirty[] = {0xFF, 0xFF};
  buffer.BitsToPixels(dirty, 13, 1);
  buffer.PixelsToBits(out, 13, 1);
  EXPECT_EQ(out[1], 0xF8);
}

TEST(FifoBuffer, PackCanvasTakesBlackAndRedAsInkAndNeverTheNeighbourOfANarrowGlyph) {
  // A 12-dot glyph at x0 = 2 with black pixels right of it: the pad bits stay 0.
  QImage canvas = White(20, 2);
  canvas.setPixel(2, 0, qRgb(0, 0, 0));
  canvas.setPixel(3, 0, qRgb(255, 0, 0));      // pure red is ink
  canvas.setPixel(4, 0, qRgb(254, 0, 0));      // other colours are not
  canvas.setPixel(5, 0, qRgb(10, 10, 10));
  canvas.setPixel(13, 0, qRgb(0, 0, 0));        // dot 11, the last of the glyph
  for (int x = 14; x < 20; ++x) canvas.setPixel(x, 0, qRgb(0, 0, 0));  // the neighbour
  canvas.setPixel(2, 1, qRgb(0, 0, 0));
  TFifoBuffer buffer(4);
  buffer.PackCanvas(canvas, 12, 0, 2, 2);
  EXPECT_EQ(buffer.Cursor(), 4);
  EXPECT_EQ(buffer.Contents(), QByteArray("\xC0\x10\x80\x00", 4));

  // Rows below the picture read as white.
  TFifoBuffer outside(2);
  outside.PackCanvas(canvas, 12, 5, 0, 1);
  EXPECT_EQ(outside.Contents(), QByteArray("\x00\x00", 2));
}

TEST(FifoBuffer, UnpackPaintsOnlyTheGlyphsDots) {
  QImage canvas(16, 1, QImage::Format_RGB32);
  canvas.fill(qRgb(1, 2, 3));
  TFifoBuffer buffer(2);
  buffer.WriteByte(0x81);
  buffer.WriteByte(0xFF);
  buffer.SetCursor(0);
  buffer.UnpackToCanvas(canvas, 10, 0, 1, 1);
  EXPECT_EQ(buffer.Cursor(), 2);
  EXPECT_EQ(canvas.pixel(0, 0) & 0xFFFFFF, 0x010203u);   // left of the glyph
  EXPECT_EQ(canvas.pixel(1, 0) & 0xFFFFFF, 0x000000u);   // dot 0 ink
  EXPECT_EQ(canvas.pixel(2, 0) & 0xFFFFFF, 0xFFFFFFu);   // dot 1 clear
  EXPECT_EQ(canvas.pixel(8, 0) & 0xFFFFFF, 0x000000u);   // dot 7 ink
  EXPECT_EQ(canvas.pixel(10, 0) & 0xFFFFFF, 0x000000u);  // dot 9 ink
  EXPECT_EQ(canvas.pixel(11, 0) & 0xFFFFFF, 0x010203u);  // beyond the 10 dots
}

TEST(FifoBuffer, CanvasToPixelsTakesOnlyBlackAndPaintsBack) {
  QImage canvas = White(3, 2);
  canvas.setPixel(0, 0, qRgb(0, 0, 0));
  canvas.setPixel(1, 0, qRgb(255, 0, 0));
  canvas.setPixel(2, 1, qRgb(0, 0, 0));
  TFifoBuffer buffer;
  buffer.CanvasToPixels(canvas, 3, 2);
  EXPECT_EQ(Dots(buffer, 6), (Bytes{255, 0, 0, 0, 0, 255}));
  buffer.ShiftLeft(3, 2);
  QImage back = White(3, 2);
  buffer.PixelsToCanvas(back, 3, 2);
  EXPECT_EQ(back.pixel(1, 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(back.pixel(2, 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(FifoBuffer, BlankRowsMovePastTheWholeGlyphForAnyWidth) {
  for (int w : {1, 12, 32, 33, 40}) {
    TFifoBuffer buffer(64);
    buffer.WriteByte(7);
    WriteBlankRows(buffer, w, 3);
    EXPECT_EQ(buffer.Cursor(), 1 + RowBytes(w) * 3) << w;
  }
}

}  // namespace
