#include "fonttool/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent* event) {
  if (!OnPaint) return;
  QPainter painter(this);
  OnPaint(painter, event->rect());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(event->button(), event->buttons(), event->position().toPoint());
}

// A double click is a second press, as the editor counts presses.
void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event->buttons(), event->position().toPoint());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnMouseUp) OnMouseUp(event->button(), event->position().toPoint());
}

void TPaintBox::leaveEvent(QEvent* event) {
  if (OnMouseLeave) OnMouseLeave();
  QWidget::leaveEvent(event);
}
