#pragma once
// A picture as the raster of GS v 0: m, xL, xH, yL, yH (bytes per row = width / 8 rounded up,
// rows = height, both little-endian), then the rows top to bottom, each byte holding eight dots
// left to right with the most significant bit first. A dot is 1 (printed) where the picture,
// made black and white, is black; transparent parts and the columns past the width are white.

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

// Nothing for a null picture or one whose row bytes or rows do not fit 16 bits.
std::optional<std::vector<std::uint8_t>> MonoRaster(const QImage& picture, std::uint8_t m);
