#include "link/VornMBus.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<std::uint32_t> Parse(const QString& text, bool dotted) {
  try {
    return static_cast<std::uint32_t>(ParseDeviceNumber(text, dotted));
  } catch (const EInvalidDeviceNumber& e) {
    EXPECT_STREQ(e.what(), "Invalid S/N");
    return std::nullopt;
  }
}

TEST(ParseDeviceNumber, DottedForm) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;  // nothing: "Invalid S/N"
  };
  const Case cases[] = {
      {"192.168.1.7", 0xC0A80107u},
      {"127.0.0.1", 0x7F000001u},
      {"1.2.3.4", 0x01020304u},          // 7 characters: the shortest
      {"255.255.255.255", 0xFFFFFFFFu},  // 15 characters: the longest
      {"10.0.0.254", 0x0A0000FEu},
      {"1.2.3.4 ", 0x01020304u},         // blanks around a part are no digits but harmless
      {" 1.2.3.4", 0x01020304u},
      {"0.0.0.0", 0u},
      {"", 0u},
      {"   ", 0u},
      {" 0.0.0.0 ", 0u},
      {"1.2.3", std::nullopt},             // three parts: too short
      {"1234.1.1.1", std::nullopt},        // first part of four digits
      {"a.b.c.d", std::nullopt},           // letters
      {"256.1.1.1", std::nullopt},         // a part above 255 does not carry into the next byte
      {"1.2.3.256", std::nullopt},
      {"1.300.0.0", std::nullopt},
      {"+1.2.3.4", std::nullopt},          // signs are not digits
      {"1.-2.3.4", std::nullopt},
      {"1..2.3.4", std::nullopt},          // an empty part
      {"255.255.255.2555", std::nullopt},  // 16 characters
      {"1.2.3.4x", std::nullopt},
      {"0x1.2.3.4", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text, true), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseDeviceNumber, PlainForm) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  };
  const Case cases[] = {
      {"12345678", 12345678u},
      {"1234", 1234u},
      {"0", 0u},
      {"", 0u},
      {"0.0.0.0", 0u},
      {"-1234567", static_cast<std::uint32_t>(-1234567)},
      {"123456789", std::nullopt},  // nine characters
      {"12ab", std::nullopt},
      {"1.2", std::nullopt},
      {"-", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text, false), c.value) << '"' << c.text << '"';
  }
}

TEST(FormatDeviceAddress, DottedAndPlain) {
  struct Case {
    std::uint32_t number;
    bool dotted;
    const char* text;
  };
  const Case cases[] = {
      {0xC0A80107u, true, "192.168.1.7"},   {0x7F000001u, true, "127.0.0.1"},
      {0xFFFFFFFFu, true, "255.255.255.255"}, {0u, true, "0.0.0.0"},
      {12345678u, false, "12345678"},       {0xC0A80107u, false, "-1062731513"},
  };
  for (const Case& c : cases) {
    const QString text = FormatDeviceAddress(static_cast<std::int32_t>(c.number), c.dotted);
    EXPECT_EQ(text, c.text);
    // What is formatted reads back as the same number.
    if (c.dotted) {
      EXPECT_EQ(Parse(text, true), c.number);
    }
  }
}

}  // namespace
