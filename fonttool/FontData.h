#pragma once
// The font data folder "Fonts" under the program folder: the two ASCII sets, the two list files
// and the glyph files they name. The editor's font list and the combined font image both read it
// through these functions. Paths are relative to the program folder.

#include <QString>
#include <QStringList>

namespace FontData {

inline const QString kAscii9x17 = QStringLiteral("Fonts/prior32k/9X17(20-7f).bin");
inline const QString kAscii12x24 = QStringLiteral("Fonts/prior32k/ASCII12X24.hex");
inline const QString kList12x24 = QStringLiteral("Fonts/lst12x24.fnl");
inline const QString kList9x17 = QStringLiteral("Fonts/lst9x17.fnl");
inline const QString kFolder12x24 = QStringLiteral("Fonts/12X24/");
inline const QString kFolder9x17 = QStringLiteral("Fonts/9X17/");

// The message of the first of the four fixed files (the two ASCII sets, then the two lists) that
// is missing from the program folder, in that order; empty when all are there.
QString MissingFixedFile(const QString& programDir);

// The lines of a list file (text in the ANSI code page), each a file name as listed.
QStringList ReadListFile(const QString& path);

// A listed name that stays inside its folder: not absolute and without "..". Other names are
// refused as if the file did not exist, so a list can never open a file elsewhere.
bool IsSafeListedName(const QString& line);

struct TListedFiles {
  QStringList Files;  // folder + line, relative to the program folder, in list order
  QString Error;      // line + " not exist" for the first line naming no file; empty otherwise
};
// The files named by a list file, each checked in order; the first missing (or refused) one ends
// the list with its message.
TListedFiles ListedFiles(const QString& programDir, const QString& listFile, const QString& folder);

}  // namespace FontData
