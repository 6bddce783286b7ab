#include "bthstacks/bluez/SdpClient.h"

#include <cstring>

namespace bthstacks::bluez {

namespace {

constexpr std::uint8_t kErrorResponse = 0x01;
constexpr std::uint8_t kSearchAttributeRequest = 0x06;
constexpr std::uint8_t kSearchAttributeResponse = 0x07;
constexpr int kMaxFragments = 256;  // a device that never ends its answer is given up on

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}

std::uint32_t Get(const std::uint8_t* p, int count) {
  std::uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | p[i];
  return v;
}

bool OnBase(const BthGuid& c) {
  static const std::uint8_t tail[8] = {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
  return c.data2 == 0x0000 && c.data3 == 0x1000 && std::memcmp(c.data4, tail, 8) == 0;
}

void PutUuid(Bytes& out, const BthGuid& c) {
  if (OnBase(c) && c.data1 <= 0xFFFF) {
    out.push_back(0x19);
    Put16(out, c.data1);
  } else if (OnBase(c)) {
    out.push_back(0x1A);
    Put32(out, c.data1);
  } else {
    out.push_back(0x1C);
    Put32(out, c.data1);
    Put16(out, c.data2);
    Put16(out, c.data3);
    out.insert(out.end(), c.data4, c.data4 + 8);
  }
}

// Header size and content length of the sequence at p, or false.
bool SequenceAt(const Bytes& b, std::size_t p, std::size_t& header, std::size_t& length) {
  if (p >= b.size()) return false;
  const std::uint8_t d = b[p];
  const int lengthBytes = d == 0x35 ? 1 : d == 0x36 ? 2 : d == 0x37 ? 4 : 0;
  if (lengthBytes == 0 || b.size() - p < 1u + lengthBytes) return false;
  header = 1u + lengthBytes;
  length = Get(&b[p + 1], lengthBytes);
  return length <= b.size() - p - header;
}

}  // namespace

Bytes EncodeSearchAttributeRequest(std::uint16_t transaction, const BthGuid& serviceClass,
                                   std::uint16_t maximumBytes, const Bytes& continuation) {
  Bytes uuid;
  PutUuid(uuid, serviceClass);
  Bytes params;
  params.push_back(0x35);  // the search pattern: a sequence of the one class
  params.push_back(static_cast<std::uint8_t>(uuid.size()));
  params.insert(params.end(), uuid.begin(), uuid.end());
  Put16(params, maximumBytes);
  const std::uint8_t allAttributes[] = {0x35, 0x05, 0x0A, 0x00, 0x00, 0xFF, 0xFF};
  params.insert(params.end(), allAttributes, allAttributes + sizeof(allAttributes));
  params.push_back(static_cast<std::uint8_t>(continuation.size()));
  params.insert(params.end(), continuation.begin(), continuation.end());

  Bytes pdu{kSearchAttributeRequest};
  Put16(pdu, transaction);
  Put16(pdu, static_cast<std::uint32_t>(params.size()));
  pdu.insert(pdu.end(), params.begin(), params.end());
  return pdu;
}

bool DecodeSearchAttributeResponse(const std::uint8_t* pdu, std::size_t size, std::uint16_t transaction,
                                   SdpAnswer& answer) {
  answer = SdpAnswer{};
  if (pdu == nullptr || size < 5) return false;
  if (Get(pdu + 1, 2) != transaction) return false;
  const std::size_t paramLength = Get(pdu + 3, 2);
  if (paramLength != size - 5) return false;
  const std::uint8_t* p = pdu + 5;
  if (pdu[0] == kErrorResponse) {
    if (paramLength < 2) return false;
    answer.errorCode = static_cast<std::uint16_t>(Get(p, 2));
    return answer.errorCode != 0;
  }
  if (pdu[0] != kSearchAttributeResponse || paramLength < 3) return false;
  const std::size_t count = Get(p, 2);
  if (count > paramLength - 3) return false;
  const std::size_t continuationLength = p[2 + count];
  if (continuationLength > 16 || 3 + count + continuationLength != paramLength) return false;
  answer.fragment.assign(p + 2, p + 2 + count);
  answer.continuation.assign(p + 3 + count, p + 3 + count + continuationLength);
  return true;
}

int SearchAttributes(const SdpExchange& exchange, const BthGuid& serviceClass, Bytes& attributeLists) {
  attributeLists.clear();
  Bytes continuation;
  for (int i = 0; i < kMaxFragments; ++i) {
    const auto transaction = static_cast<std::uint16_t>(i + 1);
    Bytes response;
    const int error = exchange(EncodeSearchAttributeRequest(transaction, serviceClass, 0xFFF0, continuation), response);
    if (error != 0) return error;
    SdpAnswer answer;
    if (!DecodeSearchAttributeResponse(response.data(), response.size(), transaction, answer)) {
      return BTH_WSAECONNABORTED;
    }
    if (answer.errorCode != 0) return BTH_WSASERVICE_NOT_FOUND;
    attributeLists.insert(attributeLists.end(), answer.fragment.begin(), answer.fragment.end());
    if (answer.continuation.empty()) return 0;
    continuation = answer.continuation;
  }
  return BTH_WSAECONNABORTED;
}

bool SplitRecords(const Bytes& lists, std::vector<Bytes>& records) {
  records.clear();
  std::size_t header = 0;
  std::size_t length = 0;
  if (!SequenceAt(lists, 0, header, length) || header + length != lists.size()) return false;
  std::size_t p = header;
  while (p < lists.size()) {
    std::size_t h = 0;
    std::size_t n = 0;
    if (!SequenceAt(lists, p, h, n)) return false;
    records.emplace_back(lists.begin() + static_cast<std::ptrdiff_t>(p),
                         lists.begin() + static_cast<std::ptrdiff_t>(p + h + n));
    p += h + n;
  }
  return true;
}

}  // namespace bthstacks::bluez
