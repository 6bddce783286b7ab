#include "fonttool/FontGenerator.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "fonttool/FifoBuffer.h"
#include "platform/CodePage.h"

namespace FontGenerator {

namespace {

struct TByteRun {
  int first, last;
};

void AddPairs(std::vector<TCode>& codes, std::initializer_list<TByteRun> leads,
              std::initializer_list<TByteRun> trails) {
  for (const TByteRun& leadRun : leads)
    for (int lead = leadRun.first; lead <= leadRun.last; ++lead)
      for (const TByteRun& trailRun : trails)
        for (int trail = trailRun.first; trail <= trailRun.last; ++trail)
          codes.push_back({std::uint8_t(lead), std::uint8_t(trail), true, 0});
}

}  // namespace

QStringList RangeNames() {
  return {QStringLiteral("英文"), QStringLiteral("二级中文"), QStringLiteral("部分中文"),
          QStringLiteral("部分英文"), QStringLiteral("全中文"), QStringLiteral("韩文"),
          QStringLiteral("TW"), QStringLiteral("日文")};
}

QByteArray TCode::Bytes() const {
  QByteArray bytes;
  if (doubleByte) bytes += char(lead);
  bytes += char(trail);
  return bytes;
}

bool IsDoubleByte(int range) { return range != rgEnglish && range != rgPartEnglish; }

bool ReadsTextFile(int range) { return range == rgPartChinese || range == rgPartEnglish; }

int Capacity(int range) {
  switch (range) {
    case rgEnglish:
    case rgPartEnglish: return 256;
    case rgGb2312:
    case rgPartChinese: return 8836;
    default: return 32768;
  }
}

int CodePage(int range) {
  switch (range) {
    case rgEnglish:
    case rgPartEnglish: return 1252;
    case rgKorean: return 949;
    case rgBig5: return 950;
    case rgJapanese: return 932;
    default: return 936;
  }
}

std::vector<TCode> RangeCodes(int range) {
  std::vector<TCode> codes;
  switch (range) {
    case rgEnglish:
      for (int code = 0; code < 256; ++code) codes.push_back({0, std::uint8_t(code), false, 0});
      break;
    case rgGb2312: AddPairs(codes, {{0xA1, 0xFE}}, {{0xA1, 0xFE}}); break;
    case rgFullChinese: AddPairs(codes, {{0x81, 0xFE}}, {{0x40, 0xFE}}); break;
    case rgKorean: AddPairs(codes, {{0x81, 0xC8}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}); break;
    case rgBig5: AddPairs(codes, {{0xA1, 0xF9}}, {{0x40, 0x7E}, {0xA1, 0xFE}}); break;
    case rgJapanese: AddPairs(codes, {{0x81, 0x9F}, {0xE0, 0xEF}}, {{0x40, 0xFC}}); break;
    default: break;
  }
  return codes;
}

std::vector<TCode> TextFileCodes(int range, const QByteArray& text) {
  std::vector<TCode> codes;
  const std::size_t capacity = std::size_t(Capacity(range));
  int lead = -1;
  for (qsizetype i = 0; i < text.size() && codes.size() < capacity; ++i) {
    const auto byte = std::uint8_t(text[i]);
    if (range == rgPartEnglish) {
      codes.push_back({0, byte, false, i + 1});
    } else if (byte < 0x80) {
      lead = -1;
    } else if (lead < 0) {
      lead = byte;
    } else {
      codes.push_back({std::uint8_t(lead), byte, true, i + 1});
      lead = -1;
    }
  }
  return codes;
}

QByteArray ListLine(const TCode& code) {
  auto hex = [](std::uint8_t b) { return QByteArray::number(b, 16).rightJustified(2, '0').toUpper(); };
  QByteArray line = code.Bytes() + ':';
  line += code.doubleByte ? hex(code.lead) + "  " + hex(code.trail) : hex(code.trail);
  return line;
}

int ProgressPosition(int range, const TCode& code, qint64 fileLength) {
  int position = 0;
  switch (range) {
    case rgEnglish: position = code.trail * 100 / 256; break;
    case rgGb2312: position = (code.lead * 94 + code.trail - 15295) * 100 / 8836; break;
    case rgPartChinese:
    case rgPartEnglish: position = fileLength > 0 ? int(code.filePosition * 100 / fileLength) : 100; break;
    default: position = (code.lead * 191 + code.trail - 24639) * 100 / 24066; break;
  }
  return std::clamp(position, 0, 100);
}

QString CodeText(int range, const TCode& code) {
  const QString text = platform::ToUnicode(code.Bytes(), CodePage(range));
  // One character (a pair may be a surrogate pair), and one that draws something.
  if (text.isEmpty() || text.size() > 2 || text.contains(QChar::ReplacementCharacter)) return {};
  const char32_t c = text.toUcs4().value(0);
  if (text.toUcs4().size() != 1 || !QChar::isPrint(c) || QChar::isSpace(c)) return {};
  return text;
}

QFont MakeFont(const TFontChoice& choice, bool doubleByte) {
  QFont font = choice.chosen;
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
  font.setHintingPreference(QFont::PreferFullHinting);
  if (choice.unchanged) return font;
  QFont made(choice.chosen.family());
  made.setStyleStrategy(font.styleStrategy());
  made.setHintingPreference(font.hintingPreference());
  made.setWeight(QFont::Weight(std::clamp(choice.weight, 1, 1000)));
  made.setItalic(false);
  made.setUnderline(false);
  made.setStrikeOut(false);
  if (choice.height <= 0) return made;
  // The cell height: the pixel size that gives ascent plus descent of that many pixels.
  made.setPixelSize(choice.height);
  for (int round = 0; round < 3; ++round) {
    const int cell = QFontMetrics(made).height();
    if (cell == choice.height || cell <= 0) break;
    made.setPixelSize(std::max(1, int(std::lround(double(made.pixelSize()) * choice.height / cell))));
  }
  if (choice.width > 0) {
    // The average width: a full-width character is two of them.
    const QFontMetrics metrics(made);
    const int natural = doubleByte ? metrics.horizontalAdvance(QStringLiteral("重")) : metrics.averageCharWidth();
    const int wanted = doubleByte ? 2 * choice.width : choice.width;
    if (natural > 0) made.setStretch(std::clamp(int(std::lround(100.0 * wanted / natural)), 1, 4000));
  }
  return made;
}

QSize SampleBoxSize(const QFont& font, bool doubleByte) {
  // A text's extent: its advance across and the font's cell height down.
  const QFontMetrics metrics(font);
  const QString wide = doubleByte ? QStringLiteral("重") : QStringLiteral("W");
  return QSize(std::max(1, metrics.horizontalAdvance(wide)), std::max(1, metrics.height()));
}

QImage DrawSample(const QFont& font, QSize box, const QString& text) {
  QImage image(box, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (text.isEmpty()) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(QPoint(0, 0), box), Qt::AlignCenter, text);
  return image;
}

QImage StretchImage(const QImage& source, double yFactor, double xFactor) {
  if (yFactor <= 0 || xFactor <= 0 || source.isNull()) return {};
  const QSize size(std::max(1, int(std::lround(source.width() * xFactor))),
                   std::max(1, int(std::lround(source.height() * yFactor))));
  // Area-averaged grey, then halved: thin strokes stay, as they cover half of a target pixel.
  const QImage grey = source.convertToFormat(QImage::Format_Grayscale8)
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage target(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    const uchar* in = grey.constScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = 0; x < size.width(); ++x) out[x] = in[x] <= 127 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  }
  return target;
}

QByteArray DrawGlyph(const TGlyphJob& job, const QString& text) {
  QImage picture = DrawSample(job.font, job.sampleBox, text);
  if (job.throughPicture) {
    picture = StretchImage(picture, double(job.pictureSize.height()) / picture.height(),
                           double(job.pictureSize.width()) / picture.width());
  }
  TFifoBuffer buffer(PackedSize(job.w, job.h));
  buffer.PackCanvas(picture, job.w, 0, 0, job.h);
  return buffer.Contents();
}

}  // namespace FontGenerator
