#pragma once
// A panel with its own sizing bar on its inner edge (the edge away from the side it is aligned
// to). Dragging the bar resizes the panel; a hot spot in the middle of the bar, when shown,
// collapses the panel to the bar alone and restores it again.

#include <QRect>

#include "widgets/UiPanel.h"

class TUiSizePanel : public TUiCustomPanel {
  Q_OBJECT
  Q_PROPERTY(int SizeBarWidth READ SizeBarWidth WRITE SetSizeBarWidth)
  Q_PROPERTY(bool HotSpotVisible READ HotSpotVisible WRITE SetHotSpotVisible)
  Q_PROPERTY(int HotSpotSizePercent READ HotSpotSizePercent WRITE SetHotSpotSizePercent)
  Q_PROPERTY(bool HotSpotIgnoreMargins READ HotSpotIgnoreMargins WRITE SetHotSpotIgnoreMargins)
  Q_PROPERTY(bool LockBar READ LockBar WRITE SetLockBar)
  Q_PROPERTY(int MarginMin READ MarginMin WRITE SetMarginMin)
  Q_PROPERTY(int MarginMax READ MarginMax WRITE SetMarginMax)
  Q_PROPERTY(bool UseGradients READ UseGradients WRITE SetUseGradients)

 public:
  explicit TUiSizePanel(QWidget* parent = nullptr);

  int SizeBarWidth() const { return FSizeBarWidth; }
  void SetSizeBarWidth(int width);
  bool HotSpotVisible() const { return FHotSpotVisible; }
  void SetHotSpotVisible(bool visible);  // turning it on raises the bar to at least 7
  int HotSpotSizePercent() const { return FHotSpotSizePercent; }
  void SetHotSpotSizePercent(int percent);
  bool HotSpotIgnoreMargins() const { return FHotSpotIgnoreMargins; }
  void SetHotSpotIgnoreMargins(bool ignore) { FHotSpotIgnoreMargins = ignore; }
  bool LockBar() const { return FLockBar; }
  void SetLockBar(bool lock);
  int MarginMin() const { return FMarginMin; }
  void SetMarginMin(int margin);
  int MarginMax() const { return FMarginMax; }
  void SetMarginMax(int margin);
  bool UseGradients() const { return FUseGradients; }
  void SetUseGradients(bool use);
  void SetAlign(TAlign align) override;

  bool HotSpotClosed() const { return FHotSpotClosed; }
  // Collapses or restores the panel as a click on the hot spot does.
  void ToggleHotSpot();

  // The bar's rectangle for an alignment and a panel size (empty for alignments without a bar).
  static QRect SizeBarRect(TAlign align, int width, int height, int barWidth);
  // The hot spot's rectangle within a bar: centred along it, percent of its length.
  static QRect HotSpotRect(TAlign align, const QRect& bar, int percent);

  TNotifyEvent OnHotSpotClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool Vertical() const { return Align() == alLeft || Align() == alRight; }
  QRect BarRect() const { return SizeBarRect(Align(), width(), height(), FSizeBarWidth); }
  QRect HotRect() const { return HotSpotRect(Align(), BarRect(), FHotSpotSizePercent); }
  TRect AdjustClientRect(const TRect& rect) const override;
  void ApplyMargins();
  void ApplySize(int size);
  int LimitSize(int size) const;
  void UpdateCursor(const QPoint& pos);

  int FSizeBarWidth = 4;
  bool FHotSpotVisible = false;
  int FHotSpotSizePercent = 40;
  bool FHotSpotIgnoreMargins = false;
  bool FLockBar = false;
  int FMarginMin = 0;
  int FMarginMax = 0;
  bool FUseGradients = true;
  bool FHotSpotClosed = false;
  bool FHotLit = false;
  int FRememberedSize = 100;
  // Drag state.
  bool FDragging = false;
  bool FHotPressed = false;
  int FPressCoordinate = 0;
  int FSizeAtPress = 0;
};
