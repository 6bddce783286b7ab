#include "widgets/UiTabs.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <stdexcept>

TUiTabSheet::TUiTabSheet(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }

void TUiTabSheet::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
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

TUiPageControl* TUiTabSheet::PageControl() const {
  // The stacked widget keeps its pages as children of an inner layout owner: the control itself.
  auto* control = qobject_cast<TUiPageControl*>(parentWidget());
  return control && control->indexOf(const_cast<TUiTabSheet*>(this)) >= 0 ? control : nullptr;
}

int TUiTabSheet::PageIndex() const {
  TUiPageControl* control = PageControl();
  return control ? control->indexOf(const_cast<TUiTabSheet*>(this)) : -1;
}

void TUiTabSheet::SetPageIndex(int index) {
  TUiPageControl* control = PageControl();
  if (!control) return;
  const int last = control->count() - 1;
  if (index < 0 || index > last) {
    throw std::out_of_range(QStringLiteral("%1 is an invalid PageIndex value. PageIndex must be "
                                           "between 0 and %2")
                                .arg(index)
                                .arg(last)
                                .toStdString());
  }
  if (index == PageIndex()) return;
  TUiTabSheet* active = control->ActivePage();
  control->removeWidget(this);
  control->insertWidget(index, this);
  if (active) control->setCurrentWidget(active);
  control->TabsChanged();
}

int TUiTabSheet::TabIndex() const {
  if (!FTabVisible) return -1;
  TUiPageControl* control = PageControl();
  if (!control) return -1;
  int tab = 0;
  for (int i = 0; i < control->PageCount(); ++i) {
    TUiTabSheet* page = control->GetPage(i);
    if (page == this) return tab;
    if (page && page->TabVisible()) ++tab;
  }
  return -1;
}

void TUiTabSheet::Changed() {
  if (TUiPageControl* control = PageControl()) control->TabsChanged();
}

TUiPageControl::TUiPageControl(QWidget* parent) : QStackedWidget(parent) {
  FTabBar = new QTabBar(this);
  FTabBar->setObjectName(QStringLiteral("qt_pagecontrol_tabbar"));
  FTabBar->setDrawBase(true);
  FTabBar->hide();
  connect(FTabBar, &QTabBar::tabBarClicked, this, [this](int tab) { TabClicked(tab); });
  connect(this, &QStackedWidget::widgetRemoved, this, [this](int) { TabsChanged(); });
}

TUiTabSheet* TUiPageControl::GetPage(int index) const {
  return qobject_cast<TUiTabSheet*>(widget(index));
}

TUiTabSheet* TUiPageControl::ActivePage() const {
  return FNone ? nullptr : qobject_cast<TUiTabSheet*>(currentWidget());
}

void TUiPageControl::SetActivePage(TUiTabSheet* sheet) {
  if (sheet && indexOf(sheet) < 0) return;
  const int tab = sheet ? sheet->TabIndex() : -1;
  if (tab < 0) {
    ShowPage(sheet);
    if (FTabIndex != -1) {
      FTabIndex = -1;
      const QSignalBlocker block(FTabBar);
      FTabBar->setCurrentIndex(-1);
    }
    return;
  }
  TabClicked(tab);
}

int TUiPageControl::ActivePageIndex() const {
  TUiTabSheet* active = ActivePage();
  return active ? indexOf(active) : -1;
}

void TUiPageControl::SetActivePageIndex(int index) { SetActivePage(GetPage(index)); }

void TUiPageControl::HideAllTabs() {
  for (int i = 0; i < count(); ++i)
    if (TUiTabSheet* page = GetPage(i)) page->SetTabVisible(false);
}

void TUiPageControl::ShowAllTabs() {
  for (int i = 0; i < count(); ++i)
    if (TUiTabSheet* page = GetPage(i)) page->SetTabVisible(true);
}

void TUiPageControl::SelectNextPage(bool forward) {
  const int n = count();
  if (n == 0) return;
  TUiTabSheet* active = ActivePage();
  // Without an active page, forward starts at index 0 and backward at the last index.
  const int start = active ? indexOf(active) : (forward ? n - 1 : 0);
  for (int step = 1; step <= n; ++step) {
    const int i = ((forward ? start + step : start - step) % n + n) % n;
    TUiTabSheet* page = GetPage(i);
    if (page && page->TabVisible()) {
      if (page != active) SetActivePage(page);
      return;
    }
  }
}

void TUiPageControl::ShowPage(TUiTabSheet* sheet) {
  TUiTabSheet* old = ActivePage();
  if (sheet == old && (sheet || FNone)) return;
  QWidget* focus = QApplication::focusWidget();
  const bool focusOnOld = old && focus && old->isAncestorOf(focus);
  if (sheet) {
    FNone = false;
    setCurrentWidget(sheet);
    sheet->show();
  } else {
    FNone = true;
    if (old) old->hide();
  }
  if (focusOnOld && sheet) {
    // The focus leaves the hidden page for the first control of the new one.
    QWidget* next = sheet->nextInFocusChain();
    while (next && next != sheet && sheet->isAncestorOf(next) &&
           !(next->focusPolicy() & Qt::TabFocus && next->isEnabled() && next->isVisibleTo(sheet)))
      next = next->nextInFocusChain();
    if (next && sheet->isAncestorOf(next))
      next->setFocus(Qt::OtherFocusReason);
    else
      setFocus(Qt::OtherFocusReason);
  }
}

void TUiPageControl::TabClicked(int tab) {
  if (tab < 0) return;
  TUiTabSheet* target = nullptr;
  for (int i = 0; i < count(); ++i) {
    TUiTabSheet* page = GetPage(i);
    if (page && page->TabIndex() == tab) {
      target = page;
      break;
    }
  }
  if (!target || !target->TabEnabled()) return;
  if (target == ActivePage() && FTabIndex == tab) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) {
    const QSignalBlocker block(FTabBar);
    FTabBar->setCurrentIndex(FTabIndex);
    return;
  }
  ShowPage(target);
  FTabIndex = tab;
  {
    const QSignalBlocker block(FTabBar);
    FTabBar->setCurrentIndex(tab);
  }
  if (OnChange) OnChange(this);
}

void TUiPageControl::TabsChanged() {
  if (FRebuilding) return;
  FRebuilding = true;
  {
    const QSignalBlocker block(FTabBar);
    while (FTabBar->count() > 0) FTabBar->removeTab(0);
    for (int i = 0; i < count(); ++i) {
      TUiTabSheet* page = GetPage(i);
      if (!page || !page->TabVisible()) continue;
      const int tab = FTabBar->addTab(page->Caption());
      FTabBar->setTabEnabled(tab, page->TabEnabled());
      FTabBar->setTabToolTip(tab, page->toolTip());
    }
    TUiTabSheet* active = ActivePage();
    FTabIndex = active ? active->TabIndex() : -1;
    FTabBar->setCurrentIndex(FTabIndex);
  }
  FRebuilding = false;
  PlaceTabBar();
}

void TUiPageControl::PlaceTabBar() {
  const bool strip = FTabBar->count() > 0;
  FTabBar->setVisible(strip);
  const int height = strip ? FTabBar->sizeHint().height() : 0;
  setContentsMargins(0, height, 0, 0);
  if (strip) {
    FTabBar->setGeometry(0, 0, width(), height);
    FTabBar->raise();
  }
}

bool TUiPageControl::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
      // Pages arrive through addWidget after construction; rebuild once the loop is idle.
      QMetaObject::invokeMethod(this, [this] { TabsChanged(); }, Qt::QueuedConnection);
      break;
    case QEvent::Polish:
      TabsChanged();
      break;
    default:
      break;
  }
  return QStackedWidget::event(event);
}

void TUiPageControl::resizeEvent(QResizeEvent* event) {
  QStackedWidget::resizeEvent(event);
  PlaceTabBar();
}

void TUiPageControl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
    SelectNextPage(!(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backtab && (event->modifiers() & Qt::ControlModifier)) {
    SelectNextPage(false);
    event->accept();
    return;
  }
  QStackedWidget::keyPressEvent(event);
}
