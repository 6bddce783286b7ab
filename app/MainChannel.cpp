// The framed link set up from the channel page: the mode, the channel's own settings and the
// device number every connection command addresses.
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include "app/Defs.h"
#include "app/FramedSteps.h"
#include "app/Main.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"
#include "ui_Main.h"
#include "widgets/DropDownComboBox.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/edEditLib.h"

namespace {

const QString kDefaultIp = QStringLiteral("192.168.1.7");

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

TChannelValues TMainForm::ReadChannelPage() const {
  TChannelValues channel;
  channel.comm = ui->CommRG->ItemIndex();
  channel.usb = ui->rgbCommSetUSB->ItemIndex();
  channel.address = ui->IPAddrEd->text();
  channel.port = ui->IPPortEd->text();
  channel.portName = ui->PortCB->currentText();
  channel.baudIndex = ui->BaudRateCB->currentIndex();
  channel.baudText = ui->BaudRateCB->currentText();
  channel.controlThread = ui->ControlThreadCbx->currentIndex();
  channel.id = ui->IdEd->text();
  return channel;
}

bool TMainForm::ChannelSetupShown() {
  try {
    if (ChannelSetup()) return true;
    platform::ShowError(Defs::NoChannelChosen, Defs::ErrorInfo);
  } catch (const EInvalidDeviceNumber& error) {
    platform::ShowError(QString::fromUtf8(error.what()) + QStringLiteral("\r\n") +
                            Defs::InvalidAddressIn.arg(Defs::FieldCaption(ui->IPAddrEd)),
                        Defs::ErrorInfo);
    SelectNavItem(0, true);  // the channel page
    ui->IPAddrEd->setFocus();
  }
  return false;
}

bool TMainForm::ChannelSetup() {
  // The other channels take the device number from its own field: the address fields only
  // get a usable text.
  const int comm = ui->CommRG->ItemIndex();
  if (comm >= 1 && comm <= 3) ValidateIpFields();
  return SetUpFramedLink(*FVornMBusComm, ReadChannelPage());
}

TFramedContext TMainForm::FramedContext() {
  return TFramedContext{*FVornMBusComm, FFramedBusy, [this] { return ChannelSetupShown(); }};
}
