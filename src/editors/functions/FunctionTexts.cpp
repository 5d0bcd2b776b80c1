#include "FunctionTexts.h"

#include <QRegularExpression>

#include "FunctionHelpPage.h"

namespace FunctionTexts {
namespace {
bool IsAsciiWordCharacter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

std::optional<QString> Notice(bool eventMode, const QString& className, const QString& name, const char* verb) {
  if (!IsValidName(name) || (eventMode && !className.isEmpty() && !IsValidName(className))) return std::nullopt;
  const QString prefix = eventMode ? QStringLiteral("[_handler") : QStringLiteral("[_function");
  const QString target = eventMode ? FullName(className, name) : name;
  return prefix + QLatin1String(verb) + QStringLiteral("('") + target + QStringLiteral("');]");
}
}  // namespace

bool IsNameCharacter(QChar c) { return IsAsciiWordCharacter(c); }

bool IsParameterCharacter(QChar c) {
  return IsAsciiWordCharacter(c) || c == u' ' || c == u',' || c == u'.' || c == u'=' || c == u'-';
}

bool IsValidName(const QString& name) {
  if (name.isEmpty() || name.front().isDigit()) return false;
  return std::all_of(name.begin(), name.end(), IsNameCharacter);
}

bool IsValidParameters(const QString& parameters) {
  return std::all_of(parameters.begin(), parameters.end(), IsParameterCharacter);
}

bool IsSafeFileNamePart(const QString& part) {
  constexpr qsizetype kLongestHandlerFileNamePart = 255 - 5;  // bytes of a file name, less ".code"
  if (part.isEmpty() || part.startsWith(u'.') || part.size() > kLongestHandlerFileNamePart ||
      part.toUtf8().size() > kLongestHandlerFileNamePart)
    return false;
  return std::none_of(part.begin(), part.end(),
                      [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

QString FullName(const QString& className, const QString& name) {
  return className.isEmpty() ? name : className + u'.' + name;
}

Frame CodeFrame(qint64 language, const QString& className, const QString& name, const QString& parameters,
                const QString& returns) {
  const QString full = FullName(className, name);
  const QString arrow = returns.isEmpty() ? QString() : QStringLiteral(" \u2192 ") + returns;
  if (language == 0) return {u'[' + full + u'(' + parameters + QStringLiteral(")] = "), arrow};
  return {full + QStringLiteral(" = function(") + parameters + QStringLiteral(") {"), u'}' + arrow};
}

QString InsertedCall(qint64 language, const QString& owner, const nlohmann::ordered_json& entry) {
  static const QRegularExpression kParameterRun(QStringLiteral("([a-z0-9_-]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
  QString placeholders = FunctionHelpPage::EntryText(entry, "params");
  placeholders.replace(kParameterRun, QStringLiteral("__\\1__"));
  const QString call = (owner.isEmpty() ? QString() : owner + u'.') +
                       FunctionHelpPage::EntryText(entry, "name", QStringLiteral("?")) + u'(' + placeholders +
                       QStringLiteral(");");
  return language == 0 ? u'[' + call + u']' : call;
}

QString DuplicateProposal(const QString& name, const std::function<bool(const QString&)>& taken) {
  qsizetype digits = 0;
  while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit()) ++digits;
  QString stem = name;
  qint64 number = 1;
  // A run too long for a number counts as part of the stem.
  if (digits > 0 && digits <= 15) {
    number = name.right(digits).toLongLong();
    stem = name.left(name.size() - digits);
  }
  QString proposal;
  do {
    ++number;
    proposal = stem + QString::number(number);
  } while (taken && taken(proposal));
  return proposal;
}

Example ExampleFunction(qint64 kind) {
  const QString comment = QStringLiteral("// This function copies a channel value from one channel number to another");
  const QString parameters = QStringLiteral("srcChannel, dstChannel");
  if (kind == 1)
    return {0, comment + QStringLiteral("\nChannel 'dstChannel' At ((Channel 'srcChannel' ?) / 2.55)"), parameters};
  return {1,
          comment + QStringLiteral("\nvar playback = 1;\nvar value = getChannelLevel(playback, srcChannel);\n"
                                   "setChannelLevel(playback, dstChannel, value);"),
          parameters};
}

std::optional<QString> ReloadNotice(bool eventMode, const QString& className, const QString& name) {
  return Notice(eventMode, className, name, "Reload");
}

std::optional<QString> RemovalNotice(bool eventMode, const QString& className, const QString& name) {
  return Notice(eventMode, className, name, "Removed");
}

}  // namespace FunctionTexts
