#pragma once
// The numeric entry field of the windows: the numeric editor (edExtEditors) with its properties
// published for the forms. TCustomedCurrencyEdit has no data binding; TedCurrencyEdit marks each
// explicitly set property in StoredValues before setting it.

#include "widgets/edExtEditors.h"

class TCustomedCurrencyEdit : public TedInplaceCurrencyEdit {
  Q_OBJECT
 public:
  using TedInplaceCurrencyEdit::TedInplaceCurrencyEdit;
};

class TedCurrencyEdit : public TCustomedCurrencyEdit {
  Q_OBJECT
  Q_PROPERTY(double Value READ Value WRITE SetValue)
  Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
  Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
  Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
  Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
  Q_PROPERTY(bool UseThousandSeparator READ UseThousandSeparator WRITE SetUseThousandSeparator)
  Q_PROPERTY(bool Nullable READ Nullable WRITE SetNullable)
  Q_PROPERTY(QString NullString READ NullString WRITE SetNullString)
  Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
  Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(int StoredValues READ StoredValuesByte WRITE SetStoredValuesByte)

 public:
  explicit TedCurrencyEdit(QWidget* parent = nullptr);

  void SetMaxValue(double value) override;
  void SetMinValue(double value) override;
  void SetDisplayFormat(const QString& format) override;
  // The own flag once set, else what the (absent) data definition says: not read-only.
  bool ReadOnly() const { return (StoredValues() & svsReadOnly) ? ReadOnlyFlag() : false; }
  // Stand-alone fields only.
  bool AutoSize() const { return TedInplaceEdit::AutoSize() && !IsHosted(); }
  // The stored set travels as its low byte; setting it replaces only the low byte.
  int StoredValuesByte() const { return StoredValues() & 0xFF; }
  void SetStoredValuesByte(int bits) { SetStoredValues((StoredValues() & ~0xFF) | (bits & 0xFF)); }
};
