#pragma once
// The text of one soft key of a touchscreen or button station, as trigger records store it: a
// label of up to three shown lines (LF-separated), optionally preceded by "%" metadata "%". The
// metadata is ";"-separated "key:value" items; the keys font (1 regular, 2 black), size (1-4)
// and icon (1-107) are read here, every other item is carried along unchanged. Nothing is
// cached: each read looks at the text afresh, and no text, however malformed, makes it fail.
//
// A label that itself begins with "%" and holds a second "%" would read as metadata; such a label
// is written behind an empty "%%" so that it reads back as the label it is.
#include <QString>
#include <QtGlobal>

class VSKeycapString {
 public:
  QString str() const { return mKeycapStr; }
  void setStr(const QString& text) { mKeycapStr = text; }

  QString labelStr() const;
  void setLabelStr(const QString& label);
  QString metadataStr() const;
  void setMetadataStr(const QString& metadata);

  // -1 when the metadata has no item for the key; setting a negative value removes the key.
  qint64 font() const { return Key(QStringLiteral("font")); }
  void setFont(qint64 value) { SetKey(QStringLiteral("font"), value); }
  qint64 icon() const { return Key(QStringLiteral("icon")); }
  void setIcon(qint64 value) { SetKey(QStringLiteral("icon"), value); }
  qint64 size() const { return Key(QStringLiteral("size")); }
  void setSize(qint64 value) { SetKey(QStringLiteral("size"), value); }

  // Line index (from 1) of the label; empty outside the label. Not limited to the shown lines.
  QString line(qint64 index) const;
  // The label lines to show, 0 to 3: at most two trailing empty lines among the first three are
  // not counted.
  qint64 lineCount() const;

 private:
  void Split(QString& metadata, QString& label) const;
  void Compose(const QString& metadata, const QString& label);
  qint64 Key(const QString& key) const;
  void SetKey(const QString& key, qint64 value);

  QString mKeycapStr;
};
