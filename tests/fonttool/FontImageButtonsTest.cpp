// The editor's two buttons of the combined font image: "下载" writes "zk16.hex" into the program
// folder and hands it to the main window's font download, "保存字库" saves it where the user says.
#include <gtest/gtest.h>

#include <QPushButton>

#include "fonttool/FontData.h"
#include "fonttool/FontImage.h"
#include "fonttool/UniFont.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"

namespace {

class RecordingHost : public TFontDownloadHost {
 public:
  void DownloadFontLibrary(int unused) override {
    calls.push_back(unused);
    if (onDownload) onDownload();
  }
  std::vector<int> calls;
  std::function<void()> onDownload;
};

class FontImageButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    for (const auto& [path, bytes] : std::vector<std::pair<QString, QByteArray>>{
             {FontData::kAscii9x17, "abc"},
             {FontData::kAscii12x24, "defg"},
             {FontData::kList12x24, "a.bin\n"},
             {FontData::kFolder12x24 + "a.bin", "12"},
             {FontData::kList9x17, "b.bin\n"},
             {FontData::kFolder9x17 + "b.bin", "917"}})
      ASSERT_TRUE(folder.WriteFile(path, bytes));
    editor = MakeFontEditor(&parent, {}, &host);
    form = FontEditorForm(editor.get());
    ASSERT_TRUE(form);
  }
  void Click(const char* name) { form->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
  QByteArray Expected() const { return FontImage::Build(folder.Path()).Image; }

  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  QWidget parent;
  RecordingHost host;
  std::unique_ptr<TFontEditorKeys> editor;
  TFrmMain* form = nullptr;
};

TEST_F(FontImageButtonsTest, DownloadWritesTheImageThenCallsTheWindowsDownload) {
  folder.WriteFile("zk16.hex", "an older image");
  QByteArray atDownload;
  host.onDownload = [&] { atDownload = folder.ReadFile("zk16.hex"); };
  Click("btnDownloadFont");
  EXPECT_EQ(host.calls, std::vector<int>{-1});
  ASSERT_EQ(atDownload.size(), 0x40000 + 3);
  EXPECT_EQ(atDownload, Expected());
  EXPECT_EQ(prompts->Requests().size(), 0u);
}

TEST_F(FontImageButtonsTest, AMissingFileStopsBothButtonsBeforeAnythingIsWritten) {
  ASSERT_TRUE(QFile::remove(folder.FilePath(FontData::kFolder9x17 + "b.bin")));
  Click("btnDownloadFont");
  Click("UnionFontBtn");
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(QFile::exists(folder.FilePath("zk16.hex")));
  const auto messages = prompts->RequestsOf(ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.text, QStringLiteral("b.bin not exist"));
    EXPECT_EQ(m.caption, QStringLiteral("error"));
    EXPECT_EQ(m.buttons, platform::MsgButtons::Ok);
  }
  EXPECT_EQ(prompts->Count(ScriptedPrompter::Kind::SaveFile), 0) << "checks come before the dialog";
}

TEST_F(FontImageButtonsTest, SaveAsksWhereAndWritesOnlyOnOk) {
  prompts->AnswerSaveFile(std::nullopt);
  Click("UnionFontBtn");
  prompts->AnswerSaveFile(folder.FilePath("mine.hex"));
  Click("UnionFontBtn");

  const auto dialogs = prompts->RequestsOf(ScriptedPrompter::Kind::SaveFile);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].file.filter, QStringLiteral("Bin file (*.bin);;Hex file (*.hex)"));
  EXPECT_EQ(dialogs[0].file.selectedFilter, QStringLiteral("Hex file (*.hex)"));
  EXPECT_EQ(dialogs[0].file.defaultExt, QStringLiteral("hex"));
  EXPECT_EQ(folder.ReadFile("mine.hex"), Expected());
  EXPECT_FALSE(QFile::exists(folder.FilePath("zk16.hex")));
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
