// The factory page's command pages at 1024 x 768 in each shipped language: on every tab no
// caption is cut and no two controls overlap, with the hidden service fields shown. With
// TESSARO_SCREENSHOTS set, every tab is saved as a picture.
#include <QApplication>

#include "tests/app/LayoutFixture.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiTabs.h"

namespace {

class FactoryLayoutTest : public layout::WindowInLanguage {};

TEST_P(FactoryLayoutTest, EveryTabShowsWholeCaptions) {
  TUiGroupItem* item = Get<TUiGroup>("rgNav")->Items().GetItem(9);
  ASSERT_NE(item, nullptr);
  item->Click();
  Get<QWidget>("Button16")->show();
  auto* pages = Get<TUiPageControl>("UiPageControl1");
  for (int i = 0; i < pages->PageCount(); ++i) {
    pages->SetActivePage(pages->GetPage(i));
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(1024, 768)) << "tab " << i;
    CheckPage(Get<QWidget>("tsFactoryTest"), pages->GetPage(i)->objectName());
    Save(QStringLiteral("factory-") + pages->GetPage(i)->objectName());
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FactoryLayoutTest, ::testing::ValuesIn(layout::kLanguages),
                         layout::LanguageName);

}  // namespace
