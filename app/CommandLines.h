#pragma once
// The ESC/POS command lines of the factory page's builders and quick tests, as the send memo
// holds them: hexadecimal byte text, one command per line. Values in, memo lines out; the memo
// turns them into bytes (MemoToBytes in app/RawChannel.h).
//
// Three kinds of argument occur: a list's index, a 16-bit value (rounded, cut to 16 bits, written
// low byte then high byte) and a whole value (rounded, written as one hexadecimal number, so a
// value above 255 gives three digits). Numbers are written with at least two upper-case digits.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// "%2.2X" of a non-negative number.
QString HexArg(unsigned value);
// A 16-bit argument: "LL HH".
QString Word16Arg(double value);
// A whole-value argument: the rounded value in hex.
QString WholeArg(double value);

// ---- Builders that append one line ----
QString AlignLine(int alignIndex);                 // ESC a n
QString LeftMarginLine(double margin);             // GS L nL nH
QString PrintAreaWidthLine(double width);          // GS W nL nH
QString RotateLine(bool on);                       // ESC V 1 / 0
QString UpsideDownLine(bool on);                   // ESC { 1 / 0
QString PageDirectionLine(int directionIndex);     // ESC T n
QString PageAbsolutePositionLine(double position); // GS $ nL nH
QString PageRelativePositionLine(double position); // GS \ nL nH
QString PageAreaLine(double x, double y, double width, double height);  // ESC W, four words
QString InitializeLine();                          // ESC @
QString DefaultLineSpacingLine();                  // ESC 2
QString FontTypeLine(int fontIndex);               // ESC M n
QString HorizontalAbsolutePositionLine(double position);  // ESC $ nL nH
QString HorizontalRelativePositionLine(double position);  // ESC \ nL nH
QString RightMarginLine(double value);             // ESC Q n
QString LineSpacingLine(double value);             // ESC 3 n
QString FeedLinesLine(double lines);               // ESC d n
QString CharacterSizeLine(int widthIndex, int heightIndex);  // GS ! (w * 16 + h)

// The tab positions of a blank-separated list: "1B 44 " and "%2.2X " per position (no closing
// NUL). Nothing for an empty list or when a position lies outside 1..255; badItem names an item
// that is no integer (the caller shows it and adds nothing).
struct TabLineResult {
  std::optional<QString> line;
  QString badItem;  // not empty: this item is no integer
};
TabLineResult TabPositionsLine(const QString& text);

// ESC ! of the four mode bits, ESC G and GS B.
struct PrintModeChoice {
  bool doubleHeight = false;  // 0x10
  bool doubleWidth = false;   // 0x20
  bool bold = false;          // 0x08
  bool underline = false;     // 0x80
  bool doublePrint = false;   // ESC G
  bool reverse = false;       // GS B
};
QStringList PrintModeLines(const PrintModeChoice& choice);

// Page mode (index 1) "1B 4C", standard mode "1B 53".
QString PrintModeSwitchLine(int modeIndex);

// Half or full cut with a feed (rounded; 0 means no feed).
QString CutLine(double feed, bool halfCut);

// ---- Bar codes ----
// Types by index: UPCA, UPCE, EAN13, EAN8, CODE39, ITF25, CODABAR, CODE93, CODE128.
inline constexpr int kBarcodeTypeCount = 9;
inline constexpr int kBarcodeCode128 = 8;
struct LengthWindow {
  int min;
  int max;
};
// The data lengths in bytes a type takes; {0, -1} for an unknown type.
LengthWindow BarcodeLengthWindow(int typeIndex);
struct BarcodeChoice {
  int typeIndex = 0;
  QByteArray data;     // the data's bytes (the trimmed text in the ANSI code page)
  double width = 2;    // GS w
  double height = 64;  // GS h
  int hriIndex = 0;    // GS H
};
// GS w, GS h, GS H and GS k; nothing when the data's length lies outside the type's window.
std::optional<QStringList> BarcodeLines(const BarcodeChoice& choice);

// ---- Quick tests ----
struct QuickTest {
  const char* button;               // the button's name
  const char* title;                // the title line (GBK words as hex)
  std::vector<const char*> body;    // the lines after the title (and "1B 21 00")
  bool resetsFont;                  // "1B 21 00" after the title
  bool image;                       // the body is the picture's raster instead
};
// The eleven quick tests in the order of their buttons.
const std::vector<QuickTest>& QuickTests();
const QuickTest* FindQuickTest(const QString& button);
// "1B 21 08", the title, "0A", "1B 21 00" where the test has it, the body and "1B 4A 30".
QStringList QuickTestLines(const QuickTest& test);
// The picture test: the same head, then "1D 76 30" and the raster (m, xL, xH, yL, yH and the
// rows) in lines of 256 bytes, each byte as "%2.2X ".
QStringList ImageTestLines(const std::vector<std::uint8_t>& raster);

// Lines of hexadecimal byte text for the bytes, perLine bytes each ("%2.2X " per byte).
QStringList HexLines(const std::vector<std::uint8_t>& bytes, std::size_t perLine);
