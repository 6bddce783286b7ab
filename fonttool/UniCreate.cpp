#include "fonttool/UniCreate.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPainter>
#include <QSaveFile>

#include "fonttool/FifoBuffer.h"
#include "fonttool/FontGenerator.h"
#include "fonttool/FontTexts.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "ui_UniCreate.h"

using namespace FontGenerator;

TfrmCreate* frmCreate = nullptr;

namespace {

const QString kTextFilter = QStringLiteral("文本文件 (*.txt);;所有文件 (*)");
// How often a run shows its progress and lets the window answer.
constexpr qint64 kShowEveryMs = 15;

int NumberOr(const QString& text, int fallback) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : fallback;
}

// The font the dialog starts with: a monospace font that has the Chinese characters too.
QFont StartFont() {
  for (const char* family : {"Noto Sans Mono CJK SC", "Noto Sans CJK SC", "DejaVu Sans Mono"})
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) return QFont(QString::fromLatin1(family));
  return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

}  // namespace

TfrmCreate::TfrmCreate(QWidget* parent) : QDialog(parent), ui(new Ui::frmCreate) {
  ui->setupUi(this);
  if (!frmCreate) frmCreate = this;
  ui->comboChar->addItems(RangeNames());
  ui->comboChar->setCurrentIndex(0);
  for (QComboBox* size : {ui->cbxImgSizeWidth, ui->cbxImgSizeHeight}) {
    size->addItems({QStringLiteral("48"), QStringLiteral("64"), QStringLiteral("72"), QStringLiteral("128")});
    size->setEditText(QStringLiteral("72"));
  }
  FListFolder = platform::ProgramFolder();
  ui->PaintBox2->OnPaint = [this](QPainter& canvas, const QRect&) { PaintBox2Paint(canvas); };
  connect(ui->edWidth, &QSpinBox::valueChanged, this, [this] { edWidthChange(); });
  connect(ui->edHeight, &QSpinBox::valueChanged, this, [this] { edHeightChange(); });
  connect(ui->edBlack, &QLineEdit::textChanged, this, [this] { edBlackChange(); });
  connect(ui->butFont, &QPushButton::clicked, this, [this] { butFontClick(); });
  connect(ui->comboChar, &QComboBox::activated, this, [this] { comboCharChange(); });
  connect(ui->butOK, &QPushButton::clicked, this, [this] { butOKClick(); });
  connect(ui->butCancel, &QPushButton::clicked, this, [this] { reject(); });
  // FormCreate
  FCharText = QStringLiteral("H");
  FDialogFont = StartFont();
  UpdateFont();
}

TfrmCreate::~TfrmCreate() {
  FStop = true;
  if (frmCreate == this) frmCreate = nullptr;
  delete ui;
}

void TfrmCreate::SetDialogFont(const QFont& font) {
  FDialogFont = font;
  UpdateFont();
}

void TfrmCreate::SetGlyphSize(int w, int h) {
  FGlyphW = w;
  FGlyphH = h;
}

void TfrmCreate::LoadChoices(const TFontSettings& settings) {
  ui->edWidth->setValue(settings.CreateWidth);
  ui->edHeight->setValue(settings.CreateHeight);
  ui->edBlack->setText(QString::number(settings.CreateBlack));
  ui->cbxImgSizeWidth->setEditText(QString::number(settings.ImageWidth));
  ui->cbxImgSizeHeight->setEditText(QString::number(settings.ImageHeight));
  ui->chkbUseImg->setChecked(settings.UseImage);
}

void TfrmCreate::StoreChoices(TFontSettings& settings) const {
  settings.CreateWidth = ui->edWidth->value();
  settings.CreateHeight = ui->edHeight->value();
  settings.CreateBlack = NumberOr(ui->edBlack->text(), 400);
  settings.ImageWidth = NumberOr(ui->cbxImgSizeWidth->currentText(), 72);
  settings.ImageHeight = NumberOr(ui->cbxImgSizeHeight->currentText(), 72);
  settings.UseImage = ui->chkbUseImg->isChecked();
}

QString TfrmCreate::ListFileName(int range) { return QStringLiteral("aaa%1.txt").arg(range); }

bool TfrmCreate::DoubleByte() const { return IsDoubleByte(ui->comboChar->currentIndex()); }

void TfrmCreate::UpdateFont() {
  TFontChoice choice;
  choice.chosen = FDialogFont;
  choice.unchanged = ui->chkSetting->isChecked();
  choice.weight = NumberOr(ui->edBlack->text(), 400);
  if (ui->chkbUseImg->isChecked()) {
    choice.width = NumberOr(ui->cbxImgSizeWidth->currentText(), 72);
    choice.height = NumberOr(ui->cbxImgSizeHeight->currentText(), 72);
  } else {
    choice.width = ui->edWidth->value();
    choice.height = ui->edHeight->value();
  }
  // The width of a double-byte range is the half of a full-width character.
  if (DoubleByte()) choice.width /= 2;
  FFont = MakeFont(choice, DoubleByte());
  ui->PaintBox2->setFixedSize(SampleBoxSize(FFont, DoubleByte()));
  ui->PaintBox2->update();
}

void TfrmCreate::PaintBox2Paint(QPainter& canvas) {
  canvas.drawImage(QPoint(0, 0), DrawSample(FFont, ui->PaintBox2->size(), FCharText));
}

void TfrmCreate::edWidthChange() {
  if (!ui->chkSetting->isChecked()) UpdateFont();
}

void TfrmCreate::edHeightChange() {
  if (!ui->chkSetting->isChecked()) UpdateFont();
}

void TfrmCreate::edBlackChange() {
  if (!ui->chkSetting->isChecked()) UpdateFont();
}

void TfrmCreate::butFontClick() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, FDialogFont, this);
  if (ok) SetDialogFont(font);
}

void TfrmCreate::comboCharChange() {
  FCharText = DoubleByte() ? QStringLiteral("重") : QStringLiteral("H");
  ui->PaintBox2->update();
  UpdateFont();
}

void TfrmCreate::butOKClick() {
  if (FRunning) return;
  const bool generated = GenerateFont();
  FCharText = QStringLiteral("H");
  ui->PaintBox2->update();
  if (generated)
    accept();
  else
    QDialog::reject();
}

void TfrmCreate::reject() {
  // Cancel while a run goes stops it; the run then ends the dialog.
  if (FRunning) {
    FStop = true;
    return;
  }
  QDialog::reject();
}

bool TfrmCreate::GenerateFont() {
  const int range = ui->comboChar->currentIndex();
  UpdateFont();
  std::vector<TCode> codes;
  qint64 fileLength = 0;
  if (ReadsTextFile(range)) {
    platform::FileDialogRequest request;
    request.filter = kTextFilter;
    const std::optional<QString> name = platform::Prompts().OpenFile(request);
    if (!name) return false;
    QFile file(*name);
    if (!file.open(QIODevice::ReadOnly)) {
      platform::ShowError(FontTexts::FileNotRead.arg(QFileInfo(*name).fileName(), file.errorString()));
      return false;
    }
    const QByteArray text = file.readAll();
    fileLength = text.size();
    codes = TextFileCodes(range, text);
  } else {
    codes = RangeCodes(range);
  }

  TGlyphJob job;
  job.font = FFont;
  job.sampleBox = ui->PaintBox2->size();
  job.w = FGlyphW;
  job.h = FGlyphH;
  // Through a picture: the large drawing is stretched to the font width and height.
  job.throughPicture = !ui->chkSetting->isChecked() && ui->chkbUseImg->isChecked();
  job.pictureSize = QSize(ui->edWidth->value(), ui->edHeight->value());

  FRunning = true;
  FStop = false;
  ui->butOK->setEnabled(false);
  QByteArray glyphs;
  glyphs.reserve(qsizetype(codes.size()) * PackedSize(job.w, job.h));
  QByteArray list;
  QElapsedTimer shown;
  shown.start();
  for (const TCode& code : codes) {
    FCharText = CodeText(range, code);
    list += ListLine(code) + '\n';
    glyphs += DrawGlyph(job, FCharText);
    if (shown.elapsed() >= kShowEveryMs || &code == &codes.back()) {
      ui->ProgressBar1->setValue(ProgressPosition(range, code, fileLength));
      ui->PaintBox2->update();
      platform::Pump::ProcessPending();
      shown.start();
    }
    if (FStop) break;
  }
  FRunning = false;
  ui->butOK->setEnabled(true);
  if (FStop) {
    ui->ProgressBar1->setValue(0);
    return false;
  }

  // The code list of the run, replacing an older one.
  QSaveFile listFile(FListFolder + ListFileName(range));
  if (!listFile.open(QIODevice::WriteOnly) || listFile.write(list) != list.size() || !listFile.commit())
    platform::ShowError(FontTexts::FileNotSaved.arg(ListFileName(range), listFile.errorString()));
  FResult = glyphs;
  return true;
}
