#include "widgets/UiAlign.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "widgets/UiGraphics.h"

std::vector<QRect> AlignControls(const QRect& client, const std::vector<TUiAlignItem>& items) {
  std::vector<QRect> result;
  result.reserve(items.size());
  for (const TUiAlignItem& item : items) result.push_back(item.bounds);
  TRect free = TRect::FromQRect(client);
  auto pass = [&](TAlign align) {
    for (size_t i = 0; i < items.size(); ++i) {
      const TUiAlignItem& item = items[i];
      if (!item.visible || item.align != align) continue;
      const int w = item.bounds.width();
      const int h = item.bounds.height();
      TRect r = free;
      switch (align) {
        case alTop:
          r.Bottom = free.Top + h;
          free.Top += h;
          break;
        case alBottom:
          r.Top = free.Bottom - h;
          free.Bottom -= h;
          break;
        case alLeft:
          r.Right = free.Left + w;
          free.Left += w;
          break;
        case alRight:
          r.Left = free.Right - w;
          free.Right -= w;
          break;
        default:
          break;  // client: what is left
      }
      result[i] = r.ToQRect();
    }
  };
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) pass(align);
  return result;
}

TUiAlignLayout::TUiAlignLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

TUiAlignLayout::~TUiAlignLayout() {
  for (Entry& entry : FItems) delete entry.item;
}

void TUiAlignLayout::AddWidget(QWidget* widget, TAlign align) {
  addChildWidget(widget);
  FItems.push_back({new QWidgetItem(widget), align});
  invalidate();
}

void TUiAlignLayout::MoveFirst(QWidget* widget) {
  auto it = std::find_if(FItems.begin(), FItems.end(),
                         [widget](const Entry& e) { return e.item->widget() == widget; });
  if (it == FItems.end() || it == FItems.begin()) return;
  const Entry entry = *it;
  FItems.erase(it);
  FItems.insert(FItems.begin(), entry);
  invalidate();
}

void TUiAlignLayout::addItem(QLayoutItem* item) { FItems.push_back({item, alNone}); }

QLayoutItem* TUiAlignLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? FItems[size_t(index)].item : nullptr;
}

QLayoutItem* TUiAlignLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = FItems[size_t(index)].item;
  FItems.erase(FItems.begin() + index);
  return item;
}

TAlign TUiAlignLayout::AlignOf(const Entry& entry) const {
  if (QWidget* w = entry.item->widget()) {
    const QVariant v = w->property("Align");
    if (v.isValid()) return TAlign(v.toInt());
  }
  return entry.align;
}

QRect TUiAlignLayout::Bounds(QLayoutItem* item) {
  // A control keeps the size it was given; one never sized yet starts from its size hint.
  QWidget* w = item->widget();
  QSize size = (w && w->testAttribute(Qt::WA_Resized)) ? w->size() : item->sizeHint();
  size = size.expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
  return QRect(w ? w->pos() : item->geometry().topLeft(), size);
}

void TUiAlignLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  std::vector<TUiAlignItem> items;
  items.reserve(FItems.size());
  for (const Entry& entry : FItems)
    items.push_back({AlignOf(entry), Bounds(entry.item), !entry.item->isEmpty()});
  QRect client = contentsRect();
  if (const auto* owner = dynamic_cast<const IUiClientRect*>(parentWidget())) {
    const QMargins m = contentsMargins();
    client = owner->AlignClientRect().adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  }
  const std::vector<QRect> placed = AlignControls(client, items);
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (!items[i].visible || items[i].align == alNone) continue;
    // A widget goes exactly where the rule puts it, also past the parent's edge.
    if (QWidget* w = FItems[i].item->widget())
      w->setGeometry(placed[i]);
    else
      FItems[i].item->setGeometry(placed[i]);
  }
}

QSize TUiAlignLayout::sizeHint() const {
  int edgesW = 0, edgesH = 0, stripW = 0, bandH = 0, clientW = 0, clientH = 0;
  for (const Entry& entry : FItems) {
    if (entry.item->isEmpty()) continue;
    const QSize hint = Bounds(entry.item).size();
    switch (AlignOf(entry)) {
      case alTop:
      case alBottom:
        edgesH += hint.height();
        stripW = std::max(stripW, hint.width());
        break;
      case alLeft:
      case alRight:
        edgesW += hint.width();
        bandH = std::max(bandH, hint.height());
        break;
      case alClient:
        clientW = std::max(clientW, hint.width());
        clientH = std::max(clientH, hint.height());
        break;
      default:
        break;
    }
  }
  const QMargins m = contentsMargins();
  return QSize(std::max(stripW, edgesW + clientW) + m.left() + m.right(),
               edgesH + std::max(bandH, clientH) + m.top() + m.bottom());
}

QSize TUiAlignLayout::minimumSize() const {
  int edgesW = 0, edgesH = 0;
  for (const Entry& entry : FItems) {
    if (entry.item->isEmpty()) continue;
    const QSize min = entry.item->minimumSize();
    const TAlign align = AlignOf(entry);
    if (align == alTop || align == alBottom) edgesH += min.height();
    if (align == alLeft || align == alRight) edgesW += min.width();
  }
  const QMargins m = contentsMargins();
  return QSize(edgesW + m.left() + m.right(), edgesH + m.top() + m.bottom());
}
