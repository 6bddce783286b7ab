#include "fonttool/FontFile.h"

#include "fonttool/FifoBuffer.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

// count random plain glyphs of w x h dots with zero pad bits.
QByteArray RandomGlyphs(int w, int h, int count, quint32 seed) {
  QRandomGenerator random(seed);
  const int rowBytes = RowBytes(w);
  const qsizetype size = qsizetype{count} * PackedSize(w, h);
  std::vector<quint32> words(static_cast<std::size_t>(size / 4 + 1));
  random.fillRange(words.data(), static_cast<qsizetype>(words.size()));
  QByteArray data(reinterpret_cast<const char*>(words.data()), size);
  const auto padMask = static_cast<char>(0xFF << (rowBytes * 8 - w));
  for (qsizetype i = rowBytes - 1; i < size; i += rowBytes)
    data[i] = static_cast<char>(data[i] & padMask);
  return data;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TFontFormat Format(int w, int h, int rotate = 0, bool compress = false, int endian = 0,
                   int allow = 0) {
  TFontFormat f;
  f.Width = w;
  f.Height = h;
  f.Rotate = rotate;
  f.Compress = compress;
  f.Endian = endian;
  f.Allow64K = allow;
  return f;
}

TEST(FontFormat, GlyphSizesAsStored) {
  struct Case {
    int w, h, rotate;
    bool compress;
    int plain, storedW, storedH, stored;
  };
  const Case cases[] = {
      {12, 24, 0, false, 48, 12, 24, 48}, {12, 24, 1, false, 48, 24, 12, 36},
      {12, 24, 2, false, 48, 24, 12, 36}, {12, 24, 3, false, 48, 12, 24, 48},
      {12, 24, 7, false, 48, 12, 24, 48}, {12, 24, 0, true, 48, 12, 24, 36},
      {9, 17, 0, false, 34, 9, 17, 34},   {9, 17, 1, false, 34, 17, 9, 27},
      {9, 17, 1, true, 34, 17, 9, 20},    {13, 5, 2, false, 10, 5, 13, 13},
      {13, 5, 0, true, 10, 13, 5, 9},
  };
  for (const Case& c : cases) {
    const TFontFormat f = Format(c.w, c.h, c.rotate, c.compress);
    EXPECT_EQ(GlyphSize(f), c.plain);
    EXPECT_EQ(StoredWidth(f), c.storedW);
    EXPECT_EQ(StoredHeight(f), c.storedH);
    EXPECT_EQ(StoredGlyphSize(f), c.stored) << c.w << "x" << c.h << " r" << c.rotate;
  }
  EXPECT_EQ(ZoneSize(8835), 94);
  EXPECT_EQ(ZoneSize(8836), 191);
  EXPECT_EQ(BlockDataSize(48), 65520);
  EXPECT_EQ(BlockDataSize(48 * 94), 63168);
  EXPECT_EQ(BlockDataSize(32), 65536);
  EXPECT_EQ(BlockDataSize(512 * 191), 0);  // a zone larger than a block: no blocking
}

TEST(FontTransforms, ASingleDotUnderEachRotation) {
  // 12 x 24 glyph with only the dot (0, 0): byte 0 = 0x80.
  QByteArray glyph(48, '\0');
  glyph[0] = static_cast<char>(0x80);
  struct Case {
    int rotate;
    int size, offset, value;
  };
  // Right turn: 24 x 12, the dot at (23, 0), byte 2 bit 0. Left turn: the dot at (0, 11),
  // row 11 of 3 bytes. Half turn: the dot at (11, 23), row 23 byte 1 bit 4.
  const Case cases[] = {{1, 36, 2, 0x01}, {2, 36, 33, 0x80}, {3, 48, 47, 0x10}};
  for (const Case& c : cases) {
    const QByteArray stored = EncodeFontData(glyph, Format(12, 24, c.rotate));
    QByteArray expected(c.size, '\0');
    expected[c.offset] = static_cast<char>(c.value);
    EXPECT_EQ(stored.toHex(), expected.toHex()) << "rotate " << c.rotate;
    EXPECT_EQ(DecodeFontData(stored, Format(12, 24, c.rotate)), glyph) << "rotate " << c.rotate;
  }
  EXPECT_EQ(RotateGlyphsCW(glyph, 12, 24), EncodeFontData(glyph, Format(12, 24, 1)));
}

TEST(FontTransforms, CompressionOfTwelveDotRows) {
  // Rows 1010 1011 1100 and 0001 0010 0011 become one 24-bit stream.
  const QByteArray plain = Bytes({0xAB, 0xC0, 0x12, 0x30});
  EXPECT_EQ(CompressGlyphs(plain, 12, 2), Bytes({0xAB, 0xC1, 0x23}));
  EXPECT_EQ(ExpandGlyphs(Bytes({0xAB, 0xC1, 0x23}), 12, 2), plain);
  // 9 x 1: the last byte is filled with zero bits; its pad bits are ignored on expansion.
  // 9 x 2: rows 1111 1111 1 and 0000 0000 1; the last byte is filled with zero bits, and its
  // pad bits are ignored on expansion.
  EXPECT_EQ(CompressGlyphs(Bytes({0xFF, 0x80, 0x00, 0x80}), 9, 2), Bytes({0xFF, 0x80, 0x40}));
  EXPECT_EQ(ExpandGlyphs(Bytes({0xFF, 0x80, 0x7F}), 9, 2), Bytes({0xFF, 0x80, 0x00, 0x80}));
  // Widths that are multiples of 8 leave the data as they are.
  const QByteArray wide = RandomGlyphs(16, 3, 5, 1);
  EXPECT_EQ(CompressGlyphs(wide, 16, 3), wide);
  EXPECT_EQ(ExpandGlyphs(wide, 16, 3), wide);
}

TEST(FontTransforms, TrailingPartGlyphsAreDroppedButNotByTheByteOrder) {
  const QByteArray hundred = RandomGlyphs(8, 100, 1, 2);  // 100 bytes, G = 48 for 12 x 24
  EXPECT_EQ(RotateGlyphs180(hundred, 12, 24).size(), 96);
  EXPECT_EQ(CompressGlyphs(hundred, 12, 24).size(), 72);
  EXPECT_EQ(RotateGlyphsCW(hundred, 12, 24).size(), 72);

  // Runs of ceil(W/8) bytes reversed; a trailing part run passes through.
  EXPECT_EQ(ReverseRowBytes(Bytes({1, 2, 3, 4, 5, 6, 7, 8}), 25), Bytes({4, 3, 2, 1, 8, 7, 6, 5}));
  EXPECT_EQ(ReverseRowBytes(Bytes({1, 2, 3, 4, 5}), 12), Bytes({2, 1, 4, 3, 5}));
  EXPECT_EQ(ReverseRowBytes(Bytes({1, 2, 3, 4, 5}), 26), Bytes({4, 3, 2, 1, 5}));
  EXPECT_EQ(ReverseRowBytes(Bytes({1, 2, 3}), 8), Bytes({1, 2, 3}));
}

TEST(FontTransforms, SixtyFourKilobyteBlocks) {
  // 1,366 glyphs of 12 x 24 (65,568 bytes): one block of 1,365 glyphs and 16 zero bytes, then
  // the last glyph.
  const QByteArray doc = RandomGlyphs(12, 24, 1366, 3);
  const QByteArray stored = EncodeFontData(doc, Format(12, 24, 0, false, 0, 1));
  ASSERT_EQ(stored.size(), 65536 + 48);
  EXPECT_EQ(stored.left(65520), doc.left(65520));
  EXPECT_EQ(stored.mid(65520, 16), QByteArray(16, '\0'));
  EXPECT_EQ(stored.mid(65536), doc.mid(65520));
  EXPECT_EQ(DecodeFontData(stored, Format(12, 24, 0, false, 0, 1)), doc);

  // Exactly 65,536 bytes stay as they are; one byte more is cut into blocks.
  const QByteArray full = RandomGlyphs(8, 65536, 1, 4);
  EXPECT_EQ(FillTo64KBlocks(full, 65520), full);
  const QByteArray over = full + 'x';
  const QByteArray blocked = FillTo64KBlocks(over, 65520);
  EXPECT_EQ(blocked.size(), 65536 + 17);
  EXPECT_EQ(StripFrom64KBlocks(blocked, 65520), over);
  // No block size: nothing is cut.
  EXPECT_EQ(FillTo64KBlocks(over, 0), over);
}

// Glyph counts worth a round trip for a format: a few glyphs, and around the 64 KB boundary: one
// glyph over 64 KB (no limit), one glyph over a full first block, and a last block exactly full.
std::vector<int> CountsFor(const TFontFormat& f) {
  const int u = StoredGlyphSize(f);
  std::vector<int> counts{3};
  if (f.Allow64K == 0) {
    counts.push_back(65536 / u + 1);
    return counts;
  }
  int z = 94;
  int perBlock = BlockDataSize(f.Allow64K == 2 ? std::int64_t{u} * z : u) / u;
  if (f.Allow64K == 2 && ZoneSize(2 * perBlock) != z) {
    z = 191;
    perBlock = BlockDataSize(std::int64_t{u} * z) / u;
  }
  counts.push_back(perBlock + 1);
  counts.push_back(2 * perBlock);
  return counts;
}

// One case per glyph size and rotation; each runs every compression, byte order and 64 KB option.
struct RoundTripCase {
  int w, h, rotate;
};

class FontRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(FontRoundTrip, EveryStorageCombinationGivesTheDocumentBack) {
  const RoundTripCase& p = GetParam();
  for (bool compress : {false, true})
    for (int endian = 0; endian < 2; ++endian)
      for (int allow = 0; allow < 3; ++allow) {
        const TFontFormat f = Format(p.w, p.h, p.rotate, compress, endian, allow);
        const int u = StoredGlyphSize(f);
        for (int count : CountsFor(f)) {
          SCOPED_TRACE(testing::Message() << p.w << "x" << p.h << " rotate " << p.rotate
                                          << " compress " << compress << " endian " << endian
                                          << " 64k " << allow << " glyphs " << count);
          const QByteArray doc = RandomGlyphs(p.w, p.h, count, 17 + count);
          const QByteArray stored = EncodeFontData(doc, f);
          const qsizetype raw = qsizetype{count} * u;
          if (allow != 0 && raw > 65536) {
            // Full blocks of 64 KB, then the rest (a last block exactly full is filled too).
            const int perBlock = static_cast<int>(
                BlockDataSize(allow == 2 ? std::int64_t{u} * ZoneSize(count) : u) / u);
            const int rest = count % perBlock;
            EXPECT_EQ(stored.size(), qsizetype{count / perBlock} * 65536 + qsizetype{rest} * u);
          } else {
            EXPECT_EQ(stored.size(), raw);
          }
          ASSERT_EQ(DecodeFontData(stored, f), doc);
        }
      }
}

INSTANTIATE_TEST_SUITE_P(
    GlyphSizes, FontRoundTrip,
    ::testing::Values(RoundTripCase{12, 24, 0}, RoundTripCase{12, 24, 1}, RoundTripCase{12, 24, 2},
                      RoundTripCase{12, 24, 3}, RoundTripCase{9, 17, 0}, RoundTripCase{9, 17, 1},
                      RoundTripCase{9, 17, 2}, RoundTripCase{9, 17, 3}, RoundTripCase{13, 5, 0},
                      RoundTripCase{13, 5, 1}, RoundTripCase{13, 5, 2}, RoundTripCase{13, 5, 3}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) {
      return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_rotate" +
             std::to_string(info.param.rotate);
    });

TEST(FontTextForms, CLinesCommentsAndAnUnfinishedLastLine) {
  QByteArray data;
  for (int i = 0; i < 20; ++i) data.append(static_cast<char>(i));
  // Glyphs of 18 bytes: the first glyph fills a line of 16 with its comment and a line of 2;
  // the second glyph is unfinished and still written.
  const QStringList lines = WriteCText(data, 18);
  const QStringList expected{
      "{",
      "    0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,    //00",
      "    0x10,0x11,",
      "    0x12,0x13,",
      "};"};
  EXPECT_EQ(lines, expected);

  // Glyphs shorter than 16 bytes get no comment; each starts a line.
  EXPECT_EQ(WriteCText(Bytes({0xAB, 0xCD, 0xEF}), 2),
            (QStringList{"{", "    0xAB,0xCD,", "    0xEF,", "};"}));
}

TEST(FontTextForms, AssemblerLines) {
  QByteArray data;
  for (int i = 0; i < 34; ++i) data.append(static_cast<char>(0xF0 + i % 16));
  const QStringList lines = WriteAsmText(data, 17);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0],
            "    DB 0F0h,0F1h,0F2h,0F3h,0F4h,0F5h,0F6h,0F7h,0F8h,0F9h,0FAh,0FBh,0FCh,0FDh,0FEh,"
            "0FFh    ;;00");
  EXPECT_EQ(lines[1], "    DB 0F0h");
  EXPECT_TRUE(lines[2].startsWith("    DB 0F1h,0F2h,")) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(",0FFh,0F0h    ;;01")) << lines[2].toStdString();
  EXPECT_EQ(lines[3], "    DB 0F1h");
}

TEST(FontTextForms, ReaderNumberForms) {
  struct Case {
    const char* text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"0x3A,3Ah,03AH,58,$3A,0X3a", Bytes({0x3A, 0x3A, 0x3A, 0x3A, 0x3A, 0x3A})},
      {"1 2,,3", Bytes({1, 2, 3})},
      {"DB word 0x0 -", Bytes({0})},
      {"-1,-2,256,-$3A", Bytes({0xFE, 0x00, 0xC6})},   // -1 stands for "no number"
      {"0x12;\r\n", Bytes({})},                        // a token right before ";" is lost
      {"0x12 ;0x34\r\n0x56", Bytes({0x12, 0x56})},
      {"0x12;\n10", Bytes({0x10})},                    // the hex mark carries into the next line
      {"1\r\n2\r3\n4", Bytes({1, 2, 3, 4})},
      {"{\r\n    0x01,0x02,    //00\r\n};\r\n", Bytes({1, 2})},
      {"    DB 001h,0FFh    ;;0A\r\n", Bytes({0x01, 0xFF})},
      {"99999999999,$123456789,$FFFFFFFE", Bytes({0xFE})},  // out of range: no number
      {"no numbers here", Bytes({})},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFontText(c.text).toHex(), c.bytes.toHex()) << c.text;
}

class FontFiles : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(FontFiles, TheExtensionChoosesTheForm) {
  const QByteArray data = Bytes({0x00, 0x3A, 0xFF});
  ASSERT_EQ(SaveFontFile(data, Path("plain"), 3), 0);
  EXPECT_EQ(ReadFile(Path("plain.hex")), data);
  EXPECT_FALSE(QFile::exists(Path("plain")));
  EXPECT_EQ(FontFileTarget(Path("dotted.dir/plain")), Path("dotted.dir/plain.hex"));

  ASSERT_EQ(SaveFontFile(data, Path("f.bin"), 3), 0);
  EXPECT_EQ(ReadFile(Path("f.bin")), data);
  ASSERT_EQ(SaveFontFile(data, Path("f.c"), 3), 0);
  EXPECT_EQ(ReadFile(Path("f.c")), QByteArray("{\r\n    0x00,0x3A,0xFF,\r\n};\r\n"));
  for (const char* name : {"f.a51", "f.ASM", "f.Inc"}) {
    ASSERT_EQ(SaveFontFile(data, Path(name), 3), 0);
    EXPECT_EQ(ReadFile(Path(name)), QByteArray("    DB 000h,03Ah,0FFh\r\n")) << name;
  }
  EXPECT_EQ(SaveFontFile(data, Path("page.Bmp"), 3), -1);
  EXPECT_FALSE(QFile::exists(Path("page.Bmp")));
}

TEST_F(FontFiles, TextFormsReadBackTheStoredBytesOfEveryFormat) {
  const QByteArray doc = RandomGlyphs(13, 5, 41, 5);
  for (const char* name : {"font.c", "font.asm"}) {
    for (int rotate = 0; rotate < 4; ++rotate)
      for (bool compress : {false, true}) {
        const TFontFormat f = Format(13, 5, rotate, compress, 1, 0);
        ASSERT_EQ(SaveFontDocument(doc, f, Path(name)), 0);
        EXPECT_EQ(LoadFontFile(Path(name), kLoadAuto), EncodeFontData(doc, f));
        EXPECT_EQ(OpenFontDocument(Path(name), kLoadText, f), doc)
            << name << " rotate " << rotate << " compress " << compress;
      }
  }
}

TEST_F(FontFiles, TextLinesFollowTheGlyphAsStored) {
  // Turned 12 x 24 glyphs are 36 bytes as stored, compressed 9 x 17 ones 20: each glyph's lines
  // hold 16, 16 and 4 items, or 16 and 4.
  struct Case {
    TFontFormat format;
    std::vector<int> items;  // items per line of one glyph
  };
  const Case cases[] = {{Format(12, 24, 1), {16, 16, 4}}, {Format(9, 17, 0, true), {16, 4}}};
  for (const Case& c : cases) {
    const QByteArray doc = RandomGlyphs(c.format.Width, c.format.Height, 2, 8);
    ASSERT_EQ(SaveFontDocument(doc, c.format, Path("t.c")), 0);
    const QList<QByteArray> lines = ReadFile(Path("t.c")).split('\n');
    ASSERT_EQ(lines.size(), qsizetype(2 * c.items.size() + 3));  // "{", "};" and the last break
    for (std::size_t i = 0; i < 2 * c.items.size(); ++i)
      EXPECT_EQ(lines[qsizetype(i) + 1].count(','), c.items[i % c.items.size()]) << i;
    EXPECT_TRUE(lines[1].endsWith("    //00\r"));
    EXPECT_TRUE(lines[1 + qsizetype(c.items.size())].endsWith("    //01\r"));
  }
}

TEST_F(FontFiles, AutomaticModeReadsZeroBytesRawAndTextOtherwise) {
  ASSERT_TRUE(WriteFile(Path("a.hex"), Bytes({0x30, 0x00, 0x31})));
  EXPECT_EQ(LoadFontFile(Path("a.hex"), kLoadAuto), Bytes({0x30, 0x00, 0x31}));
  ASSERT_TRUE(WriteFile(Path("b.hex"), "0x30,49"));
  EXPECT_EQ(LoadFontFile(Path("b.hex"), kLoadAuto), Bytes({0x30, 49}));
  EXPECT_EQ(LoadFontFile(Path("b.hex"), kLoadRaw), QByteArray("0x30,49"));
  EXPECT_EQ(LoadFontFile(Path("a.hex"), kLoadText), Bytes({}));
}

TEST_F(FontFiles, SaveAndOpenTheDocument) {
  const TFontFormat f = Format(12, 24, 1, true, 0, 1);
  const QByteArray doc = RandomGlyphs(12, 24, 3000, 6);
  ASSERT_EQ(SaveFontDocument(doc, f, Path("doc")), 0);
  EXPECT_EQ(ReadFile(Path("doc.hex")), EncodeFontData(doc, f));
  EXPECT_EQ(OpenFontDocument(Path("doc.hex"), kLoadAuto, f), doc);
  EXPECT_EQ(SaveFontDocument(doc, f, Path("doc.bmp")), -1);
}

TEST_F(FontFiles, FileErrorsAreRaisedAndASaveNeverLeavesAHalfFile) {
  EXPECT_THROW(LoadFontFile(Path("missing.hex"), kLoadAuto), EFontFileError);
  EXPECT_THROW(SaveFontFile(Bytes({1}), Path("no/such/folder/f.hex"), 1), EFontFileError);

  ASSERT_TRUE(WriteFile(Path("keep.hex"), "old"));
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  if (!WriteFile(Path("probe"), "x")) {  // root may write anyway
    EXPECT_THROW(SaveFontFile(Bytes({1, 2}), Path("keep.hex"), 1), EFontFileError);
    EXPECT_EQ(ReadFile(Path("keep.hex")), QByteArray("old"));
  }
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
}

// A page of two 2 x 2 glyphs side by side (WSPACE = HSPACE = 1): 6 x 3 pixels.
QImage TwoGlyphPage() {
  QImage page(6, 3, QImage::Format_RGB32);
  page.fill(qRgb(192, 192, 192));
  page.setPixel(0, 0, qRgb(0, 0, 0));
  page.setPixel(1, 0, qRgb(255, 255, 255));
  return page;
}

TEST(PageExport, MagnifiedPageWithRedDotGrids) {
  const QImage picture = RenderPageExport(TwoGlyphPage(), 3, 2, 2, 1, 1);
  ASSERT_EQ(picture.size(), QSize(18, 9));
  EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
  const QRgb red = qRgb(255, 0, 0);
  auto at = [&](int x, int y) { return picture.pixel(x, y) & 0xFFFFFF; };
  // Grid of the first cell: horizontal lines at y 0, 3, 6 over x 0..5, vertical at x 0, 3, 6
  // over y 0..5; the second cell starts at x = 9.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(at(i, 0), red & 0xFFFFFF);
    EXPECT_EQ(at(i, 6), red & 0xFFFFFF);
    EXPECT_EQ(at(6, i), red & 0xFFFFFF);
    EXPECT_EQ(at(9 + i, 3), red & 0xFFFFFF);
  }
  EXPECT_EQ(at(1, 1), 0u);          // the ink dot, magnified
  EXPECT_EQ(at(4, 1), 0xFFFFFFu);   // the clear dot
  EXPECT_EQ(at(7, 1), 0xC0C0C0u);   // the gap between cells
  EXPECT_EQ(at(7, 7), 0xC0C0C0u);
  EXPECT_EQ(at(1, 7), 0xC0C0C0u);   // below the grid's last line

  // A scale of 0 or less is 1.
  EXPECT_EQ(RenderPageExport(TwoGlyphPage(), 0, 2, 2, 1, 1).size(), QSize(6, 3));
  EXPECT_EQ(RenderPageExport(TwoGlyphPage(), -4, 2, 2, 1, 1).size(), QSize(6, 3));
  EXPECT_THROW(RenderPageExport(TwoGlyphPage(), 100000, 2, 2, 1, 1), EFontFileError);
}

TEST(PageExport, AsksForTheScale) {
  QTemporaryDir dir;
  struct Case {
    std::optional<QString> answer;
    int scale;
  };
  const Case cases[] = {{QString("2"), 2}, {QString("abc"), 10}, {std::nullopt, 10},
                        {QString("0"), 1}, {QString("-3"), 1}};
  for (const Case& c : cases) {
    ScopedScriptedPrompter prompter;
    prompter->AnswerInput(c.answer);
    const QString file = dir.filePath("page.bmp");
    ExportPageBitmap(file, TwoGlyphPage(), 2, 2, 1, 1);
    ASSERT_EQ(prompter->Count(ScriptedPrompter::Kind::Input), 1);
    const ScriptedPrompter::Request request = prompter->Requests()[0];
    EXPECT_EQ(request.caption, QString("位图放大"));
    EXPECT_EQ(request.text, QString("放大倍数"));
    EXPECT_EQ(request.value, QString("10"));
    const QImage saved(file, "BMP");
    EXPECT_EQ(saved.size(), QSize(6 * c.scale, 3 * c.scale));
    EXPECT_EQ(saved.depth(), 8);
  }
}

}  // namespace
