#pragma once
// The "Zones" page of the show editor window: one row per folder under "presets/" with its
// preset count, playback and channels, read one request at a time from the top; zones created
// (folder, then "0.zone", then "LOAD ZONES") and deleted through the window's queue. A name that
// would leave "presets/" is refused and a zone that exists is never replaced. A creation (from its
// folder to its record) and a deletion are each one store the window knows of from start to answer
// and tells when it fails.
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "editor/EditorPanelRegistry.h"
#include "lists/RecordRereads.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSWebDAVListener.h"

class ListControlFillerBar;
class SuperListBox;
class SuperSpriteButton;
class ZoneResource;

struct ZoneListRowData {
  QString channels;
  bool dirtyConfig = false;
  bool dirtyDirectory = false;
  bool loading = false;
  // The folder's record was looked for and is not there: the folder is no zone (one whose making
  // was not answered in time, or another client's being made), and its row says so.
  bool noRecord = false;
  QString name;
  QString path;
  qint64 playback = 0;
  qint64 presets = 0;
  // The files and folders in its folder that are no presets, as its listing found them.
  qint64 others = 0;
  // Its folder's last listing came whole, so presets and others count all it holds; a listing
  // asked or failed leaves them counting nothing known.
  bool listed = false;
  bool visited = false;
};

class ZoneListPanel : public VSEditorPanel, public VSWebDAVListener, public ZoneListControl {
  Q_OBJECT
 public:
  // Registers the zone list and the presets page with the show editor window. Called at start-up.
  static void Register();

  explicit ZoneListPanel(QWidget* parent = nullptr);
  ~ZoneListPanel() override;

  void RefreshListing();
  void MarkZoneDirty(const QString& zoneName) override;
  // Asks for a name and creates the zone.
  void DoNewZone();
  // Creates the zone of that name: refused (and reported) when the name cannot be a zone's or
  // the zone exists.
  void CreateNewZoneHandler(const QString& name);
  // With `ask` the user confirms first.
  void DeleteSelectedZone(bool ask = true);
  // Opens the selected zone's presets with their Zone Settings tab.
  void OpenSelectedZone();

  const QList<ZoneListRowData>& rows() const { return mRows; }
  // The playback column of a row: the show's playback the zone names, "None" when the show has no
  // such playback, "-" while the zone is read.
  QString PlaybackText(const ZoneListRowData& zone) const;
  // What a row of a folder with no zone record tells the user: what it is and what to do with it.
  static QString NoRecordTip(const ZoneListRowData& zone);
  qsizetype GetRowForZoneName(const QString& name) const;
  SuperListBox* objectList() const { return mList; }
  ListControlFillerBar* listCaption() const { return mCaption; }
  SuperSpriteButton* newButton() const { return mNewButton; }
  SuperSpriteButton* deleteButton() const { return mDeleteButton; }

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 signals:
  // A listing of "presets/" ended (or failed) and no row waits to be read.
  void ListingSettled();

 protected:
  void PanelDidBecomeActive() override;
  void PanelDidResume() override;
  bool PanelWillBeSuspended() override { return true; }

 private:
  // What a listing of the page was for; its reply carries it back.
  enum Request { kListPresets = 1, kListZone = 2 };

  template <typename Call>
  bool Ask(Call call);
  void VisitZone(const QString& path, const QString& name);
  void RemoveUnvisitedZones();
  void RefreshDirtyZones();
  void ShowRows();
  void EnableControls();
  // The creation of the zone in the folder (ending in "/") has ended; `relist`: a folder of its name
  // is (or may be) there, so that the zones are listed anew.
  void CreationEnded(const QString& folder, bool relist);
  // Whether the page is creating a zone in the folder (ending in "/"), in any letter case.
  bool Creating(const QString& folder) const;
  // A zone's folder or record could not be read.
  void ZoneReadFailed(const QString& zone, qint64 code);
  void ZoneDeleted(qint64 result);
  // Tells the user why a zone is not made (its name), before anything is stored.
  void ReportZoneFailure(const QString& message, const QString& explanation = QString());
  bool PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);

  QList<ZoneListRowData> mRows;
  // The zones being created, by folder (ending in "/"): each is one store of the window's.
  QSet<QString> mCreations;
  // The zone record being read (into a copy), and its zone's name.
  RecordRereads mRereads;
  std::shared_ptr<ZoneResource> mRead;
  QString mReadZone;
  bool mListing = false;
  bool mReading = false;
  bool mZonesAdded = false;
  SuperListBox* mList = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mCaption = nullptr;
};
