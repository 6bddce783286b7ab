// Address, service-class and text formats of the loader object: pure functions and two tables.

#include <QStringList>
#include <cstring>

#include "bluetooth/BthAPI.h"

namespace {

struct ServiceRow {
  const char* name;
  TGUID serviceClass;
};

constexpr TGUID Base(std::uint16_t shortValue) {
  return TGUID{shortValue, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};
}

const ServiceRow kServiceClasses[] = {
    {"Service Discovery Server", Base(0x1000)},
    {"Browse Group Descriptor", Base(0x1001)},
    {"Public Browse Group", Base(0x1002)},
    {"Serial Port", Base(0x1101)},
    {"LAN Access Using PPP", Base(0x1102)},
    {"Dial-up Networking", Base(0x1103)},
    {"IrMC Sync", Base(0x1104)},
    {"OBEX Object Push", Base(0x1105)},
    {"OBEX File Transfer", Base(0x1106)},
    {"IrMC Sync Command", Base(0x1107)},
    {"Headset", Base(0x1108)},
    {"Cordless Telephony", Base(0x1109)},
    {"Audio Source", Base(0x110A)},
    {"Audio Sink", Base(0x110B)},
    {"AV Remote Control Target", Base(0x110C)},
    {"Advanced Audio Distribution", Base(0x110D)},
    {"AV Remote Control", Base(0x110E)},
    {"Video Conferencing", Base(0x110F)},
    {"Intercom", Base(0x1110)},
    {"Fax", Base(0x1111)},
    {"Headset Audio Gateway", Base(0x1112)},
    {"WAP", Base(0x1113)},
    {"WAP Client", Base(0x1114)},
    {"PANU", Base(0x1115)},
    {"NAP", Base(0x1116)},
    {"GN", Base(0x1117)},
    {"Direct Printing", Base(0x1118)},
    {"Reference Printing", Base(0x1119)},
    {"Imaging", Base(0x111A)},
    {"Imaging Responder", Base(0x111B)},
    {"Imaging Automatic Archive", Base(0x111C)},
    {"Imaging Reference Objects", Base(0x111D)},
    {"Hands Free", Base(0x111E)},
    {"Hands Free Audio Gateway", Base(0x111F)},
    {"Direct Printing Reference Objects", Base(0x1120)},
    {"Reflected UI", Base(0x1121)},
    {"Basic Printing", Base(0x1122)},
    {"Printing Status", Base(0x1123)},
    {"Human Interface Device", Base(0x1124)},
    {"Hardcopy Cable Replacement", Base(0x1125)},
    {"HCR Print", Base(0x1126)},
    {"HCR Scan", Base(0x1127)},
    {"Common ISDN Access", Base(0x1128)},
    {"Video Conferencing GW", Base(0x1129)},
    {"UDIMT", Base(0x112A)},
    {"UDITA", Base(0x112B)},
    {"Audio Video", Base(0x112C)},
    {"SIM Access", Base(0x112D)},
    {"PnP Information", Base(0x1200)},
    {"Generic Networking", Base(0x1201)},
    {"Generic File Transfer", Base(0x1202)},
    {"Generic Audio", Base(0x1203)},
    {"Generic Telephony", Base(0x1204)},
    {"Nokia OBEX PC Suite", TGUID{0x00005005, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x02, 0xEE, 0x00, 0x00, 0x01}}},
    {"SyncML Client", TGUID{0x00000002, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x02, 0xEE, 0x00, 0x00, 0x02}}},
};
static_assert(sizeof(kServiceClasses) / sizeof(kServiceClasses[0]) == 55);

const char* const kBlueSoleilStatus[] = {
    "General failure.",
    "General success.",
    "System Error.",
    "Bluetooth Not Ready.",
    "BlueSoleil is already paired with the device.",
    "Authentication failed.",
    "Bluetooth is busy with browsing services or connecting to a device.",
    "The connection to the service is already established.",
    "The connection does not exist or is released.",
    "Parameter Error.",
    "Service does not Exists.",
    "Device does not Exists.",
};

struct ToshibaRow {
  std::int32_t code;
  const char* text;
};

// The rows the library names by their own text; every other listed code gets a text of its range
// (ToshibaErrorText).
const ToshibaRow kToshibaNamed[] = {
    {-1, "The other error (The un-supported feature and so on)"},
    {-2, "Invalid handle of device driver"},
    {-3, "Device driver is not opened"},
    {-4, "Memory allocate/resize failure"},
    {-7, "Connection failure"},
    {-9, "Parameter is wrong value"},
    {-10, "Time-out"},
    {-11, "Operation cancelled"},
    {-1000, "Bluetooth API failure"},
    {-1001, "Inquiry failure"},
    {-1005, "BtCreateCOMM()/BtCreateCOMMEx() failure"},
    {-1006, "BtDestroyCOMM() failure"},
    {-1007, "BtConnectCOMM() failure"},
    {-1008, "BtDisconnectCOMM() failure"},
    {-1021, "BtGetCOMMInfoList() failure"},
    {-1035, "BtConnect() failure"},
    {-1038, "BtConnect() failure - Connectiontimeout"},
    {-3000, "TosBtMng.exe not running"},
    {-3004, "TosBtMng.exe not ready"},
    {-3005, "can not execute TosBtMng.exe"},
};

const char* const kSdpErrorNames[] = {
    "Invalid/unsupported SDP version",  "Invalid Service Record Handle", "Invalid request syntax",
    "Invalid PDU Size",                 "Invalid Continuation State",    "Insufficient Resources",
};

bool IsToshibaCode(std::int32_t code) {
  return (code >= -3005 && code <= -3000) || (code >= -2012 && code <= -2000) ||
         (code >= -1999 && code <= -1994) || (code >= -1088 && code <= -1000) || code == -11 ||
         code == -10 || code == -9 || code == -7 || code == -4 || code == -3 || code == -2 ||
         code == -1;
}

EBthError AddressFormatError(const char* transport) {
  return EBthError(QStringLiteral("Invalid %1 address format.").arg(QLatin1String(transport)));
}

bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// "(XX:XX: ... :XX)" with groups two-digit groups: the shape both address forms share.
bool HasGroupedForm(const QString& text, int groups) {
  if (text.size() != groups * 3 + 1) return false;
  if (text.front() != u'(' || text.back() != u')') return false;
  for (int i = 1; i < text.size() - 1; ++i) {
    const bool separator = i % 3 == 0;
    if (separator ? text[i] != u':' : !IsHexDigit(text[i])) return false;
  }
  return true;
}

// Reads group i ("XX" at 1 + 3 * i) as a hexadecimal byte, raising the conversion error.
std::uint8_t ReadGroup(const QString& text, int i) {
  const QString group = text.mid(1 + 3 * i, 2);
  bool ok = false;
  const uint value = group.toUInt(&ok, 16);
  if (!ok || group.size() != 2 || !IsHexDigit(group[0]) || !IsHexDigit(group[1])) {
    throw EBthError(QStringLiteral("'$%1' is not a valid integer value").arg(group));
  }
  return static_cast<std::uint8_t>(value);
}

QString Hex2(std::uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

QString TBthAPI::AddressToText(const TBthAddress& address) {
  QStringList groups;
  for (int i = 5; i >= 0; --i) groups << Hex2(address[i]);
  return QLatin1Char('(') + groups.join(QLatin1Char(':')) + QLatin1Char(')');
}

QString TBthAPI::AddressToText(std::uint64_t address) { return AddressToText(IntToAddress(address)); }

void TBthAPI::CheckAddress(const QString& text) {
  if (!HasGroupedForm(text, 6)) throw AddressFormatError("Bluetooth");
}

TBthAddress TBthAPI::TextToAddress(const QString& text) {
  TBthAddress address{};
  for (int i = 0; i < 6; ++i) address[5 - i] = ReadGroup(text, i);
  return address;
}

std::uint64_t TBthAPI::AddressToInt(const TBthAddress& address) {
  std::uint64_t value = 0;
  for (int i = 5; i >= 0; --i) value = (value << 8) | address[i];
  return value;
}

TBthAddress TBthAPI::IntToAddress(std::uint64_t address) {
  TBthAddress bytes{};
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<std::uint8_t>(address >> (8 * i));
  return bytes;
}

QString TBthAPI::IrDAAddressToText(std::uint32_t id) {
  QStringList groups;
  for (int i = 3; i >= 0; --i) groups << Hex2(static_cast<std::uint8_t>(id >> (8 * i)));
  return QLatin1Char('(') + groups.join(QLatin1Char(':')) + QLatin1Char(')');
}

void TBthAPI::CheckIrDAAddress(const QString& text) {
  if (!HasGroupedForm(text, 4)) throw AddressFormatError("IrDA");
}

std::uint32_t TBthAPI::TextToIrDAAddress(const QString& text) {
  std::uint32_t id = 0;
  for (int i = 0; i < 4; ++i) id = (id << 8) | ReadGroup(text, i);
  return id;
}

std::array<std::uint8_t, 6> TBthAPI::AddressToToshiba(const TBthAddress& address) {
  return {address[5], address[4], address[3], address[2], address[1], address[0]};
}

TBthAddress TBthAPI::ToshibaToAddress(const std::uint8_t bytes[6]) {
  return {bytes[5], bytes[4], bytes[3], bytes[2], bytes[1], bytes[0]};
}

TGUID TBthAPI::ServiceClassByName(const QString& name) {
  for (const ServiceRow& row : kServiceClasses) {
    if (name == QLatin1String(row.name)) return row.serviceClass;
  }
  return TGUID{};
}

QString TBthAPI::ServiceNameByClass(const TGUID& serviceClass) {
  for (const ServiceRow& row : kServiceClasses) {
    if (SameClass(row.serviceClass, serviceClass)) return QLatin1String(row.name);
  }
  return QStringLiteral("Unknown");
}

TGUID TBthAPI::ShortToClass(std::uint16_t shortValue) { return Base(shortValue); }

std::uint16_t TBthAPI::ClassToShort(const TGUID& serviceClass) {
  return static_cast<std::uint16_t>(serviceClass.data1 & 0xFFFF);
}

std::array<std::uint8_t, 16> TBthAPI::ClassToBytes(const TGUID& c) {
  std::array<std::uint8_t, 16> bytes{};
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(c.data1 >> (24 - 8 * i));
  bytes[4] = static_cast<std::uint8_t>(c.data2 >> 8);
  bytes[5] = static_cast<std::uint8_t>(c.data2);
  bytes[6] = static_cast<std::uint8_t>(c.data3 >> 8);
  bytes[7] = static_cast<std::uint8_t>(c.data3);
  std::memcpy(&bytes[8], c.data4, 8);
  return bytes;
}

TGUID TBthAPI::BytesToClass(const std::uint8_t b[16]) {
  TGUID c{};
  c.data1 = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  c.data2 = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
  c.data3 = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
  std::memcpy(c.data4, &b[8], 8);
  return c;
}

bool TBthAPI::SameClass(const TGUID& a, const TGUID& b) {
  return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
         std::memcmp(a.data4, b.data4, 8) == 0;
}

bool TBthAPI::IsNullClass(const TGUID& serviceClass) { return SameClass(serviceClass, TGUID{}); }

QString TBthAPI::ClassToText(const TGUID& serviceClass) {
  const auto b = ClassToBytes(serviceClass);
  QString hex;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) hex += QLatin1Char('-');
    hex += Hex2(b[i]);
  }
  return QLatin1Char('{') + hex + QLatin1Char('}');
}

bool TBthAPI::TextToClass(const QString& text, TGUID& serviceClass) {
  // "{8-4-4-4-12}"
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return false;
  std::uint8_t bytes[16];
  int n = 0;
  for (int i = 1; i < 37;) {
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (text[i] != u'-') return false;
      ++i;
      continue;
    }
    if (!IsHexDigit(text[i]) || !IsHexDigit(text[i + 1])) return false;
    bytes[n++] = static_cast<std::uint8_t>(text.mid(i, 2).toUInt(nullptr, 16));
    i += 2;
  }
  serviceClass = BytesToClass(bytes);
  return true;
}

std::uint32_t TBthAPI::SwapClassOfDevice(bool swap, std::uint32_t value) {
  const std::uint32_t low = value & 0xFFFFFF;
  if (!swap) return low;
  return ((low & 0xFF) << 16) | (low & 0xFF00) | ((low >> 16) & 0xFF);
}

QString TBthAPI::ClassOfDeviceText(std::uint32_t value) {
  struct Row {
    std::uint32_t v;
    const char* pattern;
    const char* word;
  };
  static const Row rows[] = {
      {0x100, "Computer %1", "Unclassified"}, {0x104, "Computer %1", "Desktop"},
      {0x108, "Computer %1", "Server"},       {0x10C, "Computer %1", "Laptop"},
      {0x110, "Computer %1", "Handheld"},     {0x114, "Computer %1", "Palm Sized"},
      {0x118, "Computer %1", "Wearable"},     {0x200, "Phone %1", "Unclassified"},
      {0x204, "Phone %1", "Cellular"},        {0x208, "Phone %1", "Cordless"},
      {0x20C, "Phone %1", "Smartphone"},      {0x210, "Phone %1", "Wired Modem"},
      {0x214, "Phone %1", "Common ISDN Access"}, {0x218, "Phone %1", "SIM Card Reader"},
      {0x300, "LAP %1", "Full"},              {0x320, "LAP %1", "17"},
      {0x340, "LAP %1", "33"},                {0x360, "LAP %1", "50"},
      {0x380, "LAP %1", "67"},                {0x3A0, "LAP %1", "83"},
      {0x3C0, "LAP %1", "99"},                {0x3E0, "LAP %1", "No Service"},
      {0x400, "AV %1", "Unclassified"},       {0x404, "AV %1", "Headset"},
      {0x408, "AV %1", "Hands Free"},         {0x40C, "AV %1", "Head and Hand"},
      {0x410, "AV %1", "Microphone"},         {0x414, "AV %1", "Loudspeaker"},
      {0x418, "AV %1", "Headphones"},         {0x41C, "AV %1", "Portable Audio"},
      {0x420, "AV %1", "Car Audio"},          {0x424, "AV %1", "Set Top Box"},
      {0x428, "AV %1", "HiFi Audio"},         {0x42C, "AV %1", "VCR"},
      {0x430, "AV %1", "Video Camera"},       {0x434, "AV %1", "CamCoder"},
      {0x438, "AV %1", "Video Monitor"},      {0x43C, "AV %1", "Video Display and Loudspeaker"},
      {0x440, "AV %1", "Video Conference"},   {0x448, "AV %1", "Game or Toy"},
      {0x500, "Peripheral %1", "Unclassified"}, {0x504, "Peripheral %1", "Joystick"},
      {0x508, "Peripheral %1", "GamePad"},    {0x50C, "Peripheral %1", "Remote Control"},
      {0x510, "Peripheral %1", "Sense"},      {0x540, "Peripheral %1", "Keyboard"},
      {0x580, "Peripheral %1", "Point"},      {0x5C0, "Peripheral %1", "Key or Point"},
      {0x610, "Image %1", "Display"},         {0x620, "Image %1", "Camera"},
      {0x640, "Image %1", "Scanner"},         {0x680, "Image %1", "Printer"},
  };
  const std::uint32_t v = value & 0x1FFC;
  for (const Row& row : rows) {
    if (row.v == v) return QLatin1String(row.pattern).arg(QLatin1String(row.word));
  }
  return QStringLiteral("<%1> device class").arg(QStringLiteral("Unknown"));
}

QString TBthAPI::BooleanText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString TBthAPI::BlueSoleilStatusText(std::uint32_t status) {
  if (status >= sizeof(kBlueSoleilStatus) / sizeof(kBlueSoleilStatus[0])) return QString();
  return QLatin1String(kBlueSoleilStatus[status]);
}

QString TBthAPI::ToshibaErrorText(std::int32_t status) {
  if (!IsToshibaCode(status)) return QString();
  for (const ToshibaRow& row : kToshibaNamed) {
    if (row.code == status) return QLatin1String(row.text);
  }
  if (status >= -1999 && status <= -1994) {
    const int sdpCode = status + 2000;  // -1999 is the protocol's error code 1
    return QStringLiteral("SDP error response (error code 0x%1): %2")
        .arg(sdpCode, 4, 16, QLatin1Char('0'))
        .arg(QLatin1String(kSdpErrorNames[sdpCode - 1]));
  }
  if (status <= -3000) return QStringLiteral("Bluetooth manager failure");
  if (status <= -2000) return QStringLiteral("Service discovery failure");
  if (status <= -1000) return QStringLiteral("Bluetooth API function failure");
  return QStringLiteral("Device driver failure");
}

void TBthAPI::RaiseToshibaError(std::int32_t status) {
  const QString text = ToshibaErrorText(status);
  if (text.isEmpty()) return;
  throw EBthError(QStringLiteral("TOSHIBA ERROR: %1\r\n%2").arg(status).arg(text), status);
}

QString TBthAPI::RadioDisplayText(std::uint8_t stack, const QString& addressText, const QString& name) {
  static const char* const prefixes[] = {"BlueSolei [", "Microsoft [", "WidComm [", "Toshiba ["};
  const QString prefix = stack < 4 ? QLatin1String(prefixes[stack]) : QLatin1String("Unknown [");
  return prefix + addressText + QStringLiteral("] (") + name + QLatin1Char(')');
}

QString TBthAPI::TransportName(std::uint8_t transport) {
  switch (transport) {
    case atBluetooth: return QStringLiteral("Bluetooth");
    case atIrDA: return QStringLiteral("IrDA");
    case atCOM: return QStringLiteral("COM port");
    default: return QString();
  }
}
