#include "app/FlashRead.h"

#include <QVariant>

#include "app/Orvikencode.h"

FlashLength FlashLengthFromText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {FlashLength::NotPositiveInteger, 0};
  for (const QChar c : trimmed)
    if (c.unicode() < '0' || c.unicode() > '9') return {FlashLength::NotPositiveInteger, 0};
  bool ok = false;
  const qulonglong mebibytes = trimmed.toULongLong(&ok);
  if (!ok) return {FlashLength::TooLarge, 0};  // all digits, so only too many of them
  if (mebibytes == 0) return {FlashLength::NotPositiveInteger, 0};
  if (mebibytes > kFlashMaxMebibytes) return {FlashLength::TooLarge, 0};
  return {FlashLength::Ok, std::uint32_t(mebibytes << 20)};
}

std::array<std::uint8_t, 9> FlashReadRequest(std::uint32_t length) {
  std::array<std::uint8_t, 9> request{};
  request[0] = 0x04;
  TOrvikencode codec;
  int position = 5;
  codec.EncodeField(TOrvikencode::tcInteger, QVariant::fromValue(quint32(length)), 0, 4, position,
                    request.data());
  return request;
}

QString FlashProgressText(std::int64_t position, std::int64_t total) {
  return QStringLiteral("Position/Max:%1/%2").arg(position).arg(total);
}
