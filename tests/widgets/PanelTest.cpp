// Status pane auto width.
#include <gtest/gtest.h>

#include "widgets/UiStatus.h"

namespace {

TEST(StatusPane, AutoWidthFollowsTheCaption) {
  EXPECT_EQ(TUiStatusPane::AutoWidth(true, 0, 1, 2, 40), 40);
  EXPECT_EQ(TUiStatusPane::AutoWidth(false, 17, 1, 2, 40), 2 + 17 + 2 + 6);
  TUiStatusPane pane;
  pane.SetAutoSize(true);
  EXPECT_EQ(pane.sizeHint().width(), 40);
  pane.SetCaption("abc");
  EXPECT_EQ(pane.sizeHint().width(), 2 + QFontMetrics(pane.font()).horizontalAdvance("abc") + 2 + 6);
}

}  // namespace
