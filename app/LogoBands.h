#pragma once
// The factory sheet's logo rasters as values: the logo from a start index as the send-memo lines
// of GS ( G W and 24-row GS v 0 chunks, the index request, and the banded raster file "183.hex"
// of the USB self-test (bands of a 5-byte header m, xL, xH, 24, 0 and 24 rows each).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Rows per band, and the chunk of the logo from an index: 24 rows of 48 bytes (384 dots).
constexpr int kRasterBandRows = 24;
constexpr int kLogoRowBytes = 48;
constexpr int kLogoChunkBytes = kLogoRowBytes * kRasterBandRows;
// A band is read into a buffer of 4,097 bytes: at most 170 bytes (1,360 dots) per row.
constexpr std::size_t kRasterBandBuffer = 4097;
constexpr int kMaxBandRowBytes = int((kRasterBandBuffer - 5) / kRasterBandRows);

// "1D 28 43 52 ": GS ( C R, the request for the stored start index.
QString IndexRequestLine();

// The lines of the logo from a start index: "1D 28 47 57 HH LL" with the index high byte first,
// then from row startIndex of the raster (header m, xL, xH, yL, yH, then 48-byte rows) one line
// per 1,152 bytes, "1D 76 30 00 30 00 18 00 " and the bytes; the last chunk is filled up with
// white rows to the 1,152 bytes its header claims. An index past the raster gives only the first
// line.
QStringList LogoFromIndexLines(const std::vector<std::uint8_t>& raster, std::uint16_t startIndex);

// The raster's rows in bands of 24 (rows past its height white), each with the header m, xL, xH,
// 24, 0. Nothing for a raster without rows or one wider than a band buffer holds.
std::optional<std::vector<std::uint8_t>> RasterBands(const std::vector<std::uint8_t>& raster, std::uint8_t m);

// The size of one band of a raster: bytes per row * 24 + 5.
int RasterBandSize(const std::vector<std::uint8_t>& raster);
