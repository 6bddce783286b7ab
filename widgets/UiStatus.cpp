#include "widgets/UiStatus.h"

#include <QEvent>
#include <QPainter>

TUiStatusPane::TUiStatusPane(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TUiStatusPane::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  if (FAutoSize) updateGeometry();
  update();
}

void TUiStatusPane::SetAlignment(Qt::Alignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  update();
}

void TUiStatusPane::SetAutoSize(bool autoSize) {
  if (autoSize == FAutoSize) return;
  FAutoSize = autoSize;
  updateGeometry();
}

void TUiStatusPane::SetDefaultWidth(int width) {
  if (width == FDefaultWidth) return;
  FDefaultWidth = width;
  updateGeometry();
}

void TUiStatusPane::SetCaptionOffset(int offset) {
  if (offset == FCaptionOffset) return;
  FCaptionOffset = offset;
  updateGeometry();
  update();
}

void TUiStatusPane::SetBorderWidth(int width) {
  if (width == FBorderWidth) return;
  FBorderWidth = width;
  updateGeometry();
  update();
}

int TUiStatusPane::AutoWidth(bool captionEmpty, int captionWidth, int borderWidth,
                             int captionOffset, int defaultWidth) {
  if (captionEmpty) return defaultWidth;
  return 2 * borderWidth + captionWidth + captionOffset + 6;
}

QSize TUiStatusPane::sizeHint() const {
  const QFontMetrics metrics(font());
  const int height = metrics.height() + 2 * FBorderWidth + 4;
  int width = FDefaultWidth;
  if (FAutoSize) {
    width = AutoWidth(FCaption.isEmpty(), metrics.horizontalAdvance(FCaption), FBorderWidth,
                      FCaptionOffset, FDefaultWidth);
  }
  return {width, height};
}

QSize TUiStatusPane::minimumSizeHint() const {
  // An auto-sized pane never shrinks below its text; others may shrink to the default width.
  const QSize hint = sizeHint();
  return {FAutoSize ? hint.width() : qMin(hint.width(), FDefaultWidth), hint.height()};
}

void TUiStatusPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const QRect all = rect();
  // Flat frame with its corner pixels left out, inside the border width.
  const QRect frame = all.adjusted(FBorderWidth - 1, FBorderWidth - 1, -FBorderWidth,
                                   -FBorderWidth);
  painter.setPen(pal.color(QPalette::Mid));
  painter.drawLine(frame.left() + 1, frame.top(), frame.right() - 1, frame.top());
  painter.drawLine(frame.left() + 1, frame.bottom(), frame.right() - 1, frame.bottom());
  painter.drawLine(frame.left(), frame.top() + 1, frame.left(), frame.bottom() - 1);
  painter.drawLine(frame.right(), frame.top() + 1, frame.right(), frame.bottom() - 1);

  const QRect text = all.adjusted(FBorderWidth + 1, FBorderWidth + 1, -FBorderWidth - 1,
                                  -FBorderWidth - 1);
  QRect place = text;
  Qt::Alignment horizontal = FAlignment & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignRight) {
    place.setRight(text.right() - FCaptionOffset - 1);
  } else if (!(horizontal & Qt::AlignHCenter)) {
    place.setLeft(text.left() + FCaptionOffset + 1);
    horizontal = Qt::AlignLeft;
  }
  painter.setClipRect(text);
  if (isEnabled()) {
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(place, int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, FCaption);
  } else {
    painter.setPen(pal.color(QPalette::Light));
    painter.drawText(place.translated(1, 1), int(horizontal | Qt::AlignVCenter), FCaption);
    painter.setPen(pal.color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(place, int(horizontal | Qt::AlignVCenter), FCaption);
  }
}

void TUiStatusPane::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}
