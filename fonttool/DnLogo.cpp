#include "fonttool/DnLogo.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "fonttool/LogoTexts.h"
#include "fonttool/LogoTransfer.h"
#include "fonttool/SetLogo.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"
#include "ui_DnLogo.h"

TSlotDownloadPlan PlanSlotDownload(const TLogoSettings& settings,
                                   const std::function<QString(int)>& captions) {
  TSlotDownloadPlan plan;
  for (int n = 1; n <= kLogoSlotCount; ++n) {
    const TLogoSlot& slot = settings.items[std::size_t(n - 1)];
    if (!slot.checked) continue;
    const QString caption = captions(n);
    if (!QFileInfo(slot.fileName).isFile()) {
      plan.problems << LogoTexts::SlotFileMissing.arg(caption, slot.fileName);
      continue;
    }
    QImageReader reader(slot.fileName, "BMP");
    const QImage picture = reader.read();
    if (picture.isNull()) {
      plan.problems << LogoTexts::SlotFileUnreadable.arg(caption, slot.fileName, reader.errorString());
      continue;
    }
    QByteArray logo;
    try {
      logo = SlotLogo(picture);
    } catch (const ELogoImageError& error) {
      plan.problems << LogoTexts::SlotFileUnreadable.arg(caption, slot.fileName, QString::fromUtf8(error.what()));
      continue;
    }
    if (SlotLogoTooLarge(logo)) {
      plan.problems << LogoTexts::SlotLogoTooLarge.arg(caption, slot.fileName)
                           .arg(LogoBlockCount(logo.size()));
      continue;
    }
    std::vector<TLogoPacket> packets = SlotLogoPackets(logo, n - 1, n);
    plan.packets.insert(plan.packets.end(), packets.begin(), packets.end());
    ++plan.slotsSent;
  }
  return plan;
}

namespace {

// Shows an error that ends a handler; no exception leaves it.
template <typename Fn>
void Guarded(Fn fn) {
  try {
    fn();
  } catch (const std::exception& error) {
    platform::ShowError(QString::fromUtf8(error.what()));
  }
}

bool SerialLike(TMode mode) { return mode == tmRS232 || mode == tmUSB; }

}  // namespace

TfrmDnLogo::TfrmDnLogo(TLogoHost& host, QWidget* parent, TSetLogoDlg* slotDialog)
    : QDialog(parent), ui(new Ui::frmDnLogo), FHost(host), FSlots(slotDialog) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  FMenu = new QMenuBar(this);
  FMenu->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* file = FMenu->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  Fdownloadlogo1 = file->addAction(QStringLiteral("&Download logo slots..."));
  Fdownloadlogo1->setObjectName(QStringLiteral("downloadlogo1"));
  file->addSeparator()->setObjectName(QStringLiteral("N1"));
  FExitItem = file->addAction(QStringLiteral("E&xit"));
  FExitItem->setObjectName(QStringLiteral("ExitItem"));
  layout()->setMenuBar(FMenu);

  // FormCreate: the list holds "1" to "10", the first selected.
  for (int n = 1; n <= 10; ++n) ui->cbb_logoIndex->addItem(QString::number(n));
  ui->cbb_logoIndex->setCurrentIndex(0);

  connect(ui->btn1, &QPushButton::clicked, this, &TfrmDnLogo::btn1Click);
  connect(ui->btn4, &QPushButton::clicked, this, &TfrmDnLogo::btn4Click);
  connect(ui->btn2, &QPushButton::clicked, this, &TfrmDnLogo::btn2Click);
  connect(ui->btn5, &QPushButton::clicked, this, &TfrmDnLogo::btn5Click);
  connect(Fdownloadlogo1, &QAction::triggered, this, &TfrmDnLogo::downloadlogo1Click);
  connect(FExitItem, &QAction::triggered, this, &TfrmDnLogo::ExitItemClick);

  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfrmDnLogo::~TfrmDnLogo() { delete ui; }

void TfrmDnLogo::ShowStatus(const QString& text) { ui->stat1->showMessage(text); }

void TfrmDnLogo::ExitItemClick() { close(); }

void TfrmDnLogo::btn1Click() {
  Guarded([this] {
    platform::FileDialogRequest request;
    request.filter = LogoTexts::BitmapFilter;
    if (const std::optional<QString> file = platform::Prompts().OpenFile(request)) OpenLogo(*file);
  });
}

void TfrmDnLogo::OpenLogo(const QString& fileName) {
  ui->img1->setPixmap(QPixmap::fromImage(QImageReader(fileName).read()));
  FConverter.FileName = fileName;
  FLogoFileName = fileName;
  ShowStatus(fileName);
}

void TfrmDnLogo::btn4Click() {
  Guarded([this] {
    if (FLogoFileName.isEmpty()) {
      platform::ShowMessage(LogoTexts::OpenLogoFirst);
      return;
    }
    if (!QFileInfo(FLogoFileName).isFile()) {
      platform::ShowMessage(LogoTexts::LogoFileMissing);
      return;
    }
    FConverter.FileName = FLogoFileName;
    if (!FConverter.ConvertVertical(FHost.ProgramFolder() + QStringLiteral("img"),
                                    ui->cbb_logoIndex->currentIndex()))
      return;
    DownloadLogo();
  });
}

bool TfrmDnLogo::DownloadLogo() {
  std::unique_ptr<TLogoLinkRun> run = FHost.BeginLinkRun();
  if (!run) return false;
  const bool serial = SerialLike(run->Link().Mode());
  TLogoTransferView view;
  view.texts = {LogoTexts::Connect,    LogoTexts::ConnectFail, LogoTexts::Download,
                LogoTexts::DownloadFail, LogoTexts::Disconnect, LogoTexts::DisconnectFail};
  view.total = LogoBlockCount(FConverter.Stream().size());
  view.pane = [this](const QString& text) { ShowStatus(text); };
  view.statusInPane = serial;
  if (serial) view.packetFailPane = LogoTexts::BlockFail;
  const bool ok = RunLogoTransfer(*run, SplitLogo(FConverter.Stream(), kLogoColumnCommand), view);
  run.reset();
  if (ok) platform::ShowMessage(serial ? LogoTexts::Ok : LogoTexts::NetworkOk);
  return ok;
}

void TfrmDnLogo::SendRaw(const std::vector<std::uint8_t>& bytes) {
  Guarded([this, &bytes] { FHost.SendShortCommand(bytes); });
}

void TfrmDnLogo::btn2Click() {
  const TLogoChannel channel = FHost.Channel();
  if (channel == TLogoChannel::None) return;
  SendRaw(PrintLogoCommand(channel == TLogoChannel::Tcp, ui->cbb_logoIndex->currentIndex() + 1));
}

void TfrmDnLogo::btn5Click() {
  if (FHost.Channel() == TLogoChannel::None) return;
  SendRaw(ClearLogoCommand());
}

void TfrmDnLogo::downloadlogo1Click() {
  Guarded([this] {
    TSetLogoDlg* dialog = FSlots ? FSlots : SetLogoDlg;
    if (!dialog || !dialog->ExecuteLogoDialog(FHost.ProgramFolder())) return;
    const TSlotDownloadPlan plan =
        PlanSlotDownload(dialog->Settings(), [dialog](int n) { return dialog->SlotCaption(n); });
    if (!plan.problems.isEmpty()) {
      QString text = LogoTexts::SlotsNotSent + QLatin1Char('\n') + plan.problems.join(QLatin1Char('\n'));
      if (plan.packets.empty()) text += QLatin1Char('\n') + LogoTexts::NothingToSend;
      platform::ShowError(text);
    }
    if (plan.packets.empty()) return;

    std::unique_ptr<TLogoLinkRun> run = FHost.BeginLinkRun();
    if (!run) return;
    const TLinkTexts link = FHost.LinkTexts();
    TLogoTransferView view;
    view.texts = {link.connect,
                  link.connectFail,
                  LogoTexts::DownloadSlots,
                  LogoTexts::DownloadSlotsFail,
                  link.disconnect,
                  link.disconnectFail};
    view.total = kLogoSlotCount;
    RunLogoTransfer(*run, plan.packets, view);
  });
}
