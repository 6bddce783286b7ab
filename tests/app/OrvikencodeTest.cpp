// The typed field codec: encoders as a table of type code, value and expected bytes; decoders
// reading the same forms back; field positions.

#include <gtest/gtest.h>

#include <QDateTime>
#include <vector>

#include "app/Orvikencode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct EncodeCase {
  const char* name;
  int code;
  QVariant value;
  int decimals;
  Bytes expected;  // its size is the width
  bool result;
};

}  // namespace

TEST(Orvikencode, EncodersByTypeCode) {
  const EncodeCase cases[] = {
      {"BCD 1234 in 4", 0, "1234", 0, {0x00, 0x00, 0x12, 0x34}, true},
      {"BCD leading zeros become F", 0, "0012", 0, {0xFF, 0x12}, true},
      {"BCD odd digit count", 0, "123", 0, {0x01, 0x23}, true},
      {"BCD zero", 0, "0", 0, {0x0F}, true},
      {"BCD trimmed", 0, " 42 ", 0, {0x00, 0x42}, true},
      {"BCD of an integer value", 0, 5678, 0, {0x56, 0x78}, true},
      {"BCD keeps the last digits", 0, "123456", 0, {0x34, 0x56}, true},
      {"BCD stops at a bad digit", 0, "1G34", 0, {0x00, 0x34}, true},
      {"BCD code 8 as code 0", 8, "0012", 0, {0xFF, 0x12}, true},
      {"raw BCD reports a bad digit", 1, "1G34", 0, {0x00, 0x34}, false},
      {"raw BCD is not trimmed", 1, " 12", 0, {0x00, 0x12}, false},
      {"raw BCD good", 1, "0987", 0, {0xF9, 0x87}, true},
      {"integer 2097152", 2, 2097152, 0, {0x00, 0x20, 0x00, 0x00}, true},
      {"integer -1 ones' complement", 2, -1, 0, {0xFF, 0xFE}, true},
      {"integer -2.5 rounds to -2", 2, -2.5, 0, {0xFD}, true},
      {"integer halves to even, down", 2, 2.5, 0, {0x02}, true},
      {"integer halves to even, up", 2, 3.5, 0, {0x04}, true},
      {"integer scaled by decimals", 2, "15.25", 1, {0x00, 0x98}, true},
      {"integer 8 bytes", 2, QVariant::fromValue<qlonglong>(0x0102030405060708LL), 0,
       {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, true},
      {"integer too wide for the field", 2, 0x12345, 0, {0x00, 0x00}, false},
      {"integer from a non-number", 2, "abc", 0, {0x00, 0x00}, false},
      {"string shorter than the field", 3, "AB", 0, {0x41, 0x42, 0x00, 0x00}, true},
      {"string cut to the field", 3, "ABCDEF", 0, {0x41, 0x42, 0x43, 0x44}, true},
      {"string ends at NUL", 3, QByteArray("A\0B", 3), 0, {0x41, 0x00, 0x00}, true},
      {"date-time, year below 10", 4, QDateTime(QDate(2005, 3, 1), QTime(8, 0, 0)), 0,
       {0xF5, 0x03, 0x01, 0x08, 0x00, 0x00}, true},
      {"date-time, 24-hour", 4, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)), 0,
       {0x23, 0x12, 0x31, 0x23, 0x59, 0x58}, true},
      {"date", 5, QDate(2024, 2, 29), 0, {0x20, 0x24, 0x02, 0x29}, true},
      {"date of nothing", 5, QVariant(), 0, {0x00, 0x00, 0x00, 0x00}, false},
      {"none", 6, "1234", 0, {0x00, 0x00, 0x00}, false},
      {"unknown code", 9, "1234", 0, {0x00, 0x00}, false},
      {"double 1.5", 7, 1.5, 0, {0x3F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
      {"double scaled", 7, "2.5", 1, {0x40, 0x39, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, true},
      {"double needs 8 bytes", 7, 1.5, 0, {0x00, 0x00, 0x00, 0x00}, false},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOrvikencode codec;
    const int width = static_cast<int>(c.expected.size());
    Bytes out(static_cast<std::size_t>(width) + 2, 0xAA);
    int position = 1;
    EXPECT_EQ(codec.EncodeField(c.code, c.value, c.decimals, width, position, out.data()), c.result);
    EXPECT_EQ(position, 1 + width);
    EXPECT_EQ(Bytes(out.begin() + 1, out.end() - 1), c.expected);
    EXPECT_EQ(out.front(), 0xAA);
    EXPECT_EQ(out.back(), 0xAA);
  }
}

TEST(Orvikencode, Positions) {
  TOrvikencode codec;
  Bytes buffer(9, 0xAA);
  int position = 5;
  EXPECT_TRUE(codec.EncodeField(2, 7, 0, 4, position, buffer.data()));
  EXPECT_EQ(position, 9);
  EXPECT_EQ(buffer, (Bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0x00, 0x07}));

  // Fields at advancing positions.
  Bytes command(7, 0xEE);
  position = 0;
  EXPECT_TRUE(codec.EncodeField(0, "12", 0, 1, position, command.data()));
  EXPECT_TRUE(codec.EncodeField(2, 258, 0, 2, position, command.data()));
  EXPECT_TRUE(codec.EncodeValue(3, "OK", 0, 3, position, command.data()));
  EXPECT_EQ(position, 6);
  EXPECT_EQ(command, (Bytes{0x12, 0x01, 0x02, 'O', 'K', 0x00, 0xEE}));

  // Code 6 writes zeros through EncodeField and nothing through EncodeValue; both move on.
  Bytes none(4, 0xAA);
  position = 0;
  EXPECT_FALSE(codec.EncodeField(6, 1, 0, 2, position, none.data()));
  EXPECT_FALSE(codec.EncodeValue(6, 1, 0, 2, position, none.data()));
  EXPECT_EQ(position, 4);
  EXPECT_EQ(none, (Bytes{0x00, 0x00, 0xAA, 0xAA}));

  codec.AdvancePos = false;
  position = 2;
  codec.EncodeField(2, 1, 0, 2, position, buffer.data());
  EXPECT_EQ(position, 2);
}

TEST(Orvikencode, Decoders) {
  TOrvikencode codec;
  const Bytes hex = {0x0A, 0xBC, 0x00, 0x00, 0x12, 0x34, 0xFF, 0x12};
  EXPECT_EQ(codec.DecodeHex(hex.data(), 0, 2), "0ABC");
  EXPECT_EQ(codec.DecodeBcd(hex.data(), 2, 4), "1234");
  EXPECT_EQ(codec.DecodeBcdText(hex.data(), 6, 2), "0012");

  const std::pair<const char*, const char*> trims[] = {
      {"00001234", "1234"}, {"0000", "0"}, {"FF12", "0012"}, {"0F", "0"}, {"", ""}, {"1200", "1200"}};
  for (const auto& [in, out] : trims) EXPECT_EQ(TOrvikencode::TrimBcdText(in), out) << in;

  struct IntCase {
    Bytes bytes;
    int decimals;
    bool isUnsigned;
    bool onesComplement;
    double value;
  };
  const IntCase ints[] = {
      {{0x00, 0x20, 0x00, 0x00}, 0, false, true, 2097152},
      {{0xFF, 0xFE}, 0, false, true, -1},
      {{0xFF, 0xFE}, 0, true, true, 65534},
      {{0x80, 0x01}, 0, false, false, -32769},
      {{0x04, 0xD2}, 2, false, true, 12.34},
      {{0xFD}, 0, false, true, -2},
  };
  for (const IntCase& c : ints) {
    TOrvikencode d;
    d.Unsigned = c.isUnsigned;
    d.OnesComplement = c.onesComplement;
    EXPECT_DOUBLE_EQ(d.DecodeInteger(c.bytes.data(), 0, static_cast<int>(c.bytes.size()), c.decimals), c.value);
  }

  const Bytes text = {'A', 0x01, 'B', 0x00, 'C'};
  EXPECT_EQ(codec.DecodeString(text.data(), 0, 5), "A B");
  const Bytes dbl = {0x40, 0x39, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_DOUBLE_EQ(codec.DecodeDouble(dbl.data(), 0, 0), 25.0);
  EXPECT_DOUBLE_EQ(codec.DecodeDouble(dbl.data(), 0, 1), 2.5);

  struct DateTimeCase {
    Bytes bytes;
    QDateTime value;
  };
  const DateTimeCase dateTimes[] = {
      {{0xF5, 0x03, 0x01, 0x08, 0x00, 0x00}, QDateTime(QDate(2005, 3, 1), QTime(8, 0, 0))},
      {{0x99, 0x12, 0x31, 0x23, 0x59, 0x59}, QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))},
      {{0x23, 0x00, 0x10, 0x00, 0x00, 0x00}, {}},  // month 0
      {{0x23, 0x01, 0x00, 0x00, 0x00, 0x00}, {}},  // day 0
      {{0x23, 0x13, 0x01, 0x00, 0x00, 0x00}, {}},  // month 13
      {{0x23, 0x02, 0x30, 0x00, 0x00, 0x00}, {}},  // 30 February
      {{0x23, 0x01, 0x01, 0x24, 0x00, 0x00}, {}},  // hour 24
      {{0x2A, 0x01, 0x01, 0x00, 0x00, 0x00}, {}},  // not a digit
  };
  for (const DateTimeCase& c : dateTimes)
    EXPECT_EQ(codec.DecodeBcdDateTime(c.bytes.data(), 0), c.value) << c.value.toString().toStdString();

  const Bytes date = {0x20, 0x24, 0x02, 0x29, 0x20, 0x23, 0x02, 0x29};
  EXPECT_EQ(codec.DecodeBcdDate(date.data(), 0), QDate(2024, 2, 29));
  EXPECT_EQ(codec.DecodeBcdDate(date.data(), 4), QDate());

  const Bytes time = {0x08, 0x30, 0x15, 0x25, 0x00};
  EXPECT_EQ(codec.DecodeBcdTime(time.data(), 0, 2), QTime(8, 30));
  EXPECT_EQ(codec.DecodeBcdTime(time.data(), 0, 3), QTime(8, 30, 15));
  EXPECT_EQ(codec.DecodeBcdTime(time.data(), 3, 2), QTime());
  EXPECT_EQ(codec.DecodeBcdTime(time.data(), 0, 1), QTime());
}

TEST(Orvikencode, EncodedFieldsDecodeBack) {
  TOrvikencode codec;
  Bytes field(8, 0);
  int position = 0;
  const QDateTime when(QDate(2009, 7, 4), QTime(16, 5, 9));
  codec.EncodeField(4, when, 0, 6, position, field.data());
  EXPECT_EQ(codec.DecodeBcdDateTime(field.data(), 0), when);

  for (const qlonglong v : {0LL, 1LL, -1LL, 32767LL, -32767LL, 123456789LL, -123456789LL}) {
    position = 0;
    ASSERT_TRUE(codec.EncodeField(2, v, 0, 4, position, field.data())) << v;
    EXPECT_DOUBLE_EQ(codec.DecodeInteger(field.data(), 0, 4, 0), static_cast<double>(v)) << v;
  }
  position = 0;
  codec.EncodeField(2, -12.34, 2, 4, position, field.data());
  EXPECT_DOUBLE_EQ(codec.DecodeInteger(field.data(), 0, 4, 2), -12.34);

  position = 0;
  codec.EncodeField(7, -0.125, 3, 8, position, field.data());
  EXPECT_DOUBLE_EQ(codec.DecodeDouble(field.data(), 0, 3), -0.125);

  position = 0;
  codec.EncodeField(0, "00090", 0, 4, position, field.data());
  EXPECT_EQ(codec.DecodeBcd(field.data(), 0, 4), "00090");
}
