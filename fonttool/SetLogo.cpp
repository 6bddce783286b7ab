#include "fonttool/SetLogo.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "fonttool/LogoTexts.h"
#include "platform/Prompts.h"
#include "ui_SetLogo.h"

TSetLogoDlg* SetLogoDlg = nullptr;

TSetLogoDlg::TSetLogoDlg(QWidget* parent) : QDialog(parent), ui(new Ui::SetLogoDlg) {
  ui->setupUi(this);
  int checkWidth = 0;
  for (int n = 1; n <= kLogoSlotCount; ++n) {
    const std::size_t i = std::size_t(n - 1);
    FEdits[i] = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
    FChecks[i] = findChild<QCheckBox*>(QStringLiteral("BorCheck%1").arg(n));
    FBrowse[i] = findChild<QToolButton*>(QStringLiteral("BitBtn%1").arg(n));
    FBrowse[i]->setProperty("Tag", n);
    connect(FBrowse[i], &QToolButton::clicked, this, [this, n] { BitBtn1Click(n); });
    checkWidth = std::max(checkWidth, FChecks[i]->sizeHint().width());
  }
  // The slots of both grids line up: the same check box width, and the first grid leaves the
  // room of the scroll box's bar.
  for (QCheckBox* check : FChecks) check->setMinimumWidth(checkWidth);
  QMargins margins = ui->layFirstSlots->contentsMargins();
  margins.setRight(ui->ScrollBox1->verticalScrollBar()->sizeHint().width());
  ui->layFirstSlots->setContentsMargins(margins);
  connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->LoadBtn, &QPushButton::clicked, this, &TSetLogoDlg::LoadBtnClick);
  connect(ui->SaveBtn, &QPushButton::clicked, this, &TSetLogoDlg::SaveBtnClick);
  ui->OKBtn->setDefault(true);
  SetExpanded(false);
  if (!SetLogoDlg) SetLogoDlg = this;
}

TSetLogoDlg::~TSetLogoDlg() {
  if (SetLogoDlg == this) SetLogoDlg = nullptr;
  delete ui;
}

bool TSetLogoDlg::ExecuteLogoDialog(const QString& programFolder) {
  const QString file = LogoSettingsFileName(programFolder);
  LoadLogoSettings(file);
  if (exec() != QDialog::Accepted) return false;
  // The slots go out as chosen even when the file cannot keep them (that has been shown).
  SaveLogoSettings(file);
  return true;
}

void TSetLogoDlg::LoadLogoSettings(const QString& fileName) { SetSettings(ReadLogoSettings(fileName)); }

bool TSetLogoDlg::SaveLogoSettings(const QString& fileName) {
  QString error;
  if (WriteLogoSettings(fileName, Settings(), &error)) return true;
  platform::ShowError(error);
  return false;
}

TLogoSettings TSetLogoDlg::Settings() const {
  TLogoSettings settings;
  for (std::size_t i = 0; i < settings.items.size(); ++i) {
    settings.items[i].fileName = FEdits[i]->text();
    settings.items[i].checked = FChecks[i]->isChecked();
  }
  settings.expanded = FExpanded;
  return settings;
}

void TSetLogoDlg::SetSettings(const TLogoSettings& settings) {
  for (std::size_t i = 0; i < settings.items.size(); ++i) {
    FEdits[i]->setText(settings.items[i].fileName);
    FChecks[i]->setChecked(settings.items[i].checked);
  }
  SetExpanded(settings.expanded);
}

QString TSetLogoDlg::SlotCaption(int slot) const {
  QString caption = FChecks[std::size_t(slot - 1)]->text();
  return caption.remove(QLatin1Char('&'));
}

void TSetLogoDlg::SetExpanded(bool expanded) {
  FExpanded = expanded;
  ui->ScrollBox1->setVisible(expanded);
  // The layout's heights, or what the controls need where that is more.
  layout()->activate();
  const int needed = layout()->totalMinimumSize().height();
  setFixedHeight(std::max(expanded ? kExpandedHeight : kCompactHeight, needed));
}

void TSetLogoDlg::BitBtn1Click(int slot) {
  QLineEdit* edit = Edit(slot);
  platform::FileDialogRequest request;
  request.filter = LogoTexts::BitmapFilter;
  const QFileInfo current(edit->text());
  if (!edit->text().isEmpty()) {
    request.initialDir = current.absolutePath();
    request.defaultName = current.fileName();
  }
  const std::optional<QString> file = platform::Prompts().OpenFile(request);
  if (!file) return;
  edit->setText(*file);
  BorCheck(slot)->setChecked(true);
}

namespace {

platform::FileDialogRequest LogoConfigRequest(const QString& title) {
  platform::FileDialogRequest request;
  request.title = title;
  request.filter = LogoTexts::LogoConfigFilter;
  request.defaultExt = QStringLiteral("LGO");
  return request;
}

}  // namespace

void TSetLogoDlg::LoadBtnClick() {
  if (const std::optional<QString> file = platform::Prompts().OpenFile(LogoConfigRequest(LogoTexts::OpenLogoConfig)))
    LoadLogoSettings(*file);
}

void TSetLogoDlg::SaveBtnClick() {
  if (const std::optional<QString> file = platform::Prompts().SaveFile(LogoConfigRequest(LogoTexts::SaveLogoConfig)))
    SaveLogoSettings(*file);
}

bool TSetLogoDlg::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  const Qt::KeyboardModifiers wanted = Qt::ControlModifier | Qt::AltModifier;
  if (key != Qt::Key_F3 || (shift & (wanted | Qt::ShiftModifier)) != wanted) return false;
  SetExpanded(!FExpanded);
  return true;
}

bool TSetLogoDlg::FormCloseQuery() {
  if (Settings().AnyChecked()) return true;
  platform::Prompts().Message(LogoTexts::CheckALogo, LogoTexts::CheckALogoCaption,
                              platform::MsgIcon::Information, platform::MsgButtons::Ok);
  return false;
}

void TSetLogoDlg::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSetLogoDlg::done(int result) {
  if (result == QDialog::Accepted && !FormCloseQuery()) return;
  QDialog::done(result);
}
