// The Wi-Fi page: regulatory domain and allowed channels, key type and the key editors, and the
// way to and from the parameter page. Its values go into block 122 (MainParams.cpp).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <array>

#include "app/Main.h"
#include "app/MainParamPages.h"
#include "ui_Main.h"
#include "ui_WifiPage.h"
#include "widgets/UiTabs.h"

namespace {

std::array<QCheckBox*, 14> ChannelBoxes(const Ui::WifiPage& w) {
  return {w.chanelchk1, w.chanelchk2,  w.chanelchk3,  w.chanelchk4,  w.chanelchk5,
          w.chanelchk6, w.chanelchk7,  w.chanelchk8,  w.chanelchk9,  w.chanelchk10,
          w.chanelchk11, w.chanelchk12, w.chanelchk13, w.chanelchk14};
}

// Channels a domain leaves usable: first and last channel number.
struct ChannelSpan {
  int first;
  int last;
};
ChannelSpan DomainChannels(int domain) {
  switch (domain) {
    case 0:  // FCC
    case 1:  // IC
      return {1, 11};
    case 2:  // ETSI
    case 3:  // Spain
    case 4:  // France
    case 6:  // JapanB
      return {1, 13};
    case 5:  // JapanA
      return {14, 14};
    default:
      return {1, 14};
  }
}

}  // namespace

void EnableWifiChannels(Ui::WifiPage& page) {
  const ChannelSpan span = DomainChannels(page.cbbDoMainCbx->currentIndex());
  const auto boxes = ChannelBoxes(page);
  for (int channel = 1; channel <= int(boxes.size()); ++channel)
    boxes[channel - 1]->setEnabled(channel >= span.first && channel <= span.last);
}

void ShowWifiKeyEditor(Ui::WifiPage& page, int keyType) {
  switch (keyType) {
    case 0: page.nb1->setCurrentWidget(page.None); break;
    case 1: page.nb1->setCurrentWidget(page.WEPPage); break;
    case 2: page.nb1->setCurrentWidget(page.CalculatedPage); break;
    default: page.nb1->setCurrentWidget(page.PrecalculatedPage); break;
  }
}

void TMainForm::ResetChannelBoxes() {
  for (QCheckBox* box : ChannelBoxes(*wui)) {
    box->setChecked(false);
    box->setEnabled(true);
  }
}

void TMainForm::cbbDoMainCbxChange() {
  ResetChannelBoxes();
  EnableWifiChannels(*wui);
}

void TMainForm::ShowWifiKeyPage() {
  // The key editor of the key type the settings chose (none chosen: the page shown at start).
  if (wui->cbb_wifi_keyType->currentIndex() >= 0) cbb_wifi_keyTypeChange();
  // The channels the domain shown allows can be changed; the boxes keep their values.
  EnableWifiChannels(*wui);
}

void TMainForm::cbb_wifi_keyTypeChange() {
  const int keyType = wui->cbb_wifi_keyType->currentIndex();
  ShowWifiKeyEditor(*wui, keyType);
  if (keyType == 1) {
    wui->cbbKeyLengthCbx->setCurrentIndex(0);
    LayoutWepKeyEdits();
  }
}

void TMainForm::LayoutWepKeyEdits() {
  for (int i = 1; i <= 52; ++i)
    if (auto* edit = wui->pnlWepKeys->findChild<QLineEdit*>(QStringLiteral("edtKeysEdt%1").arg(i)))
      edit->setText(QStringLiteral("00"));
}

void TMainForm::KeyLengthCbxChange() {
  int length = 0;  // no limit
  if (wui->cbbKeyLengthCbx->currentText() == QLatin1String("Long(13 bytes)")) length = 13;
  if (wui->cbbKeyLengthCbx->currentText() == QLatin1String("Short(5 bytes)")) length = 5;
  for (QLineEdit* edit : {wui->edtPswEdt1, wui->edtPswEdt2, wui->edtPswEdt3, wui->edtPswEdt4}) {
    edit->clear();
    edit->setMaxLength(length > 0 ? length : 32767);
  }
}

bool TMainForm::KeysEdtKeyPress(QChar key) {
  const char16_t c = key.unicode();
  return c == u'\b' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool TMainForm::PswEdtKeyPress(QChar key) { return KeysEdtKeyPress(key); }

void TMainForm::Flag1Click() { ui->pgcMain->SetActivePage(ui->tsWifiSet); }

void TMainForm::btn3Click() { ui->pgcMain->SetActivePage(ui->tsWifiSet); }

void TMainForm::btn2Click() { ui->pgcMain->SetActivePage(ui->tsParamSet); }

void TMainForm::UiRadioGroup1Click() {}
