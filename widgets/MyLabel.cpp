#include "widgets/MyLabel.h"

#include <QPainter>

TLabel3D::TLabel3D(QWidget* parent) : QLabel(parent) {
  FShadowColor = palette().color(QPalette::Light);
}

void TLabel3D::SetShadowColor(const QColor& color) {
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

QSize TLabel3D::sizeHint() const { return QLabel::sizeHint() + QSize(1, 1); }
QSize TLabel3D::minimumSizeHint() const { return QLabel::minimumSizeHint() + QSize(1, 1); }

void TLabel3D::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FTransparent) painter.fillRect(rect(), palette().color(backgroundRole()));
  int flags = int(alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs;
  QString caption = text().left(255);
  if (FShowAccelChar) {
    flags |= Qt::TextShowMnemonic;
  }
  const QRect area = contentsRect().adjusted(0, 0, -1, -1);
  painter.setPen(FShadowColor);
  painter.drawText(area.translated(1, 1), flags, caption);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
  painter.drawText(area, flags, caption);
}
