#pragma once
// A panel with its own sizing bar on its inner edge (the edge away from the side it is aligned
// to). Dragging the bar resizes the panel against its neighbours: while the button is down a
// checkered bar follows the pointer, clamped to the free area of the parent, and the size is
// applied on release (or at once with RealTimeDrag); Escape cancels. A hot spot in the middle of
// the bar, when shown, collapses the panel to the bar alone and restores it again.
//
// The geometry is pure (the SizePanel* functions below); every position comes from the mouse
// events, never from the global cursor.

#include <QPointer>
#include <optional>
#include <vector>

#include "widgets/UiGroupBar.h"
#include "widgets/UiPanel.h"

enum TSplitterStyle { ssStandard, ssGroove, ssBump, ssGroupBar };

// ---- Pure geometry ----

// The bar in client coordinates of a W x H panel (empty for alignments without a bar). A dock
// site's bar is one pixel thicker.
TRect SizePanelBarRect(TAlign align, int width, int height, int barWidth, bool dockSite = false);
// The hot spot: centred along the bar, percent of its length, across its full thickness.
TRect SizePanelHotSpotRect(TAlign align, const TRect& bar, int percent);
// The client area (children never cover the bar: bw + 1 off the bar side) and the rectangle the
// borders are drawn in (bw off the bar side).
TRect SizePanelClientRect(TAlign align, const TRect& base, int barWidth);
TRect SizePanelBorderRect(TAlign align, const TRect& bounds, int barWidth);

struct TUiSizeSibling {
  TAlign align = alNone;
  int width = 0;
  int height = 0;
};
// The parent's client rectangle less every child (the panel included) by its alignment.
TRect SizePanelFreeArea(const TRect& parentClient, const std::vector<TUiSizeSibling>& children);

struct TUiSizeLimits {
  TAlign align = alLeft;
  std::optional<TRect> free;  // none: the panel has no parent, so nothing limits it
  int left = 0;               // the panel's position in the parent
  int top = 0;
  int width = 0;
  int height = 0;
  int marginMin = 0;
  int marginMax = 0;
  int barWidth = 4;
};
// A drag position clamped to the room the panel may take (the upper bound wins when they cross).
int SizePanelLimitDragPos(const TUiSizeLimits& limits, int pos);
// The room the panel could fill (none without a parent).
std::optional<int> SizePanelMaxExtent(const TUiSizeLimits& limits);
// A margin as its setter keeps it: not negative, and not more than the room less the other margin.
int SizePanelMargin(int margin, int otherMargin, std::optional<int> maxExtent);
// Where a drag starts (the bar's position along the drag axis).
int SizePanelDragOrigin(TAlign align, int width, int height);
// The size a release at `last` gives (width for vertical bars, height for horizontal ones);
// `extent` is that size at the press.
int SizePanelReleaseSize(TAlign align, int extent, int origin, int last);
// The size a real-time drag at pos gives, with `extent` the current size.
int SizePanelRealTimeSize(TAlign align, int extent, int pos);
// The drag bar's rectangle in client coordinates for a drag position.
TRect SizePanelDragBarRect(TAlign align, const TRect& bar, int pos, int barWidth);
// How many pairs of grip dots a hot spot of this length has.
int SizePanelGripDots(int length);

// ---- The panel ----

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
  Q_PROPERTY(bool RealTimeDrag READ RealTimeDrag WRITE SetRealTimeDrag)
  Q_PROPERTY(int GradientColorAdjustment READ GradientColorAdjustment WRITE SetGradientColorAdjustment)

 public:
  explicit TUiSizePanel(QWidget* parent = nullptr);
  ~TUiSizePanel() override;

  int SizeBarWidth() const { return FSizeBarWidth; }
  virtual void SetSizeBarWidth(int width);
  TSplitterStyle SizeBarStyle() const { return FSizeBarStyle; }
  virtual void SetSizeBarStyle(TSplitterStyle style);  // other styles raise the bar to at least 6
  bool HotSpotVisible() const { return FHotSpotVisible; }
  virtual void SetHotSpotVisible(bool visible);  // turning it on raises the bar to at least 7
  TColor HotSpotHighlight() const { return FHotSpotHighlight; }
  void SetHotSpotHighlight(TColor color);
  int HotSpotSizePercent() const { return FHotSpotSizePercent; }
  void SetHotSpotSizePercent(int percent);
  bool HotSpotIgnoreMargins() const { return FHotSpotIgnoreMargins; }
  void SetHotSpotIgnoreMargins(bool ignore) { FHotSpotIgnoreMargins = ignore; }
  bool LockBar() const { return FLockBar; }
  void SetLockBar(bool lock);
  bool RealTimeDrag() const { return FRealTimeDrag; }
  void SetRealTimeDrag(bool realTime) { FRealTimeDrag = realTime; }
  int MarginMin() const { return FMarginMin; }
  void SetMarginMin(int margin);
  int MarginMax() const { return FMarginMax; }
  void SetMarginMax(int margin);
  bool UseGradients() const { return FUseGradients; }
  void SetUseGradients(bool use);
  int GradientColorAdjustment() const { return FGradientColorAdjustment; }
  void SetGradientColorAdjustment(int adjustment);
  TUiGradientPath GradientPath() const { return FGradientPath; }
  void SetGradientPath(TUiGradientPath path);
  // A dock site's bar is one pixel thicker (no window of the program docks).
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool dockSite);
  void SetAlign(TAlign align) override;

  bool HotSpotClosed() const { return FHotSpotClosed; }
  // Marks the hot spot open without resizing.
  void MarkHotSpotOpen();
  // Collapses or restores the panel as a click on the hot spot does (then OnHotSpotClick).
  void ToggleHotSpot();

  TRect SizeBarRect() const;
  TRect HotSpotRect() const;
  // The free area of the parent, or none without a parent.
  std::optional<TRect> FreeAreaRect() const;
  int LimitDragPos(int pos) const;
  std::optional<int> MaxExtent() const;

  // Drag state, for the tests and the painting.
  bool Dragging() const { return FDragging; }
  bool HotSpotPressed() const { return FHotPressed; }
  bool HotSpotLit() const { return FHotLit; }
  bool DragBarShown() const;
  // The drag bar's rectangle in the panel's coordinates (empty while none is shown).
  TRect DragBarRect() const;

  TNotifyEvent OnHotSpotClick;

 protected:
  TRect AdjustClientRect(const TRect& rect) const override;
  TRect FrameBounds() const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

  virtual void PaintSizeBar(QPainter& painter);
  virtual void PaintHotSpot(QPainter& painter, bool lit);
  // Shows the drag bar at a drag position, or hides it (nullopt).
  virtual void InvertDragBar(std::optional<int> pos);

 private:
  bool Vertical() const { return Align() != alTop && Align() != alBottom; }
  int Extent() const { return Vertical() ? width() : height(); }
  void SetExtent(int size);
  TUiSizeLimits Limits() const;
  void UpdateHover(const QPoint& pos);
  void EndDrag();

  int FMarginMin = 0;
  int FMarginMax = 0;
  bool FLockBar = false;
  int FSizeBarWidth = 4;
  TSplitterStyle FSizeBarStyle = ssStandard;
  bool FDragging = false;
  bool FHotLit = false;
  bool FHotSpotVisible = false;
  TColor FHotSpotHighlight = clWindow;
  bool FHotSpotClosed = false;
  bool FHotPressed = false;
  int FRememberedSize = 100;
  bool FHotSpotIgnoreMargins = false;
  int FHotSpotSizePercent = 40;
  bool FRealTimeDrag = false;
  int FOrigin = 0;
  int FWidthAtPress = 0;
  int FHeightAtPress = 0;
  int FPressCoordinate = 0;
  int FLastPos = 0;
  int FGradientColorAdjustment = 30;
  TUiGradientPath FGradientPath = gpTopToBottom;
  bool FUseGradients = true;
  bool FDockSite = false;
  QPointer<QWidget> FDragBar;
};
