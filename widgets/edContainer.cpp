#include "widgets/edContainer.h"

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "platform/Prompts.h"
#include "widgets/UiCommon.h"

// ---- Drawing helpers ----

namespace {
TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

TRect Grown(const TRect& r, int by) { return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by}; }
}  // namespace

TedEditTextPlan PlanEditText(const QString& text, int flags, const TRect& textRect,
                             const TRect& clipRect, const TUiTextMetrics& metrics) {
  TedEditTextPlan plan;
  const int horizontal = flags & edtHorzMask;
  const int vertical = flags & edtVertMask;
  const bool wrap = vertical & edtWordWrap;
  const bool mnemonic = flags & edtMnemonic;
  const bool transparent = flags & edtTransparent;
  const QString shown = mnemonic ? StripAccelChars(text) : text;
  const int textWidth = shown.isEmpty() ? 0 : metrics.TextWidth(shown);
  if (shown.isEmpty())
    plan.textHeight = 0;
  else if (wrap)
    plan.textHeight = metrics.WrappedTextHeight(shown, textRect.Width());
  else
    plan.textHeight = metrics.TextHeight();
  const bool wide = textWidth > textRect.Width();
  const bool lineBreak = text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
  plan.slowPath = mnemonic || wrap ||
                  ((flags & (edtEndEllipsis | edtPathEllipsis)) && (wide || lineBreak));

  if (flags & edtMeasure) {
    plan.result = plan.textHeight == 0
                      ? 0
                      : clipRect.Height() + plan.textHeight - textRect.Height();
    return plan;
  }

  // Where the text lands: by alignment while it fits, else from the left edge.
  int x = textRect.Left;
  const int freeWidth = textRect.Width() - textWidth;
  if (!wide) {
    if (horizontal == edtCenter)
      x += int(RoundHalfEven(freeWidth, 2));
    else if (horizontal == edtRight)
      x += freeWidth;
  }
  int y = textRect.Top;
  const int freeHeight = textRect.Height() - plan.textHeight;
  if (!wrap) {
    if (vertical & edtBottom)
      y += freeHeight;
    else if (vertical & edtVCenter)
      y += int(RoundHalfEven(freeHeight, 2));
  }
  plan.textBox = {x, y, x + std::min(textWidth, textRect.Width()), y + plan.textHeight};
  plan.result = plan.textHeight;

  if (plan.slowPath) {
    int qt = Qt::TextExpandTabs;
    qt |= horizontal == edtCenter ? Qt::AlignHCenter : horizontal == edtRight ? Qt::AlignRight
                                                                              : Qt::AlignLeft;
    if (wrap)
      qt |= Qt::TextWordWrap | Qt::AlignTop;
    else
      qt |= Qt::TextSingleLine | ((vertical & edtBottom)    ? Qt::AlignBottom
                                  : (vertical & edtVCenter) ? Qt::AlignVCenter
                                                            : Qt::AlignTop);
    if (mnemonic) qt |= Qt::TextShowMnemonic;
    plan.qtFlags = qt;
    plan.noClip = horizontal == edtLeftNoClip ||
                  (!wide && plan.textHeight <= textRect.Height());
    if (!transparent) plan.brushRect = clipRect;
    plan.textClip = plan.noClip ? clipRect : Intersect(clipRect, textRect);
  } else {
    TRect opaque = clipRect;
    if (wide) {
      // The part of the clip rectangle right of the text rectangle gets the brush; the text stops
      // at the text rectangle's right edge.
      const TRect right{textRect.Right, clipRect.Top, clipRect.Right, clipRect.Bottom};
      if (!transparent && !right.IsEmpty()) plan.brushRect = right;
      opaque.Right = std::min(opaque.Right, textRect.Right);
    }
    if (!transparent) plan.opaqueRect = opaque;
    plan.textClip = opaque;
  }

  if (flags & edtFocusRect) {
    if (!(flags & edtFocusRectUsed))
      plan.focusRect = Grown(textRect, 1);
    else if (!shown.isEmpty())
      plan.focusRect = Grown(plan.textBox, 1);
  }
  return plan;
}

int DrawEditText(QPainter* painter, const QString& text, int* height, TColor textColor,
                 TColor backgroundColor, const QFont& font, const QBrush& brush, int flags,
                 const TRect& textRect, const TRect& clipRect) {
  const TUiFontTextMetrics metrics(font);
  const TedEditTextPlan plan = PlanEditText(text, flags, textRect, clipRect, metrics);
  if (flags & edtMeasure) {
    if (height) *height = plan.textHeight;
    return plan.result;
  }
  if (!painter) return plan.result;
  painter->save();
  painter->setFont(font);
  if (!plan.brushRect.IsEmpty()) painter->fillRect(plan.brushRect.ToQRect(), brush);
  if (!plan.opaqueRect.IsEmpty())
    painter->fillRect(plan.opaqueRect.ToQRect(), ToQColor(backgroundColor));
  if (!plan.textClip.IsEmpty() && !text.isEmpty()) {
    painter->setClipRect(plan.textClip.ToQRect());
    painter->setPen(ToQColor(textColor));
    if (plan.slowPath) {
      QString shown = text;
      if (!(plan.qtFlags & Qt::TextWordWrap) && (flags & (edtEndEllipsis | edtPathEllipsis))) {
        const QFontMetrics fm(font);
        shown = fm.elidedText(shown, (flags & edtPathEllipsis) ? Qt::ElideMiddle : Qt::ElideRight,
                              textRect.Width(),
                              (flags & edtMnemonic) ? int(Qt::TextShowMnemonic) : 0);
      }
      painter->drawText(textRect.ToQRect(), plan.qtFlags, shown);
    } else {
      const TRect box = plan.textBox;
      painter->drawText(QRect(box.Left, box.Top, std::max(metrics.TextWidth(text), 1), plan.textHeight),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs,
                        text);
    }
    painter->setClipping(false);
  }
  if (!plan.focusRect.IsEmpty()) PaintDottedFocusFrame(*painter, plan.focusRect);
  painter->restore();
  return plan.result;
}

void DrawRectShadow(QPainter& painter, const TRect& rect, int width, const QBrush& brush) {
  if (width <= 0) return;
  painter.fillRect(QRect(rect.Left + width, rect.Bottom - width, rect.Width() - width, width), brush);
  painter.fillRect(QRect(rect.Right - width, rect.Top + width, width, rect.Height() - width), brush);
}

// ---- Shared resources ----

namespace {
struct TedUnitObjects {
  QBrush halftone;
  std::unique_ptr<TedEditStyleController> defaultController;
  std::unique_ptr<TedEditStyleController> checkController;
  QStringList menuCaptions;
};
int gUnitStarts = 0;
std::unique_ptr<TedUnitObjects>& UnitObjects() {
  static std::unique_ptr<TedUnitObjects> objects;
  return objects;
}
}  // namespace

void TedEditorUnits::Start() {
  if (gUnitStarts++ > 0) return;
  auto objects = std::make_unique<TedUnitObjects>();
  QImage pattern(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pattern.setPixel(x, y, HalftonePixelBlack(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  objects->halftone = QBrush(pattern);
  objects->defaultController = std::make_unique<TedEditStyleController>();
  objects->checkController = std::make_unique<TedCheckEditStyleController>();
  objects->menuCaptions = {QStringLiteral("&Undo"),   QStringLiteral("&Redo"),
                           QStringLiteral("Cu&t"),    QStringLiteral("&Copy"),
                           QStringLiteral("&Paste"),  QStringLiteral("&Delete"),
                           QStringLiteral("Select &All")};
  UnitObjects() = std::move(objects);
}

void TedEditorUnits::Finish() {
  if (gUnitStarts == 0) return;
  if (--gUnitStarts > 0) return;
  UnitObjects().reset();
}

int TedEditorUnits::StartCount() { return gUnitStarts; }

void TedEditorUnits::EnsureStarted() {
  static bool started = false;
  if (started || !QCoreApplication::instance()) return;
  started = true;
  Start();
  qAddPostRoutine([] { TedEditorUnits::Finish(); });
}

const QBrush& TedEditorUnits::HalftoneBrush() {
  EnsureStarted();
  static const QBrush none;
  return UnitObjects() ? UnitObjects()->halftone : none;
}

QBrush TedEditorUnits::ShadowBrush() { return QBrush(ToQColor(clBtnShadow)); }

TedEditStyleController* TedEditorUnits::DefaultController() {
  EnsureStarted();
  return UnitObjects() ? UnitObjects()->defaultController.get() : nullptr;
}

TedEditStyleController* TedEditorUnits::CheckController() {
  EnsureStarted();
  return UnitObjects() ? UnitObjects()->checkController.get() : nullptr;
}

const QStringList& TedEditorUnits::MenuCaptions() {
  EnsureStarted();
  static const QStringList none;
  return UnitObjects() ? UnitObjects()->menuCaptions : none;
}

// ---- Style controllers ----

TedStyleController::TedStyleController(QObject* owner) : QObject(owner) {}

TedStyleController::~TedStyleController() {
  FDestroying = true;
  const auto links = FLinks;
  for (const QPointer<TedInplaceEdit>& editor : links)
    if (editor) editor->ControllerDestroyed(this);
}

void TedStyleController::UnlockUpdates() {
  --FUpdateCount;
  NotifyLinks();
}

void TedStyleController::NotifyLinks() {
  if (FUpdateCount != 0 || FLoading) return;
  const auto links = FLinks;
  for (const QPointer<TedInplaceEdit>& editor : links)
    if (editor) EditorStyleChanged(editor);
}

void TedStyleController::Loaded() {
  FLoading = false;
  NotifyLinks();
}

void TedStyleController::LinkEditor(TedInplaceEdit* editor) {
  if (editor) FLinks.emplace_back(editor);
}

void TedStyleController::UnlinkEditor(TedInplaceEdit* editor) {
  FLinks.erase(std::remove_if(FLinks.begin(), FLinks.end(),
                              [editor](const QPointer<TedInplaceEdit>& link) {
                                return !link || link.data() == editor;
                              }),
               FLinks.end());
}

void TedStyleController::EditorStyleChanged(TedInplaceEdit* editor) {
  if (OnStyleChanged) OnStyleChanged(this, editor);
}

int TedStyleController::LinkCount() const {
  return int(std::count_if(FLinks.begin(), FLinks.end(),
                           [](const QPointer<TedInplaceEdit>& link) { return !link.isNull(); }));
}

TedEditStyleController::TedEditStyleController(QObject* owner) : TedStyleController(owner) {}

void TedEditStyleController::Assign(const TedEditStyleController& source) {
  LockUpdates();
  SetBorderColor(source.BorderColor());
  SetBorderStyle(source.BorderStyle());
  SetButtonStyle(source.ButtonStyle());
  SetButtonTransparence(source.ButtonTransparence());
  SetEdges(source.Edges());
  SetHotTrack(source.HotTrack());
  SetShadow(source.Shadow());
  UnlockUpdates();
}

void TedEditStyleController::ResetToDefaults() {
  LockUpdates();
  const TedEditStyleValues defaults;
  SetBorderColor(defaults.BorderColor);
  SetBorderStyle(defaults.BorderStyle);
  SetButtonStyle(defaults.ButtonStyle);
  SetButtonTransparence(defaults.ButtonTransparence);
  SetEdges(defaults.Edges);
  SetHotTrack(defaults.HotTrack);
  SetShadow(defaults.Shadow);
  UnlockUpdates();
}

void TedEditStyleController::EditorStyleChanged(TedInplaceEdit* editor) {
  if (!editor) return;
  if (editor->StyleController() && editor->StyleController() != this) return;
  editor->RefreshFrame();
  TedStyleController::EditorStyleChanged(editor);
}

TedCheckEditStyleController::TedCheckEditStyleController(QObject* owner)
    : TedEditStyleController(owner) {
  FValues.BorderStyle = xbsNone;
  FValues.ButtonStyle = bts3D;
}

void TedCheckEditStyleController::ResetToDefaults() {
  LockUpdates();
  TedEditStyleController::ResetToDefaults();
  SetBorderStyle(xbsNone);
  SetButtonStyle(bts3D);
  UnlockUpdates();
}

// ---- Edit style ----

TedEditStyle::TedEditStyle(TedInplaceEdit* editor) : FEditor(editor) {
  FLinkedDefault = DefaultController();
  if (FLinkedDefault) FLinkedDefault->LinkEditor(FEditor);
}

TedEditStyle::~TedEditStyle() {
  if (FLinkedDefault && !FLinkedDefault->Destroying()) FLinkedDefault->UnlinkEditor(FEditor);
}

TedEditStyleController* TedEditStyle::DefaultController() { return TedEditorUnits::DefaultController(); }

const TedEditStyleValues& TedEditStyle::Fallback() const {
  if (FEditor && FEditor->StyleController()) return FEditor->StyleController()->Values();
  if (TedEditStyleController* controller = DefaultController()) return controller->Values();
  static const TedEditStyleValues builtIn;
  return builtIn;
}

#define ED_STYLE_GETTER(Type, Name)                                   \
  Type TedEditStyle::Name() const {                                  \
    return (FAssigned & sv##Name) ? FValues.Name : Fallback().Name;  \
  }
ED_STYLE_GETTER(TColor, BorderColor)
ED_STYLE_GETTER(TedEditBorderStyle, BorderStyle)
ED_STYLE_GETTER(TedEditButtonViewStyle, ButtonStyle)
ED_STYLE_GETTER(TedEditButtonTransparence, ButtonTransparence)
ED_STYLE_GETTER(int, Edges)
ED_STYLE_GETTER(bool, HotTrack)
ED_STYLE_GETTER(bool, Shadow)
#undef ED_STYLE_GETTER

TedEditStyleValues TedEditStyle::Effective() const {
  return {BorderColor(), BorderStyle(), ButtonStyle(), ButtonTransparence(), Edges(), HotTrack(), Shadow()};
}

void TedEditStyle::SetAssignedValues(int values) {
  values &= 0x7F;
  if (values == FAssigned) return;
  FAssigned = values;
  NotifyEditor();
}

void TedEditStyle::Assign(const TedEditStyle& source) {
  const TedEditStyleValues v = source.Effective();
  SetBorderColor(v.BorderColor);
  SetBorderStyle(v.BorderStyle);
  SetButtonStyle(v.ButtonStyle);
  SetButtonTransparence(v.ButtonTransparence);
  SetEdges(v.Edges);
  SetHotTrack(v.HotTrack);
  SetShadow(v.Shadow);
}

void TedEditStyle::ResetToDefaults() {
  FAssigned = 0;
  NotifyEditor();
}

void TedEditStyle::NotifyEditor() {
  if (FEditor) FEditor->RefreshFrame();
}

// ---- Frame description ----

TedEditFrame DescribeEditFrame(const TedEditStyleValues& style, bool selected, bool enabled,
                               const TRect& bounds, TColor color, TColor fontColor) {
  TedEditFrame f;
  f.selected = selected;
  f.border = style.BorderStyle;
  if (style.HotTrack && selected) {
    switch (f.border) {
      case xbsNone: f.border = xbsFlat; break;
      case xbsSingle: f.border = xbsThick; break;
      case xbsFlat: f.border = xbs3D; break;
      default: break;
    }
  }
  f.buttons = style.ButtonStyle;
  if (f.buttons == btsDefault) {
    switch (f.border) {
      case xbsNone: f.buttons = btsSimple; break;
      case xbsSingle: f.buttons = btsHotFlat; break;
      case xbsFlat: f.buttons = btsFlat; break;
      default: f.buttons = bts3D; break;
    }
  }
  f.buttonsTransparent = style.ButtonTransparence == ebtAlways ||
                         (style.ButtonTransparence == ebtInactive && !selected);
  f.borderWidth = f.border == xbsNone ? 0 : f.border == xbsSingle ? 1 : 2;
  f.shadowWidth = style.Shadow ? 2 : 0;
  f.edges = style.Edges & edgAll;
  f.borderColor = style.BorderColor;
  f.bounds = bounds;
  f.borderRect = {bounds.Left, bounds.Top, bounds.Right - f.shadowWidth, bounds.Bottom - f.shadowWidth};
  f.shadowRect = {f.borderRect.Left + f.shadowWidth, f.borderRect.Top + f.shadowWidth,
                  f.borderRect.Right + f.shadowWidth, f.borderRect.Bottom + f.shadowWidth};
  f.textRect = {bounds.Left + 2, bounds.Top + 2, bounds.Right - 2 - f.shadowWidth,
                bounds.Bottom - 2 - f.shadowWidth};
  if (enabled) {
    f.color = color;
    f.textColor = fontColor;
  } else {
    f.color = clBtnFace;
    f.textColor = clBtnShadow;
  }
  f.wholeRegion = f.shadowWidth == 0;
  return f;
}

void PaintEditFrame(QPainter& painter, const TedEditFrame& frame) {
  const TRect r = frame.borderRect;
  switch (frame.border) {
    case xbsSingle:
    case xbsThick: {
      const QColor color = ToQColor(frame.borderColor);
      if (frame.edges == edgAll) {
        TRect ring = r;
        for (int i = 0; i < frame.borderWidth; ++i)
          ring = PaintSides(painter, ring, frame.borderColor, frame.borderColor, sdAll);
      } else {
        const int w = frame.borderWidth;
        if (frame.edges & edgLeft) painter.fillRect(QRect(r.Left, r.Top, w, r.Height()), color);
        if (frame.edges & edgTop) painter.fillRect(QRect(r.Left, r.Top, r.Width(), w), color);
        if (frame.edges & edgRight) painter.fillRect(QRect(r.Right - w, r.Top, w, r.Height()), color);
        if (frame.edges & edgBottom) painter.fillRect(QRect(r.Left, r.Bottom - w, r.Width(), w), color);
      }
      break;
    }
    case xbsFlat: {
      const TRect inner = PaintSides(painter, r, clBtnShadow, clBtnHighlight, frame.edges);
      PaintSides(painter, inner, clWindowFrame, clWindow, frame.edges);
      break;
    }
    case xbs3D: {
      const TRect inner = PaintSides(painter, r, clBtnShadow, clBtnHighlight, frame.edges);
      PaintSides(painter, inner, cl3DDkShadow, cl3DLight, frame.edges);
      break;
    }
    case xbsNone:
      break;
  }
  if (frame.shadowWidth > 0)
    DrawRectShadow(painter, frame.shadowRect, frame.shadowWidth, TedEditorUnits::ShadowBrush());
}

// ---- The editor base ----

namespace {
QPointer<TedInplaceEdit>& RefusingField() {
  static QPointer<TedInplaceEdit> field;
  return field;
}
}  // namespace

TedInplaceEdit* TedInplaceEdit::Refusing() { return RefusingField().data(); }

TedInplaceEdit::TedInplaceEdit(QWidget* parent) : QLineEdit(parent) {
  QLineEdit::setFrame(false);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  resize(121, 21);
  connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
  ApplyAlignment();
  ApplyGeometry();
}

TedInplaceEdit::~TedInplaceEdit() {
  if (FStyleController && !FStyleController->Destroying()) FStyleController->UnlinkEditor(this);
}

void TedInplaceEdit::ControllerDestroyed(TedStyleController* controller) {
  if (FStyleController.data() != controller) return;
  FStyleController = nullptr;
  RefreshFrame();
}

void TedInplaceEdit::SetEditing(bool active) {
  if (active != FActive) {
    FSavedModified = IsModified();
    FSavedText = text();
  }
  FActive = active;
  if (ShowsDisplayValue()) update();
}

void TedInplaceEdit::SetAlignment(TAlignment alignment) {
  MarkStored(svsAlignment);
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  ApplyAlignment();
  update();
}

void TedInplaceEdit::ApplyAlignment() {
  const Qt::Alignment horizontal = FAlignment == taRightJustify ? Qt::AlignRight
                                   : FAlignment == taCenter     ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
  setAlignment(horizontal | Qt::AlignTop);
}

void TedInplaceEdit::SetAutoSize(bool autoSize) {
  if (autoSize == FAutoSize) return;
  FAutoSize = autoSize;
  ApplyGeometry();
}

void TedInplaceEdit::SetReadOnly(bool readOnly) {
  MarkStored(svsReadOnly);
  FReadOnly = readOnly;
  setReadOnly(!CanEdit());
  update();
}

void TedInplaceEdit::SetStyleController(TedEditStyleController* controller) {
  if (controller == FStyleController) return;
  if (FStyleController && !FStyleController->Destroying()) FStyleController->UnlinkEditor(this);
  FStyleController = controller;
  if (controller) {
    controller->LinkEditor(this);
    controller->EditorStyleChanged(this);
  } else {
    RefreshFrame();
  }
}

void TedInplaceEdit::RevertEdit() {
  if (!IsModified() || !HasEditWindow()) return;
  setText(FSavedText);
  MarkModified(FSavedModified);
}

void TedInplaceEdit::CheckInput() {
  if (!IsModified() || FValidationLock != 0) return;
  QString error = QString::fromLatin1(kInvalidInputText);
  bool accept = true;
  if (OnValidate) OnValidate(this, error, accept);
  if (accept) return;
  platform::Prompts().Beep();
  throw EedEditInvalidInput(error.toStdString());
}

void TedInplaceEdit::RefuseLeaving(std::exception_ptr error) {
  // The field takes the focus back once and then shows why. While it does, no other field checks
  // its input on losing the focus, so two refusing fields cannot pass the focus back and forth.
  RefusingField() = this;
  QTimer::singleShot(0, this, [this, error] {
    if (isVisible() && window()->isVisible()) setFocus(Qt::OtherFocusReason);
    CallGuarded([&error] { std::rethrow_exception(error); });
    if (RefusingField() == this) RefusingField() = nullptr;
  });
}

bool TedInplaceEdit::Selected() const { return FMouseOver || (hasFocus() && isEnabled()); }

TedEditFrame TedInplaceEdit::DescribeFrame() const {
  const QPalette& pal = palette();
  return DescribeEditFrame(FStyle.Effective(), Selected(), isEnabled(),
                           TRect::OfSize(width(), height()),
                           ColorFromQColor(pal.color(QPalette::Active, QPalette::Base)),
                           ColorFromQColor(pal.color(QPalette::Active, QPalette::Text)));
}

int TedInplaceEdit::AutoHeight() const {
  const int systemBorder = 1;
  const int borders = IsHosted() ? 3 : 2 * (systemBorder + 1);
  return QFontMetrics(font()).height() + borders + 2 * 2 + (FStyle.Shadow() ? 2 : 0);
}

QMargins TedInplaceEdit::TextInset(const TedEditFrame& frame) const {
  // The formatting rectangle: the text area (inside the frame) less one pixel.
  return {frame.textRect.Left - frame.bounds.Left + 1, frame.textRect.Top - frame.bounds.Top + 1,
          frame.bounds.Right - frame.textRect.Right + 1, frame.bounds.Bottom - frame.textRect.Bottom + 1};
}

void TedInplaceEdit::ApplyGeometry() {
  const TedEditFrame frame = DescribeFrame();
  const QMargins inset = TextInset(frame);
  // The line edit keeps 2 pixels left and right and 1 above the text itself.
  setTextMargins(std::max(inset.left() - 2, 0), std::max(inset.top() - 1, 0),
                 std::max(inset.right() - 2, 0), std::max(inset.bottom() - 1, 0));
  if (frame.wholeRegion) {
    clearMask();
  } else {
    setMask(QRegion(frame.borderRect.ToQRect()).united(QRegion(frame.shadowRect.ToQRect())));
  }
  if (FAutoSize && height() != AutoHeight()) resize(width(), AutoHeight());
  updateGeometry();
}

void TedInplaceEdit::RefreshFrame() {
  ApplyGeometry();
  update();
}

QSize TedInplaceEdit::sizeHint() const {
  return {121, FAutoSize ? AutoHeight() : std::max(height(), 1)};
}

QSize TedInplaceEdit::minimumSizeHint() const {
  return {QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')) * 2 + 8, sizeHint().height()};
}

void TedInplaceEdit::TextChanged() {
  if (OnChange) CallGuarded([this] { OnChange(this); });
}

void TedInplaceEdit::PaintInactive(QPainter& painter, const TedEditFrame& frame) {
  painter.fillRect(rect(), ToQColor(frame.color));
  QString shown;
  InactiveText(shown);
  const TRect textRect = frame.textRect.Shrunk(IsHosted() ? 1 : 0).Shrunk(1);
  const int horizontal = FAlignment == taRightJustify ? edtRight
                         : FAlignment == taCenter     ? edtCenter
                                                      : edtLeft;
  DrawEditText(&painter, shown, nullptr, frame.textColor, frame.color, font(),
               QBrush(ToQColor(frame.color)), horizontal | edtTop, textRect, textRect);
}

void TedInplaceEdit::paintEvent(QPaintEvent* event) {
  const TedEditFrame frame = DescribeFrame();
  if (FActive || !ShowsDisplayValue()) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    PaintEditFrame(painter, frame);
    return;
  }
  QPainter painter(this);
  PaintInactive(painter, frame);
  PaintEditFrame(painter, frame);
}

void TedInplaceEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  SetEditing(true);
  RefreshFrame();
}

void TedInplaceEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  RefreshFrame();
  // The field's own pop-up menu takes the focus for a while: nothing is checked then.
  if (event->reason() == Qt::PopupFocusReason) return;
  TedInplaceEdit* refusing = Refusing();
  // A field taking the focus back after a refusal stays active while its message shows.
  if (refusing == this) return;
  if (!refusing) {
    try {
      CheckInput();
    } catch (...) {
      RefuseLeaving(std::current_exception());
      return;
    }
  }
  SetEditing(false);
}

void TedInplaceEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    RevertEdit();
    // The key goes on to the window (a dialog's cancel button).
    event->ignore();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TedInplaceEdit::enterEvent(QEnterEvent* event) {
  QLineEdit::enterEvent(event);
  FMouseOver = true;
  const TedEditStyleValues style = FStyle.Effective();
  if (style.HotTrack || style.ButtonTransparence != ebtNone) RefreshFrame();
  if (OnMouseEnter) CallGuarded([this] { OnMouseEnter(this); });
}

void TedInplaceEdit::leaveEvent(QEvent* event) {
  QLineEdit::leaveEvent(event);
  FMouseOver = false;
  const TedEditStyleValues style = FStyle.Effective();
  if (style.HotTrack || style.ButtonTransparence != ebtNone) RefreshFrame();
  if (OnMouseLeave) CallGuarded([this] { OnMouseLeave(this); });
}

void TedInplaceEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const TedEditFrame frame = DescribeFrame();
  if (frame.wholeRegion)
    clearMask();
  else
    setMask(QRegion(frame.borderRect.ToQRect()).united(QRegion(frame.shadowRect.ToQRect())));
}

void TedInplaceEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
      RefreshFrame();
      break;
    case QEvent::PaletteChange:
      update();
      break;
    default:
      break;
  }
}
