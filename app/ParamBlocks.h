#pragma once
// Parameter blocks 121 (printer settings) and 122 (Ethernet and Wi-Fi settings) as pure code.
//
// The parameter page and the Wi-Fi page copy their controls into ParamPageValues and
// WifiPageValues; TPrnParamBlock and TNetParamBlock turn those values into the 256 bytes the
// printer keeps, and turn blocks read back from the printer into values again. Nothing here
// touches a control, the link or a file, so every byte can be checked without a window.
//
// Field names follow the controls they mirror. For combo boxes and radio groups the value is the
// item index (-1 = nothing selected); for check boxes the check state; for edits the text; for
// spin edits the value. "...Visible" fields carry whether a control is shown, where that decides
// what is written.
//
// Texts travel in the given code page (the program passes platform::AnsiCodePage()); a text is
// cut at a character boundary when it does not fit its byte range.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>

namespace app {

inline constexpr int kParamBlockSize = 256;
using ParamBlock = std::array<std::uint8_t, kParamBlockSize>;

// A block as the builders start it: every byte 0xFF.
ParamBlock BlankParamBlock();

// Block layout. Printers of kind 2 (see PrinterKindOf) take the older, shorter layouts. A font
// library download puts its own short blocks into the font image: block 121 without the alert,
// print width, cutter and power-off bytes and with the Bluetooth name the printer reported
// (device information bytes 112..142), and bytes 102..105 kept from the printer also while the
// clear box is hidden; block 122 with the Ethernet settings only.
enum class ParamLayout { Current, Short, FontDownload };
ParamLayout LayoutForPrinterKind(int printerKind);

// Printer family from the model text of the device-information reply: 0 "RV4T6...",
// 1 "ESP32...", 3 "TELINK...", 2 anything else (exact, case-sensitive prefixes).
inline constexpr int kModelTextOffset = 176;
int PrinterKindOfModel(const QByteArray& model);
// Same, from the 256 data bytes of the reply (the model text is NUL-terminated at offset 176).
int PrinterKindOf(const ParamBlock& deviceInfo);

// The Bluetooth name's bytes in block 121 and in the device information.
inline constexpr int kBluetoothNameOffset = 112;
inline constexpr int kBluetoothNameLength = 31;

// Controls of the parameter page (block 121, plus the Ethernet fields of block 122 and the
// settings that only the parameter configuration file keeps).
struct ParamPageValues {
  // ECR identity "机号:": an 8-digit number or a 13-character text. Hidden by default; then the
  // printer's own identity is written back unchanged.
  QString RV3IDEd = QStringLiteral("12345678");
  bool RV3IDEdVisible = false;

  int DensityEd = 2;          // "浓度:" 0..9
  int cbb_PaperWidth = 0;     // "有效宽度": 0 72 mm, 1 56 mm, 2 48 mm, 3 32 mm
  int sp_1 = 5;               // mark top edge to cut position, 0.125 mm units, 0..255
  int cbb_PaperType = 0;      // "纸张类型": 0 收据纸, 1 标签纸, 2 黑标纸, 3 无底纸
  QString LabelHeightEd = QStringLiteral("210");  // "标签高度:"
  int LabelProbeEd = 0;       // "检查点:" -5..5
  int DefBaudRateCB = 4;      // "波特率:": 9600 19200 38400 57600 115200 460800
  int cb_alert = 0;           // "警报类型:"
  int se1 = 50;               // alert interval, 100 ms units, 30..900
  int sp_2 = 4;               // voice volume 0..4
  QString edKcid;             // kitchen printer number
  int cbbsort = 1;            // "打印机类型:": 0 中速rv4, 1 高速rv4, 2 中速rw4, 3 高速rw4
  bool cbbsortVisible = true;
  int cbbJianFan = 2;         // "语言:": 0 简体, 1 繁体, 2 English, 3 日文
  bool cbbJianFanVisible = true;
  bool chkClear = false;      // "清维修参数"
  bool chkClearVisible = true;
  // "代码页:": the builder reads the number in front of the "-" of the item text ("0->英文");
  // read-back and the configuration file use the index.
  int cb_codepage = 0;
  QString cb_codepageText;
  int ComboBox2 = 0;          // "切刀方式": 0 不设置, 1 不切刀, 2 半切刀, 3 全切刀
  QString edtlanyani;         // Bluetooth name, 31 bytes at most

  bool ck_Radio = false;      // "无线": the wireless settings below are written only when checked
  QString WuxianPrinterIPEdit;
  QString BaseIPEdit;
  QString WuxianPrinterIDEdit;  // 32-bit number; empty: never set (FF FF FF FF)

  int cbxUsbCommType = 1;     // 0 USB virtual COM, 1 USB printer class
  int SpinEdit3 = 5;          // auto power-off minutes, 1..720; written only when shown
  bool SpinEdit3Visible = false;
  QString Edit1 = QStringLiteral("00");  // "USB机号:", one byte (255: never set)
  int cbb_OutPaper = -1;      // "连续出纸模式:": 0 YES, 1 NO
  int cbb_1 = 8;              // paper margin, items "1".."9"

  // Block 122 fields that sit on the parameter page.
  QString NewIPAddrEd = QStringLiteral("192.168.1.7");
  QString edt_GateWay;
  QString edt_NetMask;
  bool ck_AutoIP = false;
  int UiRadioGroup1 = 0;      // "打印机通讯": 0 以太网, 1 蓝牙, 2 WIFI 机型
  bool Flag1 = false;         // "WIFI 机型": the Wi-Fi page's choices must be made

  // Kept only by the parameter configuration file.
  bool ck_Ethernet = false;
  int EthCB = 0;
};

// Controls of the Wi-Fi page (block 122).
struct WifiPageValues {
  QString edt_WiFi_Ip;
  QString edtSubnetEdt;
  QString edtGatewayEdt;
  QString edtDnsEdt1;
  QString edtDnsEdt2;
  bool ck_AutoWifi = false;
  QString edt_wifi_ssid;
  int cbb_wifi_link = 1;      // 0 Adhoc, 1 Infrastructure
  QString edt_wifi_pass;      // the key of the short layout, 13 bytes
  int cbbDoMainCbx = -1;      // FCC IC ETSI Spain France JapanA JapanB
  std::array<bool, 14> chanelchkN{};  // chanelchk1 .. chanelchk14 ("Ch.1" .. "Ch.14")
  // The form selects the item whose text equals the box's text before copying the index.
  int cbb_wifi_keyType = -1;  // 0 None, 1 WEP, 2 WPA/PSK WPA2/PSK, 3 pre-calculated key
  int cbb_safetype = 0;       // 0 Open System, 1 Share Key
  int cbbKeyLengthCbx = 0;    // 0 Long(13 bytes), 1 Short(5 bytes)
  std::array<QString, 4> edtPswEdtN{};  // edtPswEdt1 .. edtPswEdt4, the WEP keys
  std::array<bool, 4> rbPswRdoN{true, false, false, false};  // rbPswRdo1 .. 4: the key in use
  QString edtPswEdt;          // pre-calculated key, 64 hexadecimal digits
  QString edtPassPhraseEdt;   // WPA pass phrase, 63 bytes at most
};

// Bytes of one field read back that the pages do not show as they are (a list index the list
// lacks, a byte no item maps to, a text filled with 0xFF or cut by its edit, a check byte other
// than 0 and 1), with the values the pages showed for them. While the pages still show those
// values, the builders write the bytes back as they were read.
struct UnshownBytes {
  QByteArray bytes;
  QVariantList shown;
};
// By field: the name of the control that shows it ("chanelchk" for the channel boxes, "nb1" for
// the key area, "rbPswRdo" for the WEP key number).
using UnshownFields = std::map<QString, UnshownBytes>;

// What a download keeps from the printer before it builds the blocks: the block 121 read back
// (only done while the ECR identity field is hidden; it supplies bytes 4..7 and 193..205), the
// second device-information reply (bytes 102..105 when the printer type or language box is
// hidden, bytes 160..171 when "无线" is not checked), both starting all 0xFF, and the bytes of
// the last upload that the pages could not show.
struct PrinterKeptBytes {
  ParamBlock readBack121 = BlankParamBlock();
  ParamBlock deviceInfo = BlankParamBlock();
  UnshownFields unshown;
};

struct TPrnParamBlock {
  static constexpr std::uint8_t kBlockNumber = 121;
  // Builds block 121. The address texts must have passed CheckBlockInputs: an address that
  // ParseDeviceNumber refuses throws its "Invalid S/N" error, a bad wireless printer number
  // throws ParamInputError.
  static ParamBlock Build(const ParamPageValues& v, const PrinterKeptBytes& kept,
                          ParamLayout layout, int codePage);
  // Puts the fields of block 121 (current layout) into v. A byte that maps to no item gives no
  // selection (-1); numbers are taken in full, also where the control cannot hold them.
  // codePageItems are the items of "代码页:"; the item whose number equals byte 106 is selected
  // (index and text), none when no item has that number.
  static void Read(const ParamBlock& block, ParamPageValues& v, const QStringList& codePageItems,
                   int codePage);
};

struct TNetParamBlock {
  static constexpr std::uint8_t kBlockNumber = 122;
  // Builds block 122. Inputs must have passed CheckBlockInputs (see TPrnParamBlock::Build).
  // Of kept only the unshown bytes count.
  static ParamBlock Build(const ParamPageValues& v, const WifiPageValues& w, const PrinterKeptBytes& kept,
                          ParamLayout layout, int codePage);
  static ParamBlock Build(const ParamPageValues& v, const WifiPageValues& w, ParamLayout layout,
                          int codePage);
  // Puts the fields of block 122 (current layout) into v and w. A byte that maps to no item gives
  // no selection (-1).
  static void Read(const ParamBlock& block, ParamPageValues& v, WifiPageValues& w, int codePage);
};

// The fields of blocks 121 and 122 read back (current layout) whose bytes the builders would not
// write again from what the pages show (v and w, as the controls hold them after the read-back).
UnshownFields FindUnshownBytes(const ParamBlock& block121, const ParamBlock& block122,
                               const ParamPageValues& v, const WifiPageValues& w, int codePage);

// Byte range of the Wi-Fi key inside block 122, so that logs and dumps can hide it.
struct ByteRange {
  int first;
  int count;
};
ByteRange NetBlockKeyRange(ParamLayout layout);
// A copy of block 122 with its key bytes replaced by '*'.
ParamBlock MaskedNetBlock(const ParamBlock& block, ParamLayout layout);

// Thrown by the builders for an input they cannot encode (CheckBlockInputs finds these first).
class ParamInputError : public std::exception {
 public:
  explicit ParamInputError(QString message);
  const QString& Message() const { return message_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString message_;
  std::string what_;
};

// ---- checks made before anything is sent ----------------------------------------------------

// Which check failed. Field is the control's name, to take the focus; message is the fixed text
// the check gives ("Invalid S/N", "Length > 31", ...), empty where the form only moves the focus
// or words the message itself around the field's caption (InvalidKey, EmptyKey).
struct ParamCheckResult {
  enum Failure {
    Ok,
    EcrIdLength,          // "The length of ECR ID is error!"
    EcrIdData,            // "The data of ECR ID is Error!"
    WifiDomainUnchosen,   // focus on cbbDoMainCbx, no message
    WifiKeyTypeUnchosen,  // focus on cbb_wifi_keyType, no message
    BluetoothNameLength,  // "Length > 31"
    InvalidAddress,       // "Invalid S/N"
    InvalidNumber,        // the wireless printer number is not a 32-bit integer
    InvalidKey,           // the pre-calculated key is not 64 hexadecimal digits
    EmptyKey,             // the key type chosen needs a key and its key field is empty
  };
  Failure failure = Ok;
  QString field;
  QString message;
  bool ok() const { return failure == Ok; }
};

// An alert interval outside 30..900 becomes 30.
int NormalizedAlertInterval(int se1);

// The checks of the download before the link is opened: ECR identity (length when shown, digits
// for an 8-character text), Wi-Fi domain and key type when Flag1 is set, Bluetooth name length
// when the printer talks Bluetooth. Lengths are counted in bytes of the code page, as the printer
// stores them.
ParamCheckResult CheckParamFields(const ParamPageValues& v, const WifiPageValues& w, int codePage);
// The Bluetooth name's check alone: with the printer talking Bluetooth, at most 31 bytes.
ParamCheckResult CheckBluetoothName(const ParamPageValues& v, int codePage);

// Every address, number and key that building the blocks will encode for the layout, and no
// other field. Without a layout (the printer kind not yet known): the fields both layouts send.
ParamCheckResult CheckBlockInputs(const ParamPageValues& v, const WifiPageValues& w,
                                  std::optional<ParamLayout> layout);

// ---- helpers shared with the forms ----------------------------------------------------------

// Number in front of the first "-" of a code page item ("0->英文" gives 0); nullopt when the
// trimmed text is empty, holds no "-" or the part before it is not a number.
std::optional<int> CodePageNumberOfItem(const QString& itemText);
// Index of the item whose number is number; -1 when none.
int CodePageIndexOfNumber(const QStringList& items, int number);

// The four bytes of an address text in dotted order ("192.168.1.7" gives C0 A8 01 07; empty or
// "0.0.0.0" gives zeros). Throws the error of ParseDeviceNumber for a text it refuses.
std::array<std::uint8_t, 4> AddressBytes(const QString& text);
// "%d.%d.%d.%d" of four bytes.
QString AddressText(const std::uint8_t* bytes4);

// Text of a byte range: up to the first NUL or 0xFF inside it, never beyond it.
QString FieldText(const std::uint8_t* bytes, int count, int codePage);

}  // namespace app
