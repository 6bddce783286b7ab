// The logo page and the main window's side of the logo forms' host interface.
#include "app/MainLogo.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/Defs.h"
#include "app/FramedSteps.h"
#include "app/Main.h"
#include "app/MainOperations.h"
#include "app/Progress.h"
#include "fonttool/DnLogo.h"
#include "fonttool/LogoTexts.h"
#include "fonttool/LogoTransfer.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"
#include "ui_Main.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiStatus.h"

TLogoChannelStyle LogoChannelStyle(TMode mode) {
  switch (mode) {
    case tmRS232: return {true, true};
    case tmUSB: return {true, false};
    case tmTCPIP:
    case tmBlueTooth: break;
  }
  return {false, true};
}

bool SaveMonoBitmap(const QImage& picture, const QString& fileName, QString* error) {
  QImage mono = picture.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
  QImageWriter writer(fileName, "BMP");
  if (writer.write(mono)) return true;
  if (error) *error = LogoTexts::FileNotWritten.arg(fileName, writer.errorString());
  return false;
}

// ---- The page ----

void TLogoPage::ShowPane(const QString& text) {
  if (controls_.rspMsg) controls_.rspMsg->SetCaption(text);
}

void TLogoPage::OpenImage() {
  platform::FileDialogRequest request;
  request.filter = LogoTexts::BitmapFilter;
  if (const std::optional<QString> file = platform::Prompts().OpenFile(request)) OpenImageFile(*file);
}

void TLogoPage::OpenImageFile(const QString& fileName) {
  QImageReader reader(fileName);
  const QImage picture = reader.read();
  if (picture.isNull()) {
    platform::ShowError(LogoTexts::PictureUnreadable.arg(fileName, reader.errorString()), Defs::ErrorInfo);
    return;
  }
  state_.imgOrig = picture;
  {
    // One redraw below, not one per field.
    const QSignalBlocker blockX(controls_.spedX);
    const QSignalBlocker blockY(controls_.spedY);
    controls_.spedX->setValue(picture.width());
    controls_.spedY->setValue(picture.height());
  }
  Rescale();
  state_.LogoFileName = fileName + QStringLiteral(".~tmp");
  state_.converter.FileName = state_.LogoFileName;
  ShowPane(state_.LogoFileName);
}

void TLogoPage::Rescale() {
  const QImage& source = state_.imgOrig;
  const double xScale = source.width() > 0 ? double(controls_.spedX->value()) / source.width() : 1.0;
  const double yScale = source.height() > 0 ? double(controls_.spedY->value()) / source.height() : 1.0;
  const QImage mono = StretchToMono(source, xScale, yScale);
  if (mono.isNull()) return;
  state_.logo = mono;
  controls_.imgLogo->setPixmap(QPixmap::fromImage(mono));
  controls_.imgLogo->resize(mono.size());
}

void TLogoPage::Download(bool rowFormat) {
  if (state_.LogoFileName.isEmpty() || state_.logo.isNull()) {
    platform::Prompts().Message(Defs::OpenLogoFirstInfo, Defs::Information, platform::MsgIcon::Information,
                                platform::MsgButtons::Ok);
    return;
  }
  QString error;
  if (!SaveMonoBitmap(state_.logo, state_.LogoFileName, &error)) {
    platform::ShowError(error, Defs::ErrorInfo);
    return;
  }
  if (LogoFileTooLarge(QFileInfo(state_.LogoFileName).size(), rowFormat)) {
    platform::ShowMessage(rowFormat ? LogoTexts::FileOver64k : LogoTexts::FileOver8k);
    return;
  }
  const int index = controls_.logoIndex->currentIndex();
  const QString output = host_.ProgramFolder() + QStringLiteral("img") + QString::number(index);
  TConvertrv4image& converter = state_.converter;
  converter.FileName = state_.LogoFileName;
  try {
    const bool converted = rowFormat ? converter.ConvertHorizontal(output, index) : converter.ConvertVertical(output, index);
    if (!converted) return;
  } catch (const ELogoImageError& e) {
    platform::ShowError(QString::fromUtf8(e.what()), Defs::ErrorInfo);
    return;
  }
  DownloadLogo(rowFormat ? kLogoRowCommand : kLogoColumnCommand);
}

bool TLogoPage::DownloadLogo(std::uint8_t command) {
  std::unique_ptr<TLogoLinkRun> run = host_.BeginLinkRun();
  if (!run) return false;
  const TLogoChannelStyle style = LogoChannelStyle(run->Link().Mode());
  TLogoTransferView view;
  view.texts = {Defs::Connect,    Defs::ConnectFail, Defs::DownloadLogo,
                Defs::DownloadLogoFail, Defs::Disconnect, Defs::DisconnectFail};
  view.total = LogoBlockCount(state_.converter.Stream().size());
  view.pane = [this](const QString& text) { ShowPane(text); };
  view.statusInPane = style.statusInPane;
  view.downloadStatus = style.downloadStatus;
  return RunLogoTransfer(*run, SplitLogo(state_.converter.Stream(), command), view);
}

void TLogoPage::PrintLogo() {
  const TLogoChannel channel = host_.Channel();
  if (channel == TLogoChannel::None) return;
  host_.SendShortCommand(PrintLogoCommand(channel == TLogoChannel::Tcp, controls_.logoIndex->currentIndex() + 1));
}

void TLogoPage::ClearLogo() {
  if (host_.Channel() == TLogoChannel::None) return;
  host_.SendShortCommand(ClearLogoCommand());
}

// ---- The window's side of the logo forms' host ----

namespace {

// One framed operation of the logo forms: the window's busy flag held and the link run by the
// window's runner; destroying it closes the link and the dialog, then frees the flag.
class TMainLogoRun : public TLogoLinkRun {
 public:
  TMainLogoRun(bool& busy, TVornMBusComm& link) : operation_(busy), run_(link) {}
  ~TMainLogoRun() override {
    run_.CloseLink();
    if (ProgressForm && madeModal_) {
      if (ProgressForm->isVisible()) ProgressForm->close();
      ProgressForm->setWindowModality(Qt::NonModal);
    }
  }
  bool Entered() const { return operation_.Entered(); }

  TVornMBusComm& Link() override { return run_.Link(); }
  bool Open() override { return run_.Open(); }
  bool Step(const std::function<bool()>& call) override { return run_.Step(call); }
  void ShowProgress(const QString& status) override {
    // Over a modal form (the logo download form) the dialog must be modal too, or it would take
    // no click.
    QWidget* modal = QApplication::activeModalWidget();
    if (ProgressForm && modal && modal != ProgressForm && !ProgressForm->isVisible()) {
      ProgressForm->setWindowModality(Qt::ApplicationModal);
      madeModal_ = true;
    }
    run_.ShowProgress(status);
  }
  void Status(const QString& text) override { run_.Status(text); }
  void Margin(int count) override { run_.Margin(count); }
  void Progress(int number) override { run_.Progress(number); }
  void Fail(const QString& text) override { run_.Fail(text); }
  void Finish() override { run_.Finish(); }

 private:
  TFramedOperation operation_;
  TFramedRun run_;
  bool madeModal_ = false;
};

}  // namespace

std::unique_ptr<TLogoLinkRun> TMainForm::BeginLinkRun() {
  auto run = std::make_unique<TMainLogoRun>(FFramedBusy, *FVornMBusComm);
  if (!run->Entered() || !ChannelSetupShown()) return nullptr;
  return run;
}

TLogoChannel TMainForm::Channel() const {
  switch (RawChannelOf(ui->CommRG->ItemIndex(), ui->rgbCommSetUSB->ItemIndex())) {
    case TRawChannel::Tcp: return TLogoChannel::Tcp;
    case TRawChannel::Com: return TLogoChannel::Com;
    case TRawChannel::Usb: return TLogoChannel::Usb;
    case TRawChannel::Bluetooth: return TLogoChannel::Bluetooth;
    case TRawChannel::None: break;
  }
  return TLogoChannel::None;
}

void TMainForm::SendShortCommand(const std::vector<std::uint8_t>& bytes) { RawSender().SendShortCommand(bytes); }

QString TMainForm::ProgramFolder() const { return FProgramDir; }

TLinkTexts TMainForm::LinkTexts() const {
  return {Defs::Connect, Defs::ConnectFail, Defs::Disconnect, Defs::DisconnectFail};
}

// ---- Handlers ----

TLogoPage TMainForm::LogoPage() {
  return TLogoPage(*this, *FLogo, {ui->imgLogo, ui->spedX, ui->spedY, ui->cbb_logoIndex, ui->rspMsg});
}

void TMainForm::btnOpenImgClick() { LogoPage().OpenImage(); }
void TMainForm::spedXChange() { LogoPage().Rescale(); }
void TMainForm::spedYChange() { LogoPage().Rescale(); }
void TMainForm::btnDownLogoClick() { LogoPage().Download(false); }
void TMainForm::btnDownloadLogoHorClick() { LogoPage().Download(true); }
void TMainForm::btnPrnLogoClick() { LogoPage().PrintLogo(); }
void TMainForm::btnClearLogoClick() { LogoPage().ClearLogo(); }

void TMainForm::btnDownloadLogoClick() {
  TfrmDnLogo form(*this, this);
  Defs::LoadFormLanguage(&form);
  form.exec();
}

void TMainForm::BindLogoHandlers() {
  FLogo = std::make_unique<TLogoPageState>();
  for (int n = 1; n <= 10; ++n) ui->cbb_logoIndex->addItem(QString::number(n));
  ui->cbb_logoIndex->setCurrentIndex(0);
  connect(ui->btnOpenImg, &QPushButton::clicked, this, [this] { btnOpenImgClick(); });
  connect(ui->spedX, &QSpinBox::valueChanged, this, [this] { spedXChange(); });
  connect(ui->spedY, &QSpinBox::valueChanged, this, [this] { spedYChange(); });
  connect(ui->btnDownLogo, &QPushButton::clicked, this, [this] { btnDownLogoClick(); });
  connect(ui->btnDownloadLogoHor, &QPushButton::clicked, this, [this] { btnDownloadLogoHorClick(); });
  connect(ui->btnPrnLogo, &QPushButton::clicked, this, [this] { btnPrnLogoClick(); });
  connect(ui->btnClearLogo, &QPushButton::clicked, this, [this] { btnClearLogoClick(); });
  connect(ui->btnDownloadLogo, &QPushButton::clicked, this, [this] { btnDownloadLogoClick(); });
}
