#include "widgets/edEditLib.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <cmath>
#include <limits>

TedCurrencyEdit::TedCurrencyEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

QChar TedCurrencyEdit::DecimalSeparator() const {
  const QString point = locale().decimalPoint();
  return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QChar TedCurrencyEdit::ThousandsSeparator() const {
  const QString group = locale().groupSeparator();
  return group.isEmpty() ? QLatin1Char(',') : group.at(0);
}

std::optional<double> TedCurrencyEdit::ParseNumberText(const QString& text, QChar decimalSeparator,
                                                       QChar thousandsSeparator) {
  QString plain = text;
  plain.remove(thousandsSeparator);
  plain = plain.trimmed();
  if (plain.isEmpty()) return std::nullopt;
  if (decimalSeparator != QLatin1Char('.')) {
    if (plain.contains(QLatin1Char('.'))) return std::nullopt;
    plain.replace(decimalSeparator, QLatin1Char('.'));
  }
  // Only a plain decimal number with an optional exponent is a number here (no hex, inf, nan).
  for (QChar c : plain) {
    if (!(c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
          c == QLatin1Char('e') || c == QLatin1Char('E')))
      return std::nullopt;
  }
  bool ok = false;
  const double value = QLocale::c().toDouble(plain, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  const double magnitude = std::fabs(value);
  if (value != 0 && (magnitude < 5.0e-324 || magnitude > 1.7e308)) return std::nullopt;
  return value;
}

QString TedCurrencyEdit::FormatValue(double value, QChar decimalSeparator) {
  QString text = QString::number(value, 'g', 15);
  // Plain notation while the integer part has at most 15 digits and the value is not tiny.
  const double magnitude = std::fabs(value);
  if (text.contains(QLatin1Char('e')) && (value == 0 || (magnitude >= 0.00001 && magnitude < 1e15))) {
    text = QString::number(value, 'f', 15);
    if (text.contains(QLatin1Char('.'))) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
  }
  text.replace(QLatin1String("e+"), QLatin1String("E+"));
  text.replace(QLatin1String("e-"), QLatin1String("E-"));
  if (decimalSeparator != QLatin1Char('.')) text.replace(QLatin1Char('.'), decimalSeparator);
  return text;
}

double TedCurrencyEdit::Value() const {
  const QString current = text();
  if (current.isEmpty()) return 0;
  const std::optional<double> parsed =
      ParseNumberText(current, DecimalSeparator(), ThousandsSeparator());
  return parsed ? *parsed : FMinValue;
}

void TedCurrencyEdit::SetValue(double value) {
  if (FMaxValue != FMinValue) {
    if (value < FMinValue)
      value = FMinValue;
    else if (value > FMaxValue)
      value = FMaxValue;
  }
  const QString formatted = FormatValue(value, DecimalSeparator());
  // Writing the value is not a change by the user.
  const bool modified = isModified();
  if (text() != formatted) setText(formatted);
  setModified(modified);
}

void TedCurrencyEdit::SetMaxValue(double value) {
  if (value < FMinValue) value = FMinValue;
  if (value == FMaxValue) return;
  FMaxValue = value;
  SetValue(Value());
}

void TedCurrencyEdit::SetMinValue(double value) {
  if (value > FMaxValue) value = FMaxValue;
  if (value == FMinValue) return;
  FMinValue = value;
  SetValue(Value());
}

void TedCurrencyEdit::SetDisplayFormat(const QString& format) {
  if (format == FDisplayFormat) return;
  FDisplayFormat = format;
  update();
}

bool TedCurrencyEdit::AcceptsChar(QChar ch, const QString& current, int selStart,
                                  int selLength) const {
  const QChar decimal = DecimalSeparator();
  const bool allowed = ch.isDigit() || ch == QLatin1Char('+') || ch == QLatin1Char('-') ||
                       ch == QLatin1Char('E') || ch == QLatin1Char('e') || ch == decimal;
  if (!allowed || (ch.isDigit() && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))))
    return false;
  QString result = current;
  result.remove(selStart, selLength);
  result.insert(selStart, ch);
  if (result == QLatin1String("-")) return true;
  const int point = int(result.indexOf(decimal));
  if (point >= 0) {
    int end = int(result.indexOf(QLatin1Char('e'), point, Qt::CaseInsensitive));
    if (end < 0) end = int(result.size());
    int digits = 0;
    for (int i = point + 1; i < end; ++i)
      if (result.at(i).isDigit()) ++digits;
    if (digits > FDecimalPlaces) return false;
  }
  // A trailing separator or exponent mark is still a number while it is being typed.
  QString probe = result;
  if (probe.endsWith(decimal)) probe.chop(1);
  if (probe.endsWith(QLatin1Char('e'), Qt::CaseInsensitive)) probe.append(QLatin1Char('0'));
  if (probe.endsWith(QLatin1Char('-')) || probe.endsWith(QLatin1Char('+'))) probe.append(QLatin1Char('0'));
  return ParseNumberText(probe, decimal, ThousandsSeparator()).has_value();
}

void TedCurrencyEdit::keyPressEvent(QKeyEvent* event) {
  QString typed = event->text();
  if (typed.size() == 1 && typed.at(0).unicode() >= 32 &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QChar ch = typed.at(0);
    if (ch == QLatin1Char(',') || ch == QLatin1Char('.')) ch = DecimalSeparator();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    if (!AcceptsChar(ch, text(), start, length)) {
      QApplication::beep();
      event->accept();
      return;
    }
    if (ch != typed.at(0)) {
      insert(QString(ch));
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TedCurrencyEdit::focusOutEvent(QFocusEvent* event) {
  CheckInput();
  QLineEdit::focusOutEvent(event);
}

void TedCurrencyEdit::CheckInput() {
  if (isModified()) {
    SetValue(Value());
    setModified(false);
  }
}
