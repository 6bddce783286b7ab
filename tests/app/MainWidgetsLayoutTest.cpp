// The main window's size panel and numeric fields at 1024 x 768 in each shipped language: the
// navigation panel's hot spot collapses it to its bar and restores it, giving its room to the
// pages and back; the numeric fields take their height from the font and show their values
// while inactive. With TESSARO_SCREENSHOTS set, each state is saved as a picture.
#include <QApplication>
#include <QTest>

#include "tests/app/LayoutFixture.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiSplit.h"
#include "widgets/UiTabs.h"
#include "widgets/edEditLib.h"

namespace {

class MainWidgetsLayoutTest : public layout::WindowInLanguage {};

TEST_P(MainWidgetsLayoutTest, TheNavigationPanelCollapsesAndRestores) {
  ShowPage(1);
  auto* nav = Get<TUiSizePanel>("pnlNav");
  auto* pages = Get<QWidget>("pgcMain");
  ASSERT_EQ(nav->width(), 190);
  EXPECT_EQ(nav->SizeBarWidth(), 7);
  EXPECT_TRUE(nav->HotSpotVisible());
  const int pagesWidth = pages->width();
  auto hotCentre = [nav] {
    const TRect hot = nav->HotSpotRect();
    return QPoint((hot.Left + hot.Right) / 2, (hot.Top + hot.Bottom) / 2);
  };
  QTest::mouseClick(nav, Qt::LeftButton, {}, hotCentre());
  QApplication::processEvents();
  EXPECT_TRUE(nav->HotSpotClosed());
  EXPECT_EQ(nav->width(), 8);
  EXPECT_EQ(pages->width(), pagesWidth + 182);
  EXPECT_EQ(form->size(), QSize(1024, 768));
  CheckPage(Get<TUiPageControl>("pgcMain")->ActivePage(), QStringLiteral("collapsed"));
  Save(QStringLiteral("nav-collapsed"));

  QTest::mouseClick(nav, Qt::LeftButton, {}, hotCentre());
  QApplication::processEvents();
  EXPECT_FALSE(nav->HotSpotClosed());
  EXPECT_EQ(nav->width(), 190);
  EXPECT_EQ(pages->width(), pagesWidth);
  EXPECT_EQ(form->size(), QSize(1024, 768));
  CheckPage(nav, QStringLiteral("restored"));
  Save(QStringLiteral("nav-restored"));
}

TEST_P(MainWidgetsLayoutTest, NumericFieldsShowTheirValuesActiveAndInactive) {
  ShowPage(9);
  auto* tabs = Get<TUiPageControl>("UiPageControl1");
  auto* field = Get<TedCurrencyEdit>("edPrnTestCharsPerLine");
  for (int i = 0; i < tabs->PageCount() && !field->isVisible(); ++i) {
    tabs->SetActivePage(tabs->GetPage(i));
    QApplication::processEvents();
  }
  ASSERT_TRUE(field->isVisible());
  const QList<TedCurrencyEdit*> fields = form->findChildren<TedCurrencyEdit*>();
  EXPECT_GE(fields.size(), 20);  // the port field and the factory pages' fields
  for (TedCurrencyEdit* f : fields) {
    EXPECT_EQ(f->height(), f->AutoHeight()) << f->objectName().toStdString();
    EXPECT_EQ(f->DisplayFormat(), "0") << f->objectName().toStdString();
    QString shown;
    f->InactiveText(shown);
    EXPECT_EQ(shown, f->text()) << f->objectName().toStdString();
  }
  field->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(field->Active());
  EXPECT_EQ(field->selectedText(), field->text());
  Save(QStringLiteral("numeric-active"));
  Get<QWidget>("edLoopSendCount")->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(field->Active());
  Save(QStringLiteral("numeric-inactive"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWidgetsLayoutTest, ::testing::ValuesIn(layout::kLanguages),
                         layout::LanguageName);

}  // namespace
