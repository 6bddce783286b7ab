#pragma once
// The logo slot settings: sixteen slots of a bitmap file name and a check mark, and the dialog's
// expanded layout, kept in "SYSTEM.CFG" in the program folder and in "*.LGO" files.
//
// INI format, section "Logo": "FileName1" .. "FileName16" (default empty), "Checked1" ..
// "Checked16" (default false), then "isExpand" (default false). The files are GBK whatever the
// locale, so that a file name written under one locale reads the same under another.

#include <QString>
#include <QStringList>
#include <array>

#include "fonttool/LogoBlocks.h"

inline constexpr int kLogoSettingsCodePage = 936;

struct TLogoSlot {
  QString fileName;
  bool checked = false;
  bool operator==(const TLogoSlot&) const = default;
};

struct TLogoSettings {
  std::array<TLogoSlot, kLogoSlotCount> items{};
  bool expanded = false;
  bool operator==(const TLogoSettings&) const = default;

  // At least one slot is checked.
  bool AnyChecked() const;
};

// The settings file next to the program.
QString LogoSettingsFileName(const QString& programFolder);

// Reads a settings file; a missing file or key gives the defaults.
TLogoSettings ReadLogoSettings(const QString& fileName);

// Writes all keys. False with *error set when the file cannot be written or a file name holds a
// character GBK lacks (then nothing is written; *error names the slots).
bool WriteLogoSettings(const QString& fileName, const TLogoSettings& settings, QString* error);

// The slot captions, "Header" .. "Full".
const QStringList& LogoSlotCaptions();
