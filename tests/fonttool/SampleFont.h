#pragma once
// A real-looking font for the editor's tests and pictures: the printable ASCII characters (and
// more, repeated) drawn with the system's monospace font into w x h glyphs, packed as plain glyphs.

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "fonttool/FifoBuffer.h"

inline QByteArray MakeSampleFont(int glyphs, int w = 12, int h = 24) {
  QByteArray document;
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(h * 5 / 6);
  font.setStyleStrategy(QFont::NoAntialias);
  TFifoBuffer buffer(PackedSize(w, h));
  for (int k = 0; k < glyphs; ++k) {
    QImage cell(w, h, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
      QPainter painter(&cell);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString(QChar(0x20 + k % 95)));
    }
    buffer.Reset(PackedSize(w, h));
    buffer.PackCanvas(cell, w, 0, 0, h);
    document.append(buffer.Contents());
  }
  return document;
}
