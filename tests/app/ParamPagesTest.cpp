// The parameter and Wi-Fi pages of the main window: their controls and defaults, the Wi-Fi page's
// domain, key type and key editors, the way between the two pages, and the parameter
// configuration files saved and loaded through the page's buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/Defs.h"
#include "app/Main.h"
#include "tests/app/LayoutFixture.h"
#include "link/PubComm.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiTabs.h"

namespace {

class ParamPagesTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Open();
  }

  QCheckBox* Channel(int n) const { return Get<QCheckBox>(QStringLiteral("chanelchk%1").arg(n)); }
  std::vector<int> EnabledChannels() const {
    std::vector<int> out;
    for (int n = 1; n <= 14; ++n)
      if (Channel(n)->isEnabled()) out.push_back(n);
    return out;
  }
  QWidget* KeyPage() const { return Get<QStackedWidget>("nb1")->currentWidget(); }
  TUiTabSheet* ActivePage() const { return Get<TUiPageControl>("pgcMain")->ActivePage(); }
};

std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

// ---- The controls ----

TEST_F(ParamPagesTest, TheControlsStartWithTheirDefaultsAndLists) {
  struct Spin {
    const char* name;
    int minimum, maximum, value;
  };
  for (const Spin& s : {Spin{"DensityEd", 0, 9, 2}, Spin{"sp_1", 0, 255, 5}, Spin{"se1", 30, 900, 50},
                        Spin{"sp_2", 0, 4, 4}, Spin{"SpinEdit3", 1, 720, 5}, Spin{"LabelProbeEd", -5, 5, 0}}) {
    auto* spin = Get<QSpinBox>(QString::fromLatin1(s.name));
    EXPECT_EQ(spin->minimum(), s.minimum) << s.name;
    EXPECT_EQ(spin->maximum(), s.maximum) << s.name;
    EXPECT_EQ(spin->value(), s.value) << s.name;
  }
  struct Combo {
    const char* name;
    QStringList items;
    int index;
  };
  const Combo combos[] = {
      {"cbb_1", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 8},
      {"cbb_OutPaper", {"YES", "NO"}, -1},
      {"cbb_PaperType", {"收据纸", "标签纸", "黑标纸", "无底纸"}, 0},
      {"ComboBox2", {"不设置", "不切刀", "半切刀", "全切刀"}, 0},
      {"cbxUsbCommType", {"USB虚拟串口", "USB打印类"}, 1},
      {"cbb_wifi_link", {"Adhoc", "Infrastructure"}, 1},
      {"cbbDoMainCbx", {"FCC", "IC", "ETSI", "Spain", "France", "JapanA", "JapanB"}, -1},
      {"cbb_wifi_keyType", {"None", "WEP", "WPA/PSK WPA2/PSK", "预计算密钥(64位十六进制)"}, -1},
      {"cbb_safetype", {"Open System", "Share Key"}, 0},
      {"cbbKeyLengthCbx", {"Long(13 bytes)", "Short(5 bytes)"}, -1},
  };
  for (const Combo& c : combos) {
    auto* combo = Get<QComboBox>(QString::fromLatin1(c.name));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, c.items) << c.name;
    EXPECT_EQ(combo->currentIndex(), c.index) << c.name;
  }
  EXPECT_EQ(Get<QLineEdit>("LabelHeightEd")->text(), "210");
  EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), "00");
  EXPECT_EQ(Get<TUiRadioGroup>("UiRadioGroup1")->ItemIndex(), 0);
  EXPECT_EQ(Get<TUiRadioGroup>("UiRadioGroup1")->ButtonCount(), 3);
  EXPECT_TRUE(Get<QRadioButton>("rbPswRdo1")->isChecked());
  EXPECT_TRUE(Get<QCheckBox>("Flag1")->isHidden());
  EXPECT_TRUE(Get<QLineEdit>("edt_wifi_pass")->isHidden());
  EXPECT_FALSE(Get<QLineEdit>("edt_wifi_Mac")->isEnabled());
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(Channel(n)->text(), QStringLiteral("Ch.%1").arg(n));
  for (int n = 1; n <= 52; ++n) EXPECT_NE(form->findChild<QLineEdit*>(QStringLiteral("edtKeysEdt%1").arg(n)), nullptr);
  for (int n = 1; n <= 32; ++n) EXPECT_NE(form->findChild<QLineEdit*>(QStringLiteral("edtKeyDataEdt%1").arg(n)), nullptr);
  for (const char* name : {"btn_UploadParam", "btn16", "btn17", "btn3", "btn1", "btn2", "DownloadParamBtn"})
    EXPECT_NE(form->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ParamPagesTest, TabGoesThroughTheParameterPageAsItReads) {
  QStringList chain;
  QWidget* x = form->nextInFocusChain();
  for (int i = 0; i < 2000 && x != form.get(); ++i, x = x->nextInFocusChain())
    if (!x->objectName().startsWith(QLatin1String("qt_"))) chain << x->objectName();
  const QStringList reading = {"cbbsort",  "cb_alert",    "edtlanyani", "DensityEd",       "cbb_PaperWidth",
                               "sp_1",     "ComboBox2",   "NewIPAddrEd", "edt_GateWay",    "ck_AutoIP",
                               "DefBaudRateCB", "cbb_OutPaper", "ck_Radio", "BaseIPEdit", "btn3",
                               "DownloadParamBtn", "btn_UploadParam", "btn16"};
  for (int i = 1; i < reading.size(); ++i)
    EXPECT_LT(chain.indexOf(reading[i - 1]), chain.indexOf(reading[i])) << reading[i].toStdString();
}

TEST_F(ParamPagesTest, KeyEditsShowTheirTextAsPasswordFields) {
  for (const char* name : {"edtPswEdt1", "edtPswEdt2", "edtPswEdt3", "edtPswEdt4", "edtPswEdt",
                           "edtPassPhraseEdt", "edt_wifi_pass", "edtKeysEdt7", "edtKeyDataEdt3"})
    EXPECT_EQ(Get<QLineEdit>(QString::fromLatin1(name))->echoMode(), QLineEdit::Password) << name;
  EXPECT_EQ(Get<QLineEdit>("edt_wifi_ssid")->echoMode(), QLineEdit::Normal);
}

// ---- The Wi-Fi page ----

TEST_F(ParamPagesTest, ADomainUnchecksEveryChannelAndEnablesOnlyItsOwn) {
  struct Case {
    int domain;
    std::vector<int> enabled;
  };
  const Case cases[] = {{0, Range(1, 11)}, {1, Range(1, 11)}, {2, Range(1, 13)}, {3, Range(1, 13)},
                        {4, Range(1, 13)}, {5, {14}},         {6, Range(1, 13)}};
  for (const Case& c : cases) {
    for (int n = 1; n <= 14; ++n) Channel(n)->setChecked(Channel(n)->isEnabled());
    Get<QComboBox>("cbbDoMainCbx")->setCurrentIndex(c.domain);
    form->cbbDoMainCbxChange();
    EXPECT_EQ(EnabledChannels(), c.enabled) << "domain " << c.domain;
    for (int n = 1; n <= 14; ++n) EXPECT_FALSE(Channel(n)->isChecked()) << "domain " << c.domain << " Ch." << n;
  }
}

TEST_F(ParamPagesTest, SwitchingFromEtsiToFccUnchecksAndDisablesChannel12) {
  auto* domain = Get<QComboBox>("cbbDoMainCbx");
  domain->setCurrentIndex(2);
  form->cbbDoMainCbxChange();
  Channel(12)->setChecked(true);
  // The user's choice in the list runs the handler.
  domain->setCurrentIndex(0);
  emit domain->activated(0);
  EXPECT_FALSE(Channel(12)->isChecked());
  EXPECT_FALSE(Channel(12)->isEnabled());
  EXPECT_EQ(EnabledChannels(), Range(1, 11));
}

TEST_F(ParamPagesTest, TheKeyTypeChosenInTheListShowsItsPage) {
  auto* keyType = Get<QComboBox>("cbb_wifi_keyType");
  keyType->setCurrentIndex(0);
  emit keyType->activated(0);
  EXPECT_EQ(KeyPage()->objectName(), "None");
  // Set in code (as a loaded file or the settings do), the page stays.
  keyType->setCurrentIndex(2);
  EXPECT_EQ(KeyPage()->objectName(), "None");
}

TEST_F(ParamPagesTest, TheKeyTypeShowsItsKeyEditor) {
  auto* keyType = Get<QComboBox>("cbb_wifi_keyType");
  auto* length = Get<QComboBox>("cbbKeyLengthCbx");
  struct Case {
    int keyType;
    const char* page;
  };
  for (const Case& c : {Case{0, "None"}, Case{2, "CalculatedPage"}, Case{3, "PrecalculatedPage"},
                        Case{-1, "PrecalculatedPage"}, Case{1, "WEPPage"}}) {
    length->setCurrentIndex(1);
    for (int n = 1; n <= 52; ++n) Get<QLineEdit>(QStringLiteral("edtKeysEdt%1").arg(n))->setText("7F");
    keyType->setCurrentIndex(c.keyType);
    form->cbb_wifi_keyTypeChange();
    EXPECT_EQ(KeyPage()->objectName(), QString::fromLatin1(c.page)) << c.keyType;
    // Only WEP sets the long key and lays out the key edits.
    const bool wep = c.keyType == 1;
    EXPECT_EQ(length->currentIndex(), wep ? 0 : 1) << c.keyType;
    EXPECT_EQ(Get<QLineEdit>("edtKeysEdt52")->text(), wep ? "00" : "7F") << c.keyType;
  }
}

TEST_F(ParamPagesTest, TheKeyLengthClearsTheWepKeysAndLimitsThem) {
  auto* length = Get<QComboBox>("cbbKeyLengthCbx");
  struct Case {
    int index;
    int maxLength;
  };
  for (const Case& c : {Case{1, 5}, Case{0, 13}, Case{-1, 32767}}) {
    for (int n = 1; n <= 4; ++n) Get<QLineEdit>(QStringLiteral("edtPswEdt%1").arg(n))->setText("abc");
    length->setCurrentIndex(c.index);
    form->KeyLengthCbxChange();
    for (int n = 1; n <= 4; ++n) {
      auto* key = Get<QLineEdit>(QStringLiteral("edtPswEdt%1").arg(n));
      EXPECT_TRUE(key->text().isEmpty());
      EXPECT_EQ(key->maxLength(), c.maxLength) << c.index;
    }
  }
}

TEST_F(ParamPagesTest, TheHexKeyFiltersPassHexDigitsAndBackspaceOnly) {
  for (QChar c : QStringLiteral("0123456789ABCDEFabcdef\b"))
    EXPECT_TRUE(TMainForm::KeysEdtKeyPress(c) && TMainForm::PswEdtKeyPress(c)) << int(c.unicode());
  for (QChar c : QStringLiteral("gG-x /:@`\t中"))
    EXPECT_FALSE(TMainForm::KeysEdtKeyPress(c) || TMainForm::PswEdtKeyPress(c)) << int(c.unicode());
}

TEST_F(ParamPagesTest, TheWifiPageIsReachedFromTheParameterPageAndLeftByReturn) {
  auto* pages = Get<TUiPageControl>("pgcMain");
  pages->SetActivePage(Get<TUiTabSheet>("tsParamSet"));
  Get<QPushButton>("btn3")->click();
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsWifiSet"));
  Get<QPushButton>("btn2")->click();
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsParamSet"));
  Get<QCheckBox>("Flag1")->show();
  Get<QCheckBox>("Flag1")->click();
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsWifiSet"));
  // The printer link choice itself does nothing else.
  form->btn2Click();
  Get<TUiRadioGroup>("UiRadioGroup1")->SetItemIndex(2);
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsParamSet"));
}

// ---- Parameter configuration files ----

TEST_F(ParamPagesTest, SavingAndLoadingAFileBringsEveryKeptControlBack) {
  Get<QSpinBox>("DensityEd")->setValue(6);
  Get<QComboBox>("cbb_PaperType")->setCurrentIndex(3);
  Get<QLineEdit>("LabelHeightEd")->setText("320");
  Get<QSpinBox>("se1")->setValue(77);
  Get<QLineEdit>("edtlanyani")->setText("后厨打印机");
  Get<QLineEdit>("edt_GateWay")->setText("10.0.0.1");
  Get<QCheckBox>("ck_AutoIP")->setChecked(true);
  Get<TUiRadioGroup>("UiRadioGroup1")->SetItemIndex(1);
  Get<QComboBox>("cbb_OutPaper")->setCurrentIndex(1);
  Get<QLineEdit>("WuxianPrinterIPEdit")->setText("10.0.0.5");
  Get<QLineEdit>("edt_wifi_ssid")->setText("Shop/WiFi");
  Get<QComboBox>("cbb_wifi_keyType")->setCurrentIndex(1);
  Get<QComboBox>("cbbDoMainCbx")->setCurrentIndex(4);
  Get<QLineEdit>("edtPswEdt3")->setText("wep-key-three");
  Get<QRadioButton>("rbPswRdo3")->setChecked(true);
  Get<QCheckBox>("ck_AutoWifi")->setChecked(true);

  const QString path = folder.FilePath("settings/shop.txt");
  QDir().mkpath(folder.FilePath("settings"));
  prompts->AnswerSaveFile(path);
  Get<QPushButton>("btn17")->click();
  const auto saves = prompts->RequestsOf(ScriptedPrompter::Kind::SaveFile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].file.defaultExt, "TXT");
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                        QFile::WriteOther),
            QFile::Permissions());
  EXPECT_TRUE(folder.ReadFile("settings/shop.txt").contains(platform::FromUnicode("蓝牙昵称=后厨打印机", 936)));

  Open();  // a fresh window with its defaults
  prompts->AnswerOpenFile(path);
  Get<QPushButton>("btn16")->click();
  EXPECT_EQ(Get<QSpinBox>("DensityEd")->value(), 6);
  EXPECT_EQ(Get<QComboBox>("cbb_PaperType")->currentIndex(), 3);
  EXPECT_EQ(Get<QLineEdit>("LabelHeightEd")->text(), "320");
  EXPECT_EQ(Get<QSpinBox>("se1")->value(), 77);
  EXPECT_EQ(Get<QLineEdit>("edtlanyani")->text(), "后厨打印机");
  EXPECT_EQ(Get<QLineEdit>("edt_GateWay")->text(), "10.0.0.1");
  EXPECT_TRUE(Get<QCheckBox>("ck_AutoIP")->isChecked());
  EXPECT_EQ(Get<TUiRadioGroup>("UiRadioGroup1")->ItemIndex(), 1);
  EXPECT_EQ(Get<QComboBox>("cbb_OutPaper")->currentIndex(), 1);
  EXPECT_EQ(Get<QLineEdit>("WuxianPrinterIPEdit")->text(), "10.0.0.5");
  EXPECT_EQ(Get<QLineEdit>("edt_wifi_ssid")->text(), "Shop/WiFi");
  EXPECT_EQ(Get<QComboBox>("cbb_wifi_keyType")->currentIndex(), 1);
  EXPECT_EQ(Get<QComboBox>("cbbDoMainCbx")->currentIndex(), 4);
  EXPECT_EQ(Get<QLineEdit>("edtPswEdt3")->text(), "wep-key-three");
  EXPECT_TRUE(Get<QRadioButton>("rbPswRdo3")->isChecked());
  EXPECT_FALSE(Get<QRadioButton>("rbPswRdo1")->isChecked());
  EXPECT_TRUE(Get<QCheckBox>("ck_AutoWifi")->isChecked());
}

// One value, away from the window's defaults, for every control a parameter file keeps: an
// item index, a spin value, a check state or a text. The fixture file ParamFileGbk.txt holds the
// same values, as a Chinese system writes them.
struct KeptValue {
  const char* control;
  std::variant<int, bool, const char*> value;  // text in UTF-8
};
const KeptValue kKeptValues[] = {
    {"UiRadioGroup1", 2},          {"ck_Ethernet", true},
    {"NewIPAddrEd", "10.1.2.3"},   {"EthCB", 1},
    {"ck_AutoIP", true},           {"edt_GateWay", "10.1.2.254"},
    {"edt_NetMask", "255.255.0.0"}, {"DefBaudRateCB", 5},
    {"edKcid", "7"},               {"cb_codepage", 3},
    {"cbbsort", 3},                {"cbbJianFan", 1},
    {"chkClear", true},            {"cbb_OutPaper", 1},
    {"DensityEd", 7},              {"cbb_PaperType", 2},
    {"LabelHeightEd", "320"},      {"RV3IDEd", "ECR0000000042"},
    {"LabelProbeEd", -3},          {"Edit1", "07"},
    {"SpinEdit3", 120},            {"sp_1", 17},
    {"cbb_1", 3},                  {"sp_2", 1},
    {"cbb_PaperWidth", 3},         {"cb_alert", 2},
    {"se1", 77},                   {"edtlanyani", "后厨打印机"},
    {"WuxianPrinterIPEdit", "10.0.0.5"}, {"BaseIPEdit", "10.0.0.6"},
    {"WuxianPrinterIDEdit", "77"}, {"cbxUsbCommType", 0},
    {"ComboBox2", 2},
    {"edt_WiFi_Ip", "172.16.0.5"}, {"edtSubnetEdt", "255.255.255.0"},
    {"edtGatewayEdt", "172.16.0.1"}, {"cbb_wifi_link", 0},
    {"edtDnsEdt1", "1.1.1.1"},     {"edtDnsEdt2", "9.9.9.9"},
    {"edt_wifi_ssid", "咖啡店 Wi-Fi"}, {"cbbDoMainCbx", 4},
    {"cbb_wifi_keyType", 1},       {"cbb_safetype", 1},
    {"cbbKeyLengthCbx", 1},        {"edtPswEdt1", "k1k1k"},
    {"edtPswEdt2", "k2k2k"},       {"edtPswEdt3", "密钥三"},
    {"edtPswEdt4", "k4k4k"},       {"rbPswRdo3", true},
    {"edtPswEdt", "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF"},
    {"ck_AutoWifi", true},
};

// The value a control shows, in the form of the table.
std::variant<int, bool, QString> Shown(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
  if (auto* spin = qobject_cast<QSpinBox*>(w)) return spin->value();
  if (auto* group = qobject_cast<TUiRadioGroup*>(w)) return group->ItemIndex();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->isChecked();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  ADD_FAILURE() << "no kept value in " << w->objectName().toStdString();
  return 0;
}

std::variant<int, bool, QString> Expected(const KeptValue& k) {
  if (auto* text = std::get_if<const char*>(&k.value)) return QString::fromUtf8(*text);
  if (auto* flag = std::get_if<bool>(&k.value)) return *flag;
  return std::get<int>(k.value);
}

void SetKept(QWidget* w, const KeptValue& k) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex(std::get<int>(k.value));
  else if (auto* spin = qobject_cast<QSpinBox*>(w)) spin->setValue(std::get<int>(k.value));
  else if (auto* group = qobject_cast<TUiRadioGroup*>(w)) group->SetItemIndex(std::get<int>(k.value));
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setChecked(std::get<bool>(k.value));
  else if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::fromUtf8(std::get<const char*>(k.value)));
}

// Every kept control shows its value of the table (or, with `differ`, shows something else).
void ExpectKeptValues(QWidget* form, const std::string& where, bool differ = false) {
  for (const KeptValue& k : kKeptValues) {
    auto* w = form->findChild<QWidget*>(QString::fromLatin1(k.control));
    ASSERT_NE(w, nullptr) << k.control;
    if (differ)
      EXPECT_NE(Shown(w), Expected(k)) << where << ": " << k.control << " starts at the value";
    else
      EXPECT_EQ(Shown(w), Expected(k)) << where << ": " << k.control;
  }
}

// The shipped language files in the program folder (they hold the code page list).
void CopyLanguageFiles(const TempProgramFolder& folder) {
  for (const char* name : {"Chinese.LNG", "BigGb.LNG", "English.LNG"}) {
    QFile file(QStringLiteral(TESSARO_TEST_FIXTURES "/../../../data/") + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    ASSERT_TRUE(folder.WriteFile(QLatin1String(name), file.readAll()));
  }
}

// The keys of the file are the program's Chinese texts: whatever the locale, they are GBK, so a
// file saved under one locale opens with every value under each of them.
TEST_F(ParamPagesTest, AFileSavedAndOpenedUnderEachLocaleBringsBackEveryValue) {
  CopyLanguageFiles(folder);
  for (const int codePage : {1252, 936, 950}) {
    const std::string where = "code page " + std::to_string(codePage);
    platform::SetAnsiCodePage(codePage);
    Open();
    for (const KeptValue& k : kKeptValues) SetKept(form->findChild<QWidget*>(QString::fromLatin1(k.control)), k);
    ExpectKeptValues(form.get(), where + ", set");
    const QString path = folder.FilePath(QStringLiteral("p%1.txt").arg(codePage));
    prompts->AnswerSaveFile(path);
    form->btn17Click();
    ASSERT_TRUE(QFile::exists(path)) << where;
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("p%1.txt").arg(codePage))
                    .contains(platform::FromUnicode("蓝牙昵称=后厨打印机\r\n", 936)))
        << where;

    // A fresh window with its own defaults (no settings file of the one before).
    form.reset();
    QFile::remove(folder.FilePath("Config.cfg"));
    Open();
    ExpectKeptValues(form.get(), where + ", fresh", true);
    prompts->AnswerOpenFile(path);
    form->btn16Click();
    ExpectKeptValues(form.get(), where + ", opened");
    form.reset();
    QFile::remove(folder.FilePath("Config.cfg"));
  }
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 0) << prompts->MessageTexts().join(" | ").toStdString();
}

TEST_F(ParamPagesTest, AGbkFileOfAChineseSystemOpensWithEveryValueUnderTheEnglishLocale) {
  QFile fixture(QStringLiteral(TESSARO_TEST_FIXTURES "/ParamFileGbk.txt"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
  ASSERT_TRUE(folder.WriteFile("shop.txt", fixture.readAll()));
  CopyLanguageFiles(folder);
  form.reset();
  QFile::remove(folder.FilePath("Config.cfg"));
  platform::SetAnsiCodePage(1252);
  Open();
  prompts->AnswerOpenFile(folder.FilePath("shop.txt"));
  form->btn16Click();
  ExpectKeptValues(form.get(), "English locale");
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 0);
}

// A character GBK lacks is refused with a message naming its field, before any file is asked
// for; bytes a file brought in that GBK cannot show go out again as they came.
TEST_F(ParamPagesTest, ATextGbkCannotHoldIsRefusedAndBytesFromAFileAreKept) {
  Get<QLineEdit>("edt_wifi_ssid")->setText(QString::fromUtf8("카페"));  // Hangul: not in GBK
  form->btn17Click();
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::SaveFile), 0);
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_TRUE(prompts->MessageTexts()[0].contains("SSID")) << prompts->MessageTexts()[0].toStdString();
  EXPECT_TRUE(QDir(folder.Path()).entryList({"*.txt"}, QDir::Files).isEmpty());

  // A WEP key with bytes GBK cannot show (0x80 is the euro sign of code page 936; 0xFF and a
  // lone lead byte are no GBK at all) survives an open and a save unchanged.
  const QByteArray key = "ab\x80\xff" "c\x81";
  ASSERT_TRUE(folder.WriteFile("wep.txt", "[WIFI Set]\r\nPSW2=" + key + "\r\nkeyType=1\r\n"));
  prompts->Clear();
  prompts->AnswerOpenFile(folder.FilePath("wep.txt"));
  form->btn16Click();
  prompts->AnswerSaveFile(folder.FilePath("wep.txt"));
  form->btn17Click();
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 0) << prompts->MessageTexts().join(" | ").toStdString();
  EXPECT_TRUE(folder.ReadFile("wep.txt").contains("\r\nPSW2=" + key + "\r\n"));
}

TEST_F(ParamPagesTest, LoadingSetsTheDomainAndKeyTypeWithoutRunningTheirHandlers) {
  auto* domain = Get<QComboBox>("cbbDoMainCbx");
  domain->setCurrentIndex(5);  // JapanA: only channel 14
  form->cbbDoMainCbxChange();
  Channel(14)->setChecked(true);
  const QWidget* keyPage = KeyPage();
  ASSERT_TRUE(folder.WriteFile("p.txt", platform::FromUnicode(
                                            "[WIFI Set]\r\nDomain=0\r\nkeyType=1\r\nKey Length=1\r\n", 936)));
  prompts->AnswerOpenFile(folder.FilePath("p.txt"));
  form->btn16Click();

  EXPECT_EQ(domain->currentIndex(), 0);
  // The boxes keep their check marks; which of them can be changed follows the domain loaded.
  EXPECT_EQ(EnabledChannels(), Range(1, 11));
  EXPECT_TRUE(Channel(14)->isChecked());
  EXPECT_EQ(Get<QComboBox>("cbb_wifi_keyType")->currentIndex(), 1);
  EXPECT_EQ(Get<QComboBox>("cbbKeyLengthCbx")->currentIndex(), 1);
  EXPECT_EQ(KeyPage(), keyPage);
  // Keys the file lacks take their defaults: the default baud rate list goes to its fifth item,
  // the code page list to no selection.
  EXPECT_EQ(Get<QComboBox>("DefBaudRateCB")->currentIndex(), 4);
  EXPECT_EQ(Get<QComboBox>("cb_codepage")->currentIndex(), -1);
}

TEST_F(ParamPagesTest, AfterARestartTheChannelBoxesFollowTheDomainShown) {
  struct Case {
    int domain;
    std::vector<int> enabled;
  };
  for (const Case& c : {Case{2, Range(1, 13)}, Case{5, {14}}, Case{-1, Range(1, 14)}}) {
    Get<QComboBox>("cbbDoMainCbx")->setCurrentIndex(c.domain);
    CloseAndFree();  // writes "Config.cfg"
    Open();
    EXPECT_EQ(Get<QComboBox>("cbbDoMainCbx")->currentIndex(), c.domain);
    EXPECT_EQ(EnabledChannels(), c.enabled) << c.domain;
  }
}

TEST_F(ParamPagesTest, CancellingTheFileDialogsChangesNothing) {
  Get<QSpinBox>("DensityEd")->setValue(9);
  prompts->AnswerSaveFile(std::nullopt);
  form->btn17Click();
  prompts->AnswerOpenFile(std::nullopt);
  form->btn16Click();
  EXPECT_EQ(Get<QSpinBox>("DensityEd")->value(), 9);
  EXPECT_TRUE(QDir(folder.Path()).entryList({"*.txt", "*.TXT"}, QDir::Files).isEmpty());
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 0);
}

TEST_F(ParamPagesTest, AFileThatCannotBeWrittenIsReported) {
  prompts->AnswerSaveFile(folder.FilePath("missing-folder/p.txt"));
  form->btn17Click();
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_TRUE(prompts->MessageTexts()[0].contains("missing-folder/p.txt"));
}

TEST_F(ParamPagesTest, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  Get<QSpinBox>("DensityEd")->setValue(9);
  Get<QLineEdit>("edt_wifi_ssid")->setText("Shop");
  prompts->AnswerOpenFile(folder.FilePath("gone.txt"));
  form->btn16Click();
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_TRUE(prompts->MessageTexts()[0].contains("gone.txt"));
  EXPECT_EQ(Get<QSpinBox>("DensityEd")->value(), 9);
  EXPECT_EQ(Get<QLineEdit>("edt_wifi_ssid")->text(), "Shop");
}

// ---- The pages at 1024 x 768 in each shipped language ----
// No caption of the parameter or Wi-Fi page is cut, and no two controls that show a text overlap,
// on every key editor page and with the service fields shown. With TESSARO_SCREENSHOTS set to a
// folder, each page is saved there as a picture per language.

class ParamPagesLayoutTest : public layout::WindowInLanguage {
 protected:
  void CheckPage(QWidget* page, const QString& where) {
    WindowInLanguage::CheckPage(page, where);
    // The page fits the window; it never pushes the window past the screen it was sized for.
    EXPECT_LE(form->height(), 768) << where.toStdString();
    Save(where, "params");
  }
};

TEST_P(ParamPagesLayoutTest, CaptionsAreWholeAndApart) {
  form->btn2Click();
  CheckPage(Get<QWidget>("tsParamSet"), QStringLiteral("param"));
  // The fields the service keys reveal.
  for (const char* name : {"RV3IDLBL", "RV3IDEd", "LabelProbeLBL", "LabelProbeEd", "lbl11", "SpinEdit3", "chkClear"})
    Get<QWidget>(name)->show();
  CheckPage(Get<QWidget>("tsParamSet"), QStringLiteral("param-service"));

  form->btn3Click();
  auto* keyType = Get<QComboBox>("cbb_wifi_keyType");
  const std::pair<int, const char*> keyPages[] = {
      {-1, "no-key-type"}, {0, "none"}, {1, "wep"}, {2, "passphrase"}, {3, "precalculated"}};
  for (const auto& [index, name] : keyPages) {
    keyType->setCurrentIndex(index);
    form->cbb_wifi_keyTypeChange();
    CheckPage(Get<QWidget>("tsWifiSet"), QStringLiteral("wifi-%1").arg(QLatin1String(name)));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ParamPagesLayoutTest, ::testing::ValuesIn(layout::kLanguages),
                         layout::LanguageName);

}  // namespace
