#include "widgets/UiPanel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QWindow>
#include <algorithm>

// ---- Pure layout ----

TRect AdjustFrameRect(const TRect& rect, const TUiPanelFrames& frames, bool includeBorderWidth) {
  TRect r = includeBorderWidth ? rect.Shrunk(frames.borderWidth) : rect;
  r = ShrinkSides(r, frames.borderSides, FrameWidth(frames.borderOuter, frames.bevelWidth));
  return ShrinkSides(r, frames.borderSides, FrameWidth(frames.borderInner, frames.bevelWidth));
}

TUiPanelLayout PanelLayout(const TRect& bounds, const TUiPanelFrames& frames,
                           const QString& caption, TVerticalAlignment vertical,
                           const TUiTextMetrics& metrics) {
  TUiPanelLayout layout;
  layout.inner = AdjustFrameRect(bounds, frames, true);
  if (caption.isEmpty()) return layout;
  TRect r = layout.inner;
  r.Left += 1;
  const int height = metrics.WrappedTextHeight(caption, r.Width());
  int top = r.Top;
  if (vertical == avCenter)
    top = r.Top + int(RoundHalfEven(r.Height() - height, 2));
  else if (vertical == avBottom)
    top = r.Bottom - height - 1;
  layout.caption = {r.Left, top, r.Right, top + height};
  return layout;
}

TUiGroupBoxLayout GroupBoxLayout(const TRect& bounds, const TRect& adjusted, TUiGroupBoxStyle style,
                                 int borderWidth, const QString& caption,
                                 const TUiTextMetrics& metrics, bool rightToLeft) {
  TUiGroupBoxLayout layout;
  const int h = metrics.TextHeight();
  TRect client = adjusted;
  if (style == gsCustom) {
    client.Top += h;
    client = client.Shrunk(2);
  } else {
    const int a = h / 2 - 1;
    client.Top += a < borderWidth ? a : h - borderWidth;
    client = client.Shrunk(style == gsStandard ? 2 : 1);
  }
  layout.client = client;
  layout.lineY = h / 2 - 1;
  if (!caption.isEmpty() && style != gsCustom) {
    const int w = metrics.TextWidth(StripAccelChars(caption));
    int x = bounds.Left + (style == gsTopLine ? 0 : 8);
    if (rightToLeft) x = bounds.Right - (x - bounds.Left) - w;
    layout.caption = {x, bounds.Top, x + w, bounds.Top + h};
  }
  return layout;
}

TUiStatusBarLayout StatusBarLayout(const TRect& bounds, const TRect& adjusted, bool themed,
                                   bool simpleStatus, const TUiTextMetrics& metrics) {
  TUiStatusBarLayout layout;
  layout.client = adjusted;
  layout.gripArea = {bounds.Right - 13, bounds.Top, bounds.Right, bounds.Bottom};
  // Six squares stepping up and left from the client rectangle's corner (bottom taken in by 1).
  const int x = adjusted.Right - 1;
  const int y = adjusted.Bottom - 1;
  static constexpr int kOffsets[6][2] = {{-4, -12}, {-4, -8}, {-4, -4}, {-8, -8}, {-8, -4}, {-12, -4}};
  for (const auto& o : kOffsets) {
    layout.gripLight.push_back(QRect(x + o[0], y + o[1], 2, 2));
    layout.gripShadow.push_back(QRect(x + o[0] - 1, y + o[1] - 1, 2, 2));
  }
  (void)themed;
  (void)simpleStatus;
  layout.simpleFrame = adjusted;
  const TRect inside = adjusted.Shrunk(1);
  layout.simpleCaption =
      QPoint(inside.Left + 2,
             inside.Top + int(RoundHalfEven(inside.Height() - metrics.TextHeight(), 2)));
  return layout;
}

std::vector<int> AutoScaledWidths(const std::vector<int>& widths, int lastWidth, int newWidth) {
  std::vector<int> result = widths;
  const int delta = newWidth - lastWidth;
  if (delta == 0 || lastWidth == 0) return result;
  for (int& w : result) {
    const float ratio = float(w) / float(lastWidth);
    w += RoundHalfEven(double(float(delta) * ratio));
  }
  return result;
}

// ---- Panel ----

TUiCustomPanel::TUiCustomPanel(QWidget* parent) : QFrame(parent) {
  QFrame::setFrameShape(QFrame::NoFrame);
  UpdateClientRect();
}

TUiCustomPanel::~TUiCustomPanel() = default;

void TUiCustomPanel::SetCaption(const QString& caption) {
  if (!Store(FCaption, caption)) return;
  MarkDirty();
  CaptionChanged();
  update();
}

void TUiCustomPanel::SetAlign(TAlign align) {
  if (!Store(FAlign, align)) return;
  if (parentWidget() && parentWidget()->layout()) parentWidget()->layout()->invalidate();
  updateGeometry();
  update();
}

void TUiCustomPanel::SetBorderOuter(TFrameStyleEx style) {
  if (!Store(FFrames.borderOuter, style)) return;
  UpdateClientRect();
  update();
}

void TUiCustomPanel::SetBorderInner(TFrameStyleEx style) {
  if (!Store(FFrames.borderInner, style)) return;
  UpdateClientRect();
  update();
}

void TUiCustomPanel::SetBorderSides(int sides) {
  if (!Store(FFrames.borderSides, sides & sdAll)) return;
  UpdateClientRect();
  update();
}

void TUiCustomPanel::SetBorderWidth(int width) {
  if (!Store(FFrames.borderWidth, std::max(width, 0))) return;
  UpdateClientRect();
  update();
}

void TUiCustomPanel::SetBevelWidth(int width) {
  if (!Store(FFrames.bevelWidth, std::max(width, 1))) return;
  UpdateClientRect();
  update();
}

#define UI_PANEL_SETTER(Name, Field, Type) \
  void TUiCustomPanel::Set##Name(Type value) { \
    if (Store(Field, value)) update(); \
  }
UI_PANEL_SETTER(BorderColor, FBorderColor, TColor)
UI_PANEL_SETTER(BorderHighlight, FBorderHighlight, TColor)
UI_PANEL_SETTER(BorderShadow, FBorderShadow, TColor)
UI_PANEL_SETTER(FlatColor, FFlatColor, TColor)
UI_PANEL_SETTER(FlatColorAdjustment, FFlatColorAdjustment, int)
UI_PANEL_SETTER(Alignment, FAlignment, TAlignment)
UI_PANEL_SETTER(ThemeAware, FThemeAware, bool)
UI_PANEL_SETTER(ShowGrid, FShowGrid, bool)
UI_PANEL_SETTER(GridColor, FGridColor, TColor)
UI_PANEL_SETTER(GridStyle, FGridStyle, int)
UI_PANEL_SETTER(GridWidth, FGridWidth, quint16)
UI_PANEL_SETTER(GridHeight, FGridHeight, quint16)
#undef UI_PANEL_SETTER

void TUiCustomPanel::SetAlignmentVertical(TVerticalAlignment alignment) {
  if (!Store(FAlignmentVertical, alignment)) return;
  MarkDirty();
  update();
}

TColor TUiCustomPanel::Color() const { return FParentColor ? ParentColorValue() : FColor; }

void TUiCustomPanel::SetColor(TColor color) {
  const bool changed = Store(FColor, color);
  const bool parentChanged = Store(FParentColor, false);
  if (changed || parentChanged) update();
}

void TUiCustomPanel::SetParentColor(bool parentColor) {
  if (Store(FParentColor, parentColor)) update();
}

void TUiCustomPanel::SetTransparent(bool transparent) {
  if (!Store(FTransparent, transparent)) return;
  update();
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->update();
}

void TUiCustomPanel::SetFullRepaint(bool full) {
  if (!Store(FFullRepaint, full)) return;
  setAttribute(Qt::WA_StaticContents, !full);
}

TColor ParentControlColor(const QWidget* control, TColor fallback) {
  const QWidget* parent = control ? control->parentWidget() : nullptr;
  if (const auto* panel = qobject_cast<const TUiCustomPanel*>(parent)) return panel->Color();
  if (parent) return ColorFromQColor(parent->palette().color(parent->backgroundRole()));
  return fallback;
}

TColor TUiCustomPanel::ParentColorValue() const { return ParentControlColor(this, clBtnFace); }

TColor TUiCustomPanel::FontColor() const {
  return ColorFromQColor(palette().color(QPalette::WindowText));
}

TRect TUiCustomPanel::AdjustFrameRect(const TRect& rect, bool includeBorderWidth) const {
  return ::AdjustFrameRect(rect, FFrames, includeBorderWidth);
}

TRect TUiCustomPanel::AdjustClientRect(const TRect& rect) const {
  return AdjustFrameRect(rect, true);
}

TRect TUiCustomPanel::ClientRect() const {
  return AdjustClientRect(TRect::OfSize(width(), height()));
}

void TUiCustomPanel::UpdateClientRect() {
  const TRect all = TRect::OfSize(width(), height());
  const TRect r = AdjustClientRect(all);
  setContentsMargins(std::max(r.Left - all.Left, 0), std::max(r.Top - all.Top, 0),
                     std::max(all.Right - r.Right, 0), std::max(all.Bottom - r.Bottom, 0));
  MarkDirty();
}

void TUiCustomPanel::MarkDirty() { FLayout.reset(); }

const TUiPanelLayout& TUiCustomPanel::Layout() const {
  if (!FLayout) {
    FLayout = PanelLayout(FrameBounds(), FFrames, FCaption,
                          FAlignmentVertical, TUiFontTextMetrics(font()));
  }
  return *FLayout;
}

TInnerOuterFrames TUiCustomPanel::FrameLayers() const {
  TInnerOuterFrames f;
  f.outerStyle = FFrames.borderOuter;
  f.roundedFlag = false;
  f.transparent = FTransparent;
  f.parentColor = ParentColorValue();
  f.color = Color();
  f.flatAdjustment = FFlatColorAdjustment;
  f.flatColor = FFlatColor;
  f.shadowColor = FBorderShadow;
  f.highlightColor = FBorderHighlight;
  f.borderColor = FBorderColor;
  f.bevelWidth = FFrames.bevelWidth;
  f.sides = FFrames.borderSides;
  f.borderWidth = FFrames.borderWidth;
  f.innerStyle = FFrames.borderInner;
  return f;
}

void TUiCustomPanel::DrawCaptionText(QPainter& painter, const QRect& rect, int flags,
                                     const QString& text, TColor enabledColor) const {
  painter.save();
  if (isEnabled()) {
    painter.setPen(ToQColor(enabledColor));
    painter.drawText(rect, flags, text);
  } else {
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawText(rect.translated(1, 1), flags, text);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawText(rect, flags, text);
  }
  painter.restore();
}

void TUiCustomPanel::PaintPanel(QPainter& painter) {
  const TUiPanelLayout& layout = Layout();
  PaintInnerOuterFrames(painter, FrameBounds(), FrameLayers());
  const TRect inner = layout.inner;
  if (!FTransparent && !inner.IsEmpty()) painter.fillRect(inner.ToQRect(), ToQColor(Color()));
  if (FShowGrid && FGridWidth > 0 && FGridHeight > 0) {
    const QColor grid = ToQColor(FGridColor);
    for (int x = inner.Left + FGridWidth - 1; x < inner.Right; x += FGridWidth) {
      if (FGridStyle == 0) {
        for (int y = inner.Top + FGridHeight - 1; y < inner.Bottom; y += FGridHeight)
          painter.fillRect(QRect(x, y, 1, 1), grid);
      } else if (FGridStyle == 1) {
        for (int y = inner.Top; y < inner.Bottom; y += 2) painter.fillRect(QRect(x, y, 1, 1), grid);
      } else {
        painter.fillRect(QRect(x, inner.Top, 1, inner.Height()), grid);
      }
    }
    if (FGridStyle != 0) {
      for (int y = inner.Top + FGridHeight - 1; y < inner.Bottom; y += FGridHeight) {
        if (FGridStyle == 1) {
          for (int x = inner.Left; x < inner.Right; x += 2) painter.fillRect(QRect(x, y, 1, 1), grid);
        } else {
          painter.fillRect(QRect(inner.Left, y, inner.Width(), 1), grid);
        }
      }
    }
  }
  if (!FCaption.isEmpty()) {
    int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic | Qt::AlignTop;
    flags |= FAlignment == taLeftJustify    ? Qt::AlignLeft
             : FAlignment == taRightJustify ? Qt::AlignRight
                                            : Qt::AlignHCenter;
    painter.setFont(font());
    DrawCaptionText(painter, layout.caption.ToQRect(), flags, FCaption, FontColor());
  }
}

bool TUiCustomPanel::event(QEvent* event) {
  const bool result = QFrame::event(event);
  // Qt's frame sets the contents margins on polish and on a new parent: they are the client area's.
  if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) UpdateClientRect();
  return result;
}

void TUiCustomPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPanel(painter);
  if (OnPaint) CallGuarded([this] { OnPaint(this); });
}

void TUiCustomPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  MarkDirty();
  if (!FCaption.isEmpty() || FFullRepaint) {
    update();
    return;
  }
  // Only the frame along the right and bottom edges moved.
  const QSize old = event->oldSize();
  const QSize now = event->size();
  const TRect inner = Layout().inner;
  const int right = width() - inner.Right;
  const int bottom = height() - inner.Bottom;
  if (old.width() != now.width()) {
    const int x = std::min(old.width(), now.width()) - right - 1;
    update(QRect(x, 0, now.width() - x, now.height()));
  }
  if (old.height() != now.height()) {
    const int y = std::min(old.height(), now.height()) - bottom - 1;
    update(QRect(0, y, now.width(), now.height() - y));
  }
}

void TUiCustomPanel::RecordChildrenEnabled(bool enabled) {
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  if (!enabled) {
    FEnabledStates.clear();
    for (QWidget* child : children) {
      if (child->isWindow()) continue;
      FEnabledStates.emplace_back(child, !child->testAttribute(Qt::WA_ForceDisabled));
      child->setEnabled(false);
    }
    return;
  }
  for (QWidget* child : children) {
    if (child->isWindow()) continue;
    auto it = std::find_if(FEnabledStates.begin(), FEnabledStates.end(),
                           [child](const auto& entry) { return entry.first == child; });
    if (it == FEnabledStates.end() || it->second) child->setEnabled(true);
  }
}

void TUiCustomPanel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::EnabledChange: {
      // Only the panel's own Enabled counts, not a parent's.
      const bool own = !testAttribute(Qt::WA_ForceDisabled);
      if (own != FOwnEnabled) {
        FOwnEnabled = own;
        RecordChildrenEnabled(own);
      }
      update();
      break;
    }
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
      UpdateClientRect();
      update();
      break;
    case QEvent::PaletteChange:
      update();
      break;
    default:
      break;
  }
  QFrame::changeEvent(event);
  // A style change lets Qt's frame set the margins again: they are the client area's.
  if (event->type() == QEvent::StyleChange) UpdateClientRect();
}

void TUiCustomPanel::enterEvent(QEnterEvent* event) {
  QFrame::enterEvent(event);
  if (OnMouseEnter) CallGuarded([this] { OnMouseEnter(this); });
}

void TUiCustomPanel::leaveEvent(QEvent* event) {
  QFrame::leaveEvent(event);
  if (OnMouseLeave) CallGuarded([this] { OnMouseLeave(this); });
}

void TUiCustomPanel::FrameControllerChanged(TUiFrameController* controller, int) {
  if (!controller || !controller->FrameVisible() || !TakesFrameController()) return;
  SetBorderOuter(controller->FrameStyle());
  SetBorderSides(controller->FrameSides());
  SetFlatColor(controller->FrameColor());
  SetFlatColorAdjustment(0);
  SetColor(controller->Color());
  SetParentColor(controller->ParentColor());
  SetBorderHighlight(LightenBy(Color(), 100));
  SetBorderShadow(DarkenBy(Color(), 50));
}

// ---- Group box ----

TUiCustomGroupBox::TUiCustomGroupBox(QWidget* parent) : TUiCustomPanel(parent) {
  SetBorderOuter(fsNone);
  SetBorderInner(fsNone);
  SetAlignment(taLeftJustify);
  SetAlignmentVertical(avTop);
  resize(width(), 105);
  UpdateClientRect();
}

void TUiCustomGroupBox::SetGroupStyle(TUiGroupBoxStyle style) {
  if (style == FGroupStyle) return;
  FGroupStyle = style;
  UpdateClientRect();
  update();
}

void TUiCustomGroupBox::MarkDirty() {
  TUiCustomPanel::MarkDirty();
  FBoxLayout.reset();
}

void TUiCustomGroupBox::CaptionChanged() { UpdateAccelerator(); }

TRect TUiCustomGroupBox::AdjustClientRect(const TRect& rect) const {
  const TRect adjusted = TUiCustomPanel::AdjustClientRect(rect);
  return GroupBoxLayout(rect, adjusted, FGroupStyle, BorderWidth(), QString(),
                        TUiFontTextMetrics(font()), false)
      .client;
}

const TUiGroupBoxLayout& TUiCustomGroupBox::BoxLayout() const {
  if (!FBoxLayout) {
    const TRect bounds = TRect::OfSize(width(), height());
    FBoxLayout = GroupBoxLayout(bounds, TUiCustomPanel::AdjustClientRect(bounds), FGroupStyle,
                                BorderWidth(), Caption(), TUiFontTextMetrics(font()),
                                layoutDirection() == Qt::RightToLeft);
  }
  return *FBoxLayout;
}

void TUiCustomGroupBox::UpdateAccelerator() {
  if (FShortcutId != 0) releaseShortcut(FShortcutId);
  FShortcutId = 0;
  if (!AccelChar(Caption()).isNull())
    FShortcutId = grabShortcut(QKeySequence::mnemonic(Caption()));
}

bool TUiCustomGroupBox::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut &&
      static_cast<QShortcutEvent*>(event)->shortcutId() == FShortcutId && FShortcutId != 0) {
    // The caption's accelerator selects the box's first focusable child.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
      if (!isAncestorOf(w)) continue;
      if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        w->setFocus(Qt::ShortcutFocusReason);
        break;
      }
    }
    return true;
  }
  return TUiCustomPanel::event(event);
}

void TUiCustomGroupBox::PaintThemed(QPainter& painter, const TUiGroupBoxLayout& layout) {
  const QRect caption = layout.caption.ToQRect();
  painter.save();
  if (!caption.isEmpty()) painter.setClipRegion(QRegion(rect()).subtracted(caption));
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = QRect(0, layout.lineY, width(), height() - layout.lineY);
  frame.lineWidth = 1;
  frame.features = QStyleOptionFrame::None;
  style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
  painter.restore();
  if (!caption.isEmpty()) {
    painter.setFont(font());
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::TextShowMnemonic, palette(),
                          isEnabled(), Caption(), QPalette::WindowText);
  }
}

void TUiCustomGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TUiGroupBoxLayout& layout = BoxLayout();
  if (ThemeAware() && ThemesOn()) {
    PaintThemed(painter, layout);
  } else if (FGroupStyle == gsCustom) {
    PaintPanel(painter);
  } else {
    const QRect caption = layout.caption.ToQRect();
    if (!Transparent())
      painter.fillRect(rect(), ToQColor(Color()));
    else if (!caption.isEmpty())
      painter.setClipRegion(QRegion(rect()).subtracted(caption));
    const TRect frame{0, layout.lineY, width(), height()};
    const TColor flat = AdjustLightness(FlatColor(), FlatColorAdjustment());
    const TFrameStyleEx style = BorderOuter();
    switch (FGroupStyle) {
      case gsStandard:
        if (style == fsNone)
          PaintFrame(painter, frame, fsGroove);
        else if (style == fsFlat || style == fsFlatBold)
          PaintBevel(painter, frame, flat, flat, sdAll, style == fsFlat ? 1 : 2);
        else
          PaintFrame(painter, frame, style);
        break;
      case gsTopLine:
        if (style == fsNone) {
          PaintFrameSides(painter, frame, fsGroove, sdTop);
        } else if (style == fsFlat || style == fsFlatBold) {
          const QRect line(frame.Left + 2, frame.Top, frame.Width() - 4, 1);
          painter.fillRect(line, ToQColor(flat));
          if (style == fsFlatBold) painter.fillRect(line.translated(0, 1), ToQColor(flat));
        } else {
          PaintFrameSides(painter, frame, style, sdTop);
        }
        break;
      default:
        PaintRoundedFlatFrame(painter, frame, flat, sdAll);
        break;
    }
    painter.setClipping(false);
    if (!caption.isEmpty()) {
      if (!Transparent()) painter.fillRect(caption, ToQColor(Color()));
      painter.setFont(font());
      DrawCaptionText(painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                      Caption(), FontColor());
    }
  }
  if (OnPaint) CallGuarded([this] { OnPaint(this); });
}

TUiGroupBox::TUiGroupBox(QWidget* parent) : TUiCustomGroupBox(parent) {}

void TUiGroupBox::SetGroupStyle(TUiGroupBoxStyle style) {
  TUiCustomGroupBox::SetGroupStyle(style);
  if (style != gsStandard && style != gsFlat) SetThemeAware(false);
}

// ---- Status bar ----

TUiStatusBar::TUiStatusBar(QWidget* parent) : TUiCustomPanel(parent) {
  SetAlign(alBottom);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  ApplyAutoStyle();
  UpdateClientRect();
}

void TUiStatusBar::ApplyAutoStyle() {
  FApplyingAutoStyle = true;
  SetBorderInner(fsNone);
  SetBorderOuter(fsNone);
  SetBorderSides(sdAll);
  resize(width(), 19);
  SetBorderWidth(0);
  FApplyingAutoStyle = false;
  FAutoStyle = true;
  updateGeometry();
}

void TUiStatusBar::SetAutoStyle(bool autoStyle) {
  if (autoStyle == FAutoStyle) return;
  FAutoStyle = autoStyle;
  if (autoStyle) ApplyAutoStyle();
  updateGeometry();
}

void TUiStatusBar::SetBorderOuter(TFrameStyleEx style) {
  if (style != BorderOuter() && !FApplyingAutoStyle) FAutoStyle = false;
  TUiCustomPanel::SetBorderOuter(style);
}

void TUiStatusBar::SetBorderInner(TFrameStyleEx style) {
  if (style != BorderInner() && !FApplyingAutoStyle) FAutoStyle = false;
  TUiCustomPanel::SetBorderInner(style);
}

void TUiStatusBar::SetBorderSides(int sides) {
  if ((sides & sdAll) != BorderSides() && !FApplyingAutoStyle) FAutoStyle = false;
  TUiCustomPanel::SetBorderSides(sides);
}

void TUiStatusBar::Loaded() {
  if (FAutoStyle) ApplyAutoStyle();
}

void TUiStatusBar::SetShowSizeGrip(bool show) {
  if (show == FShowSizeGrip) return;
  FShowSizeGrip = show;
  update();
}

void TUiStatusBar::SetSimpleStatus(bool simple) {
  if (simple == FSimpleStatus) return;
  FSimpleStatus = simple;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) child->setVisible(!simple);
  UpdateClientRect();
  update();
}

void TUiStatusBar::SetSimpleFrameStyle(TFrameStyle style) {
  if (style == FSimpleFrameStyle) return;
  FSimpleFrameStyle = style;
  if (FSimpleStatus) update();
}

void TUiStatusBar::SetSimpleCaption(const QString& caption) {
  if (caption == FSimpleCaption) return;
  FSimpleCaption = caption;
  if (FSimpleStatus) update();
}

TRect TUiStatusBar::AdjustClientRect(const TRect& rect) const {
  TRect r = TUiCustomPanel::AdjustClientRect(rect);
  if (!Themed()) {
    r.Bottom += 1;
    if (FSimpleStatus) {
      r.Top = 2;
    } else {
      r.Top = 1;
      r.Left -= 1;
      r.Right += 1;
    }
  } else if (FSimpleStatus) {
    r.Left += 1;
    r.Top += 1;
    r.Right -= 1;
  }
  return r;
}

void TUiStatusBar::MarkDirty() {
  TUiCustomPanel::MarkDirty();
  FBarLayout.reset();
}

const TUiStatusBarLayout& TUiStatusBar::BarLayout() const {
  if (!FBarLayout) {
    const TRect bounds = TRect::OfSize(width(), height());
    FBarLayout = StatusBarLayout(bounds, AdjustClientRect(bounds), Themed(), FSimpleStatus,
                                 TUiFontTextMetrics(font()));
  }
  return *FBarLayout;
}

bool TUiStatusBar::GripValid() const {
  if (!FShowSizeGrip) return false;
  const QWidget* form = window();
  if (!form || form == this) return false;
  const bool sizeable = !(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint) &&
                        form->minimumSize() != form->maximumSize();
  return sizeable && !form->isMaximized() && !form->isFullScreen();
}

bool TUiStatusBar::InGrip(const QPoint& point) const {
  return BarLayout().gripArea.Contains(point.x(), point.y());
}

void TUiStatusBar::PaintSizeGrip(QPainter& painter, const QPoint& offset) const {
  const TUiStatusBarLayout& layout = BarLayout();
  if (Themed()) {
    QStyleOptionSizeGrip option;
    option.initFrom(this);
    option.rect = QRect(width() - 20, 0, 20, height()).translated(offset);
    option.corner = Qt::BottomRightCorner;
    style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
    return;
  }
  for (const QRect& r : layout.gripLight) painter.fillRect(r.translated(offset), ToQColor(clBtnHighlight));
  for (const QRect& r : layout.gripShadow) painter.fillRect(r.translated(offset), ToQColor(clBtnShadow));
}

void TUiStatusBar::StartGripResize() {
  if (!GripValid()) return;
  releaseMouse();
  if (QWindow* handle = window()->windowHandle())
    handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
}

int TUiStatusBar::PaneAreaRight() const {
  if (const QLayout* l = layout()) return l->contentsRect().x() + l->contentsRect().width();
  return ClientRect().Right;
}

QSize TUiStatusBar::sizeHint() const {
  QSize hint = TUiCustomPanel::sizeHint();
  if (FAutoStyle) hint.setHeight(std::max(hint.height(), 19));
  return hint;
}

QSize TUiStatusBar::minimumSizeHint() const {
  QSize hint = TUiCustomPanel::minimumSizeHint();
  if (FAutoStyle) hint.setHeight(std::max(hint.height(), 19));
  return hint;
}

void TUiStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPanel(painter);
  if (FSimpleStatus) {
    const TUiStatusBarLayout& layout = BarLayout();
    painter.setFont(font());
    if (Themed()) {
      QStyleOption option;
      option.initFrom(this);
      option.rect = layout.simpleFrame.ToQRect();
      style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, this);
      style()->drawItemText(&painter, layout.simpleFrame.Shrunk(1).ToQRect(),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                            isEnabled(), FSimpleCaption, QPalette::WindowText);
    } else {
      if (FSimpleFrameStyle == fsFlat)
        PaintRoundedFlatFrame(painter, layout.simpleFrame,
                              AdjustLightness(FlatColor(), FlatColorAdjustment()), sdAll);
      else
        PaintFrame(painter, layout.simpleFrame, FSimpleFrameStyle);
      const TRect inside = layout.simpleFrame.Shrunk(1);
      painter.save();
      painter.setClipRect(inside.ToQRect());
      painter.setPen(ToQColor(FontColor()));
      const QRect line(layout.simpleCaption,
                       QSize(inside.Right - layout.simpleCaption.x(),
                             TUiFontTextMetrics(font()).TextHeight()));
      painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FSimpleCaption);
      painter.restore();
    }
  }
  if (GripValid()) PaintSizeGrip(painter, QPoint(0, 0));
  if (OnPaint) CallGuarded([this] { OnPaint(this); });
}

void TUiStatusBar::resizeEvent(QResizeEvent* event) {
  TUiCustomPanel::resizeEvent(event);
  const int now = event->size().width();
  if (FFirstResize) {
    FFirstResize = false;
    FLastWidth = now;
    return;
  }
  if (FAutoScalePanes && now != FLastWidth && FLastWidth > 0) {
    std::vector<QWidget*> panes;
    std::vector<int> widths;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isWindow()) continue;
      panes.push_back(child);
      widths.push_back(child->width());
    }
    if (!panes.empty()) {
      const std::vector<int> scaled = AutoScaledWidths(widths, FLastWidth, now);
      for (size_t i = 0; i < panes.size(); ++i) panes[i]->resize(scaled[i], panes[i]->height());
      if (layout()) layout()->invalidate();
    }
  }
  FLastWidth = now;
}

void TUiStatusBar::mouseMoveEvent(QMouseEvent* event) {
  if (GripValid() && InGrip(event->position().toPoint()))
    setCursor(Qt::SizeFDiagCursor);
  else
    unsetCursor();
  TUiCustomPanel::mouseMoveEvent(event);
}

void TUiStatusBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && GripValid() && InGrip(event->position().toPoint())) {
    StartGripResize();
    return;
  }
  TUiCustomPanel::mousePressEvent(event);
}
