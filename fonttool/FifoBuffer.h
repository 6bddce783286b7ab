#pragma once
// The glyph buffer: the byte block through which every glyph passes. It packs the dots of a
// picture into glyph rows, unpacks glyph rows onto a picture, converts packed rows to one byte per
// dot and back, and turns and shifts dot images. The font file transforms, the font editor and the
// font generator use it.
//
// Packed glyph rows: ceil(w/8) bytes per row, bit 7 of each byte the leftmost dot, a set bit is
// ink. The unused low bits of a row's last byte (pad bits) are always 0 in what this buffer packs.
// Dot image: w x h bytes, one per dot, row after row; non-zero means ink.
//
// Pictures are QImage in a 32-bit format (QImage::Format_RGB32 or Format_ARGB32); pixels outside
// the picture are white when read and are not painted when written.

#include <QByteArray>
#include <cstdint>
#include <vector>

class QIODevice;
class QImage;
class QPainter;
class QPoint;
class QRect;
class QColor;

class TFifoBuffer {
 public:
  // A zero-filled block of capacity bytes (none when capacity <= 0), cursor 0.
  explicit TFifoBuffer(std::int32_t capacity = 0);

  std::int32_t Capacity() const { return static_cast<std::int32_t>(block_.size()); }
  // Bytes written or read since the last Reset; may exceed the capacity after writing.
  std::int32_t Cursor() const { return cursor_; }
  void SetCursor(std::int32_t cursor) { cursor_ = cursor; }
  const std::uint8_t* Data() const { return block_.data(); }
  std::uint8_t* Data() { return block_.data(); }

  // With a capacity above 0 that differs from the present one: a new zero-filled block of that
  // size. The cursor becomes 0 in every case (an unchanged block keeps its bytes).
  void Reset(std::int32_t capacity);

  // The byte at the cursor; advances the cursor. Callers size the buffer for what they read:
  // reading at or beyond the capacity returns 0.
  std::uint8_t ReadByte();
  // Stores the byte when the cursor is below the capacity; advances the cursor in every case.
  void WriteByte(std::uint8_t value);
  // Writes the top count bytes of value, most significant first; a count outside 1..4 writes
  // nothing.
  void WriteBits(std::uint32_t value, int count);

  // Reads up to n bytes from the stream's position into the block, from its start (at most the
  // capacity); returns the count read.
  std::int32_t LoadFromStream(QIODevice& stream, std::int32_t n);
  // Writes n bytes of the block (at most the capacity) at the stream's position.
  void SaveToStream(QIODevice& stream, std::int32_t n) const;
  // What the buffer holds: the cursor's count of bytes, at most the capacity. A caller that
  // replaces its stream with the buffer's content takes this.
  QByteArray Contents() const;

  // For each of h rows from y0, writes ceil(w/8) bytes built from the pixels x0 .. x0 + w - 1 of
  // that row; black (0x000000) and pure red (0xFF0000) pixels are ink, the pad bits are 0.
  void PackCanvas(const QImage& canvas, int w, int y0, int x0, int h);
  // For each of h rows from y0, reads ceil(w/8) bytes at the cursor and paints w pixels from x0:
  // ink black, clear white.
  void UnpackToCanvas(QImage& canvas, int w, int y0, int x0, int h);

  // Reset to w x h, then one byte per dot of the packed glyph (ceil(w/8) x h bytes): 0x80 for
  // ink, 0 for clear.
  void BitsToPixels(const std::uint8_t* packed, int w, int h);
  // Cursor to 0, then packs the w x h dot bytes into rows of ceil(w/8) bytes in output (which has
  // room for them); returns the byte count.
  std::int32_t PixelsToBits(std::uint8_t* output, int w, int h);
  // Reset to w x h; dot (x, y) = 255 when pixel (x, y) is black, else 0.
  void CanvasToPixels(const QImage& canvas, int w, int h);
  // Pixel (x, y) black when dot (x, y) is non-zero, else white.
  void PixelsToCanvas(QImage& canvas, int w, int h) const;

  // The w x h dot image turned clockwise: h dots wide and w high, new (x', y') = old (y', h-1-x').
  void RotateCW(int w, int h);
  // Turned counter-clockwise: h dots wide and w high, new (x', y') = old (w-1-y', x').
  void RotateCCW(int w, int h);
  // Turned by 180 degrees: the dot sequence reversed.
  void Rotate180(int w, int h);
  // One-dot shifts of the w x h dot image; the row or column that comes in is clear.
  void ShiftUp(int w, int h);
  void ShiftDown(int w, int h);
  void ShiftLeft(int w, int h);
  void ShiftRight(int w, int h);

 private:
  // Writes the turned image back through Reset (capacity unchanged) and WriteByte.
  void WriteBack(const std::vector<std::uint8_t>& image);
  // Builds a new w x h dot image from the old one (source(old, new)) and writes it back.
  template <typename Source>
  void Remap(int w, int h, Source source);

  std::vector<std::uint8_t> block_;
  std::vector<std::uint8_t> scratch_;  // the turned or shifted image, kept to spare allocations
  std::int32_t cursor_ = 0;
};

// Bytes of one packed row of w dots, and of a packed w x h glyph.
inline int RowBytes(int w) { return w > 0 ? (w + 7) / 8 : 0; }
inline int PackedSize(int w, int h) { return h > 0 ? RowBytes(w) * h : 0; }

// Drawing helpers of the font editor.
// n labels, the hex digit of the label's index mod 16, in a small blue font, each in an 8 x 10
// box; the first at point, each next one moved by (dx, dy).
void DrawHexLabels(QPainter& canvas, const QPoint& point, int dx, int n, int dy);
// n red lines from the rectangle's top-left to its bottom-right corner, each next one moved by
// (dx, dy).
void DrawGridLines(QPainter& canvas, const QRect& rect, int dx, int n, int dy);
// Fills a size x size square at point with colour; the painter's brush is left as it was.
void FillDotCell(QPainter& canvas, const QPoint& point, int size, const QColor& colour);
// h blank rows of w dots: ceil(w/8) zero bytes each (rows of up to 32 dots through WriteBits, wider
// ones byte by byte, so the cursor always moves past the whole blank glyph).
void WriteBlankRows(TFifoBuffer& buffer, int w, int h);
