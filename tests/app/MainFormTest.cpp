// The main window shell: "Config.cfg", the channel page, the wait, the key table, the font page
// keys, the drawer kick and the pure helpers.
#include <gtest/gtest.h>

#include <stdexcept>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "app/Defs.h"
#include "app/Main.h"
#include "link/PubComm.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Prompts.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TcpRecorder.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/app/WindowFixture.h"
#include "widgets/DropDownComboBox.h"
#include "widgets/UiGroupBar.h"
#include "widgets/edEditLib.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiStatus.h"
#include "widgets/UiTabs.h"

namespace {

class MainFormTest : public WindowFixture {
 protected:
  QString Pane(const char* name) const { return Get<TUiStatusPane>(name)->Caption(); }
  bool Shown(const char* name) const { return !Get<QWidget>(name)->isHidden(); }
  TUiTabSheet* ActivePage() const { return Get<TUiPageControl>("pgcMain")->ActivePage(); }

  platform::IniFile Config() const {
    return platform::IniFile(folder.FilePath("Config.cfg"), 936);
  }
};

// ---- "Config.cfg" ----

TEST_F(MainFormTest, SettingsFileRoundTrip) {
  Open();
  Get<TUiRadioGroup>("CommRG")->SetItemIndex(1);
  Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(0);
  Get<QLineEdit>("IPAddrEd")->setText("10.1.2.3");
  Get<QLineEdit>("IdEd")->setText("5678");
  Get<QComboBox>("PortCB")->setEditText("/dev/ttyUSB7");
  Get<QComboBox>("BaudRateCB")->setCurrentIndex(3);
  Get<QSpinBox>("SpinEdit3")->setValue(33);
  Get<QSpinBox>("LabelProbeEd")->setValue(-3);
  Get<QComboBox>("cb_alert")->setCurrentIndex(2);
  Get<QComboBox>("DefBaudRateCB")->setCurrentIndex(4);
  Get<QLineEdit>("edtlanyani")->setText("打印机");
  Get<QLineEdit>("IPPortEd")->setText("6000");
  Get<QLineEdit>("OpmimaEdit")->setText("99999999999");
  CloseAndFree();

  // The file: section "Set", component names as keys in creation order, GBK text.
  const QByteArray bytes = folder.ReadFile("Config.cfg");
  EXPECT_TRUE(bytes.contains(platform::FromUnicode("edtlanyani=打印机", 936)));
  platform::IniFile ini = Config();
  const QStringList keys = ini.Keys("Set");
  for (const char* stored : {"CommRG", "rgbCommSetUSB", "IPAddrEd", "IdEd", "PortCB",
                             "BaudRateCB", "SpinEdit3", "LabelProbeEd", "cb_alert", "edtlanyani"})
    EXPECT_TRUE(keys.contains(stored)) << stored;
  // Never written: the default baud rate list, numeric fields, check boxes, secret edits.
  for (const char* absent : {"DefBaudRateCB", "IPPortEd", "chkClear", "OpmimaEdit"})
    EXPECT_FALSE(keys.contains(absent)) << absent;
  EXPECT_LT(keys.indexOf("CommRG"), keys.indexOf("IPAddrEd"));
  EXPECT_LT(keys.indexOf("IPAddrEd"), keys.indexOf("PortCB"));
  EXPECT_LT(keys.indexOf("IdEd"), keys.indexOf("SpinEdit3"));
  EXPECT_EQ(ini.ReadString("Set", "PortCB"), "/dev/ttyUSB7");
  EXPECT_EQ(ini.ReadInteger("Set", "BaudRateCB", -9), 3);

  Open();
  EXPECT_EQ(Get<TUiRadioGroup>("CommRG")->ItemIndex(), 1);
  EXPECT_EQ(Get<TUiRadioGroup>("rgbCommSetUSB")->ItemIndex(), 0);
  EXPECT_EQ(Get<QLineEdit>("IPAddrEd")->text(), "10.1.2.3");
  EXPECT_EQ(Get<QLineEdit>("IdEd")->text(), "5678");
  EXPECT_EQ(Get<QComboBox>("PortCB")->currentText(), "/dev/ttyUSB7");
  EXPECT_EQ(Get<QComboBox>("BaudRateCB")->currentText(), "9600");
  EXPECT_EQ(Get<QSpinBox>("SpinEdit3")->value(), 33);
  EXPECT_EQ(Get<QSpinBox>("LabelProbeEd")->value(), -3);
  EXPECT_EQ(Get<QComboBox>("cb_alert")->currentIndex(), 2);
  EXPECT_EQ(Get<QComboBox>("DefBaudRateCB")->currentIndex(), 0);  // not written: default 0
  EXPECT_EQ(Get<QLineEdit>("edtlanyani")->text(), "打印机");
  EXPECT_EQ(Get<QLineEdit>("IPPortEd")->text(), "5013");
  EXPECT_EQ(Get<QLineEdit>("OpmimaEdit")->text(), "73481926054");
  // The loaded channel shows its panel and its fields in the status panes.
  EXPECT_TRUE(Shown("pnlRs232"));
  EXPECT_FALSE(Shown("pnlTcpIp"));
  EXPECT_EQ(Pane("rspCommTypeP1"), "/dev/ttyUSB7");
  EXPECT_EQ(Pane("rspCommTypeP2"), "9600");
}

// The settings file is GBK whatever the locale: a Chinese value written under one locale reads
// the same under another.
TEST_F(MainFormTest, SettingsFileIsGbkWhateverTheLocale) {
  const std::pair<int, int> writeRead[] = {{1252, 936}, {936, 950}, {950, 1252}};
  for (const auto& [writing, reading] : writeRead) {
    platform::SetAnsiCodePage(writing);
    Open();
    Get<QLineEdit>("edtlanyani")->setText("后厨打印机");
    CloseAndFree();
    EXPECT_TRUE(folder.ReadFile("Config.cfg").contains("edtlanyani=\xba\xf3\xb3\xf8\xb4\xf2\xd3\xa1\xbb\xfa\r\n"))
        << writing;
    platform::SetAnsiCodePage(reading);
    Open();
    EXPECT_EQ(Get<QLineEdit>("edtlanyani")->text(), "后厨打印机") << writing << " to " << reading;
    CloseAndFree();
  }
}

// Once the window exists, a box that names no caption of its own, such as the one of an error
// that left a handler, carries the window's title.
TEST_F(MainFormTest, BoxesCarryTheProgramTitle) {
  Open();
  EXPECT_EQ(platform::ProgramTitle(), "Tessaro Ver1.516");
  {
#if defined(__SANITIZE_ADDRESS__)
    // Qt's widget frames free nothing of their own on the way (see the application's test).
    __lsan::ScopedDisabler skipped;
#endif
    auto* button = new QPushButton(QStringLiteral("throws"), form.get());
    button->show();
    QObject::connect(button, &QPushButton::clicked,
                     [] { throw std::runtime_error("Refused: 192.168.1.7 is outside 127.0.0.0/8"); });
    QTest::mouseClick(button, Qt::LeftButton);
    delete button;
  }
  ASSERT_EQ(prompts->Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_EQ(prompts->Requests()[0].caption, "Tessaro Ver1.516");
  EXPECT_EQ(prompts->Requests()[0].text, "Refused: 192.168.1.7 is outside 127.0.0.0/8");
  // The program goes on.
  QTest::keyClick(form.get(), Qt::Key_F9);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, MissingKeysTakeTheTypeDefaults) {
  // A file written by an older version may hold secrets; they are neither loaded nor kept.
  ASSERT_TRUE(folder.WriteFile("Config.cfg", "[Set]\r\nIdEd=42\r\nOpmimaEdit=12345\r\n"
                                             "edtPswEdt1=wepkey\r\nOther=1\r\n"));
  Open();
  struct Expect {
    const char* name;
    QVariant value;
  };
  const Expect expected[] = {
      {"IdEd", "42"},          {"SpinEdit3", 5},      {"LabelProbeEd", 0},
      {"spedX", 0},            {"spedY", 0},          {"IPAddrEd", ""},
      {"NewIPAddrEd", ""},     {"RV3IDEd", ""},       {"LenEdt", ""},
      {"BaudRateCB", 0},       {"cbbsort", 0},        {"cbbJianFan", 0},
      {"cb_Lng", 0},           {"CommRG", 0},         {"rgbCommSetUSB", 0},
      {"OpmimaEdit", "73481926054"}, {"IPPortEd", "5013"},
  };
  for (const Expect& e : expected) {
    QObject* control = form->findChild<QObject*>(e.name);
    ASSERT_NE(control, nullptr) << e.name;
    QVariant actual;
    if (auto* spin = qobject_cast<QSpinBox*>(control))
      actual = spin->value();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
      actual = combo->currentIndex();
    else if (auto* group = qobject_cast<TUiRadioGroup*>(control))
      actual = group->ItemIndex();
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
      actual = edit->text();
    EXPECT_EQ(actual.toString(), e.value.toString()) << e.name;
  }
  CloseAndFree();
  platform::IniFile ini = Config();
  EXPECT_FALSE(ini.ValueExists("Set", "OpmimaEdit"));
  EXPECT_FALSE(ini.ValueExists("Set", "edtPswEdt1"));
  EXPECT_EQ(ini.ReadString("Set", "Other"), "1");  // keys of others stay
}

// The interface language comes from the code page; a language remembered in the file must not
// make the list name another language than the one on the screen.
TEST_F(MainFormTest, LanguageListShowsTheLanguageInUseWhateverTheFileHolds) {
  ASSERT_TRUE(folder.WriteFile("Config.cfg", "[Set]\r\ncb_Lng=2\r\ncbbJianFan=4\r\n"));
  Open();
  EXPECT_EQ(Get<QComboBox>("cb_Lng")->currentIndex(), 0);
  EXPECT_EQ(Get<TUiGroup>("rgNav")->Items().GetItem(0)->Caption(), "通讯设置");
  EXPECT_EQ(Get<QComboBox>("cbbJianFan")->currentIndex(), 4);  // the printer's language is data
}

TEST_F(MainFormTest, WithoutAFileTheFormValuesStayAndClosingWritesEveryStoredControl) {
  Open();
  EXPECT_EQ(Get<QSpinBox>("spedX")->value(), 114);
  EXPECT_EQ(Get<QComboBox>("BaudRateCB")->currentText(), "115200");
  EXPECT_EQ(Get<QComboBox>("cbbsort")->currentIndex(), 1);
  EXPECT_EQ(Get<QComboBox>("cbbJianFan")->currentIndex(), 2);
  EXPECT_EQ(Get<QComboBox>("cb_Lng")->currentIndex(), 0);
  EXPECT_EQ(Get<QLineEdit>("LenEdt")->text(), "2");
  EXPECT_EQ(Get<QLineEdit>("OpmimaEdit")->text(), "73481926054");
  EXPECT_EQ(Get<TUiRadioGroup>("rgbCommSetUSB")->ItemIndex(), 1);

  QStringList stored;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (name.isEmpty() || name.startsWith("qt_") || name == "DefBaudRateCB") continue;
    if (qobject_cast<QSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<TUiRadioGroup*>(w))
      stored << name;
    else if (auto* edit = qobject_cast<QLineEdit*>(w);
             edit && !qobject_cast<TedCurrencyEdit*>(w) && !IsSecretField(edit) &&
             !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QSpinBox*>(w->parentWidget()))
      stored << name;
  }
  ASSERT_GT(stored.size(), 20);
  CloseAndFree();
  const QStringList keys = Config().Keys("Set");
  for (const QString& name : stored) EXPECT_TRUE(keys.contains(name)) << name.toStdString();
  EXPECT_EQ(keys.size(), stored.size());
}

TEST(MainFormHelpers, SecretFieldsAreKeysAndPasswords) {
  const std::pair<const char*, bool> names[] = {
      {"OpmimaEdit", true},     {"edtPswEdt", true},      {"edtPswEdt3", true},
      {"edtPassPhraseEdt", true}, {"edt_wifi_pass", true}, {"edtKeysEdt52", true},
      {"edtKeyDataEdt1", true}, {"IPAddrEd", false},      {"edt_wifi_ssid", false},
      {"RV3IDEd", false},
  };
  for (const auto& [name, secret] : names) {
    QLineEdit edit;
    edit.setObjectName(name);
    EXPECT_EQ(IsSecretField(&edit), secret) << name;
  }
  QLineEdit password;
  password.setObjectName("AnyName");
  password.setEchoMode(QLineEdit::Password);
  EXPECT_TRUE(IsSecretField(&password));
  QLineEdit marked;
  marked.setObjectName("Other");
  marked.setProperty("secret", true);
  EXPECT_TRUE(IsSecretField(&marked));
}

// ---- Waiting ----

TEST_F(MainFormTest, WaitMsZeroReturnsAtOnceAndALongWaitEndsWhenTheWindowCloses) {
  Open();
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  form->WaitMs(0);
  EXPECT_FALSE(ran);  // returned without processing events

  form->WaitMs(50);
  EXPECT_TRUE(ran);  // a real wait keeps the events going

  QTimer::singleShot(50, form.get(), [this] { form->close(); });
  QElapsedTimer clock;
  clock.start();
  form->WaitMs(15000);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(StopFlag.load());
  EXPECT_FALSE(form->isVisible());
}

// ---- Channel page ----

TEST_F(MainFormTest, ChannelPanelsAndStatusPanes) {
  Open();
  Get<QComboBox>("PortCB")->setEditText("/dev/ttyUSB1");
  Get<QComboBox>("BaudRateCB")->setCurrentIndex(6);
  struct Case {
    int comm;
    int usb;
    std::vector<const char*> shown;
    const char* type;
    const char* p1;
    const char* p2;
  };
  const Case cases[] = {
      {0, 1, {"pnlTcpIp"}, "通讯方式: TCP/IP", "192.168.1.7", "5013"},
      {1, 1, {"pnlRs232"}, "通讯方式: RS232", "/dev/ttyUSB1", "57600"},
      {2, 1, {"pnlUSB"}, "通讯方式: USB", "USB打印类", ""},
      {2, 0, {"pnlUSB", "pnlRs232"}, "通讯方式: USB", "USB虚拟串口", ""},
      {3, 0, {"pnlBlueTooth"}, "通讯方式: BlueTooth", "USB虚拟串口", ""},  // panes unchanged
      {0, 0, {"pnlTcpIp"}, "通讯方式: TCP/IP", "192.168.1.7", "5013"},
  };
  for (const Case& c : cases) {
    Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(c.usb);
    Get<TUiRadioGroup>("CommRG")->SetItemIndex(c.comm);
    for (const char* panel : {"pnlTcpIp", "pnlRs232", "pnlUSB", "pnlBlueTooth"}) {
      const bool expected =
          std::find_if(c.shown.begin(), c.shown.end(),
                       [panel](const char* s) { return QLatin1String(s) == panel; }) != c.shown.end();
      EXPECT_EQ(Shown(panel), expected) << c.comm << "/" << c.usb << " " << panel;
    }
    EXPECT_EQ(Pane("rspCommType"), QString::fromUtf8(c.type)) << c.comm << "/" << c.usb;
    EXPECT_EQ(Pane("rspCommTypeP1"), QString::fromUtf8(c.p1)) << c.comm << "/" << c.usb;
    EXPECT_EQ(Pane("rspCommTypeP2"), QString::fromUtf8(c.p2)) << c.comm << "/" << c.usb;
  }
  // The USB choice stands above the serial settings it brings along.
  Get<TUiRadioGroup>("CommRG")->SetItemIndex(2);
  QApplication::processEvents();
  EXPECT_LT(Get<QWidget>("pnlUSB")->y(), Get<QWidget>("pnlRs232")->y());

  // Clicking the USB mode switches the serial panel.
  Get<TUiRadioGroup>("rgbCommSetUSB")->GetButton(1)->click();
  EXPECT_FALSE(Shown("pnlRs232"));
  EXPECT_EQ(Pane("rspCommTypeP1"), "USB打印类");
  Get<TUiRadioGroup>("rgbCommSetUSB")->GetButton(0)->click();
  EXPECT_TRUE(Shown("pnlRs232"));
  EXPECT_EQ(Pane("rspCommTypeP1"), "USB虚拟串口");
}

// Every radio group of the window takes the choice of a button checked through its
// accessibility action (a screen reader, a keyboard user) or by code, and the window reacts as to
// a click: the channel panes follow, and the parameter page reads the new choice.
TEST_F(MainFormTest, EveryRadioGroupFollowsItsButtonHoweverItWasChecked) {
  Open();
  for (const char* name : {"UiRadioGroup1", "CommRG", "rgbCommSetUSB"}) {
    auto* group = Get<TUiRadioGroup>(name);
    const std::string which = name;
    // The USB mode shows in the panes while the channel is USB.
    if (which == "rgbCommSetUSB") Get<TUiRadioGroup>("CommRG")->SetItemIndex(2);
    for (const bool accessible : {true, false}) {
      const int target = group->ItemIndex() == 1 ? 0 : 1;
      TUiRadioButton* button = group->GetButton(target);
      ASSERT_NE(button, nullptr) << name;
      if (accessible) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(iface && iface->actionInterface()) << name;
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      } else {
        button->setChecked(true);
      }
      EXPECT_EQ(group->ItemIndex(), target) << name << (accessible ? " accessible" : " code");
      if (which == "CommRG") {
        EXPECT_EQ(Pane("rspCommType"), group->Caption() + ": " + group->Items()[target]);
      } else if (which == "rgbCommSetUSB") {
        EXPECT_EQ(Pane("rspCommTypeP1"), group->Items()[target]);
      } else {
        EXPECT_EQ(form->ReadParamPage().UiRadioGroup1, target);
      }
    }
  }
}

// Qt's own button texts (message boxes, dialogs) are in the language of the interface, at
// start-up and after a switch on the language list.
TEST_F(MainFormTest, QtButtonTextsFollowTheLanguage) {
  auto okText = [] {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Ok)->text() + "|" + box.button(QDialogButtonBox::Cancel)->text();
  };
  Open();  // code page 936: Simplified Chinese
  EXPECT_EQ(okText(), QString::fromUtf8("确定|取消"));
  auto* languages = Get<QComboBox>("cb_Lng");
  const std::pair<int, const char*> switches[] = {{2, "OK|Cancel"}, {1, "確定|取消"}, {0, "确定|取消"}};
  for (const auto& [index, expected] : switches) {
    languages->setCurrentIndex(index);
    form->cb_LngChange();
    EXPECT_EQ(okText(), QString::fromUtf8(expected)) << index;
  }
}

TEST_F(MainFormTest, PanesFollowOnlyTheFieldsOfTheChosenChannel) {
  Open();
  Get<QLineEdit>("IPAddrEd")->setText("10.0.0.9");
  Get<QLineEdit>("IPPortEd")->setText("6001");
  EXPECT_EQ(Pane("rspCommTypeP1"), "10.0.0.9");
  EXPECT_EQ(Pane("rspCommTypeP2"), "6001");

  Get<TUiRadioGroup>("CommRG")->SetItemIndex(1);
  const QString port = Pane("rspCommTypeP1");
  Get<QLineEdit>("IPAddrEd")->setText("10.0.0.10");  // e.g. reset by an operation
  EXPECT_EQ(Pane("rspCommTypeP1"), port);
  // The USB mode changed while another channel is chosen brings up no USB panels.
  Get<TUiRadioGroup>("CommRG")->SetItemIndex(0);
  Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(0);
  EXPECT_FALSE(Shown("pnlRs232"));
  EXPECT_EQ(Pane("rspCommTypeP1"), "10.0.0.10");
}

TEST_F(MainFormTest, SerialPortListIsReadAgainWhenItDropsDownAndKeepsATypedPath) {
  Open();
  auto* ports = Get<TDropDownComboBox>("PortCB");
  EXPECT_EQ(ports->count(), 0);
  ASSERT_TRUE(QDir().mkpath(folder.FilePath("sys/class/tty/ttyUSB3/device")));
  ASSERT_TRUE(QDir().mkpath(folder.FilePath("sys/class/tty/ttyUSB10/device")));
  ports->setEditText("/dev/my-adapter");
  ports->OnDropDown(ports);
  ASSERT_EQ(ports->count(), 2);
  EXPECT_TRUE(ports->itemText(0).endsWith("/ttyUSB3"));
  EXPECT_TRUE(ports->itemText(1).endsWith("/ttyUSB10"));
  EXPECT_EQ(ports->currentText(), "/dev/my-adapter");
  EXPECT_TRUE(ports->isEditable());
}

// ---- Navigation and keys ----

TEST_F(MainFormTest, NavigationItemsSelectTheirPages) {
  Open();
  TUiGroup* nav = Get<TUiGroup>("rgNav");
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsCommSet"));
  EXPECT_TRUE(nav->Items().GetItem(0)->Selected());
  // The group's stored look: red hot items, a blue selection frame.
  EXPECT_EQ(nav->Tag(), 14);
  EXPECT_EQ(nav->ItemHotColor(), clRed);
  EXPECT_EQ(nav->SelectionColor(), clBlue);
  EXPECT_EQ(nav->CaptionHotColor(), clDefault);
  EXPECT_TRUE(nav->ShowItemSelection());
  EXPECT_EQ(nav->GroupBar(), Get<TUiGroupBar>("UiGroupBar1"));
  const std::pair<int, const char*> pages[] = {
      {1, "tsParamSet"}, {2, "tsLogoSet"}, {3, "tsOtherSet"}, {5, "uitbshtTabSheet6"},
      {9, "tsFactoryTest"}, {10, "TabSheet3"}, {4, "tsFontSet"}, {0, "tsCommSet"}};
  for (const auto& [index, page] : pages) {
    nav->Items().GetItem(index)->Click();
    EXPECT_EQ(ActivePage(), Get<TUiTabSheet>(page)) << index;
  }
  nav->Items().GetItem(6)->Click();  // separator: nothing
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsCommSet"));
  EXPECT_TRUE(form->isVisible());

  nav->Items().GetItem(7)->Click();  // "退出(F9)"
  EXPECT_TRUE(StopFlag.load());
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, F9ClosesTheWindow) {
  Open();
  StopFlag = false;
  QTest::keyClick(form.get(), Qt::Key_F9);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(StopFlag.load());
}

TEST_F(MainFormTest, FunctionKeysClickTheirButtons) {
  Open();
  // Only the clicks are counted here: the operations behind the buttons are not run.
  std::map<QString, int> clicks;
  for (const char* name : {"TestBtn", "UpdateProgramBtn", "DownloadDataBtn", "DownloadParamBtn"}) {
    QObject::disconnect(Get<QPushButton>(name), &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(Get<QPushButton>(name), &QPushButton::clicked,
                     [&clicks, name] { ++clicks[name]; });
  }
  QTest::keyClick(form.get(), Qt::Key_F2);
  QTest::keyClick(form.get(), Qt::Key_F5);
  QTest::keyClick(form.get(), Qt::Key_F6);
  QTest::keyClick(form.get(), Qt::Key_F7);
  // With Ctrl+Alt the plain key's action happens too.
  QTest::keyClick(form.get(), Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(clicks["TestBtn"], 2);
  EXPECT_EQ(clicks["UpdateProgramBtn"], 1);
  EXPECT_EQ(clicks["DownloadDataBtn"], 1);
  EXPECT_EQ(clicks["DownloadParamBtn"], 1);

  // Ctrl+Alt+F7: F7's click, then the old password group toggles.
  EXPECT_FALSE(Shown("GroupBox1"));
  QTest::keyClick(form.get(), Qt::Key_F7, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(clicks["DownloadParamBtn"], 2);
  EXPECT_TRUE(Shown("GroupBox1"));
  QTest::keyClick(form.get(), Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(clicks["DownloadParamBtn"], 3);
  EXPECT_FALSE(Shown("GroupBox1"));
}

TEST_F(MainFormTest, ServiceKeysRevealFields) {
  Open();
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

  // Ctrl+Alt+F4 pressed twice hides the ECR identity again; Ctrl+Shift+F4 is the same key.
  EXPECT_FALSE(Shown("RV3IDEd"));
  QTest::keyClick(form.get(), Qt::Key_F4, ctrlAlt);
  EXPECT_TRUE(Shown("RV3IDEd"));
  EXPECT_TRUE(Shown("RV3IDLBL"));
  QTest::keyClick(form.get(), Qt::Key_F4, ctrlAlt);
  EXPECT_FALSE(Shown("RV3IDEd"));
  EXPECT_FALSE(Shown("RV3IDLBL"));
  QTest::keyClick(form.get(), Qt::Key_F4, ctrlShift);
  EXPECT_TRUE(Shown("RV3IDEd"));
  QTest::keyClick(form.get(), Qt::Key_F4, ctrlShift);
  EXPECT_FALSE(Shown("RV3IDEd"));
  QTest::keyClick(form.get(), Qt::Key_F4);  // without the modifiers: nothing
  EXPECT_FALSE(Shown("RV3IDEd"));

  EXPECT_FALSE(Shown("LabelProbeEd"));
  QTest::keyClick(form.get(), Qt::Key_F3, ctrlAlt);
  EXPECT_TRUE(Shown("LabelProbeEd"));
  EXPECT_TRUE(Shown("LabelProbeLBL"));

  EXPECT_FALSE(Shown("btn7"));
  QTest::keyClick(form.get(), Qt::Key_F12);
  EXPECT_TRUE(Shown("btn7"));
  EXPECT_TRUE(Shown("btn6"));
  EXPECT_TRUE(Shown("btn8"));
  EXPECT_FALSE(Shown("SpinEdit3"));
  QTest::keyClick(form.get(), Qt::Key_F12, ctrlShift);
  for (const char* name : {"RV3IDLBL", "RV3IDEd", "lbl11", "SpinEdit3"}) EXPECT_TRUE(Shown(name)) << name;

  // The printer type fields come with the window; Ctrl+Alt+F10 brings them back when hidden.
  EXPECT_TRUE(Shown("Label4"));
  for (const char* name : {"Label4", "cbbsort", "Label8", "cbbJianFan", "chkClear"})
    Get<QWidget>(name)->hide();
  QTest::keyClick(form.get(), Qt::Key_F10, ctrlAlt);
  for (const char* name : {"Label4", "cbbsort", "Label8", "cbbJianFan", "chkClear"})
    EXPECT_TRUE(Shown(name)) << name;
}

TEST_F(MainFormTest, CtrlAltF8TogglesTheFactoryItems) {
  Open();
  TUiGroup* nav = Get<TUiGroup>("rgNav");
  nav->Items().GetItem(1)->Click();
  Get<QWidget>("chkClear")->hide();
  QTest::keyClick(form.get(), Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(nav->Items().GetItem(8)->Visible());
  EXPECT_TRUE(nav->Items().GetItem(9)->Visible());
  EXPECT_TRUE(Shown("btnDownloadLogoHor"));
  EXPECT_TRUE(Shown("btnGenLangFile"));
  EXPECT_TRUE(Shown("chkClear"));
  EXPECT_TRUE(nav->Items().GetItem(8)->Selected());  // the separator, which selects no page
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsParamSet"));

  QTest::keyClick(form.get(), Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(nav->Items().GetItem(8)->Visible());
  EXPECT_FALSE(nav->Items().GetItem(9)->Visible());
  EXPECT_FALSE(Shown("btnDownloadLogoHor"));
  EXPECT_FALSE(Shown("btnGenLangFile"));
  EXPECT_TRUE(nav->Items().GetItem(0)->Selected());
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsCommSet"));
}

TEST_F(MainFormTest, EnterAndArrowsMoveTheFocus) {
  Open();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* ip = Get<QLineEdit>("IPAddrEd");
  auto* port = Get<QLineEdit>("IPPortEd");
  ip->setFocus();
  QTest::keyClick(ip, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), port);
  QTest::keyClick(port, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), ip);
  QTest::keyClick(ip, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), port);
  // Keys without an action reach the control (whose text was selected when the focus came).
  QTest::keyClicks(port, "7");
  EXPECT_EQ(port->text(), "7");

  // In a memo Enter and the arrows edit the text: several command lines can be typed.
  Get<TUiGroup>("rgNav")->Items().GetItem(9)->Click();
  auto* memo = Get<QPlainTextEdit>("MemoSendData");
  memo->setFocus();
  QTest::keyClicks(memo, "1B 40");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "0A");
  QTest::keyClick(memo, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), memo);
  EXPECT_EQ(memo->toPlainText(), "1B 40\n0A");
  EXPECT_EQ(memo->textCursor().blockNumber(), 0);
}

TEST_F(MainFormTest, FieldKeyFilters) {
  Open();
  QApplication::setActiveWindow(form.get());
  auto* id = Get<QLineEdit>("WuxianPrinterIDEdit");
  id->setFocus();
  QTest::keyClicks(id, "12a-3");
  EXPECT_EQ(id->text(), "123");
  QTest::keyClick(id, Qt::Key_Backspace);
  EXPECT_EQ(id->text(), "12");
}

TEST_F(MainFormTest, TheMacFieldIsWrittenAnewOnlyByKeysThatInsertACharacter) {
  Open();
  QApplication::setActiveWindow(form.get());
  auto* mac = Get<QLineEdit>("edt_wifi_Mac");
  mac->setEnabled(true);  // disabled on the page; the handler is what is tested
  mac->show();
  mac->setFocus();
  QTest::keyClicks(mac, "0011AA");
  EXPECT_EQ(mac->text(), "00-11-AA");
  // The caret moves and deletes where the user puts it.
  QTest::keyClick(mac, Qt::Key_Home);
  EXPECT_EQ(mac->cursorPosition(), 0);
  QTest::keyClick(mac, Qt::Key_Right);
  QTest::keyClick(mac, Qt::Key_Right);
  EXPECT_EQ(mac->cursorPosition(), 2);
  QTest::keyClick(mac, Qt::Key_Delete);
  EXPECT_EQ(mac->text(), "0011-AA");
  QTest::keyClick(mac, Qt::Key_Left);
  EXPECT_EQ(mac->cursorPosition(), 1);
  QTest::keyClick(mac, Qt::Key_End);
  QTest::keyClick(mac, Qt::Key_Backspace);
  EXPECT_EQ(mac->text(), "0011-A");
  // The next character typed writes the text anew, with the caret at its end.
  QTest::keyClicks(mac, "B");
  EXPECT_EQ(mac->text(), "00-11-AB");
}

// ---- Font page keys ----

class FakeFontEditor : public TFontEditorKeys {
 public:
  explicit FakeFontEditor(QWidget* parent) : widget(new QWidget(parent)) {
    widget->setObjectName("FrmMain");
  }
  QWidget* EditorWidget() override { return widget; }
  void ApplyLanguage() override { calls << "ApplyLanguage"; }
  bool CancelFlag() const override { return cancel; }
  void SetCancelFlag(bool c) override { cancel = c; }
  void LogText(const QString& text, int kind) override {
    calls << QString("LogText %1 %2").arg(text).arg(kind);
  }
  QSize BitmapSize() const override { return size; }
  bool DotEditMode() const override { return dotEdit; }
  QPoint DotCursor() const override { return cursor; }
  int CurrentGlyph() const override { return 7; }
  bool PenWhite() const override { return pen; }
  void SetPenWhite(bool white) override {
    pen = white;
    calls << QString("Pen %1").arg(white ? "white" : "black");
  }
  void FrameCurrentBlock(int mode) override { calls << QString("Frame %1").arg(mode); }
  void BlockCommand(int code) override { calls << QString("Block %1").arg(code); }
  void ToggleDot(int x, int y) override { calls << QString("Toggle %1,%2").arg(x).arg(y); }
  void StoreGlyph(int glyph) override { calls << QString("Store %1").arg(glyph); }
  void MoveCursor(int x, int y) override { calls << QString("Move %1,%2").arg(x).arg(y); }
  void DrawTo(int x, int y) override { calls << QString("Draw %1,%2").arg(x).arg(y); }
  void MoveGlyphCursor(int key) override { calls << QString("Glyph %1").arg(key); }
  void actPriorPageExecute() override { calls << "Prior"; }
  void actNextPageExecute() override { calls << "Next"; }
  void actSelBlackExecute() override { calls << "SelBlack"; }
  void actSelClearExecute() override { calls << "SelClear"; }

  QWidget* widget;
  bool cancel = false;
  bool pen = false;
  QSize size;
  bool dotEdit = false;
  QPoint cursor;
  QStringList calls;
};

class FontPageTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    TMainForm::SetFontEditorFactory([this](QWidget* parent) {
      auto editor = std::make_unique<FakeFontEditor>(parent);
      fake = editor.get();
      return editor;
    });
    Open();
    Get<TUiGroup>("rgNav")->Items().GetItem(4)->Click();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    TMainForm::SetFontEditorFactory({});
  }
  QStringList Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    fake->calls.clear();
    QTest::keyClick(form.get(), Qt::Key(key), modifiers);
    return fake->calls;
  }
  FakeFontEditor* fake = nullptr;
};

TEST_F(FontPageTest, EditorIsMadeOnceIntoTheFontPanel) {
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsFontSet"));
  EXPECT_EQ(fake->calls, QStringList({"ApplyLanguage"}));
  EXPECT_EQ(fake->widget->parentWidget(), Get<QWidget>("pnlFontSet"));
  FakeFontEditor* first = fake;
  Get<TUiGroup>("rgNav")->Items().GetItem(0)->Click();
  Get<TUiGroup>("rgNav")->Items().GetItem(4)->Click();
  EXPECT_EQ(fake, first);
  EXPECT_EQ(form->FontEditor(), first);
}

TEST_F(FontPageTest, WithoutABitmapOnlyEscapeIsLogged) {
  EXPECT_EQ(Press(Qt::Key_Escape), QStringList({"LogText 用户取消了操作 3"}));
  EXPECT_TRUE(fake->cancel);
  EXPECT_EQ(Press(Qt::Key_Escape), QStringList());  // already cancelled: no second line
  for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Home,
                  Qt::Key_Insert, Qt::Key_F2, Qt::Key_F9})
    EXPECT_EQ(Press(key), QStringList()) << key;
  // The window's own keys do not apply on this page.
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(ActivePage(), Get<TUiTabSheet>("tsFontSet"));
}

TEST_F(FontPageTest, KeysDriveTheEditor) {
  fake->size = QSize(12, 24);
  fake->cursor = QPoint(3, 5);
  fake->cancel = true;
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  struct Case {
    bool dotEdit;
    int key;
    Qt::KeyboardModifiers modifiers;
    QStringList calls;
  };
  const Case cases[] = {
      {true, Qt::Key_Return, none, {"Frame -2"}},
      {true, Qt::Key_Escape, none, {"Block -1"}},
      {true, Qt::Key_Space, none, {"Toggle 3,5", "Store 7"}},
      {true, Qt::Key_PageUp, none, {"Move 3,0"}},
      {true, Qt::Key_PageDown, none, {"Move 3,23"}},
      {true, Qt::Key_Home, none, {"Move 0,5"}},
      {true, Qt::Key_End, none, {"Move 11,5"}},
      {true, Qt::Key_Left, none, {"Move 2,5"}},
      {true, Qt::Key_Up, none, {"Move 3,4"}},
      {true, Qt::Key_Right, none, {"Move 4,5"}},
      {true, Qt::Key_Down, none, {"Move 3,6"}},
      {true, Qt::Key_Insert, none, {"SelBlack"}},
      {true, Qt::Key_Delete, none, {"SelClear"}},
      {true, Qt::Key_Plus, keypad, {"Next"}},
      {true, Qt::Key_Minus, keypad, {"Prior"}},
      {true, Qt::Key_Plus, none, {}},
      // The pen is put back after the line.
      {true, Qt::Key_Right, ctrl, {"Pen black", "Draw 4,5", "Pen black"}},
      {true, Qt::Key_PageDown, ctrlAlt, {"Pen white", "Draw 3,23", "Pen black"}},
      {true, Qt::Key_Escape, ctrl, {"Block -1"}},
      {true, Qt::Key_Return, ctrl, {}},
      {true, Qt::Key_Space, ctrl, {}},
      {false, Qt::Key_Return, none, {"Frame -2"}},
      {false, Qt::Key_Escape, none, {}},
      {false, Qt::Key_Space, none, {}},
      {false, Qt::Key_PageUp, none, {"Prior"}},
      {false, Qt::Key_PageDown, none, {"Next"}},
      {false, Qt::Key_Home, none, {QString("Glyph %1").arg(Qt::Key_Home)}},
      {false, Qt::Key_Down, none, {QString("Glyph %1").arg(Qt::Key_Down)}},
      {false, Qt::Key_Plus, keypad, {"Next"}},
      {false, Qt::Key_Insert, none, {}},
  };
  for (const Case& c : cases) {
    fake->dotEdit = c.dotEdit;
    EXPECT_EQ(Press(c.key, c.modifiers), c.calls)
        << "dot edit " << c.dotEdit << " key " << c.key << " modifiers " << int(c.modifiers);
  }
}

// ---- Drawer kick ----

TEST_F(MainFormTest, DrawerKickOverSerialAndTcp) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  TcpRecorder recorder;
  qputenv("TESSARO_RAW_PORT", QByteArray::number(recorder.Port()));
  Open();
  auto* drawer = Get<QComboBox>("cbb_Drawer");
  auto& prompter = prompts.Get();

  Get<TUiRadioGroup>("CommRG")->SetItemIndex(1);
  Get<QComboBox>("PortCB")->setEditText(pty.DevicePath());
  Get<QComboBox>("BaudRateCB")->setCurrentIndex(3);
  drawer->setCurrentIndex(1);
  Get<QPushButton>("btnOpenDrawer")->click();
  EXPECT_EQ(pty.Read(5, 2000), std::vector<std::uint8_t>({0x1B, 0x70, 0x01, 0x18, 0x18}));
  EXPECT_EQ(prompter.MessageTexts(), QStringList({"Ok!"}));

  // No drawer chosen: nothing is sent, nothing shown.
  prompter.Clear();
  drawer->setCurrentIndex(-1);
  Get<QPushButton>("btnOpenDrawer")->click();
  EXPECT_TRUE(pty.ReadAvailable(300).empty());
  EXPECT_TRUE(prompter.MessageTexts().isEmpty());

  Get<TUiRadioGroup>("CommRG")->SetItemIndex(0);
  Get<QLineEdit>("IPAddrEd")->setText(" 127.0.0.1 ");
  drawer->setCurrentIndex(0);
  Get<QPushButton>("btnOpenDrawer")->click();
  EXPECT_EQ(recorder.WaitFor(5, 2000), std::vector<std::uint8_t>({0x1B, 0x70, 0x00, 0x18, 0x18}));
  EXPECT_EQ(prompter.MessageTexts(), QStringList({"Ok!"}));

  // A host name, as the stream sender takes one; a name that cannot be looked up says why.
  prompter.Clear();
  Get<QLineEdit>("IPAddrEd")->setText("localhost");
  Get<QPushButton>("btnOpenDrawer")->click();
  EXPECT_EQ(recorder.WaitFor(10, 2000).size(), 10u);
  EXPECT_EQ(prompter.MessageTexts(), QStringList({"Ok!"}));
  prompter.Clear();
  Get<QLineEdit>("IPAddrEd")->setText("printer.invalid");
  Get<QPushButton>("btnOpenDrawer")->click();
  ASSERT_EQ(prompter.MessageTexts().size(), 1);
  EXPECT_TRUE(prompter.MessageTexts()[0].startsWith(Defs::HostNotFound.arg("printer.invalid", QString())))
      << prompter.MessageTexts()[0].toStdString();
  EXPECT_EQ(recorder.Received().size(), 10u);
}

TEST_F(MainFormTest, DrawerKickReportsAPortThatDoesNotOpen) {
  Open();
  auto& prompter = prompts.Get();
  Get<TUiRadioGroup>("CommRG")->SetItemIndex(1);
  Get<QComboBox>("PortCB")->setEditText(folder.FilePath("no-such-port"));
  Get<QComboBox>("cbb_Drawer")->setCurrentIndex(0);
  Get<QPushButton>("btnOpenDrawer")->click();
  ASSERT_EQ(prompter.Count(ScriptedPrompter::Kind::Message), 1);
  EXPECT_EQ(prompter.Requests()[0].icon, platform::MsgIcon::Error);
  EXPECT_NE(prompter.MessageTexts()[0], "Ok!");
}

// ---- Pure helpers ----

TEST(MainFormHelpers, StretchToMonoSizesRoundHalvesToEven) {
  struct Case {
    QSize source;
    double x, y;
    QSize result;  // empty: no picture
  };
  const Case cases[] = {
      {{10, 10}, 0.5, 0.5, {5, 5}}, {{5, 3}, 0.5, 0.5, {2, 2}},  // 2.5 -> 2, 1.5 -> 2
      {{7, 1}, 0.5, 1.0, {4, 1}},   {{100, 50}, 1.14, 2.0, {114, 100}},
      {{10, 10}, 0, 1, {}},         {{10, 10}, 1, -1, {}},
  };
  for (const Case& c : cases) {
    QImage source(c.source, QImage::Format_RGB32);
    source.fill(Qt::white);
    const QImage mono = StretchToMono(source, c.x, c.y);
    if (c.result.isEmpty()) {
      EXPECT_TRUE(mono.isNull()) << c.x << " " << c.y;
      continue;
    }
    EXPECT_EQ(mono.size(), c.result) << c.source.width() << "x" << c.source.height();
    EXPECT_EQ(mono.depth(), 1);
  }
}

TEST(MainFormHelpers, StretchToMonoKeepsBlackAndWhite) {
  QImage source(8, 4, QImage::Format_RGB32);
  source.fill(Qt::white);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.setPixel(x, y, qRgb(0, 0, 0));
  const QImage mono = StretchToMono(source, 2.0, 2.0);
  ASSERT_EQ(mono.size(), QSize(16, 8));
  EXPECT_EQ(mono.pixelColor(1, 1), QColor(Qt::black));
  EXPECT_EQ(mono.pixelColor(14, 6), QColor(Qt::white));

  QLabel target;
  StretchToMono(source, &target, 1.0, 0.5);
  EXPECT_EQ(target.size(), QSize(8, 2));
  StretchToMono(source, &target, 0.0, 0.5);  // no picture: the label keeps its last one
  EXPECT_EQ(target.size(), QSize(8, 2));
}

TEST(MainFormHelpers, MacTextGetsADashAfterEveryPair) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"0", "0"},           {"00", "00-"},
      {"00-1", "00-1"},   {"0011", "00-11-"},   {"00-11-22-33-44-55", "00-11-22-33-44-55"},
      {"001122334455", "00-11-22-33-44-55"},   {"0-0-1", "00-1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FormatMacText(in), QString(out)) << in;
}

TEST(MainFormHelpers, RawChannelOfTheChannelPage) {
  EXPECT_EQ(RawChannelOf(0, 1), TRawChannel::Tcp);
  EXPECT_EQ(RawChannelOf(1, 1), TRawChannel::Com);
  EXPECT_EQ(RawChannelOf(2, 0), TRawChannel::Com);
  EXPECT_EQ(RawChannelOf(2, 1), TRawChannel::Usb);
  EXPECT_EQ(RawChannelOf(3, 0), TRawChannel::Bluetooth);
  EXPECT_EQ(RawChannelOf(-1, 0), TRawChannel::None);
  EXPECT_EQ(DrawerKickCommand(1), std::vector<std::uint8_t>({0x1B, 0x70, 0x01, 0x18, 0x18}));
}

}  // namespace

// ---- The channel set-up's address check ----

TEST(MainFormIp, AnAddressNeedsFourDecimalPartsOf0To255) {
  const std::pair<const char*, bool> cases[] = {
      {"192.168.1.7", true}, {" 10 . 0 . 0 . 1 ", true}, {"1.2.3.4.5", true}, {"0.0.0.0", true},
      {"192.168.1", false},  {"256.1.1.1", false},       {"1..2.3", false},   {"", false},
      {"a.b.c.d", false},    {"-1.2.3.4", false},        {"1.2.3.0x4", false},
  };
  for (const auto& [text, valid] : cases)
    EXPECT_EQ(TMainForm::IsValidIpText(QString::fromLatin1(text)), valid) << text;
}
