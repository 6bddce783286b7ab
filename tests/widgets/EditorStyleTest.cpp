// The editors' drawing helpers, edit styles and style controllers, and the editor frame.
#include <gtest/gtest.h>

#include <QPainter>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/edEditLib.h"

namespace {

using namespace widgettest;

TEST(DrawEditText, PlacesMeasuresAndChoosesItsPath) {
  const FixedMetrics metrics;  // 7 pixels a character, 13 a line
  const TRect r{0, 0, 50, 20};
  const TRect clip{0, 0, 60, 20};
  struct Row {
    const char* text;
    int flags;
    bool slow;
    TRect box;      // where the text goes
    TRect opaque;   // background fill of the fast path
    TRect brush;    // brush fill
    TRect focus;
    int result;
  };
  const Row rows[] = {
      {"abc", edtLeft, false, {0, 0, 21, 13}, clip, {}, {}, 13},
      {"abc", edtCenter, false, {14, 0, 35, 13}, clip, {}, {}, 13},  // 14.5 to the even 14
      {"abc", edtRight, false, {29, 0, 50, 13}, clip, {}, {}, 13},
      {"abc", edtLeft | edtVCenter, false, {0, 4, 21, 17}, clip, {}, {}, 13},  // 3.5 to 4
      {"abc", edtLeft | edtBottom, false, {0, 7, 21, 20}, clip, {}, {}, 13},
      {"abc", edtLeft | edtTransparent, false, {0, 0, 21, 13}, {}, {}, {}, 13},
      // Wider than the rectangle: from the left, the strip right of it gets the brush.
      {"abcdefghij", edtRight, false, {0, 0, 50, 13}, {0, 0, 50, 20}, {50, 0, 60, 20}, {}, 13},
      {"abcdefghij", edtRight | edtEndEllipsis, true, {0, 0, 50, 13}, {}, clip, {}, 13},
      {"abc", edtEndEllipsis, false, {0, 0, 21, 13}, clip, {}, {}, 13},
      {"a&bc", edtMnemonic, true, {0, 0, 21, 13}, {}, clip, {}, 13},
      {"abc", edtWordWrap, true, {0, 0, 21, 13}, {}, clip, {}, 13},
      {"abc", edtFocusRect, false, {0, 0, 21, 13}, clip, {}, {-1, -1, 51, 21}, 13},
      {"abc", edtFocusRect | edtFocusRectUsed, false, {0, 0, 21, 13}, clip, {}, {-1, -1, 22, 14}, 13},
      {"", edtFocusRect | edtFocusRectUsed, false, {0, 0, 0, 0}, clip, {}, {}, 0},
      // Measuring: clip height + text height - text-rectangle height; an empty text ends it.
      {"abc", edtMeasure, false, {}, {}, {}, {}, 13},
      {"abcdefghijklmnopqrstuvwxyz", edtMeasure | edtWordWrap, true, {}, {}, {}, {}, 52},
      {"", edtMeasure, false, {}, {}, {}, {}, 0},
  };
  for (const Row& row : rows) {
    const TedEditTextPlan plan = PlanEditText(QString::fromUtf8(row.text), row.flags, r, clip, metrics);
    const std::string where = std::string(row.text) + " " + std::to_string(row.flags);
    EXPECT_EQ(plan.slowPath, row.slow) << where;
    EXPECT_EQ(plan.result, row.result) << where;
    if (row.flags & edtMeasure) continue;
    EXPECT_EQ(plan.textBox, row.box) << where;
    EXPECT_EQ(plan.opaqueRect, row.opaque) << where;
    EXPECT_EQ(plan.brushRect, row.brush) << where;
    EXPECT_EQ(plan.focusRect, row.focus) << where;
  }

  // Drawn: the background in the background colour, the rest of a wide text's clip in the brush.
  ScopedSysColors colors;
  QImage image = Canvas(60, 20);
  QPainter painter(&image);
  QFont font;
  font.setPixelSize(12);
  const QString wide(40, QLatin1Char('m'));
  DrawEditText(&painter, wide, nullptr, clBlack, RGB(0, 200, 0), font, QBrush(QColor(0, 0, 200)),
               edtLeft, r, clip);
  painter.end();
  EXPECT_EQ(At(image, 55, 10), RGB(0, 0, 200));
  EXPECT_EQ(At(image, 0, 19), RGB(0, 200, 0));
  int height = 0;
  const int needed = DrawEditText(nullptr, QStringLiteral("x"), &height, clBlack, clWhite, font,
                                  QBrush(), edtMeasure, r, clip);
  EXPECT_EQ(needed, 20 + height - 20);
  EXPECT_EQ(height, TUiFontTextMetrics(font).TextHeight());
}

TEST(EditorUnits, HalftoneShadowAndStartCounting) {
  TedCurrencyEdit edit;  // the first editor starts the units
  ASSERT_GE(TedEditorUnits::StartCount(), 1);
  const QImage pattern = TedEditorUnits::HalftoneBrush().textureImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(pattern.size(), QSize(8, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pattern.pixel(x, y) & 0xFFFFFF, HalftonePixelBlack(x, y) ? 0u : 0xFFFFFFu) << x << "," << y;
  EXPECT_TRUE(HalftonePixelBlack(0, 0));
  EXPECT_FALSE(HalftonePixelBlack(1, 0));
  EXPECT_EQ(TedEditorUnits::MenuCaptions(),
            (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"}));
  // A nested start and its finish leave the objects in place.
  TedEditStyleController* controller = TedEditorUnits::DefaultController();
  const int starts = TedEditorUnits::StartCount();
  TedEditorUnits::Start();
  TedEditorUnits::Finish();
  EXPECT_EQ(TedEditorUnits::StartCount(), starts);
  EXPECT_EQ(TedEditorUnits::DefaultController(), controller);
  EXPECT_EQ(TedEditorUnits::CheckController()->BorderStyle(), xbsNone);
  EXPECT_EQ(TedEditorUnits::CheckController()->ButtonStyle(), bts3D);

  ScopedSysColors colors;
  QImage image = Canvas(10, 10);
  QPainter painter(&image);
  DrawRectShadow(painter, {0, 0, 10, 10}, 2, QBrush(Qt::red));
  painter.end();
  EXPECT_EQ(At(image, 5, 9), RGB(255, 0, 0));
  EXPECT_EQ(At(image, 9, 5), RGB(255, 0, 0));
  EXPECT_EQ(At(image, 1, 9), kBackground);  // the see-through corners
  EXPECT_EQ(At(image, 9, 1), kBackground);
  EXPECT_EQ(At(image, 7, 7), kBackground);
}

TEST(EditStyle, ValuesComeFromTheStyleTheControllerOrTheDefaults) {
  TedCurrencyEdit edit;
  TedEditStyle& style = edit.Style();
  EXPECT_EQ(style.BorderStyle(), xbs3D);
  EXPECT_EQ(style.Edges(), edgAll);
  EXPECT_EQ(style.BorderColor(), clWindowFrame);
  EXPECT_EQ(style.AssignedValues(), 0);

  TedEditStyleController controller;
  controller.SetBorderStyle(xbsSingle);
  controller.SetShadow(true);
  edit.SetStyleController(&controller);
  EXPECT_EQ(style.BorderStyle(), xbsSingle);
  EXPECT_TRUE(style.Shadow());
  style.SetBorderStyle(xbsFlat);
  EXPECT_EQ(style.BorderStyle(), xbsFlat);
  // Setting the value the controller already gives still marks it the style's own.
  style.SetShadow(true);
  EXPECT_EQ(style.AssignedValues(), svBorderStyle | svShadow);
  controller.SetShadow(false);
  EXPECT_TRUE(style.Shadow());

  // Copying takes every effective value, so all seven become assigned.
  TedCurrencyEdit other;
  other.SetStyle(style);
  EXPECT_EQ(other.Style().AssignedValues(), 0x7F);
  EXPECT_EQ(other.Style().BorderStyle(), xbsFlat);
  EXPECT_EQ(other.Style().Edges(), edgAll);
  style.ResetToDefaults();
  EXPECT_EQ(style.AssignedValues(), 0);
  EXPECT_EQ(style.BorderStyle(), xbsSingle);
  {
    TedEditStyleController gone;
    gone.SetBorderStyle(xbsThick);
    other.SetStyleController(&gone);
  }
  EXPECT_EQ(other.StyleController(), nullptr);
  edit.SetStyleController(nullptr);
  EXPECT_EQ(style.BorderStyle(), xbs3D);
}

TEST(EditStyle, ControllersTellTheirEditorsInLinkOrderOncePerUpdate) {
  TedEditStyleController controller;
  TedCurrencyEdit first, second;
  first.SetStyleController(&controller);
  second.SetStyleController(&controller);
  std::vector<TedInplaceEdit*> told;
  controller.OnStyleChanged = [&told, &controller](TedStyleController* sender, TedInplaceEdit* editor) {
    EXPECT_EQ(sender, &controller);
    told.push_back(editor);
  };
  controller.SetBorderStyle(xbsSingle);
  EXPECT_EQ(told, (std::vector<TedInplaceEdit*>{&first, &second}));
  controller.SetBorderStyle(xbsSingle);  // no change, nothing told
  EXPECT_EQ(told.size(), 2u);

  told.clear();
  controller.LockUpdates();
  controller.SetHotTrack(true);
  controller.SetEdges(edgLeft | edgTop);
  EXPECT_TRUE(told.empty());
  controller.UnlockUpdates();
  EXPECT_EQ(told.size(), 2u);

  told.clear();
  TedEditStyleController source;
  source.SetBorderStyle(xbsThick);
  source.SetShadow(true);
  controller.Assign(source);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(controller.Values(), source.Values());

  told.clear();
  controller.BeginLoading();
  controller.SetShadow(false);
  EXPECT_TRUE(told.empty());
  controller.Loaded();
  EXPECT_EQ(told.size(), 2u);

  // An editor with a controller of its own is not told by another.
  told.clear();
  TedEditStyleController own;
  second.SetStyleController(&own);
  controller.SetShadow(true);
  EXPECT_EQ(told, (std::vector<TedInplaceEdit*>{&first}));
  told.clear();
  controller.ResetToDefaults();
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(controller.Values(), TedEditStyleValues{});
}

TEST(EditFrame, DescriptionFollowsTheStyleAndTheHotState) {
  const TRect bounds = TRect::OfSize(121, 21);
  TedEditStyleValues v;
  v.BorderStyle = xbsSingle;
  v.HotTrack = true;
  TedEditFrame idle = DescribeEditFrame(v, false, true, bounds, clWindow, clWindowText);
  TedEditFrame hot = DescribeEditFrame(v, true, true, bounds, clWindow, clWindowText);
  EXPECT_EQ(idle.borderWidth, 1);
  EXPECT_EQ(hot.border, xbsThick);
  EXPECT_EQ(hot.borderWidth, 2);
  EXPECT_EQ(idle.buttons, btsHotFlat);
  EXPECT_EQ(hot.buttons, bts3D);
  struct Row {
    TedEditBorderStyle border;
    bool hotTrack;
    TedEditBorderStyle drawn;
    TedEditButtonViewStyle buttons;
  };
  const Row rows[] = {{xbsNone, true, xbsFlat, btsFlat},   {xbsNone, false, xbsNone, btsSimple},
                      {xbsFlat, true, xbs3D, bts3D},       {xbsThick, true, xbsThick, bts3D},
                      {xbs3D, true, xbs3D, bts3D}};
  for (const Row& r : rows) {
    TedEditStyleValues s;
    s.BorderStyle = r.border;
    s.HotTrack = r.hotTrack;
    const TedEditFrame f = DescribeEditFrame(s, true, true, bounds, clWindow, clWindowText);
    EXPECT_EQ(f.border, r.drawn) << r.border;
    EXPECT_EQ(f.buttons, r.buttons) << r.border;
  }
  v.Shadow = true;
  v.ButtonTransparence = ebtInactive;
  const TedEditFrame shadowed = DescribeEditFrame(v, false, false, bounds, clWindow, clWindowText);
  EXPECT_EQ(shadowed.shadowWidth, 2);
  EXPECT_EQ(shadowed.borderRect, (TRect{0, 0, 119, 19}));
  EXPECT_EQ(shadowed.shadowRect, (TRect{2, 2, 121, 21}));
  EXPECT_EQ(shadowed.textRect, (TRect{2, 2, 117, 17}));
  EXPECT_TRUE(shadowed.buttonsTransparent);
  EXPECT_FALSE(shadowed.wholeRegion);
  EXPECT_EQ(shadowed.color, clBtnFace);  // disabled
  EXPECT_EQ(shadowed.textColor, clBtnShadow);
}

TEST(EditFrame, PaintsTheSunkenFrameAndSingleFramesByEdge) {
  ScopedSysColors colors;
  TedCurrencyEdit edit;
  edit.resize(121, 21);
  QImage image = Shot(edit);
  EXPECT_EQ(At(image, 0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(At(image, 120, 20), Rgb(clBtnHighlight));
  EXPECT_EQ(At(image, 1, 1), Rgb(cl3DDkShadow));
  EXPECT_EQ(At(image, 119, 19), Rgb(cl3DLight));

  TedEditStyleValues v;
  v.BorderStyle = xbsThick;
  v.BorderColor = RGB(200, 0, 0);
  v.Edges = edgLeft | edgBottom;
  QImage canvas = Canvas(20, 10);
  QPainter painter(&canvas);
  PaintEditFrame(painter, DescribeEditFrame(v, false, true, TRect::OfSize(20, 10), clWindow, clWindowText));
  painter.end();
  EXPECT_EQ(At(canvas, 1, 0), RGB(200, 0, 0));
  EXPECT_EQ(At(canvas, 19, 8), RGB(200, 0, 0));
  EXPECT_EQ(At(canvas, 10, 0), kBackground);  // no top edge
  EXPECT_EQ(At(canvas, 19, 5), kBackground);  // no right edge
  EXPECT_EQ(At(canvas, 2, 5), kBackground);
}

}  // namespace
