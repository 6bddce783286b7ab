#include "widgets/UiTabs.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

#include "widgets/UiPanel.h"
#include "widgets/UiTextMetrics.h"

// ---- Tab descriptions ----

TUiTabData* TUiTabDataList::Item(int index) const {
  return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

TUiTabData* TUiTabDataList::Add() { return Add(std::make_unique<TUiTabData>()); }

TUiTabData* TUiTabDataList::Add(std::unique_ptr<TUiTabData> data) {
  FItems.push_back(std::move(data));
  return FItems.back().get();
}

void TUiTabDataList::Replace(int index, std::unique_ptr<TUiTabData> data) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
  FItems[size_t(index)] = std::move(data);
}

void TUiTabDataList::Assign(const TUiTabDataList& source) {
  if (&source == this) return;
  FItems.clear();
  for (const auto& item : source.FItems) FItems.push_back(std::make_unique<TUiTabData>(*item));
}

// ---- Colour groups ----

void TUiTabColors::Assign(const TUiTabColors& source) {
  if (&source == this) return;
  FHighlightBar = source.FHighlightBar;
  FShadow = source.FShadow;
  FUnselected = source.FUnselected;
  Changed();
}

void TUiTextColors::Assign(const TUiTextColors& source) {
  if (&source == this) return;
  FDisabledHighlight = source.FDisabledHighlight;
  FDisabledShadow = source.FDisabledShadow;
  FSelected = source.FSelected;
  FUnselected = source.FUnselected;
  Changed();
}

// ---- Region cache ----

void TUiTabRegionCache::SetCapacity(int capacity) {
  if (capacity == 0 || capacity < -1)
    throw std::invalid_argument("Capacity must be -1 (to cache all regions) or > 0");
  if (capacity == FCapacity) return;
  FCapacity = capacity;
  Trim();
}

const QRegion* TUiTabRegionCache::Lookup(const TRect& rect) {
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (!(FItems[i].Rect() == rect)) continue;
    if (i > 0) std::rotate(FItems.begin(), FItems.begin() + long(i), FItems.begin() + long(i) + 1);
    return &FItems.front().Region();
  }
  return nullptr;
}

const QRegion& TUiTabRegionCache::Add(const TRect& rect, QRegion region) {
  FItems.insert(FItems.begin(), TUiTabRegionCacheItem(rect, std::move(region)));
  Trim();
  return FItems.front().Region();
}

void TUiTabRegionCache::Trim() {
  if (FCapacity < 0) return;
  while (int(FItems.size()) > FCapacity) FItems.pop_back();
}

// ---- Scroller ----

TUiTabScroller::TUiTabScroller(TUiCustomTabControl* owner) : QWidget(owner), FOwner(owner) {
  setObjectName(QStringLiteral("qt_tabscroller"));
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TUiTabScroller::SetFrameColor(TColor color) {
  if (color == FFrameColor) return;
  FFrameColor = color;
  update();
}

void TUiTabScroller::Place(const TRect& back, const TRect& forward, bool backEnabled,
                           bool forwardEnabled) {
  const TRect whole = {std::min(back.Left, forward.Left), std::min(back.Top, forward.Top),
                       std::max(back.Right, forward.Right), std::max(back.Bottom, forward.Bottom)};
  const auto local = [&whole](const TRect& r) {
    return TRect{r.Left - whole.Left, r.Top - whole.Top, r.Right - whole.Left, r.Bottom - whole.Top};
  };
  FBack = local(back);
  FForward = local(forward);
  FBackEnabled = backEnabled;
  FForwardEnabled = forwardEnabled;
  if (!backEnabled && FPressed < 0) FPressed = 0;
  if (!forwardEnabled && FPressed > 0) FPressed = 0;
  setGeometry(whole.ToQRect());
  update();
}

int TUiTabScroller::Direction(const TRect& half, const TRect& other) const {
  // The arrow points away from the other half: 0 up, 1 down, 2 left, 3 right.
  if (half.Left != other.Left) return half.Left < other.Left ? 2 : 3;
  return half.Top < other.Top ? 0 : 1;
}

void TUiTabScroller::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool themed = ThemesOn();
  const QColor frame = ToQColor(FFrameColor);
  // The forward half is drawn last: the halves share one pixel.
  for (int half : {-1, 1}) {
    const TRect& r = half < 0 ? FBack : FForward;
    const TRect& other = half < 0 ? FForward : FBack;
    const bool enabled = half < 0 ? FBackEnabled : FForwardEnabled;
    const bool pressed = FPressed == half;
    painter.fillRect(r.ToQRect(), ToQColor(pressed ? clBtnShadow : clBtnFace));
    if (!themed) {
      painter.fillRect(QRect(r.Left, r.Top, r.Width(), 1), frame);
      painter.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), frame);
      painter.fillRect(QRect(r.Left, r.Top, 1, r.Height()), frame);
      painter.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), frame);
    }
    PaintScrollArrow(painter, r.Shrunk(1), themed, enabled, pressed, Direction(r, other));
  }
}

int TUiTabScroller::HalfAt(const QPoint& p) const {
  if (FForward.Contains(p.x(), p.y())) return 1;
  if (FBack.Contains(p.x(), p.y())) return -1;
  return 0;
}

void TUiTabScroller::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int half = HalfAt(event->position().toPoint());
  const bool enabled = half < 0 ? FBackEnabled : half > 0 ? FForwardEnabled : false;
  FHeld = enabled ? half : 0;
  FPressed = FHeld;
  update();
}

void TUiTabScroller::mouseMoveEvent(QMouseEvent* event) {
  if (FHeld == 0) return;
  const int pressed = HalfAt(event->position().toPoint()) == FHeld ? FHeld : 0;
  if (pressed == FPressed) return;
  FPressed = pressed;
  update();
}

void TUiTabScroller::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int held = FHeld;
  const bool inside = held != 0 && HalfAt(event->position().toPoint()) == held;
  FHeld = 0;
  FPressed = 0;
  update();
  if (inside) CallGuarded([this, held] { FOwner->ScrollTabs(held); });
}

// ---- Close button ----

TUiTabCloseButton::TUiTabCloseButton(TUiCustomTabControl* owner) : QWidget(owner), FOwner(owner) {
  setObjectName(QStringLiteral("qt_tabclosebutton"));
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TUiTabCloseButton::SetFrameColor(TColor color) {
  if (color == FFrameColor) return;
  FFrameColor = color;
  update();
}

void TUiTabCloseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TRect r = TRect::OfSize(width(), height());
  const bool active = FOwner->TabIndex() >= 0;
  painter.fillRect(r.ToQRect(), ToQColor(FPushed ? clBtnShadow : clBtnFace));
  const QColor frame = ToQColor(FFrameColor);
  painter.fillRect(QRect(0, 0, r.Width(), 1), frame);
  painter.fillRect(QRect(0, r.Height() - 1, r.Width(), 1), frame);
  painter.fillRect(QRect(0, 0, 1, r.Height()), frame);
  painter.fillRect(QRect(r.Width() - 1, 0, 1, r.Height()), frame);
  // A cross of two-pixel diagonals, grey while no tab is current.
  const QColor glyph = ToQColor(active ? clBtnText : clGrayText);
  const int inset = std::max(3, r.Width() / 4);
  const int size = r.Width() - 2 * inset;
  const int shift = FPushed ? 1 : 0;
  for (int i = 0; i < size; ++i) {
    painter.fillRect(QRect(inset + i + shift, inset + i + shift, 2, 1), glyph);
    painter.fillRect(QRect(inset + size - 1 - i + shift - 1, inset + i + shift, 2, 1), glyph);
  }
}

void TUiTabCloseButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  FHeld = true;
  FPushed = true;
  update();
}

void TUiTabCloseButton::mouseMoveEvent(QMouseEvent* event) {
  if (!FHeld) return;
  const bool inside = rect().contains(event->position().toPoint());
  if (inside == FPushed) return;
  FPushed = inside;
  update();
}

void TUiTabCloseButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FHeld) return;
  const bool inside = rect().contains(event->position().toPoint());
  FHeld = false;
  FPushed = false;
  update();
  if (inside) CallGuarded([this] { FOwner->CloseButtonClicked(); });
}

// ---- Tab control ----

TUiCustomTabControl::TUiCustomTabControl(QWidget* parent)
    : QWidget(parent),
      FTabColors([this] { RepaintTabs(); }),
      FTextColors([this] { RepaintTabs(); }) {
  resize(300, 100);
  FHoverTimer.setInterval(60);
  connect(&FHoverTimer, &QTimer::timeout, this, [this] {
    CallGuarded([this] { HoverTick(mapFromGlobal(QCursor::pos())); });
  });
  UpdateMouseTracking();
  UpdateFocusPolicy();
}

TUiCustomTabControl::~TUiCustomTabControl() = default;

// Setters that store a changed value and then lay out again or only repaint.
#define UI_TABS_LAYOUT_SETTER(Name, Field, Type)      \
  void TUiCustomTabControl::Set##Name(Type value) {   \
    if (Field == value) return;                       \
    Field = value;                                    \
    TabsChanged();                                    \
  }
#define UI_TABS_PAINT_SETTER(Name, Field, Type)       \
  void TUiCustomTabControl::Set##Name(Type value) {   \
    if (Field == value) return;                       \
    Field = value;                                    \
    RepaintTabs();                                    \
  }

UI_TABS_LAYOUT_SETTER(TabOrientation, FTabOrientation, TUiTabOrientation)
UI_TABS_LAYOUT_SETTER(TabSequence, FTabSequence, TUiTabSequence)
UI_TABS_LAYOUT_SETTER(TabStyle, FTabStyle, TUiTabStyle)
UI_TABS_LAYOUT_SETTER(ImagePosition, FImagePosition, TUiImagePosition)
UI_TABS_LAYOUT_SETTER(ImageMargin, FImageMargin, int)
UI_TABS_LAYOUT_SETTER(Margin, FMargin, int)
UI_TABS_LAYOUT_SETTER(MultiLine, FMultiLine, bool)
UI_TABS_LAYOUT_SETTER(RowIndent, FRowIndent, int)
UI_TABS_LAYOUT_SETTER(RowOverlap, FRowOverlap, int)
UI_TABS_LAYOUT_SETTER(AlignTabs, FAlignTabs, bool)
UI_TABS_LAYOUT_SETTER(BoldCurrentTab, FBoldCurrentTab, bool)
UI_TABS_LAYOUT_SETTER(ShowCardFrame, FShowCardFrame, bool)
UI_TABS_LAYOUT_SETTER(ShowCloseButton, FShowCloseButton, bool)
UI_TABS_PAINT_SETTER(TextAlignment, FTextAlignment, TUiHorzAlignment)
UI_TABS_PAINT_SETTER(TextAlignmentVertical, FTextAlignmentVertical, TUiVertAlignment)
UI_TABS_PAINT_SETTER(ImageAlignment, FImageAlignment, TUiHorzAlignment)
UI_TABS_PAINT_SETTER(ImageAlignmentVertical, FImageAlignmentVertical, TUiVertAlignment)
UI_TABS_PAINT_SETTER(HotTrackColor, FHotTrackColor, TColor)
UI_TABS_PAINT_SETTER(HotTrackColorType, FHotTrackColorType, THotTrackColorType)
UI_TABS_PAINT_SETTER(HotTrackStyle, FHotTrackStyle, TUiHotTrackStyle)
UI_TABS_PAINT_SETTER(ShowFocusRect, FShowFocusRect, bool)
UI_TABS_PAINT_SETTER(UseGradients, FUseGradients, bool)
UI_TABS_PAINT_SETTER(Transparent, FTransparent, bool)
#undef UI_TABS_LAYOUT_SETTER
#undef UI_TABS_PAINT_SETTER

void TUiCustomTabControl::SetCutCornerSize(int value) {
  if (value < 0 || value == FCutCornerSize) return;
  FCutCornerSize = value;
  TabsChanged();
}

void TUiCustomTabControl::SetTabHeight(int value) {
  if (value < 0 || value == FTabHeight) return;
  FTabHeight = value;
  TabsChanged();
}

void TUiCustomTabControl::SetTabWidth(int value) {
  if (value < 0 || value == FTabWidth) return;
  FTabWidth = value;
  TabsChanged();
}

void TUiCustomTabControl::SetTextOrientation(TUiTextOrientation value) {
  if (value == FTextOrientation) return;
  FTextOrientation = value;
  // Only an outline font can be turned.
  if (!IsTrueTypeFont(font())) {
    QFont f = font();
    f.setFamily(QStringLiteral("Verdana"));
    setFont(f);
  }
  TabsChanged();
}

void TUiCustomTabControl::SetImages(const TUiImageList* images) {
  if (images == FImages) return;
  if (FImages) disconnect(FImages, nullptr, this, nullptr);
  FImages = images;
  if (images) connect(images, &TUiImageList::Changed, this, [this] { TabsChanged(); });
  TabsChanged();
}

TColor TUiCustomTabControl::BackgroundColor() const {
  return FParentBackgroundColor ? ParentControlColor(this, clBtnFace) : FBackgroundColor;
}

void TUiCustomTabControl::SetBackgroundColor(TColor value) {
  const bool changed = value != FBackgroundColor || FParentBackgroundColor;
  FBackgroundColor = value;
  FParentBackgroundColor = false;
  if (changed) RepaintTabs();
}

void TUiCustomTabControl::SetParentBackgroundColor(bool value) {
  if (value == FParentBackgroundColor) return;
  FParentBackgroundColor = value;
  RepaintTabs();
}

void TUiCustomTabControl::SetFlatColor(TColor value) {
  if (value == FFlatColor) return;
  FFlatColor = value;
  FlatColorChanged();
}

void TUiCustomTabControl::SetFlatColorAdjustment(int value) {
  if (value == FFlatColorAdjustment) return;
  FFlatColorAdjustment = value;
  FlatColorChanged();
}

void TUiCustomTabControl::FlatColorChanged() {
  // The scroller and the close button are framed in the outline's colour too.
  if (FScroller) FScroller->SetFrameColor(OutlineColor());
  if (FCloseButton) FCloseButton->SetFrameColor(OutlineColor());
  RepaintTabs();
}

void TUiCustomTabControl::SetHotTrack(bool value) {
  if (value == FHotTrack) return;
  FHotTrack = value;
  UpdateMouseTracking();
  RepaintTabs();
}

void TUiCustomTabControl::SetTabHints(bool value) {
  if (value == FTabHints) return;
  FTabHints = value;
  UpdateMouseTracking();
}

void TUiCustomTabControl::SetShowFullFrame(bool value) {
  if (value == FShowFullFrame) return;
  FShowFullFrame = value;
  if (!value) FShowShadow = false;
  TabsChanged();
}

void TUiCustomTabControl::SetShowShadow(bool value) {
  if (value == FShowShadow) return;
  FShowShadow = value;
  if (value) FShowFullFrame = true;
  TabsChanged();
}

void TUiCustomTabControl::SetUseColoredTabs(bool value) {
  if (value == FUseColoredTabs) return;
  FUseColoredTabs = value;
  RepaintTabs();
}

void TUiCustomTabControl::SetRegionCacheCapacity(int value) { FRegionCache.SetCapacity(value); }

void TUiCustomTabControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  if (FUseColoredTabs) {
    // The children take it as their parent's colour.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->update();
  }
  RepaintTabs();
}

void TUiCustomTabControl::SetTabStop(bool value) {
  if (value == FTabStop) return;
  FTabStop = value;
  UpdateFocusPolicy();
}

void TUiCustomTabControl::SetStripOn(bool on) {
  if (on == FStripOn) return;
  FStripOn = on;
  TabsChanged();
}

void TUiCustomTabControl::UpdateMouseTracking() {
  setMouseTracking(FHotTrack || FTabHints || FAllowTabDragging);
  if (!FHotTrack && !FTabHints) {
    FHoverTimer.stop();
    SetHotTab(-1);
  }
}

void TUiCustomTabControl::UpdateFocusPolicy() {
  bool anyTab = false;
  for (int i = 0; i < FTabs.Count() && !anyTab; ++i) anyTab = FTabs.Item(i)->Visible;
  setFocusPolicy(FTabStop && anyTab && FStripOn ? Qt::StrongFocus : Qt::NoFocus);
}

// ---- Layout ----

void TUiCustomTabControl::LayoutNeeded() {
  FLayoutNeeded = true;
  // Coalesces the changes of one pass of the event loop into one layout.
  if (!FLayoutQueued) {
    FLayoutQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          FLayoutQueued = false;
          CallGuarded([this] { EnsureLayout(); });
        },
        Qt::QueuedConnection);
  }
}

void TUiCustomTabControl::TabsChanged() {
  LayoutNeeded();
  UpdateFocusPolicy();
  update();
}

void TUiCustomTabControl::RepaintTabs() { update(); }

QFont TUiCustomTabControl::TabFont() const {
  QFont f = font();
  if (FBoldCurrentTab) f.setBold(true);
  return f;
}

TUiTabLayoutOptions TUiCustomTabControl::Options() const {
  TUiTabLayoutOptions o;
  o.width = width();
  o.height = height();
  o.orientation = FTabOrientation;
  o.sequence = FTabSequence;
  o.style = FTabStyle;
  o.cutCornerSize = FCutCornerSize;
  o.tabHeight = FTabHeight;
  o.tabWidth = FTabWidth;
  o.textOrientation = FTextOrientation;
  o.imagePosition = FImagePosition;
  o.imageMargin = FImageMargin;
  if (FImages) o.imageSize = QSize(FImages->Width(), FImages->Height());
  o.margin = FMargin;
  o.multiLine = FMultiLine;
  o.rowIndent = FRowIndent;
  o.rowOverlap = FRowOverlap;
  o.alignTabs = FAlignTabs;
  o.showCardFrame = FShowCardFrame;
  o.showFullFrame = FShowFullFrame;
  o.showShadow = FShowShadow;
  o.showCloseButton = FShowCloseButton;
  o.stripOn = FStripOn;
  o.tabIndex = FTabIndex;
  o.firstShown = FFirstShown;
  return o;
}

void TUiCustomTabControl::EnsureLayout() {
  if (!FLayoutNeeded && FLayout) return;
  FLayout = ComputeLayout(Options());
  FLayoutNeeded = false;
  ApplyLayout();
}

TUiTabLayout TUiCustomTabControl::ComputeLayout(const TUiTabLayoutOptions& options) const {
  std::vector<TUiTabLayoutTab> tabs;
  tabs.reserve(size_t(FTabs.Count()));
  for (int i = 0; i < FTabs.Count(); ++i) {
    const TUiTabData* t = FTabs.Item(i);
    tabs.push_back({t->Caption, t->Visible, t->Enabled, FImages && t->ImageIndex != -1});
  }
  return LayoutTabs(tabs, options, TUiFontTextMetrics(TabFont()));
}

void TUiCustomTabControl::ApplyLayout() {
  const TUiTabLayout& layout = *FLayout;
  for (int i = 0; i < FTabs.Count(); ++i) {
    FTabs.Item(i)->Rect = layout.tabs[size_t(i)].rect;
    FTabs.Item(i)->Row = layout.tabs[size_t(i)].row;
  }
  FFixedDimension = layout.fixedDimension;
  FRegionCache.Clear();
  FFirstShown = std::max(layout.firstShown, 0);
  UpdateAccelerators();
  // The scroller and the close button (created on first need).
  if (layout.scrollerNeeded) {
    if (!FScroller) {
      FScroller = new TUiTabScroller(this);
      FScroller->SetFrameColor(OutlineColor());
    }
    int lastTab = -1;
    for (int i = FTabs.Count() - 1; i >= 0 && lastTab < 0; --i)
      if (FTabs.Item(i)->Visible) lastTab = i;
    int firstTab = -1;
    for (int i = 0; i < FTabs.Count() && firstTab < 0; ++i)
      if (FTabs.Item(i)->Visible) firstTab = i;
    FScroller->Place(layout.scrollerBack, layout.scrollerForward, layout.firstShown > firstTab,
                     lastTab >= 0 && !layout.tabs[size_t(lastTab)].fullyShown);
    FScroller->show();
    FScroller->raise();
  } else if (FScroller) {
    FScroller->hide();
  }
  if (FShowCloseButton && layout.visibleCount > 0) {
    if (!FCloseButton) {
      FCloseButton = new TUiTabCloseButton(this);
      FCloseButton->SetFrameColor(OutlineColor());
    }
    FCloseButton->setGeometry(layout.closeButton.ToQRect());
    FCloseButton->show();
    FCloseButton->raise();
    FCloseButton->update();
  } else if (FCloseButton) {
    FCloseButton->hide();
  }
  if (!(layout.displayRect == FLastDisplayRect)) {
    FLastDisplayRect = layout.displayRect;
    if (FPainting) {
      QMetaObject::invokeMethod(
          this, [this] { CallGuarded([this] { AlignChildren(FLastDisplayRect); }); },
          Qt::QueuedConnection);
    } else {
      AlignChildren(layout.displayRect);
    }
  }
  // The current tab must be a visible, enabled one; the layout chose without asking OnChanging.
  if (layout.tabIndex != FTabIndex && !FLoading) {
    FTabIndex = layout.tabIndex;
    update();
    QMetaObject::invokeMethod(this, [this] { CallGuarded([this] { Change(); }); },
                              Qt::QueuedConnection);
  }
}

const TUiTabLayout& TUiCustomTabControl::Layout() {
  EnsureLayout();
  return *FLayout;
}

TRect TUiCustomTabControl::StripRect() { return Layout().stripRect; }
TRect TUiCustomTabControl::DisplayRect() { return Layout().displayRect; }
int TUiCustomTabControl::FirstShownTab() { return Layout().firstShown; }
bool TUiCustomTabControl::ScrollerNeeded() { return Layout().scrollerNeeded; }

TRect TUiCustomTabControl::TabShapeControlRect(int index) {
  const TUiTabLayout& layout = Layout();
  const TRect shape = TabShapeRect(layout.tabs[size_t(index)].rect, FTabStyle, index == FTabIndex);
  return MapToControl(shape, Options(), layout.stripLength);
}

const QRegion& TUiCustomTabControl::TabRegion(int index) {
  const TRect key = TabShapeControlRect(index);
  if (const QRegion* cached = FRegionCache.Lookup(key)) return *cached;
  const TUiTabLayout& layout = *FLayout;
  const TUiTabLayoutOptions o = Options();
  const TRect shape = TabShapeRect(layout.tabs[size_t(index)].rect, FTabStyle, index == FTabIndex);
  QPolygon polygon = TabShape(shape, FTabStyle, FCutCornerSize);
  for (QPoint& p : polygon) p = MapPointToControl(p, o, layout.stripLength);
  return FRegionCache.Add(key, QRegion(polygon, Qt::OddEvenFill));
}

int TUiCustomTabControl::TabAt(const QPoint& point) {
  const TUiTabLayout& layout = Layout();
  const int n = FTabs.Count();
  if (n == 0 || layout.firstShown < 0 || layout.firstShown >= n) return -1;
  const auto hits = [&](int i) {
    if (i < 0 || i >= n || !FTabs.Item(i)->Visible) return false;
    if (!layout.tabs[size_t(i)].fullyShown) return false;
    if (!TabShapeControlRect(i).Contains(point.x(), point.y())) return false;
    return TabRegion(i).contains(point);
  };
  // The current tab lies over its neighbours: it is tried first.
  if (hits(FTabIndex)) return FTabIndex;
  for (int k = 0; k < n; ++k) {
    const int i = (layout.firstShown + k) % n;
    if (i != FTabIndex && hits(i)) return i;
  }
  return -1;
}

// ---- Tab index ----

bool TUiCustomTabControl::CanChange(int NewIndex) {
  bool allow = true;
  if (OnChanging) OnChanging(this, NewIndex, allow);
  return allow;
}

bool TUiCustomTabControl::TabPasses(int index) {
  const TUiTabData* tab = FTabs.Item(index);
  if (!tab || !tab->Visible || !tab->Enabled) return false;
  return index == FTabIndex || CanChange(index);
}

void TUiCustomTabControl::SetTabIndex(int value) {
  if (FLoading) {
    FTabIndex = value;
    return;
  }
  if (value < 0 || value >= FTabs.Count()) {
    if (FTabIndex != -1) {
      FTabIndex = -1;
      LayoutNeeded();
    }
    update();
    if (FCloseButton) FCloseButton->update();
    return;
  }
  const bool allowed = value == FTabIndex || FChoosing || TabPasses(value);
  if (!allowed) return;
  EnsureLayout();
  const int oldIndex = FTabIndex;
  const int oldFirst = FFirstShown;
  FTabIndex = value;
  // The new layout rotates the rows (several rows) or scrolls the row (one row) so that the tab
  // lies next to the card and fully shown.
  if (value != oldIndex) {
    FLayoutNeeded = true;
    const bool choosing = FChoosing;
    FChoosing = true;
    EnsureLayout();
    FChoosing = choosing;
  }
  if (FTabIndex != oldIndex || FFirstShown != oldFirst) update();
  if (FCloseButton) FCloseButton->update();
  if (FTabIndex != oldIndex && FTabIndex == value) Change();
}

void TUiCustomTabControl::StoreTabIndex(int index) {
  if (index == FTabIndex) return;
  FTabIndex = index;
  LayoutNeeded();
  update();
}

void TUiCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TUiCustomTabControl::TabClick() {
  if (OnTabClick) OnTabClick(this);
}

void TUiCustomTabControl::GetTextColor(int ATabIndex, TUiTextStyle AStyle, TColor& AColor) {
  if (!OnGetTextColor) return;
  TColor color = AColor;
  bool handled = false;
  OnGetTextColor(this, ATabIndex, AStyle, color, handled);
  if (handled) AColor = color;
}

void TUiCustomTabControl::ChooseTab(int index) {
  const int old = FTabIndex;
  FChoosing = true;
  SetTabIndex(index);
  FChoosing = false;
  if (FTabIndex == index && old != index) TabClick();
}

void TUiCustomTabControl::KeyNavigate(int key) {
  const int n = FTabs.Count();
  if (n == 0) return;
  // One pass at most: a control with no tab that passes does nothing.
  if (key == Qt::Key_Home || key == Qt::Key_End) {
    for (int k = 0; k < n; ++k) {
      const int i = key == Qt::Key_Home ? k : n - 1 - k;
      if (TabPasses(i)) {
        ChooseTab(i);
        return;
      }
    }
    return;
  }
  bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  if (FTabSequence == tsReverse) forward = !forward;
  const int start = FTabIndex;
  const int steps = start >= 0 ? n - 1 : n;
  for (int k = 1; k <= steps; ++k) {
    int i;
    if (start >= 0)
      i = ((forward ? start + k : start - k) % n + n) % n;
    else
      i = forward ? k - 1 : n - k;
    if (TabPasses(i)) {
      ChooseTab(i);
      return;
    }
  }
}

void TUiCustomTabControl::ScrollTabs(int delta) {
  const TUiTabLayout& layout = Layout();
  if (!layout.scrollerNeeded) return;
  const int n = FTabs.Count();
  int target = layout.firstShown;
  do {
    target += delta;
  } while (target >= 0 && target < n && !FTabs.Item(target)->Visible);
  if (target < 0 || target >= n) return;
  if (delta > 0) {
    // Forward only while the last tab is not fully shown yet.
    int lastTab = -1;
    for (int i = n - 1; i >= 0 && lastTab < 0; --i)
      if (FTabs.Item(i)->Visible) lastTab = i;
    if (lastTab < 0 || layout.tabs[size_t(lastTab)].fullyShown) return;
  }
  // A scrolled row may leave the current tab out of sight: the layout is asked without it.
  const int current = FTabIndex;
  FFirstShown = target;
  TUiTabLayoutOptions o = Options();
  o.tabIndex = -1;
  FLayout = ComputeLayout(o);
  FLayout->tabIndex = current;
  FLayoutNeeded = false;
  ApplyLayout();
  update();
}

void TUiCustomTabControl::CloseButtonClicked() {
  if (FTabIndex < 0) return;
  bool allow = false;
  if (OnClose) OnClose(this, allow);
  if (allow) CloseCurrentTab();
}

// ---- Loading ----

void TUiCustomTabControl::Loaded() {
  if (!FLoading) return;
  FLoading = false;
  if (FTextOrientation == orVertical && !IsTrueTypeFont(font())) {
    QFont f = font();
    f.setFamily(QStringLiteral("Verdana"));
    setFont(f);
  }
  TUiCustomTabControl::TabsChanged();
}

// ---- Painting ----

TColor TUiCustomTabControl::OutlineColor() const {
  return AdjustLightness(FFlatColor, FFlatColorAdjustment);
}

TColor TUiCustomTabControl::HotColor() const {
  if (FHotTrackColorType == htctActual) return FHotTrackColor;
  const int h = HueOf(FHotTrackColor);
  return Hsl240ToRgb(h < 120 ? h + 120 : h - 120, 240, 140);
}

bool TUiCustomTabControl::PaintBackground(QPainter& canvas, const TRect& rect) {
  bool handled = false;
  if (OnPaintBackground) OnPaintBackground(this, canvas, rect, handled);
  return handled;
}

bool TUiCustomTabControl::PaintCardBackground(QPainter& canvas, int row, const TRect& rect) {
  bool handled = false;
  if (OnPaintCardBackground) OnPaintCardBackground(this, canvas, row, rect, handled);
  return handled;
}

bool TUiCustomTabControl::PaintTabBackground(QPainter& canvas, int index, const TRect& rect) {
  bool handled = false;
  if (OnPaintTabBackground) OnPaintTabBackground(this, canvas, index, rect, handled);
  return handled;
}

void TUiCustomTabControl::PaintDragMarker(QPainter& canvas) {
  if (!FDragging || FDragMarker.IsEmpty()) return;
  // An inverting arrow toward the target edge: drawing it again would take it away.
  canvas.save();
  canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QRect r = FDragMarker.ToQRect();
  const int w = r.width();
  for (int y = 0; y < r.height(); ++y) {
    const int half = std::min(y, r.height() - 1 - y);
    const int len = std::min(w, 1 + 2 * half);
    canvas.fillRect(QRect(r.left() + (w - len) / 2, r.top() + y, len, 1), Qt::white);
  }
  canvas.restore();
}

QRegion TUiCustomTabControl::ShownClip() const {
  const TUiTabLayout& layout = *FLayout;
  if (FMultiLine || !layout.scrollerNeeded) return QRegion(rect());
  const TRect shown = MapToControl({layout.shownStart, 0, layout.shownEnd, layout.stripThickness},
                                   Options(), layout.stripLength);
  QRegion clip(rect());
  // Tabs may not run under the scroller and close button.
  return clip.subtracted(QRegion(layout.stripRect.ToQRect()).subtracted(QRegion(shown.ToQRect())));
}

TColor TUiCustomTabControl::CaptionColor(int index, TUiTextStyle style, TColor fallback) {
  TColor color = fallback;
  GetTextColor(index, style, color);
  return color;
}

void TUiCustomTabControl::PaintCaption(QPainter& painter, int index, const TRect& textRect) {
  const TUiTabData* tab = FTabs.Item(index);
  const QString text = QString(tab->Caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QFont f = font();
  if (FBoldCurrentTab && index == FTabIndex) f.setBold(true);
  const bool vertical = FTextOrientation == orVertical;
  int flags = Qt::TextShowMnemonic;
  flags |= FTextAlignment == haLeft ? Qt::AlignLeft : FTextAlignment == haRight ? Qt::AlignRight
                                                                               : Qt::AlignHCenter;
  flags |= FTextAlignmentVertical == vaTop      ? Qt::AlignTop
           : FTextAlignmentVertical == vaBottom ? Qt::AlignBottom
                                                : Qt::AlignVCenter;
  const auto draw = [&](const TRect& r, TColor color) {
    painter.save();
    painter.setPen(ToQColor(color));
    if (vertical) {
      // Turned by 90 degrees (reading upward), or by 270 on a right strip.
      const TRotatedFont rotated =
          CreateRotatedFont(f, FTabOrientation == toRight ? 270 : 90);
      painter.setFont(rotated.font);
      const QRect q = r.ToQRect();
      if (FTabOrientation == toRight) {
        painter.translate(q.right() + 1, q.top());
        painter.rotate(90);
      } else {
        painter.translate(q.left(), q.bottom() + 1);
        painter.rotate(-90);
      }
      painter.drawText(QRect(0, 0, q.height(), q.width()), flags, text);
    } else {
      painter.setFont(f);
      painter.drawText(r.ToQRect(), flags, text);
    }
    painter.restore();
  };
  if (!tab->Enabled) {
    const TRect shifted = {textRect.Left + 1, textRect.Top + 1, textRect.Right + 1,
                           textRect.Bottom + 1};
    draw(shifted, CaptionColor(index, tsDisabledHighlight, FTextColors.DisabledHighlight()));
    draw(textRect, CaptionColor(index, tsDisabledShadow, FTextColors.DisabledShadow()));
    return;
  }
  TColor color;
  if (index == FHotTab && FHotTrack)
    color = CaptionColor(index, tsHotTrack,
                         FHotTrackStyle == htsText ? FHotTrackColor : FTextColors.Selected());
  else if (index == FTabIndex)
    color = CaptionColor(index, tsSelected, FTextColors.Selected());
  else
    color = CaptionColor(index, tsUnselected, FTextColors.Unselected());
  draw(textRect, color);
}

void TUiCustomTabControl::PaintTab(QPainter& painter, int index) {
  const TUiTabLayout& layout = *FLayout;
  const TUiTabLayoutOptions o = Options();
  const TUiTabData* tab = FTabs.Item(index);
  const bool current = index == FTabIndex;
  const TRect stripRect = layout.tabs[size_t(index)].rect;
  const TRect shape = TabShapeRect(stripRect, FTabStyle, current);
  const TRect r = MapToControl(shape, o, layout.stripLength);
  painter.save();
  painter.setClipRegion(TabRegion(index).intersected(ShownClip()));
  if (!PaintTabBackground(painter, index, r)) {
    if (current) {
      painter.fillRect(r.ToQRect(), ToQColor(FUseColoredTabs ? tab->Color : FColor));
    } else if (HasTrueColorDisplay() && FUseGradients) {
      // From the outer edge's colour to the colour at the edge facing the card.
      const TColor outer = FUseColoredTabs ? tab->Color : FTabColors.Unselected();
      const TColor inner = FUseColoredTabs ? DarkenBy(tab->Color, 30) : FTabColors.Shadow();
      switch (FTabOrientation) {
        case toTop: PaintGradient(painter, r, 2, 1, inner, outer); break;
        case toBottom: PaintGradient(painter, r, 2, 1, outer, inner); break;
        case toLeft: PaintGradient(painter, r, 5, 1, inner, outer); break;
        case toRight: PaintGradient(painter, r, 5, 1, outer, inner); break;
      }
    } else {
      painter.fillRect(r.ToQRect(), ToQColor(FUseColoredTabs ? tab->Color : FTabColors.Unselected()));
    }
  }
  // The bar along the outer edge of the hot tab, and of the current tab.
  if (FHotTrack && FHotTrackStyle == htsTab && (index == FHotTab || current)) {
    const TRect bar = MapToControl(HotBarRect(shape, o), o, layout.stripLength);
    painter.fillRect(bar.ToQRect(), ToQColor(index == FHotTab ? HotColor() : FTabColors.HighlightBar()));
  }
  const TRect inner = MapToControl(TabInnerRect(stripRect, o), o, layout.stripLength);
  const bool hasImage = FImages && tab->ImageIndex != -1;
  const TUiTabContentRects content =
      TabContentRects(inner, hasImage, o, FImageAlignment, FImageAlignmentVertical);
  if (hasImage) {
    const bool useDisabled = !tab->Enabled && tab->DisabledIndex != -1;
    const int image = useDisabled ? tab->DisabledIndex : tab->ImageIndex;
    const bool enabled = tab->Enabled || useDisabled;
    if (FImagePosition == ipStretch && FImages->Width() > 0 && FImages->Height() > 0) {
      painter.save();
      painter.translate(content.image.Left, content.image.Top);
      painter.scale(double(content.image.Width()) / FImages->Width(),
                    double(content.image.Height()) / FImages->Height());
      FImages->Draw(painter, 0, 0, image, enabled);
      painter.restore();
    } else {
      FImages->Draw(painter, content.image.Left, content.image.Top, image, enabled);
    }
  }
  PaintCaption(painter, index, content.text);
  if (current && FShowFocusRect && hasFocus()) PaintDottedFocusFrame(painter, content.text);
  const QColor outline = ToQColor(OutlineColor());
  for (const TRect& run : TabOutline(shape, FTabStyle, FCutCornerSize))
    painter.fillRect(MapToControl(run, o, layout.stripLength).ToQRect(), outline);
  painter.restore();
}

void TUiCustomTabControl::PaintCard(QPainter& painter, int row) {
  const TUiTabLayout& layout = *FLayout;
  const TUiTabLayoutOptions o = Options();
  const TRect card = layout.cards[size_t(row)];
  if (card.IsEmpty()) return;
  const bool shadowed = FShowCardFrame && CardShadowed(o);
  const TRect fill = shadowed ? TRect{card.Left, card.Top, card.Right - 2, card.Bottom - 2} : card;
  if (!PaintCardBackground(painter, row, fill)) {
    const TUiTabData* current = FTabs.Item(FTabIndex);
    painter.fillRect(fill.ToQRect(),
                     ToQColor(FUseColoredTabs && current ? current->Color : FColor));
  }
  if (!FShowCardFrame) return;
  TRect gap;
  if (row == 0 && FTabIndex >= 0 && layout.tabs[size_t(FTabIndex)].fullyShown) {
    const TRect shape = TabShapeRect(layout.tabs[size_t(FTabIndex)].rect, FTabStyle, true);
    gap = MapToControl(CardGap(shape, layout.stripThickness), o, layout.stripLength);
  }
  const QColor outline = ToQColor(OutlineColor());
  for (const TRect& run : CardFrame(card, o, shadowed, gap)) painter.fillRect(run.ToQRect(), outline);
  if (shadowed) {
    // The shadow darkens what lies under it.
    for (const TUiShadowRun& run : CardShadow(card))
      painter.fillRect(run.rect.ToQRect(), QColor(0, 0, 0, run.weight));
  }
}

void TUiCustomTabControl::PaintControl(QPainter& painter) {
  EnsureLayout();
  const TUiTabLayout& layout = *FLayout;
  const TRect whole = TRect::OfSize(width(), height());
  if (!PaintBackground(painter, whole) && !FTransparent)
    painter.fillRect(whole.ToQRect(), ToQColor(BackgroundColor()));
  const int n = FTabs.Count();
  // The far rows first, each row's card over the tabs behind it; the current tab last.
  for (int row = layout.rowCount - 1; row >= 0; --row) {
    for (int i = n - 1; i >= 0; --i) {
      if (i == FTabIndex || layout.tabs[size_t(i)].row != row) continue;
      if (!FMultiLine && layout.scrollerNeeded && i < layout.firstShown) continue;
      PaintTab(painter, i);
    }
    if (row > 0) PaintCard(painter, row);
  }
  if (FTabIndex >= 0 && FTabIndex < n && layout.tabs[size_t(FTabIndex)].row >= 0 &&
      !(layout.scrollerNeeded && FTabIndex < layout.firstShown))
    PaintTab(painter, FTabIndex);
  PaintCard(painter, 0);
  PaintDragMarker(painter);
}

void TUiCustomTabControl::paintEvent(QPaintEvent*) {
  FPainting = true;
  CallGuarded([this] {
    QPainter painter(this);
    PaintControl(painter);
  });
  FPainting = false;
}

void TUiCustomTabControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FLayoutNeeded = true;
  CallGuarded([this] { EnsureLayout(); });
  update();
}

void TUiCustomTabControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) TabsChanged();
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) update();
  QWidget::changeEvent(event);
}

bool TUiCustomTabControl::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Polish:
      // A control made outside a form finishes loading when it is first shown.
      if (FLoading) CallGuarded([this] { Loaded(); });
      break;
    case QEvent::Shortcut: {
      const int id = static_cast<QShortcutEvent*>(event)->shortcutId();
      for (const auto& [shortcut, tab] : FShortcuts) {
        if (shortcut != id) continue;
        CallGuarded([this, index = tab] {
          const TUiTabData* data = FTabs.Item(index);
          if (!data || !data->Visible || !data->Enabled) return;
          setFocus(Qt::ShortcutFocusReason);
          // Once focused, the accelerator's tab is chosen.
          if (window()->focusWidget() == this || hasFocus()) {
            const int old = FTabIndex;
            SetTabIndex(index);
            if (FTabIndex == index && old != index) TabClick();
          }
        });
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::event(event);
}

void TUiCustomTabControl::UpdateAccelerators() {
  for (const auto& [id, tab] : FShortcuts) releaseShortcut(id);
  FShortcuts.clear();
  for (int i = 0; i < FTabs.Count(); ++i) {
    const TUiTabData* tab = FTabs.Item(i);
    if (!tab->Visible || AccelChar(tab->Caption).isNull()) continue;
    FShortcuts.emplace_back(grabShortcut(QKeySequence::mnemonic(tab->Caption)), i);
  }
}

// ---- Mouse and keys ----

void TUiCustomTabControl::mousePressEvent(QMouseEvent* event) {
  CallGuarded([this, event] {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    const QPoint p = event->position().toPoint();
    const int index = TabAt(p);
    FPressPoint = p;
    FPressedOnTab = index >= 0;
    if (index < 0 || !FTabs.Item(index)->Enabled) return;
    if (index == FTabIndex && FTabStop) {
      setFocus(Qt::MouseFocusReason);
      if (!hasFocus() && window()->focusWidget() != this) return;
    }
    SetTabIndex(index);
    if (FTabIndex == index) TabClick();
  });
}

void TUiCustomTabControl::DragOver(const QPoint& point) {
  const int target = TabAt(point);
  TRect marker;
  if (target >= 0 && target != FTabIndex) {
    // The marker stands at the target's edge on the side the current tab would come from.
    const TRect r = TabShapeControlRect(target);
    const bool after = target > FTabIndex;
    const TUiTabLayoutOptions o = Options();
    const TRect s = FLayout->tabs[size_t(target)].rect;
    const int u = after ? s.Right - 4 : s.Left + 4;
    const TRect strip = {u - 4, s.Top + 1, u + 5, s.Top + 10};
    marker = MapToControl(strip, o, FLayout->stripLength);
    (void)r;
  }
  if (target == FDragTarget && marker == FDragMarker) return;
  FDragTarget = target;
  FDragMarker = marker;
  update();
}

void TUiCustomTabControl::mouseMoveEvent(QMouseEvent* event) {
  CallGuarded([this, event] {
    const QPoint p = event->position().toPoint();
    if (FAllowTabDragging && (event->buttons() & Qt::LeftButton) && FPressedOnTab) {
      if (!FDragging && (p - FPressPoint).manhattanLength() >= 3) FDragging = true;
      if (FDragging) {
        DragOver(p);
        return;
      }
    }
    if (!FHotTrack && !FTabHints) return;
    const int index = TabAt(p);
    if (index != FHotTab) {
      if (index < 0) {
        FHoverTimer.stop();
        SetHotTab(-1);
        return;
      }
      SetHotTab(index);
      if (!FHoverTimer.isActive()) FHoverTimer.start();
    }
  });
}

void TUiCustomTabControl::mouseReleaseEvent(QMouseEvent* event) {
  CallGuarded([this, event] {
    if (event->button() != Qt::LeftButton) return;
    FPressedOnTab = false;
    if (!FDragging) return;
    FDragging = false;
    const int target = FDragTarget;
    FDragTarget = -1;
    FDragMarker = TRect{};
    update();
    if (target >= 0 && target != FTabIndex && FTabIndex >= 0) MoveCurrentTab(target);
  });
}

void TUiCustomTabControl::SetHotTab(int index) {
  if (index == FHotTab) return;
  FHotTab = index;
  if (FTabHints) {
    if (!FHintSaved) {
      FSavedHint = toolTip();
      FHintSaved = true;
    }
    const TUiTabData* tab = FTabs.Item(index);
    QToolTip::hideText();
    setToolTip(tab ? tab->Hint : FSavedHint);
    if (!tab) FHintSaved = false;
  }
  update();
}

void TUiCustomTabControl::HoverTick(const QPoint& point) {
  if (TabAt(point) >= 0) return;
  FHoverTimer.stop();
  SetHotTab(-1);
}

void TUiCustomTabControl::leaveEvent(QEvent* event) {
  FHoverTimer.stop();
  SetHotTab(-1);
  QWidget::leaveEvent(event);
}

void TUiCustomTabControl::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control let through reach its parents too: only the control's own count.
  const int key = event->key();
  const bool navigation = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left ||
                          key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (!navigation || window()->focusWidget() != this || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QWidget::keyPressEvent(event);
    return;
  }
  CallGuarded([this, key] { KeyNavigate(key); });
  event->accept();
}

void TUiCustomTabControl::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  RepaintTabs();
}

void TUiCustomTabControl::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  RepaintTabs();
}
