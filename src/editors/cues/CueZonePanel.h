#pragma once
// The "Zone Settings" tab of the cue stack editor while it shows a zone's presets: the playback
// the zone's presets play on and the channels that belong to the zone, kept in the zone record
// "presets/<zone>/0.zone". While its settings have unapplied edits the panel holds the editor's
// Apply and Revert buttons; leaving the tab with unapplied changes stores them.
//
// Stores go through the window's queue with a copy of the record as applied, so what is written
// is what was applied, and their outcome is handled even after the tab has been left: a stored
// record makes the editor reload the zones, a failed store is reported to the user and its
// settings kept, by the tab while it is shown (unapplied again), else by the page (ZoneSettingsKept)
// for its next tab; the window holds them either way. A store not answered in time may have been
// made: the record is read again, under what was typed meanwhile.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "lists/RecordRereads.h"
#include "transport/VSWebDAVListener.h"

class EditorWindow;
class QLabel;
class SuperPopupMenu;
class SuperTextField;
class ZoneResource;

class CueZonePanel;

// What the page keeps of its zone's settings across its Zone Settings tabs: the tab shown, which
// holds their edits; and the settings a refused store left unstored (on the tab shown, or after
// their tab closed, which the next tab shows unapplied), until they are stored or reverted.
struct ZoneSettingsKept {
  QPointer<CueZonePanel> shown;
  std::shared_ptr<ZoneResource> refused;
  // Stores of the settings on their way, not answered yet.
  qint64 storesOut = 0;
  // Whether edits of the settings are held, not stored.
  bool Held() const;
};

class CueZonePanel : public QWidget, public VSWebDAVListener {
  Q_OBJECT
 public:
  CueZonePanel(EditorWindow* editorWindow, const QString& stackName, QWidget* parent = nullptr);
  ~CueZonePanel() override;

  // The page's keeping of the settings (before PanelDidOpen): refused settings it holds are shown.
  void KeepIn(const std::shared_ptr<ZoneSettingsKept>& kept);
  // Prepares the controls and asks for the zone record.
  void PanelDidOpen();
  // Stores unapplied changes and gives the Apply and Revert buttons back.
  void PanelWillClose();
  // The zone's folder moved (renamed) to `to`: its settings are stored there from now on.
  void FolderMoved(const QString& to);
  void DoApply();
  void DoRevert();

  // Raised with (touched, false) whenever the panel works out its touched state: the editor's
  // buttons act on the zone settings while touched is true; with release true when the tab closes.
  std::function<void(bool touched, bool release)> OverrideTouched;
  // The zone record was handed over for storing (stored false) or its store succeeded (stored
  // true). May be called after the panel has gone: it must not capture the panel.
  std::function<void(const std::shared_ptr<ZoneResource>& zone, bool stored)> ZoneUpdated;

  bool touched() const { return mTouched; }
  std::shared_ptr<ZoneResource> zone() const { return mZone; }
  // The settings as last read or stored, which Revert shows.
  std::shared_ptr<ZoneResource> storedZone() const { return mOriginalZone; }
  // Design height of the form.
  static constexpr int contentHeight = 114;

  SuperPopupMenu* PlaybackMenu() const { return mPlaybackMenu; }
  SuperTextField* ChannelsField() const { return mChannelsField; }

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 private:
  void PopulateUIWithData(const std::shared_ptr<ZoneResource>& zone);
  // The record as read has come (`read`, its file's settings): the settings a refused store left
  // are shown over it, unapplied.
  void TakeRead(const std::shared_ptr<ZoneResource>& read);
  // Reads the record again into a copy, which becomes the stored settings under any typed.
  void ReadAgain();
  void UpdateTouched();
  // Queues the store of a copy of the zone; `before` is the record taken as stored until then,
  // which counts again when the store fails.
  void Store(const std::shared_ptr<ZoneResource>& before);
  qint64 Playbacks() const;
  // The playback menu: the show's playbacks; with `zone` naming one the show does not have, a
  // "None" row first that keeps the stored value until another is picked.
  void BuildPlaybackMenu(const ZoneResource* zone);

  EditorWindow* mEditorWindow;
  QString mStackName;
  std::shared_ptr<ZoneResource> mZone;
  std::shared_ptr<ZoneResource> mOriginalZone;
  bool mTouched = false;
  // The reads of the zone record: each into a copy, taken only while no settings are typed (else as
  // the stored settings under them).
  RecordRereads mRereads;
  std::shared_ptr<ZoneSettingsKept> mKept;

  QLabel* mIntroLabel = nullptr;
  SuperPopupMenu* mPlaybackMenu = nullptr;
  SuperTextField* mChannelsField = nullptr;
};
