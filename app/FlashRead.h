#pragma once
// The flash read's request and checks: the length field (in mebibytes) to a byte count, the
// 9-byte read request, and the progress text.

#include <QString>
#include <array>
#include <cstdint>

struct FlashLength {
  enum Status { Ok, NotPositiveInteger, TooLarge };
  Status status;
  std::uint32_t bytes;  // the length in bytes when Ok
};
// The field's text as a whole number of mebibytes (blanks around it allowed), shifted left by 20.
// A text that is no positive integer, and a count of bytes that the request's 32-bit field cannot
// hold (4096 MiB and above), are refused.
FlashLength FlashLengthFromText(const QString& text);
inline constexpr std::uint32_t kFlashMaxMebibytes = 4095;

// 04, four zero bytes, then the length as a 32-bit big-endian integer.
std::array<std::uint8_t, 9> FlashReadRequest(std::uint32_t length);

// "Position/Max:" with the position, "/" and the total in decimal.
QString FlashProgressText(std::int64_t position, std::int64_t total);
