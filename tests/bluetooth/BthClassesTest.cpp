// The value classes' deep copies and "record to service" on records as devices answer them.
#include <gtest/gtest.h>

#include <cstring>

#include "bluetooth/BthClasses.h"
#include "bluetooth/BthSDP.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Attribute(std::uint16_t id, const Bytes& value) {
  Bytes out = {0x09, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

Bytes Sequence(const Bytes& body) {
  Bytes out = {0x35, static_cast<std::uint8_t>(body.size())};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes Uuid16(std::uint16_t v) { return {0x19, static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }
Bytes Text(const Bytes& bytes) {
  Bytes out = {0x25, static_cast<std::uint8_t>(bytes.size())};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
Bytes Ascii(const char* s) { return Bytes(s, s + std::strlen(s)); }

const Bytes kRfcommChannel4 = Sequence(Cat({Sequence(Uuid16(0x0100)), Sequence(Cat({Uuid16(0x0003), {0x08, 0x04}}))}));
Bytes LanguageBase(std::uint16_t encoding) {
  return Sequence({0x09, 0x65, 0x6E, 0x09, static_cast<std::uint8_t>(encoding >> 8), static_cast<std::uint8_t>(encoding),
                   0x09, 0x01, 0x00});
}

struct Parsed {
  bool ok;
  TBthBluetoothService service;
};

Parsed Convert(const Bytes& attributes) {
  const TBthSDPParser parser(Sequence(Cat({{0x09, 0x00, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x05}, attributes})));
  EXPECT_EQ(parser.Records().Count(), 1);
  Parsed parsed{false, {}};
  if (parser.Records().Count() == 1) parsed.ok = RecordToService(parser.Records().Item(0), parsed.service);
  return parsed;
}

TEST(BthRecordToService, ClassChannelAndName) {
  struct Case {
    const char* what;
    Bytes record;
    bool ok;
    std::uint16_t shortClass;
    int channel;
    QString name;
  };
  const Bytes name = Attribute(0x100, Text(Ascii("Printer SPP")));
  const Case cases[] = {
      {"a plain serial port record", Cat({Attribute(1, Sequence(Uuid16(0x1101))), Attribute(4, kRfcommChannel4), name}),
       true, 0x1101, 4, "Printer SPP"},
      {"the profile list wins over the class list",
       Cat({Attribute(1, Sequence(Uuid16(0x1101))), Attribute(4, kRfcommChannel4),
            Attribute(9, Sequence(Sequence(Cat({Uuid16(0x1103), {0x09, 0x01, 0x00}})))), name}),
       true, 0x1103, 4, "Printer SPP"},
      {"the first class other than Serial Port",
       Cat({Attribute(1, Sequence(Cat({Uuid16(0x1101), Uuid16(0x1126)}))), Attribute(4, kRfcommChannel4)}), true, 0x1126,
       4, ""},
      // An L2CAP entry that carries its PSM does not shift the channel.
      {"L2CAP with a PSM before RFCOMM",
       Cat({Attribute(1, Sequence(Uuid16(0x1101))),
            Attribute(4, Sequence(Cat({Sequence(Cat({Uuid16(0x0100), {0x09, 0x00, 0x03}})),
                                       Sequence(Cat({Uuid16(0x0003), {0x08, 0x07}}))}))),
            name}),
       true, 0x1101, 7, "Printer SPP"},
      {"no RFCOMM: no channel", Cat({Attribute(1, Sequence(Uuid16(0x1124))), Attribute(4, Sequence(Sequence(Uuid16(0x0100))))}),
       true, 0x1124, 0, ""},
      {"trailing NULs of the name are dropped",
       Cat({Attribute(1, Sequence(Uuid16(0x1101))), Attribute(0x100, Text({'S', 'P', 'P', 0, 0}))}), true, 0x1101, 0,
       "SPP"},
      {"UTF-16 big-endian", Cat({Attribute(1, Sequence(Uuid16(0x1101))), Attribute(6, LanguageBase(1013)),
                                 Attribute(0x100, Text({0x00, 'S', 0x4E, 0x2D}))}),
       true, 0x1101, 0, QString::fromUtf16(u"S\u4E2D")},
      {"UTF-16 little-endian", Cat({Attribute(1, Sequence(Uuid16(0x1101))), Attribute(6, LanguageBase(1014)),
                                    Attribute(0x100, Text({'S', 0x00, 0x2D, 0x4E}))}),
       true, 0x1101, 0, QString::fromUtf16(u"S\u4E2D")},
      // An 8-bit character set other than UTF-8 (ISO 8859-1) is not read as 16-bit characters.
      {"Latin-1 stays 8-bit", Cat({Attribute(1, Sequence(Uuid16(0x1101))), Attribute(6, LanguageBase(4)),
                                   Attribute(0x100, Text({'C', 'a', 'f', 0xE9}))}),
       true, 0x1101, 0, QString::fromUtf16(u"Caf\u00E9")},
      {"UTF-8", Cat({Attribute(1, Sequence(Uuid16(0x1101))), Attribute(6, LanguageBase(106)),
                     Attribute(0x100, Text({'C', 'a', 'f', 0xC3, 0xA9}))}),
       true, 0x1101, 0, QString::fromUtf16(u"Caf\u00E9")},
      {"a record without a class", Cat({Attribute(4, kRfcommChannel4), name}), false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed parsed = Convert(c.record);
    EXPECT_EQ(parsed.ok, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parsed.service.ShortClass(), c.shortClass);
    EXPECT_TRUE(TBthAPI::SameClass(parsed.service.ServiceClass(), TBthAPI::ShortToClass(c.shortClass)));
    EXPECT_EQ(parsed.service.Channel(), c.channel);
    EXPECT_EQ(parsed.service.Name(), c.name);
  }
}

TEST(BthClasses, CopiesAreDeep) {
  TBthBluetoothRadio radio;
  radio.SetAddress(0x00A1A2A3A4A5);
  radio.SetName("radio");
  radio.SetStack(kBthStackMicrosoft);
  TBthBluetoothDevice device;
  device.SetAddress(0x0011223344AA);
  device.SetRadio(radio);
  TBthBluetoothService service;
  service.SetName("Serial Port");
  service.SetChannel(3);
  device.Services().Add(service);

  TBthBluetoothDevices list;
  list.Add(device);
  TBthBluetoothDevices copy;
  copy.Assign(list);
  list.Item(0).Services().Item(0).SetChannel(9);
  list.Item(0).SetName("changed");
  EXPECT_EQ(copy.Item(0).Services().Item(0).Channel(), 3);
  EXPECT_EQ(copy.Item(0).StoredName(), "");
  EXPECT_EQ(copy.Item(0).Name(), "<Without name>");
  EXPECT_EQ(copy.Item(0).AddressText(), "(00:11:22:33:44:AA)");
  ASSERT_TRUE(copy.Item(0).Radio().has_value());
  EXPECT_EQ(copy.Item(0).Radio()->DisplayText(), "Microsoft [(00:A1:A2:A3:A4:A5)] (radio)");

  TBthBluetoothDevice cleared = copy.Item(0);
  cleared.Clear();
  EXPECT_EQ(cleared.AddressText(), "(00:00:00:00:00:00)");
  EXPECT_EQ(cleared.Services().Count(), 0);
  EXPECT_FALSE(cleared.Radio().has_value());

  TBthIrDADevice irda;
  irda.SetDeviceId(0x01020A0B);
  irda.SetName(QString(30, QLatin1Char('x')));
  EXPECT_EQ(irda.AddressText(), "(01:02:0A:0B)");
  EXPECT_EQ(irda.Name().size(), 22);
}

}  // namespace
