#include "PreferencesModule.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <algorithm>

#include "DebugExtensions.h"
#include "JsonReading.h"
#include "ShowValueNotations.h"
#include "UnwaitedWork.h"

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

// The whole file replaced at once; false on an input/output error.
bool WritePreferencesFile(const QString& path, const QByteArray& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// The writes wait for the disk, which may stop answering: the program's end does not wait for them.
QThreadPool& PreferencesWriters() {
  static QThreadPool& pool = UnwaitedWork::NewPool();
  return pool;
}
}  // namespace

// The writes of one store's file, one at a time: the file lock is held while one is made; the
// newest text asked for waits beside it, numbered, with the number of the last one made.
struct Prefs::Writer {
  QMutex file;
  QMutex state;
  QString path;
  QByteArray text;
  qint64 asked = 0;
  qint64 made = 0;
  bool running = false;

  void Run() {
    for (;;) {
      const QMutexLocker writing(&file);
      QString toPath;
      QByteArray toWrite;
      qint64 number = 0;
      {
        const QMutexLocker taking(&state);
        if (made >= asked) {
          running = false;
          return;
        }
        toPath = path;
        toWrite = text;
        number = asked;
      }
      WritePreferencesFile(toPath, toWrite);
      const QMutexLocker done(&state);
      made = std::max(made, number);
    }
  }
};

Prefs::Prefs(const QString& appName) : mAppName(appName), mWriter(std::make_shared<Writer>()) {}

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
  const QByteArray text = QJsonDocument(mPreferences).toJson(QJsonDocument::Indented);
  const QMutexLocker writing(&mWriter->file);
  {
    // The texts asked for in the background are older than this one.
    const QMutexLocker state(&mWriter->state);
    mWriter->made = mWriter->asked;
  }
  return WritePreferencesFile(mPreferencesFile, text);
}

void Prefs::SaveInBackground() {
  if (mPreferencesFile.isEmpty() || mSaveRefused) return;
  const std::shared_ptr<Writer> writer = mWriter;
  {
    const QMutexLocker state(&writer->state);
    writer->path = mPreferencesFile;
    writer->text = QJsonDocument(mPreferences).toJson(QJsonDocument::Indented);
    ++writer->asked;
    if (writer->running) return;
    writer->running = true;
  }
  PreferencesWriters().start([writer] { writer->Run(); });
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
