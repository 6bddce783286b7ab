#pragma once
// The system's "ANSI code page" and conversion between it and Unicode. 936 (GBK) for zh_CN
// locales, 950 (Big5) for zh_TW and zh_HK, 1252 otherwise; TESSARO_CODEPAGE in the environment
// (or SetAnsiCodePage) overrides it. Conversions go through iconv, never hand-made tables.

#include <QByteArray>
#include <QString>

namespace platform {

int AnsiCodePage();
void SetAnsiCodePage(int codePage);  // 0 returns to detection

// Unicode text to bytes in the code page; characters the code page lacks become '?'. A kept
// byte (below) becomes that byte again. With allEncoded, tells whether nothing became '?'.
QByteArray FromUnicode(const QString& text, int codePage, bool* allEncoded = nullptr);
// Bytes in the code page to Unicode; invalid sequences become U+FFFD.
QString ToUnicode(const QByteArray& bytes, int codePage);
// Bytes in the code page to Unicode without losing any: a byte that starts no valid character
// becomes the kept byte U+DC00 + byte (a lone surrogate, which no real text holds), and
// FromUnicode gives the byte back. For files whose texts must be written back as they were read.
QString ToUnicodeKeepingBytes(const QByteArray& bytes, int codePage);
// True when FromUnicode can write every character of the text in the code page.
bool CanEncode(const QString& text, int codePage);

inline QByteArray ToAnsi(const QString& text) { return FromUnicode(text, AnsiCodePage()); }
inline QString FromAnsi(const QByteArray& bytes) { return ToUnicode(bytes, AnsiCodePage()); }

}  // namespace platform
