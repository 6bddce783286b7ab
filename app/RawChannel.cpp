#include "app/RawChannel.h"

#include <cmath>
#include <cstdio>

#include "platform/CodePage.h"

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The low byte of a hexadecimal token; 0 when the token is not one.
std::uint8_t HexTokenByte(const QString& token) {
  if (token.isEmpty()) return 0;
  unsigned value = 0;
  for (const QChar c : token) {
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= '0' && u <= '9') digit = u - '0';
    else if (u >= 'a' && u <= 'f') digit = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F') digit = u - 'A' + 10;
    if (digit < 0) return 0;
    value = (value << 4) | unsigned(digit);  // only the low byte is kept
  }
  return std::uint8_t(value & 0xFF);
}

QString LenLine(const char* direction, const std::uint8_t* bytes, std::size_t count) {
  return QStringLiteral("%1(Len=%2):")
             .arg(QLatin1String(direction))
             .arg(qulonglong(count), 4, 10, QLatin1Char('0')) +
         HexBytesText(bytes, count);
}

QString HexOfText(const QString& text) {
  const QByteArray bytes = platform::ToAnsi(text);
  return HexBytesText(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                      std::size_t(bytes.size()));
}

}  // namespace

QStringList MemoLines(const QString& text) {
  QStringList lines;
  QString current;
  bool open = false;  // a line has started that no break has ended yet
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines << current;
      current.clear();
      open = false;
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
    } else {
      current += c;
      open = true;
    }
  }
  if (open) lines << current;
  return lines;
}

std::vector<std::uint8_t> HexLineToBytes(const QString& line) {
  std::vector<std::uint8_t> bytes;
  const QString text = line.trimmed();
  int start = 0;
  for (;;) {
    while (start < text.size() && IsBlank(text.at(start))) ++start;
    int end = start;
    while (end < text.size() && !IsBlank(text.at(end))) ++end;
    bytes.push_back(HexTokenByte(text.mid(start, end - start)));
    if (end >= text.size()) break;
    start = end;
  }
  return bytes;
}

std::vector<std::uint8_t> MemoToBytes(const QStringList& lines, bool hexMode, int codePage) {
  std::vector<std::uint8_t> bytes;
  for (const QString& line : lines) {
    if (hexMode) {
      const std::vector<std::uint8_t> part = HexLineToBytes(line);
      bytes.insert(bytes.end(), part.begin(), part.end());
    } else {
      const QByteArray encoded = platform::FromUnicode(line, codePage);
      bytes.insert(bytes.end(), encoded.begin(), encoded.end());
      bytes.push_back(0x0D);
      bytes.push_back(0x0A);
    }
  }
  return bytes;
}

QString HexBytesText(const std::uint8_t* bytes, std::size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  QString text;
  text.reserve(qsizetype(count * 3));
  for (std::size_t i = 0; i < count; ++i) {
    text += QLatin1Char(kDigits[bytes[i] >> 4]);
    text += QLatin1Char(kDigits[bytes[i] & 0x0F]);
    text += QLatin1Char(' ');
  }
  return text;
}

QString RawSendLine(const std::uint8_t* bytes, std::size_t count) {
  return LenLine("Send", bytes, count);
}

QString RawRecvLine(const std::uint8_t* bytes, std::size_t count) {
  return LenLine("Recv", bytes, count);
}

QString SerialRecvLine(const std::uint8_t* bytes, std::size_t count) {
  return QStringLiteral("Recv(Len=%1):").arg(qulonglong(count)) + HexBytesText(bytes, count);
}

QString LogTimeStamp(const QDateTime& when) {
  // "yyyy-MM-dd hh:mm:ss:zzz ", put together by hand: it is made for every log line.
  const QDate date = when.date();
  const QTime time = when.time();
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d:%03d ", date.year(), date.month(),
                              date.day(), time.hour(), time.minute(), time.second(), time.msec());
  return QString::fromLatin1(text, n);
}

QString ReplyText(const std::uint8_t* bytes, std::size_t count, int codePage) {
  std::size_t length = 0;
  while (length < count && bytes[length] != 0) ++length;
  return platform::ToUnicode(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length)),
                             codePage);
}

RawPauses RawPausesFor(std::size_t streamSize) {
  if (streamSize <= kRawSmallStream) return {10, 100};
  return {400, 10000};
}

int LineDrainBoundMs(std::size_t count, double byteTimeMicros) {
  constexpr int kMarginMs = 1000;
  const double lineMs = std::ceil(double(count) * byteTimeMicros / 1000.0);
  return int(std::min(lineMs, 24.0 * 3600 * 1000)) + kMarginMs;
}

QString ModelReadLine() { return QStringLiteral("1D 28 ") + HexOfText(QStringLiteral("PMR")); }

QString ModelWriteLine(const QString& modelText) {
  return QStringLiteral("1D 28 ") + HexOfText(QStringLiteral("PMW")) +
         HexOfText(modelText.leftJustified(16, QLatin1Char(' ')));
}
