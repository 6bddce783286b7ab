#include "app/LanguageForms.h"

#include "app/Defs.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "fonttool/DnLogo.h"
#include "fonttool/SetLogo.h"
#include "fonttool/UniCreate.h"
#include "fonttool/UniProp.h"
#include "link/PubComm.h"
#include "platform/Prompts.h"
#include "widgets/UiGroupBar.h"

namespace {

// The forms are made for their texts alone: what one of them would tell or ask a user while it is
// made (the font editor's missing font data, for one) is answered without a dialog.
class QuietPrompter : public platform::Prompter {
 public:
  platform::MsgResult Message(const QString&, const QString&, platform::MsgIcon,
                              platform::MsgButtons buttons) override {
    switch (buttons) {
      case platform::MsgButtons::YesNo:
      case platform::MsgButtons::YesNoCancel: return platform::MsgResult::No;
      case platform::MsgButtons::RetryCancel: return platform::MsgResult::Cancel;
      default: return platform::MsgResult::Ok;
    }
  }
  std::optional<QString> OpenFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> Input(const QString&, const QString&, const QString&, bool) override {
    return std::nullopt;
  }
  void Beep() override {}
};

}  // namespace

TLanguageForms::TLanguageForms() {
  FMainForm = std::make_unique<TMainForm>();
  FProgressForm = std::make_unique<TProgressForm>();
  FSetLogoDlg = std::make_unique<TSetLogoDlg>();
  FDnLogo = std::make_unique<TfrmDnLogo>(*FMainForm);
  FCreateForm = std::make_unique<TfrmCreate>();
  FPropertyForm = std::make_unique<TFrmProperty>();
  CreatePubComm();
  // The font editor is made when its page is first chosen.
  std::unique_ptr<platform::Prompter> previous = platform::InstallPrompter(std::make_unique<QuietPrompter>());
  if (auto* nav = FMainForm->findChild<TUiGroup*>(QStringLiteral("rgNav"))) {
    for (int i = 0; i < nav->Items().Count(); ++i)
      if (nav->Items().GetItem(i)->Tag() == 200) FMainForm->NavItemClick(nav->Items().GetItem(i));
  }
  platform::InstallPrompter(std::move(previous));
}

TLanguageForms::~TLanguageForms() {
  FDnLogo.reset();
  FSetLogoDlg.reset();
  FPropertyForm.reset();
  FCreateForm.reset();
  FProgressForm.reset();
  FMainForm.reset();
  FreePubComm();
}

QList<QWidget*> TLanguageForms::Forms() const { return Defs::LanguageForms(); }
