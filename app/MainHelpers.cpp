#include "app/MainHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QVariant>
#include <cmath>

QImage StretchToMono(const QImage& source, double xScale, double yScale) {
  if (!(xScale > 0 && yScale > 0) || source.isNull()) return {};
  // Halves round to the even neighbour (the default rounding mode).
  const int width = int(std::nearbyint(source.width() * xScale));
  const int height = int(std::nearbyint(source.height() * yScale));
  if (width <= 0 || height <= 0) return {};
  // Transparent parts count as white paper.
  QImage opaque(source.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  {
    QPainter painter(&opaque);
    painter.drawImage(0, 0, source);
  }
  const QImage scaled =
      opaque.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage mono = scaled.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::OrderedDither);
  return mono;
}

void StretchToMono(const QImage& source, QLabel* target, double xScale, double yScale) {
  if (!target) return;
  const QImage mono = StretchToMono(source, xScale, yScale);
  if (mono.isNull()) return;
  target->setPixmap(QPixmap::fromImage(mono));
  target->resize(mono.size());
}

QString FormatMacText(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char('-'));
  QString result;
  for (int i = 0; i < plain.size(); ++i) {
    result += plain.at(i);
    if (i % 2 == 1) result += QLatin1Char('-');
  }
  return result.left(17);
}

std::vector<std::uint8_t> DrawerKickCommand(int drawer) {
  return {0x1B, 0x70, std::uint8_t(drawer), 0x18, 0x18};
}

TRawChannel RawChannelOf(int commIndex, int usbIndex) {
  switch (commIndex) {
    case 0: return TRawChannel::Tcp;
    case 1: return TRawChannel::Com;
    case 2: return usbIndex == 0 ? TRawChannel::Com : TRawChannel::Usb;
    case 3: return TRawChannel::Bluetooth;
    default: return TRawChannel::None;
  }
}

std::uint16_t RawTcpPort() {
  bool ok = false;
  const int port = qEnvironmentVariableIntValue("TESSARO_RAW_PORT", &ok);
  return ok && port > 0 && port < 65536 ? std::uint16_t(port) : std::uint16_t(9100);
}

bool IsSecretName(const QString& name) {
  static const QStringList names = {
      QStringLiteral("OpmimaEdit"), QStringLiteral("edtPswEdt"),        QStringLiteral("edtPswEdt1"),
      QStringLiteral("edtPswEdt2"), QStringLiteral("edtPswEdt3"),       QStringLiteral("edtPswEdt4"),
      QStringLiteral("edt_wifi_pass"), QStringLiteral("edtPassPhraseEdt")};
  return names.contains(name, Qt::CaseInsensitive) ||
         name.startsWith(QLatin1String("edtKeysEdt"), Qt::CaseInsensitive) ||
         name.startsWith(QLatin1String("edtKeyDataEdt"), Qt::CaseInsensitive);
}

bool IsSecretField(const QLineEdit* edit) {
  return edit->echoMode() != QLineEdit::Normal || edit->property("secret").toBool() ||
         IsSecretName(edit->objectName());
}

