// Frame and group controllers: attaching, the update lock, change kinds reaching only the
// properties a control has, the special setters, and the panels' own use of the settings.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QMap>
#include <QWidget>
#include <memory>

#include "widgets/UiCommon.h"
#include "widgets/UiGroupController.h"
#include "widgets/UiPanel.h"
#include "widgets/UiStatus.h"

// A control that publishes some of the frame settings and counts what it is given.
class ProbeControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor Color READ Color WRITE SetColor)
  Q_PROPERTY(int FrameStyle READ FrameStyle WRITE SetFrameStyle)
  Q_PROPERTY(bool FrameVisible READ FrameVisible WRITE SetFrameVisible)

 public:
  QColor Color() const { return FColor; }
  void SetColor(const QColor& c) { FColor = c; ++writes["Color"]; }
  int FrameStyle() const { return FStyle; }
  void SetFrameStyle(int s) { FStyle = s; ++writes["FrameStyle"]; }
  bool FrameVisible() const { return FVisible; }
  void SetFrameVisible(bool v) { FVisible = v; ++writes["FrameVisible"]; }
  QMap<QString, int> writes;

 private:
  QColor FColor;
  int FStyle = -1;
  bool FVisible = false;
};

// A group that publishes a few of the group settings.
class ProbeGroup : public QObject {
  Q_OBJECT
  Q_PROPERTY(int CaptionHeight READ CaptionHeight WRITE SetCaptionHeight)
  Q_PROPERTY(QColor ItemHotColor READ ItemHotColor WRITE SetItemHotColor)
  Q_PROPERTY(QFont CaptionFont READ CaptionFont WRITE SetCaptionFont)

 public:
  int CaptionHeight() const { return FHeight; }
  void SetCaptionHeight(int h) { FHeight = h; }
  QColor ItemHotColor() const { return FHot; }
  void SetItemHotColor(const QColor& c) { FHot = c; }
  QFont CaptionFont() const { return FFont; }
  void SetCaptionFont(const QFont& f) { FFont = f; }

 private:
  int FHeight = 0;
  QColor FHot;
  QFont FFont;
};

namespace {

TEST(FrameController, AttachingTwiceAppliesAndListsOnce) {
  TUiFrameController controller;
  EXPECT_FALSE(controller.HoldsList());
  ProbeControl control;
  controller.AttachControl(&control);
  controller.AttachControl(&control);
  EXPECT_EQ(controller.ControlCount(), 1);
  EXPECT_EQ(control.writes["FrameStyle"], 1);
  EXPECT_EQ(control.FrameStyle(), fsFlat);
  EXPECT_EQ(control.Color(), ToQColor(clWindow));
  controller.DetachControl(&control);
  EXPECT_FALSE(controller.HoldsList());
}

TEST(FrameController, SettersInsideAnUpdateReachTheControlsOnceAsAWhole) {
  TUiFrameController controller;
  ProbeControl control;
  controller.AttachControl(&control);
  control.writes.clear();
  controller.BeginUpdate();
  for (int i = 0; i < 10; ++i) controller.SetFrameStyle(i % 2 ? fsRaised : fsLowered);
  controller.SetFrameVisible(true);
  EXPECT_TRUE(control.writes.isEmpty());
  controller.EndUpdate();
  EXPECT_EQ(control.writes["FrameStyle"], 1);
  EXPECT_EQ(control.writes["FrameVisible"], 1);
  EXPECT_EQ(control.writes["Color"], 1);  // a full application
  EXPECT_EQ(control.FrameStyle(), fsRaised);
  // One change kind reaches only its property; a property the control lacks is left alone.
  control.writes.clear();
  controller.SetFocusColor(clRed);
  EXPECT_TRUE(control.writes.isEmpty());
  EXPECT_TRUE(control.dynamicPropertyNames().isEmpty());
  controller.SetFrameStyle(fsBump);
  EXPECT_EQ(control.writes.size(), 1);
}

TEST(FrameController, SpecialSetters) {
  TUiFrameController controller;
  // The focus colour goes along while it equals the colour.
  controller.SetParentColor(true);
  controller.SetColor(clRed);
  EXPECT_EQ(controller.FocusColor(), clRed);
  EXPECT_FALSE(controller.ParentColor());
  controller.SetFocusColor(clBlue);
  controller.SetColor(clGreen);
  EXPECT_EQ(controller.FocusColor(), clBlue);
  // Hot tracking shows the frame on every side.
  controller.SetFrameSides(sdLeft);
  controller.SetFrameHotTrack(true);
  EXPECT_TRUE(controller.FrameVisible());
  EXPECT_EQ(controller.FrameSides(), sdAll);
  // Assign copies every setting.
  TUiFrameController copy;
  ProbeControl control;
  copy.AttachControl(&control);
  control.writes.clear();
  copy.Assign(controller);
  EXPECT_EQ(copy.Color(), clGreen);
  EXPECT_EQ(copy.FocusColor(), clBlue);
  EXPECT_TRUE(copy.FrameHotTrack());
  EXPECT_EQ(control.writes["FrameStyle"], 1);
}

TEST(FrameController, PanelsAndPanesTakeTheLookWhileTheFrameIsVisible) {
  TUiFrameController controller;
  controller.SetFrameStyle(fsFlatBold);
  controller.SetFrameColor(clRed);
  controller.SetColor(clBlue);
  TUiCustomPanel panel;
  TUiStatusPane pane;
  panel.SetFrameController(&controller);
  pane.SetFrameController(&controller);
  EXPECT_EQ(panel.BorderOuter(), fsRaised);  // not visible yet
  controller.SetFrameVisible(true);
  EXPECT_EQ(panel.BorderOuter(), fsFlatBold);
  EXPECT_EQ(panel.FlatColor(), clRed);
  EXPECT_EQ(panel.FlatColorAdjustment(), 0);
  EXPECT_EQ(panel.Color(), clBlue);
  EXPECT_EQ(panel.BorderHighlight(), LightenBy(clBlue, 100));
  EXPECT_EQ(panel.BorderShadow(), DarkenBy(clBlue, 50));
  EXPECT_EQ(pane.FrameStyle(), fsFlatBold);
  EXPECT_EQ(pane.FlatColor(), clRed);
  EXPECT_EQ(pane.FillColor(), clBlue);
  EXPECT_EQ(controller.ControlCount(), 2);
}

TEST(FrameController, EachSideLetsGoWhenTheOtherIsDestroyed) {
  auto controller = std::make_unique<TUiFrameController>();
  auto panel = std::make_unique<TUiCustomPanel>();
  TUiCustomPanel other;
  panel->SetFrameController(controller.get());
  other.SetFrameController(controller.get());
  panel.reset();
  EXPECT_EQ(controller->ControlCount(), 1);
  controller.reset();
  EXPECT_EQ(other.FrameController(), nullptr);
  // A new controller takes the place of the old one.
  TUiFrameController first, second;
  other.SetFrameController(&first);
  other.SetFrameController(&second);
  EXPECT_EQ(first.ControlCount(), 0);
  EXPECT_EQ(second.ControlCount(), 1);
}

TEST(GroupController, SettingsReachTheGroupsPublishedProperties) {
  TUiGroupController controller;
  ProbeGroup group;
  controller.AttachGroup(&group);
  EXPECT_EQ(group.CaptionHeight(), 20);
  EXPECT_TRUE(group.CaptionFont().bold());
  controller.SetCaptionHeight(10);
  EXPECT_EQ(controller.CaptionHeight(), 16);
  EXPECT_EQ(group.CaptionHeight(), 16);
  controller.SetItemHotColor(clRed);
  EXPECT_EQ(group.ItemHotColor(), QColor(255, 0, 0));
  EXPECT_TRUE(group.dynamicPropertyNames().isEmpty());
}

TEST(GroupController, DerivedFontsFollowTheFontUntilChangedThemselves) {
  TUiGroupController controller;
  TUiFont font = controller.Font();
  font.Font.setFamily(QStringLiteral("Serif"));
  font.Font.setPointSize(15);
  controller.SetFont(font);
  EXPECT_EQ(controller.CaptionFont().Font.family(), QStringLiteral("Serif"));
  EXPECT_EQ(controller.CaptionFont().Font.pointSize(), 15);
  EXPECT_TRUE(controller.CaptionFont().Font.bold());
  EXPECT_EQ(controller.ItemStaticFont(), font);
  TUiFont caption = controller.CaptionFont();
  caption.Font.setPointSize(20);
  controller.SetCaptionFont(caption);
  font.Font.setPointSize(11);
  controller.SetFont(font);
  EXPECT_EQ(controller.CaptionFont().Font.pointSize(), 20);
  EXPECT_EQ(controller.ItemStaticFont().Font.pointSize(), 11);
}

}  // namespace

#include "ControllerTest.moc"
