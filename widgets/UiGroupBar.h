#pragma once
// The navigation bar: a scrollable column (TUiGroupBar) that stacks captioned, collapsible groups
// (TUiGroup) of clickable text items (TUiGroupItem). An item whose caption is "-" is a separator.
//
// In a form file a group's items are given by the string list property "Items", one entry per
// item: the caption, then optional fields separated by '|': "tag=<n>", "hint=<text>", "hidden",
// "disabled" (for example "通讯设置|tag=110" or "-|tag=170|hidden").
//
// Geometry is pure: GroupItemsLayout lays out a group's items (and gives its height) from the
// item states and text metrics, AlignGroupBar stacks the groups and settles the scroll position
// and the scroll bar. The widgets cache the results and paint only what they give.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "widgets/UiCommon.h"
#include "widgets/UiGraphics.h"
#include "widgets/UiGroupController.h"
#include "widgets/UiPanel.h"
#include "widgets/UiTextMetrics.h"
#include "widgets/UiTypes.h"

#include <QMenu>
class QScrollBar;
class TUiGroup;
class TUiGroupBar;
class TUiRapidFireButton;

enum TUiGroupBarStyle { gbsCategoryView, gbsTaskList, gbsOutlook };
enum TUiItemStyle { isSmall, isLarge };
enum TUiGradientPath { gpTopToBottom, gpBottomToTop };

// A group placed outside a group bar.
class EUiGroupBarError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Images of one size for the items and captions.
class TUiImageList : public QObject {
  Q_OBJECT
 public:
  TUiImageList(int width, int height, QObject* parent = nullptr);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return int(FImages.size()); }
  int Add(const QImage& image);
  void Clear();
  // Draws image `index` at (x, y), greyed when not enabled.
  void Draw(QPainter& painter, int x, int y, int index, bool enabled) const;

 signals:
  void Changed();

 private:
  int FWidth;
  int FHeight;
  std::vector<QImage> FImages;
};

// ---- Pure layout of a group's items ----

struct TUiGroupItemState {
  QString caption;
  bool visible = true;
  bool hasHandler = true;  // an OnClick (or an action): drawn in Font, else in ItemStaticFont
  int indentLevel = 0;
  int imageIndex = -1;
};

// A visible separator that is not drawn and takes no room: at the top or the end, after another
// separator (hidden items between), or with nothing but separators and hidden items after it.
bool IsRedundantSeparator(const std::vector<TUiGroupItemState>& items, int index, int topIndex);

struct TUiGroupLayoutInput {
  std::vector<TUiGroupItemState> items;
  int topIndex = 0;
  int width = 0;
  int captionHeight = 20;
  int itemHeight = 20;
  int itemIndent = 20;
  TUiItemStyle itemStyle = isSmall;
  // The image list in use for the style (0 x 0 without one).
  int imageWidth = 0;
  int imageHeight = 0;
  bool hasImages = false;
  bool rightToLeft = false;
};

struct TUiGroupItemLayout {
  int item = -1;
  bool separator = false;
  int y = 0;          // top of the row
  int h = 0;          // the text height
  TRect textRect;     // where the text is drawn
  TRect captionRect;  // the text's own extent: the hit area
  TRect imageRect;    // the image, empty without one
  TRect imageHit;     // the image's hit area (20 x 16), empty without one
};

struct TUiGroupLayout {
  TRect captionRow;
  int pad = 0;
  std::vector<TUiGroupItemLayout> rows;  // the items that take a row, in order
  int height = 0;                        // the group's height when opened
};

// fontMetrics measure the group's Font, staticMetrics its ItemStaticFont.
TUiGroupLayout GroupItemsLayout(const TUiGroupLayoutInput& in, const TUiTextMetrics& fontMetrics,
                                const TUiTextMetrics& staticMetrics);

// ---- Pure stacking of the groups ----

struct TUiStackGroup {
  bool visible = true;
  bool opened = true;
  int captionHeight = 20;
  bool hasItems = true;
  int openedHeight = 50;
  std::function<int(int width)> measure;  // the opened height for a width
};

std::vector<TRect> StackGroups(const std::vector<TUiStackGroup>& groups, TUiGroupBarStyle style,
                               int clientWidth, int clientHeight, int border, int scrollPosition);
int StackContentHeight(const std::vector<TRect>& rects, TUiGroupBarStyle style, int clientHeight,
                       int border);
// How far the stack moves down (negative: up) so that it does not end above the bar's bottom
// while it starts above its top.
int ClampScrollDelta(const std::vector<TRect>& rects, int clientHeight, int border);
// How far the stack moves so that the group comes into view.
int BringIntoViewDelta(const TRect& group, int clientHeight, int border);

struct TUiBarAlignInput {
  std::vector<TUiStackGroup> groups;
  TUiGroupBarStyle style = gbsCategoryView;
  int clientWidth = 0;  // without the scroll bar
  int clientHeight = 0;
  int scrollBarWidth = 0;
  int border = 8;
  int scrollPosition = 0;
  bool scrollBarShown = false;
  int alignedGroup = -1;  // the group whose change asks for the re-alignment
};
struct TUiBarAlignResult {
  std::vector<TRect> rects;
  int scrollPosition = 0;
  bool scrollBarShown = false;
  int contentHeight = 0;
};
// The bar's re-alignment: stack, clamp, bring the aligned group into view, and again for the
// other width while showing or hiding the scroll bar changes whether it is needed.
TUiBarAlignResult AlignGroupBar(const TUiBarAlignInput& in);

// ---- Items ----

class TUiGroupItems;

class TUiGroupItem {
 public:
  explicit TUiGroupItem(TUiGroupItems* collection) : FCollection(collection) {}

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  bool Selected() const { return FSelected; }
  // Selecting one item deselects the others of its group (once the group is on a bar in a
  // window).
  virtual void SetSelected(bool selected);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }
  QString Hint() const { return FHint; }
  void SetHint(const QString& hint) { FHint = hint; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index);
  int DisabledIndex() const { return FDisabledIndex; }
  void SetDisabledIndex(int index);
  quint8 IndentLevel() const { return FIndentLevel; }
  void SetIndentLevel(quint8 level);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor color);
  // Bold, italic, underline and strike-out added to the text font.
  void SetFontStyle(bool bold, bool italic, bool underline, bool strikeOut);
  // The item's font: `font` with the item's style added.
  QFont StyledFont(const QFont& font) const;

  bool IsSeparator() const { return FCaption == QLatin1String("-"); }
  TUiGroup* Group() const;
  int Index() const;
  // The caption, or the collection's name for an item without one.
  QString DisplayName() const;
  // Runs OnClick when one is set.
  void Click();

  // Run-time state: 0 normal, 1 under the mouse, 2 pressed.
  int HotState() const { return FHotState; }

  std::function<void(TUiGroupItem* Sender)> OnClick;

 private:
  friend class TUiGroup;
  friend class TUiGroupItems;
  void Changed(bool full);

  TUiGroupItems* FCollection;
  QString FCaption;
  QString FHint;
  int FTag = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FSelected = false;
  int FImageIndex = -1;
  int FDisabledIndex = -1;
  quint8 FIndentLevel = 0;
  TColor FFontColor = clNone;
  bool FBold = false;
  bool FItalic = false;
  bool FUnderline = false;
  bool FStrikeOut = false;
  int FHotState = 0;
  bool FPressed = false;
  bool FCaptionChanged = false;
};

class TUiGroupItems {
 public:
  explicit TUiGroupItems(TUiGroup* group) : FGroup(group) {}
  ~TUiGroupItems();
  int Count() const { return int(FItems.size()); }
  TUiGroupItem* GetItem(int index) const;
  TUiGroupItem* Add();
  void Delete(int index);
  void Clear();
  TUiGroup* Group() const { return FGroup; }
  // An item changed: a full update re-stacks the bar, any update repaints the group.
  void Update(TUiGroupItem* item, bool full);

 private:
  TUiGroup* FGroup;
  std::vector<std::unique_ptr<TUiGroupItem>> FItems;
};

// ---- Group ----

class TUiGroup : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QStringList Items READ ItemList WRITE SetItemList)
  Q_PROPERTY(bool Opened READ Opened WRITE SetOpened)
  Q_PROPERTY(int OpenedHeight READ OpenedHeight WRITE SetOpenedHeight)
  Q_PROPERTY(bool CanClose READ CanClose WRITE SetCanClose)
  Q_PROPERTY(int CaptionHeight READ CaptionHeight WRITE SetCaptionHeight)
  Q_PROPERTY(TUiFont CaptionFont READ CaptionFont WRITE SetCaptionFont)
  Q_PROPERTY(TColor CaptionColor READ CaptionColor WRITE SetCaptionColor)
  Q_PROPERTY(TColor CaptionHotColor READ CaptionHotColor WRITE SetCaptionHotColor)
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(TUiFont Font READ Font WRITE SetFont)
  Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
  Q_PROPERTY(TUiFont ItemStaticFont READ ItemStaticFont WRITE SetItemStaticFont)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
  Q_PROPERTY(int ItemIndent READ ItemIndent WRITE SetItemIndent)
  Q_PROPERTY(TColor ItemHotColor READ ItemHotColor WRITE SetItemHotColor)
  Q_PROPERTY(TColor SelectionColor READ SelectionColor WRITE SetSelectionColor)
  Q_PROPERTY(bool ShowItemSelection READ ShowItemSelection WRITE SetShowItemSelection)
  Q_PROPERTY(int ItemSelectionStyle READ ItemSelectionStyleValue WRITE SetItemSelectionStyleValue)
  Q_PROPERTY(bool DividerVisible READ DividerVisible WRITE SetDividerVisible)
  Q_PROPERTY(TColor DividerColor READ DividerColor WRITE SetDividerColor)
  Q_PROPERTY(TColor BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(bool Special READ Special WRITE SetSpecial)
  Q_PROPERTY(bool UseGradients READ UseGradients WRITE SetUseGradients)
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)

 public:
  // A group lives in a group bar: any other parent raises EUiGroupBarError.
  explicit TUiGroup(QWidget* parent = nullptr);
  ~TUiGroup() override;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  TUiGroupItems& Items() { return FItems; }
  const TUiGroupItems& Items() const { return FItems; }
  QStringList ItemList() const;
  void SetItemList(const QStringList& list);

  bool Opened() const { return FOpened; }
  void SetOpened(bool opened);
  int OpenedHeight() const { return FOpenedHeight; }
  void SetOpenedHeight(int height);
  bool CanClose() const { return FCanClose; }
  void SetCanClose(bool canClose);
  int CaptionHeight() const { return FCaptionHeight; }
  void SetCaptionHeight(int height);  // at least 16
  TUiFont CaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(const TUiFont& font);
  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor color);
  bool CaptionColorDefault() const { return FCaptionColorDefault; }
  TColor CaptionHotColor() const { return FCaptionHotColor; }
  void SetCaptionHotColor(TColor color);
  int CaptionImageIndex() const { return FCaptionImageIndex; }
  void SetCaptionImageIndex(int index);
  // The item area's colour; with ParentColor the bar's.
  TColor Color() const;
  void SetColor(TColor color);
  bool ColorDefault() const { return FColorDefault; }
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);
  TUiFont Font() const { return {font(), FFontColor}; }
  void SetFont(const TUiFont& font);
  bool ParentFont() const { return !testAttribute(Qt::WA_SetFont); }
  void SetParentFont(bool parentFont);
  TUiFont ItemStaticFont() const { return FItemStaticFont; }
  void SetItemStaticFont(const TUiFont& font);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  int ItemIndent() const { return FItemIndent; }
  void SetItemIndent(int indent);
  TUiItemStyle ItemStyle() const { return FItemStyle; }
  void SetItemStyle(TUiItemStyle style);
  TColor ItemHotColor() const { return FItemHotColor; }
  void SetItemHotColor(TColor color);
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor color);
  bool ShowItemSelection() const { return FShowItemSelection; }
  void SetShowItemSelection(bool show);
  TUiItemSelectionStyle ItemSelectionStyle() const { return FItemSelectionStyle; }
  void SetItemSelectionStyle(TUiItemSelectionStyle style);
  int ItemSelectionStyleValue() const { return int(FItemSelectionStyle); }
  void SetItemSelectionStyleValue(int style) { SetItemSelectionStyle(TUiItemSelectionStyle(style)); }
  bool DividerVisible() const { return FDividerVisible; }
  void SetDividerVisible(bool visible);
  TColor DividerColor() const { return FDividerColor; }
  void SetDividerColor(TColor color);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  bool Special() const { return FSpecial; }
  void SetSpecial(bool special);
  bool UseGradients() const { return FUseGradients; }
  void SetUseGradients(bool use);
  // The group's own image lists; without them the bar's are used.
  TUiImageList* SmallImages() const;
  void SetSmallImages(TUiImageList* images);
  TUiImageList* LargeImages() const;
  void SetLargeImages(TUiImageList* images);
  QMenu* ItemPopupMenu() const { return FItemPopupMenu; }
  void SetItemPopupMenu(QMenu* menu) { FItemPopupMenu = menu; }
  TUiGroupController* GroupController() const { return FGroupController; }
  void SetGroupController(TUiGroupController* controller);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  // The bar the group is on, and its position there.
  TUiGroupBar* GroupBar() const { return FGroupBar; }
  int GroupIndex() const;
  // Moves the group in its bar; throws std::out_of_range beyond the bar's last index.
  void SetGroupIndex(int index);

  int SelectedIndex() const { return FSelectedIndex; }
  TUiGroupItem* SelectedItem() const;
  int TopIndex() const { return FTopIndex; }
  int CaptionState() const { return FCaptionState; }
  TUiRapidFireButton* ScrollUpButton() const { return FScrollUp; }
  TUiRapidFireButton* ScrollDownButton() const { return FScrollDown; }
  TUiGroupBarStyle BarStyle() const { return FBarStyle; }

  // The item layout for the current width (cached), and the height the group takes opened at a
  // width.
  const TUiGroupLayout& Layout() const;
  TUiGroupLayoutInput LayoutInput(int width) const;
  int MeasuredHeight(int width) const;
  // The item whose caption or image rectangle holds the point (visible; enabled and with a
  // handler when asked), -1 for none.
  int ItemAt(const QPoint& point, bool needsHandler) const;

  // Called by the bar: its style (with that style's defaults) and the change of bar.
  void SetBarStyle(TUiGroupBarStyle style, bool loading);
  // Called by the items.
  void ItemsUpdated(bool full);
  void ItemDeleted(int index);
  // An item became selected: the other selected items of the group are deselected.
  void ItemSelectedMessage(TUiGroupItem* item);

  QSize sizeHint() const override;

  std::function<void(TUiGroup* Sender, bool& CanClose)> OnCanClose;
  std::function<void(TUiGroup* Sender, bool& CanOpen)> OnCanOpen;
  TNotifyEvent OnOpen;
  TNotifyEvent OnClose;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  std::function<void(TUiGroup* Sender, TUiGroupItem* Item)> OnMouseOverItem;
  std::function<void(TUiGroup* Sender, TUiGroupItem* Item)> OnItemPopupMenu;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class TUiGroupBar;
  friend class TUiGroupItem;
  void SetGroupBarField(TUiGroupBar* bar) { FGroupBar = bar; }
  void MarkDirty() { FLayout.reset(); }
  void FontChanged();
  void RequestRestack();
  void UpdateScrollButtons();
  void UpdateChildArea();
  void ScrollBy(int step);
  void UpdateCursor(const QPoint& point);
  bool GradientsApply() const;
  TColor BarBackground() const;
  TColor TitleColor() const;
  TColor ItemTextColor(const TUiGroupItem& item, QFont& font) const;
  TUiImageList* ImagesFor(TUiItemStyle style) const;

  void Press(QMouseEvent* event);
  void Release(QMouseEvent* event);
  void Move(const QPoint& point);
  void Leave();
  void ToggleByCaption();
  void PaintCaptionCategory(QPainter& painter);
  void PaintCaptionThemed(QPainter& painter);
  void PaintCaptionTaskList(QPainter& painter);
  void PaintCaptionOutlook(QPainter& painter);
  void PaintCloseButton(QPainter& painter, TColor title);
  void PaintItems(QPainter& painter);

  QPointer<TUiGroupBar> FGroupBar;
  QString FCaption;
  TUiGroupItems FItems{this};
  bool FOpened = true;
  int FOpenedHeight = 50;
  bool FCanClose = true;
  int FCaptionHeight = 20;
  TUiFont FCaptionFont;
  TColor FCaptionColor = clHighlightText;
  bool FCaptionColorDefault = true;
  TColor FCaptionHotColor = clHotLight;
  int FCaptionImageIndex = -1;
  TColor FColor = clBtnFace;
  bool FColorDefault = true;
  bool FParentColor = false;
  TColor FFontColor = clWindowText;
  TUiFont FItemStaticFont;
  int FItemHeight = 20;
  int FItemIndent = 20;
  TUiItemStyle FItemStyle = isSmall;
  TColor FItemHotColor = clHotLight;
  TColor FSelectionColor = clHighlight;
  bool FShowItemSelection = false;
  TUiItemSelectionStyle FItemSelectionStyle = issImage;
  bool FDividerVisible = false;
  TColor FDividerColor = clHighlight;
  TColor FBorderColor = clBtnHighlight;
  bool FSpecial = false;
  bool FUseGradients = true;
  QPointer<TUiImageList> FSmallImages;
  QPointer<TUiImageList> FLargeImages;
  QPointer<QMenu> FItemPopupMenu;
  QPointer<TUiGroupController> FGroupController;
  int FTag = 0;

  TUiGroupBarStyle FBarStyle = gbsCategoryView;
  int FSelectedIndex = -1;
  int FTopIndex = 0;
  int FCaptionState = 0;
  bool FCaptionPressed = false;
  bool FFontChanged = false;
  bool FCaptionFontChanged = false;
  bool FItemStaticFontChanged = false;
  bool FApplyingStyle = false;
  TUiGroupItem* FPopupItem = nullptr;
  TUiRapidFireButton* FScrollUp = nullptr;
  TUiRapidFireButton* FScrollDown = nullptr;
  mutable std::unique_ptr<TUiGroupLayout> FLayout;
};

// ---- Bar ----

class TUiGroupBar : public QWidget, public IUiLoadable {
  Q_OBJECT
  Q_PROPERTY(int GroupBorderSize READ GroupBorderSize WRITE SetGroupBorderSize)
  Q_PROPERTY(int Style READ StyleValue WRITE SetStyleValue)
  Q_PROPERTY(bool ExclusiveMode READ ExclusiveMode WRITE SetExclusiveMode)
  Q_PROPERTY(TColor Color READ Color WRITE SetColor)
  Q_PROPERTY(int ColorAdjustment READ ColorAdjustment WRITE SetColorAdjustment)
  Q_PROPERTY(bool UseGradients READ UseGradients WRITE SetUseGradients)
  Q_PROPERTY(bool ThemeAware READ ThemeAware WRITE SetThemeAware)
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)

 public:
  explicit TUiGroupBar(QWidget* parent = nullptr);
  ~TUiGroupBar() override;

  int GroupCount() const { return int(FGroups.size()); }
  TUiGroup* GetGroup(int index) const;
  int IndexOf(const TUiGroup* group) const;
  // Appends the group (parented to the bar's client area, given the bar's style, shown) /
  // takes it off the bar.
  void AttachGroup(TUiGroup* group);
  void DetachGroup(TUiGroup* group, bool destroying = false);
  void MoveGroup(TUiGroup* group, int index);

  TUiGroupBarStyle Style() const { return FStyle; }
  // Presets: category view clBtnShadow, border 8, gradients; task list clWindow, 4, none;
  // Outlook clBtnShadow, 0, none.
  void SetStyle(TUiGroupBarStyle style);
  int StyleValue() const { return int(FStyle); }
  void SetStyleValue(int style) { SetStyle(TUiGroupBarStyle(style)); }
  int GroupBorderSize() const { return FGroupBorderSize; }
  void SetGroupBorderSize(int size);
  bool ExclusiveMode() const { return FExclusiveMode; }
  void SetExclusiveMode(bool exclusive);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  int ColorAdjustment() const { return FColorAdjustment; }
  void SetColorAdjustment(int adjustment);
  TUiGradientPath GradientPath() const { return FGradientPath; }
  void SetGradientPath(TUiGradientPath path);
  bool UseGradients() const { return FUseGradients; }
  void SetUseGradients(bool use);
  bool ThemeAware() const { return FThemeAware; }
  void SetThemeAware(bool aware);
  TUiImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TUiImageList* images);
  TUiImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TUiImageList* images);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  // The frame outside the client area.
  TFrameStyleEx BorderOuter() const { return FFrames.borderOuter; }
  void SetBorderOuter(TFrameStyleEx style);
  TFrameStyleEx BorderInner() const { return FFrames.borderInner; }
  void SetBorderInner(TFrameStyleEx style);
  int BorderSides() const { return FFrames.borderSides; }
  void SetBorderSides(int sides);
  int BevelWidth() const { return FFrames.bevelWidth; }
  void SetBevelWidth(int width);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  TColor BorderHighlight() const { return FBorderHighlight; }
  void SetBorderHighlight(TColor color);
  TColor BorderShadow() const { return FBorderShadow; }
  void SetBorderShadow(TColor color);
  TColor FlatColor() const { return FFlatColor; }
  void SetFlatColor(TColor color);
  int FlatColorAdjustment() const { return FFlatColorAdjustment; }
  void SetFlatColorAdjustment(int adjustment);

  // The client area inside the border (the groups' area and the scroll bar).
  TRect ClientRect() const;
  // The groups' area: the client area without the scroll bar while it shows.
  QWidget* Viewport() const { return FViewport; }
  QScrollBar* ScrollBar() const { return FScrollBar; }
  bool ScrollBarShown() const { return FScrollBarShown; }

  int ScrollPosition() const { return FScrollPosition; }
  // Clamped to 0 .. content height - client height.
  void SetScrollPosition(int position);
  int ContentHeight() const { return FContentHeight; }

  // A turn of the wheel anywhere over the bar: 10 pixels per notch of 120 (down scrolls down);
  // finer wheels add up to notches.
  void ScrollByWheel(int angleDelta);
  // Stacks the groups again (after `aligned` changed, when given).
  void Realign(TUiGroup* aligned = nullptr);
  // Scrolls an opened group into view.
  void BringIntoView(TUiGroup* group);
  // An item of a group became selected: groups that show the selection deselect their others.
  void ItemSelected(TUiGroupItem* item);
  // The background colour at a point of the client area.
  TColor BackgroundAt(const QPoint& point) const;
  void Loaded() override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class TUiGroupBarViewport;
  void PaintBackground(QPainter& painter, const QRect& rect);
  void BackgroundChanged();
  void FocusChanged(QWidget* now);
  void RepaintGroups();
  void Frame();

  std::vector<TUiGroup*> FGroups;
  QWidget* FViewport = nullptr;
  QScrollBar* FScrollBar = nullptr;
  TUiGroupBarStyle FStyle = gbsCategoryView;
  int FGroupBorderSize = 8;
  bool FExclusiveMode = false;
  TColor FColor = clBtnShadow;
  int FColorAdjustment = 30;
  TUiGradientPath FGradientPath = gpTopToBottom;
  bool FUseGradients = true;
  bool FThemeAware = true;
  QPointer<TUiImageList> FSmallImages;
  QPointer<TUiImageList> FLargeImages;
  int FTag = 0;
  TUiPanelFrames FFrames{fsNone, fsNone, sdAll, 0, 1};
  TColor FBorderColor = clBtnFace;
  TColor FBorderHighlight = clBtnHighlight;
  TColor FBorderShadow = clBtnShadow;
  TColor FFlatColor = clBtnShadow;
  int FFlatColorAdjustment = 30;

  int FScrollPosition = 0;
  int FContentHeight = 0;
  bool FScrollBarShown = false;
  bool FAligning = false;
  bool FUpdatingScrollBar = false;
  int FWheelDelta = 0;  // the part of a notch not yet scrolled
  mutable QImage FBackground;
};
