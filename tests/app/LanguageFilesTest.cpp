// The shipped language files against the program's forms: every caption and hint of every form
// the program creates has an entry in each file, every message and array entry is there, the
// Chinese file matches the built-in texts, and the English file leaves no Chinese on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include "app/Defs.h"
#include "app/LanguageForms.h"
#include "app/Progress.h"
#include "platform/IniFile.h"
#include "tests/support/TempProgramFolder.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiRadioGroups.h"

namespace {

// Found from the source tree so that the tests run from any folder.
QString DataFolder() {
  return QDir(QStringLiteral(TESSARO_TEST_FIXTURES "/../../../data")).absolutePath();
}

struct Shipped {
  const char* file;
  int codePage;
};
const Shipped kShipped[] = {{"Chinese.LNG", 936}, {"BigGb.LNG", 950}, {"English.LNG", 1252}};

bool HasCjk(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x2E80) return true;
  return false;
}

class LanguageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Ok());
    for (const Shipped& s : kShipped) {
      const QString name = QString::fromLatin1(s.file);
      ASSERT_TRUE(QFile::copy(QDir(DataFolder()).filePath(name), folder_.FilePath(name))) << s.file;
    }
    Defs::RestoreBuiltInTexts();
    forms_ = std::make_unique<TLanguageForms>();
  }
  void TearDown() override {
    forms_.reset();
    Defs::RestoreBuiltInTexts();
  }

  TempProgramFolder folder_;
  std::unique_ptr<TLanguageForms> forms_;
};

TEST_F(LanguageFilesTest, EveryCaptionAndHintOfEveryFormHasAnEntry) {
  const QList<QWidget*> forms = forms_->Forms();
  ASSERT_TRUE(Defs::FindForm(QStringLiteral("MainForm")));
  ASSERT_TRUE(Defs::FindForm(QStringLiteral("ProgressForm")));
  for (const Shipped& s : kShipped) {
    const platform::IniFile file(folder_.FilePath(QString::fromLatin1(s.file)), s.codePage);
    ASSERT_TRUE(file.Loaded()) << s.file;
    for (QWidget* form : forms)
      for (const Defs::FormText& text : Defs::FormTexts(form))
        EXPECT_FALSE(file.ReadString(form->objectName(), text.key).isEmpty())
            << s.file << " lacks [" << form->objectName().toStdString() << "] "
            << text.key.toStdString() << " (" << text.value.toStdString() << ")";
  }
}

TEST_F(LanguageFilesTest, EveryMessageArrayEntryAndCodePageIsThere) {
  const QRegularExpression codePageItem(QStringLiteral("^\\d+->\\S"));
  for (const Shipped& s : kShipped) {
    const platform::IniFile file(folder_.FilePath(QString::fromLatin1(s.file)), s.codePage);
    for (const Defs::MessageEntry& entry : Defs::MessageTable())
      EXPECT_FALSE(file.ReadString(QStringLiteral("String"), QString::fromLatin1(entry.key)).isEmpty())
          << s.file << " lacks String/" << entry.key;
    for (const Defs::ArrayEntry& array : Defs::ArrayTable())
      for (int i = 0; i < array.texts->size(); ++i)
        EXPECT_FALSE(file.ReadString(QString::fromLatin1(array.section), QString::number(i)).isEmpty())
            << s.file << " lacks " << array.section << "/" << i;
    const QStringList codePages = file.Keys(QStringLiteral("codepage"));
    EXPECT_FALSE(codePages.isEmpty()) << s.file;
    for (int i = 0; i < codePages.size(); ++i) {
      EXPECT_EQ(codePages[i], QString::number(i + 1)) << s.file;
      EXPECT_TRUE(codePageItem.match(file.ReadString("codepage", codePages[i])).hasMatch())
          << s.file << " codepage/" << codePages[i].toStdString();
    }
  }
}

// The Chinese file is the built-in texts written out; a form or message changed without
// regenerating it shows here.
TEST_F(LanguageFilesTest, ChineseFileHoldsTheBuiltInTexts) {
  const platform::IniFile file(folder_.FilePath(QStringLiteral("Chinese.LNG")), 936);
  for (const Defs::MessageEntry& entry : Defs::MessageTable())
    EXPECT_EQ(file.ReadString(QStringLiteral("String"), QString::fromLatin1(entry.key)),
              QString::fromUtf8(entry.builtIn))
        << entry.key;
  for (QWidget* form : forms_->Forms())
    for (const Defs::FormText& text : Defs::FormTexts(form))
      EXPECT_EQ(file.ReadString(form->objectName(), text.key), text.value)
          << form->objectName().toStdString() << " " << text.key.toStdString();
}

// The Traditional file is the Chinese one converted character by character: the same keys, the
// same length and the same characters outside the Chinese ones, read back in Big5 without loss.
TEST_F(LanguageFilesTest, TraditionalFileMirrorsTheChineseOne) {
  const platform::IniFile chinese(folder_.FilePath(QStringLiteral("Chinese.LNG")), 936);
  const platform::IniFile big5(folder_.FilePath(QStringLiteral("BigGb.LNG")), 950);
  EXPECT_EQ(big5.Sections(), chinese.Sections());
  for (const QString& section : chinese.Sections()) {
    EXPECT_EQ(big5.Keys(section), chinese.Keys(section)) << section.toStdString();
    for (const QString& key : chinese.Keys(section)) {
      const QString simplified = chinese.ReadString(section, key);
      const QString traditional = big5.ReadString(section, key);
      ASSERT_EQ(traditional.size(), simplified.size()) << key.toStdString();
      EXPECT_FALSE(traditional.contains(QChar::ReplacementCharacter)) << key.toStdString();
      for (qsizetype i = 0; i < simplified.size(); ++i) {
        // A Chinese character stays one (Big5 lacking it would have left a '?').
        if (HasCjk(QString(simplified[i])))
          EXPECT_TRUE(HasCjk(QString(traditional[i]))) << section.toStdString() << "/" << key.toStdString();
        else
          EXPECT_EQ(traditional[i], simplified[i]) << section.toStdString() << "/" << key.toStdString();
      }
    }
  }
  EXPECT_EQ(big5.ReadString("String", "ConnectFail"), QStringLiteral("連接...失敗!"));
  EXPECT_EQ(big5.ReadString("LangType", "1"), QStringLiteral("繁體"));
}

// With the English file loaded, no caption, hint, message, array entry or rebuilt list of any
// form shows a Chinese character.
TEST_F(LanguageFilesTest, EnglishLeavesNoChineseText) {
  ASSERT_TRUE(Defs::LoadLanguage(Defs::LangEnglish));
  for (QWidget* form : forms_->Forms())
    for (const Defs::FormText& text : Defs::FormTexts(form))
      EXPECT_FALSE(HasCjk(text.value))
          << form->objectName().toStdString() << " " << text.key.toStdString() << " = "
          << text.value.toStdString();
  for (const Defs::MessageEntry& entry : Defs::MessageTable())
    EXPECT_FALSE(HasCjk(*entry.text)) << entry.key;
  for (const Defs::ArrayEntry& array : Defs::ArrayTable())
    for (const QString& text : *array.texts) EXPECT_FALSE(HasCjk(text)) << array.section;

  QWidget* mainForm = Defs::FindForm(QStringLiteral("MainForm"));
  ASSERT_TRUE(mainForm);
  auto* nav = mainForm->findChild<TUiGroup*>(QStringLiteral("rgNav"));
  ASSERT_TRUE(nav);
  for (int i = 0; i < 10 && i < nav->Items().Count(); ++i) {
    EXPECT_FALSE(HasCjk(nav->Items().GetItem(i)->Caption())) << "rgNav item " << i;
    EXPECT_FALSE(HasCjk(nav->Items().GetItem(i)->Hint())) << "rgNav item hint " << i;
  }
  for (const char* name : {"rgbCommSetUSB", "rgbPrintMode", "UiRadioGroup1"}) {
    auto* group = mainForm->findChild<TUiRadioGroup*>(QString::fromLatin1(name));
    if (!group) continue;
    for (const QString& item : group->Items()) {
      EXPECT_FALSE(HasCjk(item)) << name;
    }
  }
}

// In every language the progress dialog's texts fit their controls. With TESSARO_SCREENSHOTS set
// to a folder, the dialog is saved there as a picture per language.
TEST_F(LanguageFilesTest, ProgressDialogTextsFitInEveryLanguage) {
  TProgressForm* form = ProgressForm;
  ASSERT_TRUE(form);
  struct Case {
    int language;
    const char* picture;
  };
  for (const Case& c : {Case{Defs::LangChinese, "progress-chinese.png"},
                        Case{Defs::LangTraditional, "progress-traditional.png"},
                        Case{Defs::LangEnglish, "progress-english.png"}}) {
    ASSERT_TRUE(Defs::LoadLanguage(c.language));
    for (const bool error : {false, true}) {
      form->show();
      form->ShowStatus(0, Defs::DownloadParam);
      form->SetMargin(128);
      form->SetProgress(37);
      if (error) form->ShowStatus(1, Defs::SetMachineStr2);
      QApplication::processEvents();
      for (QLabel* label : form->findChildren<QLabel*>()) {
        EXPECT_GE(label->width(), label->minimumSizeHint().width())
            << c.picture << " " << label->objectName().toStdString();
        EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0
                                       ? label->heightForWidth(label->width())
                                       : label->minimumSizeHint().height())
            << c.picture << " " << label->objectName().toStdString();
      }
      for (QPushButton* button : form->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << c.picture;
      const QByteArray folder = qgetenv("TESSARO_SCREENSHOTS");
      if (!folder.isEmpty()) {
        QString name = QString::fromLatin1(c.picture);
        if (error) name.replace(QStringLiteral(".png"), QStringLiteral("-error.png"));
        form->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
      }
      form->close();
    }
  }
}

}  // namespace
