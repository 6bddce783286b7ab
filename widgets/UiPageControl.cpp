// The pages of the tab control: TUiTabSheet and TUiPageControl (declared in UiTabs.h).
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <stdexcept>

#include "widgets/UiTabs.h"

// ---- The pages' place ----

// Puts every sheet in the control's display rectangle and gives the control the size its largest
// sheet needs plus the strip and the card's frame, as Qt's own stack of pages does.
class TUiPageLayout : public QLayout {
 public:
  explicit TUiPageLayout(TUiPageControl* control) : QLayout(control), FControl(control) {
    setContentsMargins(0, 0, 0, 0);
  }
  ~TUiPageLayout() override { qDeleteAll(FItems); }
  void addItem(QLayoutItem* item) override { FItems.append(item); }
  int count() const override { return int(FItems.size()); }
  QLayoutItem* itemAt(int index) const override { return FItems.value(index); }
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  QSize sizeHint() const override { return Largest(false); }
  QSize minimumSize() const override { return Largest(true); }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    const QRect display = FControl->DisplayRect().ToQRect();
    for (QLayoutItem* item : FItems)
      if (QWidget* w = item->widget()) w->setGeometry(display);
  }

 private:
  QSize Largest(bool minimum) const {
    QSize size(0, 0);
    for (QLayoutItem* item : FItems) {
      QWidget* w = item->widget();
      if (!w) continue;
      const QSize s = minimum ? w->minimumSizeHint().expandedTo(w->minimumSize()) : w->sizeHint();
      if (s.isValid()) size = size.expandedTo(s);
    }
    // What the strip and the frame take around the pages.
    const TRect display = FControl->DisplayRect();
    return size + QSize(std::max(0, FControl->width() - display.Width()),
                        std::max(0, FControl->height() - display.Height()));
  }
  TUiPageControl* FControl;
  QList<QLayoutItem*> FItems;
};

// ---- Sheet ----

TUiTabSheet::TUiTabSheet(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  // Created hidden; only its page control shows it.
  QWidget::setVisible(false);
  if (auto* control = qobject_cast<TUiPageControl*>(parent)) SetPageControl(control);
}

TUiTabSheet::~TUiTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

void TUiTabSheet::Changed() {
  if (FPageControl) FPageControl->TabsChanged();
}

void TUiTabSheet::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  Changed();
}

void TUiTabSheet::SetColor(TColor color) {
  if (color == FColor) return;
  // With UseColoredTabs off every sheet has the control's colour: another one switches it on.
  if (FPageControl && !FPageControl->UseColoredTabs() && color != FPageControl->Color())
    FPageControl->SetUseColoredTabs(true);
  FColor = color;
  update();
  Changed();
}

void TUiTabSheet::SetImageIndex(int index) {
  if (index == FImageIndex) return;
  FImageIndex = index;
  Changed();
}

void TUiTabSheet::SetDisabledIndex(int index) {
  if (index == FDisabledIndex) return;
  FDisabledIndex = index;
  Changed();
}

void TUiTabSheet::SetTabVisible(bool visible) {
  if (visible == FTabVisible) return;
  FTabVisible = visible;
  Changed();
}

void TUiTabSheet::SetTabEnabled(bool enabled) {
  if (enabled == FTabEnabled) return;
  FTabEnabled = enabled;
  Changed();
}

void TUiTabSheet::SetPageControl(TUiPageControl* control) {
  if (control == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  if (control) control->InsertPage(this);
}

int TUiTabSheet::PageIndex() const { return FPageControl ? FPageControl->indexOf(this) : -1; }

void TUiTabSheet::SetPageIndex(int index) {
  if (!FPageControl) return;
  const int last = FPageControl->PageCount() - 1;
  if (index < 0 || index > last) {
    throw std::out_of_range(QStringLiteral("%1 is an invalid PageIndex value. PageIndex must be "
                                           "between 0 and %2")
                                .arg(index)
                                .arg(last)
                                .toStdString());
  }
  FPageControl->MovePage(this, index);
}

int TUiTabSheet::TabIndex() const {
  if (!FTabVisible || !FPageControl) return -1;
  int tab = 0;
  for (const TUiTabSheet* page : FPageControl->FPages) {
    if (page == this) return tab;
    if (page->FTabVisible) ++tab;
  }
  return -1;
}

void TUiTabSheet::setVisible(bool visible) {
  if (FPageControl && !FPageControl->FChangingSheet && visible == isHidden()) {
    qWarning("You cannot change the Visible property of a page");
    return;
  }
  QWidget::setVisible(visible);
}

bool TUiTabSheet::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange: {
      // A sheet given to a page control as a child belongs to it; one taken elsewhere leaves it.
      auto* control = qobject_cast<TUiPageControl*>(parentWidget());
      if (control != FPageControl) SetPageControl(control);
      break;
    }
    case QEvent::ToolTipChange:
      Changed();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TUiTabSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  bool handled = false;
  const TRect client = TRect::OfSize(width(), height());
  if (OnPaintBackground) CallGuarded([&] { OnPaintBackground(this, painter, client, handled); });
  if (!handled) painter.fillRect(client.ToQRect(), ToQColor(FColor));
}

// ---- Page control ----

TUiPageControl::TUiPageControl(QWidget* parent) : TUiCustomTabControl(parent) {
  resize(width(), 150);
  FPageLayout = new TUiPageLayout(this);
}

TUiPageControl::~TUiPageControl() {
  // The sheets outlive the list for a moment: they are children of the control.
  for (TUiTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TUiTabSheet* TUiPageControl::GetPage(int index) const {
  return index >= 0 && index < PageCount() ? FPages[size_t(index)] : nullptr;
}

int TUiPageControl::indexOf(const QWidget* page) const {
  const auto it = std::find(FPages.begin(), FPages.end(), page);
  return it == FPages.end() ? -1 : int(it - FPages.begin());
}

void TUiPageControl::addWidget(QWidget* page) {
  if (auto* sheet = qobject_cast<TUiTabSheet*>(page)) sheet->SetPageControl(this);
}

void TUiPageControl::InsertPage(TUiTabSheet* sheet) {
  FPages.push_back(sheet);
  sheet->FPageControl = this;
  FChangingSheet = true;
  if (sheet->parentWidget() != this) sheet->setParent(this);
  sheet->hide();
  FChangingSheet = false;
  FPageLayout->addWidget(sheet);
  sheet->setGeometry(DisplayRect().ToQRect());
  sheet->FColor = UseColoredTabs() ? sheet->FColor : Color();
  TabsChanged();
}

void TUiPageControl::RemovePage(TUiTabSheet* sheet) {
  // The active page is given up before the sheet leaves the list.
  if (sheet == FActivePage) SetActivePage(nullptr);
  FPages.erase(std::remove(FPages.begin(), FPages.end(), sheet), FPages.end());
  FPageLayout->removeWidget(sheet);
  TabsChanged();
  sheet->FPageControl = nullptr;
}

void TUiPageControl::MovePage(TUiTabSheet* sheet, int index) {
  const int from = indexOf(sheet);
  if (from < 0 || from == index) return;
  FPages.erase(FPages.begin() + from);
  FPages.insert(FPages.begin() + index, sheet);
  TabsChanged();
}

TUiTabSheet* TUiPageControl::SheetOfTab(int tab) const {
  if (tab < 0) return nullptr;
  for (TUiTabSheet* page : FPages)
    if (page->TabIndex() == tab) return page;
  return nullptr;
}

void TUiPageControl::SetSheetVisible(TUiTabSheet* sheet, bool visible) {
  const bool changing = FChangingSheet;
  FChangingSheet = true;
  sheet->QWidget::setVisible(visible);
  FChangingSheet = changing;
}

void TUiPageControl::ShowPage(TUiTabSheet* sheet) {
  TUiTabSheet* old = FActivePage;
  if (sheet == old) return;
  QWidget* form = window();
  QWidget* focus = form ? form->focusWidget() : nullptr;
  const bool focusOnOld = old && focus && (focus == old || old->isAncestorOf(focus));
  if (sheet) {
    sheet->setGeometry(DisplayRect().ToQRect());
    sheet->raise();
    SetSheetVisible(sheet, true);
  }
  // The focus leaves the page that goes for the first control of the new one (or the control).
  if (focusOnOld) {
    QWidget* target = nullptr;
    if (sheet) {
      for (QWidget* w = sheet->nextInFocusChain(); w && w != sheet; w = w->nextInFocusChain()) {
        if (!sheet->isAncestorOf(w)) continue;
        if (w->isVisibleTo(sheet) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
          target = w;
          break;
        }
      }
    }
    (target ? target : static_cast<QWidget*>(this))->setFocus(Qt::OtherFocusReason);
  }
  if (old) SetSheetVisible(old, false);
  FActivePage = sheet;
}

void TUiPageControl::SetActivePage(TUiTabSheet* sheet) {
  if (sheet && sheet->FPageControl != this) return;
  // The sheet is not shown here: only ShowPage shows it, once the change is allowed.
  if (IsLoading()) {
    FActivePage = sheet;
    return;
  }
  const int tab = sheet ? sheet->TabIndex() : -1;
  if (tab < 0) ShowPage(sheet);
  SetTabIndex(tab);
}

int TUiPageControl::ActivePageIndex() const { return FActivePage ? indexOf(FActivePage) : -1; }

void TUiPageControl::SetActivePageIndex(int index) { SetActivePage(GetPage(index)); }

void TUiPageControl::HideAllTabs() {
  for (TUiTabSheet* page : std::vector<TUiTabSheet*>(FPages)) page->SetTabVisible(false);
}

void TUiPageControl::ShowAllTabs() {
  for (TUiTabSheet* page : std::vector<TUiTabSheet*>(FPages)) page->SetTabVisible(true);
}

void TUiPageControl::SelectNextPage(bool GoForward) {
  const int n = PageCount();
  if (n == 0) return;
  const int active = ActivePageIndex();
  for (int k = 1; k <= n; ++k) {
    int i;
    if (active >= 0)
      i = ((GoForward ? active + k : active - k) % n + n) % n;
    else
      i = GoForward ? k - 1 : n - k;
    TUiTabSheet* page = FPages[size_t(i)];
    // A page whose tab is hidden or disabled cannot be chosen by its tab: it is passed over.
    if (!page->TabVisible() || !page->TabEnabled()) continue;
    SetActivePage(page);
    return;
  }
}

void TUiPageControl::ShowControl(QWidget* control) {
  auto* sheet = qobject_cast<TUiTabSheet*>(control);
  if (sheet && sheet->FPageControl == this) SetActivePage(sheet);
}

bool TUiPageControl::CanChange(int NewIndex) {
  const bool allow = FInLoaded || TUiCustomTabControl::CanChange(NewIndex);
  // The page is switched before the tab index changes.
  if (allow) ShowPage(SheetOfTab(NewIndex));
  return allow;
}

void TUiPageControl::Change() {
  // A tab chosen without the changing check (the layout's own choice) brings its page along.
  if (TabIndex() >= 0) {
    TUiTabSheet* sheet = SheetOfTab(TabIndex());
    if (sheet && sheet != FActivePage) ShowPage(sheet);
  }
  if (!FInLoaded) TUiCustomTabControl::Change();
}

void TUiPageControl::TabsChanged() {
  TUiTabDataList& tabs = Tabs();
  tabs.Clear();
  for (TUiTabSheet* page : FPages) {
    if (!page->TabVisible()) continue;
    TUiTabData* data = tabs.Add();
    data->Caption = page->Caption();
    data->Color = page->Color();
    data->Enabled = page->TabEnabled();
    data->Visible = true;
    data->Hint = page->toolTip();
    data->ImageIndex = page->ImageIndex();
    data->DisabledIndex = page->DisabledIndex();
  }
  if (FActivePage && !IsLoading()) {
    // The current tab follows the active page; a page without a tab leaves no tab current.
    StoreTabIndex(FActivePage->TabIndex());
  }
  TUiCustomTabControl::TabsChanged();
  // The strip may have grown or gone.
  updateGeometry();
}

void TUiPageControl::Loaded() {
  if (!IsLoading()) return;
  FInLoaded = true;
  TUiCustomTabControl::Loaded();
  SetTabIndex(-1);
  Layout();
  TUiTabSheet* page = FActivePage;
  if (FActivePageDefault && FActivePageDefault != FActivePage) page = FActivePageDefault;
  FActivePage = nullptr;
  TabsChanged();
  SetActivePage(page);
  FInLoaded = false;
}

void TUiPageControl::SetColor(TColor value) {
  TUiCustomTabControl::SetColor(value);
  if (UseColoredTabs()) return;
  for (TUiTabSheet* page : FPages) {
    page->FColor = Color();
    page->update();
  }
}

void TUiPageControl::SetUseColoredTabs(bool value) {
  TUiCustomTabControl::SetUseColoredTabs(value);
  if (value) return;
  for (TUiTabSheet* page : FPages) {
    page->FColor = Color();
    page->update();
  }
  TabsChanged();
}

void TUiPageControl::CloseCurrentTab() {
  if (!FActivePage) return;
  const int old = TabIndex();
  delete FActivePage;
  SetTabIndex(std::max(old - 1, 0));
}

void TUiPageControl::MoveCurrentTab(int target) {
  TUiTabSheet* to = SheetOfTab(target);
  if (FActivePage && to) FActivePage->SetPageIndex(indexOf(to));
}

bool TUiPageControl::PaintCardBackground(QPainter& canvas, int row, const TRect& rect) {
  if (TUiCustomTabControl::PaintCardBackground(canvas, row, rect)) return true;
  if (row != 0 || TabIndex() < 0 || !FActivePage) return false;
  canvas.fillRect(rect.ToQRect(), ToQColor(FActivePage->Color()));
  return true;
}

void TUiPageControl::AlignChildren(const TRect& display) {
  for (TUiTabSheet* page : FPages) page->setGeometry(display.ToQRect());
}

void TUiPageControl::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
    // Ctrl+Tab from a control inside the pages; with Shift it goes back.
    const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    CallGuarded([this, forward] { SelectNextPage(forward); });
    event->accept();
    return;
  }
  TUiCustomTabControl::keyPressEvent(event);
}
