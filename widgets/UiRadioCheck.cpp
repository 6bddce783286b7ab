#include "widgets/UiRadioCheck.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "widgets/UiTextMetrics.h"

// ---- The radio bitmaps ----

namespace {

// Rows of the two bitmaps, one hexadecimal digit (a 16-colour palette index) per pixel.
constexpr const char* kChecked[13] = {
    "3333e202e3333", "33e08ada80e33", "3e2addddda2e3", "30addbfbdd103", "e8ddfc4cf995e",
    "2adbc444cb912", "0ddf44444f990", "2adbc444cb912", "e8ddfc4cf995e", "30ad9bfb99103",
    "3e219999912e3", "33e0519150e33", "3333e202e3333"};
constexpr const char* kUnchecked[13] = {
    "3333e202e3333", "33e08ada80e33", "3e2addddda2e3", "30addbfbdd103", "e8ddfffff995e",
    "2adbfffffb912", "0ddfffffff990", "2adbfffffb912", "e8ddfffff995e", "30ad9bfb99103",
    "3e219999912e3", "33e0519150e33", "3333e202e3333"};

// The 16-colour palette.
constexpr TColor kPalette[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

int Digit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

QColor Q(TColor c) { return ToQColor(c); }

void Replace(QImage& image, TColor from, TColor to) {
  const QRgb f = Q(from).rgb();
  const QRgb t = Q(to).rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (f & 0xFFFFFF)) line[x] = t;
  }
}

}  // namespace

TColor AvoidMaskColor(TColor color, const TUiRadioGlyphColors& colors) {
  const TColor rgb = ColorToRGB(color);
  if (rgb == ColorToRGB(colors.transparent) || rgb == ColorToRGB(colors.winMask) ||
      rgb == RGB(128, 128, 128))
    return rgb + 1;
  return rgb;
}

TUiKeyColorMap RadioKeyColorMap(const TUiRadioGlyphColors& colors, TUiGlyphState state,
                                bool trueColor) {
  const TColor window = ColorToRGB(clWindow);
  const TColor frame = ColorToRGB(colors.frame);
  const TColor hl = ColorToRGB(colors.highlight);
  const TColor frameKey = AvoidMaskColor(frame, colors);
  const TColor hlKey = AvoidMaskColor(hl, colors);
  if (!trueColor) {
    return {{{RGB(255, 255, 255), window},
             {RGB(0, 0, 0), frameKey},
             {RGB(0, 128, 0), frameKey},
             {RGB(128, 128, 128), window},
             {RGB(128, 0, 128), window},
             {RGB(128, 0, 0), window},
             {RGB(0, 255, 0), window},
             {RGB(255, 0, 0), window},
             {RGB(255, 0, 255), window},
             {RGB(255, 255, 0), window},
             {RGB(0, 0, 128), hlKey},
             {RGB(0, 0, 255), hlKey},
             {RGB(0, 255, 255), frameKey}}};
  }
  // The face: window, the disabled colour, or the window darkened while pressed.
  TColor face = window;
  if (state == gsDisabledState)
    face = ColorToRGB(colors.disabled);
  else if (state == gsPressedState)
    face = DarkenBy(window, 20);
  TUiKeyColorMap map = {{{RGB(255, 255, 255), face},
                         {RGB(0, 0, 0), frameKey},
                         {RGB(0, 128, 0), LightenBy(frame, 10)},
                         {RGB(128, 128, 128), MixColors(frame, face, 128)},
                         {RGB(128, 0, 128), MixColors(frame, face, 128)},
                         {RGB(128, 0, 0), MixColors(frame, face, 80)},
                         {RGB(0, 255, 0), MixColors(frame, face, 80)},
                         {RGB(255, 0, 0), face},
                         {RGB(255, 0, 255), face},
                         {RGB(255, 255, 0), face},
                         {RGB(0, 0, 128), hlKey},
                         {RGB(0, 0, 255), MixColors(hl, face, 153)},
                         {RGB(0, 255, 255), RGB(0, 128, 0)}}};
  if (state == gsDisabledState) {
    map[10].second = ColorToRGB(clBtnShadow);
    map[11].second = MixColors(hl, face, 128);
  } else if (state == gsHotState) {
    const TColor hot = ColorToRGB(colors.hotTrack);
    TColor base = hot;
    if (colors.hotTrackType == htctComplement) {
      const int hue = HueOf(hot);
      base = Hsl240ToRgb(hue < 120 ? hue + 120 : hue - 120, 220, 180);
    }
    const TColor dark = DarkenBy(base, 30);
    const TColor light = colors.hotTrackType == htctComplement ? base : LightenBy(hot, 30);
    map[3].second = MixColors(frame, dark, 128);
    map[4].second = MixColors(frame, light, 128);
    map[5].second = MixColors(frame, dark, 80);
    map[6].second = MixColors(frame, light, 80);
    map[7].second = dark;
    map[8].second = light;
    map[9].second = MixColors(light, window, 128);
  }
  return map;
}

QImage RadioBitmap(bool checked) {
  QImage image(13, 13, QImage::Format_RGB32);
  const char* const* rows = checked ? kChecked : kUnchecked;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) image.setPixelColor(x, y, Q(kPalette[Digit(rows[y][x])]));
  return image;
}

QImage ReplaceKeyColors(const QImage& source, const TUiKeyColorMap& map) {
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  for (const auto& [key, replacement] : map) Replace(image, key, replacement);
  return image;
}

QImage RadioHotTrackGlyph(bool checked, const TUiRadioGlyphColors& colors, TUiGlyphState state,
                          bool trueColor) {
  return ReplaceKeyColors(RadioBitmap(checked), RadioKeyColorMap(colors, state, trueColor));
}

QImage RadioFlatGlyph(bool checked, bool pushed, bool inactive, TColor transparent) {
  // A one-pixel ring in button shadow around a face that is the window colour (button face while
  // pushed or inactive), with the dot in the text colour (button shadow while inactive).
  const TColor ring = ColorToRGB(clBtnShadow);
  const TColor face = ColorToRGB(pushed || inactive ? clBtnFace : clWindow);
  const TColor dot = ColorToRGB(inactive ? clBtnShadow : clWindowText);
  QImage image(13, 13, QImage::Format_RGB32);
  const char* const* rows = checked ? kChecked : kUnchecked;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) {
      TColor c = face;
      switch (rows[y][x]) {
        case '3': c = ColorToRGB(transparent); break;
        case '0':
        case '2':
        case 'e': c = ring; break;
        case '4':
        case 'c': c = dot; break;
        default: break;
      }
      image.setPixelColor(x, y, Q(c));
    }
  return image;
}

QImage CombineGlyph(const QImage& glyph, TColor transparent, TColor controlColor, TColor winMask,
                    TColor frame, TColor originColor) {
  QImage image = glyph.convertToFormat(QImage::Format_RGB32);
  if (controlColor != clNone) Replace(image, ColorToRGB(transparent), ColorToRGB(controlColor));
  Replace(image, ColorToRGB(winMask), ColorToRGB(clWindow));
  Replace(image, RGB(0, 128, 0), MixColors(frame, originColor, 128));
  return image;
}

// ---- Accessibility ----

namespace {

// What a screen reader sees of a radio button: its caption, whether it is checked, and the
// toggle action, which clicks it (checking it when it was not).
class TUiRadioButtonAccessible : public QAccessibleWidget {
 public:
  explicit TUiRadioButtonAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::RadioButton) {}
  TUiRadioButton* Button() const { return static_cast<TUiRadioButton*>(widget()); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return StripAccelChars(Button()->Caption());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->Checked();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) names.prepend(toggleAction());
    return names;
  }
  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction()) {
      if (widget()->isEnabled()) Button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* RadioAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TUiRadioButton") && object && object->isWidgetType())
    return new TUiRadioButtonAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

// ---- Glyph button ----

TUiCustomGlyphButton::TUiCustomGlyphButton(QWidget* parent) : TUiCustomButton(parent) {}

void TUiCustomGlyphButton::SetNumStates(int states) {
  if (states < 1 || states == FNumStates) return;
  FNumStates = states;
  update();
}

int TUiCustomGlyphButton::GlyphWidth() const {
  return FUseCustomGlyphs && !FCustomGlyphs.isNull() ? FCustomGlyphs.width() / FNumStates : 13;
}

int TUiCustomGlyphButton::GlyphHeight() const {
  return FUseCustomGlyphs && !FCustomGlyphs.isNull() ? FCustomGlyphs.height() : 13;
}

void TUiCustomGlyphButton::SetCustomGlyphs(const QImage& strip) {
  FCustomGlyphs = strip;
  FUseCustomGlyphs = !strip.isNull();
  update();
}

void TUiCustomGlyphButton::SetUseCustomGlyphs(bool use) { Store(FUseCustomGlyphs, use); }
void TUiCustomGlyphButton::SetFrameColor(TColor color) { Store(FColors.frame, color); }
void TUiCustomGlyphButton::SetDisabledColor(TColor color) { Store(FColors.disabled, color); }
void TUiCustomGlyphButton::SetTransparentColor(TColor color) { Store(FColors.transparent, color); }
void TUiCustomGlyphButton::SetWinMaskColor(TColor color) { Store(FColors.winMask, color); }
void TUiCustomGlyphButton::SetAlignment(TAlignment alignment) { Store(FAlignment, alignment); }

void TUiCustomGlyphButton::FrameControllerChanged(TUiFrameController* controller, int) {
  if (!controller || !controller->FrameVisible()) return;
  SetFrameColor(controller->FrameColor());
  SetDisabledColor(controller->DisabledColor());
}

TUiRadioGlyphColors TUiCustomGlyphButton::GlyphColors() const {
  TUiRadioGlyphColors colors = FColors;
  colors.highlight = HighlightColor();
  colors.hotTrack = HotTrackColor();
  colors.hotTrackType = HotTrackColorType();
  return colors;
}

QRect TUiCustomGlyphButton::GlyphRect() const {
  const int gw = GlyphWidth();
  const int gh = GlyphHeight();
  const int x = FAlignment == taRightJustify ? 0 : width() - gw;
  int y = 2;
  if (AlignmentVertical() == avCenter)
    y = (height() - gh) / 2;
  else if (AlignmentVertical() == avBottom)
    y = height() - gh - 2;
  return {x, y, gw, gh};
}

QRect TUiCustomGlyphButton::CaptionRect() const {
  TRect r = TRect::OfSize(width(), height()).Shrunk(1);
  if (FAlignment == taRightJustify)
    r.Left += GlyphWidth() + 4;
  else
    r.Right -= GlyphWidth() + 4;
  return r.ToQRect();
}

QSize TUiCustomGlyphButton::sizeHint() const {
  const TUiFontTextMetrics metrics(font());
  const QString caption = StripAccelChars(Caption());
  return {GlyphWidth() + 4 + 2 + metrics.TextWidth(caption),
          std::max({17, GlyphHeight() + 4, metrics.TextHeight() + 2})};
}

QSize TUiCustomGlyphButton::minimumSizeHint() const { return sizeHint(); }

void TUiCustomGlyphButton::keyPressEvent(QKeyEvent* event) {
  if (FTabOnEnter && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Enter moves on as Tab does.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    return;
  }
  TUiCustomButton::keyPressEvent(event);
}

void TUiCustomGlyphButton::paintEvent(QPaintEvent*) {
  QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
  const TColor control = ControlColor();
  if (Transparent())
    canvas.fill(Qt::transparent);
  else
    canvas.fill(Q(control));
  {
    QPainter painter(&canvas);
    const QRect glyphRect = GlyphRect();
    if (!UseCustomGlyphs() && Themed()) {
      PaintThemedGlyph(painter, glyphRect);
    } else {
      const QImage glyph = StateGlyph();
      if (!glyph.isNull()) {
        const QImage combined =
            CombineGlyph(glyph, TransparentColor(), Transparent() ? clNone : control,
                         WinMaskColor(), FrameColor(), control);
        if (Transparent())
          PaintTransparentBitmap(painter, combined, TRect::FromQRect(glyphRect),
                                 ThemesOn() ? clBtnFace : TransparentColor(),
                                 TRect::OfSize(combined.width(), combined.height()));
        else
          painter.drawImage(glyphRect.topLeft(), combined);
      }
    }
    const QRect captionRect = CaptionRect();
    PaintStyledText(painter, captionRect, Qt::AlignLeft);
    if (hasFocus() && !Caption().isEmpty()) {
      const int limit = TUiFontTextMetrics(font()).TextWidth(StripAccelChars(Caption().trimmed())) + 3;
      TRect frame = TRect::FromQRect(captionRect);
      if (frame.Width() > limit) {
        if (layoutDirection() == Qt::RightToLeft)
          frame.Left = frame.Right - limit;
        else
          frame.Right = frame.Left + limit;
      }
      PaintDottedFocusFrame(painter, frame);
    }
  }
  QPainter(this).drawImage(0, 0, canvas);
}

// ---- Radio button ----

TUiRadioButton::TUiRadioButton(QWidget* parent) : TUiCustomGlyphButton(parent) {
  static const bool registered = [] {
    QAccessible::installFactory(RadioAccessibleFactory);
    return true;
  }();
  (void)registered;
  setCheckable(true);
  setAutoExclusive(false);
  SetNumStates(6);
  SetAlignmentVertical(avTop);
  SetTabStop(false);
  connect(this, &QAbstractButton::toggled, this,
          [this](bool checked) { CallGuarded([this, checked] { CheckedChanged(checked); }); });
}

void TUiRadioButton::CheckedChanged(bool checked) {
  SetTabStop(checked);
  update();
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
  if (!checked) return;
  if (QWidget* parent = parentWidget())
    for (QObject* child : parent->children())
      if (auto* sibling = qobject_cast<TUiRadioButton*>(child); sibling && sibling != this)
        sibling->setChecked(false);
  Click();
}

void TUiRadioButton::Click() {
  if (!isChecked())
    setChecked(true);  // which clicks it
  else
    TUiCustomGlyphButton::Click();
}

TUiGlyphState TUiRadioButton::GlyphState() const {
  if (!isEnabled()) return gsDisabledState;
  if (PressedLook()) return gsPressedState;
  if (MouseOver()) return gsHotState;
  return gsNormalState;
}

QImage TUiRadioButton::StateGlyph() const {
  const TUiGlyphState state = GlyphState();
  const bool checked = isChecked();
  if (UseCustomGlyphs() && !CustomGlyphs().isNull()) {
    int cell = checked ? 1 : 0;
    if (state == gsPressedState) cell += 2;
    if (state == gsDisabledState) cell += 4;
    return CustomGlyphs().copy(cell * GlyphWidth(), 0, GlyphWidth(), GlyphHeight());
  }
  if (HotTrack()) return RadioHotTrackGlyph(checked, GlyphColors(), state, HasTrueColorDisplay());
  return RadioFlatGlyph(checked, state == gsPressedState, state == gsDisabledState,
                        TransparentColor());
}

void TUiRadioButton::PaintThemedGlyph(QPainter& painter, const QRect& rect) const {
  QStyleOptionButton option;
  option.initFrom(this);
  option.rect = rect;
  option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
  if (PressedLook()) option.state |= QStyle::State_Sunken;
  if (MouseOver()) option.state |= QStyle::State_MouseOver;
  style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter, this);
}

void TUiRadioButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FMouseFocus = true;
  TUiCustomGlyphButton::mousePressEvent(event);
}

void TUiRadioButton::mouseReleaseEvent(QMouseEvent* event) {
  TUiCustomGlyphButton::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) FMouseFocus = false;
}

void TUiRadioButton::focusInEvent(QFocusEvent* event) {
  TUiCustomGlyphButton::focusInEvent(event);
  // The focus that comes by the keyboard (or from code) checks the button; the window getting
  // active again only gives back the focus it had.
  const Qt::FocusReason reason = event->reason();
  if (FMouseFocus || reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason ||
      reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
    return;
  if (!isChecked()) CallGuarded([this] { Click(); });
}

bool TUiRadioButton::MoveToSibling(int step) {
  QWidget* parent = parentWidget();
  if (!parent) return false;
  std::vector<TUiRadioButton*> buttons;
  for (QObject* child : parent->children())
    if (auto* button = qobject_cast<TUiRadioButton*>(child)) buttons.push_back(button);
  const int count = int(buttons.size());
  const int self = int(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
  for (int i = 1; i < count; ++i) {
    TUiRadioButton* target = buttons[std::size_t(((self + step * i) % count + count) % count)];
    if (!target->isVisibleTo(parent) || !target->isEnabled()) continue;
    // Reached by the keyboard, the button is checked; the focus follows unless a refused
    // change sent it back to the chosen button.
    if (!target->isChecked()) target->Click();
    if (target->isChecked()) target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

void TUiRadioButton::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    default: break;
  }
  if (step != 0 && plain) {
    bool moved = false;
    CallGuarded([&] { moved = MoveToSibling(step); });
    if (!moved) event->ignore();
    return;
  }
  TUiCustomGlyphButton::keyPressEvent(event);
}
