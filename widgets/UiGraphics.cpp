#include "widgets/UiGraphics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

// ---- Colours ----

namespace {

std::optional<TSysColorTable>& InstalledSysColors() {
  static std::optional<TSysColorTable> table;
  return table;
}

int& DisplayDepthOverride() {
  static int depth = 0;
  return depth;
}

}  // namespace

TSysColorTable SysColorsFromPalette(const QPalette& palette) {
  auto c = [&palette](QPalette::ColorGroup group, QPalette::ColorRole role) {
    return ColorFromQColor(palette.color(group, role));
  };
  const auto A = QPalette::Active;
  const auto I = QPalette::Inactive;
  const auto D = QPalette::Disabled;
  TSysColorTable t{};
  t[0] = c(A, QPalette::Button);              // scroll bar
  t[1] = c(A, QPalette::Window);              // desktop
  t[2] = c(A, QPalette::Highlight);           // active caption
  t[3] = c(A, QPalette::Mid);                 // inactive caption
  t[4] = c(A, QPalette::Window);              // menu
  t[5] = c(A, QPalette::Base);                // window
  t[6] = c(A, QPalette::Shadow);              // window frame
  t[7] = c(A, QPalette::WindowText);          // menu text
  t[8] = c(A, QPalette::Text);                // window text
  t[9] = c(A, QPalette::HighlightedText);     // caption text
  t[10] = c(A, QPalette::Button);             // active border
  t[11] = c(A, QPalette::Button);             // inactive border
  t[12] = c(A, QPalette::Dark);               // application workspace
  t[13] = c(A, QPalette::Highlight);          // highlight
  t[14] = c(A, QPalette::HighlightedText);    // highlight text
  t[15] = c(A, QPalette::Button);             // button face
  t[16] = c(A, QPalette::Dark);               // button shadow
  t[17] = c(D, QPalette::Text);               // grey text
  t[18] = c(A, QPalette::ButtonText);         // button text
  t[19] = c(I, QPalette::WindowText);         // inactive caption text
  t[20] = c(A, QPalette::Light);              // button highlight
  t[21] = c(A, QPalette::Shadow);             // 3-D dark shadow
  t[22] = c(A, QPalette::Midlight);           // 3-D light
  t[23] = c(A, QPalette::ToolTipText);        // info text
  t[24] = c(A, QPalette::ToolTipBase);        // info background
  t[25] = c(A, QPalette::Button);             // (unused number)
  t[26] = c(A, QPalette::Link);               // hot light
  t[27] = c(A, QPalette::Highlight);          // gradient active caption
  t[28] = c(A, QPalette::Mid);                // gradient inactive caption
  t[29] = c(A, QPalette::Highlight);          // menu highlight
  t[30] = c(A, QPalette::Window);             // menu bar
  return t;
}

const TSysColorTable& SysColors() {
  auto& table = InstalledSysColors();
  if (!table) {
    table = qApp ? SysColorsFromPalette(QGuiApplication::palette()) : TSysColorTable{};
  }
  return *table;
}

TSysColorTable SetSysColors(const TSysColorTable& table) {
  const TSysColorTable previous = SysColors();
  InstalledSysColors() = table;
  return previous;
}

void ResetSysColors() { InstalledSysColors().reset(); }

TColor ColorToRGB(TColor color) {
  if (color == clNone) return clNone;
  if (color == clDefault) return SysColors()[8];
  if ((color & 0xFF000000) == clSystemColor) {
    const TColor index = color & 0xFF;
    return index < SysColors().size() ? SysColors()[index] : clBlack;
  }
  return color & 0x00FFFFFF;
}

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  if (rgb == clNone) return QColor(Qt::transparent);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor ColorFromQColor(const QColor& color) {
  return RGB(color.red(), color.green(), color.blue());
}

// ---- Rounding ----

int RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double rest = value - floor;
  double result = floor;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
  return int(result);
}

std::int64_t RoundHalfEven(std::int64_t num, std::int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // Floor division, then the remainder decides.
  std::int64_t q = num / den;
  std::int64_t r = num % den;
  if (r < 0) {
    q -= 1;
    r += den;
  }
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
  return q;
}

// ---- Colour model ----

THsl240 RgbToHsl240(TColor color) {
  const TColor rgb = ColorToRGB(color);
  const int r = GetRValue(rgb);
  const int g = GetGValue(rgb);
  const int b = GetBValue(rgb);
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  THsl240 hsl;
  // l = (max + min) / 2 on the 0..1 scale, times 240: 240 (max + min) / 510.
  hsl.l = int(RoundHalfEven(240LL * (mx + mn), 510));
  if (mx == mn) return hsl;
  const int d = mx - mn;
  // l < 0.5 exactly when max + min < 255.
  const int s_den = (mx + mn < 255) ? (mx + mn) : (510 - mx - mn);
  hsl.s = int(RoundHalfEven(240LL * d, s_den));
  // Hue as a fraction num / (6 d) of the circle, red tested first.
  std::int64_t num;
  if (r == mx)
    num = g - b;
  else if (g == mx)
    num = 2LL * d + b - r;
  else
    num = 4LL * d + r - g;
  if (num < 0) num += 6LL * d;
  hsl.h = int(RoundHalfEven(240 * num, 6LL * d));
  return hsl;
}

int HueOf(TColor color) { return RgbToHsl240(color).h; }

TColor Hsl240ToRgb(int h, int s, int l) {
  // All quantities are rationals over D = 240 * 240 * 239, worked out exactly.
  static constexpr std::int64_t kLS = 240 * 240;  // denominator of v and m
  static constexpr std::int64_t kD = kLS * 239;
  std::int64_t v;  // v * kLS
  if (l < 120)
    v = std::int64_t(l) * (240 + s);
  else
    v = 240LL * l + 240LL * s - std::int64_t(l) * s;
  if (v <= 0) return clBlack;
  const std::int64_t m = 480LL * l - v;  // m * kLS
  const std::int64_t h6 = 6LL * h;       // h6 * 239
  int sextant = int(h6 / 239);
  const std::int64_t f = h6 - 239LL * sextant;  // f * 239
  if (sextant >= 6) sextant = 0;
  const std::int64_t vsf = (v - m) * f;  // v * sv * f * kD, since v * sv = v - m
  const std::int64_t V = v * 239;
  const std::int64_t M = m * 239;
  const std::int64_t mid1 = M + vsf;
  const std::int64_t mid2 = V - vsf;
  std::int64_t r, g, b;
  switch (sextant) {
    case 0: r = V; g = mid1; b = M; break;
    case 1: r = mid2; g = V; b = M; break;
    case 2: r = M; g = V; b = mid1; break;
    case 3: r = M; g = mid2; b = V; break;
    case 4: r = mid1; g = M; b = V; break;
    default: r = V; g = M; b = mid2; break;
  }
  auto channel = [](std::int64_t value) {
    value = std::clamp<std::int64_t>(value, 0, kD);  // capped at 1.0
    return int(RoundHalfEven(255 * value, kD));
  };
  return RGB(channel(r), channel(g), channel(b));
}

TColor DarkenBy(TColor color, int amount) {
  const THsl240 hsl = RgbToHsl240(color);
  return Hsl240ToRgb(hsl.h, hsl.s, std::max(hsl.l - amount, 0));
}

TColor LightenBy(TColor color, int amount) {
  const THsl240 hsl = RgbToHsl240(color);
  return Hsl240ToRgb(hsl.h, hsl.s, std::min(hsl.l + amount, 255));
}

TColor AdjustLightness(TColor color, int amount) {
  if (amount < 0) return DarkenBy(color, -amount);
  if (amount > 0) return LightenBy(color, amount);
  return color;
}

TColor MixColors(TColor c1, TColor c2, int weight) {
  const TColor a = ColorToRGB(c1);
  const TColor b = ColorToRGB(c2);
  const float w = float(weight) / 255.0f;
  auto mix = [w](int x, int y) {
    const float v = float(x) * w + float(y) * (1.0f - w);
    return RoundHalfEven(double(v));
  };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

bool ColorsNearlyEqual(TColor c1, TColor c2) {
  const THsl240 a = RgbToHsl240(c1);
  const THsl240 b = RgbToHsl240(c2);
  return std::abs(a.h - b.h) < 20 && std::abs(a.l - b.l) < 60;
}

bool HasTrueColorDisplay() {
  int depth = DisplayDepthOverride();
  if (depth == 0) {
    const QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    depth = screen ? screen->depth() : 32;
  }
  return depth > 8;
}

void SetDisplayColorDepth(int bitsPerPixel) { DisplayDepthOverride() = bitsPerPixel; }

// ---- Rectangles and frame styles ----

TRect ShrinkSides(const TRect& rect, int sides, int by) {
  TRect r = rect;
  if (sides & sdLeft) r.Left += by;
  if (sides & sdTop) r.Top += by;
  if (sides & sdRight) r.Right -= by;
  if (sides & sdBottom) r.Bottom -= by;
  return r;
}

TFrameColors FrameColors(TFrameStyle style) {
  switch (style) {
    case fsNone: return {clWindow, clWindow};
    case fsFlat: return {cl3DDkShadow, cl3DDkShadow};
    case fsGroove: return {clBtnShadow, clBtnHighlight};
    case fsBump: return {clBtnHighlight, clBtnShadow};
    case fsLowered: return {clBtnShadow, clBtnHighlight};
    case fsButtonDown: return {clNone, clNone};
    case fsRaised: return {cl3DDkShadow, clBtnFace};
    case fsButtonUp: return {clNone, clNone};
    case fsStatus: return {clBtnShadow, clBtnHighlight};
    case fsPopup: return {clBtnHighlight, clBtnShadow};
    case fsFlatBold: return {clBtnShadow, clBtnShadow};
    default: return {clBtnShadow, clBtnHighlight};  // drawn as a groove
  }
}

int FrameWidth(TFrameStyleEx style, int bevelWidth) {
  switch (style) {
    case fsNone: return 0;
    case fsFlat: return 1;
    case fsStatus:
    case fsPopup: return bevelWidth;
    default: return 2;
  }
}

// ---- Frame painters ----

namespace {

void Fill(QPainter& canvas, int x, int y, int w, int h, TColor color) {
  if (w <= 0 || h <= 0 || color == clNone) return;
  canvas.fillRect(QRect(x, y, w, h), ToQColor(color));
}

void Pixel(QPainter& canvas, int x, int y, TColor color) { Fill(canvas, x, y, 1, 1, color); }

struct TBevelRing {
  TColor outerUL, outerLR, innerUL, innerLR;
};

bool TwoRingColors(TFrameStyleEx style, TBevelRing& ring) {
  switch (style) {
    case fsRaised: ring = {cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow}; return true;
    case fsLowered: ring = {clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight}; return true;
    case fsButtonUp: ring = {clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow}; return true;
    case fsButtonDown: ring = {clBtnText, clBtnText, clBtnShadow, clBtnShadow}; return true;
    default: return false;
  }
}

}  // namespace

TRect PaintSides(QPainter& canvas, const TRect& rect, TColor ul, TColor lr, int sides) {
  const int w = rect.Width();
  const int h = rect.Height();
  if (ul != clNone) {
    if (sides & sdLeft) Fill(canvas, rect.Left, rect.Top, 1, h, ul);
    if (sides & sdTop) Fill(canvas, rect.Left, rect.Top, w, 1, ul);
  }
  if (lr != clNone) {
    if (sides & sdRight) Fill(canvas, rect.Right - 1, rect.Top, 1, h, lr);
    if (sides & sdBottom) Fill(canvas, rect.Left, rect.Bottom - 1, w, 1, lr);
  }
  return ShrinkSides(rect, sides, 1);
}

TRect PaintBevel(QPainter& canvas, const TRect& rect, TColor ul, TColor lr, int sides, int width) {
  TRect r = rect;
  for (int i = 0; i < width; ++i) r = PaintSides(canvas, r, ul, lr, sides);
  return r;
}

TRect PaintFrameSides(QPainter& canvas, const TRect& rect, TFrameStyleEx style, int sides) {
  const TFrameColors colors = FrameColors(style);
  TBevelRing ring{};
  switch (style) {
    case fsNone:
      return rect;
    case fsFlat:
    case fsStatus:
    case fsPopup:
      return PaintSides(canvas, rect, colors.upperLeft, colors.lowerRight, sides);
    case fsFlatBold:
      return PaintBevel(canvas, rect, colors.upperLeft, colors.lowerRight, sides, 2);
    default:
      break;
  }
  if (TwoRingColors(style, ring)) {
    const TRect inner = PaintSides(canvas, rect, ring.outerUL, ring.outerLR, sides);
    return PaintSides(canvas, inner, ring.innerUL, ring.innerLR, sides);
  }
  // Groove, bump and anything else: a double line on each drawn side. Single pixels first finish
  // the open ends that a partial side set leaves.
  const TColor ul = colors.upperLeft;
  const TColor lr = colors.lowerRight;
  const bool left = sides & sdLeft, top = sides & sdTop, right = sides & sdRight,
             bottom = sides & sdBottom;
  if (right)
    Pixel(canvas, rect.Right - 1, rect.Top, lr);
  else if (top)
    Pixel(canvas, rect.Right - 1, rect.Top, ul);
  if (bottom)
    Pixel(canvas, rect.Left, rect.Bottom - 1, lr);
  else if (left)
    Pixel(canvas, rect.Left, rect.Bottom - 1, ul);
  if (top && !left) Pixel(canvas, rect.Left, rect.Top + 1, lr);
  if (left && !top) Pixel(canvas, rect.Left + 1, rect.Top, lr);
  if (bottom && !right) Pixel(canvas, rect.Right - 1, rect.Bottom - 2, ul);
  if (right && !bottom) Pixel(canvas, rect.Right - 2, rect.Bottom - 1, ul);
  const TRect lrRect{rect.Left + 1, rect.Top + 1, rect.Right, rect.Bottom};
  PaintSides(canvas, lrRect, lr, lr, sides);
  const TRect ulRect{lrRect.Left - 1, lrRect.Top - 1, lrRect.Right - 1, lrRect.Bottom - 1};
  PaintSides(canvas, ulRect, ul, ul, sides);
  return ShrinkSides(rect, sides, 2);
}

TRect PaintFrame(QPainter& canvas, const TRect& rect, TFrameStyleEx style) {
  return PaintFrameSides(canvas, rect, style, sdAll);
}

TRect PaintRoundedFlatFrame(QPainter& canvas, const TRect& rect, TColor color, int sides) {
  const bool left = sides & sdLeft, top = sides & sdTop, right = sides & sdRight,
             bottom = sides & sdBottom;
  // Horizontal lines stop 2 pixels short where a vertical side meets them, and vice versa.
  const int x0 = rect.Left + (left ? 2 : 0);
  const int x1 = rect.Right - (right ? 2 : 0);  // exclusive
  const int y0 = rect.Top + (top ? 2 : 0);
  const int y1 = rect.Bottom - (bottom ? 2 : 0);
  if (top) Fill(canvas, x0, rect.Top, x1 - x0, 1, color);
  if (bottom) Fill(canvas, x0, rect.Bottom - 1, x1 - x0, 1, color);
  if (left) Fill(canvas, rect.Left, y0, 1, y1 - y0, color);
  if (right) Fill(canvas, rect.Right - 1, y0, 1, y1 - y0, color);
  if (left && top) Pixel(canvas, rect.Left + 1, rect.Top + 1, color);
  if (top && right) Pixel(canvas, rect.Right - 2, rect.Top + 1, color);
  if (right && bottom) Pixel(canvas, rect.Right - 2, rect.Bottom - 2, color);
  if (bottom && left) Pixel(canvas, rect.Left + 1, rect.Bottom - 2, color);
  return ShrinkSides(rect, sides, 1);
}

TRect PaintCornerlessFrame(QPainter& canvas, const TRect& rect, TColor color, int sides) {
  const int w = rect.Width();
  const int h = rect.Height();
  if (sides & sdTop) Fill(canvas, rect.Left + 1, rect.Top, w - 2, 1, color);
  if (sides & sdBottom) Fill(canvas, rect.Left + 1, rect.Bottom - 1, w - 2, 1, color);
  if (sides & sdLeft) Fill(canvas, rect.Left, rect.Top + 1, 1, h - 2, color);
  if (sides & sdRight) Fill(canvas, rect.Right - 1, rect.Top + 1, 1, h - 2, color);
  return ShrinkSides(rect, sides, 1);
}

TRect PaintDottedFocusFrame(QPainter& canvas, const TRect& rect) {
  for (int x = rect.Left + 1; x < rect.Right; x += 2) {
    Pixel(canvas, x, rect.Top, clBlack);
    Pixel(canvas, x, rect.Bottom - 1, clBlack);
  }
  for (int y = rect.Top + 1; y < rect.Bottom; y += 2) {
    Pixel(canvas, rect.Left, y, clBlack);
    Pixel(canvas, rect.Right - 1, y, clBlack);
  }
  return rect.Shrunk(1);
}

namespace {

TRect PaintFrameLayer(QPainter& canvas, const TRect& rect, const TInnerOuterFrames& f,
                      TFrameStyleEx style, bool inner) {
  const TColor flat = AdjustLightness(f.flatColor, f.flatAdjustment);
  switch (style) {
    case fsFlat:
      if (inner && f.roundedFlag) return PaintCornerlessFrame(canvas, rect, flat, f.sides);
      return PaintSides(canvas, rect, flat, flat, f.sides);
    case fsFlatBold:
      return PaintBevel(canvas, rect, flat, flat, f.sides, 2);
    case fsFlatRounded: {
      const TRect ring2 = ShrinkSides(rect, f.sides, 1);
      if (inner) {
        if (!f.transparent) PaintSides(canvas, ring2, f.color, f.color, f.sides);
      } else {
        const bool bordered = f.borderWidth > 0 || f.innerStyle != fsNone;
        if (!f.transparent) {
          PaintSides(canvas, rect, f.parentColor, f.parentColor, f.sides);
          const TColor c = bordered ? f.borderColor : f.color;
          PaintSides(canvas, ring2, c, c, f.sides);
        } else if (bordered) {
          PaintSides(canvas, ring2, f.borderColor, f.borderColor, f.sides);
        }
      }
      PaintRoundedFlatFrame(canvas, rect, flat, f.sides);
      return ShrinkSides(rect, f.sides, 2);
    }
    case fsStatus:
      return PaintBevel(canvas, rect, f.shadowColor, f.highlightColor, f.sides, f.bevelWidth);
    case fsPopup:
      return PaintBevel(canvas, rect, f.highlightColor, f.shadowColor, f.sides, f.bevelWidth);
    default:
      return PaintFrameSides(canvas, rect, style, f.sides);
  }
}

}  // namespace

TRect PaintInnerOuterFrames(QPainter& canvas, const TRect& rect, const TInnerOuterFrames& frames) {
  TRect r = PaintFrameLayer(canvas, rect, frames, frames.outerStyle, false);
  r = PaintBevel(canvas, r, frames.borderColor, frames.borderColor, sdAll, frames.borderWidth);
  return PaintFrameLayer(canvas, r, frames, frames.innerStyle, true);
}

void PaintScrollArrow(QPainter& canvas, const TRect& rect, bool themed, bool enabled, bool pressed,
                      int direction) {
  TColor brush = clBlack;
  if (!enabled) {
    brush = clBtnShadow;
  } else if (themed && qApp) {
    // The colour the style gives the middle of a drop-down arrow.
    QImage probe(17, 21, QImage::Format_RGB32);
    probe.fill(ToQColor(clWindow));
    {
      QPainter p(&probe);
      QStyleOptionComboBox option;
      option.rect = QRect(0, 0, 17, 21);
      option.state = QStyle::State_Enabled;
      option.palette = QGuiApplication::palette();
      QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p);
    }
    brush = ColorFromQColor(probe.pixelColor(8, 10));
    if (ColorsNearlyEqual(brush, clWindow)) brush = cl3DDkShadow;
  }
  int cx = rect.Left + rect.Width() / 2;
  int cy = rect.Top + rect.Height() / 2;
  if (enabled && pressed) {
    ++cx;
    ++cy;
  }
  // Points for an arrow pointing up; the others are turned from it.
  QPolygon shape;
  if (themed)
    shape << QPoint(-4, 2) << QPoint(0, -2) << QPoint(4, 2) << QPoint(4, 3) << QPoint(0, -1)
          << QPoint(-4, 3);
  else
    shape << QPoint(-4, 2) << QPoint(0, -2) << QPoint(4, 2);
  QPolygon turned;
  for (const QPoint& p : shape) {
    switch (direction) {
      case 0: turned << QPoint(cx + p.x(), cy + p.y()); break;
      case 1: turned << QPoint(cx + p.x(), cy - p.y()); break;
      case 2: turned << QPoint(cx + p.y(), cy + p.x()); break;
      default: turned << QPoint(cx - p.y(), cy + p.x()); break;
    }
  }
  canvas.save();
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(ToQColor(brush));
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.drawPolygon(turned);
  canvas.restore();
}

// ---- Gradients ----

namespace {

struct TChannels {
  std::int64_t r, g, b;  // 16.16 fixed point
};

TChannels Fixed(TColor rgb) {
  return {std::int64_t(GetRValue(rgb)) << 16, std::int64_t(GetGValue(rgb)) << 16,
          std::int64_t(GetBValue(rgb)) << 16};
}

int Channel(std::int64_t fixed) { return std::clamp(int((fixed + 0x8000) >> 16), 0, 255); }

TColor ColorOf(const TChannels& c) { return RGB(Channel(c.r), Channel(c.g), Channel(c.b)); }

void FillImage(QImage& image, const QRect& rect, TColor rgb) {
  const QRect r = rect & image.rect();
  if (r.isEmpty()) return;
  const QRgb value = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line + r.left(), line + r.left() + r.width(), value);
  }
}

// One run of lines from line `from` (colour c0) to line `to` (colour c1), stepping in 16.16 per
// line, merged into bands of at least `band` lines that go on while the colour stays the same.
int FillRun(QImage& image, bool acrossX, int from, int to, TColor c0, TColor c1, int band) {
  const int dir = to >= from ? 1 : -1;
  const int span = std::abs(to - from);
  TChannels acc = Fixed(c0);
  const TChannels end = Fixed(c1);
  const TChannels step = span > 0 ? TChannels{(end.r - acc.r) / span, (end.g - acc.g) / span,
                                              (end.b - acc.b) / span}
                                  : TChannels{0, 0, 0};
  auto colourAt = [&](int j) {
    if (j == span) return c1;
    return ColorOf({acc.r + step.r * j, acc.g + step.g * j, acc.b + step.b * j});
  };
  int fills = 0;
  int j = 0;
  while (j <= span) {
    const TColor colour = colourAt(j);
    int n = std::min(band, span - j + 1);
    while (j + n <= span && colourAt(j + n) == colour) ++n;
    const int first = dir > 0 ? from + j : from - (j + n - 1);
    const QRect rect = acrossX ? QRect(first, 0, n, image.height())
                               : QRect(0, first, image.width(), n);
    FillImage(image, rect, colour);
    ++fills;
    j += n;
  }
  return fills;
}

}  // namespace

int GradientBandLength(int steps) {
  if (steps <= 0) return 1;
  if (steps <= 8) return steps;
  return 255 / steps + 1;
}

int FillLinearGradient(QImage& image, int xSplit, int ySplit, int steps, TColor startColor,
                       TColor endColor, int length) {
  if (length <= 0) return 0;
  const bool acrossX = xSplit != 0;
  const int split = acrossX ? xSplit : ySplit;
  const TColor start = ColorToRGB(startColor);
  const TColor end = ColorToRGB(endColor);
  const int band = GradientBandLength(steps);
  if (split < 0 || split >= length - 1)
    return FillRun(image, acrossX, length - 1, 0, start, end, band);
  int fills = FillRun(image, acrossX, split, 0, start, end, band);
  // The line between the two halves takes the start colour, like the split line itself.
  FillImage(image, acrossX ? QRect(split + 1, 0, 1, image.height())
                           : QRect(0, split + 1, image.width(), 1),
            start);
  ++fills;
  if (split + 2 <= length - 1)
    fills += FillRun(image, acrossX, length - 1, split + 2, end, start, band);
  return fills;
}

int FillBoxGradient(QImage& image, int width, int height, int insetV, int insetH, int steps,
                    TColor startColor, TColor endColor) {
  if (width <= 0 || height <= 0) return 0;
  const int travelX = std::max(width - insetH - 1, 0);
  const int travelY = std::max(height - insetV - 1, 0);
  const int n = std::max(travelX, travelY) + 1;
  const TColor outer = ColorToRGB(endColor);
  const TColor core = ColorToRGB(startColor);
  TChannels acc = Fixed(outer);
  const TChannels last = Fixed(core);
  const int span = n - 1;
  const TChannels step = span > 0 ? TChannels{(last.r - acc.r) / span, (last.g - acc.g) / span,
                                              (last.b - acc.b) / span}
                                  : TChannels{0, 0, 0};
  auto colourAt = [&](int i) {
    return i >= span ? core : ColorOf({acc.r + step.r * i, acc.g + step.g * i, acc.b + step.b * i});
  };
  auto cornerX = [&](int i) { return span > 0 ? int(std::int64_t(i) * travelX / span) : 0; };
  auto cornerY = [&](int i) { return span > 0 ? int(std::int64_t(i) * travelY / span) : 0; };
  const int band = GradientBandLength(steps);
  int fills = 0;
  int i = 0;
  while (i < n) {
    const TColor colour = colourAt(i);
    int len = std::min(band, n - i);
    while (i + len < n && colourAt(i + len) == colour) ++len;
    // The ring between this band's corner and the next band's: a strip along the top and one
    // down the left; the last band fills the core.
    const int x0 = cornerX(i), y0 = cornerY(i);
    if (i + len >= n) {
      FillImage(image, QRect(x0, y0, width - x0, height - y0), colour);
      ++fills;
    } else {
      const int x1 = cornerX(i + len), y1 = cornerY(i + len);
      FillImage(image, QRect(x0, y0, width - x0, y1 - y0), colour);
      FillImage(image, QRect(x0, y1, x1 - x0, height - y1), colour);
      fills += 2;
    }
    i += len;
  }
  return fills;
}

int FillDiagonalGradient(QImage& image, int width, int height, int steps, TColor startColor,
                         TColor endColor) {
  const bool mirrored = width < 0;
  const int w = std::abs(width);
  if (w == 0 || height <= 0) return 0;
  TColor from = ColorToRGB(mirrored ? endColor : startColor);
  TColor to = ColorToRGB(mirrored ? startColor : endColor);
  if (from == to) {
    FillImage(image, QRect(0, 0, w, height), from);
    return 1;
  }
  const int span = int(std::trunc(std::sqrt(double(w) * w + double(height) * height))) + 1;
  const double len = std::sqrt(double(w) * w + double(height) * height);
  // Unit vector along the diagonal (from the top-left, or the top-right when mirrored) and the
  // one across it.
  const double ux = (mirrored ? -w : w) / len;
  const double uy = height / len;
  const double ox = mirrored ? w : 0.0;
  const double nx = -uy * span, ny = ux * span;
  // `span` bands across the diagonal, the first (at the near corner) in `to`, the last in `from`.
  TChannels acc = Fixed(to);
  const TChannels last = Fixed(from);
  const int steps1 = std::max(span - 1, 1);
  const TChannels step{(last.r - acc.r) / steps1, (last.g - acc.g) / steps1,
                       (last.b - acc.b) / steps1};
  const double thickness = len / span;
  const int band = GradientBandLength(steps);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setRenderHint(QPainter::Antialiasing, false);
  int fills = 0;
  int j = 0;
  auto colourAt = [&](int k) {
    return k >= span - 1 ? from
                         : ColorOf({acc.r + step.r * k, acc.g + step.g * k, acc.b + step.b * k});
  };
  while (j < span) {
    const TColor colour = colourAt(j);
    int n = std::min(band, span - j);
    while (j + n < span && colourAt(j + n) == colour) ++n;
    // The outermost bands reach past the corners.
    const double t0 = j == 0 ? -2.0 : j * thickness;
    const double t1 = j + n >= span ? len + 2.0 : (j + n) * thickness;
    const QPolygonF band4{{ox + ux * t0 + nx, uy * t0 + ny},
                          {ox + ux * t0 - nx, uy * t0 - ny},
                          {ox + ux * t1 - nx, uy * t1 - ny},
                          {ox + ux * t1 + nx, uy * t1 + ny}};
    painter.setBrush(ToQColor(colour));
    painter.drawPolygon(band4);
    ++fills;
    j += n;
  }
  return fills;
}

void ReplicateStrip(QImage& image, int filled, bool horizontal) {
  const int total = horizontal ? image.width() : image.height();
  if (filled <= 0) return;
  const int bpp = image.depth() / 8;
  while (filled < total) {
    const int copy = std::min(filled, total - filled);
    if (horizontal) {
      for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        std::memcpy(line + filled * bpp, line, size_t(copy) * bpp);
      }
    } else {
      for (int y = 0; y < copy; ++y)
        std::memcpy(image.scanLine(filled + y), image.constScanLine(y), image.bytesPerLine());
    }
    filled += copy;
  }
}

void MirrorQuadrant(QImage& image, int height, int width) {
  const int qh = height - height / 2;
  const int qw = width - width / 2;
  for (int y = 0; y < qh; ++y) {
    const int target = height - 1 - y;
    if (target != y) std::memcpy(image.scanLine(target), image.constScanLine(y), size_t(qw) * 4);
  }
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < qw; ++x) line[width - 1 - x] = line[x];
  }
}

QImage GradientImage(int width, int height, int kind, int steps, TColor startColor,
                     TColor endColor) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  if (image.isNull()) return image;
  const TColor start = ColorToRGB(startColor);
  const TColor end = ColorToRGB(endColor);
  if (start == end) {
    FillImage(image, image.rect(), start);
    return image;
  }
  switch (kind) {
    case 0:
    case 1:
      FillDiagonalGradient(image, kind == 0 ? width : -width, height, steps, start, end);
      break;
    case 2:
    case 3: {
      // Rows across y in a strip 8 pixels wide, then spread over the width.
      const int strip = std::min(8, width);
      QImage part(strip, height, QImage::Format_RGB32);
      FillLinearGradient(part, 0, kind == 2 ? -1 : height / 2, steps, start, end, height);
      for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), part.constScanLine(y), size_t(strip) * 4);
      ReplicateStrip(image, strip, true);
      break;
    }
    case 5:
    case 6: {
      // Columns across x in a strip 8 pixels high, then spread over the height.
      const int strip = std::min(8, height);
      QImage part(width, strip, QImage::Format_RGB32);
      FillLinearGradient(part, kind == 5 ? -1 : width / 2, 0, steps, start, end, width);
      for (int y = 0; y < strip; ++y)
        std::memcpy(image.scanLine(y), part.constScanLine(y), size_t(width) * 4);
      ReplicateStrip(image, strip, false);
      break;
    }
    default: {
      int insetV = 0, insetH = 0;
      switch (kind) {
        case 4: insetH = width / 4; break;
        case 7: insetV = height / 4; break;
        case 9: insetV = height / 4; insetH = width / 4; break;
        default: break;  // 8, and anything else
      }
      FillBoxGradient(image, width - width / 2, height - height / 2, insetV, insetH, steps, start,
                      end);
      MirrorQuadrant(image, height, width);
      break;
    }
  }
  return image;
}

void PaintGradient(QPainter& canvas, const TRect& rect, int kind, int steps, TColor startColor,
                   TColor endColor) {
  if (rect.IsEmpty()) return;
  canvas.drawImage(QPoint(rect.Left, rect.Top),
                   GradientImage(rect.Width(), rect.Height(), kind, steps, startColor, endColor));
}

void PaintShadedBar(QPainter& canvas, const TRect& rect, bool themed, int adjustment, TColor color,
                    int orientation) {
  if (rect.IsEmpty()) return;
  if (themed && qApp) {
    QStyleOption option;
    option.rect = rect.ToQRect();
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.palette = QGuiApplication::palette();
    QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &canvas);
    return;
  }
  if (!HasTrueColorDisplay() || adjustment == 0) return;
  const int third = RoundHalfEven(rect.Height() / 3.0);
  TRect upper = rect;
  upper.Bottom -= third;
  TRect lower = rect;
  lower.Top += third;
  // PaintGradient kind 2 puts its start colour at the bottom.
  if (orientation == 0) {
    if (adjustment > 0)
      PaintGradient(canvas, upper, 2, 1, color, LightenBy(color, adjustment));
    else
      PaintGradient(canvas, lower, 2, 1, DarkenBy(color, -adjustment), color);
  } else {
    if (adjustment > 0)
      PaintGradient(canvas, lower, 2, 1, LightenBy(color, adjustment), color);
    else
      PaintGradient(canvas, upper, 2, 1, color, DarkenBy(color, -adjustment));
  }
}

// ---- Bitmaps ----

void PaintTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& destRect,
                            TColor transparentColor, const TRect& srcRect) {
  if (destRect.IsEmpty() || srcRect.IsEmpty() || bitmap.isNull()) return;
  QImage work = bitmap.copy(srcRect.ToQRect())
                    .scaled(destRect.Width(), destRect.Height(), Qt::IgnoreAspectRatio,
                            Qt::FastTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
  const TColor key = ColorToRGB(transparentColor);
  const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  for (int y = 0; y < work.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(work.scanLine(y));
    for (int x = 0; x < work.width(); ++x)
      if ((line[x] | 0xFF000000u) == keyRgb) line[x] = 0;  // masked: leaves the canvas alone
  }
  canvas.drawImage(QPoint(destRect.Left, destRect.Top), work);
}

// ---- Fonts ----

TRotatedFont CreateRotatedFont(const QFont& font, int angleDegrees) {
  QFont rotated(font.family());
  rotated.setPixelSize(QFontMetrics(font).height() > 0 ? QFontInfo(font).pixelSize() : 12);
  rotated.setWeight(font.bold() ? QFont::Bold : QFont::Normal);
  rotated.setItalic(font.italic());
  rotated.setUnderline(font.underline());
  rotated.setStrikeOut(font.strikeOut());
  if (QFontInfo(font).fixedPitch())
    rotated.setStyleHint(QFont::TypeWriter);
  else
    rotated.setStyleHint(QFont::AnyStyle);
  rotated.setFixedPitch(QFontInfo(font).fixedPitch());
  return {rotated, angleDegrees};
}

void TextOutRotated(QPainter& canvas, int x, int y, const TRotatedFont& font, const QString& text) {
  canvas.save();
  canvas.setFont(font.font);
  canvas.translate(x, y);
  canvas.rotate(-font.angle);
  canvas.drawText(QPoint(0, QFontMetrics(font.font).ascent()), text);
  canvas.restore();
}

bool IsTrueTypeFont(const QFont& font) {
  const QFontInfo info(font);
  return QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
}

int FontLineHeight(const QFont& font) { return QFontMetrics(font).height() + 2; }
