#include "link/ByteHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <limits>
#include <stdexcept>

std::int32_t DivRoundUp(std::int32_t a, std::int32_t b) {
  if (a <= 0) return 0;
  if (b == 0) throw std::domain_error("Division by zero");
  if (b == -1) return -a;  // a > 0 here, so this cannot overflow
  std::int32_t blocks = a / b;
  if (a % b != 0) ++blocks;
  return blocks;
}

void* CopyBytes(void* destination, const void* source, std::int32_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  for (std::int32_t i = 0; i < count; ++i) to[i] = from[i];
  return destination;
}

std::uint32_t SwapBytes32(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) |
         (value << 24);
}

namespace {

std::int32_t ClampedSize(const QFileInfo& info) {
  const qint64 size = info.size();
  if (size > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(size);
}

}  // namespace

std::int32_t FileSizeByName(const QString& name) {
  if (name.isEmpty()) return -1;
  const QFileInfo whole(name);
  const QString pattern = whole.fileName();
  if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
    return whole.isFile() ? ClampedSize(whole) : -1;
  }
  QDir folder = whole.dir();
  const QFileInfoList matches =
      folder.entryInfoList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System,
                           QDir::Name);
  for (const QFileInfo& match : matches) {
    if (match.isFile()) return ClampedSize(match);
  }
  return -1;
}
