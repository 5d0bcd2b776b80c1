#include "PreferencesModule.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include "DebugExtensions.h"
#include "JsonReading.h"
#include "ShowValueNotations.h"

using PreferencesModule::Prefs;

namespace {
std::unique_ptr<Prefs>& Shared() {
  static std::unique_ptr<Prefs> prefs;
  return prefs;
}

qint64 ToInteger(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool:
      return value.toBool() ? 1 : 0;
    case QJsonValue::Double: {
      // Integers keep all 64 bits; only real fractions go through double.
      const QVariant v = value.toVariant();
      if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
      return StringConversions::BoundedInteger(value.toDouble());
    }
    case QJsonValue::String: {
      bool ok = false;
      const QString text = value.toString().trimmed();
      const qint64 n = text.toLongLong(&ok);
      if (ok) return n;
      const double d = text.toDouble(&ok);
      return ok ? StringConversions::BoundedInteger(d) : 0;
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
      throw PreferencesModule::PreferenceTypeException(QStringLiteral("A JSON container cannot be read as a number"));
    default:
      return 0;
  }
}

QString ToText(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::Double: {
      const QVariant v = value.toVariant();
      if (v.typeId() == QMetaType::LongLong) return QString::number(v.toLongLong());
      return QString::number(value.toDouble(), 'g', 17);
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
      throw PreferencesModule::PreferenceTypeException(QStringLiteral("A JSON container cannot be read as text"));
    default:
      return QString();
  }
}

// The elements of a stored list: none for an absent key or an object (how an empty list is
// written); a value that is no container is a type error.
QJsonArray StoredList(const QJsonObject& store, const QString& key) {
  const auto it = store.constFind(key);
  if (it == store.constEnd()) return {};
  const QJsonValue value = it.value();
  if (value.isArray()) return value.toArray();
  if (value.isObject()) return {};
  throw PreferencesModule::PreferenceTypeException(QStringLiteral("Preference value '") + key +
                                                   QStringLiteral("' is not a list."));
}

QJsonValue JSONItem(const QJsonValue& value) {
  if (!value.isObject() && !value.isArray())
    throw PreferencesModule::PreferenceTypeException(QStringLiteral("A JSON list holds only objects and arrays"));
  return value;
}

// An empty list is written as an empty object, so it reads back as empty whatever the reader.
QJsonValue ListValue(const QJsonArray& elements) {
  if (elements.isEmpty()) return QJsonObject();
  return elements;
}

// Renames a file that could not be parsed so that no later save replaces it; answers the new
// path, or empty when every name tried is taken or the rename fails.
QString MoveAside(const QString& path) {
  QString candidate = path + QStringLiteral(".unreadable");
  for (int n = 1; n <= 100; ++n) {
    if (!QFile::exists(candidate)) return QFile::rename(path, candidate) ? candidate : QString();
    candidate = path + QStringLiteral(".unreadable.") + QString::number(n);
  }
  return QString();
}
}  // namespace

Prefs::Prefs(const QString& appName) : mAppName(appName) {}

bool Prefs::BooleanValue(const QString& key, bool defaultValue) const {
  const auto it = mPreferences.constFind(key);
  if (it == mPreferences.constEnd()) return defaultValue;
  return ToInteger(it.value()) != 0;
}

void Prefs::SetBooleanValue(const QString& key, bool value) { Store(key, qint64(value ? 1 : 0)); }

QJsonValue Prefs::Get(const QString& key) const {
  const auto it = mPreferences.constFind(key);
  if (it == mPreferences.constEnd()) throw PreferenceNotFoundException(key);
  return it.value();
}

qint64 Prefs::IntegerValue(const QString& key, qint64 defaultValue) const {
  const auto it = mPreferences.constFind(key);
  if (it == mPreferences.constEnd()) return defaultValue;
  return ToInteger(it.value());
}

void Prefs::SetIntegerValue(const QString& key, qint64 value) { Store(key, value); }

void Prefs::JSONArrayAppend(const QString& key, const QJsonValue& item) {
  QList<QJsonValue> items = JSONArrayValue(key);
  items.append(item);
  SetJSONArrayValue(key, items);
}

QList<QJsonValue> Prefs::JSONArrayValue(const QString& key) const {
  QList<QJsonValue> items;
  for (const QJsonValue& element : StoredList(mPreferences, key)) items.append(JSONItem(element));
  return items;
}

void Prefs::SetJSONArrayValue(const QString& key, const QList<QJsonValue>& items) {
  QJsonArray elements;
  for (const QJsonValue& item : items) elements.append(JSONItem(item));
  Store(key, ListValue(elements));
}

bool Prefs::Load() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString folder = base + QLatin1Char('/') + mAppName;
  if (base.isEmpty() || !QDir().mkpath(folder))
    throw PreferenceFileException(QStringLiteral("Could not create the preferences folder ") + folder);
  mPreferencesFile = folder + QLatin1Char('/') + mAppName + QStringLiteral(".pref");
  mSaveRefused = false;
  mUnreadableFileMovedTo.clear();

  QFile file(mPreferencesFile);
  if (!file.exists()) return false;
  if (!file.open(QIODevice::ReadOnly)) {
    // Whatever the file holds, it is not ours to replace with what this session has.
    mSaveRefused = true;
    throw PreferenceFileException(QStringLiteral("Could not read the preferences file ") + mPreferencesFile + ": " +
                                  file.errorString());
  }
  const QByteArray text = file.readAll().trimmed();
  const bool readFailed = file.error() != QFileDevice::NoError;
  const QString readError = file.errorString();
  file.close();
  if (readFailed) {
    mSaveRefused = true;
    throw PreferenceFileException(QStringLiteral("Could not read the preferences file ") + mPreferencesFile + ": " +
                                  readError);
  }

  if (text.isEmpty()) {
    mPreferences = QJsonObject();
    return true;
  }
  QString error;
  const QJsonDocument document = JsonReading::ParseDocument(text, &error);
  if (error.isEmpty() && document.isObject()) {
    mPreferences = document.object();
    return true;
  }
  if (error.isEmpty()) error = JsonReading::kNoObject;

  // Keep the user's file: a later save would otherwise replace it with what this session holds.
  mUnreadableFileMovedTo = MoveAside(mPreferencesFile);
  if (mUnreadableFileMovedTo.isEmpty()) {
    mSaveRefused = true;
    DebugExtensions::Log(QStringLiteral("The preferences file ") + mPreferencesFile +
                         QStringLiteral(" is unreadable and could not be moved aside; preferences will not be saved. ") +
                         error);
  } else {
    DebugExtensions::Log(QStringLiteral("The preferences file ") + mPreferencesFile +
                         QStringLiteral(" is unreadable; it was moved to ") + mUnreadableFileMovedTo +
                         QStringLiteral(". ") + error);
  }
  return false;
}

Prefs::Entry Prefs::operator[](const QString& key) { return Entry(*this, key); }

bool Prefs::Save() {
  if (mPreferencesFile.isEmpty() || mSaveRefused) return false;
  QSaveFile file(mPreferencesFile);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray text = QJsonDocument(mPreferences).toJson(QJsonDocument::Indented);
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void Prefs::Set(const QString& key, const QJsonValue& value) { Store(key, value); }

void Prefs::Store(const QString& key, const QJsonValue& value) {
  const auto found = mPreferences.constFind(key);
  if (found != mPreferences.constEnd() && *found == value) return;
  mPreferences.insert(key, value);
  if (mChangeListener) mChangeListener();
}

void Prefs::StringArrayAppend(const QString& key, const QString& text) {
  QStringList texts = StringArrayValue(key);
  texts.append(text);
  SetStringArrayValue(key, texts);
}

QStringList Prefs::StringArrayValue(const QString& key) const {
  QStringList texts;
  for (const QJsonValue& element : StoredList(mPreferences, key)) texts.append(ToText(element));
  return texts;
}

void Prefs::SetStringArrayValue(const QString& key, const QStringList& texts) {
  Store(key, ListValue(QJsonArray::fromStringList(texts)));
}

QString Prefs::StringValue(const QString& key, const QString& defaultValue) const {
  const auto it = mPreferences.constFind(key);
  if (it == mPreferences.constEnd()) return defaultValue;
  return ToText(it.value());
}

void Prefs::SetStringValue(const QString& key, const QString& value) { Store(key, value); }

void PreferencesModule::Initialize(const QString& appName) { Shared() = std::make_unique<Prefs>(appName); }

Prefs* PreferencesModule::Preferences() { return Shared().get(); }
