// The font editor in the main window's font page: made once with its captions, driven by the
// keys the window forwards (each acting once), its shortcuts only on its page, and its look in
// every language with a font file open. With TESSARO_SCREENSHOTS set to a folder, the page is
// saved there as a picture per language.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "fonttool/FontFile.h"
#include "fonttool/UniFont.h"
#include "tests/app/LayoutFixture.h"
#include "tests/fonttool/SampleFont.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiTabs.h"

namespace {

void ChoosePage(TMainForm& form, int index) {
  TUiGroupItem* item = form.findChild<TUiGroup*>(QStringLiteral("rgNav"))->Items().GetItem(index);
  item->Click();
  item->SetSelected(true);
}

// Opens a 12 x 24 font file written by the font cores through the editor's open action.
void OpenSampleFont(TFrmMain& editor, const TempProgramFolder& folder, ScriptedPrompter& prompts) {
  const QString path = folder.FilePath(QStringLiteral("ascii.hex"));
  ASSERT_EQ(SaveFontDocument(MakeSampleFont(400), editor.Settings().Format, path), 0);
  prompts.AnswerOpenFile(path);
  editor.Action("actLoad")->trigger();
  ASSERT_EQ(editor.Document().size(), 400 * 48);
}

class FontEditorPageTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Open();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ChoosePage(*form, 4);
    editor = FontEditorForm(form->FontEditor());
    ASSERT_NE(editor, nullptr);
  }
  TFrmMain* editor = nullptr;
};

TEST_F(FontEditorPageTest, MadeOnceInTheFontPanelWithTheLanguageCaptions) {
  EXPECT_EQ(editor->parentWidget(), Get<QWidget>("pnlFontSet"));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->findChild<QPushButton*>("btnFontCreate")->text(), Defs::ResFontSetCreate);
  EXPECT_EQ(editor->findChild<QPushButton*>("btnFontUndo")->text(), "撤销");
  // Without font data the editor says which file is missing.
  EXPECT_EQ(prompts->MessageTexts(), QStringList({"File 9X17(20-7f).bin not exists"}));
  ChoosePage(*form, 0);
  ChoosePage(*form, 4);
  EXPECT_EQ(FontEditorForm(form->FontEditor()), editor);
}

TEST_F(FontEditorPageTest, ForwardedKeysActOnce) {
  OpenSampleFont(*editor, folder, prompts.Get());
  const QByteArray before = editor->Document();
  QTest::keyClick(form.get(), Qt::Key_Right);  // page focused: the next glyph
  EXPECT_EQ(editor->CurrentGlyph(), 1);
  QTest::keyClick(form.get(), Qt::Key_Return);  // the grid takes the focus
  ASSERT_EQ(editor->Focus(), TFrmMain::faGrid);
  QTest::keyClick(form.get(), Qt::Key_Right);
  EXPECT_EQ(editor->DotCursor(), QPoint(1, 0));
  // Space toggles the dot once and records one store.
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_NE(editor->Document(), before);
  EXPECT_EQ(editor->UndoTopSize(), 8 + 48);
  editor->actUndoExecute();
  EXPECT_EQ(editor->Document(), before);
  // Esc sets the cancel flag.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(editor->CancelFlag());
}

TEST_F(FontEditorPageTest, ShortcutsActOnlyOnTheFontPage) {
  OpenSampleFont(*editor, folder, prompts.Get());
  ChoosePage(*form, 3);
  prompts->Clear();
  QTest::keyClick(form.get(), Qt::Key_F6);  // the window's font download, not the block end
  EXPECT_FALSE(editor->Selection().Active());
  QTest::keyClick(form.get(), Qt::Key_F2);
  EXPECT_FALSE(editor->PenWhite());
  ChoosePage(*form, 4);
  QTest::keyClick(form.get(), Qt::Key_F5);
  EXPECT_TRUE(editor->Selection().Active());
  QTest::keyClick(form.get(), Qt::Key_F2);
  EXPECT_TRUE(editor->PenWhite());
}

class FontEditorLayoutTest : public layout::WindowInLanguage {};

TEST_P(FontEditorLayoutTest, PageShowsWholeCaptionsWithAFontOpen) {
  // Font data with two glyph files in the list.
  for (const char* file : {"Fonts/prior32k/9X17(20-7f).bin", "Fonts/prior32k/ASCII12X24.hex",
                           "Fonts/12X24/GB2312_12X24.bin", "Fonts/12X24/BIG5_12X24.bin", "Fonts/9X17/GB2312_9X17.bin"})
    ASSERT_TRUE(folder.WriteFile(QString::fromLatin1(file), QByteArray(96, '\0')));
  ASSERT_TRUE(folder.WriteFile("Fonts/lst12x24.fnl", "GB2312_12X24.bin\r\nBIG5_12X24.bin\r\n"));
  ASSERT_TRUE(folder.WriteFile("Fonts/lst9x17.fnl", "GB2312_9X17.bin\r\n"));
  ChoosePage(*form, 4);
  TFrmMain* editor = FontEditorForm(form->FontEditor());
  ASSERT_NE(editor, nullptr);
  OpenSampleFont(*editor, folder, prompts.Get());
  editor->MoveGlyphCursor(Qt::Key_Down);
  editor->MoveGlyphCursor(Qt::Key_Down);
  editor->MoveGlyphCursor(Qt::Key_Right);
  editor->FrameCurrentBlock(1);
  editor->MoveCursor(2, 6);
  editor->BlockCommand(0);
  editor->MoveCursor(9, 17);
  editor->actNextPageExecute();
  editor->actPriorPageExecute();
  CheckPage(editor, QStringLiteral("font"));
  if (QByteArray(GetParam().name) == "english") {
    EXPECT_EQ(editor->findChild<QPushButton*>("btnFontSave")->text(), "Save");
    EXPECT_EQ(editor->Action("actUndo")->text(), "&Undo");
    // The form made after the language was loaded has its texts too.
    EXPECT_EQ(editor->PopupMenu()->actions().value(0)->text(), "Clear");
    EXPECT_EQ(editor->windowTitle(), "Font File Viewer V1.003");
  }
  Save(QStringLiteral("font-editor"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FontEditorLayoutTest, ::testing::ValuesIn(layout::kLanguages),
                         layout::LanguageName);

}  // namespace
