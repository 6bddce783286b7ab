#include "fonttool/UniProp.h"

#include <QShowEvent>

#include "ui_UniProp.h"

TFrmProperty* FrmProperty = nullptr;

TFrmProperty::TFrmProperty(QWidget* parent) : QDialog(parent), ui(new Ui::FrmProperty) {
  ui->setupUi(this);
  if (!FrmProperty) FrmProperty = this;
  connect(ui->butOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->butCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmProperty::~TFrmProperty() {
  if (FrmProperty == this) FrmProperty = nullptr;
  delete ui;
}

void TFrmProperty::showEvent(QShowEvent* event) {
  setlanguage();
  QDialog::showEvent(event);
}

void TFrmProperty::LoadSettings(const TFontSettings& settings) {
  ui->edWidth->setValue(settings.Format.Width);
  ui->edHeight->setValue(settings.Format.Height);
  ui->edOffset->setValue(settings.Start);
  ui->chkCompress->setChecked(settings.Format.Compress);
  ui->comboEdge->setCurrentIndex(settings.Format.Allow64K);
  ui->ComboEndian->setCurrentIndex(settings.Format.Endian);
  ui->comboRotate->setCurrentIndex(settings.Format.Rotate);
  ui->Edit2->setValue(settings.HSpace);
  ui->Edit1->setValue(settings.WSpace);
  ui->Edit3->setValue(settings.Scale);
}

void TFrmProperty::StoreSettings(TFontSettings& settings) const {
  // Each position is a 16-bit signed value.
  auto position = [](const QSpinBox* box) { return int(std::int16_t(box->value())); };
  settings.Format.Width = position(ui->edWidth);
  settings.Format.Height = position(ui->edHeight);
  settings.Start = position(ui->edOffset);
  settings.HSpace = position(ui->Edit2);
  settings.WSpace = position(ui->Edit1);
  settings.Scale = position(ui->Edit3);
  settings.Format.Compress = false;
  settings.Format.Allow64K = 0;
  settings.Format.Endian = 0;
  settings.Format.Rotate = 0;
}
