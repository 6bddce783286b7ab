// Language files: import and export of captions, hints, messages and arrays in the files' code
// pages, the main window's lists, the language choice and the start-up language.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "app/Defs.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiRadioGroups.h"

namespace {

QByteArray FromHex(const char* hex) { return QByteArray::fromHex(hex); }

// A stand-in main window with the controls the language loader knows by name, plus a few of
// every kind it must treat differently.
struct FakeMainForm {
  std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
  QLabel* StaticText1;
  QLineEdit* IPAddrEd;
  QPushButton* TestBtn;
  QPushButton* btnGenLangFile;
  QGroupBox* GroupBox1;
  QLabel* lblEmpty;
  QSpinBox* SpinEdit3;
  QAction* actOpen;
  QAction* N1;
  QMenu* mnuFile;
  TUiRadioGroup* rgbCommSetUSB;
  TUiRadioGroup* rgbPrintMode;
  TUiGroup* rgNav;

  QComboBox* Combo(const char* name, int count, int index) {
    auto* combo = new QComboBox(form.get());
    combo->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < count; ++i) combo->addItem(QStringLiteral("item %1").arg(i));
    combo->setCurrentIndex(index);
    return combo;
  }

  FakeMainForm() {
    form->setObjectName(QStringLiteral("MainForm"));
    form->setWindowTitle(QStringLiteral("Tessaro Ver1.516"));
    form->resize(640, 480);
    StaticText1 = new QLabel(QStringLiteral("IP地址:"), form.get());
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(10, 10, 60, 20);
    IPAddrEd = new QLineEdit(QStringLiteral("192.168.1.7"), form.get());
    IPAddrEd->setObjectName(QStringLiteral("IPAddrEd"));
    IPAddrEd->setToolTip(QStringLiteral("打印机地址"));
    IPAddrEd->setGeometry(200, 10, 120, 20);
    TestBtn = new QPushButton(QStringLiteral("通讯测试(F2)"), form.get());
    TestBtn->setObjectName(QStringLiteral("TestBtn"));
    TestBtn->setToolTip(QStringLiteral("测试通讯"));
    btnGenLangFile = new QPushButton(QStringLiteral("生成语言文件"), form.get());
    btnGenLangFile->setObjectName(QStringLiteral("btnGenLangFile"));
    btnGenLangFile->hide();
    GroupBox1 = new QGroupBox(QStringLiteral("旧程序密码"), form.get());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    lblEmpty = new QLabel(form.get());
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    SpinEdit3 = new QSpinBox(form.get());
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit3->setToolTip(QStringLiteral("分钟"));
    mnuFile = new QMenu(QStringLiteral("文件"), form.get());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    actOpen = new QAction(QStringLiteral("打开"), form.get());
    actOpen->setObjectName(QStringLiteral("actOpen"));
    actOpen->setToolTip(QStringLiteral("打开文件"));
    N1 = new QAction(QStringLiteral("-"), form.get());
    N1->setObjectName(QStringLiteral("N1"));
    mnuFile->addAction(actOpen);
    mnuFile->addAction(N1);
    rgbCommSetUSB = new TUiRadioGroup(form.get());
    rgbCommSetUSB->setObjectName(QStringLiteral("rgbCommSetUSB"));
    rgbCommSetUSB->SetItems({QStringLiteral("USB虚拟串口"), QStringLiteral("USB打印类")});
    rgbCommSetUSB->SetItemIndex(1);
    rgbPrintMode = new TUiRadioGroup(form.get());
    rgbPrintMode->setObjectName(QStringLiteral("rgbPrintMode"));
    rgbPrintMode->SetItems({QStringLiteral("标准模式"), QStringLiteral("页模式")});
    rgbPrintMode->SetItemIndex(1);
    rgNav = new TUiGroup(new TUiGroupBar(form.get()));
    rgNav->setObjectName(QStringLiteral("rgNav"));
    rgNav->SetCaption(QStringLiteral("快速导航"));
    QStringList nav;
    for (int i = 0; i < 11; ++i) nav << QStringLiteral("Item%1").arg(i);
    rgNav->SetItemList(nav);

    Combo("cbbsort", 4, 3);
    Combo("cbb_PaperWidth", 4, 2);
    Combo("cbb_Drawer", 2, 1);
    Combo("cbbJianFan", 5, 4);
    Combo("cb_Lng", 5, 0);
    Combo("cb_alert", 4, 2);
    QComboBox* codePages = Combo("cb_codepage", 0, -1);
    codePages->addItems({QStringLiteral("0->英文"), QStringLiteral("1->片假名"),
                         QStringLiteral("2->多语言")});
    codePages->setCurrentIndex(2);
    Combo("cbb_PaperType", 4, 3);
    Combo("cbxPBShowText", 4, 2);
    Combo("cbxAlignMode", 3, 2);
    Combo("ComboBox2", 4, 3);
    Combo("cbxFontWidthMul", 8, 7);
  }

  QComboBox* ComboNamed(const char* name) const {
    return form->findChild<QComboBox*>(QString::fromLatin1(name));
  }
  QStringList ItemsOf(const char* name) const {
    QStringList items;
    QComboBox* combo = ComboNamed(name);
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Ok()); }
  void TearDown() override {
    platform::SetAnsiCodePage(0);
    Defs::RestoreBuiltInTexts();
    Defs::ExportLanguage = false;
  }

  QString PathOf(const QString& name) const { return folder_.FilePath(name); }
  QByteArray Bytes(const QString& name) const { return folder_.ReadFile(name); }
  void WriteBytes(const QString& name, const QByteArray& bytes) const {
    ASSERT_TRUE(folder_.WriteFile(name, bytes));
  }
  bool Export(int number) {
    Defs::ExportLanguage = true;
    const bool ok = Defs::LoadLanguage(number);
    Defs::ExportLanguage = false;
    return ok;
  }
  std::vector<ScriptedPrompter::Request> Messages() {
    return prompter_->RequestsOf(ScriptedPrompter::Kind::Message);
  }

  TempProgramFolder folder_;
  ScopedScriptedPrompter prompter_;
};

// The messages and arrays, every one with a text of its own, go out and come back unchanged; a
// table slip (two keys on one variable, a key left out) shows as a text that does not come back.
TEST_F(LanguageTest, ExportThenImportRestoresEveryTextInGbk) {
  FakeMainForm main;
  const auto& table = Defs::MessageTable();
  // The ninety messages of the language files come first, the program's own after them.
  ASSERT_GT(table.size(), 90);
  ASSERT_STREQ(table[89].key, "ResFontSetDownload");
  for (int i = 0; i < table.size(); ++i) *table[i].text = QStringLiteral("消息%1").arg(i);
  for (const Defs::ArrayEntry& array : Defs::ArrayTable())
    for (int i = 0; i < array.texts->size(); ++i)
      (*array.texts)[i] = QStringLiteral("%1项%2").arg(QLatin1String(array.section)).arg(i);
  *table[1].text = QStringLiteral("连接...失败!");
  ASSERT_TRUE(Export(0));

  const QByteArray bytes = Bytes(QStringLiteral("Chinese.LNG"));
  EXPECT_TRUE(bytes.contains("ConnectFail=" + FromHex("c1acbdd32e2e2ecaa7b0dc21") + "\r\n"));
  EXPECT_TRUE(bytes.contains("TestBtn.Caption=" + FromHex("cda8d1b6b2e2cad4") + "(F2)\r\n"));

  platform::IniFile file(PathOf(QStringLiteral("Chinese.LNG")), 936);
  QStringList keys;
  for (const Defs::MessageEntry& entry : table) keys << QString::fromLatin1(entry.key);
  EXPECT_EQ(file.Keys(QStringLiteral("String")), keys);
  EXPECT_EQ(file.Keys(QStringLiteral("LangType")),
            (QStringList{"0", "1", "2", "3", "4"}));

  Defs::RestoreBuiltInTexts();
  main.TestBtn->setText(QStringLiteral("changed"));
  ASSERT_TRUE(Defs::LoadLanguage(1));
  for (int i = 0; i < table.size(); ++i) {
    const QString expected = i == 1 ? QStringLiteral("连接...失败!") : QStringLiteral("消息%1").arg(i);
    EXPECT_EQ(*table[i].text, expected) << table[i].key;
  }
  for (const Defs::ArrayEntry& array : Defs::ArrayTable())
    for (int i = 0; i < array.texts->size(); ++i)
      EXPECT_EQ((*array.texts)[i], QStringLiteral("%1项%2").arg(QLatin1String(array.section)).arg(i));
  EXPECT_EQ(main.TestBtn->text(), QStringLiteral("通讯测试(F2)"));
}

// A Traditional Chinese file in Big5 is read in Big5 whatever the system's code page, and an
// export in that language writes Big5 again.
TEST_F(LanguageTest, BigFiveFileImportsAndExportsInBigFive) {
  platform::SetAnsiCodePage(936);
  const QByteArray connectFail = FromHex("b373b1b52e2e2ea5a2b1d121");  // 連接...失敗!
  const QByteArray testBtn = FromHex("b371b054b4fab8d528463229");      // 通訊測試(F2)
  const QByteArray traditional = FromHex("c163c5e9");                  // 繁體
  const QByteArray codePage0 = FromHex("302d3ead5ea4e5");              // 0->英文
  WriteBytes(QStringLiteral("BigGb.LNG"),
             "[MainForm]\r\nTestBtn.Caption=" + testBtn + "\r\n[String]\r\nConnectFail=" +
                 connectFail + "\r\n[LangType]\r\n1=" + traditional + "\r\n[codepage]\r\n1=" +
                 codePage0 + "\r\n2=1->Katakana\r\n");
  {
    FakeMainForm main;
    ASSERT_TRUE(Defs::LoadLanguage(2));
    EXPECT_EQ(Defs::ConnectFail, QStringLiteral("連接...失敗!"));
    EXPECT_EQ(Defs::LangType[1], QStringLiteral("繁體"));
    EXPECT_EQ(Defs::LangType[0], QStringLiteral("简体"));
    EXPECT_EQ(main.TestBtn->text(), QStringLiteral("通訊測試(F2)"));
    EXPECT_EQ(main.ItemsOf("cb_codepage"), (QStringList{"0->英文", "1->Katakana"}));
    EXPECT_EQ(main.ItemsOf("cbbJianFan")[1], QStringLiteral("繁體"));
    EXPECT_EQ(main.ComboNamed("cb_Lng")->currentIndex(), 1);
    EXPECT_EQ(main.form->font().family(), QStringLiteral("Arial"));
  }

  QFile::remove(PathOf(QStringLiteral("BigGb.LNG")));
  {
    FakeMainForm main;
    main.TestBtn->setText(QStringLiteral("通訊測試(F2)"));
    ASSERT_TRUE(Export(2));
  }
  const QByteArray bytes = Bytes(QStringLiteral("BigGb.LNG"));
  EXPECT_TRUE(bytes.contains("ConnectFail=" + connectFail + "\r\n"));
  EXPECT_TRUE(bytes.contains("TestBtn.Caption=" + testBtn + "\r\n"));
  EXPECT_TRUE(bytes.contains("1=" + traditional + "\r\n"));
  EXPECT_FALSE(bytes.contains("[codepage]"));
}

TEST_F(LanguageTest, FileWithOneMessageChangesThatMessageOnly) {
  WriteBytes(QStringLiteral("English.LNG"), "[String]\r\nConnectFail=Connecting...failed!\r\n");
  FakeMainForm main;
  ASSERT_TRUE(Defs::LoadLanguage(3));
  for (const Defs::MessageEntry& entry : Defs::MessageTable()) {
    const QString expected = qstrcmp(entry.key, "ConnectFail") == 0
                                 ? QStringLiteral("Connecting...failed!")
                                 : QString::fromUtf8(entry.builtIn);
    EXPECT_EQ(*entry.text, expected) << entry.key;
  }
  EXPECT_EQ(Defs::AlertType[0], QStringLiteral("闪灯且警报"));
  EXPECT_EQ(main.TestBtn->text(), QStringLiteral("通讯测试(F2)"));
  EXPECT_EQ(main.GroupBox1->title(), QStringLiteral("旧程序密码"));
  EXPECT_EQ(main.form->windowTitle(), QStringLiteral("Tessaro Ver1.516"));
  // No code page entries in the file: the list stays as it was.
  EXPECT_EQ(main.ItemsOf("cb_codepage"), (QStringList{"0->英文", "1->片假名", "2->多语言"}));
}

// Without any language file the texts stay Simplified Chinese for every language; only the main
// window's font follows the language.
TEST_F(LanguageTest, MissingFilesKeepTheBuiltInTexts) {
  struct Case {
    int number;
    const char* family;
  };
  for (const Case& c : {Case{0, "宋体"}, Case{1, "宋体"}, Case{2, "Arial"}, Case{3, "Arial"}}) {
    FakeMainForm main;
    ASSERT_TRUE(Defs::LoadLanguage(c.number));
    EXPECT_EQ(main.form->font().family(), QString::fromUtf8(c.family)) << c.number;
    EXPECT_EQ(main.TestBtn->text(), QStringLiteral("通讯测试(F2)"));
    for (const Defs::MessageEntry& entry : Defs::MessageTable())
      EXPECT_EQ(*entry.text, QString::fromUtf8(entry.builtIn)) << entry.key;
    EXPECT_EQ(Defs::PrintType, (QStringList{"中速rv4", "高速rv4", "中速rw4", "高速rw4"}));
    EXPECT_EQ(main.ItemsOf("cbb_Drawer"), (QStringList{"钱箱1", "钱箱2"}));
    EXPECT_EQ(main.ComboNamed("cb_Lng")->currentIndex(), c.number < 1 ? 0 : c.number - 1);
  }
  EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("Chinese.LNG"))));
}

// An export writes captions and hints of shown controls and menu items only; edits, spin edits
// and combo boxes, hidden controls, empty captions and separators have no keys, and the code
// page list is never written.
TEST_F(LanguageTest, ExportWritesShownCaptionsAndHintsOnly) {
  FakeMainForm main;
  ASSERT_TRUE(Export(0));
  platform::IniFile file(PathOf(QStringLiteral("Chinese.LNG")), 936);
  const QStringList keys = file.Keys(QStringLiteral("MainForm"));
  EXPECT_EQ(file.ReadString("MainForm", "Caption"), QStringLiteral("Tessaro Ver1.516"));
  EXPECT_EQ(file.ReadString("MainForm", "TestBtn.Caption"), QStringLiteral("通讯测试(F2)"));
  EXPECT_EQ(file.ReadString("MainForm", "TestBtn.Hint"), QStringLiteral("测试通讯"));
  EXPECT_EQ(file.ReadString("MainForm", "GroupBox1.Caption"), QStringLiteral("旧程序密码"));
  EXPECT_EQ(file.ReadString("MainForm", "rgbCommSetUSB.Caption"), QString());
  EXPECT_EQ(file.ReadString("MainForm", "rgNav.Caption"), QStringLiteral("快速导航"));
  EXPECT_EQ(file.ReadString("MainForm", "mnuFile.Caption"), QStringLiteral("文件"));
  EXPECT_EQ(file.ReadString("MainForm", "actOpen.Caption"), QStringLiteral("打开"));
  EXPECT_EQ(file.ReadString("MainForm", "actOpen.Hint"), QStringLiteral("打开文件"));
  for (const char* absent : {"btnGenLangFile.Caption", "IPAddrEd.Caption", "IPAddrEd.Hint",
                             "SpinEdit3.Hint", "cbbsort.Caption", "lblEmpty.Caption",
                             "N1.Caption"})
    EXPECT_FALSE(keys.contains(QString::fromLatin1(absent), Qt::CaseInsensitive)) << absent;
  EXPECT_FALSE(file.SectionExists(QStringLiteral("codepage")));
  EXPECT_TRUE(file.SectionExists(QStringLiteral("AlertType")));
}

// Import reads a caption or hint only where the control has one: an empty label stays empty, and
// a hint appears only on controls that had one.
TEST_F(LanguageTest, ImportFillsOnlyCaptionsAndHintsThatExist) {
  WriteBytes(QStringLiteral("English.LNG"),
             "[MainForm]\r\nCaption=Printer tool\r\nlblEmpty.Caption=Filled\r\n"
             "GroupBox1.Caption=Old program password\r\nGroupBox1.Hint=Not set before\r\n"
             "TestBtn.Hint=Test the link\r\nbtnGenLangFile.Caption=Create language file\r\n"
             "IPAddrEd.Hint=Address\r\nactOpen.Caption=Open\r\nmnuFile.Caption=File\r\n"
             "rgNav.Caption=Navigation\r\n");
  FakeMainForm main;
  ASSERT_TRUE(Defs::LoadLanguage(3));
  EXPECT_EQ(main.form->windowTitle(), QStringLiteral("Printer tool"));
  EXPECT_EQ(main.lblEmpty->text(), QString());
  EXPECT_EQ(main.GroupBox1->title(), QStringLiteral("Old program password"));
  EXPECT_EQ(main.GroupBox1->toolTip(), QString());
  EXPECT_EQ(main.TestBtn->toolTip(), QStringLiteral("Test the link"));
  EXPECT_EQ(main.btnGenLangFile->text(), QStringLiteral("Create language file"));
  EXPECT_EQ(main.IPAddrEd->toolTip(), QStringLiteral("打印机地址"));
  EXPECT_EQ(main.actOpen->text(), QStringLiteral("Open"));
  EXPECT_EQ(main.mnuFile->title(), QStringLiteral("File"));
  EXPECT_EQ(main.rgNav->Caption(), QStringLiteral("Navigation"));
}

// The lists of the main window are rebuilt from the arrays and messages; the code page list comes
// from the file up to its first missing or empty entry.
TEST_F(LanguageTest, ImportRebuildsTheMainWindowLists) {
  WriteBytes(QStringLiteral("English.LNG"),
             "[String]\r\nResUsbSetItem0=USB virtual COM\r\nResUsbSetItem1=USB printer class\r\n"
             "Mode1=Standard mode\r\nResrgNavItem110=Channel\r\nResrgNavItem160=Exit(F9)\r\n"
             "[Drawerstr]\r\n0=Drawer 1\r\n1=Drawer 2\r\n"
             "[codepage]\r\n1=0->PC437\r\n2=2->PC850\r\n3=\r\n4=16->WPC1252\r\n");
  FakeMainForm main;
  ASSERT_TRUE(Defs::LoadLanguage(3));
  EXPECT_EQ(main.ItemsOf("cb_codepage"), (QStringList{"0->PC437", "2->PC850"}));
  EXPECT_EQ(main.ItemsOf("cbb_Drawer"), (QStringList{"Drawer 1", "Drawer 2"}));
  EXPECT_EQ(main.rgbCommSetUSB->Items(), (QStringList{"USB virtual COM", "USB printer class"}));
  EXPECT_EQ(main.rgbCommSetUSB->ItemIndex(), 1);
  EXPECT_EQ(main.rgbPrintMode->Items(), (QStringList{"Standard mode", "页模式"}));
  EXPECT_EQ(main.ItemsOf("cbxFontWidthMul")[1], QStringLiteral("2倍宽"));
  EXPECT_EQ(main.ComboNamed("cb_Lng")->currentIndex(), 2);
  const QStringList expectedNav = {"Channel", "参数设置", "Logo设置", "其它设置", "字库编辑",
                                   "打印测试", "-", "Exit(F9)", "-", "工厂测试", "Item10"};
  for (int i = 0; i < expectedNav.size(); ++i)
    EXPECT_EQ(main.rgNav->Items().GetItem(i)->Caption(), expectedNav[i]) << i;
  // The label in front of the address ends where the address field begins.
  EXPECT_EQ(main.StaticText1->geometry().right() + 1, main.IPAddrEd->x());
}

// Changing the language keeps the selections of the lists the user has set up; the paper type,
// bar-code text and paper width lists go back to their first entry.
TEST_F(LanguageTest, LanguageChoiceKeepsSelections) {
  WriteBytes(QStringLiteral("English.LNG"),
             "[PrintType]\r\n0=Medium speed rv4\r\n1=High speed rv4\r\n2=Medium speed rw4\r\n"
             "3=High speed rw4\r\n[codepage]\r\n1=0->PC437\r\n2=1->Katakana\r\n3=2->PC850\r\n"
             "4=3->PC860\r\n[String]\r\nAlignMode3=Right\r\n");
  FakeMainForm main;
  main.ComboNamed("cb_Lng")->setCurrentIndex(2);
  Defs::LanguageChoiceChanged();
  EXPECT_EQ(main.ComboNamed("cb_Lng")->currentIndex(), 2);
  EXPECT_EQ(main.ItemsOf("cbbsort")[3], QStringLiteral("High speed rw4"));
  struct Kept {
    const char* name;
    int index;
  };
  for (const Kept& k : {Kept{"cb_codepage", 2}, Kept{"cbbsort", 3}, Kept{"cbbJianFan", 4},
                        Kept{"cb_alert", 2}, Kept{"cbb_PaperType", 0}, Kept{"cbxPBShowText", 0},
                        Kept{"cbb_PaperWidth", 0}, Kept{"cbb_Drawer", 1}, Kept{"cbxAlignMode", 2},
                        Kept{"ComboBox2", 3}, Kept{"cbxFontWidthMul", 7}})
    EXPECT_EQ(main.ComboNamed(k.name)->currentIndex(), k.index) << k.name;
  EXPECT_EQ(main.ItemsOf("cbxAlignMode")[2], QStringLiteral("Right"));
  EXPECT_EQ(main.rgbPrintMode->ItemIndex(), 1);

  // Japanese and Korean have no file of their own: English is loaded and chosen.
  main.ComboNamed("cb_Lng")->setCurrentIndex(4);
  Defs::LanguageChoiceChanged();
  EXPECT_EQ(main.ComboNamed("cb_Lng")->currentIndex(), 2);
  EXPECT_EQ(main.ItemsOf("cbbsort")[0], QStringLiteral("Medium speed rv4"));

  main.ComboNamed("cb_Lng")->setCurrentIndex(0);
  Defs::LanguageChoiceChanged();
  EXPECT_EQ(main.ComboNamed("cb_Lng")->currentIndex(), 0);
  EXPECT_EQ(main.ComboNamed("cb_codepage")->currentIndex(), 2);
}

// A form shown inside another form's panel keeps a section of its own.
TEST_F(LanguageTest, MarkedInnerFormHasItsOwnSection) {
  FakeMainForm main;
  auto* inner = new QWidget(main.form.get());
  inner->setObjectName(QStringLiteral("FrmMain"));
  Defs::MarkAsForm(inner);
  auto* save = new QPushButton(QStringLiteral("保存"), inner);
  save->setObjectName(QStringLiteral("btnSave"));
  ASSERT_TRUE(Export(0));
  platform::IniFile file(PathOf(QStringLiteral("Chinese.LNG")), 936);
  EXPECT_EQ(file.ReadString("FrmMain", "btnSave.Caption"), QStringLiteral("保存"));
  EXPECT_FALSE(file.ValueExists(QStringLiteral("MainForm"), QStringLiteral("btnSave.Caption")));

  WriteBytes(QStringLiteral("English.LNG"), "[FrmMain]\r\nbtnSave.Caption=Save\r\n");
  ASSERT_TRUE(Defs::LoadLanguage(3));
  EXPECT_EQ(save->text(), QStringLiteral("Save"));
}

TEST_F(LanguageTest, DetectLanguageFollowsTheCodePage) {
  struct Case {
    int codePage;
    int language;
    bool arial9;
  };
  for (const Case& c : {Case{936, 1, false}, Case{950, 2, false}, Case{1252, 3, true},
                        Case{437, 3, true}, Case{932, 3, true}}) {
    FakeMainForm main;
    QFont font = main.form->font();
    font.setFamilies({QStringLiteral("Noto Sans")});
    font.setPointSize(12);
    main.form->setFont(font);
    platform::SetAnsiCodePage(c.codePage);
    Defs::LanguageIndex = 0;
    EXPECT_EQ(Defs::DetectLanguage(), c.language) << c.codePage;
    EXPECT_EQ(Defs::LanguageIndex, c.language);
    EXPECT_EQ(main.form->font().family(),
              c.arial9 ? QStringLiteral("Arial") : QStringLiteral("Noto Sans"));
    EXPECT_EQ(main.form->font().pointSize(), c.arial9 ? 9 : 12);
  }
}

TEST_F(LanguageTest, GenerateLanguageFileReportsTheOutcome) {
  FakeMainForm main;
  Defs::GenerateLanguageFile();
  EXPECT_FALSE(Defs::ExportLanguage);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("Create Language File OK."));
  EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("Chinese.LNG"))));

  // A program folder that cannot hold files: the failure is told, not an OK.
  WriteBytes(QStringLiteral("plain-file"), "x");
  platform::SetProgramFolderForTest(PathOf(QStringLiteral("plain-file")));
  Defs::GenerateLanguageFile();
  EXPECT_FALSE(Defs::ExportLanguage);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].text, QStringLiteral("Create Language File OK."));
  EXPECT_TRUE(Messages()[1].text.contains(QStringLiteral("Chinese.LNG")));
  EXPECT_EQ(Messages()[1].icon, platform::MsgIcon::Error);
}

}  // namespace
