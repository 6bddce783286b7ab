#include "widgets/UiButton.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/UiPanel.h"

std::vector<TUiTextPass> StyledTextPasses(const TUiStyledText& t) {
  std::vector<TUiTextPass> passes;
  if (!t.enabled) {
    // Embossed whatever the style.
    passes.push_back({1, 1, clBtnHighlight});
    passes.push_back({0, 0, clBtnShadow});
    return passes;
  }
  int finalDx = 0;
  switch (t.style) {
    case tsRaised:
      if (!t.lightTextStyle) passes.push_back({1, 1, t.shadowColor});
      passes.push_back({-1, -1, t.highlightColor});
      break;
    case tsRecessed:
      passes.push_back({1, 1, t.highlightColor});
      if (!t.lightTextStyle) passes.push_back({-1, -1, t.shadowColor});
      break;
    case tsShadow:
      if (t.rightAligned) {
        passes.push_back({0, t.shadowDepth, t.shadowColor});
        finalDx = -t.shadowDepth;
      } else {
        passes.push_back({t.shadowDepth, t.shadowDepth, t.shadowColor});
      }
      break;
    case tsNormal:
      break;
  }
  passes.push_back({finalDx, 0, t.fontColor});
  return passes;
}

int StyledTextTop(const TRect& rect, int textHeight, TVerticalAlignment alignment) {
  switch (alignment) {
    case avCenter: return rect.Top + int(RoundHalfEven(rect.Height() - textHeight, 2));
    case avBottom: return rect.Bottom - textHeight - 1;
    case avTop: break;
  }
  return rect.Top;
}

TUiCustomButton::TUiCustomButton(QWidget* parent) : QAbstractButton(parent) {
  resize(115, 17);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Every click (mouse, Space, an accessibility action, click()) ends in Click().
  connect(this, &QAbstractButton::clicked, this, [this] { CallGuarded([this] { Click(); }); });
}

void TUiCustomButton::SetCaption(const QString& caption) {
  if (caption == text()) return;
  setText(caption);
  update();
}

void TUiCustomButton::SetTabStop(bool tabStop) {
  setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TUiCustomButton::SetTransparent(bool transparent) { Store(FTransparent, transparent); }
void TUiCustomButton::SetAlignmentVertical(TVerticalAlignment alignment) {
  Store(FAlignmentVertical, alignment);
}
void TUiCustomButton::SetHotTrack(bool hotTrack) { Store(FHotTrack, hotTrack); }
void TUiCustomButton::SetHighlightColor(TColor color) { Store(FHighlightColor, color); }
void TUiCustomButton::SetHotTrackColor(TColor color) { Store(FHotTrackColor, color); }
void TUiCustomButton::SetHotTrackColorType(THotTrackColorType type) {
  Store(FHotTrackColorType, type);
}
void TUiCustomButton::SetLightTextStyle(bool light) { Store(FLightTextStyle, light); }
void TUiCustomButton::SetTextStyle(TTextStyle style) { Store(FTextStyle, style); }
void TUiCustomButton::SetTextShadowDepth(int depth) { Store(FTextShadowDepth, depth); }
void TUiCustomButton::SetTextShadowColor(TColor color) { Store(FTextShadowColor, color); }
void TUiCustomButton::SetTextHighlightColor(TColor color) { Store(FTextHighlightColor, color); }
void TUiCustomButton::SetFontColor(TColor color) { Store(FFontColor, color); }
void TUiCustomButton::SetThemeAware(bool aware) { Store(FThemeAware, aware); }

void TUiCustomButton::Click() {
  if (OnClick) OnClick(this);
}

TColor TUiCustomButton::ControlColor() const { return ParentControlColor(this, clBtnFace); }

void TUiCustomButton::PaintStyledText(QPainter& painter, const QRect& rect,
                                      Qt::Alignment horizontal) const {
  const QString caption = text();
  if (caption.isEmpty()) return;
  painter.save();
  painter.setFont(font());
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  if (rightToLeft) horizontal = Qt::AlignRight;
  const int flags = int(horizontal) | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs |
                    Qt::TextShowMnemonic;
  const int height = painter.fontMetrics()
                         .boundingRect(rect, Qt::AlignHCenter | Qt::TextWordWrap |
                                                 Qt::TextExpandTabs | Qt::TextShowMnemonic,
                                       caption)
                         .height();
  QRect r = rect;
  r.setTop(StyledTextTop(TRect::FromQRect(rect), height, FAlignmentVertical));
  TUiStyledText style;
  style.enabled = isEnabled();
  style.style = FTextStyle;
  style.lightTextStyle = FLightTextStyle;
  style.shadowDepth = FTextShadowDepth;
  style.shadowColor = FTextShadowColor;
  style.highlightColor = FTextHighlightColor;
  style.fontColor = FFontColor;
  style.rightAligned = horizontal & Qt::AlignRight;
  for (const TUiTextPass& pass : StyledTextPasses(style)) {
    painter.setPen(ToQColor(pass.color));
    painter.drawText(r.translated(pass.dx, pass.dy), flags, caption);
  }
  painter.restore();
}

void TUiCustomButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    event->ignore();
    return;
  }
  CallGuarded([this] {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    // The press counts only when the focus stayed here (a window that is not active yet keeps
    // it for when it is).
    if (focusPolicy() != Qt::NoFocus && window()->focusWidget() != this) return;
    FDragging = true;
    FPressedLook = true;
    UpdateDisplay();
  });
}

void TUiCustomButton::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragging) return;
  const QPoint p = event->position().toPoint();
  const bool inside = p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height();
  if (inside == FPressedLook) return;
  FPressedLook = inside;
  CallGuarded([this] { UpdateDisplay(); });
}

void TUiCustomButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FDragging) {
    event->ignore();
    return;
  }
  FDragging = false;
  FPressedLook = false;
  const QPoint p = event->position().toPoint();
  // click() emits clicked, which runs Click().
  if (rect().contains(p)) click();
  CallGuarded([this] { UpdateDisplay(); });
}

void TUiCustomButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDblClick) CallGuarded([this] { OnDblClick(this); });
  // The second press of a double click is a press too.
  mousePressEvent(event);
}

void TUiCustomButton::HotTrackChanged() {
  if (FHotTrack || (FThemeAware && ThemesOn())) update(HotTrackArea());
}

void TUiCustomButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  FMouseOver = true;
  if (OnMouseEnter) CallGuarded([this] { OnMouseEnter(this); });
  HotTrackChanged();
}

void TUiCustomButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  FMouseOver = false;
  if (OnMouseLeave) CallGuarded([this] { OnMouseLeave(this); });
  HotTrackChanged();
}

void TUiCustomButton::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  CallGuarded([this] { UpdateDisplay(); });
}

void TUiCustomButton::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  FDragging = false;
  FPressedLook = false;
  CallGuarded([this] { UpdateDisplay(); });
}

void TUiCustomButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
      event->type() == QEvent::PaletteChange)
    update();
}
