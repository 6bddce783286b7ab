// The parameter page and its two transfers: the download ("下载参数(F7)") writes parameter blocks
// 121 and 122 into the printer (printers of kind 2 take them inside the font image), the upload
// ("上传参数") reads both blocks back into the controls. The blocks themselves are built and read
// by app/ParamBlocks; this file copies the controls in and out and runs the link.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "app/Defs.h"
#include "app/FramedSteps.h"
#include "app/Main.h"
#include "app/MainParamPages.h"
#include "app/ParamBlocks.h"
#include "app/Progress.h"
#include "link/ByteHelpers.h"
#include "link/VornMBus.h"
#include "platform/CodePage.h"
#include "platform/Prompts.h"
#include "ui_Main.h"
#include "ui_ParamPage.h"
#include "ui_WifiPage.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiTabs.h"

using app::ParamBlock;
using app::ParamLayout;

namespace {

constexpr int kBlockSize = app::kParamBlockSize;
// Blocks of the font image a printer of kind 2 takes, and the ones the parameters replace.
constexpr int kFontImageBlocks = 128;
constexpr int kFontImagePrnBlock = 121;
constexpr int kFontImageNetBlock = 122;
constexpr int kFontImageBlankBlock = 123;
constexpr int kFontImageMinBlocks = kFontImageBlankBlock + 1;

constexpr std::uint8_t kCmdConnection = 0x0E;
constexpr std::uint16_t kParamReadBlock = 0x10;
constexpr std::uint8_t kCmdWriteBlock = 33;
constexpr std::uint8_t kCmdFontBlock = 63;
constexpr std::uint16_t kParamStartDownload = 124;
// Where the upload finds the key area of block 122 (hidden in the communication log).
constexpr int kNetKeyOffset = 55;
constexpr int kNetKeyLength = 64;

// Runs a handler's body; an error it raises ends it with its message, as the program shows every
// error that reaches a control's handler.
void ShowingErrors(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
  }
}

void SetIndex(QComboBox* combo, int index) {
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Moves every item of a grid below what the target grid holds, in the same columns.
void AppendGrid(QGridLayout* from, QGridLayout* to) {
  struct Cell {
    QLayoutItem* item;
    int row, column, rowSpan, columnSpan;
  };
  std::vector<Cell> cells;
  for (int i = 0; i < from->count(); ++i) {
    Cell cell{from->itemAt(i), 0, 0, 1, 1};
    from->getItemPosition(i, &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
    cells.push_back(cell);
  }
  while (from->count() > 0) from->takeAt(0);
  const int base = to->rowCount();
  for (const Cell& cell : cells) {
    if (QWidget* widget = cell.item->widget())
      to->addWidget(widget, base + cell.row, cell.column, cell.rowSpan, cell.columnSpan,
                    cell.item->alignment());
    delete cell.item;
  }
}

// The focusable controls of a layout in reading order: box layouts in their order, grids row by
// row, controls that hold a layout of their own (groups, panels) by what they hold.
void CollectTabOrder(QLayout* layout, std::vector<QWidget*>& out) {
  std::vector<QLayoutItem*> items;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    struct Cell {
      int row, column;
      QLayoutItem* item;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
      int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      cells.push_back({row, column, grid->itemAt(i)});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Cell& cell : cells) items.push_back(cell.item);
  } else {
    for (int i = 0; i < layout->count(); ++i) items.push_back(layout->itemAt(i));
  }
  for (QLayoutItem* item : items) {
    if (QLayout* inner = item->layout()) {
      CollectTabOrder(inner, out);
    } else if (QWidget* widget = item->widget()) {
      if (auto* group = qobject_cast<TUiRadioGroup*>(widget)) {
        for (int i = 0; i < group->ButtonCount(); ++i) out.push_back(group->GetButton(i));
      } else if (widget->layout()) {
        CollectTabOrder(widget->layout(), out);
      } else if (widget->focusPolicy() & Qt::TabFocus) {
        out.push_back(widget);
      }
    }
  }
}

// Tab and Enter move through the page as it reads, whichever form file a control came from.
void OrderTabs(QWidget* page) {
  if (!page->layout()) return;
  std::vector<QWidget*> order;
  CollectTabOrder(page->layout(), order);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

int IndexOfLayout(QBoxLayout* box, QLayout* layout) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemAt(i)->layout() == layout) return i;
  return -1;
}

// Shows the page that holds the control, then gives it the focus.
void FocusControl(QWidget* form, const QString& name) {
  auto* control = form->findChild<QWidget*>(name);
  if (!control) return;
  for (QWidget* w = control->parentWidget(); w && w != form; w = w->parentWidget()) {
    if (auto* sheet = qobject_cast<TUiTabSheet*>(w)) {
      if (TUiPageControl* pages = sheet->PageControl()) pages->SetActivePage(sheet);
      break;
    }
  }
  control->setFocus();
}

void SetDataArea(TVornMBusComm& link, const ParamBlock& block) {
  link.DataArea.fill(0xFF);
  std::copy(block.begin(), block.end(), link.DataArea.begin());
}

// "log.hex" in the program folder: the blocks a download built, in sending order. Written when
// the object goes, whatever way the download ended once a block was built; a download that
// built none leaves the last one's log as it was.
class THexLog {
 public:
  explicit THexLog(QString path) : FPath(std::move(path)) {}
  ~THexLog() {
    if (FBytes.isEmpty()) return;
    QSaveFile file(FPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(FBytes) != FBytes.size() || !file.commit())
      platform::ShowError(Defs::FileNotSaved.arg(QFileInfo(FPath).fileName(), file.errorString()),
                          Defs::ErrorInfo);
  }
  THexLog(const THexLog&) = delete;
  THexLog& operator=(const THexLog&) = delete;
  void Append(const ParamBlock& block) {
    FBytes.append(reinterpret_cast<const char*>(block.data()), kBlockSize);
  }

 private:
  QString FPath;
  QByteArray FBytes;
};

// The font image of a printer of kind 2: "zk16.hex" in the program folder or a file the user
// picks. Nothing when the user cancels; a message and nothing when it cannot be used.
std::optional<QByteArray> LoadFontImage(const QString& programDir, bool* cancelled) {
  *cancelled = false;
  QString path = programDir + QStringLiteral("zk16.hex");
  if (!QFileInfo::exists(path)) {
    platform::FileDialogRequest request;
    request.title = Defs::OpenFont;
    request.filter = QStringLiteral("Font image (*.hex *.bin);;All files (*)");
    request.initialDir = programDir;
    const std::optional<QString> chosen = platform::Prompts().OpenFile(request);
    if (!chosen) {
      *cancelled = true;
      return std::nullopt;
    }
    path = *chosen;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    platform::ShowError(Defs::FileNotRead.arg(QFileInfo(path).fileName(), file.errorString()),
                        Defs::ErrorInfo);
    return std::nullopt;
  }
  const qint64 size = file.size();
  const qint64 blocks = (size + kBlockSize - 1) / kBlockSize;
  if (blocks < kFontImageMinBlocks) {
    platform::ShowError(
        Defs::FontImageTooShort.arg(QFileInfo(path).fileName())
            .arg(blocks)
            .arg(kFontImageMinBlocks),
        Defs::ErrorInfo);
    return std::nullopt;
  }
  QByteArray image = file.read(qint64(kFontImageBlocks) * kBlockSize);
  if (image.size() != std::min<qint64>(size, qint64(kFontImageBlocks) * kBlockSize)) {
    platform::ShowError(Defs::FileNotRead.arg(QFileInfo(path).fileName(), file.errorString()),
                        Defs::ErrorInfo);
    return std::nullopt;
  }
  return image;
}

// Block i of the font image; the part of a last short block that the file lacks is 0xFF.
ParamBlock FontImageBlock(const QByteArray& image, int index) {
  ParamBlock block = app::BlankParamBlock();
  const qsizetype from = qsizetype(index) * kBlockSize;
  const qsizetype count = std::clamp<qsizetype>(image.size() - from, 0, kBlockSize);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(image.constData()) + from, count, block.begin());
  return block;
}

}  // namespace

// The text of a failed check: its own text, and the field named by its caption where the check
// leaves the wording to the form.
QString CheckMessage(const app::ParamCheckResult& check, const QWidget& form) {
  const QString caption = Defs::FieldCaption(form.findChild<QWidget*>(check.field));
  switch (check.failure) {
    case app::ParamCheckResult::InvalidAddress:
      return check.message + QStringLiteral("\r\n") + Defs::InvalidAddressIn.arg(caption);
    case app::ParamCheckResult::InvalidKey:
      return Defs::PrecalculatedKeyInvalid.arg(caption);
    case app::ParamCheckResult::EmptyKey: {
      const auto* keyType = form.findChild<QComboBox*>(QStringLiteral("cbb_wifi_keyType"));
      return Defs::WifiKeyEmpty.arg(keyType ? keyType->currentText() : QString(), caption);
    }
    default:
      return check.message;
  }
}

// ---- The pages ----

void TMainForm::SetupParamPages() {
  // The parameter page's own controls go into the shell's groups of the same purpose.
  pui = std::make_shared<Ui::ParamPageParts>();
  auto* parts = new QWidget;
  pui->setupUi(parts);
  AppendGrid(pui->layPrinterParamMore, ui->layPrinterParam);
  // With the service fields shown the printer group holds eleven rows; tighter rows keep the
  // whole page on a 768-pixel screen in every language.
  ui->layPrinterParam->setVerticalSpacing(6);
  AppendGrid(pui->layEthernetMore, ui->layEthernet);
  AppendGrid(pui->layCOMMore, ui->layCOM);
  pui->layParamPageParts->removeItem(pui->layParamLink);
  pui->layParamLink->setParent(nullptr);
  const int netRow = IndexOfLayout(ui->layParamSet, ui->layParamNet);
  ui->layParamSet->insertLayout(netRow >= 0 ? netRow + 1 : ui->layParamSet->count(), pui->layParamLink);
  int at = ui->layParamButtons->indexOf(ui->DownloadParamBtn) + 1;
  for (QPushButton* button : {pui->btn_UploadParam, pui->btn17, pui->btn16})
    ui->layParamButtons->insertWidget(at++, button);
  delete parts;  // only the emptied holders are left in it
  OrderTabs(ui->tsParamSet);

  // The Wi-Fi page.
  wui = std::make_shared<Ui::WifiPage>();
  auto* wifi = new QWidget(ui->tsWifiSet);
  wui->setupUi(wifi);
  QLayout* sheetLayout = ui->tsWifiSet->layout();
  if (!sheetLayout) {
    sheetLayout = new QVBoxLayout(ui->tsWifiSet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
  }
  sheetLayout->addWidget(wifi);

  // Handlers. Combo boxes react to the user's choice only, as setting an index in code does not
  // run a change handler.
  connect(ui->DownloadParamBtn, &QPushButton::clicked, this, [this] { DownloadParamBtnClick(); });
  connect(wui->btn1, &QPushButton::clicked, this, [this] { DownloadParamBtnClick(); });
  connect(pui->btn_UploadParam, &QPushButton::clicked, this, [this] { btn_UploadParamClick(); });
  connect(pui->btn17, &QPushButton::clicked, this, [this] { btn17Click(); });
  connect(pui->btn16, &QPushButton::clicked, this, [this] { btn16Click(); });
  connect(pui->Flag1, &QCheckBox::clicked, this, [this] { Flag1Click(); });
  connect(pui->btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
  connect(wui->btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
  pui->UiRadioGroup1->OnClick = [this](QObject*) { UiRadioGroup1Click(); };
  connect(wui->cbbDoMainCbx, &QComboBox::activated, this, [this] { cbbDoMainCbxChange(); });
  connect(wui->cbb_wifi_keyType, &QComboBox::activated, this, [this] { cbb_wifi_keyTypeChange(); });
}

// ---- The pages as values ----

namespace {

// How a control and a value meet: both ways, or read only (the control's shown state, a list's
// current text).
enum class FieldUse { Both, Shown, Text };
using FieldValue = std::variant<QString*, int*, bool*>;

template <typename S>
struct PageField {
  QString name;
  std::function<FieldValue(S&)> value;
  FieldUse use = FieldUse::Both;
};

template <typename S, typename T>
PageField<S> Field(const char* name, T S::*member, FieldUse use = FieldUse::Both) {
  return {QString::fromLatin1(name), [member](S& s) -> FieldValue { return &(s.*member); }, use};
}

// Fields name1 .. nameN of an array member.
template <typename S, typename T, std::size_t N>
void AddArrayFields(std::vector<PageField<S>>& fields, const char* name, std::array<T, N> S::*member) {
  for (std::size_t i = 0; i < N; ++i)
    fields.push_back({QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i + 1),
                      [member, i](S& s) -> FieldValue { return &(s.*member)[i]; }, FieldUse::Both});
}

const std::vector<PageField<app::ParamPageValues>>& ParamPageFields() {
  using V = app::ParamPageValues;
  static const std::vector<PageField<V>> fields = {
      Field("RV3IDEd", &V::RV3IDEd),
      Field("RV3IDEd", &V::RV3IDEdVisible, FieldUse::Shown),
      Field("DensityEd", &V::DensityEd),
      Field("cbb_PaperWidth", &V::cbb_PaperWidth),
      Field("sp_1", &V::sp_1),
      Field("cbb_PaperType", &V::cbb_PaperType),
      Field("LabelHeightEd", &V::LabelHeightEd),
      Field("LabelProbeEd", &V::LabelProbeEd),
      Field("DefBaudRateCB", &V::DefBaudRateCB),
      Field("cb_alert", &V::cb_alert),
      Field("se1", &V::se1),
      Field("sp_2", &V::sp_2),
      Field("edKcid", &V::edKcid),
      Field("cbbsort", &V::cbbsort),
      Field("cbbsort", &V::cbbsortVisible, FieldUse::Shown),
      Field("cbbJianFan", &V::cbbJianFan),
      Field("cbbJianFan", &V::cbbJianFanVisible, FieldUse::Shown),
      Field("chkClear", &V::chkClear),
      Field("chkClear", &V::chkClearVisible, FieldUse::Shown),
      Field("cb_codepage", &V::cb_codepage),
      Field("cb_codepage", &V::cb_codepageText, FieldUse::Text),
      Field("ComboBox2", &V::ComboBox2),
      Field("edtlanyani", &V::edtlanyani),
      Field("ck_Radio", &V::ck_Radio),
      Field("WuxianPrinterIPEdit", &V::WuxianPrinterIPEdit),
      Field("BaseIPEdit", &V::BaseIPEdit),
      Field("WuxianPrinterIDEdit", &V::WuxianPrinterIDEdit),
      Field("cbxUsbCommType", &V::cbxUsbCommType),
      Field("SpinEdit3", &V::SpinEdit3),
      Field("SpinEdit3", &V::SpinEdit3Visible, FieldUse::Shown),
      Field("Edit1", &V::Edit1),
      Field("cbb_OutPaper", &V::cbb_OutPaper),
      Field("cbb_1", &V::cbb_1),
      Field("NewIPAddrEd", &V::NewIPAddrEd),
      Field("edt_GateWay", &V::edt_GateWay),
      Field("edt_NetMask", &V::edt_NetMask),
      Field("ck_AutoIP", &V::ck_AutoIP),
      Field("UiRadioGroup1", &V::UiRadioGroup1),
      Field("Flag1", &V::Flag1),
      Field("ck_Ethernet", &V::ck_Ethernet),
      Field("EthCB", &V::EthCB),
  };
  return fields;
}

const std::vector<PageField<app::WifiPageValues>>& WifiPageFields() {
  using W = app::WifiPageValues;
  static const std::vector<PageField<W>> fields = [] {
    std::vector<PageField<W>> f = {
        Field("edt_WiFi_Ip", &W::edt_WiFi_Ip),
        Field("edtSubnetEdt", &W::edtSubnetEdt),
        Field("edtGatewayEdt", &W::edtGatewayEdt),
        Field("edtDnsEdt1", &W::edtDnsEdt1),
        Field("edtDnsEdt2", &W::edtDnsEdt2),
        Field("ck_AutoWifi", &W::ck_AutoWifi),
        Field("edt_wifi_ssid", &W::edt_wifi_ssid),
        Field("cbb_wifi_link", &W::cbb_wifi_link),
        Field("edt_wifi_pass", &W::edt_wifi_pass),
        Field("cbbDoMainCbx", &W::cbbDoMainCbx),
    };
    AddArrayFields(f, "chanelchk", &W::chanelchkN);
    f.push_back(Field("cbb_wifi_keyType", &W::cbb_wifi_keyType));
    f.push_back(Field("cbb_safetype", &W::cbb_safetype));
    f.push_back(Field("cbbKeyLengthCbx", &W::cbbKeyLengthCbx));
    AddArrayFields(f, "edtPswEdt", &W::edtPswEdtN);
    AddArrayFields(f, "rbPswRdo", &W::rbPswRdoN);
    f.push_back(Field("edtPswEdt", &W::edtPswEdt));
    f.push_back(Field("edtPassPhraseEdt", &W::edtPassPhraseEdt));
    return f;
  }();
  return fields;
}

// A spin edit holds no value outside its range. Such a value (a printer that never had it set
// reads back 0xFF) is shown as an empty field and kept in full, so that a download writes it back
// as it came: the field then reaches one step below its own minimum, where it shows a blank, and
// the first change of its value gives it its own range back.
constexpr const char* kKeptValue = "tessaroKeptValue";
constexpr const char* kOwnMinimum = "tessaroOwnMinimum";
constexpr const char* kWatched = "tessaroKeptValueWatched";

bool KeepsValue(const QSpinBox* spin) { return spin->property(kKeptValue).isValid(); }

int SpinValue(const QSpinBox* spin) {
  return KeepsValue(spin) ? spin->property(kKeptValue).toInt() : spin->value();
}

void EndKeptValue(QSpinBox* spin) {
  if (!KeepsValue(spin)) return;
  spin->setProperty(kKeptValue, QVariant());
  spin->setSpecialValueText(QString());
  spin->setMinimum(spin->property(kOwnMinimum).toInt());
}

void SetSpinValue(QSpinBox* spin, int value) {
  const int minimum = KeepsValue(spin) ? spin->property(kOwnMinimum).toInt() : spin->minimum();
  if (value >= minimum && value <= spin->maximum()) {
    EndKeptValue(spin);
    spin->setValue(value);
    return;
  }
  if (!spin->property(kWatched).toBool()) {
    spin->setProperty(kWatched, true);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin](int now) {
      if (KeepsValue(spin) && now != spin->property(kOwnMinimum).toInt() - 1) EndKeptValue(spin);
    });
  }
  spin->setProperty(kKeptValue, value);
  if (spin->minimum() == minimum) {
    spin->setProperty(kOwnMinimum, minimum);
    spin->setMinimum(minimum - 1);
    spin->setSpecialValueText(QStringLiteral(" "));
  }
  spin->setValue(minimum - 1);
}

template <typename S>
void ReadFields(const QWidget& form, const std::vector<PageField<S>>& fields, S& values) {
  for (const PageField<S>& field : fields) {
    QWidget* control = form.findChild<QWidget*>(field.name);
    if (!control) continue;
    const FieldValue value = field.value(values);
    if (field.use == FieldUse::Shown) {
      *std::get<bool*>(value) = !control->isHidden();
    } else if (auto* text = std::get_if<QString*>(&value)) {
      if (auto* combo = qobject_cast<QComboBox*>(control); combo && field.use == FieldUse::Text)
        **text = combo->currentText();
      else if (auto* edit = qobject_cast<QLineEdit*>(control))
        **text = edit->text();
    } else if (auto* number = std::get_if<int*>(&value)) {
      if (auto* spin = qobject_cast<QSpinBox*>(control))
        **number = SpinValue(spin);
      else if (auto* combo = qobject_cast<QComboBox*>(control))
        **number = combo->currentIndex();
      else if (auto* group = qobject_cast<TUiRadioGroup*>(control))
        **number = group->ItemIndex();
    } else if (auto* flag = std::get_if<bool*>(&value)) {
      if (auto* button = qobject_cast<QAbstractButton*>(control)) **flag = button->isChecked();
    }
  }
}

template <typename S>
void WriteFields(QWidget& form, const std::vector<PageField<S>>& fields, S values) {
  // Radio buttons of one group uncheck each other; an all-clear state needs the group released.
  std::vector<QRadioButton*> released;
  for (const PageField<S>& field : fields)
    if (auto* radio = form.findChild<QRadioButton*>(field.name); radio && radio->autoExclusive()) {
      radio->setAutoExclusive(false);
      released.push_back(radio);
    }
  for (const PageField<S>& field : fields) {
    if (field.use != FieldUse::Both) continue;
    QWidget* control = form.findChild<QWidget*>(field.name);
    if (!control) continue;
    const FieldValue value = field.value(values);
    if (auto* text = std::get_if<QString*>(&value)) {
      if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(**text);
    } else if (auto* number = std::get_if<int*>(&value)) {
      if (auto* spin = qobject_cast<QSpinBox*>(control))
        SetSpinValue(spin, **number);
      else if (auto* combo = qobject_cast<QComboBox*>(control))
        SetIndex(combo, **number);
      else if (auto* group = qobject_cast<TUiRadioGroup*>(control))
        group->SetItemIndex(**number);
    } else if (auto* flag = std::get_if<bool*>(&value)) {
      if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setChecked(**flag);
    }
  }
  for (QRadioButton* radio : released) radio->setAutoExclusive(true);
}

}  // namespace

app::ParamPageValues TParamPages::Read() const {
  app::ParamPageValues values;
  ReadFields(form_, ParamPageFields(), values);
  return values;
}

void TParamPages::Write(const app::ParamPageValues& values) const {
  WriteFields(form_, ParamPageFields(), values);
}

app::WifiPageValues TParamPages::ReadWifi() const {
  app::WifiPageValues values;
  ReadFields(form_, WifiPageFields(), values);
  return values;
}

void TParamPages::WriteWifi(const app::WifiPageValues& values) const {
  WriteFields(form_, WifiPageFields(), values);
  EnableWifiChannels(wifi_);
}

void TParamPages::Focus(const QString& name) const { FocusControl(&form_, name); }

QStringList TParamPages::CodePageItems() const {
  QStringList items;
  if (auto* list = Control<QComboBox>("cb_codepage"))
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

// ---- The transfers ----

// The download ("下载参数(F7)") and the upload ("上传参数"), step by step in the order they run.
class TParamTransfer {
 public:
  TParamTransfer(TFramedContext framed, TParamPages pages, QString programDir, bool& paramsReadBack,
                 app::UnshownFields& unshown)
      : framed_(std::move(framed)),
        pages_(pages),
        programDir_(std::move(programDir)),
        paramsReadBack_(paramsReadBack),
        unshown_(unshown),
        link_(framed_.link) {}

  void Download();
  void Upload();

 private:
  void RunDownload();
  bool AskReadBack();         // 1 to 3
  bool CheckPageFields();     // 4 to 7
  bool SetUpChannel();        // 9
  bool FirstConnection();     // 10
  // The fields the blocks of the layout encode; a failure is shown (in the dialog once it is up)
  // and the focus goes to the field.
  bool CheckInputs(std::optional<ParamLayout> layout, bool inDialog);
  bool LoadFontImageOfKind2();  // 11
  bool Connect();             // 12, 13
  bool StartDownload();       // 14
  bool ReadKeptBytes();       // 15, 16
  bool SendBlocks();          // 17 to 19
  bool Disconnect();          // 20
  // Sends one block; the key bytes of block 122 never reach the log in the clear.
  bool SendBlock(std::uint8_t command, std::uint16_t parameter, const ParamBlock& block,
                 std::optional<app::ByteRange> secret);

  void RunUpload();
  bool RequestBlock(std::uint8_t blockNumber, bool secretKey);

  TFramedContext framed_;
  TParamPages pages_;
  QString programDir_;
  bool& paramsReadBack_;
  app::UnshownFields& unshown_;
  TVornMBusComm& link_;

  // One run: the log is written after the run ends (declared first, so it goes last).
  std::optional<THexLog> hexLog_;
  std::optional<TFramedRun> run_;
  int codePage_ = 0;
  std::int32_t device_ = 0;
  app::ParamPageValues values_;
  app::WifiPageValues wifi_;
  app::PrinterKeptBytes kept_;
  ParamLayout checkedLayout_ = ParamLayout::Current;
  std::optional<QByteArray> fontImage_;
};

void TParamTransfer::Download() {
  TFramedOperation operation(framed_.busy);
  if (!operation.Entered()) return;
  ShowingErrors([this] { RunDownload(); });
}

void TParamTransfer::RunDownload() {
  // The run ends here, however it ends: the link and the dialog close, then the log is written.
  struct RunEnd {
    TParamTransfer& transfer;
    ~RunEnd() {
      transfer.run_.reset();
      transfer.hexLog_.reset();
    }
  } runEnd{*this};

  if (!AskReadBack() || !CheckPageFields()) return;
  // 8. From here on "log.hex" is written, however the download ends.
  hexLog_.emplace(programDir_ + QStringLiteral("log.hex"));
  if (!SetUpChannel() || !FirstConnection() || !LoadFontImageOfKind2() || !Connect() ||
      !StartDownload() || !ReadKeptBytes() || !SendBlocks() || !Disconnect())
    return;
  platform::ShowMessage(Defs::DownloadParamOk);
}

bool TParamTransfer::AskReadBack() {
  // An interval read back that the field cannot show goes back as it came.
  auto* interval = pages_.Control<QSpinBox>("se1");
  if (!KeepsValue(interval) && interval->value() != app::NormalizedAlertInterval(interval->value()))
    interval->setValue(app::NormalizedAlertInterval(interval->value()));
  if (!paramsReadBack_) {
    if (platform::AskYesNo(Defs::UploadParamMsg, Defs::Information)) return false;
  }
  paramsReadBack_ = false;
  return true;
}

bool TParamTransfer::CheckPageFields() {
  codePage_ = platform::AnsiCodePage();
  const app::ParamCheckResult check = app::CheckParamFields(pages_.Read(), pages_.ReadWifi(), codePage_);
  if (check.ok()) return true;
  if (!check.message.isEmpty()) platform::ShowMessage(check.message);
  pages_.Focus(check.field);
  return false;
}

bool TParamTransfer::SetUpChannel() {
  if (!framed_.channelSetup()) return false;
  // Every address, number and key the blocks need is checked before anything is sent (the
  // channel set-up may have reset address fields).
  values_ = pages_.Read();
  wifi_ = pages_.ReadWifi();
  kept_.unshown = unshown_;
  // What both layouts send now; the rest once the printer kind is known.
  if (!CheckInputs(std::nullopt, false)) return false;
  run_.emplace(link_);
  return run_->Open();
}

bool TParamTransfer::CheckInputs(std::optional<ParamLayout> layout, bool inDialog) {
  if (layout) checkedLayout_ = *layout;
  const app::ParamCheckResult check = app::CheckBlockInputs(values_, wifi_, layout);
  if (check.ok()) return true;
  const QString text = CheckMessage(check, pages_.Form());
  if (inDialog && run_)
    run_->Fail(text);
  else if (run_)
    run_->FailQuietly(text);
  else
    platform::ShowError(text, Defs::ErrorInfo);
  pages_.Focus(check.field);
  return false;
}

bool TParamTransfer::FirstConnection() {
  device_ = link_.DeviceNumber;
  if (!run_->Step([&] { return link_.ConnectDevice(device_, 0, false); })) {
    run_->FailQuietly(Defs::ConnectFail);
    return false;
  }
  if (!run_->Step([&] { return link_.ReadDeviceInfo(device_); })) {
    run_->FailQuietly(Defs::UploadInfoFail);
    return false;
  }
  PrinterKind = app::PrinterKindOf(DataAreaBlock(link_));
  return CheckInputs(app::LayoutForPrinterKind(PrinterKind), false);
}

bool TParamTransfer::LoadFontImageOfKind2() {
  if (PrinterKind != 2) return true;
  bool cancelled = false;
  fontImage_ = LoadFontImage(programDir_, &cancelled);
  if (fontImage_) return true;
  run_->CloseLink();
  return false;
}

bool TParamTransfer::Connect() {
  run_->ShowProgress(Defs::Connect);
  return run_->ConnectStep(device_);
}

bool TParamTransfer::StartDownload() {
  run_->Status(Defs::DownloadParam);
  link_.DataArea.fill(0);
  if (run_->Step([&] { return link_.SendPacket(kCmdFontBlock, kParamStartDownload); })) return true;
  run_->Fail(Defs::DownloadParamFail);
  return false;
}

bool TParamTransfer::ReadKeptBytes() {
  if (pages_.Control<QLineEdit>("RV3IDEd")->isHidden()) {
    SetBlockRequest(link_, app::TPrnParamBlock::kBlockNumber);
    if (!run_->Step([&] { return link_.RequestPacket(kCmdConnection, kParamReadBlock); })) {
      run_->Fail(Defs::DownloadParamFail);
      return false;
    }
    kept_.readBack121 = DataAreaBlock(link_);
  }
  if (!run_->Step([&] { return link_.ReadDeviceInfo(device_); })) {
    run_->Fail(Defs::UploadInfoFail);
    return false;
  }
  kept_.deviceInfo = DataAreaBlock(link_);
  PrinterKind = app::PrinterKindOf(kept_.deviceInfo);
  if (PrinterKind == 2 && !fontImage_) {
    run_->Fail(Defs::UploadInfoFail);
    return false;
  }
  // A printer that now names another kind takes the other layout's fields.
  const ParamLayout layout = app::LayoutForPrinterKind(PrinterKind);
  return layout == checkedLayout_ || CheckInputs(layout, true);
}

bool TParamTransfer::SendBlock(std::uint8_t command, std::uint16_t parameter, const ParamBlock& block,
                               std::optional<app::ByteRange> secret) {
  SetDataArea(link_, block);
  return run_->Step([&] {
    if (secret) link_.SetSecretRange(secret->first, secret->count);
    const bool sent = link_.SendPacket(command, parameter);
    link_.ClearSecretRange();
    return sent;
  });
}

bool TParamTransfer::SendBlocks() {
  const ParamLayout layout = app::LayoutForPrinterKind(PrinterKind);
  const app::ByteRange keyRange = app::NetBlockKeyRange(layout);
  if (layout == ParamLayout::Current) {
    run_->Margin(2);
    for (int i = 0; i < 2; ++i) {
      run_->Progress(i + 1);
      const ParamBlock block = i == 0 ? app::TPrnParamBlock::Build(values_, kept_, layout, codePage_)
                                      : app::TNetParamBlock::Build(values_, wifi_, kept_, layout, codePage_);
      hexLog_->Append(i == 0 ? block : app::MaskedNetBlock(block, layout));
      const std::optional<app::ByteRange> secret =
          i == 0 ? std::nullopt : std::optional<app::ByteRange>(keyRange);
      if (!SendBlock(kCmdWriteBlock, std::uint16_t(app::TPrnParamBlock::kBlockNumber + i), block, secret)) {
        run_->Fail(Defs::UploadInfoFail);
        return false;
      }
    }
    return true;
  }
  const int blocks = std::min(DivRoundUp(int(fontImage_->size()), kBlockSize), kFontImageBlocks);
  run_->Margin(blocks);
  for (int i = 0; i < blocks; ++i) {
    run_->Progress(i + 1);
    ParamBlock block = FontImageBlock(*fontImage_, i);
    std::optional<app::ByteRange> secret;
    if (i == kFontImagePrnBlock) {
      block = app::TPrnParamBlock::Build(values_, kept_, layout, codePage_);
    } else if (i == kFontImageNetBlock) {
      block = app::TNetParamBlock::Build(values_, wifi_, kept_, layout, codePage_);
      hexLog_->Append(app::MaskedNetBlock(block, layout));
      secret = keyRange;
    } else if (i == kFontImageBlankBlock) {
      block = app::BlankParamBlock();
    }
    if (!SendBlock(kCmdFontBlock, std::uint16_t(i), block, secret)) {
      run_->Fail(Defs::UploadInfoFail);
      return false;
    }
  }
  return true;
}

bool TParamTransfer::Disconnect() { return run_->GoodbyeStep(device_); }

void TParamTransfer::Upload() {
  TFramedOperation operation(framed_.busy);
  if (!operation.Entered()) return;
  ShowingErrors([this] { RunUpload(); });
}

bool TParamTransfer::RequestBlock(std::uint8_t blockNumber, bool secretKey) {
  SetBlockRequest(link_, blockNumber);
  if (run_->Step([&] {
        if (secretKey) link_.SetSecretRange(kNetKeyOffset, kNetKeyLength);
        const bool read = link_.RequestPacket(kCmdConnection, kParamReadBlock);
        link_.ClearSecretRange();
        return read;
      }))
    return true;
  run_->Fail(Defs::DownloadParamFail);
  return false;
}

void TParamTransfer::RunUpload() {
  struct RunEnd {
    TParamTransfer& transfer;
    ~RunEnd() { transfer.run_.reset(); }
  } runEnd{*this};

  paramsReadBack_ = false;
  if (!framed_.channelSetup()) return;
  run_.emplace(link_);
  if (!run_->Open()) return;
  device_ = link_.DeviceNumber;
  run_->ShowProgress(Defs::Connect);
  if (!run_->Step([&] { return link_.ConnectDevice(device_, 0, false); })) return run_->Fail(Defs::ConnectFail);
  if (!run_->Step([&] { return link_.ReadDeviceInfo(device_); })) return run_->Fail(Defs::UploadInfoFail);
  PrinterKind = app::PrinterKindOf(DataAreaBlock(link_));
  run_->Status(QStringLiteral("上传参数..."));

  if (!RequestBlock(app::TPrnParamBlock::kBlockNumber, false)) return;
  const ParamBlock prn = DataAreaBlock(link_);
  if (!RequestBlock(app::TNetParamBlock::kBlockNumber, true)) return;
  const ParamBlock net = DataAreaBlock(link_);
  link_.DataArea.fill(0);  // the key read back goes into the controls only

  run_->Status(Defs::Disconnect);
  if (!run_->Step([&] { return link_.SayGoodbye(device_, 0); })) return run_->Fail(Defs::DisconnectFail);

  // Only a read-back that ended well changes the controls: one that failed or was cancelled on
  // the way leaves them as they were.
  const int codePage = platform::AnsiCodePage();
  app::ParamPageValues values = pages_.Read();
  app::WifiPageValues wifi = pages_.ReadWifi();
  app::TPrnParamBlock::Read(prn, values, pages_.CodePageItems(), codePage);
  app::TNetParamBlock::Read(net, values, wifi, codePage);
  pages_.Write(values);
  pages_.WriteWifi(wifi);
  // The key editor of the key type read back (nothing else of the page changes).
  pages_.ShowKeyEditor(wifi.cbb_wifi_keyType);
  // What the controls cannot show of the blocks (they hold fewer items or characters than a
  // byte or a text needs) goes back as it was read while they still show it so.
  unshown_ = app::FindUnshownBytes(prn, net, pages_.Read(), pages_.ReadWifi(), codePage);
  paramsReadBack_ = true;
  run_->Finish();
}

// ---- The window's handlers ----

TParamPages TMainForm::ParamPages() const { return TParamPages(const_cast<TMainForm&>(*this), *wui); }

app::ParamPageValues TMainForm::ReadParamPage() const { return ParamPages().Read(); }
void TMainForm::WriteParamPage(const app::ParamPageValues& values) { ParamPages().Write(values); }
app::WifiPageValues TMainForm::ReadWifiPage() const { return ParamPages().ReadWifi(); }
void TMainForm::WriteWifiPage(const app::WifiPageValues& values) { ParamPages().WriteWifi(values); }

void TMainForm::DownloadParamBtnClick() {
  TParamTransfer(FramedContext(), ParamPages(), FProgramDir, ParamsReadBack, FParamUnshown).Download();
}

void TMainForm::btn_UploadParamClick() {
  TParamTransfer(FramedContext(), ParamPages(), FProgramDir, ParamsReadBack, FParamUnshown).Upload();
}
