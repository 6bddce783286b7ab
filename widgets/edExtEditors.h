#pragma once
// The numeric rules of the editor family (TedInplaceCurrencyEdit): the text is the value. Value
// parses the text on every read; writing Value clamps the number into MinValue .. MaxValue
// (equal limits mean no limit) and writes it back in the general format with 15 digits. Only
// characters that keep the text a number can be typed; a paste that leaves no number is undone;
// leaving the field re-applies the value. While inactive the field shows the value through its
// DisplayFormat picture.
//
// The number formats (separators, currency) come from one replaceable settings object, read from
// the system locale unless a test installs its own.

#include <QString>
#include <optional>

#include "widgets/edEditor.h"

// ---- Number formats ----

struct TedFormatSettings {
  QChar DecimalSeparator = QLatin1Char('.');
  QChar ThousandSeparator = QLatin1Char(',');
  QString CurrencyString;
  int CurrencyDecimals = 2;
  // 0 symbol before, 1 after, 2 symbol blank number, 3 number blank symbol.
  int CurrencyFormat = 0;
  bool operator==(const TedFormatSettings&) const = default;
};

// The settings in use (read from the system locale on first use unless installed).
const TedFormatSettings& FormatSettings();
// Installs settings (tests install fixed ones) and returns the ones it replaces.
TedFormatSettings SetFormatSettings(const TedFormatSettings& settings);
// Reads the system locale again.
void ResetFormatSettings();
TedFormatSettings SystemFormatSettings();
// Whether a change of the system's settings re-reads the format settings (on by default).
bool UpdateFormatSettings();
void SetUpdateFormatSettings(bool update);

// The strict conversion: blanks around the number, a sign, digits with the decimal separator, an
// exponent "E"; the number 0 or of a magnitude in [5.0e-324, 1.7e308].
std::optional<double> TextToNumber(const QString& text, QChar decimalSeparator);
// Every thousands separator removed, then the strict conversion.
std::optional<double> ParseNumberText(const QString& text, const TedFormatSettings& settings);
// The general format with 15 significant digits: plain while the integer part has at most 15
// digits and the magnitude is at least 0.00001 (and for 0), else scientific ("1E-6", "1.5E20").
QString FormatGeneral15(double value, QChar decimalSeparator);
// A value through a picture: "0" and "#" digit placeholders, "." the decimal separator, ","
// grouping, quoted literals, up to three ";" sections (positive, negative, zero). The shown digits
// are rounded half away from zero.
QString FormatFloatPicture(double value, const QString& picture, const TedFormatSettings& settings);
// The default display format: the locale's currency picture, "%s;-%s".
QString LocaleCurrencyFormat(const TedFormatSettings& settings);

// ---- Numeric editor ----

class TedInplaceCurrencyEdit : public TedInplaceMaskEdit {
  Q_OBJECT
 public:
  explicit TedInplaceCurrencyEdit(QWidget* parent = nullptr);

  double Value() const;
  void SetValue(double value);
  double MaxValue() const { return FMaxValue; }
  virtual void SetMaxValue(double value);
  double MinValue() const { return FMinValue; }
  virtual void SetMinValue(double value);
  virtual void SetValueRange(double maxValue, double minValue);
  int DecimalPlaces() const { return FDecimalPlaces; }
  void SetDecimalPlaces(int places) { FDecimalPlaces = places; }
  QString DisplayFormat() const { return FDisplayFormat; }
  virtual void SetDisplayFormat(const QString& format);
  bool Nullable() const { return FNullable; }
  void SetNullable(bool nullable);
  QString NullString() const { return FNullString; }
  void SetNullString(const QString& text);
  bool UseThousandSeparator() const { return FUseThousandSeparator; }
  void SetUseThousandSeparator(bool use) { FUseThousandSeparator = use; }

  // Would typing ch over the current selection keep a number?
  virtual bool AcceptsChar(QChar ch) const;
  // The same for a given text and selection.
  bool AcceptsCharIn(QChar ch, const QString& text, int selStart, int selLength) const;

  virtual QString DefaultDisplayFormat() const;
  virtual double DefaultMaxValue() const { return 0; }
  virtual double DefaultMinValue() const { return 0; }

  void CheckInput() override;
  void InactiveText(QString& text) const override;
  bool ShowsDisplayValue() const override;
  void ResetToDefaults() override;
  bool RefusesDrops() const override { return true; }

 protected:
  void KeyChar(QChar& ch) override;
  void PasteString(const QString& text) override;
  void changeEvent(QEvent* event) override;

 private:
  int FDecimalPlaces = 2;
  QString FDisplayFormat;
  double FMaxValue = 0;
  double FMinValue = 0;
  bool FNullable = false;
  QString FNullString;
  bool FUseThousandSeparator = false;
};
