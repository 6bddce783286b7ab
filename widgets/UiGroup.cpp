// The navigation group and its items.
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "widgets/UiGroupBar.h"
#include "widgets/UiSpinEdit.h"

// ---- TUiGroupItem ----

TUiGroup* TUiGroupItem::Group() const { return FCollection ? FCollection->Group() : nullptr; }

void TUiGroupItem::Changed(bool full) {
  if (FCollection) FCollection->Update(this, full);
}

void TUiGroupItem::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  FCaptionChanged = true;
  Changed(true);
}

void TUiGroupItem::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Changed(true);
}

void TUiGroupItem::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  Changed(true);
}

void TUiGroupItem::SetImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  Changed(true);
}

void TUiGroupItem::SetDisabledIndex(int index) {
  if (index == FDisabledIndex) return;
  FDisabledIndex = index;
  Changed(true);
}

void TUiGroupItem::SetIndentLevel(quint8 level) {
  if (level == FIndentLevel) return;
  FIndentLevel = level;
  Changed(true);
}

void TUiGroupItem::SetFontColor(TColor color) {
  if (color == FFontColor) return;
  FFontColor = color;
  Changed(true);
}

void TUiGroupItem::SetFontStyle(bool bold, bool italic, bool underline, bool strikeOut) {
  if (bold == FBold && italic == FItalic && underline == FUnderline && strikeOut == FStrikeOut)
    return;
  FBold = bold;
  FItalic = italic;
  FUnderline = underline;
  FStrikeOut = strikeOut;
  Changed(true);
}

QFont TUiGroupItem::StyledFont(const QFont& font) const {
  QFont f = font;
  if (FBold) f.setBold(true);
  if (FItalic) f.setItalic(true);
  if (FUnderline) f.setUnderline(true);
  if (FStrikeOut) f.setStrikeOut(true);
  return f;
}

void TUiGroupItem::SetSelected(bool selected) {
  FSelected = selected;
  TUiGroup* group = Group();
  // Only a group on a bar in a window deselects the others.
  if (selected && group && group->GroupBar() && group->GroupBar()->parentWidget())
    group->GroupBar()->ItemSelected(this);
  Changed(false);
}

int TUiGroupItem::Index() const {
  if (!FCollection) return -1;
  for (int i = 0; i < FCollection->Count(); ++i)
    if (FCollection->GetItem(i) == this) return i;
  return -1;
}

QString TUiGroupItem::DisplayName() const {
  return FCaption.isEmpty() ? QStringLiteral("TUiGroupItem") : FCaption;
}

void TUiGroupItem::Click() {
  if (OnClick) OnClick(this);
}

// ---- TUiGroupItems ----

TUiGroupItems::~TUiGroupItems() {
  // Freed with the group: nobody is told.
  for (auto& item : FItems) item->FCollection = nullptr;
}

TUiGroupItem* TUiGroupItems::GetItem(int index) const {
  if (index < 0 || index >= int(FItems.size())) return nullptr;
  return FItems[std::size_t(index)].get();
}

TUiGroupItem* TUiGroupItems::Add() {
  FItems.push_back(std::make_unique<TUiGroupItem>(this));
  Update(FItems.back().get(), true);
  return FItems.back().get();
}

void TUiGroupItems::Delete(int index) {
  if (index < 0 || index >= int(FItems.size())) return;
  std::unique_ptr<TUiGroupItem> item = std::move(FItems[std::size_t(index)]);
  FItems.erase(FItems.begin() + index);
  if (FGroup) FGroup->ItemDeleted(index);
  item.reset();
  Update(nullptr, true);
}

void TUiGroupItems::Clear() {
  while (!FItems.empty()) Delete(int(FItems.size()) - 1);
}

void TUiGroupItems::Update(TUiGroupItem*, bool full) {
  if (FGroup) FGroup->ItemsUpdated(full);
}

// ---- TUiGroup ----

namespace {

TUiGroupBar* BarOfParent(QWidget* parent) {
  if (auto* bar = qobject_cast<TUiGroupBar*>(parent)) return bar;
  if (parent && parent->parentWidget())
    if (auto* bar = qobject_cast<TUiGroupBar*>(parent->parentWidget());
        bar && bar->Viewport() == parent)
      return bar;
  return nullptr;
}

QWidget* CheckedParent(QWidget* parent) {
  if (parent && !BarOfParent(parent))
    throw EUiGroupBarError("TUiGroup components can only be placed in a TUiGroupBar component");
  return nullptr;
}

QColor Q(TColor c) { return ToQColor(c); }

// One-pixel frame ring and the fill inside it.
void FrameAndFill(QPainter& painter, const TRect& r, TColor frame, TColor fill) {
  const TRect inside = PaintSides(painter, r, frame, frame, sdAll);
  if (fill != clNone && !inside.IsEmpty()) painter.fillRect(inside.ToQRect(), Q(fill));
}

}  // namespace

TUiGroup::TUiGroup(QWidget* parent) : QWidget(CheckedParent(parent)) {
  setMouseTracking(true);
  FCaptionFont.Font = font();
  FCaptionFont.Font.setBold(true);
  FCaptionFont.Color = clHighlight;
  FItemStaticFont = {font(), clWindowText};
  FScrollUp = new TUiRapidFireButton(this);
  FScrollUp->setObjectName(QStringLiteral("qt_group_scrollup"));
  FScrollUp->SetScrollStyle(scsUp);
  FScrollUp->hide();
  FScrollUp->OnClick = [this](QObject*) { ScrollBy(-1); };
  FScrollDown = new TUiRapidFireButton(this);
  FScrollDown->setObjectName(QStringLiteral("qt_group_scrolldown"));
  FScrollDown->SetScrollStyle(scsDown);
  FScrollDown->hide();
  FScrollDown->OnClick = [this](QObject*) { ScrollBy(1); };
  resize(150, 50);
  UpdateChildArea();
  if (TUiGroupBar* bar = BarOfParent(parent)) bar->AttachGroup(this);
}

TUiGroup::~TUiGroup() {
  if (FGroupController) FGroupController->DetachGroup(this);
  if (FGroupBar) FGroupBar->DetachGroup(this, true);
}

void TUiGroup::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

QStringList TUiGroup::ItemList() const {
  QStringList list;
  for (int i = 0; i < FItems.Count(); ++i) {
    const TUiGroupItem* item = FItems.GetItem(i);
    QString entry = item->Caption();
    if (item->Tag() != 0) entry += QStringLiteral("|tag=%1").arg(item->Tag());
    if (!item->Hint().isEmpty()) entry += QStringLiteral("|hint=") + item->Hint();
    if (!item->Visible()) entry += QStringLiteral("|hidden");
    if (!item->Enabled()) entry += QStringLiteral("|disabled");
    list << entry;
  }
  return list;
}

void TUiGroup::SetItemList(const QStringList& list) {
  // One re-stack for the whole list.
  QPointer<TUiGroupBar> bar = FGroupBar;
  FGroupBar = nullptr;
  FItems.Clear();
  for (const QString& entry : list) {
    const QStringList fields = entry.split(QLatin1Char('|'));
    TUiGroupItem* item = FItems.Add();
    item->SetCaption(fields.value(0));
    item->FCaptionChanged = false;
    for (int f = 1; f < fields.size(); ++f) {
      const QString& field = fields.at(f);
      if (field.startsWith(QLatin1String("tag=")))
        item->SetTag(field.mid(4).toInt());
      else if (field.startsWith(QLatin1String("hint=")))
        item->SetHint(field.mid(5));
      else if (field == QLatin1String("hidden"))
        item->SetVisible(false);
      else if (field == QLatin1String("disabled"))
        item->SetEnabled(false);
    }
  }
  FGroupBar = bar;
  RequestRestack();
}

// ---- Properties ----

void TUiGroup::SetOpened(bool opened) {
  if (!FGroupBar) {
    FOpened = opened;
    RequestRestack();
    return;
  }
  switch (FBarStyle) {
    case gbsTaskList:
      FOpened = true;
      return;
    case gbsOutlook: {
      if (!opened) return;
      FOpened = true;
      if (OnOpen) OnOpen(this);
      for (int i = 0; i < FGroupBar->GroupCount(); ++i)
        if (TUiGroup* other = FGroupBar->GetGroup(i); other != this) other->FOpened = false;
      // Which OnClose handlers fire here is the bar's: every group's that has one, with the
      // opening group as the sender.
      for (int i = 0; i < FGroupBar->GroupCount(); ++i)
        if (TUiGroup* other = FGroupBar->GetGroup(i); other && other->OnClose) other->OnClose(this);
      for (int i = 0; i < FGroupBar->GroupCount(); ++i) FGroupBar->GetGroup(i)->UpdateScrollButtons();
      RequestRestack();
      return;
    }
    case gbsCategoryView:
      if (!FCanClose || opened == FOpened) return;
      FOpened = opened;
      if (opened && OnOpen) OnOpen(this);
      if (!opened && OnClose) OnClose(this);
      RequestRestack();
      if (opened)
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->update();
      return;
  }
}

void TUiGroup::SetOpenedHeight(int height) {
  if (height == FOpenedHeight) return;
  FOpenedHeight = height;
  if (FItems.Count() == 0) RequestRestack();
}

void TUiGroup::SetCanClose(bool canClose) {
  if (canClose == FCanClose) return;
  if (!canClose) SetOpened(true);
  FCanClose = canClose;
  update();
}

void TUiGroup::SetCaptionHeight(int height) {
  height = std::max(height, 16);
  if (height == FCaptionHeight) return;
  FCaptionHeight = height;
  UpdateChildArea();
  RequestRestack();
}

void TUiGroup::SetCaptionFont(const TUiFont& font) {
  FCaptionFontChanged = true;
  if (font == FCaptionFont) return;
  FCaptionFont = font;
  update();
}

void TUiGroup::SetCaptionColor(TColor color) {
  FCaptionColorDefault = false;
  if (color == FCaptionColor) return;
  FCaptionColor = color;
  update();
}

void TUiGroup::SetCaptionHotColor(TColor color) {
  if (color == FCaptionHotColor) return;
  FCaptionHotColor = color;
  update();
}

void TUiGroup::SetCaptionImageIndex(int index) {
  if (index == FCaptionImageIndex) return;
  FCaptionImageIndex = index;
  update();
}

TColor TUiGroup::Color() const {
  if (FParentColor && FGroupBar) return FGroupBar->Color();
  return FColor;
}

void TUiGroup::SetColor(TColor color) {
  FColorDefault = false;
  if (color == FColor && !FParentColor) return;
  FColor = color;
  FParentColor = false;
  update();
}

void TUiGroup::SetParentColor(bool parentColor) {
  if (parentColor == FParentColor) return;
  FParentColor = parentColor;
  update();
}

void TUiGroup::SetFont(const TUiFont& font) {
  FFontChanged = true;
  FFontColor = font.Color;
  setFont(font.Font);
  // setFont sends its change event only when the font differs.
  FontChanged();
}

void TUiGroup::SetParentFont(bool parentFont) {
  if (parentFont == ParentFont()) return;
  if (parentFont) {
    setFont(QFont());
    setAttribute(Qt::WA_SetFont, false);
  } else {
    setFont(font());
  }
}

void TUiGroup::SetItemStaticFont(const TUiFont& font) {
  FItemStaticFontChanged = true;
  if (font == FItemStaticFont) return;
  FItemStaticFont = font;
  RequestRestack();
}

void TUiGroup::SetItemHeight(int height) {
  if (height == FItemHeight) return;
  FItemHeight = height;
  RequestRestack();
}

void TUiGroup::SetItemIndent(int indent) {
  indent = std::clamp(indent, 0, 255);
  if (indent == FItemIndent) return;
  FItemIndent = indent;
  RequestRestack();
}

void TUiGroup::SetItemStyle(TUiItemStyle style) {
  if (style == FItemStyle) return;
  FItemStyle = style;
  RequestRestack();
}

void TUiGroup::SetItemHotColor(TColor color) {
  if (color == FItemHotColor) return;
  FItemHotColor = color;
  update();
}

void TUiGroup::SetSelectionColor(TColor color) {
  if (color == FSelectionColor) return;
  FSelectionColor = color;
  update();
}

void TUiGroup::SetShowItemSelection(bool show) {
  if (show == FShowItemSelection) return;
  FShowItemSelection = show;
  update();
}

void TUiGroup::SetItemSelectionStyle(TUiItemSelectionStyle style) {
  if (style == FItemSelectionStyle) return;
  FItemSelectionStyle = style;
  update();
}

void TUiGroup::SetDividerVisible(bool visible) {
  if (visible == FDividerVisible) return;
  FDividerVisible = visible;
  update();
}

void TUiGroup::SetDividerColor(TColor color) {
  if (color == FDividerColor) return;
  FDividerColor = color;
  update();
}

void TUiGroup::SetBorderColor(TColor color) {
  if (color == FBorderColor) return;
  FBorderColor = color;
  update();
}

void TUiGroup::SetSpecial(bool special) {
  if (special == FSpecial) return;
  FSpecial = special;
  update();
}

void TUiGroup::SetUseGradients(bool use) {
  if (use == FUseGradients) return;
  FUseGradients = use;
  update();
}

TUiImageList* TUiGroup::SmallImages() const { return FSmallImages; }
TUiImageList* TUiGroup::LargeImages() const { return FLargeImages; }

void TUiGroup::SetSmallImages(TUiImageList* images) {
  if (images == FSmallImages) return;
  if (FSmallImages) disconnect(FSmallImages, nullptr, this, nullptr);
  FSmallImages = images;
  if (images) connect(images, &TUiImageList::Changed, this, [this] { update(); });
  RequestRestack();
}

void TUiGroup::SetLargeImages(TUiImageList* images) {
  if (images == FLargeImages) return;
  if (FLargeImages) disconnect(FLargeImages, nullptr, this, nullptr);
  FLargeImages = images;
  if (images) connect(images, &TUiImageList::Changed, this, [this] { update(); });
  RequestRestack();
}

TUiImageList* TUiGroup::ImagesFor(TUiItemStyle style) const {
  TUiImageList* own = style == isSmall ? FSmallImages.data() : FLargeImages.data();
  if (own || !FGroupBar) return own;
  return style == isSmall ? FGroupBar->SmallImages() : FGroupBar->LargeImages();
}

void TUiGroup::SetGroupController(TUiGroupController* controller) {
  if (controller == FGroupController) return;
  if (FGroupController) FGroupController->DetachGroup(this);
  FGroupController = controller;
  if (controller) controller->AttachGroup(this);
}

int TUiGroup::GroupIndex() const { return FGroupBar ? FGroupBar->IndexOf(this) : -1; }

void TUiGroup::SetGroupIndex(int index) {
  if (FGroupBar) FGroupBar->MoveGroup(this, index);
}

TUiGroupItem* TUiGroup::SelectedItem() const { return FItems.GetItem(FSelectedIndex); }

// ---- Style ----

void TUiGroup::SetBarStyle(TUiGroupBarStyle style, bool loading) {
  const TUiGroupBarStyle previous = FBarStyle;
  FBarStyle = style;
  const bool themed = FGroupBar && FGroupBar->ThemeAware() && ThemesOn();
  switch (style) {
    case gbsCategoryView:
      if (FCaptionColorDefault) FCaptionColor = clHighlightText;
      if (FColorDefault) {
        FColor = themed ? clWindow : clBtnFace;
        FParentColor = false;
      }
      if (!FCaptionFontChanged) {
        FCaptionFont.Font.setBold(true);
        FCaptionFont.Color = clHighlight;
      }
      FDividerColor = clHighlight;
      if (previous != gbsCategoryView) FDividerVisible = false;
      if (previous == gbsTaskList) FCanClose = true;
      break;
    case gbsTaskList:
      if (FCaptionColorDefault) FCaptionColor = clWindow;
      if (FColorDefault) FParentColor = true;
      if (!FCaptionFontChanged) {
        FCaptionFont.Font.setBold(true);
        FCaptionFont.Color = clWindowText;
      }
      FDividerVisible = true;
      FDividerColor = clHighlight;
      FCanClose = false;
      FOpened = true;
      break;
    case gbsOutlook:
      if (FCaptionColorDefault) FCaptionColor = clBtnFace;
      if (FColorDefault) {
        FColor = clBtnShadow;
        FParentColor = false;
      }
      if (!FCaptionFontChanged) {
        FCaptionFont.Font.setBold(false);
        FCaptionFont.Color = clWindowText;
      }
      FCanClose = true;
      break;
  }
  (void)loading;
  if (!FFontChanged) FFontColor = clWindowText;
  if (previous == gbsOutlook && style != gbsOutlook) {
    FOpened = true;
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const bool onlyButtons = std::all_of(children.begin(), children.end(), [this](QWidget* w) {
      return w == FScrollUp || w == FScrollDown;
    });
    if (FItems.Count() == 0 && onlyButtons) FOpenedHeight = 50;
  }
  UpdateChildArea();
  UpdateScrollButtons();
  MarkDirty();
  update();
}

void TUiGroup::UpdateChildArea() {
  if (FBarStyle == gbsCategoryView)
    setContentsMargins(1, FCaptionHeight, 1, 1);
  else
    setContentsMargins(0, FCaptionHeight, 0, 0);
}

// ---- Layout ----

TUiGroupLayoutInput TUiGroup::LayoutInput(int width) const {
  TUiGroupLayoutInput in;
  for (int i = 0; i < FItems.Count(); ++i) {
    const TUiGroupItem* item = FItems.GetItem(i);
    in.items.push_back({item->Caption(), item->Visible(), bool(item->OnClick), item->IndentLevel(),
                        item->ImageIndex()});
  }
  in.topIndex = FTopIndex;
  in.width = width;
  in.captionHeight = FCaptionHeight;
  in.itemHeight = FItemHeight;
  in.itemIndent = FItemIndent;
  in.itemStyle = FItemStyle;
  if (TUiImageList* images = ImagesFor(FItemStyle)) {
    in.hasImages = true;
    in.imageWidth = images->Width();
    in.imageHeight = images->Height();
  }
  in.rightToLeft = layoutDirection() == Qt::RightToLeft;
  return in;
}

const TUiGroupLayout& TUiGroup::Layout() const {
  if (!FLayout)
    FLayout = std::make_unique<TUiGroupLayout>(GroupItemsLayout(
        LayoutInput(width()), TUiFontTextMetrics(font()), TUiFontTextMetrics(FItemStaticFont.Font)));
  return *FLayout;
}

int TUiGroup::MeasuredHeight(int width) const {
  if (width == this->width()) return Layout().height;
  return GroupItemsLayout(LayoutInput(width), TUiFontTextMetrics(font()),
                          TUiFontTextMetrics(FItemStaticFont.Font))
      .height;
}

int TUiGroup::ItemAt(const QPoint& point, bool needsHandler) const {
  if (!FOpened) return -1;
  for (const TUiGroupItemLayout& row : Layout().rows) {
    const TUiGroupItem* item = FItems.GetItem(row.item);
    if (!item || !item->Visible() || !item->Enabled()) continue;
    if (needsHandler && !item->OnClick) continue;
    if (row.captionRect.Contains(point.x(), point.y()) || row.imageHit.Contains(point.x(), point.y()))
      return row.item;
  }
  return -1;
}

QSize TUiGroup::sizeHint() const { return {width(), FOpened ? Layout().height : FCaptionHeight}; }

void TUiGroup::RequestRestack() {
  MarkDirty();
  if (FGroupBar) FGroupBar->Realign(this);
  UpdateScrollButtons();
  update();
}

void TUiGroup::ItemsUpdated(bool full) {
  MarkDirty();
  if (full) {
    if (FGroupBar) FGroupBar->Realign(this);
    UpdateScrollButtons();
  }
  update();
}

void TUiGroup::ItemDeleted(int index) {
  if (index == FSelectedIndex)
    FSelectedIndex = -1;
  else if (index < FSelectedIndex)
    --FSelectedIndex;
  FPopupItem = nullptr;
}

void TUiGroup::ItemSelectedMessage(TUiGroupItem* sender) {
  for (int i = 0; i < FItems.Count(); ++i) {
    TUiGroupItem* item = FItems.GetItem(i);
    if (item != sender && item->Selected() && sender->Selected()) item->SetSelected(false);
  }
  if (sender->Group() == this) FSelectedIndex = sender->Index();
}

// ---- Outlook scrolling ----

void TUiGroup::UpdateScrollButtons() {
  if (!FScrollUp || !FScrollDown) return;
  if (FBarStyle != gbsOutlook) {
    FScrollUp->hide();
    FScrollDown->hide();
    return;
  }
  const int x = width() - 21;
  FScrollUp->setGeometry(x, FCaptionHeight + 4, 17, 17);
  FScrollDown->setGeometry(x, FOpened ? height() - 21 : FCaptionHeight + 4, 17, 17);
  FScrollUp->setVisible(FOpened && FTopIndex > 0);
  FScrollDown->setVisible(FOpened && FItems.Count() > 0 && height() < Layout().height);
}

void TUiGroup::ScrollBy(int step) {
  const int top = std::clamp(FTopIndex + step, 0, std::max(FItems.Count() - 1, 0));
  if (top == FTopIndex) return;
  FTopIndex = top;
  MarkDirty();
  UpdateScrollButtons();
  update();
}

// ---- Painting ----

bool TUiGroup::GradientsApply() const {
  return FGroupBar && FGroupBar->UseGradients() && FUseGradients && HasTrueColorDisplay();
}

TColor TUiGroup::BarBackground() const {
  if (!FGroupBar) return ColorFromQColor(palette().color(QPalette::Window));
  return FGroupBar->BackgroundAt(pos());
}

TColor TUiGroup::TitleColor() const {
  const TColor font = FSpecial ? FCaptionColor : FCaptionFont.Color;
  const TColor background = FSpecial ? FCaptionFont.Color : FCaptionColor;
  if (FCaptionState == 1)
    return ColorsNearlyEqual(FCaptionHotColor, background) ? MixColors(font, background, 128)
                                                           : FCaptionHotColor;
  if (FCaptionState == 2) {
    const TColor pressed = MixColors(clBtnShadow, FCaptionHotColor, 128);
    return ColorsNearlyEqual(pressed, background) ? MixColors(font, background, 96) : pressed;
  }
  return font;
}

void TUiGroup::PaintCloseButton(QPainter& painter, TColor title) {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int x = rtl ? 4 : width() - 20;
  const int y = (FCaptionHeight - 15) / 2;
  // A disc of the caption colour in a ring of the bar's colour, smoothed into what lies around.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Q(BarBackground()), 1.0));
  painter.setBrush(Q(FSpecial ? FCaptionFont.Color : FCaptionColor));
  painter.drawEllipse(QRectF(x + 0.5, y + 0.5, 14, 14));
  painter.restore();
  // Two chevrons two pixels thick, pointing up while opened and down while closed.
  const QColor c = Q(title);
  const int cx = x + 7;
  for (int chevron = 0; chevron < 2; ++chevron)
    for (int k = 0; k < 3; ++k)
      for (int t = 0; t < 2; ++t) {
        const int row = chevron * 4 + k + t;  // 0 .. 7 from the apex
        const int py = FOpened ? y + 3 + row : y + 11 - row;
        painter.fillRect(QRect(cx - k, py, 1, 1), c);
        painter.fillRect(QRect(cx + k, py, 1, 1), c);
      }
}

void TUiGroup::PaintCaptionCategory(QPainter& painter) {
  const int w = width();
  const int h = FCaptionHeight;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The two top corners (three pixels each) stay the bar's: they are not painted.
  painter.save();
  QRegion clip(0, 0, w, h);
  for (const QRect& r : {QRect(0, 0, 2, 1), QRect(0, 1, 1, 1), QRect(w - 2, 0, 2, 1), QRect(w - 1, 1, 1, 1)})
    clip -= r;
  painter.setClipRegion(clip);
  if (GradientsApply() && !FSpecial) {
    const int half = w / 2;
    const TRect solid = rtl ? TRect{half, 0, w, h} : TRect{0, 0, half, h};
    painter.fillRect(solid.ToQRect(), Q(FCaptionColor));
    QImage shade = GradientImage(w - half, h, 5, 1, Color(), FCaptionColor);
    if (rtl) shade = shade.mirrored(true, false);
    painter.drawImage(rtl ? 0 : half, 0, shade);
  } else {
    painter.fillRect(QRect(0, 0, w, h), Q(FSpecial ? FCaptionFont.Color : FCaptionColor));
  }
  int textLeft = 8;
  TUiImageList* images = ImagesFor(isSmall);
  if (images && FCaptionImageIndex >= 0) {
    const int ix = rtl ? w - 8 - images->Width() : 8;
    images->Draw(painter, ix, (h - images->Height()) / 2, FCaptionImageIndex, isEnabled());
    textLeft = images->Width() + 12;
  }
  const TColor title = TitleColor();
  painter.setFont(FCaptionFont.Font);
  painter.setPen(Q(title));
  const QRect textRect = rtl ? QRect(24, 0, std::max(w - 24 - textLeft, 0), h)
                             : QRect(textLeft, 0, std::max(w - 24 - textLeft, 0), h);
  painter.drawText(textRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
                   StripAccelChars(FCaption));
  if (FCanClose) PaintCloseButton(painter, title);
  if (FDividerVisible && FOpened) {
    if (GradientsApply()) {
      QImage shade = GradientImage(w, 1, 5, 1, Color(), FDividerColor);
      if (rtl) shade = shade.mirrored(true, false);
      painter.drawImage(0, h - 1, shade);
    } else {
      painter.fillRect(QRect(0, h - 1, w, 1), Q(FDividerColor));
    }
  }
  painter.restore();
}

void TUiGroup::PaintCaptionThemed(QPainter& painter) {
  const int w = width();
  const int h = FCaptionHeight;
  QStyleOptionButton header;
  header.initFrom(this);
  header.rect = QRect(0, 0, w, h);
  header.state |= QStyle::State_Raised;
  if (FCaptionState == 1) header.state |= QStyle::State_MouseOver;
  if (FCaptionState == 2) header.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_PanelButtonTool, &header, &painter, this);
  painter.setFont(FCaptionFont.Font);
  style()->drawItemText(&painter, QRect(8, 0, std::max(w - 32, 0), h),
                        Qt::AlignVCenter | Qt::AlignLeft, palette(), isEnabled(),
                        StripAccelChars(FCaption), QPalette::ButtonText);
  if (FCanClose) {
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(w - 16 - 2, (h - 16) / 2, 16, 16);
    style()->drawPrimitive(FOpened ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &arrow, &painter, this);
  }
}

void TUiGroup::PaintCaptionTaskList(QPainter& painter) {
  const int w = width();
  const int h = FCaptionHeight;
  painter.fillRect(QRect(0, 0, w, h), Q(Color()));
  int textLeft = 8;
  if (TUiImageList* images = ImagesFor(isSmall); images && FCaptionImageIndex >= 0) {
    images->Draw(painter, 8, (h - images->Height()) / 2, FCaptionImageIndex, isEnabled());
    textLeft = images->Width() + 12;
  }
  painter.setFont(FCaptionFont.Font);
  painter.setPen(Q(FCaptionFont.Color));
  painter.drawText(QRect(textLeft, 0, std::max(w - 24 - textLeft, 0), h),
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, StripAccelChars(FCaption));
  if (FDividerVisible) painter.fillRect(QRect(0, h - 1, w, 1), Q(FDividerColor));
}

void TUiGroup::PaintCaptionOutlook(QPainter& painter) {
  const int w = width();
  const int h = FCaptionHeight;
  const TFrameStyleEx frame = FCaptionState == 1 ? fsButtonUp : FCaptionState == 2 ? fsStatus : fsPopup;
  const TRect inside = PaintFrame(painter, TRect::OfSize(w, h), frame);
  painter.fillRect(inside.ToQRect(), Q(FCaptionColor));
  painter.setFont(FCaptionFont.Font);
  const QString text = StripAccelChars(FCaption);
  const QFontMetrics metrics(FCaptionFont.Font);
  int x = std::max((inside.Width() - metrics.horizontalAdvance(text)) / 2, 0) + inside.Left;
  const int y = inside.Top + (h - (TUiFontTextMetrics(FCaptionFont.Font).TextHeight() + 4)) / 2;
  if (TUiImageList* images = ImagesFor(isSmall); images && FCaptionImageIndex >= 0) {
    const int ix = std::max(x - images->Width() / 2 - 2, 0);
    images->Draw(painter, ix, inside.Top + (inside.Height() - images->Height()) / 2, FCaptionImageIndex,
                 isEnabled());
    x = ix + images->Width() + 4;
  }
  const TColor color = FCaptionState == 1   ? FCaptionHotColor
                       : FCaptionState == 2 ? MixColors(clBtnShadow, FCaptionHotColor, 128)
                                            : FCaptionFont.Color;
  painter.setPen(Q(color));
  painter.drawText(QRect(x, y, std::max(inside.Right - x, 0), metrics.height() + 4),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

TColor TUiGroup::ItemTextColor(const TUiGroupItem& item, QFont& font) const {
  const bool handler = bool(item.OnClick);
  font = handler ? this->font() : FItemStaticFont.Font;
  if (!item.Enabled())
    return ColorToRGB(Color()) == ColorToRGB(clBtnShadow) ? clBtnFace : clBtnShadow;
  font = item.StyledFont(font);
  if (item.HotState() != 0) {
    if (FItemStyle == isSmall) font.setUnderline(true);
    return item.HotState() == 1 ? FItemHotColor : MixColors(clBtnShadow, FItemHotColor, 128);
  }
  TColor color = FFontColor;
  if (!handler)
    color = FItemStaticFont.Color;
  else if (FBarStyle == gbsCategoryView && FGroupBar && FGroupBar->ThemeAware() && ThemesOn())
    color = ColorFromQColor(palette().color(QPalette::WindowText));
  if (item.FontColor() != clNone) color = item.FontColor();
  return color;
}

void TUiGroup::PaintItems(QPainter& painter) {
  const int w = width();
  const int h = height();
  const TRect area{0, FCaptionHeight, w, h};
  if (area.IsEmpty()) return;
  if (FBarStyle == gbsCategoryView && !(FGroupBar && FGroupBar->ThemeAware() && ThemesOn())) {
    const TRect inside =
        PaintSides(painter, area, FBorderColor, FBorderColor, sdLeft | sdRight | sdBottom);
    if (!inside.IsEmpty()) painter.fillRect(inside.ToQRect(), Q(Color()));
  } else {
    painter.fillRect(area.ToQRect(), Q(Color()));
  }
  const TUiGroupLayout& layout = Layout();
  TUiImageList* images = ImagesFor(FItemStyle);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  painter.save();
  painter.setClipRect(area.ToQRect());
  for (const TUiGroupItemLayout& row : layout.rows) {
    const TUiGroupItem* item = FItems.GetItem(row.item);
    if (!item) continue;
    QFont font;
    const TColor color = ItemTextColor(*item, font);
    const bool pressed = item->HotState() == 2;
    const TColor selectionFill = LightenBy(FSelectionColor, pressed ? 60 : 80);
    if (!row.separator) {
      const bool hasImage = !row.imageRect.IsEmpty();
      if (FShowItemSelection && item->Selected() &&
          (FItemSelectionStyle == issCaption || !images || !hasImage)) {
        const TRect r = row.textRect;
        FrameAndFill(painter, {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2}, FSelectionColor,
                     selectionFill);
      }
      painter.setFont(font);
      painter.setPen(Q(color));
      int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop;
      if (FItemStyle == isLarge)
        flags |= Qt::AlignHCenter;
      else
        flags |= rtl ? Qt::AlignRight : Qt::AlignLeft;
      painter.drawText(row.textRect.ToQRect(), flags, StripAccelChars(item->Caption()));
      if (hasImage && images) {
        const TRect ir = row.imageRect;
        if (FItemSelectionStyle == issImage && FShowItemSelection &&
            (item->Selected() || item->HotState() != 0))
          FrameAndFill(painter, {ir.Left - 2, ir.Top - 2, ir.Right + 2, ir.Bottom + 2},
                       FSelectionColor, selectionFill);
        if (!item->Enabled() && item->DisabledIndex() != -1)
          images->Draw(painter, ir.Left, ir.Top, item->DisabledIndex(), true);
        else
          images->Draw(painter, ir.Left, ir.Top, item->ImageIndex(), item->Enabled());
      }
    } else {
      const int y = row.y + FItemHeight / 2;
      const TRect line{8, y, w - 8, y + 1};
      if (line.IsEmpty()) continue;
      if (GradientsApply())
        PaintGradient(painter, line, 6, 1, FDividerColor, Color());
      else
        painter.fillRect(line.ToQRect(), Q(FDividerColor));
    }
  }
  painter.restore();
}

void TUiGroup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  switch (FBarStyle) {
    case gbsCategoryView:
      if (FGroupBar && FGroupBar->ThemeAware() && ThemesOn())
        PaintCaptionThemed(painter);
      else
        PaintCaptionCategory(painter);
      break;
    case gbsTaskList: PaintCaptionTaskList(painter); break;
    case gbsOutlook: PaintCaptionOutlook(painter); break;
  }
  if (FOpened) PaintItems(painter);
}

// ---- Mouse ----

void TUiGroup::Press(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool onCaption = p.y() >= 0 && p.y() < FCaptionHeight;
  if (event->button() == Qt::LeftButton) {
    // The item under the press is recorded as the selected index.
    const int under = ItemAt(p, false);
    if (under >= 0) FSelectedIndex = under;
  }
  if (!isEnabled()) return;
  if (event->button() == Qt::LeftButton && onCaption) {
    if (!FCanClose) return;
    if (FGroupBar) FGroupBar->setFocus(Qt::MouseFocusReason);
    FCaptionState = 2;
    FCaptionPressed = true;
    update();
    return;
  }
  if (FItems.Count() == 0) return;
  if (event->button() == Qt::LeftButton) {
    const int index = ItemAt(p, true);
    TUiGroupItem* item = FItems.GetItem(index);
    if (!item) return;
    item->FHotState = 2;
    item->FPressed = true;
    // Selected on the press, whatever the release does.
    item->SetSelected(true);
    update();
  } else if (event->button() == Qt::RightButton) {
    if (TUiGroupItem* item = FItems.GetItem(ItemAt(p, false))) item->FPressed = true;
  }
}

void TUiGroup::Move(const QPoint& p) {
  bool changed = false;
  const bool onCaption = p.y() >= 0 && p.y() < FCaptionHeight && p.x() >= 0 && p.x() < width();
  const int caption = onCaption && FCanClose ? (FCaptionPressed ? 2 : 1) : 0;
  if (caption != FCaptionState) {
    FCaptionState = caption;
    changed = true;
  }
  const int hot = onCaption ? -1 : ItemAt(p, true);
  TUiGroupItem* over = nullptr;
  TUiGroupItem* before = nullptr;
  for (int i = 0; i < FItems.Count(); ++i) {
    TUiGroupItem* item = FItems.GetItem(i);
    if (item->FHotState != 0 && !before) before = item;
    int state = 0;
    if (i == hot) {
      state = item->FPressed ? 2 : 1;
      over = item;
    }
    if (item->FHotState != state) {
      item->FHotState = state;
      changed = true;
    }
  }
  if (over != before && OnMouseOverItem) OnMouseOverItem(this, over);
  UpdateCursor(p);
  if (changed) update();
}

void TUiGroup::Release(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && FCaptionPressed) {
    FCaptionPressed = false;
    FCaptionState = 1;
    if (p.y() >= 0 && p.y() < FCaptionHeight && p.x() >= 0 && p.x() < width()) {
      update();
      ToggleByCaption();
    }
    return;
  }
  TUiGroupItem* pressed = nullptr;
  for (int i = 0; i < FItems.Count(); ++i)
    if (FItems.GetItem(i)->FPressed) pressed = FItems.GetItem(i);
  if (!pressed) return;
  pressed->FPressed = false;
  const int index = pressed->Index();
  auto hits = [&] {
    for (const TUiGroupItemLayout& row : Layout().rows)
      if (row.item == index)
        return row.captionRect.Contains(p.x(), p.y()) || row.imageHit.Contains(p.x(), p.y());
    return false;
  };
  if (event->button() == Qt::LeftButton) {
    pressed->FHotState = 1;
    update();
    if (hits()) pressed->Click();
  } else if (event->button() == Qt::RightButton) {
    pressed->FHotState = 0;
    update();
    if (!hits()) return;
    if (OnItemPopupMenu) OnItemPopupMenu(this, pressed);
    if (FItemPopupMenu) {
      FPopupItem = pressed;
      FItemPopupMenu->popup(mapToGlobal(p));
    }
  }
}

void TUiGroup::ToggleByCaption() {
  bool allow = true;
  if (FOpened) {
    if (OnCanClose) OnCanClose(this, allow);
  } else if (OnCanOpen) {
    OnCanOpen(this, allow);
  }
  if (allow) SetOpened(!FOpened);
}

void TUiGroup::Leave() {
  FCaptionState = 0;
  for (int i = 0; i < FItems.Count(); ++i) FItems.GetItem(i)->FHotState = 0;
  if (OnMouseOverItem) OnMouseOverItem(this, nullptr);
  if (OnMouseLeave) OnMouseLeave(this);
  update();
}

void TUiGroup::UpdateCursor(const QPoint& p) {
  const bool onCaption = p.y() >= 0 && p.y() < FCaptionHeight;
  bool hand = false;
  if (onCaption)
    hand = FBarStyle == gbsOutlook || (FBarStyle == gbsCategoryView && FCanClose);
  else
    hand = ItemAt(p, true) >= 0;
  setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TUiGroup::mousePressEvent(QMouseEvent* event) {
  CallGuarded([&] { Press(event); });
}

void TUiGroup::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click only records the item under it.
  if (event->button() != Qt::LeftButton) return;
  const int under = ItemAt(event->position().toPoint(), false);
  if (under >= 0) FSelectedIndex = under;
}

void TUiGroup::mouseReleaseEvent(QMouseEvent* event) {
  CallGuarded([&] { Release(event); });
}

void TUiGroup::mouseMoveEvent(QMouseEvent* event) {
  CallGuarded([&] { Move(event->position().toPoint()); });
}

void TUiGroup::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) CallGuarded([this] { OnMouseEnter(this); });
  update();
}

void TUiGroup::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  CallGuarded([this] { Leave(); });
}

void TUiGroup::contextMenuEvent(QContextMenuEvent* event) {
  // Over an item the item's popup menu answers, not the group's.
  if (ItemAt(event->pos(), false) >= 0) {
    event->accept();
    return;
  }
  QWidget::contextMenuEvent(event);
}

void TUiGroup::wheelEvent(QWheelEvent* event) {
  // The bar scrolls, wherever over it the wheel turns.
  if (!FGroupBar) return QWidget::wheelEvent(event);
  FGroupBar->ScrollByWheel(event->angleDelta().y());
  event->accept();
}

void TUiGroup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  MarkDirty();
  if (FOpened && !isHidden() && FGroupBar) FOpenedHeight = height();
  UpdateScrollButtons();
  update();
}

void TUiGroup::FontChanged() {
  // The caption font takes the name and size, the static item font the whole font, while they
  // have not been set themselves.
  if (!FCaptionFontChanged) {
    FCaptionFont.Font = font();
    FCaptionFont.Font.setBold(FBarStyle != gbsOutlook);
  }
  if (!FItemStaticFontChanged) FItemStaticFont = {font(), FFontColor};
  RequestRestack();
}

void TUiGroup::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  const QEvent::Type type = event->type();
  if (type == QEvent::FontChange) {
    FontChanged();
  } else if (type == QEvent::LayoutDirectionChange || type == QEvent::EnabledChange) {
    MarkDirty();
    update();
  }
}

bool TUiGroup::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      if (FCaptionState == 1) {
        if (!toolTip().isEmpty())
          QToolTip::showText(help->globalPos(), toolTip(), this, QRect(0, 0, width(), FCaptionHeight));
        return true;
      }
      for (const TUiGroupItemLayout& row : Layout().rows) {
        const TUiGroupItem* item = FItems.GetItem(row.item);
        if (!item || item->HotState() != 1) continue;
        const QString hint = item->Hint().section(QLatin1Char('|'), 0, 0);
        if (hint.isEmpty()) break;
        QRect area = row.captionRect.ToQRect();
        if (!row.imageRect.IsEmpty()) area |= row.imageRect.ToQRect();
        QToolTip::showText(help->globalPos(), hint, this, area);
        return true;
      }
      QToolTip::hideText();
      return true;
    }
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (FGroupBar) FGroupBar->Realign(this);
      break;
    default:
      break;
  }
  return QWidget::event(event);
}
