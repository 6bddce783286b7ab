// The navigation bar: the stack of groups, its scrolling, its background and its frame.
#include "widgets/UiGroupBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>


// The client area that holds the groups: it paints the bar's background.
class TUiGroupBarViewport : public QWidget {
 public:
  explicit TUiGroupBarViewport(TUiGroupBar* bar) : QWidget(bar), FBar(bar) {
    setObjectName(QStringLiteral("qt_groupbar_viewport"));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    FBar->PaintBackground(painter, event->rect());
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    FBar->BackgroundChanged();
  }
  void wheelEvent(QWheelEvent* event) override {
    FBar->ScrollByWheel(event->angleDelta().y());
    event->accept();
  }
  void mousePressEvent(QMouseEvent* event) override {
    // A press on the bar itself gives it the focus.
    if (event->button() == Qt::LeftButton && FBar->isEnabled()) FBar->setFocus(Qt::MouseFocusReason);
  }

 private:
  TUiGroupBar* FBar;
};

TUiGroupBar::TUiGroupBar(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);
  FViewport = new TUiGroupBarViewport(this);
  FScrollBar = new QScrollBar(Qt::Vertical, this);
  FScrollBar->setObjectName(QStringLiteral("qt_groupbar_scrollbar"));
  FScrollBar->setSingleStep(10);
  FScrollBar->hide();
  connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (!FUpdatingScrollBar) CallGuarded([this, value] { SetScrollPosition(value); });
  });
  if (qApp)
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { CallGuarded([this, now] { FocusChanged(now); }); });
  resize(160, 200);
  Frame();
}

TUiGroupBar::~TUiGroupBar() {
  // The groups go with the client area; they no longer have a bar to tell.
  for (TUiGroup* group : FGroups) group->SetGroupBarField(nullptr);
  FGroups.clear();
}

TUiGroup* TUiGroupBar::GetGroup(int index) const {
  if (index < 0 || index >= int(FGroups.size())) return nullptr;
  return FGroups[std::size_t(index)];
}

int TUiGroupBar::IndexOf(const TUiGroup* group) const {
  const auto it = std::find(FGroups.begin(), FGroups.end(), group);
  return it == FGroups.end() ? -1 : int(it - FGroups.begin());
}

void TUiGroupBar::AttachGroup(TUiGroup* group) {
  if (!group || IndexOf(group) >= 0) return;
  if (TUiGroupBar* old = group->GroupBar()) old->DetachGroup(group);
  FGroups.push_back(group);
  group->SetGroupBarField(this);
  if (group->parentWidget() != FViewport) group->setParent(FViewport);
  group->SetBarStyle(FStyle, false);
  group->show();
  Realign(group);
}

void TUiGroupBar::DetachGroup(TUiGroup* group, bool destroying) {
  const int index = IndexOf(group);
  if (index < 0) return;
  bool firstOpened = false;
  if (FStyle == gbsOutlook || (FStyle == gbsCategoryView && FExclusiveMode)) {
    const auto it = std::find_if(FGroups.begin(), FGroups.end(), [](TUiGroup* g) { return g->Opened(); });
    firstOpened = it != FGroups.end() && *it == group;
  }
  group->SetGroupBarField(nullptr);
  FGroups.erase(FGroups.begin() + index);
  // A group being destroyed leaves the client area by itself.
  if (!destroying) {
    group->hide();
    group->setParent(nullptr);
  }
  if (firstOpened) {
    if (index > 0)
      FGroups[std::size_t(index - 1)]->SetOpened(true);
    else if (!FGroups.empty())
      FGroups.front()->SetOpened(true);
  }
  Realign();
}

void TUiGroupBar::MoveGroup(TUiGroup* group, int index) {
  const int from = IndexOf(group);
  if (from < 0) return;
  if (index < 0 || index >= GroupCount())
    throw std::out_of_range(
        QStringLiteral("%1 is an invalid GroupIndex value. GroupIndex must be between 0 and %2")
            .arg(index)
            .arg(GroupCount() - 1)
            .toStdString());
  if (index == from) return;
  FGroups.erase(FGroups.begin() + from);
  FGroups.insert(FGroups.begin() + index, group);
  Realign();
}

// ---- Properties ----

void TUiGroupBar::SetStyle(TUiGroupBarStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  switch (style) {
    case gbsCategoryView:
      FColor = clBtnShadow;
      FGroupBorderSize = 8;
      FUseGradients = true;
      break;
    case gbsTaskList:
      FColor = clWindow;
      FGroupBorderSize = 4;
      FUseGradients = false;
      break;
    case gbsOutlook:
      FColor = clBtnShadow;
      FGroupBorderSize = 0;
      FUseGradients = false;
      break;
  }
  for (TUiGroup* group : FGroups) group->SetBarStyle(style, false);
  if (style == gbsOutlook)
    for (std::size_t i = 0; i < FGroups.size(); ++i) FGroups[i]->FOpened = i == 0;
  BackgroundChanged();
  Realign();
}

void TUiGroupBar::SetGroupBorderSize(int size) {
  if (size == FGroupBorderSize) return;
  FGroupBorderSize = size;
  Realign();
}

void TUiGroupBar::SetExclusiveMode(bool exclusive) {
  if (FStyle != gbsCategoryView || exclusive == FExclusiveMode) return;
  FExclusiveMode = exclusive;
  if (!exclusive || FGroups.empty()) return;
  FGroups.front()->SetOpened(true);
  for (std::size_t i = 1; i < FGroups.size(); ++i) FGroups[i]->SetOpened(false);
}

void TUiGroupBar::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  BackgroundChanged();
  RepaintGroups();
}

void TUiGroupBar::SetColorAdjustment(int adjustment) {
  if (adjustment == FColorAdjustment) return;
  FColorAdjustment = adjustment;
  BackgroundChanged();
  RepaintGroups();
}

void TUiGroupBar::SetGradientPath(TUiGradientPath path) {
  if (path == FGradientPath) return;
  FGradientPath = path;
  BackgroundChanged();
  RepaintGroups();
}

void TUiGroupBar::SetUseGradients(bool use) {
  if (use == FUseGradients) return;
  FUseGradients = use;
  BackgroundChanged();
  RepaintGroups();
}

void TUiGroupBar::SetThemeAware(bool aware) {
  if (aware == FThemeAware) return;
  FThemeAware = aware;
  BackgroundChanged();
  RepaintGroups();
}

void TUiGroupBar::SetSmallImages(TUiImageList* images) {
  if (images == FSmallImages) return;
  if (FSmallImages) disconnect(FSmallImages, nullptr, this, nullptr);
  FSmallImages = images;
  if (images) connect(images, &TUiImageList::Changed, this, [this] { RepaintGroups(); });
  for (TUiGroup* group : FGroups) group->MarkDirty();
  RepaintGroups();
}

void TUiGroupBar::SetLargeImages(TUiImageList* images) {
  if (images == FLargeImages) return;
  if (FLargeImages) disconnect(FLargeImages, nullptr, this, nullptr);
  FLargeImages = images;
  if (images) connect(images, &TUiImageList::Changed, this, [this] { RepaintGroups(); });
  for (TUiGroup* group : FGroups) group->MarkDirty();
  Realign();
}

#define UI_BAR_FRAME_SETTER(Name, Field, Type, Realigns) \
  void TUiGroupBar::Set##Name(Type value) {              \
    if (value == Field) return;                          \
    Field = value;                                       \
    Frame();                                             \
    if (Realigns) Realign();                             \
    update();                                            \
  }
UI_BAR_FRAME_SETTER(BorderOuter, FFrames.borderOuter, TFrameStyleEx, true)
UI_BAR_FRAME_SETTER(BorderInner, FFrames.borderInner, TFrameStyleEx, true)
UI_BAR_FRAME_SETTER(BorderSides, FFrames.borderSides, int, true)
UI_BAR_FRAME_SETTER(BevelWidth, FFrames.bevelWidth, int, true)
UI_BAR_FRAME_SETTER(BorderColor, FBorderColor, TColor, false)
UI_BAR_FRAME_SETTER(BorderHighlight, FBorderHighlight, TColor, false)
UI_BAR_FRAME_SETTER(BorderShadow, FBorderShadow, TColor, false)
UI_BAR_FRAME_SETTER(FlatColor, FFlatColor, TColor, false)
UI_BAR_FRAME_SETTER(FlatColorAdjustment, FFlatColorAdjustment, int, false)
#undef UI_BAR_FRAME_SETTER

// ---- Geometry ----

TRect TUiGroupBar::ClientRect() const {
  // The frame lies outside the client area, as a panel's does.
  return ::AdjustFrameRect(TRect::OfSize(width(), height()), FFrames, false);
}

void TUiGroupBar::Frame() {
  const TRect client = ClientRect();
  const int scrollWidth = FScrollBarShown ? FScrollBar->sizeHint().width() : 0;
  const int viewportWidth = std::max(client.Width() - scrollWidth, 0);
  FViewport->setGeometry(client.Left, client.Top, viewportWidth, std::max(client.Height(), 0));
  FScrollBar->setGeometry(client.Left + viewportWidth, client.Top, scrollWidth,
                          std::max(client.Height(), 0));
  FScrollBar->setVisible(FScrollBarShown);
}

void TUiGroupBar::SetScrollPosition(int position) {
  if (position == FScrollPosition) return;
  const int limit = std::max(0, FContentHeight - ClientRect().Height());
  FScrollPosition = std::clamp(position, 0, limit);
  Realign();
}

void TUiGroupBar::Realign(TUiGroup* aligned) {
  if (FAligning || !FViewport) return;
  FAligning = true;
  if (aligned && FStyle == gbsCategoryView && FExclusiveMode && aligned->Opened())
    for (TUiGroup* group : FGroups)
      if (group != aligned) group->SetOpened(false);
  TUiBarAlignInput in;
  for (TUiGroup* group : FGroups) {
    TUiStackGroup g;
    g.visible = !group->isHidden();
    g.opened = group->Opened();
    g.captionHeight = group->CaptionHeight();
    g.hasItems = group->Items().Count() > 0;
    g.openedHeight = group->OpenedHeight();
    g.measure = [group](int width) { return group->MeasuredHeight(width); };
    in.groups.push_back(std::move(g));
  }
  const TRect client = ClientRect();
  in.style = FStyle;
  in.clientWidth = client.Width();
  in.clientHeight = client.Height();
  in.scrollBarWidth = FScrollBar->sizeHint().width();
  in.border = FGroupBorderSize;
  in.scrollPosition = FScrollPosition;
  in.scrollBarShown = FScrollBarShown;
  in.alignedGroup = aligned ? IndexOf(aligned) : -1;
  const TUiBarAlignResult result = AlignGroupBar(in);

  FScrollPosition = result.scrollPosition;
  FContentHeight = result.contentHeight;
  FScrollBarShown = result.scrollBarShown;
  FUpdatingScrollBar = true;
  FScrollBar->setRange(0, std::max(0, FContentHeight - in.clientHeight));
  FScrollBar->setPageStep(std::max(in.clientHeight, 1));
  FScrollBar->setValue(FScrollPosition);
  FUpdatingScrollBar = false;
  Frame();
  for (std::size_t i = 0; i < FGroups.size() && i < result.rects.size(); ++i)
    FGroups[i]->setGeometry(result.rects[i].ToQRect());
  FAligning = false;
  RepaintGroups();
  FViewport->update();
  updateGeometry();
}

void TUiGroupBar::BringIntoView(TUiGroup* group) {
  if (group && group->Opened()) Realign(group);
}

void TUiGroupBar::ItemSelected(TUiGroupItem* item) {
  for (TUiGroup* group : std::vector<TUiGroup*>(FGroups))
    if (group == item->Group() || group->ShowItemSelection()) group->ItemSelectedMessage(item);
}

void TUiGroupBar::Loaded() { Realign(); }

QSize TUiGroupBar::sizeHint() const { return {160, std::max(FContentHeight, 2 * FGroupBorderSize)}; }

void TUiGroupBar::RepaintGroups() {
  for (TUiGroup* group : FGroups) group->update();
}

void TUiGroupBar::FocusChanged(QWidget* now) {
  if (!now || !FViewport->isAncestorOf(now)) return;
  for (TUiGroup* group : FGroups)
    if (group->isAncestorOf(now)) {
      group->SetOpened(true);
      BringIntoView(group);
      return;
    }
}

// ---- Painting ----

void TUiGroupBar::BackgroundChanged() {
  FBackground = QImage();
  if (FViewport) FViewport->update();
}

void TUiGroupBar::PaintBackground(QPainter& painter, const QRect& rect) {
  (void)BackgroundAt(QPoint(0, 0));  // builds the picture
  painter.drawImage(rect.topLeft(), FBackground, rect);
}

TColor TUiGroupBar::BackgroundAt(const QPoint& point) const {
  const QSize size = FViewport ? FViewport->size() : QSize();
  if (size.isEmpty()) return ColorToRGB(FColor);
  if (FBackground.size() != size) {
    FBackground = QImage(size, QImage::Format_RGB32);
    FBackground.fill(ToQColor(FColor));
    QPainter painter(&FBackground);
    if (FStyle == gbsCategoryView && FUseGradients)
      PaintShadedBar(painter, TRect::OfSize(size.width(), size.height()), FThemeAware && ThemesOn(),
                     FColorAdjustment, FColor, FGradientPath == gpTopToBottom ? 0 : 1);
  }
  const int x = std::clamp(point.x(), 0, size.width() - 1);
  const int y = std::clamp(point.y(), 0, size.height() - 1);
  return ColorFromQColor(FBackground.pixelColor(x, y));
}

void TUiGroupBar::paintEvent(QPaintEvent*) {
  const TRect all = TRect::OfSize(width(), height());
  if (ClientRect() == all) return;
  QPainter painter(this);
  TInnerOuterFrames frames;
  frames.outerStyle = FFrames.borderOuter;
  frames.innerStyle = FFrames.borderInner;
  frames.sides = FFrames.borderSides;
  frames.bevelWidth = FFrames.bevelWidth;
  frames.borderWidth = 0;
  frames.borderColor = FBorderColor;
  frames.highlightColor = FBorderHighlight;
  frames.shadowColor = FBorderShadow;
  frames.flatColor = FFlatColor;
  frames.flatAdjustment = FFlatColorAdjustment;
  frames.color = FColor;
  frames.parentColor = ParentControlColor(this, clBtnFace);
  PaintInnerOuterFrames(painter, all, frames);
}

// ---- Events ----

void TUiGroupBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Frame();
  Realign();
}

void TUiGroupBar::wheelEvent(QWheelEvent* event) {
  ScrollByWheel(event->angleDelta().y());
  event->accept();
}

void TUiGroupBar::ScrollByWheel(int angleDelta) {
  FWheelDelta += angleDelta;
  int position = FScrollPosition;
  while (FWheelDelta >= 120) {
    position -= 10;
    FWheelDelta -= 120;
  }
  while (FWheelDelta <= -120) {
    position += 10;
    FWheelDelta += 120;
  }
  if (position != FScrollPosition) CallGuarded([this, position] { SetScrollPosition(position); });
}

void TUiGroupBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) setFocus(Qt::MouseFocusReason);
}

void TUiGroupBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Realign();
}
