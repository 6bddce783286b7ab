#include "bluetooth/BthSDP.h"

namespace {

constexpr std::uint8_t kAttributeId = 0x09;  // unsigned 16-bit: the form of an attribute identifier
constexpr std::uint8_t kSequence8 = 0x35;
constexpr std::uint8_t kSequence16 = 0x36;

// Big-endian value of count bytes at p (the caller has checked they are there).
std::uint64_t ReadBE(const std::uint8_t* p, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | p[i];
  return value;
}

// Header length and value length of the element whose descriptor is at data[p]. False when the
// header does not fit before end. A nil element (descriptor 0) has no value.
bool ElementSize(const std::uint8_t* data, std::size_t p, std::size_t end, std::size_t& header,
                 std::uint64_t& value) {
  const std::uint8_t descriptor = data[p];
  static const std::uint8_t fixed[] = {1, 2, 4, 8, 16};
  const int index = descriptor & 7;
  if (descriptor == 0) {
    header = 1;
    value = 0;
    return true;
  }
  if (index < 5) {
    header = 1;
    value = fixed[index];
    return true;
  }
  const int lengthBytes = index == 5 ? 1 : index == 6 ? 2 : 4;
  header = 1 + static_cast<std::size_t>(lengthBytes);
  if (end - p < header) return false;
  value = ReadBE(data + p + 1, lengthBytes);
  return true;
}

}  // namespace

std::uint8_t TBthSDPElement::AsByte() const { return data_.empty() ? 0 : data_[0]; }

std::uint16_t TBthSDPElement::AsWord() const {
  std::uint16_t value = 0;
  for (std::size_t i = 0; i < 2; ++i) value = static_cast<std::uint16_t>((value << 8) | (i < data_.size() ? data_[i] : 0));
  return value;
}

std::uint32_t TBthSDPElement::AsLongWord() const {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | (i < data_.size() ? data_[i] : 0);
  return value;
}

TGUID TBthSDPElement::AsClass() const {
  switch (data_.size()) {
    case 2: return TBthAPI::ShortToClass(AsWord());
    case 4: {
      TGUID c = TBthAPI::ShortToClass(0);
      c.data1 = AsLongWord();
      return c;
    }
    case 16: return TBthAPI::BytesToClass(data_.data());
    default: return TGUID{};
  }
}

const TBthSDPAttribute* TBthSDPServiceRecord::AttributeByID(std::uint16_t id) const {
  for (int i = 0; i < attributes_.Count(); ++i) {
    if (attributes_.Item(i).ID() == id) return &attributes_.Item(i);
  }
  return nullptr;
}

TBthSDPParser::TBthSDPParser(const std::vector<std::uint8_t>& data) { Parse(data.data(), data.size()); }

TBthSDPParser::TBthSDPParser(const std::uint8_t* data, std::size_t size) { Parse(data, size); }

void TBthSDPParser::Parse(const std::uint8_t* data, std::size_t size) {
  TBthSDPServiceRecord* record = nullptr;
  std::size_t p = 0;
  // Every position is compared with size by subtraction, so no length, however large, wraps.
  while (p < size) {
    const std::uint8_t b = data[p];
    if (b != kAttributeId) {
      // A sequence header (or anything else between attributes): step over it, into the sequence.
      p += b == kSequence8 ? 2 : 3;
      continue;
    }
    if (size - p < 3) return;
    const auto id = static_cast<std::uint16_t>(ReadBE(data + p + 1, 2));
    if (id == 0) {
      // The record handle: 09 00 00 0A hh hh hh hh.
      if (size - p < 8) return;
      record = &records_.Add(static_cast<std::uint32_t>(ReadBE(data + p + 4, 4)));
      p += 8;
      continue;
    }
    // The attribute's value starts at p + 3; its extent comes from its own header.
    if (size - p < 4) return;
    std::size_t valueHeader = 0;
    std::uint64_t valueLength = 0;
    if (!ElementSize(data, p + 3, size, valueHeader, valueLength)) return;
    p += 3;
    const std::size_t end = valueLength >= size - p - valueHeader ? size : p + valueHeader + valueLength;
    TBthSDPAttribute* attribute = record != nullptr ? &record->Attributes().Add(id) : nullptr;
    while (p < end) {
      const std::uint8_t c = data[p];
      if (c == kSequence8 || c == kSequence16) {
        p += c == kSequence8 ? 2 : 3;
        continue;
      }
      std::size_t header = 0;
      std::uint64_t length = 0;
      if (!ElementSize(data, p, end, header, length)) break;
      const std::size_t start = p + header;
      const std::size_t stop = length >= end - start ? end : start + static_cast<std::size_t>(length);
      if (attribute != nullptr) {
        attribute->Elements().Add(TBthSDPElement(static_cast<std::uint8_t>(c >> 3),
                                                 std::vector<std::uint8_t>(data + start, data + stop)));
      }
      p = stop;
    }
    // The next attribute starts where this one ends, whatever its elements claimed.
    p = end;
  }
}
