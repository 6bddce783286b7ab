#include "widgets/UiGroupController.h"

#include <QGuiApplication>

TUiGroupController::TUiGroupController(QObject* owner) : TUiController(owner) {
  if (qApp) FFont.Font = QGuiApplication::font();
  FFont.Color = clWindowText;
  FCaptionFont = FFont;
  FCaptionFont.Font.setBold(true);
  FCaptionFont.Color = clHighlight;
  FItemStaticFont = FFont;
}

void TUiGroupController::Assign(const TUiGroupController& source) {
  if (&source == this) return;
  BeginUpdate();
  FColor = source.FColor;
  FParentColor = source.FParentColor;
  FFont = source.FFont;
  FParentFont = source.FParentFont;
  FBorderColor = source.FBorderColor;
  FCaptionColor = source.FCaptionColor;
  FCaptionFont = source.FCaptionFont;
  FCaptionHeight = source.FCaptionHeight;
  FCaptionHotColor = source.FCaptionHotColor;
  FDividerColor = source.FDividerColor;
  FDividerVisible = source.FDividerVisible;
  FItemHeight = source.FItemHeight;
  FItemHotColor = source.FItemHotColor;
  FItemIndent = source.FItemIndent;
  FItemStaticFont = source.FItemStaticFont;
  FSelectionColor = source.FSelectionColor;
  FShowItemSelection = source.FShowItemSelection;
  FItemSelectionStyle = source.FItemSelectionStyle;
  FUseGradients = source.FUseGradients;
  FRegIniFile = source.FRegIniFile;
  FCaptionFontOwn = source.FCaptionFontOwn;
  FItemStaticFontOwn = source.FItemStaticFontOwn;
  EndUpdate();
}

void TUiGroupController::SetColor(TColor color) { Change(FColor, color, gcColor); }

void TUiGroupController::SetParentColor(bool parentColor) {
  if (parentColor == FParentColor) return;
  FParentColor = parentColor;
  ApplyToAll(gcParentColor);
  if (!parentColor) ApplyToAll(gcColor);
}

void TUiGroupController::SetFont(const TUiFont& font) {
  if (font == FFont) return;
  FFont = font;
  // The derived fonts follow until they are changed themselves.
  if (!FCaptionFontOwn) {
    FCaptionFont.Font.setFamily(font.Font.family());
    if (font.Font.pointSizeF() > 0)
      FCaptionFont.Font.setPointSizeF(font.Font.pointSizeF());
    else
      FCaptionFont.Font.setPixelSize(font.Font.pixelSize());
    FCaptionFont.Font.setBold(true);
  }
  if (!FItemStaticFontOwn) FItemStaticFont = font;
  ApplyToAll(gcFont);
}

void TUiGroupController::SetParentFont(bool parentFont) {
  if (parentFont == FParentFont) return;
  FParentFont = parentFont;
  ApplyToAll(gcParentFont);
  if (!parentFont) ApplyToAll(gcFont);
}

void TUiGroupController::SetBorderColor(TColor color) { Change(FBorderColor, color, gcBorderColor); }
void TUiGroupController::SetCaptionColor(TColor color) {
  Change(FCaptionColor, color, gcCaptionColor);
}

void TUiGroupController::SetCaptionFont(const TUiFont& font) {
  if (font == FCaptionFont) return;
  FCaptionFont = font;
  FCaptionFontOwn = true;
  ApplyToAll(gcCaptionFont);
}

void TUiGroupController::SetCaptionHeight(int height) {
  Change(FCaptionHeight, std::max(height, 16), gcCaptionHeight);
}
void TUiGroupController::SetCaptionHotColor(TColor color) {
  Change(FCaptionHotColor, color, gcCaptionHotColor);
}
void TUiGroupController::SetDividerColor(TColor color) {
  Change(FDividerColor, color, gcDividerColor);
}
void TUiGroupController::SetDividerVisible(bool visible) {
  Change(FDividerVisible, visible, gcDividerVisible);
}
void TUiGroupController::SetItemHeight(int height) { Change(FItemHeight, height, gcItemHeight); }
void TUiGroupController::SetItemHotColor(TColor color) {
  Change(FItemHotColor, color, gcItemHotColor);
}
void TUiGroupController::SetItemIndent(quint8 indent) { Change(FItemIndent, indent, gcItemIndent); }

void TUiGroupController::SetItemStaticFont(const TUiFont& font) {
  if (font == FItemStaticFont) return;
  FItemStaticFont = font;
  FItemStaticFontOwn = true;
  ApplyToAll(gcItemStaticFont);
}

void TUiGroupController::SetSelectionColor(TColor color) {
  Change(FSelectionColor, color, gcSelectionColor);
}
void TUiGroupController::SetShowItemSelection(bool show) {
  Change(FShowItemSelection, show, gcShowItemSelection);
}
void TUiGroupController::SetItemSelectionStyle(TUiItemSelectionStyle style) {
  Change(FItemSelectionStyle, style, gcItemSelectionStyle);
}
void TUiGroupController::SetUseGradients(bool use) { Change(FUseGradients, use, gcUseGradients); }

void TUiGroupController::ApplyToGroup(QObject* group, int kind) {
  if (!group) return;
  auto apply = [&](int k) {
    switch (k) {
      case gcParentColor: SetPublishedProperty(group, "ParentColor", FParentColor); break;
      case gcColor:
        if (!FParentColor) SetPublishedProperty(group, "Color", ColorValue(FColor));
        break;
      case gcParentFont: SetPublishedProperty(group, "ParentFont", FParentFont); break;
      case gcFont:
        if (!FParentFont) SetPublishedProperty(group, "Font", QVariant::fromValue(FFont));
        break;
      case gcBorderColor: SetPublishedProperty(group, "BorderColor", ColorValue(FBorderColor)); break;
      case gcCaptionColor:
        SetPublishedProperty(group, "CaptionColor", ColorValue(FCaptionColor));
        break;
      case gcCaptionFont:
        SetPublishedProperty(group, "CaptionFont", QVariant::fromValue(FCaptionFont));
        break;
      case gcCaptionHeight: SetPublishedProperty(group, "CaptionHeight", FCaptionHeight); break;
      case gcCaptionHotColor:
        SetPublishedProperty(group, "CaptionHotColor", ColorValue(FCaptionHotColor));
        break;
      case gcDividerColor:
        SetPublishedProperty(group, "DividerColor", ColorValue(FDividerColor));
        break;
      case gcDividerVisible: SetPublishedProperty(group, "DividerVisible", FDividerVisible); break;
      case gcItemHeight: SetPublishedProperty(group, "ItemHeight", FItemHeight); break;
      case gcItemHotColor:
        SetPublishedProperty(group, "ItemHotColor", ColorValue(FItemHotColor));
        break;
      case gcItemIndent: SetPublishedProperty(group, "ItemIndent", int(FItemIndent)); break;
      case gcItemStaticFont:
        SetPublishedProperty(group, "ItemStaticFont", QVariant::fromValue(FItemStaticFont));
        break;
      case gcSelectionColor:
        SetPublishedProperty(group, "SelectionColor", ColorValue(FSelectionColor));
        break;
      case gcShowItemSelection:
        SetPublishedProperty(group, "ShowItemSelection", FShowItemSelection);
        break;
      case gcItemSelectionStyle:
        SetPublishedProperty(group, "ItemSelectionStyle", int(FItemSelectionStyle));
        break;
      case gcUseGradients: SetPublishedProperty(group, "UseGradients", FUseGradients); break;
      default: break;
    }
  };
  if (kind != gcAll) {
    apply(kind);
    return;
  }
  for (int k : {gcParentColor, gcColor, gcParentFont, gcFont, gcBorderColor, gcCaptionColor,
                gcCaptionFont, gcCaptionHeight, gcCaptionHotColor, gcDividerColor,
                gcDividerVisible, gcItemHeight, gcItemHotColor, gcItemIndent, gcItemStaticFont,
                gcSelectionColor, gcShowItemSelection, gcItemSelectionStyle, gcUseGradients})
    apply(k);
}
