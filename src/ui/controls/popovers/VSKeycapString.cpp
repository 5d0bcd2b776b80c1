#include "popovers/VSKeycapString.h"

#include <QStringList>

#include "ShowValueNotations.h"

namespace {
const QChar kMark = QLatin1Char('%');
const QChar kLineFeed = QLatin1Char('\n');

// The item names the key, ignoring white space around it and letter case; value receives the
// trimmed text after the ":". Items that are not exactly "key:value" name nothing.
bool Matches(const QString& item, const QString& key, QString* value = nullptr) {
  const QStringList parts = item.split(QLatin1Char(':'));
  if (parts.size() != 2 || parts[0].trimmed().compare(key, Qt::CaseInsensitive) != 0) return false;
  if (value) *value = parts[1].trimmed();
  return true;
}

// A label that the reader would take for metadata and a label.
bool LooksLikeMetadata(const QString& label) { return label.startsWith(kMark) && label.indexOf(kMark, 1) > 0; }
}  // namespace

void VSKeycapString::Split(QString& metadata, QString& label) const {
  const qsizetype second = mKeycapStr.startsWith(kMark) ? mKeycapStr.indexOf(kMark, 1) : -1;
  if (second < 0) {
    metadata.clear();
    label = mKeycapStr;
    return;
  }
  metadata = mKeycapStr.mid(1, second - 1);
  label = mKeycapStr.mid(second + 1);
}

void VSKeycapString::Compose(const QString& metadata, const QString& label) {
  if (!metadata.isEmpty())
    mKeycapStr = kMark + metadata + kMark + label;
  else if (LooksLikeMetadata(label))
    mKeycapStr = QString(2, kMark) + label;
  else
    mKeycapStr = label;
}

QString VSKeycapString::labelStr() const {
  QString metadata, label;
  Split(metadata, label);
  return label;
}

void VSKeycapString::setLabelStr(const QString& label) { Compose(metadataStr(), label); }

QString VSKeycapString::metadataStr() const {
  QString metadata, label;
  Split(metadata, label);
  return metadata;
}

void VSKeycapString::setMetadataStr(const QString& metadata) { Compose(metadata, labelStr()); }

qint64 VSKeycapString::Key(const QString& key) const {
  const QStringList items = metadataStr().split(QLatin1Char(';'));
  for (const QString& item : items) {
    QString value;
    if (!Matches(item, key, &value)) continue;
    // Read as a decimal number and truncated toward zero; a number past 64 bits is held at
    // their edge rather than overflowing.
    return StringConversions::LeadingInteger(value);
  }
  return -1;
}

void VSKeycapString::SetKey(const QString& key, qint64 value) {
  const QString replacement = key + QLatin1Char(':') + QString::number(value);
  QString result;
  bool matched = false;
  auto append = [&result](const QString& item) {
    result = result.isEmpty() ? item : result + QLatin1Char(';') + item;
  };
  for (const QString& item : metadataStr().split(QLatin1Char(';'))) {
    if (!Matches(item, key)) {
      append(item);
      continue;
    }
    matched = true;
    if (value >= 0) append(replacement);
  }
  if (!matched && value >= 0) append(replacement);
  setMetadataStr(result);
}

QString VSKeycapString::line(qint64 index) const {
  const QStringList lines = labelStr().split(kLineFeed);
  if (index < 1 || index > lines.size()) return {};
  return lines[index - 1];
}

qint64 VSKeycapString::lineCount() const {
  const QString label = labelStr();
  if (label.isEmpty()) return 0;
  const QStringList lines = label.split(kLineFeed);
  qint64 n = qMin<qint64>(lines.size(), 3);
  if (lines[n - 1].isEmpty()) --n;
  if (n > 0 && lines[n - 1].isEmpty()) --n;
  return n;
}
