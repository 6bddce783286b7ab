// Panels, group boxes and the status bar as widgets: what they paint (probed in a grabbed image),
// the children's enabled states, simple status, the size grip and the alignment property.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <stdexcept>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiPanel.h"
#include "widgets/UiStatus.h"

namespace {

using widgettest::At;
using widgettest::Rgb;
using widgettest::ScopedSysColors;
using widgettest::Shot;

bool Contains(const QImage& image, const QRect& area, TColor color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (At(image, x, y) == color) return true;
  return false;
}

TEST(Panel, FramesFillAndGridDots) {
  ScopedSysColors colors;
  TUiCustomPanel panel;
  panel.resize(40, 30);
  panel.SetBorderOuter(fsFlat);
  panel.SetFlatColor(clRed);
  panel.SetFlatColorAdjustment(0);
  panel.SetShowGrid(true);
  panel.SetGridColor(clBlue);
  EXPECT_EQ(panel.ClientRect(), (TRect{1, 1, 39, 29}));
  QImage image = Shot(panel);
  EXPECT_EQ(At(image, 0, 5), clRed);
  EXPECT_EQ(At(image, 39, 29), clRed);
  // Dots at each inner cell corner: left + i * 8 - 1.
  EXPECT_EQ(At(image, 8, 8), clBlue);
  EXPECT_EQ(At(image, 16, 24), clBlue);
  EXPECT_EQ(At(image, 9, 8), Rgb(clBtnFace));
  EXPECT_EQ(At(image, 8, 12), Rgb(clBtnFace));
  panel.SetGridStyle(1);  // every second pixel of each grid line
  image = Shot(panel);
  EXPECT_EQ(At(image, 8, 1), clBlue);
  EXPECT_EQ(At(image, 8, 2), Rgb(clBtnFace));
  EXPECT_EQ(At(image, 3, 16), clBlue);
  panel.SetGridStyle(2);  // solid lines
  image = Shot(panel);
  EXPECT_EQ(At(image, 8, 2), clBlue);
  EXPECT_EQ(At(image, 4, 16), clBlue);
  // A transparent panel does not fill.
  QWidget parent;
  widgettest::FillBackground(parent, QColor(0, 255, 0));
  parent.resize(40, 30);
  auto* glass = new TUiCustomPanel(&parent);
  glass->setGeometry(0, 0, 40, 30);
  glass->SetBorderOuter(fsNone);
  glass->SetTransparent(true);
  image = Shot(parent);
  EXPECT_EQ(At(image, 20, 15), clLime);
}

TEST(Panel, ChildrenKeepTheirOwnEnabledStateThroughADisabledPanel) {
  TUiCustomPanel panel;
  auto* first = new QWidget(&panel);
  auto* second = new QWidget(&panel);
  auto* third = new QWidget(&panel);
  second->setEnabled(false);
  panel.setEnabled(false);
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(third->isEnabled());
  auto* late = new QWidget(&panel);  // added while disabled: not recorded
  panel.setEnabled(true);
  EXPECT_TRUE(first->isEnabled());
  EXPECT_FALSE(second->isEnabled());
  EXPECT_TRUE(third->isEnabled());
  EXPECT_TRUE(late->isEnabled());
}

TEST(Panel, QtFrameSettingsFromAFormTakeNoRoom) {
  QWidget window;
  auto* panel = new TUiCustomPanel(&window);  // raised: 2 pixels
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setLineWidth(3);
  panel->resize(50, 40);
  window.show();  // polishing lets Qt's frame set the margins once more
  QApplication::processEvents();
  EXPECT_EQ(panel->contentsRect(), QRect(2, 2, 46, 36));
  panel->setStyleSheet(QStringLiteral("QFrame { }"));
  QApplication::processEvents();
  EXPECT_EQ(panel->contentsRect(), QRect(2, 2, 46, 36));
}

TEST(Panel, AlignIsReadFromItsNameAsTheFormsGiveIt) {
  TUiCustomPanel panel;
  EXPECT_TRUE(panel.setProperty("Align", QStringLiteral("alTop")));
  EXPECT_EQ(panel.Align(), alTop);
  EXPECT_EQ(TUiStatusBar().Align(), alBottom);
}

TEST(Panel, AnExceptionInOnPaintGoesToTheApplicationHandler) {
  QString seen;
  const TExceptionHandler previous = SetApplicationExceptionHandler(
      [&seen](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          seen = QString::fromLatin1(e.what());
        }
      });
  TUiCustomPanel panel;
  panel.resize(20, 20);
  panel.OnPaint = [](QObject*) { throw std::runtime_error("paint failed"); };
  Shot(panel);
  SetApplicationExceptionHandler(previous);
  EXPECT_EQ(seen, QStringLiteral("paint failed"));
}

class GroupBox : public ::testing::Test {
 protected:
  ScopedSysColors colors;
  TUiGroupBox box;
  TColor flat = AdjustLightness(clBtnShadow, 30);

  void SetUp() override { box.resize(120, 60); }
};

TEST_F(GroupBox, EmptyCaptionDrawsTheFrameWithoutAGap) {
  const int y = box.BoxLayout().lineY;
  const QImage image = Shot(box);
  for (int x : {2, 10, 30, 117}) EXPECT_EQ(At(image, x, y), Rgb(flat)) << x;
  EXPECT_EQ(At(image, 0, y), Rgb(clBtnFace));  // cut corner
  EXPECT_EQ(At(image, 1, y + 1), Rgb(flat));
  EXPECT_EQ(At(image, 0, y + 10), Rgb(flat));
  EXPECT_EQ(At(image, 60, 59), Rgb(flat));
}

TEST_F(GroupBox, CaptionInterruptsTheFrameAndChildrenGoBelowIt) {
  box.SetCaption(QStringLiteral("Port"));
  const TUiGroupBoxLayout& layout = box.BoxLayout();
  ASSERT_FALSE(layout.caption.IsEmpty());
  EXPECT_EQ(layout.caption.Left, 8);
  const QImage image = Shot(box);
  EXPECT_EQ(At(image, 4, layout.lineY), Rgb(flat));
  EXPECT_FALSE(Contains(image, QRect(8, layout.lineY, layout.caption.Width(), 1), Rgb(flat)));
  EXPECT_EQ(At(image, layout.caption.Right + 1, layout.lineY), Rgb(flat));
  // Children start below the caption line (gsFlat, no border: top + h, then 1 in).
  EXPECT_EQ(box.ClientRect().Top, TUiFontTextMetrics(box.font()).TextHeight() + 1);
  EXPECT_EQ(box.ClientRect().Left, 1);
}

TEST_F(GroupBox, DisabledCaptionIsEngraved) {
  QFont font = box.font();
  font.setStyleStrategy(QFont::NoAntialias);  // whole pixels in the text colours
  box.setFont(font);
  box.SetCaption(QStringLiteral("MMMM"));
  box.setEnabled(false);
  const QImage image = Shot(box);
  const QRect caption = box.BoxLayout().caption.ToQRect().adjusted(0, 0, 1, 1);
  EXPECT_TRUE(Contains(image, caption, Rgb(clBtnShadow)));
  EXPECT_TRUE(Contains(image, caption, Rgb(clBtnHighlight)));
  EXPECT_FALSE(Contains(image, caption, ColorFromQColor(box.palette().color(QPalette::WindowText))));
}

TEST_F(GroupBox, StylesAndThemeAwareness) {
  box.SetGroupStyle(gsStandard);  // no border style: a groove
  EXPECT_TRUE(box.ThemeAware());
  QImage image = Shot(box);
  const int y = box.BoxLayout().lineY;
  EXPECT_EQ(At(image, 0, y + 10), Rgb(clBtnShadow));
  EXPECT_EQ(At(image, 1, y + 10), Rgb(clBtnHighlight));
  box.SetGroupStyle(gsTopLine);
  EXPECT_FALSE(box.ThemeAware());
  image = Shot(box);
  EXPECT_EQ(At(image, 60, y), Rgb(clBtnShadow));
  EXPECT_EQ(At(image, 0, y + 10), Rgb(clBtnFace));  // no side lines
  // Only a custom box takes a frame controller's look.
  TUiFrameController controller;
  controller.SetFrameVisible(true);
  controller.SetFrameStyle(fsFlatBold);
  box.SetFrameController(&controller);
  EXPECT_EQ(box.BorderOuter(), fsNone);
  box.SetGroupStyle(gsCustom);
  controller.Loaded();
  EXPECT_EQ(box.BorderOuter(), fsFlatBold);
}

TEST_F(GroupBox, AcceleratorSelectsTheFirstFocusableChild) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* other = new QLineEdit(&window);
  auto* group = new TUiGroupBox(&window);
  auto* inner = new QHBoxLayout(group);
  auto* label = new QWidget(group);  // not focusable
  auto* edit = new QLineEdit(group);
  inner->addWidget(label);
  inner->addWidget(edit);
  layout->addWidget(other);
  layout->addWidget(group);
  group->setTitle(QStringLiteral("&Port"));
  EXPECT_EQ(group->Caption(), QStringLiteral("&Port"));
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus();
  QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(edit->hasFocus());
}

class StatusBar : public ::testing::Test {
 protected:
  ScopedSysColors colors;
  QWidget window;
  TUiStatusBar* bar = new TUiStatusBar(&window);
  TUiStatusPane* first = new TUiStatusPane(bar);
  TUiStatusPane* last = new TUiStatusPane(bar);

  void SetUp() override {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(bar);
    auto* panes = new QHBoxLayout(bar);
    panes->setContentsMargins(2, 2, 2, 2);
    panes->addWidget(first);
    panes->addWidget(last, 1);
    window.resize(300, 100);
    window.show();
    QApplication::processEvents();
  }
};

TEST_F(StatusBar, AutoStyleUntilABorderIsSetByHand) {
  EXPECT_TRUE(bar->AutoStyle());
  EXPECT_EQ(bar->BorderOuter(), fsNone);
  EXPECT_GE(bar->height(), 19);
  // Without themes the client area reaches one pixel past the left, right and bottom edges.
  EXPECT_EQ(bar->ClientRect(), (TRect{-1, 1, bar->width() + 1, bar->height() + 1}));
  bar->SetBorderOuter(fsLowered);
  EXPECT_FALSE(bar->AutoStyle());
  bar->Loaded();
  EXPECT_EQ(bar->BorderOuter(), fsLowered);
  bar->SetAutoStyle(true);
  EXPECT_EQ(bar->BorderOuter(), fsNone);
}

TEST_F(StatusBar, SimpleStatusHidesThePanesAndShowsThemAgain) {
  bar->SetSimpleCaption(QStringLiteral("Busy"));
  bar->SetSimpleStatus(true);
  EXPECT_TRUE(first->isHidden());
  EXPECT_TRUE(last->isHidden());
  const QImage image = Shot(*bar);
  const TRect frame = bar->BarLayout().simpleFrame;
  EXPECT_EQ(At(image, frame.Left + 5, frame.Top), Rgb(AdjustLightness(clBtnShadow, 30)));
  bar->SetSimpleStatus(false);
  EXPECT_FALSE(first->isHidden());
  EXPECT_FALSE(last->isHidden());
}

TEST_F(StatusBar, SizeGripOnlyOnASizeableWindowThatIsNotMaximised) {
  EXPECT_TRUE(bar->GripValid());
  const QImage image = Shot(*bar);
  const TUiStatusBarLayout& layout = bar->BarLayout();
  for (size_t i = 0; i < layout.gripLight.size(); ++i) {
    EXPECT_EQ(At(image, layout.gripLight[i].right(), layout.gripLight[i].bottom()), Rgb(clBtnHighlight));
    EXPECT_EQ(At(image, layout.gripShadow[i].left(), layout.gripShadow[i].top()), Rgb(clBtnShadow));
  }
  // The last pane reaches the bar's right edge: its last 12 pixels answer for the grip.
  EXPECT_TRUE(last->OverSizeGrip(QPoint(last->width() - 5, 5)));
  EXPECT_FALSE(last->OverSizeGrip(QPoint(last->width() - 13, 5)));
  EXPECT_FALSE(first->OverSizeGrip(QPoint(first->width() - 5, 5)));
  bar->SetShowSizeGrip(false);
  EXPECT_FALSE(bar->GripValid());
  EXPECT_FALSE(last->OverSizeGrip(QPoint(last->width() - 5, 5)));
  bar->SetShowSizeGrip(true);
  window.setFixedSize(300, 100);
  EXPECT_FALSE(bar->GripValid());
  window.setMinimumSize(0, 0);
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  EXPECT_TRUE(bar->GripValid());
  window.setWindowState(Qt::WindowMaximized);
  EXPECT_FALSE(bar->GripValid());
}

TEST_F(StatusBar, AutoScalePanesScalesChildrenAfterTheFirstResize) {
  TUiStatusBar scaled;
  auto* a = new QWidget(&scaled);
  auto* b = new QWidget(&scaled);
  scaled.SetAutoScalePanes(true);
  scaled.resize(916, 19);
  scaled.show();  // the first resize only records the width
  a->resize(241, 17);
  b->resize(355, 17);
  scaled.resize(1016, 19);
  EXPECT_EQ(a->width(), 267);
  EXPECT_EQ(b->width(), 394);
}

TEST(Themes, OnlyThemeAwareControlsDrawThroughTheStyleWhenSwitchedOn) {
  ScopedSysColors colors;
  EXPECT_FALSE(ThemesOn());  // off unless the program switches it on
  TUiGroupBox box;
  box.resize(120, 60);
  box.SetCaption(QStringLiteral("Port"));
  TUiGroupBox custom;
  custom.resize(120, 60);
  custom.SetGroupStyle(gsCustom);  // not theme-aware any more
  const QImage plain = Shot(box);
  const QImage plainCustom = Shot(custom);
  SetThemesOn(true);
  const QImage themed = Shot(box);
  const QImage themedCustom = Shot(custom);
  SetThemesOn(false);
  EXPECT_NE(plain, themed);
  EXPECT_EQ(plainCustom, themedCustom);
}

TEST(AlignLayout, PlacesChildrenInThePanelsClientRectangle) {
  // A status bar's client area reaches one pixel past its left, right and bottom edges.
  TUiStatusBar bar;
  auto* layout = new TUiAlignLayout(&bar);
  auto* left = new TUiStatusPane;
  auto* rest = new TUiStatusPane;
  left->resize(100, 10);
  layout->AddWidget(left, alLeft);
  layout->AddWidget(rest, alClient);
  bar.resize(300, 19);
  bar.show();
  QApplication::processEvents();
  EXPECT_EQ(left->geometry(), QRect(-1, 1, 100, 19));
  EXPECT_EQ(rest->geometry(), QRect(99, 1, 202, 19));
  // A panel's frames: the children go inside them; a section moved to the top comes first.
  TUiCustomPanel panel;  // raised: 2 pixels
  auto* column = new TUiAlignLayout(&panel);
  auto* a = new TUiCustomPanel;
  auto* b = new TUiCustomPanel;
  a->SetAlign(alTop);
  b->SetAlign(alTop);
  a->resize(10, 20);
  b->resize(10, 30);
  column->AddWidget(a);
  column->AddWidget(b);
  panel.resize(100, 100);
  panel.show();
  QApplication::processEvents();
  EXPECT_EQ(a->geometry(), QRect(2, 2, 96, 20));
  EXPECT_EQ(b->geometry(), QRect(2, 22, 96, 30));
  column->MoveFirst(b);
  column->activate();
  QApplication::processEvents();
  EXPECT_EQ(b->geometry(), QRect(2, 2, 96, 30));
  EXPECT_EQ(a->geometry(), QRect(2, 32, 96, 20));
}

}  // namespace
