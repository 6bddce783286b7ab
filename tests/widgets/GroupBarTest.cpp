// Navigation bar: the separator rules, the group layouts, the stacking and scrolling of the bar
// (tables worked out with fixed metrics: 7 pixels a character, 13-pixel lines), and the widgets'
// mouse, wheel and scroll bar behaviour offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/UiGroupBar.h"
#include "widgets/UiSpinEdit.h"

namespace {

using widgettest::FixedMetrics;

// Metrics of another height, for the static item font.
struct TallMetrics : FixedMetrics {
  int TextHeight() const override { return 20; }
  int WrappedTextHeight(const QString& text, int width) const override {
    return 20 * (FixedMetrics::WrappedTextHeight(text, width) / 13);
  }
};

std::vector<TUiGroupItemState> Items(const std::vector<std::pair<const char*, bool>>& list) {
  std::vector<TUiGroupItemState> items;
  for (const auto& [caption, visible] : list) items.push_back({QString::fromUtf8(caption), visible});
  return items;
}

// The navigation group: tags 110 .. 190, the separator 170 and the last two items hidden.
std::vector<TUiGroupItemState> NavItems(bool factory) {
  return Items({{"通讯设置", true}, {"参数设置", true}, {"Logo设置", true}, {"其它设置", true},
                {"字库编辑", true}, {"打印测试", true}, {"-", true}, {"退出(F9)", true},
                {"-", factory}, {"工厂测试", factory}, {"Item10", false}});
}

// ---- Separators ----

TEST(GroupLayout, SeparatorsAreDrawnOnlyBetweenItems) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> items;
    int index;
    int top;
    bool redundant;
  };
  const Case cases[] = {
      {"between items", {{"a", true}, {"-", true}, {"b", true}}, 1, 0, false},
      {"at the top", {{"-", true}, {"a", true}}, 0, 0, true},
      {"at the top index", {{"a", true}, {"-", true}, {"b", true}}, 1, 1, true},
      {"last item", {{"a", true}, {"-", true}}, 1, 0, true},
      {"after a separator", {{"a", true}, {"-", true}, {"-", true}, {"b", true}}, 2, 0, true},
      {"after a separator and hidden items",
       {{"a", true}, {"-", true}, {"x", false}, {"-", true}, {"b", true}}, 3, 0, true},
      {"only hidden items before it", {{"x", false}, {"-", true}, {"b", true}}, 1, 0, true},
      {"only hidden items after it", {{"a", true}, {"-", true}, {"x", false}}, 1, 0, true},
      {"only separators after it", {{"a", true}, {"-", true}, {"x", false}, {"-", true}}, 1, 0, true},
      {"hidden items between it and an item", {{"a", true}, {"x", false}, {"-", true}, {"x", false}, {"b", true}},
       2, 0, false},
      {"a hidden separator", {{"a", true}, {"-", false}, {"b", true}}, 1, 0, false},
      {"not a separator", {{"a", true}, {"b", true}}, 1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsRedundantSeparator(Items(c.items), c.index, c.top), c.redundant) << c.name;

  // In the navigation group the separator 150 is drawn; the hidden 170 only once shown, with the
  // factory item after it.
  EXPECT_FALSE(IsRedundantSeparator(NavItems(false), 6, 0));
  EXPECT_FALSE(IsRedundantSeparator(NavItems(true), 8, 0));
  std::vector<TUiGroupItemState> onlySeparator = NavItems(false);
  onlySeparator[8].visible = true;  // 170 shown, the factory item not: nothing after it
  EXPECT_TRUE(IsRedundantSeparator(onlySeparator, 8, 0));
}

// ---- Item layouts ----

TUiGroupLayoutInput NavInput(bool factory) {
  TUiGroupLayoutInput in;
  in.items = NavItems(factory);
  in.width = 174;  // a 190-pixel bar less two borders of 8
  return in;
}

TEST(GroupLayout, SmallItemsTakeRowsOfItemHeightAndGiveTheGroupsHeight) {
  const FixedMetrics m;
  // pad (20 - 13) / 2 = 3; each row max(2 * 3 + 13, 20) = 20 from CaptionHeight + 4 = 24.
  TUiGroupLayout layout = GroupItemsLayout(NavInput(false), m, m);
  EXPECT_EQ(layout.pad, 3);
  std::vector<std::pair<int, int>> rows;  // item, y
  for (const auto& row : layout.rows) rows.push_back({row.item, row.y});
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{
                      {0, 24}, {1, 44}, {2, 64}, {3, 84}, {4, 104}, {5, 124}, {6, 144}, {7, 164}}));
  // The last row's y + 2 * pad + h + 4: the navigation group's stored opened height.
  EXPECT_EQ(layout.height, 164 + 6 + 13 + 4);
  EXPECT_EQ(layout.height, 187);
  // Hit areas: the text's own width; a separator's is the width of "-".
  EXPECT_EQ(layout.rows[0].captionRect, (TRect{8, 27, 8 + 4 * 7, 40}));
  EXPECT_EQ(layout.rows[0].textRect, (TRect{8, 27, 174 - 8, 40}));
  EXPECT_EQ(layout.rows[6].captionRect, (TRect{8, 147, 15, 160}));
  EXPECT_TRUE(layout.rows[6].separator);

  // The factory items shown: two rows more.
  layout = GroupItemsLayout(NavInput(true), m, m);
  ASSERT_EQ(layout.rows.size(), 10u);
  EXPECT_EQ(layout.rows[8].item, 8);
  EXPECT_EQ(layout.rows[8].y, 184);
  EXPECT_EQ(layout.rows[9].y, 204);
  EXPECT_EQ(layout.height, 227);

  struct Case {
    const char* name;
    std::function<void(TUiGroupLayoutInput&)> change;
    std::vector<int> ys;
    int height;
  };
  const Case cases[] = {
      {"no items", [](TUiGroupLayoutInput& in) { in.items.clear(); }, {}, 20},
      {"all hidden",
       [](TUiGroupLayoutInput& in) {
         for (auto& i : in.items) i.visible = false;
       },
       {}, 24},
      // 30 characters in 174 - 8 - 8 = 158 pixels: 22 a line, 2 lines of 13: a row of 32.
      {"wrapped",
       [](TUiGroupLayoutInput& in) { in.items = Items({{"abcdefghijabcdefghijabcdefghij", true}, {"b", true}}); },
       {24, 56}, 56 + 6 + 13 + 4},
      // A caption height below the item rows moves them; a taller item height makes taller rows
      // but the last one ends at its text.
      {"item height 30",
       [](TUiGroupLayoutInput& in) {
         in.items = Items({{"a", true}, {"b", true}});
         in.itemHeight = 30;
       },
       {24, 54}, 54 + 2 * 8 + 13 + 4},
      {"scrolled by two",
       [](TUiGroupLayoutInput& in) {
         in.items = Items({{"a", true}, {"b", true}, {"c", true}});
         in.topIndex = 2;
       },
       {24}, 24 + 6 + 13 + 4},
  };
  for (const Case& c : cases) {
    TUiGroupLayoutInput in = NavInput(false);
    c.change(in);
    const TUiGroupLayout l = GroupItemsLayout(in, m, m);
    std::vector<int> ys;
    for (const auto& row : l.rows) ys.push_back(row.y);
    EXPECT_EQ(ys, c.ys) << c.name;
    EXPECT_EQ(l.height, c.height) << c.name;
  }
}

TEST(GroupLayout, IndentImagesStaticFontAndLargeItems) {
  const FixedMetrics m;
  const TallMetrics tall;
  TUiGroupLayoutInput in;
  in.width = 174;
  in.items = Items({{"a", true}, {"b", true}, {"c", true}});
  in.items[1].indentLevel = 2;
  in.items[2].hasHandler = false;  // drawn, and measured, in the static font
  TUiGroupLayout l = GroupItemsLayout(in, m, tall);
  EXPECT_EQ(l.rows[1].captionRect.Left, 8 + 2 * 20);
  EXPECT_EQ(l.rows[2].y, 64);
  EXPECT_EQ(l.rows[2].h, 20);
  EXPECT_EQ(l.height, 64 + 6 + 20 + 4);

  // A small image list with an item that has an image: the texts start after the images.
  in.items = Items({{"a", true}, {"b", true}});
  in.items[0].imageIndex = 0;
  in.hasImages = true;
  in.imageWidth = 16;
  in.imageHeight = 16;
  l = GroupItemsLayout(in, m, m);
  EXPECT_EQ(l.rows[0].textRect.Left, 16 + 12);
  EXPECT_EQ(l.rows[0].imageRect, (TRect{8, 24 + 2, 24, 24 + 2 + 16}));
  EXPECT_EQ(l.rows[0].imageHit, (TRect{8, 26, 28, 42}));
  EXPECT_TRUE(l.rows[1].imageRect.IsEmpty());

  // Large items: an image row (34 without a list), the text centred below, 8 between items.
  in.items = Items({{"ab", true}, {"c", true}});
  in.hasImages = false;
  in.itemStyle = isLarge;
  l = GroupItemsLayout(in, m, m);
  EXPECT_EQ(l.rows[0].y, 24);
  EXPECT_EQ(l.rows[1].y, 24 + 34 + 20 + 8);
  EXPECT_EQ(l.rows[0].captionRect, (TRect{80, 24 + 34 + 3, 94, 24 + 34 + 3 + 13}));
  EXPECT_EQ(l.height, 86 + 34 + 6 + 13 + 4);
}

// ---- Stacking ----

TUiStackGroup Group(bool visible, bool opened, bool items, int height) {
  TUiStackGroup g;
  g.visible = visible;
  g.opened = opened;
  g.hasItems = items;
  g.openedHeight = 50;
  g.measure = [height](int) { return height; };
  return g;
}

TEST(GroupBarLayout, GroupsStackByStyle) {
  const std::vector<TUiStackGroup> groups = {Group(true, true, true, 100), Group(true, false, true, 70),
                                             Group(false, true, true, 40), Group(true, true, false, 0)};
  struct Case {
    const char* name;
    TUiGroupBarStyle style;
    int border;
    int scroll;
    std::vector<TRect> expected;
    int content;
  };
  const Case cases[] = {
      // Category view: a closed group shows its caption, one without items its OpenedHeight, a
      // hidden one takes no room and no border.
      {"category view", gbsCategoryView, 8, 0,
       {{8, 8, 182, 108}, {8, 116, 182, 136}, {8, 136, 182, 136}, {8, 144, 182, 194}}, 194 - 8 + 16},
      {"scrolled", gbsCategoryView, 8, 30,
       {{8, -22, 182, 78}, {8, 86, 182, 106}, {8, 106, 182, 106}, {8, 114, 182, 164}}, 202},
      // Task list: every group shows its items.
      {"task list", gbsTaskList, 4, 0,
       {{4, 4, 186, 104}, {4, 108, 186, 178}, {4, 178, 186, 178}, {4, 182, 186, 232}}, 236},
      // Outlook: the last opened group (index 3) takes what the captions leave of 300.
      {"outlook", gbsOutlook, 0, 0,
       {{0, 0, 190, 20}, {0, 20, 190, 40}, {0, 40, 190, 40}, {0, 40, 190, 300}}, 299},
  };
  for (const Case& c : cases) {
    const std::vector<TRect> rects = StackGroups(groups, c.style, 190, 300, c.border, c.scroll);
    EXPECT_EQ(rects, c.expected) << c.name;
    EXPECT_EQ(StackContentHeight(rects, c.style, 300, c.border), c.content) << c.name;
  }
  EXPECT_EQ(StackContentHeight({}, gbsCategoryView, 300, 8), 16);
}

TEST(GroupBarLayout, ScrollingIsClampedAndBringsAGroupIntoView) {
  struct Clamp {
    std::vector<TRect> rects;
    int delta;
  };
  // Client height 200, border 8.
  const Clamp clamps[] = {
      {{{8, 8, 182, 108}}, 0},                      // starts at the top
      {{{8, -50, 182, 250}}, 0},                    // ends below the bottom
      {{{8, -100, 182, 150}}, 200 - 158},           // scrolled too far, content taller: bottom meets
      {{{8, -100, 182, -20}}, 8 + 100},             // content shorter: back to the top
      {{{8, -300, 182, -100}, {8, -92, 182, 120}}, 200 - 128},
  };
  for (const Clamp& c : clamps) EXPECT_EQ(ClampScrollDelta(c.rects, 200, 8), c.delta);

  struct View {
    TRect group;
    int delta;
  };
  const View views[] = {
      {{8, 50, 182, 150}, 0},           // in view
      {{8, 150, 182, 250}, 200 - 258},  // below: its bottom + 8 meets the bottom
      {{8, -40, 182, 60}, 48},          // above: its top at 8
      {{8, 30, 182, 330}, -22},         // taller than the bar: its top at 8
      {{8, -90, 182, 210}, 98},
  };
  for (const View& v : views) EXPECT_EQ(BringIntoViewDelta(v.group, 200, 8), v.delta);
}

TEST(GroupBarLayout, TheScrollBarShowsOnlyForTallerContentAndNarrowsTheGroups) {
  std::vector<int> widths;
  TUiBarAlignInput in;
  TUiStackGroup g = Group(true, true, true, 0);
  // Narrower is taller: 300 at 174, 320 at 158.
  g.measure = [&widths](int w) {
    widths.push_back(w);
    return w >= 174 ? 300 : 320;
  };
  in.groups = {g};
  in.clientWidth = 190;
  in.scrollBarWidth = 16;
  in.border = 8;

  in.clientHeight = 400;
  TUiBarAlignResult r = AlignGroupBar(in);
  EXPECT_FALSE(r.scrollBarShown);
  EXPECT_EQ(r.contentHeight, 316);
  EXPECT_EQ(widths, std::vector<int>({174}));

  widths.clear();
  in.clientHeight = 200;
  r = AlignGroupBar(in);
  EXPECT_TRUE(r.scrollBarShown);
  // Measured again for the narrower width in the same re-alignment.
  EXPECT_EQ(widths, std::vector<int>({174, 158}));
  EXPECT_EQ(r.rects[0], (TRect{8, 8, 166, 328}));
  EXPECT_EQ(r.contentHeight, 336);

  // Scrolled, then the bar grows: the position returns to 0 and the scroll bar goes.
  in.scrollBarShown = true;
  in.scrollPosition = 100;
  in.clientHeight = 500;
  r = AlignGroupBar(in);
  EXPECT_FALSE(r.scrollBarShown);
  EXPECT_EQ(r.scrollPosition, 0);
  EXPECT_EQ(r.rects[0].Top, 8);

  // The group asking for the alignment comes into view.
  in.groups = {Group(true, true, true, 150), Group(true, true, true, 150)};
  in.clientHeight = 200;
  in.scrollBarShown = true;
  in.scrollPosition = 0;
  in.alignedGroup = 1;
  r = AlignGroupBar(in);
  EXPECT_EQ(r.rects[1].Bottom + 8, 200);
  EXPECT_EQ(r.scrollPosition, 324 - 200);
}

// ---- Widgets ----

struct Bar {
  QWidget window;
  TUiGroupBar* bar = new TUiGroupBar(&window);
  TUiGroup* group = new TUiGroup(bar);
  std::vector<int> clicked;  // tags
  Bar() {
    group->SetCaption("快速导航");
    group->SetShowItemSelection(true);
    group->SetItemList({"通讯设置|tag=110", "参数设置|tag=120|hint=参数", "-|tag=150",
                        "退出(F9)|tag=160", "-|tag=170|hidden", "工厂测试|tag=180|hidden"});
    for (int i = 0; i < group->Items().Count(); ++i)
      group->Items().GetItem(i)->OnClick = [this](TUiGroupItem* item) {
        clicked.push_back(item->Tag());
      };
    window.resize(200, 500);
    bar->resize(190, 500);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QPoint CaptionOf(int index) const {
    for (const auto& row : group->Layout().rows)
      if (row.item == index) return row.captionRect.ToQRect().center();
    return {};
  }
  // A wheel turned over the group: the bar takes it.
  void Wheel(int delta) {
    QWheelEvent event(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(group, &event);
  }
};

TEST(GroupBar, ItemDefinitionsGiveCaptionsTagsHintsAndVisibility) {
  Bar b;
  const TUiGroupItems& items = b.group->Items();
  ASSERT_EQ(items.Count(), 6);
  EXPECT_EQ(items.GetItem(1)->Caption(), "参数设置");
  EXPECT_EQ(items.GetItem(1)->Tag(), 120);
  EXPECT_EQ(items.GetItem(1)->Hint(), "参数");
  EXPECT_TRUE(items.GetItem(2)->IsSeparator());
  EXPECT_FALSE(items.GetItem(4)->Visible());
  EXPECT_EQ(b.group->ItemList(), QStringList({"通讯设置|tag=110", "参数设置|tag=120|hint=参数",
                                              "-|tag=150", "退出(F9)|tag=160",
                                              "-|tag=170|hidden", "工厂测试|tag=180|hidden"}));
  EXPECT_EQ(b.bar->GroupCount(), 1);
  EXPECT_EQ(b.group->GroupBar(), b.bar);
  EXPECT_EQ(b.group->parentWidget(), b.bar->Viewport());
}

TEST(GroupBar, PressSelectsAndOnlyAReleaseOnTheSameItemClicks) {
  Bar b;
  QTest::mouseClick(b.group, Qt::LeftButton, {}, b.CaptionOf(0));
  EXPECT_EQ(b.clicked, std::vector<int>({110}));
  EXPECT_EQ(b.group->SelectedIndex(), 0);

  // Pressed on one item, released on another: selected, not clicked.
  QTest::mousePress(b.group, Qt::LeftButton, {}, b.CaptionOf(3));
  EXPECT_TRUE(b.group->Items().GetItem(3)->Selected()) << "selected on the press";
  EXPECT_EQ(b.group->Items().GetItem(3)->HotState(), 2);
  QTest::mouseRelease(b.group, Qt::LeftButton, {}, b.CaptionOf(0));
  EXPECT_EQ(b.clicked, std::vector<int>({110}));
  EXPECT_EQ(b.group->SelectedIndex(), 3);
  EXPECT_FALSE(b.group->Items().GetItem(0)->Selected());

  // A separator with a handler reacts on its small caption area.
  QTest::mouseClick(b.group, Qt::LeftButton, {}, b.CaptionOf(2));
  EXPECT_EQ(b.clicked, std::vector<int>({110, 150}));
  EXPECT_EQ(b.group->SelectedIndex(), 2);
  EXPECT_FALSE(b.group->Items().GetItem(3)->Selected());

  // A disabled item never reacts.
  b.group->Items().GetItem(1)->SetEnabled(false);
  QTest::mouseClick(b.group, Qt::LeftButton, {}, b.CaptionOf(1));
  EXPECT_EQ(b.clicked, std::vector<int>({110, 150}));
  EXPECT_EQ(b.group->SelectedIndex(), 2);
}

TEST(GroupBar, HotTrackingLeavesExactlyOneItemHot) {
  Bar b;
  auto hot = [&] {
    std::vector<int> list;
    for (int i = 0; i < b.group->Items().Count(); ++i)
      if (b.group->Items().GetItem(i)->HotState() != 0) list.push_back(i);
    return list;
  };
  std::vector<TUiGroupItem*> reported;
  b.group->OnMouseOverItem = [&](TUiGroup*, TUiGroupItem* item) { reported.push_back(item); };
  QTest::mouseMove(b.group, b.CaptionOf(0));
  EXPECT_EQ(hot(), std::vector<int>({0}));
  QTest::mouseMove(b.group, b.CaptionOf(3));
  EXPECT_EQ(hot(), std::vector<int>({3}));
  EXPECT_EQ(b.group->Items().GetItem(3)->HotState(), 1);
  QTest::mouseMove(b.group, QPoint(b.group->width() - 3, b.CaptionOf(3).y()));
  EXPECT_TRUE(hot().empty()) << "beside the text";
  EXPECT_EQ(reported, (std::vector<TUiGroupItem*>{b.group->Items().GetItem(0),
                                                  b.group->Items().GetItem(3), nullptr}));
  QTest::mouseMove(b.group, QPoint(20, 5));
  EXPECT_EQ(b.group->CaptionState(), 1) << "over the caption";
}

TEST(GroupBar, CursorHintAndPopupFollowTheItemUnderTheMouse) {
  Bar b;
  QTest::mouseMove(b.group, b.CaptionOf(1));
  EXPECT_EQ(b.group->cursor().shape(), Qt::PointingHandCursor);
  QHelpEvent help(QEvent::ToolTip, b.CaptionOf(1), b.group->mapToGlobal(b.CaptionOf(1)));
  QApplication::sendEvent(b.group, &help);
  EXPECT_EQ(QToolTip::text(), "参数") << "the item's hint";
  QToolTip::hideText();
  QTest::mouseMove(b.group, QPoint(b.group->width() - 3, b.CaptionOf(1).y()));
  EXPECT_EQ(b.group->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(b.group, QPoint(20, 5));
  EXPECT_EQ(b.group->cursor().shape(), Qt::PointingHandCursor) << "a caption that closes the group";

  std::vector<int> popups;
  b.group->OnItemPopupMenu = [&](TUiGroup*, TUiGroupItem* item) { popups.push_back(item->Tag()); };
  QTest::mouseClick(b.group, Qt::RightButton, {}, b.CaptionOf(3));
  QTest::mousePress(b.group, Qt::RightButton, {}, b.CaptionOf(3));
  QTest::mouseRelease(b.group, Qt::RightButton, {}, b.CaptionOf(0));  // released elsewhere
  EXPECT_EQ(popups, std::vector<int>({160}));
  EXPECT_TRUE(b.clicked.empty()) << "the right button clicks nothing";
}

TEST(GroupBar, TheGroupPaintsItsCaptionFramesSeparatorsAndSelection) {
  widgettest::ScopedSysColors colors;
  Bar b;
  b.bar->SetUseGradients(false);
  b.group->Items().GetItem(0)->SetSelected(true);
  const QImage image = b.bar->Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = b.group->pos();
  auto px = [&](int x, int y) { return widgettest::At(image, at.x() + x, at.y() + y); };
  const TColor bar = widgettest::Rgb(clBtnShadow);
  const int w = b.group->width();
  const int h = b.group->height();
  const int caption = b.group->CaptionHeight();
  // The top corners, three pixels each, are the bar's.
  for (const QPoint& p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(w - 1, 0), QPoint(w - 2, 0),
                          QPoint(w - 1, 1)})
    EXPECT_EQ(px(p.x(), p.y()), bar) << p.x() << "," << p.y();
  EXPECT_EQ(px(2, 0), widgettest::Rgb(clHighlightText)) << "the caption colour";
  // The item area: framed left, right and bottom in the border colour, filled with the colour.
  EXPECT_EQ(px(0, caption + 1), widgettest::Rgb(clBtnHighlight));
  EXPECT_EQ(px(w - 1, caption + 1), widgettest::Rgb(clBtnHighlight));
  EXPECT_EQ(px(3, h - 1), widgettest::Rgb(clBtnHighlight));
  EXPECT_EQ(px(1, caption + 1), widgettest::Rgb(clBtnFace));
  // The separator: a line from 8 to width - 8 in the divider colour, halfway down its row.
  const auto& rows = b.group->Layout().rows;
  const auto separator = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.separator; });
  ASSERT_NE(separator, rows.end());
  const int line = separator->y + b.group->ItemHeight() / 2;
  EXPECT_EQ(px(8, line), widgettest::Rgb(clHighlight));
  EXPECT_EQ(px(w - 9, line), widgettest::Rgb(clHighlight));
  EXPECT_EQ(px(7, line), widgettest::Rgb(clBtnFace));
  EXPECT_EQ(px(w - 8, line), widgettest::Rgb(clBtnFace));
  // The selected item: a frame 2 pixels around its text rectangle, filled lighter.
  const TRect text = rows[0].textRect;
  EXPECT_EQ(px(text.Left - 2, text.Top), widgettest::Rgb(clHighlight));
  EXPECT_EQ(px(text.Right + 1, text.Top), widgettest::Rgb(clHighlight));
  EXPECT_EQ(px(text.Right, text.Top), LightenBy(clHighlight, 80));
}

TEST(GroupBar, TheFrameLiesOutsideTheClientAreaAndTheBackgroundIsShaded) {
  widgettest::ScopedSysColors colors;
  Bar b;
  const TColor shadow = widgettest::Rgb(clBtnShadow);
  // Shaded over the upper two thirds: lighter at the top, the bar colour from two thirds down.
  const TColor top = b.bar->BackgroundAt(QPoint(0, 0));
  EXPECT_GT(GetRValue(top), GetRValue(shadow));
  EXPECT_EQ(top, LightenBy(clBtnShadow, 30));
  EXPECT_EQ(b.bar->BackgroundAt(QPoint(0, 499)), shadow);
  b.bar->SetUseGradients(false);
  EXPECT_EQ(b.bar->BackgroundAt(QPoint(0, 0)), shadow);

  // A raised outer frame and a flat inner one: 2 + 1 pixels off each side.
  b.bar->SetBorderOuter(fsRaised);
  b.bar->SetBorderInner(fsFlat);
  EXPECT_EQ(b.bar->ClientRect(), (TRect{3, 3, 187, 497}));
  EXPECT_EQ(b.bar->Viewport()->geometry(), QRect(3, 3, 184, 494));
  EXPECT_EQ(b.group->width(), 184 - 2 * b.bar->GroupBorderSize());
  const QImage image = widgettest::Shot(*b.bar);
  EXPECT_EQ(widgettest::At(image, 0, 0), widgettest::Rgb(cl3DLight)) << "the raised frame's outer ring";
  EXPECT_EQ(widgettest::At(image, 2, 10), AdjustLightness(clBtnShadow, 30))
      << "the flat inner ring in the flat colour";
  b.bar->SetBorderSides(sdLeft);
  EXPECT_EQ(b.bar->ClientRect(), (TRect{3, 0, 190, 500}));
}

TEST(GroupBar, OutlookGroupsScrollTheirItemsWithTheButtons) {
  QWidget window;
  auto* bar = new TUiGroupBar(&window);
  bar->SetStyle(gbsOutlook);
  auto* group = new TUiGroup(bar);
  QStringList items;
  for (int i = 0; i < 12; ++i) items << QStringLiteral("Item %1").arg(i);
  group->SetItemList(items);
  for (int i = 0; i < 12; ++i) group->Items().GetItem(i)->OnClick = [](TUiGroupItem*) {};
  bar->resize(190, 150);
  window.resize(200, 160);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(group->height(), 150) << "the one group takes the bar";
  TUiRapidFireButton* up = group->ScrollUpButton();
  TUiRapidFireButton* down = group->ScrollDownButton();
  EXPECT_FALSE(up->isVisible());
  EXPECT_TRUE(down->isVisible()) << "the items are taller than the group";
  EXPECT_EQ(down->geometry(), QRect(group->width() - 21, 150 - 21, 17, 17));
  QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(group->TopIndex(), 1);
  EXPECT_TRUE(up->isVisible());
  EXPECT_EQ(up->geometry(), QRect(group->width() - 21, group->CaptionHeight() + 4, 17, 17));
  EXPECT_EQ(group->Layout().rows.front().item, 1);
  QTest::mouseClick(up, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(group->TopIndex(), 0);
  EXPECT_FALSE(up->isVisible());
}

TEST(GroupBar, TheCaptionClosesAndOpensTheGroupAndTheBarRestacks) {
  Bar b;
  auto* second = new TUiGroup(b.bar);
  second->SetItemList({"a", "b"});
  QApplication::processEvents();
  const int border = b.bar->GroupBorderSize();
  EXPECT_EQ(second->y(), b.group->geometry().bottom() + 1 + border);

  QTest::mouseClick(b.group, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_FALSE(b.group->Opened());
  EXPECT_EQ(b.group->height(), b.group->CaptionHeight());
  EXPECT_EQ(second->y(), border + b.group->CaptionHeight() + border) << "pulled up";

  // Vetoed by OnCanOpen.
  b.group->OnCanOpen = [](TUiGroup*, bool& allow) { allow = false; };
  QTest::mouseClick(b.group, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_FALSE(b.group->Opened());
  b.group->OnCanOpen = nullptr;
  QTest::mouseClick(b.group, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_TRUE(b.group->Opened());

  // In the task list style a caption never closes a group.
  b.bar->SetStyle(gbsTaskList);
  EXPECT_EQ(b.bar->GroupBorderSize(), 4);
  QTest::mouseClick(b.group, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_TRUE(b.group->Opened());
}

TEST(GroupBar, ShowingTheFactoryItemsRestacksTheBar) {
  Bar b;
  const int before = b.group->height();
  EXPECT_EQ(before, b.group->MeasuredHeight(b.group->width()));
  b.group->Items().GetItem(4)->SetVisible(true);
  b.group->Items().GetItem(5)->SetVisible(true);
  EXPECT_EQ(b.group->Layout().rows.size(), 6u) << "the separator 170 is drawn between items";
  EXPECT_EQ(b.group->height(), b.group->MeasuredHeight(b.group->width()));
  EXPECT_GT(b.group->height(), before);
  EXPECT_EQ(b.group->OpenedHeight(), b.group->height());
}

TEST(GroupBar, TheScrollBarShowsOnlyWhenTheContentIsTaller) {
  Bar b;
  const int border = b.bar->GroupBorderSize();
  EXPECT_FALSE(b.bar->ScrollBarShown());
  EXPECT_FALSE(b.bar->ScrollBar()->isVisible());
  EXPECT_EQ(b.group->width(), 190 - 2 * border);

  b.bar->resize(190, 80);
  EXPECT_TRUE(b.bar->ScrollBarShown());
  EXPECT_TRUE(b.bar->ScrollBar()->isVisible());
  const int scrollWidth = b.bar->ScrollBar()->width();
  EXPECT_GT(scrollWidth, 0);
  EXPECT_EQ(b.bar->Viewport()->width(), 190 - scrollWidth);
  EXPECT_EQ(b.group->width(), 190 - scrollWidth - 2 * border) << "measured narrower";
  EXPECT_EQ(b.bar->ContentHeight(), b.group->height() + 2 * border);
  EXPECT_EQ(b.bar->ScrollBar()->maximum(), b.bar->ContentHeight() - 80);
  EXPECT_EQ(b.bar->ScrollBar()->pageStep(), 80);

  b.bar->resize(190, 500);
  EXPECT_FALSE(b.bar->ScrollBarShown());
  EXPECT_EQ(b.group->width(), 190 - 2 * border);
}

TEST(GroupBar, TheWheelScrollsTenPixelsANotchWithinTheRange) {
  Bar b;
  b.bar->resize(190, 80);
  const int border = b.bar->GroupBorderSize();
  const int range = b.bar->ContentHeight() - 80;
  ASSERT_GT(range, 30);
  b.Wheel(-120);  // one notch down
  EXPECT_EQ(b.bar->ScrollPosition(), 10);
  EXPECT_EQ(b.group->y(), border - 10);
  b.Wheel(-60);  // half a notch: nothing yet
  EXPECT_EQ(b.bar->ScrollPosition(), 10);
  b.Wheel(-60);
  EXPECT_EQ(b.bar->ScrollPosition(), 20);
  EXPECT_EQ(b.bar->ScrollBar()->value(), 20);
  b.Wheel(-120 * 100);
  EXPECT_EQ(b.bar->ScrollPosition(), range) << "stops at content height - client height";
  b.Wheel(120);
  EXPECT_EQ(b.bar->ScrollPosition(), range - 10);
  b.Wheel(120 * 100);
  EXPECT_EQ(b.bar->ScrollPosition(), 0);
  EXPECT_EQ(b.group->y(), border);

  // The scroll bar moves the stack too.
  b.bar->ScrollBar()->setValue(25);
  EXPECT_EQ(b.bar->ScrollPosition(), 25);
  EXPECT_EQ(b.group->y(), border - 25);
}

TEST(GroupBar, SelectingWithoutAParentedBarDeselectsNothing) {
  TUiGroupBar bar;  // no parent window
  auto* group = new TUiGroup(&bar);
  group->SetItemList({"a|tag=1", "b|tag=2"});
  group->Items().GetItem(0)->SetSelected(true);
  group->Items().GetItem(1)->SetSelected(true);
  EXPECT_TRUE(group->Items().GetItem(0)->Selected());
  EXPECT_TRUE(group->Items().GetItem(1)->Selected());
}

TEST(GroupBar, GroupsLiveOnlyInABarAndKeepValidIndexes) {
  QWidget plain;
  try {
    new TUiGroup(&plain);
    ADD_FAILURE() << "no error";
  } catch (const EUiGroupBarError& e) {
    EXPECT_STREQ(e.what(), "TUiGroup components can only be placed in a TUiGroupBar component");
  }
  EXPECT_TRUE(plain.findChildren<TUiGroup*>().isEmpty());

  Bar b;
  try {
    b.group->SetGroupIndex(5);
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "5 is an invalid GroupIndex value. GroupIndex must be between 0 and 0");
  }
  auto* second = new TUiGroup(b.bar);
  second->SetGroupIndex(0);
  EXPECT_EQ(b.bar->GetGroup(0), second);
  EXPECT_EQ(b.group->GroupIndex(), 1);
}

TEST(GroupBar, ExclusiveModeAndOutlookKeepOneGroupOpened) {
  Bar b;
  auto* second = new TUiGroup(b.bar);
  second->SetItemList({"a", "b"});
  b.bar->SetExclusiveMode(true);
  EXPECT_TRUE(b.group->Opened());
  EXPECT_FALSE(second->Opened());
  second->SetOpened(true);
  EXPECT_FALSE(b.group->Opened()) << "opening one closes the others";

  b.bar->SetStyle(gbsOutlook);
  EXPECT_EQ(b.bar->GroupBorderSize(), 0);
  EXPECT_TRUE(b.group->Opened());
  EXPECT_FALSE(second->Opened());
  EXPECT_EQ(second->height(), second->CaptionHeight());
  EXPECT_EQ(b.group->height(), 500 - second->CaptionHeight());
  // Detaching the first opened group opens the new first one.
  delete b.group;
  EXPECT_TRUE(second->Opened());
  EXPECT_EQ(second->height(), 500);
  delete second;
  EXPECT_EQ(b.bar->GroupCount(), 0);
}

TEST(GroupBar, TheGroupControllerReachesTheGroupsProperties) {
  Bar b;
  TUiGroupController controller;
  b.group->SetGroupController(&controller);
  controller.SetItemHotColor(clRed);
  controller.SetSelectionColor(clBlue);
  controller.SetCaptionHeight(10);
  controller.SetDividerVisible(true);
  EXPECT_EQ(b.group->ItemHotColor(), clRed);
  EXPECT_EQ(b.group->SelectionColor(), clBlue);
  EXPECT_EQ(b.group->CaptionHeight(), 16);
  EXPECT_TRUE(b.group->DividerVisible());
  b.group->SetCaptionHeight(10);
  EXPECT_EQ(b.group->CaptionHeight(), 16);
}

}  // namespace
