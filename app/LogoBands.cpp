#include "app/LogoBands.h"

#include <algorithm>

#include "app/RawChannel.h"

namespace {

constexpr std::size_t kHeader = 5;

int RowBytes(const std::vector<std::uint8_t>& raster) {
  return raster.size() < kHeader ? 0 : raster[1] | (raster[2] << 8);
}

int Rows(const std::vector<std::uint8_t>& raster) {
  return raster.size() < kHeader ? 0 : raster[3] | (raster[4] << 8);
}

}  // namespace

QString IndexRequestLine() { return QStringLiteral("1D 28 %1").arg(HexBytesText(reinterpret_cast<const std::uint8_t*>("CR"), 2)); }

QStringList LogoFromIndexLines(const std::vector<std::uint8_t>& raster, std::uint16_t startIndex) {
  const std::uint8_t index[2] = {std::uint8_t(startIndex >> 8), std::uint8_t(startIndex & 0xFF)};
  QStringList lines{QStringLiteral("1D 28 47 57 ") + HexBytesText(index, 2).trimmed()};
  const std::uint8_t header[5] = {0, kLogoRowBytes, 0, kRasterBandRows, 0};
  std::vector<std::uint8_t> chunk(kLogoChunkBytes);
  for (std::size_t at = kHeader + std::size_t(startIndex) * kLogoRowBytes; at < raster.size(); at += kLogoChunkBytes) {
    const std::size_t count = std::min<std::size_t>(kLogoChunkBytes, raster.size() - at);
    std::fill(std::copy_n(raster.begin() + std::ptrdiff_t(at), count, chunk.begin()), chunk.end(), std::uint8_t{0});
    lines << QStringLiteral("1D 76 30 ") + HexBytesText(header, 5) + HexBytesText(chunk.data(), chunk.size());
  }
  return lines;
}

std::optional<std::vector<std::uint8_t>> RasterBands(const std::vector<std::uint8_t>& raster, std::uint8_t m) {
  const int rowBytes = RowBytes(raster);
  const int rows = Rows(raster);
  if (rowBytes <= 0 || rows <= 0 || rowBytes > kMaxBandRowBytes) return std::nullopt;
  if (raster.size() < kHeader + std::size_t(rowBytes) * std::size_t(rows)) return std::nullopt;
  const int bands = (rows + kRasterBandRows - 1) / kRasterBandRows;
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(bands) * std::size_t(RasterBandSize(raster)));
  for (int band = 0; band < bands; ++band) {
    out.insert(out.end(), {m, std::uint8_t(rowBytes & 0xFF), std::uint8_t(rowBytes >> 8), kRasterBandRows, 0});
    for (int r = band * kRasterBandRows; r < (band + 1) * kRasterBandRows; ++r) {
      if (r < rows) {
        const auto from = raster.begin() + std::ptrdiff_t(kHeader + std::size_t(r) * std::size_t(rowBytes));
        out.insert(out.end(), from, from + rowBytes);
      } else {
        out.insert(out.end(), std::size_t(rowBytes), std::uint8_t{0});
      }
    }
  }
  return out;
}

int RasterBandSize(const std::vector<std::uint8_t>& raster) { return RowBytes(raster) * kRasterBandRows + 5; }
