// Reads arbitrary bytes as the preferences file, then every value through every typed getter.
// A file that loads must survive save and load unchanged; one that does not must be kept aside
// byte for byte.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdlib>

#include "PreferencesModule.h"

namespace {
const QString kApp = QStringLiteral("Fuzz");

const QTemporaryDir& ConfigHome() {
  static QTemporaryDir dir;
  static const bool set = qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  Q_UNUSED(set);
  return dir;
}

// A type error is an answer the caller may get; anything else escaping is a fault.
template <typename Read>
void Tolerating(Read read) {
  try {
    read();
  } catch (const PreferencesModule::PreferenceTypeException&) {
  }
}

void ReadEverything(const PreferencesModule::Prefs& prefs, const QString& key) {
  prefs.Get(key);
  Tolerating([&] { prefs.IntegerValue(key, 0); });
  Tolerating([&] { prefs.BooleanValue(key, false); });
  Tolerating([&] { prefs.StringValue(key, QString()); });
  Tolerating([&] { prefs.StringArrayValue(key); });
  Tolerating([&] { prefs.JSONArrayValue(key); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString folder = ConfigHome().path() + QLatin1Char('/') + kApp;
  const QString path = folder + QLatin1Char('/') + kApp + QStringLiteral(".pref");
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  }

  PreferencesModule::Prefs prefs(kApp);
  if (!prefs.Load()) {
    QFile aside(prefs.UnreadableFileMovedTo());
    if (!aside.open(QIODevice::ReadOnly) || aside.readAll() != bytes || QFile::exists(path)) std::abort();
    return 0;
  }
  const QStringList keys = QJsonDocument::fromJson(bytes.trimmed()).object().keys();
  for (const QString& key : keys) ReadEverything(prefs, key);

  if (!prefs.Save()) std::abort();
  PreferencesModule::Prefs again(kApp);
  if (!again.Load()) std::abort();
  for (const QString& key : keys)
    if (again.Get(key) != prefs.Get(key)) std::abort();
  return 0;
}
