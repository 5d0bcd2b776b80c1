#pragma once
// One page of a touchscreen station's buttons: its name, the PIN that guards it, its zone and its
// rules. Each page lives in its own folder "p<number>" of the station's folder, beside its button
// records, so the record file is always "0.page": "G" "1", a 32-byte header with the PIN, then the
// name, the rules and the zone. Groups use the same kind letter and version; the extension tells
// the two apart.
#include <QString>
#include <QStringList>

#include "Resource.h"

class PageResource : public Resource {
 public:
  static constexpr int kHeaderSize = 32;
  static constexpr int kMaxPinBytes = 8;

  // Number -1, no name, PIN, zone or rules.
  PageResource();

  QString FileExtension() const override { return QStringLiteral(".page"); }
  // "0.page" whatever the number or name.
  QString FileName() const override;
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString pin;        // empty when the page needs none; at most 8 bytes of UTF-8
  QString zone;       // empty when none
  QStringList rules;  // at most 255

 protected:
  // A PIN longer than 8 bytes, more than 255 rules or a text with a zero character raise
  // RecordLimitException.
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};
