#include "fonttool/BitmapSelection.h"

#include <algorithm>

void TBitmapSelection::Clear() {
  FStart = Unset();
  FEnd = Unset();
  Update();
}

void TBitmapSelection::MarkStart(const QPoint& point) {
  if (!IsSet(FStart) || IsSet(FEnd))
    FStart = point;
  else
    FEnd = point;
  Update();
}

void TBitmapSelection::MarkEnd(const QPoint& point) {
  if (!IsSet(FStart))
    FStart = point;
  else
    FEnd = point;
  Update();
}

void TBitmapSelection::SetCursor(const QPoint& point) {
  FCursor = point;
  Update();
}

void TBitmapSelection::Update() {
  FActive = IsSet(FStart);
  if (!FActive) {
    FBlock = QRect();
    return;
  }
  // While the cursor is hidden an open block is the start dot alone.
  const QPoint other = IsSet(FEnd) ? FEnd : IsSet(FCursor) ? FCursor : FStart;
  FBlock = QRect(QPoint(std::min(FStart.x(), other.x()), std::min(FStart.y(), other.y())),
                 QPoint(std::max(FStart.x(), other.x()), std::max(FStart.y(), other.y())));
}

void TBitmapSelection::CopyFromCanvas(const QImage& canvas) {
  if (!FActive) {
    FPicture = QImage();
    return;
  }
  FPicture = QImage(FBlock.size(), QImage::Format_Mono);
  FPicture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  FPicture.fill(0);
  for (int y = 0; y < FBlock.height(); ++y) {
    for (int x = 0; x < FBlock.width(); ++x) {
      const QPoint dot = FBlock.topLeft() + QPoint(x, y);
      if (canvas.valid(dot) && (canvas.pixel(dot) & 0xFFFFFF) == 0) FPicture.setPixel(x, y, 1);
    }
  }
}
