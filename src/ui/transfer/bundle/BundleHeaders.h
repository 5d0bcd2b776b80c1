#pragma once
// What the headers of a controller's reply to a show download tell about the package: the file
// name it announces ("Content-Disposition", the text between the first two double quotes) and its
// approximate size ("Content-type", the number after the first ";"). The headers are walked in
// the order they came; the walk ends at the first file name.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

struct BundleHeaders {
  // The announced name reduced to a plain file name (TransferPaths::PlainFileName); empty when
  // none was announced.
  QString downloadName;
  // Bytes; 0 when no usable size was announced (a missing, negative or unreadable number).
  qint64 approxSize = 0;

  static BundleHeaders Read(const QList<QPair<QByteArray, QByteArray>>& headers);
};
