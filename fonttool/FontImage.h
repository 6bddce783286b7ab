#pragma once
// The combined font image: one byte image made of the font data folder's files at fixed offsets,
// which the printer takes as its font library. Nothing in it is parsed or transformed.
//
//   0x0000  zero bytes
//   0x3E00  the 9 x 17 ASCII set, directly followed by the 12 x 24 ASCII set
//           zero bytes up to 0x8000
//   0x8000  every file of "lst12x24.fnl" in list order, nothing between them
//           zero bytes up to 0x40000
//  0x40000  every file of "lst9x17.fnl" in list order; the image ends with the last one
//
// Blocks 121 to 123 (0x7900 to 0x7C00) are the printer's parameter area, which the font download
// replaces: the ASCII sets must end by 0x7900, the 12 x 24 files by 0x40000. An image whose data
// would cross either limit is refused before anything is written.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace FontImage {

inline constexpr std::int64_t kAsciiStart = 0x3E00;
inline constexpr std::int64_t kAsciiLimit = 0x7900;
inline constexpr std::int64_t kList12x24Start = 0x8000;
inline constexpr std::int64_t kList9x17Start = 0x40000;

// The image file the download sends, in the program folder.
inline const QString kImageFile = QStringLiteral("zk16.hex");

struct TBuildResult {
  QByteArray Image;  // empty when Error is set
  QString Error;     // the message that stops the operation; empty on success
  bool Ok() const { return Error.isEmpty(); }
};

// Checks the folder (the four fixed files in order, then every listed file of each list) and,
// when everything is there, builds the image. Messages: the missing fixed file's, the listed
// line + " not exist", a region that runs past its limit, or a file that cannot be read.
TBuildResult Build(const QString& programDir);

}  // namespace FontImage
