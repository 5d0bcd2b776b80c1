#pragma once
// A show's "show.cfg": fetched through the controller's file channel, parsed into a ShowConfig,
// announced by ConfigLoaded (or ConfigError when it cannot be read), and asked about the show's
// DMX universes and playbacks.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "ShowConfig.h"
#include "transport/VSWebDAVListener.h"

class Vestro;

class VSShowConfig : public QObject, public VSWebDAVListener {
  Q_OBJECT

 public:
  // vestro: the controller (or the object made for an offline project) whose file requests fetch
  // the file; held, never owned. showPath: the show folder on the controller, or the native path
  // of the unpacked project. bundlePath: the project data file; empty for a show on a controller.
  VSShowConfig(Vestro* vestro, const QString& showPath, const QString& bundlePath, QObject* parent = nullptr);

  const QString& bundlePath() const { return mBundlePath; }
  // The last tree read; null until one has been. Every successful read makes a new tree, so a
  // tree taken earlier keeps its values.
  std::shared_ptr<ShowConfig> config() const { return mConfig; }
  Vestro* vestro() const { return mVestro; }
  const QString& showPath() const { return mShowPath; }

  // Asks the controller for "show.cfg"; exactly one of ConfigLoaded and ConfigError follows. A
  // request the controller does not take is reported as ConfigError(ListenerErrors::kRequestNotAccepted)
  // at once; in an offline project a missing file is reported before this returns, so connect first.
  virtual void ReadConfig();
  // Parses the text into a new tree that replaces config(); raises nothing. Text that does not
  // parse leaves config() as it was and answers false.
  virtual bool UpdateConfigData(const QByteArray& text);

  // ShowConfig::UniverseCount() (at most ShowConfig::kMostUniverseEntries); 0 before a tree was read.
  virtual qint64 Universes() const;
  // The channel count of each universe in use (ShowConfig::UniverseChannelCount: a missing or
  // negative count is 512, 0 leaves the universe out), and the names of the same universes,
  // position for position.
  virtual QList<qint64> UniverseChannels() const;
  virtual QStringList UniverseNames() const;
  // The show's playbacks (ShowConfig::PlaybackCount: 0 when it sets none, at most
  // ShowConfig::kMostPlaybacks); 0 before a tree was read.
  virtual qint64 Playbacks() const;
  // The show's DMX channels (ShowConfig::Channels); 0 before a tree was read.
  qint64 Channels() const;
  // The playback a zone's record names (its stored index, from 0, plus 1) when the show has that
  // playback; 0 when it has not. Every view of a zone's playback reads it here, and the show's
  // playbacks from Playbacks(), so that the zone list, the zone's settings and the live views agree.
  virtual qint64 ZonePlayback(qint64 playbackIndex) const;
  // The name of playback `number`, counted from 1; empty when there is none.
  virtual QString PlaybackName(qint64 number) const;

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  // Raises ConfigError(code); config() stays as it was.
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  // Parses the bytes: ConfigLoaded, or ConfigError(ListenerErrors::kCouldNotParse) with config() unchanged.
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 signals:
  void ConfigError(qint64 code);
  void ConfigLoaded();

 private:
  // Walks the universes in use, calling visit(index, channels) for each.
  template <typename Visit>
  void ForEachUniverseInUse(Visit visit) const;

  QString mBundlePath;
  std::shared_ptr<ShowConfig> mConfig;
  Vestro* mVestro = nullptr;
  QString mShowPath;
};
