#pragma once
// The dot selection of the font editor: a start point, an end point and the dot cursor, the block
// they span and a picture holding a copy of the block's dots.
//
// The block spans the start and the end point, or the start point and the cursor while no end
// point is set (an open block follows the cursor). It is active while the start point is set.
// (-1, -1) means unset.

#include <QImage>
#include <QPoint>
#include <QRect>

class TBitmapSelection {
 public:
  static QPoint Unset() { return QPoint(-1, -1); }

  // Start and end unset.
  void Clear();
  // Sets the start when no start is set or when an end is set, else sets the end.
  void MarkStart(const QPoint& point);
  // Sets the start when none is set, else the end.
  void MarkEnd(const QPoint& point);
  void SetCursor(const QPoint& point);
  // Recomputes the block from the points; the setters above call it.
  void Update();
  // Copies the block's dots (black = ink, anything else clear) of the canvas into Picture();
  // dots outside the canvas are clear.
  void CopyFromCanvas(const QImage& canvas);

  QPoint StartPoint() const { return FStart; }
  QPoint EndPoint() const { return FEnd; }
  QPoint Cursor() const { return FCursor; }
  bool Active() const { return FActive; }
  int Left() const { return FBlock.left(); }
  int Top() const { return FBlock.top(); }
  int Right() const { return FBlock.right(); }
  int Bottom() const { return FBlock.bottom(); }
  int BlockWidth() const { return FBlock.width(); }
  int BlockHeight() const { return FBlock.height(); }
  // The normalised block (empty while not active).
  QRect Block() const { return FBlock; }
  // One bit per dot: black ink, white clear.
  const QImage& Picture() const { return FPicture; }

 private:
  static bool IsSet(const QPoint& p) { return p.x() >= 0 || p.y() >= 0; }

  QPoint FStart = Unset();
  QPoint FEnd = Unset();
  QPoint FCursor = Unset();
  bool FActive = false;
  QRect FBlock;
  QImage FPicture;
};
