#pragma once
// The class library's alignment of child controls, used by panels, the status bar and the size
// panel: within the parent's client rectangle, first every top-aligned control (in list order)
// takes a strip off the top, then the bottom-aligned ones off the bottom, then the left- and the
// right-aligned ones off the sides; client-aligned controls fill what is left. A top or bottom
// control keeps its height and a left or right one its width; alNone controls stay where they are.
//
// AlignControls is the pure rule; TUiAlignLayout applies it to a widget's children inside the
// widget's contents rectangle, which a panel sets from its adjusted client rectangle.

#include <QLayout>
#include <QList>
#include <QObject>
#include <QRect>
#include <optional>
#include <vector>

namespace UiAlignNS {
Q_NAMESPACE
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)
}  // namespace UiAlignNS
using TAlign = UiAlignNS::TAlign;
using enum UiAlignNS::TAlign;

struct TUiAlignItem {
  TAlign align = alNone;
  QRect bounds;  // current geometry: its width or height is kept
  bool visible = true;
};

// New geometry of each item, in item order (hidden and alNone items keep their bounds).
std::vector<QRect> AlignControls(const QRect& client, const std::vector<TUiAlignItem>& items);

// A parent whose client rectangle is not its contents rectangle (a status bar's reaches past its
// edges, which contents margins cannot say) gives it to the layout.
class IUiClientRect {
 public:
  virtual ~IUiClientRect() = default;
  virtual QRect AlignClientRect() const = 0;
};

class TUiAlignLayout : public QLayout {
  Q_OBJECT
 public:
  explicit TUiAlignLayout(QWidget* parent = nullptr);
  ~TUiAlignLayout() override;

  // The control's alignment is read from its "Align" property when it has one, else it is the
  // one given here.
  void AddWidget(QWidget* widget, TAlign align = alNone);
  // Puts the control first among the controls of its alignment ("moved to the top").
  void MoveFirst(QWidget* widget);

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return int(FItems.size()); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

 private:
  struct Entry {
    QLayoutItem* item;
    TAlign align;
  };
  TAlign AlignOf(const Entry& entry) const;
  static QRect Bounds(QLayoutItem* item);
  std::vector<Entry> FItems;
};
