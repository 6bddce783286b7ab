#include "app/MachineSerial.h"

#include <QStringList>

namespace {

// Feature codes the serials may carry.
const QStringList& FeatureListA() {
  static const QStringList list = {"s", "b", "f", "c", "o", "e", "u", "pu", "u3",
                                   "3", "d", "w2", "w4", "wb", "wf", "g", "2"};
  return list;
}
const QStringList& FeatureListB() {
  static const QStringList list = {"e", "3", "n", "w4", "wf", "w9", "o"};
  return list;
}

// Character k (counted from 1) of the serial; a missing one matches nothing.
QChar CharAt(const QString& serial, int k) {
  return k >= 1 && k <= serial.size() ? serial.at(k - 1) : QChar();
}

bool OneOf(QChar c, const char* set) {
  if (c.isNull()) return false;
  for (const char* p = set; *p; ++p)
    if (c == QLatin1Char(*p)) return true;
  return false;
}

// 1-based position of the first of the digits tried in order, 0 when none occurs.
int FirstOf(const QString& serial, const char* digits) {
  for (const char* p = digits; *p; ++p) {
    const int at = serial.indexOf(QLatin1Char(*p));
    if (at >= 0) return at + 1;
  }
  return 0;
}

// The feature text from position `from`: a "9" or "0" in it marks the code as starting one place
// further on, and that code comes from list A.
bool FeatureOk(const QString& serial, int from, const QStringList& plainList) {
  const QString text = serial.mid(from - 1).toLower();
  if (text.contains(QLatin1Char('9')) || text.contains(QLatin1Char('0')))
    return FeatureListA().contains(text.mid(1));
  return plainList.contains(text);
}

MachineSerialCheck Fail(MachineSerialCheck result, const char* message) {
  result.ok = false;
  result.message = QString::fromUtf8(message);
  return result;
}

MachineSerialCheck CheckRW(const QString& s) {
  MachineSerialCheck r;
  const int m = FirstOf(s, "1530");
  int voltageAt = 0;
  int featureAt = 0;
  switch (m) {
    case 4:
      voltageAt = 5;
      featureAt = 6;
      break;
    case 5:
      if (!OneOf(CharAt(s, 4), "MNSZ")) return Fail(r, "第四位错误");
      voltageAt = 6;
      featureAt = 7;
      break;
    case 6:
      if (!OneOf(CharAt(s, 4), "MNZ")) return Fail(r, "第四位错误");
      if (CharAt(s, 5) != QLatin1Char('S')) return Fail(r, "第五位错误");
      voltageAt = 7;
      featureAt = 8;
      break;
    default:
      return Fail(r, "热感印表机类型错误");
  }
  switch (CharAt(s, m).unicode()) {
    case '0': r.headType = QStringLiteral("TP24"); break;
    case '1': r.headType = QStringLiteral("TP33"); break;
    case '3': r.headType = QStringLiteral("TP38"); break;
    default: r.headType = QStringLiteral("TP25"); break;  // '5'
  }
  const QChar letter = CharAt(s, voltageAt);
  if (letter == QLatin1Char('D')) {
    r.voltage = QStringLiteral("12V");
  } else if (letter == QLatin1Char('H') || letter == QLatin1Char('M')) {
    r.voltage = QStringLiteral("24V");
    if (letter == QLatin1Char('H') && r.headType == QLatin1String("TP38"))
      r.headType = QStringLiteral("TP38H");
  } else {
    return Fail(r, "第五位错误");
  }
  if (!FeatureOk(s, featureAt, FeatureListB())) return Fail(r, "特征码错误");
  r.ok = true;
  return r;
}

// Head type from a digit of an "RV" serial, or nothing.
std::optional<QString> RvHeadDigit(QChar c) {
  if (c == QLatin1Char('2')) return QStringLiteral("TP24");
  if (c == QLatin1Char('3')) return QStringLiteral("TP38");
  if (c == QLatin1Char('5')) return QStringLiteral("TP25");
  return std::nullopt;
}

MachineSerialCheck CheckRV(const QString& s) {
  MachineSerialCheck r;
  const int m = FirstOf(s, "10");
  switch (m) {
    case 4: {
      r.headType = QStringLiteral("TP33");
      const QChar c5 = CharAt(s, 5);
      if (OneOf(c5, "HK"))
        r.voltage = QStringLiteral("24V");
      else if (OneOf(c5, "LMN"))
        r.voltage = QStringLiteral("12V");
      else
        return Fail(r, "第五位错误");
      if (!FeatureOk(s, 6, FeatureListA())) return Fail(r, "特征码错误");
      break;
    }
    case 5: {
      const QChar c4 = CharAt(s, 4);
      if (const std::optional<QString> head = RvHeadDigit(c4))
        r.headType = head;
      else if (OneOf(c4, "MNZ"))
        r.headType = QStringLiteral("TP33");
      else
        return Fail(r, "第四位错误");
      const QChar c6 = CharAt(s, 6);
      if (c6 == QLatin1Char('H'))
        r.voltage = r.headType == QLatin1String("TP33") ? QStringLiteral("24V")
                                                        : QStringLiteral("H_24V");
      else if (c6 == QLatin1Char('K'))
        r.voltage = QStringLiteral("24V");
      else if (OneOf(c6, "LMN"))
        r.voltage = QStringLiteral("12V");
      else
        return Fail(r, "第六位错误");
      if (!FeatureOk(s, 7, FeatureListA())) return Fail(r, "特征码错误");
      break;
    }
    case 6: {
      if (!OneOf(CharAt(s, 4), "MNZ")) return Fail(r, "第四位错误");
      r.headType = RvHeadDigit(CharAt(s, 5));
      if (!r.headType) return Fail(r, "第五位错误");
      const QChar c7 = CharAt(s, 7);
      if (c7 == QLatin1Char('H'))
        r.voltage = QStringLiteral("H_24V");
      else if (c7 == QLatin1Char('K'))
        r.voltage = QStringLiteral("24V");
      else if (OneOf(c7, "LMN"))
        r.voltage = QStringLiteral("12V");
      else
        return Fail(r, "第七位错误");
      if (!OneOf(CharAt(s, 8), "09")) return Fail(r, "第八位错误");
      if (!FeatureListA().contains(s.mid(8).toLower())) return Fail(r, "特征码错误");
      break;
    }
    default:
      return Fail(r, "切刀类型码错误");
  }
  r.ok = true;
  return r;
}

}  // namespace

MachineSerialCheck CheckMachineSerialText(const QString& serial) {
  const QString prefix = serial.left(2).toUpper();
  if (prefix == QLatin1String("RW")) return CheckRW(serial);
  if (prefix == QLatin1String("RV")) return CheckRV(serial);
  return Fail(MachineSerialCheck{}, "开头不是RW 或者RV");
}

QString FirmwareModelText(const QString& headType, const QString& voltage) {
  if (voltage.size() == 5) return headType + voltage;
  return headType + QLatin1Char('_') + voltage;
}

QString PlainModelText(const QString& headType, const QString& voltage) {
  return headType + QLatin1Char('_') + voltage;
}
