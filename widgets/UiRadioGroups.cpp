#include "widgets/UiRadioGroups.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

// ---- Pure layout ----

int RadioItemsTop(const TUiRadioArrangement& a) {
  const int h = a.fontLineHeight;
  if (a.groupStyle == gsStandard) return a.hasCaption ? h + a.startYPos : h / 2 + 2 + a.startYPos;
  auto beveled = [](TFrameStyleEx s) { return s >= fsGroove && s <= fsButtonUp; };
  int b = a.borderWidth + 1;
  if (beveled(a.borderOuter)) b += 2;
  if (beveled(a.borderInner)) b += 2;
  return b + a.startYPos + (a.hasCaption ? h : 0);
}

std::vector<TRect> ArrangeRadioItems(const TUiRadioArrangement& a,
                                     const TUiTextMetrics& itemMetrics) {
  const int count = int(a.captions.size());
  std::vector<TRect> bounds;
  if (count == 0) return bounds;
  const int columns = std::clamp(a.columns, 1, 16);
  const int rows = (count + columns - 1) / columns;
  const int top = RadioItemsTop(a);
  const int columnWidth =
      a.spaceEvenly ? (a.width - a.startXPos - 2 * a.borderWidth - 10) / columns : 0;
  // Without even spacing each column is as wide as its widest caption and the glyph.
  std::vector<int> widths(std::size_t(columns), 0);
  if (!a.spaceEvenly)
    for (int i = 0; i < count; ++i) {
      int& w = widths[std::size_t(i / rows)];
      w = std::max(w, itemMetrics.TextWidth(a.captions.at(i)) + a.glyphWidth + 12);
    }
  for (int i = 0; i < count; ++i) {
    const int c = i / rows;
    const int r = i % rows;
    const int y = r * (a.itemHeight + a.verticalSpacing) + top;
    int x = 0;
    int w = 0;
    if (a.spaceEvenly) {
      x = a.rightToLeft ? a.clientWidth - c * columnWidth - columnWidth - a.startXPos
                        : c * columnWidth + a.startXPos;
      w = columnWidth;
    } else {
      int sum = 0;
      for (int k = 0; k < c; ++k) sum += widths[std::size_t(k)];
      const int width = widths[std::size_t(c)];
      x = a.rightToLeft ? a.clientWidth - sum - width + 4 - a.startXPos : sum + a.startXPos;
      w = width - 4;
    }
    bounds.push_back({x, y, x + w, y + a.itemHeight});
  }
  return bounds;
}

// ---- Item button ----

TUiGroupButton::TUiGroupButton(TUiCustomRadioGroup* group) : TUiRadioButton(group), FGroup(group) {
  FGroup->FButtons.push_back(this);
  hide();  // until arranged
  setEnabled(group->isEnabled());
  OnClick = [this](QObject*) { FGroup->ButtonClicked(this); };
}

TUiGroupButton::~TUiGroupButton() {
  auto& list = FGroup->FButtons;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TUiGroupButton::keyPressEvent(QKeyEvent* event) {
  if (FGroup->OnKeyDown)
    CallGuarded([&] { FGroup->OnKeyDown(FGroup, event->key(), event->modifiers()); });
  if (FGroup->OnKeyPress && !event->text().isEmpty())
    CallGuarded([&] { FGroup->OnKeyPress(FGroup, event->text().at(0)); });
  TUiRadioButton::keyPressEvent(event);
}

void TUiGroupButton::mouseReleaseEvent(QMouseEvent* event) {
  // A release that comes while the last one is still being handled (a handler that pumps
  // events) is dropped.
  if (FInRelease) return;
  FInRelease = true;
  TUiRadioButton::mouseReleaseEvent(event);
  FInRelease = false;
}

// ---- Radio group ----

TUiCustomRadioGroup::TUiCustomRadioGroup(QWidget* parent) : TUiCustomGroupBox(parent) {
  FItemFont.Font = font();
  FItemFont.Color = clWindowText;
}

TUiCustomRadioGroup::~TUiCustomRadioGroup() {
  FUpdating = true;
  SetButtonCount(0);
}

void TUiCustomRadioGroup::SetItems(const QStringList& items) {
  if (items == FItems && !FReading) return;
  FItems = items;
  FReading = false;
  UpdateItemButtons();
}

void TUiCustomRadioGroup::SetItemIndex(int index) {
  if (FReading) {
    FItemIndex = index;
    return;
  }
  index = std::clamp(index, -1, int(FItems.size()) - 1);
  if (index == FItemIndex) return;
  if (TUiGroupButton* old = GetButton(FItemIndex)) {
    const bool updating = FUpdating;
    FUpdating = true;
    old->SetChecked(false);
    FUpdating = updating;
  }
  FItemIndex = index;
  // Checking it clicks it: the group's click follows.
  if (TUiGroupButton* button = GetButton(index)) button->SetChecked(true);
}

QString TUiCustomRadioGroup::ItemText() const {
  if (FItemIndex < 0 || FItemIndex >= FItems.size()) return {};
  return FItems.at(FItemIndex);
}

void TUiCustomRadioGroup::SetColumns(int columns) { Look(FColumns, std::clamp(columns, 1, 16)); }

TUiGroupButton* TUiCustomRadioGroup::GetButton(int index) const {
  if (index < 0 || index >= int(FButtons.size())) return nullptr;
  return FButtons[std::size_t(index)];
}

void TUiCustomRadioGroup::SetButtonCount(int n) {
  while (int(FButtons.size()) < n) {
    auto* button = new TUiGroupButton(this);
    button->setObjectName(QStringLiteral("qt_radiogroup_item%1").arg(FButtons.size() - 1));
  }
  while (int(FButtons.size()) > n) delete FButtons.back();
}

void TUiCustomRadioGroup::SetSpaceEvenly(bool even) { Look(FSpaceEvenly, even); }
void TUiCustomRadioGroup::SetStartXPos(int x) { Look(FStartXPos, x); }
void TUiCustomRadioGroup::SetStartYPos(int y) { Look(FStartYPos, y); }
void TUiCustomRadioGroup::SetVerticalSpacing(int spacing) { Look(FVerticalSpacing, spacing); }
void TUiCustomRadioGroup::SetItemHeight(int height) { Look(FItemHeight, height); }
void TUiCustomRadioGroup::SetItemFrameColor(TColor color) { Look(FItemFrameColor, color); }
void TUiCustomRadioGroup::SetItemHotTrack(bool hotTrack) { Look(FItemHotTrack, hotTrack); }
void TUiCustomRadioGroup::SetItemHighlightColor(TColor color) { Look(FItemHighlightColor, color); }
void TUiCustomRadioGroup::SetItemHotTrackColor(TColor color) { Look(FItemHotTrackColor, color); }
void TUiCustomRadioGroup::SetItemHotTrackColorType(THotTrackColorType type) {
  Look(FItemHotTrackColorType, type);
}
void TUiCustomRadioGroup::SetNumStates(int states) { Look(FNumStates, std::max(states, 1)); }
void TUiCustomRadioGroup::SetUseCustomGlyphs(bool use) { Look(FUseCustomGlyphs, use); }
void TUiCustomRadioGroup::SetLightTextStyle(bool light) { Look(FLightTextStyle, light); }
void TUiCustomRadioGroup::SetTextStyle(TTextStyle style) { Look(FTextStyle, style); }
void TUiCustomRadioGroup::SetTextShadowDepth(int depth) { Look(FTextShadowDepth, depth); }
void TUiCustomRadioGroup::SetTextShadowColor(TColor color) { Look(FTextShadowColor, color); }
void TUiCustomRadioGroup::SetTextHighlightColor(TColor color) { Look(FTextHighlightColor, color); }
void TUiCustomRadioGroup::SetTransparentColor(TColor color) { Look(FTransparentColor, color); }
void TUiCustomRadioGroup::SetWinMaskColor(TColor color) { Look(FWinMaskColor, color); }
void TUiCustomRadioGroup::SetTabOnEnter(bool tabOnEnter) { Look(FTabOnEnter, tabOnEnter); }

void TUiCustomRadioGroup::SetCustomGlyphs(const QImage& strip) {
  FCustomGlyphs = strip;
  FUseCustomGlyphs = !strip.isNull();
  ArrangeItems();
}

TUiFont TUiCustomRadioGroup::ItemFont() const {
  if (FItemFontOwn) return FItemFont;
  return {font(), FItemFont.Color};
}

void TUiCustomRadioGroup::SetItemFont(const TUiFont& font) {
  if (FItemFontOwn && font == FItemFont) return;
  FItemFont = font;
  FItemFontOwn = true;
  ArrangeItems();
}

void TUiCustomRadioGroup::SetGroupStyle(TUiGroupBoxStyle style) {
  TUiCustomGroupBox::SetGroupStyle(style);
  ArrangeItems();
}

void TUiCustomRadioGroup::SetBorderOuter(TFrameStyleEx style) {
  TUiCustomGroupBox::SetBorderOuter(style);
  ArrangeItems();
}

void TUiCustomRadioGroup::SetBorderInner(TFrameStyleEx style) {
  TUiCustomGroupBox::SetBorderInner(style);
  ArrangeItems();
}

void TUiCustomRadioGroup::FrameControllerChanged(TUiFrameController* controller, int kind) {
  TUiCustomGroupBox::FrameControllerChanged(controller, kind);
  if (!controller || !controller->FrameVisible()) return;
  SetItemFrameColor(controller->FrameColor());
  for (TUiGroupButton* button : FButtons) button->SetDisabledColor(controller->DisabledColor());
}

int TUiCustomRadioGroup::GlyphWidth() const {
  return FUseCustomGlyphs && !FCustomGlyphs.isNull() ? FCustomGlyphs.width() / FNumStates : 13;
}

TUiRadioArrangement TUiCustomRadioGroup::Arrangement() const {
  TUiRadioArrangement a;
  a.captions = FItems;
  a.columns = FColumns;
  a.spaceEvenly = FSpaceEvenly;
  a.width = width();
  a.clientWidth = width();
  a.startXPos = FStartXPos;
  a.startYPos = FStartYPos;
  a.borderWidth = BorderWidth();
  a.verticalSpacing = FVerticalSpacing;
  a.itemHeight = FItemHeight;
  a.glyphWidth = GlyphWidth();
  a.groupStyle = GroupStyle();
  a.hasCaption = !Caption().isEmpty();
  a.borderOuter = BorderOuter();
  a.borderInner = BorderInner();
  a.fontLineHeight = FontLineHeight(font());
  a.rightToLeft = layoutDirection() == Qt::RightToLeft;
  return a;
}

void TUiCustomRadioGroup::ArrangeItems() {
  if (FButtons.empty() || FReading) return;
  const TUiFont itemFont = ItemFont();
  const std::vector<TRect> bounds =
      ArrangeRadioItems(Arrangement(), TUiFontTextMetrics(itemFont.Font));
  for (std::size_t i = 0; i < FButtons.size() && i < bounds.size(); ++i) {
    TUiGroupButton* button = FButtons[i];
    button->setGeometry(bounds[i].ToQRect());
    button->setFont(itemFont.Font);
    button->SetFontColor(itemFont.Color);
    button->setLayoutDirection(layoutDirection());
    button->SetTextHighlightColor(FTextHighlightColor);
    button->SetTextShadowColor(FTextShadowColor);
    button->SetTextShadowDepth(FTextShadowDepth);
    button->SetLightTextStyle(FLightTextStyle);
    button->SetTextStyle(FTextStyle);
    button->SetTransparent(Transparent());
    button->SetWinMaskColor(FWinMaskColor);
    button->SetTransparentColor(FTransparentColor);
    button->SetNumStates(FNumStates);
    button->SetCustomGlyphs(FCustomGlyphs);
    button->SetUseCustomGlyphs(FUseCustomGlyphs);
    button->SetFrameColor(FItemFrameColor);
    button->SetHotTrack(FItemHotTrack);
    button->SetHighlightColor(FItemHighlightColor);
    button->SetHotTrackColor(FItemHotTrackColor);
    button->SetHotTrackColorType(FItemHotTrackColorType);
    button->SetTabOnEnter(FTabOnEnter);
    button->show();
  }
  updateGeometry();
  update();
}

void TUiCustomRadioGroup::UpdateItemButtons() {
  if (FItemIndex >= FItems.size()) FItemIndex = int(FItems.size()) - 1;
  const bool updating = FUpdating;
  FUpdating = true;
  SetButtonCount(int(FItems.size()));
  for (int i = 0; i < FItems.size(); ++i) FButtons[std::size_t(i)]->SetCaption(FItems.at(i));
  // The buttons follow the group in the tab order, wherever the group stands in it. (Qt only
  // orders widgets that take the focus, so the group takes it for the moment.)
  const Qt::FocusPolicy policy = focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  QWidget* previous = this;
  for (TUiGroupButton* button : FButtons) {
    QWidget::setTabOrder(previous, button);
    previous = button;
  }
  setFocusPolicy(policy);
  CheckButtons();
  FUpdating = updating;
  ArrangeItems();
}

void TUiCustomRadioGroup::CheckButtons() {
  // Called with the updating flag set: the checks click nothing.
  if (TUiGroupButton* current = GetButton(FItemIndex)) {
    current->SetChecked(true);  // unchecks the others
  } else {
    for (TUiGroupButton* button : FButtons) button->SetChecked(false);
  }
}

void TUiCustomRadioGroup::Loaded() {
  if (!FReading) return;
  FReading = false;
  UpdateItemButtons();
}

bool TUiCustomRadioGroup::CanChange(int index) {
  bool allow = true;
  if (OnChanging) OnChanging(this, index, allow);
  return allow;
}

void TUiCustomRadioGroup::ButtonClicked(TUiGroupButton* button) {
  if (FUpdating) return;
  const auto it = std::find(FButtons.begin(), FButtons.end(), button);
  if (it == FButtons.end()) return;
  const int index = int(it - FButtons.begin());
  if (CanChange(index)) {
    FItemIndex = index;
    if (OnClick) OnClick(this);
    return;
  }
  // Refused: the check and the focus go back to the chosen button.
  FUpdating = true;
  CheckButtons();
  if (TUiGroupButton* current = GetButton(FItemIndex)) current->setFocus(Qt::OtherFocusReason);
  FUpdating = false;
}

void TUiCustomRadioGroup::CaptionChanged() {
  TUiCustomGroupBox::CaptionChanged();
  ArrangeItems();
}

bool TUiCustomRadioGroup::event(QEvent* event) {
  if (event->type() == QEvent::Show) Loaded();
  return TUiCustomGroupBox::event(event);
}

void TUiCustomRadioGroup::resizeEvent(QResizeEvent* event) {
  TUiCustomGroupBox::resizeEvent(event);
  ArrangeItems();
}

void TUiCustomRadioGroup::changeEvent(QEvent* event) {
  TUiCustomGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
    ArrangeItems();
}

QSize TUiCustomRadioGroup::sizeHint() const {
  TUiRadioArrangement a = Arrangement();
  a.spaceEvenly = false;
  a.rightToLeft = false;
  const std::vector<TRect> bounds = ArrangeRadioItems(a, TUiFontTextMetrics(ItemFont().Font));
  int right = 0;
  int bottom = RadioItemsTop(a);
  for (const TRect& r : bounds) {
    right = std::max(right, r.Right);
    bottom = std::max(bottom, r.Bottom);
  }
  // The same margin on the right as on the left (the last column gave 4 of it), and the
  // spacing, the border and the frame under the last row.
  int w = right + FStartXPos + 4;
  if (!Caption().isEmpty()) w = std::max(w, BoxLayout().caption.Width() + 2 * 8);
  const int h = bottom + FVerticalSpacing + BorderWidth() + 2;
  return {w, h};
}

QSize TUiCustomRadioGroup::minimumSizeHint() const { return sizeHint(); }
