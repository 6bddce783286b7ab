#pragma once
// The font tool's settings file "font.ini" in the program folder: glyph size, page start and
// storage format ([FONT]), the font generator's choices ([CREATE], with its height in [FONT]) and
// the network test's link ([COMM]). Every key and value is plain ASCII; the file is read and
// written as GBK like the program's other settings files.

#include <QString>

#include "fonttool/FontFile.h"

struct TFontSettings {
  // [FONT]
  TFontFormat Format;  // "W", "H", "COMPRESS", "64KALLOW", "ENDIAN", "ROTATE"
  int Start = 0;       // "S": page start
  int WSpace = 4;      // "WSPACE": pixels between glyph cells across
  int HSpace = 4;      // "HSPACE": pixels between glyph cells down
  int Scale = 1;       // "SCALE": page magnification
  int CreateHeight = 24;  // "HEIGHT": generator font height
  // [CREATE]
  int CreateWidth = 12;    // "WIDTH"
  int CreateBlack = 400;   // "BLACK": generator font weight
  int ImageWidth = 72;     // "IMGWIDTH"
  int ImageHeight = 72;    // "IMGHEIGHT"
  bool UseImage = true;    // "IMGCHKB": the generator draws through a picture
  // [COMM]
  int Port = 0;            // "PORT"
  int Rate = 9600;         // "RATE"
  int Type = 0;            // "TYPE"
  int SerialNumber = 77343338;  // "SN": device number of the network test
};

inline const QString kFontSettingsFile = QStringLiteral("font.ini");
inline constexpr int kFontSettingsCodePage = 936;

// The settings of the file (defaults for missing keys and for a missing file).
TFontSettings LoadFontSettings(const QString& path);
// Writes every key; false with the reason in *error when the file cannot be written.
bool SaveFontSettings(const QString& path, const TFontSettings& settings, QString* error = nullptr);
