#include "bluetooth/BthClasses.h"

#include "bluetooth/BthSDP.h"

namespace {

constexpr std::uint16_t kAttrClassList = 0x0001;
constexpr std::uint16_t kAttrProtocols = 0x0004;
constexpr std::uint16_t kAttrLanguageBase = 0x0006;
constexpr std::uint16_t kAttrProfiles = 0x0009;
constexpr std::uint16_t kAttrName = 0x0100;
constexpr std::uint16_t kAttrComment = 0x0101;
constexpr std::uint16_t kSerialPort = 0x1101;
constexpr std::uint16_t kRfcomm = 0x0003;
constexpr std::uint8_t kTypeUnsigned = 1;
constexpr std::uint8_t kTypeUuid = 3;
constexpr std::uint8_t kTypeText = 4;
// Character sets (IANA MIB numbers) of the language base.
constexpr std::uint16_t kUtf8 = 106;
constexpr std::uint16_t kUtf16BE = 1013;
constexpr std::uint16_t kUtf16LE = 1014;
constexpr std::uint16_t kUtf16 = 1015;

bool IsSerialPort(const TGUID& c) { return TBthAPI::SameClass(c, TBthAPI::ShortToClass(kSerialPort)); }

QString ChopNuls(QString text) {
  while (text.endsWith(QChar(0))) text.chop(1);
  return text;
}

// The text of an attribute's first text element in the record's encoding.
QString AttributeText(const TBthSDPServiceRecord& record, std::uint16_t id, std::uint16_t encoding) {
  const TBthSDPAttribute* attribute = record.AttributeByID(id);
  if (attribute == nullptr) return QString();
  for (int i = 0; i < attribute->Elements().Count(); ++i) {
    const TBthSDPElement& element = attribute->Elements().Item(i);
    if (element.Type() != kTypeText) continue;
    const std::vector<std::uint8_t>& d = element.Data();
    const char* bytes = reinterpret_cast<const char*>(d.data());
    const auto size = static_cast<qsizetype>(d.size());
    if (encoding == kUtf16BE || encoding == kUtf16LE || encoding == kUtf16) {
      bool little = encoding == kUtf16LE;
      std::size_t start = 0;
      if (encoding == kUtf16 && d.size() >= 2 && ((d[0] == 0xFF && d[1] == 0xFE) || (d[0] == 0xFE && d[1] == 0xFF))) {
        little = d[0] == 0xFF;
        start = 2;
      }
      QString text;
      for (std::size_t p = start; p + 1 < d.size(); p += 2)
        text.append(QChar(little ? char16_t(d[p] | (d[p + 1] << 8)) : char16_t((d[p] << 8) | d[p + 1])));
      return ChopNuls(text);
    }
    if (encoding == kUtf8) return ChopNuls(QString::fromUtf8(bytes, size));
    return ChopNuls(QString::fromLatin1(bytes, size));
  }
  return QString();
}

}  // namespace

QString BthWithoutName() { return QStringLiteral("<Without name>"); }

void TBthBluetoothRadio::SetAddress(std::uint64_t address) {
  address_ = address;
  addressText_ = TBthAPI::AddressToText(address);
}

QString TBthBluetoothRadio::DisplayText() const { return TBthAPI::RadioDisplayText(stack_, addressText_, name_); }

void TBthBluetoothService::SetServiceClass(const TGUID& serviceClass) {
  serviceClass_ = serviceClass;
  shortClass_ = TBthAPI::ClassToShort(serviceClass);
}

void TBthBluetoothDevice::SetAddress(std::uint64_t address) {
  address_ = address;
  addressText_ = TBthAPI::AddressToText(address);
}

QString TBthBluetoothDevice::Name() const { return name_.isEmpty() ? BthWithoutName() : name_; }

void TBthIrDADevice::SetDeviceId(std::uint32_t id) {
  deviceId_ = id;
  addressText_ = TBthAPI::IrDAAddressToText(id);
}

QString TBthIrDADevice::Name() const { return name_.isEmpty() ? BthWithoutName() : name_; }

bool RecordToService(const TBthSDPServiceRecord& record, TBthBluetoothService& service) {
  service.Clear();
  bool haveClass = false;
  if (const TBthSDPAttribute* profiles = record.AttributeByID(kAttrProfiles)) {
    for (int i = 0; i < profiles->Elements().Count() && !haveClass; ++i) {
      const TBthSDPElement& element = profiles->Elements().Item(i);
      if (element.Type() != kTypeUuid) continue;
      service.SetServiceClass(element.AsClass());
      haveClass = true;
    }
  }
  if (!haveClass) {
    const TBthSDPAttribute* classes = record.AttributeByID(kAttrClassList);
    if (classes == nullptr) return false;
    std::optional<TGUID> first;
    for (int i = 0; i < classes->Elements().Count(); ++i) {
      const TBthSDPElement& element = classes->Elements().Item(i);
      if (element.Type() != kTypeUuid) continue;
      const TGUID c = element.AsClass();
      if (!first) first = c;
      if (!IsSerialPort(c)) {
        first = c;
        break;
      }
    }
    if (!first) return false;
    service.SetServiceClass(*first);
  }

  // The channel is the first 8-bit number after the RFCOMM protocol identifier, wherever other
  // protocols (L2CAP with or without its PSM) stand before it.
  if (const TBthSDPAttribute* protocols = record.AttributeByID(kAttrProtocols)) {
    bool afterRfcomm = false;
    for (int i = 0; i < protocols->Elements().Count(); ++i) {
      const TBthSDPElement& element = protocols->Elements().Item(i);
      if (element.Type() == kTypeUuid) {
        afterRfcomm = TBthAPI::SameClass(element.AsClass(), TBthAPI::ShortToClass(kRfcomm));
      } else if (afterRfcomm && element.Type() == kTypeUnsigned && element.Size() == 1) {
        service.SetChannel(element.AsByte());
        break;
      }
    }
  }

  std::uint16_t encoding = kUtf8;
  if (const TBthSDPAttribute* languages = record.AttributeByID(kAttrLanguageBase)) {
    if (languages->Elements().Count() >= 2) encoding = languages->Elements().Item(1).AsWord();
  }
  service.SetName(AttributeText(record, kAttrName, encoding));
  service.SetComment(AttributeText(record, kAttrComment, encoding));
  return true;
}
