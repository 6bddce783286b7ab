#include "app/BitmapRaster.h"

#include <QPainter>

std::optional<std::vector<std::uint8_t>> MonoRaster(const QImage& picture, std::uint8_t m) {
  if (picture.isNull()) return std::nullopt;
  const int width = picture.width();
  const int height = picture.height();
  const int rowBytes = (width + 7) / 8;
  if (rowBytes > 0xFFFF || height > 0xFFFF) return std::nullopt;

  // Black and white by a threshold at half brightness, on white paper.
  QImage paper(picture.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter painter(&paper);
    painter.drawImage(0, 0, picture);
  }

  std::vector<std::uint8_t> raster;
  raster.reserve(5 + std::size_t(rowBytes) * std::size_t(height));
  raster.push_back(m);
  raster.push_back(std::uint8_t(rowBytes & 0xFF));
  raster.push_back(std::uint8_t(rowBytes >> 8));
  raster.push_back(std::uint8_t(height & 0xFF));
  raster.push_back(std::uint8_t(height >> 8));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
    for (int byte = 0; byte < rowBytes; ++byte) {
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        if (x < width && qGray(row[x]) < 128) bits |= std::uint8_t(0x80 >> bit);
      }
      raster.push_back(bits);
    }
  }
  return raster;
}
