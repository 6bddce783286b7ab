#pragma once
// A framed text pane of the status bar. The windows write their status texts into its Caption.
// A pane can size itself to its text, blink its text colour on the shared blink timer and take
// the application's hints as its caption. Over the bar's size grip it answers for the grip.

#include <QString>
#include <QWidget>
#include <optional>

#include "widgets/UiCommon.h"
#include "widgets/UiGraphics.h"
#include "widgets/UiTextMetrics.h"
#include "widgets/UiTypes.h"

class TUiStatusBar;

struct TUiStatusPaneLayout {
  TRect frame;     // where the frame is drawn (the pane shrunk by the border width)
  TRect textRect;  // the text is clipped to it
  TRect textBox;   // the text's own cell, filled with the fill colour
};
TUiStatusPaneLayout StatusPaneLayout(const TRect& client, TFrameStyle style, int borderWidth,
                                     int captionOffset, TAlignment alignment,
                                     const QString& caption, const TUiTextMetrics& metrics);

class TUiCustomStatusPane : public QWidget, public IUiFrameControllerNotify, public IUiLoadable {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
  Q_PROPERTY(int CaptionOffset READ CaptionOffset WRITE SetCaptionOffset)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
  Q_PROPERTY(bool Blinking READ Blinking WRITE SetBlinking)
  Q_PROPERTY(bool AutoHint READ AutoHint WRITE SetAutoHint)

 public:
  explicit TUiCustomStatusPane(QWidget* parent = nullptr);
  ~TUiCustomStatusPane() override;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  int CaptionOffset() const { return FCaptionOffset; }
  void SetCaptionOffset(int offset);
  // With AutoSize the pane is as wide as its text (DefaultWidth while it is empty).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  int DefaultWidth() const { return FDefaultWidth; }
  void SetDefaultWidth(int width);
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool autoHint);

  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle style);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int width);
  TColor FlatColor() const { return FFlatColor; }
  void SetFlatColor(TColor color);
  int FlatColorAdjustment() const { return FFlatColorAdjustment; }
  void SetFlatColorAdjustment(int adjustment);
  TColor Color() const;
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);
  // The text's background; with ParentFillColor it is the pane's Color.
  TColor FillColor() const { return FParentFillColor ? Color() : FFillColor; }
  void SetFillColor(TColor color);
  bool ParentFillColor() const { return FParentFillColor; }
  void SetParentFillColor(bool parentFillColor);

  bool Blinking() const { return FBlinking; }
  void SetBlinking(bool blinking);
  TColor BlinkColor() const { return FBlinkColor; }
  void SetBlinkColor(TColor color);
  // The shared blink timer's intervals: the same for every pane.
  quint16 BlinkIntervalOn() const;
  void SetBlinkIntervalOn(quint16 ms);
  quint16 BlinkIntervalOff() const;
  void SetBlinkIntervalOff(quint16 ms);
  // The colour the text is drawn in now (the normal or the blink colour).
  TColor CurrentTextColor() const { return FCurrentColor; }

  TUiFrameController* FrameController() const { return FFrameController.Get(); }
  void SetFrameController(TUiFrameController* controller) { FFrameController.Set(controller); }
  void FrameControllerChanged(TUiFrameController* controller, int kind) override;
  void Loaded() override;

  // Width an auto-sized pane takes, given the measured width of its caption.
  static int AutoWidth(bool captionEmpty, int captionWidth, int borderWidth, int captionOffset,
                       int defaultWidth);
  const TUiStatusPaneLayout& Layout() const;
  // The point lies in the part of the pane that answers for the status bar's size grip.
  bool OverSizeGrip(const QPoint& point) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ApplyAutoSize();
  void MarkDirty() { FLayout.reset(); }
  TUiStatusBar* Bar() const;
  bool Themed() const;
  void RefreshNormalColor();

  QString FCaption;
  TAlignment FAlignment = taLeftJustify;
  int FCaptionOffset = 2;
  bool FAutoSize = false;
  int FDefaultWidth = 40;
  bool FAutoHint = false;
  TFrameStyle FFrameStyle = fsFlat;
  int FBorderWidth = 1;
  TColor FFlatColor = clBtnShadow;
  int FFlatColorAdjustment = 30;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  TColor FFillColor = clBtnFace;
  bool FParentFillColor = true;
  bool FBlinking = false;
  TColor FBlinkColor = clHighlight;
  TColor FNormalColor = clWindowText;
  TColor FCurrentColor = clWindowText;
  TUiFrameControllerLink FFrameController{this};
  mutable std::optional<TUiStatusPaneLayout> FLayout;
};

class TUiStatusPane : public TUiCustomStatusPane {
  Q_OBJECT
 public:
  explicit TUiStatusPane(QWidget* parent = nullptr) : TUiCustomStatusPane(parent) {}
};
