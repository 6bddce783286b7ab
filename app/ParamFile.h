#pragma once
// Parameter configuration files: every printer, network and Wi-Fi setting of the parameter and
// Wi-Fi pages in an INI file the user names ("保存参数配置文件" / "打开参数配置文件"), so that one
// set of settings can be applied to many printers. Section "Default" holds the parameter page,
// section "WIFI Set" the Wi-Fi page. Keys and values are GBK (code page 936) whatever the locale:
// the keys are the program's own Chinese texts, and a file must read the same on every machine.
//
// Combo boxes and radio groups are kept by item index, check boxes as 1/0, spin edits by value,
// edits by text. The fourteen channel boxes and the pass phrase are not kept. The WEP keys and
// the pre-calculated key are, so the files are written readable by their owner only.

#include <QString>
#include <optional>

#include "app/ParamBlocks.h"

namespace platform {
class IniFile;
}

namespace app {

inline constexpr int kParamFileCodePage = 936;

// Writes every key, "Default" first, in a fixed order.
void WriteParamFile(platform::IniFile& ini, const ParamPageValues& v, const WifiPageValues& w);

// Reads every key into v and w; a missing key gives its default (DefBaudRateCB 4, cb_codepage
// and cbb_OutPaper -1 = no selection, SpinEdit3 5, ...). Only fields the file keeps change.
// "PSW5" and "Pass Phrase" both go to edtPswEdt; the latter is read last and wins.
void ReadParamFile(const platform::IniFile& ini, ParamPageValues& v, WifiPageValues& w);

// The control whose text the file cannot hold (a character GBK lacks), if any: such a value is
// refused rather than stored as "?". Bytes kept from a file read earlier count as storable.
std::optional<QString> UnstorableParamField(const ParamPageValues& v, const WifiPageValues& w);

// Creates or updates the file at path with owner-only permissions. Returns false with the reason
// in *error.
bool SaveParamFile(const QString& path, const ParamPageValues& v, const WifiPageValues& w,
                   QString* error = nullptr);
// Loads the file at path into v and w. A file that is not there or cannot be read changes
// nothing and returns false with the reason in *error.
bool LoadParamFile(const QString& path, ParamPageValues& v, WifiPageValues& w, QString* error = nullptr);

}  // namespace app
