// The combined font image built from font data folders of a few bytes per file: the layout, the
// checks and their messages, and the region limits.
#include "fonttool/FontImage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QString>
#include <functional>

#include "fonttool/FontData.h"
#include "fonttool/UniFont.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"

namespace {

// n bytes of one value.
QByteArray Fill(int n, char value) { return QByteArray(n, value); }

class FontImageTest : public ::testing::Test {
 public:
  // A complete folder: two ASCII sets, one file in each list.
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    Write(FontData::kAscii9x17, Fill(5, 'a'));
    Write(FontData::kAscii12x24, Fill(7, 'b'));
    Write(FontData::kList12x24, "one.bin\r\ntwo.bin\r\n");
    Write(FontData::kFolder12x24 + "one.bin", Fill(3, '1'));
    Write(FontData::kFolder12x24 + "two.bin", Fill(4, '2'));
    Write(FontData::kList9x17, "nine.bin\n");
    Write(FontData::kFolder9x17 + "nine.bin", Fill(6, '9'));
  }
  void Write(const QString& relative, const QByteArray& bytes) {
    ASSERT_TRUE(folder.WriteFile(relative, bytes)) << relative.toStdString();
  }
  FontImage::TBuildResult Build() const { return FontImage::Build(folder.Path()); }

  TempProgramFolder folder;
};

TEST_F(FontImageTest, PutsEachRegionAtItsOffsetWithZerosBetween) {
  const FontImage::TBuildResult built = Build();
  ASSERT_TRUE(built.Ok()) << built.Error.toStdString();
  QByteArray expected = Fill(0x3E00, 0) + Fill(5, 'a') + Fill(7, 'b');
  expected += Fill(0x8000 - expected.size(), 0);
  expected += Fill(3, '1') + Fill(4, '2');  // list order, nothing between them
  expected += Fill(0x40000 - expected.size(), 0);
  expected += Fill(6, '9');  // no trailing fill
  EXPECT_EQ(built.Image, expected);
}

TEST_F(FontImageTest, FilesAreCopiedAsListedWithoutAlignment) {
  // Listed twice, and of odd length: the second copy starts right after the first.
  Write(FontData::kList12x24, "one.bin\ntwo.bin\none.bin");
  Write(FontData::kFolder12x24 + "one.bin", QByteArray("xyz"));
  const FontImage::TBuildResult built = Build();
  ASSERT_TRUE(built.Ok());
  EXPECT_EQ(built.Image.mid(0x8000, 10), QByteArray("xyz2222xyz"));
  EXPECT_EQ(built.Image.at(0x8000 + 10), '\0');
}

TEST_F(FontImageTest, TwoEmptyListsGiveExactlyTheFirstTwoRegions) {
  Write(FontData::kList12x24, QByteArray());
  Write(FontData::kList9x17, QByteArray());
  const FontImage::TBuildResult built = Build();
  ASSERT_TRUE(built.Ok());
  ASSERT_EQ(built.Image.size(), 0x40000);
  EXPECT_EQ(built.Image.mid(0x3E00, 12), Fill(5, 'a') + Fill(7, 'b'));
  EXPECT_EQ(built.Image.left(0x3E00), Fill(0x3E00, 0));
  EXPECT_EQ(built.Image.mid(0x3E00 + 12), Fill(0x40000 - 0x3E00 - 12, 0));
}

TEST_F(FontImageTest, RegionsFilledUpToTheirLimitsAreAccepted) {
  // ASCII up to 0x7900 and the 12 x 24 files up to 0x40000 exactly.
  Write(FontData::kAscii12x24, Fill(0x7900 - 0x3E00 - 5, 'b'));
  Write(FontData::kList12x24, "big.bin");
  Write(FontData::kFolder12x24 + "big.bin", Fill(0x40000 - 0x8000, 'B'));
  const FontImage::TBuildResult built = Build();
  ASSERT_TRUE(built.Ok()) << built.Error.toStdString();
  EXPECT_EQ(built.Image.size(), 0x40000 + 6);
  EXPECT_EQ(built.Image.at(0x78FF), 'b');
  EXPECT_EQ(built.Image.mid(0x7900, 0x700), Fill(0x700, 0)) << "the parameter area stays free";
  EXPECT_EQ(built.Image.at(0x3FFFF), 'B');
  EXPECT_EQ(built.Image.at(0x40000), '9');
}

struct RefusalCase {
  const char* name;
  std::function<void(FontImageTest&)> change;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class FontImageRefusals : public FontImageTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FontImageRefusals, StopWithTheirMessageAndNoImage) {
  GetParam().change(*this);
  const FontImage::TBuildResult built = Build();
  EXPECT_EQ(built.Error, QString::fromUtf8(GetParam().message));
  EXPECT_TRUE(built.Image.isEmpty());
}

void Remove(FontImageTest& t, const QString& relative) {
  ASSERT_TRUE(QFile::remove(t.folder.FilePath(relative))) << relative.toStdString();
}

const RefusalCase kRefusals[] = {
    {"MissingAscii9x17", [](FontImageTest& t) { Remove(t, FontData::kAscii9x17); },
     "File 9X17(20-7f).bin not exists"},
    {"MissingAscii12x24", [](FontImageTest& t) { Remove(t, FontData::kAscii12x24); },
     "File ASCII12X24.hex not exists"},
    {"MissingList12x24", [](FontImageTest& t) { Remove(t, FontData::kList12x24); },
     "File lst12x24.fnl not exists"},
    {"MissingList9x17", [](FontImageTest& t) { Remove(t, FontData::kList9x17); },
     "File lst9x17.fnl not exists"},
    // The fixed files are checked in their order: the first missing one is named.
    {"FirstMissingFixedFileNamed",
     [](FontImageTest& t) {
       Remove(t, FontData::kList9x17);
       Remove(t, FontData::kAscii12x24);
     },
     "File ASCII12X24.hex not exists"},
    {"MissingListed12x24", [](FontImageTest& t) { Remove(t, FontData::kFolder12x24 + "two.bin"); },
     "two.bin not exist"},
    {"MissingListed9x17", [](FontImageTest& t) { Remove(t, FontData::kFolder9x17 + "nine.bin"); },
     "nine.bin not exist"},
    // A blank line names the folder itself, which is no file.
    {"BlankLine", [](FontImageTest& t) { t.Write(FontData::kList12x24, "one.bin\n\ntwo.bin\n"); }, " not exist"},
    // Names that lead outside their folder are refused as missing, even when the file is there.
    {"ParentFolder", [](FontImageTest& t) { t.Write(FontData::kList9x17, "../12X24/one.bin\n"); },
     "../12X24/one.bin not exist"},
    {"AbsolutePath", [](FontImageTest& t) { t.Write(FontData::kList9x17, "/etc/hostname\n"); },
     "/etc/hostname not exist"},
    {"AsciiPastTheParameterArea",
     [](FontImageTest& t) { t.Write(FontData::kAscii12x24, Fill(0x7900 - 0x3E00 - 5 + 1, 'b')); },
     "ASCII字库共15105字节，0x3E00至0x7900只能放15104字节"},
    {"List12x24PastItsRegion",
     [](FontImageTest& t) { t.Write(FontData::kFolder12x24 + "two.bin", Fill(0x40000 - 0x8000 - 3 + 1, '2')); },
     "12X24字库文件共229377字节，0x8000至0x40000只能放229376字节"},
};

INSTANTIATE_TEST_SUITE_P(Checks, FontImageRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The font data shipped next to the program: the editor lists its glyph files without a message,
// and its "zk16.hex" is the combined image of its folder.
TEST(ShippedFontData, TheImageIsTheFoldersAndTheEditorOpensOnIt) {
  const QString data = QStringLiteral(TESSARO_DATA_DIR "/");
  const FontImage::TBuildResult built = FontImage::Build(data);
  ASSERT_TRUE(built.Ok()) << built.Error.toStdString();
  QFile shipped(data + FontImage::kImageFile);
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  EXPECT_EQ(shipped.readAll(), built.Image) << "scripts/make-fonts.sh was not run after a change";
  // The two ASCII sets of 96 glyphs, one glyph set per list.
  EXPECT_EQ(QFileInfo(data + FontData::kAscii9x17).size(), 96 * 34);
  EXPECT_EQ(QFileInfo(data + FontData::kAscii12x24).size(), 96 * 48);
  EXPECT_FALSE(FontData::ListedFiles(data, FontData::kList12x24, FontData::kFolder12x24).Files.isEmpty());
  EXPECT_FALSE(FontData::ListedFiles(data, FontData::kList9x17, FontData::kFolder9x17).Files.isEmpty());
  EXPECT_LT(built.Image.size(), 4 * 1024 * 1024);

  TempProgramFolder folder;
  ASSERT_TRUE(folder.CopyIn(data + "Fonts", "Fonts"));
  ScopedScriptedPrompter prompts;
  QWidget parent;
  std::unique_ptr<TFontEditorKeys> editor = MakeFontEditor(&parent);
  EXPECT_TRUE(prompts->Requests().empty()) << prompts->MessageTexts().join(", ").toStdString();
  auto* list = FontEditorForm(editor.get())->findChild<QListWidget*>(QStringLiteral("lstFont"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("Fonts/12X24/WPC1252.bin"));
}

}  // namespace
