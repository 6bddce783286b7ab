#include "app/ParamBlocks.h"

#include <algorithm>
#include <vector>

#include "app/Defs.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"

namespace app {

namespace {

// Block 121 positions.
constexpr int kEcrNumber = 4;     // 4..7, big-endian
constexpr int kEcrText = 193;     // 193..205
constexpr int kEcrTextLen = 13;
constexpr int kBtName = kBluetoothNameOffset;  // 112..142
constexpr int kBtNameLen = kBluetoothNameLength;
constexpr int kOutPaperInName = 128;  // older firmware looks for the paper-out mode here
constexpr int kPrinterType = 102;     // 102..105
constexpr int kWireless = 160;        // 160..171

// Block 122 positions, current layout.
constexpr int kChannels = 41;  // 41..54
constexpr int kChannelCount = 14;
constexpr int kKeyArea = 55;   // 55..118
constexpr int kKeyAreaLen = 64;
constexpr int kSsid = 119;     // 119..150
constexpr int kSsidLen = 32;

// Block 122 positions, short layout.
constexpr int kShortKey = 23;  // 23..35
constexpr int kShortKeyLen = 13;
constexpr int kShortSsid = 36;  // 36..67

std::optional<int> TextToInt(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

std::uint8_t Low(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

void PutBE16(ParamBlock& b, int at, int value) {
  b[at] = Low(value >> 8);
  b[at + 1] = Low(value);
}

void PutBE32(ParamBlock& b, int at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void PutLE32(ParamBlock& b, int at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetBE32(const ParamBlock& b, int at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | b[at + i];
  return v;
}

bool AllFF(const ParamBlock& b, int at, int count) {
  return std::all_of(b.begin() + at, b.begin() + at + count, [](std::uint8_t x) { return x == 0xFF; });
}

// The text in the code page, at most maxBytes long, never ending inside a character.
QByteArray AnsiPrefix(const QString& text, int maxBytes, int codePage) {
  QByteArray all = platform::FromUnicode(text, codePage);
  if (all.size() <= maxBytes) return all;
  QByteArray out;
  for (int i = 0; i < text.size();) {
    const int len = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    const QByteArray one = platform::FromUnicode(text.mid(i, len), codePage);
    if (out.size() + one.size() > maxBytes) break;
    out += one;
    i += len;
  }
  return out;
}

// Copies bytes into b from at; the rest of the count bytes become pad.
void PutPadded(ParamBlock& b, int at, int count, const QByteArray& bytes, std::uint8_t pad) {
  const int n = std::min<int>(count, bytes.size());
  for (int i = 0; i < count; ++i) b[at + i] = i < n ? static_cast<std::uint8_t>(bytes[i]) : pad;
}

void PutBytes(ParamBlock& b, int at, int maxCount, const QByteArray& bytes) {
  const int n = std::min<int>(maxCount, bytes.size());
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(bytes[i]);
}

void PutAddress(ParamBlock& b, int at, const QString& text) {
  const auto bytes = AddressBytes(text);
  std::copy(bytes.begin(), bytes.end(), b.begin() + at);
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

bool IsHexKey(const QString& text) {
  if (text.size() != 2 * 32) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return HexDigit(c) >= 0; });
}

// The WEP key in use: the first checked radio button, -1 when none is.
int CheckedWepKey(const WifiPageValues& w) {
  for (int i = 0; i < 4; ++i)
    if (w.rbPswRdoN[i]) return i;
  return -1;
}

// The wireless printer number as the 32 bits of bytes 168..171: an empty field is a number
// never set (all bits 1); otherwise a decimal number up to 4294967295 (a negative one, as older
// versions showed numbers from 2^31 on, stands for the same bits).
constexpr std::uint32_t kUnsetWirelessNumber = 0xFFFFFFFFu;
std::optional<std::uint32_t> WirelessNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return kUnsetWirelessNumber;
  bool ok = false;
  const std::uint32_t number = trimmed.toUInt(&ok, 10);
  if (ok) return number;
  const int negative = trimmed.toInt(&ok, 10);
  if (ok) return static_cast<std::uint32_t>(negative);
  return std::nullopt;
}

QString WirelessNumberError(const QString& text) {
  return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString KeyError() { return Defs::PrecalculatedKeyInvalid.arg(QStringLiteral("Key Data(Hex)")); }

void WriteEcrIdentity(ParamBlock& b, const ParamPageValues& v, const PrinterKeptBytes& kept,
                      int codePage) {
  if (v.RV3IDEdVisible) {
    const QByteArray id = AnsiPrefix(v.RV3IDEd, kEcrTextLen, codePage);
    if (platform::FromUnicode(v.RV3IDEd, codePage).size() > 8) {
      PutBytes(b, kEcrText, kEcrTextLen, id);
    } else {
      PutBE32(b, kEcrNumber, static_cast<std::uint32_t>(TextToInt(v.RV3IDEd).value_or(0)));
    }
    return;
  }
  // Hidden field: the printer's own identity goes back in the form it was found.
  const ParamBlock& rb = kept.readBack121;
  if (AllFF(rb, kEcrText, kEcrTextLen)) {
    if (AllFF(rb, kEcrNumber, 4)) {
      PutBE32(b, kEcrNumber, 0);
    } else {
      std::copy(rb.begin() + kEcrNumber, rb.begin() + kEcrNumber + 4, b.begin() + kEcrNumber);
    }
  } else {
    for (int i = 0; i < kEcrTextLen; ++i) {
      const std::uint8_t c = rb[kEcrText + i];
      if (c == 0x00 || c == 0xFF) break;
      b[kEcrText + i] = c;
    }
  }
}

// ---- bytes read back that the pages do not show ----------------------------------------------

// One field of a block that the read-back fills: where its bytes stand in each layout and the
// values of the pages its bytes are built from.
struct ReadBackField {
  const char* name;
  int at;
  int count;
  int shortAt;  // -1: not in the short layout
  bool (*applies)(const ParamPageValues& v);  // the builders write it from the page now
  QVariantList (*shown)(const ParamPageValues& v, const WifiPageValues& w);
};

bool Always(const ParamPageValues&) { return true; }
// The printer type and language go back as the device information gave them while one is hidden.
bool TypeFromPage(const ParamPageValues& v) { return v.cbbsortVisible && v.cbbJianFanVisible; }
bool PowerOffShown(const ParamPageValues& v) { return v.SpinEdit3Visible; }
bool PowerOffHidden(const ParamPageValues& v) { return !v.SpinEdit3Visible; }

template <typename T, std::size_t N>
QVariantList ListOf(const std::array<T, N>& values) {
  QVariantList out;
  for (const T& value : values) out << QVariant::fromValue(value);
  return out;
}

// One value of the parameter page, or of the Wi-Fi page.
template <auto member>
QVariantList Page(const ParamPageValues& v, const WifiPageValues&) {
  return {v.*member};
}
template <auto member>
QVariantList Wifi(const ParamPageValues&, const WifiPageValues& w) {
  return {w.*member};
}

const ReadBackField kPrinterFields[] = {
    {"DensityEd", 13, 1, 13, Always, Page<&ParamPageValues::DensityEd>},
    {"cbb_PaperWidth", 60, 1, -1, Always, Page<&ParamPageValues::cbb_PaperWidth>},
    {"sp_1", 61, 1, 61, Always, Page<&ParamPageValues::sp_1>},
    {"cbb_PaperType", 64, 1, 64, Always, Page<&ParamPageValues::cbb_PaperType>},
    {"LabelHeightEd", 65, 2, 65, Always, Page<&ParamPageValues::LabelHeightEd>},
    {"DefBaudRateCB", 68, 1, 68, Always, Page<&ParamPageValues::DefBaudRateCB>},
    {"cb_alert", 70, 1, 70, Always, Page<&ParamPageValues::cb_alert>},
    {"se1", 71, 2, 71, Always, Page<&ParamPageValues::se1>},
    {"sp_2", 73, 1, -1, Always, Page<&ParamPageValues::sp_2>},
    {"edKcid", 81, 1, 81, Always, Page<&ParamPageValues::edKcid>},
    {"cbbsort", 102, 2, 102, TypeFromPage, Page<&ParamPageValues::cbbsort>},
    {"cbbJianFan", 104, 1, 104, TypeFromPage, Page<&ParamPageValues::cbbJianFan>},
    {"cb_codepage", 106, 1, 106, Always, Page<&ParamPageValues::cb_codepageText>},
    {"ComboBox2", 111, 1, -1, Always, Page<&ParamPageValues::ComboBox2>},
    {"edtlanyani", kBtName, kBtNameLen, kBtName, Always, Page<&ParamPageValues::edtlanyani>},
    {"cbxUsbCommType", 192, 1, -1, Always, Page<&ParamPageValues::cbxUsbCommType>},
    {"SpinEdit3", 208, 2, -1, PowerOffShown, Page<&ParamPageValues::SpinEdit3>},
    {"Edit1", 208, 1, -1, PowerOffHidden, Page<&ParamPageValues::Edit1>},
    {"cbb_OutPaper", 209, 1, -1, PowerOffHidden, Page<&ParamPageValues::cbb_OutPaper>},
    {"cbb_1", 210, 1, -1, Always, Page<&ParamPageValues::cbb_1>},
};

const ReadBackField kNetFields[] = {
    {"NewIPAddrEd", 0, 4, 0, Always, Page<&ParamPageValues::NewIPAddrEd>},
    {"edt_GateWay", 5, 4, 5, Always, Page<&ParamPageValues::edt_GateWay>},
    {"ck_AutoIP", 9, 1, 9, Always, Page<&ParamPageValues::ck_AutoIP>},
    {"UiRadioGroup1", 10, 1, -1, Always, Page<&ParamPageValues::UiRadioGroup1>},
    {"ck_AutoWifi", 11, 1, -1, Always, Wifi<&WifiPageValues::ck_AutoWifi>},
    {"edt_NetMask", 12, 4, 12, Always, Page<&ParamPageValues::edt_NetMask>},
    {"cbb_wifi_keyType", 16, 1, 16, Always,
     [](const ParamPageValues&, const WifiPageValues& w) {
       return QVariantList{w.cbb_wifi_keyType, w.cbbKeyLengthCbx};
     }},
    {"rbPswRdo", 17, 1, -1, Always,
     [](const ParamPageValues&, const WifiPageValues& w) {
       return QVariantList{w.cbb_wifi_keyType} + ListOf(w.rbPswRdoN);
     }},
    {"edt_WiFi_Ip", 18, 4, 17, Always, Wifi<&WifiPageValues::edt_WiFi_Ip>},
    {"edtSubnetEdt", 22, 4, -1, Always, Wifi<&WifiPageValues::edtSubnetEdt>},
    {"edtGatewayEdt", 26, 4, -1, Always, Wifi<&WifiPageValues::edtGatewayEdt>},
    {"edtDnsEdt1", 30, 4, -1, Always, Wifi<&WifiPageValues::edtDnsEdt1>},
    {"edtDnsEdt2", 34, 4, -1, Always, Wifi<&WifiPageValues::edtDnsEdt2>},
    {"cbb_wifi_link", 38, 1, 21, Always, Wifi<&WifiPageValues::cbb_wifi_link>},
    {"cbb_safetype", 39, 1, 22, Always, Wifi<&WifiPageValues::cbb_safetype>},
    {"cbbDoMainCbx", 40, 1, -1, Always, Wifi<&WifiPageValues::cbbDoMainCbx>},
    {"chanelchk", kChannels, kChannelCount, -1, Always,
     [](const ParamPageValues&, const WifiPageValues& w) { return ListOf(w.chanelchkN); }},
    // The key area: whichever key the key type takes.
    {"nb1", kKeyArea, kKeyAreaLen, -1, Always,
     [](const ParamPageValues&, const WifiPageValues& w) {
       return QVariantList{w.cbb_wifi_keyType, w.edtPswEdt, w.edtPassPhraseEdt} + ListOf(w.rbPswRdoN) +
              ListOf(w.edtPswEdtN);
     }},
    {"edt_wifi_ssid", kSsid, kSsidLen, kShortSsid, Always, Wifi<&WifiPageValues::edt_wifi_ssid>},
};

// Byte 128, inside the name's range, takes the paper-out mode when it lies past the NUL that
// ends the name (current layout); it is then no byte of the name.
bool PaperOutAfterName(const QByteArray& name) {
  const int nul = name.indexOf('\0');
  return nul >= 0 && nul < kOutPaperInName - kBtName;
}

// Writes the bytes kept for each field whose page values are still those shown for them.
template <std::size_t N>
void PutUnshown(ParamBlock& b, const ReadBackField (&fields)[N], const ParamPageValues& v,
                const WifiPageValues& w, const UnshownFields& unshown, ParamLayout layout) {
  // The font download's blocks take their fields from the pages and the printer's own reply.
  if (layout == ParamLayout::FontDownload) return;
  for (const ReadBackField& f : fields) {
    const auto kept = unshown.find(QString::fromLatin1(f.name));
    if (kept == unshown.end() || !f.applies(v) || kept->second.shown != f.shown(v, w)) continue;
    const int at = layout == ParamLayout::Current ? f.at : f.shortAt;
    if (at < 0 || kept->second.bytes.size() != f.count) continue;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(kept->second.bytes.constData()), f.count, b.begin() + at);
  }
}

QByteArray BytesAt(const ParamBlock& b, int at, int count) {
  return QByteArray(reinterpret_cast<const char*>(b.data()) + at, count);
}

// The fields whose bytes in block differ from those the builders make of what the pages show,
// in either layout (rebuilt and rebuiltShort).
template <std::size_t N>
void FindUnshown(const ParamBlock& block, const ParamBlock& rebuilt, const ParamBlock& rebuiltShort,
                 const ReadBackField (&fields)[N], const ParamPageValues& v, const WifiPageValues& w,
                 UnshownFields& out) {
  for (const ReadBackField& f : fields) {
    if (!f.applies(v)) continue;
    const QByteArray read = BytesAt(block, f.at, f.count);
    QByteArray again = BytesAt(rebuilt, f.at, f.count);
    if (f.at == kBtName && PaperOutAfterName(read)) again[kOutPaperInName - kBtName] = read[kOutPaperInName - kBtName];
    if (read != again || (f.shortAt >= 0 && read != BytesAt(rebuiltShort, f.shortAt, f.count)))
      out[QString::fromLatin1(f.name)] = {read, f.shown(v, w)};
  }
}

}  // namespace

ParamBlock BlankParamBlock() {
  ParamBlock b;
  b.fill(0xFF);
  return b;
}

ParamLayout LayoutForPrinterKind(int printerKind) {
  return printerKind == 2 ? ParamLayout::Short : ParamLayout::Current;
}

int PrinterKindOfModel(const QByteArray& model) {
  const int nul = model.indexOf('\0');
  const QByteArray text = nul >= 0 ? model.left(nul) : model;
  if (text.startsWith("RV4T6")) return 0;
  if (text.startsWith("ESP32")) return 1;
  if (text.startsWith("TELINK")) return 3;
  return 2;
}

int PrinterKindOf(const ParamBlock& deviceInfo) {
  return PrinterKindOfModel(QByteArray(reinterpret_cast<const char*>(deviceInfo.data()) + kModelTextOffset,
                                       kParamBlockSize - kModelTextOffset));
}

// ---- block 121 ------------------------------------------------------------------------------

ParamBlock TPrnParamBlock::Build(const ParamPageValues& v, const PrinterKeptBytes& kept,
                                 ParamLayout layout, int codePage) {
  const bool current = layout == ParamLayout::Current;
  const bool fontDownload = layout == ParamLayout::FontDownload;
  ParamBlock b = BlankParamBlock();

  WriteEcrIdentity(b, v, kept, codePage);

  b[13] = Low(v.DensityEd);
  if (current) {
    static constexpr std::uint8_t kWidths[] = {72, 56, 48, 32};
    if (v.cbb_PaperWidth >= 0 && v.cbb_PaperWidth < 4) b[60] = kWidths[v.cbb_PaperWidth];
  }
  b[61] = Low(v.sp_1);
  if (v.cbb_PaperType >= 0 && v.cbb_PaperType < 4) b[64] = Low(165 + v.cbb_PaperType);
  PutBE16(b, 65, TextToInt(v.LabelHeightEd).value_or(210));
  b[67] = Low(v.LabelProbeEd * 8 + 160);
  b[68] = Low(v.DefBaudRateCB);
  b[80] = 0xFF;
  b[81] = Low(TextToInt(v.edKcid).value_or(1));
  if (!fontDownload) {
    static constexpr std::uint8_t kAlerts[] = {3, 2, 1, 4};
    if (v.cb_alert >= 0 && v.cb_alert < 4) b[70] = kAlerts[v.cb_alert];
    PutBE16(b, 71, v.se1);
  }
  if (current) b[73] = Low(v.sp_2);
  if (v.cbbsort >= 0 && v.cbbsort < 4) {
    b[102] = Low(v.cbbsort % 2);  // speed: medium 0, high 1
    b[103] = Low(v.cbbsort / 2);  // family: rv4 0, rw4 1
  }
  b[104] = Low(v.cbbJianFan);
  if (v.chkClearVisible && v.chkClear) b[105] = 0xAA;
  if (const auto number = CodePageNumberOfItem(v.cb_codepageText)) b[106] = Low(*number);
  if (current) {
    b[110] = 0xAA;
    b[111] = Low(v.ComboBox2);
  }
  if (fontDownload)
    std::copy_n(kept.deviceInfo.begin() + kBtName, kBtNameLen, b.begin() + kBtName);
  else
    PutPadded(b, kBtName, kBtNameLen, AnsiPrefix(v.edtlanyani, kBtNameLen, codePage), 0x00);

  if (v.ck_Radio) {
    PutAddress(b, 160, v.WuxianPrinterIPEdit);
    PutAddress(b, 164, v.BaseIPEdit);
    const auto number = WirelessNumber(v.WuxianPrinterIDEdit);
    if (!number) throw ParamInputError(WirelessNumberError(v.WuxianPrinterIDEdit));
    PutLE32(b, 168, *number);
  }
  // The font download also keeps the printer's own bytes while the clear box is hidden.
  if (!v.cbbsortVisible || !v.cbbJianFanVisible || (fontDownload && !v.chkClearVisible))
    std::copy(kept.deviceInfo.begin() + kPrinterType, kept.deviceInfo.begin() + kPrinterType + 4,
              b.begin() + kPrinterType);
  if (!v.ck_Radio)
    std::copy(kept.deviceInfo.begin() + kWireless, kept.deviceInfo.begin() + kWireless + 12,
              b.begin() + kWireless);

  b[254] = 0x55;
  b[255] = 0x55;
  if (fontDownload) b[192] = Low(v.cbxUsbCommType);
  if (current) {
    b[192] = Low(v.cbxUsbCommType);
    if (v.SpinEdit3Visible) {
      b[208] = Low(v.SpinEdit3);
      b[209] = Low(v.SpinEdit3 >> 8);
    } else {
      b[208] = Low(TextToInt(v.Edit1).value_or(0));
      b[209] = Low(v.cbb_OutPaper);
    }
    b[210] = (v.cbb_1 >= 0 && v.cbb_1 < 9) ? Low((v.cbb_1 + 1) * 8) : 72;
  }
  PutUnshown(b, kPrinterFields, v, WifiPageValues{}, kept.unshown, layout);
  // The paper-out mode also goes to byte 128 for firmware that reads it there, but only where
  // that byte lies past the name's terminating NUL, so the name is never changed: the mode byte
  // 209 got (also one read back), or the list's while 209 holds the power-off time.
  if (current && PaperOutAfterName(QByteArray(reinterpret_cast<const char*>(b.data()) + kBtName, kBtNameLen)))
    b[kOutPaperInName] = v.SpinEdit3Visible ? Low(v.cbb_OutPaper) : b[209];
  return b;
}

void TPrnParamBlock::Read(const ParamBlock& b, ParamPageValues& v, const QStringList& codePageItems,
                          int codePage) {
  if (!AllFF(b, kEcrText, kEcrTextLen)) {
    v.RV3IDEd = FieldText(b.data() + kEcrText, kEcrTextLen, codePage);
  } else if (!AllFF(b, kEcrNumber, 4)) {
    // Number form: shown as the 8 digits it was written from.
    v.RV3IDEd = QStringLiteral("%1").arg(GetBE32(b, kEcrNumber), 8, 10, QLatin1Char('0'));
  } else {
    v.RV3IDEd.clear();
  }

  // Numbers are taken in full; a byte that no item stands for selects none.
  v.DensityEd = b[13];
  switch (b[60]) {
    case 72: v.cbb_PaperWidth = 0; break;
    case 56: v.cbb_PaperWidth = 1; break;
    case 48: v.cbb_PaperWidth = 2; break;
    case 32: v.cbb_PaperWidth = 3; break;
    default: v.cbb_PaperWidth = -1; break;
  }
  v.sp_1 = b[61];
  v.cbb_1 = (b[210] >= 8 && b[210] <= 72 && b[210] % 8 == 0) ? b[210] / 8 - 1 : -1;
  v.cbb_PaperType = (b[64] >= 165 && b[64] <= 168) ? b[64] - 165 : -1;
  v.LabelHeightEd = QString::number(b[65] * 256 + b[66]);
  v.DefBaudRateCB = b[68];
  v.edKcid = QString::number(b[81]);
  switch (b[70]) {
    case 1: v.cb_alert = 2; break;
    case 2: v.cb_alert = 1; break;
    case 3: v.cb_alert = 0; break;
    case 4: v.cb_alert = 3; break;
    default: v.cb_alert = -1; break;
  }
  v.se1 = b[71] * 256 + b[72];
  v.sp_2 = b[73];

  // Speed 0 or 1 and family 0 or 1 make the four printer types.
  v.cbbsort = (b[102] <= 1 && b[103] <= 1) ? b[102] + 2 * b[103] : -1;
  v.cbbJianFan = b[104];
  if (v.chkClearVisible) v.chkClear = b[105] == 0xAA;
  v.ComboBox2 = b[111];
  v.cb_codepage = CodePageIndexOfNumber(codePageItems, b[106]);
  v.cb_codepageText = v.cb_codepage >= 0 ? codePageItems[v.cb_codepage] : QString();

  v.edtlanyani = FieldText(b.data() + kBtName, kBtNameLen, codePage);
  v.WuxianPrinterIPEdit = AddressText(b.data() + 160);
  v.BaseIPEdit = AddressText(b.data() + 164);
  const std::uint32_t wirelessNumber =
      b[168] | (b[169] << 8) | (b[170] << 16) | (std::uint32_t(b[171]) << 24);
  v.WuxianPrinterIDEdit = wirelessNumber == kUnsetWirelessNumber ? QString() : QString::number(wirelessNumber);

  v.cbxUsbCommType = b[192];
  if (v.SpinEdit3Visible) {
    v.SpinEdit3 = b[208] + b[209] * 256;
  } else {
    v.Edit1 = QString::number(b[208]);
    v.cbb_OutPaper = b[209];
  }
}

// ---- block 122 ------------------------------------------------------------------------------

ParamBlock TNetParamBlock::Build(const ParamPageValues& v, const WifiPageValues& w,
                                 ParamLayout layout, int codePage) {
  return Build(v, w, PrinterKeptBytes{}, layout, codePage);
}

ParamBlock TNetParamBlock::Build(const ParamPageValues& v, const WifiPageValues& w,
                                 const PrinterKeptBytes& kept, ParamLayout layout, int codePage) {
  ParamBlock b = BlankParamBlock();
  PutAddress(b, 0, v.NewIPAddrEd);
  b[4] = 0xAA;
  PutAddress(b, 5, v.edt_GateWay);
  PutAddress(b, 12, v.edt_NetMask);

  if (layout == ParamLayout::FontDownload) {
    b[9] = v.ck_AutoIP ? 1 : 0xFF;
    return b;
  }
  if (layout == ParamLayout::Short) {
    b[9] = v.ck_AutoIP ? 1 : 0xFF;
    b[16] = w.cbb_wifi_keyType == 0 ? 0x01 : 0x11;
    PutAddress(b, 17, w.edt_WiFi_Ip);
    b[21] = Low(w.cbb_wifi_link + 1);
    b[22] = Low(w.cbb_safetype);
    PutPadded(b, kShortKey, kShortKeyLen, AnsiPrefix(w.edt_wifi_pass.trimmed(), kShortKeyLen, codePage), 0);
    PutPadded(b, kShortSsid, kSsidLen, AnsiPrefix(w.edt_wifi_ssid.trimmed(), kSsidLen, codePage), 0);
    PutUnshown(b, kNetFields, v, w, kept.unshown, layout);
    return b;
  }

  b[9] = v.ck_AutoIP ? 1 : 0;
  static constexpr std::uint8_t kLinks[] = {2, 1, 4};
  b[10] = (v.UiRadioGroup1 >= 0 && v.UiRadioGroup1 < 3) ? kLinks[v.UiRadioGroup1] : 0;
  b[11] = w.ck_AutoWifi ? 1 : 0;

  switch (w.cbb_wifi_keyType) {
    case 0: b[16] = 0x00; break;
    case 1:
      if (w.cbbKeyLengthCbx == 0) b[16] = 0x11;
      else if (w.cbbKeyLengthCbx == 1) b[16] = 0x01;
      break;
    case 2: b[16] = 0x03; break;
    case 3: b[16] = 0x02; break;
    default: break;
  }
  const int wepKey = CheckedWepKey(w);
  if (w.cbb_wifi_keyType == 1 && wepKey >= 0) b[17] = Low(wepKey);

  PutAddress(b, 18, w.edt_WiFi_Ip);
  PutAddress(b, 22, w.edtSubnetEdt);
  PutAddress(b, 26, w.edtGatewayEdt);
  PutAddress(b, 30, w.edtDnsEdt1);
  PutAddress(b, 34, w.edtDnsEdt2);
  b[38] = Low(w.cbb_wifi_link + 1);
  b[39] = Low(w.cbb_safetype);
  b[40] = Low(w.cbbDoMainCbx);

  std::fill(b.begin() + kChannels, b.begin() + kChannels + kChannelCount, 0);
  int next = kChannels;
  for (int n = 1; n <= kChannelCount; ++n)
    if (w.chanelchkN[n - 1]) b[next++] = Low(n);

  std::fill(b.begin() + kKeyArea, b.begin() + kKeyArea + kKeyAreaLen, 0);
  switch (w.cbb_wifi_keyType) {
    case 1:
      std::fill(b.begin() + kKeyArea, b.begin() + kKeyArea + 13, 0x20);
      if (wepKey >= 0)
        PutBytes(b, kKeyArea, kKeyAreaLen, AnsiPrefix(w.edtPswEdtN[wepKey], kKeyAreaLen, codePage));
      break;
    case 2:
      PutBytes(b, kKeyArea, 63, AnsiPrefix(w.edtPassPhraseEdt, 63, codePage));
      break;
    case 3:
      if (!IsHexKey(w.edtPswEdt)) throw ParamInputError(KeyError());
      for (int i = 0; i < 32; ++i)
        b[kKeyArea + i] = Low(HexDigit(w.edtPswEdt[2 * i]) * 16 + HexDigit(w.edtPswEdt[2 * i + 1]));
      break;
    default: break;
  }

  PutPadded(b, kSsid, kSsidLen, AnsiPrefix(w.edt_wifi_ssid.trimmed(), kSsidLen, codePage), 0);
  PutUnshown(b, kNetFields, v, w, kept.unshown, layout);
  return b;
}

void TNetParamBlock::Read(const ParamBlock& b, ParamPageValues& v, WifiPageValues& w, int codePage) {
  v.NewIPAddrEd = AddressText(b.data() + 0);
  v.edt_GateWay = AddressText(b.data() + 5);
  v.edt_NetMask = AddressText(b.data() + 12);
  w.edt_WiFi_Ip = AddressText(b.data() + 18);
  w.edtSubnetEdt = AddressText(b.data() + 22);
  w.edtGatewayEdt = AddressText(b.data() + 26);
  w.edtDnsEdt1 = AddressText(b.data() + 30);
  w.edtDnsEdt2 = AddressText(b.data() + 34);

  switch (b[10]) {
    case 0x02: v.UiRadioGroup1 = 0; break;
    case 0x01: v.UiRadioGroup1 = 1; break;
    case 0x04: v.UiRadioGroup1 = 2; break;
    default: v.UiRadioGroup1 = -1; break;  // 0 (none) or no single link
  }
  v.ck_AutoIP = b[9] == 1;
  w.ck_AutoWifi = b[11] == 1;

  int keyType = -1;
  switch (b[16]) {
    case 0x00: keyType = 0; break;
    case 0x01: keyType = 1; w.cbbKeyLengthCbx = 1; break;
    case 0x11: keyType = 1; w.cbbKeyLengthCbx = 0; break;
    case 0x03: keyType = 2; break;
    case 0x02: keyType = 3; break;
    default: break;
  }
  w.cbb_wifi_keyType = keyType;
  if (keyType == 1 && b[17] <= 3) {
    // The key is as long as the key length says: 13 or 5 characters.
    const int length = b[16] == 0x11 ? 13 : 5;
    w.edtPswEdtN[b[17]] = FieldText(b.data() + kKeyArea, length, codePage);
    for (int i = 0; i < 4; ++i) w.rbPswRdoN[i] = i == b[17];
  } else if (keyType == 2) {
    w.edtPassPhraseEdt = FieldText(b.data() + kKeyArea, kKeyAreaLen, codePage);
  } else if (keyType == 3) {
    QString hex;
    for (int i = 0; i < 32; ++i) hex += QStringLiteral("%1").arg(b[kKeyArea + i], 2, 16, QLatin1Char('0')).toUpper();
    w.edtPswEdt = hex;
  }

  w.cbb_wifi_link = b[38] - 1;
  w.cbb_safetype = b[39];
  w.cbbDoMainCbx = b[40];
  for (int n = 1; n <= kChannelCount; ++n)
    w.chanelchkN[n - 1] = std::find(b.begin() + kChannels, b.begin() + kChannels + kChannelCount, n) !=
                         b.begin() + kChannels + kChannelCount;
  w.edt_wifi_ssid = FieldText(b.data() + kSsid, kSsidLen, codePage);
}

UnshownFields FindUnshownBytes(const ParamBlock& block121, const ParamBlock& block122,
                               const ParamPageValues& v, const WifiPageValues& w, int codePage) {
  // What the builders make of the pages as they are. A page they refuse to encode keeps every
  // field's bytes as read.
  const auto rebuilt = [](const ParamBlock& read, auto build) {
    try {
      return build();
    } catch (const std::exception&) {
      ParamBlock other = read;
      for (std::uint8_t& x : other) x = static_cast<std::uint8_t>(~x);
      return other;
    }
  };
  const auto prn = [&](ParamLayout layout) {
    return rebuilt(block121, [&] { return TPrnParamBlock::Build(v, {}, layout, codePage); });
  };
  const auto net = [&](ParamLayout layout) {
    return rebuilt(block122, [&] { return TNetParamBlock::Build(v, w, layout, codePage); });
  };
  UnshownFields out;
  FindUnshown(block121, prn(ParamLayout::Current), prn(ParamLayout::Short), kPrinterFields, v, w, out);
  FindUnshown(block122, net(ParamLayout::Current), net(ParamLayout::Short), kNetFields, v, w, out);
  return out;
}

ByteRange NetBlockKeyRange(ParamLayout layout) {
  switch (layout) {
    case ParamLayout::Short: return {kShortKey, kShortKeyLen};
    case ParamLayout::FontDownload: return {0, 0};  // no key
    case ParamLayout::Current: break;
  }
  return {kKeyArea, kKeyAreaLen};
}

ParamBlock MaskedNetBlock(const ParamBlock& block, ParamLayout layout) {
  ParamBlock masked = block;
  const ByteRange r = NetBlockKeyRange(layout);
  std::fill(masked.begin() + r.first, masked.begin() + r.first + r.count, '*');
  return masked;
}

ParamInputError::ParamInputError(QString message)
    : message_(std::move(message)), what_(message_.toStdString()) {}

// ---- checks ---------------------------------------------------------------------------------

int NormalizedAlertInterval(int se1) { return (se1 < 30 || se1 > 900) ? 30 : se1; }

ParamCheckResult CheckParamFields(const ParamPageValues& v, const WifiPageValues& w, int codePage) {
  const QByteArray id = platform::FromUnicode(v.RV3IDEd, codePage);
  if (v.RV3IDEdVisible && id.size() != 8 && id.size() != 13)
    return {ParamCheckResult::EcrIdLength, QStringLiteral("RV3IDEd"),
            QStringLiteral("The length of ECR ID is error!")};
  if (id.size() == 8 && !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {ParamCheckResult::EcrIdData, QStringLiteral("RV3IDEd"),
            QStringLiteral("The data of ECR ID is Error!")};
  if (v.Flag1) {
    if (w.cbbDoMainCbx < 0) return {ParamCheckResult::WifiDomainUnchosen, QStringLiteral("cbbDoMainCbx"), {}};
    if (w.cbb_wifi_keyType < 0)
      return {ParamCheckResult::WifiKeyTypeUnchosen, QStringLiteral("cbb_wifi_keyType"), {}};
  }
  return CheckBluetoothName(v, codePage);
}

ParamCheckResult CheckBluetoothName(const ParamPageValues& v, int codePage) {
  if (v.UiRadioGroup1 == 1 && platform::FromUnicode(v.edtlanyani, codePage).size() > kBtNameLen)
    return {ParamCheckResult::BluetoothNameLength, QStringLiteral("edtlanyani"), QStringLiteral("Length > 31")};
  return {};
}

ParamCheckResult CheckBlockInputs(const ParamPageValues& v, const WifiPageValues& w,
                                  std::optional<ParamLayout> layout) {
  const bool current = layout == ParamLayout::Current;
  struct Address {
    const char* field;
    const QString* text;
  };
  std::vector<Address> addresses;
  if (v.ck_Radio) {
    addresses.push_back({"WuxianPrinterIPEdit", &v.WuxianPrinterIPEdit});
    addresses.push_back({"BaseIPEdit", &v.BaseIPEdit});
  }
  addresses.push_back({"NewIPAddrEd", &v.NewIPAddrEd});
  addresses.push_back({"edt_GateWay", &v.edt_GateWay});
  addresses.push_back({"edt_NetMask", &v.edt_NetMask});
  if (layout != ParamLayout::FontDownload) addresses.push_back({"edt_WiFi_Ip", &w.edt_WiFi_Ip});
  if (current) {
    addresses.push_back({"edtSubnetEdt", &w.edtSubnetEdt});
    addresses.push_back({"edtGatewayEdt", &w.edtGatewayEdt});
    addresses.push_back({"edtDnsEdt1", &w.edtDnsEdt1});
    addresses.push_back({"edtDnsEdt2", &w.edtDnsEdt2});
  }
  for (const Address& a : addresses) {
    try {
      AddressBytes(*a.text);
    } catch (const std::exception& e) {
      return {ParamCheckResult::InvalidAddress, QString::fromLatin1(a.field), QString::fromUtf8(e.what())};
    }
  }
  if (v.ck_Radio && !WirelessNumber(v.WuxianPrinterIDEdit))
    return {ParamCheckResult::InvalidNumber, QStringLiteral("WuxianPrinterIDEdit"),
            WirelessNumberError(v.WuxianPrinterIDEdit)};
  if (!current) return {};
  // The key of the key type chosen (the short layout's key is a field of its own).
  switch (w.cbb_wifi_keyType) {
    case 1: {
      const int key = CheckedWepKey(w);
      if (key >= 0 && w.edtPswEdtN[key].isEmpty())
        return {ParamCheckResult::EmptyKey, QStringLiteral("edtPswEdt%1").arg(key + 1), {}};
      break;
    }
    case 2:
      if (w.edtPassPhraseEdt.isEmpty()) return {ParamCheckResult::EmptyKey, QStringLiteral("edtPassPhraseEdt"), {}};
      break;
    case 3:
      if (w.edtPswEdt.isEmpty()) return {ParamCheckResult::EmptyKey, QStringLiteral("edtPswEdt"), {}};
      if (!IsHexKey(w.edtPswEdt)) return {ParamCheckResult::InvalidKey, QStringLiteral("edtPswEdt"), {}};
      break;
    default:
      break;
  }
  return {};
}

// ---- helpers --------------------------------------------------------------------------------

std::optional<int> CodePageNumberOfItem(const QString& itemText) {
  const QString text = itemText.trimmed();
  const int dash = text.indexOf(QLatin1Char('-'));
  if (text.isEmpty() || dash < 0) return std::nullopt;
  return TextToInt(text.left(dash));
}

int CodePageIndexOfNumber(const QStringList& items, int number) {
  for (int i = 0; i < items.size(); ++i)
    if (CodePageNumberOfItem(items[i]) == number) return i;
  return -1;
}

std::array<std::uint8_t, 4> AddressBytes(const QString& text) {
  // ParseDeviceNumber gives the address highest byte first in a 32-bit value; the block wants
  // the bytes in dotted order.
  const std::uint32_t value = static_cast<std::uint32_t>(ParseDeviceNumber(text, true));
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

QString AddressText(const std::uint8_t* p) {
  return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
}

QString FieldText(const std::uint8_t* bytes, int count, int codePage) {
  int n = 0;
  while (n < count && bytes[n] != 0x00 && bytes[n] != 0xFF) ++n;
  return platform::ToUnicode(QByteArray(reinterpret_cast<const char*>(bytes), n), codePage);
}

}  // namespace app
