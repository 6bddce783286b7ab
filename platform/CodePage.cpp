#include "platform/CodePage.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <vector>

namespace platform {

namespace {

std::atomic<int> g_forced{0};

// The code page of a POSIX locale name such as "zh_CN.UTF-8" or "zh_TW.Big5@stroke".
int CodePageOfLocale(const QByteArray& locale) {
  QByteArray name = locale;
  const int cut = name.indexOf('.');
  if (cut >= 0) name.truncate(cut);
  const int at = name.indexOf('@');
  if (at >= 0) name.truncate(at);
  name = name.toLower().replace('-', '_');
  if (name == "zh_tw" || name == "zh_hk" || name == "zh_mo") return 950;
  if (name == "zh" || name == "zh_cn" || name == "zh_sg") return 936;
  return 1252;
}

// iconv names to try for a code page, most exact first.
std::vector<const char*> CharsetNames(int codePage) {
  switch (codePage) {
    case 936: return {"CP936", "GBK"};
    case 950: return {"CP950", "BIG5"};
    case 1252: return {"CP1252", "WINDOWS-1252"};
    case 65001: return {"UTF-8"};
    case 20127: return {"ASCII"};
    case 28591: return {"ISO-8859-1"};
    default: return {};
  }
}

iconv_t OpenConverter(int codePage, bool toUnicode) {
  std::vector<QByteArray> names;
  for (const char* n : CharsetNames(codePage)) names.emplace_back(n);
  names.push_back("CP" + QByteArray::number(codePage));
  for (const QByteArray& name : names) {
    const iconv_t cd = toUnicode ? ::iconv_open("UTF-8", name.constData())
                                 : ::iconv_open(name.constData(), "UTF-8");
    if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
  }
  return reinterpret_cast<iconv_t>(-1);
}

// iconv descriptors are not to be shared between threads; each thread keeps its own.
class Converters {
 public:
  ~Converters() {
    for (auto& [key, cd] : open_) {
      if (cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd);
    }
  }
  iconv_t Get(int codePage, bool toUnicode) {
    const auto key = std::make_pair(codePage, toUnicode);
    auto it = open_.find(key);
    if (it == open_.end()) it = open_.emplace(key, OpenConverter(codePage, toUnicode)).first;
    if (it->second != reinterpret_cast<iconv_t>(-1)) ::iconv(it->second, nullptr, nullptr, nullptr, nullptr);
    return it->second;
  }

 private:
  std::map<std::pair<int, bool>, iconv_t> open_;
};

thread_local Converters t_converters;

// Runs iconv over the whole input; on a sequence it cannot convert it writes `replace(in)` and
// skips `skip(in, left)` bytes of the input, and clears *complete when that is given.
template <typename ReplaceFn, typename SkipFn>
QByteArray Convert(iconv_t cd, const QByteArray& input, ReplaceFn replace, SkipFn skip,
                   bool* complete = nullptr) {
  QByteArray output;
  output.reserve(input.size() * 2 + 16);
  char* in = const_cast<char*>(input.constData());
  std::size_t inLeft = static_cast<std::size_t>(input.size());
  char buffer[4096];
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = ::iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, static_cast<qsizetype>(out - buffer));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (cannot convert) or EINVAL (cut short at the end).
    if (complete) *complete = false;
    output.append(replace(in));
    const std::size_t n = std::min(inLeft, std::max<std::size_t>(1, skip(in, inLeft)));
    in += n;
    inLeft -= n;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush any shift state.
  char* out = buffer;
  std::size_t outLeft = sizeof buffer;
  ::iconv(cd, nullptr, nullptr, &out, &outLeft);
  output.append(buffer, static_cast<qsizetype>(out - buffer));
  return output;
}

std::size_t Utf8SequenceLength(const char* p, std::size_t left) {
  const auto lead = static_cast<unsigned char>(*p);
  std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(n, left);
}

// Kept bytes: a byte of 0x80 and above that starts no valid character, as a lone surrogate.
constexpr char16_t kKeptByteBase = 0xDC00;
bool IsKeptByte(QChar c) { return c.unicode() >= kKeptByteBase + 0x80 && c.unicode() <= kKeptByteBase + 0xFF; }

// One run of text without kept bytes to bytes in the code page.
QByteArray EncodeRun(QStringView text, int codePage, bool* complete) {
  if (text.isEmpty()) return {};
  const iconv_t cd = t_converters.Get(codePage, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    QByteArray ascii;  // an unknown code page: ASCII only
    for (QChar c : text) {
      const bool ok = c.unicode() < 0x80;
      if (!ok && complete) *complete = false;
      ascii.append(ok ? static_cast<char>(c.unicode()) : '?');
    }
    return ascii;
  }
  // Unpaired surrogates become U+FFFD here, and then '?' like any other missing character.
  return Convert(
      cd, text.toUtf8(), [](const char*) { return QByteArrayLiteral("?"); }, Utf8SequenceLength, complete);
}

QString Decode(const QByteArray& bytes, int codePage, bool keepBytes) {
  if (bytes.isEmpty()) return {};
  const iconv_t cd = t_converters.Get(codePage, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    QString ascii;
    for (char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      ascii.append(byte < 0x80 ? QChar(byte) : keepBytes ? QChar(char16_t(kKeptByteBase + byte)) : QChar(0xFFFD));
    }
    return ascii;
  }
  // A byte that starts no valid character is replaced and the next byte tried, so one broken
  // double-byte character costs at most its lead byte. A kept byte travels through the UTF-8
  // text as 0xFF (which UTF-8 never holds) followed by the byte itself.
  static const QByteArray replacement = QString(QChar(0xFFFD)).toUtf8();
  const QByteArray utf8 = Convert(
      cd, bytes,
      [keepBytes](const char* at) {
        const auto byte = static_cast<unsigned char>(*at);
        return keepBytes && byte >= 0x80 ? QByteArray("\xFF", 1) + *at : replacement;
      },
      [](const char*, std::size_t) { return std::size_t{1}; });
  if (!keepBytes) return QString::fromUtf8(utf8);
  QString text;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && utf8.at(i) != '\xFF') continue;
    text += QString::fromUtf8(utf8.constData() + start, i - start);
    if (i + 1 < utf8.size()) text += QChar(char16_t(kKeptByteBase + static_cast<unsigned char>(utf8.at(++i))));
    start = i + 1;
  }
  return text;
}

}  // namespace

int AnsiCodePage() {
  if (const int forced = g_forced.load(std::memory_order_relaxed)) return forced;
  bool ok = false;
  const int fromEnvironment = qEnvironmentVariableIntValue("TESSARO_CODEPAGE", &ok);
  if (ok && fromEnvironment > 0) return fromEnvironment;
  // The locale's character type, in the order the C library looks at the variables.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const QByteArray value = qgetenv(variable);
    if (!value.isEmpty()) return CodePageOfLocale(value);
  }
  return 1252;
}

void SetAnsiCodePage(int codePage) { g_forced.store(codePage > 0 ? codePage : 0, std::memory_order_relaxed); }

QByteArray FromUnicode(const QString& text, int codePage, bool* allEncoded) {
  if (allEncoded) *allEncoded = true;
  QByteArray bytes;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsKeptByte(text.at(i))) continue;
    bytes += EncodeRun(QStringView(text).mid(start, i - start), codePage, allEncoded);
    if (i < text.size()) bytes += static_cast<char>(text.at(i).unicode() - kKeptByteBase);
    start = i + 1;
  }
  return bytes;
}

QString ToUnicode(const QByteArray& bytes, int codePage) { return Decode(bytes, codePage, false); }

QString ToUnicodeKeepingBytes(const QByteArray& bytes, int codePage) { return Decode(bytes, codePage, true); }

bool CanEncode(const QString& text, int codePage) {
  bool complete = true;
  FromUnicode(text, codePage, &complete);
  return complete;
}

}  // namespace platform
