#pragma once
// The logo page: a bitmap opened, scaled to one bit per dot, saved as a one-bit bitmap, converted
// and downloaded into one of ten logo slots over the framed link (command 32 column by column, 34
// row by row); the stored logos printed or cleared through the raw short senders. The page also
// opens the logo download form.

#include <QImage>
#include <QString>
#include <cstdint>

#include "fonttool/Convertrv4image.h"
#include "fonttool/LogoHost.h"
#include "link/FramedTransport.h"

class QComboBox;
class QLabel;
class QSpinBox;
class TUiStatusPane;

struct TLogoPageControls {
  QLabel* imgLogo = nullptr;        // the scaled one-bit picture
  QSpinBox* spedX = nullptr;        // target width and height in dots
  QSpinBox* spedY = nullptr;
  QComboBox* logoIndex = nullptr;   // cbb_logoIndex: slot "1" .. "10"
  TUiStatusPane* rspMsg = nullptr;  // the status bar's message pane
};

// What the page keeps between its handlers; the window owns the one instance.
struct TLogoPageState {
  QImage imgOrig;        // the picture as loaded
  QImage logo;           // the picture imgLogo shows
  QString LogoFileName;  // the opened bitmap's name with ".~tmp": where the scaled picture is saved
  TConvertrv4image converter;
};

// How a channel shows a logo transfer beside the progress dialog: the serial and USB transfers
// put the connect status and the failures into the status pane; the USB one shows no download
// status.
struct TLogoChannelStyle {
  bool statusInPane = false;
  bool downloadStatus = true;
};
TLogoChannelStyle LogoChannelStyle(TMode mode);

// The one-bit bitmap file of a picture (a 62-byte header with its two-colour palette); false with
// *error set when it cannot be written.
bool SaveMonoBitmap(const QImage& picture, const QString& fileName, QString* error);

class TLogoPage {
 public:
  TLogoPage(TLogoHost& host, TLogoPageState& state, TLogoPageControls controls)
      : host_(host), state_(state), controls_(controls) {}

  // btnOpenImgClick: the open-picture dialog, then OpenImageFile.
  void OpenImage();
  void OpenImageFile(const QString& fileName);
  // spedXChange, spedYChange: imgLogo redrawn from the picture with the two factors.
  void Rescale();
  // btnDownLogoClick (column format, command 32) and btnDownloadLogoHorClick (row format, 34).
  void Download(bool rowFormat);
  // The transfer of the converted logo with a command, on the channel the host sets up.
  bool DownloadLogo(std::uint8_t command);
  // btnPrnLogoClick, btnClearLogoClick.
  void PrintLogo();
  void ClearLogo();

 private:
  void ShowPane(const QString& text);

  TLogoHost& host_;
  TLogoPageState& state_;
  TLogoPageControls controls_;
};
