#pragma once
// The module's own service discovery client: it asks a device for every record that mentions a
// class (one ServiceSearchAttribute request per fragment, following the continuation state until
// the answer is whole) and splits the answer into the raw records. Encoding, decoding and
// reassembly are pure; the L2CAP connection is the thin shell in SdpConnection.

#include <cstdint>
#include <functional>
#include <vector>

#include "bthstacks/BthStackAbi.h"

namespace bthstacks::bluez {

using Bytes = std::vector<std::uint8_t>;

// A ServiceSearchAttributeRequest PDU for one class, asking for all attributes.
Bytes EncodeSearchAttributeRequest(std::uint16_t transaction, const BthGuid& serviceClass,
                                   std::uint16_t maximumBytes, const Bytes& continuation);

struct SdpAnswer {
  std::uint16_t errorCode = 0;  // from an error response; 0 otherwise
  Bytes fragment;               // this part of the attribute lists
  Bytes continuation;           // empty when the answer is whole
};

// Decodes one response PDU; false when it is malformed, of another transaction, or of another kind.
bool DecodeSearchAttributeResponse(const std::uint8_t* pdu, std::size_t size, std::uint16_t transaction,
                                   SdpAnswer& answer);

// Sends a request and receives one response PDU; 0 or an error code of the socket layer.
using SdpExchange = std::function<int(const Bytes& request, Bytes& response)>;

// Runs the whole search over exchange: the attribute lists, reassembled. 0 or an error code.
int SearchAttributes(const SdpExchange& exchange, const BthGuid& serviceClass, Bytes& attributeLists);

// Splits the attribute lists (a sequence of record sequences) into the raw records, each with its
// own sequence header. False when the bytes are not such a sequence.
bool SplitRecords(const Bytes& attributeLists, std::vector<Bytes>& records);

// The whole search against a device over L2CAP. 0 or an error code.
int QueryServiceRecords(std::uint64_t address, const BthGuid& serviceClass, std::vector<Bytes>& records);

}  // namespace bthstacks::bluez
