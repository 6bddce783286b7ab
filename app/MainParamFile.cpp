// Parameter configuration files: the settings of the parameter and Wi-Fi pages saved to and
// loaded from an INI file the user names (the format is app/ParamFile).
#include <QComboBox>

#include "app/Defs.h"
#include "app/Main.h"
#include "app/ParamFile.h"
#include "platform/CodePage.h"
#include "platform/Prompts.h"

void TMainForm::btn17Click() {
  platform::FileDialogRequest request;
  request.filter = QStringLiteral("TXT Files (*.txt)");
  request.defaultExt = QStringLiteral("TXT");
  request.initialDir = FProgramDir;
  const std::optional<QString> path = platform::Prompts().SaveFile(request);
  if (!path) return;
  QString error;
  if (!app::SaveParamFile(*path, platform::AnsiCodePage(), ReadParamPage(), ReadWifiPage(), &error))
    platform::ShowError(QStringLiteral("%1 could not be saved: %2").arg(*path, error), Defs::ErrorInfo);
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
  if (!app::LoadParamFile(*path, platform::AnsiCodePage(), values, wifi, &error)) {
    platform::ShowError(QStringLiteral("%1 could not be read: %2").arg(*path, error), Defs::ErrorInfo);
    return;
  }
  // Indexes are set directly: the domain's channel boxes and the key page keep their state.
  WriteParamPage(values);
  WriteWifiPage(wifi);
}
