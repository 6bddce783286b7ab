#pragma once
// The font editor's arithmetic as plain functions: how many glyph columns a page gets, which
// glyphs a page shows and where, which glyph lies under a pixel, where the edit grid goes, how the
// glyph cursor and the page start move, what a go-to text names, and which dots a stroke sets.
// The editor form calls these; none of them touches a widget.
//
// Terms: W x H is the glyph size in dots, G its size in bytes; the page shows P glyphs in K
// columns and R rows; S is the page start (S >= 0: the page starts at document glyph S; S < 0:
// zone mode, zone -S-1); Z is the zone size (94 or 191).

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

// Glyphs a page holds at most.
inline constexpr int kPageGlyphs = 256;

// Columns of the page in an editor clientWidth pixels wide: (clientWidth - 10) div (W + WSPACE),
// rounded down to 16, 8, 4, 2 or 1.
int PageColumns(int clientWidth, int w, int wSpace);
// Dot cell size of the edit grid: 10 with more than 7 columns, else 1.
int DotCellSize(int columns);

// What one page shows.
struct TPageLayout {
  int GlyphCount = 0;         // N: whole glyphs of the document
  int ZoneSize = 94;          // Z
  int Columns = 1;            // K
  int Count = 0;              // P: glyph cells of the page (at most 256)
  int Rows = 0;               // R = ceil(P / K)
  int Start = 0;              // S after the fall-back to the start
  std::int64_t StartOffset = 0;  // document offset of page glyph 0
  // Glyphs the document really has from the start offset on (at most P); the cells after them
  // stay blank.
  int Shown = 0;
};
// The page for a document of documentLength bytes, glyph size G, page start S and K columns. A
// start offset at or beyond the document's end falls back to offset 0 (S becomes -1 in zone mode,
// else 0).
TPageLayout LayoutPage(std::int64_t documentLength, int glyphSize, int start, int columns);

// Size of the page bitmap: (W + WSPACE) x K by (H + HSPACE) x R.
QSize PageBitmapSize(int w, int h, int wSpace, int hSpace, int columns, int rows);
// Top-left pixel of page glyph n in the page bitmap.
QPoint GlyphOrigin(int n, int columns, int w, int h, int wSpace, int hSpace);
// The page glyph under a page-bitmap pixel: (x div (W + WSPACE)) + (y div (H + HSPACE)) x K;
// -1 when the pixel lies outside the page bitmap or on a blank cell (shown glyphs and more).
int GlyphAt(const QPoint& pixel, const TPageLayout& page, int w, int h, int wSpace, int hSpace);
// Document offset of page glyph n: zone mode G x (n + (-S-1) x Z), else G x (S + n).
std::int64_t GlyphOffset(int n, int start, int zoneSize, int glyphSize);

// The page start after "next page": S + 256, or S - 1 in zone mode (the page build wraps a start
// beyond the end).
int NextPageStart(int start);
// The page start after "previous page": the last zone from zone 0, the zone before otherwise; 0
// from 1..256, S - 256 above that, and the last 256 glyphs (never below 0) from S = 0.
int PriorPageStart(int start, std::int64_t documentLength, int zoneSize, int glyphSize);

// The glyph cursor after a key (Qt key code of Left, Right, Up, Down, Home or End) with current
// glyph a on a page of `count` glyphs in `columns` columns. Left and Right wrap around the page;
// Up from the first row goes to the last full row (and stays where the page has no full row);
// Down past the end goes to the first row. Other keys leave a unchanged.
int MoveGlyphCursor(int current, int key, int count, int columns);

// Where the edit grid goes: right of the page at (page width + 40, 20) when page width + W x D + 40
// is less than the client width, else below it at (20, page height + 40). The page size is the
// magnified one.
QPoint EditGridOrigin(const QSize& scaledPage, int w, int dotSize, int clientWidth);
// The dot under a pixel of the grid's widget: floor((pixel - origin) / D) on each axis (a pixel
// left of or above the grid gives a negative dot).
QPoint DotAt(const QPoint& pixel, const QPoint& gridOrigin, int dotSize);
// A dot cursor move with wrap-around: x < 0 gives W-1, x >= W gives 0; likewise y with H.
QPoint WrapDot(const QPoint& dot, int w, int h);

// A go-to text decoded into a lead byte L and a trail byte T. The text is the trimmed input in the
// ANSI code page:
// - 2 bytes, the first 128 or more: one double-byte character, L and T its bytes;
// - 2 bytes otherwise: a hex number v (0 when not one); L = v + 161 for 1 <= v <= 87, else v;
//   T = 161;
// - 4 bytes: L = the hex value of bytes 1-2, T = of bytes 3-4 (0 when not a number);
// - any other length: L = 0.
struct TGotoCode {
  int Lead = 0;
  int Trail = 0;
};
TGotoCode DecodeGotoText(const QByteArray& text);
// The page start and current glyph a go-to shows: for L > 128 with Z = 94, S = 160 - L and glyph
// T - 161; with Z = 191, S = 128 - L and glyph T - 64. Nothing for L <= 128 or for a trail byte
// whose glyph falls outside the zone.
struct TGotoTarget {
  int Start = 0;
  int Glyph = 0;
};
std::optional<TGotoTarget> GotoTarget(const TGotoCode& code, int zoneSize);

// The dots of a stroke from (x0, y0) to (x1, y1), in the order they are set: along the longer
// axis from its smaller to its larger end, the other coordinate rounded half away from zero, so
// the stroke always reaches both end points; a diagonal for |dx| = |dy|; one dot for a point.
std::vector<QPoint> LinePoints(int x0, int y0, int x1, int y1);
