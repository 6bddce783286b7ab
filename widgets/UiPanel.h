#pragma once
// Bordered panel, captioned group box and status bar of the window library.
//
// TUiCustomPanel draws an outer frame, a border and an inner frame on a set of sides, fills the
// inside, draws an optional grid and an aligned caption. Its children go inside the adjusted
// client rectangle: the panel sets its contents margins from it, so a Qt layout from a form and
// the library's own alignment (TUiAlignLayout) both place the children there.
//
// Each widget keeps the shape of the library: a pure layout function (PanelLayout,
// GroupBoxLayout, StatusBarLayout) computes every rectangle from the state and text metrics; the
// result is cached until a setter, a resize or a font change marks it dirty; paintEvent only draws
// what the layout gave.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "widgets/UiAlign.h"
#include "widgets/UiCommon.h"
#include "widgets/UiGraphics.h"
#include "widgets/UiTextMetrics.h"
#include "widgets/UiTypes.h"

// ---- Pure layout ----

// The frame settings of a panel.
struct TUiPanelFrames {
  TFrameStyleEx borderOuter = fsRaised;
  TFrameStyleEx borderInner = fsNone;
  int borderSides = sdAll;
  int borderWidth = 0;
  int bevelWidth = 1;
};

// Shrinks by the border width (when asked), then on the border sides by the outer and the inner
// frame widths.
TRect AdjustFrameRect(const TRect& rect, const TUiPanelFrames& frames, bool includeBorderWidth);

struct TUiPanelLayout {
  TRect inner;    // inside the three frame layers: filled, gridded, the caption's room
  TRect caption;  // the caption's text rectangle (empty without a caption)
};
TUiPanelLayout PanelLayout(const TRect& bounds, const TUiPanelFrames& frames,
                           const QString& caption, TVerticalAlignment vertical,
                           const TUiTextMetrics& metrics);

enum TUiGroupBoxStyle { gsCustom, gsStandard, gsTopLine, gsFlat };

struct TUiGroupBoxLayout {
  TRect client;   // where the children go
  int lineY = 0;  // top of the frame line
  TRect caption;  // caption text rectangle (empty for no caption or gsCustom)
};
// `adjusted` is the panel's adjusted client rectangle of the box.
TUiGroupBoxLayout GroupBoxLayout(const TRect& bounds, const TRect& adjusted, TUiGroupBoxStyle style,
                                 int borderWidth, const QString& caption,
                                 const TUiTextMetrics& metrics, bool rightToLeft);

struct TUiStatusBarLayout {
  TRect client;                // where the panes go
  TRect gripArea;              // the last 13 pixels of the width
  std::vector<QRect> gripLight;   // six 2 x 2 squares in button highlight
  std::vector<QRect> gripShadow;  // the same, one pixel left and up, in button shadow
  TRect simpleFrame;           // the simple frame (the client rectangle)
  QPoint simpleCaption;        // top-left of the simple caption
};
TUiStatusBarLayout StatusBarLayout(const TRect& bounds, const TRect& adjusted, bool themed,
                                   bool simpleStatus, const TUiTextMetrics& metrics);

// New widths of the panes when the bar goes from lastWidth to newWidth: each grows by
// round(delta * (width / lastWidth)), the ratio in single precision.
std::vector<int> AutoScaledWidths(const std::vector<int>& widths, int lastWidth, int newWidth);

// The colour a control with ParentColor takes: its parent panel's Color, else the parent's
// background, else the fallback.
TColor ParentControlColor(const QWidget* control, TColor fallback);

// ---- Panel ----

// A QFrame for the forms, which may set its frame properties; the panel draws its own frames
// (BorderOuter, BorderInner, BorderWidth), so Qt's frame neither paints nor takes room.
class TUiCustomPanel : public QFrame, public IUiFrameControllerNotify, public IUiClientRect {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(UiAlignNS::TAlign Align READ Align WRITE SetAlign)
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)

 public:
  using TAlign = ::TAlign;
  using enum UiAlignNS::TAlign;

  explicit TUiCustomPanel(QWidget* parent = nullptr);
  ~TUiCustomPanel() override;

  // Qt's frame settings from a form are kept but change neither the look nor the client area.
  void setFrameShape(QFrame::Shape shape) { QFrame::setFrameShape(shape); UpdateClientRect(); }
  void setFrameShadow(QFrame::Shadow shadow) { QFrame::setFrameShadow(shadow); UpdateClientRect(); }
  void setFrameStyle(int style) { QFrame::setFrameStyle(style); UpdateClientRect(); }
  void setLineWidth(int width) { QFrame::setLineWidth(width); UpdateClientRect(); }
  void setMidLineWidth(int width) { QFrame::setMidLineWidth(width); UpdateClientRect(); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  TAlign Align() const { return FAlign; }
  virtual void SetAlign(TAlign align);

  TFrameStyleEx BorderOuter() const { return FFrames.borderOuter; }
  virtual void SetBorderOuter(TFrameStyleEx style);
  TFrameStyleEx BorderInner() const { return FFrames.borderInner; }
  virtual void SetBorderInner(TFrameStyleEx style);
  int BorderSides() const { return FFrames.borderSides; }
  virtual void SetBorderSides(int sides);
  int BorderWidth() const { return FFrames.borderWidth; }
  void SetBorderWidth(int width);
  int BevelWidth() const { return FFrames.bevelWidth; }
  void SetBevelWidth(int width);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  TColor BorderHighlight() const { return FBorderHighlight; }
  void SetBorderHighlight(TColor color);
  TColor BorderShadow() const { return FBorderShadow; }
  void SetBorderShadow(TColor color);
  TColor FlatColor() const { return FFlatColor; }
  void SetFlatColor(TColor color);
  int FlatColorAdjustment() const { return FFlatColorAdjustment; }
  void SetFlatColorAdjustment(int adjustment);

  // The fill colour; with ParentColor it is the parent's.
  TColor Color() const;
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
  void SetAlignmentVertical(TVerticalAlignment alignment);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  bool ThemeAware() const { return FThemeAware; }
  void SetThemeAware(bool aware);
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool full);

  bool ShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool show);
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor color);
  int GridStyle() const { return FGridStyle; }  // 0 dots, 1 dotted lines, 2 solid lines
  void SetGridStyle(int style);
  quint16 GridWidth() const { return FGridWidth; }
  void SetGridWidth(quint16 width);
  quint16 GridHeight() const { return FGridHeight; }
  void SetGridHeight(quint16 height);

  // The docking flags are kept; no window of the program docks, so they change nothing.
  bool ShowDockClientCaptions() const { return FShowDockClientCaptions; }
  void SetShowDockClientCaptions(bool show) { FShowDockClientCaptions = show; }
  bool UseDockManager() const { return FUseDockManager; }
  void SetUseDockManager(bool use) { FUseDockManager = use; }

  TUiFrameController* FrameController() const { return FFrameController.Get(); }
  void SetFrameController(TUiFrameController* controller) { FFrameController.Set(controller); }
  void FrameControllerChanged(TUiFrameController* controller, int kind) override;

  // The client rectangle for the children. The contents margins give it to Qt's layouts, except
  // where it reaches past the widget's edges (margins cannot be negative).
  TRect ClientRect() const;
  QRect AlignClientRect() const override { return ClientRect().ToQRect(); }
  TRect AdjustFrameRect(const TRect& rect, bool includeBorderWidth) const;
  // Frame and caption geometry for the current state (cached).
  const TUiPanelLayout& Layout() const;

  TNotifyEvent OnPaint;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  // Turns the widget rectangle into the client rectangle; subclasses take more off.
  virtual TRect AdjustClientRect(const TRect& rect) const;
  // The rectangle the frames are drawn in and the layout is computed for (the whole widget).
  virtual TRect FrameBounds() const { return TRect::OfSize(width(), height()); }
  // Re-reads the client rectangle into the contents margins and marks the layout dirty.
  void UpdateClientRect();
  // Drops the cached layout (subclasses drop theirs too).
  virtual void MarkDirty();
  // Runs after the caption changed.
  virtual void CaptionChanged() {}
  // Frame controller settings reach this panel only when this answers true.
  virtual bool TakesFrameController() const { return true; }
  // The three frame layers, the fill, the grid and the caption.
  void PaintPanel(QPainter& painter);
  TInnerOuterFrames FrameLayers() const;
  TColor FontColor() const;
  TColor ParentColorValue() const;
  // Draws text disabled (highlight one pixel right and down, then shadow) or in its colour.
  void DrawCaptionText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                       TColor enabledColor) const;

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

  TUiPanelFrames FFrames;

 private:
  void RecordChildrenEnabled(bool enabled);
  template <typename T>
  bool Store(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
  }

  QString FCaption;
  TAlign FAlign = alNone;
  TColor FBorderColor = clBtnFace;
  TColor FBorderHighlight = clBtnHighlight;
  TColor FBorderShadow = clBtnShadow;
  TColor FFlatColor = clBtnShadow;
  int FFlatColorAdjustment = 30;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FAlignmentVertical = avCenter;
  bool FTransparent = false;
  bool FThemeAware = true;
  bool FFullRepaint = true;
  bool FShowGrid = false;
  TColor FGridColor = clBtnShadow;
  int FGridStyle = 0;
  quint16 FGridWidth = 8;
  quint16 FGridHeight = 8;
  bool FShowDockClientCaptions = true;
  bool FUseDockManager = false;
  TUiFrameControllerLink FFrameController{this};
  // The children's own enabled states while the panel is disabled.
  std::vector<std::pair<QPointer<QWidget>, bool>> FEnabledStates;
  bool FOwnEnabled = true;
  mutable std::optional<TUiPanelLayout> FLayout;
};

// ---- Group box ----

class TUiCustomGroupBox : public TUiCustomPanel {
  Q_OBJECT
 public:
  explicit TUiCustomGroupBox(QWidget* parent = nullptr);

  // The forms give the caption as the box's title.
  QString title() const { return Caption(); }
  void setTitle(const QString& title) { SetCaption(title); }

  TUiGroupBoxStyle GroupStyle() const { return FGroupStyle; }
  virtual void SetGroupStyle(TUiGroupBoxStyle style);
  const TUiGroupBoxLayout& BoxLayout() const;

 protected:
  TRect AdjustClientRect(const TRect& rect) const override;
  bool TakesFrameController() const override { return FGroupStyle == gsCustom; }
  void MarkDirty() override;
  void CaptionChanged() override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void UpdateAccelerator();
  void PaintThemed(QPainter& painter, const TUiGroupBoxLayout& layout);

  TUiGroupBoxStyle FGroupStyle = gsFlat;
  int FShortcutId = 0;
  mutable std::optional<TUiGroupBoxLayout> FBoxLayout;
};

class TUiGroupBox : public TUiCustomGroupBox {
  Q_OBJECT
 public:
  explicit TUiGroupBox(QWidget* parent = nullptr);
  // Styles other than gsStandard and gsFlat have no themed look: they switch ThemeAware off.
  void SetGroupStyle(TUiGroupBoxStyle style) override;
};

// ---- Status bar ----

// The bar at the bottom of a window that holds the status panes (laid out by the form) and a
// size grip in its right corner while the window can be resized by it.
class TUiStatusBar : public TUiCustomPanel, public IUiLoadable {
  Q_OBJECT
  Q_PROPERTY(bool ShowSizeGrip READ ShowSizeGrip WRITE SetShowSizeGrip)
  Q_PROPERTY(bool SimpleStatus READ SimpleStatus WRITE SetSimpleStatus)

 public:
  explicit TUiStatusBar(QWidget* parent = nullptr);

  bool AutoStyle() const { return FAutoStyle; }
  void SetAutoStyle(bool autoStyle);
  bool ShowSizeGrip() const { return FShowSizeGrip; }
  void SetShowSizeGrip(bool show);
  // Hides every pane while set and shows SimpleCaption in a SimpleFrameStyle frame instead.
  bool SimpleStatus() const { return FSimpleStatus; }
  void SetSimpleStatus(bool simple);
  TFrameStyle SimpleFrameStyle() const { return FSimpleFrameStyle; }
  void SetSimpleFrameStyle(TFrameStyle style);
  QString SimpleCaption() const { return FSimpleCaption; }
  void SetSimpleCaption(const QString& caption);
  bool AutoScalePanes() const { return FAutoScalePanes; }
  void SetAutoScalePanes(bool scale) { FAutoScalePanes = scale; }

  void SetBorderOuter(TFrameStyleEx style) override;
  void SetBorderInner(TFrameStyleEx style) override;
  void SetBorderSides(int sides) override;

  void Loaded() override;

  // The grip works while ShowSizeGrip is set and the window is sizeable and not maximised.
  bool GripValid() const;
  bool InGrip(const QPoint& point) const;
  // Paints the grip with the bar's coordinates moved by offset (panes over the grip call this).
  void PaintSizeGrip(QPainter& painter, const QPoint& offset) const;
  // Lets the window manager size the window from its bottom-right corner.
  void StartGripResize();
  // The right edge of the area the panes are laid out in.
  int PaneAreaRight() const;
  const TUiStatusBarLayout& BarLayout() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  TRect AdjustClientRect(const TRect& rect) const override;
  void MarkDirty() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ApplyAutoStyle();
  bool Themed() const { return ThemeAware() && ThemesOn(); }

  bool FAutoStyle = true;
  bool FApplyingAutoStyle = false;
  bool FShowSizeGrip = true;
  bool FSimpleStatus = false;
  TFrameStyle FSimpleFrameStyle = fsFlat;
  QString FSimpleCaption;
  bool FAutoScalePanes = false;
  bool FFirstResize = true;
  int FLastWidth = 0;
  mutable std::optional<TUiStatusBarLayout> FBarLayout;
};
