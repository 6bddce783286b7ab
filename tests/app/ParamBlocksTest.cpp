// Blocks 121 and 122 against hand-made 256-byte goldens, their read-back, and the checks made
// before a download sends anything.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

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
  // A printer that left everything at 0xFF: texts come back empty, mapped combos without a
  // selection, numbers in full.
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.RV3IDEd, "");
  EXPECT_EQ(v.edtlanyani, "");
  EXPECT_EQ(v.cbb_PaperWidth, -1);
  EXPECT_EQ(v.cbb_PaperType, -1);
  EXPECT_EQ(v.cb_alert, -1);
  EXPECT_EQ(v.cbb_1, -1);
  EXPECT_EQ(v.cb_codepage, -1);
  EXPECT_EQ(v.cb_codepageText, "");
  EXPECT_EQ(v.cbbsort, -1);
  EXPECT_EQ(v.DensityEd, 255);
  EXPECT_EQ(v.se1, 65535);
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
  EXPECT_EQ(v.cb_codepage, -1);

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
  const std::tuple<std::uint8_t, std::uint8_t, int> sorts[] = {
      {0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0, 5, -1}, {2, 0, -1}, {0xFF, 0xFF, -1}};
  for (const auto& [speed, family, index] : sorts) {
    b[102] = speed;
    b[103] = family;
    TPrnParamBlock::Read(b, v, codePages, kGbk);
    EXPECT_EQ(v.cbbsort, index);
  }
  // The USB type is the byte as an index (the list shows none for 3); a margin that is no
  // multiple of 8 selects none.
  b[192] = 0x03;
  b[210] = 20;
  TPrnParamBlock::Read(b, v, codePages, kGbk);
  EXPECT_EQ(v.cbxUsbCommType, 3);
  EXPECT_EQ(v.cbb_1, -1);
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

  // A key number above 3 sets no edit and no radio button; an unknown key type selects none and
  // leaves the key length.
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
  EXPECT_EQ(w.cbb_wifi_keyType, -1);
  EXPECT_EQ(w.cbbKeyLengthCbx, 1);
}

TEST(ParamBlocks, NetBlockReadBackRules) {
  ParamBlock b = BlankParamBlock();
  ParamPageValues v;
  WifiPageValues w;
  // Printer link: 2 Ethernet, 1 Bluetooth, 4 Wi-Fi; 0 (none) and every other byte select none.
  const std::pair<std::uint8_t, int> links[] = {{0x02, 0}, {0x01, 1}, {0x04, 2}, {0x00, -1},
                                                {0x03, -1}, {0x06, -1}, {0x08, -1}, {0xFF, -1}};
  for (const auto& [byte, index] : links) {
    b[10] = byte;
    v.UiRadioGroup1 = 1;
    TNetParamBlock::Read(b, v, w, kGbk);
    EXPECT_EQ(v.UiRadioGroup1, index) << int(byte);
  }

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

// ---- bytes read back that the controls cannot show ------------------------------------------

namespace {

// What the controls make of values read back: a list shows no item for an index it lacks, an
// edit cuts a text longer than it takes. Spin edits keep in full what they cannot show.
void AsThePageShowsIt(ParamPageValues& v, WifiPageValues& w) {
  const auto list = [](int& index, int count) {
    if (index >= count) index = -1;
  };
  list(v.cbb_PaperWidth, 4);
  list(v.cbb_PaperType, 4);
  list(v.DefBaudRateCB, 6);
  list(v.cb_alert, 4);
  list(v.cbbsort, 4);
  list(v.cbbJianFan, 5);
  list(v.ComboBox2, 4);
  list(v.cbxUsbCommType, 2);
  list(v.cbb_OutPaper, 2);
  list(v.cbb_1, 9);
  list(v.UiRadioGroup1, 3);
  list(w.cbb_wifi_link, 2);
  list(w.cbb_safetype, 2);
  list(w.cbbDoMainCbx, 7);
  list(w.cbb_wifi_keyType, 4);
  list(w.cbbKeyLengthCbx, 2);
  v.edtlanyani.truncate(30);
  w.edt_wifi_ssid.truncate(32);
  w.edtPassPhraseEdt.truncate(63);
}

const QStringList kCodePages = {"0->英文", "3->PC850", "21->简体中文"};

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const char* text, int count, std::uint8_t pad) {
  Bytes out(std::size_t(count), pad);
  for (std::size_t i = 0; text[i] && i < out.size(); ++i) out[i] = std::uint8_t(text[i]);
  return out;
}
Bytes Repeat(std::uint8_t byte, int count) { return Bytes(std::size_t(count), byte); }
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A name of 31 bytes as the builder writes it, with the paper-out mode "NO" (1) at byte 128.
Bytes NameWithPaperOut(const char* text) {
  Bytes out = Text(text, 31, 0x00);
  out[128 - 112] = 0x01;
  return out;
}

struct Span {
  int block;  // 121 or 122
  int at;
  Bytes bytes;
};

struct UnshownCase {
  const char* name;
  std::vector<Span> printer;  // what the printer holds; the first span is the field's
  std::function<bool(const ParamPageValues&, const WifiPageValues&)> shows;
  const char* keptAs;  // the field whose bytes are kept aside; nullptr: the page holds them itself
  std::function<void(ParamPageValues&, WifiPageValues&)> change;  // then the user sets a value
  Bytes written;  // which the first span then gets
  bool powerOffShown = false;
};

using P = const ParamPageValues&;
using W = const WifiPageValues&;
using PM = ParamPageValues&;
using WM = WifiPageValues&;

const UnshownCase kUnshownCases[] = {
    // Block 121.
    {"density 255", {{121, 13, {0xFF}}}, [](P v, W) { return v.DensityEd == 255; }, nullptr,
     [](PM v, WM) { v.DensityEd = 4; }, {0x04}},
    {"density 10", {{121, 13, {0x0A}}}, [](P v, W) { return v.DensityEd == 10; }, nullptr,
     [](PM v, WM) { v.DensityEd = 9; }, {0x09}},
    {"paper width 80 mm", {{121, 60, {0x50}}}, [](P v, W) { return v.cbb_PaperWidth == -1; }, "cbb_PaperWidth",
     [](PM v, WM) { v.cbb_PaperWidth = 1; }, {56}},
    {"paper type 0", {{121, 64, {0x00}}}, [](P v, W) { return v.cbb_PaperType == -1; }, "cbb_PaperType",
     [](PM v, WM) { v.cbb_PaperType = 0; }, {0xA5}},
    {"label height 65535", {{121, 65, {0xFF, 0xFF}}}, [](P v, W) { return v.LabelHeightEd == "65535"; }, nullptr,
     [](PM v, WM) { v.LabelHeightEd = "300"; }, {0x01, 0x2C}},
    {"baud rate index 9", {{121, 68, {0x09}}}, [](P v, W) { return v.DefBaudRateCB == -1; }, "DefBaudRateCB",
     [](PM v, WM) { v.DefBaudRateCB = 2; }, {0x02}},
    {"alert type 0", {{121, 70, {0x00}}}, [](P v, W) { return v.cb_alert == -1; }, "cb_alert",
     [](PM v, WM) { v.cb_alert = 0; }, {0x03}},
    {"alert interval 5", {{121, 71, {0x00, 0x05}}}, [](P v, W) { return v.se1 == 5; }, nullptr,
     [](PM v, WM) { v.se1 = 60; }, {0x00, 0x3C}},
    {"alert interval never set", {{121, 71, {0xFF, 0xFF}}}, [](P v, W) { return v.se1 == 65535; }, nullptr,
     [](PM v, WM) { v.se1 = 900; }, {0x03, 0x84}},
    {"voice volume 9", {{121, 73, {0x09}}}, [](P v, W) { return v.sp_2 == 9; }, nullptr,
     [](PM v, WM) { v.sp_2 = 2; }, {0x02}},
    {"kitchen printer 255", {{121, 81, {0xFF}}}, [](P v, W) { return v.edKcid == "255"; }, nullptr,
     [](PM v, WM) { v.edKcid = "3"; }, {0x03}},
    {"printer family 5", {{121, 102, {0x00, 0x05}}}, [](P v, W) { return v.cbbsort == -1; }, "cbbsort",
     [](PM v, WM) { v.cbbsort = 2; }, {0x00, 0x01}},
    {"printer type never set", {{121, 102, {0xFF, 0xFF}}}, [](P v, W) { return v.cbbsort == -1; }, nullptr,
     [](PM v, WM) { v.cbbsort = 1; }, {0x01, 0x00}},
    {"language 7", {{121, 104, {0x07}}}, [](P v, W) { return v.cbbJianFan == -1; }, "cbbJianFan",
     [](PM v, WM) { v.cbbJianFan = 4; }, {0x04}},
    {"code page without an item", {{121, 106, {0x63}}},
     [](P v, W) { return v.cb_codepage == -1 && v.cb_codepageText.isEmpty(); }, "cb_codepage",
     [](PM v, WM) { v.cb_codepageText = "3->PC850"; }, {0x03}},
    {"cutter 4", {{121, 111, {0x04}}}, [](P v, W) { return v.ComboBox2 == -1; }, "ComboBox2",
     [](PM v, WM) { v.ComboBox2 = 3; }, {0x03}},
    {"Bluetooth name never set", {{121, 112, Repeat(0xFF, 31)}}, [](P v, W) { return v.edtlanyani.isEmpty(); },
     "edtlanyani", [](PM v, WM) { v.edtlanyani = "Bar"; }, NameWithPaperOut("Bar")},
    {"Bluetooth name ended by 0xFF", {{121, 112, Text("Bar", 31, 0xFF)}},
     [](P v, W) { return v.edtlanyani == "Bar"; }, "edtlanyani", [](PM v, WM) { v.edtlanyani = "Baz"; },
     NameWithPaperOut("Baz")},
    {"Bluetooth name of 31 characters", {{121, 112, Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", 31, 0)}},
     [](P v, W) { return v.edtlanyani == "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"; }, "edtlanyani",
     [](PM v, WM) { v.edtlanyani = "Kitchen"; }, NameWithPaperOut("Kitchen")},
    {"USB type 3", {{121, 192, {0x03}}}, [](P v, W) { return v.cbxUsbCommType == -1; }, "cbxUsbCommType",
     [](PM v, WM) { v.cbxUsbCommType = 0; }, {0x00}},
    {"USB number 255", {{121, 208, {0xFF}}}, [](P v, W) { return v.Edit1 == "255"; }, nullptr,
     [](PM v, WM) { v.Edit1 = "7"; }, {0x07}},
    // The copy of the paper-out mode at byte 128 (past the name) goes back with it.
    {"paper-out mode 2", {{121, 209, {0x02}}, {121, 128, {0x02}}}, [](P v, W) { return v.cbb_OutPaper == -1; },
     "cbb_OutPaper", [](PM v, WM) { v.cbb_OutPaper = 0; }, {0x00}},
    {"paper margin 20", {{121, 210, {0x14}}}, [](P v, W) { return v.cbb_1 == -1; }, "cbb_1",
     [](PM v, WM) { v.cbb_1 = 0; }, {0x08}},
    {"power-off time 0", {{121, 208, {0x00, 0x00}}}, [](P v, W) { return v.SpinEdit3 == 0; }, nullptr,
     [](PM v, WM) { v.SpinEdit3 = 480; }, {0xE0, 0x01}, true},
    {"power-off time never set", {{121, 208, {0xFF, 0xFF}}}, [](P v, W) { return v.SpinEdit3 == 65535; }, nullptr,
     [](PM v, WM) { v.SpinEdit3 = 5; }, {0x05, 0x00}, true},
    // Block 122.
    {"Ethernet automatic IP never set", {{122, 9, {0xFF}}}, [](P v, W) { return !v.ck_AutoIP; }, "ck_AutoIP",
     [](PM v, WM) { v.ck_AutoIP = true; }, {0x01}},
    {"printer link 3", {{122, 10, {0x03}}}, [](P v, W) { return v.UiRadioGroup1 == -1; }, "UiRadioGroup1",
     [](PM v, WM) { v.UiRadioGroup1 = 1; }, {0x01}},
    {"printer link never set", {{122, 10, {0xFF}}}, [](P v, W) { return v.UiRadioGroup1 == -1; },
     "UiRadioGroup1", [](PM v, WM) { v.UiRadioGroup1 = 2; }, {0x04}},
    {"no printer link", {{122, 10, {0x00}}}, [](P v, W) { return v.UiRadioGroup1 == -1; }, nullptr,
     [](PM v, WM) { v.UiRadioGroup1 = 0; }, {0x02}},
    {"Wi-Fi automatic IP 7", {{122, 11, {0x07}}}, [](P, W w) { return !w.ck_AutoWifi; }, "ck_AutoWifi",
     [](PM, WM w) { w.ck_AutoWifi = true; }, {0x01}},
    // An unknown key type keeps the key number and the key area behind it too.
    {"key type 9", {{122, 16, {0x09}}}, [](P, W w) { return w.cbb_wifi_keyType == -1; }, "cbb_wifi_keyType",
     [](PM, WM w) { w.cbb_wifi_keyType = 0; }, {0x00}},
    {"WEP key number 7", {{122, 17, {0x07}}},
     [](P, W w) { return w.rbPswRdoN == std::array<bool, 4>{true, false, false, false}; }, "rbPswRdo",
     [](PM, WM w) {
       w.rbPswRdoN = {false, true, false, false};
       w.edtPswEdtN[1] = "fghij";
     },
     {0x01}},
    {"link mode 0", {{122, 38, {0x00}}}, [](P, W w) { return w.cbb_wifi_link == -1; }, nullptr,
     [](PM, WM w) { w.cbb_wifi_link = 1; }, {0x02}},
    {"link mode never set", {{122, 38, {0xFF}}}, [](P, W w) { return w.cbb_wifi_link == -1; }, "cbb_wifi_link",
     [](PM, WM w) { w.cbb_wifi_link = 0; }, {0x01}},
    {"safe mode 2", {{122, 39, {0x02}}}, [](P, W w) { return w.cbb_safetype == -1; }, "cbb_safetype",
     [](PM, WM w) { w.cbb_safetype = 1; }, {0x01}},
    {"domain 7", {{122, 40, {0x07}}}, [](P, W w) { return w.cbbDoMainCbx == -1; }, "cbbDoMainCbx",
     [](PM, WM w) { w.cbbDoMainCbx = 2; }, {0x02}},
    {"channels ended by 0xFF", {{122, 41, Join({1, 6, 11}, Repeat(0xFF, 11))}},
     [](P, W w) { return w.chanelchkN[0] && w.chanelchkN[5] && w.chanelchkN[10] && !w.chanelchkN[1]; },
     "chanelchk", [](PM, WM w) { w.chanelchkN[1] = true; }, Join({1, 2, 6, 11}, Repeat(0, 10))},
    {"channels never set", {{122, 41, Repeat(0xFF, 14)}},
     [](P, W w) { return w.chanelchkN == std::array<bool, 14>{}; }, "chanelchk",
     [](PM, WM w) { w.chanelchkN[13] = true; }, Join({14}, Repeat(0, 13))},
    {"pass phrase ended by 0xFF", {{122, 55, Text("pass", 64, 0xFF)}, {122, 16, {0x03}}},
     [](P, W w) { return w.cbb_wifi_keyType == 2 && w.edtPassPhraseEdt == "pass"; }, "nb1",
     [](PM, WM w) { w.edtPassPhraseEdt = "word"; }, Text("word", 64, 0x00)},
    {"pre-calculated key in a key area of 0xFF", {{122, 55, Join(Repeat(0xA5, 32), Repeat(0xFF, 32))}, {122, 16, {0x02}}},
     [](P, W w) { return w.cbb_wifi_keyType == 3 && w.edtPswEdt == QString("A5").repeated(32); },
     "nb1", [](PM, WM w) { w.edtPswEdt = QString(64, QLatin1Char('0')); }, Repeat(0x00, 64)},
    {"SSID never set", {{122, 119, Repeat(0xFF, 32)}}, [](P, W w) { return w.edt_wifi_ssid.isEmpty(); },
     "edt_wifi_ssid", [](PM, WM w) { w.edt_wifi_ssid = "Cafe"; }, Text("Cafe", 32, 0x00)},
};

}  // namespace

TEST(ParamBlocks, BytesTheControlsCannotShowGoBackUntilTheUserSetsTheField) {
  // Blocks of a printer set up by this program, in which one field at a time holds what the
  // controls cannot show.
  ParamPageValues page = PrinterPage();
  page.cb_codepageText = kCodePages[2];
  const ParamBlock base121 = TPrnParamBlock::Build(page, {}, ParamLayout::Current, kGbk);
  const ParamBlock base122 = TNetParamBlock::Build(EthernetPage(), WifiPage(), ParamLayout::Current, kGbk);
  // The page as a read-back leaves it (the shown state of controls is the page's own).
  const auto readBack = [&](const ParamBlock& read121, const ParamBlock& read122, bool powerOffShown,
                            ParamPageValues& v, WifiPageValues& w) {
    v.RV3IDEdVisible = true;
    v.ck_Radio = true;
    v.SpinEdit3Visible = powerOffShown;
    v.LabelProbeEd = page.LabelProbeEd;  // never read back
    v.cbb_OutPaper = page.cbb_OutPaper;  // not read back while the power-off time is shown
    TPrnParamBlock::Read(read121, v, kCodePages, kGbk);
    TNetParamBlock::Read(read122, v, w, kGbk);
    AsThePageShowsIt(v, w);
    return FindUnshownBytes(read121, read122, v, w, kGbk);
  };
  for (const UnshownCase& c : kUnshownCases) {
    SCOPED_TRACE(c.name);
    ParamBlock read121 = base121, read122 = base122;
    for (const Span& span : c.printer)
      std::copy(span.bytes.begin(), span.bytes.end(), (span.block == 121 ? read121 : read122).begin() + span.at);

    ParamPageValues v, baseV;
    WifiPageValues w, baseW;
    PrinterKeptBytes kept;
    kept.unshown = readBack(read121, read122, c.powerOffShown, v, w);
    EXPECT_TRUE(c.shows(v, w));
    // Kept aside: the field's bytes, besides those the printer's own blocks already need (bytes
    // the short layout writes in another way).
    UnshownFields own = readBack(base121, base122, c.powerOffShown, baseV, baseW);
    QStringList keptNow;
    for (const auto& [field, bytes] : kept.unshown)
      if (!own.count(field) || own.at(field).bytes != bytes.bytes) keptNow << field;
    if (c.keptAs) {
      EXPECT_TRUE(keptNow.contains(QString::fromLatin1(c.keptAs))) << keptNow.join(' ').toStdString();
    } else {
      EXPECT_TRUE(keptNow.isEmpty()) << keptNow.join(' ').toStdString();
    }
    // Downloaded untouched: both blocks as they were read, to the last byte.
    EXPECT_TRUE(SameBlock(read121, TPrnParamBlock::Build(v, kept, ParamLayout::Current, kGbk)));
    EXPECT_TRUE(SameBlock(read122, TNetParamBlock::Build(v, w, kept, ParamLayout::Current, kGbk)));

    // A value the user sets is written as it always is.
    c.change(v, w);
    const Span& field = c.printer.front();
    const ParamBlock changed = field.block == 121 ? TPrnParamBlock::Build(v, kept, ParamLayout::Current, kGbk)
                                                  : TNetParamBlock::Build(v, w, kept, ParamLayout::Current, kGbk);
    EXPECT_EQ(Bytes(changed.begin() + field.at, changed.begin() + field.at + int(c.written.size())), c.written);
  }
}

TEST(ParamBlocks, ABlankPrinterGetsItsBlocksBackInBothLayouts) {
  // A printer that never had its blocks written holds 0xFF in every byte of both, and of the
  // device information where its fields stand.
  const ParamBlock blank = BlankParamBlock();
  ParamPageValues v;  // the parameter page as it starts: ECR identity, printer type, language hidden
  v.cbbsortVisible = false;
  v.cbbJianFanVisible = false;
  WifiPageValues w;
  TPrnParamBlock::Read(blank, v, kCodePages, kGbk);
  TNetParamBlock::Read(blank, v, w, kGbk);
  AsThePageShowsIt(v, w);
  PrinterKeptBytes kept;
  kept.unshown = FindUnshownBytes(blank, blank, v, w, kGbk);

  // The bytes the program always sets: the ECR number 0 when the printer had none, the check
  // point of the hidden probe field, the constants 0xAA and the end mark; in the short layout the
  // key of the older Wi-Fi module, whose field no read-back fills.
  struct Case {
    const char* name;
    ParamLayout layout;
    std::map<int, std::uint8_t> set121;
    std::map<int, std::uint8_t> set122;
  };
  std::map<int, std::uint8_t> shortKey;
  for (int i = 23; i <= 35; ++i) shortKey[i] = 0x00;
  shortKey[4] = 0xAA;
  const Case cases[] = {
      {"current", ParamLayout::Current, {{4, 0}, {5, 0}, {6, 0}, {7, 0}, {67, 0xA0}, {110, 0xAA}, {254, 0x55}, {255, 0x55}},
       {{4, 0xAA}}},
      {"short", ParamLayout::Short, {{4, 0}, {5, 0}, {6, 0}, {7, 0}, {67, 0xA0}, {254, 0x55}, {255, 0x55}}, shortKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamBlock expected121 = blank, expected122 = blank;
    for (const auto& [at, byte] : c.set121) expected121[at] = byte;
    for (const auto& [at, byte] : c.set122) expected122[at] = byte;
    EXPECT_TRUE(SameBlock(expected121, TPrnParamBlock::Build(v, kept, c.layout, kGbk)));
    EXPECT_TRUE(SameBlock(expected122, TNetParamBlock::Build(v, w, kept, c.layout, kGbk)));
  }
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
