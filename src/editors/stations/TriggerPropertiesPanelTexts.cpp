#include "TriggerPropertiesPanelTexts.h"

#include "TriggerResource.h"

namespace {
constexpr QChar kTriggerTextsSection = QChar(0x1D);
constexpr QChar kTriggerTextsParameter = QChar(0x1F);

// The rule subject that names the definition itself.
std::optional<int> TriggerTextsSubject(qint64 kind) {
  switch (kind) {
    case TriggerResource::kButton:
      return 111;
    case TriggerResource::kContact:
      return 112;
    case TriggerResource::kControl:
      return 116;
    default:
      return std::nullopt;
  }
}

std::optional<QString> TriggerTextsRule(qint64 kind, QChar letter, const QString& parameter, QChar actionLetter) {
  const std::optional<int> subject = TriggerTextsSubject(kind);
  if (!subject) return std::nullopt;
  return QString(letter) + u':' + QString::number(*subject) + kTriggerTextsParameter + parameter +
         kTriggerTextsSection + kTriggerTextsSection + actionLetter + u':';
}
}  // namespace

QString TriggerPanelTexts::KindWord(qint64 kind) {
  switch (kind) {
    case TriggerResource::kButton:
      return QStringLiteral("Button");
    case TriggerResource::kContact:
      return QStringLiteral("Contact");
    case TriggerResource::kControl:
      return QStringLiteral("Shared Control");
    default:
      return QString();
  }
}

QString TriggerPanelTexts::Title(qint64 kind, qint64 number) {
  const QString word = KindWord(kind);
  return (word.isEmpty() ? KindWord(TriggerResource::kControl) : word) + QStringLiteral(" Definition ") +
         QString::number(number);
}

QString TriggerPanelTexts::NoRules(qint64 kind) {
  const QString word = KindWord(kind);
  return QStringLiteral("No additional rules are defined for this ") +
         (word.isEmpty() ? KindWord(TriggerResource::kControl) : word) + QStringLiteral(" Definition.");
}

std::optional<QString> TriggerPanelTexts::HelpTopic(qint64 kind, const QString& row) {
  switch (kind) {
    case TriggerResource::kButton:
      return QStringLiteral("button-") + row;
    case TriggerResource::kContact:
      return QStringLiteral("contact-") + row;
    case TriggerResource::kControl:
      return QStringLiteral("control-") + row;
    default:
      return std::nullopt;
  }
}

std::optional<QString> TriggerPanelTexts::NewWheneverRule(qint64 kind) {
  return TriggerTextsRule(kind, u'W', QString(), u'T');
}

std::optional<QString> TriggerPanelTexts::NewStateRule(qint64 kind) {
  return TriggerTextsRule(kind, u'S', QStringLiteral("0"), u'V');
}
