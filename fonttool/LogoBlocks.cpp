#include "fonttool/LogoBlocks.h"

#include <QPainter>
#include <algorithm>

#include "fonttool/Convertrv4image.h"

int LogoBlockCount(qsizetype size) {
  return size <= 0 ? 0 : int((size + kLogoBlockSize - 1) / kLogoBlockSize);
}

namespace {

// Block b of the stream: up to 256 bytes from b*256, zeros after the end.
TLogoPacket Block(const QByteArray& stream, int b, std::uint8_t command, std::uint16_t parameter,
                  int progress) {
  TLogoPacket packet;
  packet.command = command;
  packet.parameter = parameter;
  packet.progress = progress;
  const qsizetype from = qsizetype{b} * kLogoBlockSize;
  const qsizetype count = std::min<qsizetype>(kLogoBlockSize, stream.size() - from);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(stream.constData()) + from, count, packet.data.begin());
  return packet;
}

}  // namespace

std::vector<TLogoPacket> SplitLogo(const QByteArray& stream, std::uint8_t command) {
  const int n = LogoBlockCount(stream.size());
  std::vector<TLogoPacket> packets;
  packets.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) packets.push_back(Block(stream, i, command, std::uint16_t(i), i + 1));
  return packets;
}

bool LogoFileTooLarge(qint64 fileSize, bool rowFormat) {
  return fileSize > (rowFormat ? kRowLogoFileLimit : kColumnLogoFileLimit);
}

int SlotLogoWidth(int pictureWidth) {
  const int width = std::clamp(pictureWidth, 0, kMaxSlotLogoWidth);
  return (width + 7) / 8 * 8;
}

QByteArray SlotLogo(const QImage& picture) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
    throw ELogoImageError("The bitmap has no dots (zero width or height).");
  const int width = SlotLogoWidth(picture.width());
  const int height = picture.height();
  // The picture on a white canvas of the slot width: added columns stay white, transparent parts
  // are white, columns past 384 are cut.
  QImage canvas(width, height, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture);
  }
  // The row raster of the converter, behind the slot header in place of the converter's.
  const QByteArray rows = TConvertrv4image::HorizontalLogo(canvas, 0).mid(TConvertrv4image::kHeaderSize);
  QByteArray logo(kSlotLogoHeaderSize, '\0');
  logo[0] = char(width & 0xFF);
  logo[1] = char(width >> 8);
  logo[2] = char(height & 0xFF);
  logo[3] = char(height >> 8);
  logo[4] = char(0x55);
  logo[5] = char(0xAA);
  return logo + rows;
}

bool SlotLogoTooLarge(const QByteArray& logo) {
  return LogoBlockCount(logo.size()) > kMaxSlotLogoBlocks;
}

std::vector<TLogoPacket> SlotLogoPackets(const QByteArray& logo, int slot, int progress) {
  std::vector<TLogoPacket> packets;
  if (SlotLogoTooLarge(logo)) return packets;
  const int n = LogoBlockCount(logo.size());
  packets.reserve(std::size_t(n));
  for (int b = 0; b < n; ++b)
    packets.push_back(Block(logo, b, kSlotLogoCommand, std::uint16_t(b * 256 + (slot & 0xFF)), progress));
  return packets;
}

std::vector<std::uint8_t> PrintLogoCommand(bool network, int n) {
  const auto slot = std::uint8_t(n);
  if (network) return {0x1C, 0x70, slot, 0x00};
  return {0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1D, 0x54, 0x1C, 0x70, slot, 0x30, 0x1B, 0x40};
}

std::vector<std::uint8_t> ClearLogoCommand() {
  return {0x1C, 0x71, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
}
