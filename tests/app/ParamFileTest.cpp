// Parameter configuration files: a GBK file written by hand, missing keys, a key with "/",
// a save/load round trip and the owner-only permissions of a saved file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/ParamFile.h"
#include "platform/IniFile.h"

using namespace app;

namespace {

constexpr int kGbk = 936;

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every field the file keeps set away from its load default.
void SetEverything(ParamPageValues& v, WifiPageValues& w) {
  v.UiRadioGroup1 = 2;
  v.ck_Ethernet = true;
  v.NewIPAddrEd = "10.0.0.9";
  v.EthCB = 1;
  v.ck_AutoIP = true;
  v.edt_GateWay = "10.0.0.1";
  v.edt_NetMask = "255.0.0.0";
  v.DefBaudRateCB = 5;
  v.edKcid = "3";
  v.cb_codepage = 7;
  v.cbbsort = 3;
  v.cbbJianFan = 1;
  v.chkClear = true;
  v.cbb_OutPaper = 1;
  v.DensityEd = 9;
  v.cbb_PaperType = 2;
  v.LabelHeightEd = "400";
  v.RV3IDEd = "ECR0000000042";
  v.LabelProbeEd = -3;
  v.Edit1 = "07";
  v.SpinEdit3 = 120;
  v.sp_1 = 17;
  v.cbb_1 = 3;
  v.sp_2 = 1;
  v.cbb_PaperWidth = 3;
  v.cb_alert = 2;
  v.se1 = 900;
  v.edtlanyani = QString::fromUtf8("厨房打印机 = 2");
  v.WuxianPrinterIPEdit = "192.168.9.2";
  v.BaseIPEdit = "192.168.9.1";
  v.WuxianPrinterIDEdit = "77";
  v.cbxUsbCommType = 0;
  v.ComboBox2 = 2;

  w.edt_WiFi_Ip = "172.16.0.5";
  w.edtSubnetEdt = "255.255.0.0";
  w.edtGatewayEdt = "172.16.0.1";
  w.cbb_wifi_link = 1;
  w.edtDnsEdt1 = "1.1.1.1";
  w.edtDnsEdt2 = "9.9.9.9";
  w.edt_wifi_ssid = QString::fromUtf8("咖啡 店");
  w.cbbDoMainCbx = 6;
  w.cbb_wifi_keyType = 1;
  w.cbb_safetype = 1;
  w.cbbKeyLengthCbx = 1;
  w.edtPswEdtN = {"k1k1k", "k2k2k", "k3k3k", "k4k4k"};
  w.rbPswRdoN = {false, false, false, true};
  w.edtPswEdt = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
  w.ck_AutoWifi = true;
}

}  // namespace

TEST(ParamFile, ReadsHandWrittenGbkFileWithDefaultsForMissingKeys) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("shop.txt");
  QByteArray gbk;
  gbk += "[Default]\r\n";
  gbk += "\xb2\xa8\xcc\xd8\xc2\xca=2\r\n";  // 波特率
  gbk += "\xd2\xd4\xcc\xab\xcd\xf8=2\r\n";  // 以太网: any non-zero number checks the box
  gbk += "\xba\xda/\xb7\xec\xb1\xea\xb6\xa5\xb1\xdf\xd4\xb5\xb5\xbd\xc7\xd0\xb8\xee\xce\xbb\xd6\xc3"
         "\xb5\xc4\xbe\xe0\xc0\xeb(\xb5\xa5\xce\xbb:0.125mm)=9\r\n";  // the mark distance key with "/"
  gbk += "\xc0\xb6\xd1\xc0\xea\xc7\xb3\xc6=\xb4\xf2\xd3\xa1\xbb\xfa" "A\r\n";  // 蓝牙昵称=打印机A
  gbk += "\xc5\xa8\xb6\xc8=7\r\n";  // 浓度
  gbk += "\r\n[WIFI Set]\r\n";
  gbk += "SSID:=\xbf\xa7\xb7\xc8\r\n";  // 咖啡
  gbk += "keyType=2\r\n";
  gbk += "PSWCHK2=1\r\n";
  gbk += "PSW5=FFEE\r\n";
  gbk += "Pass Phrase=phrase-wins\r\n";
  WriteAll(path, gbk);

  ParamPageValues v;
  WifiPageValues w;
  SetEverything(v, w);
  w.chanelchkN[4] = true;
  w.edtPassPhraseEdt = "not kept in the file";
  ASSERT_TRUE(LoadParamFile(path, v, w));

  // Present keys.
  EXPECT_EQ(v.DefBaudRateCB, 2);
  EXPECT_TRUE(v.ck_Ethernet);
  EXPECT_EQ(v.sp_1, 9);
  EXPECT_EQ(v.edtlanyani, QString::fromUtf8("打印机A"));
  EXPECT_EQ(v.DensityEd, 7);
  EXPECT_EQ(w.edt_wifi_ssid, QString::fromUtf8("咖啡"));
  EXPECT_EQ(w.cbb_wifi_keyType, 2);
  EXPECT_EQ(w.rbPswRdoN, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(w.edtPswEdt, "phrase-wins");  // "Pass Phrase" is read after "PSW5"

  // Missing keys take their defaults.
  EXPECT_EQ(v.UiRadioGroup1, 0);
  EXPECT_EQ(v.NewIPAddrEd, "");
  EXPECT_EQ(v.cb_codepage, -1);
  EXPECT_EQ(v.cbb_OutPaper, -1);
  EXPECT_EQ(v.cbbsort, 0);
  EXPECT_EQ(v.cbbJianFan, 0);
  EXPECT_FALSE(v.chkClear);
  EXPECT_EQ(v.LabelHeightEd, "210");
  EXPECT_EQ(v.RV3IDEd, "");
  EXPECT_EQ(v.SpinEdit3, 5);
  EXPECT_EQ(v.cbb_1, 8);
  EXPECT_EQ(v.sp_2, 4);
  EXPECT_EQ(v.se1, 50);
  EXPECT_EQ(v.cbxUsbCommType, 1);
  EXPECT_EQ(v.ComboBox2, 0);
  EXPECT_EQ(w.cbb_wifi_link, 0);
  EXPECT_EQ(w.cbbDoMainCbx, 0);
  EXPECT_EQ(w.edtPswEdtN, (std::array<QString, 4>{}));
  EXPECT_FALSE(w.ck_AutoWifi);

  // Not kept by the file: left as they were.
  EXPECT_TRUE(w.chanelchkN[4]);
  EXPECT_EQ(w.edtPassPhraseEdt, "not kept in the file");
}

TEST(ParamFile, SaveAndLoadRoundTrip) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("settings.txt");

  ParamPageValues saved;
  WifiPageValues savedWifi;
  SetEverything(saved, savedWifi);
  QString error;
  ASSERT_TRUE(SaveParamFile(path, saved, savedWifi, &error)) << error.toStdString();

  // The file holds keys, not escapes: GBK bytes and the "/" as they stand.
  const QByteArray bytes = ReadAll(path);
  EXPECT_TRUE(bytes.startsWith("[Default]\r\n"));
  EXPECT_TRUE(bytes.contains("\r\n\xb2\xa8\xcc\xd8\xc2\xca=5\r\n"));  // 波特率=5
  EXPECT_TRUE(bytes.contains("\xba\xda/\xb7\xec"));
  EXPECT_TRUE(bytes.contains("[WIFI Set]\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nSSID:=\xbf\xa7\xb7\xc8 \xb5\xea\r\n"));  // 咖啡 店

  // It keeps keys, so nobody but its owner may read it.
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const platform::IniFile ini(path, kGbk);
  EXPECT_EQ(ini.Sections(), (QStringList{"Default", "WIFI Set"}));
  EXPECT_EQ(ini.Keys("Default").size(), 33);
  EXPECT_EQ(ini.Keys("Default").first(), QString::fromUtf8("打印机通讯"));
  EXPECT_EQ(ini.Keys("WIFI Set").last(), "AutoIp");

  ParamPageValues v;
  WifiPageValues w;
  ASSERT_TRUE(LoadParamFile(path, v, w));
  EXPECT_EQ(v.UiRadioGroup1, saved.UiRadioGroup1);
  EXPECT_EQ(v.ck_Ethernet, saved.ck_Ethernet);
  EXPECT_EQ(v.NewIPAddrEd, saved.NewIPAddrEd);
  EXPECT_EQ(v.EthCB, saved.EthCB);
  EXPECT_EQ(v.ck_AutoIP, saved.ck_AutoIP);
  EXPECT_EQ(v.edt_GateWay, saved.edt_GateWay);
  EXPECT_EQ(v.edt_NetMask, saved.edt_NetMask);
  EXPECT_EQ(v.DefBaudRateCB, saved.DefBaudRateCB);
  EXPECT_EQ(v.edKcid, saved.edKcid);
  EXPECT_EQ(v.cb_codepage, saved.cb_codepage);
  EXPECT_EQ(v.cbbsort, saved.cbbsort);
  EXPECT_EQ(v.cbbJianFan, saved.cbbJianFan);
  EXPECT_EQ(v.chkClear, saved.chkClear);
  EXPECT_EQ(v.cbb_OutPaper, saved.cbb_OutPaper);
  EXPECT_EQ(v.DensityEd, saved.DensityEd);
  EXPECT_EQ(v.cbb_PaperType, saved.cbb_PaperType);
  EXPECT_EQ(v.LabelHeightEd, saved.LabelHeightEd);
  EXPECT_EQ(v.RV3IDEd, saved.RV3IDEd);
  EXPECT_EQ(v.LabelProbeEd, saved.LabelProbeEd);
  EXPECT_EQ(v.Edit1, saved.Edit1);
  EXPECT_EQ(v.SpinEdit3, saved.SpinEdit3);
  EXPECT_EQ(v.sp_1, saved.sp_1);
  EXPECT_EQ(v.cbb_1, saved.cbb_1);
  EXPECT_EQ(v.sp_2, saved.sp_2);
  EXPECT_EQ(v.cbb_PaperWidth, saved.cbb_PaperWidth);
  EXPECT_EQ(v.cb_alert, saved.cb_alert);
  EXPECT_EQ(v.se1, saved.se1);
  EXPECT_EQ(v.edtlanyani, saved.edtlanyani);
  EXPECT_EQ(v.WuxianPrinterIPEdit, saved.WuxianPrinterIPEdit);
  EXPECT_EQ(v.BaseIPEdit, saved.BaseIPEdit);
  EXPECT_EQ(v.WuxianPrinterIDEdit, saved.WuxianPrinterIDEdit);
  EXPECT_EQ(v.cbxUsbCommType, saved.cbxUsbCommType);
  EXPECT_EQ(v.ComboBox2, saved.ComboBox2);
  EXPECT_EQ(w.edt_WiFi_Ip, savedWifi.edt_WiFi_Ip);
  EXPECT_EQ(w.edtSubnetEdt, savedWifi.edtSubnetEdt);
  EXPECT_EQ(w.edtGatewayEdt, savedWifi.edtGatewayEdt);
  EXPECT_EQ(w.cbb_wifi_link, savedWifi.cbb_wifi_link);
  EXPECT_EQ(w.edtDnsEdt1, savedWifi.edtDnsEdt1);
  EXPECT_EQ(w.edtDnsEdt2, savedWifi.edtDnsEdt2);
  EXPECT_EQ(w.edt_wifi_ssid, savedWifi.edt_wifi_ssid);
  EXPECT_EQ(w.cbbDoMainCbx, savedWifi.cbbDoMainCbx);
  EXPECT_EQ(w.cbb_wifi_keyType, savedWifi.cbb_wifi_keyType);
  EXPECT_EQ(w.cbb_safetype, savedWifi.cbb_safetype);
  EXPECT_EQ(w.cbbKeyLengthCbx, savedWifi.cbbKeyLengthCbx);
  EXPECT_EQ(w.edtPswEdtN, savedWifi.edtPswEdtN);
  EXPECT_EQ(w.rbPswRdoN, savedWifi.rbPswRdoN);
  EXPECT_EQ(w.edtPswEdt, savedWifi.edtPswEdt);
  EXPECT_EQ(w.ck_AutoWifi, savedWifi.ck_AutoWifi);

  // Saving again over the file keeps it owner-only and updates in place.
  saved.DefBaudRateCB = 1;
  ASSERT_TRUE(SaveParamFile(path, saved, savedWifi, &error)) << error.toStdString();
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const QByteArray again = ReadAll(path);
  EXPECT_TRUE(again.contains("\r\n\xb2\xa8\xcc\xd8\xc2\xca=1\r\n"));
  EXPECT_EQ(again.count("\xb2\xa8\xcc\xd8\xc2\xca="), 1);
}

TEST(ParamFile, SaveReportsAFolderThatIsNotThere) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ParamPageValues v;
  WifiPageValues w;
  QString error;
  EXPECT_FALSE(SaveParamFile(dir.filePath("missing/settings.txt"), v, w, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(ParamFile, AFileThatCannotBeReadChangesNothing) {
  // Reading defaults from a file that was never read would reset every control.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
  for (const char* name : {"missing.txt", "folder.txt"}) {
    SCOPED_TRACE(name);
    ParamPageValues v;
    WifiPageValues w;
    v.DefBaudRateCB = 1;
    v.edtlanyani = "kept";
    w.edt_wifi_ssid = "kept too";
    QString error;
    EXPECT_FALSE(LoadParamFile(dir.filePath(name), v, w, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(v.DefBaudRateCB, 1);
    EXPECT_EQ(v.edtlanyani, "kept");
    EXPECT_EQ(w.edt_wifi_ssid, "kept too");
  }
}
