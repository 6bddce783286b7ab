#include "fonttool/Convertrv4image.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <vector>

namespace {

// A bitmap file of w x h pixels built byte by byte: 1, 8 or 24 bits per pixel, bottom-up or
// top-down (negative height). pixel(x, y) gives the palette index (1 and 8 bits) or the grey
// level (24 bits).
struct BmpSpec {
  int w, h, bits;
  bool topDown = false;
  std::vector<QRgb> palette;  // 1 and 8 bits
};

void Put16(QByteArray& b, int v) {
  b.append(static_cast<char>(v & 0xFF));
  b.append(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, qint64 v) {
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

QByteArray MakeBmp(const BmpSpec& s, const std::function<int(int, int)>& pixel) {
  const int stride = ((s.w * s.bits + 31) / 32) * 4;
  const int paletteBytes = static_cast<int>(s.palette.size()) * 4;
  const int offset = 14 + 40 + paletteBytes;
  QByteArray b;
  b.append("BM");
  Put32(b, offset + stride * s.h);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, s.w);
  Put32(b, s.topDown ? -s.h : s.h);
  Put16(b, 1);
  Put16(b, s.bits);
  Put32(b, 0);  // BI_RGB
  Put32(b, stride * s.h);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, static_cast<qint64>(s.palette.size()));
  Put32(b, 0);
  for (QRgb c : s.palette) {
    b.append(static_cast<char>(qBlue(c)));
    b.append(static_cast<char>(qGreen(c)));
    b.append(static_cast<char>(qRed(c)));
    b.append('\0');
  }
  for (int row = 0; row < s.h; ++row) {
    const int y = s.topDown ? row : s.h - 1 - row;
    QByteArray line(stride, '\0');
    for (int x = 0; x < s.w; ++x) {
      const int v = pixel(x, y);
      if (s.bits == 1) {
        if (v) line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
      } else if (s.bits == 8) {
        line[x] = static_cast<char>(v);
      } else {
        for (int c = 0; c < 3; ++c) line[x * 3 + c] = static_cast<char>(v);
      }
    }
    b += line;
  }
  return b;
}

// The fixture picture: 10 x 3 dots with ink at (0,0), (9,0), (2,1) and (9,2).
bool Ink(int x, int y) {
  return (x == 0 && y == 0) || (x == 9 && y == 0) || (x == 2 && y == 1) || (x == 9 && y == 2);
}

// Worked out by hand: columns of one byte (top dot in bit 7), rows of two bytes.
const QByteArray kColumns = QByteArray::fromHex("800040000000000000A0");
const QByteArray kRows = QByteArray::fromHex("804020000040");

class LogoConverter : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return Path(name);
  }
  static QByteArray Header(int index, int w, int h) {
    QByteArray header(256, '\0');
    header[0] = static_cast<char>(index);
    qToLittleEndian<quint16>(static_cast<quint16>(w), header.data() + 1);
    qToLittleEndian<quint16>(static_cast<quint16>(h), header.data() + 3);
    return header;
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir_;
};

TEST_F(LogoConverter, InkFollowsTheColourInEveryBitmapKind) {
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  std::vector<QRgb> greys;
  for (int i = 0; i < 256; ++i) greys.push_back(qRgb(i, i, i));
  struct Case {
    const char* name;
    BmpSpec spec;
    std::function<int(int, int)> pixel;
  };
  const Case cases[] = {
      {"1-bit black first", {10, 3, 1, false, {black, white}}, [](int x, int y) { return Ink(x, y) ? 0 : 1; }},
      {"1-bit white first", {10, 3, 1, false, {white, black}}, [](int x, int y) { return Ink(x, y) ? 1 : 0; }},
      {"1-bit top-down", {10, 3, 1, true, {white, black}}, [](int x, int y) { return Ink(x, y) ? 1 : 0; }},
      {"8-bit greys", {10, 3, 8, false, greys}, [](int x, int y) { return Ink(x, y) ? 90 : 170; }},
      {"24-bit dark and light grey", {10, 3, 24, false, {}}, [](int x, int y) { return Ink(x, y) ? 40 : 230; }},
      {"24-bit top-down", {10, 3, 24, true, {}}, [](int x, int y) { return Ink(x, y) ? 0 : 255; }},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TConvertrv4image converter;
    converter.FileName = Write("logo.bmp", MakeBmp(c.spec, c.pixel));
    ASSERT_TRUE(converter.ConvertVertical(Path("img"), index));
    EXPECT_EQ(converter.Stream().toHex().toStdString(), (Header(index, 10, 3) + kColumns).toHex().toStdString());
    EXPECT_EQ(converter.GetDataSize(), 256 + 10);
    EXPECT_EQ(ReadFile(Path("img")), converter.Stream());

    ASSERT_TRUE(converter.ConvertHorizontal(Path("img2"), index + 1));
    EXPECT_EQ(converter.Stream().toHex().toStdString(),
              (Header(index + 1, 10, 3) + kRows).toHex().toStdString());
    EXPECT_EQ(converter.GetDataSize(), 256 + 6);
    EXPECT_EQ(ReadFile(Path("img2")), converter.Stream());
    ++index;
  }
}

TEST_F(LogoConverter, SizesInTheHeaderAndPartBytes) {
  // 300 x 10: width 0x012C little-endian; a column of 10 dots takes 2 bytes, its last holding
  // 2 dots and 6 zero bits.
  TConvertrv4image converter;
  converter.FileName = Write("wide.bmp", MakeBmp({300, 10, 24, false, {}}, [](int, int) { return 0; }));
  ASSERT_TRUE(converter.ConvertVertical(Path("img"), 9));
  const QByteArray logo = converter.Stream();
  EXPECT_EQ(logo.left(5), QByteArray::fromHex("092C010A00"));
  EXPECT_EQ(logo.mid(5, 251), QByteArray(251, '\0'));
  ASSERT_EQ(logo.size(), 256 + 300 * 2);
  EXPECT_EQ(logo.mid(256, 4), QByteArray::fromHex("FFC0FFC0"));
  ASSERT_TRUE(converter.ConvertHorizontal(Path("img"), 9));
  ASSERT_EQ(converter.GetDataSize(), 256 + 10 * 38);
  EXPECT_EQ(converter.Stream().mid(256 + 36, 4), QByteArray::fromHex("FFF0FFFF"));
}

TEST_F(LogoConverter, MissingOrBrokenSourcesChangeNothing) {
  TConvertrv4image converter;
  converter.FileName = Write("good.bmp", MakeBmp({10, 3, 24, false, {}}, [](int x, int y) {
    return Ink(x, y) ? 0 : 255;
  }));
  ASSERT_TRUE(converter.ConvertVertical(Path("first"), 0));
  const QByteArray before = converter.Stream();

  converter.FileName = Path("missing.bmp");
  EXPECT_FALSE(converter.ConvertVertical(Path("out"), 1));
  EXPECT_FALSE(converter.ConvertHorizontal(Path("out"), 1));

  // Not a bitmap, a cut-off bitmap, a bitmap of zero width, and a folder.
  QByteArray cut = MakeBmp({10, 3, 24, false, {}}, [](int, int) { return 0; });
  cut.truncate(30);
  QByteArray zeroWidth = MakeBmp({10, 3, 24, false, {}}, [](int, int) { return 0; });
  qToLittleEndian<qint32>(0, zeroWidth.data() + 18);
  for (const QString& source :
       {Write("text.bmp", "hello, not a bitmap"), Write("cut.bmp", cut), Write("zero.bmp", zeroWidth)}) {
    converter.FileName = source;
    EXPECT_THROW(converter.ConvertVertical(Path("out"), 1), ELogoImageError) << source.toStdString();
    EXPECT_THROW(converter.ConvertHorizontal(Path("out"), 1), ELogoImageError);
  }
  converter.FileName = dir_.path();
  EXPECT_FALSE(converter.ConvertVertical(Path("out"), 1));

  EXPECT_FALSE(QFile::exists(Path("out")));
  EXPECT_EQ(converter.Stream(), before);
}

TEST_F(LogoConverter, AnOutputThatCannotBeWrittenIsAnError) {
  TConvertrv4image converter;
  converter.FileName = Write("good.bmp", MakeBmp({10, 3, 24, false, {}}, [](int, int) { return 0; }));
  EXPECT_THROW(converter.ConvertVertical(Path("no/such/folder/img"), 0), ELogoImageError);
}

}  // namespace
