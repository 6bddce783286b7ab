#include "widgets/UiSplit.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// ---- Pure geometry ----

TRect SizePanelBarRect(TAlign align, int width, int height, int barWidth, bool dockSite) {
  const int thick = barWidth + (dockSite ? 1 : 0);
  switch (align) {
    case alTop: return {0, height - thick, width, height};
    case alBottom: return {0, 0, width, thick};
    case alLeft: return {width - thick, 0, width, height};
    case alRight: return {0, 0, thick, height};
    default: return {};
  }
}

TRect SizePanelHotSpotRect(TAlign align, const TRect& bar, int percent) {
  if (bar.IsEmpty()) return {};
  const bool horizontal = align == alTop || align == alBottom;
  const int length = horizontal ? bar.Width() : bar.Height();
  const int half = int(RoundHalfEven(std::int64_t(percent) * length, 100)) / 2;
  if (half <= 0) return {};
  if (horizontal) {
    const int centre = bar.Left + length / 2;
    return {centre - half, bar.Top, centre + half, bar.Bottom};
  }
  const int centre = bar.Top + length / 2;
  return {bar.Left, centre - half, bar.Right, centre + half};
}

namespace {
TRect TakeOffBarSide(TAlign align, TRect r, int by) {
  switch (align) {
    case alTop: r.Bottom -= by; break;
    case alBottom: r.Top += by; break;
    case alLeft: r.Right -= by; break;
    case alRight: r.Left += by; break;
    default: break;
  }
  return r;
}
}  // namespace

TRect SizePanelClientRect(TAlign align, const TRect& base, int barWidth) {
  return TakeOffBarSide(align, base, barWidth + 1);
}

TRect SizePanelBorderRect(TAlign align, const TRect& bounds, int barWidth) {
  return TakeOffBarSide(align, bounds, barWidth);
}

TRect SizePanelFreeArea(const TRect& parentClient, const std::vector<TUiSizeSibling>& children) {
  TRect free = parentClient;
  for (const TUiSizeSibling& child : children) {
    switch (child.align) {
      case alTop: free.Top += child.height; break;
      case alBottom: free.Bottom -= child.height; break;
      case alLeft: free.Left += child.width; break;
      case alRight: free.Right -= child.width; break;
      default: break;
    }
  }
  return free;
}

int SizePanelLimitDragPos(const TUiSizeLimits& l, int pos) {
  if (!l.free) return pos;
  const TRect& free = *l.free;
  int low = 0;
  int high = 0;
  switch (l.align) {
    case alTop:
      low = l.marginMin + l.barWidth + 1;
      high = free.Bottom - l.marginMax - l.top;
      break;
    case alBottom:
      low = free.Top + l.marginMax - l.top;
      high = l.height - l.marginMin - l.barWidth - 1;
      break;
    case alLeft:
      low = l.marginMin + l.barWidth + 1;
      high = free.Right - l.marginMax - l.left;
      break;
    case alRight:
      low = free.Left + l.marginMax - l.left;
      high = l.width - l.marginMin - l.barWidth - 1;
      break;
    default:
      return pos;
  }
  if (pos < low) pos = low;
  if (pos > high) pos = high;
  return pos;
}

std::optional<int> SizePanelMaxExtent(const TUiSizeLimits& l) {
  if (!l.free) return std::nullopt;
  const TRect& free = *l.free;
  switch (l.align) {
    case alTop: return free.Bottom - l.top;
    case alBottom: return free.Bottom + l.height - free.Top;
    case alLeft: return free.Right - l.left;
    case alRight: return free.Right + l.width - free.Left;
    default: return 0;
  }
}

int SizePanelMargin(int margin, int otherMargin, std::optional<int> maxExtent) {
  margin = std::max(margin, 0);
  if (maxExtent && *maxExtent < margin + otherMargin) margin = std::max(0, *maxExtent - otherMargin);
  return margin;
}

int SizePanelDragOrigin(TAlign align, int width, int height) {
  switch (align) {
    case alTop: return height;
    case alLeft: return width;
    default: return 0;
  }
}

int SizePanelReleaseSize(TAlign align, int extent, int origin, int last) {
  switch (align) {
    case alTop:
    case alLeft: return last;
    case alBottom:
    case alRight: return extent + origin - last;
    default: return extent;
  }
}

int SizePanelRealTimeSize(TAlign align, int extent, int pos) {
  switch (align) {
    case alTop:
    case alLeft: return pos + 1;
    case alBottom:
    case alRight: return extent - pos - 1;
    default: return extent;
  }
}

TRect SizePanelDragBarRect(TAlign align, const TRect& bar, int pos, int barWidth) {
  const int w = bar.Width();
  const int h = bar.Height();
  switch (align) {
    case alTop: return {0, pos - barWidth, w, pos - barWidth + h};
    case alBottom: return {0, pos + 1, w, pos + 1 + h};
    case alLeft: return {pos - barWidth, 0, pos - barWidth + w, h};
    case alRight: return {pos + 1, 0, pos + 1 + w, h};
    default: return {};
  }
}

int SizePanelGripDots(int length) {
  // The quotient is truncated toward zero, so 30 to 34 pixels still give one pair.
  const int q = (length - 32) / 3;
  return q < 0 ? 0 : q + 1;
}

// ---- Drag bar ----

namespace {
// The checkered bar that follows a drag: it inverts what lies under its set pixels (white where
// x + y is even), as an inverting pattern fill does; hiding it restores the screen.
class TUiDragBar : public QWidget {
 public:
  explicit TUiDragBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    static const QBrush checker = [] {
      QImage image(8, 8, QImage::Format_RGB32);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      return QBrush(image);
    }();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    // The pattern keeps to the window's pixel grid wherever the bar is.
    painter.setBrushOrigin(-pos().x() % 8, -pos().y() % 8);
    painter.fillRect(rect(), checker);
  }
};
}  // namespace

// ---- The panel ----

TUiSizePanel::TUiSizePanel(QWidget* parent) : TUiCustomPanel(parent) {
  SetThemeAware(true);
  SetBorderOuter(fsNone);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  SetAlign(alLeft);
  UpdateClientRect();
}

TUiSizePanel::~TUiSizePanel() { delete FDragBar.data(); }

void TUiSizePanel::SetSizeBarWidth(int width) {
  width = std::max(width, 1);
  if (width == FSizeBarWidth) return;
  FSizeBarWidth = width;
  UpdateClientRect();
  update();
}

void TUiSizePanel::SetSizeBarStyle(TSplitterStyle style) {
  if (style == FSizeBarStyle) return;
  FSizeBarStyle = style;
  if (style != ssStandard && FSizeBarWidth < 6) SetSizeBarWidth(6);
  update();
}

void TUiSizePanel::SetHotSpotVisible(bool visible) {
  if (visible == FHotSpotVisible) return;
  FHotSpotVisible = visible;
  if (visible) {
    if (FSizeBarWidth < 7) SetSizeBarWidth(7);
  } else {
    MarkHotSpotOpen();
  }
  update();
}

void TUiSizePanel::SetHotSpotHighlight(TColor color) {
  if (color == FHotSpotHighlight) return;
  FHotSpotHighlight = color;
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

void TUiSizePanel::SetMarginMin(int margin) {
  FMarginMin = SizePanelMargin(margin, FMarginMax, MaxExtent());
}

void TUiSizePanel::SetMarginMax(int margin) {
  FMarginMax = SizePanelMargin(margin, FMarginMin, MaxExtent());
}

void TUiSizePanel::SetUseGradients(bool use) {
  if (use == FUseGradients) return;
  FUseGradients = use;
  update();
}

void TUiSizePanel::SetGradientColorAdjustment(int adjustment) {
  if (adjustment == FGradientColorAdjustment) return;
  FGradientColorAdjustment = adjustment;
  update();
}

void TUiSizePanel::SetGradientPath(TUiGradientPath path) {
  if (path == FGradientPath) return;
  FGradientPath = path;
  update();
}

void TUiSizePanel::SetDockSite(bool dockSite) {
  if (dockSite == FDockSite) return;
  FDockSite = dockSite;
  update();
}

void TUiSizePanel::SetAlign(TAlign align) {
  TUiCustomPanel::SetAlign(align);
  UpdateClientRect();
}

void TUiSizePanel::MarkHotSpotOpen() {
  if (!FHotSpotClosed) return;
  FHotSpotClosed = false;
  update();
}

TRect TUiSizePanel::SizeBarRect() const {
  return SizePanelBarRect(Align(), width(), height(), FSizeBarWidth, FDockSite);
}

TRect TUiSizePanel::HotSpotRect() const {
  return SizePanelHotSpotRect(Align(), SizeBarRect(), FHotSpotSizePercent);
}

TRect TUiSizePanel::AdjustClientRect(const TRect& rect) const {
  return SizePanelClientRect(Align(), TUiCustomPanel::AdjustClientRect(rect), FSizeBarWidth);
}

TRect TUiSizePanel::FrameBounds() const {
  return SizePanelBorderRect(Align(), TRect::OfSize(width(), height()), FSizeBarWidth);
}

std::optional<TRect> TUiSizePanel::FreeAreaRect() const {
  QWidget* parent = parentWidget();
  if (!parent) return std::nullopt;
  TRect client;
  if (const auto* owner = dynamic_cast<const IUiClientRect*>(parent))
    client = TRect::FromQRect(owner->AlignClientRect());
  else
    client = TRect::FromQRect(parent->contentsRect());
  std::vector<TUiSizeSibling> children;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow()) continue;
    const QVariant align = child->property("Align");
    if (!align.isValid()) continue;
    children.push_back({TAlign(align.toInt()), child->width(), child->height()});
  }
  return SizePanelFreeArea(client, children);
}

TUiSizeLimits TUiSizePanel::Limits() const {
  TUiSizeLimits l;
  l.align = Align();
  l.free = FreeAreaRect();
  l.left = x();
  l.top = y();
  l.width = width();
  l.height = height();
  l.marginMin = FMarginMin;
  l.marginMax = FMarginMax;
  l.barWidth = FSizeBarWidth;
  return l;
}

int TUiSizePanel::LimitDragPos(int pos) const { return SizePanelLimitDragPos(Limits(), pos); }
std::optional<int> TUiSizePanel::MaxExtent() const { return SizePanelMaxExtent(Limits()); }

void TUiSizePanel::SetExtent(int size) {
  size = std::max(size, 0);
  if (Vertical()) {
    if (width() == size && minimumWidth() == size && maximumWidth() == size) return;
    setFixedWidth(size);
  } else {
    if (height() == size && minimumHeight() == size && maximumHeight() == size) return;
    setFixedHeight(size);
  }
}

void TUiSizePanel::ToggleHotSpot() {
  if (!FHotSpotClosed) {
    FRememberedSize = Extent();
    FHotSpotClosed = true;
    SetExtent(FSizeBarWidth + 1 + (FHotSpotIgnoreMargins ? 0 : FMarginMin));
  } else {
    int size = FRememberedSize;
    if (Align() == alTop || Align() == alLeft) size = LimitDragPos(size);
    FHotSpotClosed = false;
    SetExtent(size);
  }
  update();
  if (OnHotSpotClick) CallGuarded([this] { OnHotSpotClick(this); });
}

bool TUiSizePanel::DragBarShown() const { return FDragBar && FDragBar->isVisible(); }

TRect TUiSizePanel::DragBarRect() const {
  if (!DragBarShown()) return {};
  const QRect r = FDragBar->geometry();
  const QPoint topLeft = mapFrom(FDragBar->parentWidget(), r.topLeft());
  return TRect::FromQRect(QRect(topLeft, r.size()));
}

void TUiSizePanel::InvertDragBar(std::optional<int> pos) {
  if (FRealTimeDrag) return;
  if (!pos) {
    if (FDragBar) FDragBar->hide();
    return;
  }
  QWidget* host = window();
  if (!FDragBar) FDragBar = new TUiDragBar(host);
  if (FDragBar->parentWidget() != host) FDragBar->setParent(host);
  const TRect r = SizePanelDragBarRect(Align(), SizeBarRect(), *pos, FSizeBarWidth);
  const QRect local = r.ToQRect();
  FDragBar->setGeometry(QRect(host == this ? local.topLeft() : mapTo(host, local.topLeft()), local.size()));
  FDragBar->raise();
  FDragBar->show();
}

void TUiSizePanel::EndDrag() {
  FDragging = false;
  InvertDragBar(std::nullopt);
}

void TUiSizePanel::UpdateHover(const QPoint& pos) {
  const TRect bar = SizeBarRect();
  const bool inBar = bar.Contains(pos.x(), pos.y());
  const bool inHot = FHotSpotVisible && HotSpotRect().Contains(pos.x(), pos.y());
  if (FHotSpotVisible && !(FHotPressed && FLockBar) && inHot != FHotLit) {
    FHotLit = inHot;
    update(HotSpotRect().ToQRect());
  }
  if (inBar && !FLockBar) {
    if (Vertical())
      setCursor(inHot ? Qt::PointingHandCursor : Qt::SplitHCursor);
    else
      setCursor(inHot ? Qt::PointingHandCursor : Qt::SplitVCursor);
  } else {
    unsetCursor();
  }
}

void TUiSizePanel::mousePressEvent(QMouseEvent* event) {
  TUiCustomPanel::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  if (event->button() != Qt::LeftButton || !SizeBarRect().Contains(pos.x(), pos.y())) return;
  const bool inHot = FHotSpotVisible && HotSpotRect().Contains(pos.x(), pos.y());
  if (!inHot && FLockBar) return;
  // The keyboard focus, so that Escape reaches the drag.
  if (!FRealTimeDrag) setFocus(Qt::MouseFocusReason);
  FDragging = true;
  FHotPressed = inHot;
  FOrigin = SizePanelDragOrigin(Align(), width(), height());
  FWidthAtPress = width();
  FHeightAtPress = height();
  FPressCoordinate = Vertical() ? pos.x() : pos.y();
  InvertDragBar(FOrigin);
  FLastPos = FOrigin;
  event->accept();
}

void TUiSizePanel::mouseMoveEvent(QMouseEvent* event) {
  TUiCustomPanel::mouseMoveEvent(event);
  const QPoint point = event->position().toPoint();
  if (!FDragging) {
    UpdateHover(point);
    return;
  }
  if (FHotPressed && FLockBar) return;
  int pos = FOrigin + ((Vertical() ? point.x() : point.y()) - FPressCoordinate);
  pos = LimitDragPos(pos);
  if (pos == FLastPos) return;
  const bool enlarges = (Align() == alTop || Align() == alLeft) ? pos > FLastPos : pos < FLastPos;
  if (enlarges) MarkHotSpotOpen();
  // A press in the hot spot that moves is a drag, not a click.
  FHotPressed = false;
  InvertDragBar(pos);
  if (FRealTimeDrag) SetExtent(SizePanelRealTimeSize(Align(), Extent(), pos));
  FLastPos = pos;
}

void TUiSizePanel::mouseReleaseEvent(QMouseEvent* event) {
  TUiCustomPanel::mouseReleaseEvent(event);
  if (!((FDragging && event->button() == Qt::LeftButton) || FHotPressed)) return;
  const bool wasDragging = FDragging;
  EndDrag();
  if (wasDragging && !FRealTimeDrag)
    SetExtent(SizePanelReleaseSize(Align(), Vertical() ? FWidthAtPress : FHeightAtPress, FOrigin, FLastPos));
  if (FHotPressed) {
    FHotPressed = false;
    const QPoint pos = event->position().toPoint();
    if (HotSpotRect().Contains(pos.x(), pos.y())) ToggleHotSpot();
  }
  UpdateHover(event->position().toPoint());
}

void TUiSizePanel::keyPressEvent(QKeyEvent* event) {
  TUiCustomPanel::keyPressEvent(event);
  if (event->key() == Qt::Key_Escape && FDragging) {
    // The size stays as it was; a release afterwards toggles nothing.
    EndDrag();
    FHotPressed = false;
    event->accept();
  }
}

void TUiSizePanel::leaveEvent(QEvent* event) {
  TUiCustomPanel::leaveEvent(event);
  if (!FHotSpotVisible || (FHotPressed && FLockBar)) return;
  if (FHotLit) {
    FHotLit = false;
    update(HotSpotRect().ToQRect());
  }
}

void TUiSizePanel::paintEvent(QPaintEvent* event) {
  TUiCustomPanel::paintEvent(event);
  QPainter painter(this);
  PaintSizeBar(painter);
}

namespace {
void Pixel(QPainter& painter, int x, int y, TColor color) {
  painter.fillRect(QRect(x, y, 1, 1), ToQColor(color));
}
}  // namespace

void TUiSizePanel::PaintSizeBar(QPainter& painter) {
  const TRect bar = SizeBarRect();
  if (bar.IsEmpty()) return;
  TRect fill = bar;
  TColor color = Color();
  if (FUseGradients && FSizeBarStyle == ssGroupBar) {
    switch (Align()) {
      case alLeft: fill.Left -= 1; break;
      case alRight: fill.Right += 1; break;
      case alBottom:
        fill.Bottom += 1;
        color = AdjustLightness(Color(), FGradientColorAdjustment);
        break;
      default: break;
    }
  }
  painter.fillRect(fill.ToQRect(), ToQColor(color));
  if (FSizeBarStyle == ssGroove || FSizeBarStyle == ssBump) {
    const TFrameStyleEx style = FSizeBarStyle == ssGroove ? fsStatus : fsPopup;
    if (Vertical()) {
      const int c = bar.Left + bar.Width() / 2;
      PaintFrame(painter, {c - 3, bar.Top, c, bar.Bottom}, style);
      PaintFrame(painter, {c, bar.Top, c + 3, bar.Bottom}, style);
    } else {
      const int c = bar.Top + bar.Height() / 2;
      PaintFrame(painter, {bar.Left, c - 3, bar.Right, c}, style);
      PaintFrame(painter, {bar.Left, c, bar.Right, c + 3}, style);
    }
  } else if (FSizeBarStyle == ssGroupBar && FUseGradients &&
             (Align() == alLeft || Align() == alRight)) {
    PaintShadedBar(painter, bar, ThemeAware() && ThemesOn(), FGradientColorAdjustment, Color(),
                   FGradientPath == gpTopToBottom ? 0 : 1);
  }
  if (FHotSpotVisible) PaintHotSpot(painter, FHotLit);
}

void TUiSizePanel::PaintHotSpot(QPainter& painter, bool lit) {
  const TRect hot = HotSpotRect();
  if (hot.IsEmpty()) return;
  const TRect inside = PaintSides(painter, hot, clBtnShadow, clBtnShadow, sdAll);
  if (!inside.IsEmpty()) painter.fillRect(inside.ToQRect(), ToQColor(lit ? FHotSpotHighlight : clBtnFace));
  PaintSides(painter, inside, clBtnHighlight, clNone, sdLeft | sdTop);

  // Two arrows 6 to 10 pixels in from the ends, pointing the way the panel will move, with a
  // dotted grip between them.
  const int dots = SizePanelGripDots(Vertical() ? hot.Height() : hot.Width());
  if (Vertical()) {
    const int c = hot.Left + hot.Width() / 2;
    const bool left = (Align() == alLeft && !FHotSpotClosed) || (Align() == alRight && FHotSpotClosed);
    const int a = left ? c + 1 : c - 1;
    const int b = left ? c - 1 : c + 1;
    for (const int y0 : {hot.Top + 6, hot.Bottom - 10}) {
      for (int y = y0; y <= y0 + 4; ++y) Pixel(painter, a, y, clHighlight);
      for (int y = y0 + 1; y <= y0 + 3; ++y) Pixel(painter, c, y, clHighlight);
      Pixel(painter, b, y0 + 2, clHighlight);
    }
    for (int i = 0; i < dots; ++i) {
      Pixel(painter, c, hot.Top + 15 + 3 * i, clHighlightText);
      Pixel(painter, c + 1, hot.Top + 16 + 3 * i, clHighlight);
    }
  } else {
    const int c = hot.Top + hot.Height() / 2;
    const bool up = (Align() == alTop && !FHotSpotClosed) || (Align() == alBottom && FHotSpotClosed);
    const int a = up ? c + 1 : c - 1;
    const int b = up ? c - 1 : c + 1;
    for (const int x0 : {hot.Left + 6, hot.Right - 10}) {
      for (int x = x0; x <= x0 + 4; ++x) Pixel(painter, x, a, clHighlight);
      for (int x = x0 + 1; x <= x0 + 3; ++x) Pixel(painter, x, c, clHighlight);
      Pixel(painter, x0 + 2, b, clHighlight);
    }
    for (int i = 0; i < dots; ++i) {
      Pixel(painter, hot.Left + 15 + 3 * i, c, clHighlightText);
      Pixel(painter, hot.Left + 16 + 3 * i, c + 1, clHighlight);
    }
  }
}
