#include "link/VornMBus.h"

#include "link/ByteHelpers.h"

#include <cstring>

// ---- Packet and frame ----------------------------------------------------------------------

std::uint16_t MBusChecksum(const std::uint8_t* packet) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < kMBusPacketSize; ++i) sum += packet[i];
  return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

void BuildMBusPacket(std::uint8_t* packet, std::uint8_t command, std::uint16_t parameter,
                     const std::uint8_t* data) {
  packet[0] = command;
  packet[1] = static_cast<std::uint8_t>(parameter & 0xFFu);
  packet[2] = static_cast<std::uint8_t>(parameter >> 8);
  CopyBytes(packet + kMBusDataOffset, data, static_cast<std::int32_t>(kMBusDataSize));
}

void EncodeMBusFrame(const std::uint8_t* packet, std::uint16_t checksum, std::uint8_t* frame) {
  std::memset(frame, 0, kMBusFrameSize);
  frame[0] = kFrameStart;
  frame[kMBusFrameSize - 1] = kFrameEnd;
  for (std::size_t i = 0; i < kMBusPacketSize; ++i) {
    frame[FrameOffsetOfPacketByte(i)] = packet[i] & 0x7F;
    if (packet[i] & 0x80) frame[FrameGroupByteOfPacketByte(i)] |= 1u << (i % 7);
  }
  frame[297] = static_cast<std::uint8_t>(checksum & 0xFFu);
  frame[298] = static_cast<std::uint8_t>(checksum >> 8);
  if (frame[297] & 0x80) frame[299] |= 0x01;
  if (frame[298] & 0x80) frame[299] |= 0x02;
  for (std::size_t i = 1; i <= 299; ++i) frame[i] |= 0x80;
}

bool DecodeMBusFrame(const std::uint8_t* frame, std::uint8_t* packet,
                     std::uint16_t* transmittedChecksum) {
  for (std::size_t j = 0; j < kMBusPacketSize; ++j) {
    std::uint8_t byte = frame[FrameOffsetOfPacketByte(j)] & 0x7F;
    if (frame[FrameGroupByteOfPacketByte(j)] & (1u << (j % 7))) byte |= 0x80;
    packet[j] = byte;
  }
  std::uint8_t low = frame[297] & 0x7F;
  if (frame[299] & 0x01) low |= 0x80;
  std::uint8_t high = frame[298] & 0x7F;
  if (frame[299] & 0x02) high |= 0x80;
  const std::uint16_t transmitted = static_cast<std::uint16_t>(low | (high << 8));
  if (transmittedChecksum) *transmittedChecksum = transmitted;
  return MBusChecksum(packet) == transmitted;
}

// ---- Packed BCD ------------------------------------------------------------------------------

std::uint8_t ByteToBcd(std::uint16_t value) {
  return static_cast<std::uint8_t>((((value / 10) % 10) << 4) | (value % 10));
}

void IntToBcd(std::int32_t value, int digits, std::uint8_t* out) {
  const int bytes = (digits - 1) / 2 + 1;
  for (int k = bytes - 1; k >= 0; --k) {
    // The pair keeps its sign (truncating division); as a 16-bit value it wraps like the
    // printer expects for device numbers from 128.0.0.0 up.
    out[k] = ByteToBcd(static_cast<std::uint16_t>(static_cast<std::int16_t>(value % 100)));
    value /= 100;
  }
}

void DeviceNumberToBcd(std::int32_t deviceNumber, std::uint8_t* out4) {
  std::uint8_t bcd[4];
  IntToBcd(deviceNumber, 8, bcd);
  for (int i = 0; i < 4; ++i) out4[i] = bcd[3 - i];
}

void ClockToBcd(const QDateTime& when, std::uint8_t* out6) {
  const QDate date = when.date();
  const QTime time = when.time();
  out6[0] = ByteToBcd(static_cast<std::uint16_t>(date.year() % 100));
  out6[1] = ByteToBcd(static_cast<std::uint16_t>(date.month()));
  out6[2] = ByteToBcd(static_cast<std::uint16_t>(date.day()));
  out6[3] = ByteToBcd(static_cast<std::uint16_t>(time.hour()));
  out6[4] = ByteToBcd(static_cast<std::uint16_t>(time.minute()));
  out6[5] = ByteToBcd(static_cast<std::uint16_t>(time.second()));
}
