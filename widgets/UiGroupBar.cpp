#include "widgets/UiGroupBar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace {

QColor Mix(const QColor& a, const QColor& b, double weightOfB) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * weightOfB),
                          float(a.greenF() + (b.greenF() - a.greenF()) * weightOfB),
                          float(a.blueF() + (b.blueF() - a.blueF()) * weightOfB));
}

constexpr int kItemIndent = 12;
constexpr int kItemsPadding = 6;

}  // namespace

// ---- TUiGroupItem ----

void TUiGroupItem::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  if (FGroup) FGroup->ItemsChanged(true);
}

void TUiGroupItem::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  if (FGroup) FGroup->ItemsChanged(true);
}

void TUiGroupItem::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  if (FGroup) FGroup->ItemsChanged(false);
}

void TUiGroupItem::SetSelected(bool selected) {
  FSelected = selected;
  if (FGroup) {
    if (selected) FGroup->ItemSelected(this);
    FGroup->ItemsChanged(false);
  }
}

int TUiGroupItem::Index() const {
  if (!FGroup) return -1;
  const TUiGroupItems& items = FGroup->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items.GetItem(i) == this) return i;
  return -1;
}

void TUiGroupItem::Click() {
  if (OnClick) OnClick(this);
}

// ---- TUiGroupItems ----

TUiGroupItem* TUiGroupItems::GetItem(int index) const {
  if (index < 0 || index >= int(FItems.size())) return nullptr;
  return FItems[std::size_t(index)].get();
}

TUiGroupItem* TUiGroupItems::Add() {
  FItems.push_back(std::make_unique<TUiGroupItem>(FGroup));
  if (FGroup) FGroup->ItemsChanged(true);
  return FItems.back().get();
}

void TUiGroupItems::Delete(int index) {
  if (index < 0 || index >= int(FItems.size())) return;
  FItems.erase(FItems.begin() + index);
  if (FGroup) {
    FGroup->ItemDeleted(index);
    FGroup->ItemsChanged(true);
  }
}

void TUiGroupItems::Clear() {
  while (!FItems.empty()) Delete(int(FItems.size()) - 1);
}

// ---- TUiGroup ----

TUiGroup::TUiGroup(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  FItemHotColor = palette().color(QPalette::Link);
  FSelectionColor = palette().color(QPalette::Highlight);
  resize(150, 50);
}

TUiGroup::~TUiGroup() = default;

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
  FItems.Clear();
  for (const QString& entry : list) {
    const QStringList fields = entry.split(QLatin1Char('|'));
    TUiGroupItem* item = FItems.Add();
    item->SetCaption(fields.value(0));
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
}

void TUiGroup::SetOpened(bool opened) {
  if (opened == FOpened) return;
  FOpened = opened;
  ItemsChanged(true);
}

void TUiGroup::SetCanClose(bool canClose) {
  if (canClose == FCanClose) return;
  FCanClose = canClose;
  if (!canClose) SetOpened(true);
}

void TUiGroup::SetCaptionHeight(int height) {
  height = std::max(height, 16);
  if (height == FCaptionHeight) return;
  FCaptionHeight = height;
  ItemsChanged(true);
}

void TUiGroup::SetItemHeight(int height) {
  if (height == FItemHeight) return;
  FItemHeight = height;
  ItemsChanged(true);
}

void TUiGroup::SetShowItemSelection(bool show) {
  if (show == FShowItemSelection) return;
  FShowItemSelection = show;
  update();
}

void TUiGroup::SetItemHotColor(const QColor& color) {
  FItemHotColor = color;
  update();
}

void TUiGroup::SetSelectionColor(const QColor& color) {
  FSelectionColor = color;
  update();
}

TUiGroupItem* TUiGroup::SelectedItem() const { return FItems.GetItem(FSelectedIndex); }

TUiGroupBar* TUiGroup::GroupBar() const { return qobject_cast<TUiGroupBar*>(parentWidget()); }

TUiGroupLayout TUiGroup::Layout(const std::vector<const TUiGroupItem*>& items, bool opened,
                                int width, int captionHeight, int itemHeight, int textHeight,
                                const std::function<int(const QString&)>& textWidth) {
  TUiGroupLayout layout;
  captionHeight = std::max(captionHeight, 16);
  layout.captionRow = QRect(0, 0, width, captionHeight);
  if (!opened) {
    layout.height = captionHeight;
    return layout;
  }
  int y = captionHeight + kItemsPadding;
  for (int i = 0; i < int(items.size()); ++i) {
    const TUiGroupItem* item = items[std::size_t(i)];
    if (!item->Visible()) continue;
    const bool separator = item->IsSeparator();
    const int rowHeight =
        separator ? std::max(itemHeight / 2, 6) : std::max(itemHeight, textHeight + 4);
    TUiGroupLayout::Row row;
    row.item = i;
    row.row = QRect(0, y, width, rowHeight);
    const int captionWidth = std::min(textWidth(item->Caption()) + 4, width - kItemIndent - 2);
    const int captionHeightOfText = std::min(textHeight + 2, rowHeight);
    row.caption = QRect(kItemIndent - 2, y + (rowHeight - captionHeightOfText) / 2,
                        std::max(captionWidth, 1), captionHeightOfText);
    layout.rows.push_back(row);
    y += rowHeight;
  }
  layout.height = y + kItemsPadding;
  return layout;
}

TUiGroupLayout TUiGroup::CurrentLayout() const {
  std::vector<const TUiGroupItem*> items;
  for (int i = 0; i < FItems.Count(); ++i) items.push_back(FItems.GetItem(i));
  const QFontMetrics metrics(font());
  return Layout(items, FOpened, width(), FCaptionHeight, FItemHeight, metrics.height(),
                [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

int TUiGroup::HeightForWidth(int width) const {
  std::vector<const TUiGroupItem*> items;
  for (int i = 0; i < FItems.Count(); ++i) items.push_back(FItems.GetItem(i));
  const QFontMetrics metrics(font());
  return Layout(items, FOpened, width, FCaptionHeight, FItemHeight, metrics.height(),
                [&metrics](const QString& text) { return metrics.horizontalAdvance(text); })
      .height;
}

QSize TUiGroup::sizeHint() const { return {150, HeightForWidth(150)}; }

void TUiGroup::ItemsChanged(bool relayout) {
  if (relayout) {
    if (TUiGroupBar* bar = GroupBar())
      bar->Realign();
    else
      resize(width(), HeightForWidth(width()));
  }
  update();
}

void TUiGroup::ItemSelected(TUiGroupItem* selected) {
  TUiGroupBar* bar = GroupBar();
  if (!bar || !bar->parentWidget()) return;
  for (int i = 0; i < FItems.Count(); ++i) {
    TUiGroupItem* item = FItems.GetItem(i);
    if (item == selected)
      FSelectedIndex = i;
    else if (item->FSelected)
      item->FSelected = false;
  }
}

void TUiGroup::ItemDeleted(int index) {
  if (index == FSelectedIndex)
    FSelectedIndex = -1;
  else if (index < FSelectedIndex)
    --FSelectedIndex;
  if (index == FHotIndex) FHotIndex = -1;
  if (index == FPressedIndex) FPressedIndex = -1;
}

int TUiGroup::ItemAt(const QPoint& point) const {
  const TUiGroupLayout layout = CurrentLayout();
  for (const TUiGroupLayout::Row& row : layout.rows)
    if (row.caption.contains(point)) return row.item;
  return -1;
}

void TUiGroup::SetHot(int index) {
  if (index == FHotIndex) return;
  FHotIndex = index;
  const TUiGroupItem* item = FItems.GetItem(index);
  setCursor(item && item->Enabled() && item->OnClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void TUiGroup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const TUiGroupLayout layout = CurrentLayout();

  // Caption row: a light gradient with the bold title and an open/close mark.
  const QRect caption = layout.captionRow;
  QLinearGradient gradient(caption.topLeft(), caption.topRight());
  gradient.setColorAt(0, pal.color(QPalette::Base));
  gradient.setColorAt(1, Mix(pal.color(QPalette::Base), pal.color(QPalette::Highlight), 0.35));
  painter.fillRect(caption, gradient);
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(pal.color(QPalette::Highlight));
  painter.drawText(caption.adjusted(8, 0, -22, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(FCaption, Qt::ElideRight, caption.width() - 30));
  const int cx = caption.right() - 11;
  const int cy = caption.center().y();
  const int d = FOpened ? -1 : 1;
  painter.drawLine(cx - 4, cy - 2 * d, cx, cy + 2 * d);
  painter.drawLine(cx, cy + 2 * d, cx + 4, cy - 2 * d);

  if (!FOpened) return;
  const QRect itemsArea(0, caption.bottom() + 1, width(), height() - caption.height());
  painter.fillRect(itemsArea, pal.color(QPalette::Button));
  painter.setPen(pal.color(QPalette::Light));
  painter.drawRect(itemsArea.adjusted(0, 0, -1, -1));

  painter.setFont(font());
  const QFontMetrics metrics(font());
  for (const TUiGroupLayout::Row& row : layout.rows) {
    const TUiGroupItem* item = FItems.GetItem(row.item);
    if (item->IsSeparator()) {
      const int y = row.row.center().y();
      painter.setPen(pal.color(QPalette::Mid));
      painter.drawLine(8, y, width() - 9, y);
      painter.setPen(pal.color(QPalette::Light));
      painter.drawLine(8, y + 1, width() - 9, y + 1);
    } else {
      QFont itemFont = font();
      QColor color = pal.color(QPalette::ButtonText);
      if (!item->Enabled()) {
        color = pal.color(QPalette::Mid);
      } else if (row.item == FHotIndex) {
        color = FPressedIndex == row.item ? Mix(pal.color(QPalette::Mid), FItemHotColor, 0.5)
                                          : FItemHotColor;
        itemFont.setUnderline(true);
      }
      painter.setFont(itemFont);
      painter.setPen(color);
      painter.drawText(row.caption, Qt::AlignCenter | Qt::TextSingleLine,
                       metrics.elidedText(item->Caption(), Qt::ElideRight, row.caption.width()));
    }
    if (FShowItemSelection && item->Selected()) {
      painter.setPen(FSelectionColor);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(row.caption.adjusted(0, 0, -1, -1));
    }
  }
}

void TUiGroup::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  if (CurrentLayout().captionRow.contains(pos)) {
    FCaptionPressed = true;
    return;
  }
  const int index = ItemAt(pos);
  TUiGroupItem* item = FItems.GetItem(index);
  if (!item || !item->Enabled()) return;
  FPressedIndex = index;
  FHotIndex = index;
  // A press selects the item even when the button is released elsewhere.
  item->SetSelected(true);
  update();
}

void TUiGroup::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const QPoint pos = event->position().toPoint();
  if (FCaptionPressed) {
    FCaptionPressed = false;
    if (FCanClose && CurrentLayout().captionRow.contains(pos)) SetOpened(!FOpened);
    return;
  }
  const int pressed = FPressedIndex;
  FPressedIndex = -1;
  update();
  if (pressed < 0 || ItemAt(pos) != pressed) return;
  if (TUiGroupItem* item = FItems.GetItem(pressed); item && item->Enabled()) item->Click();
}

void TUiGroup::mouseMoveEvent(QMouseEvent* event) {
  SetHot(ItemAt(event->position().toPoint()));
  QWidget::mouseMoveEvent(event);
}

void TUiGroup::leaveEvent(QEvent* event) {
  SetHot(-1);
  QWidget::leaveEvent(event);
}

bool TUiGroup::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      const TUiGroupItem* item = FItems.GetItem(ItemAt(help->pos()));
      if (item && !item->Hint().isEmpty())
        QToolTip::showText(help->globalPos(), item->Hint(), this);
      else
        QToolTip::hideText();
      return true;
    }
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::FontChange:
      if (TUiGroupBar* bar = GroupBar()) bar->Realign();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TUiGroup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

// ---- TUiGroupBar ----

TUiGroupBar::TUiGroupBar(QWidget* parent) : QWidget(parent) {
  FScrollBar = new QScrollBar(Qt::Vertical, this);
  FScrollBar->setObjectName(QStringLiteral("qt_groupbar_scrollbar"));
  FScrollBar->hide();
  FScrollBar->setSingleStep(10);
  connect(FScrollBar, &QScrollBar::valueChanged, this,
          [this](int value) { SetScrollPosition(value); });
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(160, 200);
}

std::vector<TUiGroup*> TUiGroupBar::Groups() const {
  std::vector<TUiGroup*> groups;
  for (QObject* child : children())
    if (auto* group = qobject_cast<TUiGroup*>(child)) groups.push_back(group);
  return groups;
}

int TUiGroupBar::GroupCount() const { return int(Groups().size()); }

TUiGroup* TUiGroupBar::GetGroup(int index) const {
  const std::vector<TUiGroup*> groups = Groups();
  if (index < 0 || index >= int(groups.size())) return nullptr;
  return groups[std::size_t(index)];
}

void TUiGroupBar::SetGroupBorderSize(int size) {
  if (size == FGroupBorderSize) return;
  FGroupBorderSize = size;
  Realign();
}

int TUiGroupBar::ContentHeight() const {
  int height = FGroupBorderSize;
  const int groupWidth = std::max(width() - 2 * FGroupBorderSize, 1);
  for (TUiGroup* group : Groups())
    if (!group->isHidden()) height += group->HeightForWidth(groupWidth) + FGroupBorderSize;
  return std::max(height, 2 * FGroupBorderSize);
}

void TUiGroupBar::SetScrollPosition(int position) {
  const int maximum = std::max(0, ContentHeight() - height());
  position = std::clamp(position, 0, maximum);
  if (position == FScrollPosition) return;
  FScrollPosition = position;
  Realign();
}

int TUiGroupBar::Stack(int clientWidth) {
  int y = -FScrollPosition;
  const int groupWidth = std::max(clientWidth - 2 * FGroupBorderSize, 1);
  for (TUiGroup* group : Groups()) {
    if (group->isHidden()) continue;
    y += FGroupBorderSize;
    const int h = group->HeightForWidth(groupWidth);
    group->setGeometry(FGroupBorderSize, y, groupWidth, h);
    y += h;
  }
  return y + FGroupBorderSize + FScrollPosition;
}

void TUiGroupBar::Realign() {
  if (FAligning) return;
  FAligning = true;
  const int scrollWidth = FScrollBar->sizeHint().width();
  // Showing the scroll bar narrows the groups, which may change their heights: lay out again
  // until the need for the bar no longer changes.
  bool needBar = FScrollBar->isVisible();
  int content = 0;
  for (int pass = 0; pass < 3; ++pass) {
    content = Stack(width() - (needBar ? scrollWidth : 0));
    const bool need = content > height();
    if (need == needBar) break;
    needBar = need;
  }
  const int maximum = std::max(0, content - height());
  if (FScrollPosition > maximum) {
    FScrollPosition = maximum;
    Stack(width() - (needBar ? scrollWidth : 0));
  }
  {
    const QSignalBlocker block(FScrollBar);
    FScrollBar->setRange(0, maximum);
    FScrollBar->setPageStep(std::max(height(), 1));
    FScrollBar->setValue(FScrollPosition);
  }
  FScrollBar->setGeometry(width() - scrollWidth, 0, scrollWidth, height());
  FScrollBar->setVisible(needBar);
  FScrollBar->raise();
  FAligning = false;
  update();
}

QSize TUiGroupBar::sizeHint() const { return {160, ContentHeight()}; }

bool TUiGroupBar::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
      QMetaObject::invokeMethod(this, [this] { Realign(); }, Qt::QueuedConnection);
      break;
    case QEvent::Polish:
      Realign();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TUiGroupBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Realign();
}

void TUiGroupBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor base = palette().color(QPalette::Mid);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, Mix(base, Qt::white, 0.45));
  gradient.setColorAt(1, base);
  painter.fillRect(rect(), gradient);
}

void TUiGroupBar::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) SetScrollPosition(FScrollPosition - notches * 10);
  event->accept();
}
