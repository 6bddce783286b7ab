#include "fonttool/FontSettings.h"

#include <type_traits>

#include "platform/IniFile.h"

namespace {

const QString kFont = QStringLiteral("FONT");
const QString kCreate = QStringLiteral("CREATE");
const QString kComm = QStringLiteral("COMM");

// Every key once, so loading and saving cannot drift apart.
template <typename Visit>
void VisitKeys(TFontSettings& s, Visit&& visit) {
  visit(kFont, "W", s.Format.Width);
  visit(kFont, "H", s.Format.Height);
  visit(kFont, "S", s.Start);
  visit(kFont, "COMPRESS", s.Format.Compress);
  visit(kFont, "64KALLOW", s.Format.Allow64K);
  visit(kFont, "ENDIAN", s.Format.Endian);
  visit(kFont, "ROTATE", s.Format.Rotate);
  visit(kFont, "WSPACE", s.WSpace);
  visit(kFont, "HSPACE", s.HSpace);
  visit(kFont, "SCALE", s.Scale);
  visit(kFont, "HEIGHT", s.CreateHeight);
  visit(kCreate, "WIDTH", s.CreateWidth);
  visit(kCreate, "BLACK", s.CreateBlack);
  visit(kCreate, "IMGWIDTH", s.ImageWidth);
  visit(kCreate, "IMGHEIGHT", s.ImageHeight);
  visit(kCreate, "IMGCHKB", s.UseImage);
  visit(kComm, "PORT", s.Port);
  visit(kComm, "RATE", s.Rate);
  visit(kComm, "TYPE", s.Type);
  visit(kComm, "SN", s.SerialNumber);
}

}  // namespace

TFontSettings LoadFontSettings(const QString& path) {
  const platform::IniFile ini(path, kFontSettingsCodePage);
  TFontSettings settings;
  VisitKeys(settings, [&ini](const QString& section, const char* key, auto& value) {
    const QString name = QString::fromLatin1(key);
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
      value = ini.ReadBool(section, name, value);
    else
      value = ini.ReadInteger(section, name, value);
  });
  return settings;
}

bool SaveFontSettings(const QString& path, const TFontSettings& settings, QString* error) {
  platform::IniFile ini(path, kFontSettingsCodePage);
  TFontSettings copy = settings;
  VisitKeys(copy, [&ini](const QString& section, const char* key, auto& value) {
    const QString name = QString::fromLatin1(key);
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
      ini.WriteBool(section, name, value);
    else
      ini.WriteInteger(section, name, value);
  });
  if (ini.UpdateFile()) return true;
  if (error) *error = ini.ErrorString();
  return false;
}
