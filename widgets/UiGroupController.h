#pragma once
// The group controller: one set of colours, fonts and metrics pushed into every navigation group
// attached to it, so that all groups of a bar look alike. A group receives each setting through
// its published property of the same name (SetPublishedProperty); what it does not publish it
// does not get.

#include <QObject>
#include <QPointer>

#include "widgets/UiCommon.h"
#include "widgets/UiGraphics.h"

enum TUiItemSelectionStyle { issImage, issCaption };

class TUiGroupController : public TUiController {
  Q_OBJECT
 public:
  // Change kinds; 0 applies everything.
  enum TChange {
    gcAll = 0,
    gcBorderColor,
    gcCaptionColor,
    gcCaptionFont,
    gcCaptionHeight,
    gcCaptionHotColor,
    gcColor,
    gcParentColor,
    gcDividerColor,
    gcDividerVisible,
    gcFont,
    gcParentFont,
    gcItemHeight,
    gcItemHotColor,
    gcItemIndent,
    gcItemStaticFont,
    gcSelectionColor,
    gcShowItemSelection,
    gcItemSelectionStyle,
    gcUseGradients
  };

  explicit TUiGroupController(QObject* owner = nullptr);

  void AttachGroup(QObject* group) { Attach(group); }
  void DetachGroup(QObject* group) { Detach(group); }
  int GroupCount() const { return TargetCount(); }
  void Assign(const TUiGroupController& source);

  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);
  const TUiFont& Font() const { return FFont; }
  void SetFont(const TUiFont& font);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool parentFont);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor color);
  const TUiFont& CaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(const TUiFont& font);
  int CaptionHeight() const { return FCaptionHeight; }
  void SetCaptionHeight(int height);  // below 16 becomes 16
  TColor CaptionHotColor() const { return FCaptionHotColor; }
  void SetCaptionHotColor(TColor color);
  TColor DividerColor() const { return FDividerColor; }
  void SetDividerColor(TColor color);
  bool DividerVisible() const { return FDividerVisible; }
  void SetDividerVisible(bool visible);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  TColor ItemHotColor() const { return FItemHotColor; }
  void SetItemHotColor(TColor color);
  quint8 ItemIndent() const { return FItemIndent; }
  void SetItemIndent(quint8 indent);
  const TUiFont& ItemStaticFont() const { return FItemStaticFont; }
  void SetItemStaticFont(const TUiFont& font);
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor color);
  bool ShowItemSelection() const { return FShowItemSelection; }
  void SetShowItemSelection(bool show);
  TUiItemSelectionStyle ItemSelectionStyle() const { return FItemSelectionStyle; }
  void SetItemSelectionStyle(TUiItemSelectionStyle style);
  bool UseGradients() const { return FUseGradients; }
  void SetUseGradients(bool use);
  TUiRegIniFile* RegIniFile() const { return FRegIniFile; }
  void SetRegIniFile(TUiRegIniFile* file) { FRegIniFile = file; }

 protected:
  void ApplyToGroup(QObject* group, int kind);
  void ApplyTo(QObject* target, int kind) override { ApplyToGroup(target, kind); }

 private:
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  TUiFont FFont;
  bool FParentFont = false;
  TColor FBorderColor = clBtnHighlight;
  TColor FCaptionColor = clHighlightText;
  TUiFont FCaptionFont;
  int FCaptionHeight = 20;
  TColor FCaptionHotColor = clHotLight;
  TColor FDividerColor = clHighlight;
  bool FDividerVisible = false;
  int FItemHeight = 20;
  TColor FItemHotColor = clHotLight;
  quint8 FItemIndent = 20;
  TUiFont FItemStaticFont;
  TColor FSelectionColor = clHighlight;
  bool FShowItemSelection = false;
  TUiItemSelectionStyle FItemSelectionStyle = issImage;
  bool FUseGradients = true;
  QPointer<TUiRegIniFile> FRegIniFile;
  bool FCaptionFontOwn = false;     // changed by itself: no longer follows Font
  bool FItemStaticFontOwn = false;  // the same for the item static font
};
