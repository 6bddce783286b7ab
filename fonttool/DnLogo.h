#pragma once
// The logo download form: picks a bitmap, converts it into a numbered logo and downloads it into
// the printer's logo memory over the main window's framed link; sends the raw commands that print
// or clear a stored logo through the main window's short-command sender; and downloads the
// checked slots of the logo slot dialog with command 9. The main window opens it from its logo
// page and reaches it only through TLogoHost.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "fonttool/Convertrv4image.h"
#include "fonttool/LogoBlocks.h"
#include "fonttool/LogoHost.h"
#include "fonttool/LogoSettings.h"

namespace Ui {
class frmDnLogo;
}

class QAction;
class QMenuBar;
class TSetLogoDlg;

// The packets of the checked slots and, by name, the checked slots that are not sent: a missing
// file, no readable bitmap, a logo of more than 256 blocks. captions(n) names slot n (1..16).
struct TSlotDownloadPlan {
  std::vector<TLogoPacket> packets;
  QStringList problems;
  int slotsSent = 0;
};
TSlotDownloadPlan PlanSlotDownload(const TLogoSettings& settings,
                                   const std::function<QString(int)>& captions);

class TfrmDnLogo : public QDialog {
  Q_OBJECT

 public:
  // slotDialog: the slot dialog the slot download runs (the program's one when null).
  TfrmDnLogo(TLogoHost& host, QWidget* parent = nullptr, TSetLogoDlg* slotDialog = nullptr);
  ~TfrmDnLogo() override;

  Ui::frmDnLogo* ui = nullptr;
  QMenuBar* MainMenu() const { return FMenu; }
  QAction* downloadlogo1() const { return Fdownloadlogo1; }
  QAction* ExitItem() const { return FExitItem; }

  const QString& LogoFileName() const { return FLogoFileName; }
  TConvertrv4image& Converter() { return FConverter; }

  // ---- Handlers
  void ExitItemClick();
  void btn1Click();
  void btn4Click();
  void btn2Click();
  void btn5Click();
  void downloadlogo1Click();

  // Shows a chosen bitmap as if the open dialog had chosen it.
  void OpenLogo(const QString& fileName);
  // The framed download of the converted logo on the channel the main window set up.
  bool DownloadLogo();

 private:
  void SendRaw(const std::vector<std::uint8_t>& bytes);
  void ShowStatus(const QString& text);

  TLogoHost& FHost;
  TSetLogoDlg* FSlots;
  TConvertrv4image FConverter;
  QString FLogoFileName;
  QMenuBar* FMenu = nullptr;
  QAction* Fdownloadlogo1 = nullptr;
  QAction* FExitItem = nullptr;
};
