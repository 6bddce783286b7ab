#pragma once
// Tab control and page control.
//
// TUiCustomTabControl keeps a list of tab descriptions, lays them out in one or more rows on any
// side (LayoutTabs, a pure function over fixed text metrics, cached until a setter, a resize or a
// font change marks it dirty), draws the tabs and the card (the framed area the tabs belong to),
// scrolls a single row that does not fit with a two-arrow scroller, and turns mouse, keyboard and
// accelerator input into a current tab index with veto (OnChanging) and change (OnChange) events.
//
// TUiPageControl is the tab control with pages: each TUiTabSheet whose tab is visible contributes
// one tab, and exactly one sheet, the active page, is shown. A control whose sheets all hide
// their tabs has no strip; its owner switches pages by setting ActivePage.

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/UiButton.h"
#include "widgets/UiCommon.h"
#include "widgets/UiGraphics.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiTabsLayout.h"
#include "widgets/UiTypes.h"

class QPainter;
class TUiCustomTabControl;
class TUiPageControl;
class TUiPageLayout;

enum TUiHotTrackStyle { htsTab, htsText };
enum TUiTextStyle { tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow };

// ---- Tab descriptions ----

struct TUiTabData {
  QString Caption;  // lines separated by line breaks are drawn one under the other
  TColor Color = clBtnFace;
  bool Enabled = true;
  bool Visible = true;
  QString Hint;
  int ImageIndex = -1;
  int DisabledIndex = -1;
  // Layout results: the rectangle in strip coordinates and the row (0 = touching the card).
  TRect Rect;
  int Row = -1;
};

// Owns its tab descriptions.
class TUiTabDataList {
 public:
  int Count() const { return int(FItems.size()); }
  TUiTabData* Item(int index) const;
  TUiTabData* Add();
  TUiTabData* Add(std::unique_ptr<TUiTabData> data);
  // Puts data in the place of the item at index; the old one is freed.
  void Replace(int index, std::unique_ptr<TUiTabData> data);
  void Clear() { FItems.clear(); }
  // A deep copy of the other list.
  void Assign(const TUiTabDataList& source);

 private:
  std::vector<std::unique_ptr<TUiTabData>> FItems;
};

// ---- Colour groups ----

// A colour group repaints its control when one of its colours changes.
class TUiColorGroup {
 public:
  explicit TUiColorGroup(std::function<void()> changed) : FChanged(std::move(changed)) {}

 protected:
  void Store(TColor& field, TColor value) {
    if (field == value) return;
    field = value;
    if (FChanged) FChanged();
  }
  void Changed() const {
    if (FChanged) FChanged();
  }

 private:
  std::function<void()> FChanged;
};

class TUiTabColors : public TUiColorGroup {
 public:
  using TUiColorGroup::TUiColorGroup;
  TColor HighlightBar() const { return FHighlightBar; }
  void SetHighlightBar(TColor color) { Store(FHighlightBar, color); }
  TColor Shadow() const { return FShadow; }
  void SetShadow(TColor color) { Store(FShadow, color); }
  TColor Unselected() const { return FUnselected; }
  void SetUnselected(TColor color) { Store(FUnselected, color); }
  void Assign(const TUiTabColors& source);

 private:
  TColor FHighlightBar = clHighlight;
  TColor FShadow = clBtnFace;
  TColor FUnselected = clWindow;
};

class TUiTextColors : public TUiColorGroup {
 public:
  using TUiColorGroup::TUiColorGroup;
  TColor DisabledHighlight() const { return FDisabledHighlight; }
  void SetDisabledHighlight(TColor color) { Store(FDisabledHighlight, color); }
  TColor DisabledShadow() const { return FDisabledShadow; }
  void SetDisabledShadow(TColor color) { Store(FDisabledShadow, color); }
  TColor Selected() const { return FSelected; }
  void SetSelected(TColor color) { Store(FSelected, color); }
  TColor Unselected() const { return FUnselected; }
  void SetUnselected(TColor color) { Store(FUnselected, color); }
  void Assign(const TUiTextColors& source);

 private:
  TColor FDisabledHighlight = clBtnHighlight;
  TColor FDisabledShadow = clBtnShadow;
  TColor FSelected = clBtnText;
  TColor FUnselected = clBtnText;
};

// ---- Region cache ----

// A tab shape's region and the rectangle it was made for.
class TUiTabRegionCacheItem {
 public:
  TUiTabRegionCacheItem(const TRect& rect, QRegion region)
      : FRect(rect), FRegion(std::move(region)) {}
  const TRect& Rect() const { return FRect; }
  const QRegion& Region() const { return FRegion; }

 private:
  TRect FRect{-1, -1, -1, -1};
  QRegion FRegion;
};

// The most recently used regions first. The capacity is -1 (keep everything) or above 0.
class TUiTabRegionCache {
 public:
  int Capacity() const { return FCapacity; }
  // Throws std::invalid_argument for 0 or below -1; a lower capacity trims the list at once.
  void SetCapacity(int capacity);
  int Count() const { return int(FItems.size()); }
  const TUiTabRegionCacheItem& Item(int index) const { return FItems[size_t(index)]; }
  // The region made for rect (moved to the front), or nullptr.
  const QRegion* Lookup(const TRect& rect);
  // A new item at the front; the last ones go while the count exceeds the capacity.
  const QRegion& Add(const TRect& rect, QRegion region);
  void Clear() { FItems.clear(); }

 private:
  void Trim();
  std::vector<TUiTabRegionCacheItem> FItems;
  int FCapacity = 1;
};

// ---- Child controls ----

// The two scroll buttons of a single row that does not fit.
class TUiTabScroller : public QWidget {
  Q_OBJECT
 public:
  explicit TUiTabScroller(TUiCustomTabControl* owner);
  // The two halves (control coordinates) and which of them is enabled.
  void Place(const TRect& back, const TRect& forward, bool backEnabled, bool forwardEnabled);
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor color);
  // Pressed half: -1 back, 1 forward, 0 none.
  int Pressed() const { return FPressed; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int HalfAt(const QPoint& point) const;
  int Direction(const TRect& half, const TRect& other) const;
  TUiCustomTabControl* FOwner;
  TRect FBack;  // own coordinates
  TRect FForward;
  bool FBackEnabled = false;
  bool FForwardEnabled = false;
  int FPressed = 0;
  int FHeld = 0;  // the half the mouse went down on
  TColor FFrameColor = clBtnShadow;
};

// The button at the end of the strip that closes the current tab.
class TUiTabCloseButton : public QWidget {
  Q_OBJECT
 public:
  explicit TUiTabCloseButton(TUiCustomTabControl* owner);
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor color);
  bool Pushed() const { return FPushed; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TUiCustomTabControl* FOwner;
  bool FHeld = false;
  bool FPushed = false;
  TColor FFrameColor = clBtnShadow;
};

// ---- Tab control ----

class TUiCustomTabControl : public QWidget, public IUiLoadable {
  Q_OBJECT
  Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
  Q_PROPERTY(int FixedDimension READ FixedDimension WRITE SetFixedDimension)

 public:
  explicit TUiCustomTabControl(QWidget* parent = nullptr);
  ~TUiCustomTabControl() override;

  // The tab list. Whoever changes it calls TabsChanged.
  TUiTabDataList& Tabs() { return FTabs; }
  const TUiTabDataList& Tabs() const { return FTabs; }

  int TabIndex() const { return FTabIndex; }
  // Below 0 or beyond the last tab: -1. Otherwise the tab must be visible, enabled and allowed by
  // OnChanging (unless it is already current); OnChange follows a change.
  virtual void SetTabIndex(int value);
  int FixedDimension() const { return FFixedDimension; }
  // The stored thickness of a row, until the next layout computes it.
  void SetFixedDimension(int value) { FFixedDimension = value; }

  TUiTabOrientation TabOrientation() const { return FTabOrientation; }
  virtual void SetTabOrientation(TUiTabOrientation value);
  TUiTabSequence TabSequence() const { return FTabSequence; }
  virtual void SetTabSequence(TUiTabSequence value);
  TUiTabStyle TabStyle() const { return FTabStyle; }
  virtual void SetTabStyle(TUiTabStyle value);
  int CutCornerSize() const { return FCutCornerSize; }
  virtual void SetCutCornerSize(int value);  // negative values are ignored
  int TabHeight() const { return FTabHeight; }
  virtual void SetTabHeight(int value);  // negative values are ignored
  int TabWidth() const { return FTabWidth; }
  virtual void SetTabWidth(int value);  // negative values are ignored
  TUiTextOrientation TextOrientation() const { return FTextOrientation; }
  virtual void SetTextOrientation(TUiTextOrientation value);
  TUiHorzAlignment TextAlignment() const { return FTextAlignment; }
  virtual void SetTextAlignment(TUiHorzAlignment value);
  TUiVertAlignment TextAlignmentVertical() const { return FTextAlignmentVertical; }
  virtual void SetTextAlignmentVertical(TUiVertAlignment value);
  TUiImagePosition ImagePosition() const { return FImagePosition; }
  virtual void SetImagePosition(TUiImagePosition value);
  TUiHorzAlignment ImageAlignment() const { return FImageAlignment; }
  virtual void SetImageAlignment(TUiHorzAlignment value);
  TUiVertAlignment ImageAlignmentVertical() const { return FImageAlignmentVertical; }
  virtual void SetImageAlignmentVertical(TUiVertAlignment value);
  int ImageMargin() const { return FImageMargin; }
  virtual void SetImageMargin(int value);
  // The image list (shared with the navigation bar's) is not owned.
  const TUiImageList* Images() const { return FImages; }
  virtual void SetImages(const TUiImageList* images);
  int Margin() const { return FMargin; }
  virtual void SetMargin(int value);
  bool MultiLine() const { return FMultiLine; }
  virtual void SetMultiLine(bool value);
  int RowIndent() const { return FRowIndent; }
  virtual void SetRowIndent(int value);
  int RowOverlap() const { return FRowOverlap; }
  virtual void SetRowOverlap(int value);
  bool AlignTabs() const { return FAlignTabs; }
  virtual void SetAlignTabs(bool value);
  bool BoldCurrentTab() const { return FBoldCurrentTab; }
  virtual void SetBoldCurrentTab(bool value);
  // The area around the tabs; while ParentBackgroundColor is set it follows the parent's colour.
  TColor BackgroundColor() const;
  virtual void SetBackgroundColor(TColor value);  // clears ParentBackgroundColor
  bool ParentBackgroundColor() const { return FParentBackgroundColor; }
  virtual void SetParentBackgroundColor(bool value);
  TColor FlatColor() const { return FFlatColor; }
  virtual void SetFlatColor(TColor value);
  int FlatColorAdjustment() const { return FFlatColorAdjustment; }
  virtual void SetFlatColorAdjustment(int value);
  bool HotTrack() const { return FHotTrack; }
  virtual void SetHotTrack(bool value);
  TColor HotTrackColor() const { return FHotTrackColor; }
  virtual void SetHotTrackColor(TColor value);
  THotTrackColorType HotTrackColorType() const { return FHotTrackColorType; }
  virtual void SetHotTrackColorType(THotTrackColorType value);
  TUiHotTrackStyle HotTrackStyle() const { return FHotTrackStyle; }
  virtual void SetHotTrackStyle(TUiHotTrackStyle value);
  bool ShowCardFrame() const { return FShowCardFrame; }
  virtual void SetShowCardFrame(bool value);
  bool ShowFullFrame() const { return FShowFullFrame; }
  virtual void SetShowFullFrame(bool value);  // off also clears ShowShadow
  bool ShowShadow() const { return FShowShadow; }
  virtual void SetShowShadow(bool value);  // on also sets ShowFullFrame
  bool ShowFocusRect() const { return FShowFocusRect; }
  virtual void SetShowFocusRect(bool value);
  bool ShowCloseButton() const { return FShowCloseButton; }
  virtual void SetShowCloseButton(bool value);
  TUiTabColors& TabColors() { return FTabColors; }
  virtual void SetTabColors(const TUiTabColors& colors) { FTabColors.Assign(colors); }
  TUiTextColors& TextColors() { return FTextColors; }
  virtual void SetTextColors(const TUiTextColors& colors) { FTextColors.Assign(colors); }
  bool UseColoredTabs() const { return FUseColoredTabs; }
  virtual void SetUseColoredTabs(bool value);
  bool UseGradients() const { return FUseGradients; }
  virtual void SetUseGradients(bool value);
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  bool TabHints() const { return FTabHints; }
  virtual void SetTabHints(bool value);
  bool AllowTabDragging() const { return FAllowTabDragging; }
  void SetAllowTabDragging(bool value) { FAllowTabDragging = value; }
  int RegionCacheCapacity() const { return FRegionCache.Capacity(); }
  virtual void SetRegionCacheCapacity(int value);
  TUiTabRegionCache& RegionCache() { return FRegionCache; }
  // The control's own colour: the current tab and the card.
  TColor Color() const { return FColor; }
  virtual void SetColor(TColor value);
  // The control takes the focus by the Tab key and by a click on the current tab. A control with
  // no tab to show takes no focus.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);

  // Queries. Each runs a layout that is due first.
  int TabAt(const QPoint& point);
  TRect StripRect();
  TRect DisplayRect();
  int FirstShownTab();
  bool ScrollerNeeded();
  const TUiTabLayout& Layout();
  // The tab's shape as drawn and its region (control coordinates), made through the cache.
  TRect TabShapeControlRect(int index);
  const QRegion& TabRegion(int index);
  int HotTab() const { return FHotTab; }
  // What a tick of the hover timer does with the mouse at point (control coordinates).
  void HoverTick(const QPoint& point);
  bool HoverTimerActive() const { return FHoverTimer.isActive(); }
  // Moves the first shown tab of a scrolled row by one (-1 back, 1 forward) while a tab stays
  // shown.
  void ScrollTabs(int delta);
  TUiTabScroller* Scroller() const { return FScroller; }
  TUiTabCloseButton* CloseButton() const { return FCloseButton; }
  // What the close button does on release: asks OnClose, then closes the current tab.
  void CloseButtonClicked();

  // Draws the control as paintEvent does (tests draw into an image).
  void PaintControl(QPainter& painter);

  // Once the form has set the stored properties.
  void Loaded() override;
  bool IsLoading() const { return FLoading; }

  // Marks the layout as needed and repaints; the owner calls it whenever the tab data change.
  virtual void TabsChanged();

  std::function<void(QObject* Sender, int NewIndex, bool& AllowChange)> OnChanging;
  TNotifyEvent OnChange;
  TNotifyEvent OnTabClick;
  std::function<void(QObject* Sender, bool& AllowClose)> OnClose;
  std::function<void(QObject* Sender, int ATabIndex, TUiTextStyle AStyle, TColor& AColor,
                     bool& Handled)>
      OnGetTextColor;
  std::function<void(QObject* Sender, QPainter& ACanvas, const TRect& ARect, bool& Handled)>
      OnPaintBackground;
  std::function<void(QObject* Sender, QPainter& ACanvas, int ARow, const TRect& ARect,
                     bool& Handled)>
      OnPaintCardBackground;
  std::function<void(QObject* Sender, QPainter& ACanvas, int ATabIndex, const TRect& ARect,
                     bool& Handled)>
      OnPaintTabBackground;

 protected:
  // The changing check: OnChanging, starting with allow true.
  virtual bool CanChange(int NewIndex);
  virtual void GetTextColor(int ATabIndex, TUiTextStyle AStyle, TColor& AColor);
  virtual void TabClick();
  // Repaints everything without a new layout.
  virtual void RepaintTabs();
  virtual bool PaintBackground(QPainter& canvas, const TRect& rect);
  virtual bool PaintCardBackground(QPainter& canvas, int row, const TRect& rect);
  virtual bool PaintTabBackground(QPainter& canvas, int index, const TRect& rect);
  virtual void PaintDragMarker(QPainter& canvas);
  virtual void CloseCurrentTab() {}
  virtual void MoveCurrentTab(int target) { (void)target; }
  // The change notification: OnChange.
  virtual void Change();
  virtual void HideAllTabs() {}
  virtual void ShowAllTabs() {}
  // Places the children in the display rectangle after a layout changed it.
  virtual void AlignChildren(const TRect& display) { (void)display; }
  // Switches the strip off (the card then reaches past the control's edges).
  void SetStripOn(bool on);
  // The tab at index passes the changing check: it exists, is visible and enabled, and is the
  // current one or OnChanging allows it.
  bool TabPasses(int index);
  // Stores the index without asking or telling anyone (the owner's tab data moved under it).
  void StoreTabIndex(int index);

  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  friend class TUiTabScroller;
  TUiTabLayoutOptions Options() const;
  void EnsureLayout();
  TUiTabLayout ComputeLayout(const TUiTabLayoutOptions& options) const;
  void ApplyLayout();
  void FlatColorChanged();
  void LayoutNeeded();
  QFont TabFont() const;
  TColor OutlineColor() const;
  TColor HotColor() const;
  // Chooses a tab from the keyboard or an accelerator; OnTabClick when it became current.
  void ChooseTab(int index);
  void KeyNavigate(int key);
  void SetHotTab(int index);
  void UpdateMouseTracking();
  void UpdateAccelerators();
  void UpdateFocusPolicy();
  void PaintTab(QPainter& painter, int index);
  void PaintCard(QPainter& painter, int row);
  void PaintCaption(QPainter& painter, int index, const TRect& textRect);
  TColor CaptionColor(int index, TUiTextStyle style, TColor fallback);
  QRegion ShownClip() const;
  void DragOver(const QPoint& point);

  TUiTabDataList FTabs;
  int FTabIndex = -1;
  int FFixedDimension = 0;
  TUiTabOrientation FTabOrientation = toTop;
  TUiTabSequence FTabSequence = tsStandard;
  TUiTabStyle FTabStyle = tsSingleSlant;
  int FCutCornerSize = 6;
  int FTabHeight = 0;
  int FTabWidth = 0;
  TUiTextOrientation FTextOrientation = orHorizontal;
  TUiHorzAlignment FTextAlignment = haCenter;
  TUiVertAlignment FTextAlignmentVertical = vaCenter;
  TUiImagePosition FImagePosition = ipLeft;
  TUiHorzAlignment FImageAlignment = haCenter;
  TUiVertAlignment FImageAlignmentVertical = vaCenter;
  int FImageMargin = 2;
  QPointer<const TUiImageList> FImages;
  int FMargin = 0;
  bool FMultiLine = false;
  int FRowIndent = 5;
  int FRowOverlap = 5;
  bool FAlignTabs = false;
  bool FBoldCurrentTab = false;
  TColor FBackgroundColor = clBtnFace;
  bool FParentBackgroundColor = true;
  TColor FFlatColor = clBtnShadow;
  int FFlatColorAdjustment = 0;
  bool FHotTrack = true;
  TColor FHotTrackColor = clHighlight;
  THotTrackColorType FHotTrackColorType = htctComplement;
  TUiHotTrackStyle FHotTrackStyle = htsTab;
  bool FShowCardFrame = true;
  bool FShowFullFrame = true;
  bool FShowShadow = true;
  bool FShowFocusRect = true;
  bool FShowCloseButton = false;
  TUiTabColors FTabColors;
  TUiTextColors FTextColors;
  bool FUseColoredTabs = false;
  bool FUseGradients = true;
  bool FTransparent = false;
  bool FTabHints = false;
  bool FAllowTabDragging = false;
  TColor FColor = clBtnFace;
  bool FTabStop = true;
  bool FStripOn = true;

  bool FLoading = true;
  bool FLayoutNeeded = true;
  bool FLayoutQueued = false;
  bool FChoosing = false;  // a keyboard or layout step is choosing the tab
  bool FPainting = false;
  int FFirstShown = 0;
  int FHotTab = -1;
  QTimer FHoverTimer;
  std::optional<TUiTabLayout> FLayout;
  TRect FLastDisplayRect{-1, -1, -1, -1};
  TUiTabRegionCache FRegionCache;
  TUiTabScroller* FScroller = nullptr;
  TUiTabCloseButton* FCloseButton = nullptr;
  QString FSavedHint;
  bool FHintSaved = false;
  std::vector<std::pair<int, int>> FShortcuts;  // shortcut id, tab index
  // Dragging a tab: the press point, whether a drag runs, the target tab and its marker.
  QPoint FPressPoint;
  bool FPressedOnTab = false;
  bool FDragging = false;
  int FDragTarget = -1;
  TRect FDragMarker;
};

// ---- Pages ----

class TUiTabSheet : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
  Q_PROPERTY(bool TabEnabled READ TabEnabled WRITE SetTabEnabled)
  Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
  Q_PROPERTY(int DisabledIndex READ DisabledIndex WRITE SetDisabledIndex)

 public:
  explicit TUiTabSheet(QWidget* parent = nullptr);
  ~TUiTabSheet() override;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  // With UseColoredTabs off, a colour other than the control's switches it on first.
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index);
  int DisabledIndex() const { return FDisabledIndex; }
  void SetDisabledIndex(int index);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool visible);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool enabled);

  // The owning page control (nullptr while the sheet belongs to none). Setting one moves the sheet
  // there, at the end of its list.
  TUiPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TUiPageControl* control);
  // Position in the owner's page list, -1 without owner.
  int PageIndex() const;
  // Moves the sheet in the owner's list; throws std::out_of_range beyond the last index.
  void SetPageIndex(int index);
  // -1 while the tab is hidden, else the number of earlier pages with a visible tab.
  int TabIndex() const;

  // Only the page control shows and hides its sheets: another call that would change a sheet's
  // visibility is ignored with a warning.
  void setVisible(bool visible) override;

  std::function<void(QObject* Sender, QPainter& ACanvas, const TRect& ARect, bool& Handled)>
      OnPaintBackground;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TUiPageControl;
  void Changed();
  QString FCaption;
  TColor FColor = clBtnFace;
  int FImageIndex = -1;
  int FDisabledIndex = -1;
  bool FTabVisible = true;
  bool FTabEnabled = true;
  TUiPageControl* FPageControl = nullptr;
};

class TUiPageControl : public TUiCustomTabControl {
  Q_OBJECT

 public:
  explicit TUiPageControl(QWidget* parent = nullptr);
  ~TUiPageControl() override;

  int PageCount() const { return int(FPages.size()); }
  TUiTabSheet* GetPage(int index) const;
  TUiTabSheet* ActivePage() const { return FActivePage; }
  // Shows the sheet (ignored when it belongs to another control); nullptr hides every page. While
  // the form is being loaded only the reference is stored.
  virtual void SetActivePage(TUiTabSheet* sheet);
  // The page shown after loading instead of the stored ActivePage.
  TUiTabSheet* ActivePageDefault() const { return FActivePageDefault; }
  void SetActivePageDefault(TUiTabSheet* sheet) { FActivePageDefault = sheet; }
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // Hidden pages would give back their resources; kept as a flag that changes nothing here.
  bool SaveResources() const { return FSaveResources; }
  void SetSaveResources(bool save) { FSaveResources = save; }
  void HideAllTabs() override;
  void ShowAllTabs() override;
  // Makes the next (or previous) page with a visible, enabled tab active, wrapping around; the
  // active page itself is tried last.
  void SelectNextPage(bool GoForward);
  // The request to show a sheet of this control: it becomes the active page.
  void ShowControl(QWidget* control);

  void SetColor(TColor value) override;
  void SetUseColoredTabs(bool value) override;
  void TabsChanged() override;
  void Loaded() override;

  // The form loader's view of the control as a stack of pages.
  void addWidget(QWidget* page);
  int count() const { return PageCount(); }
  QWidget* widget(int index) const { return GetPage(index); }
  int indexOf(const QWidget* page) const;
  int currentIndex() const { return ActivePageIndex(); }
  void setCurrentIndex(int index) { SetActivePageIndex(index); }

 protected:
  bool CanChange(int NewIndex) override;
  void Change() override;
  void CloseCurrentTab() override;
  void MoveCurrentTab(int target) override;
  bool PaintCardBackground(QPainter& canvas, int row, const TRect& rect) override;
  void AlignChildren(const TRect& display) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class TUiTabSheet;
  void InsertPage(TUiTabSheet* sheet);
  void RemovePage(TUiTabSheet* sheet);
  void MovePage(TUiTabSheet* sheet, int index);
  void ShowPage(TUiTabSheet* sheet);
  void SetSheetVisible(TUiTabSheet* sheet, bool visible);
  TUiTabSheet* SheetOfTab(int tab) const;

  std::vector<TUiTabSheet*> FPages;
  TUiTabSheet* FActivePage = nullptr;
  QPointer<TUiTabSheet> FActivePageDefault;
  bool FSaveResources = false;
  bool FInLoaded = false;
  bool FChangingSheet = false;  // the control itself shows, hides or moves a sheet
  TUiPageLayout* FPageLayout = nullptr;
};
