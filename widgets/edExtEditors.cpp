#include "widgets/edExtEditors.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/Prompts.h"

// ---- Number formats ----

namespace {
std::optional<TedFormatSettings>& InstalledSettings() {
  static std::optional<TedFormatSettings> settings;
  return settings;
}
bool gUpdateFormatSettings = true;

QChar FirstOr(const QString& text, QChar fallback) { return text.isEmpty() ? fallback : text.at(0); }
}  // namespace

TedFormatSettings SystemFormatSettings() {
  const QLocale locale = QLocale::system();
  TedFormatSettings s;
  s.DecimalSeparator = FirstOr(locale.decimalPoint(), QLatin1Char('.'));
  s.ThousandSeparator = FirstOr(locale.groupSeparator(), QLatin1Char(','));
  s.CurrencyString = locale.currencySymbol(QLocale::CurrencySymbol);
  // Where the symbol goes: the locale's own currency text of 1 tells.
  const QString sample = locale.toCurrencyString(1.0);
  const int symbolAt = s.CurrencyString.isEmpty() ? -1 : int(sample.indexOf(s.CurrencyString));
  const int digitAt = int(sample.indexOf(QLatin1Char('1')));
  if (symbolAt >= 0 && digitAt >= 0) {
    const bool before = symbolAt < digitAt;
    const bool spaced = before ? sample.mid(symbolAt + s.CurrencyString.size(), 1).trimmed().isEmpty()
                               : sample.mid(symbolAt - 1, 1).trimmed().isEmpty();
    s.CurrencyFormat = before ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
  }
  const int point = int(sample.indexOf(s.DecimalSeparator, digitAt < 0 ? 0 : digitAt));
  if (point >= 0) {
    int decimals = 0;
    for (int i = point + 1; i < sample.size() && sample.at(i).isDigit(); ++i) ++decimals;
    s.CurrencyDecimals = decimals;
  } else {
    s.CurrencyDecimals = 0;
  }
  return s;
}

const TedFormatSettings& FormatSettings() {
  if (!InstalledSettings()) InstalledSettings() = SystemFormatSettings();
  return *InstalledSettings();
}

TedFormatSettings SetFormatSettings(const TedFormatSettings& settings) {
  const TedFormatSettings previous = FormatSettings();
  InstalledSettings() = settings;
  return previous;
}

void ResetFormatSettings() { InstalledSettings().reset(); }
bool UpdateFormatSettings() { return gUpdateFormatSettings; }
void SetUpdateFormatSettings(bool update) { gUpdateFormatSettings = update; }

std::optional<double> TextToNumber(const QString& text, QChar decimalSeparator) {
  // Only a plain decimal number: no hexadecimal, no "inf" or "nan".
  int i = 0;
  int n = int(text.size());
  while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
  while (n > i && text.at(n - 1) == QLatin1Char(' ')) --n;
  std::string ascii;
  if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
    if (text.at(i) == QLatin1Char('-')) ascii.push_back('-');
    ++i;
  }
  int digits = 0;
  auto takeDigits = [&] {
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
      ascii.push_back(char(text.at(i).unicode()));
      ++digits;
      ++i;
    }
  };
  takeDigits();
  if (i < n && text.at(i) == decimalSeparator) {
    ascii.push_back('.');
    ++i;
    takeDigits();
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
    ++i;
    std::string exponent;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
      if (text.at(i) == QLatin1Char('-')) exponent.push_back('-');
      ++i;
    }
    std::string expDigits;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
      expDigits.push_back(char(text.at(i).unicode()));
      ++i;
    }
    // An exponent mark without digits counts as no exponent (so "1E" can be typed on to "1E5").
    if (!expDigits.empty()) ascii += "e" + exponent + expDigits;
  }
  if (i != n) return std::nullopt;
  long double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  const long double magnitude = std::fabs(value);
  if (value != 0 && (magnitude < 5.0e-324L || magnitude > 1.7e308L)) return std::nullopt;
  return double(value);
}

std::optional<double> ParseNumberText(const QString& text, const TedFormatSettings& settings) {
  QString plain = text;
  plain.remove(settings.ThousandSeparator);
  return TextToNumber(plain, settings.DecimalSeparator);
}

QString FormatGeneral15(double value, QChar decimalSeparator) {
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string s(buffer, result.ptr);
  // s = [-]d.ddddddddddddddde[+-]XX
  const bool negative = s[0] == '-';
  const size_t e = s.find('e');
  std::string mantissa = s.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  const int exponent = std::stoi(s.substr(e + 1));
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out = negative ? "-" : "";
  const std::string point(1, char(decimalSeparator.unicode() < 128 ? decimalSeparator.unicode() : '.'));
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0" + point + std::string(size_t(-exponent - 1), '0') + mantissa;
    } else if (int(mantissa.size()) <= exponent + 1) {
      out += mantissa + std::string(size_t(exponent + 1 - int(mantissa.size())), '0');
    } else {
      out += mantissa.substr(0, size_t(exponent + 1)) + point + mantissa.substr(size_t(exponent + 1));
    }
  } else {
    out += mantissa.substr(0, 1);
    if (mantissa.size() > 1) out += point + mantissa.substr(1);
    out += "E" + std::to_string(exponent);
  }
  QString text = QString::fromStdString(out);
  if (decimalSeparator.unicode() >= 128) text.replace(QLatin1Char('.'), decimalSeparator);
  return text;
}

namespace {
// The sections of a picture, split at ";" outside quotes.
QStringList PictureSections(const QString& picture) {
  QStringList sections;
  QString current;
  QChar quote;
  for (QChar c : picture) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      current.append(c);
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      current.append(c);
    } else if (c == QLatin1Char(';') && sections.size() < 2) {
      sections.append(current);
      current.clear();
    } else {
      current.append(c);
    }
  }
  sections.append(current);
  return sections;
}

struct PictureShape {
  int intPlaceholders = 0;
  int minInt = 0;    // integer digits always shown (from the first "0")
  int maxFrac = 0;   // fraction placeholders
  int minFrac = 0;   // fraction digits always shown (up to the last "0")
  bool grouping = false;
};

PictureShape ShapeOf(const QString& section) {
  PictureShape shape;
  QChar quote;
  bool fraction = false;
  bool zeroSeen = false;
  int fracIndex = 0;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('.')) {
      fraction = true;
    } else if (c == QLatin1Char(',')) {
      if (!fraction) shape.grouping = true;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (fraction) {
        ++fracIndex;
        ++shape.maxFrac;
        if (c == QLatin1Char('0')) shape.minFrac = fracIndex;
      } else {
        ++shape.intPlaceholders;
        if (c == QLatin1Char('0')) zeroSeen = true;
        if (zeroSeen) ++shape.minInt;
      }
    }
  }
  return shape;
}

// |value| rounded half away from zero to `decimals` places, as integer and fraction digits.
std::pair<std::string, std::string> RoundedDigits(double value, int decimals) {
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  std::string s(buffer, result.ptr);
  const size_t point = s.find('.');
  std::string intPart = point == std::string::npos ? s : s.substr(0, point);
  std::string fracPart = point == std::string::npos ? "" : s.substr(point + 1);
  if (int(fracPart.size()) > decimals) {
    const bool up = fracPart[size_t(decimals)] >= '5';
    fracPart.resize(size_t(decimals));
    if (up) {
      std::string all = intPart + fracPart;
      int k = int(all.size()) - 1;
      while (k >= 0 && all[size_t(k)] == '9') all[size_t(k--)] = '0';
      if (k < 0)
        all.insert(all.begin(), '1');
      else
        ++all[size_t(k)];
      intPart = all.substr(0, all.size() - fracPart.size());
      fracPart = all.substr(all.size() - fracPart.size());
    }
  }
  while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(intPart.begin());
  if (intPart == "0") intPart.clear();
  return {intPart, fracPart};
}

QString FormatSection(double value, const QString& section, const TedFormatSettings& settings,
                      bool minus) {
  const PictureShape shape = ShapeOf(section);
  auto [intDigits, fracDigits] = RoundedDigits(value, shape.maxFrac);
  while (int(intDigits.size()) < shape.minInt) intDigits.insert(intDigits.begin(), '0');
  while (int(fracDigits.size()) > shape.minFrac && !fracDigits.empty() && fracDigits.back() == '0')
    fracDigits.pop_back();
  while (int(fracDigits.size()) < shape.minFrac) fracDigits.push_back('0');
  QString integer = QString::fromStdString(intDigits);
  if (shape.grouping)
    for (int i = int(integer.size()) - 3; i > 0; i -= 3) integer.insert(i, settings.ThousandSeparator);

  QString out;
  if (minus) out.append(QLatin1Char('-'));
  QChar quote;
  bool fraction = false;
  bool intDone = false;
  bool fracDone = false;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out.append(c);
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('.')) {
      if (!intDone) {
        out.append(integer);
        intDone = true;
      }
      fraction = true;
    } else if (c == QLatin1Char(',')) {
      // Grouping only.
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (!fraction && !intDone) {
        out.append(integer);
        intDone = true;
      } else if (fraction && !fracDone) {
        if (!fracDigits.empty())
          out.append(settings.DecimalSeparator).append(QString::fromStdString(fracDigits));
        fracDone = true;
      }
    } else {
      out.append(c);
    }
  }
  return out;
}
}  // namespace

QString FormatFloatPicture(double value, const QString& picture, const TedFormatSettings& settings) {
  const QStringList sections = PictureSections(picture);
  const PictureShape positive = ShapeOf(sections.value(0));
  auto [intDigits, fracDigits] = RoundedDigits(value, positive.maxFrac);
  const bool roundsToZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
  if (roundsToZero && sections.size() >= 3 && !sections[2].isEmpty())
    return FormatSection(0, sections[2], settings, false);
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    const PictureShape negative = ShapeOf(sections[1]);
    auto [ni, nf] = RoundedDigits(value, negative.maxFrac);
    const bool zero = ni.empty() && nf.find_first_not_of('0') == std::string::npos;
    return FormatSection(value, zero ? sections[0] : sections[1], settings, false);
  }
  return FormatSection(value, sections.value(0), settings, value < 0 && !roundsToZero);
}

QString LocaleCurrencyFormat(const TedFormatSettings& settings) {
  const int n = std::max(settings.CurrencyDecimals, 0);
  const QString number = QStringLiteral(",0.") + QString(n, QLatin1Char('0'));
  QString symbol;
  for (QChar c : settings.CurrencyString) {
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
      symbol.append(QLatin1Char('\'')).append(c).append(QLatin1Char('\''));
    else
      symbol.append(c);
  }
  QString text = number;
  if (!symbol.isEmpty()) {
    switch (settings.CurrencyFormat) {
      case 1: text = number + symbol; break;
      case 2: text = symbol + QLatin1Char(' ') + number; break;
      case 3: text = number + QLatin1Char(' ') + symbol; break;
      default: text = symbol + number; break;
    }
  }
  return text + QStringLiteral(";-") + text;
}

// ---- Numeric editor ----

TedInplaceCurrencyEdit::TedInplaceCurrencyEdit(QWidget* parent) : TedInplaceMaskEdit(parent) {
  FDecimalPlaces = 2;
  FDisplayFormat = DefaultDisplayFormat();
}

QString TedInplaceCurrencyEdit::DefaultDisplayFormat() const {
  return LocaleCurrencyFormat(FormatSettings());
}

double TedInplaceCurrencyEdit::Value() const {
  const QString current = Text();
  if (current.isEmpty()) return 0;
  const std::optional<double> parsed = ParseNumberText(current, FormatSettings());
  return parsed ? *parsed : FMinValue;
}

void TedInplaceCurrencyEdit::SetValue(double value) {
  if (FMaxValue != FMinValue) {
    if (value < FMinValue)
      value = FMinValue;
    else if (value > FMaxValue)
      value = FMaxValue;
  }
  const QString formatted = FormatGeneral15(value, FormatSettings().DecimalSeparator);
  // Writing the value is never a change by the user: the Modified flag stays as it was, also
  // when setting the text fails.
  const bool modified = IsModified();
  struct Restore {
    TedInplaceCurrencyEdit* edit;
    bool modified;
    ~Restore() { edit->MarkModified(modified); }
  } restore{this, modified};
  if (Text() != formatted) SetText(formatted);
}

void TedInplaceCurrencyEdit::SetMaxValue(double value) {
  if (value < FMinValue) value = FMinValue;
  if (value == FMaxValue) return;
  FMaxValue = value;
  SetValue(Value());
}

void TedInplaceCurrencyEdit::SetMinValue(double value) {
  if (value > FMaxValue) value = FMaxValue;
  if (value == FMinValue) return;
  FMinValue = value;
  SetValue(Value());
}

void TedInplaceCurrencyEdit::SetValueRange(double maxValue, double minValue) {
  FMinValue = std::min(minValue, maxValue);
  FMaxValue = maxValue;
  SetValue(Value());
}

void TedInplaceCurrencyEdit::SetDisplayFormat(const QString& format) {
  if (format == FDisplayFormat) return;
  FDisplayFormat = format;
  update();
}

void TedInplaceCurrencyEdit::SetNullable(bool nullable) {
  if (nullable == FNullable) return;
  FNullable = nullable;
  update();
}

void TedInplaceCurrencyEdit::SetNullString(const QString& text) {
  if (text == FNullString) return;
  FNullString = text;
  update();
}

bool TedInplaceCurrencyEdit::AcceptsCharIn(QChar ch, const QString& current, int selStart,
                                           int selLength) const {
  const TedFormatSettings& fs = FormatSettings();
  const bool allowed = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('+') ||
                       ch == QLatin1Char('-') || ch == QLatin1Char('E') || ch == QLatin1Char('e') ||
                       ch == fs.DecimalSeparator ||
                       (FUseThousandSeparator && ch == fs.ThousandSeparator);
  if (!allowed) return false;
  QString result = current;
  result.remove(selStart, selLength);
  result.insert(std::clamp(selStart, 0, int(result.size())), ch);
  if (result == QLatin1String("-")) return true;
  const int point = int(result.indexOf(fs.DecimalSeparator));
  if (point >= 0) {
    int end = int(result.indexOf(QLatin1Char('E'), point + 1, Qt::CaseInsensitive));
    if (end < 0) end = int(result.size());
    int digits = 0;
    for (int i = point + 1; i < end; ++i)
      if (result.at(i) >= QLatin1Char('0') && result.at(i) <= QLatin1Char('9')) ++digits;
    if (digits > FDecimalPlaces) return false;
  }
  return ParseNumberText(result, fs).has_value();
}

bool TedInplaceCurrencyEdit::AcceptsChar(QChar ch) const {
  return AcceptsCharIn(ch, text(), SelectionStart(), SelectionLength());
}

void TedInplaceCurrencyEdit::KeyChar(QChar& ch) {
  const TedFormatSettings& fs = FormatSettings();
  const bool thousands = FUseThousandSeparator && ch == fs.ThousandSeparator;
  if (!thousands && (ch == QLatin1Char(',') || ch == QLatin1Char('.'))) ch = fs.DecimalSeparator;
  if (ch.unicode() >= 32 && !AcceptsChar(ch)) {
    ch = QChar();
    platform::Prompts().Beep();
    return;
  }
  TedInplaceMaskEdit::KeyChar(ch);
}

void TedInplaceCurrencyEdit::PasteString(const QString& pasted) {
  if (!CanEdit()) return;
  const QString before = text();
  const bool modified = IsModified();
  TedInplaceMaskEdit::PasteString(pasted);
  if (!TextToNumber(Text(), FormatSettings().DecimalSeparator)) {
    // Not a number: the text and the Modified flag from before the paste come back.
    setText(before);
    MarkModified(modified);
    selectAll();
  }
}

void TedInplaceCurrencyEdit::CheckInput() {
  TedInplaceMaskEdit::CheckInput();
  if (IsModified() && (!Text().isEmpty() || !FNullable)) SetValue(Value());
}

void TedInplaceCurrencyEdit::InactiveText(QString& shown) const {
  const QString current = Text();
  if (FDisplayFormat.isEmpty()) {
    shown = current;
    return;
  }
  if (current.isEmpty()) {
    shown = FNullable ? FNullString : FormatFloatPicture(0, FDisplayFormat, FormatSettings());
    return;
  }
  const double value = ParseNumberText(current, FormatSettings()).value_or(0);
  shown = FormatFloatPicture(value, FDisplayFormat, FormatSettings());
}

bool TedInplaceCurrencyEdit::ShowsDisplayValue() const {
  return TedInplaceMaskEdit::ShowsDisplayValue() || !FDisplayFormat.isEmpty();
}

void TedInplaceCurrencyEdit::ResetToDefaults() {
  TedInplaceMaskEdit::ResetToDefaults();
  SetDisplayFormat(DefaultDisplayFormat());
  SetValueRange(DefaultMaxValue(), DefaultMinValue());
}

void TedInplaceCurrencyEdit::changeEvent(QEvent* event) {
  TedInplaceMaskEdit::changeEvent(event);
  if (event->type() == QEvent::LocaleChange && UpdateFormatSettings() &&
      !(StoredValues() & svsDisplayFormat)) {
    ResetFormatSettings();
    TedInplaceCurrencyEdit::SetDisplayFormat(DefaultDisplayFormat());
  }
}
