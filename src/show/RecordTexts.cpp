#include "RecordTexts.h"

#include "Resource.h"

namespace RecordTexts {

std::optional<RecordImage::Header> OpenHeader(Resource& record, const QByteArray& image, qsizetype headerSize,
                                              char letter, std::initializer_list<char> versions) {
  RecordImage::Header header = RecordImage::Header::FromImage(image, headerSize);
  record.valid = header.HasKind(letter, versions);
  if (!record.valid) return std::nullopt;
  return header;
}

RecordImage::Header NewHeader(qsizetype headerSize, char letter, char version) {
  RecordImage::Header header(headerSize);
  header.SetKind(letter, version);
  return header;
}

void Append(QByteArray& image, const QStringList& texts) {
  for (const QString& text : texts) {
    if (text.contains(QChar(0))) {
      throw RecordLimitException(QStringLiteral("A record text cannot hold a zero character."));
    }
    RecordImage::AppendText(image, text);
  }
}

QByteArray Compose(const RecordImage::Header& header, const QStringList& texts) {
  QByteArray image = header.Bytes();
  Append(image, texts);
  return image;
}

quint8 RuleCount(const QStringList& rules) {
  if (rules.size() > kMaxRules) {
    throw RecordLimitException(
        QStringLiteral("A record holds at most %1 rules, not %2.").arg(kMaxRules).arg(rules.size()));
  }
  return quint8(rules.size());
}

QStringList Read(RecordImage::TailReader& reader, qsizetype count) {
  QStringList texts;
  for (qsizetype i = 0; i < count; ++i) texts << reader.NextText();
  return texts;
}

void ReadInto(RecordImage::TailReader& reader, std::initializer_list<QString*> fields) {
  for (QString* field : fields) *field = reader.NextText();
}

}  // namespace RecordTexts
