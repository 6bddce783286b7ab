#pragma once
// The font tool's message texts. Their built-in values are the program's own texts; the language
// loader refills them from section "String" of a language file (the main window's message table
// takes FontTextTable() after its own entries), and every form reads them when it shows a text.

#include <QList>
#include <QString>
#include <vector>

namespace FontTexts {

extern QString ZoneShown;         // "选定第%d区": next / previous page in zone mode
extern QString PageShown;         // "从第%d[%04x]字开始": next / previous page
extern QString GotoZoneShown;     // "选定第%d[%0x]区": go to a character
extern QString GotoCaption;       // "查找字符"
extern QString GotoPrompt;        // "字符"
extern QString ErrorCaption;      // "error": missing font data files
extern QString NotExist;          // "not exist": after a listed file name and a blank
extern QString Missing9x17;       // "File 9X17(20-7f).bin not exists"
extern QString MissingAscii12x24; // "File ASCII12X24.hex not exists"
extern QString MissingList12x24;  // "File lst12x24.fnl not exists"
extern QString MissingList9x17;   // "File lst9x17.fnl not exists"
// A region of the combined font image that runs past its limit: the bytes it holds, the bytes
// that fit.
extern QString AsciiOverflow;     // "ASCII字库共%d字节，0x3E00至0x7900只能放%d字节"
extern QString List12x24Overflow; // "12X24字库文件共%d字节，0x8000至0x40000只能放%d字节"
// A file that cannot be read or written: its name (%1) and the system's reason (%2).
extern QString FileNotRead;       // "文件“%1”无法读取：%2"
extern QString FileNotSaved;      // "文件“%1”无法保存：%2"
extern QString ExportCaption;     // "位图放大": page export scale query
extern QString ExportPrompt;      // "放大倍数"
extern QString UserCancelled;     // "用户取消了操作"
extern QString NetTestOk;         // "测试正确"
extern QString NetConnecting;     // "连接..."
extern QString NetConnected;      // "完成连接"
extern QString NetConnectFail;    // "无法连接!"
extern QString NetDisconnecting;  // "正在断开连接..."
extern QString NetDisconnected;   // "连接已断开"
extern QString NetDisconnectFail; // "断开连接失败!"

struct TFontTextEntry {
  const char* key;      // key in section "String"
  QString* text;
  const char* builtIn;  // UTF-8
};
const QList<TFontTextEntry>& FontTextTable();

// A message with its C-style integer conversions (%d, %x, %X with flags, width and precision,
// and %%) filled in from values in order; hex digits are upper-case. Any other conversion, and a
// conversion without a value, stays as written, so a text from a language file can never read
// beyond the values given.
QString FormatText(const QString& format, const std::vector<long long>& values);

}  // namespace FontTexts
