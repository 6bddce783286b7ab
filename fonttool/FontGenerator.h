#pragma once
// The font generator's core: the code ranges of its list (which codes, in which order, how many
// glyphs the result holds), the code list line of each code, the progress position, and the
// drawing of one code with an installed font into a glyph (an offscreen picture, packed by the
// glyph buffer). The generator dialog and the font data script both run it.
//
// Codes are the bytes of the range's code page: single bytes, or a lead and a trail byte
// (lead-major, trail within lead). A code is drawn as the character those bytes stand for in
// the range's code page; a code that stands for no printable character gives a blank glyph.

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace FontGenerator {

// The items of the range list, in order.
enum TRange {
  rgEnglish = 0,       // "英文": single bytes 0x00..0xFF
  rgGb2312 = 1,        // "二级中文": lead 0xA1..0xFE, trail 0xA1..0xFE
  rgPartChinese = 2,   // "部分中文": the double-byte pairs of a text file, in file order
  rgPartEnglish = 3,   // "部分英文": every byte of a text file, in file order
  rgFullChinese = 4,   // "全中文": lead 0x81..0xFE, trail 0x40..0xFE
  rgKorean = 5,        // "韩文": lead 0x81..0xC8, trails 0x41..0x5A, 0x61..0x7A, 0x81..0xFE
  rgBig5 = 6,          // "TW": lead 0xA1..0xF9, trails 0x40..0x7E, 0xA1..0xFE
  rgJapanese = 7,      // "日文": leads 0x81..0x9F and 0xE0..0xEF, trail 0x40..0xFC
};
inline constexpr int kRangeCount = 8;
// The list's texts, in order.
QStringList RangeNames();

struct TCode {
  std::uint8_t lead = 0;   // 0 for a single byte
  std::uint8_t trail = 0;  // the single byte, or the trail byte
  bool doubleByte = false;
  // Where the code was read in a text file (0 for the fixed ranges).
  qint64 filePosition = 0;
  QByteArray Bytes() const;
};

// Double-byte ranges: every one but "英文" and "部分英文".
bool IsDoubleByte(int range);
// The ranges that take their codes from a text file.
bool ReadsTextFile(int range);
// How many glyphs the result can hold; codes of a text file beyond it are not stored.
int Capacity(int range);
// The code page the range's codes are drawn in: 1252 for the single-byte ranges, 936 for the
// Chinese ones, 949 Korean, 950 Big5, 932 Japanese.
int CodePage(int range);

// The codes of a fixed range in order (nothing for the text file ranges).
std::vector<TCode> RangeCodes(int range);
// The codes of a text file for "部分中文" (a byte of 0x80 or more is a lead when none is held,
// else the trail of a pair; a byte below 0x80 drops a held lead) or "部分英文" (every byte),
// at most Capacity(range) of them.
std::vector<TCode> TextFileCodes(int range, const QByteArray& text);

// The code list line: the character's bytes, ":", the code in upper-case hex ("41", or
// "B0  A1" with two blanks for a double-byte code).
QByteArray ListLine(const TCode& code);
// The progress bar's position (0..100) at a code.
int ProgressPosition(int range, const TCode& code, qint64 fileLength);

// The character a code stands for in the range's code page; empty when it is no printable one.
QString CodeText(int range, const TCode& code);

// The font of the generator's choices. Without "use the chosen font unchanged" the chosen font
// gives only its family; height is the cell height in pixels (ascent plus descent), width the
// average character width (0: the font's own), and the weight 1..1000 (400 normal, 700 bold).
struct TFontChoice {
  QFont chosen;
  bool unchanged = false;
  int height = 24;
  int width = 12;
  int weight = 400;
};
// The font the choice describes, drawn without anti-aliasing. For a double-byte range the width
// is the half of a full-width character.
QFont MakeFont(const TFontChoice& choice, bool doubleByte);
// The size of the sample box: the text extent of "W" wide and "H" high for the single-byte
// ranges, of "重" for the double-byte ones.
QSize SampleBoxSize(const QFont& font, bool doubleByte);

// Draws text centred on a white picture of the sample box's size, in black.
QImage DrawSample(const QFont& font, QSize box, const QString& text);
// A one-bit copy of the picture stretched by the factors (rounded), or a null picture unless both
// factors are positive. A target pixel is ink when at least half of what it covers is ink.
QImage StretchImage(const QImage& source, double yFactor, double xFactor);

// One run of the generator: each code drawn and packed into a glyph of the editor's w x h.
struct TGlyphJob {
  QFont font;
  QSize sampleBox;
  int w = 12, h = 24;
  // Drawing through a picture: the sample stretched to pictureSize first (a size of 0 stretches
  // to nothing, so the glyphs stay blank).
  bool throughPicture = false;
  QSize pictureSize;
};
// The packed glyph (ceil(w/8) x h bytes) of one code.
QByteArray DrawGlyph(const TGlyphJob& job, const QString& text);

}  // namespace FontGenerator
