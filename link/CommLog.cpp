#include "link/CommLog.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";
constexpr std::uint8_t kHasSecret = 1;
// An entry: kind, flags, a 32-bit count (the block's length, or the try number of a retry), then
// the block's bytes and, with kHasSecret, one bit per byte (set: secret).
constexpr std::size_t kEntryHeader = 6;
constexpr std::size_t kPieceSize = 256 * 1024;
constexpr std::size_t kFormatChunk = 64 * 1024;

// One byte line: up to 16 bytes, each as two hex digits (or "**") and a blank.
char* FormatLine(char* out, const std::uint8_t* bytes, std::size_t count, const std::uint8_t* secretBits,
                 std::size_t firstIndex) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = firstIndex + i;
    if (secretBits && (secretBits[at / 8] & (1u << (at % 8)))) {
      out[0] = '*';
      out[1] = '*';
    } else {
      out[0] = kHexDigits[bytes[i] >> 4];
      out[1] = kHexDigits[bytes[i] & 0x0F];
    }
    out[2] = ' ';
    out += 3;
  }
  return out;
}

}  // namespace

struct TCommLog::Piece {
  explicit Piece(std::size_t size) : capacity(size), data(new std::uint8_t[size]) {}
  std::size_t used = 0;
  std::size_t capacity;
  std::unique_ptr<std::uint8_t[]> data;  // not cleared: only what is written is ever touched
};

TCommLog::TCommLog() = default;
TCommLog::~TCommLog() = default;

void TCommLog::Clear() {
  pieces_.clear();
  pieces_.shrink_to_fit();
  entries_ = 0;
}

std::uint8_t* TCommLog::Reserve(std::size_t size) {
  if (pieces_.empty() || pieces_.back()->capacity - pieces_.back()->used < size)
    pieces_.push_back(std::make_unique<Piece>(std::max(kPieceSize, size)));
  Piece& piece = *pieces_.back();
  std::uint8_t* at = piece.data.get() + piece.used;
  piece.used += size;
  ++entries_;
  return at;
}

void TCommLog::AddBlock(Kind kind, const std::uint8_t* bytes, std::size_t count,
                        const std::vector<bool>& secret) {
  const std::uint32_t length = static_cast<std::uint32_t>(count);
  bool anySecret = false;
  for (std::size_t i = 0; i < count && i < secret.size() && !anySecret; ++i) anySecret = secret[i];
  const std::size_t maskSize = anySecret ? (count + 7) / 8 : 0;
  std::uint8_t* at = Reserve(kEntryHeader + count + maskSize);
  at[0] = kind;
  at[1] = anySecret ? kHasSecret : 0;
  std::memcpy(at + 2, &length, sizeof length);
  std::uint8_t* data = at + kEntryHeader;
  if (count > 0) std::memcpy(data, bytes, count);
  if (anySecret) {
    std::uint8_t* mask = data + count;
    std::memset(mask, 0, maskSize);
    for (std::size_t i = 0; i < count && i < secret.size(); ++i) {
      if (!secret[i]) continue;
      mask[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
      data[i] = 0;  // a secret is never kept, only where it was
    }
  }
}

void TCommLog::AddSent(const std::uint8_t* bytes, std::size_t count,
                       const std::vector<bool>& secret) {
  AddBlock(kSent, bytes, count, secret);
}

void TCommLog::AddReceived(const std::uint8_t* bytes, std::size_t count,
                           const std::vector<bool>& secret) {
  AddBlock(kReceived, bytes, count, secret);
}

void TCommLog::AddRetry(int tryNumber) {
  std::uint8_t* at = Reserve(kEntryHeader);
  at[0] = kRetry;
  at[1] = 0;
  const std::int32_t number = tryNumber;
  std::memcpy(at + 2, &number, sizeof number);
}

template <typename Sink>
void TCommLog::Format(Sink sink) const {
  // The longest line is a header of 26 characters or 16 bytes of 3; a chunk is handed on once it
  // is nearly full.
  std::vector<char> buffer(kFormatChunk + 256);
  char* const begin = buffer.data();
  char* out = begin;
  auto line = [&](const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    out += length;
    *out++ = '\r';
    *out++ = '\n';
  };
  auto flushWhenFull = [&] {
    if (static_cast<std::size_t>(out - begin) >= kFormatChunk) {
      sink(begin, static_cast<std::size_t>(out - begin));
      out = begin;
    }
  };
  static const QByteArray sendHeader = kSendHeader.toLatin1();
  static const QByteArray receiveHeader = kReceiveHeader.toLatin1();

  for (const auto& piece : pieces_) {
    const std::uint8_t* at = piece->data.get();
    const std::uint8_t* const end = at + piece->used;
    while (at < end) {
      const std::uint8_t kind = at[0];
      const bool hasSecret = (at[1] & kHasSecret) != 0;
      std::uint32_t count = 0;
      std::memcpy(&count, at + 2, sizeof count);
      at += kEntryHeader;
      if (kind == kRetry) {
        line("", 0);
        char text[32];
        const int n = std::snprintf(text, sizeof text, "Retry:%d", static_cast<std::int32_t>(count));
        line(text, static_cast<std::size_t>(n));
        flushWhenFull();
        continue;
      }
      const QByteArray& header = kind == kSent ? sendHeader : receiveHeader;
      line(header.constData(), static_cast<std::size_t>(header.size()));
      const std::uint8_t* bytes = at;
      const std::uint8_t* secretBits = hasSecret ? at + count : nullptr;
      for (std::size_t first = 0; first < count; first += 16) {
        const std::size_t n = std::min<std::size_t>(16, count - first);
        out = FormatLine(out, bytes + first, n, secretBits, first);
        *out++ = '\r';
        *out++ = '\n';
        flushWhenFull();
      }
      line("", 0);
      flushWhenFull();
      at += count + (hasSecret ? (count + 7) / 8 : 0);
    }
  }
  if (out != begin) sink(begin, static_cast<std::size_t>(out - begin));
}

QStringList TCommLog::Lines() const {
  QByteArray text;
  Format([&text](const char* chunk, std::size_t length) { text.append(chunk, static_cast<qsizetype>(length)); });
  QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
  lines.removeLast();  // after the last line's CR LF
  return lines;
}

QStringList TCommLog::FormatByteLines(const std::uint8_t* bytes, std::size_t count,
                                      const std::vector<bool>& secret) {
  std::vector<std::uint8_t> bits((count + 7) / 8, 0);
  for (std::size_t i = 0; i < count && i < secret.size(); ++i)
    if (secret[i]) bits[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  QStringList out;
  out.reserve(static_cast<qsizetype>((count + 15) / 16));
  char line[16 * 3];
  for (std::size_t first = 0; first < count; first += 16) {
    const std::size_t n = std::min<std::size_t>(16, count - first);
    const char* end = FormatLine(line, bytes + first, n, bits.data(), first);
    out.append(QString::fromLatin1(line, static_cast<qsizetype>(end - line)));
  }
  return out;
}

QString TCommLog::Save() {
  const QString folder = platform::ProgramFolder() + QStringLiteral("LOG");
  QDir().mkdir(folder);  // one level; a missing program folder shows up as a file error below

  const QString stamp =
      platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd@HH-mm-ss"));

  // NewOnly creates the file exclusively, so neither a second save in the same second nor
  // another process can replace a log that is already there.
  for (int attempt = 1;; ++attempt) {
    const QString name = folder + QLatin1Char('/') + stamp +
                         (attempt == 1 ? QString() : QStringLiteral("_%1").arg(attempt)) +
                         QStringLiteral(".LOG");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (file.exists() && attempt < 10000) continue;
      throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(name), file.errorString())
                              .toStdString());
    }
    // The text goes out as it is formatted, so a long log is never held as text in memory.
    bool written = true;
    Format([&](const char* chunk, std::size_t length) {
      if (written) written = file.write(chunk, static_cast<qint64>(length)) == static_cast<qint64>(length);
    });
    if (!written || !file.flush()) {
      const QString error = file.errorString();
      file.close();
      file.remove();
      throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(name), error)
                              .toStdString());
    }
    file.close();
    Clear();
    return name;
  }
}
