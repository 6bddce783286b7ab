// The font generator and the font format dialog as the editor shows them: a generator run with an
// installed font (sizes, some ink, zero pad bits; never exact pixels), its code list file, the
// result taken with an undo record, Cancel in its text file dialog and during a run; the format
// dialog's glyph size, page start and reset file format, and its Cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "fonttool/FifoBuffer.h"
#include "fonttool/FontGenerator.h"
#include "fonttool/FontSettings.h"
#include "fonttool/UniCreate.h"
#include "fonttool/UniFont.h"
#include "fonttool/UniProp.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"

namespace {

// Runs what a test does with a modal dialog once it is shown.
void WhenShown(std::function<void(QDialog&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

template <typename T>
T* Child(QDialog& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

int InkDots(const QByteArray& glyph) {
  int n = 0;
  for (char c : glyph) n += __builtin_popcount(std::uint8_t(c));
  return n;
}

class FontDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    editor = MakeFontEditor(&parent);
    form = FontEditorForm(editor.get());
    ASSERT_TRUE(form);
    parent.resize(900, 600);
    prompts->Clear();
  }
  void OpenDocument(const QByteArray& document, QSize glyph = QSize(12, 24)) {
    ASSERT_TRUE(folder.WriteFile("doc.bin", document));
    form->OpenFontFile(folder.FilePath("doc.bin"), kLoadRaw, glyph);
  }
  // The generator's choices for a run: font family, font width and height, drawn directly.
  void Choose(QDialog& dialog, const char* family, int range, int w, int h, bool throughPicture = false) {
    auto& create = static_cast<TfrmCreate&>(dialog);
    create.SetDialogFont(QFont(QString::fromLatin1(family)));
    Child<QCheckBox>(dialog, "chkbUseImg")->setChecked(throughPicture);
    Child<QSpinBox>(dialog, "edWidth")->setValue(w);
    Child<QSpinBox>(dialog, "edHeight")->setValue(h);
    Child<QComboBox>(dialog, "comboChar")->setCurrentIndex(range);
    create.comboCharChange();
  }

  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  QWidget parent;
  std::unique_ptr<TFontEditorKeys> editor;
  TFrmMain* form = nullptr;
};

// ---- The generator ----

TEST_F(FontDialogsTest, ARunDrawsEachCharacterOfATextFileIntoAGlyphAndTheEditorTakesIt) {
  OpenDocument(QByteArray(10 * 48, '\x11'));
  const QByteArray old = form->Document();
  ASSERT_TRUE(folder.WriteFile("chars.txt", "AW.\x01"));
  prompts->AnswerOpenFile(folder.FilePath("chars.txt"));
  WhenShown([this](QDialog& dialog) {
    Choose(dialog, "DejaVu Sans Mono", FontGenerator::rgPartEnglish, 12, 24);
    Child<QPushButton>(dialog, "butOK")->click();
  });
  form->Action("actCreate")->trigger();

  const QByteArray glyphs = form->Document();
  ASSERT_EQ(glyphs.size(), 4 * 48) << "one 12 x 24 glyph per byte of the file";
  const int a = InkDots(glyphs.mid(0, 48)), w = InkDots(glyphs.mid(48, 48)), dot = InkDots(glyphs.mid(96, 48));
  EXPECT_GT(a, 20);
  EXPECT_GT(w, dot) << "a W has more ink than a full stop";
  EXPECT_GT(dot, 0);
  EXPECT_EQ(InkDots(glyphs.mid(144, 48)), 0) << "a control character is blank";
  for (int row = 0; row < 4 * 24; ++row) ASSERT_EQ(glyphs[row * 2 + 1] & 0x0F, 0) << "pad bits, row " << row;
  // The editor took it: no file name, glyph 0 current, the old document one undo away.
  EXPECT_TRUE(form->CurrentFile().isEmpty());
  EXPECT_EQ(form->CurrentGlyph(), 0);
  EXPECT_EQ(form->DotCursor(), QPoint(0, 0));
  EXPECT_TRUE(form->SettingsChanged());
  EXPECT_EQ(form->Settings().CreateWidth, 12);
  EXPECT_EQ(form->Settings().CreateHeight, 24);
  EXPECT_FALSE(form->Settings().UseImage);
  // The code list file of the run.
  EXPECT_EQ(folder.ReadFile("aaa3.txt"), QByteArray("A:41\nW:57\n.:2E\n\x01:01\n"));
  form->Action("actUndo")->trigger();
  EXPECT_EQ(form->Document(), old);
}

TEST_F(FontDialogsTest, ChineseThroughAPictureFillsFullWidthGlyphs) {
  form->Settings().Format.Width = 24;
  form->Settings().Format.Height = 24;
  // Two GBK characters among ASCII text: two glyphs.
  ASSERT_TRUE(folder.WriteFile("chars.txt", "x\xD6\xD0y\xCE\xC4z"));
  prompts->AnswerOpenFile(folder.FilePath("chars.txt"));
  WhenShown([this](QDialog& dialog) {
    Choose(dialog, "Noto Sans Mono CJK SC", FontGenerator::rgPartChinese, 24, 24, true);
    Child<QComboBox>(dialog, "cbxImgSizeWidth")->setEditText(QStringLiteral("64"));
    Child<QComboBox>(dialog, "cbxImgSizeHeight")->setEditText(QStringLiteral("64"));
    Child<QPushButton>(dialog, "butOK")->click();
  });
  form->Action("actCreate")->trigger();

  const QByteArray glyphs = form->Document();
  ASSERT_EQ(glyphs.size(), 2 * 72);
  for (int k = 0; k < 2; ++k) {
    const QByteArray glyph = glyphs.mid(k * 72, 72);
    EXPECT_GT(InkDots(glyph), 40) << k;
    // Ink in the left and the right half: a full-width character.
    int left = 0, right = 0;
    for (int row = 0; row < 24; ++row) {
      left += __builtin_popcount(std::uint8_t(glyph[row * 3]));
      right += __builtin_popcount(std::uint8_t(glyph[row * 3 + 2]));
    }
    EXPECT_GT(left, 0) << k;
    EXPECT_GT(right, 0) << k;
  }
  EXPECT_EQ(form->Settings().ImageWidth, 64);
  EXPECT_TRUE(form->Settings().UseImage);
  EXPECT_EQ(folder.ReadFile("aaa2.txt"), QByteArray("\xD6\xD0:D6  D0\n\xCE\xC4:CE  C4\n"));
}

TEST_F(FontDialogsTest, CancellingTheTextFileDialogEndsAsCancelWithTheDocumentKept) {
  OpenDocument(QByteArray(3 * 48, '\x22'));
  prompts->AnswerOpenFile(std::nullopt);
  int result = -1;
  WhenShown([&](QDialog& dialog) {
    Choose(dialog, "DejaVu Sans Mono", FontGenerator::rgPartChinese, 12, 24);
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    Child<QPushButton>(dialog, "butOK")->click();
  });
  form->Action("actCreate")->trigger();
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(form->Document(), QByteArray(3 * 48, '\x22'));
  EXPECT_FALSE(form->SettingsChanged());
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::OpenFile), 1);
}

TEST_F(FontDialogsTest, CancelStopsARunningRunWhileOkIsDisabled) {
  OpenDocument(QByteArray(3 * 48, '\x33'));
  bool okDisabled = false, running = false;
  int result = -1;
  WhenShown([&](QDialog& dialog) {
    Choose(dialog, "Noto Sans Mono CJK SC", FontGenerator::rgGb2312, 24, 24, true);
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    // While the run of 8,836 glyphs goes on.
    QTimer::singleShot(30, &dialog, [&] {
      running = static_cast<TfrmCreate&>(dialog).Running();
      okDisabled = !Child<QPushButton>(dialog, "butOK")->isEnabled();
      Child<QPushButton>(dialog, "butCancel")->click();
    });
    Child<QPushButton>(dialog, "butOK")->click();
  });
  form->Action("actCreate")->trigger();
  EXPECT_TRUE(running);
  EXPECT_TRUE(okDisabled);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(form->Document(), QByteArray(3 * 48, '\x33'));
  EXPECT_FALSE(QFile::exists(folder.FilePath("aaa1.txt")));
}

TEST_F(FontDialogsTest, TheGeneratorOpensWithTheChoicesOfFontIni) {
  form->Settings().CreateWidth = 9;
  form->Settings().CreateHeight = 17;
  form->Settings().CreateBlack = 700;
  form->Settings().ImageWidth = 48;
  form->Settings().UseImage = false;
  WhenShown([](QDialog& dialog) {
    EXPECT_EQ(Child<QSpinBox>(dialog, "edWidth")->value(), 9);
    EXPECT_EQ(Child<QSpinBox>(dialog, "edHeight")->value(), 17);
    EXPECT_EQ(Child<QLineEdit>(dialog, "edBlack")->text(), QStringLiteral("700"));
    EXPECT_EQ(Child<QComboBox>(dialog, "cbxImgSizeWidth")->currentText(), QStringLiteral("48"));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "chkbUseImg")->isChecked());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("创建新的字体文件"));
    Child<QLineEdit>(dialog, "edBlack")->setText(QStringLiteral("bold"));
    Child<QPushButton>(dialog, "butCancel")->click();
  });
  form->Action("actCreate")->trigger();
  EXPECT_FALSE(form->SettingsChanged()) << "Cancel stores nothing";
  EXPECT_EQ(form->Settings().CreateBlack, 700);
}

TEST(FontGeneratorFonts, TheCellHeightAndFullWidthFollowTheChoice) {
  FontGenerator::TFontChoice choice;
  choice.chosen = QFont(QStringLiteral("Noto Sans Mono CJK SC"));
  choice.height = 48;
  choice.width = 24;  // half of a full-width character
  const QFont font = FontGenerator::MakeFont(choice, true);
  const QSize box = FontGenerator::SampleBoxSize(font, true);
  EXPECT_NEAR(box.height(), 48, 2);
  EXPECT_NEAR(box.width(), 48, 3);
  EXPECT_TRUE(font.styleStrategy() & QFont::NoAntialias);
  choice.weight = 700;
  EXPECT_EQ(FontGenerator::MakeFont(choice, true).weight(), QFont::Bold);
}

// ---- The format dialog ----

TEST_F(FontDialogsTest, FormatOkSetsTheGlyphSizeAndRebuildsThePage) {
  OpenDocument(QByteArray(4096, '\x5A'));
  WhenShown([](QDialog& dialog) {
    EXPECT_EQ(Child<QSpinBox>(dialog, "edWidth")->value(), 12);
    EXPECT_EQ(Child<QSpinBox>(dialog, "edHeight")->value(), 24);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("参数设定"));
    EXPECT_TRUE(Child<QWidget>(dialog, "GroupBox3")->isHidden());
    Child<QSpinBox>(dialog, "edWidth")->setValue(16);
    Child<QSpinBox>(dialog, "edHeight")->setValue(16);
    Child<QSpinBox>(dialog, "Edit1")->setValue(2);
    Child<QSpinBox>(dialog, "Edit3")->setValue(3);
    Child<QPushButton>(dialog, "butOK")->click();
  });
  form->Action("actProperty")->trigger();
  EXPECT_EQ(form->GlyphBytes(), 32);
  EXPECT_EQ(form->Page().Count, 128);
  EXPECT_EQ(form->EditBitmap().size(), QSize(16, 16));
  EXPECT_EQ(form->Settings().WSpace, 2);
  EXPECT_EQ(form->Settings().Scale, 3);
  EXPECT_TRUE(form->SettingsChanged());
}

TEST_F(FontDialogsTest, FormatOkWithANegativeOffsetShowsAZone) {
  OpenDocument(QByteArray(300 * 48, '\x01'));
  WhenShown([](QDialog& dialog) {
    Child<QSpinBox>(dialog, "edOffset")->setValue(-3);
    Child<QPushButton>(dialog, "butOK")->click();
  });
  form->Action("actProperty")->trigger();
  EXPECT_EQ(form->Settings().Start, -3);
  EXPECT_EQ(form->Page().Count, 94) << "zone 2 of 94 glyphs";
}

TEST_F(FontDialogsTest, FormatOkResetsTheFileFormatAndCancelChangesNothing) {
  TFontSettings stored;
  stored.Format.Rotate = 2;
  stored.Format.Compress = true;
  stored.Format.Endian = 1;
  stored.Format.Allow64K = 2;
  stored.HSpace = 7;
  ASSERT_TRUE(SaveFontSettings(folder.FilePath(kFontSettingsFile), stored));
  editor.reset();
  editor = MakeFontEditor(&parent);
  form = FontEditorForm(editor.get());

  WhenShown([](QDialog& dialog) {
    EXPECT_EQ(Child<QComboBox>(dialog, "comboRotate")->currentIndex(), 2);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "chkCompress")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(dialog, "Edit2")->value(), 7);
    Child<QSpinBox>(dialog, "edWidth")->setValue(40);
    Child<QPushButton>(dialog, "butCancel")->click();
  });
  form->Action("actProperty")->trigger();
  EXPECT_EQ(form->GlyphWidth(), 12);
  EXPECT_EQ(form->Settings().Format.Rotate, 2);
  EXPECT_FALSE(form->SettingsChanged());

  WhenShown([](QDialog& dialog) { Child<QPushButton>(dialog, "butOK")->click(); });
  form->Action("actProperty")->trigger();
  editor.reset();  // writes "font.ini"
  const TFontSettings written = LoadFontSettings(folder.FilePath(kFontSettingsFile));
  EXPECT_EQ(written.Format.Rotate, 0);
  EXPECT_FALSE(written.Format.Compress);
  EXPECT_EQ(written.Format.Endian, 0);
  EXPECT_EQ(written.Format.Allow64K, 0);
  EXPECT_EQ(written.HSpace, 7);
}

}  // namespace
