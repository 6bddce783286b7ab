#pragma once
// A captioned group box holding one radio button per line of Items, in up to 16 columns that the
// items fill from top to bottom. The windows read ItemIndex and react to OnClick; OnChanging may
// refuse a change the user makes.
//
// The group lays its buttons out itself (ArrangeRadioItems, a pure function of the state and the
// text metrics) and hands them its look: font, text style, colours, glyphs.

#include <QImage>
#include <QStringList>
#include <functional>
#include <vector>

#include "widgets/UiPanel.h"
#include "widgets/UiRadioCheck.h"
#include "widgets/UiTypes.h"

class TUiCustomRadioGroup;

// ---- Pure layout ----

struct TUiRadioArrangement {
  QStringList captions;
  int columns = 1;
  bool spaceEvenly = false;
  int width = 0;        // the group's width
  int clientWidth = 0;  // its client width (right-to-left placement)
  int startXPos = 8;
  int startYPos = 2;
  int borderWidth = 0;
  int verticalSpacing = 3;
  int itemHeight = 17;
  int glyphWidth = 13;
  TUiGroupBoxStyle groupStyle = gsFlat;
  bool hasCaption = false;
  TFrameStyleEx borderOuter = fsNone;
  TFrameStyleEx borderInner = fsNone;
  int fontLineHeight = 0;  // FontLineHeight of the group's font
  bool rightToLeft = false;
};

// Top of the first row.
int RadioItemsTop(const TUiRadioArrangement& a);
// The bounds of each item's button; widths of the columns come from the item metrics unless the
// columns share the width evenly.
std::vector<TRect> ArrangeRadioItems(const TUiRadioArrangement& a, const TUiTextMetrics& itemMetrics);

// ---- Item button ----

// A radio button owned by a radio group: it is in the group's button list, clicks go to the
// group, and its keys reach the group's key handlers too.
class TUiGroupButton : public TUiRadioButton {
  Q_OBJECT
 public:
  explicit TUiGroupButton(TUiCustomRadioGroup* group);
  ~TUiGroupButton() override;
  TUiCustomRadioGroup* Group() const { return FGroup; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TUiCustomRadioGroup* FGroup;
  bool FInRelease = false;
};

// ---- Radio group ----

class TUiCustomRadioGroup : public TUiCustomGroupBox, public IUiLoadable {
  Q_OBJECT
 public:
  explicit TUiCustomRadioGroup(QWidget* parent = nullptr);
  ~TUiCustomRadioGroup() override;

  QStringList Items() const { return FItems; }
  // Replaces the lines, keeping ItemIndex (lowered to the last line when beyond it) without a
  // click.
  void SetItems(const QStringList& items);
  int ItemIndex() const { return FItemIndex; }
  // Clamped to -1 .. count - 1. A new index checks its button, which clicks it (OnChanging, then
  // OnClick); -1 clears the selection.
  void SetItemIndex(int index);
  // The chosen line's caption, empty when none is chosen.
  QString ItemText() const;
  int Columns() const { return FColumns; }
  void SetColumns(int columns);  // clamped to 1 .. 16

  int ButtonCount() const { return int(FButtons.size()); }
  TUiGroupButton* GetButton(int index) const;
  // Creates buttons or frees the last ones until there are n.
  void SetButtonCount(int n);

  // The look, handed to every button.
  bool SpaceEvenly() const { return FSpaceEvenly; }
  void SetSpaceEvenly(bool even);
  int StartXPos() const { return FStartXPos; }
  void SetStartXPos(int x);
  int StartYPos() const { return FStartYPos; }
  void SetStartYPos(int y);
  int VerticalSpacing() const { return FVerticalSpacing; }
  void SetVerticalSpacing(int spacing);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  // The item font follows the group's font until it is set itself.
  TUiFont ItemFont() const;
  void SetItemFont(const TUiFont& font);
  TColor ItemFrameColor() const { return FItemFrameColor; }
  void SetItemFrameColor(TColor color);
  bool ItemHotTrack() const { return FItemHotTrack; }
  void SetItemHotTrack(bool hotTrack);
  TColor ItemHighlightColor() const { return FItemHighlightColor; }
  void SetItemHighlightColor(TColor color);
  TColor ItemHotTrackColor() const { return FItemHotTrackColor; }
  void SetItemHotTrackColor(TColor color);
  THotTrackColorType ItemHotTrackColorType() const { return FItemHotTrackColorType; }
  void SetItemHotTrackColorType(THotTrackColorType type);
  int NumStates() const { return FNumStates; }
  void SetNumStates(int states);
  QImage CustomGlyphs() const { return FCustomGlyphs; }
  void SetCustomGlyphs(const QImage& strip);
  bool UseCustomGlyphs() const { return FUseCustomGlyphs; }
  void SetUseCustomGlyphs(bool use);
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
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor color);
  TColor WinMaskColor() const { return FWinMaskColor; }
  void SetWinMaskColor(TColor color);
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool tabOnEnter);

  void SetGroupStyle(TUiGroupBoxStyle style) override;
  void SetBorderOuter(TFrameStyleEx style) override;
  void SetBorderInner(TFrameStyleEx style) override;
  void FrameControllerChanged(TUiFrameController* controller, int kind) override;

  // Lays the buttons out and copies the look into them.
  void ArrangeItems();
  TUiRadioArrangement Arrangement() const;
  // Ends the reading of the form: the buttons are built for the stored items and index.
  void Loaded() override;
  // A button's click (ignored while the group updates its buttons).
  void ButtonClicked(TUiGroupButton* button);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TNotifyEvent OnClick;
  // Asked before a click changes the choice; clearing AllowChange keeps the current one.
  std::function<void(TUiCustomRadioGroup* Sender, int NewIndex, bool& AllowChange)> OnChanging;
  // The buttons' keys.
  std::function<void(TUiCustomRadioGroup* Sender, int Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
  std::function<void(TUiCustomRadioGroup* Sender, QChar Key)> OnKeyPress;

 protected:
  void CaptionChanged() override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class TUiGroupButton;
  void UpdateItemButtons();
  void CheckButtons();
  bool CanChange(int index);
  int GlyphWidth() const;
  template <typename T>
  void Look(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ArrangeItems();
  }

  std::vector<TUiGroupButton*> FButtons;
  QStringList FItems;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FSpaceEvenly = false;
  int FStartXPos = 8;
  int FStartYPos = 2;
  int FVerticalSpacing = 3;
  int FItemHeight = 17;
  TUiFont FItemFont;
  bool FItemFontOwn = false;
  TColor FItemFrameColor = clBtnShadow;
  bool FItemHotTrack = false;
  TColor FItemHighlightColor = clHighlight;
  TColor FItemHotTrackColor = clHighlight;
  THotTrackColorType FItemHotTrackColorType = htctComplement;
  int FNumStates = 6;
  QImage FCustomGlyphs;
  bool FUseCustomGlyphs = false;
  bool FLightTextStyle = false;
  TTextStyle FTextStyle = tsNormal;
  int FTextShadowDepth = 2;
  TColor FTextShadowColor = clBtnShadow;
  TColor FTextHighlightColor = clBtnHighlight;
  TColor FTransparentColor = clOlive;
  TColor FWinMaskColor = clTeal;
  bool FTabOnEnter = false;
  // While the form sets the stored properties only the index is kept: the items may come after.
  bool FReading = true;
  bool FUpdating = false;
};

class TUiRadioGroup : public TUiCustomRadioGroup {
  Q_OBJECT
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
  Q_PROPERTY(bool SpaceEvenly READ SpaceEvenly WRITE SetSpaceEvenly)

 public:
  explicit TUiRadioGroup(QWidget* parent = nullptr) : TUiCustomRadioGroup(parent) {}
};
