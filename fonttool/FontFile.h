#pragma once
// Font library files: headerless arrays of glyphs, the four storage transforms applied on saving
// and undone on opening, and the raw, C and assembler forms the bytes are written and read in.
//
// Plain glyph (the document form the editor works on): W dots wide, H high, H rows top first,
// each row ceil(W/8) bytes with bit 7 the leftmost dot, set bit = ink, pad bits 0. Glyph size
// G = ceil(W/8) x H; glyph k starts at k x G; bytes after the last whole glyph belong to none.
//
// Saving applies, in this order: rotation, compression, byte order within a row (only when not
// compressed), filling to 64 KB blocks (only when the data are longer than 65,536 bytes). Opening
// undoes them in the reverse order. EncodeFontData / DecodeFontData are those two chains as pure
// functions; SaveFontDocument / OpenFontDocument add the file forms. Every save-then-open round
// trip with the same format gives back the document's whole glyphs.
//
// File errors are raised as EFontFileError (with the system's reason); callers show them where
// the user's action returns.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

class QImage;

class EFontFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The storage options of "font.ini" [FONT] with the glyph size.
struct TFontFormat {
  int Width = 12;         // "W"
  int Height = 24;        // "H"
  int Rotate = 0;         // "ROTATE": 0 none, 1 right 90 (clockwise), 2 left 90, 3 180; other: none
  bool Compress = false;  // "COMPRESS": glyph dots packed without pad bits between rows
  int Endian = 0;         // "ENDIAN": 1 reverses the bytes inside every run of ceil(W/8) bytes
  int Allow64K = 0;       // "64KALLOW": 0 no limit, 1 no glyph crosses 64 KB, 2 no zone does
};

// Plain glyph size G = ceil(W/8) x H.
int GlyphSize(const TFontFormat& format);
// Width and height of the glyph as stored: H and W for ROTATE 1 and 2, else W and H.
int StoredWidth(const TFontFormat& format);
int StoredHeight(const TFontFormat& format);
// Size of one glyph as stored: ceil(W x H / 8) when compressed, else ceil(Wr/8) x Hr. This is
// also the glyph unit of the text forms.
int StoredGlyphSize(const TFontFormat& format);
// Zone size of a document of glyphCount glyphs: 94 below 8,836 glyphs, else 191.
int ZoneSize(int glyphCount);
// Bytes of data per 64 KB block for a unit (glyph or zone) of unitSize bytes:
// floor(65536 / unitSize) x unitSize; 0 when no whole unit fits (the data are then not blocked).
std::int32_t BlockDataSize(std::int64_t unitSize);

// The transforms. Each reads the data in units of one glyph (of w x h dots as given), transforms
// every whole unit and returns the results; a trailing part unit is dropped.
// Compression: w x h dots as one bit stream without pad bits, ceil(w x h / 8) bytes per glyph.
QByteArray CompressGlyphs(const QByteArray& data, int w, int h);
QByteArray ExpandGlyphs(const QByteArray& data, int w, int h);
// Rotations of w x h glyphs; the results are h dots wide and w high (180: w x h).
QByteArray RotateGlyphsCW(const QByteArray& data, int w, int h);
QByteArray RotateGlyphsCCW(const QByteArray& data, int w, int h);
QByteArray RotateGlyphs180(const QByteArray& data, int w, int h);
// Reverses the byte order inside every run of ceil(w/8) bytes. A trailing part run is passed
// through unchanged, so no byte is lost. Applying it twice gives the data back.
QByteArray ReverseRowBytes(const QByteArray& data, int w);
// 64 KB blocks: data longer than 65,536 bytes are cut into blocks of blockSize bytes, each full
// block followed by zero bytes up to 65,536; the last, shorter block stays as it is. Unblocking
// keeps the first blockSize bytes of every full 65,536-byte block. Data of at most 65,536 bytes,
// and a block size of 0, leave the data unchanged.
QByteArray FillTo64KBlocks(const QByteArray& data, std::int32_t blockSize);
QByteArray StripFrom64KBlocks(const QByteArray& data, std::int32_t blockSize);

// The stored form of a document of plain glyphs (the save chain). The zone size of 64KALLOW 2 is
// the document's own (ZoneSize of its glyph count).
QByteArray EncodeFontData(const QByteArray& document, const TFontFormat& format);
// Plain glyphs from stored data (the open chain). For 64KALLOW 2 the zone size is the one the
// opened document has (94 when that gives fewer than 8,836 glyphs, else 191), so a file always
// opens with the zone size it was saved with.
QByteArray DecodeFontData(const QByteArray& stored, const TFontFormat& format);

// Text forms, one string per line (written with CR LF). Every byte of data is written; a glyph
// (glyphUnit bytes) starts a new line, lines hold at most 16 items, the 16th byte of a glyph gets
// a running comment number.
// C: "{", lines "    0x3A,0x00,...", "};".
QStringList WriteCText(const QByteArray& data, int glyphUnit);
// Assembler: lines "    DB 03Ah,000h,...".
QStringList WriteAsmText(const QByteArray& data, int glyphUnit);
// The text reader: the bytes named by the numbers of a text file (0x3A, 3Ah, 03AH, $3A and 58
// all give 0x3A; ";" ends a line; words, empty tokens and -1 give nothing). Lines end with CR LF,
// LF or CR.
QByteArray ReadFontText(const QByteArray& text);
// An integer in the text reader's forms: optional leading blanks, optional sign, decimal digits,
// or "$" and hex digits (up to 32 bits); def for anything else.
std::int32_t ParseTextInteger(const QString& text, std::int32_t def);

// Open modes of LoadFontFile / OpenFontDocument.
enum TFontLoadMode : int { kLoadAuto = -1, kLoadRaw = 0, kLoadText = 1 };

// The file's bytes: raw, or through the text reader; automatic mode reads a file holding a zero
// byte raw and any other file as text. Raises EFontFileError when the file cannot be read.
QByteArray LoadFontFile(const QString& fileName, int mode);
// Writes data in the form the file name's upper-cased extension selects: none (".hex" is then
// appended to the name) or any unlisted one: raw bytes; ".C": C text; ".A51", ".ASM", ".INC":
// assembler text; ".BMP": nothing written, returns -1 (the caller exports its page picture).
// Returns 0 when written. The file is replaced whole (written to a temporary file first), so a
// failed save leaves an existing file as it was; raises EFontFileError on failure.
int SaveFontFile(const QByteArray& data, const QString& fileName, int glyphUnit);
// The file name SaveFontFile writes: ".hex" appended when the name has no extension.
QString FontFileTarget(const QString& fileName);

// The editor's save: EncodeFontData on the document (which itself is not changed), then
// SaveFontFile with the stored glyph size as glyph unit. Returns 0, or -1 for a ".BMP" name.
int SaveFontDocument(const QByteArray& document, const TFontFormat& format,
                     const QString& fileName);
// The editor's open: LoadFontFile, then DecodeFontData. Raises EFontFileError.
QByteArray OpenFontDocument(const QString& fileName, int mode, const TFontFormat& format);

// Page export (a ".BMP" save). The picture of the page bitmap (one pixel per dot, glyph cells of
// (W + WSPACE) x (H + HSPACE) pixels from the top-left) magnified scale times (0 or less counts as
// 1), with red dot-grid lines over every glyph cell. Empty when the page is empty.
QImage RenderPageExport(const QImage& page, int scale, int w, int h, int wSpace, int hSpace);
// Asks for the scale (input query "位图放大" / "放大倍数", default "10"; 10 when cancelled or not a
// number; 1 for 0 or less), renders and saves the picture as an 8-bit bitmap under fileName.
// Raises EFontFileError when the picture is too large or cannot be saved.
void ExportPageBitmap(const QString& fileName, const QImage& page, int w, int h, int wSpace,
                      int hSpace);
