#include "fonttool/FontGeometry.h"

#include <Qt>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "fonttool/FontFile.h"

namespace {

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

// num / den rounded to the nearest integer, exact halves away from zero (den != 0).
int RoundedQuotient(std::int64_t num, std::int64_t den) {
  const bool negative = (num < 0) != (den < 0);
  const std::int64_t a = num < 0 ? -num : num;
  const std::int64_t b = den < 0 ? -den : den;
  const std::int64_t q = (2 * a + b) / (2 * b);
  return static_cast<int>(negative ? -q : q);
}

// A hex number of the bytes, or 0 when they are not one.
int HexValue(const QByteArray& bytes) {
  int value = 0;
  for (const char c : bytes) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    value = value * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return bytes.isEmpty() ? 0 : value;
}

}  // namespace

int PageColumns(int clientWidth, int w, int wSpace) {
  const int cell = w + wSpace;
  const int columns = cell > 0 ? (clientWidth - 10) / cell : 1;
  for (const int k : {16, 8, 4, 2})
    if (columns >= k) return k;
  return 1;
}

int DotCellSize(int columns) { return columns > 7 ? 10 : 1; }

TPageLayout LayoutPage(std::int64_t documentLength, int glyphSize, int start, int columns) {
  TPageLayout page;
  page.Columns = std::max(columns, 1);
  const std::int64_t glyphs = glyphSize > 0 ? std::max<std::int64_t>(documentLength, 0) / glyphSize : 0;
  page.GlyphCount = ClampToInt(glyphs);
  page.ZoneSize = ZoneSize(page.GlyphCount);
  const bool zoneMode = start < 0;
  page.Count = std::min(zoneMode ? page.ZoneSize : page.GlyphCount, kPageGlyphs);
  page.Rows = (page.Count + page.Columns - 1) / page.Columns;

  std::int64_t offset = zoneMode ? std::int64_t(glyphSize) * page.ZoneSize * (-std::int64_t(start) - 1)
                                 : std::int64_t(start) * glyphSize;
  page.Start = start;
  if (offset >= documentLength) {
    offset = 0;
    page.Start = zoneMode ? -1 : 0;
  }
  page.StartOffset = offset;
  const std::int64_t left = glyphSize > 0 ? (documentLength - offset) / glyphSize : 0;
  page.Shown = static_cast<int>(std::clamp<std::int64_t>(left, 0, page.Count));
  return page;
}

QSize PageBitmapSize(int w, int h, int wSpace, int hSpace, int columns, int rows) {
  return QSize((w + wSpace) * columns, (h + hSpace) * rows);
}

QPoint GlyphOrigin(int n, int columns, int w, int h, int wSpace, int hSpace) {
  const int k = std::max(columns, 1);
  return QPoint((n % k) * (w + wSpace), (n / k) * (h + hSpace));
}

int GlyphAt(const QPoint& pixel, const TPageLayout& page, int w, int h, int wSpace, int hSpace) {
  const QSize size = PageBitmapSize(w, h, wSpace, hSpace, page.Columns, page.Rows);
  if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= size.width() || pixel.y() >= size.height())
    return -1;
  const int n = pixel.x() / (w + wSpace) + (pixel.y() / (h + hSpace)) * page.Columns;
  return n < page.Shown ? n : -1;
}

std::int64_t GlyphOffset(int n, int start, int zoneSize, int glyphSize) {
  if (start < 0) return std::int64_t(glyphSize) * (n + (-std::int64_t(start) - 1) * zoneSize);
  return std::int64_t(glyphSize) * (std::int64_t(start) + n);
}

int NextPageStart(int start) {
  return ClampToInt(start >= 0 ? std::int64_t(start) + kPageGlyphs : std::int64_t(start) - 1);
}

int PriorPageStart(int start, std::int64_t documentLength, int zoneSize, int glyphSize) {
  if (start == -1) {
    const std::int64_t zoneBytes = std::int64_t(zoneSize) * glyphSize;
    if (zoneBytes <= 0 || documentLength <= 0) return -1;
    return ClampToInt(-(((documentLength - 1) / zoneBytes) + 1));
  }
  if (start < -1) return start + 1;
  if (start >= 1 && start <= kPageGlyphs) return 0;
  if (start > kPageGlyphs) return start - kPageGlyphs;
  const std::int64_t glyphs = glyphSize > 0 ? documentLength / glyphSize : 0;
  return ClampToInt(std::max<std::int64_t>(0, glyphs - kPageGlyphs));
}

int MoveGlyphCursor(int current, int key, int count, int columns) {
  if (count <= 0) return current;
  const int k = std::max(columns, 1);
  int a = current;
  switch (key) {
    case Qt::Key_Left: a = current > 0 ? current - 1 : count - 1; break;
    case Qt::Key_Right: a = current < count - 1 ? current + 1 : 0; break;
    case Qt::Key_Home: a = 0; break;
    case Qt::Key_End: a = count - 1; break;
    case Qt::Key_Up:
      if (current - k >= 0) {
        a = current - k;
      } else {
        const int wrapped = (count / k - 1) * k + current;
        if (wrapped >= 0 && wrapped < count) a = wrapped;
      }
      break;
    case Qt::Key_Down: a = current + k < count ? current + k : current % k; break;
    default: break;
  }
  return std::clamp(a, 0, count - 1);
}

QPoint EditGridOrigin(const QSize& scaledPage, int w, int dotSize, int clientWidth) {
  if (scaledPage.width() + w * dotSize + 40 < clientWidth) return QPoint(scaledPage.width() + 40, 20);
  return QPoint(20, scaledPage.height() + 40);
}

QPoint DotAt(const QPoint& pixel, const QPoint& gridOrigin, int dotSize) {
  const int d = std::max(dotSize, 1);
  auto floorDiv = [d](int v) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
  return QPoint(floorDiv(pixel.x() - gridOrigin.x()), floorDiv(pixel.y() - gridOrigin.y()));
}

QPoint WrapDot(const QPoint& dot, int w, int h) {
  int x = dot.x();
  int y = dot.y();
  if (x < 0) x = w - 1;
  else if (x >= w) x = 0;
  if (y < 0) y = h - 1;
  else if (y >= h) y = 0;
  return QPoint(x, y);
}

TGotoCode DecodeGotoText(const QByteArray& text) {
  TGotoCode code;
  if (text.size() == 2) {
    if (static_cast<unsigned char>(text[0]) >= 128) {
      code.Lead = static_cast<unsigned char>(text[0]);
      code.Trail = static_cast<unsigned char>(text[1]);
    } else {
      const int v = HexValue(text);
      code.Lead = v >= 1 && v <= 87 ? v + 161 : v;
      code.Trail = 161;
    }
  } else if (text.size() == 4) {
    code.Lead = HexValue(text.left(2));
    code.Trail = HexValue(text.mid(2, 2));
  }
  return code;
}

std::optional<TGotoTarget> GotoTarget(const TGotoCode& code, int zoneSize) {
  if (code.Lead <= 128) return std::nullopt;
  TGotoTarget target;
  if (zoneSize == 94) {
    target.Start = 160 - code.Lead;
    target.Glyph = code.Trail - 161;
  } else {
    target.Start = 128 - code.Lead;
    target.Glyph = code.Trail - 64;
  }
  if (target.Glyph < 0 || target.Glyph >= zoneSize) return std::nullopt;
  return target;
}

std::vector<QPoint> LinePoints(int x0, int y0, int x1, int y1) {
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  std::vector<QPoint> points;
  if (std::abs(dy) < std::abs(dx)) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
      points.emplace_back(x, y0 + RoundedQuotient(std::int64_t(dy) * (x - x0), dx));
  } else if (std::abs(dx) < std::abs(dy)) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      points.emplace_back(x0 + RoundedQuotient(std::int64_t(dx) * (y - y0), dy), y);
  } else {
    const bool sameSign = (dx >= 0) == (dy >= 0);
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
      points.emplace_back(x, sameSign ? y0 + (x - x0) : y0 - (x - x0));
  }
  return points;
}
