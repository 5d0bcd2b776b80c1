#pragma once
// The application's own settings (never a device's), kept in one JSON file per user in
// $XDG_CONFIG_HOME/<app name>/<app name>.pref. Callers read and write single values by key;
// nothing reaches the file before Save.
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "RuntimeException.h"

namespace PreferencesModule {

// Get or the lookup operator asked for a key the store does not hold.
class PreferenceNotFoundException : public RuntimeException {
 public:
  explicit PreferenceNotFoundException(const QString& key)
      : RuntimeException(QStringLiteral("Preference value '") + key + QStringLiteral("' does not exist.")) {}
};

// A stored value that cannot be read as the kind asked for (a text where a list is expected, a
// number inside a list of JSON items), or a JSON list given an element that is no object or array.
class PreferenceTypeException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

// The preferences file could not be read, or its folder could not be created.
class PreferenceFileException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

// The store of preferences. The assigning forms `X(key) = value` are the setters SetX(key, value);
// the lookup operator reads like Get and assigns like Set.
class Prefs {
 public:
  class Entry;

  // Creates the empty store; reads nothing.
  explicit Prefs(const QString& appName);

  // Stored value as an integer, true when not 0; the default when the key is absent.
  bool BooleanValue(const QString& key, bool defaultValue) const;
  // Stores the number 1 or 0 (never the JSON literals).
  void SetBooleanValue(const QString& key, bool value);

  // The stored value unconverted; raises PreferenceNotFoundException when absent.
  QJsonValue Get(const QString& key) const;

  // Stored value as a signed 64-bit integer; the default when the key is absent.
  qint64 IntegerValue(const QString& key, qint64 defaultValue) const;
  void SetIntegerValue(const QString& key, qint64 value);

  // A list of JSON items: each element is a JSON object or array. An empty list is stored as
  // an empty object, and an object reads back as an empty list.
  void JSONArrayAppend(const QString& key, const QJsonValue& item);
  QList<QJsonValue> JSONArrayValue(const QString& key) const;
  void SetJSONArrayValue(const QString& key, const QList<QJsonValue>& items);

  // Locates the file (creating its folder) and reads it into the store. False when the file
  // is missing or is not a JSON object; in the latter case the store keeps its content and the
  // file is moved aside (see UnreadableFileMovedTo) so that Save never overwrites it.
  bool Load();

  // The lookup operator: prefs[key] reads like Get and, assigned to, stores like Set.
  Entry operator[](const QString& key);
  QJsonValue operator[](const QString& key) const { return Get(key); }

  // Writes the whole store to the file atomically. False before any Load, when an earlier
  // Load could not read the file and could not move it aside, or on an input/output error. Waits
  // for a write SaveInBackground began and takes the place of those not yet begun.
  bool Save();
  // Writes the whole store as Save does, on a thread of its own: the caller never waits for the
  // disk (the write ends with a sync, which on a busy disk takes long). The writes reach the file
  // in the order they were asked for; of several asked while one is under way only the last is
  // made. Nothing is written where Save would write nothing; a write that fails is left for the
  // next.
  void SaveInBackground();

  // Stores the value unconverted, replacing whatever the key held.
  void Set(const QString& key, const QJsonValue& value);

  void StringArrayAppend(const QString& key, const QString& text);
  QStringList StringArrayValue(const QString& key) const;
  void SetStringArrayValue(const QString& key, const QStringList& texts);

  // Stored value as text; the default when the key is absent.
  QString StringValue(const QString& key, const QString& defaultValue) const;
  void SetStringValue(const QString& key, const QString& value);

  // Called after a value changed (not when it was set to what it already was): the shell stores
  // the file from here, so that a crash loses nothing the user set. An empty one calls nothing.
  void SetChangeListener(std::function<void()> listener) { mChangeListener = std::move(listener); }

  // Where the last Load put a file it could not parse; empty when it moved none. The shell
  // tells the user, since the settings in that file are not in use.
  QString UnreadableFileMovedTo() const { return mUnreadableFileMovedTo; }

 private:
  // Every setter stores through here.
  void Store(const QString& key, const QJsonValue& value);

  struct Writer;

  QString mAppName;
  // Shared with its writes under way, which may outlive the store.
  std::shared_ptr<Writer> mWriter;
  std::function<void()> mChangeListener;
  QJsonObject mPreferences;
  QString mPreferencesFile;  // empty until Load has run
  // Set when the file could neither be read nor moved aside: saving would destroy it.
  bool mSaveRefused = false;
  QString mUnreadableFileMovedTo;
};

// The value of one key, as the target of prefs[key] = value or read as a JSON value.
class Prefs::Entry {
 public:
  Entry& operator=(const QJsonValue& value) {
    mPrefs.Set(mKey, value);
    return *this;
  }
  operator QJsonValue() const { return mPrefs.Get(mKey); }

 private:
  friend class Prefs;
  Entry(Prefs& prefs, QString key) : mPrefs(prefs), mKey(std::move(key)) {}
  Prefs& mPrefs;
  QString mKey;
};

// Makes a new store for the application name and installs it as Preferences(), replacing
// any earlier one. It does not read the file.
void Initialize(const QString& appName);

// The application's one store; nullptr until Initialize has run.
Prefs* Preferences();

}  // namespace PreferencesModule
