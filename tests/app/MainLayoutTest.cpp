// The main window as its user sees it at 1024 x 768 in each shipped language: on the pages of the
// window shell no caption is cut and no two controls overlap. With TESSARO_SCREENSHOTS set to a
// folder, every page is saved there as a picture per language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>

#include "app/Defs.h"
#include "app/Main.h"
#include "link/PubComm.h"
#include "platform/CodePage.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiStatus.h"
#include "widgets/UiTabs.h"

namespace {

QString DataFolder() {
  return QFileInfo(QStringLiteral(__FILE__))
      .absoluteDir()
      .absoluteFilePath(QStringLiteral("../../data"));
}

struct Language {
  int codePage;
  const char* name;
};
const Language kLanguages[] = {{936, "chinese"}, {950, "traditional"}, {1252, "english"}};
void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

// Widgets shown on screen, below `root`, that show a text of their own.
QList<QWidget*> TextWidgets(QWidget* root) {
  QList<QWidget*> widgets;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root->window()) || w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
        qobject_cast<TUiStatusPane*>(w))
      widgets << w;
  }
  return widgets;
}

// What a text widget needs to show its whole text on one line (labels that wrap excepted).
int NeededWidth(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->wordWrap() || label->text().isEmpty()) return 0;
    // The text alone (a label's size hint grows with its minimum size).
    const int margins = label->contentsMargins().left() + label->contentsMargins().right() +
                        2 * label->margin() + 2 * label->frameWidth();
    return label->fontMetrics().horizontalAdvance(label->text()) + margins;
  }
  if (auto* group = qobject_cast<QGroupBox*>(w)) {
    if (group->title().isEmpty()) return 0;
    // The title with the frame's indent on both sides.
    return group->fontMetrics().horizontalAdvance(group->title()) + 2 * 8;
  }
  if (auto* pane = qobject_cast<TUiStatusPane*>(w)) {
    if (pane->Caption().isEmpty()) return 0;
    return TUiStatusPane::AutoWidth(false, pane->fontMetrics().horizontalAdvance(pane->Caption()),
                                    pane->BorderWidth(), pane->CaptionOffset(), 0);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (button->text().isEmpty()) return 0;
    return button->minimumSizeHint().width();
  }
  return 0;
}

// The part of a widget that its ancestors up to the page leave visible, in page coordinates.
QRect VisibleRect(QWidget* w, QWidget* page) {
  QRect rect(w->mapTo(page, QPoint(0, 0)), w->size());
  for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
    rect &= QRect(p->mapTo(page, QPoint(0, 0)), p->size());
  return rect & page->rect();
}

class MainLayoutTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    for (const char* file : {"Chinese.LNG", "BigGb.LNG", "English.LNG"})
      ASSERT_TRUE(QFile::copy(QDir(DataFolder()).filePath(QString::fromLatin1(file)),
                              folder.FilePath(QString::fromLatin1(file))));
    qputenv("TESSARO_TTY_SYSFS", folder.FilePath("sys/class/tty").toUtf8());
    QDir().mkpath(folder.FilePath("sys/class/tty"));
    platform::SetAnsiCodePage(GetParam().codePage);
    form = std::make_unique<TMainForm>();
    form->resize(1024, 768);
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    form.reset();
    FreePubComm();
    platform::SetAnsiCodePage(0);
    // The messages loaded from a language file stay Simplified Chinese for the tests after.
    Defs::RestoreBuiltInTexts();
  }

  template <typename T>
  T* Get(const char* name) const {
    T* control = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  void Save(const QString& name) {
    const QByteArray folderName = qgetenv("TESSARO_SCREENSHOTS");
    if (folderName.isEmpty()) return;
    QApplication::processEvents();
    form->grab().save(QDir(QString::fromLocal8Bit(folderName))
                          .filePath(QStringLiteral("main-%1-%2.png")
                                        .arg(QLatin1String(GetParam().name), name)));
  }

  // Every caption on the page is whole, and no two controls that show a text overlap.
  void CheckPage(QWidget* page, const QString& where) {
    QApplication::processEvents();
    const QList<QWidget*> widgets = TextWidgets(page);
    for (QWidget* w : widgets) {
      const QString name = where + " " + w->objectName();
      const int needed = NeededWidth(w);
      EXPECT_GE(w->width(), needed) << name.toStdString();
      // Not cut off by the frames around it.
      const QRect visible = VisibleRect(w, page);
      EXPECT_GE(visible.width(), std::min(w->width(), needed)) << name.toStdString() << " clipped";
      EXPECT_GE(visible.height(), std::min(w->height(), w->minimumSizeHint().height()))
          << name.toStdString() << " clipped";
    }
    for (int i = 0; i < widgets.size(); ++i)
      for (int j = i + 1; j < widgets.size(); ++j) {
        QWidget* a = widgets[i];
        QWidget* b = widgets[j];
        if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
        const QRect ra(a->mapTo(page, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(page, QPoint(0, 0)), b->size());
        EXPECT_FALSE(ra.intersects(rb))
            << (where + " " + a->objectName() + " overlaps " + b->objectName()).toStdString();
      }
  }

  void ShowPage(int navIndex) {
    TUiGroupItem* item = Get<TUiGroup>("rgNav")->Items().GetItem(navIndex);
    ASSERT_NE(item, nullptr);
    item->Click();
    item->SetSelected(true);
  }

  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  std::unique_ptr<TMainForm> form;
};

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

  const std::pair<int, const char*> pages[] = {{2, "logo"}, {3, "other"}};
  for (const auto& [index, name] : pages) {
    ShowPage(index);
    CheckPage(Get<TUiPageControl>("pgcMain")->ActivePage(), QString::fromLatin1(name));
    Save(QString::fromLatin1(name));
  }
  // The pages the window's operations fill are saved to be looked at.
  const std::pair<int, const char*> others[] = {
      {1, "param"}, {5, "printtest"}, {9, "factory"}, {4, "font"}};
  for (const auto& [index, name] : others) {
    ShowPage(index);
    Save(QString::fromLatin1(name));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainLayoutTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
