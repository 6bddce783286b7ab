#include "app/ParamFile.h"

#include <QFile>
#include <QFileDevice>
#include <variant>

#include "app/Defs.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace app {

namespace {

const QString kDefault = QStringLiteral("Default");
const QString kWifi = QStringLiteral("WIFI Set");

// One key of a section: the field it keeps and its default on load.
template <class S>
struct Key {
  const char* name;  // UTF-8
  const char* control;  // the control that shows the value
  std::variant<int S::*, bool S::*, QString S::*> field;
  int intDefault = 0;  // for integers and Booleans; strings default to empty unless text is set
  const char* textDefault = "";
};

using PageKey = Key<ParamPageValues>;
using WifiKey = Key<WifiPageValues>;

const PageKey kPageKeys[] = {
    {"打印机通讯", "UiRadioGroup1", &ParamPageValues::UiRadioGroup1, 0},
    {"以太网", "ck_Ethernet", &ParamPageValues::ck_Ethernet, 0},
    {"新IP地址", "NewIPAddrEd", &ParamPageValues::NewIPAddrEd},
    {"以太网速度", "EthCB", &ParamPageValues::EthCB, 0},
    {"自动获取IP", "ck_AutoIP", &ParamPageValues::ck_AutoIP, 0},
    {"网关", "edt_GateWay", &ParamPageValues::edt_GateWay},
    {"子网掩码", "edt_NetMask", &ParamPageValues::edt_NetMask},
    {"波特率", "DefBaudRateCB", &ParamPageValues::DefBaudRateCB, 4},
    {"厨房打印机号", "edKcid", &ParamPageValues::edKcid},
    {"代码页", "cb_codepage", &ParamPageValues::cb_codepage, -1},
    {"打印机类型", "cbbsort", &ParamPageValues::cbbsort, 0},
    {"语言", "cbbJianFan", &ParamPageValues::cbbJianFan, 0},
    {"清维修参数", "chkClear", &ParamPageValues::chkClear, 0},
    {"连续出纸模式", "cbb_OutPaper", &ParamPageValues::cbb_OutPaper, -1},
    {"浓度", "DensityEd", &ParamPageValues::DensityEd, 2},
    {"纸张类型", "cbb_PaperType", &ParamPageValues::cbb_PaperType, 0},
    {"标签高度", "LabelHeightEd", &ParamPageValues::LabelHeightEd, 0, "210"},
    {"机号", "RV3IDEd", &ParamPageValues::RV3IDEd},
    {"检查点", "LabelProbeEd", &ParamPageValues::LabelProbeEd, 0},
    {"USB机号", "Edit1", &ParamPageValues::Edit1},
    {"自动关机时间(分钟)", "SpinEdit3", &ParamPageValues::SpinEdit3, 5},
    {"黑/缝标顶边缘到切割位置的距离(单位:0.125mm)", "sp_1", &ParamPageValues::sp_1, 5},
    {"纸张留白距离", "cbb_1", &ParamPageValues::cbb_1, 8},
    {"语音音量", "sp_2", &ParamPageValues::sp_2, 4},
    {"有效宽度", "cbb_PaperWidth", &ParamPageValues::cbb_PaperWidth, 0},
    {"警报类型", "cb_alert", &ParamPageValues::cb_alert, 0},
    {"间隔时间", "se1", &ParamPageValues::se1, 50},
    {"蓝牙昵称", "edtlanyani", &ParamPageValues::edtlanyani},
    {"无线打印机IP", "WuxianPrinterIPEdit", &ParamPageValues::WuxianPrinterIPEdit},
    {"基站IP", "BaseIPEdit", &ParamPageValues::BaseIPEdit},
    {"无线打印机机号", "WuxianPrinterIDEdit", &ParamPageValues::WuxianPrinterIDEdit},
    {"USB通讯方式设置", "cbxUsbCommType", &ParamPageValues::cbxUsbCommType, 1},
    {"切刀方式", "ComboBox2", &ParamPageValues::ComboBox2, 0},
};

// Wi-Fi keys before the numbered WEP keys, and after them.
const WifiKey kWifiKeysHead[] = {
    {"IP", "edt_WiFi_Ip", &WifiPageValues::edt_WiFi_Ip},
    {"Sub mask", "edtSubnetEdt", &WifiPageValues::edtSubnetEdt},
    {"Gateway", "edtGatewayEdt", &WifiPageValues::edtGatewayEdt},
    {"Link Mode", "cbb_wifi_link", &WifiPageValues::cbb_wifi_link, 0},
    {"First DNS", "edtDnsEdt1", &WifiPageValues::edtDnsEdt1},
    {"Second DNS", "edtDnsEdt2", &WifiPageValues::edtDnsEdt2},
    {"SSID:", "edt_wifi_ssid", &WifiPageValues::edt_wifi_ssid},
    {"Domain", "cbbDoMainCbx", &WifiPageValues::cbbDoMainCbx, 0},
    {"keyType", "cbb_wifi_keyType", &WifiPageValues::cbb_wifi_keyType, 0},
    {"Safe Mode", "cbb_safetype", &WifiPageValues::cbb_safetype, 0},
    {"Key Length", "cbbKeyLengthCbx", &WifiPageValues::cbbKeyLengthCbx, 0},
};
const WifiKey kWifiKeysTail[] = {
    {"PSW5", "edtPswEdt", &WifiPageValues::edtPswEdt},
    {"Pass Phrase", "edtPswEdt", &WifiPageValues::edtPswEdt},
    {"AutoIp", "ck_AutoWifi", &WifiPageValues::ck_AutoWifi, 0},
};

template <class S>
void WriteKey(platform::IniFile& ini, const QString& section, const Key<S>& k, const S& s) {
  const QString name = QString::fromUtf8(k.name);
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, const int>) ini.WriteInteger(section, name, s.*member);
        else if constexpr (std::is_same_v<T, const bool>) ini.WriteBool(section, name, s.*member);
        else ini.WriteString(section, name, s.*member);
      },
      k.field);
}

template <class S>
void ReadKey(const platform::IniFile& ini, const QString& section, const Key<S>& k, S& s) {
  const QString name = QString::fromUtf8(k.name);
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, int>) s.*member = ini.ReadInteger(section, name, k.intDefault);
        else if constexpr (std::is_same_v<T, bool>) s.*member = ini.ReadBool(section, name, k.intDefault != 0);
        else s.*member = ini.ReadString(section, name, QString::fromUtf8(k.textDefault));
      },
      k.field);
}

QString NumberedKey(const char* stem, int i) { return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i + 1); }

// The control of the first text among the keys that the code page cannot hold.
template <class S, std::size_t N>
std::optional<QString> FirstUnstorable(const Key<S> (&keys)[N], const S& s) {
  for (const Key<S>& k : keys) {
    const auto* text = std::get_if<QString S::*>(&k.field);
    if (text && !platform::CanEncode(s.**text, kParamFileCodePage)) return QString::fromLatin1(k.control);
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> UnstorableParamField(const ParamPageValues& v, const WifiPageValues& w) {
  if (auto field = FirstUnstorable(kPageKeys, v)) return field;
  if (auto field = FirstUnstorable(kWifiKeysHead, w)) return field;
  for (int i = 0; i < 4; ++i)
    if (!platform::CanEncode(w.edtPswEdtN[i], kParamFileCodePage)) return NumberedKey("edtPswEdt", i);
  return FirstUnstorable(kWifiKeysTail, w);
}

void WriteParamFile(platform::IniFile& ini, const ParamPageValues& v, const WifiPageValues& w) {
  for (const PageKey& k : kPageKeys) WriteKey(ini, kDefault, k, v);
  for (const WifiKey& k : kWifiKeysHead) WriteKey(ini, kWifi, k, w);
  for (int i = 0; i < 4; ++i) ini.WriteString(kWifi, NumberedKey("PSW", i), w.edtPswEdtN[i]);
  for (int i = 0; i < 4; ++i) ini.WriteBool(kWifi, NumberedKey("PSWCHK", i), w.rbPswRdoN[i]);
  for (const WifiKey& k : kWifiKeysTail) WriteKey(ini, kWifi, k, w);
}

void ReadParamFile(const platform::IniFile& ini, ParamPageValues& v, WifiPageValues& w) {
  for (const PageKey& k : kPageKeys) ReadKey(ini, kDefault, k, v);
  for (const WifiKey& k : kWifiKeysHead) ReadKey(ini, kWifi, k, w);
  for (int i = 0; i < 4; ++i) w.edtPswEdtN[i] = ini.ReadString(kWifi, NumberedKey("PSW", i));
  for (int i = 0; i < 4; ++i) w.rbPswRdoN[i] = ini.ReadBool(kWifi, NumberedKey("PSWCHK", i), false);
  for (const WifiKey& k : kWifiKeysTail) ReadKey(ini, kWifi, k, w);
}

bool SaveParamFile(const QString& path, const ParamPageValues& v, const WifiPageValues& w, QString* error) {
  platform::IniFile ini(path, kParamFileCodePage);
  WriteParamFile(ini, v, w);
  const bool ok = ini.UpdateFile(static_cast<int>(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  if (!ok && error) *error = ini.ErrorString();
  return ok;
}

bool LoadParamFile(const QString& path, ParamPageValues& v, WifiPageValues& w, QString* error) {
  const platform::IniFile ini(path, kParamFileCodePage);
  if (!ini.Loaded()) {
    // Every control would otherwise take its default from a file that was never read.
    if (error) {
      QFile file(path);
      *error = !file.exists() ? Defs::FileMissing
               : file.open(QIODevice::ReadOnly) ? Defs::FileUnreadable
                                               : file.errorString();
    }
    return false;
  }
  ReadParamFile(ini, v, w);
  return true;
}

}  // namespace app
