// The main window as its user sees it at 1024 x 768 in each shipped language: on the pages of the
// window shell no caption is cut and no two controls overlap. With TESSARO_SCREENSHOTS set to a
// folder, every page is saved there as a picture per language.
#include <QApplication>

#include "tests/app/LayoutFixture.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiTabs.h"

namespace {

class MainLayoutTest : public layout::WindowInLanguage {};

TEST_P(MainLayoutTest, ShellPagesShowWholeCaptions) {
  // The channel page with the panels of each channel, the status bar and the navigation bar.
  for (int channel = 0; channel < 4; ++channel)
    for (int usb = 0; usb < (channel == 2 ? 2 : 1); ++usb) {
      Get<TUiRadioGroup>("rgbCommSetUSB")->SetItemIndex(usb);
      Get<TUiRadioGroup>("CommRG")->SetItemIndex(channel);
      ShowPage(0);
      const QString where = QStringLiteral("channel-%1%2")
                                .arg(channel)
                                .arg(channel == 2 ? QString::number(usb) : QString());
      CheckPage(Get<QWidget>("tsCommSet"), where);
      CheckPage(Get<QWidget>("UiStatusBar1"), where + "-status");
      Save(where);
    }
  CheckPage(Get<QWidget>("pnlNav"), QStringLiteral("navigation"));
  // With the factory item and its separator, as Ctrl+Alt+F8 shows them.
  TUiGroupItems& nav = Get<TUiGroup>("rgNav")->Items();
  for (int index : {8, 9}) nav.GetItem(index)->SetVisible(true);
  CheckPage(Get<QWidget>("pnlNav"), QStringLiteral("navigation with the factory item"));
  Save(QStringLiteral("navigation-factory"));
  for (int index : {8, 9}) nav.GetItem(index)->SetVisible(false);

  // Every page fits the window at 1024 x 768: none makes it grow.
  for (int index : {1, 2, 3, 4, 5, 9, 0}) {
    ShowPage(index);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(1024, 768)) << "page " << index;
  }

  // The hidden service fields, shown as the service keys show them.
  for (const char* name : {"GroupBox1", "btnGenLangFile", "btnDownloadLogoHor", "RV3IDLBL",
                           "RV3IDEd", "LabelProbeLBL", "LabelProbeEd", "lbl11", "SpinEdit3", "btn7",
                           "btn6", "btn8"})
    Get<QWidget>(name)->show();

  const std::pair<int, const char*> pages[] = {{2, "logo"}, {3, "other"}, {5, "printtest"}};
  for (const auto& [index, name] : pages) {
    ShowPage(index);
    CheckPage(Get<TUiPageControl>("pgcMain")->ActivePage(), QString::fromLatin1(name));
    Save(QString::fromLatin1(name));
  }
  // The logo sheet of the factory tests, whose navigation item stays hidden.
  Get<TUiPageControl>("pgcMain")->SetActivePage(Get<TUiTabSheet>("TabSheet3"));
  CheckPage(Get<TUiTabSheet>("TabSheet3"), QStringLiteral("tabsheet3"));
  Save(QStringLiteral("tabsheet3"));
  // The pages the window's operations fill are saved to be looked at.
  const std::pair<int, const char*> others[] = {
      {1, "param"}, {9, "factory"}, {4, "font"}};
  for (const auto& [index, name] : others) {
    ShowPage(index);
    Save(QString::fromLatin1(name));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainLayoutTest, ::testing::ValuesIn(layout::kLanguages),
                         layout::LanguageName);

}  // namespace
