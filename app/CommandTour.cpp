#include "app/CommandTour.h"

#include <algorithm>
#include <iterator>

const std::vector<TourRow>& CommandTourRows() {
  // ESC T and ESC m carry no parameter byte here: the record's closing bytes
  // follow them directly, as the printers of the family expect them.
  static const std::vector<TourRow> rows = {
      {"tab 01\ttab 02\t", {}},
      {"Print and line feed", {0x0A}},
      {"Select page mode", {0x1B, 0x4C}},
      {"Set printing area in page mode", {0x1B, 0x57, 0x64, 0x00, 0x64, 0x00, 0xC8, 0x00, 0xC8, 0x00}},
      {"Select character print direction in page mode", {0x1B, 0x54}},
      {"Specify relative position for character vertical direction in page mode", {0x1D, 0x5C, 0x10, 0x10}},
      {"Specify absolute position for character vertical direction in page mode", {0x1D, 0x24, 0x10, 0x10}},
      {"Print data in page mode", {}},
      {"", {0x1B, 0x0C}},
      {"", {0x18}},
      {"Cancel print data in page mode", {}},
      {"Print and recover to page mode", {0x0C}},
      {"Print and carriage return", {0x0D}},
      {"Set right-side character spacing", {0x1B, 0x20, 0x10}},
      {"Select print mode(s)", {0x1B, 0x21, 0x08}},
      {"Set absolute print position", {0x1B, 0x24, 0x08, 0x08}},
      {"Turn underline mode on", {0x1B, 0x2D, 0x01}},
      {"Turn underline mode off", {0x1B, 0x2D, 0x00}},
      {"Select default line spacing", {0x1B, 0x32}},
      {"Set line spacing", {0x1B, 0x33, 0x10}},
      {"Select printer or VFD", {0x1B, 0x3D, 0x00}},
      {"Initialize printer", {0x1B, 0x40}},
      {"Print and feed paper", {0x1B, 0x4A, 0x10}},
      {"Select character font", {0x1B, 0x4D, 0x00}},
      {"Select standard mode", {0x1B, 0x53}},
      {"Specifies 90 degree clockwise rotation", {0x1B, 0x56, 0x01}},
      {"Cancels 90 degree clockwise rotation", {0x1B, 0x56, 0x00}},
      {"Specify relative position", {0x1B, 0x5C, 0x01, 0x01}},
      {"Position alignment", {0x1B, 0x61, 0x01}},
      {"Print and feed paper n lines", {0x1B, 0x64, 0x10}},
      {"Execute partial-cut(one point left uncut)", {0x1B, 0x69, 0x01}},
      {"Execute partial-cut (three point left uncut))", {0x1B, 0x6D}},
      {"Specify cash drawer impulse", {0x1B, 0x70, 0x01, 0x20, 0x20}},
      {"Select character code table", {0x1B, 0x74, 0x00}},
      {"Turn upside-down printing mode off", {0x1B, 0x7B, 0x00}},
      {"Turn upside-down printing mode On", {0x1B, 0x7B, 0x01}},
      {"Set Chinese characters printing mode compages", {0x1C, 0x21, 0x08}},
      {"Set Chinese character space amount", {0x1C, 0x53, 0x08, 0x08}},
      {"Print the bit image that download to flash", {0x1C, 0x70, 0x01, 0x00}},
      {"Select character size", {0x1D, 0x21, 0x10}},
      {"Set left margin", {0x1D, 0x4C, 0x10, 0x10}},
      {"Set basic calculated pitch", {0x1D, 0x50, 0x10, 0x10}},
      {"End of printing and cut paper", {0x1D, 0x56, 0x01}},
      {"Set bar code height", {0x1D, 0x68, 0x40}},
      {"Set bar code width", {0x1D, 0x77, 0x02}},
      {"Select printing position of HRI characters", {0x1D, 0x48, 0x02}},
      {"Print bar code",
       {0x1D, 0x6B, 0x45, 0x0C, 0x36, 0x39, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30}},
  };
  return rows;
}

std::vector<std::uint8_t> TourRowRecord(const QByteArray& description, const std::uint8_t* bytes,
                                        std::size_t count) {
  static constexpr std::uint8_t kHead[] = {0x1B, 0x21, 0x08, 0x0A};
  static constexpr std::uint8_t kTail[] = {0x0A, 0x1B, 0x4A, 0x30};
  std::vector<std::uint8_t> record(sizeof kHead + std::size_t(description.size()) + count + sizeof kTail);
  auto out = std::copy(std::begin(kHead), std::end(kHead), record.begin());
  for (const char c : description) *out++ = std::uint8_t(c);
  if (count > 0) out = std::copy(bytes, bytes + count, out);
  std::copy(std::begin(kTail), std::end(kTail), out);
  return record;
}
