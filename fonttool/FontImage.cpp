#include "fonttool/FontImage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "fonttool/FontData.h"
#include "fonttool/FontTexts.h"

namespace FontImage {

namespace {

struct TRegion {
  QStringList files;     // relative to the program folder
  std::int64_t start;    // offset of the region's first byte
  std::int64_t limit;    // the region's data must end here (0: no limit)
  const QString* overflow;
};

QString ReadError(const QString& path, const QFile& file) {
  return FontTexts::FileNotRead.arg(QFileInfo(path).fileName(), file.errorString());
}

}  // namespace

TBuildResult Build(const QString& programDir) {
  TBuildResult result;
  // Every check finishes before anything is read.
  result.Error = FontData::MissingFixedFile(programDir);
  if (!result.Ok()) return result;
  const FontData::TListedFiles list12 =
      FontData::ListedFiles(programDir, FontData::kList12x24, FontData::kFolder12x24);
  if (!list12.Error.isEmpty()) return {{}, list12.Error};
  const FontData::TListedFiles list9 =
      FontData::ListedFiles(programDir, FontData::kList9x17, FontData::kFolder9x17);
  if (!list9.Error.isEmpty()) return {{}, list9.Error};

  const std::vector<TRegion> regions = {
      {{FontData::kAscii9x17, FontData::kAscii12x24}, kAsciiStart, kAsciiLimit, &FontTexts::AsciiOverflow},
      {list12.Files, kList12x24Start, kList9x17Start, &FontTexts::List12x24Overflow},
      {list9.Files, kList9x17Start, 0, nullptr}};

  // The sizes first: a region that would run past its limit is refused before the image is made.
  std::vector<std::int64_t> totals;
  for (const TRegion& region : regions) {
    std::int64_t total = 0;
    for (const QString& file : region.files) total += QFile(programDir + file).size();
    if (region.limit > 0 && region.start + total > region.limit)
      return {{}, FontTexts::FormatText(*region.overflow, {total, region.limit - region.start})};
    totals.push_back(total);
  }

  QByteArray image;
  image.reserve(qsizetype(regions.back().start + totals.back()));
  for (const TRegion& region : regions) {
    // Stepping to the region's start: zero bytes up to it.
    if (image.size() < region.start) image.append(qsizetype(region.start - image.size()), '\0');
    for (const QString& relative : region.files) {
      const QString path = programDir + relative;
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) return {{}, ReadError(path, file)};
      const QByteArray bytes = file.readAll();
      if (bytes.size() != file.size()) return {{}, ReadError(path, file)};
      image.append(bytes);
    }
    // A file that grew since it was measured must not push the next region out of place.
    if (region.limit > 0 && image.size() > region.limit)
      return {{}, FontTexts::FormatText(*region.overflow, {image.size() - region.start, region.limit - region.start})};
  }
  result.Image = image;
  return result;
}

}  // namespace FontImage
