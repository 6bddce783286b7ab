#pragma once
// TOrvikencode: typed values to fixed-width byte fields of a command buffer and back. Packed
// decimal (BCD) numbers and dates, scaled big-endian integers, strings and big-endian doubles.
//
// Encoders write exactly width bytes at field[position ..]; bytes they do not set are 0. They
// leave position alone; EncodeField and EncodeValue move it on by width when AdvancePos is set.
// In BCD fields a leading zero digit is written as the nibble F ("0012" in 2 bytes is FF 12).
//
// Type codes of EncodeField / EncodeValue:
//   0 BCD number (text trimmed)       1 BCD number (text as it stands)   2 scaled integer
//   3 string                          4 date-time "yyMMddhhmmss" BCD     5 date "yyyyMMdd" BCD
//   6 nothing (result false)          7 scaled double                    8 BCD number, as 0
//
// Strings travel in the ANSI code page (platform::AnsiCodePage); a QByteArray value is taken
// byte for byte.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>

class TOrvikencode {
 public:
  enum TypeCode {
    tcBcd = 0,
    tcBcdRaw = 1,
    tcInteger = 2,
    tcString = 3,
    tcBcdDateTime = 4,
    tcBcdDate = 5,
    tcNone = 6,
    tcDouble = 7,
    tcBcdTrimmed = 8,
  };

  TOrvikencode();
  virtual ~TOrvikencode();

  bool Unsigned = false;        // decode integers as unsigned
  bool AdvancePos = true;       // encoding a field moves the position on by its width
  bool OnesComplement = true;   // negative integers are the inverted bytes of their magnitude

  // Encodes into a zeroed field of width bytes, copies it to destination[position ..] and moves
  // position on. Returns the encoder's result (false for code 6 or an unknown code).
  bool EncodeField(int typeCode, const QVariant& value, int decimals, int width, int& position,
                   std::uint8_t* destination);
  // Encodes straight into field[position ..] and moves position on.
  bool EncodeValue(int typeCode, const QVariant& value, int decimals, int width, int& position,
                   std::uint8_t* field);

  // Decoders. Dates and times that the digits do not form come back null.
  virtual QString DecodeHex(const std::uint8_t* bytes, int position, int width);
  virtual QString DecodeBcdText(const std::uint8_t* bytes, int position, int width);
  virtual double DecodeInteger(const std::uint8_t* bytes, int position, int width, int decimals);
  virtual QString DecodeString(const std::uint8_t* bytes, int position, int width);
  virtual QDateTime DecodeBcdDateTime(const std::uint8_t* bytes, int position);
  virtual QDate DecodeBcdDate(const std::uint8_t* bytes, int position);
  virtual QTime DecodeBcdTime(const std::uint8_t* bytes, int position, int width);
  virtual double DecodeDouble(const std::uint8_t* bytes, int position, int decimals);
  virtual QString DecodeBcd(const std::uint8_t* bytes, int position, int width);

  // Encoders. position is where the field starts in field.
  virtual bool EncodeBcd(const QVariant& value, int& position, int width, std::uint8_t* field);
  virtual bool EncodeBcdTrimmed(const QVariant& value, int& position, int width, std::uint8_t* field);
  virtual bool EncodeBcdDate(const QVariant& value, int& position, int width, std::uint8_t* field);
  virtual bool EncodeBcdDateTime(const QVariant& value, int& position, int width, std::uint8_t* field);
  // Fails (field zero) when the value is not a number or its digits do not fit the width.
  virtual bool EncodeInteger(const QVariant& value, int& position, int decimals, int width,
                             std::uint8_t* field);
  virtual bool EncodeString(const QVariant& value, int& position, int width, std::uint8_t* field);
  // The field must be 8 bytes wide.
  virtual bool EncodeDouble(const QVariant& value, int& position, int decimals, int width,
                            std::uint8_t* field);
  virtual bool EncodeBcdRaw(const QVariant& value, int& position, int width, std::uint8_t* field);

  // Removes leading "0" characters (keeping a last single one), then turns leading "F" into "0".
  static QString TrimBcdText(const QString& text);

 private:
  bool Dispatch(int typeCode, const QVariant& value, int decimals, int width, int position,
                std::uint8_t* field);
};
