#include "fonttool/FifoBuffer.h"

#include <QColor>
#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <algorithm>

namespace {

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kRed = 0xFF0000;

// Colour of a pixel without its alpha; pixels outside the picture read as white.
QRgb PixelAt(const QImage& canvas, int x, int y) {
  if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) return 0xFFFFFF;
  return canvas.pixel(x, y) & 0xFFFFFF;
}

void PaintPixel(QImage& canvas, int x, int y, bool ink) {
  if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) return;
  canvas.setPixel(x, y, ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

std::int32_t DotCount(int w, int h) { return w > 0 && h > 0 ? w * h : 0; }

}  // namespace

TFifoBuffer::TFifoBuffer(std::int32_t capacity) {
  if (capacity > 0) block_.assign(static_cast<std::size_t>(capacity), 0);
}

void TFifoBuffer::Reset(std::int32_t capacity) {
  if (capacity > 0 && capacity != Capacity()) block_.assign(static_cast<std::size_t>(capacity), 0);
  cursor_ = 0;
}

std::uint8_t TFifoBuffer::ReadByte() {
  std::uint8_t value = 0;
  if (cursor_ >= 0 && cursor_ < Capacity()) value = block_[static_cast<std::size_t>(cursor_)];
  ++cursor_;
  return value;
}

void TFifoBuffer::WriteByte(std::uint8_t value) {
  if (cursor_ >= 0 && cursor_ < Capacity()) block_[static_cast<std::size_t>(cursor_)] = value;
  ++cursor_;
}

void TFifoBuffer::WriteBits(std::uint32_t value, int count) {
  if (count < 1 || count > 4) return;
  for (int i = 0; i < count; ++i) WriteByte(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
}

std::int32_t TFifoBuffer::LoadFromStream(QIODevice& stream, std::int32_t n) {
  const std::int32_t wanted = std::min(n, Capacity());
  if (wanted <= 0) return 0;
  const qint64 got = stream.read(reinterpret_cast<char*>(block_.data()), wanted);
  return got > 0 ? static_cast<std::int32_t>(got) : 0;
}

void TFifoBuffer::SaveToStream(QIODevice& stream, std::int32_t n) const {
  const std::int32_t count = std::min(n, Capacity());
  if (count > 0) stream.write(reinterpret_cast<const char*>(block_.data()), count);
}

QByteArray TFifoBuffer::Contents() const {
  const std::int32_t count = std::clamp(cursor_, 0, Capacity());
  return QByteArray(reinterpret_cast<const char*>(block_.data()), count);
}

void TFifoBuffer::PackCanvas(const QImage& canvas, int w, int y0, int x0, int h) {
  const int rowBytes = RowBytes(w);
  for (int row = 0; row < h; ++row) {
    const int y = y0 + row;
    for (int b = 0; b < rowBytes; ++b) {
      std::uint8_t value = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int dot = b * 8 + bit;
        value = static_cast<std::uint8_t>(value << 1);
        if (dot < w) {
          const QRgb colour = PixelAt(canvas, x0 + dot, y);
          if (colour == kBlack || colour == kRed) value |= 1;
        }
      }
      WriteByte(value);
    }
  }
}

void TFifoBuffer::UnpackToCanvas(QImage& canvas, int w, int y0, int x0, int h) {
  const int rowBytes = RowBytes(w);
  for (int row = 0; row < h; ++row) {
    const int y = y0 + row;
    std::uint8_t value = 0;
    for (int dot = 0; dot < rowBytes * 8; ++dot) {
      if (dot % 8 == 0) value = ReadByte();
      if (dot < w) PaintPixel(canvas, x0 + dot, y, (value & 0x80) != 0);
      value = static_cast<std::uint8_t>(value << 1);
    }
  }
}

void TFifoBuffer::BitsToPixels(const std::uint8_t* packed, int w, int h) {
  Reset(DotCount(w, h));
  const int rowBytes = RowBytes(w);
  std::uint8_t* dot = block_.data();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = packed + static_cast<std::ptrdiff_t>(y) * rowBytes;
    for (int b = 0; b < rowBytes; ++b) {
      const int n = std::min(8, w - 8 * b);
      const std::uint32_t value = row[b];
      for (int k = 0; k < n; ++k) *dot++ = static_cast<std::uint8_t>((value << k) & 0x80);
    }
  }
  cursor_ = DotCount(w, h);
}

std::int32_t TFifoBuffer::PixelsToBits(std::uint8_t* output, int w, int h) {
  const int rowBytes = RowBytes(w);
  const std::int32_t dots = DotCount(w, h);
  cursor_ = dots;
  if (dots == 0) return 0;
  // Dots beyond the capacity read as clear.
  std::vector<std::uint8_t> padded;
  const std::uint8_t* dot = block_.data();
  if (Capacity() < dots) {
    padded.assign(static_cast<std::size_t>(dots), 0);
    std::copy(block_.begin(), block_.end(), padded.begin());
    dot = padded.data();
  }
  std::uint8_t* out = output;
  for (int y = 0; y < h; ++y) {
    for (int b = 0; b < rowBytes; ++b) {
      const int n = std::min(8, w - 8 * b);
      std::uint32_t value = 0;
      for (int k = 0; k < n; ++k) value |= std::uint32_t{dot[k] != 0} << (7 - k);
      dot += n;
      *out++ = static_cast<std::uint8_t>(value);
    }
  }
  return static_cast<std::int32_t>(out - output);
}

void TFifoBuffer::CanvasToPixels(const QImage& canvas, int w, int h) {
  Reset(DotCount(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WriteByte(PixelAt(canvas, x, y) == kBlack ? 255 : 0);
}

void TFifoBuffer::PixelsToCanvas(QImage& canvas, int w, int h) const {
  const std::int32_t count = std::min(DotCount(w, h), Capacity());
  for (std::int32_t i = 0; i < count; ++i)
    PaintPixel(canvas, i % w, i / w, block_[static_cast<std::size_t>(i)] != 0);
}

void TFifoBuffer::WriteBack(const std::vector<std::uint8_t>& image) {
  Reset(Capacity());
  const std::size_t count = std::min(image.size(), block_.size());
  std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(count), block_.begin());
  cursor_ = static_cast<std::int32_t>(image.size());
}

template <typename Source>
void TFifoBuffer::Remap(int w, int h, Source source) {
  const std::int32_t count = DotCount(w, h);
  if (count == 0) return;
  const std::uint8_t* old = block_.data();
  std::vector<std::uint8_t> padded;
  if (Capacity() < count) {  // dots beyond the block read as clear
    padded.assign(static_cast<std::size_t>(count), 0);
    std::copy(block_.begin(), block_.end(), padded.begin());
    old = padded.data();
  }
  scratch_.assign(static_cast<std::size_t>(count), 0);
  source(old, scratch_.data());
  WriteBack(scratch_);
}

void TFifoBuffer::RotateCW(int w, int h) {
  // New image: h wide, w high; new (x', y') = old (y', h - 1 - x').
  Remap(w, h, [w, h](const std::uint8_t* old, std::uint8_t* turned) {
    for (int ny = 0; ny < w; ++ny)
      for (int nx = 0; nx < h; ++nx) *turned++ = old[(h - 1 - nx) * w + ny];
  });
}

void TFifoBuffer::RotateCCW(int w, int h) {
  // New (x', y') = old (w - 1 - y', x').
  Remap(w, h, [w, h](const std::uint8_t* old, std::uint8_t* turned) {
    for (int ny = 0; ny < w; ++ny)
      for (int nx = 0; nx < h; ++nx) *turned++ = old[nx * w + (w - 1 - ny)];
  });
}

void TFifoBuffer::Rotate180(int w, int h) {
  const std::size_t count = std::min<std::size_t>(DotCount(w, h), block_.size());
  std::reverse(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(count));
}

void TFifoBuffer::ShiftUp(int w, int h) {
  Remap(w, h, [w, h](const std::uint8_t* old, std::uint8_t* moved) {
    std::copy(old + w, old + w * h, moved);
  });
}

void TFifoBuffer::ShiftDown(int w, int h) {
  Remap(w, h, [w, h](const std::uint8_t* old, std::uint8_t* moved) {
    std::copy(old, old + w * (h - 1), moved + w);
  });
}

void TFifoBuffer::ShiftLeft(int w, int h) {
  Remap(w, h, [w, h](const std::uint8_t* old, std::uint8_t* moved) {
    for (int y = 0; y < h; ++y) std::copy(old + y * w + 1, old + (y + 1) * w, moved + y * w);
  });
}

void TFifoBuffer::ShiftRight(int w, int h) {
  Remap(w, h, [w, h](const std::uint8_t* old, std::uint8_t* moved) {
    for (int y = 0; y < h; ++y) std::copy(old + y * w, old + (y + 1) * w - 1, moved + y * w + 1);
  });
}

void DrawHexLabels(QPainter& canvas, const QPoint& point, int dx, int n, int dy) {
  canvas.save();
  canvas.setFont(QFont(QStringLiteral("Small Fonts"), 6));
  canvas.setPen(QColor(0, 0, 255));
  for (int i = 0; i < n; ++i) {
    const QRect box(point.x() + i * dx, point.y() + i * dy, 8, 10);
    canvas.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::number(i % 16, 16).toUpper());
  }
  canvas.restore();
}

void DrawGridLines(QPainter& canvas, const QRect& rect, int dx, int n, int dy) {
  canvas.save();
  canvas.setPen(QColor(255, 0, 0));
  for (int i = 0; i < n; ++i) {
    const QPoint shift(i * dx, i * dy);
    canvas.drawLine(rect.topLeft() + shift, rect.bottomRight() + shift);
  }
  canvas.restore();
}

void FillDotCell(QPainter& canvas, const QPoint& point, int size, const QColor& colour) {
  const QBrush brush = canvas.brush();
  canvas.fillRect(QRect(point, QSize(size, size)), colour);
  canvas.setBrush(brush);
}

void WriteBlankRows(TFifoBuffer& buffer, int w, int h) {
  const int rowBytes = RowBytes(w);
  for (int y = 0; y < h; ++y) {
    if (rowBytes <= 4) {
      buffer.WriteBits(0, rowBytes);
    } else {
      for (int b = 0; b < rowBytes; ++b) buffer.WriteByte(0);
    }
  }
}
