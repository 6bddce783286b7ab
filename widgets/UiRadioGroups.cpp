#include "widgets/UiRadioGroups.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

TUiRadioGroup::TUiRadioGroup(QWidget* parent) : QGroupBox(parent) {
  FGroup = new QButtonGroup(this);
  FGroup->setExclusive(true);
  FLayout = new QGridLayout(this);
  FLayout->setContentsMargins(8, 2, 8, 4);
  FLayout->setHorizontalSpacing(16);
  FLayout->setVerticalSpacing(3);
  // The choice follows a button however it became checked: a click, the keys, an
  // accessibility action or code that checks it. A click on the checked button is a click too.
  // Every click starts with the press, before the button toggles.
  connect(FGroup, &QButtonGroup::idPressed, this, [this] { FToggled = -1; });
  connect(FGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (!checked || FUpdating) return;
    FToggled = id;
    ButtonClicked(id);
  });
  connect(FGroup, &QButtonGroup::idClicked, this, [this](int id) {
    // A click that checked the button has been handled when it toggled.
    if (FToggled == id) return;
    ButtonClicked(id);
  });
}

void TUiRadioGroup::SetCaption(const QString& caption) {
  if (caption != title()) setTitle(caption);
}

void TUiRadioGroup::SetItems(const QStringList& items) {
  if (items == FItems && !FLoading) return;
  FItems = items;
  FLoading = false;
  FItemIndex = std::clamp(FItemIndex, -1, int(FItems.size()) - 1);
  UpdateItemButtons();
}

void TUiRadioGroup::SetColumns(int columns) {
  columns = std::clamp(columns, 1, 16);
  if (columns == FColumns) return;
  FColumns = columns;
  ArrangeItems();
}

QRadioButton* TUiRadioGroup::GetButton(int index) const {
  if (index < 0 || index >= int(FButtons.size())) return nullptr;
  return FButtons[std::size_t(index)];
}

QString TUiRadioGroup::ItemText() const {
  if (FItemIndex < 0 || FItemIndex >= FItems.size()) return {};
  return FItems.at(FItemIndex);
}

std::pair<int, int> TUiRadioGroup::ItemCell(int index, int count, int columns) {
  columns = std::clamp(columns, 1, 16);
  const int rows = std::max(1, (count + columns - 1) / columns);
  return {index / rows, index % rows};
}

void TUiRadioGroup::UpdateItemButtons() {
  FUpdating = true;
  while (int(FButtons.size()) > FItems.size()) {
    QRadioButton* button = FButtons.back();
    FButtons.pop_back();
    FGroup->removeButton(button);
    delete button;
  }
  while (int(FButtons.size()) < FItems.size()) {
    auto* button = new QRadioButton(this);
    button->setObjectName(QStringLiteral("qt_radiogroup_item%1").arg(FButtons.size()));
    FGroup->addButton(button, int(FButtons.size()));
    FButtons.push_back(button);
  }
  for (int i = 0; i < FItems.size(); ++i) FButtons[std::size_t(i)]->setText(FItems.at(i));
  // The buttons follow the group in the tab order, wherever the group stands in it. (Qt only
  // reorders widgets that take the focus, so the group takes it for the moment.)
  const Qt::FocusPolicy policy = focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  QWidget* previous = this;
  for (QRadioButton* button : FButtons) {
    QWidget::setTabOrder(previous, button);
    previous = button;
  }
  setFocusPolicy(policy);
  CheckCurrent();
  FUpdating = false;
  ArrangeItems();
}

void TUiRadioGroup::ArrangeItems() {
  for (QRadioButton* button : FButtons) FLayout->removeWidget(button);
  const int count = int(FButtons.size());
  for (int i = 0; i < count; ++i) {
    const auto [column, row] = ItemCell(i, count, FColumns);
    FLayout->addWidget(FButtons[std::size_t(i)], row, column, Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Columns share the width evenly; extra width goes to the right of the last column.
  for (int c = 0; c < 16; ++c) FLayout->setColumnStretch(c, 0);
  FLayout->setColumnStretch(std::min(FColumns, std::max(count, 1)), 1);
}

void TUiRadioGroup::CheckCurrent() {
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  // An exclusive group cannot uncheck its last button, so exclusivity is lifted meanwhile.
  FGroup->setExclusive(false);
  for (int i = 0; i < int(FButtons.size()); ++i) FButtons[std::size_t(i)]->setChecked(i == FItemIndex);
  FGroup->setExclusive(true);
  FUpdating = wasUpdating;
}

void TUiRadioGroup::SetItemIndex(int index) {
  if (FLoading) {
    FItemIndex = index;
    return;
  }
  index = std::clamp(index, -1, int(FItems.size()) - 1);
  if (index == FItemIndex) return;
  FItemIndex = index;
  CheckCurrent();
  if (FItemIndex >= 0 && OnClick) OnClick(this);
}

void TUiRadioGroup::EndLoading() {
  if (!FLoading) return;
  FLoading = false;
  FItemIndex = std::clamp(FItemIndex, -1, int(FItems.size()) - 1);
  UpdateItemButtons();
}

bool TUiRadioGroup::event(QEvent* event) {
  if (event->type() == QEvent::Show) EndLoading();
  return QGroupBox::event(event);
}

void TUiRadioGroup::ButtonClicked(int index) {
  if (FUpdating) return;
  bool allow = true;
  if (OnChanging && index != FItemIndex) OnChanging(this, index, allow);
  if (!allow) {
    CheckCurrent();
    if (QRadioButton* current = GetButton(FItemIndex)) current->setFocus();
    return;
  }
  FItemIndex = index;
  if (OnClick) OnClick(this);
}
