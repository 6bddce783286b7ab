#include "widgets/edEditLib.h"

TedCurrencyEdit::TedCurrencyEdit(QWidget* parent) : TCustomedCurrencyEdit(parent) {}

void TedCurrencyEdit::SetMaxValue(double value) {
  MarkStored(svsMaxValue);
  TCustomedCurrencyEdit::SetMaxValue(value);
}

void TedCurrencyEdit::SetMinValue(double value) {
  MarkStored(svsMinValue);
  TCustomedCurrencyEdit::SetMinValue(value);
}

void TedCurrencyEdit::SetDisplayFormat(const QString& format) {
  MarkStored(svsDisplayFormat);
  TCustomedCurrencyEdit::SetDisplayFormat(format);
}
