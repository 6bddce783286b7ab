// libFuzzer target for the service record parser. Built by hand, not by the test build:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I. \
//     $(pkg-config --cflags Qt6Core) tests/fuzz/BthSDPFuzz.cpp bluetooth/BthSDP.cpp \
//     bluetooth/BthFormats.cpp bluetooth/BthError.cpp $(pkg-config --libs Qt6Core) \
//     -o /tmp/bthsdp-fuzz
//   mkdir -p /tmp/bthsdp-corpus && /tmp/bthsdp-fuzz -max_total_time=300 /tmp/bthsdp-corpus
//
// Besides the sanitizers it checks what the parser promises: every element holds no more bytes
// than the input, and the readers stay inside the element.
#include <cstdint>
#include <cstdlib>

#include "bluetooth/BthSDP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TBthSDPParser parser(data, size);
  const TBthSDPServiceRecords& records = parser.Records();
  for (int r = 0; r < records.Count(); ++r) {
    const TBthSDPAttributes& attributes = records.Item(r).Attributes();
    for (int a = 0; a < attributes.Count(); ++a) {
      const TBthSDPAttributeElements& elements = attributes.Item(a).Elements();
      for (int e = 0; e < elements.Count(); ++e) {
        const TBthSDPElement& element = elements.Item(e);
        if (element.Size() != element.Data().size() || element.Size() > size) std::abort();
        volatile std::uint32_t sink = element.AsByte() + element.AsWord() + element.AsLongWord();
        (void)sink;
        (void)element.AsClass();
      }
      (void)records.Item(r).AttributeByID(attributes.Item(a).ID());
    }
  }
  return 0;
}
