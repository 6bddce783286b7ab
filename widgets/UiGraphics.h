#pragma once
// Colours, rounding, rectangles and the painters that every widget of the library draws with.
//
// Colours (TColor) are 32-bit values in the platform's layout:
//   0x00BBGGRR        an RGB colour (RGB() builds one);
//   0xFF000000 | n    system colour number n (clWindow, clBtnFace, ...), resolved through the one
//                     system-colour table (SysColors / SetSysColors);
//   clNone            no colour: a painter given it draws nothing with it;
//   clDefault         "the control's default", read as the default text colour.
// Every piece of colour arithmetic first turns a colour into RGB with ColorToRGB.
//
// Rounding: RoundHalfEven is the one rounding rule of the library (to the nearest integer, exact
// halves to the even neighbour). Code that truncates says so where it does.
//
// Rectangles: TRect keeps exclusive Right and Bottom edges, as the drawing rules are written;
// ToQRect turns one into a QRect (whose right() is Right - 1) only at the edge to Qt.
//
// Painters draw exact pixels with fillRect of single pixels or one-pixel lines, never with pen
// outlines (which Qt draws one pixel larger than the rectangle).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;
class QPalette;

// ---- Colours ----

using TColor = std::uint32_t;

inline constexpr TColor RGB(int r, int g, int b) {
  return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
inline constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
inline constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
inline constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clSystemColor = 0xFF000000;

// System colours by the platform's numbers.
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

// Named RGB colours.
inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);

// The RGB value of each system colour number 0..30.
using TSysColorTable = std::array<TColor, 31>;

// The table in use. Unless one was installed, it is filled from the application palette on first
// use (SysColorsFromPalette).
const TSysColorTable& SysColors();
// Installs a table (tests install fixed values) and returns the one it replaces.
TSysColorTable SetSysColors(const TSysColorTable& table);
// Forgets an installed table: the next use fills it from the application palette again.
void ResetSysColors();
// The platform's system colours as the Qt palette shows them.
TSysColorTable SysColorsFromPalette(const QPalette& palette);

// RGB value of any colour: a system colour through the table, clDefault as the window text
// colour, an RGB colour as it is (its top byte cleared). clNone stays clNone.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
TColor ColorFromQColor(const QColor& color);

// ---- Rounding ----

// Nearest integer, exact halves to the even neighbour.
int RoundHalfEven(double value);
// The same for the exact quotient num / den (den != 0), for arithmetic that must not lose halves
// to floating-point error.
std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den);

// ---- Colour model on the 0..240 scale ----

struct THsl240 {
  int h = 0;
  int s = 0;
  int l = 0;
  bool operator==(const THsl240&) const = default;
};

// Hue, saturation and lightness, each 0..240, of the colour's RGB value. Worked out exactly (as
// rationals) so that a true half rounds to the even neighbour.
THsl240 RgbToHsl240(TColor color);
int HueOf(TColor color);
// Back to RGB. The hue is read on a 0..239 scale, and a lightness above 240 saturates to white
// instead of wrapping (each channel is capped at 1.0).
TColor Hsl240ToRgb(int h, int s, int l);
// Lightness lowered by amount (not below 0) / raised by amount (capped at 255, not 240).
TColor DarkenBy(TColor color, int amount);
TColor LightenBy(TColor color, int amount);
// Negative amounts darken, positive ones lighten; 0 returns the colour itself, unresolved.
TColor AdjustLightness(TColor color, int amount);
// Weighted mix: weight 255 gives c1, 0 gives c2 (weight / 255 in single precision).
TColor MixColors(TColor c1, TColor c2, int weight);
// Hues less than 20 apart and lightness less than 60 apart (saturation ignored).
bool ColorsNearlyEqual(TColor c1, TColor c2);

// More than 256 colours on the screen: gradients and shaded bars are drawn only then.
bool HasTrueColorDisplay();
// Makes HasTrueColorDisplay answer for a screen of this many bits per pixel (0: ask the screen).
void SetDisplayColorDepth(int bitsPerPixel);

// ---- Rectangles and frame styles ----

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;   // exclusive
  int Bottom = 0;  // exclusive

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  static TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
  static TRect OfSize(int width, int height) { return {0, 0, width, height}; }
  TRect Shrunk(int by) const { return {Left + by, Top + by, Right - by, Bottom - by}; }
  bool operator==(const TRect&) const = default;
};

enum TFrameStyleEx {
  fsNone,
  fsFlat,
  fsGroove,
  fsBump,
  fsLowered,
  fsButtonDown,
  fsRaised,
  fsButtonUp,
  fsStatus,
  fsPopup,
  fsFlatBold,
  fsFlatRounded
};
// TFrameStyle is the same list without fsFlatRounded.
using TFrameStyle = TFrameStyleEx;

// Horizontal and vertical text alignment.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { avTop, avCenter, avBottom };

// Side sets.
enum : int { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8, sdAll = 15 };

// The rectangle shrunk by `by` on each side of the set.
TRect ShrinkSides(const TRect& rect, int sides, int by);

struct TFrameColors {
  TColor upperLeft;
  TColor lowerRight;
};
// Upper-left and lower-right colours of a frame style (clNone for the two button styles, which
// draw with their two-ring bevel colours).
TFrameColors FrameColors(TFrameStyle style);

// ---- Frame painters (each returns the rectangle inside what it drew) ----

// One-pixel lines: left and top in ul, right and bottom in lr (drawn after, so they own the
// top-right and bottom-left corners); clNone skips its two sides. Shrinks by 1 on the set's sides.
TRect PaintSides(QPainter& canvas, const TRect& rect, TColor ul, TColor lr, int sides);
// PaintSides repeated `width` times inward.
TRect PaintBevel(QPainter& canvas, const TRect& rect, TColor ul, TColor lr, int sides, int width);
// A frame style on a set of sides.
TRect PaintFrameSides(QPainter& canvas, const TRect& rect, TFrameStyleEx style, int sides);
TRect PaintFrame(QPainter& canvas, const TRect& rect, TFrameStyleEx style);
// One colour; where two drawn sides meet both lines stop 2 pixels short of the corner and the
// diagonal pixel is set (cut corners).
TRect PaintRoundedFlatFrame(QPainter& canvas, const TRect& rect, TColor color, int sides);
// One ring on the set's sides with the corner pixels of each line left out.
TRect PaintCornerlessFrame(QPainter& canvas, const TRect& rect, TColor color, int sides);
// Every second pixel of each edge, starting with the second, in black.
TRect PaintDottedFocusFrame(QPainter& canvas, const TRect& rect);

// The panel frame in three layers: outer frame, BorderWidth rings of border colour, inner frame.
struct TInnerOuterFrames {
  TFrameStyleEx outerStyle = fsNone;
  bool roundedFlag = false;  // an inner fsFlat leaves out its corner pixels
  bool transparent = false;
  TColor parentColor = clBtnFace;
  TColor color = clBtnFace;
  int flatAdjustment = 0;
  TColor flatColor = clBtnShadow;
  TColor shadowColor = clBtnShadow;
  TColor highlightColor = clBtnHighlight;
  TColor borderColor = clBtnFace;
  int bevelWidth = 1;
  int sides = sdAll;
  int borderWidth = 0;
  TFrameStyleEx innerStyle = fsNone;
};
TRect PaintInnerOuterFrames(QPainter& canvas, const TRect& rect, const TInnerOuterFrames& frames);
// How much a frame style takes off each drawn side (fsStatus and fsPopup: bevelWidth).
int FrameWidth(TFrameStyleEx style, int bevelWidth);

// A filled arrow centred in the rectangle: direction 0 up, 1 down, 2 left, 3 right. Themed it is
// a chevron in the colour the style gives a drop-down arrow.
void PaintScrollArrow(QPainter& canvas, const TRect& rect, bool themed, bool enabled, bool pressed,
                      int direction);

// ---- Gradients ----

// Kind 0/1 diagonal, 2 vertical (start colour at the bottom), 3 vertical two-way (start colour in
// the middle), 5 horizontal (start colour at the right), 6 horizontal two-way, 4/7/8/9 box
// gradients mirrored from the top-left quadrant. Painted off screen, then drawn at rect's corner.
void PaintGradient(QPainter& canvas, const TRect& rect, int kind, int steps, TColor startColor,
                   TColor endColor);
// The same into an image of the rectangle's size (what PaintGradient draws).
QImage GradientImage(int width, int height, int kind, int steps, TColor startColor,
                     TColor endColor);
// Bands along one axis of `image`: a non-zero xSplit gives bands across x (columns), else ySplit
// gives bands across y (rows). Split -1 runs one gradient over `length` lines with startColor at
// the far end; split p runs it over 0..p (startColor at p) and a mirrored one from the far end
// down to p + 2, the line p + 1 between them in startColor. Returns the number of fills.
int FillLinearGradient(QImage& image, int xSplit, int ySplit, int steps, TColor startColor,
                       TColor endColor, int length);
// Concentric rectangles of the quadrant (0, 0)-(width, height) shrinking toward its inner corner,
// endColor outside and startColor at the core, which is inset by (insetV, insetH).
int FillBoxGradient(QImage& image, int width, int height, int insetV, int insetH, int steps,
                    TColor startColor, TColor endColor);
// Bands across the diagonal; a negative width runs from the other corner with the colours swapped.
int FillDiagonalGradient(QImage& image, int width, int height, int steps, TColor startColor,
                         TColor endColor);
// Copies the filled first `filled` columns (horizontal) or rows onto the rest, doubling each time.
void ReplicateStrip(QImage& image, int filled, bool horizontal);
// Top-left quadrant flipped into the bottom-left, then the left half flipped into the right.
void MirrorQuadrant(QImage& image, int height, int width);
// The minimum band length of a step count: steps 1..8 as given, 0 as 1, above 8 255 div steps + 1.
int GradientBandLength(int steps);

// A bar shaded over two thirds of its height (size panel bars, group bar captions).
void PaintShadedBar(QPainter& canvas, const TRect& rect, bool themed, int adjustment, TColor color,
                    int orientation);

// ---- Bitmaps ----

// The source rectangle stretched onto destRect, leaving the canvas unchanged where the
// stretched pixels equal transparentColor.
void PaintTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& destRect,
                            TColor transparentColor, const TRect& srcRect);

// ---- Fonts ----

// A font drawn at an angle (degrees, counter-clockwise).
struct TRotatedFont {
  QFont font;
  int angle = 0;
};
TRotatedFont CreateRotatedFont(const QFont& font, int angleDegrees);
// Draws text with its top-left at (x, y), turned by the font's angle around that point.
void TextOutRotated(QPainter& canvas, int x, int y, const TRotatedFont& font, const QString& text);
// The font is drawn from outlines (scalable).
bool IsTrueTypeFont(const QFont& font);
// Height of a line of the font on the screen plus 2.
int FontLineHeight(const QFont& font);
