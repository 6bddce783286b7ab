// The BlueZ module's service discovery client on recorded bytes: request encoding, responses,
// reassembly over continuation states, and the split into records.
#include <gtest/gtest.h>

#include "bluetooth/BthAPI.h"
#include "bluetooth/BthSDP.h"
#include "bthstacks/bluez/SdpClient.h"

namespace {

using bthstacks::bluez::Bytes;
namespace bz = bthstacks::bluez;

// One Serial Port record (handle 0x10005, RFCOMM channel 1, name "SPP") as a printer answers it.
const Bytes kRecord = {0x35, 0x29, 0x09, 0x00, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x05, 0x09, 0x00, 0x01, 0x35,
                       0x03, 0x19, 0x11, 0x01, 0x09, 0x00, 0x04, 0x35, 0x0C, 0x35, 0x03, 0x19, 0x01, 0x00,
                       0x35, 0x05, 0x19, 0x00, 0x03, 0x08, 0x01, 0x09, 0x01, 0x00, 0x25, 0x03, 'S', 'P', 'P'};

Bytes Response(std::uint16_t transaction, const Bytes& fragment, const Bytes& continuation) {
  const std::size_t params = 2 + fragment.size() + 1 + continuation.size();
  Bytes pdu = {0x07, static_cast<std::uint8_t>(transaction >> 8), static_cast<std::uint8_t>(transaction),
               static_cast<std::uint8_t>(params >> 8), static_cast<std::uint8_t>(params),
               static_cast<std::uint8_t>(fragment.size() >> 8), static_cast<std::uint8_t>(fragment.size())};
  pdu.insert(pdu.end(), fragment.begin(), fragment.end());
  pdu.push_back(static_cast<std::uint8_t>(continuation.size()));
  pdu.insert(pdu.end(), continuation.begin(), continuation.end());
  return pdu;
}

TEST(BluezSdp, RequestEncoding) {
  EXPECT_EQ(bz::EncodeSearchAttributeRequest(1, TBthAPI::ShortToClass(0x0100), 0xFFF0, {}),
            (Bytes{0x06, 0x00, 0x01, 0x00, 0x0F, 0x35, 0x03, 0x19, 0x01, 0x00, 0xFF, 0xF0, 0x35, 0x05, 0x0A,
                   0x00, 0x00, 0xFF, 0xFF, 0x00}));
  EXPECT_EQ(bz::EncodeSearchAttributeRequest(0x1234, TBthAPI::ShortToClass(0x1101), 0x0100, {0xAA, 0xBB}),
            (Bytes{0x06, 0x12, 0x34, 0x00, 0x11, 0x35, 0x03, 0x19, 0x11, 0x01, 0x01, 0x00, 0x35, 0x05, 0x0A,
                   0x00, 0x00, 0xFF, 0xFF, 0x02, 0xAA, 0xBB}));
  // A class off the base UUID goes as 128 bits, in the order it is written.
  const TGUID nokia = TBthAPI::ServiceClassByName("Nokia OBEX PC Suite");
  const Bytes wide = bz::EncodeSearchAttributeRequest(2, nokia, 0xFFF0, {});
  ASSERT_EQ(wide.size(), 34u);
  EXPECT_EQ(Bytes(wide.begin() + 5, wide.begin() + 8), (Bytes{0x35, 0x11, 0x1C}));
  const auto bytes = TBthAPI::ClassToBytes(nokia);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), wide.begin() + 8));
  // A 32-bit value on the base UUID.
  TGUID wide32 = TBthAPI::ShortToClass(0);
  wide32.data1 = 0x12345678;
  const Bytes request32 = bz::EncodeSearchAttributeRequest(3, wide32, 0xFFF0, {});
  EXPECT_EQ(Bytes(request32.begin() + 5, request32.begin() + 12), (Bytes{0x35, 0x05, 0x1A, 0x12, 0x34, 0x56, 0x78}));
}

TEST(BluezSdp, ResponseDecoding) {
  bz::SdpAnswer answer;
  const Bytes whole = Response(7, {0x35, 0x00}, {});
  ASSERT_TRUE(bz::DecodeSearchAttributeResponse(whole.data(), whole.size(), 7, answer));
  EXPECT_EQ(answer.fragment, (Bytes{0x35, 0x00}));
  EXPECT_TRUE(answer.continuation.empty());

  const Bytes error = {0x01, 0x00, 0x07, 0x00, 0x02, 0x00, 0x03};
  ASSERT_TRUE(bz::DecodeSearchAttributeResponse(error.data(), error.size(), 7, answer));
  EXPECT_EQ(answer.errorCode, 3);

  struct Bad {
    const char* why;
    Bytes pdu;
  };
  const Bad bad[] = {
      {"other transaction", Response(8, {0x35, 0x00}, {})},
      {"too short", {0x07, 0x00, 0x07}},
      {"parameter length beyond the PDU", {0x07, 0x00, 0x07, 0x00, 0x09, 0x00, 0x02, 0x35, 0x00, 0x00}},
      {"byte count beyond the parameters", {0x07, 0x00, 0x07, 0x00, 0x05, 0x00, 0x09, 0x35, 0x00, 0x00}},
      {"continuation state of 17 bytes", Response(7, {}, Bytes(17, 0x01))},
      {"other PDU", {0x05, 0x00, 0x07, 0x00, 0x00}},
      {"error response without code", {0x01, 0x00, 0x07, 0x00, 0x00}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.why);
    EXPECT_FALSE(bz::DecodeSearchAttributeResponse(b.pdu.data(), b.pdu.size(), 7, answer));
  }
}

TEST(BluezSdp, ReassemblyFollowsTheContinuationState) {
  // The attribute lists of two records, answered in three fragments.
  Bytes lists = {0x35, static_cast<std::uint8_t>(2 * kRecord.size())};
  lists.insert(lists.end(), kRecord.begin(), kRecord.end());
  lists.insert(lists.end(), kRecord.begin(), kRecord.end());
  const std::vector<Bytes> fragments = {Bytes(lists.begin(), lists.begin() + 30),
                                        Bytes(lists.begin() + 30, lists.begin() + 70),
                                        Bytes(lists.begin() + 70, lists.end())};
  const std::vector<Bytes> continuations = {{0x02, 0x00, 0x1E}, {0x02, 0x00, 0x46}, {}};
  std::vector<Bytes> requests;
  const bz::SdpExchange exchange = [&](const Bytes& request, Bytes& response) {
    const std::size_t i = requests.size();
    requests.push_back(request);
    if (i >= fragments.size()) return BTH_WSAECONNRESET;
    response = Response(static_cast<std::uint16_t>(i + 1), fragments[i], continuations[i]);
    return 0;
  };
  Bytes whole;
  ASSERT_EQ(bz::SearchAttributes(exchange, TBthAPI::ShortToClass(0x0100), whole), 0);
  EXPECT_EQ(whole, lists);
  ASSERT_EQ(requests.size(), 3u);
  // Each request after the first carries the state the device gave, under a new transaction.
  EXPECT_EQ(requests[0], bz::EncodeSearchAttributeRequest(1, TBthAPI::ShortToClass(0x0100), 0xFFF0, {}));
  EXPECT_EQ(requests[1], bz::EncodeSearchAttributeRequest(2, TBthAPI::ShortToClass(0x0100), 0xFFF0, continuations[0]));
  EXPECT_EQ(requests[2], bz::EncodeSearchAttributeRequest(3, TBthAPI::ShortToClass(0x0100), 0xFFF0, continuations[1]));

  std::vector<Bytes> records;
  ASSERT_TRUE(bz::SplitRecords(whole, records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], kRecord);
  const TBthSDPParser parser(records[1]);
  ASSERT_EQ(parser.Records().Count(), 1);
  EXPECT_EQ(parser.Records().Item(0).Handle(), 0x00010005u);
  EXPECT_EQ(parser.Records().Item(0).AttributeByID(4)->Elements().Item(2).AsByte(), 1);
}

TEST(BluezSdp, SearchFailures) {
  const TGUID any = TBthAPI::ShortToClass(0x0100);
  Bytes lists;
  // The device answers with an error.
  EXPECT_EQ(bz::SearchAttributes([](const Bytes&, Bytes& r) { r = {0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02}; return 0; },
                                 any, lists),
            BTH_WSASERVICE_NOT_FOUND);
  // A malformed answer.
  EXPECT_EQ(bz::SearchAttributes([](const Bytes&, Bytes& r) { r = {0x07, 0x00, 0x01}; return 0; }, any, lists),
            BTH_WSAECONNABORTED);
  // The link fails.
  EXPECT_EQ(bz::SearchAttributes([](const Bytes&, Bytes&) { return BTH_WSAETIMEDOUT; }, any, lists), BTH_WSAETIMEDOUT);
  // A device that never ends its answer is given up on.
  int asked = 0;
  EXPECT_EQ(bz::SearchAttributes(
                [&](const Bytes&, Bytes& r) {
                  ++asked;
                  r = Response(static_cast<std::uint16_t>(asked), {0x00}, {0x01, 0x01});
                  return 0;
                },
                any, lists),
            BTH_WSAECONNABORTED);
  EXPECT_EQ(asked, 256);
}

TEST(BluezSdp, SplitRecordsRefusesWhatIsNotASequenceOfRecords) {
  std::vector<Bytes> records;
  EXPECT_TRUE(bz::SplitRecords({0x35, 0x00}, records));
  EXPECT_TRUE(records.empty());
  Bytes wide = {0x36, 0x00, static_cast<std::uint8_t>(kRecord.size())};
  wide.insert(wide.end(), kRecord.begin(), kRecord.end());
  EXPECT_TRUE(bz::SplitRecords(wide, records));
  EXPECT_EQ(records.size(), 1u);
  for (const Bytes& bad : {Bytes{}, Bytes{0x35}, Bytes{0x35, 0x03, 0x35, 0x05, 0x09}, Bytes{0x35, 0x02, 0x09, 0x00},
                           Bytes{0x09, 0x00, 0x00}, Bytes{0x35, 0x01, 0x35}, Bytes{0x37, 0xFF, 0xFF, 0xFF, 0xFF}}) {
    EXPECT_FALSE(bz::SplitRecords(bad, records));
  }
}

TEST(BluezSdp, NoBluetoothSocketsHereIsAnError) {
  std::vector<Bytes> records;
  // This machine's kernel has no Bluetooth sockets; the query must fail cleanly.
  const int error = bz::QueryServiceRecords(0x0011223344AA, TBthAPI::ShortToClass(0x0100), records);
  EXPECT_NE(error, 0);
  EXPECT_TRUE(records.empty());
}

}  // namespace
