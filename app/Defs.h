#pragma once
// Definitions shared by the windows: the program folder, the message texts and text arrays (their
// built-in values are Simplified Chinese), and the language files that replace them.
//
// Every window reads the variables below at the moment it shows a text, so a language change
// reaches every later message. LoadLanguage refills them, and the captions and hints of every
// form, from a language file ("*.LNG", an INI file in the program folder): one section per form
// named after the form's object name, keys "Caption", "<control>.Caption" and "<control>.Hint";
// section "String" for the messages; one section per text array with keys "0", "1", ...; and a
// "codepage" section whose entries go straight into the code page list of the main window.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {
class IniFile;
}

namespace Defs {

// The program's folder with a trailing '/'.
QString ProgramDir();

// The program's own settings files ("Config.cfg", "Update.ini") are GBK whatever the locale, so
// that a value written under one locale reads the same under another.
inline constexpr int kSettingsCodePage = 936;

// ---- Messages (section "String"), in file order ----
extern QString Connect;
extern QString ConnectFail;
extern QString CommTest;
extern QString CommTestFail;
extern QString CommTestOk;
extern QString Disconnect;
extern QString DisconnectFail;
extern QString UploadInfoFail;
extern QString UpdataInfo;
extern QString VersionInfo;
extern QString UpdataFail;
extern QString UploadParamMsg;
extern QString UpdataOk;
extern QString OpenFont;
extern QString DownloadParam;
extern QString DownloadParamFail;
extern QString OpenProgram;
extern QString DownloadData;
extern QString DownloadDataFail;
extern QString DownloadDataOk;
extern QString DownloadParamOk;
extern QString ResrgNavItem110;
extern QString ResrgNavItem120;
extern QString ResrgNavItem130;
extern QString ResrgNavItem140;
extern QString ResrgNavItem160;
extern QString ResrgNavItem180;
extern QString ResrgNavItem200;
extern QString ResrgNavItem220;
extern QString DownloadLogo;
extern QString DownloadLogoFail;
extern QString OpenLogoFirstInfo;
extern QString BlueOpenCon;
extern QString BlueOpenDis;
extern QString ErrorInfo;
extern QString WarnInfo;
extern QString Information;
extern QString ResUsbSetItem0;
extern QString ResUsbSetItem1;
extern QString CutPaper1;
extern QString CutPaper2;
extern QString CutPaper3;
extern QString CutPaper4;
extern QString Mode1;
extern QString Mode2;
extern QString MachineType1;
extern QString MachineType2;
extern QString MachineType3;
extern QString PaperType1;
extern QString PaperType2;
extern QString PaperType3;
extern QString PaperType4;
extern QString BarcodeShowTxt1;
extern QString BarcodeShowTxt2;
extern QString BarcodeShowTxt3;
extern QString BarcodeShowTxt4;
extern QString AlignMode1;
extern QString AlignMode2;
extern QString AlignMode3;
extern QString PrintAreaDirection1;
extern QString PrintAreaDirection2;
extern QString PrintAreaDirection3;
extern QString PrintAreaDirection4;
extern QString SelectFontType1;
extern QString SelectFontType2;
extern QString FontWidthMul1;
extern QString FontWidthMul2;
extern QString FontWidthMul3;
extern QString FontWidthMul4;
extern QString FontWidthMul5;
extern QString FontWidthMul6;
extern QString FontWidthMul7;
extern QString FontWidthMul8;
extern QString FontHeightMul1;
extern QString FontHeightMul2;
extern QString FontHeightMul3;
extern QString FontHeightMul4;
extern QString FontHeightMul5;
extern QString FontHeightMul6;
extern QString FontHeightMul7;
extern QString FontHeightMul8;
extern QString SetMachineStr1;
extern QString SetMachineStr2;
extern QString ResFontSetSave;
extern QString ResFontSetSaveAs;
extern QString ResFontSetUndo;
extern QString ResFontSetFormat;
extern QString ResFontSetOpen;
extern QString ResFontSetCreate;
extern QString ResFontSetDownload;
// The program's own messages, after the ninety.
// A parameter configuration file cannot hold a character of the field named by %1.
extern QString ParamFileCharMissing;
// Factory page and flash read.
extern QString BarcodeDataError;
extern QString BarcodeErrorCaption;
extern QString BarcodeHint1;
extern QString BarcodeHint2;
extern QString BarcodeHint3;
extern QString BarcodeHint4;
extern QString BarcodeHint5;
extern QString BarcodeHint6;
extern QString BarcodeHint7;
extern QString BarcodeHint8;
extern QString InvalidInteger;
extern QString FlashLengthInvalid;
extern QString FlashLengthTooLarge;
extern QString FlashRequestFail;
extern QString FlashReadStalled;
extern QString FlashReadCancelled;
extern QString FlashSaveFail;
extern QString FlashReadCancelCaption;
extern QString PictureReadFail;
// The fourth item of the Wi-Fi key types (cbb_wifi_keyType).
extern QString WifiKeyPrecalculated;
// A resumed firmware update asks before it writes the model %1, and says when it did not.
extern QString ResumeModelConfirm;
extern QString ResumeModelSkipped;
// No channel is chosen on the channel page.
extern QString NoChannelChosen;
// The checks before a parameter download: the field (its caption %1) whose address is not valid,
// the key field %2 that key type %1 needs, the pre-calculated key field %1.
extern QString InvalidAddressIn;
extern QString WifiKeyEmpty;
extern QString PrecalculatedKeyInvalid;
// Files: %1 the file's name (never its folder), %2 the reason.
extern QString SettingsNotSaved;
extern QString LanguageFileFailed;
extern QString FileNotRead;
extern QString FileNotSaved;
extern QString FileMissing;
extern QString FileUnreadable;
extern QString FileEmpty;
extern QString FirmwareTooLarge;
extern QString IdentityKeyMissing;
extern QString FontImageTooShort;
// The raw channel's address field names a host (%1) that cannot be found (%2).
extern QString HostNotFound;
extern QString HostLookupTimedOut;  // the reason when the look-up takes longer than %1 ms
// The framed link's own UDP port %1 cannot be bound; %2 is the system's reason.
extern QString UdpPortInUse;
// The factory sheet's USB self-test: its outcome, and a logo too wide for its bands (%1 dots).
extern QString SelfTestOk;
extern QString SelfTestFail;
extern QString LogoBandTooWide;

// ---- Text arrays (one section each, keys "0", "1", ...) ----
extern QStringList Drawerstr;   // 2 entries, cbb_Drawer
extern QStringList PrintType;   // 4 entries, cbbsort
extern QStringList PaperWidth;  // 4 entries, cbb_PaperWidth
extern QStringList LangType;    // 5 entries, cbbJianFan and cb_Lng
extern QStringList AlertType;   // 4 entries, cb_alert

// One message of section "String": its key and the variable that holds it.
struct MessageEntry {
  const char* key;
  QString* text;
  const char* builtIn;  // UTF-8
};
// The messages in file order.
const QList<MessageEntry>& MessageTable();

struct ArrayEntry {
  const char* section;
  QStringList* texts;
};
const QList<ArrayEntry>& ArrayTable();

// Puts every message and array back to its built-in Simplified Chinese value, and Qt's own texts
// back to theirs (no Qt translation), as before any language file was loaded.
void RestoreBuiltInTexts();

// ---- Languages ----
enum Language : int { LangChinese = 1, LangTraditional = 2, LangEnglish = 3 };

// The number DetectLanguage chose (1 Simplified Chinese, 2 Traditional Chinese, 3 English).
extern int LanguageIndex;
// Set only for the duration of one LoadLanguage call that writes the texts out.
extern bool ExportLanguage;

// "Chinese.LNG" for numbers below 2, "BigGb.LNG" for 2, "English.LNG" for 3 and above (the
// language list offers more languages than there are files; those read the English file).
QString LanguageFileName(int number);
// Code page the file of a language is read and written in: 936, 950 or 1252.
int LanguageCodePage(int number);

// 1 for the ANSI code page 936, 2 for 950, 3 for any other (which also sets the main window's font
// to "Arial", size 9). Stores the result in LanguageIndex.
int DetectLanguage();

// Imports the language file of `number` into the forms, the messages and the arrays, or, while
// ExportLanguage is set, writes the current texts to that file (creating or updating it).
// Returns false only when an export could not write the file; LastLanguageError() tells why.
bool LoadLanguage(int number);
QString LastLanguageError();

// Gives a form made after the language was loaded (the font editor) the captions and hints of its
// section in that language's file.
void LoadFormLanguage(QWidget* form);

// The language combo box of the main window changed: reloads the language it names and keeps the
// selections of the code page, printer type, printer language and alarm lists. The caller then
// refreshes its channel status panes.
void LanguageChoiceChanged();
// Writes the current texts out as "Chinese.LNG" and tells the user the result.
void GenerateLanguageFile();

// ---- Forms ----
// The caption that names a field on its form: the label (or check or radio button) just before
// it in its layout, or the label to its left on the same line; without "&" and a closing colon.
// The field's object name when it has no such label.
QString FieldCaption(const QWidget* field);

// A form shown inside another form's panel calls this so that it keeps a section of its own.
void MarkAsForm(QWidget* form);
// Every form that exists (shown or not), main window first, then by name.
QList<QWidget*> LanguageForms();
// The form with that object name, or nullptr.
QWidget* FindForm(const QString& name);

// One caption or hint of a form as it appears in a language file.
struct FormText {
  QString key;    // "Caption", "<control>.Caption" or "<control>.Hint"
  QString value;
  bool visible;   // the control (menu item) is not hidden itself
};
// The captions and hints of a form and of the controls and menu items it owns, in creation order.
QList<FormText> FormTexts(QWidget* form);

// The language file steps, for one open file: import reads each key with the current value as
// default and stores it; export writes the current value.
class LanguageFile {
 public:
  LanguageFile(platform::IniFile& ini, bool exporting) : ini_(ini), exporting_(exporting) {}
  void LangString(const QString& section, const QString& key, QString& text);
  void LangStringArray(const QString& section, QStringList& texts, int lastIndex);
  // Captions and hints of one form. With allTexts an export also writes hidden controls.
  void FormCaptions(QWidget* form, bool allTexts = false);
  // Section "String" and the five arrays.
  void Messages();
  bool Exporting() const { return exporting_; }
  platform::IniFile& Ini() { return ini_; }

 private:
  platform::IniFile& ini_;
  bool exporting_;
};

}  // namespace Defs
