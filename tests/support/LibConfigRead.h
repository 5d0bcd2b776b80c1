#pragma once
// A configuration file as libconfig reads it: the independent reader the tests check every
// stored "/show.cfg" and the other configuration files against.
#include <QByteArray>
#include <QString>
#include <libconfig.h++>
#include <string>
#include <utility>

struct LibConfigRead {
  libconfig::Config config;
  bool ok = false;
  QString error;  // "line N: why" when libconfig refuses the text
  explicit LibConfigRead(const QByteArray& text) {
    try {
      config.readString(text.toStdString());
      ok = true;
    } catch (const libconfig::ParseException& e) {
      error = QStringLiteral("line %1: %2").arg(e.getLine()).arg(QString::fromUtf8(e.getError()));
    }
  }
  // No text to read: `why` says what was missing instead.
  struct Missing {
    QString why;
  };
  explicit LibConfigRead(Missing missing) : error(std::move(missing.why)) {}
  bool Exists(const char* path) const { return config.exists(path); }
  // -999999 when absent or not a number.
  long long Int(const char* path) const {
    long long value = 0;
    if (config.lookupValue(path, value)) return value;
    int small = 0;
    return config.lookupValue(path, small) ? small : -999999;
  }
  // "<absent>" when absent or not a string.
  QString Text(const char* path) const {
    std::string value;
    return config.lookupValue(path, value) ? QString::fromStdString(value) : QStringLiteral("<absent>");
  }
  bool Bool(const char* path, bool absent) const {
    bool value = absent;
    config.lookupValue(path, value);
    return value;
  }
};
