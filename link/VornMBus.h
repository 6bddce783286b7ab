#pragma once
// The framed request/reply link to the printer: the 259-byte MBusPacket, its seven-bit 301-byte
// MBusFrame with a 16-bit sum, the packed-BCD codecs for device numbers and clock values, and
// TVornMBusComm, the component that sends packets with retries and waits for the printer's answer.

#include <QDateTime>
#include <array>
#include <cstddef>
#include <cstdint>

// ---- Packet and frame ----------------------------------------------------------------------

inline constexpr std::size_t kMBusPacketSize = 259;  // command, parameter (LE), 256 data bytes
inline constexpr std::size_t kMBusDataSize = 256;
inline constexpr std::size_t kMBusDataOffset = 3;
inline constexpr std::size_t kMBusFrameSize = 301;  // 0x03, 37 groups of 8, sum (3 bytes), 0x04
inline constexpr std::size_t kMBusWireFrameSize = 302;  // the frame plus its 0xFF trailer

inline constexpr std::uint8_t kFrameStart = 0x03;
inline constexpr std::uint8_t kFrameEnd = 0x04;
inline constexpr std::uint8_t kFrameTrailer = 0xFF;
inline constexpr std::uint8_t kReplyAck = 0x02;
inline constexpr std::uint8_t kReplyRefusal = 0x55;
inline constexpr std::uint8_t kUsbReplyAck = 0x12;  // USB only, while a reply frame is awaited

using MBusPacket = std::array<std::uint8_t, kMBusPacketSize>;
using MBusFrame = std::array<std::uint8_t, kMBusFrameSize>;

// Arithmetic sum of the 259 packet bytes modulo 65536.
std::uint16_t MBusChecksum(const std::uint8_t* packet);

// Writes command, parameter (low byte first) and 256 data bytes into packet[0..258].
void BuildMBusPacket(std::uint8_t* packet, std::uint8_t command, std::uint16_t parameter,
                     const std::uint8_t* data);

// Fills the 301-byte frame from the 259-byte packet and its checksum.
void EncodeMBusFrame(const std::uint8_t* packet, std::uint16_t checksum, std::uint8_t* frame);

// Rebuilds the packet and the transmitted checksum from a 301-byte frame. Returns true when the
// transmitted checksum matches the sum of the rebuilt packet. Start, end and bit 7s are not
// checked (the receive state machine accepts a frame only when they hold).
bool DecodeMBusFrame(const std::uint8_t* frame, std::uint8_t* packet,
                     std::uint16_t* transmittedChecksum = nullptr);

// Frame offset that carries the low seven bits of packet byte i, and the group byte carrying its
// bit 7.
constexpr std::size_t FrameOffsetOfPacketByte(std::size_t i) { return (i % 7) + (i / 7) * 8 + 1; }
constexpr std::size_t FrameGroupByteOfPacketByte(std::size_t i) { return (i / 7) * 8 + 8; }

// ---- Packed BCD ------------------------------------------------------------------------------

// Packed-BCD byte of the two lowest decimal digits of value (a negative 16-bit pair is taken as
// its unsigned 16-bit value).
std::uint8_t ByteToBcd(std::uint16_t value);

// Writes (digits - 1) / 2 + 1 packed-BCD bytes of value, most significant pair first in out[0].
// Pairs come from repeated division by 100 of the signed value, truncating toward zero; digits
// beyond the bytes written are dropped. out must hold that many bytes (4 for 8 digits).
void IntToBcd(std::int32_t value, int digits, std::uint8_t* out);

// Device number as it travels in a packet: 4 packed-BCD bytes, least significant pair first.
void DeviceNumberToBcd(std::int32_t deviceNumber, std::uint8_t* out4);

// Clock as it travels in a packet: year (two low digits), month, day, hour, minute, second, one
// packed-BCD byte each.
void ClockToBcd(const QDateTime& when, std::uint8_t* out6);
