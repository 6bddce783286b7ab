// The font editor on screen (offscreen): a 12 x 24 document edited with the mouse and the keys,
// and the document bytes checked after each change.
#include "fonttool/UniFont.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QFileInfo>

#include "fonttool/FifoBuffer.h"
#include "fonttool/FontData.h"
#include "fonttool/PaintBox.h"
#include "tests/fonttool/SampleFont.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramFolder.h"
#include "widgets/UiStatus.h"

namespace {

constexpr int kW = 12;
constexpr int kH = 24;
constexpr int kG = 48;

// A document of 12 x 24 glyphs, each different, with the pad bits clear (as the editor packs).
QByteArray MakeDocument(int glyphs) {
  QByteArray document(glyphs * kG, '\0');
  for (int k = 0; k < glyphs; ++k)
    for (int row = 0; row < kH; ++row) {
      document[k * kG + row * 2] = static_cast<char>((k * 31 + row * 7) & 0xFF);
      document[k * kG + row * 2 + 1] = static_cast<char>(((k + row) * 0x50) & 0xF0);
    }
  return document;
}

bool DotOf(const QByteArray& glyph, int x, int y) {
  return (static_cast<unsigned char>(glyph[y * 2 + x / 8]) >> (7 - x % 8)) & 1;
}

class UniFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    pages.resize(900, 640);
    host = new QWidget(&pages);
    other = new QWidget(&pages);
    pages.addWidget(host);
    pages.addWidget(other);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    editor = MakeFontEditor(host);
    form = FontEditorForm(editor.get());
    ASSERT_TRUE(form);
    layout->addWidget(form);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    QApplication::setActiveWindow(&pages);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
    box = form->findChild<TPaintBox*>("PaintBox1");
    ASSERT_TRUE(box);
  }
  void TearDown() override {
    editor.reset();
    QApplication::clipboard()->clear();
  }

  void Open(const QByteArray& document) {
    ASSERT_TRUE(folder.WriteFile("font.bin", document));
    form->OpenFontFile(folder.FilePath("font.bin"), kLoadRaw);
    ASSERT_EQ(form->Document(), document);
  }
  QByteArray Glyph(int pageGlyph) const {
    const TPageLayout& page = form->Page();
    return form->Document().mid(GlyphOffset(pageGlyph, form->Settings().Start, page.ZoneSize, kG), kG);
  }
  QPoint DotPoint(int x, int y) const {
    const int d = form->DotSize();
    return form->GridOrigin() + QPoint(x * d + d / 2, y * d + d / 2);
  }
  QPoint GlyphPoint(int n) const {
    return form->PageArea().topLeft() + form->GlyphOrigin(n) + QPoint(kW / 2, kH / 2);
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& at) {
    QMouseEvent event(type, at, box->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
  }
  // A stroke with the left button through the given dots.
  void Stroke(const std::vector<QPoint>& dots) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, DotPoint(dots.front().x(), dots.front().y()));
    for (const QPoint& dot : dots) Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, DotPoint(dot.x(), dot.y()));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, DotPoint(dots.back().x(), dots.back().y()));
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(box, static_cast<Qt::Key>(key), modifiers);
  }
  QString Status(int panel) const {
    return form->findChild<TUiStatusPane*>(QStringLiteral("StatusPanel%1").arg(panel))->Caption();
  }

  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  QStackedWidget pages;
  QWidget* host = nullptr;
  QWidget* other = nullptr;
  std::unique_ptr<TFontEditorKeys> editor;
  TFrmMain* form = nullptr;
  TPaintBox* box = nullptr;
};

TEST_F(UniFontTest, StartsEmptyWithTheMissingFontDataMessage) {
  const std::vector<ScriptedPrompter::Request> messages = prompts->RequestsOf(ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "File 9X17(20-7f).bin not exists");
  EXPECT_EQ(messages[0].caption, "error");
  EXPECT_TRUE(form->Document().isEmpty());
  EXPECT_FALSE(form->Action("actSave")->isEnabled());
  EXPECT_FALSE(form->Action("actUndo")->isEnabled());
  EXPECT_TRUE(form->Action("actNetTest")->isEnabled());
  EXPECT_TRUE(editor->BitmapSize().isEmpty());
  // Keys do nothing but Esc's cancel flag while there is no glyph.
  Key(Qt::Key_Right);
  EXPECT_EQ(form->CurrentGlyph(), 0);
  Key(Qt::Key_Escape);
  EXPECT_TRUE(form->CancelFlag());
}

TEST_F(UniFontTest, OpensAPageOfSixteenColumns) {
  Open(MakeDocument(300));
  EXPECT_EQ(form->Page().Columns, 16);
  EXPECT_EQ(form->Page().Count, 256);
  EXPECT_EQ(form->DotSize(), 10);
  EXPECT_EQ(form->PageBitmap().size(), QSize(16 * 16, 16 * 28));
  EXPECT_EQ(form->EditBitmap().size(), QSize(kW, kH));
  EXPECT_EQ(form->CurrentGlyph(), 0);
  EXPECT_EQ(form->DotCursor(), QPoint(0, 0));
  EXPECT_EQ(Status(1), "00--[0,0]");
  EXPECT_TRUE(form->Action("actSave")->isEnabled());
  // The edit bitmap shows glyph 0's dots.
  const QByteArray glyph = Glyph(0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(form->EditBitmap().pixel(x, y) == qRgb(0, 0, 0), DotOf(glyph, x, y)) << x << "," << y;
}

TEST_F(UniFontTest, DrawsAStrokeAndUndoesIt) {
  const QByteArray document = MakeDocument(300);
  Open(document);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, GlyphPoint(5));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, GlyphPoint(5));
  ASSERT_EQ(form->CurrentGlyph(), 5);
  // A stroke from (1, 2) to (6, 4): the dots of the line rule turn black.
  Stroke({{1, 2}, {3, 3}, {6, 4}});
  const QByteArray glyph = Glyph(5);
  for (const QPoint& dot : LinePoints(1, 2, 3, 3)) EXPECT_TRUE(DotOf(glyph, dot.x(), dot.y())) << dot.x() << "," << dot.y();
  for (const QPoint& dot : LinePoints(3, 3, 6, 4)) EXPECT_TRUE(DotOf(glyph, dot.x(), dot.y())) << dot.x() << "," << dot.y();
  EXPECT_EQ(form->DotCursor(), QPoint(6, 4));
  EXPECT_EQ(form->Focus(), TFrmMain::faGrid);
  // Only glyph 5 changed; the page shows it.
  EXPECT_EQ(form->Document().left(5 * kG), document.left(5 * kG));
  EXPECT_EQ(form->Document().mid(6 * kG), document.mid(6 * kG));
  EXPECT_EQ(form->PageBitmap().pixel(form->GlyphOrigin(5) + QPoint(6, 4)), qRgb(0, 0, 0));

  // A click on one dot toggles it.
  const bool before = DotOf(Glyph(5), 9, 20);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, DotPoint(9, 20));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, DotPoint(9, 20));
  EXPECT_NE(DotOf(Glyph(5), 9, 20), before);

  // Every store was recorded: undo goes back one store at a time, to the opened document.
  ASSERT_TRUE(form->Action("actUndo")->isEnabled());
  form->Action("actUndo")->trigger();
  EXPECT_EQ(DotOf(Glyph(5), 9, 20), before);
  form->Action("actUndo")->trigger();
  EXPECT_EQ(form->Document(), document);
}

TEST_F(UniFontTest, TheFirstPressOnTheGridDrawsNoLineFromAnEarlierStroke) {
  Open(QByteArray(300 * kG, '\0'));
  form->FrameCurrentBlock(1);
  Stroke({{0, 0}, {0, 5}});
  form->FrameCurrentBlock(0);  // the page takes the focus again
  Stroke({{8, 10}, {10, 10}});
  const QByteArray glyph = Glyph(0);
  int ink = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ink += DotOf(glyph, x, y);
  EXPECT_EQ(ink, 6 + 3);
}

TEST_F(UniFontTest, TheRightButtonOnThePageOffersThePopupMenu) {
  Open(MakeDocument(300));
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, GlyphPoint(9));
  EXPECT_EQ(form->CurrentGlyph(), 9);
  EXPECT_FALSE(form->PopupMenu()->isVisible());
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, GlyphPoint(9));
  EXPECT_TRUE(form->PopupMenu()->isVisible());
  form->PopupMenu()->close();
  // Not on the grid, where a right click toggles the dot.
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, DotPoint(2, 2));
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, DotPoint(2, 2));
  EXPECT_FALSE(form->PopupMenu()->isVisible());
  EXPECT_NE(Glyph(9), MakeDocument(300).mid(9 * kG, kG));
  // "复制" and "粘贴": the glyph through the clipboard onto another one.
  form->PopupMenu()->findChild<QAction*>("mnuCopy")->trigger();
  form->MoveGlyphCursor(Qt::Key_Right);
  ASSERT_EQ(form->CurrentGlyph(), 10);
  form->PopupMenu()->findChild<QAction*>("mnuPaste")->trigger();
  EXPECT_EQ(Glyph(10), Glyph(9));
}

TEST_F(UniFontTest, DraggingAGlyphOntoAnotherCopiesIt) {
  const QByteArray document = MakeDocument(300);
  Open(document);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, GlyphPoint(3));
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, GlyphPoint(7));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, GlyphPoint(20));
  EXPECT_EQ(form->CurrentGlyph(), 20);
  EXPECT_EQ(Glyph(20), document.mid(3 * kG, kG));
  EXPECT_EQ(Glyph(3), document.mid(3 * kG, kG));
  form->actUndoExecute();
  EXPECT_EQ(form->Document(), document);
}

TEST_F(UniFontTest, APressOnABlankCellSelectsNothing) {
  Open(MakeDocument(10));
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, GlyphPoint(4));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, GlyphPoint(4));
  ASSERT_EQ(form->CurrentGlyph(), 4);
  // Cell 12 lies after the last glyph.
  const QPoint blank = GlyphPoint(4) + QPoint(8 * 16, 0);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, blank);
  EXPECT_EQ(form->CurrentGlyph(), 4);
  // Nor does a glyph dragged there land anywhere.
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, blank);
  EXPECT_EQ(form->Document(), MakeDocument(10));
  // Up from the first row of a page with fewer glyphs than columns stays.
  Key(Qt::Key_Up);
  EXPECT_EQ(form->CurrentGlyph(), 4);
  Key(Qt::Key_End);
  EXPECT_EQ(form->CurrentGlyph(), 9);
  Key(Qt::Key_Right);
  EXPECT_EQ(form->CurrentGlyph(), 0);
}

TEST_F(UniFontTest, AMagnifiedPageMapsThePointerToItsGlyph) {
  Open(MakeDocument(40));
  form->Settings().Scale = 2;
  form->RefreshPage();
  EXPECT_EQ(form->PageArea().size(), form->PageBitmap().size() * 2);
  // The last pixel column of glyph 0's cell (x = 15 in the bitmap, 30..31 on screen).
  const QPoint at = form->PageArea().topLeft() + QPoint(31, 5);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at + QPoint(0, 0));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
  EXPECT_EQ(form->CurrentGlyph(), 0);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at + QPoint(1, 0));
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at + QPoint(1, 0));
  EXPECT_EQ(form->CurrentGlyph(), 1);
}

TEST_F(UniFontTest, KeysMoveTheCursorToggleDotsAndDrawLines) {
  Open(QByteArray(300 * kG, '\0'));
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(form->CurrentGlyph(), 17);
  Key(Qt::Key_Return);  // to the grid
  EXPECT_EQ(form->Focus(), TFrmMain::faGrid);
  Key(Qt::Key_Left);  // wraps to the last column
  EXPECT_EQ(form->DotCursor(), QPoint(kW - 1, 0));
  Key(Qt::Key_Space);
  EXPECT_TRUE(DotOf(Glyph(17), kW - 1, 0));
  Key(Qt::Key_PageDown, Qt::ControlModifier);  // a line down to the bottom row
  for (int y = 0; y < kH; ++y) EXPECT_TRUE(DotOf(Glyph(17), kW - 1, y)) << y;
  EXPECT_EQ(form->DotCursor(), QPoint(kW - 1, kH - 1));
  EXPECT_FALSE(form->PenWhite());
  Key(Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier);  // with Alt a white line
  EXPECT_FALSE(DotOf(Glyph(17), kW - 1, kH - 1));
  EXPECT_FALSE(form->PenWhite());  // for this key only
  Key(Qt::Key_Insert);  // no block: the cursor dot black
  EXPECT_TRUE(DotOf(Glyph(17), 0, kH - 1));
  Key(Qt::Key_Delete);
  EXPECT_FALSE(DotOf(Glyph(17), 0, kH - 1));
  // Keypad plus pages on.
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(form->Settings().Start, 256);
  EXPECT_EQ(Status(0), "从第256[0100]字开始");
}

TEST_F(UniFontTest, BlockFillCopyAndPaste) {
  Open(QByteArray(300 * kG, '\0'));
  form->FrameCurrentBlock(1);
  // F5 at (1, 1), cursor to (3, 2), F6: a 3 x 2 block, filled with Ins.
  form->MoveCursor(1, 1);
  QTest::keyClick(&pages, Qt::Key_F5);
  ASSERT_TRUE(form->Selection().Active());
  form->MoveCursor(3, 2);
  QTest::keyClick(&pages, Qt::Key_F6);
  EXPECT_EQ(form->Selection().Block(), QRect(QPoint(1, 1), QPoint(3, 2)));
  Key(Qt::Key_Insert);
  QByteArray glyph = Glyph(0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      EXPECT_EQ(DotOf(glyph, x, y), x >= 1 && x <= 3 && y >= 1 && y <= 2) << x << "," << y;

  // Copy the block to the clipboard, paste it at (8, 20): clipped at the right edge.
  QTest::keyClick(&pages, Qt::Key_C, Qt::ControlModifier);
  ASSERT_FALSE(QApplication::clipboard()->image().isNull());
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(3, 2));
  form->MoveCursor(10, 20);
  ASSERT_TRUE(form->Action("actPase")->isEnabled());
  QTest::keyClick(&pages, Qt::Key_V, Qt::ControlModifier);
  glyph = Glyph(0);
  EXPECT_TRUE(DotOf(glyph, 10, 20));
  EXPECT_TRUE(DotOf(glyph, 11, 21));
  EXPECT_FALSE(DotOf(glyph, 10, 22));
  // The block pasted again (Ctrl+P) at (0, 10).
  form->MoveCursor(0, 10);
  QTest::keyClick(&pages, Qt::Key_P, Qt::ControlModifier);
  glyph = Glyph(0);
  EXPECT_TRUE(DotOf(glyph, 0, 10) && DotOf(glyph, 2, 11));
  EXPECT_FALSE(DotOf(glyph, 3, 10));
  // A row block (F7) spans the whole width; F3 draws its line.
  form->BlockCommand(-1);
  form->MoveCursor(4, 15);
  QTest::keyClick(&pages, Qt::Key_F7);
  EXPECT_EQ(form->Selection().Block(), QRect(QPoint(0, 15), QPoint(kW - 1, 15)));
  QTest::keyClick(&pages, Qt::Key_F3);
  for (int x = 0; x < kW; ++x) EXPECT_TRUE(DotOf(Glyph(0), x, 15)) << x;
  Key(Qt::Key_Escape);
  EXPECT_FALSE(form->Selection().Active());

  // Undo takes the changes back one by one.
  int undos = 0;
  while (form->UndoTopSize() >= 0 && undos < 20) {
    form->actUndoExecute();
    ++undos;
  }
  EXPECT_EQ(form->Document(), QByteArray(300 * kG, '\0'));
}

TEST_F(UniFontTest, ShortcutsActOnlyWhileTheEditorIsShown) {
  Open(QByteArray(300 * kG, '\0'));
  form->FrameCurrentBlock(1);
  pages.setCurrentWidget(other);
  QTest::keyClick(&pages, Qt::Key_F5);
  EXPECT_FALSE(form->Selection().Active());
  QTest::keyClick(&pages, Qt::Key_F2);
  EXPECT_FALSE(form->PenWhite());
  pages.setCurrentWidget(host);
  QTest::keyClick(&pages, Qt::Key_F2);
  EXPECT_TRUE(form->PenWhite());
  QTest::keyClick(&pages, Qt::Key_F2);
  EXPECT_FALSE(form->PenWhite());
  QTest::keyClick(&pages, Qt::Key_F5);
  EXPECT_TRUE(form->Selection().Active());
}

TEST_F(UniFontTest, AKeyThatReachesTheEditorActsOnce) {
  Open(QByteArray(300 * kG, '\0'));
  // Space toggles the cursor dot: handled twice it would come back white.
  form->FrameCurrentBlock(1);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(DotOf(Glyph(0), 0, 0));
  EXPECT_EQ(form->UndoTopSize(), 8 + kG);
  form->actUndoExecute();
  EXPECT_EQ(form->UndoTopSize(), -1);
}

TEST_F(UniFontTest, UndoRestoresTheBytesOfTheEditedGlyphAndTheGlyphSize) {
  const QByteArray document = MakeDocument(600);
  Open(document);
  form->actNextPageExecute();
  ASSERT_EQ(form->Settings().Start, 256);
  form->MoveGlyphCursor(Qt::Key_Right);
  for (int i = 0; i < 4; ++i) form->MoveGlyphCursor(Qt::Key_Right);
  ASSERT_EQ(form->CurrentGlyph(), 5);
  form->ToggleDot(3, 3);
  form->StoreGlyph(5);
  EXPECT_NE(form->Document().mid((256 + 5) * kG, kG), document.mid((256 + 5) * kG, kG));
  form->actUndoExecute();
  EXPECT_EQ(form->Document(), document);

  // "增高": every glyph gets a blank bottom row; undo brings back H and the old bytes.
  Open(MakeDocument(50));
  form->Action("actIncHigh")->trigger();
  EXPECT_EQ(form->GlyphHeight(), kH + 1);
  EXPECT_EQ(form->Document().size(), 50 * (kG + 2));
  EXPECT_EQ(form->Document().mid(kG + 2, kG), MakeDocument(50).mid(kG, kG));
  form->actUndoExecute();
  EXPECT_EQ(form->GlyphHeight(), kH);
  EXPECT_EQ(form->Document(), MakeDocument(50));
  form->Action("actIncWidth")->trigger();
  EXPECT_EQ(form->GlyphWidth(), kW + 1);
  EXPECT_EQ(form->Document(), MakeDocument(50));  // 13 dots still fit in two bytes a row
  form->Action("actDecWidth")->trigger();
  form->Action("actDecWidth")->trigger();
  form->Action("actDecWidth")->trigger();
  form->Action("actDecWidth")->trigger();
  EXPECT_EQ(form->GlyphWidth(), 9);
  form->Action("actDecWidth")->trigger();
  EXPECT_EQ(form->GlyphWidth(), 8);
  EXPECT_EQ(form->Document().size(), 50 * kH);  // one byte a row
}

TEST_F(UniFontTest, ShorterAndNarrowerStopAtOneDot) {
  Open(QByteArray(10, '\x80'));  // ten glyphs of 1 x 1 once the size is set
  form->Settings().Format.Width = 1;
  form->Settings().Format.Height = 1;
  form->RefreshPage();
  form->Action("actDecHigh")->trigger();
  form->Action("actDecWidth")->trigger();
  EXPECT_EQ(form->GlyphWidth(), 1);
  EXPECT_EQ(form->GlyphHeight(), 1);
  EXPECT_EQ(form->Document(), QByteArray(10, '\x80'));
}

TEST_F(UniFontTest, ShiftsMoveOneOrEveryGlyph) {
  Open(QByteArray(300 * kG, '\0'));
  form->ToggleDot(0, 0);
  form->StoreGlyph(0);
  form->Action("actRight")->trigger();
  form->Action("actInsert")->trigger();
  EXPECT_TRUE(DotOf(Glyph(0), 1, 1));
  EXPECT_FALSE(DotOf(Glyph(0), 0, 0));
  // The whole document (14,400 bytes) is one record: shift-all can be undone.
  form->Action("actAllLeft")->trigger();
  EXPECT_TRUE(DotOf(Glyph(0), 0, 1));
  form->actUndoExecute();
  EXPECT_TRUE(DotOf(Glyph(0), 1, 1));
}

TEST_F(UniFontTest, ChangesThatCannotBeRecordedEmptyTheUndoRing) {
  Open(MakeDocument(300));
  form->ToggleDot(0, 0);
  form->StoreGlyph(0);
  ASSERT_GE(form->UndoTopSize(), 0);
  // Insert shifts every later glyph: an older record would land on the wrong glyph.
  form->PopupMenu()->findChild<QAction*>("mnuInsert")->trigger();
  EXPECT_EQ(form->Document().size(), 301 * kG);
  EXPECT_EQ(Glyph(0), QByteArray(kG, '\0'));
  EXPECT_EQ(form->UndoTopSize(), -1);
  EXPECT_FALSE(form->Action("actUndo")->isEnabled());

  form->ToggleDot(0, 0);
  form->StoreGlyph(0);
  form->PopupMenu()->findChild<QAction*>("mnuDelete")->trigger();
  EXPECT_EQ(form->Document().size(), 300 * kG);
  EXPECT_EQ(form->UndoTopSize(), -1);
  form->ToggleDot(0, 0);
  form->StoreGlyph(0);
  form->PopupMenu()->findChild<QAction*>("mnuClear")->trigger();
  EXPECT_EQ(Glyph(0), QByteArray(kG, '\0'));
  EXPECT_EQ(form->UndoTopSize(), -1);

  // A document too large for one record: shift-all and opening a file forget the older records.
  const QByteArray large = MakeDocument(2000);  // 96,000 bytes
  Open(large);
  EXPECT_GE(form->UndoTopSize(), 0);  // the small document before it was recorded
  form->ToggleDot(0, 0);
  form->StoreGlyph(0);
  form->Action("actAllRight")->trigger();
  EXPECT_EQ(form->UndoTopSize(), -1);
  form->ToggleDot(0, 0);
  form->StoreGlyph(0);
  ASSERT_GE(form->UndoTopSize(), 0);
  Open(MakeDocument(10));
  EXPECT_EQ(form->UndoTopSize(), -1);
}

TEST_F(UniFontTest, AWriteOutsideTheDocumentIsDroppedAndNotRecorded) {
  // 100 glyphs: the second zone holds 6, its other cells are blank.
  Open(MakeDocument(100));
  form->Settings().Start = -2;
  form->RefreshPage();
  ASSERT_EQ(form->Page().Count, 94);
  ASSERT_EQ(form->Page().Shown, 6);
  form->MoveGlyphCursor(Qt::Key_End);
  ASSERT_EQ(form->CurrentGlyph(), 93);
  const int records = form->UndoTopSize();
  form->ToggleDot(0, 0);
  form->StoreGlyph(93);
  EXPECT_EQ(form->Document(), MakeDocument(100));
  EXPECT_EQ(form->UndoTopSize(), records);
  // Clear, insert and delete leave such a glyph alone.
  form->ClearGlyph();
  form->InsertBlankGlyph();
  form->DeleteGlyph();
  EXPECT_EQ(form->Document(), MakeDocument(100));
}

TEST_F(UniFontTest, PagesZonesAndGoTo) {
  Open(MakeDocument(2000));
  form->actNextPageExecute();
  EXPECT_EQ(form->Settings().Start, 256);
  form->actPriorPageExecute();
  form->actPriorPageExecute();  // from 0: the last 256 glyphs
  EXPECT_EQ(form->Settings().Start, 2000 - 256);
  form->actNextPageExecute();  // past the end: back to the start
  EXPECT_EQ(form->Settings().Start, 0);
  EXPECT_EQ(Status(0), "从第0[0000]字开始");

  prompts->AnswerInput(QStringLiteral(" B0A1 "));
  form->actGotoCharExecute();
  EXPECT_EQ(form->Settings().Start, -16);
  EXPECT_EQ(form->CurrentGlyph(), 0);
  EXPECT_EQ(form->Page().Count, 94);
  EXPECT_EQ(Status(0), "选定第15[F]区");
  EXPECT_EQ(prompts->RequestsOf(ScriptedPrompter::Kind::Input).back().caption, "查找字符");
  prompts->AnswerInput(QStringLiteral("10"));
  form->actGotoCharExecute();
  EXPECT_EQ(form->Settings().Start, -17);
  EXPECT_EQ(Status(0), "选定第16[10]区");
  form->actNextPageExecute();
  EXPECT_EQ(Status(0), "选定第17区");
  // A trail byte outside the zone goes nowhere.
  prompts->AnswerInput(QStringLiteral("B0A0"));
  form->actGotoCharExecute();
  EXPECT_EQ(form->Settings().Start, -18);
  prompts->AnswerInput(QStringLiteral("B0C5"));
  form->actGotoCharExecute();
  EXPECT_EQ(form->CurrentGlyph(), 0xC5 - 0xA1);
}

TEST_F(UniFontTest, SaveWritesTheFileAndAFailedOpenKeepsTheFileName) {
  const QByteArray document = MakeDocument(40);
  Open(document);
  form->SetCurrentFile(folder.FilePath("saved.bin"));
  form->actSaveExecute();
  EXPECT_EQ(folder.ReadFile("saved.bin"), document);
  EXPECT_EQ(Status(2), folder.FilePath("saved.bin"));

  prompts->AnswerOpenFile(folder.FilePath("missing.bin"));
  form->Action("actLoad")->trigger();
  EXPECT_EQ(form->CurrentFile(), folder.FilePath("saved.bin"));
  EXPECT_EQ(form->Document(), document);
  EXPECT_FALSE(prompts->MessageTexts().isEmpty());

  // Save as without an extension writes name.hex.
  prompts->AnswerSaveFile(folder.FilePath("copy"));
  form->Action("actSaveAs")->trigger();
  EXPECT_EQ(folder.ReadFile("copy.hex"), document);
  EXPECT_EQ(form->CurrentFile(), folder.FilePath("copy.hex"));
}

// Undoing an open brings back the old document with its own file name, so that a save cannot
// write the old document over the file just opened; once newer records have overwritten the
// open's record, nothing brings a name back.
TEST_F(UniFontTest, UndoingAnOpenBringsBackTheOldFileName) {
  const QByteArray first = MakeDocument(40);
  const QByteArray second = MakeDocument(600).mid(kG);
  ASSERT_TRUE(folder.WriteFile("first.bin", first));
  ASSERT_TRUE(folder.WriteFile("second.bin", second));
  form->OpenFontFile(folder.FilePath("first.bin"), kLoadRaw);
  prompts->AnswerOpenFile(folder.FilePath("second.bin"));
  form->Action("actLoad")->trigger();
  ASSERT_EQ(form->CurrentFile(), folder.FilePath("second.bin"));

  form->actUndoExecute();
  EXPECT_EQ(form->Document(), first);
  EXPECT_EQ(form->CurrentFile(), folder.FilePath("first.bin"));
  EXPECT_EQ(Status(2), folder.FilePath("first.bin"));
  form->ToggleDot(0, 0);
  form->StoreGlyph(0);
  form->actSaveExecute();
  EXPECT_EQ(folder.ReadFile("second.bin"), second);
  EXPECT_NE(folder.ReadFile("first.bin"), first);

  // Three whole-font shifts of the larger font overwrite the record of its open.
  form->OpenFontFile(folder.FilePath("second.bin"), kLoadRaw);
  for (int i = 0; i < 3; ++i) form->Action("actAllInsert")->trigger();
  form->actUndoExecute();
  form->actUndoExecute();
  EXPECT_EQ(form->UndoTopSize(), -1);
  const QByteArray shiftedOnce = form->Document();
  form->actUndoExecute();
  EXPECT_EQ(form->Document(), shiftedOnce);
  EXPECT_EQ(form->CurrentFile(), folder.FilePath("second.bin"));
}

TEST_F(UniFontTest, FontIniIsWrittenOnlyAfterASettingsChange) {
  Open(MakeDocument(10));
  editor.reset();
  EXPECT_FALSE(QFileInfo::exists(folder.FilePath("font.ini")));
  editor = MakeFontEditor(host);
  form = FontEditorForm(editor.get());
  form->Settings().Format.Width = 16;
  form->MarkSettingsChanged();
  editor.reset();
  EXPECT_EQ(LoadFontSettings(folder.FilePath("font.ini")).Format.Width, 16);
}

// A font file saved by the font cores and opened by the editor shows its glyphs. With
// TESSARO_SCREENSHOTS set to a folder, the editor is saved there as a picture.
TEST_F(UniFontTest, ShowsASavedFontFile) {
  const QByteArray font = MakeSampleFont(400);
  ASSERT_EQ(SaveFontDocument(font, form->Settings().Format, folder.FilePath("ascii.hex")), 0);
  prompts->AnswerOpenFile(folder.FilePath("ascii.hex"));
  form->Action("actLoad")->trigger();
  ASSERT_EQ(form->Document(), font);
  EXPECT_EQ(Status(2), folder.FilePath("ascii.hex"));
  form->MoveGlyphCursor(Qt::Key_Down);
  form->MoveGlyphCursor(Qt::Key_Down);
  form->MoveGlyphCursor(Qt::Key_Right);
  form->FrameCurrentBlock(1);
  form->MoveCursor(3, 8);
  form->BlockCommand(0);
  form->MoveCursor(8, 15);
  QApplication::processEvents();
  const QImage picture = pages.grab().toImage();
  // The page shows glyph 33 ('A') where the font put it.
  const QPoint cell = box->mapTo(&pages, form->PageArea().topLeft() + form->GlyphOrigin(33));
  int ink = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ink += picture.pixel(cell + QPoint(x, y)) == qRgb(0, 0, 0);
  EXPECT_GT(ink, 10);
  const QByteArray shots = qgetenv("TESSARO_SCREENSHOTS");
  if (!shots.isEmpty()) picture.save(QString::fromLocal8Bit(shots) + "/font-editor-fonttool.png");
}

// The font list: both lists, their glyph sizes, and a line naming a file elsewhere refused.
TEST(UniFontList, ListsOpenWithTheirGlyphSize) {
  TempProgramFolder folder;
  ScopedScriptedPrompter prompts;
  ASSERT_TRUE(folder.WriteFile(FontData::kAscii9x17, "x"));
  ASSERT_TRUE(folder.WriteFile(FontData::kAscii12x24, "x"));
  ASSERT_TRUE(folder.WriteFile(FontData::kList12x24, "big.bin\r\n"));
  ASSERT_TRUE(folder.WriteFile(FontData::kList9x17, "small.bin\r\n../../etc/passwd\r\n"));
  ASSERT_TRUE(folder.WriteFile("Fonts/12X24/big.bin", QByteArray(48 * 3, '\x10')));
  ASSERT_TRUE(folder.WriteFile("Fonts/9X17/small.bin", QByteArray(34 * 5, '\x40')));
  TFrmMain form;
  auto* list = form.findChild<QListWidget*>("lstFont");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "Fonts/12X24/big.bin");
  EXPECT_EQ(list->item(1)->text(), "Fonts/9X17/small.bin");
  EXPECT_EQ(prompts->MessageTexts(), QStringList({"../../etc/passwd not exist"}));

  list->setCurrentRow(1);
  form.lstFontDblClick();
  EXPECT_EQ(form.GlyphWidth(), 9);
  EXPECT_EQ(form.GlyphHeight(), 17);
  EXPECT_EQ(form.Page().GlyphCount, 5);
  EXPECT_EQ(form.CurrentFile(), folder.FilePath("Fonts/9X17/small.bin"));
  list->setCurrentRow(0);
  form.lstFontDblClick();
  EXPECT_EQ(form.GlyphWidth(), 12);
  EXPECT_EQ(form.Page().GlyphCount, 3);
  // The undo record of the open keeps the size the old document had.
  form.actUndoExecute();
  EXPECT_EQ(form.GlyphWidth(), 9);
  EXPECT_EQ(form.Document(), QByteArray(34 * 5, '\x40'));
}

}  // namespace
