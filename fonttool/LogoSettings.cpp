#include "fonttool/LogoSettings.h"

#include "fonttool/LogoTexts.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("Logo");

QString FileNameKey(int slot) { return QStringLiteral("FileName%1").arg(slot); }
QString CheckedKey(int slot) { return QStringLiteral("Checked%1").arg(slot); }
const QString kExpandKey = QStringLiteral("isExpand");

}  // namespace

bool TLogoSettings::AnyChecked() const {
  for (const TLogoSlot& slot : items)
    if (slot.checked) return true;
  return false;
}

QString LogoSettingsFileName(const QString& programFolder) {
  return programFolder + QStringLiteral("SYSTEM.CFG");
}

TLogoSettings ReadLogoSettings(const QString& fileName) {
  const platform::IniFile ini(fileName, kLogoSettingsCodePage);
  TLogoSettings settings;
  for (int n = 1; n <= kLogoSlotCount; ++n) {
    TLogoSlot& slot = settings.items[std::size_t(n - 1)];
    slot.fileName = ini.ReadString(kSection, FileNameKey(n));
    slot.checked = ini.ReadBool(kSection, CheckedKey(n), false);
  }
  settings.expanded = ini.ReadBool(kSection, kExpandKey, false);
  return settings;
}

bool WriteLogoSettings(const QString& fileName, const TLogoSettings& settings, QString* error) {
  QStringList lost;
  for (int n = 1; n <= kLogoSlotCount; ++n)
    if (!platform::CanEncode(settings.items[std::size_t(n - 1)].fileName, kLogoSettingsCodePage))
      lost << LogoSlotCaptions()[n - 1];
  if (!lost.isEmpty()) {
    if (error) *error = LogoTexts::SlotNameNotStored.arg(lost.join(QStringLiteral(", ")));
    return false;
  }
  platform::IniFile ini(fileName, kLogoSettingsCodePage);
  for (int n = 1; n <= kLogoSlotCount; ++n) {
    const TLogoSlot& slot = settings.items[std::size_t(n - 1)];
    ini.WriteString(kSection, FileNameKey(n), slot.fileName);
    ini.WriteBool(kSection, CheckedKey(n), slot.checked);
  }
  ini.WriteBool(kSection, kExpandKey, settings.expanded);
  if (!ini.UpdateFile()) {
    if (error) *error = LogoTexts::FileNotWritten.arg(fileName, ini.ErrorString());
    return false;
  }
  return true;
}

const QStringList& LogoSlotCaptions() {
  static const QStringList captions = {
      QStringLiteral("Header"),   QStringLiteral("Tail 1"),   QStringLiteral("Tail 2"),
      QStringLiteral("Total"),    QStringLiteral("Subtotal"), QStringLiteral("Cash"),
      QStringLiteral("Card"),     QStringLiteral("Change"),   QStringLiteral("Training"),
      QStringLiteral("Discount"), QStringLiteral("PO"),       QStringLiteral("RA"),
      QStringLiteral("AllVoid"),  QStringLiteral("NoSale"),   QStringLiteral("NearFull"),
      QStringLiteral("Full")};
  return captions;
}
