#include "app/LanguageForms.h"

#include "app/Defs.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "link/PubComm.h"
#include "widgets/UiGroupBar.h"

TLanguageForms::TLanguageForms() {
  FMainForm = std::make_unique<TMainForm>();
  FProgressForm = std::make_unique<TProgressForm>();
  CreatePubComm();
  // The font editor is made when its page is first chosen.
  if (auto* nav = FMainForm->findChild<TUiGroup*>(QStringLiteral("rgNav"))) {
    for (int i = 0; i < nav->Items().Count(); ++i)
      if (nav->Items().GetItem(i)->Tag() == 200) FMainForm->NavItemClick(nav->Items().GetItem(i));
  }
}

TLanguageForms::~TLanguageForms() {
  FProgressForm.reset();
  FMainForm.reset();
  FreePubComm();
}

QList<QWidget*> TLanguageForms::Forms() const { return Defs::LanguageForms(); }
