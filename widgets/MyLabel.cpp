#include "widgets/MyLabel.h"

#include <QPainter>

TLabel3D::TLabel3D(QWidget* parent) : QLabel(parent) {
  // One pixel more each way, so the shadow fits.
  resize(width() + 1, height() + 1);
}

void TLabel3D::SetShadowColor(TColor color) {
  if (color == FShadowColor) return;
  FShadowColor = color;
  update();
}

void TLabel3D::SetTransparent(bool transparent) {
  if (transparent == FTransparent) return;
  FTransparent = transparent;
  update();
}

void TLabel3D::SetShowAccelChar(bool show) {
  if (show == FShowAccelChar) return;
  FShowAccelChar = show;
  update();
}

int TLabel3D::TextFlags() const {
  const Qt::Alignment a = alignment();
  int flags = Qt::TextWordWrap | Qt::TextExpandTabs;
  flags |= (a & Qt::AlignRight) ? Qt::AlignRight : (a & Qt::AlignHCenter) ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
  flags |= (a & Qt::AlignVCenter) ? Qt::AlignVCenter : (a & Qt::AlignBottom) ? Qt::AlignBottom
                                                                           : Qt::AlignTop;
  if (FShowAccelChar) flags |= Qt::TextShowMnemonic;
  return flags;
}

QSize TLabel3D::sizeHint() const { return QLabel::sizeHint() + QSize(1, 1); }
QSize TLabel3D::minimumSizeHint() const { return QLabel::minimumSizeHint() + QSize(1, 1); }

void TLabel3D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = contentsRect();
  if (!FTransparent) painter.fillRect(area, palette().color(backgroundRole()));
  const int flags = TextFlags();
  const QString caption = text().left(255);
  painter.setFont(font());
  painter.setPen(ToQColor(FShadowColor));
  painter.drawText(area.translated(1, 1), flags, caption);
  painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : ToQColor(clGrayText));
  painter.drawText(area, flags, caption);
}
