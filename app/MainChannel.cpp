// The framed link set up from the channel page: the mode, the channel's own settings and the
// device number every connection command addresses.
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include "app/Defs.h"
#include "app/Main.h"
#include "platform/Prompts.h"
#include "link/VornMBus.h"
#include "ui_Main.h"
#include "widgets/DropDownComboBox.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

namespace {

const QString kDefaultIp = QStringLiteral("192.168.1.7");
constexpr std::int32_t kDefaultDeviceNumber = 1234;
constexpr int kDefaultFramedPort = 5013;

}  // namespace

bool TMainForm::IsValidIpText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() < 4) return false;
  for (const QString& part : parts) {
    bool ok = false;
    const int value = part.trimmed().toInt(&ok, 10);
    if (!ok || value < 0 || value > 255) return false;
  }
  return true;
}

void TMainForm::ValidateIpFields() {
  // The address fields of the channel, parameter and Wi-Fi pages.
  for (const char* name : {"IPAddrEd", "WuxianPrinterIPEdit", "BaseIPEdit", "edt_WiFi_Ip", "NewIPAddrEd"}) {
    auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name));
    if (edit && !IsValidIpText(edit->text())) edit->setText(kDefaultIp);
  }
}

bool TMainForm::ChannelSetupShown() {
  try {
    if (ChannelSetup()) return true;
    platform::ShowError(QStringLiteral("No channel is chosen on the communication page."),
                        Defs::ErrorInfo);
  } catch (const EInvalidDeviceNumber& error) {
    platform::ShowError(QString::fromUtf8(error.what()), Defs::ErrorInfo);
    ui->IPAddrEd->setFocus();
  }
  return false;
}

bool TMainForm::ChannelSetup() {
  TVornMBusComm& link = *FVornMBusComm;
  auto deviceFromIdEd = [this] {
    bool ok = false;
    const std::int32_t number = ui->IdEd->text().trimmed().toInt(&ok, 10);
    return ok ? number : kDefaultDeviceNumber;
  };
  switch (ui->CommRG->ItemIndex()) {
    case 0: {
      link.SetMode(tmTCPIP);
      link.SetRemoteHost(ui->IPAddrEd->text());
      bool ok = false;
      const int port = ui->IPPortEd->text().trimmed().toInt(&ok, 10);
      link.SetRemotePort(ok ? port : kDefaultFramedPort);
      link.DeviceNumber = ParseDeviceNumber(ui->IPAddrEd->text(), true);
      return true;
    }
    case 1:
    case 2:
      ValidateIpFields();
      link.DeviceNumber = deviceFromIdEd();
      if (ui->CommRG->ItemIndex() == 2 && ui->rgbCommSetUSB->ItemIndex() != 0) {
        link.SetMode(tmUSB);
        return true;
      }
      link.SetCommName(ui->PortCB->currentText().trimmed());
      link.SetBaudRate(TBaudRate(std::clamp(ui->BaudRateCB->currentIndex(), 0, int(tbr460800))));
      link.SetControlThreadId(ui->ControlThreadCbx->currentIndex());
      link.SetMode(tmRS232);
      link.SetisModem(false);
      return true;
    case 3:
      ValidateIpFields();
      link.DeviceNumber = deviceFromIdEd();
      link.SetMode(tmBlueTooth);
      return true;
    default:
      return false;
  }
}
