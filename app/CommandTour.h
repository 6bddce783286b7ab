#pragma once
// The one-key command tour: 47 ESC/POS commands, each printed after its English description, and
// the record one row is sent as.

#include <QByteArray>
#include <cstdint>
#include <vector>

struct TourRow {
  const char* description;
  std::vector<std::uint8_t> bytes;
};
// Every row in the order they are sent.
const std::vector<TourRow>& CommandTourRows();

// Pause between two rows, in ms.
inline constexpr int kTourPauseMs = 500;
// Room of the buffer a row record is built in; every record stays below it.
inline constexpr std::size_t kTourRecordRoom = 1024;

// 1B 21 08 0A (emphasised, line feed), the description's bytes, the command bytes, then
// 0A 1B 4A 30 (line feed, print and feed 48 dots): description + count + 8 bytes.
std::vector<std::uint8_t> TourRowRecord(const QByteArray& description, const std::uint8_t* bytes,
                                        std::size_t count);
