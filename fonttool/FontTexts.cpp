#include "fonttool/FontTexts.h"

#include <vector>

namespace FontTexts {

#define TESSARO_FONT_TEXTS(X)                                  \
  X(ZoneShown, "FontZoneShown", "选定第%d区")                 \
  X(PageShown, "FontPageShown", "从第%d[%04x]字开始")         \
  X(GotoZoneShown, "FontGotoZoneShown", "选定第%d[%0x]区")    \
  X(GotoCaption, "FontGotoCaption", "查找字符")               \
  X(GotoPrompt, "FontGotoPrompt", "字符")                     \
  X(ErrorCaption, "FontErrorCaption", "error")                \
  X(NotExist, "FontNotExist", "not exist")                    \
  X(Missing9x17, "FontMissing9x17", "File 9X17(20-7f).bin not exists")          \
  X(MissingAscii12x24, "FontMissingAscii12x24", "File ASCII12X24.hex not exists") \
  X(MissingList12x24, "FontMissingList12x24", "File lst12x24.fnl not exists")    \
  X(MissingList9x17, "FontMissingList9x17", "File lst9x17.fnl not exists")       \
  X(AsciiOverflow, "FontAsciiOverflow", "ASCII字库共%d字节，0x3E00至0x7900只能放%d字节") \
  X(List12x24Overflow, "FontList12x24Overflow", "12X24字库文件共%d字节，0x8000至0x40000只能放%d字节") \
  X(FileNotRead, "FontFileNotRead", "文件“%1”无法读取：%2")  \
  X(FileNotSaved, "FontFileNotSaved", "文件“%1”无法保存：%2") \
  X(ExportCaption, "FontExportCaption", "位图放大")           \
  X(ExportPrompt, "FontExportPrompt", "放大倍数")             \
  X(UserCancelled, "FontUserCancelled", "用户取消了操作")     \
  X(NetTestOk, "FontNetTestOk", "测试正确")                   \
  X(NetConnecting, "FontNetConnecting", "连接...")            \
  X(NetConnected, "FontNetConnected", "完成连接")             \
  X(NetConnectFail, "FontNetConnectFail", "无法连接!")        \
  X(NetDisconnecting, "FontNetDisconnecting", "正在断开连接...") \
  X(NetDisconnected, "FontNetDisconnected", "连接已断开")     \
  X(NetDisconnectFail, "FontNetDisconnectFail", "断开连接失败!")

#define TESSARO_DEFINE_FONT_TEXT(name, key, text) QString name = QStringLiteral(text);
TESSARO_FONT_TEXTS(TESSARO_DEFINE_FONT_TEXT)
#undef TESSARO_DEFINE_FONT_TEXT

const QList<TFontTextEntry>& FontTextTable() {
#define TESSARO_FONT_TEXT_ENTRY(name, key, text) TFontTextEntry{key, &name, text},
  static const QList<TFontTextEntry> table = {TESSARO_FONT_TEXTS(TESSARO_FONT_TEXT_ENTRY)};
#undef TESSARO_FONT_TEXT_ENTRY
  return table;
}

QString FormatText(const QString& format, const std::vector<long long>& args) {
  std::size_t next = 0;
  QString out;
  out.reserve(format.size() + 16);
  const qsizetype n = format.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = format[i];
    if (c != QLatin1Char('%')) {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      i += 2;
      continue;
    }
    // %[flags][width][.precision]conversion
    qsizetype j = i + 1;
    bool zeroPad = false;
    bool leftAlign = false;
    while (j < n && (format[j] == QLatin1Char('0') || format[j] == QLatin1Char('-'))) {
      (format[j] == QLatin1Char('0') ? zeroPad : leftAlign) = true;
      ++j;
    }
    int width = 0;
    while (j < n && format[j].isDigit() && width < 100) width = width * 10 + format[j++].digitValue();
    int precision = -1;
    if (j < n && format[j] == QLatin1Char('.')) {
      ++j;
      precision = 0;
      while (j < n && format[j].isDigit() && precision < 100)
        precision = precision * 10 + format[j++].digitValue();
    }
    const QChar conversion = j < n ? format[j] : QChar();
    const bool isInt = conversion == QLatin1Char('d') || conversion == QLatin1Char('x') ||
                       conversion == QLatin1Char('X');
    if (!isInt || next >= args.size()) {
      out += format.mid(i, j - i + (j < n ? 1 : 0));
      i = j + 1;
      continue;
    }
    const long long value = args[next++];
    QString digits;
    if (conversion == QLatin1Char('d')) {
      digits = QString::number(value < 0 ? -value : value);
    } else {
      digits = QString::number(static_cast<unsigned long long>(value) &
                                   (value < 0 ? 0xFFFFFFFFull : ~0ull),
                               16)
                   .toUpper();
    }
    if (precision >= 0) digits = digits.rightJustified(precision, QLatin1Char('0'));
    const QString sign = conversion == QLatin1Char('d') && value < 0 ? QStringLiteral("-") : QString();
    QString field = sign + digits;
    if (field.size() < width) {
      if (leftAlign)
        field = field.leftJustified(width, QLatin1Char(' '));
      else if (zeroPad && precision < 0)
        field = sign + digits.rightJustified(width - sign.size(), QLatin1Char('0'));
      else
        field = field.rightJustified(width, QLatin1Char(' '));
    }
    out += field;
    i = j + 1;
  }
  return out;
}

}  // namespace FontTexts
