#pragma once
// A combo box that tells its owner before its list drops down, so the owner can fill the list
// afresh (for example with the devices present right now).

#include <QComboBox>

#include "widgets/UiTypes.h"

class TDropDownComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TDropDownComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

  TNotifyEvent OnDropDown;

  void showPopup() override {
    if (OnDropDown) OnDropDown(this);
    QComboBox::showPopup();
  }
};
