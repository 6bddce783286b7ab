#include "app/Orvikencode.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/CodePage.h"

namespace {

int HexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

// Writes the digits of text into field[0 .. width-1] from the last byte backwards, two digits a
// byte, a leftover single digit with a 0 before it. Leading zeros become F. Stops at the first
// character that is not a hexadecimal digit and returns false; what was written stays.
bool WriteBcdDigits(QString text, int width, std::uint8_t* field) {
  if (width <= 0) return true;
  std::memset(field, 0, static_cast<std::size_t>(width));
  for (int i = 0; i < text.size() && text[i] == QLatin1Char('0'); ++i) text[i] = QLatin1Char('F');
  int end = text.size();
  for (int out = width - 1; out >= 0 && end > 0; --out) {
    const int hi = end >= 2 ? HexValue(text[end - 2]) : 0;
    const int lo = HexValue(text[end - 1]);
    if (hi < 0 || lo < 0) return false;
    field[out] = static_cast<std::uint8_t>(hi * 16 + lo);
    end -= 2;
  }
  return true;
}

QDateTime ToDateTime(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
  if (value.typeId() == QMetaType::QString) return QDateTime::fromString(value.toString(), Qt::ISODate);
  return {};
}

long double PowerOfTen(int decimals) { return std::pow(10.0L, static_cast<long double>(decimals)); }

// Hex digits of the bytes with leading F nibbles read as 0 (the leading-zero marker of BCD).
QString BcdDigits(const std::uint8_t* bytes, int width) {
  QString text;
  for (int i = 0; i < width; ++i) text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
  for (int i = 0; i < text.size() && text[i] == QLatin1Char('F'); ++i) text[i] = QLatin1Char('0');
  return text;
}

// Two decimal digits at text[at]; -1 when they are not digits.
int TwoDigits(const QString& text, int at) {
  const int hi = HexValue(text[at]);
  const int lo = HexValue(text[at + 1]);
  if (hi < 0 || hi > 9 || lo < 0 || lo > 9) return -1;
  return hi * 10 + lo;
}

}  // namespace

TOrvikencode::TOrvikencode() = default;
TOrvikencode::~TOrvikencode() = default;

bool TOrvikencode::Dispatch(int typeCode, const QVariant& value, int decimals, int width, int position,
                            std::uint8_t* field) {
  switch (typeCode) {
    case tcBcd: return EncodeBcd(value, position, width, field);
    case tcBcdRaw: return EncodeBcdRaw(value, position, width, field);
    case tcInteger: return EncodeInteger(value, position, decimals, width, field);
    case tcString: return EncodeString(value, position, width, field);
    case tcBcdDateTime: return EncodeBcdDateTime(value, position, width, field);
    case tcBcdDate: return EncodeBcdDate(value, position, width, field);
    case tcDouble: return EncodeDouble(value, position, decimals, width, field);
    case tcBcdTrimmed: return EncodeBcdTrimmed(value, position, width, field);
    default: return false;  // tcNone and unknown codes write nothing
  }
}

bool TOrvikencode::EncodeField(int typeCode, const QVariant& value, int decimals, int width, int& position,
                               std::uint8_t* destination) {
  const int n = width > 0 ? width : 0;
  std::vector<std::uint8_t> temp(static_cast<std::size_t>(n) + 1, 0);
  const bool result = Dispatch(typeCode, value, decimals, width, 0, temp.data());
  if (n > 0) std::memcpy(destination + position, temp.data(), static_cast<std::size_t>(n));
  if (AdvancePos) position += width;
  return result;
}

bool TOrvikencode::EncodeValue(int typeCode, const QVariant& value, int decimals, int width, int& position,
                               std::uint8_t* field) {
  const bool result = Dispatch(typeCode, value, decimals, width, position, field);
  if (AdvancePos) position += width;
  return result;
}

// ---- encoders -------------------------------------------------------------------------------

bool TOrvikencode::EncodeBcd(const QVariant& value, int& position, int width, std::uint8_t* field) {
  WriteBcdDigits(value.toString().trimmed(), width, field + position);
  return true;  // a digit that is not one only ends the field early
}

bool TOrvikencode::EncodeBcdTrimmed(const QVariant& value, int& position, int width, std::uint8_t* field) {
  return EncodeBcd(value, position, width, field);
}

bool TOrvikencode::EncodeBcdRaw(const QVariant& value, int& position, int width, std::uint8_t* field) {
  return WriteBcdDigits(value.toString(), width, field + position);
}

bool TOrvikencode::EncodeBcdDate(const QVariant& value, int& position, int width, std::uint8_t* field) {
  const QDateTime when = ToDateTime(value);
  if (!when.isValid()) {
    if (width > 0) std::memset(field + position, 0, static_cast<std::size_t>(width));
    return false;
  }
  return EncodeBcd(when.toString(QStringLiteral("yyyyMMdd")), position, width, field);
}

bool TOrvikencode::EncodeBcdDateTime(const QVariant& value, int& position, int width, std::uint8_t* field) {
  const QDateTime when = ToDateTime(value);
  if (!when.isValid()) {
    if (width > 0) std::memset(field + position, 0, static_cast<std::size_t>(width));
    return false;
  }
  return EncodeBcd(when.toString(QStringLiteral("yyMMddHHmmss")), position, width, field);
}

bool TOrvikencode::EncodeInteger(const QVariant& value, int& position, int decimals, int width,
                                 std::uint8_t* field) {
  if (width <= 0) return true;
  std::uint8_t* out = field + position;
  std::memset(out, 0, static_cast<std::size_t>(width));

  long double scaled = 0;
  const int type = value.typeId();
  if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short ||
      type == QMetaType::Long || type == QMetaType::Char || type == QMetaType::SChar) {
    scaled = static_cast<long double>(value.toLongLong());
  } else if (type == QMetaType::UInt || type == QMetaType::ULongLong || type == QMetaType::UShort ||
             type == QMetaType::ULong || type == QMetaType::UChar) {
    scaled = static_cast<long double>(value.toULongLong());
  } else {
    bool ok = false;
    scaled = static_cast<long double>(value.toString().trimmed().toDouble(&ok));
    if (!ok) return false;
  }
  scaled = std::nearbyint(scaled * PowerOfTen(decimals));  // halves to even
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit) return false;

  const std::int64_t v = static_cast<std::int64_t>(scaled);
  const bool negative = v < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  if (width < 8 && (magnitude >> (8 * width)) != 0) return false;  // more digits than the field holds

  for (int i = 0; i < width; ++i) {
    const int shift = 8 * (width - 1 - i);
    std::uint8_t byte = shift < 64 ? static_cast<std::uint8_t>(magnitude >> shift) : 0;
    if (negative && OnesComplement) byte = static_cast<std::uint8_t>(~byte);
    out[i] = byte;
  }
  return true;
}

bool TOrvikencode::EncodeString(const QVariant& value, int& position, int width, std::uint8_t* field) {
  if (width <= 0) return true;
  std::uint8_t* out = field + position;
  std::memset(out, 0, static_cast<std::size_t>(width));
  QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                             : platform::ToAnsi(value.toString());
  const int nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  const int n = std::min<int>(width, bytes.size());
  std::memcpy(out, bytes.constData(), static_cast<std::size_t>(n));
  return true;
}

bool TOrvikencode::EncodeDouble(const QVariant& value, int& position, int decimals, int width,
                                std::uint8_t* field) {
  if (width > 0) std::memset(field + position, 0, static_cast<std::size_t>(width));
  if (width != 8) return false;
  bool ok = false;
  const double number = value.toString().trimmed().toDouble(&ok);
  if (!ok) return false;
  const double scaled = static_cast<double>(number * PowerOfTen(decimals));
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(scaled);
  for (int i = 0; i < 8; ++i) field[position + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  return true;
}

// ---- decoders -------------------------------------------------------------------------------

QString TOrvikencode::DecodeHex(const std::uint8_t* bytes, int position, int width) {
  QString text;
  for (int i = 0; i < width; ++i)
    text += QStringLiteral("%1").arg(bytes[position + i], 2, 16, QLatin1Char('0')).toUpper();
  return text;
}

QString TOrvikencode::DecodeBcdText(const std::uint8_t* bytes, int position, int width) {
  return TrimBcdText(DecodeHex(bytes, position, width));
}

QString TOrvikencode::DecodeBcd(const std::uint8_t* bytes, int position, int width) {
  return TrimBcdText(DecodeHex(bytes, position, width));
}

double TOrvikencode::DecodeInteger(const std::uint8_t* bytes, int position, int width, int decimals) {
  if (width <= 0) return 0;
  std::uint64_t raw = 0;
  for (int i = 0; i < width; ++i) raw = (raw << 8) | bytes[position + i];
  const long double scale = PowerOfTen(decimals);
  if ((bytes[position] & 0x80) == 0 || Unsigned) return static_cast<double>(static_cast<long double>(raw) / scale);
  std::uint64_t magnitude = raw;
  if (OnesComplement) {
    magnitude = ~raw;
    if (width < 8) magnitude &= (std::uint64_t{1} << (8 * width)) - 1;
  }
  return static_cast<double>(-static_cast<long double>(magnitude) / scale);
}

QString TOrvikencode::DecodeString(const std::uint8_t* bytes, int position, int width) {
  QByteArray text;
  for (int i = 0; i < width; ++i) {
    const std::uint8_t c = bytes[position + i];
    if (c == 0) break;
    text += c == 0x01 ? ' ' : static_cast<char>(c);
  }
  return platform::FromAnsi(text);
}

double TOrvikencode::DecodeDouble(const std::uint8_t* bytes, int position, int decimals) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | bytes[position + i];
  return static_cast<double>(std::bit_cast<double>(bits) / PowerOfTen(decimals));
}

QDate TOrvikencode::DecodeBcdDate(const std::uint8_t* bytes, int position) {
  const QString d = BcdDigits(bytes + position, 4);
  const int c = TwoDigits(d, 0), y = TwoDigits(d, 2), m = TwoDigits(d, 4), day = TwoDigits(d, 6);
  if (c < 0 || y < 0 || m < 0 || day < 0) return {};
  const QDate date(c * 100 + y, m, day);
  return date.isValid() ? date : QDate();
}

QDateTime TOrvikencode::DecodeBcdDateTime(const std::uint8_t* bytes, int position) {
  const QString d = BcdDigits(bytes + position, 6);
  int f[6];
  for (int i = 0; i < 6; ++i) {
    f[i] = TwoDigits(d, 2 * i);
    if (f[i] < 0) return {};
  }
  if (f[1] == 0 || f[2] == 0) return {};
  const QDate date(2000 + f[0], f[1], f[2]);
  const QTime time(f[3], f[4], f[5]);
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time);
}

QTime TOrvikencode::DecodeBcdTime(const std::uint8_t* bytes, int position, int width) {
  if (width < 2) return {};
  const int n = width > 2 ? 3 : 2;
  const QString d = BcdDigits(bytes + position, n);
  const int h = TwoDigits(d, 0), m = TwoDigits(d, 2), s = n == 3 ? TwoDigits(d, 4) : 0;
  if (h < 0 || m < 0 || s < 0) return {};
  const QTime time(h, m, s);
  return time.isValid() ? time : QTime();
}

QString TOrvikencode::TrimBcdText(const QString& text) {
  int start = 0;
  while (start < text.size() - 1 && text[start] == QLatin1Char('0')) ++start;
  QString out = text.mid(start);
  for (int i = 0; i < out.size() && out[i] == QLatin1Char('F'); ++i) out[i] = QLatin1Char('0');
  return out;
}
