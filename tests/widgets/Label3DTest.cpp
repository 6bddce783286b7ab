// The shadowed label: the text drawn over its shadow, greyed when disabled, the background only
// when not transparent, and "&" as a plain character without accelerator processing.
#include <gtest/gtest.h>

#include <QPalette>

#include "tests/widgets/WidgetSupport.h"
#include "widgets/MyLabel.h"

namespace {

using widgettest::At;
using widgettest::Rgb;
using widgettest::ScopedSysColors;
using widgettest::Shot;

int CountOf(const QImage& image, TColor color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += At(image, x, y) == color;
  return n;
}

// The columns that hold anything but the background.
int InkWidth(const QImage& image, TColor background) {
  int first = image.width(), last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (At(image, x, y) != background) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return last < first ? 0 : last - first + 1;
}

TEST(Label3D, GrowsByOnePixelForItsShadow) {
  QWidget parent;
  TLabel3D* label = new TLabel3D(&parent);
  EXPECT_EQ(label->size(), QSize(101, 31));
  EXPECT_EQ(label->ShadowColor(), clBtnHighlight);
}

TEST(Label3D, DisabledShowsGreyTextOverTheShadow) {
  ScopedSysColors colors;
  TLabel3D label;
  QFont font = label.font();
  font.setStyleStrategy(QFont::NoAntialias);  // whole pixels in the text colours
  label.setFont(font);
  label.SetShadowColor(clRed);
  label.setText(QStringLiteral("MMMM"));
  label.resize(80, 20);
  label.setEnabled(false);
  const QImage image = Shot(label);
  EXPECT_GT(CountOf(image, Rgb(clGrayText)), 0);
  EXPECT_GT(CountOf(image, clRed), 0);
  EXPECT_EQ(CountOf(image, ColorFromQColor(label.palette().color(QPalette::WindowText))), 0);
}

TEST(Label3D, TransparentDrawsNoBackground) {
  QWidget parent;
  widgettest::FillBackground(parent, QColor(0, 255, 0));
  parent.resize(100, 30);
  auto* label = new TLabel3D(&parent);
  label->setGeometry(0, 0, 100, 30);
  QPalette own = label->palette();
  own.setColor(QPalette::Window, QColor(0, 0, 255));
  label->setPalette(own);
  EXPECT_EQ(At(Shot(parent), 90, 25), clBlue);
  label->SetTransparent(true);
  EXPECT_EQ(At(Shot(parent), 90, 25), clLime);
}

TEST(Label3D, WithoutAcceleratorsTheAmpersandIsShown) {
  TLabel3D label;
  label.setText(QStringLiteral("a&&b&c"));
  label.resize(120, 20);
  const TColor background = ColorFromQColor(label.palette().color(QPalette::Window));
  const int withAccel = InkWidth(Shot(label), background);
  label.SetShowAccelChar(false);
  const int plain = InkWidth(Shot(label), background);
  EXPECT_GT(plain, withAccel);  // "a&&b&c" shows both marks and one more
}

}  // namespace
