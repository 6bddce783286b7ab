#include "bluetooth/BthCOMSettings.h"

#include "bluetooth/BthClients.h"
#include "ui_COMSettings.h"

TfmCOMSettings::TfmCOMSettings(QWidget* parent, TBthCustomClient& client)
    : QDialog(parent), ui(std::make_unique<Ui::COMSettingsForm>()), FClient(client) {
  ui->setupUi(this);
  connect(ui->btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

TfmCOMSettings::~TfmCOMSettings() = default;

void TfmCOMSettings::FormCreate() {
  const TBthCOMPortClientTransport& com = FClient.COMPortTransport();
  ui->cbBaudRate->setCurrentIndex(com.BaudRate());
  ui->cbByteSize->setCurrentIndex(com.ByteSize());
  ui->cbHardwareHandshake->setCurrentIndex(com.HardwareHandshake());
  ui->cbParity->setCurrentIndex(com.Parity());
  ui->cbSoftwareHandshake->setCurrentIndex(com.SoftwareHandshake());
  ui->cbStopBits->setCurrentIndex(com.StopBits());
}

void TfmCOMSettings::FormCloseQuery() {
  TBthCOMPortClientTransport& com = FClient.COMPortTransport();
  com.SetBaudRate(static_cast<TBthBaudRate>(ui->cbBaudRate->currentIndex()));
  com.SetByteSize(static_cast<TBthByteSize>(ui->cbByteSize->currentIndex()));
  com.SetHardwareHandshake(static_cast<TBthHardwareHandshake>(ui->cbHardwareHandshake->currentIndex()));
  com.SetParity(static_cast<TBthParity>(ui->cbParity->currentIndex()));
  com.SetSoftwareHandshake(static_cast<TBthSoftwareHandshake>(ui->cbSoftwareHandshake->currentIndex()));
  com.SetStopBits(static_cast<TBthStopBits>(ui->cbStopBits->currentIndex()));
}

void TfmCOMSettings::done(int result) {
  // Closing is always allowed; a setting the open client refuses is reported.
  if (result == QDialog::Accepted) {
    try {
      FormCloseQuery();
    } catch (const std::exception& error) {
      BthHandleException(error);
    }
  }
  QDialog::done(result);
}
