#include "app/Main.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include "app/BluetoothClient.h"
#include "app/Defs.h"
#include "app/FirmwarePlan.h"
#include "app/MainFlash.h"
#include "app/MainLogo.h"
#include "app/MainOperations.h"
#include "fonttool/UniFont.h"
#include "link/MBusComm.h"
#include "link/PubComm.h"
#include "link/SerialComm.h"
#include "link/USBComm.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Prompts.h"
#include "platform/Pump.h"
#include "platform/SerialPorts.h"
#include "platform/UsbPrinter.h"
#include "ui_Main.h"
#include "widgets/UiCommon.h"
#include "widgets/UiGroupBar.h"

std::atomic<bool> StopFlag{false};
TMainForm* MainForm = nullptr;

namespace {

const QString kConfigSection = QStringLiteral("Set");
const QString kWindowCaption = QStringLiteral("Tessaro Ver1.516");

// The font editor, with its button captions from the language texts and the font download of
// the main window it sits in.
std::unique_ptr<TFontEditorKeys> MakeEditor(QWidget* parent) {
  TMainForm* window = nullptr;
  for (QWidget* w = parent; w && !window; w = w->parentWidget()) window = qobject_cast<TMainForm*>(w);
  return MakeFontEditor(
      parent,
      [] {
        return TFontEditorCaptions{Defs::ResFontSetSave,   Defs::ResFontSetSaveAs, Defs::ResFontSetUndo,
                                   Defs::ResFontSetFormat, Defs::ResFontSetOpen,   Defs::ResFontSetCreate,
                                   Defs::ResFontSetDownload};
      },
      window);
}

TFontEditorFactory& FontEditorFactory() {
  static TFontEditorFactory factory = MakeEditor;
  return factory;
}

// Records every object that gets a parent while it exists: the order in which a form's controls
// are created. (The order of a widget's children is not that order: a stacked widget lowers each
// page it receives, for example.)
class CreationOrder : public QObject {
 public:
  CreationOrder() { qApp->installEventFilter(this); }
  ~CreationOrder() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) objects.emplace_back(static_cast<QChildEvent*>(event)->child());
    return false;
  }
  std::vector<QPointer<QObject>> objects;
};

// The named controls of a form in creation order, without Qt's own inner widgets, the inner
// editors of spin and combo boxes, and forms placed inside it.
std::vector<QPointer<QWidget>> FormComponents(QWidget* form, const CreationOrder& order) {
  std::vector<QPointer<QWidget>> components;
  QSet<QWidget*> seen;
  for (const QPointer<QObject>& object : order.objects) {
    auto* widget = qobject_cast<QWidget*>(object.data());
    if (!widget || widget == form || seen.contains(widget) || !form->isAncestorOf(widget)) continue;
    seen.insert(widget);
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
    bool inner = false;
    for (QWidget* p = widget->parentWidget(); p && p != form; p = p->parentWidget())
      if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || p->isWindow())
        inner = true;
    if (!inner) components.emplace_back(widget);
  }
  return components;
}

bool IsMultiLineEditor(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) return true;
    if (w->isWindow()) break;
  }
  return false;
}

void ToggleVisible(QWidget* widget) { widget->setVisible(widget->isHidden()); }

}  // namespace

// ---- The window ----

void TMainForm::SetFontEditorFactory(TFontEditorFactory factory) {
  FontEditorFactory() = factory ? std::move(factory) : TFontEditorFactory(MakeEditor);
}

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), ui(new Ui::MainForm) {
  {
    // Everything created from here to the end of the block counts as the form's components.
    CreationOrder order;
    ui->setupUi(this);
    SetupParamPages();
    SetupFactoryPages();
    FComponents = FormComponents(this, order);
  }
  // The form's stored properties are set: the library's controls finish loading.
  FormLoaded(this);
  if (!MainForm) MainForm = this;
  BindHandlers();
  // The window sees every key before the focused control does.
  qApp->installEventFilter(this);
  FormCreate();
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  FormDestroy();
  // The editor is deleted before the panel it sits in.
  FFontEditor.reset();
  if (MainForm == this) MainForm = nullptr;
  delete ui;
}

void TMainForm::BindHandlers() {
  ui->CommRG->OnClick = [this](QObject*) { CommRGClick(); };
  ui->rgbCommSetUSB->OnClick = [this](QObject*) { rgbCommSetUSBClick(); };
  connect(ui->IPAddrEd, &QLineEdit::textChanged, this, [this] { IPAddrEdChange(); });
  ui->IPPortEd->OnChange = [this](QObject*) { IPPortEdChange(); };
  connect(ui->PortCB, &QComboBox::activated, this, [this] { PortCBChange(); });
  if (QLineEdit* edit = ui->PortCB->lineEdit())
    connect(edit, &QLineEdit::textEdited, this, [this] { PortCBChange(); });
  ui->PortCB->OnDropDown = [this](QObject*) { PortCBDropDown(); };
  connect(ui->BaudRateCB, &QComboBox::activated, this, [this] { BaudRateCBChange(); });
  connect(ui->btnOpenDrawer, &QPushButton::clicked, this, [this] { btnOpenDrawerClick(); });
  connect(ui->btnGenLangFile, &QPushButton::clicked, this, [this] { btnGenLangFileClick(); });
  connect(ui->cb_Lng, &QComboBox::activated, this, [this] { cb_LngChange(); });
  BindLogoHandlers();
  BindFontDownloadHandlers();
}

void TMainForm::FormCreate() {
  FState.ResumeSkipModelCheck = false;
  FState.ResumeSkipStartPacket = false;
  StopFlag = false;
  InitNavigation();
  CommRGClick();
  FProgramDir = Defs::ProgramDir();

  FVornMBusComm = std::make_unique<TVornMBusComm>(nullptr);
  FVornMBusComm->SetRetryCount(5);
  FVornMBusComm->SetRetryInterval(3000);
  FVornMBusComm->LogOn = 1;
  FState.usbCommTest = std::make_unique<TUSBComm>(nullptr);
  BindRawHandlers();
  FMBusComm = std::make_unique<TMBusComm>(nullptr);
  BindFactoryHandlers();
  BindFactorySheetHandlers();
  Fcm1 = std::make_unique<TComm>(nullptr);

  FillPortList();
  if (ui->PortCB->count() > 0) ui->PortCB->setCurrentIndex(0);

  setWindowTitle(kWindowCaption);
  platform::SetProgramTitle(kWindowCaption);
  if (ui->ck_use->isChecked()) ui->GroupBox1->hide();
  app::InstallBluetoothClient();
  CreatePubComm();
}

void TMainForm::FormShow() {
  ui->SpinEdit3->setValue(5);
  const int language = Defs::DetectLanguage();
  ui->cb_Lng->setCurrentIndex(language - 1);
  Defs::LoadLanguage(language);
  // The Wi-Fi choices start with nothing chosen.
  for (const char* name : {"cbb_wifi_keyType", "cbbDoMainCbx", "cbbKeyLengthCbx"})
    if (auto* combo = findChild<QComboBox*>(QString::fromLatin1(name))) combo->setCurrentIndex(-1);
  ShowPrinterTypeFields();
  cbxBCodeTypeChange();
  CommRGClick();
  if (ui->cb_alert->currentIndex() < 0) ui->cb_alert->setCurrentIndex(0);
  if (ui->cbbsort->currentIndex() < 0) ui->cbbsort->setCurrentIndex(1);
  if (ui->cbbJianFan->currentIndex() < 0) ui->cbbJianFan->setCurrentIndex(2);
  if (ui->cb_codepage->currentIndex() < 0 && ui->cb_codepage->count() > 0)
    ui->cb_codepage->setCurrentIndex(0);
  ui->cb_Lng->setCurrentIndex(language - 1);
  ui->spedX->setValue(114);
  ui->spedY->setValue(114);
  ui->OpmimaEdit->setText(OldProgramPassword());
  if (ui->BaudRateCB->currentIndex() < 0 && ui->BaudRateCB->count() >= 2)
    ui->BaudRateCB->setCurrentIndex(ui->BaudRateCB->count() - 2);
  if (ui->NewIPAddrEd->text().isEmpty()) ui->NewIPAddrEd->setText(QStringLiteral("192.168.1.7"));
  ui->LenEdt->setText(QStringLiteral("2"));
  LoadSaveConfig(true);
  // The language list names the language on the screen, not one the settings file remembers.
  ui->cb_Lng->setCurrentIndex(language - 1);
  ShowWifiKeyPage();
}

void TMainForm::FormClose() {
  StopFlag = true;
  // A flash read still waiting for its answer ends here, and its channel closes.
  CancelFactorySends();
}

void TMainForm::FormDestroy() {
  FState.usbCommTest.reset();
  FVornMBusComm.reset();
  FMBusComm.reset();
  LoadSaveConfig(false);
  Fcm1.reset();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Restoring a minimised window is not a new show.
  if (!event->spontaneous()) FormShow();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  FormClose();
  // The settings are written as the window closes, whatever ran or failed before; destroying
  // the window writes them again (also when it goes without being closed).
  LoadSaveConfig(false);
  QWidget::closeEvent(event);
}

void TMainForm::btnExitClick() { close(); }

// ---- Navigation ----

void TMainForm::InitNavigation() {
  TUiGroupItems& items = ui->rgNav->Items();
  for (int i = 0; i < items.Count(); ++i)
    items.GetItem(i)->OnClick = [this](TUiGroupItem* item) { NavItemClick(item); };
  SelectNavItem(0, true);
}

void TMainForm::SelectNavItem(int index, bool click) {
  TUiGroupItem* item = ui->rgNav->Items().GetItem(index);
  if (!item) return;
  if (click) item->Click();
  item->SetSelected(true);
}

void TMainForm::NavItemClick(TUiGroupItem* Sender) {
  if (!Sender) return;
  TUiPageControl* pages = ui->pgcMain;
  switch (Sender->Tag()) {
    case 110: pages->SetActivePage(ui->tsCommSet); break;
    case 120: pages->SetActivePage(ui->tsParamSet); break;
    case 130: pages->SetActivePage(ui->tsLogoSet); break;
    case 140: pages->SetActivePage(ui->tsOtherSet); break;
    case 180: pages->SetActivePage(ui->tsFactoryTest); break;
    case 190: pages->SetActivePage(ui->TabSheet3); break;
    case 220: pages->SetActivePage(ui->uitbshtTabSheet6); break;
    case 160:
      StopFlag = true;
      close();
      break;
    case 200:
      if (!FFontEditor && FontEditorFactory()) {
        FFontEditor = FontEditorFactory()(ui->pnlFontSet);
        if (FFontEditor) {
          QWidget* editor = FFontEditor->EditorWidget();
          Defs::MarkAsForm(editor);
          ui->layFontEditor->addWidget(editor);
          Defs::LoadFormLanguage(editor);
          FFontEditor->ApplyLanguage();
        }
      }
      if (FFontEditor) FFontEditor->EditorWidget()->show();
      pages->SetActivePage(ui->tsFontSet);
      break;
    default:
      break;
  }
}

// ---- Channel page ----

void TMainForm::CommRGClick() {
  const int channel = ui->CommRG->ItemIndex();
  const int usbMode = ui->rgbCommSetUSB->ItemIndex();
  ui->pnlTcpIp->setVisible(channel == 0);
  ui->pnlRs232->setVisible(channel == 1 || (channel == 2 && usbMode == 0));
  ui->pnlUSB->setVisible(channel == 2);
  ui->pnlBlueTooth->setVisible(channel == 3);
  switch (channel) {
    case 0:
      ui->rspCommTypeP1->SetCaption(ui->IPAddrEd->text());
      ui->rspCommTypeP2->SetCaption(ui->IPPortEd->text());
      break;
    case 1:
      ui->rspCommTypeP1->SetCaption(ui->PortCB->currentText());
      ui->rspCommTypeP2->SetCaption(ui->BaudRateCB->currentText());
      break;
    case 2:
      // The USB choice sits above the serial settings it may bring along.
      ui->layChannels->removeWidget(ui->pnlUSB);
      ui->layChannels->insertWidget(0, ui->pnlUSB);
      ui->rspCommTypeP1->SetCaption(ui->rgbCommSetUSB->ItemText());
      ui->rspCommTypeP2->SetCaption(QString());
      break;
    default:
      break;
  }
  ui->rspCommType->SetCaption(ui->CommRG->Caption() + QStringLiteral(": ") +
                              ui->CommRG->ItemText());
}

void TMainForm::rgbCommSetUSBClick() {
  // Only the USB channel shows this choice; a change made while another channel is chosen (for
  // example by loading the settings) must not bring up its panels.
  if (ui->CommRG->ItemIndex() != 2) return;
  ui->layChannels->removeWidget(ui->pnlUSB);
  ui->layChannels->insertWidget(0, ui->pnlUSB);
  ui->pnlRs232->setVisible(ui->rgbCommSetUSB->ItemIndex() == 0);
  ui->rspCommTypeP1->SetCaption(ui->rgbCommSetUSB->ItemText());
  ui->rspCommTypeP2->SetCaption(QString());
}

// The panes follow a field only while its channel is the chosen one.
void TMainForm::IPAddrEdChange() {
  if (ui->CommRG->ItemIndex() == 0) ui->rspCommTypeP1->SetCaption(ui->IPAddrEd->text());
}

void TMainForm::PortCBChange() {
  if (ui->CommRG->ItemIndex() == 1) ui->rspCommTypeP1->SetCaption(ui->PortCB->currentText());
}

void TMainForm::IPPortEdChange() {
  if (ui->CommRG->ItemIndex() == 0) ui->rspCommTypeP2->SetCaption(ui->IPPortEd->text());
}

void TMainForm::BaudRateCBChange() {
  if (ui->CommRG->ItemIndex() == 1) ui->rspCommTypeP2->SetCaption(ui->BaudRateCB->currentText());
}

void TMainForm::CommRG1Click() {
  const bool network = ui->CommRG->ItemIndex() == 0;
  ui->grpEthernet->setEnabled(network);
  ui->grpCOM->setEnabled(!network);
}

void TMainForm::ShowPrinterTypeFields() {
  if (!ui->Label4->isHidden()) return;
  for (QWidget* w : {static_cast<QWidget*>(ui->Label4), static_cast<QWidget*>(ui->cbbsort),
                     static_cast<QWidget*>(ui->Label8), static_cast<QWidget*>(ui->cbbJianFan),
                     static_cast<QWidget*>(ui->chkClear)})
    w->show();
}

void TMainForm::FillPortList() {
  TDropDownComboBox* combo = ui->PortCB;
  const QString current = combo->currentText();
  QStringList paths;
  const QString sysRoot = qEnvironmentVariable("TESSARO_TTY_SYSFS", QStringLiteral("/sys/class/tty"));
  for (const platform::SerialPortInfo& port : platform::ListSerialPorts(sysRoot, platform::DevRoot()))
    paths << port.path;
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(paths);
  // The chosen or typed port stays, present or not.
  if (!current.isEmpty()) {
    const int index = combo->findText(current);
    if (index >= 0)
      combo->setCurrentIndex(index);
    else
      combo->setEditText(current);
  } else {
    combo->setCurrentIndex(-1);
  }
}

void TMainForm::PortCBDropDown() { FillPortList(); }

// ---- Other settings page ----

void TMainForm::btnOpenDrawerClick() {
  const int drawer = ui->cbb_Drawer->currentIndex();
  if (drawer < 0) return;
  SendShortCommand(DrawerKickCommand(drawer));
}

void TMainForm::btnGenLangFileClick() { Defs::GenerateLanguageFile(); }

void TMainForm::cb_LngChange() {
  Defs::LanguageChoiceChanged();
  CommRGClick();
}

// ---- Waiting ----

void TMainForm::WaitMs(int ms) {
  if (ms <= 0) return;
  platform::Pump::Sleep(ms, &StopFlag);
}

// ---- Settings file ----

QString TMainForm::ConfigFileName() const { return FProgramDir + QStringLiteral("Config.cfg"); }

void TMainForm::LoadSaveConfig(bool load) {
  if (load)
    LoadConfig();
  else
    SaveConfig();
}

void TMainForm::LoadConfig() {
  const QString path = ConfigFileName();
  if (!QFileInfo::exists(path)) return;
  platform::IniFile ini(path, Defs::kSettingsCodePage);
  // A radio group set from the file fires its click handler; what a click sends must not go out.
  FLoadingSettings = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FLoadingSettings};
  for (const QPointer<QWidget>& component : FComponents) {
    QWidget* widget = component.data();
    if (!widget) continue;
    const QString name = widget->objectName();
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
      spin->setValue(ini.ReadInteger(kConfigSection, name, name == QLatin1String("SpinEdit3") ? 5 : 0));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      if (combo->isEditable()) {
        // Editable lists (the serial port) keep their text; a number is an index of an older file.
        const QString value = ini.ReadString(kConfigSection, name, QStringLiteral("0"));
        bool isIndex = false;
        const int index = value.toInt(&isIndex);
        if (isIndex)
          combo->setCurrentIndex(index < combo->count() ? index : -1);
        else
          combo->setEditText(value);
      } else {
        const int index = ini.ReadInteger(kConfigSection, name, 0);
        combo->setCurrentIndex(index < combo->count() ? index : -1);
      }
    } else if (auto* group = qobject_cast<TUiRadioGroup*>(widget)) {
      group->SetItemIndex(ini.ReadInteger(kConfigSection, name, 0));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      if (qobject_cast<TedCurrencyEdit*>(edit) || IsSecretField(edit)) continue;
      edit->setText(ini.ReadString(kConfigSection, name, QString()));
    }
  }
  // The channel panels and status panes show what was loaded, whatever the order of the keys.
  CommRGClick();
}

void TMainForm::SaveConfig() {
  platform::IniFile ini(ConfigFileName(), Defs::kSettingsCodePage);
  for (const QPointer<QWidget>& component : FComponents) {
    QWidget* widget = component.data();
    if (!widget) continue;
    const QString name = widget->objectName();
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
      ini.WriteInteger(kConfigSection, name, spin->value());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      if (name == QLatin1String("DefBaudRateCB")) continue;
      if (combo->isEditable())
        ini.WriteString(kConfigSection, name, combo->currentText());
      else
        ini.WriteInteger(kConfigSection, name, combo->currentIndex());
    } else if (auto* group = qobject_cast<TUiRadioGroup*>(widget)) {
      ini.WriteInteger(kConfigSection, name, group->ItemIndex());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      if (qobject_cast<TedCurrencyEdit*>(edit)) continue;
      // Keys and passwords never go into a file in the clear.
      if (IsSecretField(edit))
        ini.DeleteKey(kConfigSection, name);
      else
        ini.WriteString(kConfigSection, name, edit->text());
    }
  }
  // Nor do those an older version wrote, whether or not the form has that control now.
  for (const QString& key : ini.Keys(kConfigSection))
    if (IsSecretName(key)) ini.DeleteKey(kConfigSection, key);
  if (!ini.UpdateFile())
    platform::ShowError(Defs::SettingsNotSaved.arg(QFileInfo(ConfigFileName()).fileName(), ini.ErrorString()),
                        Defs::ErrorInfo);
}

// ---- Keys ----

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusOut)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return QWidget::eventFilter(watched, event);

  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyDown(key->key(), key->modifiers())) return true;
    const QString text = key->text();
    const bool printable = !text.isEmpty() && text.at(0).unicode() >= 32;
    if (widget == ui->WuxianPrinterIDEdit && printable && !text.at(0).isDigit()) return true;
    // The MAC field is written anew before each character typed; keys that only move the caret or
    // delete (Left, Right, Home, Delete, Backspace, ...) are left to the field.
    const bool inserts = printable && text.at(0).unicode() != 0x7F;
    if (widget->objectName() == QLatin1String("edt_wifi_Mac") && inserts) {
      if (auto* mac = qobject_cast<QLineEdit*>(widget)) {
        mac->setText(FormatMacText(mac->text()));
        mac->end(false);
      }
    }
  } else if (type == QEvent::KeyRelease && widget == ui->edtlanyani) {
    if (ui->edtlanyani->text().size() >= 32) {
      platform::ShowMessage(QStringLiteral("Length > 31"));
      ui->edtlanyani->setFocus();
    }
  } else if (type == QEvent::FocusOut && widget == ui->edtlanyani) {
    if (ui->edtlanyani->text().size() > 30) {
      platform::ShowMessage(QStringLiteral("Length > 30"));
      QTimer::singleShot(0, ui->edtlanyani, [edit = ui->edtlanyani] { edit->setFocus(); });
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  if (FFontEditor && ui->pgcMain->ActivePage() == ui->tsFontSet) return FontEditorKeyDown(key, shift);

  const bool ctrl = shift & Qt::ControlModifier;
  const bool alt = shift & Qt::AltModifier;
  // Desktops keep Ctrl+Alt+Fn for themselves, so Ctrl+Shift+Fn does the same.
  const bool service = ctrl && (alt || (shift & Qt::ShiftModifier));
  QWidget* focus = QApplication::focusWidget();

  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
      if (ctrl || alt || IsMultiLineEditor(focus)) return false;
      focusNextChild();
      return true;
    case Qt::Key_Up:
      if (ctrl || alt || IsMultiLineEditor(focus)) return false;
      focusPreviousChild();
      return true;
    case Qt::Key_Escape:
      // Ends a loop send, command tour or flash read; the key still reaches the control.
      CancelFactorySends();
      return false;
    case Qt::Key_F2:
      ui->TestBtn->click();
      return true;
    case Qt::Key_F3:
      if (!service) return false;
      if (ui->LabelProbeLBL->isHidden()) {
        ui->LabelProbeLBL->show();
        ui->LabelProbeEd->show();
      }
      return true;
    case Qt::Key_F4:
      if (!service) return false;
      ToggleVisible(ui->RV3IDLBL);
      ToggleVisible(ui->RV3IDEd);
      return true;
    case Qt::Key_F5:
      ui->UpdateProgramBtn->click();
      return true;
    case Qt::Key_F6:
      ui->DownloadDataBtn->click();
      return true;
    case Qt::Key_F7:
      ui->DownloadParamBtn->click();
      if (service) ToggleVisible(ui->GroupBox1);
      return true;
    case Qt::Key_F8: {
      if (!service) return false;
      ui->chkClear->show();
      TUiGroupItems& items = ui->rgNav->Items();
      TUiGroupItem* factory = items.GetItem(9);
      TUiGroupItem* separator = items.GetItem(8);
      if (factory) factory->SetVisible(!factory->Visible());
      if (separator) separator->SetVisible(!separator->Visible());
      ToggleVisible(ui->btnDownloadLogoHor);
      ToggleVisible(ui->btnGenLangFile);
      if (separator && separator->Visible()) {
        separator->SetSelected(true);
        separator->Click();
      } else {
        SelectNavItem(0, true);
      }
      return true;
    }
    case Qt::Key_F9:
      close();
      return true;
    case Qt::Key_F10:
      if (!service) return false;
      ShowPrinterTypeFields();
      return true;
    case Qt::Key_F12:
      ui->btn7->show();
      ui->btn6->show();
      ui->btn8->show();
      if (service) {
        ui->RV3IDLBL->show();
        ui->RV3IDEd->show();
        ui->lbl11->show();
        ui->SpinEdit3->show();
      }
      return true;
    default:
      return false;
  }
}

bool TMainForm::FontEditorKeyDown(int key, Qt::KeyboardModifiers shift) {
  return ::FontEditorKeyDown(*FFontEditor, key, shift);
}
