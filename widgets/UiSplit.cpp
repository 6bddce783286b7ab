#include "widgets/UiSplit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

TUiSizePanel::TUiSizePanel(QWidget* parent) : TUiCustomPanel(parent) {
  SetBorderOuter(fsNone);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  SetAlign(alLeft);
}

void TUiSizePanel::SetSizeBarWidth(int width) {
  width = std::max(width, 1);
  if (width == FSizeBarWidth) return;
  FSizeBarWidth = width;
  ApplyMargins();
  update();
}

void TUiSizePanel::SetHotSpotVisible(bool visible) {
  if (visible == FHotSpotVisible) return;
  FHotSpotVisible = visible;
  if (visible) {
    if (FSizeBarWidth < 7) SetSizeBarWidth(7);
  } else {
    FHotSpotClosed = false;
  }
  update();
}

void TUiSizePanel::SetHotSpotSizePercent(int percent) {
  if (percent == FHotSpotSizePercent) return;
  FHotSpotSizePercent = percent;
  update();
}

void TUiSizePanel::SetLockBar(bool lock) {
  if (lock == FLockBar) return;
  FLockBar = lock;
  unsetCursor();
}

void TUiSizePanel::SetMarginMin(int margin) { FMarginMin = std::max(margin, 0); }
void TUiSizePanel::SetMarginMax(int margin) { FMarginMax = std::max(margin, 0); }

void TUiSizePanel::SetUseGradients(bool use) {
  if (use == FUseGradients) return;
  FUseGradients = use;
  update();
}

void TUiSizePanel::SetAlign(TAlign align) {
  TUiCustomPanel::SetAlign(align);
  ApplyMargins();
}

QRect TUiSizePanel::SizeBarRect(TAlign align, int width, int height, int barWidth) {
  switch (align) {
    case alTop:
      return QRect(QPoint(0, height - barWidth), QPoint(width - 1, height - 1));
    case alBottom:
      return QRect(0, 0, width, barWidth);
    case alLeft:
      return QRect(QPoint(width - barWidth, 0), QPoint(width - 1, height - 1));
    case alRight:
      return QRect(0, 0, barWidth, height);
    default:
      return {};
  }
}

QRect TUiSizePanel::HotSpotRect(TAlign align, const QRect& bar, int percent) {
  if (bar.isEmpty()) return {};
  const bool horizontal = align == alTop || align == alBottom;
  const int length = horizontal ? bar.width() : bar.height();
  // Halves round to the even neighbour.
  const int half = int(std::nearbyint(percent / 100.0 * length)) / 2;
  if (half <= 0) return {};
  if (horizontal) {
    const int centre = bar.left() + length / 2;
    return QRect(QPoint(centre - half, bar.top()), QPoint(centre + half - 1, bar.bottom()));
  }
  const int centre = bar.top() + length / 2;
  return QRect(QPoint(bar.left(), centre - half), QPoint(bar.right(), centre + half - 1));
}

void TUiSizePanel::ApplyMargins() { UpdateClientRect(); }

TRect TUiSizePanel::AdjustClientRect(const TRect& rect) const {
  // Children never cover the bar: the client area ends one pixel before it.
  TRect r = TUiCustomPanel::AdjustClientRect(rect);
  const int reserve = FSizeBarWidth + 1;
  switch (Align()) {
    case alTop: r.Bottom -= reserve; break;
    case alBottom: r.Top += reserve; break;
    case alLeft: r.Right -= reserve; break;
    case alRight: r.Left += reserve; break;
    default: break;
  }
  return r;
}

int TUiSizePanel::LimitSize(int size) const {
  const int low = FMarginMin + FSizeBarWidth + 1;
  int high = size;
  if (QWidget* parent = parentWidget()) {
    const QRect free = parent->contentsRect();
    high = Vertical() ? free.width() - FMarginMax : free.height() - FMarginMax;
  }
  size = std::max(size, low);
  return std::min(size, std::max(high, 1));
}

void TUiSizePanel::ApplySize(int size) {
  if (Vertical())
    setFixedWidth(size);
  else
    setFixedHeight(size);
}

void TUiSizePanel::ToggleHotSpot() {
  if (!FHotSpotClosed) {
    FRememberedSize = Vertical() ? width() : height();
    ApplySize(FSizeBarWidth + 1 + (FHotSpotIgnoreMargins ? 0 : FMarginMin));
    FHotSpotClosed = true;
  } else {
    FHotSpotClosed = false;
    ApplySize(LimitSize(FRememberedSize));
  }
  update();
  if (OnHotSpotClick) OnHotSpotClick(this);
}

void TUiSizePanel::UpdateCursor(const QPoint& pos) {
  const bool inHot = FHotSpotVisible && HotRect().contains(pos);
  if (inHot != FHotLit) {
    FHotLit = inHot;
    update(BarRect());
  }
  if (BarRect().contains(pos) && (!FLockBar || inHot))
    setCursor(inHot ? Qt::PointingHandCursor : (Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor));
  else
    unsetCursor();
}

void TUiSizePanel::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() != Qt::LeftButton || !BarRect().contains(pos)) {
    TUiCustomPanel::mousePressEvent(event);
    return;
  }
  const bool inHot = FHotSpotVisible && HotRect().contains(pos);
  if (FLockBar && !inHot) return;
  FDragging = true;
  FHotPressed = inHot;
  FPressCoordinate = Vertical() ? int(event->globalPosition().x()) : int(event->globalPosition().y());
  FSizeAtPress = Vertical() ? width() : height();
  event->accept();
}

void TUiSizePanel::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragging) {
    UpdateCursor(event->position().toPoint());
    return;
  }
  if (FHotPressed && FLockBar) return;
  const int now = Vertical() ? int(event->globalPosition().x()) : int(event->globalPosition().y());
  int delta = now - FPressCoordinate;
  if (delta == 0) return;
  // A drag that started in the hot spot is a drag, not a click.
  FHotPressed = false;
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  const int size = LimitSize(FSizeAtPress + delta);
  if (size > (Vertical() ? width() : height())) FHotSpotClosed = false;
  ApplySize(size);
}

void TUiSizePanel::mouseReleaseEvent(QMouseEvent* event) {
  if (!FDragging || event->button() != Qt::LeftButton) {
    TUiCustomPanel::mouseReleaseEvent(event);
    return;
  }
  FDragging = false;
  if (FHotPressed) {
    FHotPressed = false;
    if (HotRect().contains(event->position().toPoint())) ToggleHotSpot();
  }
}

void TUiSizePanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && FDragging) {
    FDragging = false;
    FHotPressed = false;
    ApplySize(FSizeAtPress);
    return;
  }
  TUiCustomPanel::keyPressEvent(event);
}

void TUiSizePanel::leaveEvent(QEvent* event) {
  if (FHotLit && !FDragging) {
    FHotLit = false;
    update(BarRect());
  }
  TUiCustomPanel::leaveEvent(event);
}

void TUiSizePanel::paintEvent(QPaintEvent* event) {
  TUiCustomPanel::paintEvent(event);
  const QRect bar = BarRect();
  if (bar.isEmpty()) return;
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(bar, pal.color(QPalette::Window));
  if (!FHotSpotVisible) return;
  const QRect hot = HotRect();
  if (hot.isEmpty()) return;
  painter.setPen(pal.color(QPalette::Mid));
  painter.setBrush(FHotLit ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
  painter.drawRect(hot.adjusted(0, 0, -1, -1));
  painter.setPen(pal.color(QPalette::Light));
  painter.drawLine(hot.left() + 1, hot.top() + 1, hot.left() + 1, hot.bottom() - 1);
  painter.drawLine(hot.left() + 1, hot.top() + 1, hot.right() - 1, hot.top() + 1);

  // Two small arrows near the ends point the way the panel will move, dots between them.
  const QColor mark = pal.color(QPalette::Highlight);
  painter.setPen(mark);
  painter.setBrush(mark);
  if (Vertical()) {
    const int c = hot.left() + hot.width() / 2;
    const bool pointLeft = (Align() == alLeft) != FHotSpotClosed;
    const int a = pointLeft ? c + 1 : c - 1;
    const int b = pointLeft ? c - 1 : c + 1;
    painter.drawPolygon(QPolygon({QPoint(a, hot.top() + 6), QPoint(b, hot.top() + 8),
                                  QPoint(a, hot.top() + 10)}));
    painter.drawPolygon(QPolygon({QPoint(a, hot.bottom() - 6), QPoint(b, hot.bottom() - 8),
                                  QPoint(a, hot.bottom() - 10)}));
    const int q = (hot.height() - 32) / 3;
    for (int i = 0; i <= q; ++i) {
      painter.setPen(pal.color(QPalette::HighlightedText));
      painter.drawPoint(c, hot.top() + 15 + 3 * i);
      painter.setPen(mark);
      painter.drawPoint(c + 1, hot.top() + 16 + 3 * i);
    }
  } else {
    const int c = hot.top() + hot.height() / 2;
    const bool pointUp = (Align() == alTop) != FHotSpotClosed;
    const int a = pointUp ? c + 1 : c - 1;
    const int b = pointUp ? c - 1 : c + 1;
    painter.drawPolygon(QPolygon({QPoint(hot.left() + 6, a), QPoint(hot.left() + 8, b),
                                  QPoint(hot.left() + 10, a)}));
    painter.drawPolygon(QPolygon({QPoint(hot.right() - 6, a), QPoint(hot.right() - 8, b),
                                  QPoint(hot.right() - 10, a)}));
    const int q = (hot.width() - 32) / 3;
    for (int i = 0; i <= q; ++i) {
      painter.setPen(pal.color(QPalette::HighlightedText));
      painter.drawPoint(hot.left() + 15 + 3 * i, c);
      painter.setPen(mark);
      painter.drawPoint(hot.left() + 16 + 3 * i, c + 1);
    }
  }
}
