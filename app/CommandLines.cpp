#include "app/CommandLines.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/RawChannel.h"

namespace {

// Rounds halves to the even neighbour, like the numeric fields' own rounding; negative values
// and values beyond the unsigned range (which the fields' limits never let through) become 0.
unsigned Rounded(double value) {
  const double r = std::nearbyint(value);
  if (!(r > 0)) return 0;
  if (r >= double(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
  return unsigned(r);
}

QString Line(const char* head, const QString& args) {
  return QLatin1String(head) + QLatin1Char(' ') + args;
}

QString OnOff(const char* head, bool on) {
  return QLatin1String(head) + (on ? QLatin1String(" 01") : QLatin1String(" 00"));
}

// The integer of a tab position item, as the runtime's integer conversion reads it: optional
// sign, then decimal digits, or "$" / "0x" and hexadecimal digits.
std::optional<long long> IntegerOf(QString text) {
  bool negative = false;
  if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
    negative = text.startsWith(QLatin1Char('-'));
    text.remove(0, 1);
  }
  int base = 10;
  if (text.startsWith(QLatin1Char('$'))) {
    base = 16;
    text.remove(0, 1);
  } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    text.remove(0, 2);
  }
  const auto digit = [base](QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') ||
           (base == 16 && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
  };
  if (text.isEmpty() || !std::all_of(text.begin(), text.end(), digit)) return std::nullopt;
  bool ok = false;
  const long long value = text.toLongLong(&ok, base);
  if (!ok || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

QString HexArg(unsigned value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString Word16Arg(double value) {
  const unsigned word = Rounded(value) & 0xFFFFu;
  return HexArg(word & 0xFF) + QLatin1Char(' ') + HexArg(word >> 8);
}

QString WholeArg(double value) { return HexArg(Rounded(value)); }

QString AlignLine(int alignIndex) { return Line("1B 61", HexArg(unsigned(alignIndex))); }
QString LeftMarginLine(double margin) { return Line("1D 4C", Word16Arg(margin)); }
QString PrintAreaWidthLine(double width) { return Line("1D 57", Word16Arg(width)); }
QString RotateLine(bool on) { return OnOff("1B 56", on); }
QString UpsideDownLine(bool on) { return OnOff("1B 7B", on); }
QString PageDirectionLine(int directionIndex) { return Line("1B 54", HexArg(unsigned(directionIndex))); }
QString PageAbsolutePositionLine(double position) { return Line("1D 24", Word16Arg(position)); }
QString PageRelativePositionLine(double position) { return Line("1D 5C", Word16Arg(position)); }

QString PageAreaLine(double x, double y, double width, double height) {
  return Line("1B 57", Word16Arg(x) + QLatin1Char(' ') + Word16Arg(y) + QLatin1Char(' ') +
                           Word16Arg(width) + QLatin1Char(' ') + Word16Arg(height));
}

QString InitializeLine() { return QStringLiteral("1B 40"); }
QString DefaultLineSpacingLine() { return QStringLiteral("1B 32"); }
QString FontTypeLine(int fontIndex) { return Line("1B 4D", HexArg(unsigned(fontIndex))); }
QString HorizontalAbsolutePositionLine(double position) { return Line("1B 24", Word16Arg(position)); }
QString HorizontalRelativePositionLine(double position) { return Line("1B 5C", Word16Arg(position)); }
QString RightMarginLine(double value) { return Line("1B 51", WholeArg(value)); }
QString LineSpacingLine(double value) { return Line("1B 33", WholeArg(value)); }
QString FeedLinesLine(double lines) { return Line("1B 64", WholeArg(lines)); }

QString CharacterSizeLine(int widthIndex, int heightIndex) {
  return Line("1D 21", HexArg(unsigned(widthIndex * 16 + heightIndex)));
}

TabLineResult TabPositionsLine(const QString& text) {
  TabLineResult result;
  if (text.isEmpty()) return result;
  QString line = QStringLiteral("1B 44 ");
  for (const QString& part : text.split(QLatin1Char(' '))) {
    const QString item = part.trimmed();
    if (item.isEmpty()) continue;
    const std::optional<long long> value = IntegerOf(item);
    if (!value) {
      result.badItem = item;
      return result;
    }
    if (*value < 1 || *value > 255) return result;
    line += HexArg(unsigned(*value)) + QLatin1Char(' ');
  }
  result.line = line;
  return result;
}

QStringList PrintModeLines(const PrintModeChoice& choice) {
  unsigned mode = 0;
  if (choice.doubleHeight) mode |= 0x10;
  if (choice.doubleWidth) mode |= 0x20;
  if (choice.bold) mode |= 0x08;
  if (choice.underline) mode |= 0x80;
  return {Line("1B 21", HexArg(mode)), OnOff("1B 47", choice.doublePrint), OnOff("1D 42", choice.reverse)};
}

QString PrintModeSwitchLine(int modeIndex) {
  return modeIndex == 1 ? QStringLiteral("1B 4C") : QStringLiteral("1B 53");
}

QString CutLine(double feed, bool halfCut) {
  // The printer is the peer: the full cut with a feed keeps its 1D 56 00 00.
  if (Rounded(feed) != 0) return halfCut ? Line("1D 56 42", WholeArg(feed)) : QStringLiteral("1D 56 00 00");
  return halfCut ? QStringLiteral("1D 56 31") : QStringLiteral("1D 56 30");
}

LengthWindow BarcodeLengthWindow(int typeIndex) {
  switch (typeIndex) {
    case 0:
    case 1: return {11, 12};
    case 2: return {12, 13};
    case 3: return {7, 8};
    case 4:
    case 5:
    case 6:
    case 7: return {1, 255};
    // CODE128 sends k + 2 as its length byte (the two bytes of code set B come first), so at
    // most 253 data bytes fit it.
    case kBarcodeCode128: return {2, 253};
    default: return {0, -1};
  }
}

std::optional<QStringList> BarcodeLines(const BarcodeChoice& choice) {
  const LengthWindow window = BarcodeLengthWindow(choice.typeIndex);
  const int k = int(choice.data.size());
  if (k < window.min || k > window.max) return std::nullopt;
  QStringList lines = {Line("1D 77", WholeArg(choice.width)), Line("1D 68", WholeArg(choice.height)),
                       Line("1D 48", HexArg(unsigned(choice.hriIndex)))};
  const QString m = HexArg(0x41u + unsigned(choice.typeIndex));
  const QString data = HexBytesText(reinterpret_cast<const std::uint8_t*>(choice.data.constData()),
                                    std::size_t(k));
  if (choice.typeIndex == kBarcodeCode128)
    lines << QStringLiteral("1D 6B %1 %2 7B 42 %3").arg(m, HexArg(unsigned(k + 2)), data);
  else
    lines << QStringLiteral("1D 6B %1 %2 %3").arg(m, HexArg(unsigned(k)), data);
  return lines;
}

// ---- Quick tests ----

namespace {

#define VT_ROW(letter)                                                                        \
  "1C 56 05 00 08 10 18 20 04 02 0A 12 1A 02 20 20 CF EE C4 BF " letter                      \
  " 20 20 00 01 20 20 CA FD BE DD 31 00 01 20 20 CA FD BE DD 32 00 01 20 20 CA FD BE DD 33 00"

const std::vector<QuickTest>& Table() {
  static const std::vector<QuickTest> table = {
      {"btnFastTestFontStyle", "B4 F2 D3 A1 CA BE C0 FD A3 BA D7 D6 CC E5",
       {"1B 21 30", "B1 B6 B8 DF 2B B1 B6 BF ED", "1B 21 82", "D0 B1 CC E5 2B CF C2 BB AE CF DF", "0A"},
       false, false},
      {"btnFastTestPrintFeed", "B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 D3 EB D7 DF D6 BD 2D B5 A5 CE BB CE AA B5 E3",
       {"B4 F2 D3 A1 BA F3 BD F8 D6 BD 31 30 30 B5 E3", "1B 4A 64", "B4 F2 D3 A1 BA F3 B5 B9 D6 BD 32 34 B5 E3",
        "0A", "1B 21 08", "B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 D3 EB D7 DF D6 BD 2D B5 A5 CE BB CE AA D7 D6",
        "0A", "1B 21 00 B4 F2 D3 A1 BA F3 BD F8 D6 BD 32 D0 D0", "1B 64 02", "0A"},
       true, false},
      {"btnFastTestPageEdge", "B4 F2 D3 A1 CA BE C0 FD A3 BA D2 B3 B1 DF BE E0",
       {"1B 6C 0A", "1B 51 0A",
        "D7 F3 D3 D2 D2 B3 B1 DF BE E0 B8 F7 38 30 B5 E3 A3 AC B4 F2 D3 A1 BB BA B3 E5 C7 F8 B4 CB CA B1 D2 B2 "
        "BB E1 B8 F9 BE DD D2 B3 B1 DF BE E0 BD F8 D0 D0 D7 D4 B6 AF B4 F2 D3 A1 BF D8 D6 C6",
        "0A"},
       true, false},
      {"btnFastTestOrigPos", "B4 F2 D3 A1 CA BE C0 FD A3 BA CB AE C6 BD BE F8 B6 D4 D7 F8 B1 EA",
       {"1B 24 64 00", "CB AE C6 BD BE F8 B6 D4 D7 F8 B1 EA CE AA 31 30 30 B5 E3", "0A",
        "CB AE C6 BD BE F8 B6 D4 D7 F8 B1 EA D6 BB D3 D0 D0 A7 D2 BB B4 CE", "0A"},
       true, false},
      {"btnFastTestGrade", "B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 BB D2 B6 C8",
       {"1B 6D 08", "B4 F2 D3 A1 BB D2 B6 C8 CE AA 38", "0A", "1B 6D 04", "B4 F2 D3 A1 BB D2 B6 C8 CE AA 34",
        "0A"},
       true, false},
      {"btnFastTestTabHori", "B4 F2 D3 A1 CA BE C0 FD A3 BA CB AE C6 BD D6 C6 B1 ED B4 F2 D3 A1",
       {"1B 44 0C 18 24 00", "1B 21 08", "CF EE C4 BF 41", "09", "CF EE C4 BF 42", "09", "CF EE C4 BF 43", "09",
        "CF EE C4 BF 44", "0A", "1B 21 00", "CA FD BE DD 31", "09", "CA FD BE DD 32", "09", "CA FD BE DD 33",
        "09", "CA FD BE DD 34", "0A"},
       true, false},
      {"btnFastTestTabVert",
       "B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 D7 DD CF F2 B1 ED B8 F1 A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6",
       {VT_ROW("41"), VT_ROW("42"), VT_ROW("43"), VT_ROW("44")},
       true, false},
      {"btnFastTestAlignMode", "B4 F2 D3 A1 CA BE C0 FD A3 BA CB AE C6 BD B6 D4 C6 EB B7 BD CA BD",
       {"1B 61 00", "BE D3 D7 F3", "0A", "1B 61 01", "BE D3 D6 D0", "0A", "1B 61 02", "BE D3 D3 D2", "0A"},
       true, false},
      {"btnFastTestPrintBCode",
       "B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 D2 BB CE AC CC F5 C2 EB A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6",
       {"CA BE C0 FD A3 BA 45 41 4E 31 33", "0A", "1D 68 60", "1D 77 02", "1D 48 02",
        "1D 6B 43 0C 36 39 31 32 33 34 35 36 37 38 39 30"},
       true, false},
      {"btnFastTestPaperCut", "B4 F2 D3 A1 CA BE C0 FD A3 BA C7 D0 D6 BD B7 BD CA BD A3 AC B2 BF B7 D6 D0 CD BA C5 D6 A7 B3 D6",
       {"B0 EB C7 D0", "0A", "1D 56 42 64"},
       true, false},
      {"btnFastTestPrintImage", "B4 F2 D3 A1 CA BE C0 FD A3 BA B4 F2 D3 A1 BA E1 CF F2 C8 A1 C4 A3 CD BC CF F1", {}, true, true},
  };
  return table;
}

#undef VT_ROW

QStringList Head(const QuickTest& test) {
  QStringList lines = {QStringLiteral("1B 21 08"), QLatin1String(test.title),
                       QStringLiteral("0A")};
  if (test.resetsFont) lines << QStringLiteral("1B 21 00");
  return lines;
}

}  // namespace

const std::vector<QuickTest>& QuickTests() { return Table(); }

const QuickTest* FindQuickTest(const QString& button) {
  for (const QuickTest& test : Table())
    if (button == QLatin1String(test.button)) return &test;
  return nullptr;
}

QStringList QuickTestLines(const QuickTest& test) {
  QStringList lines = Head(test);
  for (const char* line : test.body) lines << QLatin1String(line);
  if (!test.image) lines << QStringLiteral("1B 4A 30");
  return lines;
}

QStringList ImageTestLines(const std::vector<std::uint8_t>& raster) {
  const QuickTest* test = FindQuickTest(QStringLiteral("btnFastTestPrintImage"));
  QStringList lines = Head(*test);
  lines << QStringLiteral("1D 76 30");
  lines << HexLines(raster, 256);
  return lines;
}

QStringList HexLines(const std::vector<std::uint8_t>& bytes, std::size_t perLine) {
  QStringList lines;
  for (std::size_t at = 0; at < bytes.size(); at += perLine)
    lines << HexBytesText(bytes.data() + at, std::min(perLine, bytes.size() - at));
  return lines;
}
