// The logo page with a bitmap loaded, the logo download form and the logo slot dialog (both
// layouts) in each shipped language: no caption cut, no two controls overlapping. With
// TESSARO_SCREENSHOTS set to a folder, each is saved there as a picture per language.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "fonttool/DnLogo.h"
#include "fonttool/SetLogo.h"
#include "tests/app/LayoutFixture.h"
#include "widgets/UiGroupBar.h"

namespace {

class LogoLayoutTest : public layout::WindowInLanguage {
 protected:
  void SaveDialog(QWidget& dialog, const char* name) {
    const QByteArray folderName = qgetenv("TESSARO_SCREENSHOTS");
    if (folderName.isEmpty()) return;
    QApplication::processEvents();
    dialog.grab().save(QDir(QString::fromLocal8Bit(folderName))
                           .filePath(QStringLiteral("logo-%1-%2.png").arg(QLatin1String(GetParam().name), name)));
  }
  QString Bitmap() {
    QImage picture(200, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 200; ++x)
        if ((x + y) % 32 < 12 || (x > 80 && x < 120 && y > 20 && y < 60)) picture.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = folder.FilePath("logo.bmp");
    EXPECT_TRUE(picture.save(path, "BMP"));
    return path;
  }
};

TEST_P(LogoLayoutTest, ThePageAndBothDialogsShowWholeCaptions) {
  TUiGroupItem* item = Get<TUiGroup>("rgNav")->Items().GetItem(2);
  ASSERT_NE(item, nullptr);
  item->Click();
  item->SetSelected(true);
  prompts->AnswerOpenFile(Bitmap());
  Get<QPushButton>("btnOpenImg")->click();
  Get<QWidget>("btnDownloadLogoHor")->show();
  CheckPage(Get<QWidget>("tsLogoSet"), QStringLiteral("logo page"));
  Save(QStringLiteral("logo-page"));

  TfrmDnLogo download(*form, form.get());
  Defs::LoadFormLanguage(&download);
  download.OpenLogo(folder.FilePath("logo.bmp"));
  download.show();
  CheckPage(&download, QStringLiteral("download form"));
  SaveDialog(download, "download-form");
  download.close();

  TSetLogoDlg slotDialog(form.get());
  Defs::LoadFormLanguage(&slotDialog);
  slotDialog.BorCheck(1)->setChecked(true);
  slotDialog.show();
  CheckPage(&slotDialog, QStringLiteral("slot dialog"));
  SaveDialog(slotDialog, "slot-dialog");
  // Expanded, the slots below the first three scroll.
  slotDialog.SetExpanded(true);
  SaveDialog(slotDialog, "slot-dialog-expanded");
  slotDialog.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, LogoLayoutTest, ::testing::ValuesIn(layout::kLanguages), layout::LanguageName);

}  // namespace
