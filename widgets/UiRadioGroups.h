#pragma once
// A captioned group of radio buttons, one per line of Items, laid out in up to 16 columns (items
// fill each column from top to bottom). The windows read ItemIndex and react to OnClick.

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

#include "widgets/UiTypes.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TUiRadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

 public:
  explicit TUiRadioGroup(QWidget* parent = nullptr);

  QString Caption() const { return title(); }
  void SetCaption(const QString& caption);
  QStringList Items() const { return FItems; }
  // Replaces the lines; an ItemIndex beyond the new end moves to the last line.
  void SetItems(const QStringList& items);
  int ItemIndex() const { return FItemIndex; }
  // Clamped to -1 .. count - 1. A new index checks its button and fires OnClick; -1 clears the
  // selection.
  void SetItemIndex(int index);
  int Columns() const { return FColumns; }
  void SetColumns(int columns);  // clamped to 1 .. 16

  int ButtonCount() const { return int(FButtons.size()); }
  QRadioButton* GetButton(int index) const;
  // Caption of the chosen line, empty when none is chosen.
  QString ItemText() const;

  // Grid cell (column, row) of item `index` among `count` items in `columns` columns.
  static std::pair<int, int> ItemCell(int index, int count, int columns);

  TNotifyEvent OnClick;
  // Asked before a click changes the choice; clearing AllowChange keeps the current one.
  std::function<void(TUiRadioGroup* Sender, int NewIndex, bool& AllowChange)> OnChanging;

 private:
  void UpdateItemButtons();
  void ArrangeItems();
  void CheckCurrent();
  void ButtonClicked(int index);
  void EndLoading();

  QStringList FItems;
  int FItemIndex = -1;
  int FColumns = 1;
  std::vector<QRadioButton*> FButtons;
  QButtonGroup* FGroup = nullptr;
  QGridLayout* FLayout = nullptr;
  bool FUpdating = false;
  // The button whose check the group has just handled, so that the click that checked it does
  // not count twice (-1: none).
  int FToggled = -1;
  // While the form file is being read the index is only stored: the items may come after it.
  bool FLoading = true;

 protected:
  bool event(QEvent* event) override;
};
