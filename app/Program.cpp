#include "app/Program.h"

#include <memory>

#include "app/Main.h"
#include "app/Progress.h"
#include "fonttool/SetLogo.h"
#include "bluetooth/BthAPI.h"
#include "fonttool/UniCreate.h"
#include "fonttool/UniProp.h"
#include "link/PubComm.h"
#include "link/VornMBus.h"
#include "platform/Application.h"

namespace app {

int RunProgram(int argc, char** argv) {
  // An exception that leaves a handler is shown in an error box, and the program goes on.
  platform::Application application(argc, argv);
  // The Bluetooth stack loader comes before any form.
  CreateBthAPI();

  // The forms in their order: the main window (its creation sets up the links and the
  // navigation), the progress dialog, the logo slot dialog, the font generator and font format
  // dialogs, then the Bluetooth holder, which the main window has normally made already.
  auto mainForm = std::make_unique<TMainForm>();
  auto progressForm = std::make_unique<TProgressForm>();
  progressForm->SetMainWindow(mainForm.get());
  progressForm->OnCancelTransfer = [form = mainForm.get()] {
    if (TVornMBusComm* link = form->VornMBusComm()) link->CancelTransfer();
  };
  auto setLogoDlg = std::make_unique<TSetLogoDlg>(mainForm.get());
  auto createForm = std::make_unique<TfrmCreate>();
  auto propertyForm = std::make_unique<TFrmProperty>();
  CreatePubComm();

  // Showing the main window runs its show handler: language, defaults, "Config.cfg".
  mainForm->show();
  const int result = application.exec();

  // Closing the window has set StopFlag; destroying it frees the links and saves "Config.cfg".
  propertyForm.reset();
  createForm.reset();
  setLogoDlg.reset();
  progressForm.reset();
  mainForm.reset();
  FreePubComm();
  FreeBthAPI();
  return result;
}

}  // namespace app
