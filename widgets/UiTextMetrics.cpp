#include "widgets/UiTextMetrics.h"

#include <QRect>
#include <algorithm>

int TUiFontTextMetrics::TextWidth(const QString& text) const {
  if (!text.contains(QLatin1Char('\t'))) return FMetrics.horizontalAdvance(text);
  return FMetrics.boundingRect(QRect(0, 0, 0x3FFFFFFF, 0x3FFFFFFF),
                               Qt::TextSingleLine | Qt::TextExpandTabs, text)
      .width();
}

int TUiFontTextMetrics::TextHeight() const {
  static const QString kSample = QStringLiteral("Pp\u4E2D");
  return std::max(FMetrics.height(),
                  FMetrics.boundingRect(QRect(0, 0, 0x3FFFFFFF, 0x3FFFFFFF), Qt::TextSingleLine,
                                        kSample)
                      .height());
}

int TUiFontTextMetrics::WrappedTextHeight(const QString& text, int width) const {
  return FMetrics.boundingRect(QRect(0, 0, qMax(width, 1), 0x3FFFFFFF),
                               Qt::TextWordWrap | Qt::TextExpandTabs, text)
      .height();
}

QString StripAccelChars(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

QChar AccelChar(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return {};
}
