// Parameter configuration files: the settings of the parameter and Wi-Fi pages saved to and
// loaded from an INI file the user names (the format is app/ParamFile).
#include <QComboBox>
#include <QFileInfo>

#include "app/Defs.h"
#include "app/Main.h"
#include "app/ParamFile.h"
#include "platform/Prompts.h"

void TMainForm::btn17Click() {
  // A character the file cannot hold is refused here, before a file is chosen, rather than
  // stored as "?".
  const app::ParamPageValues values = ReadParamPage();
  const app::WifiPageValues wifi = ReadWifiPage();
  if (const std::optional<QString> field = app::UnstorableParamField(values, wifi)) {
    platform::ShowError(Defs::ParamFileCharMissing.arg(Defs::FieldCaption(findChild<QWidget*>(*field))),
                        Defs::ErrorInfo);
    return;
  }
  platform::FileDialogRequest request;
  request.filter = QStringLiteral("TXT Files (*.txt)");
  request.defaultExt = QStringLiteral("TXT");
  request.initialDir = FProgramDir;
  const std::optional<QString> path = platform::Prompts().SaveFile(request);
  if (!path) return;
  QString error;
  if (!app::SaveParamFile(*path, values, wifi, &error))
    platform::ShowError(Defs::FileNotSaved.arg(QFileInfo(*path).fileName(), error), Defs::ErrorInfo);
}

void TMainForm::btn16Click() {
  platform::FileDialogRequest request;
  // The text files first: they are what the save button writes.
  request.filter = QStringLiteral("TXT Files (*.txt);;Binary Files (*.hex *.bin)");
  request.initialDir = FProgramDir;
  const std::optional<QString> path = platform::Prompts().OpenFile(request);
  if (!path) return;
  app::ParamPageValues values = ReadParamPage();
  app::WifiPageValues wifi = ReadWifiPage();
  QString error;
  if (!app::LoadParamFile(*path, values, wifi, &error)) {
    platform::ShowError(Defs::FileNotRead.arg(QFileInfo(*path).fileName(), error), Defs::ErrorInfo);
    return;
  }
  // Indexes are set directly: the key page and the channel boxes' check marks keep their state;
  // which boxes can be changed follows the domain loaded.
  WriteParamPage(values);
  WriteWifiPage(wifi);
}
