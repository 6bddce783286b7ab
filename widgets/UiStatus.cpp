#include "widgets/UiStatus.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOption>

#include "widgets/UiPanel.h"

TUiStatusPaneLayout StatusPaneLayout(const TRect& client, TFrameStyle style, int borderWidth,
                                     int captionOffset, TAlignment alignment,
                                     const QString& caption, const TUiTextMetrics& metrics) {
  TUiStatusPaneLayout layout;
  layout.frame = client.Shrunk(borderWidth);
  int inset = borderWidth + 1;  // fsFlat, fsStatus, fsPopup
  if (style == fsNone)
    inset = borderWidth;
  else if ((style >= fsGroove && style <= fsButtonUp) || style == fsFlatBold)
    inset = borderWidth + 2;
  const TRect text = client.Shrunk(inset);
  layout.textRect = text;
  const int w = metrics.TextWidth(caption);
  const int h = metrics.TextHeight();
  int x;
  switch (alignment) {
    case taRightJustify: x = text.Right - captionOffset - 1 - w; break;
    case taCenter: x = (text.Left + text.Right) / 2 - w / 2; break;
    default: x = text.Left + captionOffset + 1; break;
  }
  const int y = text.Top + (text.Height() - h) / 2;
  layout.textBox = {x, y, x + w, y + h};
  return layout;
}

TUiCustomStatusPane::TUiCustomStatusPane(QWidget* parent) : QWidget(parent) {
  resize(100, 20);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMouseTracking(true);
  RefreshNormalColor();
  FCurrentColor = FNormalColor;
  EnsureBlinkingControlsList().Add(this);
}

TUiCustomStatusPane::~TUiCustomStatusPane() {
  FFrameController.Set(nullptr);
  if (TUiBlinkingControlsList* list = BlinkingControlsList()) list->Remove(this);
  ReleaseBlinkListIfEmpty();
}

void TUiCustomStatusPane::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  MarkDirty();
  update();
  ApplyAutoSize();
}

void TUiCustomStatusPane::SetAlignment(TAlignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  MarkDirty();
  update();
}

void TUiCustomStatusPane::SetCaptionOffset(int offset) {
  if (offset == FCaptionOffset) return;
  FCaptionOffset = offset;
  MarkDirty();
  update();
  ApplyAutoSize();
}

void TUiCustomStatusPane::SetAutoSize(bool autoSize) {
  if (autoSize == FAutoSize) return;
  FAutoSize = autoSize;
  updateGeometry();
  ApplyAutoSize();
}

void TUiCustomStatusPane::SetDefaultWidth(int width) {
  if (width == FDefaultWidth) return;
  FDefaultWidth = width;
  updateGeometry();
  ApplyAutoSize();
}

void TUiCustomStatusPane::SetAutoHint(bool autoHint) {
  if (autoHint == FAutoHint) return;
  FAutoHint = autoHint;
  if (!qApp) return;
  if (autoHint)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

void TUiCustomStatusPane::SetFrameStyle(TFrameStyle style) {
  if (style == FFrameStyle) return;
  FFrameStyle = style;
  MarkDirty();
  update();
}

void TUiCustomStatusPane::SetBorderWidth(int width) {
  if (width == FBorderWidth) return;
  FBorderWidth = width;
  MarkDirty();
  updateGeometry();
  update();
  ApplyAutoSize();
}

void TUiCustomStatusPane::SetFlatColor(TColor color) {
  if (color == FFlatColor) return;
  FFlatColor = color;
  update();
}

void TUiCustomStatusPane::SetFlatColorAdjustment(int adjustment) {
  if (adjustment == FFlatColorAdjustment) return;
  FFlatColorAdjustment = adjustment;
  update();
}

TColor TUiCustomStatusPane::Color() const {
  return FParentColor ? ParentControlColor(this, FColor) : FColor;
}

void TUiCustomStatusPane::SetColor(TColor color) {
  if (color == FColor && !FParentColor) return;
  FColor = color;
  FParentColor = false;
  update();
}

void TUiCustomStatusPane::SetParentColor(bool parentColor) {
  if (parentColor == FParentColor) return;
  FParentColor = parentColor;
  update();
}

void TUiCustomStatusPane::SetFillColor(TColor color) {
  if (color == FFillColor && !FParentFillColor) return;
  FFillColor = color;
  FParentFillColor = false;
  update();
}

void TUiCustomStatusPane::SetParentFillColor(bool parentFillColor) {
  if (parentFillColor == FParentFillColor) return;
  FParentFillColor = parentFillColor;
  update();
}

void TUiCustomStatusPane::SetBlinking(bool blinking) {
  if (blinking == FBlinking) return;
  FBlinking = blinking;
  if (!blinking) {
    FCurrentColor = FNormalColor;
    update();
  }
}

void TUiCustomStatusPane::SetBlinkColor(TColor color) {
  if (color == FBlinkColor) return;
  FBlinkColor = color;
  update();
}

quint16 TUiCustomStatusPane::BlinkIntervalOn() const {
  return EnsureBlinkingControlsList().IntervalOn();
}
void TUiCustomStatusPane::SetBlinkIntervalOn(quint16 ms) {
  EnsureBlinkingControlsList().SetIntervalOn(ms);
}
quint16 TUiCustomStatusPane::BlinkIntervalOff() const {
  return EnsureBlinkingControlsList().IntervalOff();
}
void TUiCustomStatusPane::SetBlinkIntervalOff(quint16 ms) {
  EnsureBlinkingControlsList().SetIntervalOff(ms);
}

void TUiCustomStatusPane::FrameControllerChanged(TUiFrameController* controller, int) {
  if (!controller || !controller->FrameVisible()) return;
  SetFrameStyle(controller->FrameStyle());
  SetFlatColor(controller->FrameColor());
  SetFlatColorAdjustment(0);
  SetFillColor(controller->Color());
  SetParentColor(controller->ParentColor());
}

void TUiCustomStatusPane::Loaded() {
  RefreshNormalColor();
  if (!FBlinking) FCurrentColor = FNormalColor;
  ApplyAutoSize();
}

void TUiCustomStatusPane::RefreshNormalColor() {
  const TColor before = FNormalColor;
  FNormalColor = ColorFromQColor(palette().color(QPalette::WindowText));
  if (FCurrentColor == before) FCurrentColor = FNormalColor;
}

int TUiCustomStatusPane::AutoWidth(bool captionEmpty, int captionWidth, int borderWidth,
                                   int captionOffset, int defaultWidth) {
  if (captionEmpty) return defaultWidth;
  return 2 * borderWidth + captionWidth + captionOffset + 6;
}

void TUiCustomStatusPane::ApplyAutoSize() {
  if (!FAutoSize) return;
  updateGeometry();
  // Inside a layout the size hint carries the width; on its own the pane takes it at once.
  const QWidget* parent = parentWidget();
  const bool laidOut = parent && parent->layout() && parent->layout()->indexOf(this) >= 0;
  if (!laidOut) resize(sizeHint().width(), height());
}

const TUiStatusPaneLayout& TUiCustomStatusPane::Layout() const {
  if (!FLayout) {
    FLayout = StatusPaneLayout(TRect::OfSize(width(), height()), FFrameStyle, FBorderWidth,
                               FCaptionOffset, FAlignment, FCaption, TUiFontTextMetrics(font()));
  }
  return *FLayout;
}

QSize TUiCustomStatusPane::sizeHint() const {
  const TUiFontTextMetrics metrics(font());
  const int height = metrics.TextHeight() + 2 * FBorderWidth + 4;
  int width = FDefaultWidth;
  if (FAutoSize)
    width = AutoWidth(FCaption.isEmpty(), metrics.TextWidth(FCaption), FBorderWidth,
                      FCaptionOffset, FDefaultWidth);
  return {width, height};
}

QSize TUiCustomStatusPane::minimumSizeHint() const {
  // An auto-sized pane never shrinks below its text; others may shrink to the default width.
  const QSize hint = sizeHint();
  return {FAutoSize ? hint.width() : qMin(hint.width(), FDefaultWidth), hint.height()};
}

TUiStatusBar* TUiCustomStatusPane::Bar() const {
  return qobject_cast<TUiStatusBar*>(parentWidget());
}

bool TUiCustomStatusPane::Themed() const {
  const TUiStatusBar* bar = Bar();
  return bar && bar->ThemeAware() && ThemesOn();
}

bool TUiCustomStatusPane::OverSizeGrip(const QPoint& point) const {
  const TUiStatusBar* bar = Bar();
  if (!bar || !bar->GripValid()) return false;
  const bool reachesEdge = geometry().x() + width() >= bar->PaneAreaRight();
  return reachesEdge && point.x() >= width() - 12 && rect().contains(point);
}

bool TUiCustomStatusPane::event(QEvent* event) {
  if (event->type() == CM_BLINKQUERY) {
    static_cast<TUiBlinkQueryEvent*>(event)->Result = FBlinking ? 1 : 0;
    return true;
  }
  if (event->type() == CM_BLINKPHASE) {
    if (FBlinking) {
      FCurrentColor = static_cast<TUiBlinkPhaseEvent*>(event)->Phase == 1 ? FBlinkColor
                                                                          : FNormalColor;
      update();
    }
    return true;
  }
  return QWidget::event(event);
}

bool TUiCustomStatusPane::eventFilter(QObject* watched, QEvent* event) {
  if (FAutoHint && event->type() == QEvent::StatusTip) {
    SetCaption(static_cast<QStatusTipEvent*>(event)->tip());
    return true;  // the hint is shown here
  }
  return QWidget::eventFilter(watched, event);
}

void TUiCustomStatusPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TUiStatusPaneLayout& layout = Layout();
  const bool themed = Themed();
  if (themed) {
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, this);
  } else {
    painter.fillRect(rect(), ToQColor(Color()));
    if (FFrameStyle == fsFlat)
      PaintCornerlessFrame(painter, layout.frame, AdjustLightness(FFlatColor, FFlatColorAdjustment),
                           sdAll);
    else
      PaintFrame(painter, layout.frame, FFrameStyle);
  }
  if (!FCaption.isEmpty()) {
    painter.save();
    painter.setClipRect(layout.textRect.ToQRect());
    painter.setFont(font());
    const QRect box = layout.textBox.ToQRect();
    if (!themed) painter.fillRect(box, ToQColor(FillColor()));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    if (isEnabled()) {
      painter.setPen(ToQColor(FCurrentColor));
      painter.drawText(box, flags, FCaption);
    } else {
      painter.setPen(ToQColor(clBtnHighlight));
      painter.drawText(box.translated(1, 1), flags, FCaption);
      painter.setPen(ToQColor(clBtnShadow));
      painter.drawText(box, flags, FCaption);
    }
    painter.restore();
  }
  // The bar's grip lies over the last pane; the pane draws it where they overlap.
  if (const TUiStatusBar* bar = Bar(); bar && bar->GripValid())
    bar->PaintSizeGrip(painter, -pos());
}

void TUiCustomStatusPane::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    MarkDirty();
    RefreshNormalColor();
    updateGeometry();
    ApplyAutoSize();
  } else if (event->type() == QEvent::PaletteChange) {
    RefreshNormalColor();
    update();
  }
  QWidget::changeEvent(event);
}

void TUiCustomStatusPane::resizeEvent(QResizeEvent* event) {
  MarkDirty();
  QWidget::resizeEvent(event);
}

void TUiCustomStatusPane::mouseMoveEvent(QMouseEvent* event) {
  if (OverSizeGrip(event->position().toPoint()))
    setCursor(Qt::SizeFDiagCursor);
  else
    unsetCursor();
  QWidget::mouseMoveEvent(event);
}

void TUiCustomStatusPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OverSizeGrip(event->position().toPoint())) {
    Bar()->StartGripResize();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TUiCustomStatusPane::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) CallGuarded([this] { OnMouseEnter(this); });
}

void TUiCustomStatusPane::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (OnMouseLeave) CallGuarded([this] { OnMouseLeave(this); });
}
