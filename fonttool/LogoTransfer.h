#pragma once
// The one logo transfer over the framed link, shared by the logo page, the logo download form and
// the slot download: connect, the packets with the progress dialog's counts, goodbye. Every way
// out of it (a failed step, a cancel, an exception) leaves the link and the progress dialog closed
// once the run is destroyed; a failure shows its text with the dialog's OK button.

#include <QString>
#include <functional>
#include <vector>

#include "fonttool/LogoBlocks.h"
#include "fonttool/LogoHost.h"

struct TLogoTransferTexts {
  QString connect, connectFail, download, downloadFail, disconnect, disconnectFail;
};

// How a form shows a transfer beside the progress dialog.
struct TLogoTransferView {
  TLogoTransferTexts texts;
  // The progress dialog's total (the packets' progress counts run up to it).
  int total = 0;
  // The form's own status line (the logo page's status pane, the form's status bar); may be empty.
  // It shows "%d/%d" for every packet sent.
  std::function<void(const QString&)> pane;
  // The connect status and the failure texts also go to the pane; otherwise the pane is cleared
  // when the packets start.
  bool statusInPane = false;
  // The dialog shows the download status when the packets start.
  bool downloadStatus = true;
  // What the pane shows after a failed packet (the download failure text when empty).
  QString packetFailPane;
};

// Opens the run's link and runs the transfer. True when every packet and the goodbye went
// through (the run has then finished: dialog and link closed). False when the link could not be
// opened (the reason has been shown) or a step failed (its text has been shown).
bool RunLogoTransfer(TLogoLinkRun& run, const std::vector<TLogoPacket>& packets,
                     const TLogoTransferView& view);
