// Blocks 121 and 122 against hand-made 256-byte goldens, their read-back, and the checks made
// before a download sends anything.

#include <gtest/gtest.h>

#include <QStringList>
#include <sstream>

#include "app/ParamBlocks.h"
#include "link/VornMBus.h"

using namespace app;

namespace {

constexpr int kGbk = 936;

// A block from a hex dump (whitespace between bytes; "//" comments allowed).
ParamBlock Hex(const char* dump) {
  std::istringstream in(dump);
  ParamBlock b{};
  std::string token;
  int n = 0;
  while (in >> token) {
    if (token.rfind("//", 0) == 0) {
      std::getline(in, token);
      continue;
    }
    EXPECT_LT(n, kParamBlockSize) << "dump too long";
    if (n >= kParamBlockSize) break;
    b[n++] = static_cast<std::uint8_t>(std::stoul(token, nullptr, 16));
  }
  EXPECT_EQ(n, kParamBlockSize) << "dump too short";
  return b;
}

// Shows the first differing bytes, not two 256-byte arrays.
::testing::AssertionResult SameBlock(const ParamBlock& expected, const ParamBlock& actual) {
  std::ostringstream diff;
  int count = 0;
  for (int i = 0; i < kParamBlockSize; ++i) {
    if (expected[i] != actual[i] && count++ < 12)
      diff << " byte " << i << ": expected " << std::hex << int(expected[i]) << " got " << int(actual[i])
           << std::dec << ";";
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " bytes differ:" << diff.str();
}

// Every control of the parameter page set to something a golden can show.
ParamPageValues PrinterPage() {
  ParamPageValues v;
  v.RV3IDEd = "12345678";
  v.RV3IDEdVisible = true;
  v.DensityEd = 3;
  v.cbb_PaperWidth = 2;
  v.sp_1 = 5;
  v.cbb_PaperType = 1;
  v.LabelHeightEd = "300";
  v.LabelProbeEd = -2;
  v.DefBaudRateCB = 4;
  v.edKcid = "7";
  v.cb_alert = 1;
  v.se1 = 600;
  v.sp_2 = 3;
  v.cbbsort = 3;
  v.cbbJianFan = 1;
  v.chkClear = true;
  v.chkClearVisible = true;
  v.cb_codepageText = " 21->简体中文 ";
  v.ComboBox2 = 3;
  v.edtlanyani = "Shop1";
  v.ck_Radio = true;
  v.WuxianPrinterIPEdit = "10.0.0.2";
  v.BaseIPEdit = "172.16.5.1";
  v.WuxianPrinterIDEdit = "258";
  v.cbxUsbCommType = 0;
  v.SpinEdit3Visible = false;
  v.Edit1 = "12";
  v.cbb_OutPaper = 1;
  v.cbb_1 = 2;
  return v;
}

const char* const kPrinterPageCurrent = R"(
  FF FF FF FF 00 BC 61 4E FF FF FF FF FF 03 FF FF  // 4..7 ECR number big-endian, 13 density
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF 30 05 FF FF  // 60 width 48, 61 mark distance
  A6 01 2C 90 04 FF 02 02 58 03 FF FF FF FF FF FF  // 64 label, 65..66 height BE, 67 probe, 68 baud, 70 alert, 71..72 BE, 73 volume
  FF 07 FF FF FF FF FF FF FF FF FF FF FF FF FF FF  // 80 FF, 81 kitchen number
  FF FF FF FF FF FF 01 01 01 AA 15 FF FF FF AA 03  // 102..105 type, 106 code page 21, 110 AA, 111 cutter
  53 68 6F 70 31 00 00 00 00 00 00 00 00 00 00 00  // 112.. "Shop1"
  01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF  // 128 paper-out mode past the name, ..142
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  0A 00 00 02 AC 10 05 01 02 01 00 00 FF FF FF FF  // 160..167 addresses, 168..171 number little-endian
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  // 192 USB type
  0C 01 18 FF FF FF FF FF FF FF FF FF FF FF FF FF  // 208 USB number, 209 paper-out, 210 margin 24
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF 55 55)";

const char* const kPrinterPageShort = R"(
  FF FF FF FF 00 BC 61 4E FF FF FF FF FF 03 FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF 05 FF FF  // no 60
  A6 01 2C 90 04 FF 02 02 58 FF FF FF FF FF FF FF  // no 73
  FF 07 FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF 01 01 01 AA 15 FF FF FF FF FF  // no 110, 111
  53 68 6F 70 31 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF  // no paper-out at 128
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  0A 00 00 02 AC 10 05 01 02 01 00 00 FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  // no 192
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  // no 208..210
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF 55 55)";

// Hidden fields take the printer's own bytes; unselected combos and bad numbers take defaults.
ParamPageValues HiddenFieldsPage() {
  ParamPageValues v;
  v.RV3IDEdVisible = false;
  v.RV3IDEd = "99999999";
  v.DensityEd = 0;
  v.cbb_PaperWidth = 5;
  v.sp_1 = 200;
  v.cbb_PaperType = -1;
  v.LabelHeightEd = "abc";
  v.LabelProbeEd = 5;
  v.DefBaudRateCB = -1;
  v.edKcid = "";
  v.cb_alert = 3;
  v.se1 = 30;
  v.sp_2 = 0;
  v.cbbsort = 0;
  v.cbbsortVisible = false;
  v.cbbJianFan = 0;
  v.chkClear = true;
  v.chkClearVisible = false;
  v.cb_codepageText = "GBK";
  v.ComboBox2 = -1;
  v.edtlanyani = "ABCDEFGHIJKLMNOPQRST";
  v.ck_Radio = false;
  v.WuxianPrinterIPEdit = "not an address";
  v.WuxianPrinterIDEdit = "x";
  v.cbxUsbCommType = 1;
  v.SpinEdit3Visible = true;
  v.SpinEdit3 = 300;
  v.cbb_OutPaper = 0;
  v.cbb_1 = -1;
  return v;
}

PrinterKeptBytes HiddenFieldsKept() {
  PrinterKeptBytes kept;
  const char text[] = "POS-7";
  for (int i = 0; i < 5; ++i) kept.readBack121[193 + i] = static_cast<std::uint8_t>(text[i]);
  kept.readBack121[198] = 0x00;
  kept.readBack121[199] = 'Z';  // after the NUL: not part of the identity
  kept.readBack121[4] = 0x11;   // ignored: the identity is a text
  const std::uint8_t type[] = {0x00, 0x01, 0x02, 0xAA};
  const std::uint8_t wireless[] = {0xC0, 0xA8, 0x00, 0x09, 0xC0, 0xA8, 0x00, 0x01, 0x39, 0x30, 0x00, 0x00};
  for (int i = 0; i < 4; ++i) kept.deviceInfo[102 + i] = type[i];
  for (int i = 0; i < 12; ++i) kept.deviceInfo[160 + i] = wireless[i];
  return kept;
}

const char* const kHiddenFieldsCurrent = R"(
  FF FF FF FF FF FF FF FF FF FF FF FF FF 00 FF FF  // text identity: 4..7 untouched
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF C8 FF FF  // width index 5: 60 not written
  FF 00 D2 C8 FF FF 04 00 1E 00 FF FF FF FF FF FF  // height 210 for "abc", probe 5 -> 200, alert 4, interval 30
  FF 01 FF FF FF FF FF FF FF FF FF FF FF FF FF FF  // empty kitchen number -> 1
  FF FF FF FF FF FF 00 01 02 AA FF FF FF FF AA FF  // 102..105 from the printer, no "-" in code page
  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  // a 20-character name
  51 52 53 54 00 00 00 00 00 00 00 00 00 00 00 FF  // 128 stays the name's
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  C0 A8 00 09 C0 A8 00 01 39 30 00 00 FF FF FF FF  // 160..171 from the printer
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  01 50 4F 53 2D 37 FF FF FF FF FF FF FF FF FF FF  // 193.. the printer's identity up to its NUL
  2C 01 48 FF FF FF FF FF FF FF FF FF FF FF FF FF  // 208..209 power-off 300 little-endian, 210 margin 72
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF 55 55)";

ParamPageValues EthernetPage() {
  ParamPageValues v;
  v.NewIPAddrEd = "192.168.1.7";
  v.edt_GateWay = "192.168.1.1";
  v.edt_NetMask = "255.255.255.0";
  v.ck_AutoIP = true;
  v.UiRadioGroup1 = 2;
  return v;
}

WifiPageValues WifiPage() {
  WifiPageValues w;
  w.edt_WiFi_Ip = "10.1.2.3";
  w.edtSubnetEdt = "255.255.0.0";
  w.edtGatewayEdt = "10.1.0.1";
  w.edtDnsEdt1 = "8.8.8.8";
  w.edtDnsEdt2 = "";
  w.ck_AutoWifi = false;
  w.edt_wifi_ssid = "  CafeNet  ";
  w.cbb_wifi_link = 1;
  w.cbb_safetype = 1;
  w.cbbDoMainCbx = 2;
  w.chanelchkN[0] = w.chanelchkN[5] = w.chanelchkN[10] = true;  // 1, 6, 11
  w.cbb_wifi_keyType = 1;
  w.cbbKeyLengthCbx = 1;
  w.rbPswRdoN = {false, false, true, false};
  w.edtPswEdtN = {"11111", "22222", "abcde", "44444"};
  w.edt_wifi_pass = " secret ";
  return w;
}

const char* const kNetCurrent = R"(
  C0 A8 01 07 AA C0 A8 01 01 01 04 00 FF FF FF 00  // new IP, AA, gateway, auto IP, link Wi-Fi 4, Wi-Fi auto 0, mask..
  01 02 0A 01 02 03 FF FF 00 00 0A 01 00 01 08 08  // 16 WEP short, 17 key 3, Wi-Fi IP, mask, gateway, DNS..
  08 08 00 00 00 00 02 01 02 01 06 0B 00 00 00 00  // ..DNS, empty DNS 0, link 2, safe 1, domain 2, channels 1 6 11
  00 00 00 00 00 00 00 61 62 63 64 65 20 20 20 20  // 55.. key "abcde" then blanks to 67
  20 20 20 20 00 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 00 00 00 43 61 66 65 4E 65 74 00 00  // 119.. SSID trimmed
  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF FF  // 151.. FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF)";

const char* const kNetShort = R"(
  C0 A8 01 07 AA C0 A8 01 01 FF FF FF FF FF FF 00  // auto IP off -> FF, 10 and 11 not written
  11 0A 01 02 03 01 00 73 65 63 72 65 74 00 00 00  // 16 key type not None -> 11, Wi-Fi IP, link 1, safe 0, 23.. "secret"
  00 00 00 00 43 61 66 65 4E 65 74 00 00 00 00 00  // 36.. SSID
  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
  00 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF  // ..67
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF)";
}  // namespace

// ---- goldens --------------------------------------------------------------------------------

TEST(ParamBlocks, PrinterBlockGoldens) {
  const PrinterKeptBytes noKept;
  EXPECT_TRUE(SameBlock(Hex(kPrinterPageCurrent),
                        TPrnParamBlock::Build(PrinterPage(), noKept, ParamLayout::Current, kGbk)));
  EXPECT_TRUE(SameBlock(Hex(kPrinterPageShort),
                        TPrnParamBlock::Build(PrinterPage(), noKept, ParamLayout::Short, kGbk)));
  EXPECT_TRUE(SameBlock(Hex(kHiddenFieldsCurrent),
                        TPrnParamBlock::Build(HiddenFieldsPage(), HiddenFieldsKept(), ParamLayout::Current, kGbk)));
}

TEST(ParamBlocks, NetBlockGoldens) {
  EXPECT_TRUE(SameBlock(Hex(kNetCurrent), TNetParamBlock::Build(EthernetPage(), WifiPage(), ParamLayout::Current, kGbk)));
  ParamPageValues v = EthernetPage();
  v.ck_AutoIP = false;
  v.UiRadioGroup1 = 1;
  WifiPageValues w = WifiPage();
  w.cbb_wifi_link = 0;
  w.cbb_safetype = 0;
  w.ck_AutoWifi = true;
  w.edtDnsEdt1 = "not parsed in this layout";
  EXPECT_TRUE(SameBlock(Hex(kNetShort), TNetParamBlock::Build(v, w, ParamLayout::Short, kGbk)));
}

TEST(ParamBlocks, EcrIdentityForms) {
  struct Case {
    const char* name;
    bool visible;
    QString text;
    std::vector<std::pair<int, std::uint8_t>> readBack;  // bytes of the block read back
    std::array<std::uint8_t, 4> number;                  // expected 4..7
    QByteArray textBytes;                                // expected 193..205 (the rest FF)
  };
  const Case cases[] = {
      {"shown 8 digits", true, "00001234", {}, {0x00, 0x00, 0x04, 0xD2}, {}},
      {"shown 13 characters", true, "ABCDEFGHIJKLM", {}, {0xFF, 0xFF, 0xFF, 0xFF}, "ABCDEFGHIJKLM"},
      {"hidden, printer holds a number", false, "12345678", {{4, 0x00}, {5, 0x00}, {6, 0x30}, {7, 0x39}},
       {0x00, 0x00, 0x30, 0x39}, {}},
      {"hidden, printer holds nothing", false, "12345678", {}, {0x00, 0x00, 0x00, 0x00}, {}},
      {"hidden, text up to 0xFF", false, "", {{193, 'A'}, {194, 'B'}, {195, 0xFF}, {196, 'C'}},
       {0xFF, 0xFF, 0xFF, 0xFF}, "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamPageValues v;
    v.RV3IDEdVisible = c.visible;
    v.RV3IDEd = c.text;
    PrinterKeptBytes kept;
    for (const auto& [at, byte] : c.readBack) kept.readBack121[at] = byte;
    const ParamBlock b = TPrnParamBlock::Build(v, kept, ParamLayout::Current, kGbk);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[4 + i], c.number[i]) << "byte " << 4 + i;
    for (int i = 0; i < 13; ++i) {
      const std::uint8_t want = i < c.textBytes.size() ? static_cast<std::uint8_t>(c.textBytes[i]) : 0xFF;
      EXPECT_EQ(b[193 + i], want) << "byte " << 193 + i;
    }
  }
}

TEST(ParamBlocks, PrinterBlockSingleBytes) {
  // One control at a time; everything else as PrinterPage().
  struct Case {
    const char* name;
    void (*change)(ParamPageValues&);
    int at;
    std::uint8_t want;
  };
  const Case cases[] = {
      {"paper width 72", [](ParamPageValues& v) { v.cbb_PaperWidth = 0; }, 60, 72},
      {"paper width 32", [](ParamPageValues& v) { v.cbb_PaperWidth = 3; }, 60, 32},
      {"paper width none", [](ParamPageValues& v) { v.cbb_PaperWidth = -1; }, 60, 0xFF},
      {"paper type receipt", [](ParamPageValues& v) { v.cbb_PaperType = 0; }, 64, 0xA5},
      {"paper type linerless", [](ParamPageValues& v) { v.cbb_PaperType = 3; }, 64, 0xA8},
      {"alert flash and sound", [](ParamPageValues& v) { v.cb_alert = 0; }, 70, 3},
      {"alert none", [](ParamPageValues& v) { v.cb_alert = 3; }, 70, 4},
      {"alert unselected", [](ParamPageValues& v) { v.cb_alert = -1; }, 70, 0xFF},
      {"baud unselected", [](ParamPageValues& v) { v.DefBaudRateCB = -1; }, 68, 0xFF},
      {"probe +5", [](ParamPageValues& v) { v.LabelProbeEd = 5; }, 67, 200},
      {"probe -5", [](ParamPageValues& v) { v.LabelProbeEd = -5; }, 67, 120},
      {"medium rv4 speed", [](ParamPageValues& v) { v.cbbsort = 0; }, 102, 0},
      {"medium rv4 family", [](ParamPageValues& v) { v.cbbsort = 0; }, 103, 0},
      {"high rv4 speed", [](ParamPageValues& v) { v.cbbsort = 1; }, 102, 1},
      {"medium rw4 family", [](ParamPageValues& v) { v.cbbsort = 2; }, 103, 1},
      {"clear unchecked", [](ParamPageValues& v) { v.chkClear = false; }, 105, 0xFF},
      {"clear hidden", [](ParamPageValues& v) { v.chkClearVisible = false; }, 105, 0xFF},
      {"code page without dash", [](ParamPageValues& v) { v.cb_codepageText = "21"; }, 106, 0xFF},
      {"code page empty", [](ParamPageValues& v) { v.cb_codepageText = ""; }, 106, 0xFF},
      {"code page 0", [](ParamPageValues& v) { v.cb_codepageText = "0->英文"; }, 106, 0},
      {"kitchen number not a number", [](ParamPageValues& v) { v.edKcid = "k1"; }, 81, 1},
      {"label height high byte", [](ParamPageValues& v) { v.LabelHeightEd = "x"; }, 65, 0x00},
      {"label height low byte", [](ParamPageValues& v) { v.LabelHeightEd = "x"; }, 66, 0xD2},
      {"margin 1", [](ParamPageValues& v) { v.cbb_1 = 0; }, 210, 8},
      {"margin 9", [](ParamPageValues& v) { v.cbb_1 = 8; }, 210, 72},
      {"margin none", [](ParamPageValues& v) { v.cbb_1 = -1; }, 210, 72},
      {"USB number not a number", [](ParamPageValues& v) { v.Edit1 = "u"; }, 208, 0},
      {"power-off low byte", [](ParamPageValues& v) { v.SpinEdit3Visible = true; v.SpinEdit3 = 720; }, 208, 0xD0},
      {"power-off high byte", [](ParamPageValues& v) { v.SpinEdit3Visible = true; v.SpinEdit3 = 720; }, 209, 0x02},
      {"wireless number -1", [](ParamPageValues& v) { v.WuxianPrinterIDEdit = "-1"; }, 171, 0xFF},
      {"wireless number never set", [](ParamPageValues& v) { v.WuxianPrinterIDEdit = ""; }, 168, 0xFF},
      {"wireless number 4294967294", [](ParamPageValues& v) { v.WuxianPrinterIDEdit = "4294967294"; }, 168, 0xFE},
      {"USB number 255", [](ParamPageValues& v) { v.Edit1 = "255"; }, 208, 0xFF},
      {"empty wireless IP", [](ParamPageValues& v) { v.WuxianPrinterIPEdit = ""; }, 160, 0x00},
      {"16-character name keeps its NUL at 128", [](ParamPageValues& v) { v.edtlanyani = "0123456789ABCDEF"; }, 128, 0x00},
      {"15-character name", [](ParamPageValues& v) { v.edtlanyani = "0123456789ABCDE"; }, 128, 0x01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamPageValues v = PrinterPage();
    c.change(v);
    EXPECT_EQ(TPrnParamBlock::Build(v, {}, ParamLayout::Current, kGbk)[c.at], c.want);
  }
}

TEST(ParamBlocks, BluetoothNameInCodePage) {
  ParamPageValues v = PrinterPage();
  v.edtlanyani = "";
  ParamBlock b = TPrnParamBlock::Build(v, {}, ParamLayout::Current, kGbk);
  for (int i = 112; i <= 142; ++i)
    if (i != 128) {
      EXPECT_EQ(b[i], 0x00) << i;
    }

  // GBK: two bytes per character; 16 characters would need 32 bytes, so the 16th is dropped
  // whole rather than split.
  v.edtlanyani = QString::fromUtf8("打").repeated(16);
  b = TPrnParamBlock::Build(v, {}, ParamLayout::Current, kGbk);
  const QByteArray one = QByteArray::fromHex("b4f2");  // 打 in GBK
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(b[112 + 2 * i], static_cast<std::uint8_t>(one[0])) << i;
    EXPECT_EQ(b[113 + 2 * i], static_cast<std::uint8_t>(one[1])) << i;
  }
  EXPECT_EQ(b[142], 0x00);
}

TEST(ParamBlocks, FontDownloadBlocksKeepWhatThePrinterReported) {
  ParamPageValues v = PrinterPage();
  PrinterKeptBytes kept;
  std::fill(kept.deviceInfo.begin() + 112, kept.deviceInfo.begin() + 143, 0);
  std::copy_n("BT-7", 4, kept.deviceInfo.begin() + 112);
  for (int i = 102; i <= 105; ++i) kept.deviceInfo[i] = std::uint8_t(i);
  v.edtlanyani = "page name";
  v.cbbsort = 3;
  v.chkClearVisible = true;
  ParamBlock b = TPrnParamBlock::Build(v, kept, ParamLayout::FontDownload, kGbk);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&b[112]), 5), QByteArray("BT-7\0", 5));
  EXPECT_EQ(b[102], 1) << "the page's printer type while every box is shown";
  EXPECT_EQ(b[103], 1);
  for (int i : {60, 70, 71, 72, 73, 110, 111, 208, 209, 210}) EXPECT_EQ(b[i], 0xFF) << i;
  EXPECT_EQ(b[192], std::uint8_t(v.cbxUsbCommType));
  // With the clear box hidden the printer's own four bytes stay.
  v.chkClearVisible = false;
  b = TPrnParamBlock::Build(v, kept, ParamLayout::FontDownload, kGbk);
  for (int i = 102; i <= 105; ++i) EXPECT_EQ(b[i], i) << i;
  // The parameter download keeps them only for the type and language boxes.
  b = TPrnParamBlock::Build(v, kept, ParamLayout::Current, kGbk);
  EXPECT_EQ(b[102], 1);

  v.ck_AutoIP = true;
  const ParamBlock net = TNetParamBlock::Build(v, {}, ParamLayout::FontDownload, kGbk);
  EXPECT_EQ(net[4], 0xAA);
  EXPECT_EQ(net[9], 1);
  for (int i : {10, 11}) EXPECT_EQ(net[i], 0xFF) << i;
  for (int i = 16; i < 256; ++i) ASSERT_EQ(net[i], 0xFF) << i;
  EXPECT_EQ(NetBlockKeyRange(ParamLayout::FontDownload).count, 0);
}

TEST(ParamBlocks, WifiKeyArea) {
  struct Case {
    const char* name;
    int keyType;
    int keyLength;
    int radio;  // -1: none checked
    QString wep;
    QString phrase;
    QString hex;
    std::uint8_t byte16;
    std::uint8_t byte17;
    QByteArray area;  // expected 55.., the rest of 55..118 zero
  };
  const QString longPhrase(70, QLatin1Char('p'));
  const char* hex64 = "00112233445566778899AABBCCDDEEFF0123456789abcdefFEDCBA9876543210";
  const Case cases[] = {
      {"None", 0, 0, 0, "xx", "", "", 0x00, 0xFF, {}},
      {"WEP long, key 1", 1, 0, 0, "1234567890123", "", "", 0x11, 0x00, "1234567890123"},
      {"WEP short, key 2 shorter than 5", 1, 1, 1, "abc", "", "", 0x01, 0x01, "abc          "},
      {"WEP, no key length", 1, -1, 3, "k", "", "", 0xFF, 0x03, "k            "},
      {"WEP, no radio checked", 1, 0, -1, "k", "", "", 0x11, 0xFF, "             "},
      {"WPA phrase", 2, 0, 0, "", "pass phrase!", "", 0x03, 0xFF, "pass phrase!"},
      {"WPA phrase cut to 63", 2, 0, 0, "", longPhrase, "", 0x03, 0xFF, QByteArray(63, 'p')},
      {"pre-calculated", 3, 0, 0, "", "", hex64, 0x02, 0xFF,
       QByteArray::fromHex("00112233445566778899AABBCCDDEEFF0123456789ABCDEFFEDCBA9876543210")},
      {"unchosen", -1, 0, 0, "k", "p", hex64, 0xFF, 0xFF, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WifiPageValues w = WifiPage();
    w.cbb_wifi_keyType = c.keyType;
    w.cbbKeyLengthCbx = c.keyLength;
    w.rbPswRdoN = {false, false, false, false};
    if (c.radio >= 0) {
      w.rbPswRdoN[c.radio] = true;
      w.edtPswEdtN[c.radio] = c.wep;
    }
    w.edtPassPhraseEdt = c.phrase;
    w.edtPswEdt = c.hex;
    const ParamBlock b = TNetParamBlock::Build(EthernetPage(), w, ParamLayout::Current, kGbk);
    EXPECT_EQ(b[16], c.byte16);
    EXPECT_EQ(b[17], c.byte17);
    for (int i = 0; i < 64; ++i) {
      const std::uint8_t want = i < c.area.size() ? static_cast<std::uint8_t>(c.area[i]) : 0x00;
      EXPECT_EQ(b[55 + i], want) << "byte " << 55 + i;
    }
    EXPECT_EQ(b[119], 'C');  // the SSID follows untouched
  }
}

TEST(ParamBlocks, ChannelsAndLinkByte) {
  struct Case {
    std::vector<int> checked;
    std::vector<std::uint8_t> packed;
  };
  const Case cases[] = {
      {{}, {}},
      {{14}, {14}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {{13, 2, 7}, {2, 7, 13}},
  };
  for (const Case& c : cases) {
    WifiPageValues w = WifiPage();
    w.chanelchkN.fill(false);
    for (int n : c.checked) w.chanelchkN[n - 1] = true;
    const ParamBlock b = TNetParamBlock::Build(EthernetPage(), w, ParamLayout::Current, kGbk);
    for (int i = 0; i < 14; ++i)
      EXPECT_EQ(b[41 + i], i < int(c.packed.size()) ? c.packed[i] : 0) << "byte " << 41 + i;
  }
  const std::pair<int, std::uint8_t> links[] = {{0, 2}, {1, 1}, {2, 4}, {-1, 0}};
  for (const auto& [index, byte] : links) {
    ParamPageValues v = EthernetPage();
    v.UiRadioGroup1 = index;
    EXPECT_EQ(TNetParamBlock::Build(v, WifiPage(), ParamLayout::Current, kGbk)[10], byte) << index;
  }
}

TEST(ParamBlocks, KeyBytesMasked) {
  const ParamBlock current = TNetParamBlock::Build(EthernetPage(), WifiPage(), ParamLayout::Current, kGbk);
  const ParamBlock shortBlock = TNetParamBlock::Build(EthernetPage(), WifiPage(), ParamLayout::Short, kGbk);
  const std::pair<ParamBlock, ParamLayout> blocks[] = {{current, ParamLayout::Current},
                                                       {shortBlock, ParamLayout::Short}};
  for (const auto& [block, layout] : blocks) {
    const ByteRange r = NetBlockKeyRange(layout);
    const ParamBlock masked = MaskedNetBlock(block, layout);
    for (int i = 0; i < kParamBlockSize; ++i) {
      if (i >= r.first && i < r.first + r.count) {
        EXPECT_EQ(masked[i], '*') << i;
      } else {
        EXPECT_EQ(masked[i], block[i]) << i;
      }
    }
  }
  // The key itself lies inside the masked range of each layout.
  EXPECT_EQ(current[55], 'a');
  EXPECT_EQ(NetBlockKeyRange(ParamLayout::Current).first, 55);
  EXPECT_EQ(NetBlockKeyRange(ParamLayout::Current).count, 64);
  EXPECT_EQ(shortBlock[23], 's');
  EXPECT_EQ(NetBlockKeyRange(ParamLayout::Short).first, 23);
  EXPECT_EQ(NetBlockKeyRange(ParamLayout::Short).count, 13);
}

// ---- read-back ------------------------------------------------------------------------------

TEST(ParamBlocks, PrinterBlockRoundTrip) {
  const QStringList codePages = {"0->英文", "7->PC866", "21->简体中文"};
  ParamPageValues sent = PrinterPage();
  sent.cb_codepage = 2;
  sent.cb_codepageText = codePages[2];
  const ParamBlock b = TPrnParamBlock::Build(sent, {}, ParamLayout::Current, kGbk);

  ParamPageValues got;  // defaults differ from PrinterPage() wherever it matters
  got.chkClearVisible = true;
  got.cb_codepage = 0;
  TPrnParamBlock::Read(b, got, codePages, kGbk);
  EXPECT_EQ(got.RV3IDEd, sent.RV3IDEd);
  EXPECT_EQ(got.DensityEd, sent.DensityEd);
  EXPECT_EQ(got.cbb_PaperWidth, sent.cbb_PaperWidth);
  EXPECT_EQ(got.sp_1, sent.sp_1);
  EXPECT_EQ(got.cbb_PaperType, sent.cbb_PaperType);
  EXPECT_EQ(got.LabelHeightEd, sent.LabelHeightEd);
  EXPECT_EQ(got.DefBaudRateCB, sent.DefBaudRateCB);
  EXPECT_EQ(got.edKcid, sent.edKcid);
  EXPECT_EQ(got.cb_alert, sent.cb_alert);
  EXPECT_EQ(got.se1, sent.se1);
  EXPECT_EQ(got.sp_2, sent.sp_2);
  EXPECT_EQ(got.cbbsort, sent.cbbsort);
  EXPECT_EQ(got.cbbJianFan, sent.cbbJianFan);
  EXPECT_EQ(got.chkClear, sent.chkClear);
  EXPECT_EQ(got.cb_codepage, 2);
  EXPECT_EQ(got.cb_codepageText, codePages[2]);
  EXPECT_EQ(got.ComboBox2, sent.ComboBox2);
  EXPECT_EQ(got.edtlanyani, sent.edtlanyani);
  EXPECT_EQ(got.WuxianPrinterIPEdit, sent.WuxianPrinterIPEdit);
  EXPECT_EQ(got.BaseIPEdit, sent.BaseIPEdit);
  EXPECT_EQ(got.WuxianPrinterIDEdit, sent.WuxianPrinterIDEdit);
  EXPECT_EQ(got.cbxUsbCommType, sent.cbxUsbCommType);
  EXPECT_EQ(got.Edit1, sent.Edit1);
  EXPECT_EQ(got.cbb_OutPaper, sent.cbb_OutPaper);
  EXPECT_EQ(got.cbb_1, sent.cbb_1);

  // A 13-character identity and a shown power-off time come back too.
  sent.RV3IDEd = "ECR0000000042";
  sent.SpinEdit3Visible = true;
  sent.SpinEdit3 = 480;
  got.SpinEdit3Visible = true;
  TPrnParamBlock::Read(TPrnParamBlock::Build(sent, {}, ParamLayout::Current, kGbk), got, codePages, kGbk);
  EXPECT_EQ(got.RV3IDEd, "ECR0000000042");
  EXPECT_EQ(got.SpinEdit3, 480);
}

TEST(ParamBlocks, PrinterBlockReadBackRules) {
  const QStringList codePages = {"0->英文", "3->PC850", "25->GBK"};
  ParamBlock b = BlankParamBlock();
  ParamPageValues v;
  v.cbb_PaperWidth = 1;
  v.cbb_PaperType = 2;
  v.cb_alert = 1;
  v.cbb_1 = 4;
  v.cb_codepage = 1;
  v.cb_codepageText = codePages[1];
  v.chkClear = true;
  v.chkClearVisible = false;
  // A printer that left everything at 0xFF: texts come back empty, mapped combos stay.
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.RV3IDEd, "");
  EXPECT_EQ(v.edtlanyani, "");
  EXPECT_EQ(v.cbb_PaperWidth, 1);
  EXPECT_EQ(v.cbb_PaperType, 2);
  EXPECT_EQ(v.cb_alert, 1);
  EXPECT_EQ(v.cbb_1, 4);
  EXPECT_EQ(v.cb_codepage, 1);
  EXPECT_TRUE(v.chkClear);  // hidden: left alone
  EXPECT_EQ(v.WuxianPrinterIPEdit, "255.255.255.255");
  EXPECT_EQ(v.WuxianPrinterIDEdit, "") << "a number never set";
  EXPECT_EQ(v.Edit1, "255");

  // The code page item is found by its number, not by position.
  b[106] = 25;
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.cb_codepage, 2);
  EXPECT_EQ(v.cb_codepageText, "25->GBK");
  b[106] = 2;  // a position, but no item has the number 2
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.cb_codepage, 2);

  // Names end at the first NUL or 0xFF inside their range.
  const char name[] = "Bar";
  for (int i = 0; i < 3; ++i) b[112 + i] = name[i];
  b[115] = 0xFF;
  b[116] = 'X';
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.edtlanyani, "Bar");

  // GBK text in the identity field.
  const QByteArray gbk = QByteArray::fromHex("b4f2d3a1bbfa41");  // 打印机A
  for (int i = 0; i < gbk.size(); ++i) b[193 + i] = static_cast<std::uint8_t>(gbk[i]);
  b[193 + gbk.size()] = 0x00;
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.RV3IDEd, QString::fromUtf8("打印机A"));

  // Mapped values.
  const std::tuple<int, std::uint8_t, int> alerts[] = {{70, 1, 2}, {70, 2, 1}, {70, 3, 0}, {70, 4, 3}};
  for (const auto& [at, byte, index] : alerts) {
    b[at] = byte;
    TPrnParamBlock::Read(b, v, codePages, kGbk);
    EXPECT_EQ(v.cb_alert, index) << int(byte);
  }
  const std::tuple<std::uint8_t, std::uint8_t, int> sorts[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};
  for (const auto& [speed, family, index] : sorts) {
    b[102] = speed;
    b[103] = family;
    TPrnParamBlock::Read(b, v, codePages, kGbk);
    EXPECT_EQ(v.cbbsort, index);
  }
  b[192] = 0x03;
  b[210] = 20;  // not a multiple of 8: left
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.cbxUsbCommType, 1);
  EXPECT_EQ(v.cbb_1, 4);
}

TEST(ParamBlocks, NetBlockRoundTrip) {
  const ParamPageValues sentPage = EthernetPage();
  const WifiPageValues sentWifi = WifiPage();
  const ParamBlock b = TNetParamBlock::Build(sentPage, sentWifi, ParamLayout::Current, kGbk);

  ParamPageValues v;
  WifiPageValues w;
  w.chanelchkN[1] = true;  // not among the printer's channels: cleared
  TNetParamBlock::Read(b, v, w, kGbk);
  EXPECT_EQ(v.NewIPAddrEd, sentPage.NewIPAddrEd);
  EXPECT_EQ(v.edt_GateWay, sentPage.edt_GateWay);
  EXPECT_EQ(v.edt_NetMask, sentPage.edt_NetMask);
  EXPECT_EQ(v.ck_AutoIP, sentPage.ck_AutoIP);
  EXPECT_EQ(v.UiRadioGroup1, sentPage.UiRadioGroup1);
  EXPECT_EQ(w.edt_WiFi_Ip, sentWifi.edt_WiFi_Ip);
  EXPECT_EQ(w.edtSubnetEdt, sentWifi.edtSubnetEdt);
  EXPECT_EQ(w.edtGatewayEdt, sentWifi.edtGatewayEdt);
  EXPECT_EQ(w.edtDnsEdt1, sentWifi.edtDnsEdt1);
  EXPECT_EQ(w.edtDnsEdt2, "0.0.0.0");
  EXPECT_EQ(w.ck_AutoWifi, sentWifi.ck_AutoWifi);
  EXPECT_EQ(w.edt_wifi_ssid, "CafeNet");
  EXPECT_EQ(w.cbb_wifi_link, sentWifi.cbb_wifi_link);
  EXPECT_EQ(w.cbb_safetype, sentWifi.cbb_safetype);
  EXPECT_EQ(w.cbbDoMainCbx, sentWifi.cbbDoMainCbx);
  EXPECT_EQ(w.chanelchkN, sentWifi.chanelchkN);
  EXPECT_EQ(w.cbb_wifi_keyType, 1);
  EXPECT_EQ(w.cbbKeyLengthCbx, 1);
  EXPECT_EQ(w.rbPswRdoN, sentWifi.rbPswRdoN);
  EXPECT_EQ(w.edtPswEdtN[2], "abcde");  // 5 characters, not the blanks behind them
}

TEST(ParamBlocks, NetBlockKeyReadBack) {
  struct Case {
    const char* name;
    int keyType;
    int keyLength;
    QString key;
    QString readBack;
  };
  const QString hex = "00112233445566778899AABBCCDDEEFF0123456789ABCDEFFEDCBA9876543210";
  const Case cases[] = {
      {"WEP long", 1, 0, "ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
      {"WEP short", 1, 1, "vwxyz", "vwxyz"},
      // The printer holds the blanks the key was padded with; the length byte says 5.
      {"WEP short key of 3", 1, 1, "abc", "abc  "},
      {"WEP long key followed by more text", 1, 0, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM"},
      {"WPA", 2, 0, QString(63, QLatin1Char('q')), QString(63, QLatin1Char('q'))},
      {"pre-calculated", 3, 0, hex, hex},
      {"pre-calculated, small letters", 3, 0, hex.toLower(), hex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WifiPageValues sent = WifiPage();
    sent.cbb_wifi_keyType = c.keyType;
    sent.cbbKeyLengthCbx = c.keyLength;
    sent.rbPswRdoN = {false, true, false, false};
    sent.edtPswEdtN[1] = c.key;
    sent.edtPassPhraseEdt = c.key;
    sent.edtPswEdt = c.key;
    const ParamBlock b = TNetParamBlock::Build(EthernetPage(), sent, ParamLayout::Current, kGbk);
    ParamPageValues v;
    WifiPageValues w;
    TNetParamBlock::Read(b, v, w, kGbk);
    EXPECT_EQ(w.cbb_wifi_keyType, c.keyType);
    if (c.keyType == 1) {
      EXPECT_EQ(w.cbbKeyLengthCbx, c.keyLength);
      EXPECT_EQ(w.edtPswEdtN[1], c.readBack);
      EXPECT_EQ(w.rbPswRdoN, (std::array<bool, 4>{false, true, false, false}));
    } else if (c.keyType == 2) {
      EXPECT_EQ(w.edtPassPhraseEdt, c.readBack);
    } else {
      EXPECT_EQ(w.edtPswEdt, c.readBack);
    }
  }

  // A key number above 3 sets no edit and no radio button; an unknown key type leaves the boxes.
  ParamBlock b = TNetParamBlock::Build(EthernetPage(), WifiPage(), ParamLayout::Current, kGbk);
  b[17] = 4;
  WifiPageValues w;
  w.edtPswEdtN = {"a", "b", "c", "d"};
  ParamPageValues v;
  TNetParamBlock::Read(b, v, w, kGbk);
  EXPECT_EQ(w.edtPswEdtN, (std::array<QString, 4>{"a", "b", "c", "d"}));
  EXPECT_EQ(w.rbPswRdoN, (std::array<bool, 4>{true, false, false, false}));
  b[16] = 0x07;
  w.cbb_wifi_keyType = 2;
  w.cbbKeyLengthCbx = 1;
  TNetParamBlock::Read(b, v, w, kGbk);
  EXPECT_EQ(w.cbb_wifi_keyType, 2);
  EXPECT_EQ(w.cbbKeyLengthCbx, 1);
}

TEST(ParamBlocks, NetBlockReadBackRules) {
  ParamBlock b = BlankParamBlock();
  ParamPageValues v;
  WifiPageValues w;
  // Printer link: bit 1 -> 0, then bit 0 -> 1, then bit 2 -> 2; the last that applies wins.
  const std::pair<std::uint8_t, int> links[] = {{0x02, 0}, {0x01, 1}, {0x04, 2}, {0x03, 1}, {0x06, 2}};
  for (const auto& [byte, index] : links) {
    b[10] = byte;
    v.UiRadioGroup1 = -1;
    TNetParamBlock::Read(b, v, w, kGbk);
    EXPECT_EQ(v.UiRadioGroup1, index) << int(byte);
  }
  b[10] = 0x08;
  v.UiRadioGroup1 = 1;
  TNetParamBlock::Read(b, v, w, kGbk);
  EXPECT_EQ(v.UiRadioGroup1, 1);

  // Channel boxes: box N is checked when N is among bytes 41..54, wherever it stands.
  std::fill(b.begin() + 41, b.begin() + 55, 0);
  b[41] = 11;
  b[42] = 3;
  b[54] = 14;
  TNetParamBlock::Read(b, v, w, kGbk);
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(w.chanelchkN[n - 1], n == 3 || n == 11 || n == 14) << n;

  // An SSID filling its 32 bytes stops at the range end; 0xFF ends a shorter one.
  for (int i = 0; i < 32; ++i) b[119 + i] = 'a' + i % 26;
  TNetParamBlock::Read(b, v, w, kGbk);
  EXPECT_EQ(w.edt_wifi_ssid.size(), 32);
  b[125] = 0xFF;
  TNetParamBlock::Read(b, v, w, kGbk);
  EXPECT_EQ(w.edt_wifi_ssid, "abcdef");
}

// ---- printer kind ---------------------------------------------------------------------------

TEST(ParamBlocks, PrinterKind) {
  const std::pair<QByteArray, int> cases[] = {
      {"RV4T6", 0},         {"RV4T6-80 V2.1", 0}, {"ESP32", 1},       {"ESP32S3", 1}, {"esp32", 2},
      {"TELINK", 3},        {"TELINK8258", 3},    {"TELIN", 2},       {"", 2},        {"RV4T", 2},
      {QByteArray("RV4\0T6", 6), 2},
  };
  for (const auto& [model, kind] : cases) {
    EXPECT_EQ(PrinterKindOfModel(model), kind) << model.toStdString();
    ParamBlock info{};
    for (int i = 0; i < model.size(); ++i) info[kModelTextOffset + i] = static_cast<std::uint8_t>(model[i]);
    EXPECT_EQ(PrinterKindOf(info), kind) << model.toStdString();
  }
  EXPECT_EQ(LayoutForPrinterKind(2), ParamLayout::Short);
  for (int kind : {0, 1, 3}) EXPECT_EQ(LayoutForPrinterKind(kind), ParamLayout::Current);
}

// ---- checks ---------------------------------------------------------------------------------

TEST(ParamBlocks, FieldChecks) {
  struct Case {
    const char* name;
    void (*change)(ParamPageValues&, WifiPageValues&);
    ParamCheckResult::Failure failure;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {"defaults pass", [](ParamPageValues&, WifiPageValues&) {}, ParamCheckResult::Ok, "", ""},
      {"shown, 7 digits",
       [](ParamPageValues& v, WifiPageValues&) { v.RV3IDEdVisible = true; v.RV3IDEd = "1234567"; },
       ParamCheckResult::EcrIdLength, "RV3IDEd", "The length of ECR ID is error!"},
      {"shown, empty",
       [](ParamPageValues& v, WifiPageValues&) { v.RV3IDEdVisible = true; v.RV3IDEd = ""; },
       ParamCheckResult::EcrIdLength, "RV3IDEd", "The length of ECR ID is error!"},
      {"shown, 8 with a letter",
       [](ParamPageValues& v, WifiPageValues&) { v.RV3IDEdVisible = true; v.RV3IDEd = "1234567A"; },
       ParamCheckResult::EcrIdData, "RV3IDEd", "The data of ECR ID is Error!"},
      {"shown, 13 of any kind",
       [](ParamPageValues& v, WifiPageValues&) { v.RV3IDEdVisible = true; v.RV3IDEd = "AB-12 x/34567"; },
       ParamCheckResult::Ok, "", ""},
      {"hidden, 8 with a letter still checked",
       [](ParamPageValues& v, WifiPageValues&) { v.RV3IDEd = "abcdefgh"; },
       ParamCheckResult::EcrIdData, "RV3IDEd", "The data of ECR ID is Error!"},
      {"hidden, any other length",
       [](ParamPageValues& v, WifiPageValues&) { v.RV3IDEd = "123"; }, ParamCheckResult::Ok, "", ""},
      {"Wi-Fi model, no domain",
       [](ParamPageValues& v, WifiPageValues& w) { v.Flag1 = true; w.cbbDoMainCbx = -1; w.cbb_wifi_keyType = -1; },
       ParamCheckResult::WifiDomainUnchosen, "cbbDoMainCbx", ""},
      {"Wi-Fi model, no key type",
       [](ParamPageValues& v, WifiPageValues& w) { v.Flag1 = true; w.cbbDoMainCbx = 0; w.cbb_wifi_keyType = -1; },
       ParamCheckResult::WifiKeyTypeUnchosen, "cbb_wifi_keyType", ""},
      {"no Wi-Fi model, nothing chosen",
       [](ParamPageValues&, WifiPageValues& w) { w.cbbDoMainCbx = -1; w.cbb_wifi_keyType = -1; },
       ParamCheckResult::Ok, "", ""},
      {"Bluetooth, 32 characters",
       [](ParamPageValues& v, WifiPageValues&) { v.UiRadioGroup1 = 1; v.edtlanyani = QString(32, 'n'); },
       ParamCheckResult::BluetoothNameLength, "edtlanyani", "Length > 31"},
      {"Bluetooth, 31 characters",
       [](ParamPageValues& v, WifiPageValues&) { v.UiRadioGroup1 = 1; v.edtlanyani = QString(31, 'n'); },
       ParamCheckResult::Ok, "", ""},
      {"Bluetooth, 16 GBK characters are 32 bytes",
       [](ParamPageValues& v, WifiPageValues&) { v.UiRadioGroup1 = 1; v.edtlanyani = QString::fromUtf8("打").repeated(16); },
       ParamCheckResult::BluetoothNameLength, "edtlanyani", "Length > 31"},
      {"Ethernet, long name not checked",
       [](ParamPageValues& v, WifiPageValues&) { v.UiRadioGroup1 = 0; v.edtlanyani = QString(40, 'n'); },
       ParamCheckResult::Ok, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamPageValues v;
    WifiPageValues w;
    c.change(v, w);
    const ParamCheckResult r = CheckParamFields(v, w, kGbk);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(r.field, QString::fromUtf8(c.field));
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
  }
}

TEST(ParamBlocks, BlockInputChecksMatchTheBuilders) {
  struct Case {
    const char* name;
    void (*change)(ParamPageValues&, WifiPageValues&);
    std::optional<ParamLayout> layout;  // none: the printer kind is not known yet
    ParamCheckResult::Failure failure;
    const char* field;
  };
  const Case cases[] = {
      {"all good", [](ParamPageValues&, WifiPageValues&) {}, ParamLayout::Current, ParamCheckResult::Ok, ""},
      {"bad Wi-Fi subnet, gateway, DNS and key before the kind is known",
       [](ParamPageValues&, WifiPageValues& w) {
         w.edtSubnetEdt = w.edtGatewayEdt = w.edtDnsEdt1 = "1.2.3";
         w.cbb_wifi_keyType = 3;
         w.edtPswEdt = "12";
       },
       std::nullopt, ParamCheckResult::Ok, ""},
      {"the same for a printer of the short layout",
       [](ParamPageValues&, WifiPageValues& w) {
         w.edtSubnetEdt = w.edtGatewayEdt = w.edtDnsEdt1 = "1.2.3";
         w.cbb_wifi_keyType = 3;
         w.edtPswEdt = "12";
       },
       ParamLayout::Short, ParamCheckResult::Ok, ""},
      {"bad Wi-Fi subnet, current layout", [](ParamPageValues&, WifiPageValues& w) { w.edtSubnetEdt = "1.2.3"; },
       ParamLayout::Current, ParamCheckResult::InvalidAddress, "edtSubnetEdt"},
      {"bad new IP before the kind is known", [](ParamPageValues& v, WifiPageValues&) { v.NewIPAddrEd = "1.2"; },
       std::nullopt, ParamCheckResult::InvalidAddress, "NewIPAddrEd"},
      {"WEP key in use empty",
       [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 1; w.edtPswEdtN = {"abcde", "", "", ""}; w.rbPswRdoN = {false, true, false, false}; },
       ParamLayout::Current, ParamCheckResult::EmptyKey, "edtPswEdt2"},
      {"WEP key in use given",
       [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 1; w.edtPswEdtN = {"abcde", "", "", ""}; w.rbPswRdoN = {true, false, false, false}; },
       ParamLayout::Current, ParamCheckResult::Ok, ""},
      {"pass phrase empty", [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 2; w.edtPassPhraseEdt = ""; },
       ParamLayout::Current, ParamCheckResult::EmptyKey, "edtPassPhraseEdt"},
      {"pass phrase empty, short layout does not send it",
       [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 2; w.edtPassPhraseEdt = ""; },
       ParamLayout::Short, ParamCheckResult::Ok, ""},
      {"pre-calculated key empty", [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 3; w.edtPswEdt = ""; },
       ParamLayout::Current, ParamCheckResult::EmptyKey, "edtPswEdt"},
      {"no key type needs no key", [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 0; w.edtPassPhraseEdt = ""; },
       ParamLayout::Current, ParamCheckResult::Ok, ""},
      {"three-part new IP", [](ParamPageValues& v, WifiPageValues&) { v.NewIPAddrEd = "192.168.1"; },
       ParamLayout::Current, ParamCheckResult::InvalidAddress, "NewIPAddrEd"},
      {"part above 255 in the mask", [](ParamPageValues& v, WifiPageValues&) { v.edt_NetMask = "255.255.256.0"; },
       ParamLayout::Short, ParamCheckResult::InvalidAddress, "edt_NetMask"},
      {"letters in the Wi-Fi IP", [](ParamPageValues&, WifiPageValues& w) { w.edt_WiFi_Ip = "a.b.c.d"; },
       ParamLayout::Short, ParamCheckResult::InvalidAddress, "edt_WiFi_Ip"},
      {"bad DNS, current layout", [](ParamPageValues&, WifiPageValues& w) { w.edtDnsEdt2 = "8.8.8"; },
       ParamLayout::Current, ParamCheckResult::InvalidAddress, "edtDnsEdt2"},
      {"bad DNS, short layout does not use it", [](ParamPageValues&, WifiPageValues& w) { w.edtDnsEdt2 = "8.8.8"; },
       ParamLayout::Short, ParamCheckResult::Ok, ""},
      {"bad Wi-Fi IP, the font download does not use it", [](ParamPageValues&, WifiPageValues& w) { w.edt_WiFi_Ip = "x"; },
       ParamLayout::FontDownload, ParamCheckResult::Ok, ""},
      {"bad gateway, font download", [](ParamPageValues& v, WifiPageValues&) { v.edt_GateWay = "1.2"; },
       ParamLayout::FontDownload, ParamCheckResult::InvalidAddress, "edt_GateWay"},
      {"bad base station IP, wireless off",
       [](ParamPageValues& v, WifiPageValues&) { v.ck_Radio = false; v.BaseIPEdit = "x"; },
       ParamLayout::Current, ParamCheckResult::Ok, ""},
      {"bad base station IP, wireless on",
       [](ParamPageValues& v, WifiPageValues&) { v.ck_Radio = true; v.BaseIPEdit = "x"; },
       ParamLayout::Current, ParamCheckResult::InvalidAddress, "BaseIPEdit"},
      {"wireless number not a number",
       [](ParamPageValues& v, WifiPageValues&) { v.ck_Radio = true; v.WuxianPrinterIDEdit = "12a"; },
       ParamLayout::Short, ParamCheckResult::InvalidNumber, "WuxianPrinterIDEdit"},
      {"wireless number empty: never set",
       [](ParamPageValues& v, WifiPageValues&) { v.ck_Radio = true; v.WuxianPrinterIDEdit = ""; },
       ParamLayout::Current, ParamCheckResult::Ok, ""},
      {"pre-calculated key of 63 digits",
       [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 3; w.edtPswEdt = QString(63, 'A'); },
       ParamLayout::Current, ParamCheckResult::InvalidKey, "edtPswEdt"},
      {"pre-calculated key with a G",
       [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 3; w.edtPswEdt = QString(63, 'A') + "G"; },
       ParamLayout::Current, ParamCheckResult::InvalidKey, "edtPswEdt"},
      {"pre-calculated key in the short layout is not used",
       [](ParamPageValues&, WifiPageValues& w) { w.cbb_wifi_keyType = 3; w.edtPswEdt = "zz"; },
       ParamLayout::Short, ParamCheckResult::Ok, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamPageValues v = EthernetPage();
    v.WuxianPrinterIPEdit = "10.0.0.2";
    v.BaseIPEdit = "10.0.0.1";
    v.WuxianPrinterIDEdit = "5";
    WifiPageValues w = WifiPage();
    c.change(v, w);
    const ParamCheckResult r = CheckBlockInputs(v, w, c.layout);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(r.field, QString::fromUtf8(c.field));
    if (c.failure == ParamCheckResult::InvalidAddress) {
      EXPECT_EQ(r.message, "Invalid S/N");
    }
    // The key checks leave the wording, around the field's caption, to the form.
    const bool worded = c.failure == ParamCheckResult::InvalidKey || c.failure == ParamCheckResult::EmptyKey;
    if (c.failure != ParamCheckResult::Ok && !worded) {
      EXPECT_FALSE(r.message.isEmpty());
    }

    // What passes the check builds; what fails it would have stopped the builder.
    const auto build = [&] {
      // Without a layout the check covers what the short layout needs.
      const ParamLayout layout = c.layout.value_or(ParamLayout::Short);
      TPrnParamBlock::Build(v, {}, layout, kGbk);
      TNetParamBlock::Build(v, w, layout, kGbk);
    };
    if (r.ok()) {
      EXPECT_NO_THROW(build());
    } else if (c.failure != ParamCheckResult::EmptyKey) {  // an empty key builds, but is refused
      EXPECT_ANY_THROW(build());
    }
  }
}

TEST(ParamBlocks, AddressTexts) {
  const std::pair<QString, std::array<std::uint8_t, 4>> good[] = {
      {"192.168.1.7", {0xC0, 0xA8, 0x01, 0x07}},
      {"1.2.3.4", {1, 2, 3, 4}},
      {"", {0, 0, 0, 0}},
      {"0.0.0.0", {0, 0, 0, 0}},
      {"255.255.255.255", {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& [text, bytes] : good) {
    EXPECT_EQ(AddressBytes(text), bytes) << text.toStdString();
    if (!text.isEmpty()) {
      EXPECT_EQ(AddressText(bytes.data()), text);
    }
  }
  for (const char* bad : {"192.168.1", "1922.168.1.7", "a.b.c.d", "12345678", "1.2.3.300"})
    EXPECT_THROW(AddressBytes(QString::fromLatin1(bad)), EInvalidDeviceNumber) << bad;
}

TEST(ParamBlocks, AlertIntervalAndCodePageItems) {
  const std::pair<int, int> intervals[] = {{29, 30}, {30, 30}, {50, 50}, {900, 900}, {901, 30}, {-5, 30}};
  for (const auto& [in, out] : intervals) EXPECT_EQ(NormalizedAlertInterval(in), out) << in;

  EXPECT_EQ(CodePageNumberOfItem(" 21->简体中文"), 21);
  EXPECT_EQ(CodePageNumberOfItem("0->英文"), 0);
  EXPECT_EQ(CodePageNumberOfItem("21"), std::nullopt);
  EXPECT_EQ(CodePageNumberOfItem("x->y"), std::nullopt);
  EXPECT_EQ(CodePageNumberOfItem(""), std::nullopt);
  EXPECT_EQ(CodePageIndexOfNumber({"0->a", "5->b", "255->c"}, 255), 2);
  EXPECT_EQ(CodePageIndexOfNumber({"0->a", "5->b"}, 1), -1);
}
