#pragma once
// What the show editor window tells the pages that listen to it (EditorWindow's observer lists).
#include <QString>
#include <QVariant>

// Told the show configuration's tree each time the window's configuration is replaced.
namespace LibConfig {
class Config;
}
class ConfigChangedObserver {
 public:
  virtual ~ConfigChangedObserver() = default;
  virtual void ConfigChanged(const LibConfig::Config& config) = 0;
};

// Told the show's warning flags (ShowWarnings) whenever they may have changed.
class WarningsChangedObserver {
 public:
  virtual ~WarningsChangedObserver() = default;
  virtual void WarningsChanged(quint32 flags) = 0;
};

// Told named messages; the window sends "ISACTIVE_CHANGED" with itself as sender and its new
// active state as data.
class SuperDelegate {
 public:
  virtual ~SuperDelegate() = default;
  virtual void Notify(void* sender, const QString& message, const QVariant& data) = 0;
};
