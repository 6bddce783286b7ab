#pragma once
// The self-painted button base of the library's glyph buttons (radio buttons): it follows the
// mouse itself (hover, press, drag out and back in), clicks when the button is released inside,
// and draws its caption with a 3-D text style.
//
// It is a QAbstractButton so that Qt's keyboard handling (Space), accelerators and accessibility
// see a button; the mouse rules and the checked-state rules are the library's own: Qt never
// toggles the check of a TUiCustomButton by itself (nextCheckState does nothing), and every
// click, whether from the mouse, Space, an accessibility action or click(), runs Click().

#include <QAbstractButton>
#include <QString>

#include "widgets/UiCommon.h"
#include "widgets/UiGraphics.h"
#include "widgets/UiTypes.h"

enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
enum THotTrackColorType { htctComplement, htctActual };

// How a caption is drawn: the colours and offsets of the 3-D text styles.
struct TUiStyledText {
  bool enabled = true;
  TTextStyle style = tsNormal;
  bool lightTextStyle = false;
  int shadowDepth = 2;
  TColor shadowColor = clBtnShadow;
  TColor highlightColor = clBtnHighlight;
  TColor fontColor = clWindowText;
  bool rightAligned = false;
};
// One pass of the caption: drawn at the rectangle moved by (dx, dy) in a colour.
struct TUiTextPass {
  int dx = 0;
  int dy = 0;
  TColor color = clNone;
  bool operator==(const TUiTextPass&) const = default;
};
// The passes in drawing order.
std::vector<TUiTextPass> StyledTextPasses(const TUiStyledText& text);
// Top of a text block `textHeight` high placed in `rect` by the vertical alignment.
int StyledTextTop(const TRect& rect, int textHeight, TVerticalAlignment alignment);

class TUiCustomButton : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

 public:
  explicit TUiCustomButton(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  bool TabStop() const { return focusPolicy() & Qt::TabFocus; }
  void SetTabStop(bool tabStop);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
  void SetAlignmentVertical(TVerticalAlignment alignment);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool hotTrack);
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor color);
  TColor HotTrackColor() const { return FHotTrackColor; }
  void SetHotTrackColor(TColor color);
  THotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
  void SetHotTrackColorType(THotTrackColorType type);
  bool LightTextStyle() const { return FLightTextStyle; }
  void SetLightTextStyle(bool light);
  TTextStyle TextStyle() const { return FTextStyle; }
  void SetTextStyle(TTextStyle style);
  int TextShadowDepth() const { return FTextShadowDepth; }
  void SetTextShadowDepth(int depth);
  TColor TextShadowColor() const { return FTextShadowColor; }
  void SetTextShadowColor(TColor color);
  TColor TextHighlightColor() const { return FTextHighlightColor; }
  void SetTextHighlightColor(TColor color);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor color);
  bool ThemeAware() const { return FThemeAware; }
  void SetThemeAware(bool aware);

  bool MouseOver() const { return FMouseOver; }
  // The pressed look: the left button held down over the button (or Space held).
  bool PressedLook() const { return FPressedLook || isDown(); }
  bool Dragging() const { return FDragging; }

  // The click: OnClick. Descendants add their own rules (a radio button checks itself).
  virtual void Click();
  // The colour the button stands on: its parent's.
  TColor ControlColor() const;

  // Draws the caption in rect: word-broken, tabs expanded, aligned by AlignmentVertical and
  // `horizontal`, in the button's text style.
  void PaintStyledText(QPainter& painter, const QRect& rect, Qt::Alignment horizontal) const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  // Repaint hook of the pressed look and the focus changes.
  virtual void UpdateDisplay() { update(); }
  // The part that shows hot tracking.
  virtual QRect HotTrackArea() const { return rect(); }
  void nextCheckState() override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

  template <typename T>
  void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    update();
  }

 private:
  void HotTrackChanged();

  bool FTransparent = false;
  TVerticalAlignment FAlignmentVertical = avCenter;
  bool FHotTrack = false;
  TColor FHighlightColor = clHighlight;
  TColor FHotTrackColor = clHighlight;
  THotTrackColorType FHotTrackColorType = htctComplement;
  bool FLightTextStyle = false;
  TTextStyle FTextStyle = tsNormal;
  int FTextShadowDepth = 2;
  TColor FTextShadowColor = clBtnShadow;
  TColor FTextHighlightColor = clBtnHighlight;
  TColor FFontColor = clWindowText;
  bool FThemeAware = true;
  bool FDragging = false;
  bool FMouseOver = false;
  bool FPressedLook = false;
};
