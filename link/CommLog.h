#pragma once
// The framed link's communication log: the bytes sent and the answers accepted during one opening
// of the channel, saved as text lines into the "LOG" folder of the program folder on close.
//
// The log keeps each block as its raw bytes (a firmware update sends tens of thousands of them)
// in large pieces of memory, and formats the lines only when they are read or saved. Bytes marked
// secret (for example the Wi-Fi key in a network parameter block) are not kept at all: they are
// written as "**" in place of their two hex digits, so the layout of the log stays the same.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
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

  TCommLog();
  ~TCommLog();
  TCommLog(const TCommLog&) = delete;
  TCommLog& operator=(const TCommLog&) = delete;

  // Every line, formatted (for a look at the log; saving does not build this list).
  QStringList Lines() const;
  bool IsEmpty() const { return entries_ == 0; }
  // Forgets every line and gives the memory back.
  void Clear();

  // Header, byte lines of up to 16 bytes ("%2.2x " each), then an empty line. secret, when not
  // empty, marks per byte (same length as the block) which bytes are written as "**".
  void AddSent(const std::uint8_t* bytes, std::size_t count,
               const std::vector<bool>& secret = {});
  void AddReceived(const std::uint8_t* bytes, std::size_t count,
                   const std::vector<bool>& secret = {});
  // An empty line, then "Retry:" and the try number.
  void AddRetry(int tryNumber);

  // Writes every line (CR LF after each) into <program folder>LOG/<yyyy-mm-dd@hh-nn-ss>.LOG,
  // creating the LOG folder when missing, and clears the log. A file written earlier in the
  // same second is never replaced: the new name then gets "_2", "_3", ... before ".LOG".
  // Returns the file's path. Throws EFCreateError when the file cannot be written; the lines are
  // then kept.
  QString Save();

  // The byte lines of one block, as the log writes them.
  static QStringList FormatByteLines(const std::uint8_t* bytes, std::size_t count,
                                     const std::vector<bool>& secret = {});

 private:
  enum Kind : std::uint8_t { kSent = 1, kReceived = 2, kRetry = 3 };
  struct Piece;

  void AddBlock(Kind kind, const std::uint8_t* bytes, std::size_t count, const std::vector<bool>& secret);
  // Room for an entry of size bytes at the end of the last piece (a new piece when it is full).
  std::uint8_t* Reserve(std::size_t size);
  // Calls sink(text, length) with the log's text in pieces of about 64 KB, in order.
  template <typename Sink>
  void Format(Sink sink) const;

  std::vector<std::unique_ptr<Piece>> pieces_;
  std::size_t entries_ = 0;
};
