#pragma once
// The logo converter: a bitmap file to the printer's logo form, a 256-byte header followed by a
// one-bit raster, column by column (8 vertical dots per byte) or row by row (8 horizontal dots
// per byte). The result stays in the converter's stream, which the logo senders cut into 256-byte
// blocks, and is also saved as a file.
//
// Converted logo:
//   offset 0     1 byte    logo index (the caller's parameter)
//   offset 1     2 bytes   width W in dots, little-endian
//   offset 3     2 bytes   height H in dots, little-endian
//   offset 5     251 bytes zero
//   offset 256   raster    column form: W columns of ceil(H/8) bytes, the top dot in bit 7;
//                          row form: H rows of ceil(W/8) bytes, the leftmost dot in bit 7
// A dot is ink when its pixel is dark (grey level below 128), whatever the bitmap's palette
// order; dots beyond the picture's edge are 0.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <stdexcept>

// A source file that exists but is no readable bitmap, or has no dots, or is too large for the
// header's 16-bit sizes.
class ELogoImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TConvertrv4image {
 public:
  static constexpr int kHeaderSize = 256;

  // The source bitmap file, set by the owner before converting.
  QString FileName;

  // Column raster. False, with nothing changed, when the source file does not exist. Otherwise
  // the stream is replaced by the header and raster, saved to outputFile, and true returned.
  // A source that is no readable bitmap (or has zero width or height) raises ELogoImageError and
  // changes nothing; a failed write of the output file raises ELogoImageError after the stream
  // has been filled. No output file is left behind by a failed conversion.
  bool ConvertVertical(const QString& outputFile, int index);
  // Row raster; otherwise as ConvertVertical.
  bool ConvertHorizontal(const QString& outputFile, int index);

  // The stream's length: 256 + raster length after a conversion, 0 before the first.
  std::int32_t GetDataSize() const { return static_cast<std::int32_t>(stream_.size()); }
  // The converted logo; stays readable after the conversion.
  const QByteArray& Stream() const { return stream_; }
  // The picture of the last conversion as loaded from the source file.
  const QImage& Picture() const { return picture_; }

  // The pure forms: the converted logo of a picture (no file involved). The picture must have
  // 1 to 65,535 dots in each direction.
  static QByteArray VerticalLogo(const QImage& picture, int index);
  static QByteArray HorizontalLogo(const QImage& picture, int index);

 private:
  bool Convert(const QString& outputFile, int index, bool vertical);

  QImage picture_;
  QByteArray stream_;
};
