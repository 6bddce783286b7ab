#include "app/TestPage.h"

#include <cmath>

namespace {

int RoundedInt(double value) {
  const double r = std::nearbyint(value);
  if (!(r > 0)) return 0;
  return r > 1e9 ? 1000000000 : int(r);
}

}  // namespace

int TestPageCharsPerLine(double fieldValue) {
  const int n = RoundedInt(fieldValue);
  return n == 0 ? 48 : n;
}

QStringList TestPageLines(int charsPerLine, const QDateTime& now, const QString& channelPane,
                          const QString& firstPane, const QString& secondPane) {
  QStringList lines;
  lines << QStringLiteral("--------RVXXX Printer Test----------------------");
  lines << QStringLiteral("Date Time: ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  lines << channelPane;
  lines << secondPane + QLatin1Char(' ') + firstPane;
  for (const QChar c : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    lines << QString(charsPerLine, c);
  lines << QStringLiteral("--------------------Test end--------------------");
  return lines;
}

LoopSendPlan LoopSendPlanOf(double countValue, double intervalSeconds) {
  return {RoundedInt(countValue), RoundedInt(intervalSeconds * 1000)};
}
