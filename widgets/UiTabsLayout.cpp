#include "widgets/UiTabsLayout.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool SideStrip(TUiTabOrientation orientation) {
  return orientation == toLeft || orientation == toRight;
}

bool Slanted(TUiTabStyle style) { return style == tsSingleSlant || style == tsDoubleSlant; }

// The caption runs along the strip (horizontal text on a top or bottom strip, vertical text on a
// side strip): the cut-corner and round-corner styles space it differently.
bool TextAlong(const TUiTabLayoutOptions& o) {
  return (o.textOrientation == orHorizontal) != SideStrip(o.orientation);
}

// s(x) of the slanted styles.
int Slant(TUiTabStyle style, int x) { return style == tsSingleSlant ? x / 2 : x; }

// The control's extents along and across the strip.
int AlongExtent(const TUiTabLayoutOptions& o) { return SideStrip(o.orientation) ? o.height : o.width; }
int AcrossExtent(const TUiTabLayoutOptions& o) { return SideStrip(o.orientation) ? o.width : o.height; }

struct TabSize {
  int along = 0;
  int across = 0;
};

// Content (along, across) plus the style's spacing.
TabSize StyledSize(int along, int across, const TUiTabLayoutOptions& o) {
  const int c = o.cutCornerSize;
  switch (o.style) {
    case tsSingleSlant:
      return {along + 2 + 2 * Slant(o.style, across + 6) + o.tabHeight / 2 + 4, across + 6};
    case tsDoubleSlant:
      return {along + 2 + 2 * (across + 2) + o.tabHeight + 4, across + 6};
    case tsCutCorner:
      if (TextAlong(o)) return {along + 2 + 2 * c + 6, across + 7};
      return {along + 10, across + 2 + c + 5};
    case tsRoundCorners:
      if (TextAlong(o)) return {along + 16, across + 6};
      return {along + 6, across + 16};
  }
  return {along, across};
}

}  // namespace

QStringList CaptionLines(const QString& caption) {
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\n"));
  QStringList lines = caption.split(kBreak);
  for (QString& line : lines) line = StripAccelChars(line);
  return lines;
}

QSize TabContentSize(const TUiTabLayoutTab& tab, const TUiTabLayoutOptions& o,
                     const TUiTextMetrics& metrics) {
  const QStringList lines = CaptionLines(tab.caption);
  int textWidth = 0;
  for (const QString& line : lines) textWidth = std::max(textWidth, metrics.TextWidth(line));
  int textHeight = int(lines.size()) * metrics.TextHeight();
  // The smallest tab holds "A" ("AAA" for round corners) in one line of the font.
  const int minWidth =
      metrics.TextWidth(o.style == tsRoundCorners ? QStringLiteral("AAA") : QStringLiteral("A"));
  textWidth = std::max(textWidth, minWidth);
  textHeight = std::max(textHeight, metrics.TextHeight());
  if (o.textOrientation == orVertical) std::swap(textWidth, textHeight);
  int width = textWidth;
  int height = textHeight;
  if (tab.hasImage && !o.imageSize.isEmpty()) {
    const int iw = o.imageSize.width();
    const int ih = o.imageSize.height();
    switch (o.imagePosition) {
      case ipLeft:
      case ipRight:
        width = o.imageMargin + iw + textWidth;
        height = std::max(ih, textHeight);
        break;
      case ipTop:
      case ipBottom:
        width = std::max(iw, textWidth);
        height = o.imageMargin + ih + textHeight;
        break;
      case ipBack:
        width = std::max(iw, textWidth);
        height = std::max(ih, textHeight);
        break;
      case ipStretch:
        break;
    }
  }
  return {width, height};
}

int TabAdvance(int length, TUiTabStyle style, int fixedDimension) {
  const int t = Slanted(style) ? Slant(tsSingleSlant, fixedDimension) : -1;
  return length - t + 1;
}

int ScrollerButtonSize(const TUiTabLayoutOptions& o, int fixedDimension,
                       const TUiTextMetrics& metrics) {
  const int natural = metrics.TextHeight() + (o.textOrientation == orVertical ? 2 : 4);
  const bool fixedAcross = SideStrip(o.orientation)
                               ? (o.textOrientation == orVertical && o.tabWidth > 0)
                               : (o.textOrientation == orHorizontal && o.tabHeight > 0);
  if (fixedAcross) return fixedDimension - 2;
  return std::min(natural, fixedDimension - 2);
}

TRect MapToControl(const TRect& s, const TUiTabLayoutOptions& o, int length) {
  int u0 = s.Left, u1 = s.Right;
  if (o.sequence == tsReverse) {
    u0 = length - s.Right;
    u1 = length - s.Left;
  }
  const int v0 = s.Top, v1 = s.Bottom;
  switch (o.orientation) {
    case toTop:
      return {u0, v0, u1, v1};
    case toBottom:
      return {u0, o.height - v1, u1, o.height - v0};
    case toLeft:
      return {v0, AlongExtent(o) - u1, v1, AlongExtent(o) - u0};
    case toRight:
      return {o.width - v1, u0, o.width - v0, u1};
  }
  return s;
}

QPoint MapPointToControl(const QPoint& p, const TUiTabLayoutOptions& o, int length) {
  const int u = o.sequence == tsReverse ? length - p.x() : p.x();
  const int v = p.y();
  switch (o.orientation) {
    case toTop:
      return {u, v};
    case toBottom:
      return {u, o.height - v};
    case toLeft:
      return {v, AlongExtent(o) - u};
    case toRight:
      return {o.width - v, u};
  }
  return p;
}

TUiTabLayout LayoutTabs(const std::vector<TUiTabLayoutTab>& tabs, const TUiTabLayoutOptions& o,
                        const TUiTextMetrics& metrics) {
  TUiTabLayout out;
  const int n = int(tabs.size());
  out.tabs.resize(size_t(n));
  out.controlLength = AlongExtent(o);
  const int across = AcrossExtent(o);
  const bool side = SideStrip(o.orientation);

  // 1-2. Each visible tab's size; the content's extent across the strip is that of the largest.
  std::vector<TabSize> content(static_cast<size_t>(n));
  int maxAcross = 0;
  for (int i = 0; i < n; ++i) {
    if (!tabs[size_t(i)].visible) continue;
    ++out.visibleCount;
    const QSize c = TabContentSize(tabs[size_t(i)], o, metrics);
    content[size_t(i)] = side ? TabSize{c.height(), c.width()} : TabSize{c.width(), c.height()};
    maxAcross = std::max(maxAcross, content[size_t(i)].across);
  }
  if (!o.stripOn) out.visibleCount = 0;
  std::vector<int> length(size_t(n), 0);
  int fixed = 0;
  for (int i = 0; i < n && out.visibleCount > 0; ++i) {
    if (!tabs[size_t(i)].visible) continue;
    TabSize size = StyledSize(content[size_t(i)].along, maxAcross, o);
    // A fixed width or height replaces the computed one.
    int& width = side ? size.across : size.along;
    int& height = side ? size.along : size.across;
    if (o.tabWidth > 0) width = o.tabWidth;
    if (o.tabHeight > 0) height = o.tabHeight;
    length[size_t(i)] = size.along;
    // 3. The thickness of a row is that of the thickest tab.
    fixed = std::max(fixed, size.across);
  }
  out.fixedDimension = fixed;

  // The strip's length: the control's, 2 pixels less for the shadow of a top strip.
  out.stripLength = out.controlLength - (o.orientation == toTop && o.showShadow ? 2 : 0);
  out.buttonSize = ScrollerButtonSize(o, fixed, metrics);
  const auto advance = [&](int len) { return TabAdvance(len, o.style, fixed); };

  // 4-6. Rows and the places along them.
  std::vector<int> pos(size_t(n), 0);
  std::vector<int> row(size_t(n), -1);
  int rows = 1;
  if (out.visibleCount > 0 && o.multiLine) {
    const int avail = out.stripLength - 2 * o.margin;
    for (;;) {
      const int rowAvail = avail - (rows - 1) * o.rowIndent;
      const int limit = rowAvail - (o.style == tsRoundCorners ? 4 : 0);
      int r = 0;
      int p = 0;
      bool restart = false;
      for (int i = 0; i < n; ++i) {
        if (!tabs[size_t(i)].visible) continue;
        const int len = std::max(1, std::min(length[size_t(i)], limit));
        if (p > 0 && p + len > rowAvail) {
          ++r;
          p = 0;
          if (r >= rows) {
            // One more row: every row is shorter by the indent, and the count starts again.
            ++rows;
            restart = true;
            break;
          }
        }
        pos[size_t(i)] = p;
        row[size_t(i)] = r;
        p += advance(len);
      }
      if (!restart || rows > out.visibleCount) {
        // Every tab's length is limited to the row.
        for (int i = 0; i < n; ++i)
          if (tabs[size_t(i)].visible) length[size_t(i)] = std::max(1, std::min(length[size_t(i)], limit));
        if (restart) rows = out.visibleCount;
        break;
      }
    }
    out.shownStart = o.margin;
    out.shownEnd = out.stripLength - o.margin;
    // Justified rows share their spare length out, one extra pixel to each of the first tabs.
    const bool fixedAlong = side ? o.tabHeight > 0 : o.tabWidth > 0;
    if (o.alignTabs && !fixedAlong) {
      const int rowAvail = avail - (rows - 1) * o.rowIndent;
      for (int r = 0; r < rows; ++r) {
        std::vector<int> members;
        for (int i = 0; i < n; ++i)
          if (row[size_t(i)] == r) members.push_back(i);
        if (members.empty()) continue;
        const int last = members.back();
        const int spare = rowAvail - (pos[size_t(last)] + length[size_t(last)]);
        if (spare <= 0) continue;
        const int k = int(members.size());
        int p = 0;
        for (int j = 0; j < k; ++j) {
          const int i = members[size_t(j)];
          length[size_t(i)] += spare / k + (j < spare % k ? 1 : 0);
          pos[size_t(i)] = p;
          p += advance(length[size_t(i)]);
        }
      }
    }
  } else if (out.visibleCount > 0) {
    // One row; a row longer than the strip scrolls.
    int avail = out.stripLength - 2 * o.margin;
    if (o.showCloseButton) avail -= out.buttonSize + 2;
    // The row's extent: every tab's advance but the last one's, which ends at its length.
    int total = 0;
    int lastLen = 0;
    for (int i = 0; i < n; ++i) {
      if (!tabs[size_t(i)].visible) continue;
      if (lastLen > 0) total += advance(lastLen);
      lastLen = length[size_t(i)];
      row[size_t(i)] = 0;
    }
    total += lastLen;
    out.scrollerNeeded = total > avail;
    if (out.scrollerNeeded) avail -= 2 * out.buttonSize + 2;
    out.shownStart = o.margin;
    out.shownEnd = o.margin + avail;
  }
  out.rowCount = rows;

  // 8 (first part). The first shown tab: the previous one moved forward to a visible tab, or back
  // when none follows.
  int first = -1;
  if (out.visibleCount > 0) {
    const int start = std::clamp(o.firstShown, 0, n - 1);
    for (int i = start; i < n && first < 0; ++i)
      if (tabs[size_t(i)].visible) first = i;
    for (int i = start; i >= 0 && first < 0; --i)
      if (tabs[size_t(i)].visible) first = i;
    if (!out.scrollerNeeded) {
      for (int i = 0; i < n; ++i)
        if (tabs[size_t(i)].visible) {
          first = i;
          break;
        }
    }
  }

  // The current tab: a visible, enabled tab (forward, then backward), or none.
  int current = o.tabIndex;
  if (current >= n || out.visibleCount == 0) current = -1;
  if (current >= 0 && !(tabs[size_t(current)].visible && tabs[size_t(current)].enabled)) {
    int found = -1;
    for (int i = current + 1; i < n && found < 0; ++i)
      if (tabs[size_t(i)].visible && tabs[size_t(i)].enabled) found = i;
    for (int i = current - 1; i >= 0 && found < 0; --i)
      if (tabs[size_t(i)].visible && tabs[size_t(i)].enabled) found = i;
    current = found;
  }
  out.tabIndex = current;

  // Places of a scrolled row, counted from the first shown tab.
  const auto placeRow = [&](int firstTab) {
    int p = 0;
    for (int i = firstTab; i < n; ++i) {
      if (!tabs[size_t(i)].visible) continue;
      pos[size_t(i)] = p;
      p += advance(length[size_t(i)]);
    }
    p = 0;
    for (int i = firstTab - 1; i >= 0; --i) {
      if (!tabs[size_t(i)].visible) continue;
      p -= advance(length[size_t(i)]);
      pos[size_t(i)] = p;
    }
  };
  const auto fullyShown = [&](int i) {
    const int u0 = o.margin + pos[size_t(i)];
    return u0 >= out.shownStart && u0 + length[size_t(i)] <= out.shownEnd;
  };
  if (out.visibleCount > 0 && !o.multiLine) {
    if (out.scrollerNeeded) {
      const auto prevVisible = [&](int i) {
        for (int j = i - 1; j >= 0; --j)
          if (tabs[size_t(j)].visible) return j;
        return -1;
      };
      const auto nextVisible = [&](int i) {
        for (int j = i + 1; j < n; ++j)
          if (tabs[size_t(j)].visible) return j;
        return -1;
      };
      int lastTab = -1;
      for (int i = n - 1; i >= 0 && lastTab < 0; --i)
        if (tabs[size_t(i)].visible) lastTab = i;
      // No room left unused at the end while earlier tabs are scrolled out.
      for (int p = prevVisible(first); p >= 0; p = prevVisible(first)) {
        placeRow(p);
        if (!fullyShown(lastTab)) break;
        first = p;
      }
      // The current tab is always fully shown.
      if (current >= 0) {
        if (current < first) first = current;
        placeRow(first);
        while (first < current && !fullyShown(current)) {
          const int next = nextVisible(first);
          if (next < 0) break;
          first = next;
          placeRow(first);
        }
      }
    }
    placeRow(first);
  }
  out.firstShown = first;

  // 7. The current tab's row comes next to the card: rows are rotated.
  if (o.multiLine && current >= 0 && row[size_t(current)] > 0) {
    const int shift = row[size_t(current)];
    for (int i = 0; i < n; ++i)
      if (row[size_t(i)] >= 0) row[size_t(i)] = (row[size_t(i)] - shift + rows) % rows;
  }

  // The strip.
  const int rowStep = fixed - o.rowOverlap;
  const int thickness = out.visibleCount == 0
                            ? 0
                            : (o.style == tsRoundCorners ? 3 : 0) + fixed + rowStep * (rows - 1);
  out.stripThickness = thickness;
  for (int i = 0; i < n; ++i) {
    TUiTabPlace& place = out.tabs[size_t(i)];
    if (!tabs[size_t(i)].visible || out.visibleCount == 0) continue;
    const int r = row[size_t(i)];
    const int u0 = o.margin + r * o.rowIndent + pos[size_t(i)];
    const int v1 = thickness - r * rowStep;
    place.rect = {u0, v1 - fixed, u0 + length[size_t(i)], v1};
    place.row = r;
    place.fullyShown = o.multiLine || fullyShown(i);
  }
  switch (o.orientation) {
    case toTop:
      out.stripRect = {0, 0, out.stripLength, thickness};
      break;
    case toBottom:
      out.stripRect = {0, o.height - thickness, o.width, o.height};
      break;
    case toLeft:
      out.stripRect = {0, 0, thickness, o.height};
      break;
    case toRight:
      out.stripRect = {o.width - thickness, 0, o.width, o.height};
      break;
  }

  // The cards: the control less the strip, each further row shifted back toward the strip and
  // indented at both ends.
  for (int r = 0; r < rows; ++r) {
    TRect card;
    if (!o.stripOn) {
      card = {-1, -1, o.width + 1, o.height + 1};
    } else if (out.visibleCount == 0) {
      card = {0, 0, o.width, o.height};
    } else {
      const TRect strip = {r * o.rowIndent, thickness - r * rowStep,
                           out.controlLength - (rows - r - 1) * o.rowIndent, across};
      card = MapToControl(strip, o, out.controlLength);
    }
    if (card.IsEmpty()) card = TRect{};
    out.cards.push_back(card);
  }

  // The display rectangle: row 0's card less its frame.
  TRect d = out.cards.front();
  if (o.showCardFrame) {
    if (o.showFullFrame) {
      d = {d.Left + 1, d.Top + 1, d.Right - 1, d.Bottom - 1};
      if (CardShadowed(o)) {
        d.Right -= 2;
        d.Bottom -= 2;
      }
    } else if (o.orientation != toRight) {
      d.Top += 1;
    }
  }
  out.displayRect = d;

  // The close button at the very end of the strip, the scroller just before it.
  const int b = out.buttonSize;
  int end = out.stripLength - o.margin;
  if (o.showCloseButton && out.visibleCount > 0) {
    out.closeButton = MapToControl({end - b, 2, end, 2 + b}, o, out.stripLength);
    end -= b + 2;
  }
  if (out.scrollerNeeded) {
    out.scrollerForward = MapToControl({end - b, 2, end, 2 + b}, o, out.stripLength);
    out.scrollerBack = MapToControl({end - 2 * b + 1, 2, end - b + 1, 2 + b}, o, out.stripLength);
  }
  return out;
}

TRect TabShapeRect(const TRect& r, TUiTabStyle style, bool current) {
  if (style == tsRoundCorners && current) return {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom};
  return r;
}

QPolygon TabShape(const TRect& r, TUiTabStyle style, int cutCornerSize) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom, h = B - T;
  QPolygon p;
  switch (style) {
    case tsSingleSlant:
      p << QPoint(L, B) << QPoint(L, T + 2) << QPoint(L + 2, T) << QPoint(R - h, T) << QPoint(R, B);
      break;
    case tsDoubleSlant:
      p << QPoint(L, B) << QPoint(L + h, T) << QPoint(R - h, T) << QPoint(R, B);
      break;
    case tsCutCorner:
      p << QPoint(L, B) << QPoint(L, T) << QPoint(R - cutCornerSize, T)
        << QPoint(R, T + cutCornerSize) << QPoint(R, B);
      break;
    case tsRoundCorners:
      p << QPoint(L, B) << QPoint(L, T + 2) << QPoint(L + 2, T) << QPoint(R - 2, T)
        << QPoint(R, T + 2) << QPoint(R, B);
      break;
  }
  return p;
}

std::vector<TRect> TabOutline(const TRect& r, TUiTabStyle style, int cutCornerSize) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom, h = B - T;
  std::vector<TRect> px;
  const auto run = [&px](int l, int t, int rr, int b) {
    if (rr > l && b > t) px.push_back({l, t, rr, b});
  };
  switch (style) {
    case tsSingleSlant:
      run(L, T + 2, L + 1, B);
      run(L + 1, T + 1, L + 2, T + 2);
      run(L + 2, T, R - h, T + 1);
      for (int i = 0; i < h; ++i) run(R - h - 1 + i, T + i, R - h + i, T + i + 1);
      break;
    case tsDoubleSlant:
      for (int i = 0; i < h; ++i) run(L + h - i, T + i, L + h - i + 1, T + i + 1);
      run(L + h + 1, T, R - h - 1, T + 1);
      for (int i = 0; i < h; ++i) run(R - h - 1 + i, T + i, R - h + i, T + i + 1);
      break;
    case tsCutCorner: {
      const int c = std::min(cutCornerSize, h);
      run(L, T, L + 1, B);
      run(L + 1, T, R - c, T + 1);
      for (int i = 1; i < c; ++i) run(R - c - 1 + i, T + i, R - c + i, T + i + 1);
      run(R - 1, T + std::max(c, 1), R, B);
      break;
    }
    case tsRoundCorners:
      run(L, T + 2, L + 1, B);
      run(L + 1, T + 1, L + 2, T + 2);
      run(L + 2, T, R - 2, T + 1);
      run(R - 2, T + 1, R - 1, T + 2);
      run(R - 1, T + 2, R, B);
      break;
  }
  return px;
}

TRect CardGap(const TRect& shapeRect, int stripThickness) {
  return {shapeRect.Left + 1, stripThickness, shapeRect.Right - 1, stripThickness + 1};
}

TRect TabInnerRect(const TRect& r, const TUiTabLayoutOptions& o) {
  const int h = r.Height();
  const int c = o.cutCornerSize;
  int start = 0, outer = 0, end = 0, inner = 0;
  switch (o.style) {
    case tsSingleSlant:
      start = 5, outer = 4, end = 2 * Slant(o.style, h) + 1, inner = 2;
      break;
    case tsDoubleSlant:
      start = h - 1, outer = 4, end = h - 1, inner = 2;
      break;
    case tsCutCorner:
      if (TextAlong(o))
        start = c + 4, outer = 4, end = c + 4, inner = 3;
      else
        start = 5, outer = c + 4, end = 5, inner = 3;
      break;
    case tsRoundCorners:
      if (TextAlong(o))
        start = 8, outer = 4, end = 8, inner = 2;
      else
        start = 3, outer = 8, end = 3, inner = 8;
      break;
  }
  TRect t = {r.Left + start, r.Top + outer, r.Right - end, r.Bottom - inner};
  if (t.Right < t.Left) t.Right = t.Left;
  if (t.Bottom < t.Top) t.Bottom = t.Top;
  return t;
}

namespace {

int AlignIn(int start, int end, int size, int alignment /* 0 start, 1 centre, 2 end */) {
  if (alignment == 0) return start;
  if (alignment == 2) return end - size;
  return start + (end - start - size) / 2;
}

}  // namespace

TUiTabContentRects TabContentRects(const TRect& inner, bool hasImage,
                                   const TUiTabLayoutOptions& o, TUiHorzAlignment ha,
                                   TUiVertAlignment va) {
  TUiTabContentRects out;
  out.text = inner;
  if (!hasImage || o.imageSize.isEmpty()) return out;
  const int iw = o.imageSize.width();
  const int ih = o.imageSize.height();
  const int hx = ha == haLeft ? 0 : ha == haRight ? 2 : 1;
  const int vy = va == vaTop ? 0 : va == vaBottom ? 2 : 1;
  const int x = AlignIn(inner.Left, inner.Right, iw, hx);
  const int y = AlignIn(inner.Top, inner.Bottom, ih, vy);
  switch (o.imagePosition) {
    case ipLeft:
      out.image = {inner.Left, y, inner.Left + iw, y + ih};
      out.text.Left = std::min(inner.Right, inner.Left + iw + o.imageMargin);
      break;
    case ipRight:
      out.image = {inner.Right - iw, y, inner.Right, y + ih};
      out.text.Right = std::max(inner.Left, inner.Right - iw - o.imageMargin);
      break;
    case ipTop:
      out.image = {x, inner.Top, x + iw, inner.Top + ih};
      out.text.Top = std::min(inner.Bottom, inner.Top + ih + o.imageMargin);
      break;
    case ipBottom:
      out.image = {x, inner.Bottom - ih, x + iw, inner.Bottom};
      out.text.Bottom = std::max(inner.Top, inner.Bottom - ih - o.imageMargin);
      break;
    case ipBack:
      out.image = {x, y, x + iw, y + ih};
      break;
    case ipStretch:
      out.image = inner;
      break;
  }
  return out;
}

bool CardShadowed(const TUiTabLayoutOptions& o) {
  return o.orientation == toTop && o.sequence == tsStandard && o.showShadow && o.showFullFrame;
}

std::vector<TRect> CardFrame(const TRect& c, const TUiTabLayoutOptions& o, bool shadowed,
                             const TRect& gap) {
  std::vector<TRect> px;
  if (c.IsEmpty()) return px;
  const int right = c.Right - (shadowed ? 3 : 1);
  const int bottom = c.Bottom - (shadowed ? 3 : 1);
  // A line with the gap left out of it.
  const auto line = [&px, &gap](TRect run) {
    if (run.IsEmpty()) return;
    const bool hits = !gap.IsEmpty() && gap.Left < run.Right && run.Left < gap.Right &&
                      gap.Top < run.Bottom && run.Top < gap.Bottom;
    if (!hits) {
      px.push_back(run);
      return;
    }
    if (run.Height() == 1) {
      if (gap.Left > run.Left) px.push_back({run.Left, run.Top, gap.Left, run.Bottom});
      if (gap.Right < run.Right) px.push_back({gap.Right, run.Top, run.Right, run.Bottom});
    } else {
      if (gap.Top > run.Top) px.push_back({run.Left, run.Top, run.Right, gap.Top});
      if (gap.Bottom < run.Bottom) px.push_back({run.Left, gap.Bottom, run.Right, run.Bottom});
    }
  };
  const TRect top = {c.Left, c.Top, right + 1, c.Top + 1};
  const TRect bot = {c.Left, bottom, right + 1, bottom + 1};
  const TRect left = {c.Left, c.Top, c.Left + 1, bottom + 1};
  const TRect rgt = {right, c.Top, right + 1, bottom + 1};
  if (o.showFullFrame) {
    line(top);
    line(left);
    line(bot);
    line(rgt);
    return px;
  }
  switch (o.orientation) {
    case toTop: line(top); break;
    case toBottom: line(bot); break;
    case toLeft: line(left); break;
    case toRight: line(rgt); break;
  }
  return px;
}

std::vector<TUiShadowRun> CardShadow(const TRect& c) {
  if (c.Width() < 4 || c.Height() < 4) return {};
  return {
      {{c.Right - 2, c.Top + 2, c.Right - 1, c.Bottom - 2}, 30},
      {{c.Left + 2, c.Bottom - 2, c.Right - 1, c.Bottom - 1}, 30},
      {{c.Right - 1, c.Top + 3, c.Right, c.Bottom - 1}, 15},
      {{c.Left + 3, c.Bottom - 1, c.Right, c.Bottom}, 15},
  };
}

TRect HotBarRect(const TRect& r, const TUiTabLayoutOptions& o) {
  const int depth = (o.orientation == toTop || o.orientation == toLeft) ? 6 : 4;
  return {r.Left, r.Top, r.Right, std::min(r.Bottom, r.Top + depth)};
}
