#pragma once
// The tail that most record kinds share after their header: UTF-8 texts, each ended by one zero
// byte, and lists of rule texts whose length is one header byte.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "RecordImage.h"

class Resource;

namespace RecordTexts {
// The most rules a one-byte count describes.
constexpr int kMaxRules = 255;

// The header of an image for a record whose kind is `letter` with one of `versions`. Sets the
// record's `valid` flag; none when the kind does not match, and the record must then keep every
// other field.
std::optional<RecordImage::Header> OpenHeader(Resource& record, const QByteArray& image, qsizetype headerSize,
                                              char letter, std::initializer_list<char> versions = {'1'});
// A zero header of `headerSize` bytes with the kind letter and version character in bytes 0 and 1.
RecordImage::Header NewHeader(qsizetype headerSize, char letter, char version = '1');

// Appends each text and its zero byte. A text that holds a zero character cannot be carried (it
// would end early and shift every later text) and raises RecordLimitException.
void Append(QByteArray& image, const QStringList& texts);
// The header's bytes followed by the texts, as Append() writes them.
QByteArray Compose(const RecordImage::Header& header, const QStringList& texts);
// The count byte of a rule list; more than kMaxRules raises RecordLimitException.
quint8 RuleCount(const QStringList& rules);

// Reads `count` texts; a missing one reads as empty, so the list always has `count` entries.
QStringList Read(RecordImage::TailReader& reader, qsizetype count);
// Reads one text into each field, in order.
void ReadInto(RecordImage::TailReader& reader, std::initializer_list<QString*> fields);
}  // namespace RecordTexts
