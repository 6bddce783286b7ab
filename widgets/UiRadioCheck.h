#pragma once
// Glyph buttons: a button that paints a 13 x 13 state glyph and its caption beside it, and the
// radio button built on it.
//
// The radio glyph comes, in this order of preference, from a strip of custom glyphs, from the
// current QStyle while themes are on, from the library's two 16-colour radio bitmaps with their
// key colours replaced by the button's colours (HotTrack), or from a plain flat radio frame.

#include <QImage>
#include <array>
#include <utility>

#include "widgets/UiButton.h"
#include "widgets/UiCommon.h"

// ---- The radio bitmaps and their key colours ----

enum TUiGlyphState { gsNormalState, gsPressedState, gsHotState, gsDisabledState };

// The colours a radio glyph is drawn from.
struct TUiRadioGlyphColors {
  TColor frame = clBtnShadow;
  TColor highlight = clHighlight;
  TColor hotTrack = clHighlight;
  THotTrackColorType hotTrackType = htctComplement;
  TColor disabled = clBtnFace;
  TColor transparent = clOlive;
  TColor winMask = clLime;
};

// A colour that would be taken for a mask colour (the transparent colour, the window mask colour
// or grey 128,128,128) is moved off it by adding 1 to its RGB value.
TColor AvoidMaskColor(TColor color, const TUiRadioGlyphColors& colors);

// The 13 key colours of the radio bitmaps and what replaces each, in the order they are replaced
// (a replacement may be replaced again by a later entry; AvoidMaskColor keeps the frame and
// highlight colours clear of that). All values RGB.
using TUiKeyColorMap = std::array<std::pair<TColor, TColor>, 13>;
TUiKeyColorMap RadioKeyColorMap(const TUiRadioGlyphColors& colors, TUiGlyphState state,
                                bool trueColor);
// One of the two 13 x 13 radio bitmaps with its key colours as they stand.
QImage RadioBitmap(bool checked);
// Replaces the map's colours one entry after another.
QImage ReplaceKeyColors(const QImage& image, const TUiKeyColorMap& map);
// The hot-tracking radio glyph: the bitmap with the key colours of the state replaced.
QImage RadioHotTrackGlyph(bool checked, const TUiRadioGlyphColors& colors, TUiGlyphState state,
                          bool trueColor);
// The plain flat radio frame (checked, pushed, inactive) on the transparent colour.
QImage RadioFlatGlyph(bool checked, bool pushed, bool inactive, TColor transparent);

// The glyph as it goes onto the button: the transparent colour becomes the control colour (an
// opaque button; clNone keeps it for a transparent copy), the window mask colour the window
// colour, and green 0,128,0 the frame colour mixed half and half with the colour at the canvas
// origin.
QImage CombineGlyph(const QImage& glyph, TColor transparent, TColor controlColor, TColor winMask,
                    TColor frame, TColor originColor);

// ---- Glyph button ----

class TUiCustomGlyphButton : public TUiCustomButton, public IUiFrameControllerNotify {
  Q_OBJECT
 public:
  explicit TUiCustomGlyphButton(QWidget* parent = nullptr);

  int NumStates() const { return FNumStates; }
  void SetNumStates(int states);
  int GlyphWidth() const;
  int GlyphHeight() const;
  // A strip of NumStates cells; setting one switches UseCustomGlyphs on (off for an empty one).
  QImage CustomGlyphs() const { return FCustomGlyphs; }
  void SetCustomGlyphs(const QImage& strip);
  bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
  void SetUseCustomGlyphs(bool use);
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool tabOnEnter) { FTabOnEnter = tabOnEnter; }
  TColor FrameColor() const { return FColors.frame; }
  void SetFrameColor(TColor color);
  TColor DisabledColor() const { return FColors.disabled; }
  void SetDisabledColor(TColor color);
  TColor TransparentColor() const { return FColors.transparent; }
  void SetTransparentColor(TColor color);
  TColor WinMaskColor() const { return FColors.winMask; }
  void SetWinMaskColor(TColor color);
  // taRightJustify: the glyph at the left and the caption to its right; taLeftJustify: the glyph
  // at the right edge.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TUiFrameController* FrameController() const { return FFrameController.Get(); }
  void SetFrameController(TUiFrameController* controller) { FFrameController.Set(controller); }
  void FrameControllerChanged(TUiFrameController* controller, int kind) override;

  // Where the glyph and the caption go.
  QRect GlyphRect() const;
  QRect CaptionRect() const;
  TUiRadioGlyphColors GlyphColors() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // The glyph of the current state, 13 x 13 unless custom; a null image when the style draws it.
  virtual QImage StateGlyph() const = 0;
  // Draws the glyph through the current QStyle (themes on).
  virtual void PaintThemedGlyph(QPainter& painter, const QRect& rect) const = 0;
  bool Themed() const { return ThemeAware() && ThemesOn(); }
  QRect HotTrackArea() const override { return GlyphRect(); }
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int FNumStates = 2;
  QImage FCustomGlyphs;
  bool FUseCustomGlyphs = false;
  bool FTabOnEnter = false;
  TUiRadioGlyphColors FColors;
  TAlignment FAlignment = taRightJustify;
  TUiFrameControllerLink FFrameController{this};
};

// ---- Radio button ----

// Checked uses the button's checked state. Checking one unchecks every other radio button of the
// same parent and clicks it; only the checked one is a tab stop.
class TUiRadioButton : public TUiCustomGlyphButton {
  Q_OBJECT
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

 public:
  explicit TUiRadioButton(QWidget* parent = nullptr);

  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
  // Checks an unchecked button (which clicks it); a checked one just clicks.
  void Click() override;

 protected:
  QImage StateGlyph() const override;
  void PaintThemedGlyph(QPainter& painter, const QRect& rect) const override;
  TUiGlyphState GlyphState() const;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CheckedChanged(bool checked);
  // The arrows move to the previous or next radio button of the parent and check it.
  bool MoveToSibling(int step);

  bool FMouseFocus = false;  // from a press to its release
};
