// The service record parser on small fixtures, on a whole record and on every cut of it.
#include <gtest/gtest.h>

#include "bluetooth/BthSDP.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Bytes kHandle = {0x09, 0x00, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x05};
const Bytes kClassList = {0x09, 0x00, 0x01, 0x35, 0x03, 0x19, 0x11, 0x01};
const Bytes kProtocols = {0x09, 0x00, 0x04, 0x35, 0x0C, 0x35, 0x03, 0x19, 0x01, 0x00,
                          0x35, 0x05, 0x19, 0x00, 0x03, 0x08, 0x02};
// A Serial Port record as a device answers it: handle, class list with the class as a 128-bit
// UUID, protocols (L2CAP, RFCOMM channel 2), language base (en, UTF-8, 0x100), and the name.
const Bytes kSerialRecord = {
    0x35, 0x4D,
    0x09, 0x00, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x07,
    0x09, 0x00, 0x01, 0x35, 0x11, 0x1C, 0x00, 0x00, 0x11, 0x01, 0x00, 0x00, 0x10, 0x00,
    0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB,
    0x09, 0x00, 0x04, 0x35, 0x0C, 0x35, 0x03, 0x19, 0x01, 0x00, 0x35, 0x05, 0x19, 0x00, 0x03,
    0x08, 0x02,
    0x09, 0x00, 0x06, 0x35, 0x09, 0x09, 0x65, 0x6E, 0x09, 0x00, 0x6A, 0x09, 0x01, 0x00,
    0x09, 0x01, 0x00, 0x25, 0x0B, 'S', 'e', 'r', 'i', 'a', 'l', ' ', 'P', 'o', 'r', 't',
};

Bytes Data(const TBthSDPServiceRecord& record, std::uint16_t id, int element) {
  const TBthSDPAttribute* attribute = record.AttributeByID(id);
  if (attribute == nullptr || element >= attribute->Elements().Count()) return {0xEE};
  return attribute->Elements().Item(element).Data();
}

TEST(BthSDPParser, SmallFixtures) {
  EXPECT_EQ(TBthSDPParser(Bytes{}).Records().Count(), 0);

  TBthSDPParser handleOnly(kHandle);
  ASSERT_EQ(handleOnly.Records().Count(), 1);
  EXPECT_EQ(handleOnly.Records().Item(0).Handle(), 0x00010005u);
  EXPECT_EQ(handleOnly.Records().Item(0).Attributes().Count(), 0);

  TBthSDPParser withClass(Concat({kHandle, kClassList}));
  ASSERT_EQ(withClass.Records().Count(), 1);
  const TBthSDPServiceRecord& record = withClass.Records().Item(0);
  ASSERT_EQ(record.Attributes().Count(), 1);
  const TBthSDPAttribute* classes = record.AttributeByID(1);
  ASSERT_NE(classes, nullptr);
  ASSERT_EQ(classes->Elements().Count(), 1);
  const TBthSDPElement& uuid = classes->Elements().Item(0);
  EXPECT_EQ(uuid.Type(), 3);
  EXPECT_EQ(uuid.Size(), 2u);
  EXPECT_EQ(uuid.Data(), (Bytes{0x11, 0x01}));
  EXPECT_EQ(uuid.AsWord(), 0x1101);
  EXPECT_EQ(record.AttributeByID(4), nullptr);

  TBthSDPParser protocols(Concat({kHandle, kProtocols}));
  const TBthSDPAttribute* p = protocols.Records().Item(0).AttributeByID(4);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Elements().Count(), 3);
  EXPECT_EQ(p->Elements().Item(0).Type(), 3);
  EXPECT_EQ(p->Elements().Item(0).AsWord(), 0x0100);
  EXPECT_EQ(p->Elements().Item(1).AsWord(), 0x0003);
  EXPECT_EQ(p->Elements().Item(2).Type(), 1);
  EXPECT_EQ(p->Elements().Item(2).Size(), 1u);
  EXPECT_EQ(p->Elements().Item(2).AsByte(), 2);
}

TEST(BthSDPParser, AttributesBeforeTheFirstRecordAreIgnored) {
  TBthSDPParser parser(Concat({kClassList, kHandle, kProtocols, kHandle, kClassList}));
  ASSERT_EQ(parser.Records().Count(), 2);
  EXPECT_EQ(parser.Records().Item(0).Attributes().Count(), 1);
  EXPECT_NE(parser.Records().Item(0).AttributeByID(4), nullptr);
  EXPECT_NE(parser.Records().Item(1).AttributeByID(1), nullptr);
}

TEST(BthSDPParser, WholeRecordWithTextAnd128BitClass) {
  // Two records in the outer sequence of a search answer.
  Bytes answer = {0x35, 0x9E};
  answer.insert(answer.end(), kSerialRecord.begin(), kSerialRecord.end());
  answer.insert(answer.end(), kSerialRecord.begin(), kSerialRecord.end());
  TBthSDPParser parser(answer);
  ASSERT_EQ(parser.Records().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TBthSDPServiceRecord& record = parser.Records().Item(i);
    EXPECT_EQ(record.Handle(), 0x00010007u);
    EXPECT_EQ(record.Attributes().Count(), 4);
    const TBthSDPElement& serviceClass = record.AttributeByID(1)->Elements().Item(0);
    EXPECT_EQ(serviceClass.Type(), 3);
    EXPECT_EQ(serviceClass.Size(), 16u);
    EXPECT_TRUE(TBthAPI::SameClass(serviceClass.AsClass(), TBthAPI::ShortToClass(0x1101)));
    EXPECT_EQ(Data(record, 4, 2), Bytes{0x02});
    const TBthSDPAttribute* language = record.AttributeByID(6);
    ASSERT_EQ(language->Elements().Count(), 3);
    EXPECT_EQ(language->Elements().Item(1).AsWord(), 106);
    const TBthSDPElement& name = record.AttributeByID(0x100)->Elements().Item(0);
    EXPECT_EQ(name.Type(), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(name.Data().data()), static_cast<int>(name.Size())),
              "Serial Port");
  }
}

TEST(BthSDPParser, ClassElementForms) {
  const TBthSDPElement short16(3, {0x11, 0x03});
  EXPECT_TRUE(TBthAPI::SameClass(short16.AsClass(), TBthAPI::ShortToClass(0x1103)));
  const TBthSDPElement short32(3, {0x00, 0x00, 0x11, 0x01});
  EXPECT_TRUE(TBthAPI::SameClass(short32.AsClass(), TBthAPI::ShortToClass(0x1101)));
  const auto nokiaBytes = TBthAPI::ClassToBytes(TBthAPI::ServiceClassByName("Nokia OBEX PC Suite"));
  const TBthSDPElement full(3, Bytes(nokiaBytes.begin(), nokiaBytes.end()));
  EXPECT_EQ(TBthAPI::ServiceNameByClass(full.AsClass()), "Nokia OBEX PC Suite");
  EXPECT_TRUE(TBthAPI::IsNullClass(TBthSDPElement(3, {0x11}).AsClass()));
  // Readers never read past the data.
  const TBthSDPElement one(1, {0x7F});
  EXPECT_EQ(one.AsWord(), 0x7F00);
  EXPECT_EQ(one.AsLongWord(), 0x7F000000u);
  EXPECT_EQ(TBthSDPElement(1, {}).AsByte(), 0);
}

TEST(BthSDPParser, LongFormsAndOtherDescriptors) {
  // A 16-bit-length sequence is stepped into; an alternative (0x3D) and a 32-bit-length sequence
  // (0x37) stay one element each; a URL with a 16-bit length; a nil element has no value.
  const Bytes bytes = Concat({kHandle,
                              {0x09, 0x00, 0x05, 0x36, 0x00, 0x06, 0x19, 0x10, 0x02, 0x08, 0x2A, 0x00},
                              {0x09, 0x00, 0x07, 0x3D, 0x03, 0x19, 0x11, 0x01},
                              {0x09, 0x00, 0x08, 0x37, 0x00, 0x00, 0x00, 0x02, 0x08, 0x05},
                              {0x09, 0x00, 0x0A, 0x46, 0x00, 0x03, 'a', '/', 'b'},
                              {0x09, 0x00, 0x0B, 0x28, 0x01}});
  TBthSDPParser parser(bytes);
  ASSERT_EQ(parser.Records().Count(), 1);
  const TBthSDPServiceRecord& record = parser.Records().Item(0);
  ASSERT_EQ(record.Attributes().Count(), 5);
  const TBthSDPAttribute* browse = record.AttributeByID(5);
  ASSERT_EQ(browse->Elements().Count(), 3);
  EXPECT_EQ(browse->Elements().Item(0).AsWord(), 0x1002);
  EXPECT_EQ(browse->Elements().Item(1).AsByte(), 0x2A);
  EXPECT_EQ(browse->Elements().Item(2).Type(), 0);
  EXPECT_EQ(browse->Elements().Item(2).Size(), 0u);
  const TBthSDPAttribute* alternative = record.AttributeByID(7);
  ASSERT_EQ(alternative->Elements().Count(), 1);
  EXPECT_EQ(alternative->Elements().Item(0).Type(), 7);
  EXPECT_EQ(alternative->Elements().Item(0).Data(), (Bytes{0x19, 0x11, 0x01}));
  EXPECT_EQ(Data(record, 8, 0), (Bytes{0x08, 0x05}));
  EXPECT_EQ(record.AttributeByID(10)->Elements().Item(0).Type(), 8);
  EXPECT_EQ(Data(record, 10, 0), (Bytes{'a', '/', 'b'}));
  EXPECT_EQ(Data(record, 11, 0), Bytes{0x01});
}

TEST(BthSDPParser, ElementLongerThanItsAttributeIsCutAndTheNextAttributeFound) {
  // Attribute 0x100 says its text is 0x30 bytes long inside a 6-byte value; attribute 4 follows.
  const Bytes bytes = Concat({kHandle, {0x09, 0x01, 0x00, 0x35, 0x04, 0x25, 0x30, 'A', 'B'}, kProtocols});
  TBthSDPParser parser(bytes);
  ASSERT_EQ(parser.Records().Count(), 1);
  const TBthSDPServiceRecord& record = parser.Records().Item(0);
  EXPECT_EQ(Data(record, 0x100, 0), (Bytes{'A', 'B'}));
  EXPECT_EQ(record.AttributeByID(0x100)->Elements().Item(0).Size(), 2u);
  ASSERT_NE(record.AttributeByID(4), nullptr);
  EXPECT_EQ(Data(record, 4, 2), Bytes{0x02});
}

TEST(BthSDPParser, HugeLengthsNeverWrap) {
  const Bytes lengths[] = {
      {0x09, 0x01, 0x00, 0x27, 0xFF, 0xFF, 0xFF, 0xFF, 'x'},        // 32-bit text length
      {0x09, 0x01, 0x00, 0x37, 0xFF, 0xFF, 0xFF, 0xFC, 0x25, 0xFF},  // sequence that would wrap
      {0x09, 0x01, 0x00, 0x35, 0x02, 0x27, 0xFF, 0xFF, 0xFF, 0xFE},
      {0x09, 0x01, 0x00, 0x36, 0xFF, 0xFF, 0x36},
  };
  for (const Bytes& tail : lengths) {
    TBthSDPParser parser(Concat({kHandle, tail}));
    ASSERT_EQ(parser.Records().Count(), 1);
    const TBthSDPAttribute* attribute = parser.Records().Item(0).AttributeByID(0x100);
    ASSERT_NE(attribute, nullptr);
    for (int i = 0; i < attribute->Elements().Count(); ++i) {
      EXPECT_LE(attribute->Elements().Item(i).Size(), tail.size());
    }
  }
}

// Every cut of a two-record answer parses without reading past the end (the sanitizers watch)
// and gives a prefix of the whole parse: no record or attribute the whole does not have.
TEST(BthSDPParser, EveryTruncation) {
  Bytes answer = {0x35, 0x9E};
  answer.insert(answer.end(), kSerialRecord.begin(), kSerialRecord.end());
  answer.insert(answer.end(), kSerialRecord.begin(), kSerialRecord.end());
  const TBthSDPParser whole(answer);
  for (std::size_t size = 0; size <= answer.size(); ++size) {
    SCOPED_TRACE(size);
    // A copy of exactly size bytes on the heap, so that a read past it is caught.
    auto bytes = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
    std::copy(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(size), bytes.get());
    const TBthSDPParser cut(bytes.get(), size);
    ASSERT_LE(cut.Records().Count(), whole.Records().Count());
    for (int r = 0; r < cut.Records().Count(); ++r) {
      const TBthSDPAttributes& attributes = cut.Records().Item(r).Attributes();
      const TBthSDPAttributes& full = whole.Records().Item(r).Attributes();
      ASSERT_LE(attributes.Count(), full.Count());
      for (int a = 0; a < attributes.Count(); ++a) {
        EXPECT_EQ(attributes.Item(a).ID(), full.Item(a).ID());
        const TBthSDPAttributeElements& elements = attributes.Item(a).Elements();
        ASSERT_LE(elements.Count(), full.Item(a).Elements().Count());
        for (int e = 0; e < elements.Count(); ++e) {
          const Bytes& got = elements.Item(e).Data();
          const Bytes& want = full.Item(a).Elements().Item(e).Data();
          ASSERT_LE(got.size(), want.size());
          EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
        }
      }
    }
  }
}

}  // namespace
