#include "app/ParamFile.h"

#include <QFile>
#include <QFileDevice>
#include <variant>

#include "platform/IniFile.h"

namespace app {

namespace {

const QString kDefault = QStringLiteral("Default");
const QString kWifi = QStringLiteral("WIFI Set");

// One key of a section: the field it keeps and its default on load.
template <class S>
struct Key {
  const char* name;  // UTF-8
  std::variant<int S::*, bool S::*, QString S::*> field;
  int intDefault = 0;  // for integers and Booleans; strings default to empty unless text is set
  const char* textDefault = "";
};

using PageKey = Key<ParamPageValues>;
using WifiKey = Key<WifiPageValues>;

const PageKey kPageKeys[] = {
    {"打印机通讯", &ParamPageValues::UiRadioGroup1, 0},
    {"以太网", &ParamPageValues::ck_Ethernet, 0},
    {"新IP地址", &ParamPageValues::NewIPAddrEd},
    {"以太网速度", &ParamPageValues::EthCB, 0},
    {"自动获取IP", &ParamPageValues::ck_AutoIP, 0},
    {"网关", &ParamPageValues::edt_GateWay},
    {"子网掩码", &ParamPageValues::edt_NetMask},
    {"波特率", &ParamPageValues::DefBaudRateCB, 4},
    {"厨房打印机号", &ParamPageValues::edKcid},
    {"代码页", &ParamPageValues::cb_codepage, -1},
    {"打印机类型", &ParamPageValues::cbbsort, 0},
    {"语言", &ParamPageValues::cbbJianFan, 0},
    {"清维修参数", &ParamPageValues::chkClear, 0},
    {"连续出纸模式", &ParamPageValues::cbb_OutPaper, -1},
    {"浓度", &ParamPageValues::DensityEd, 2},
    {"纸张类型", &ParamPageValues::cbb_PaperType, 0},
    {"标签高度", &ParamPageValues::LabelHeightEd, 0, "210"},
    {"机号", &ParamPageValues::RV3IDEd},
    {"检查点", &ParamPageValues::LabelProbeEd, 0},
    {"USB机号", &ParamPageValues::Edit1},
    {"自动关机时间(分钟)", &ParamPageValues::SpinEdit3, 5},
    {"黑/缝标顶边缘到切割位置的距离(单位:0.125mm)", &ParamPageValues::sp_1, 5},
    {"纸张留白距离", &ParamPageValues::cbb_1, 8},
    {"语音音量", &ParamPageValues::sp_2, 4},
    {"有效宽度", &ParamPageValues::cbb_PaperWidth, 0},
    {"警报类型", &ParamPageValues::cb_alert, 0},
    {"间隔时间", &ParamPageValues::se1, 50},
    {"蓝牙昵称", &ParamPageValues::edtlanyani},
    {"无线打印机IP", &ParamPageValues::WuxianPrinterIPEdit},
    {"基站IP", &ParamPageValues::BaseIPEdit},
    {"无线打印机机号", &ParamPageValues::WuxianPrinterIDEdit},
    {"USB通讯方式设置", &ParamPageValues::cbxUsbCommType, 1},
    {"切刀方式", &ParamPageValues::ComboBox2, 0},
};

// Wi-Fi keys before the numbered WEP keys, and after them.
const WifiKey kWifiKeysHead[] = {
    {"IP", &WifiPageValues::edt_WiFi_Ip},
    {"Sub mask", &WifiPageValues::edtSubnetEdt},
    {"Gateway", &WifiPageValues::edtGatewayEdt},
    {"Link Mode", &WifiPageValues::cbb_wifi_link, 0},
    {"First DNS", &WifiPageValues::edtDnsEdt1},
    {"Second DNS", &WifiPageValues::edtDnsEdt2},
    {"SSID:", &WifiPageValues::edt_wifi_ssid},
    {"Domain", &WifiPageValues::cbbDoMainCbx, 0},
    {"keyType", &WifiPageValues::cbb_wifi_keyType, 0},
    {"Safe Mode", &WifiPageValues::cbb_safetype, 0},
    {"Key Length", &WifiPageValues::cbbKeyLengthCbx, 0},
};
const WifiKey kWifiKeysTail[] = {
    {"PSW5", &WifiPageValues::edtPswEdt},
    {"Pass Phrase", &WifiPageValues::edtPswEdt},
    {"AutoIp", &WifiPageValues::ck_AutoWifi, 0},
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

}  // namespace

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

bool SaveParamFile(const QString& path, int codePage, const ParamPageValues& v, const WifiPageValues& w,
                   QString* error) {
  platform::IniFile ini(path, codePage);
  WriteParamFile(ini, v, w);
  const bool ok = ini.UpdateFile(static_cast<int>(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  if (!ok && error) *error = ini.ErrorString();
  return ok;
}

bool LoadParamFile(const QString& path, int codePage, ParamPageValues& v, WifiPageValues& w,
                   QString* error) {
  const platform::IniFile ini(path, codePage);
  if (!ini.Loaded()) {
    // Every control would otherwise take its default from a file that was never read.
    if (error) {
      QFile file(path);
      *error = !file.exists() ? QStringLiteral("the file does not exist")
               : file.open(QIODevice::ReadOnly) ? QStringLiteral("the file could not be read")
                                               : file.errorString();
    }
    return false;
  }
  ReadParamFile(ini, v, w);
  return true;
}

}  // namespace app
