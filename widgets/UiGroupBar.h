#pragma once
// The navigation bar: a scrollable column (TUiGroupBar) stacking captioned groups (TUiGroup) of
// clickable text items (TUiGroupItem). An item whose caption is "-" is drawn as a separator.
//
// In a form file a group's items are given by the string list property "Items", one entry per
// item: the caption, then optional fields separated by '|': "tag=<n>", "hint=<text>", "hidden",
// "disabled" (for example "通讯设置|tag=110" or "-|tag=170|hidden").

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "widgets/UiTypes.h"

class QScrollBar;
class TUiGroup;
class TUiGroupBar;

class TUiGroupItem {
 public:
  explicit TUiGroupItem(TUiGroup* group) : FGroup(group) {}

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }
  QString Hint() const { return FHint; }
  void SetHint(const QString& hint) { FHint = hint; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  bool Selected() const { return FSelected; }
  // At most one item of a group is selected: selecting one deselects the others.
  void SetSelected(bool selected);
  bool IsSeparator() const { return FCaption == QLatin1String("-"); }

  TUiGroup* Group() const { return FGroup; }
  int Index() const;
  // Runs OnClick when one is set.
  void Click();

  std::function<void(TUiGroupItem* Sender)> OnClick;

 private:
  friend class TUiGroup;
  TUiGroup* FGroup;
  QString FCaption;
  QString FHint;
  int FTag = 0;
  bool FVisible = true;
  bool FEnabled = true;
  bool FSelected = false;
  QRect FCaptionRect;  // hit area from the last layout, in group coordinates
};

class TUiGroupItems {
 public:
  explicit TUiGroupItems(TUiGroup* group) : FGroup(group) {}
  int Count() const { return int(FItems.size()); }
  TUiGroupItem* GetItem(int index) const;
  TUiGroupItem* Add();
  void Delete(int index);
  void Clear();

 private:
  TUiGroup* FGroup;
  std::vector<std::unique_ptr<TUiGroupItem>> FItems;
};

// Geometry of one group for a given width and text height: the caption row and the rows of the
// visible items. Pure, so that it can be checked without painting.
struct TUiGroupLayout {
  struct Row {
    int item = -1;     // index in the group's items
    QRect row;         // whole row
    QRect caption;     // the text's own rectangle: the hit area
  };
  QRect captionRow;
  std::vector<Row> rows;
  int height = 0;
};

class TUiGroup : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QStringList Items READ ItemList WRITE SetItemList)
  Q_PROPERTY(bool Opened READ Opened WRITE SetOpened)
  Q_PROPERTY(bool CanClose READ CanClose WRITE SetCanClose)
  Q_PROPERTY(int CaptionHeight READ CaptionHeight WRITE SetCaptionHeight)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
  Q_PROPERTY(bool ShowItemSelection READ ShowItemSelection WRITE SetShowItemSelection)
  Q_PROPERTY(QColor ItemHotColor READ ItemHotColor WRITE SetItemHotColor)
  Q_PROPERTY(QColor SelectionColor READ SelectionColor WRITE SetSelectionColor)
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)

 public:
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
  bool CanClose() const { return FCanClose; }
  void SetCanClose(bool canClose);
  int CaptionHeight() const { return FCaptionHeight; }
  void SetCaptionHeight(int height);  // at least 16
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  bool ShowItemSelection() const { return FShowItemSelection; }
  void SetShowItemSelection(bool show);
  QColor ItemHotColor() const { return FItemHotColor; }
  void SetItemHotColor(const QColor& color);
  QColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(const QColor& color);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  int SelectedIndex() const { return FSelectedIndex; }
  TUiGroupItem* SelectedItem() const;
  TUiGroupBar* GroupBar() const;

  // Height the group needs at the given width.
  int HeightForWidth(int width) const;
  static TUiGroupLayout Layout(const std::vector<const TUiGroupItem*>& items, bool opened,
                               int width, int captionHeight, int itemHeight, int textHeight,
                               const std::function<int(const QString&)>& textWidth);

  // Called by the items when they change.
  void ItemsChanged(bool relayout);
  void ItemSelected(TUiGroupItem* item);
  void ItemDeleted(int index);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TUiGroupLayout CurrentLayout() const;
  int ItemAt(const QPoint& point) const;
  void SetHot(int index);

  QString FCaption;
  TUiGroupItems FItems{this};
  bool FOpened = true;
  bool FCanClose = true;
  int FCaptionHeight = 20;
  int FItemHeight = 20;
  bool FShowItemSelection = false;
  QColor FItemHotColor;
  QColor FSelectionColor;
  int FTag = 0;
  int FSelectedIndex = -1;
  int FHotIndex = -1;
  int FPressedIndex = -1;
  bool FCaptionPressed = false;
};

class TUiGroupBar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int GroupBorderSize READ GroupBorderSize WRITE SetGroupBorderSize)
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)

 public:
  explicit TUiGroupBar(QWidget* parent = nullptr);

  int GroupCount() const;
  TUiGroup* GetGroup(int index) const;
  int GroupBorderSize() const { return FGroupBorderSize; }
  void SetGroupBorderSize(int size);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }
  int ScrollPosition() const { return FScrollPosition; }
  void SetScrollPosition(int position);
  int ContentHeight() const;

  // Restacks the groups (after a group changed its height or visibility).
  void Realign();

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::vector<TUiGroup*> Groups() const;
  int Stack(int clientWidth);

  QScrollBar* FScrollBar = nullptr;
  int FGroupBorderSize = 8;
  int FScrollPosition = 0;
  int FTag = 0;
  bool FAligning = false;
};
