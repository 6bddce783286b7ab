#include "app/FirmwarePlan.h"

#include <QFile>
#include <QIODevice>

#include "app/Defs.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

int FirmwarePacketCount(std::int64_t fileSize) {
  if (fileSize <= 0) return 0;
  return int((fileSize + 255) / 256);
}

std::int64_t FirmwareStartPacketOffset(int packetCount) {
  return packetCount > kFirmwareSmallFilePackets ? kFirmwareStartOffset : 0;
}

bool FirmwareKindUsesModel(int printerKind) { return printerKind == 0 || printerKind == 2; }

std::vector<FirmwareStep> FirmwarePlan(int printerKind, std::int64_t fileSize,
                                       bool skipStartPacket) {
  const int n = FirmwarePacketCount(fileSize);
  std::vector<FirmwareStep> plan;
  plan.reserve(std::size_t(n) + 2);
  if (FirmwareKindUsesModel(printerKind)) {
    if (!skipStartPacket)
      plan.push_back({FirmwareStep::Start, kFirmwareStartParameter, FirmwareStartPacketOffset(n)});
  } else if (printerKind == 1) {
    plan.push_back({FirmwareStep::First, 0, 0});
  }
  for (int i = 0; i < n; ++i)
    plan.push_back({FirmwareStep::Data, std::uint16_t(i), std::int64_t(i) * 256});
  if (printerKind == 1 || printerKind == 3) plan.push_back({FirmwareStep::End, kFirmwareEndParameter, -1});
  return plan;
}

bool ReadFirmwareBlock(QIODevice& file, std::int64_t offset, FirmwareBlock& block,
                       std::int64_t fileSize) {
  block.fill(0xFF);
  if (offset < 0) return false;
  if (offset >= (fileSize < 0 ? file.size() : fileSize)) return true;
  if (file.pos() != offset && !file.seek(offset)) return false;
  return file.read(reinterpret_cast<char*>(block.data()), qint64(block.size())) >= 0;
}

QByteArray FirmwareChipName(int printerKind) {
  if (printerKind == 1) return QByteArrayLiteral("ESP32");
  if (printerKind == 3) return QByteArrayLiteral("TELINK");
  return {};
}

bool BytesContainChipName(const QByteArray& bytes, const QByteArray& name) {
  QByteArray text = bytes;
  text.replace('\0', ' ');
  return text.contains(name);
}

QString IdentityKeyFileName() { return Defs::ProgramDir() + QStringLiteral("IdentKey.bin"); }

std::optional<IdentityKeyTable> LoadIdentityKeyTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (bytes.size() != 256) return std::nullopt;
  IdentityKeyTable table;
  std::copy(bytes.begin(), bytes.end(), table.begin());
  return table;
}

std::array<std::uint8_t, 5> FirmwareIdentity(const FirmwareBlock& startPacket,
                                             const FirmwareBlock& identityBlock,
                                             const IdentityKeyTable& key) {
  auto decode = [](std::uint8_t value, std::uint8_t keyByte) {
    return std::uint8_t((value ^ keyByte) - 60);
  };
  return {decode(startPacket[7], key[7]), decode(startPacket[8], key[8]),
          decode(identityBlock[0], key[30]), decode(identityBlock[1], key[31]),
          decode(identityBlock[2], key[32])};
}

QString FirmwareSettingsFileName() { return Defs::ProgramDir() + QStringLiteral("Update.ini"); }

QString OldProgramPassword() {
  static const QString kDefault = QStringLiteral("73481926054");
  const platform::IniFile ini(FirmwareSettingsFileName(), Defs::kSettingsCodePage);
  const QString value = ini.ReadString(QStringLiteral("Update"), QStringLiteral("OldProgramPassword"));
  return value.isEmpty() ? kDefault : value;
}
