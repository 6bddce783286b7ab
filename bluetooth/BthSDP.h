#pragma once
// The service record parser: raw service discovery bytes (as a stack returns them) in, service
// records out, each a list of attributes, each attribute a flat list of its leaf data elements.
// Sequences (8- and 16-bit lengths) are stepped into; every other form is one element. The parse
// never reads past its input and never raises: an element that runs past its attribute or the
// data is cut there, and the parse goes on with what follows.

#include <cstdint>
#include <vector>

#include "bluetooth/BthAPI.h"

class TBthSDPElement : public TBthBaseClass {
 public:
  TBthSDPElement(std::uint8_t type, std::vector<std::uint8_t> data)
      : type_(type), size_(static_cast<std::uint32_t>(data.size())), data_(std::move(data)) {}

  // The value bytes as received (big-endian).
  const std::vector<std::uint8_t>& Data() const { return data_; }
  // The element descriptor shifted right by 3: 1 unsigned, 2 signed, 3 UUID, 4 text, 5 Boolean,
  // 6 sequence, 7 alternative, 8 URL.
  std::uint8_t Type() const { return type_; }
  // The number of value bytes held (an element cut at the end of its data holds fewer than its
  // header announced).
  std::uint32_t Size() const { return size_; }

  // The first one, two or four data bytes, big-endian; missing bytes read as 0.
  std::uint8_t AsByte() const;
  std::uint16_t AsWord() const;
  std::uint32_t AsLongWord() const;
  // A UUID element as a class: 16- and 32-bit values on the base UUID, a 128-bit value in the
  // record's byte order. Any other size gives the all-zero class.
  TGUID AsClass() const;

 private:
  std::uint8_t type_;
  std::uint32_t size_;
  std::vector<std::uint8_t> data_;
};

class TBthSDPAttributeElements : public TBthBaseClass {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const TBthSDPElement& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  void Add(TBthSDPElement element) { items_.push_back(std::move(element)); }

 private:
  std::vector<TBthSDPElement> items_;
};

class TBthSDPAttribute : public TBthBaseClass {
 public:
  explicit TBthSDPAttribute(std::uint16_t id) : id_(id) {}
  std::uint16_t ID() const { return id_; }
  const TBthSDPAttributeElements& Elements() const { return elements_; }
  TBthSDPAttributeElements& Elements() { return elements_; }

 private:
  std::uint16_t id_;
  TBthSDPAttributeElements elements_;
};

class TBthSDPAttributes : public TBthBaseClass {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const TBthSDPAttribute& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  TBthSDPAttribute& Add(std::uint16_t id) { return items_.emplace_back(id); }

 private:
  std::vector<TBthSDPAttribute> items_;
};

class TBthSDPServiceRecord : public TBthBaseClass {
 public:
  explicit TBthSDPServiceRecord(std::uint32_t handle) : handle_(handle) {}
  std::uint32_t Handle() const { return handle_; }
  const TBthSDPAttributes& Attributes() const { return attributes_; }
  TBthSDPAttributes& Attributes() { return attributes_; }
  // The first attribute with the identifier, or nullptr.
  const TBthSDPAttribute* AttributeByID(std::uint16_t id) const;

 private:
  std::uint32_t handle_;
  TBthSDPAttributes attributes_;
};

class TBthSDPServiceRecords : public TBthBaseClass {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const TBthSDPServiceRecord& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  TBthSDPServiceRecord& Add(std::uint32_t handle) { return items_.emplace_back(handle); }

 private:
  std::vector<TBthSDPServiceRecord> items_;
};

class TBthSDPParser : public TBthBaseClass {
 public:
  // Parses at once; the result is in Records().
  explicit TBthSDPParser(const std::vector<std::uint8_t>& data);
  TBthSDPParser(const std::uint8_t* data, std::size_t size);

  const TBthSDPServiceRecords& Records() const { return records_; }

 private:
  void Parse(const std::uint8_t* data, std::size_t size);

  TBthSDPServiceRecords records_;
};
