#pragma once
// A show's fixture patch, "fixtures/patch.cfg": loaded and stored whole through the editor
// window's queue of file operations, read and changed entry by entry as PatchedFixture records.
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "LibConfig.h"

class EditorWindow;

// One patched fixture: a copy of its entry, not linked to the tree.
struct PatchedFixture {
  // Fixture numbers and start channels (counted across the universes) run from 1 to this; the
  // numbers of an entry are held within that range as it is read.
  static constexpr qint64 kLeastNumber = 1;
  static constexpr qint64 kMostNumber = 16383;

  qint64 fixtureNumber = 0;  // "fixture"
  qint64 index = 0;          // position in the patch list when read; never stored
  QString name;              // "name", left out of the file when empty
  qint64 startChannel = 0;   // "channel"
  quint32 uuid = 0;          // "uuid": the fixture definition, eight hexadecimal digits in the file
  // "fixture" and "channel" as the entry holds them where they give no number in the range (empty
  // for a missing one): shown as they are, and left in the file as they are while the number is
  // not changed. None for a number in the range.
  std::optional<QString> fixtureOutside;
  std::optional<QString> channelOutside;

  QString FixtureText() const { return fixtureOutside.value_or(QString::number(fixtureNumber)); }
  QString ChannelText() const { return channelOutside.value_or(QString::number(startChannel)); }
};

class VSPatchConfig : public QObject {
  Q_OBJECT

 public:
  static inline const QString kPatchPath = QStringLiteral("fixtures/patch.cfg");

  // The window is held, never owned; its queue loads and stores the file.
  explicit VSPatchConfig(EditorWindow* editorWindow, QObject* parent = nullptr);

  // The patch tree: empty until a load has finished, replaced by every load that succeeds.
  LibConfig::ConfigRef config() const { return mConfig; }
  // True when config() holds the file as read, or the file did not exist: only then may it be
  // stored, so a patch that could not be read is never overwritten.
  bool isRead() const { return mRead; }

  // Queues the load of the file. ConfigLoaded follows when it was read (a missing file reads as
  // an empty patch); ConfigError(code) when it could not be read (ListenerErrors::kCouldNotParse for text that
  // does not parse), and config() then stays as it was. Connect first: in an offline project the
  // answer can come before this returns.
  virtual void LoadConfig();
  // Queues the store of config() as it is now, then ConfigStored(result). False, queuing nothing,
  // while the patch has not been read (isRead()).
  virtual bool StoreConfig();

  // Elements of the list "patch".
  virtual qint64 PatchedFixtureCount() const;
  // A new record filled from entry `index`; nothing when there is no such group entry.
  virtual std::optional<::PatchedFixture> PatchedFixture(qint64 index) const;
  // Writes the record into entry `index` (the record's own index is not used), creating the
  // entry when needed; nothing removes the entry and the later ones move down. Only what differs
  // from what the entry reads now is written, so that an entry stays as it was where the record
  // was not changed (a number outside its range included).
  virtual void PatchedFixture(qint64 index, const std::optional<::PatchedFixture>& record);

 signals:
  void ConfigLoaded();
  void ConfigError(qint64 code);
  // The queued store has finished: result 0 when the device took the file, else its error
  // number; the patch is saved only with 0.
  void ConfigStored(qint64 result);

 private:
  void LoadFileCallback(const QString& path, const QByteArray& data, const QVariant& userData, qint64 resultCode);
  void StoreFinishedCallback(qint64 result);

  LibConfig::ConfigRef mConfig;
  EditorWindow* mEditorWindow = nullptr;
  bool mRead = false;
};
