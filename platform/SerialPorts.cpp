#include "platform/SerialPorts.h"

#include "platform/UsbPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

// Name split into its letters and its trailing number ("ttyUSB12" -> "ttyUSB", 12).
struct NameKey {
  QString stem;
  qulonglong number = 0;
  bool hasNumber = false;
};

NameKey KeyOf(const QString& name) {
  int i = name.size();
  while (i > 0 && name.at(i - 1).isDigit()) --i;
  NameKey key;
  key.stem = name.left(i);
  if (i < name.size()) {
    bool ok = false;
    key.number = name.mid(i).toULongLong(&ok);
    key.hasNumber = ok;
  }
  return key;
}

bool IsVirtualName(const QString& name) {
  static const QRegularExpression virtualTerminal(QStringLiteral("^tty[0-9]*$"));
  static const QRegularExpression legacyPty(QStringLiteral("^(pty|tty)[p-za-e][0-9a-f]$"));
  return name == QLatin1String("console") || name == QLatin1String("ptmx") ||
         virtualTerminal.match(name).hasMatch() || legacyPty.match(name).hasMatch();
}

QString ReadTrimmed(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.read(256)).trimmed();
}

}  // namespace

bool SerialPortNameLess(const QString& a, const QString& b) {
  const NameKey ka = KeyOf(a), kb = KeyOf(b);
  if (ka.stem != kb.stem) return ka.stem < kb.stem;
  if (ka.hasNumber != kb.hasNumber) return !ka.hasNumber;
  if (ka.number != kb.number) return ka.number < kb.number;
  return a < b;
}

std::vector<SerialPortInfo> ListSerialPorts(const QString& sysRoot, const QString& devRoot) {
  std::vector<SerialPortInfo> ports;
  const QDir root(sysRoot);
  const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
  for (const QString& name : names) {
    if (IsVirtualName(name)) continue;
    const QString entry = root.filePath(name);
    const QFileInfo device(entry + QStringLiteral("/device"));
    const bool rfcomm = name.startsWith(QLatin1String("rfcomm"));
    // Virtual ttys (pseudo-terminals, consoles) have no device behind them; an RFCOMM tty only
    // has one while its link is up, so it is listed either way.
    if (!device.exists() && !rfcomm) continue;
    // Legacy UART slots are registered whether or not a UART answers there; the serial core
    // reports the empty ones as type 0 (unknown).
    const QString type = ReadTrimmed(entry + QStringLiteral("/type"));
    if (type == QLatin1String("0")) continue;

    SerialPortInfo info;
    info.name = name;
    info.path = devRoot + QLatin1Char('/') + name;
    const QFileInfo driver(entry + QStringLiteral("/device/driver"));
    if (driver.exists()) info.driver = QFileInfo(driver.canonicalFilePath()).fileName();
    ports.push_back(std::move(info));
  }
  std::sort(ports.begin(), ports.end(), [](const SerialPortInfo& a, const SerialPortInfo& b) {
    return SerialPortNameLess(a.name, b.name);
  });
  return ports;
}

QString SerialDevicePath(const QString& name, const QString& devRootArg) {
  const QString devRoot = devRootArg.isEmpty() ? DevRoot() : devRootArg;
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return {};
  if (trimmed.startsWith(QLatin1Char('/'))) return trimmed;
  if (trimmed.contains(QLatin1Char('/')) || trimmed == QLatin1String(".") ||
      trimmed == QLatin1String(".."))
    return {};
  static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
  const auto match = comName.match(trimmed);
  if (match.hasMatch()) {
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    if (ok && number >= 1) return devRoot + QStringLiteral("/ttyS%1").arg(number - 1);
  }
  return devRoot + QLatin1Char('/') + trimmed;
}

}  // namespace platform
