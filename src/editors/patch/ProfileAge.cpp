#include "ProfileAge.h"

#include <QLocale>
#include <QStringList>

#include "GDTFHelpers.h"

namespace ProfileAge {

namespace {
QString ProfileAgeText(const nlohmann::ordered_json& description, const char* key) {
  if (!description.is_object()) return QString();
  const auto found = description.find(key);
  if (found == description.end() || !found->is_string()) return QString();
  return QString::fromStdString(found->get<std::string>());
}

const QDateTime& ProfileAgeYearOne() {
  static const QDateTime yearOne(QDate(1, 1, 1), QTime(0, 0));
  return yearOne;
}

QString ProfileAgeDateText(const QDateTime& date) {
  const QLocale locale;
  return locale.toString(date.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(date.time(), QLocale::ShortFormat);
}
}  // namespace

int ConverterVersion(const nlohmann::ordered_json& description) {
  const QStringList fields = ProfileAgeText(description, "srcType").split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (fields.size() < 2) return 0;
  return int(GDTFHelpers::LeadingInteger(fields[1]));
}

QDateTime StoredDate(const nlohmann::ordered_json& description) {
  const QDateTime date =
      QDateTime::fromString(ProfileAgeText(description, "srcDate"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return date.isValid() ? date : ProfileAgeYearOne();
}

QDateTime Revision(const DMXMode* mode) {
  if (!mode || !mode->fixtureDefinition || !mode->fixtureDefinition->revisionDate.isValid()) return ProfileAgeYearOne();
  // Compared as written, whatever time zone the definition named.
  const QDateTime& date = mode->fixtureDefinition->revisionDate;
  return QDateTime(date.date(), date.time());
}

bool IsOutdated(const nlohmann::ordered_json& description, const DMXMode* mode) {
  if (ConverterVersion(description) < kConverterVersion) return true;
  if (!mode) return false;
  return Revision(mode) > StoredDate(description);
}

QString UpdateExplanation(const nlohmann::ordered_json& description, const DMXMode& mode) {
  if (ConverterVersion(description) < kConverterVersion)
    return QStringLiteral(
        "The fixture definition in the show file was created by an earlier version of Vestro Studio.  The fixture "
        "should be updated to ensure it functions as expected.\n");
  const QDateTime stored = StoredDate(description);
  const QString library = ProfileAgeDateText(Revision(&mode));
  if (stored.date().year() > 1)
    return QStringLiteral(
               "The fixture definition in the show file was modified on [%1].  A newer version of this profile from "
               "[%2] is now available.")
        .arg(ProfileAgeDateText(stored), library);
  return QStringLiteral(
             "The fixture definition in the show file has no modification date.  A newer version of this profile "
             "from [%1] is now available.")
      .arg(library);
}

}  // namespace ProfileAge
