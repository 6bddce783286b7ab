#pragma once
// The main window: a navigation bar on the left, a page control on the right (one page per task)
// and a status bar that shows the chosen channel. It owns the link objects, keeps its settings in
// "Config.cfg" in the program folder, previews every key (function keys, the service key
// combinations, focus movement, and the editing keys of the font editor on its page) and offers
// the wait that keeps the interface alive while an operation runs.

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/MainHelpers.h"
#include "app/CommandTour.h"
#include "app/MainState.h"
#include "app/ParamBlocks.h"
#include "fonttool/FontDownloadHost.h"
#include "fonttool/FontEditorKeys.h"
#include "fonttool/LogoHost.h"

namespace Ui {
class FactoryCommands;
class MainForm;
class ParamPageParts;
class WifiPage;
}

class QIODevice;
class TComm;
class TCommandBuilders;
class TFlashRead;
class TLogoPage;
class TMBusComm;
class TTestSends;
class TUiGroupItem;
class TFactorySheets;
class TMachineIdentity;
class TParamPages;
class TRawSender;
class TUSBComm;
class TVornMBusComm;
struct TChannelValues;
struct TFramedContext;
struct TLogoPageState;

// Set when the main window closes or its exit item is chosen: ends TMainForm::WaitMs and the
// raw send loops at once.
extern std::atomic<bool> StopFlag;
// Set by "取消循环发送" and Esc: ends a running loop send or command tour before its next send.
extern std::atomic<bool> LoopCancelFlag;

// The window is the logo forms' host (its link, channel set-up, runner and short senders) and
// the font editor's (its font library download).
class TMainForm : public QWidget, public TLogoHost, public TFontDownloadHost {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The form's controls, by their names.
  Ui::MainForm* ui = nullptr;

  // Owned link objects.
  TVornMBusComm* VornMBusComm() const { return FVornMBusComm.get(); }
  TMBusComm* MBusComm() const { return FMBusComm.get(); }
  // The serial port component of the raw channel.
  TComm* cm1() const { return Fcm1.get(); }
  // What the operations keep for the whole run (resume flags, model texts, the USB link).
  TMainState& State() { return FState; }
  QString ConfigFileName() const;

  // The font editor (nullptr until its page was first chosen, or when none can be made).
  TFontEditorKeys* FontEditor() const { return FFontEditor.get(); }
  // How the font editor is made (tests put in their own); an empty factory puts back the
  // program's editor.
  static void SetFontEditorFactory(TFontEditorFactory factory);

  // ---- Handlers
  void InitNavigation();
  void NavItemClick(TUiGroupItem* Sender);
  void btnExitClick();
  void CommRGClick();
  void rgbCommSetUSBClick();
  void IPAddrEdChange();
  void PortCBChange();
  void IPPortEdChange();
  void BaudRateCBChange();
  void CommRG1Click();
  void ShowPrinterTypeFields();
  void PortCBDropDown();
  void btnOpenDrawerClick();
  void btnGenLangFileClick();
  void cb_LngChange();

  // Keys; true when the key was used (and is then not passed on).
  bool FormKeyDown(int key, Qt::KeyboardModifiers shift);

  // Waits ms milliseconds while processing events; returns early once StopFlag is set.
  void WaitMs(int ms);
  // Reads ("Config.cfg" present) or writes the settings file.
  void LoadSaveConfig(bool load);

  // Raw short-command senders of the four channels.
  void SendCommandTcp(const std::uint8_t* bytes, std::size_t count);
  void SendCommandCom(const std::uint8_t* bytes, std::size_t count);
  void SendCommandUsb(const std::uint8_t* bytes, std::size_t count);
  void SendCommandBluetooth(const std::uint8_t* bytes, std::size_t count);

  // ---- Raw ESC/POS channel (MainRaw.cpp)
  // The send memo as bytes, sent on the chosen channel. An open failure is shown.
  void btnSendDataClick();
  // The same for callers that go on afterwards: false when the port could not be opened (the
  // reason has been shown, or put into *error when that is given).
  bool SendMemoData(QString* error = nullptr);
  void btnClearSendDataClick();
  void btnClearLogClick();
  // Sends the bytes on the chosen channel; false when nothing could be sent. Opening a serial
  // port or the USB printer may throw ECommsError.
  bool SendStream(const std::vector<std::uint8_t>& stream);
  bool SendStreamCom(const std::vector<std::uint8_t>& stream);
  bool SendStreamTcp(const std::vector<std::uint8_t>& stream);
  bool SendStreamUsb(const std::vector<std::uint8_t>& stream);
  bool SendStreamBluetooth(const std::vector<std::uint8_t>& stream);
  // One time-stamped line in both logs.
  void AppendLog(const QString& text);
  // One line at the end of the send memo.
  void AddSendLine(const QString& text);
  void cm1ReceiveData(QObject* Sender, const std::uint8_t* Buffer, std::uint16_t BufferLength);
  void usbCommTestReceiveData(QObject* Sender, const std::uint8_t* Buffer, std::uint16_t Length);
  // Reads what the Bluetooth client has (waiting up to 800 ms for the first bytes); true when
  // bytes were read. Raises EBthClientError when the client is not connected.
  bool BlueToothReceiveData();
  // Set by the USB and Bluetooth receive handlers when an answer begins with 0x12 or 0x32.
  bool StatusReplyOk = false;

  // ---- Channel set-up of the framed link, shared by its operations (MainChannel.cpp)
  // Sets the link's mode, channel properties and device number from the channel page; false
  // when no channel is chosen. Raises EInvalidDeviceNumber for an address the TCP/IP channel
  // cannot take as a device number.
  bool ChannelSetup();
  // ChannelSetup for an operation about to start: what stops it (no channel chosen, an address
  // that is no device number) is shown, with the focus on the address, and false returned.
  bool ChannelSetupShown();
  // Puts "192.168.1.7" into every IP field whose text is not a dotted address.
  void ValidateIpFields();
  static bool IsValidIpText(const QString& text);

  // ---- Communication test, probe, model and machine serial (MainTest.cpp)
  void TestBtnClick();
  void btn5Click();
  void btn4Click();
  // True when the serial is well-formed (sets MachineHeadType and MachineVoltage); otherwise
  // shows the one message and returns false.
  bool CheckMachineSerial(const QString& serial);

  // ---- Firmware update (MainFirmware.cpp)
  void UpdateProgramBtnClick();
  // True when the name occurs in the file (NUL bytes read as blanks), read in 4,096-byte pieces.
  bool FileContainsChipName(QIODevice& file, const QByteArray& name);

  // True while a framed-link operation (F2, the probe, F5, F6, F7, the upload) runs; a second
  // one started meanwhile does nothing.
  bool FramedOperationRunning() const { return FFramedBusy; }

  // ---- Font library and voice file download (MainFont.cpp)
  void DownloadDataBtnClick();
  // Sends the combined font image "zk16.hex" of the program folder (or a file the user picks)
  // with blocks 121 to 123 replaced by the parameter blocks; the font editor calls it too.
  void DownloadFontLibrary(int unused) override;
  void btn_DNVoiceFileClick();

  // ---- Parameter download and upload (MainParams.cpp)
  void DownloadParamBtnClick();
  void btn_UploadParamClick();
  // True after a successful upload; the next download then skips its read-back question.
  bool ParamsReadBack = false;
  // The controls of the parameter and Wi-Fi pages as values, and back (no change handler runs).
  app::ParamPageValues ReadParamPage() const;
  void WriteParamPage(const app::ParamPageValues& values);
  app::WifiPageValues ReadWifiPage() const;
  void WriteWifiPage(const app::WifiPageValues& values);
  // The parameter page's own controls (merged into the shell's groups) and the Wi-Fi page.
  std::shared_ptr<Ui::ParamPageParts> pui;
  std::shared_ptr<Ui::WifiPage> wui;

  // ---- Wi-Fi page (MainWifi.cpp)
  void cbbDoMainCbxChange();
  void ResetChannelBoxes();
  void cbb_wifi_keyTypeChange();
  void LayoutWepKeyEdits();
  void KeyLengthCbxChange();
  // Hex key filters: true when the character may be typed (backspace, 0-9, A-F, a-f).
  static bool KeysEdtKeyPress(QChar key);
  static bool PswEdtKeyPress(QChar key);
  void Flag1Click();
  void btn3Click();
  void btn2Click();
  void UiRadioGroup1Click();

  // ---- Parameter configuration files (MainParamFile.cpp)
  void btn17Click();
  void btn16Click();

  // ---- Factory page: command builders and quick tests, test sends, flash read (MainFactory.cpp)
  void Button17Click();
  void Button16Click();
  void Button1Click();
  void chkbPrnRotateClick();
  void chkbInversionClick();
  void Button12Click();
  void Button13Click();
  void Button14Click();
  void Button15Click();
  void Button3Click();
  void Button2Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button10Click();
  void Button11Click();
  void Button9Click();
  void btnPrintSetClick();
  void rgbPrintModeClick();
  void btnCutPaperClick();
  void btnPrintBCodeClick();
  void cbxBCodeTypeChange();
  void btnFastTestFontStyleClick();
  void btnFastTestPrintFeedClick();
  void btnFastTestPageEdgeClick();
  void btnFastTestOrigPosClick();
  void btnFastTestGradeClick();
  void btnFastTestTabHoriClick();
  void btnFastTestTabVertClick();
  void btnFastTestAlignModeClick();
  void btnFastTestPrintBCodeClick();
  void btnFastTestPaperCutClick();
  void btnFastTestPrintImageClick();
  // The picture file as the GS v 0 raster (m, xL, xH, yL, yH, rows); false when unreadable.
  static bool BitmapToRaster(const QString& fileName, std::uint8_t m, std::vector<std::uint8_t>& stream);
  void Button19Click();
  void Button18Click();
  void Button20Click();
  void btn_AllESCPOSCmdClick();
  // One command tour row record sent on the chosen channel; false when it could not be sent.
  bool SendCommandBuffer(const QByteArray& description, const std::uint8_t* bytes, std::size_t count);
  void UpLoadFlashBtnClick();
  void FlashReadProgress(QObject* Sender, std::int64_t position, std::int64_t total);
  // Esc: ends a running loop send, command tour or flash read.
  void CancelFactorySends();
  // The factory page's command pages, and the flash read running on the other-settings page.
  std::shared_ptr<Ui::FactoryCommands> fui;
  TFlashRead& FlashRead() const { return *FFlashRead; }
  // Tests: a shorter pause between the command tour's rows.
  void SetTourPauseMsForTest(int ms) { FTourPauseMs = ms; }

  // ---- Logo page (MainLogo.cpp)
  void btnOpenImgClick();
  void spedXChange();
  void spedYChange();
  void btnDownLogoClick();
  void btnDownloadLogoHorClick();
  void btnPrnLogoClick();
  void btnClearLogoClick();
  // Opens the logo download form.
  void btnDownloadLogoClick();
  // The logo forms' host.
  std::unique_ptr<TLogoLinkRun> BeginLinkRun() override;
  TLogoChannel Channel() const override;
  void SendShortCommand(const std::vector<std::uint8_t>& bytes) override;
  QString ProgramFolder() const override;
  TLinkTexts LinkTexts() const override;

  // ---- Factory test sheets and service buttons (MainFactorySheets.cpp)
  void btn9Click();
  void btn10Click();
  void btn11Click();
  void btn8Click();
  int PollUsbStatus();
  bool LoadSelfTestLogo();
  bool SendRasterBand(const std::vector<std::uint8_t>& stream, std::size_t& offset);
  static bool BitmapToRasterBands(const QString& fileName, std::vector<std::uint8_t>& stream, std::uint8_t m);
  void btn12Click();
  void btn13Click();
  void btn14Click();
  void btn15Click();
  void btn_openClick();
  void btn6Click();
  void btn7Click();
  void btn_OpenBlueToothClick();
  void btn_CloseBlueToothClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormDestroy();
  void BindHandlers();
  // The raw channel's buttons and receive handlers (MainRaw.cpp).
  void BindRawHandlers();
  // The logo page's list and buttons (MainLogo.cpp).
  void BindLogoHandlers();
  // The font and voice download buttons (MainFont.cpp).
  void BindFontDownloadHandlers();
  // Builds the parameter page's own controls and the Wi-Fi page and binds their handlers
  // (MainParams.cpp); runs before the components are listed.
  void SetupParamPages();
  // Builds the factory page's command pages and their operations (MainFactory.cpp).
  void SetupFactoryPages();
  void BindFactoryHandlers();
  // The test sheets' and service buttons' bindings (MainFactorySheets.cpp).
  void BindFactorySheetHandlers();
  bool FontEditorKeyDown(int key, Qt::KeyboardModifiers shift);
  void SelectNavItem(int index, bool click);
  void ShowWifiKeyPage();
  void FillPortList();
  void SaveConfig();
  void LoadConfig();

  // The contexts the operation classes take in place of the window.
  TChannelValues ReadChannelPage() const;
  TFramedContext FramedContext();
  TRawSender RawSender();
  TMachineIdentity MachineIdentity();
  TParamPages ParamPages() const;
  TFactorySheets FactorySheets();
  TCommandBuilders Builders();
  TTestSends TestSends();
  TLogoPage LogoPage();

  std::unique_ptr<TVornMBusComm> FVornMBusComm;
  std::unique_ptr<TMBusComm> FMBusComm;
  std::unique_ptr<TComm> Fcm1;
  std::unique_ptr<TFontEditorKeys> FFontEditor;
  TFlashRead* FFlashRead = nullptr;  // a child of the window
  QString FProgramDir;
  // The components of the form in creation order (the settings file visits them in this order).
  std::vector<QPointer<QWidget>> FComponents;
  TMainState FState;
  std::unique_ptr<TLogoPageState> FLogo;
  bool FRawSending = false;
  // Set while "Config.cfg" is being read.
  bool FLoadingSettings = false;
  // A loop send or command tour runs, and the tour's pause between rows.
  bool FTestSending = false;
  int FTourPauseMs = kTourPauseMs;
  bool FFramedBusy = false;
  // Bytes of the last parameter upload that the pages could not show; downloads write them back
  // while the pages still show what the upload put there.
  app::UnshownFields FParamUnshown;
};

// The program's main window (the first one created).
extern TMainForm* MainForm;

// Raw-channel reply flags (GUI thread only). A caller that wants the printer's text answer sets
// ReplyExpected (and clears ReplyArrived) before a send; the receive handlers set ReplyArrived.
// IndexExpected makes every later USB or Bluetooth send wait for the two index bytes.
extern bool ReplyExpected;
extern bool ReplyArrived;
extern bool IndexExpected;
// The printer family from the model text of the last device information read (0 "RV4T6",
// 1 "ESP32", 2 any other, 3 "TELINK").
extern std::int32_t PrinterKind;
