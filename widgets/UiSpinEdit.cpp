#include "widgets/UiSpinEdit.h"

#include <QMouseEvent>
#include <QPainter>

QImage ScrollStyleGlyph(TUiScrollStyle style, bool pressed, bool enabled) {
  if (style == scsNone) return {};
  QImage arrow(17, 17, QImage::Format_RGB32);
  arrow.fill(ToQColor(clBtnFace));
  {
    QPainter painter(&arrow);
    // PaintScrollArrow directions (0 up, 1 down, 2 left, 3 right) by scroll style.
    static constexpr int kDirection[] = {0, 2, 0, 3, 1};
    PaintScrollArrow(painter, TRect::OfSize(17, 17), false, enabled, pressed, kDirection[style]);
  }
  switch (style) {
    case scsLeft: return arrow.copy(4, 4, 9, 9);
    case scsUp: return arrow.copy(4, 5, 9, 6);
    case scsRight: return arrow.copy(6, 4, 9, 9);
    case scsDown: return arrow.copy(4, 6, 9, 6);
    case scsNone: break;
  }
  return {};
}

TUiRapidFireButton::TUiRapidFireButton(QWidget* parent) : QAbstractButton(parent) {
  // A speed button: it never takes the focus.
  setFocusPolicy(Qt::NoFocus);
  resize(17, 17);
  connect(this, &QAbstractButton::clicked, this, [this] { CallGuarded([this] { Click(); }); });
}

TUiRapidFireButton::~TUiRapidFireButton() = default;

void TUiRapidFireButton::SetStyleBits(int bits) {
  if (bits == FStyleBits) return;
  FStyleBits = bits;
  update();
}

void TUiRapidFireButton::SetScrollStyle(TUiScrollStyle style) {
  if (style == FScrollStyle) return;
  FScrollStyle = style;
  UpdateGlyph();
}

void TUiRapidFireButton::SetGlyph(const QImage& glyph) {
  FGlyph = glyph;
  update();
}

void TUiRapidFireButton::UpdateGlyph() {
  FGlyph = ScrollStyleGlyph(FScrollStyle, isDown(), isEnabled());
  update();
}

void TUiRapidFireButton::Click() {
  if (OnClick) OnClick(this);
}

void TUiRapidFireButton::TimerExpired() {
  if (!FTimer) return;
  FTimer->setInterval(FDelay);
  // Only while the button is still shown down under the held mouse button.
  if (!isDown() || !FHeld) return;
  try {
    Click();
  } catch (...) {
    FTimer->stop();
    throw;
  }
}

void TUiRapidFireButton::mousePressEvent(QMouseEvent* event) {
  QAbstractButton::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  FHeld = true;
  if (FStyleBits & rfRepeat) {
    if (!FTimer) {
      FTimer = std::make_unique<QTimer>();
      connect(FTimer.get(), &QTimer::timeout, this, [this] { CallGuarded([this] { TimerExpired(); }); });
    }
    FTimer->start(FInitialDelay);
  }
  if (FScrollStyle != scsNone) UpdateGlyph();
}

void TUiRapidFireButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    FHeld = false;
    if (FTimer) FTimer->stop();
  }
  // The speed button's own click when released over it.
  QAbstractButton::mouseReleaseEvent(event);
  if (FScrollStyle != scsNone) UpdateGlyph();
}

void TUiRapidFireButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && FScrollStyle != scsNone) UpdateGlyph();
}

void TUiRapidFireButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool down = isDown();
  const TRect all = TRect::OfSize(width(), height());
  painter.fillRect(rect(), ToQColor(clBtnFace));
  PaintFrame(painter, all, down ? fsButtonDown : fsButtonUp);
  if (!FGlyph.isNull()) {
    const int x = (width() - FGlyph.width()) / 2;
    const int y = (height() - FGlyph.height()) / 2;
    painter.drawImage(x, y, FGlyph);
  }
  if (FStyleBits & rfFocusRect) {
    TRect focus = all.Shrunk(3);
    if (down) focus = {focus.Left + 1, focus.Top + 1, focus.Right + 1, focus.Bottom + 1};
    PaintDottedFocusFrame(painter, focus);
  }
}
