#include "fonttool/FontFile.h"

#include "fonttool/FifoBuffer.h"
#include "fonttool/FontTexts.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr std::int32_t k64K = 65536;

bool RotatedQuarter(const TFontFormat& format) { return format.Rotate == 1 || format.Rotate == 2; }

// Runs one glyph transform over every whole unit of data into a result sized in advance.
template <typename Transform>
QByteArray EachGlyph(const QByteArray& data, int inSize, int outSize, Transform transform) {
  if (inSize <= 0 || outSize <= 0) return {};
  const qsizetype count = data.size() / inSize;
  QByteArray out(count * outSize, '\0');
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.constData());
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  for (qsizetype i = 0; i < count; ++i) transform(in + i * inSize, dst + i * outSize);
  return out;
}

// Rotations go through the glyph buffer: unpack to one byte per dot, turn, pack with the new width.
template <typename Turn>
QByteArray RotateEach(const QByteArray& data, int w, int h, bool quarter, Turn turn) {
  TFifoBuffer buffer;
  const int outW = quarter ? h : w;
  const int outH = quarter ? w : h;
  return EachGlyph(data, PackedSize(w, h), PackedSize(outW, outH),
                   [&](const std::uint8_t* in, std::uint8_t* out) {
                     buffer.BitsToPixels(in, w, h);
                     turn(buffer);
                     buffer.PixelsToBits(out, outW, outH);
                   });
}

// Two upper-case hex digits appended to the line.
void AppendHexByte(QString& line, std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  line += QLatin1Char(kDigits[value >> 4]);
  line += QLatin1Char(kDigits[value & 15]);
}
QString HexNumber(int value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The shared line rules of the two text forms.
template <typename Item>
QStringList WriteTextLines(const QByteArray& data, int glyphUnit, const QString& linePrefix,
                           const QString& commentMark, Item item) {
  QStringList lines;
  QString line;
  bool lineEmpty = true;
  int counter = 0;
  int comment = 0;
  auto flush = [&] {
    lines.append(linePrefix + line);
    line.clear();
    lineEmpty = true;
  };
  for (char c : data) {
    item(line, static_cast<std::uint8_t>(c), lineEmpty);
    lineEmpty = false;
    ++counter;
    if (counter == 16) line += commentMark + HexNumber(comment++);
    if (counter % 16 == 0) flush();
    if (counter == glyphUnit) {
      if (!lineEmpty) flush();
      counter = 0;
    }
  }
  if (!lineEmpty) flush();  // an unfinished last line
  return lines;
}

QByteArray ReadWholeFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFontFileError(QStringLiteral("Cannot open file \"%1\". %2")
                             .arg(fileName, file.errorString())
                             .toStdString());
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EFontFileError(QStringLiteral("Cannot read file \"%1\". %2")
                             .arg(fileName, file.errorString())
                             .toStdString());
  return bytes;
}

void WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EFontFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(fileName, file.errorString())
                             .toStdString());
}

// The extension of the file name's last component, dot included, upper-cased; empty when none.
QString UpperExtension(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || dot < slash) return {};
  return fileName.mid(dot).toUpper();
}

QByteArray JoinLines(const QStringList& lines) {
  QByteArray text;
  for (const QString& line : lines) {
    text += line.toLatin1();
    text += "\r\n";
  }
  return text;
}

}  // namespace

int GlyphSize(const TFontFormat& format) { return PackedSize(format.Width, format.Height); }

int StoredWidth(const TFontFormat& format) {
  return RotatedQuarter(format) ? format.Height : format.Width;
}

int StoredHeight(const TFontFormat& format) {
  return RotatedQuarter(format) ? format.Width : format.Height;
}

int StoredGlyphSize(const TFontFormat& format) {
  if (format.Width <= 0 || format.Height <= 0) return 0;
  if (format.Compress) return (format.Width * format.Height + 7) / 8;
  return PackedSize(StoredWidth(format), StoredHeight(format));
}

int ZoneSize(int glyphCount) { return glyphCount < 8836 ? 94 : 191; }

std::int32_t BlockDataSize(std::int64_t unitSize) {
  if (unitSize <= 0 || unitSize > k64K) return 0;
  return static_cast<std::int32_t>((k64K / unitSize) * unitSize);
}

QByteArray CompressGlyphs(const QByteArray& data, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  const int rowBytes = RowBytes(w);
  return EachGlyph(data, PackedSize(w, h), (w * h + 7) / 8,
                   [&](const std::uint8_t* in, std::uint8_t* out) {
                     // The first w bits of every row go into one stream, emitted a byte at a time.
                     std::uint32_t pending = 0;
                     int pendingBits = 0;
                     for (int y = 0; y < h; ++y) {
                       const std::uint8_t* row = in + y * rowBytes;
                       for (int b = 0; b < rowBytes; ++b) {
                         const int n = std::min(8, w - 8 * b);
                         pending = (pending << n) | (row[b] >> (8 - n));
                         pendingBits += n;
                         if (pendingBits >= 8) {
                           pendingBits -= 8;
                           *out++ = static_cast<std::uint8_t>(pending >> pendingBits);
                           pending &= (1u << pendingBits) - 1;
                         }
                       }
                     }
                     if (pendingBits > 0)
                       *out = static_cast<std::uint8_t>(pending << (8 - pendingBits));
                   });
}

QByteArray ExpandGlyphs(const QByteArray& data, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  const int rowBytes = RowBytes(w);
  const int inSize = (w * h + 7) / 8;
  return EachGlyph(data, inSize, PackedSize(w, h), [&](const std::uint8_t* in, std::uint8_t* out) {
    // Every w bits of the stream form a row; the pad bits of a row stay 0.
    int bit = 0;
    for (int y = 0; y < h; ++y) {
      std::uint8_t* row = out + y * rowBytes;
      for (int b = 0; b < rowBytes; ++b) {
        const int n = std::min(8, w - 8 * b);
        const int p = bit >> 3;
        const std::uint32_t window = (std::uint32_t{in[p]} << 8) | (p + 1 < inSize ? in[p + 1] : 0);
        const std::uint32_t bits = (window >> (16 - (bit & 7) - n)) & ((1u << n) - 1);
        row[b] = static_cast<std::uint8_t>(bits << (8 - n));
        bit += n;
      }
    }
  });
}

QByteArray RotateGlyphsCW(const QByteArray& data, int w, int h) {
  return RotateEach(data, w, h, true, [&](TFifoBuffer& b) { b.RotateCW(w, h); });
}

QByteArray RotateGlyphsCCW(const QByteArray& data, int w, int h) {
  return RotateEach(data, w, h, true, [&](TFifoBuffer& b) { b.RotateCCW(w, h); });
}

QByteArray RotateGlyphs180(const QByteArray& data, int w, int h) {
  return RotateEach(data, w, h, false, [&](TFifoBuffer& b) { b.Rotate180(w, h); });
}

QByteArray ReverseRowBytes(const QByteArray& data, int w) {
  QByteArray out = data;
  const qsizetype run = RowBytes(w);
  if (run <= 1) return out;
  for (qsizetype start = 0; start + run <= out.size(); start += run)
    std::reverse(out.begin() + start, out.begin() + start + run);
  return out;
}

QByteArray FillTo64KBlocks(const QByteArray& data, std::int32_t blockSize) {
  if (data.size() <= k64K || blockSize <= 0) return data;
  QByteArray out;
  out.reserve((data.size() / blockSize + 1) * k64K);
  for (qsizetype pos = 0; pos < data.size(); pos += blockSize) {
    const qsizetype chunk = std::min<qsizetype>(blockSize, data.size() - pos);
    out.append(data.constData() + pos, chunk);
    if (chunk == blockSize) out.append(k64K - blockSize, '\0');
  }
  return out;
}

QByteArray StripFrom64KBlocks(const QByteArray& data, std::int32_t blockSize) {
  if (data.size() <= k64K || blockSize <= 0) return data;
  QByteArray out;
  out.reserve(data.size());
  for (qsizetype pos = 0; pos < data.size(); pos += k64K) {
    const qsizetype chunk = std::min<qsizetype>(k64K, data.size() - pos);
    out.append(data.constData() + pos, chunk == k64K ? blockSize : chunk);
  }
  return out;
}

QByteArray EncodeFontData(const QByteArray& document, const TFontFormat& format) {
  const int w = format.Width;
  const int h = format.Height;
  QByteArray data;
  switch (format.Rotate) {
    case 1: data = RotateGlyphsCW(document, w, h); break;
    case 2: data = RotateGlyphsCCW(document, w, h); break;
    case 3: data = RotateGlyphs180(document, w, h); break;
    default: data = document; break;
  }
  if (format.Compress) data = CompressGlyphs(data, StoredWidth(format), StoredHeight(format));
  if (format.Endian == 1 && !format.Compress) data = ReverseRowBytes(data, w);
  if ((format.Allow64K == 1 || format.Allow64K == 2) && data.size() > k64K) {
    std::int64_t unit = StoredGlyphSize(format);
    if (format.Allow64K == 2) {
      const int g = GlyphSize(format);
      unit *= ZoneSize(g > 0 ? static_cast<int>(document.size() / g) : 0);
    }
    data = FillTo64KBlocks(data, BlockDataSize(unit));
  }
  return data;
}

QByteArray DecodeFontData(const QByteArray& stored, const TFontFormat& format) {
  const int w = format.Width;
  const int h = format.Height;
  QByteArray data = stored;
  if ((format.Allow64K == 1 || format.Allow64K == 2) && data.size() > k64K) {
    const std::int64_t unit = StoredGlyphSize(format);
    if (format.Allow64K == 1) {
      data = StripFrom64KBlocks(data, BlockDataSize(unit));
    } else {
      // The zone size the document was saved with follows from its glyph count: take the one
      // that agrees with the glyph count it gives.
      data = StripFrom64KBlocks(stored, BlockDataSize(unit * ZoneSize(0)));
      if (unit > 0 && data.size() / unit >= 8836) {
        const QByteArray large = StripFrom64KBlocks(stored, BlockDataSize(unit * ZoneSize(8836)));
        if (large.size() / unit >= 8836) data = large;
      }
    }
  }
  if (format.Endian == 1 && !format.Compress) data = ReverseRowBytes(data, w);
  if (format.Compress) data = ExpandGlyphs(data, StoredWidth(format), StoredHeight(format));
  switch (format.Rotate) {
    case 1: data = RotateGlyphsCCW(data, h, w); break;
    case 2: data = RotateGlyphsCW(data, h, w); break;
    case 3: data = RotateGlyphs180(data, w, h); break;
    default: break;
  }
  return data;
}

QStringList WriteCText(const QByteArray& data, int glyphUnit) {
  QStringList lines{QStringLiteral("{")};
  lines += WriteTextLines(data, glyphUnit, QStringLiteral("    "), QStringLiteral("    //"),
                          [](QString& line, std::uint8_t b, bool) {
                            line += QLatin1String("0x");
                            AppendHexByte(line, b);
                            line += QLatin1Char(',');
                          });
  lines.append(QStringLiteral("};"));
  return lines;
}

QStringList WriteAsmText(const QByteArray& data, int glyphUnit) {
  return WriteTextLines(data, glyphUnit, QStringLiteral("    DB "), QStringLiteral("    ;;"),
                        [](QString& line, std::uint8_t b, bool first) {
                          line += first ? QLatin1String("0") : QLatin1String(",0");
                          AppendHexByte(line, b);
                          line += QLatin1Char('h');
                        });
}

namespace {

std::int32_t ParseInteger(std::string_view text, std::int32_t def) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const bool hex = i < n && text[i] == '$';
  if (hex) ++i;
  if (i >= n) return def;
  const std::int64_t limit = hex ? 0xFFFFFFFFll : (negative ? 0x80000000ll : 0x7FFFFFFFll);
  std::int64_t value = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return def;
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return def;
  }
  // Hex numbers take all 32 bits ($FFFFFFFF is -1).
  const auto bits = static_cast<std::uint32_t>(negative ? -value : value);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::int32_t ParseTextInteger(const QString& text, std::int32_t def) {
  // Characters outside Latin-1 become '?', which is no digit either.
  const QByteArray latin = text.toLatin1();
  return ParseInteger(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())),
                      def);
}

QByteArray ReadFontText(const QByteArray& text) {
  QByteArray out;
  std::string token;
  bool hexMark = false;
  auto endToken = [&] {
    if (hexMark) token.insert(token.begin(), '$');
    const std::int32_t value = ParseInteger(token, -1);
    if (value != -1) out.append(static_cast<char>(value & 0xFF));
    token.clear();
    hexMark = false;
  };
  const char* p = text.constData();
  const qsizetype size = text.size();
  qsizetype pos = 0;
  while (pos < size) {
    // One line, without its CR LF, LF or CR; the line ends with an added ",".
    qsizetype end = pos;
    while (end < size && p[end] != '\n' && p[end] != '\r') ++end;
    token.clear();
    for (qsizetype i = pos; i <= end; ++i) {
      const char c = i < end ? p[i] : ',';
      if (c == ' ' || c == ',') {
        endToken();
      } else if (c == ';') {
        break;  // the token so far is lost; the hex mark carries into the next line
      } else if (c == 'H' || c == 'h' || c == 'X' || c == 'x') {
        hexMark = true;
      } else {
        token += c;
      }
    }
    if (end < size && p[end] == '\r' && end + 1 < size && p[end + 1] == '\n') ++end;
    pos = end + 1;
  }
  return out;
}

QByteArray LoadFontFile(const QString& fileName, int mode) {
  QByteArray bytes = ReadWholeFile(fileName);
  if (mode == kLoadAuto) mode = bytes.contains('\0') ? kLoadRaw : kLoadText;
  return mode == kLoadText ? ReadFontText(bytes) : bytes;
}

QString FontFileTarget(const QString& fileName) {
  return UpperExtension(fileName).isEmpty() ? fileName + QStringLiteral(".hex") : fileName;
}

int SaveFontFile(const QByteArray& data, const QString& fileName, int glyphUnit) {
  const QString ext = UpperExtension(fileName);
  if (ext == QLatin1String(".BMP")) return -1;
  if (ext == QLatin1String(".C")) {
    WriteWholeFile(fileName, JoinLines(WriteCText(data, glyphUnit)));
  } else if (ext == QLatin1String(".A51") || ext == QLatin1String(".ASM") ||
             ext == QLatin1String(".INC")) {
    WriteWholeFile(fileName, JoinLines(WriteAsmText(data, glyphUnit)));
  } else {
    WriteWholeFile(FontFileTarget(fileName), data);
  }
  return 0;
}

int SaveFontDocument(const QByteArray& document, const TFontFormat& format,
                     const QString& fileName) {
  if (UpperExtension(fileName) == QLatin1String(".BMP")) return -1;
  return SaveFontFile(EncodeFontData(document, format), fileName, StoredGlyphSize(format));
}

QByteArray OpenFontDocument(const QString& fileName, int mode, const TFontFormat& format) {
  return DecodeFontData(LoadFontFile(fileName, mode), format);
}

QImage RenderPageExport(const QImage& page, int scale, int w, int h, int wSpace, int hSpace) {
  if (scale <= 0) scale = 1;
  if (page.isNull() || page.width() <= 0 || page.height() <= 0) return {};
  const std::int64_t width = std::int64_t{page.width()} * scale;
  const std::int64_t height = std::int64_t{page.height()} * scale;
  // Beyond this a picture is no use to anyone and may not even be allocated.
  constexpr std::int64_t kMaxSide = 32767;
  if (width > kMaxSide || height > kMaxSide)
    throw EFontFileError(QStringLiteral("The picture would be %1 x %2 pixels, too large to save.")
                             .arg(width)
                             .arg(height)
                             .toStdString());
  QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (picture.isNull())
    throw EFontFileError(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.")
                             .arg(width)
                             .arg(height)
                             .toStdString());
  {
    QPainter painter(&picture);
    painter.drawImage(picture.rect(), page.convertToFormat(QImage::Format_RGB32));
  }
  const QRgb red = qRgb(255, 0, 0);
  auto dot = [&](std::int64_t x, std::int64_t y) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      picture.setPixel(static_cast<int>(x), static_cast<int>(y), red);
  };
  const std::int64_t stepX = std::int64_t{w + wSpace} * scale;
  const std::int64_t stepY = std::int64_t{h + hSpace} * scale;
  if (w <= 0 || h <= 0 || stepX <= 0 || stepY <= 0) return picture.convertToFormat(QImage::Format_Indexed8);
  for (std::int64_t cy = 0; cy < height; cy += stepY) {
    for (std::int64_t cx = 0; cx < width; cx += stepX) {
      for (int i = 0; i <= h; ++i)
        for (std::int64_t x = 0; x < std::int64_t{w} * scale; ++x) dot(cx + x, cy + i * scale);
      for (int j = 0; j <= w; ++j)
        for (std::int64_t y = 0; y < std::int64_t{h} * scale; ++y) dot(cx + j * scale, cy + y);
    }
  }
  return picture.convertToFormat(QImage::Format_Indexed8);
}

void ExportPageBitmap(const QString& fileName, const QImage& page, int w, int h, int wSpace,
                      int hSpace) {
  const std::optional<QString> answer =
      platform::Prompts().Input(FontTexts::ExportCaption, FontTexts::ExportPrompt, QStringLiteral("10"));
  const int scale = answer ? ParseTextInteger(*answer, 10) : 10;
  const QImage picture = RenderPageExport(page, scale, w, h, wSpace, hSpace);
  QSaveFile file(fileName);
  if (picture.isNull() || !file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") ||
      !file.commit())
    throw EFontFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(fileName, picture.isNull() ? QStringLiteral("The page is empty.")
                                                             : file.errorString())
                             .toStdString());
}
