// Address, service-class and text formats of the Bluetooth library.
#include <gtest/gtest.h>

#include "bluetooth/BthAPI.h"
#include "tests/bluetooth/BthTestUtil.h"

namespace {

TEST(BthFormats, AddressTextBothWays) {
  const TBthAddress address{0xCC, 0xBB, 0xAA, 0x22, 0x11, 0x00};  // byte 0 first
  EXPECT_EQ(TBthAPI::AddressToText(address), "(00:11:22:AA:BB:CC)");
  EXPECT_EQ(TBthAPI::TextToAddress("(00:11:22:AA:BB:CC)"), address);
  EXPECT_EQ(TBthAPI::TextToAddress("(00:11:22:aa:bb:cc)"), address);
  EXPECT_EQ(TBthAPI::AddressToText(TBthAddress{}), "(00:00:00:00:00:00)");
  EXPECT_EQ(TBthAPI::AddressToInt(address), 0x001122AABBCCull);
  EXPECT_EQ(TBthAPI::IntToAddress(0x001122AABBCCull), address);
  EXPECT_EQ(TBthAPI::AddressToText(std::uint64_t{0x001122AABBCC}), "(00:11:22:AA:BB:CC)");
  const auto toshiba = TBthAPI::AddressToToshiba(address);
  EXPECT_EQ(toshiba, (std::array<std::uint8_t, 6>{0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(TBthAPI::ToshibaToAddress(toshiba.data()), address);
}

TEST(BthFormats, AddressCheck) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"(00:11:22:AA:BB:CC)", true},
      {"(00:11:22:aa:bb:cc)", true},
      {"00:11:22:AA:BB:CC", false},    // no parentheses
      {"(00-11-22-AA-BB-CC)", false},  // hyphens
      {"(00:11:22:AA:BB:CC", false},
      {"(00:11:22:AA:BB:CC))", false},
      {"", false},
      {"(0:011:22:AA:BB:CC)", false},  // a separator in a digit position
      {"(::::::::::::::::::)", false},
      {"((0:11:22:AA:BB:CC)", false},
      {"(00:11:22:AA:BB:C))", false},
      {"(00:11:22:AG:BB:CC)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString raised = Raised([&] { TBthAPI::CheckAddress(QString::fromLatin1(c.text)); });
    EXPECT_EQ(raised, c.ok ? "<nothing raised>" : "Invalid Bluetooth address format.");
  }
  // An unchecked text with a bad group raises the conversion error.
  EXPECT_EQ(Raised([] { TBthAPI::TextToAddress("(00:11:22:AG:BB:CC)"); }),
            "'$AG' is not a valid integer value");
}

TEST(BthFormats, IrDAAddress) {
  EXPECT_EQ(TBthAPI::IrDAAddressToText(0x0A1B2C3D), "(0A:1B:2C:3D)");
  EXPECT_EQ(TBthAPI::IrDAAddressToText(0), "(00:00:00:00)");
  EXPECT_EQ(TBthAPI::TextToIrDAAddress("(0a:1B:2c:3D)"), 0x0A1B2C3Du);
  EXPECT_EQ(Raised([] { TBthAPI::CheckIrDAAddress("(0A:1B:2C:3D)"); }), "<nothing raised>");
  for (const char* bad : {"(0A:1B:2C:3D:4E)", "0A:1B:2C:3D", "(0A-1B-2C-3D)", "(0A:1B:2C:3:)"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Raised([&] { TBthAPI::CheckIrDAAddress(QString::fromLatin1(bad)); }),
              "Invalid IrDA address format.");
  }
}

TEST(BthFormats, ServiceClassTable) {
  const TGUID serial = TBthAPI::ServiceClassByName("Serial Port");
  EXPECT_TRUE(TBthAPI::SameClass(serial, TBthAPI::ShortToClass(0x1101)));
  EXPECT_TRUE(TBthAPI::IsNullClass(TBthAPI::ServiceClassByName("serial port")));
  EXPECT_EQ(TBthAPI::ClassToShort(serial), 0x1101);
  struct Row {
    std::uint16_t shortValue;
    const char* name;
  };
  // The ends of each run of short values.
  for (const Row& row : {Row{0x1000, "Service Discovery Server"}, Row{0x1002, "Public Browse Group"},
                         Row{0x1103, "Dial-up Networking"}, Row{0x112D, "SIM Access"},
                         Row{0x1200, "PnP Information"}, Row{0x1204, "Generic Telephony"}}) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TBthAPI::ServiceNameByClass(TBthAPI::ShortToClass(row.shortValue)), row.name);
    EXPECT_TRUE(TBthAPI::SameClass(TBthAPI::ServiceClassByName(row.name), TBthAPI::ShortToClass(row.shortValue)));
  }
  EXPECT_EQ(TBthAPI::ServiceNameByClass(TBthAPI::ShortToClass(0x112E)), "Unknown");
  EXPECT_EQ(TBthAPI::ServiceNameByClass(TBthAPI::ShortToClass(0x1003)), "Unknown");
  const TGUID nokia = TBthAPI::ServiceClassByName("Nokia OBEX PC Suite");
  EXPECT_EQ(TBthAPI::ClassToText(nokia), "{00005005-0000-1000-8000-0002EE000001}");
  EXPECT_EQ(TBthAPI::ClassToText(TBthAPI::ServiceClassByName("SyncML Client")),
            "{00000002-0000-1000-8000-0002EE000002}");
}

TEST(BthFormats, ClassBytesAndText) {
  const TGUID serial = TBthAPI::ShortToClass(0x1101);
  const std::array<std::uint8_t, 16> expected{0x00, 0x00, 0x11, 0x01, 0x00, 0x00, 0x10, 0x00,
                                              0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
  EXPECT_EQ(TBthAPI::ClassToBytes(serial), expected);
  EXPECT_TRUE(TBthAPI::SameClass(TBthAPI::BytesToClass(expected.data()), serial));
  EXPECT_EQ(TBthAPI::ClassToText(serial), "{00001101-0000-1000-8000-00805F9B34FB}");
  TGUID parsed{};
  ASSERT_TRUE(TBthAPI::TextToClass("{00001101-0000-1000-8000-00805f9b34fb}", parsed));
  EXPECT_TRUE(TBthAPI::SameClass(parsed, serial));
  EXPECT_FALSE(TBthAPI::TextToClass("00001101-0000-1000-8000-00805F9B34FB", parsed));
  EXPECT_FALSE(TBthAPI::TextToClass("{00001101-0000-1000-8000_00805F9B34FB}", parsed));
  EXPECT_FALSE(TBthAPI::TextToClass("{0000110G-0000-1000-8000-00805F9B34FB}", parsed));
}

TEST(BthFormats, ClassOfDevice) {
  struct Case {
    std::uint32_t value;
    const char* text;
  };
  const Case cases[] = {
      {0x5A020C, "Phone Smartphone"},
      {0x240404, "AV Headset"},
      {0x000104, "Computer Desktop"},
      {0x000320, "LAP 17"},
      {0x000300, "LAP Full"},
      {0x0003E0, "LAP No Service"},
      {0x000304, "<Unknown> device class"},   // a LAP value with sub-minor bits
      {0x000544, "<Unknown> device class"},   // keyboard and joystick at once
      {0x000540, "Peripheral Keyboard"},
      {0x000680, "Image Printer"},
      {0x0006A0, "<Unknown> device class"},   // printer and camera at once
      {0x000448, "AV Game or Toy"},
      {0x000444, "<Unknown> device class"},
      {0x00011C, "<Unknown> device class"},
      {0x00010F, "Computer Laptop"},          // bits 1..0 are not part of the class
      {0xFFE100, "Computer Unclassified"},    // bits 13 and up are not either
      {0x000000, "<Unknown> device class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TBthAPI::ClassOfDeviceText(c.value), c.text);
  }
  EXPECT_EQ(TBthAPI::SwapClassOfDevice(true, 0xFF5A020C), 0x0C025Au);
  EXPECT_EQ(TBthAPI::SwapClassOfDevice(false, 0xFF5A020C), 0x5A020Cu);
}

TEST(BthFormats, StatusTexts) {
  EXPECT_EQ(TBthAPI::BlueSoleilStatusText(0), "General failure.");
  EXPECT_EQ(TBthAPI::BlueSoleilStatusText(1), "General success.");
  EXPECT_EQ(TBthAPI::BlueSoleilStatusText(11), "Device does not Exists.");
  EXPECT_EQ(TBthAPI::BlueSoleilStatusText(12), "");

  EXPECT_EQ(Raised([] { TBthAPI::RaiseToshibaError(-1007); }),
            "TOSHIBA ERROR: -1007\r\nBtConnectCOMM() failure");
  // Each range of the table and its neighbours just outside.
  struct Case {
    std::int32_t code;
    bool listed;
  };
  const Case cases[] = {
      {-3006, false}, {-3005, true}, {-3000, true},  {-2999, false}, {-2013, false}, {-2012, true},
      {-2000, true},  {-1999, true}, {-1994, true},  {-1993, false}, {-1089, false}, {-1088, true},
      {-1000, true},  {-999, false}, {-12, false},   {-11, true},    {-10, true},    {-9, true},
      {-8, false},    {-7, true},    {-6, false},    {-5, false},    {-4, true},     {-3, true},
      {-2, true},     {-1, true},    {0, false},     {1, false},
  };
  int listed = 0;
  for (std::int32_t code = -4000; code <= 10; ++code) listed += TBthAPI::ToshibaErrorText(code).isEmpty() ? 0 : 1;
  EXPECT_EQ(listed, 122);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const QString raised = Raised([&] { TBthAPI::RaiseToshibaError(c.code); });
    if (c.listed) {
      EXPECT_TRUE(raised.startsWith(QStringLiteral("TOSHIBA ERROR: %1\r\n").arg(c.code))) << raised.toStdString();
    } else {
      EXPECT_EQ(raised, "<nothing raised>");
    }
  }
  EXPECT_EQ(TBthAPI::ToshibaErrorText(-3000), "TosBtMng.exe not running");
  EXPECT_EQ(TBthAPI::ToshibaErrorText(-1999), "SDP error response (error code 0x0001): Invalid/unsupported SDP version");
  EXPECT_EQ(TBthAPI::ToshibaErrorText(-1994), "SDP error response (error code 0x0006): Insufficient Resources");
}

TEST(BthFormats, FixedWords) {
  EXPECT_EQ(TBthAPI::BooleanText(true), "True");
  EXPECT_EQ(TBthAPI::BooleanText(false), "False");
  EXPECT_EQ(TBthAPI::TransportName(atBluetooth), "Bluetooth");
  EXPECT_EQ(TBthAPI::TransportName(atIrDA), "IrDA");
  EXPECT_EQ(TBthAPI::TransportName(atCOM), "COM port");
  EXPECT_EQ(TBthAPI::TransportName(3), "");
  EXPECT_EQ(TBthAPI::RadioDisplayText(1, "(00:11:22:AA:BB:CC)", "hci0"), "Microsoft [(00:11:22:AA:BB:CC)] (hci0)");
  EXPECT_EQ(TBthAPI::RadioDisplayText(0, "(00:00:00:00:00:00)", "A"), "BlueSolei [(00:00:00:00:00:00)] (A)");
  EXPECT_EQ(TBthAPI::RadioDisplayText(7, "(00:00:00:00:00:00)", ""), "Unknown [(00:00:00:00:00:00)] ()");
}

}  // namespace
