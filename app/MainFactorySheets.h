#pragma once
// The two further test sheets and the service buttons: the logo from a start index, the index
// request and the USB self-test of TabSheet3; the second console of uitbshtTabSheet6 with its
// own memo, log and test page; the buttons that open and close the raw ports, the framed link
// and the Bluetooth client by hand.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/MainOperations.h"

class QAbstractButton;
class QLineEdit;
class TUiStatusPane;
class TVornMBusComm;
class TedCurrencyEdit;
class BthSerialClient;

// One band's size of the last banded raster made (bytes per row * 24 + 5).
extern int RasterChunkSize;
// The status polls of the self-test: tries 0 .. StatusPollTries, each waiting this long.
constexpr int StatusPollTries = 5;
constexpr int StatusPollWaitMs = 2000;

struct TFactorySheetControls {
  QLineEdit* indexHigh = nullptr;         // edt2
  QLineEdit* indexLow = nullptr;          // edt3
  QPlainTextEdit* memo = nullptr;         // MemoSendData
  QCheckBox* hex = nullptr;               // chkbSendDataHex
  QAbstractButton* send = nullptr;        // btnSendData
  QPlainTextEdit* console = nullptr;      // Memo2
  QCheckBox* consoleHex = nullptr;        // chk2
  QPlainTextEdit* consoleLog = nullptr;   // Memo3
  TedCurrencyEdit* charsPerLine = nullptr;  // edCurrencyEdit1
  const TUiStatusPane* channelPane = nullptr;  // rspCommType, rspCommTypeP1, rspCommTypeP2
  const TUiStatusPane* firstPane = nullptr;
  const TUiStatusPane* secondPane = nullptr;
};

struct TFactorySheetContext {
  TRawSender raw;
  TFactorySheetControls controls;
  QString programFolder;
  std::function<TChannelValues()> channel;
  TUSBComm& usb;  // the window's USB printer-class link
  TVornMBusComm& link;
  BthSerialClient* bluetooth = nullptr;
  bool& statusReplyOk;
};

class TFactorySheets {
 public:
  explicit TFactorySheets(TFactorySheetContext context) : c_(std::move(context)) {}

  // TabSheet3.
  void PrintLogoFromIndex();
  void RequestIndex();
  void SelfTest();
  // 0 when the printer answered a status request, -1 when six tries went unanswered; 1 (and
  // nothing sent) on a channel other than the USB printer class.
  int PollUsbStatus();
  bool LoadSelfTestLogo();
  // Sends the band at offset and moves offset on; false once offset has reached the end.
  bool SendRasterBand(const std::vector<std::uint8_t>& stream, std::size_t& offset);
  // The picture as 24-row bands (sets RasterChunkSize); a picture wider than a band buffer
  // holds is refused with a message.
  static bool BitmapToRasterBands(const QString& fileName, std::vector<std::uint8_t>& stream, std::uint8_t m);

  // uitbshtTabSheet6.
  void PrintTestPage();
  void SendConsole();
  void ClearConsole();
  void ClearConsoleLog();

  // Service and Bluetooth buttons.
  void OpenFramedLink();
  void CloseRawPort();
  void OpenRawPort();
  void OpenBluetooth();
  void CloseBluetooth();

 private:
  // "Logo.bmp" of the program folder, or a bitmap the user picks; empty when cancelled.
  QString LogoPicture() const;
  void ResetIndex();

  TFactorySheetContext c_;
};
