#pragma once
// Test data in which every 256-byte block differs from the others: byte i is i * 7 + i / 256.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::uint8_t PatternByte(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + i / 256); }

inline QByteArray PatternBytes(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(PatternByte(static_cast<std::size_t>(i)));
  return bytes;
}

inline std::vector<std::uint8_t> PatternVector(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = PatternByte(i);
  return bytes;
}
