#pragma once
// The firmware update's packets, as plain functions: which packets of command 15 go out for a
// printer kind and a file size, their data areas, the chip name a file must carry, the identity
// bytes a file claims, and where the identity key table and the password that switches the
// identity check off are kept.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

inline constexpr std::uint8_t kFirmwareCommand = 15;
inline constexpr std::uint16_t kFirmwareStartParameter = 68;
inline constexpr std::uint16_t kFirmwareEndParameter = 0xFFFF;
inline constexpr std::int64_t kFirmwareStartOffset = 0x4400;      // the first byte of packet 68
inline constexpr std::int64_t kFirmwareIdentityOffset = 0x201E;
inline constexpr int kFirmwareSmallFilePackets = 64;
// The packet number is 16 bits and 0xFFFF marks the end: a larger file would send packets under
// numbers already used or under the end marker.
inline constexpr int kFirmwareMaxPackets = 0xFFFF;

using FirmwareBlock = std::array<std::uint8_t, 256>;

// One packet of the update.
struct FirmwareStep {
  enum Kind {
    Start,  // kinds 0 and 2: the start packet, parameter 68
    First,  // kind 1: file bytes 0..255 with parameter 0, then a pause
    Data,   // every kind: packet i with parameter i
    End,    // kinds 1 and 3: parameter 0xFFFF, the data area as the last packet left it
  };
  Kind kind;
  std::uint16_t parameter;
  std::int64_t offset;  // file offset of the data (none for End)
};

// Number of 256-byte packets of a file.
int FirmwarePacketCount(std::int64_t fileSize);
// Where the start packet of kinds 0 and 2 is read: 0x4400 for files of more than 64 packets.
std::int64_t FirmwareStartPacketOffset(int packetCount);
// Every packet of an update in sending order. skipStartPacket: a resumed update over the USB
// printer class sends no start packet.
std::vector<FirmwareStep> FirmwarePlan(int printerKind, std::int64_t fileSize,
                                       bool skipStartPacket = false);
// Kinds 0 and 2 take a start packet, check the model and reconnect after the update.
bool FirmwareKindUsesModel(int printerKind);

// The 256 bytes at offset; bytes past the end of the file are 0xFF. False when the file cannot
// be positioned or read. fileSize: the file's size when the caller knows it (< 0: asked of the
// file); a block that follows the one read last is read without positioning the file again.
bool ReadFirmwareBlock(QIODevice& file, std::int64_t offset, FirmwareBlock& block,
                       std::int64_t fileSize = -1);

// The chip name a firmware file of the kind must contain ("ESP32" for 1, "TELINK" for 3), or
// empty for kinds that need none.
QByteArray FirmwareChipName(int printerKind);
// True when name occurs in the bytes, NUL bytes read as blanks (case-sensitive).
bool BytesContainChipName(const QByteArray& bytes, const QByteArray& name);

// The identity key table: 256 bytes kept in the file "IdentKey.bin" next to the executable.
using IdentityKeyTable = std::array<std::uint8_t, 256>;
QString IdentityKeyFileName();  // full path in the program folder
std::optional<IdentityKeyTable> LoadIdentityKeyTable(const QString& path);

// The five identity bytes a firmware file claims: from bytes 7 and 8 of its start packet and the
// three bytes at 0x201E, each XOR its key byte (7, 8, 30, 31, 32) minus 60, modulo 256.
std::array<std::uint8_t, 5> FirmwareIdentity(const FirmwareBlock& startPacket,
                                             const FirmwareBlock& identityBlock,
                                             const IdentityKeyTable& key);

// The text that, in the old-program password field, switches the identity check off: the
// "OldProgramPassword" entry of section "Update" in "Update.ini" in the program folder, else
// "73481926054".
QString OldProgramPassword();
QString FirmwareSettingsFileName();
