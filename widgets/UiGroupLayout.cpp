// The navigation bar's pure geometry: the items of a group, the stack of groups, the scrolling.
#include <QPainter>
#include <algorithm>

#include "widgets/UiGroupBar.h"

// ---- Image list ----

TUiImageList::TUiImageList(int width, int height, QObject* parent)
    : QObject(parent), FWidth(width), FHeight(height) {}

int TUiImageList::Add(const QImage& image) {
  FImages.push_back(image.scaled(FWidth, FHeight).convertToFormat(QImage::Format_ARGB32));
  emit Changed();
  return int(FImages.size()) - 1;
}

void TUiImageList::Clear() {
  FImages.clear();
  emit Changed();
}

void TUiImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  QImage image = FImages[std::size_t(index)];
  if (!enabled) {
    // Greyed: each pixel's lightness in grey, its alpha kept.
    for (int py = 0; py < image.height(); ++py)
      for (int px = 0; px < image.width(); ++px) {
        const QColor c = image.pixelColor(px, py);
        const int grey = qGray(c.rgb());
        image.setPixelColor(px, py, QColor(grey, grey, grey, c.alpha()));
      }
  }
  painter.drawImage(x, y, image);
}

// ---- Items ----

bool IsRedundantSeparator(const std::vector<TUiGroupItemState>& items, int index, int topIndex) {
  const int count = int(items.size());
  if (index < 0 || index >= count) return false;
  const auto isSeparator = [&](int i) { return items[std::size_t(i)].caption == QLatin1String("-"); };
  if (!items[std::size_t(index)].visible || !isSeparator(index)) return false;
  if (index == topIndex || index == count - 1) return true;
  // Back over hidden items: another separator, or nothing shown before it.
  int back = index - 1;
  while (back >= topIndex && !items[std::size_t(back)].visible) --back;
  if (back >= topIndex) {
    if (isSeparator(back)) return true;
  } else if (topIndex >= 0 && topIndex < count && !items[std::size_t(topIndex)].visible) {
    return true;
  }
  // Forward: nothing but separators and hidden items up to the end.
  for (int f = index + 1; f < count; ++f)
    if (items[std::size_t(f)].visible && !isSeparator(f)) return false;
  return true;
}

TUiGroupLayout GroupItemsLayout(const TUiGroupLayoutInput& in, const TUiTextMetrics& fontMetrics,
                                const TUiTextMetrics& staticMetrics) {
  TUiGroupLayout layout;
  const int width = in.width;
  layout.captionRow = {0, 0, width, in.captionHeight};
  layout.pad = (in.itemHeight - fontMetrics.TextHeight()) / 2;  // toward zero
  const int pad = layout.pad;
  if (in.items.empty()) {
    layout.height = in.captionHeight;
    return layout;
  }
  bool anyImage = false;
  for (const TUiGroupItemState& item : in.items) anyImage |= item.imageIndex != -1;
  const bool images = in.hasImages && in.imageWidth > 0;
  const int left0 = images && anyImage ? in.imageWidth + 12 : 8;
  const int imageRow = images ? in.imageHeight + 2 : 34;
  auto mirror = [&](const TRect& r) {
    return in.rightToLeft ? TRect{width - r.Right, r.Top, width - r.Left, r.Bottom} : r;
  };

  int y = in.captionHeight + 4;
  int lastY = -1;
  int lastH = 0;
  const int count = int(in.items.size());
  for (int i = std::max(in.topIndex, 0); i < count; ++i) {
    const TUiGroupItemState& item = in.items[std::size_t(i)];
    if (!item.visible) continue;
    const bool separator = item.caption == QLatin1String("-");
    if (separator && IsRedundantSeparator(in.items, i, in.topIndex)) continue;
    const TUiTextMetrics& m = item.hasHandler ? fontMetrics : staticMetrics;
    const QString text = StripAccelChars(item.caption);
    const int indent = item.indentLevel * in.itemIndent;
    TUiGroupItemLayout row;
    row.item = i;
    row.separator = separator;
    row.y = y;
    if (in.itemStyle == isSmall) {
      const int x = left0 + indent;
      const int h = m.WrappedTextHeight(text, std::max(width - 8 - x, 1));
      const int textWidth = m.TextWidth(text);
      row.h = h;
      const int top = y + pad;
      row.textRect = in.rightToLeft ? TRect{8, top, width - x, top + h}
                                    : TRect{x, top, width - 8, top + h};
      row.captionRect = mirror({x, top, std::min(x + textWidth, width - 8), top + h});
      if (images && item.imageIndex != -1 && !separator) {
        const int ix = 8 + indent;
        const int iy = textWidth < width - 8 - x || h < in.itemHeight
                           ? y + (in.itemHeight - in.imageHeight) / 2
                           : top;
        row.imageRect = mirror({ix, iy, ix + in.imageWidth, iy + in.imageHeight});
        row.imageHit = in.rightToLeft ? TRect{row.imageRect.Left - 4, iy, row.imageRect.Left + 16, iy + 16}
                                      : TRect{ix, iy, ix + 20, iy + 16};
      }
      y += std::max(2 * pad + h, in.itemHeight);
    } else {
      const int h = m.WrappedTextHeight(text, std::max(width - 16, 1));
      const int textWidth = std::min(m.TextWidth(text), width - 16);
      row.h = h;
      const int top = y + imageRow + pad;
      row.textRect = {8, top, width - 8, top + h};
      const int cx = (width - textWidth) / 2;
      row.captionRect = {cx, top, cx + textWidth, top + h};
      if (images && item.imageIndex != -1 && !separator) {
        const int ix = (width - in.imageWidth) / 2;
        row.imageRect = {ix, y + 2, ix + in.imageWidth, y + 2 + in.imageHeight};
        row.imageHit = row.imageRect;
      }
      y += imageRow + std::max(2 * pad + h, in.itemHeight) + 8;
    }
    lastY = row.y;
    lastH = row.h;
    layout.rows.push_back(row);
  }
  if (lastY < 0)
    layout.height = in.captionHeight + 4;
  else if (in.itemStyle == isSmall)
    layout.height = lastY + 2 * pad + lastH + 4;
  else
    layout.height = lastY + imageRow + 2 * pad + lastH + 4;
  return layout;
}

// ---- Stacking ----

std::vector<TRect> StackGroups(const std::vector<TUiStackGroup>& groups, TUiGroupBarStyle style,
                               int clientWidth, int clientHeight, int border, int scrollPosition) {
  std::vector<TRect> rects;
  const int width = clientWidth - 2 * border;
  if (style != gbsOutlook) {
    int reference = -scrollPosition;
    for (const TUiStackGroup& g : groups) {
      if (!rects.empty()) reference = rects.back().Bottom;
      if (!g.visible) {
        rects.push_back({border, reference, border + width, reference});
        continue;
      }
      int h = 0;
      if (!g.opened && style != gbsTaskList)
        h = g.captionHeight;
      else if (!g.hasItems)
        h = g.openedHeight;
      else
        h = g.measure ? g.measure(width) : g.openedHeight;
      const int top = reference + border;
      rects.push_back({border, top, border + width, top + h});
    }
    return rects;
  }
  // Outlook: the opened group (the last one opened) takes what the others' captions leave.
  int opened = 0;
  for (int i = 0; i < int(groups.size()); ++i)
    if (groups[std::size_t(i)].opened) opened = i;
  int others = 0;
  for (int i = 0; i < int(groups.size()); ++i)
    if (i != opened && groups[std::size_t(i)].visible)
      others += groups[std::size_t(i)].captionHeight + border;
  const int openedHeight = clientHeight - others - 2 * border;
  int bottom = 0;
  for (int i = 0; i < int(groups.size()); ++i) {
    const TUiStackGroup& g = groups[std::size_t(i)];
    if (!g.visible) {
      rects.push_back({border, bottom, border + width, bottom});
      continue;
    }
    const int top = bottom + border;
    const int h = i == opened ? openedHeight : g.captionHeight;
    rects.push_back({border, top, border + width, top + h});
    bottom = top + h;
  }
  return rects;
}

int StackContentHeight(const std::vector<TRect>& rects, TUiGroupBarStyle style, int clientHeight,
                       int border) {
  if (style == gbsOutlook) return clientHeight - 1;
  if (rects.empty()) return 2 * border;
  return rects.back().Bottom - rects.front().Top + 2 * border;
}

int ClampScrollDelta(const std::vector<TRect>& rects, int clientHeight, int border) {
  if (rects.empty()) return 0;
  const int end = rects.back().Bottom + border;
  const int first = rects.front().Top;
  if (end >= clientHeight || first >= 0) return 0;
  const int content = end - first + border;
  return content >= clientHeight ? clientHeight - end : border - first;
}

int BringIntoViewDelta(const TRect& group, int clientHeight, int border) {
  // A group taller than the bar shows its top.
  if (group.Height() > clientHeight) return border - group.Top;
  if (group.Bottom + border > clientHeight && group.Top > 0)
    return clientHeight - (group.Bottom + border);
  if (group.Top < 0) return border - group.Top;
  return 0;
}

namespace {
void Shift(std::vector<TRect>& rects, int delta) {
  for (TRect& r : rects) {
    r.Top += delta;
    r.Bottom += delta;
  }
}
}  // namespace

TUiBarAlignResult AlignGroupBar(const TUiBarAlignInput& in) {
  TUiBarAlignResult result;
  const int h = in.clientHeight;
  const int border = in.border;
  if (in.style == gbsOutlook) {
    result.rects = StackGroups(in.groups, in.style, in.clientWidth, h, border, 0);
    result.contentHeight = StackContentHeight(result.rects, in.style, h, border);
    return result;
  }
  bool shown = in.scrollBarShown;
  int position = in.scrollPosition;
  std::vector<TRect> rects;
  int content = 0;
  // Showing or hiding the scroll bar changes the width, and with it the groups' heights.
  for (int pass = 0; pass < 4; ++pass) {
    const bool neededAtStart = shown;
    const int width = in.clientWidth - (shown ? in.scrollBarWidth : 0);
    rects.clear();
    if (!in.groups.empty()) {
      rects = StackGroups(in.groups, in.style, width, h, border, position);
      int delta = ClampScrollDelta(rects, h, border);
      Shift(rects, delta);
      position -= delta;
      const int aligned = in.alignedGroup;
      if (aligned >= 0 && aligned < int(rects.size()) &&
          in.groups[std::size_t(aligned)].opened && in.groups[std::size_t(aligned)].visible) {
        // The scroll bar first: content shorter than the bar starts at the top.
        if (StackContentHeight(rects, in.style, h, border) < h && position != 0) {
          Shift(rects, position);
          position = 0;
        }
        delta = BringIntoViewDelta(rects[std::size_t(aligned)], h, border);
        Shift(rects, delta);
        position -= delta;
      }
    }
    content = StackContentHeight(rects, in.style, h, border);
    if (content < h && position != 0) {
      Shift(rects, position);
      position = 0;
    }
    shown = content > h;
    if (shown == neededAtStart) break;
  }
  // Never beyond the range.
  const int limit = std::max(0, content - h);
  const int clamped = std::clamp(position, 0, limit);
  Shift(rects, position - clamped);
  result.rects = std::move(rects);
  result.scrollPosition = clamped;
  result.scrollBarShown = shown;
  result.contentHeight = content;
  return result;
}
