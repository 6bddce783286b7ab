#include "bluetooth/BthRequestPIN.h"

#include "ui_RequestPIN.h"

TfmRequestPIN::TfmRequestPIN(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::RequestPINForm>()) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  connect(ui->btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmRequestPIN::~TfmRequestPIN() = default;

QString TfmRequestPIN::PIN() const { return ui->edPIN->text(); }
