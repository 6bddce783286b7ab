#pragma once
// The pure geometry of the tab strip: from the tabs' captions, the control's settings and fixed
// text metrics it computes every tab's rectangle and row, the strip, the cards, the display
// rectangle for the pages, the scroller and the close button, the tab shapes, their outlines and
// their text rectangles. The tab control only stores the result and draws it.
//
// Strip coordinates: u runs along the strip from its start, v across it from its outer edge (v = 0)
// toward the card. Tabs lie in rows; row 0 touches the card. MapToControl turns a strip rectangle
// into the control's coordinates:
//   top strip    x = u,          y = v           (tabs left to right)
//   bottom strip x = u,          y = height - v  (left to right)
//   left strip   x = v,          y = length - u  (bottom to top)
//   right strip  x = width - v,  y = u           (top to bottom)
// and the reverse sequence mirrors u within the strip first. All rectangles have exclusive right
// and bottom edges.

#include <QPoint>
#include <QPolygon>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "widgets/UiGraphics.h"
#include "widgets/UiTextMetrics.h"

enum TUiTabOrientation { toTop, toLeft, toBottom, toRight };
enum TUiTabSequence { tsStandard, tsReverse };
enum TUiTabStyle { tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners };
enum TUiTextOrientation { orHorizontal, orVertical };
enum TUiHorzAlignment { haLeft, haCenter, haRight };
enum TUiVertAlignment { vaTop, vaCenter, vaBottom };
enum TUiImagePosition { ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch };

// What the layout needs of one tab.
struct TUiTabLayoutTab {
  QString caption;
  bool visible = true;
  bool enabled = true;
  bool hasImage = false;  // an image index is set and the control has images
};

// The control's settings that shape the strip.
struct TUiTabLayoutOptions {
  int width = 300;  // the control
  int height = 100;
  TUiTabOrientation orientation = toTop;
  TUiTabSequence sequence = tsStandard;
  TUiTabStyle style = tsSingleSlant;
  int cutCornerSize = 6;
  int tabHeight = 0;  // fixed tab size when above 0
  int tabWidth = 0;
  TUiTextOrientation textOrientation = orHorizontal;
  TUiImagePosition imagePosition = ipLeft;
  int imageMargin = 2;
  QSize imageSize;  // of the image list; empty without one
  int margin = 0;
  bool multiLine = false;
  int rowIndent = 5;
  int rowOverlap = 5;
  bool alignTabs = false;
  bool showCardFrame = true;
  bool showFullFrame = true;
  bool showShadow = true;
  bool showCloseButton = false;
  bool stripOn = true;  // off: no strip at all, the card reaches past the control's edges
  int tabIndex = -1;    // the current tab (its row is rotated next to the card)
  int firstShown = 0;   // the previous first shown tab of a scrolled row
};

struct TUiTabPlace {
  TRect rect;  // strip coordinates; empty for a hidden tab
  int row = -1;
  bool fullyShown = false;  // inside the shown stretch of the strip
};

struct TUiTabLayout {
  std::vector<TUiTabPlace> tabs;  // one per tab, in the tabs' order
  int visibleCount = 0;
  int fixedDimension = 0;  // thickness of one row
  int rowCount = 1;
  int stripThickness = 0;
  int controlLength = 0;  // the control's extent along the strip
  int stripLength = 0;    // the strip's extent along itself
  int shownStart = 0;     // the stretch of the strip where tabs are shown (u)
  int shownEnd = 0;
  TRect stripRect;            // control coordinates
  std::vector<TRect> cards;   // control coordinates, one per row (row 0 first)
  TRect displayRect;          // where the pages go
  bool scrollerNeeded = false;
  int firstShown = -1;  // first tab of a scrolled row (-1 without visible tabs)
  int tabIndex = -1;    // the current tab after validation
  int buttonSize = 0;   // scroller and close button square
  TRect scrollerBack;   // the two halves of the scroller (control coordinates), when needed
  TRect scrollerForward;
  TRect closeButton;    // when shown
};

// The layout of the strip (the steps of the tab control's layout, in order).
TUiTabLayout LayoutTabs(const std::vector<TUiTabLayoutTab>& tabs, const TUiTabLayoutOptions& options,
                        const TUiTextMetrics& metrics);

// The caption's lines (split at line breaks) without their accelerator marks.
QStringList CaptionLines(const QString& caption);
// Content size of a tab (text and image) on the screen, before the style's spacing.
QSize TabContentSize(const TUiTabLayoutTab& tab, const TUiTabLayoutOptions& options,
                     const TUiTextMetrics& metrics);
// The advance from one tab to the next along a row: the tab's length - t + 1.
int TabAdvance(int length, TUiTabStyle style, int fixedDimension);
// The scroller's button size.
int ScrollerButtonSize(const TUiTabLayoutOptions& options, int fixedDimension,
                       const TUiTextMetrics& metrics);

// Strip rectangle to control coordinates (the reverse sequence mirrors within `length`).
TRect MapToControl(const TRect& strip, const TUiTabLayoutOptions& options, int length);
QPoint MapPointToControl(const QPoint& strip, const TUiTabLayoutOptions& options, int length);

// The tab's rectangle in strip coordinates as it is drawn: the current tab of tsRoundCorners is 2
// pixels larger on its sides and its outer edge.
TRect TabShapeRect(const TRect& rect, TUiTabStyle style, bool current);
// The tab's outline polygon in strip coordinates (from the shape rectangle).
QPolygon TabShape(const TRect& shapeRect, TUiTabStyle style, int cutCornerSize);
// The single pixels (as one-pixel-wide runs) of the outline, inside the shape's region, in strip
// coordinates. The base along the card is not part of it.
std::vector<TRect> TabOutline(const TRect& shapeRect, TUiTabStyle style, int cutCornerSize);
// The stretch of the card's edge that stays open under the current tab (strip coordinates, one
// pixel deep, on the card's first line).
TRect CardGap(const TRect& shapeRect, int stripThickness);
// The tab's inner area (the tab minus the style's slant and inner spacing), strip coordinates.
TRect TabInnerRect(const TRect& rect, const TUiTabLayoutOptions& options);

// The caption and image rectangles inside a tab's inner area (control coordinates).
struct TUiTabContentRects {
  TRect text;
  TRect image;  // empty without an image
};
TUiTabContentRects TabContentRects(const TRect& inner, bool hasImage,
                                   const TUiTabLayoutOptions& options,
                                   TUiHorzAlignment imageAlignment,
                                   TUiVertAlignment imageAlignmentVertical);

// The card's frame as one-pixel runs (control coordinates): all four edges or only the one along
// the strip, the right and bottom edges 2 pixels in when `shadowed`. `gap` (control coordinates)
// is left out of the edge along the strip.
std::vector<TRect> CardFrame(const TRect& card, const TUiTabLayoutOptions& options, bool shadowed,
                             const TRect& gap);
// The two-pixel shadow outside a shadowed card's right and bottom edges: the inner line (weight
// 30) and the outer one (weight 15).
struct TUiShadowRun {
  TRect rect;
  int weight = 0;
};
std::vector<TUiShadowRun> CardShadow(const TRect& card);
// The card has the shadow: top strip, standard sequence, ShowShadow (and the card frame).
bool CardShadowed(const TUiTabLayoutOptions& options);
// The hot bar along the tab's outer edge (strip coordinates): 6 deep for top and left strips,
// 4 for bottom and right strips, within the inner area's sides.
TRect HotBarRect(const TRect& shapeRect, const TUiTabLayoutOptions& options);
