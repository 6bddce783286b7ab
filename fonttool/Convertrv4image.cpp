#include "fonttool/Convertrv4image.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <vector>

namespace {

constexpr int kMaxSide = 65535;

// One flag per dot, row after row: ink where the pixel's grey level is dark. Deciding from the
// colour (not the palette index) makes [black, white] and [white, black] palettes agree.
std::vector<std::uint8_t> InkDots(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width();
  const int h = rgb.height();
  std::vector<std::uint8_t> dots(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < w; ++x) dots[static_cast<std::size_t>(y) * w + x] = qGray(line[x]) < 128;
  }
  return dots;
}

void CheckSize(const QImage& picture) {
  if (picture.width() <= 0 || picture.height() <= 0)
    throw ELogoImageError("The bitmap has no dots (zero width or height).");
  if (picture.width() > kMaxSide || picture.height() > kMaxSide)
    throw ELogoImageError(QStringLiteral("The bitmap is %1 x %2 dots; a logo holds at most %3 "
                                         "dots in each direction.")
                              .arg(picture.width())
                              .arg(picture.height())
                              .arg(kMaxSide)
                              .toStdString());
}

// One raster byte: eight dots in order, the first in bit 7; ink(k) tells dot k.
template <typename Ink>
char EightDots(Ink ink) {
  std::uint8_t value = 0;
  for (int k = 0; k < 8; ++k) value = static_cast<std::uint8_t>((value << 1) | (ink(k) ? 1 : 0));
  return static_cast<char>(value);
}

QByteArray Header(const QImage& picture, int index, qsizetype rasterSize) {
  QByteArray logo(TConvertrv4image::kHeaderSize, '\0');
  logo.reserve(TConvertrv4image::kHeaderSize + rasterSize);
  logo[0] = static_cast<char>(index & 0xFF);
  logo[1] = static_cast<char>(picture.width() & 0xFF);
  logo[2] = static_cast<char>(picture.width() >> 8);
  logo[3] = static_cast<char>(picture.height() & 0xFF);
  logo[4] = static_cast<char>(picture.height() >> 8);
  return logo;
}

// The header and the raster: column by column (vertical) or row by row. A line is a column or a
// row; its dots run down the column or along the row, 8 to a byte.
QByteArray BuildLogo(const QImage& picture, int index, bool vertical) {
  CheckSize(picture);
  const int w = picture.width();
  const int h = picture.height();
  const int lines = vertical ? w : h;
  const int lineDots = vertical ? h : w;
  const int lineBytes = (lineDots + 7) / 8;
  const std::vector<std::uint8_t> dots = InkDots(picture);
  QByteArray logo = Header(picture, index, qsizetype{lines} * lineBytes);
  for (int line = 0; line < lines; ++line) {
    for (int k = 0; k < lineBytes; ++k) {
      logo.append(EightDots([&](int bit) {
        const int along = k * 8 + bit;
        if (along >= lineDots) return false;
        const int x = vertical ? line : along;
        const int y = vertical ? along : line;
        return dots[static_cast<std::size_t>(y) * w + x] != 0;
      }));
    }
  }
  return logo;
}

}  // namespace

QByteArray TConvertrv4image::VerticalLogo(const QImage& picture, int index) {
  return BuildLogo(picture, index, true);
}

QByteArray TConvertrv4image::HorizontalLogo(const QImage& picture, int index) {
  return BuildLogo(picture, index, false);
}

bool TConvertrv4image::ConvertVertical(const QString& outputFile, int index) {
  return Convert(outputFile, index, true);
}

bool TConvertrv4image::ConvertHorizontal(const QString& outputFile, int index) {
  return Convert(outputFile, index, false);
}

bool TConvertrv4image::Convert(const QString& outputFile, int index, bool vertical) {
  if (!QFileInfo(FileName).isFile()) return false;
  QImageReader reader(FileName, "BMP");
  QImage picture = reader.read();
  if (picture.isNull())
    throw ELogoImageError(QStringLiteral("\"%1\" is no readable bitmap: %2")
                              .arg(FileName, reader.errorString())
                              .toStdString());
  QByteArray logo = vertical ? VerticalLogo(picture, index) : HorizontalLogo(picture, index);
  picture_ = std::move(picture);
  stream_ = std::move(logo);
  QSaveFile file(outputFile);
  if (!file.open(QIODevice::WriteOnly) || file.write(stream_) != stream_.size() || !file.commit())
    throw ELogoImageError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(outputFile, file.errorString())
                              .toStdString());
  return true;
}
