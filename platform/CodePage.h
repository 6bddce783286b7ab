#pragma once
// The system's "ANSI code page" and conversion between it and Unicode. 936 (GBK) for zh_CN
// locales, 950 (Big5) for zh_TW and zh_HK, 1252 otherwise; TESSARO_CODEPAGE in the environment
// (or SetAnsiCodePage) overrides it. Conversions go through iconv, never hand-made tables.

#include <QByteArray>
#include <QString>

namespace platform {

int AnsiCodePage();
void SetAnsiCodePage(int codePage);  // 0 returns to detection

// Unicode text to bytes in the code page; characters the code page lacks become '?'.
QByteArray FromUnicode(const QString& text, int codePage);
// Bytes in the code page to Unicode; invalid sequences become U+FFFD.
QString ToUnicode(const QByteArray& bytes, int codePage);

inline QByteArray ToAnsi(const QString& text) { return FromUnicode(text, AnsiCodePage()); }
inline QString FromAnsi(const QByteArray& bytes) { return ToUnicode(bytes, AnsiCodePage()); }

}  // namespace platform
