// The font library download ("下载字库(F6)", also the font editor's download button) and the voice
// file download ("下载语音"): whole files sent over the framed link in 256-byte blocks, command 63
// for the font image and command 25 for a voice file. Blocks 121 to 123 of the font image are the
// printer's parameter area: they are replaced by freshly built parameter blocks, so that a font
// download keeps the printer's settings.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "app/Defs.h"
#include "app/FramedSteps.h"
#include "app/Main.h"
#include "app/MainParamPages.h"
#include "app/ParamBlocks.h"
#include "fonttool/FontImage.h"
#include "link/ByteHelpers.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "ui_Main.h"

using app::ParamBlock;
using app::ParamLayout;

namespace {

constexpr int kBlockSize = app::kParamBlockSize;
constexpr std::uint8_t kCmdConnection = 0x0E;
constexpr std::uint16_t kParamReadBlock = 0x10;
constexpr std::uint8_t kCmdFontBlock = 63;
constexpr std::uint8_t kCmdVoicePacket = 25;
constexpr std::uint16_t kParamStartDownload = 124;
constexpr int kPrnBlock = 121;
constexpr int kNetBlock = 122;
constexpr int kBlankBlock = 123;
// The block number is the 16-bit command parameter.
constexpr qint64 kMaxBlocks = 0xFFFF;

const QString kOpenFilter = QStringLiteral("Hex Files (*.hex);;ALL Files (*)");

// The file the user picks in dlgOpen1; nothing on cancel.
std::optional<QString> PickFile(const QString& title, const QString& programDir) {
  platform::FileDialogRequest request;
  request.title = title;
  request.filter = kOpenFilter;
  request.initialDir = programDir;
  return platform::Prompts().OpenFile(request);
}

// A file the block transfers can number: at most 65,535 blocks. Otherwise the message, and false.
bool NumberableFile(const QString& path) {
  const qint64 blocks = (QFileInfo(path).size() + kBlockSize - 1) / kBlockSize;
  if (blocks <= kMaxBlocks) return true;
  platform::ShowError(Defs::FirmwareTooLarge.arg(QFileInfo(path).fileName()).arg(kMaxBlocks), Defs::ErrorInfo);
  return false;
}

}  // namespace

// The two downloads, step by step in the order they run.
class TFontDownload {
 public:
  TFontDownload(TFramedContext framed, TParamPages pages, QString programDir)
      : framed_(std::move(framed)), pages_(pages), programDir_(std::move(programDir)), link_(framed_.link) {}

  void DownloadFontLibrary();
  void DownloadVoiceFile();

 private:
  // Runs a download's body; an error it raises ends it with its message.
  void Guarded(const std::function<void()>& body);
  void RunFontDownload();
  bool CheckBluetoothName();  // 1
  bool PickFontImage();       // 2
  bool SetUpChannel(bool parameterBlocks);  // 3
  bool Connect();             // 4
  bool StartDownload();       // 5
  bool ReadPrinterBytes();    // 6 to 9
  bool ReadBlock(std::uint8_t number, ParamBlock* into);
  bool SendFile(std::uint8_t command, bool replaceParameterBlocks);  // 10
  bool Disconnect();          // 11
  void RunVoiceDownload();

  TFramedContext framed_;
  TParamPages pages_;
  QString programDir_;
  TVornMBusComm& link_;

  std::optional<TFramedRun> run_;
  QString path_;
  std::int32_t device_ = 0;
  int codePage_ = 0;
  app::ParamPageValues values_;
  app::PrinterKeptBytes kept_;
  TPacketCountShown count_;
};

void TFontDownload::Guarded(const std::function<void()>& body) {
  TFramedOperation operation(framed_.busy);
  if (!operation.Entered()) return;
  try {
    body();
  } catch (const std::exception& error) {
    run_.reset();
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
  }
  run_.reset();
}

void TFontDownload::DownloadFontLibrary() {
  Guarded([this] { RunFontDownload(); });
}

void TFontDownload::RunFontDownload() {
  if (!CheckBluetoothName() || !PickFontImage() || !SetUpChannel(true) || !Connect() ||
      !StartDownload() || !ReadPrinterBytes() || !SendFile(kCmdFontBlock, true) || !Disconnect())
    return;
  platform::ShowMessage(Defs::DownloadDataOk);
}

bool TFontDownload::CheckBluetoothName() {
  codePage_ = platform::AnsiCodePage();
  const app::ParamCheckResult check = app::CheckBluetoothName(pages_.Read(), codePage_);
  if (check.ok()) return true;
  platform::ShowMessage(check.message);
  return false;
}

bool TFontDownload::PickFontImage() {
  path_ = programDir_ + FontImage::kImageFile;
  if (!QFileInfo(path_).isFile()) {
    const std::optional<QString> chosen = PickFile(Defs::OpenFont, programDir_);
    if (!chosen) return false;
    path_ = *chosen;
  }
  return NumberableFile(path_);
}

bool TFontDownload::SetUpChannel(bool parameterBlocks) {
  if (!framed_.channelSetup()) return false;
  if (parameterBlocks) {
    // Every address and number the blocks need is checked before anything is sent (the channel
    // set-up may have reset address fields).
    const app::ParamCheckResult check =
        app::CheckBlockInputs(pages_.Read(), pages_.ReadWifi(), ParamLayout::FontDownload);
    if (!check.ok()) {
      platform::ShowError(CheckMessage(check, pages_.Form()), Defs::ErrorInfo);
      pages_.Focus(check.field);
      return false;
    }
  }
  device_ = link_.DeviceNumber;
  run_.emplace(link_);
  return run_->Open();
}

bool TFontDownload::Connect() {
  run_->ShowProgress(Defs::Connect);
  return run_->ConnectStep(device_);
}

bool TFontDownload::StartDownload() {
  run_->Status(Defs::DownloadData);
  link_.DataArea.fill(0);
  if (run_->Step([&] { return link_.SendPacket(kCmdFontBlock, kParamStartDownload); })) return true;
  run_->Fail(Defs::DownloadDataFail);
  return false;
}

bool TFontDownload::ReadBlock(std::uint8_t number, ParamBlock* into) {
  SetBlockRequest(link_, number);
  if (!run_->Step([&] { return link_.RequestPacket(kCmdConnection, kParamReadBlock); })) {
    run_->Fail(Defs::DownloadParamFail);
    return false;
  }
  if (into) *into = DataAreaBlock(link_);
  return true;
}

bool TFontDownload::ReadPrinterBytes() {
  // 6. The printer's own ECR identity while its field is hidden.
  if (pages_.Control<QLineEdit>("RV3IDEd")->isHidden() && !ReadBlock(kPrnBlock, &kept_.readBack121))
    return false;
  // 7. The printer type, language and wireless bytes, and the Bluetooth name as it reports it.
  if (!run_->Step([&] { return link_.ReadDeviceInfo(device_); })) {
    run_->Fail(Defs::UploadInfoFail);
    return false;
  }
  kept_.deviceInfo = DataAreaBlock(link_);
  // 8. Block 121 sets the code page, the printer type and the USB type on the page.
  ParamBlock block121;
  if (!ReadBlock(kPrnBlock, &block121)) return false;
  auto* codePage = pages_.Control<QComboBox>("cb_codepage");
  if (block121[106] < codePage->count()) codePage->setCurrentIndex(block121[106]);
  const int sort = block121[103] != 1 ? (block121[102] & 1) : (block121[102] != 0 ? 3 : 2);
  pages_.Control<QComboBox>("cbbsort")->setCurrentIndex(sort);
  auto* usbType = pages_.Control<QComboBox>("cbxUsbCommType");
  const int usb = block121[192] & 1;
  if (usb < usbType->count()) usbType->setCurrentIndex(usb);
  // 9. Block 122 is read as the printer expects; its bytes are not used.
  if (!ReadBlock(kNetBlock, nullptr)) return false;
  values_ = pages_.Read();
  return true;
}

bool TFontDownload::SendFile(std::uint8_t command, bool replaceParameterBlocks) {
  QFile file(path_);
  const QString name = QFileInfo(path_).fileName();
  if (!file.open(QIODevice::ReadOnly)) {
    run_->Fail(Defs::FileNotRead.arg(name, file.errorString()));
    return false;
  }
  // The file may have grown since it was checked.
  const qint64 blocks = (file.size() + kBlockSize - 1) / kBlockSize;
  if (blocks > kMaxBlocks) {
    run_->Fail(Defs::FirmwareTooLarge.arg(name).arg(kMaxBlocks));
    return false;
  }
  const int n = int(blocks);
  run_->Margin(n);
  for (int i = 0; i < n; ++i) {
    if (TFramedRun::Cancelled()) {
      run_->CloseLink();
      return false;
    }
    count_.Show(i + 1, n);
    // A last short block is filled with zero bytes.
    link_.DataArea.fill(0);
    const qint64 read = file.read(reinterpret_cast<char*>(link_.DataArea.data()), kBlockSize);
    if (read < 0 || (read < kBlockSize && i + 1 < n)) {
      count_.Flush();
      run_->Fail(Defs::FileNotRead.arg(name, file.errorString()));
      return false;
    }
    if (replaceParameterBlocks && i >= kPrnBlock && i <= kBlankBlock) {
      const ParamLayout layout = ParamLayout::FontDownload;
      const ParamBlock block = i == kPrnBlock   ? app::TPrnParamBlock::Build(values_, kept_, layout, codePage_)
                               : i == kNetBlock ? app::TNetParamBlock::Build(values_, {}, layout, codePage_)
                                                : app::BlankParamBlock();
      link_.DataArea.fill(0xFF);
      std::copy(block.begin(), block.end(), link_.DataArea.begin());
    }
    if (!run_->Step([&] { return link_.SendPacket(command, std::uint16_t(i)); })) {
      count_.Flush();
      run_->Fail(Defs::DownloadDataFail);
      return false;
    }
    platform::Pump::ProcessPending();
  }
  return true;
}

bool TFontDownload::Disconnect() { return run_->GoodbyeStep(device_); }

void TFontDownload::DownloadVoiceFile() {
  Guarded([this] { RunVoiceDownload(); });
}

void TFontDownload::RunVoiceDownload() {
  const std::optional<QString> chosen = PickFile(QString(), programDir_);
  if (!chosen) return;
  path_ = *chosen;
  if (!NumberableFile(path_) || !SetUpChannel(false) || !Connect()) return;
  run_->Status(Defs::DownloadData);
  if (!SendFile(kCmdVoicePacket, false) || !Disconnect()) return;
  platform::ShowMessage(Defs::DownloadDataOk);
}

// ---- The window's handlers ----

void TMainForm::BindFontDownloadHandlers() {
  connect(ui->DownloadDataBtn, &QPushButton::clicked, this, [this] { DownloadDataBtnClick(); });
  connect(ui->btn_DNVoiceFile, &QPushButton::clicked, this, [this] { btn_DNVoiceFileClick(); });
}

void TMainForm::DownloadDataBtnClick() { DownloadFontLibrary(-1); }

void TMainForm::DownloadFontLibrary(int) {
  TFontDownload(FramedContext(), ParamPages(), FProgramDir).DownloadFontLibrary();
}

void TMainForm::btn_DNVoiceFileClick() {
  TFontDownload(FramedContext(), ParamPages(), FProgramDir).DownloadVoiceFile();
}
