#pragma once
// The pure parts of the raw ESC/POS channel: the send memo turned into bytes (hexadecimal byte
// text or plain text in a code page), the lines of its log, the pauses around a send and the
// model read and write command lines.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

// The lines of a memo's text as a list control holds them: split at CR LF, LF or CR, where a
// line break at the very end starts no further line (an empty text has no lines).
QStringList MemoLines(const QString& text);

// One line of hexadecimal byte text: blank-separated tokens, each giving the low byte of its
// hexadecimal value; a token that is no hexadecimal number gives 0. An empty line gives one 0.
std::vector<std::uint8_t> HexLineToBytes(const QString& line);

// The bytes of a send memo: in HEX mode every line as above; otherwise every line in the code
// page followed by CR LF.
std::vector<std::uint8_t> MemoToBytes(const QStringList& lines, bool hexMode, int codePage);

// "%2.2X " for every byte: two upper-case hex digits and a blank each.
QString HexBytesText(const std::uint8_t* bytes, std::size_t count);

// "Send(Len=0005):1B 70 00 18 18 " (at least four digits of the count, then the bytes).
QString RawSendLine(const std::uint8_t* bytes, std::size_t count);
QString RawRecvLine(const std::uint8_t* bytes, std::size_t count);
// The serial receive line: "Recv(Len=5):" and the bytes (no leading zeros).
QString SerialRecvLine(const std::uint8_t* bytes, std::size_t count);

// "yyyy-mm-dd hh:mm:ss:zzz " (milliseconds after the last colon, one blank after them).
QString LogTimeStamp(const QDateTime& when);

// The printer's text answer: the bytes up to the first zero byte (at most count), decoded from
// the code page.
QString ReplyText(const std::uint8_t* bytes, std::size_t count, int codePage);

// Pause before a send and minimum wait before its port closes, by the size of the stream:
// up to 1024 bytes 10 ms and 100 ms, above that 400 ms and 10,000 ms.
struct RawPauses {
  int beforeMs;
  int afterMs;
};
RawPauses RawPausesFor(std::size_t streamSize);
inline constexpr std::size_t kRawSmallStream = 1024;

// Chunk sizes of the senders.
inline constexpr std::size_t kRawChunk = 4096;
inline constexpr std::size_t kRawBluetoothChunk = 8192;

// The real-time status request DLE EOT 1.
inline constexpr std::uint8_t kStatusRequest[3] = {0x10, 0x04, 0x01};

// The longest the bytes of one send can take on a serial line (count times the byte time, plus
// a margin for the driver), in ms.
int LineDrainBoundMs(std::size_t count, double byteTimeMicros);

// Send-memo lines of the model commands: "1D 28 " and the hex of "PMR", and "1D 28 " and the hex
// of "PMW" and of the model text padded with blanks to at least 16 characters.
QString ModelReadLine();
QString ModelWriteLine(const QString& modelText);
