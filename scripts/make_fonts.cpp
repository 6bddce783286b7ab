// Regenerates the shipped font data with the program's own font generator (the dialog of the
// font editor, run offscreen) from the free fonts of Debian's packages:
//   Fonts/prior32k/9X17(20-7f).bin   ASCII 0x20..0x7F, 9 x 17 dots   DejaVu Sans Mono (fonts-dejavu-core)
//   Fonts/prior32k/ASCII12X24.hex    ASCII 0x20..0x7F, 12 x 24 dots  DejaVu Sans Mono
//   Fonts/12X24/WPC1252.bin          Windows-1252 0x80..0xFF, 12 x 24 DejaVu Sans Mono
//   Fonts/9X17/WPC1252.bin           Windows-1252 0x80..0xFF, 9 x 17  DejaVu Sans Mono
//   Fonts/lst12x24.fnl, Fonts/lst9x17.fnl   the lists of those glyph files
//   zk16.hex                         the combined font image of the folder, which F6 sends
//
// Usage: make_fonts <data folder> [<preview folder>]   (scripts/make-fonts.sh builds and runs it)
// With a preview folder, each glyph set is also written there as a picture.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fonttool/FifoBuffer.h"
#include "fonttool/FontData.h"
#include "fonttool/FontGenerator.h"
#include "fonttool/FontImage.h"
#include "fonttool/UniCreate.h"
#include "platform/Prompts.h"

namespace {

void Fail(const QString& text) {
  std::fprintf(stderr, "make_fonts: %s\n", qPrintable(text));
  std::exit(1);
}

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    Fail(path + ": " + file.errorString());
}

// The generator's text file dialog answered with one file; anything else it might ask stops.
class FilePrompter : public platform::Prompter {
 public:
  QString file;
  platform::MsgResult Message(const QString& text, const QString&, platform::MsgIcon, platform::MsgButtons) override {
    Fail(text);
    return platform::MsgResult::Ok;
  }
  std::optional<QString> OpenFile(const platform::FileDialogRequest&) override { return file; }
  std::optional<QString> SaveFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> Input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
  void Beep() override {}
};

struct TGlyphSet {
  const char* path;  // under the data folder
  int w, h;          // glyph size
  int first, last;   // the single-byte codes, drawn in Windows-1252
  int fontWidth, fontHeight;  // the generator's font width and height
  // Drawn large and stretched down (even strokes of two dots at 12 x 24), or drawn at size with
  // the font's hinting (strokes of one dot at 9 x 17).
  bool throughPicture;
};

// Each glyph set as a picture: one row of 32 glyphs after another, magnified.
void Preview(const QString& path, const QByteArray& glyphs, int w, int h) {
  const int g = PackedSize(w, h), count = int(glyphs.size() / g), scale = 3;
  const int columns = 32, rows = (count + columns - 1) / columns;
  QImage page((w + 2) * columns, (h + 2) * rows, QImage::Format_RGB32);
  page.fill(QColor(0xC0, 0xC0, 0xC0));
  TFifoBuffer buffer(int(glyphs.size()));
  std::copy(glyphs.begin(), glyphs.end(), reinterpret_cast<char*>(buffer.Data()));
  for (int k = 0; k < count; ++k) buffer.UnpackToCanvas(page, w, (k / columns) * (h + 2), (k % columns) * (w + 2), h);
  page.scaled(page.size() * scale).save(path);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc < 2) Fail("usage: make_fonts <data folder> [<preview folder>]");
  const QString data = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
  const QString preview = argc > 2 ? QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') : QString();
  const QString family = QStringLiteral("DejaVu Sans Mono");
  if (!QFontDatabase::hasFamily(family)) Fail(family + " is not installed (Debian package fonts-dejavu-core)");

  QTemporaryDir scratch;
  if (!scratch.isValid()) Fail(QStringLiteral("no temporary folder"));
  auto* prompter = new FilePrompter;
  platform::InstallPrompter(std::unique_ptr<platform::Prompter>(prompter));

  TfrmCreate generator;
  generator.SetDialogFont(QFont(family));
  generator.SetListFolder(scratch.path() + QLatin1Char('/'));
  const TGlyphSet sets[] = {
      {"Fonts/prior32k/9X17(20-7f).bin", 9, 17, 0x20, 0x7F, 9, 17, false},
      {"Fonts/prior32k/ASCII12X24.hex", 12, 24, 0x20, 0x7F, 12, 24, true},
      {"Fonts/12X24/WPC1252.bin", 12, 24, 0x80, 0xFF, 12, 24, true},
      {"Fonts/9X17/WPC1252.bin", 9, 17, 0x80, 0xFF, 9, 17, false},
  };
  for (const TGlyphSet& set : sets) {
    // The codes as a text file for the range "部分英文": one glyph per byte, in file order.
    QByteArray codes;
    for (int c = set.first; c <= set.last; ++c) codes += char(c);
    prompter->file = scratch.filePath(QStringLiteral("codes.txt"));
    Write(prompter->file, codes);

    TFontSettings choices;
    choices.CreateWidth = set.fontWidth;
    choices.CreateHeight = set.fontHeight;
    choices.CreateBlack = 400;
    choices.UseImage = set.throughPicture;
    choices.ImageWidth = 72;
    choices.ImageHeight = 144;
    generator.LoadChoices(choices);
    generator.SetGlyphSize(set.w, set.h);
    generator.findChild<QComboBox*>(QStringLiteral("comboChar"))->setCurrentIndex(FontGenerator::rgPartEnglish);
    generator.comboCharChange();
    if (!generator.GenerateFont()) Fail(QStringLiteral("the generator stopped"));
    const QByteArray glyphs = generator.Result();
    if (glyphs.size() != codes.size() * PackedSize(set.w, set.h)) Fail(QStringLiteral("%1: wrong size").arg(set.path));
    Write(data + QString::fromLatin1(set.path), glyphs);
    if (!preview.isEmpty())
      Preview(preview + QFileInfo(QString::fromLatin1(set.path)).completeBaseName() +
                  QStringLiteral("-%1x%2.png").arg(set.w).arg(set.h),
              glyphs, set.w, set.h);
  }
  Write(data + FontData::kList12x24, "WPC1252.bin\n");
  Write(data + FontData::kList9x17, "WPC1252.bin\n");

  const FontImage::TBuildResult image = FontImage::Build(data);
  if (!image.Ok()) Fail(image.Error);
  Write(data + FontImage::kImageFile, image.Image);
  std::printf("wrote %s (%lld bytes) and its font files\n", qPrintable(data + FontImage::kImageFile),
              static_cast<long long>(image.Image.size()));
  return 0;
}
