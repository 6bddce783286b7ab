// The font generator and font format dialogs in every language, as made at start-up, and the font
// editor on the shipped font data: every caption whole, nothing overlapping. With
// TESSARO_SCREENSHOTS set to a folder, each is saved there as a picture per language.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "fonttool/UniCreate.h"
#include "fonttool/UniFont.h"
#include "fonttool/UniProp.h"
#include "tests/app/LayoutFixture.h"
#include "widgets/UiGroupBar.h"

namespace {

class FontDialogsLayoutTest : public layout::WindowInLanguage {
 protected:
  void SetUp() override {
    // Made before the window, as at start-up, so the window's language reaches them.
    create = std::make_unique<TfrmCreate>();
    property = std::make_unique<TFrmProperty>();
    layout::WindowInLanguage::SetUp();
  }
  void TearDown() override {
    property.reset();
    create.reset();
    layout::WindowInLanguage::TearDown();
  }
  void SaveDialog(QWidget& dialog, const char* name) {
    const QByteArray folderName = qgetenv("TESSARO_SCREENSHOTS");
    if (folderName.isEmpty()) return;
    dialog.grab().save(QDir(QString::fromLocal8Bit(folderName))
                           .filePath(QStringLiteral("font-%1-%2.png").arg(QLatin1String(GetParam().name),
                                                                         QLatin1String(name))));
  }

  std::unique_ptr<TfrmCreate> create;
  std::unique_ptr<TFrmProperty> property;
};

TEST_P(FontDialogsLayoutTest, TheGeneratorShowsItsChoicesWhole) {
  create->show();
  QApplication::processEvents();
  CheckPage(create.get(), QStringLiteral("generator"));
  if (QByteArray(GetParam().name) == "english") {
    EXPECT_EQ(create->windowTitle(), QStringLiteral("Create New Font File"));
    EXPECT_EQ(create->findChild<QPushButton*>(QStringLiteral("butFont"))->text(), QStringLiteral("Font"));
  }
  SaveDialog(*create, "generator");
  create->hide();
}

TEST_P(FontDialogsLayoutTest, TheFormatDialogShowsItsGroupsWhole) {
  property->show();
  QApplication::processEvents();
  CheckPage(property.get(), QStringLiteral("format"));
  if (QByteArray(GetParam().name) == "english") {
    EXPECT_EQ(property->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(property->findChild<QPushButton*>(QStringLiteral("butOK"))->text(), QStringLiteral("&OK"));
  }
  SaveDialog(*property, "format");
  property->hide();
}

TEST_P(FontDialogsLayoutTest, TheEditorOpensOnTheShippedFontData) {
  ASSERT_TRUE(folder.CopyIn(layout::DataFolder() + QStringLiteral("/Fonts"), QStringLiteral("Fonts")));
  TUiGroupItem* item = form->findChild<TUiGroup*>(QStringLiteral("rgNav"))->Items().GetItem(4);
  item->Click();
  item->SetSelected(true);
  TFrmMain* editor = FontEditorForm(form->FontEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(prompts->MessageTexts().isEmpty()) << prompts->MessageTexts().join(", ").toStdString();
  auto* list = editor->findChild<QListWidget*>(QStringLiteral("lstFont"));
  ASSERT_EQ(list->count(), 2);
  list->setCurrentRow(0);
  editor->lstFontDblClick();
  EXPECT_EQ(editor->Document().size(), 128 * 48);
  CheckPage(editor, QStringLiteral("font"));
  Save(QStringLiteral("font-editor-shipped"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FontDialogsLayoutTest, ::testing::ValuesIn(layout::kLanguages),
                         layout::LanguageName);

}  // namespace
