#pragma once
// A plain drawing surface: its owner paints it and handles its mouse through the event members.

#include <QWidget>
#include <functional>

class QPainter;

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}

  std::function<void(QPainter&, const QRect& dirty)> OnPaint;
  std::function<void(Qt::MouseButton, Qt::MouseButtons, const QPoint&)> OnMouseDown;
  std::function<void(Qt::MouseButtons, const QPoint&)> OnMouseMove;
  std::function<void(Qt::MouseButton, const QPoint&)> OnMouseUp;
  std::function<void()> OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
};
