#pragma once
// The main window at 1024 x 768 in one of the shipped languages, and the check that a page shows
// every caption whole with no two text controls overlapping. With TESSARO_SCREENSHOTS set to a
// folder, Save() puts a picture of the window there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "app/Defs.h"
#include "app/Main.h"
#include "link/PubComm.h"
#include "platform/CodePage.h"
#include "tests/support/app/WindowFixture.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiPanel.h"
#include "widgets/UiStatus.h"

namespace layout {

// The shipped language files, found from the source tree so that the tests run from any folder.
inline QString DataFolder() {
  return QDir(QStringLiteral(TESSARO_TEST_FIXTURES "/../../../data")).absolutePath();
}

struct Language {
  int codePage;
  const char* name;
};
inline constexpr Language kLanguages[] = {{936, "chinese"}, {950, "traditional"}, {1252, "english"}};
inline void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }
inline std::string LanguageName(const ::testing::TestParamInfo<Language>& info) {
  return info.param.name;
}

// Widgets shown on screen, below `root`, that show a text of their own.
inline QList<QWidget*> TextWidgets(QWidget* root) {
  QList<QWidget*> widgets;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root->window()) || w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
        qobject_cast<TUiCustomGroupBox*>(w) || qobject_cast<TUiStatusPane*>(w))
      widgets << w;
  }
  return widgets;
}

// What a text widget needs to show its whole text on one line (labels that wrap excepted).
inline int NeededWidth(QWidget* w) {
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
  if (auto* group = qobject_cast<TUiCustomGroupBox*>(w)) {
    if (group->Caption().isEmpty()) return 0;
    // The caption 8 pixels in, and as much room after it.
    return group->BoxLayout().caption.Width() + 2 * 8;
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
inline QRect VisibleRect(QWidget* w, QWidget* page) {
  QRect rect(w->mapTo(page, QPoint(0, 0)), w->size());
  for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
    rect &= QRect(p->mapTo(page, QPoint(0, 0)), p->size());
  return rect & page->rect();
}

class WindowInLanguage : public WindowFixture, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    for (const char* file : {"Chinese.LNG", "BigGb.LNG", "English.LNG"})
      ASSERT_TRUE(QFile::copy(QDir(DataFolder()).filePath(QString::fromLatin1(file)),
                              folder.FilePath(QString::fromLatin1(file))));
    platform::SetAnsiCodePage(GetParam().codePage);
    Open();
    QApplication::processEvents();
  }
  void TearDown() override {
    WindowFixture::TearDown();
    // The messages loaded from a language file stay Simplified Chinese for the tests after.
    Defs::RestoreBuiltInTexts();
  }

  // Opens a page as a click on its item of the navigation bar does.
  void ShowPage(int navIndex) {
    TUiGroupItem* item = Get<TUiGroup>("rgNav")->Items().GetItem(navIndex);
    ASSERT_NE(item, nullptr);
    item->Click();
    item->SetSelected(true);
    QApplication::processEvents();
  }

  void Save(const QString& name, const char* prefix = "main") {
    const QByteArray folderName = qgetenv("TESSARO_SCREENSHOTS");
    if (folderName.isEmpty()) return;
    QApplication::processEvents();
    form->grab().save(QDir(QString::fromLocal8Bit(folderName))
                          .filePath(QStringLiteral("%1-%2-%3.png")
                                        .arg(QLatin1String(prefix), QLatin1String(GetParam().name),
                                             name)));
  }

  // Every caption on the page is whole (a wrapping label gets the height of all its lines), and
  // no two controls that show a text overlap.
  void CheckPage(QWidget* page, const QString& where) {
    QApplication::processEvents();
    const QList<QWidget*> widgets = TextWidgets(page);
    for (QWidget* w : widgets) {
      const std::string name = (where + " " + w->objectName()).toStdString();
      const int needed = NeededWidth(w);
      EXPECT_GE(w->width(), needed) << name;
      if (auto* label = qobject_cast<QLabel*>(w);
          label && label->wordWrap() && !label->text().isEmpty()) {
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " lines cut";
      }
      // Not cut off by the frames around it.
      const QRect visible = VisibleRect(w, page);
      EXPECT_GE(visible.width(), std::min(w->width(), needed)) << name << " clipped";
      EXPECT_GE(visible.height(), std::min(w->height(), w->minimumSizeHint().height()))
          << name << " clipped";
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

};

}  // namespace layout
