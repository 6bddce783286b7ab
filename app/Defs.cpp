#include "app/Defs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTranslator>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "fonttool/FontTexts.h"
#include "fonttool/LogoTexts.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "widgets/UiGroupBar.h"

namespace Defs {

// The messages of section "String" with their built-in texts, in file order: the ninety
// messages of the language files first, then the program's own.
#define TESSARO_MESSAGES(X) \
  X(Connect, "连接...") \
  X(ConnectFail, "连接...失败!") \
  X(CommTest, "通讯测试...") \
  X(CommTestFail, "通讯测试...失败!") \
  X(CommTestOk, "通讯测试成功!") \
  X(Disconnect, "断开...") \
  X(DisconnectFail, "断开...失败!") \
  X(UploadInfoFail, "上载信息...失败!") \
  X(UpdataInfo, "升级程序,不可关电...") \
  X(VersionInfo, "此版本不适合本机请选正确版本") \
  X(UpdataFail, "升级程序...失败!") \
  X(UploadParamMsg, "请确认参数是否需要回读") \
  X(UpdataOk, "升级程序成功!") \
  X(OpenFont, "打开字库文件") \
  X(DownloadParam, "下载参数...") \
  X(DownloadParamFail, "下载参数...失败!") \
  X(OpenProgram, "打开程序文件") \
  X(DownloadData, "下载数据...") \
  X(DownloadDataFail, "下载数据...失败!") \
  X(DownloadDataOk, "下载数据成功！请重新启动打印机。") \
  X(DownloadParamOk, "下载参数成功！请重新启动打印机。") \
  X(ResrgNavItem110, "通讯设置") \
  X(ResrgNavItem120, "参数设置") \
  X(ResrgNavItem130, "Logo设置") \
  X(ResrgNavItem140, "其它设置") \
  X(ResrgNavItem160, "退出(F9)") \
  X(ResrgNavItem180, "工厂测试") \
  X(ResrgNavItem200, "字库编辑") \
  X(ResrgNavItem220, "打印测试") \
  X(DownloadLogo, "下载Logo...") \
  X(DownloadLogoFail, "下载Logo...失败!") \
  X(OpenLogoFirstInfo, "请先打开Logo文件") \
  X(BlueOpenCon, "蓝牙打开成功") \
  X(BlueOpenDis, "蓝牙断开") \
  X(ErrorInfo, "错误") \
  X(WarnInfo, "警告") \
  X(Information, "提示信息") \
  X(ResUsbSetItem0, "USB虚拟串口") \
  X(ResUsbSetItem1, "USB打印类") \
  X(CutPaper1, "不设置") \
  X(CutPaper2, "不切刀") \
  X(CutPaper3, "半切刀") \
  X(CutPaper4, "全切刀") \
  X(Mode1, "标准模式") \
  X(Mode2, "页模式") \
  X(MachineType1, "以太网") \
  X(MachineType2, "蓝牙") \
  X(MachineType3, "WIFI") \
  X(PaperType1, "收据纸") \
  X(PaperType2, "标签纸") \
  X(PaperType3, "黑标纸") \
  X(PaperType4, "无底纸") \
  X(BarcodeShowTxt1, "无") \
  X(BarcodeShowTxt2, "条码上方") \
  X(BarcodeShowTxt3, "条码下方") \
  X(BarcodeShowTxt4, "上方+下方") \
  X(AlignMode1, "居左") \
  X(AlignMode2, "居中") \
  X(AlignMode3, "居右") \
  X(PrintAreaDirection1, "由左到右") \
  X(PrintAreaDirection2, "由下到上") \
  X(PrintAreaDirection3, "由右到左") \
  X(PrintAreaDirection4, "由上到下") \
  X(SelectFontType1, "标准ASCII字体(12X24)") \
  X(SelectFontType2, "压缩ASCII字体(9X17)") \
  X(FontWidthMul1, "正常") \
  X(FontWidthMul2, "2倍宽") \
  X(FontWidthMul3, "3倍宽") \
  X(FontWidthMul4, "4倍宽") \
  X(FontWidthMul5, "5倍宽") \
  X(FontWidthMul6, "6倍宽") \
  X(FontWidthMul7, "7倍宽") \
  X(FontWidthMul8, "8倍宽") \
  X(FontHeightMul1, "正常") \
  X(FontHeightMul2, "2倍高") \
  X(FontHeightMul3, "3倍高") \
  X(FontHeightMul4, "4倍高") \
  X(FontHeightMul5, "5倍高") \
  X(FontHeightMul6, "6倍高") \
  X(FontHeightMul7, "7倍高") \
  X(FontHeightMul8, "8倍高") \
  X(SetMachineStr1, "请确认您的机型号是否正确?") \
  X(SetMachineStr2, "如果输入错误的机型号,可能造成机器宕机，无法使用.") \
  X(ResFontSetSave, "保存") \
  X(ResFontSetSaveAs, "另存为") \
  X(ResFontSetUndo, "撤销") \
  X(ResFontSetFormat, "字体格式") \
  X(ResFontSetOpen, "打开") \
  X(ResFontSetCreate, "生成字库") \
  X(ResFontSetDownload, "下载") \
  /* The program's own messages follow the ninety above. */ \
  X(ParamFileCharMissing, "“%1”中有GBK无法保存的字符，参数配置文件未保存。") \
  X(BarcodeDataError, "Error Barcode data") \
  X(BarcodeErrorCaption, "Error") \
  X(BarcodeHint1, "输入字符范围为0~9,字符个数 11≦k≦12.") \
  X(BarcodeHint2, "输入字符范围为0~9,字符个数 12≦k≦13.") \
  X(BarcodeHint3, "输入字符范围为0~9,字符个数 7≦k≦8.") \
  X(BarcodeHint4, "输入字符范围为0~9、A~Z、SP、$、%、+、-、.、/、  字符个数 1≦k≦255.") \
  X(BarcodeHint5, "输入字符范围为0~9,字符个数 1≦k≦255(偶数).") \
  X(BarcodeHint6, "输入字符范围为0~9、A~D、$、+、-、.、/、  字符个数 1≦k≦255.") \
  X(BarcodeHint7, "输入字符范围为00H~7FH,字符个数 1≦k≦255.") \
  X(BarcodeHint8, "输入字符范围为00H~7FH,字符个数 2≦k≦253.") \
  X(InvalidInteger, "“%1”不是有效的整数") \
  X(FlashLengthInvalid, "读取长度必须是正整数(单位MB)") \
  X(FlashLengthTooLarge, "读取长度不能超过4095MB") \
  X(FlashRequestFail, "读取Flash...失败! 读取命令没有发出。") \
  X(FlashReadStalled, "读取Flash...失败! %1秒没有收到数据(已收到%2/%3字节), 文件没有保存。") \
  X(FlashReadCancelled, "读取Flash已取消(已收到%1/%2字节), 文件没有保存。") \
  X(FlashSaveFail, "读取Flash...失败! 文件没有保存: %1") \
  X(FlashReadCancelCaption, "取消读取") \
  X(PictureReadFail, "图片文件不能读取: %1") \
  X(WifiKeyPrecalculated, "预计算密钥(64位十六进制)") \
  X(ResumeModelConfirm, "续传升级时未读取打印机的机型号。是否写入机型号“%1”?") \
  X(ResumeModelSkipped, "机型号未写入：续传升级时未读取机型号，也未经确认。") \
  X(NoChannelChosen, "请在通讯设置页上选择通讯方式。") \
  X(InvalidAddressIn, "“%1”中的地址无效。") \
  X(WifiKeyEmpty, "密钥类型“%1”需要密钥，但“%2”为空。") \
  X(PrecalculatedKeyInvalid, "“%1”须为64位十六进制数字。") \
  X(SettingsNotSaved, "设置无法保存到“%1”：%2") \
  X(LanguageFileFailed, "语言文件“%1”生成失败：%2") \
  X(FileNotRead, "文件“%1”无法读取：%2") \
  X(FileNotSaved, "文件“%1”无法保存：%2") \
  X(FileMissing, "文件不存在") \
  X(FileUnreadable, "文件无法读取") \
  X(FileEmpty, "文件“%1”为空。") \
  X(FirmwareTooLarge, "文件“%1”超过%2个256字节的数据包。") \
  X(IdentityKeyMissing, "“%1”不存在或不是256字节。") \
  X(FontImageTooShort, "字库文件“%1”只有%2个256字节的块；此打印机的参数在字库的第121至123块中，字库至少需要%3块。") \
  X(HostNotFound, "找不到主机“%1”：%2") \
  X(HostLookupTimedOut, "查找超过%1毫秒") \
  X(UdpPortInUse, "本机UDP端口%1无法使用（%2），可能已被其他程序或本程序的另一个副本占用。") \
  X(SelfTestOk, "成功") \
  X(SelfTestFail, "失败") \
  X(LogoBandTooWide, "LOGO太宽，最多%1点") \

#define TESSARO_DEFINE_MESSAGE(name, text) QString name = QStringLiteral(text);
TESSARO_MESSAGES(TESSARO_DEFINE_MESSAGE)
#undef TESSARO_DEFINE_MESSAGE

namespace {

const QStringList kDrawerstr = {QStringLiteral("钱箱1"), QStringLiteral("钱箱2")};
const QStringList kPrintType = {QStringLiteral("中速rv4"), QStringLiteral("高速rv4"),
                                QStringLiteral("中速rw4"), QStringLiteral("高速rw4")};
const QStringList kPaperWidth = {QStringLiteral("72mm有效打印宽度"),
                                 QStringLiteral("56mm有效打印宽度"),
                                 QStringLiteral("48mm有效打印宽度"),
                                 QStringLiteral("32mm有效打印宽度")};
const QStringList kLangType = {QStringLiteral("简体"), QStringLiteral("繁体"),
                               QStringLiteral("English"), QStringLiteral("日文"),
                               QStringLiteral("韩文")};
const QStringList kAlertType = {QStringLiteral("闪灯且警报"), QStringLiteral("闪灯不警报"),
                                QStringLiteral("不闪灯警报"), QStringLiteral("不闪灯不警报")};

}  // namespace

QStringList Drawerstr = kDrawerstr;
QStringList PrintType = kPrintType;
QStringList PaperWidth = kPaperWidth;
QStringList LangType = kLangType;
QStringList AlertType = kAlertType;

int LanguageIndex = 0;
bool ExportLanguage = false;

namespace {

QString g_lastError;
// The language whose file was last read in (0: none yet).
int g_loadedLanguage = 0;

// Marks a widget that is a form of its own although it sits inside another form.
constexpr char kFormProperty[] = "tessaroLanguageForm";

// The code page list of the main window has at most this many entries.
constexpr int kMaxCodePages = 100;

}  // namespace

QString ProgramDir() { return platform::ProgramFolder(); }

const QList<MessageEntry>& MessageTable() {
#define TESSARO_MESSAGE_ENTRY(name, text) MessageEntry{#name, &name, text},
  static const QList<MessageEntry> table = [] {
    QList<MessageEntry> entries = {TESSARO_MESSAGES(TESSARO_MESSAGE_ENTRY)};
    // The font tool's messages follow the program's own.
    for (const FontTexts::TFontTextEntry& entry : FontTexts::FontTextTable())
      entries.append(MessageEntry{entry.key, entry.text, entry.builtIn});
    // The logo forms' messages follow the main window's.
    for (const LogoTexts::Entry& entry : LogoTexts::Table()) entries.append({entry.key, entry.text, entry.builtIn});
    return entries;
  }();
#undef TESSARO_MESSAGE_ENTRY
  return table;
}

const QList<ArrayEntry>& ArrayTable() {
  static const QList<ArrayEntry> table = {{"Drawerstr", &Drawerstr},
                                          {"PrintType", &PrintType},
                                          {"PaperWidth", &PaperWidth},
                                          {"LangType", &LangType},
                                          {"AlertType", &AlertType}};
  return table;
}

namespace {
void InstallQtTranslations(int number);
}  // namespace

void RestoreBuiltInTexts() {
  for (const MessageEntry& entry : MessageTable()) *entry.text = QString::fromUtf8(entry.builtIn);
  // Qt's own texts go back to theirs too, as before any language was loaded.
  InstallQtTranslations(LangEnglish);
  g_loadedLanguage = 0;
  Drawerstr = kDrawerstr;
  PrintType = kPrintType;
  PaperWidth = kPaperWidth;
  LangType = kLangType;
  AlertType = kAlertType;
}

QString LanguageFileName(int number) {
  if (number < LangTraditional) return QStringLiteral("Chinese.LNG");
  if (number == LangTraditional) return QStringLiteral("BigGb.LNG");
  return QStringLiteral("English.LNG");
}

int LanguageCodePage(int number) {
  if (number < LangTraditional) return 936;
  if (number == LangTraditional) return 950;
  return 1252;
}

QString LastLanguageError() { return g_lastError; }

// ---- Forms and their texts ----

namespace {

bool IsQtInternalName(const QString& name) {
  return name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
         name.startsWith(QLatin1String("_q_"));
}

bool IsMarkedForm(const QWidget* widget) { return widget->property(kFormProperty).toBool(); }

bool IsForm(const QWidget* widget) {
  if (IsQtInternalName(widget->objectName())) return false;
  if (IsMarkedForm(widget)) return true;
  if (!widget->isWindow() || qobject_cast<const QMenu*>(widget)) return false;
  const Qt::WindowType type = widget->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// Text of an action as Qt derives its default tool tip from it: without "..." and mnemonics.
QString StrippedActionText(QString text) {
  text.remove(QLatin1String("..."));
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += text[++i];
      continue;
    }
    out += text[i];
  }
  return out.trimmed();
}

// Edits, spin edits and combo boxes hold data, not captions; their texts are never translated.
bool IsDataControl(const QObject* object) {
  return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
         qobject_cast<const QComboBox*>(object);
}

bool IsMenuItem(const QObject* object) {
  return qobject_cast<const QAction*>(object) || qobject_cast<const QMenu*>(object);
}

// The tab widget whose page this widget is, or nullptr.
QTabWidget* OwningTabWidget(const QWidget* widget) {
  auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

bool HasCaptionProperty(const QObject* object) {
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfProperty("Caption");
  return index >= 0 && meta->property(index).metaType().id() == QMetaType::QString;
}

// The caption of an object as far as it has one.
bool GetCaption(const QObject* object, QString& caption) {
  if (const auto* action = qobject_cast<const QAction*>(object)) {
    caption = action->isSeparator() ? QString() : action->text();
    return true;
  }
  if (const auto* menu = qobject_cast<const QMenu*>(object)) {
    caption = menu->title();
    return true;
  }
  if (HasCaptionProperty(object)) {
    caption = object->property("Caption").toString();
    return true;
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(object)) {
    caption = button->text();
    return true;
  }
  if (const auto* label = qobject_cast<const QLabel*>(object)) {
    caption = label->text();
    return true;
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(object)) {
    caption = group->title();
    return true;
  }
  if (const auto* widget = qobject_cast<const QWidget*>(object)) {
    if (QTabWidget* tabs = OwningTabWidget(widget)) {
      caption = tabs->tabText(tabs->indexOf(const_cast<QWidget*>(widget)));
      return true;
    }
  }
  return false;
}

void SetCaption(QObject* object, const QString& caption) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(caption);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(caption);
  } else if (HasCaptionProperty(object)) {
    object->setProperty("Caption", caption);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(caption);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(caption);
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(caption);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    if (QTabWidget* tabs = OwningTabWidget(widget)) tabs->setTabText(tabs->indexOf(widget), caption);
  }
}

QString GetHint(const QObject* object) {
  if (const auto* action = qobject_cast<const QAction*>(object)) {
    // Qt answers the action's text when no tool tip was set; that is no hint of its own.
    const QString tip = action->toolTip();
    return tip == StrippedActionText(action->text()) ? QString() : tip;
  }
  if (const auto* widget = qobject_cast<const QWidget*>(object)) return widget->toolTip();
  return {};
}

void SetHint(QObject* object, const QString& hint) {
  if (auto* action = qobject_cast<QAction*>(object))
    action->setToolTip(hint);
  else if (auto* widget = qobject_cast<QWidget*>(object))
    widget->setToolTip(hint);
}

// The object's own visibility (not that of its parents or its form).
bool IsOwnVisible(const QObject* object) {
  if (const auto* action = qobject_cast<const QAction*>(object)) return action->isVisible();
  if (const auto* menu = qobject_cast<const QMenu*>(object)) return menu->menuAction()->isVisible();
  if (const auto* widget = qobject_cast<const QWidget*>(object)) return !widget->isHidden();
  return true;
}

// Visits the named controls and menu items that belong to the form, in creation order; forms
// inside it (child windows, marked forms) are left to their own sections.
void VisitOwned(QObject* parent, const std::function<void(QObject*)>& visit) {
  for (QObject* child : parent->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) {
      if (IsMarkedForm(widget)) continue;
      if (widget->isWindow() && !qobject_cast<QMenu*>(widget)) continue;
    }
    const bool named = !IsQtInternalName(child->objectName());
    if (named && (child->isWidgetType() || IsMenuItem(child)) && !IsDataControl(child))
      visit(child);
    VisitOwned(child, visit);
  }
}

}  // namespace

void MarkAsForm(QWidget* form) { form->setProperty(kFormProperty, true); }

QList<QWidget*> LanguageForms() {
  QList<QWidget*> forms;
  for (QWidget* widget : QApplication::allWidgets())
    if (IsForm(widget)) forms.append(widget);
  std::sort(forms.begin(), forms.end(), [](const QWidget* a, const QWidget* b) {
    const bool aMain = a->objectName() == QLatin1String("MainForm");
    const bool bMain = b->objectName() == QLatin1String("MainForm");
    if (aMain != bMain) return aMain;
    return a->objectName().compare(b->objectName(), Qt::CaseInsensitive) < 0;
  });
  return forms;
}

QWidget* FindForm(const QString& name) {
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->objectName() == name && IsForm(widget)) return widget;
  return nullptr;
}

namespace {

QString ShownCaption(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return {};
}

// The caption before the field in the layout that holds it, searched from `layout` down.
std::optional<QString> CaptionInLayout(QLayout* layout, const QWidget* field) {
  const int index = layout->indexOf(const_cast<QWidget*>(field));
  if (index >= 0) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
      for (int c = column - 1; c >= 0; --c)
        if (QLayoutItem* item = grid->itemAtPosition(row, c); item && item->widget())
          return ShownCaption(item->widget());
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
      if (QWidget* label = form->labelForField(const_cast<QWidget*>(field))) return ShownCaption(label);
    } else if (index > 0 && layout->itemAt(index - 1)->widget()) {
      return ShownCaption(layout->itemAt(index - 1)->widget());
    }
    return QString();
  }
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* inner = layout->itemAt(i)->layout())
      if (auto caption = CaptionInLayout(inner, field)) return caption;
  return std::nullopt;
}

}  // namespace

QString FieldCaption(const QWidget* field) {
  if (!field) return {};
  QString caption;
  const QWidget* parent = field->parentWidget();
  if (parent && parent->layout()) caption = CaptionInLayout(parent->layout(), field).value_or(QString());
  if (caption.isEmpty() && parent) {
    // Placed by position: the nearest label that ends left of the field on its line.
    const QRect at = field->geometry();
    int best = -1;
    for (const QLabel* label : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      const QRect l = label->geometry();
      if (label->isHidden() || l.right() > at.left() || l.bottom() < at.top() || l.top() > at.bottom()) continue;
      if (l.right() > best) {
        best = l.right();
        caption = label->text();
      }
    }
  }
  caption.remove(QLatin1Char('&'));
  caption = caption.trimmed();
  while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A))) caption.chop(1);
  caption = caption.trimmed();
  return caption.isEmpty() ? field->objectName() : caption;
}

QList<FormText> FormTexts(QWidget* form) {
  QList<FormText> texts;
  if (!form->windowTitle().isEmpty())
    texts.append({QStringLiteral("Caption"), form->windowTitle(), true});
  VisitOwned(form, [&](QObject* object) {
    const bool visible = IsOwnVisible(object);
    QString caption;
    if (GetCaption(object, caption) && !caption.isEmpty() &&
        !(IsMenuItem(object) && caption == QLatin1String("-")))
      texts.append({object->objectName() + QStringLiteral(".Caption"), caption, visible});
    const QString hint = GetHint(object);
    if (!hint.isEmpty()) texts.append({object->objectName() + QStringLiteral(".Hint"), hint, visible});
  });
  return texts;
}

// ---- One language file ----

void LanguageFile::LangString(const QString& section, const QString& key, QString& text) {
  if (exporting_)
    ini_.WriteString(section, key, text);
  else
    text = ini_.ReadString(section, key, text);
}

void LanguageFile::LangStringArray(const QString& section, QStringList& texts, int lastIndex) {
  for (int i = 0; i <= lastIndex && i < texts.size(); ++i)
    LangString(section, QString::number(i), texts[i]);
}

void LanguageFile::FormCaptions(QWidget* form, bool allTexts) {
  const QString section = form->objectName();
  if (exporting_) {
    for (const FormText& text : FormTexts(form))
      if (text.visible || allTexts) ini_.WriteString(section, text.key, text.value);
    return;
  }
  if (!form->windowTitle().isEmpty())
    form->setWindowTitle(ini_.ReadString(section, QStringLiteral("Caption"), form->windowTitle()));
  VisitOwned(form, [&](QObject* object) {
    const QString name = object->objectName();
    QString caption;
    if (GetCaption(object, caption) && !caption.isEmpty())
      SetCaption(object, ini_.ReadString(section, name + QStringLiteral(".Caption"), caption));
    const QString hint = GetHint(object);
    if (!hint.isEmpty()) SetHint(object, ini_.ReadString(section, name + QStringLiteral(".Hint"), hint));
  });
}

void LanguageFile::Messages() {
  const QString section = QStringLiteral("String");
  for (const MessageEntry& entry : MessageTable())
    LangString(section, QString::fromLatin1(entry.key), *entry.text);
  for (const ArrayEntry& entry : ArrayTable())
    LangStringArray(QString::fromLatin1(entry.section), *entry.texts, entry.texts->size() - 1);
}

// ---- The main window's lists ----

namespace {

template <typename T>
T* Control(QWidget* mainForm, const char* name) {
  return mainForm->findChild<T*>(QString::fromLatin1(name));
}

int ItemIndexOf(QObject* control) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentIndex();
  return control ? control->property("ItemIndex").toInt() : -1;
}

// Sets the selection without firing the control's change handlers, as setting it in code does.
void SetItemIndex(QObject* control, int index) {
  if (!control) return;
  const QSignalBlocker blocker(control);
  if (auto* combo = qobject_cast<QComboBox*>(control))
    combo->setCurrentIndex(index < combo->count() ? index : -1);
  else
    control->setProperty("ItemIndex", index);
}

// Replaces the items of a combo box or radio group, keeping its selection.
void FillItems(QWidget* mainForm, const char* name, const QStringList& items) {
  QObject* control = mainForm->findChild<QObject*>(QString::fromLatin1(name));
  if (!control) return;
  const int index = ItemIndexOf(control);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(items);
  } else if (control->metaObject()->indexOfProperty("Items") >= 0) {
    control->setProperty("Items", items);
  } else {
    return;
  }
  SetItemIndex(control, index);
}

// Labels in front of a field keep their right edge at the field's left edge when their width
// changes with the language.
void AlignLabelToField(QWidget* mainForm, const char* labelName, const char* fieldName) {
  auto* label = Control<QLabel>(mainForm, labelName);
  auto* field = Control<QWidget>(mainForm, fieldName);
  if (!label || !field || !label->parentWidget()) return;
  if (label->parentWidget()->layout()) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return;
  }
  label->adjustSize();
  const QPoint fieldLeft = field->mapTo(mainForm, QPoint(0, 0));
  const QPoint labelLeft = label->parentWidget()->mapFrom(mainForm, fieldLeft);
  label->move(labelLeft.x() - label->width(), label->y());
}

QStringList Texts(std::initializer_list<const QString*> texts) {
  QStringList list;
  for (const QString* text : texts) list.append(*text);
  return list;
}

void SetNavigationCaptions(QWidget* mainForm) {
  auto* nav = Control<TUiGroup>(mainForm, "rgNav");
  if (!nav) return;
  const QStringList captions = {ResrgNavItem110, ResrgNavItem120, ResrgNavItem130, ResrgNavItem140,
                                ResrgNavItem200, ResrgNavItem220, QStringLiteral("-"),
                                ResrgNavItem160, QStringLiteral("-"), ResrgNavItem180};
  for (int i = 0; i < captions.size() && i < nav->Items().Count(); ++i) {
    TUiGroupItem* item = nav->Items().GetItem(i);
    // A hint that repeats the caption follows it into the new language.
    if (!item->Hint().isEmpty() && item->Hint() == item->Caption()) item->SetHint(captions[i]);
    item->SetCaption(captions[i]);
  }
}

// The refill that only an import does: lists built from the arrays and messages, the code page
// list from the file, the channel labels and the navigation items.
void RefillMainForm(QWidget* mainForm, platform::IniFile& ini, int number) {
  FillItems(mainForm, "cbbsort", PrintType);
  FillItems(mainForm, "cbb_PaperWidth", PaperWidth);
  FillItems(mainForm, "cbb_Drawer", Drawerstr);
  FillItems(mainForm, "cbbJianFan", LangType);
  FillItems(mainForm, "cb_Lng", LangType);
  SetItemIndex(Control<QComboBox>(mainForm, "cb_Lng"), std::clamp(number, 1, 3) - 1);
  FillItems(mainForm, "cb_alert", AlertType);

  // A file without code page entries leaves the list as it is rather than emptying it.
  QStringList codePages;
  for (int i = 1; i <= kMaxCodePages; ++i) {
    const QString item = ini.ReadString(QStringLiteral("codepage"), QString::number(i));
    if (item.isEmpty()) break;
    codePages.append(item);
  }
  if (!codePages.isEmpty()) FillItems(mainForm, "cb_codepage", codePages);

  AlignLabelToField(mainForm, "StaticText1", "IPAddrEd");
  AlignLabelToField(mainForm, "StaticText2", "IPPortEd");
  AlignLabelToField(mainForm, "StaticText3", "IdEd");

  SetNavigationCaptions(mainForm);

  FillItems(mainForm, "rgbCommSetUSB", Texts({&ResUsbSetItem0, &ResUsbSetItem1}));
  FillItems(mainForm, "cbxUsbCommType", Texts({&ResUsbSetItem0, &ResUsbSetItem1}));
  FillItems(mainForm, "ComboBox2", Texts({&CutPaper1, &CutPaper2, &CutPaper3, &CutPaper4}));
  FillItems(mainForm, "rgbPrintMode", Texts({&Mode1, &Mode2}));
  FillItems(mainForm, "cbxPBShowText",
            Texts({&BarcodeShowTxt1, &BarcodeShowTxt2, &BarcodeShowTxt3, &BarcodeShowTxt4}));
  FillItems(mainForm, "cbxAlignMode", Texts({&AlignMode1, &AlignMode2, &AlignMode3}));
  FillItems(mainForm, "UiRadioGroup1", Texts({&MachineType1, &MachineType2, &MachineType3}));
  FillItems(mainForm, "cbb_PaperType", Texts({&PaperType1, &PaperType2, &PaperType3, &PaperType4}));
  FillItems(mainForm, "cbxPrintAreaDirection",
            Texts({&PrintAreaDirection1, &PrintAreaDirection2, &PrintAreaDirection3,
                   &PrintAreaDirection4}));
  FillItems(mainForm, "cbxSelectFontType", Texts({&SelectFontType1, &SelectFontType2}));
  FillItems(mainForm, "cbxFontWidthMul",
            Texts({&FontWidthMul1, &FontWidthMul2, &FontWidthMul3, &FontWidthMul4, &FontWidthMul5,
                   &FontWidthMul6, &FontWidthMul7, &FontWidthMul8}));
  FillItems(mainForm, "cbxFontHeightMul",
            Texts({&FontHeightMul1, &FontHeightMul2, &FontHeightMul3, &FontHeightMul4,
                   &FontHeightMul5, &FontHeightMul6, &FontHeightMul7, &FontHeightMul8}));
  // The key types but the pre-calculated key are the same in every language.
  if (auto* keyType = Control<QComboBox>(mainForm, "cbb_wifi_keyType"); keyType && keyType->count() > 3)
    keyType->setItemText(3, WifiKeyPrecalculated);
}

// Qt's own texts (the Yes, No, OK and Cancel of message boxes and dialogs) in the language of
// the interface, from the Qt translations installed with Qt; English needs none.
void InstallQtTranslations(int number) {
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  if (number >= LangEnglish) return;
  auto translator = std::make_unique<QTranslator>();
  const QString name = number == LangTraditional ? QStringLiteral("qtbase_zh_TW") : QStringLiteral("qtbase_zh_CN");
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
}

void SetMainFormFont(QWidget* mainForm, int number) {
  if (!mainForm) return;
  QFont font = mainForm->font();
  font.setFamilies({number < LangTraditional ? QStringLiteral("宋体") : QStringLiteral("Arial")});
  mainForm->setFont(font);
}

}  // namespace

int DetectLanguage() {
  const int codePage = platform::AnsiCodePage();
  int number = LangEnglish;
  if (codePage == 936) {
    number = LangChinese;
  } else if (codePage == 950) {
    number = LangTraditional;
  } else if (QWidget* mainForm = FindForm(QStringLiteral("MainForm"))) {
    QFont font = mainForm->font();
    font.setFamilies({QStringLiteral("Arial")});
    font.setPointSize(9);
    mainForm->setFont(font);
  }
  LanguageIndex = number;
  return number;
}

bool LoadLanguage(int number) {
  const bool exporting = ExportLanguage;
  g_lastError.clear();
  platform::IniFile ini(ProgramDir() + LanguageFileName(number), LanguageCodePage(number));
  QWidget* mainForm = FindForm(QStringLiteral("MainForm"));
  SetMainFormFont(mainForm, number);
  if (mainForm) mainForm->repaint();

  LanguageFile file(ini, exporting);
  for (QWidget* form : LanguageForms()) file.FormCaptions(form);
  file.Messages();
  if (!exporting && mainForm) RefillMainForm(mainForm, ini, number);
  if (!exporting) InstallQtTranslations(number);
  if (!exporting) g_loadedLanguage = number;

  bool ok = true;
  if (exporting && !ini.UpdateFile()) {
    g_lastError = ini.ErrorString();
    ok = false;
  }
  if (mainForm) mainForm->repaint();
  return ok;
}

void LoadFormLanguage(QWidget* form) {
  if (!form || g_loadedLanguage == 0) return;
  platform::IniFile ini(ProgramDir() + LanguageFileName(g_loadedLanguage), LanguageCodePage(g_loadedLanguage));
  LanguageFile(ini, false).FormCaptions(form);
}

void LanguageChoiceChanged() {
  QWidget* mainForm = FindForm(QStringLiteral("MainForm"));
  if (!mainForm) return;
  const char* kept[] = {"cb_codepage", "cbbsort", "cbbJianFan", "cb_alert"};
  int indexes[4];
  for (int i = 0; i < 4; ++i) indexes[i] = ItemIndexOf(Control<QComboBox>(mainForm, kept[i]));

  auto* languages = Control<QComboBox>(mainForm, "cb_Lng");
  const int choice = languages ? languages->currentIndex() : 0;
  // Japanese and Korean have no file of their own and read the English one.
  LoadLanguage(choice >= 3 ? LangEnglish : choice + 1);

  for (int i = 0; i < 4; ++i) SetItemIndex(Control<QComboBox>(mainForm, kept[i]), indexes[i]);
  SetItemIndex(Control<QComboBox>(mainForm, "cbb_PaperType"), 0);
  SetItemIndex(Control<QComboBox>(mainForm, "cbxPBShowText"), 0);
  SetItemIndex(Control<QComboBox>(mainForm, "cbb_PaperWidth"), 0);
}

void GenerateLanguageFile() {
  ExportLanguage = true;
  const bool ok = LoadLanguage(0);
  ExportLanguage = false;
  if (ok)
    platform::ShowMessage(QStringLiteral("Create Language File OK."));
  else
    platform::ShowError(LanguageFileFailed.arg(LanguageFileName(0), LastLanguageError()), ErrorInfo);
}

#undef TESSARO_MESSAGES

}  // namespace Defs
