#pragma once
// The framed link's communication log: the bytes sent and the answers accepted during one opening
// of the channel, as text lines, saved into the "LOG" folder of the program folder on close.
//
// Bytes marked secret (for example the Wi-Fi key in a network parameter block) are written as
// "**" in place of their two hex digits, so the layout of the log stays the same.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A file that could not be created or written.
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCommLog {
 public:
  static inline const QString kSendHeader = QStringLiteral(">>>>>>Send data<<<<<<<<");
  static inline const QString kReceiveHeader = QStringLiteral(">>>>>>Receive data<<<<<<<<");

  const QStringList& Lines() const { return lines_; }
  bool IsEmpty() const { return lines_.isEmpty(); }
  void Clear() { lines_.clear(); }

  // Header, byte lines of up to 16 bytes ("%2.2x " each), then an empty line. secret, when not
  // empty, marks per byte (same length as the block) which bytes are written as "**".
  void AddSent(const std::uint8_t* bytes, std::size_t count,
               const std::vector<bool>& secret = {});
  void AddReceived(const std::uint8_t* bytes, std::size_t count,
                   const std::vector<bool>& secret = {});
  // An empty line, then "Retry:" and the try number.
  void AddRetry(int tryNumber);

  // Writes every line (CR LF after each) into <program folder>LOG/<yyyy-mm-dd@hh-nn-ss>.LOG,
  // creating the LOG folder when missing, and clears the list. A file written earlier in the
  // same second is never replaced: the new name then gets "_2", "_3", ... before ".LOG".
  // Returns the file's path. Throws EFCreateError when the file cannot be written; the lines are
  // then kept.
  QString Save();

  // The byte lines of one block, as the log writes them.
  static QStringList FormatByteLines(const std::uint8_t* bytes, std::size_t count,
                                     const std::vector<bool>& secret = {});

 private:
  void AddBlock(const QString& header, const std::uint8_t* bytes, std::size_t count,
                const std::vector<bool>& secret);
  QStringList lines_;
};
