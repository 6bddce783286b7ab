#pragma once
// A stack of pages of which one, the active page, is shown, with a tab strip for the pages whose
// tab is visible. A control whose pages all hide their tabs has no strip; its owner switches
// pages by setting ActivePage.

#include <QStackedWidget>
#include <QWidget>
#include <functional>

#include "widgets/UiTypes.h"

class QTabBar;
class TUiPageControl;

class TUiTabSheet : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
  Q_PROPERTY(bool TabEnabled READ TabEnabled WRITE SetTabEnabled)

 public:
  explicit TUiTabSheet(QWidget* parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool visible);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool enabled);

  // The owning page control (nullptr while the sheet sits elsewhere).
  TUiPageControl* PageControl() const;
  // Position in the owner's page list, -1 without owner.
  int PageIndex() const;
  // Moves the sheet in the owner's list; throws std::out_of_range beyond the last index.
  void SetPageIndex(int index);
  // -1 while the tab is hidden, else the number of earlier pages with a visible tab.
  int TabIndex() const;

 private:
  void Changed();
  QString FCaption;
  bool FTabVisible = true;
  bool FTabEnabled = true;
};

class TUiPageControl : public QStackedWidget {
  Q_OBJECT

 public:
  explicit TUiPageControl(QWidget* parent = nullptr);

  int PageCount() const { return count(); }
  TUiTabSheet* GetPage(int index) const;
  TUiTabSheet* ActivePage() const;
  // Shows the sheet (ignored when it belongs to another control); nullptr hides every page.
  virtual void SetActivePage(TUiTabSheet* sheet);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  void HideAllTabs();
  void ShowAllTabs();
  // Index of the selected tab among the visible tabs, -1 when the active page has no tab.
  int TabIndex() const { return FTabIndex; }
  // Steps to the next (or previous) page with a visible tab, wrapping around.
  void SelectNextPage(bool forward);

  // Rebuilds the tab strip from the pages; called by the sheets when their tab changes.
  void TabsChanged();

  std::function<void(QObject* Sender, bool& AllowChange)> OnChanging;
  TNotifyEvent OnChange;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPage(TUiTabSheet* sheet);
  void TabClicked(int tab);
  void PlaceTabBar();

  QTabBar* FTabBar = nullptr;
  bool FNone = false;  // ActivePage was set to nullptr: no page is shown
  int FTabIndex = -1;
  bool FRebuilding = false;
};
