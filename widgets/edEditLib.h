#pragma once
// The numeric entry field. The text is the value: Value parses it on every read and writing
// Value clamps the number into MinValue .. MaxValue (equal limits mean no limit) and writes it
// back as text. Only characters that keep the text a number can be typed; leaving the field
// re-applies the value, so an empty or out-of-range entry is corrected then.

#include <QLineEdit>
#include <optional>

#include "widgets/UiTypes.h"

class TedCurrencyEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(double Value READ Value WRITE SetValue)
  Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
  Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
  Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
  Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

 public:
  explicit TedCurrencyEdit(QWidget* parent = nullptr);

  double Value() const;
  void SetValue(double value);
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double value);
  double MinValue() const { return FMinValue; }
  void SetMinValue(double value);
  int DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(int places) { FDecimalPlaces = places; }
  QString DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString& format);
  // The text as typed.
  QString Text() const { return text(); }

  // Text to number: thousands separators removed, then a decimal number with optional sign and
  // exponent; nothing when the text is no number or out of the double range.
  static std::optional<double> ParseNumberText(const QString& text, QChar decimalSeparator,
                                               QChar thousandsSeparator);
  // Shortest text of a number with at most 15 significant digits.
  static QString FormatValue(double value, QChar decimalSeparator);
  // Would typing `ch` over the selection [selStart, selStart + selLength) keep a number?
  bool AcceptsChar(QChar ch, const QString& text, int selStart, int selLength) const;

  TNotifyEvent OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void CheckInput();
  QChar DecimalSeparator() const;
  QChar ThousandsSeparator() const;

  double FMaxValue = 0;
  double FMinValue = 0;
  int FDecimalPlaces = 2;
  QString FDisplayFormat;
};
