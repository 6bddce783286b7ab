#pragma once
// The printed test page as the lines of a text-mode send memo, and the numbers of the loop send.

#include <QDateTime>
#include <QString>
#include <QStringList>

// Characters per line: the field's value rounded; 0 gives 48.
int TestPageCharsPerLine(double fieldValue);

// The frame line, "Date Time: " and the time as "yyyy-mm-dd hh:mm:ss", the channel pane, the
// port panes (second pane, a blank, first pane), one line per character of 0-9 and A-Z repeated
// charsPerLine times, and the closing frame line.
QStringList TestPageLines(int charsPerLine, const QDateTime& now, const QString& channelPane,
                          const QString& firstPane, const QString& secondPane);

// The loop send: how often (rounded) and the pause after each send (seconds to ms, rounded).
struct LoopSendPlan {
  int count;
  int intervalMs;
};
LoopSendPlan LoopSendPlanOf(double countValue, double intervalSeconds);
