#pragma once
// The logo transfers as values: a converted logo cut into the 256-byte data areas of its framed
// packets, the size limits of the logo page's saved bitmap, the slot logo that the slot download
// sends with command 9, and the ESC/POS commands that print and clear stored logos.

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

// One framed packet of a logo transfer: command, 16-bit parameter, 256 data bytes, and the
// progress dialog's current count while it goes out.
struct TLogoPacket {
  std::uint8_t command = 0;
  std::uint16_t parameter = 0;
  int progress = 0;
  std::array<std::uint8_t, 256> data{};
};

inline constexpr int kLogoBlockSize = 256;
// Commands of the logo transfers: the column-format and row-format logos, and a slot logo.
inline constexpr std::uint8_t kLogoColumnCommand = 32;
inline constexpr std::uint8_t kLogoRowCommand = 34;
inline constexpr std::uint8_t kSlotLogoCommand = 9;

// Blocks of 256 bytes a stream of that size needs (the last one zero-filled).
int LogoBlockCount(qsizetype size);
// The stream as packets of `command`: block i carries bytes i*256 .. i*256+255 (zeros past the
// end), parameter i, progress i+1.
std::vector<TLogoPacket> SplitLogo(const QByteArray& stream, std::uint8_t command);

// The logo page refuses a saved bitmap above 8 KB (column format) or 64 KB (row format).
inline constexpr qint64 kColumnLogoFileLimit = 8192;
inline constexpr qint64 kRowLogoFileLimit = 65536;
bool LogoFileTooLarge(qint64 fileSize, bool rowFormat);

// ---- Slot logos (command 9) ----
//   offset 0   2 bytes  width in dots, little-endian (the picture's width at most 384, rounded up
//                       to a multiple of 8)
//   offset 2   2 bytes  height in dots, little-endian
//   offset 4   0x55 0xAA, then 10 zero bytes
//   offset 16  rows top first, width / 8 bytes a row, the leftmost dot in bit 7, 1 = black
// Columns added to reach the width are white; a wider picture is cut at 384 dots.
inline constexpr int kLogoSlotCount = 16;
inline constexpr int kMaxSlotLogoWidth = 384;
inline constexpr int kSlotLogoHeaderSize = 16;
// Packets a slot logo may take: the parameter b x 256 + slot holds the block number b in 8 bits.
inline constexpr int kMaxSlotLogoBlocks = 256;

int SlotLogoWidth(int pictureWidth);
// The slot logo of a picture. Raises ELogoImageError for a picture without dots or higher than
// 65,535 dots.
QByteArray SlotLogo(const QImage& picture);
// True when the logo needs more blocks than the parameter can number.
bool SlotLogoTooLarge(const QByteArray& logo);
// The packets of a slot logo for slot 0..15: command 9, parameter b x 256 + slot, every packet
// with the given progress count. Empty when the logo is too large.
std::vector<TLogoPacket> SlotLogoPackets(const QByteArray& logo, int slot, int progress);

// ---- Print and clear (raw ESC/POS) ----
// Prints stored logo n (1..10): FS p n 0 over TCP/IP; on the other channels initialise, centre,
// GS T, FS p n 48, initialise.
std::vector<std::uint8_t> PrintLogoCommand(bool network, int n);
// Clears the stored logos: FS q defining one blank image of 1 x 1 units.
std::vector<std::uint8_t> ClearLogoCommand();
