// The Zones page as the walk takes it: zones "Stage" (playback 3, two presets) and "House" (none)
// and a file in "presets/" that is no zone. A zone is a folder of "presets/" holding its record
// "0.zone"; the page lists the folders, makes a zone (its folder, then its record) and deletes one
// (its folder), and edits nothing else. Its rows are folders, not numbered records, so it walks
// with a model of its own (ZonesModel) on the walk's show, relay, refusals and pacing.
//
// Its steps: New Zone, a name typed key by key into its sheet and created (a name free, one the
// show has in another letter case, one being created, one no folder can have); a zone chosen;
// Delete Zone, its question answered as drawn; another section and back; the controller's replies
// let go, its refusals of a zone's folder, record or deletion (offline only of its record), or no
// longer; online its time-outs (what is out gives up, the controller having done it); another
// client making or taking away a zone, or putting a file where a typed name's folder would be (in
// some letter case) or taking it away; a quiet point checked. The way out is Close, which has
// nothing to ask.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "EventLoopWait.h"
#include "RecordWalk.h"
#include "ShowFilesSnapshot.h"
#include "VestroProjectArchiver.h"
#include "WalkPages.h"
#include "ZoneFiles.h"
#include "ZoneFolders.h"
#include "ZoneListPanel.h"
#include "ZoneResource.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "popovers/NewCueStackWindow.h"

namespace {
using Button = DialogPresenter::Button;

const QString kZonesFolder = QString::fromLatin1(ZoneFolders::kPresetsFolder);
const QString kZoneRecord = QStringLiteral("/0.zone");

ZoneListPanel* ZonesPanel(VSEditorPanel* panel) { return qobject_cast<ZoneListPanel*>(panel); }

// The names a user types for a new zone: free ones, ones the show has in another letter case, and
// ones no folder can have. Another client makes and takes away only "Lobby" and "Foyer".
const QStringList kNewZoneNames = {QStringLiteral("Balcony"), QStringLiteral("Bar"),   QStringLiteral("BAR"),
                                   QStringLiteral("Lobby"),   QStringLiteral("Foyer"), QStringLiteral("stage"),
                                   QStringLiteral("House")};
const QStringList kBadZoneNames = {QStringLiteral(".."), QStringLiteral("a/b")};
const QStringList kOthersZoneNames = {QStringLiteral("Lobby"), QStringLiteral("Foyer")};

// What still runs on the page before it is quiet: a row not read yet.
QString ZonesWaiting(VSEditorPanel* shown) {
  const ZoneListPanel* panel = ZonesPanel(shown);
  for (const ZoneListRowData& row : panel->rows())
    if (row.dirtyConfig || row.dirtyDirectory) return QStringLiteral("zone \"%1\" is being read").arg(row.name);
  return QString();
}

// A zone's folder as the peer holds it: its record, and its presets.
struct PeerZone {
  bool record = true;
  qint64 presets = 0;
  bool operator==(const PeerZone&) const = default;
};
using PeerZones = QMap<QString, PeerZone>;

QString ZonesText(const PeerZones& folders) {
  QStringList parts;
  for (auto [name, folder] : folders.asKeyValueRange())
    parts << (folder.record ? QStringLiteral("%1 (%2)").arg(name).arg(folder.presets)
                            : name + QStringLiteral(" (no record)"));
  return parts.join(QStringLiteral(", "));
}

// What the page says of a folder it lists without a zone record, in its row's tip and as New Zone
// is typed on its name: what it is, and what can be done.
QString NoRecordNote(const QString& name) {
  return QStringLiteral("The folder \"%1%2/\" holds no zone record (\"0.zone\"), so it is no zone. Another client may "
                        "be making one there; if not, Delete Zone takes the folder away with all it holds.")
      .arg(kZonesFolder, name);
}

bool SameZoneName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name in `names` that is `name` in any letter case; empty when none is.
QString ZoneNameAmong(const QString& name, const QStringList& names) {
  for (const QString& each : names)
    if (SameZoneName(each, name)) return each;
  return QString();
}

// What a walk of the Zones page knows without asking the program: what the user typed, chose and
// answered, what the controller refused, and what another client changed.
struct ZonesModel {
  // The peer's zone folders, as every change sent so far leaves them in the order they go.
  PeerZones folders;
  // What the page lists: as the last listing the replies in have answered saw the folders.
  PeerZones listed;
  // As the last listing sent saw them, listed once every reply is in.
  std::optional<PeerZones> listing;
  // Each snapshot of `listing` taken, counted: which one `listing` is now, and the one the listing
  // the page sent as it was shown again took, while that listing is out (none: none is). The page
  // sends its listings beside the window's queue, so one may be out beside a creation's look into
  // "presets/", the same request: the model tells them apart by what it did.
  quint64 relists = 0;
  std::optional<quint64> listingOut;
  // For each creation out, `listing` and its count as they were before it, and the count once it
  // was sent: its look given up, the page lists nothing for it.
  struct ListingAround {
    std::optional<PeerZones> before;
    quint64 countBefore = 0;
    quint64 countAfter = 0;
  };
  QMap<QString, ListingAround> listingAround;
  // The creations whose look into "presets/" gave up: told that whether a file of the name is
  // there could not be read.
  QStringList lookCut;
  // The creation whose look into "presets/" is out by the model's own steps: sent with nothing
  // before it in the window's queue, and no reply let go since.
  std::optional<QString> lookOut;
  // Replies were let go one at a time, the oldest first, until a request that follows the look of
  // the creation at the queue's head waited (its folder's making, or later): the page's listing,
  // sent as the page was shown again before any look, went with that look, and no "presets/"
  // request of the model's is out. `presetsUntold`: replies were let go so where the model's steps
  // do not tell how far they went (no such look out, or a deletion ahead of it).
  bool presetsLetGo = false;
  bool presetsUntold = false;
  // Replies let go one at a time until a request of `method` waited at the relay.
  void LetGoUntil(const QString& method) {
    const bool pastTheLook = method != QLatin1String("PROPFIND") && deleting.isEmpty() && !creating.isEmpty() &&
                             lookOut == creating.constFirst();
    lookOut.reset();
    if (!pastTheLook) {
      presetsUntold = true;
      return;
    }
    listingOut.reset();
    presetsLetGo = true;
  }
  // The creations out (names as typed), each refused while out, and the folder of each as the
  // peer held it before (none: no folder).
  QStringList creating;
  QMap<QString, std::optional<PeerZone>> before;
  // The zones whose read gave up: listed with nothing read until the next listing is answered.
  QSet<QString> unread;
  // Refused requests ("MKCOL Bar", "PUT Bar", "DELETE Bar").
  QSet<QString> refusing;
  // What the controller's refusals of the changes out are to tell: one out keeps the page when its
  // section is left. Told once every reply is in, since the last quiet point.
  QStringList toldOut;
  QStringList told;
  // The creations told as failed whose folder stays (their names), out and told alike: making the
  // zone again is refused while it is there, so they never say to make it again.
  QStringList inTheWayOut;
  QStringList inTheWay;
  // The deletions out: what their question and refusal call the folder (a zone, or a folder without
  // a zone record).
  QMap<QString, QString> deleting;
  // The zone the user chose, while the page lists it.
  std::optional<QString> chosen;
  // The zones whose records the walk made (each a new zone's); every other file below "presets/"
  // as it was written before the walk or by another client: a zone's files go only with it.
  QSet<QString> made;
  QMap<QString, QByteArray> kept;

  // The page lists the folders anew once the change in hand is answered.
  void Relisted() {
    listing = folders;
    ++relists;
  }

  // The creation of `name` as the window's queue runs it: its folder, a look for a record in it,
  // the record. A folder that exists is refused online (the controller keeps it); offline the
  // project folder takes it, and only a record in it refuses the zone.
  static QString CreationFailed(const QString& name) {
    return QStringLiteral("The zone \"%1\" could not be created.").arg(name);
  }
  void TellCreationFailed(const QString& name, bool stays) {
    toldOut << CreationFailed(name);
    if (stays) inTheWayOut << name;
  }
  bool UntellCreationFailed(const QString& name) {
    inTheWayOut.removeOne(name);
    return toldOut.removeOne(CreationFailed(name));
  }
  // A folder the page lists and has read, with no zone record in it.
  bool ListedWithoutRecord(const QString& name) const {
    const auto row = listed.constFind(name);
    return row != listed.cend() && !row->record && !unread.contains(name);
  }
  // What a deletion of the row `name` calls it.
  QString DeletedThing(const QString& name) const {
    return ListedWithoutRecord(name) ? QStringLiteral("The folder \"%1%2/\"").arg(kZonesFolder, name)
                                     : QStringLiteral("The zone \"%1\"").arg(name);
  }
  // The file directly in "presets/" whose name is `name` in any letter case; empty when none is.
  QString FileInPlace(const QString& name) const {
    for (const QString& path : kept.keys()) {
      const QString leaf = path.mid(kZonesFolder.size());
      if (!leaf.contains(u'/') && SameZoneName(leaf, name)) return leaf;
    }
    return QString();
  }
  void Create(const QString& name, bool offline) {
    before.insert(name, folders.contains(name) ? std::optional(folders.value(name)) : std::nullopt);
    // "presets/" is looked into first, letter case ignored: a file of the name refuses the zone,
    // and so does a folder of it in other letters (which is listed); both stay in the way.
    if (!FileInPlace(name).isEmpty()) {
      TellCreationFailed(name, true);
      return;
    }
    if (!folders.contains(name) && !ZoneNameAmong(name, folders.keys()).isEmpty()) {
      TellCreationFailed(name, true);
      Relisted();
      return;
    }
    const auto held = folders.find(name);
    if (held != folders.end() && (!offline || held->record)) {
      // Told as in the way, unless the folder's making is refused before anything looks at it;
      // the folder found is listed, so that the row the user is told of is there.
      const bool looked = !refusing.contains(QStringLiteral("MKCOL ") + name);
      TellCreationFailed(name, looked);
      if (looked) Relisted();
      return;
    }
    if (refusing.contains(QStringLiteral("MKCOL ") + name)) {
      TellCreationFailed(name, false);
      return;
    }
    if (refusing.contains(QStringLiteral("PUT ") + name)) {
      // Its record refused, the empty folder is taken away again; one whose deletion is refused
      // too stays, with no record. Either way the page lists the folders anew, since a listing
      // may have seen the folder meanwhile.
      const bool stays = refusing.contains(QStringLiteral("DELETE ") + name);
      if (stays) folders[name].record = false;
      TellCreationFailed(name, stays);
      Relisted();
      return;
    }
    folders[name].record = true;
    made << name;
    Relisted();
  }
  // The deletion of the zone listed as `name`: its folder, with all it holds.
  void Delete(const QString& name) {
    deleting.insert(name, DeletedThing(name));
    if (refusing.contains(QStringLiteral("DELETE ") + name))
      toldOut << deleting.value(name) + QStringLiteral(" could not be deleted.");
    else
      Gone(name);
    // Answered either way, the page lists what the controller holds.
    Relisted();
  }
  // The folder of `name`, which the controller refused to make a zone's over, went before the page
  // looked at it: that look finds nothing in its place, and says a zone of the name can be made now
  // (its own words in place of "make them again"); the zones are listed again.
  void GoneBehindRefusal(const QString& name) {
    Gone(name);
    UntellCreationFailed(name);
    TellCreationFailed(name, true);
    Relisted();
  }
  // The zone's folder went, all it held with it.
  void Gone(const QString& name) {
    folders.remove(name);
    made.remove(name);
    kept.removeIf([&name](const auto& file) { return file.key().startsWith(kZonesFolder + name + u'/'); });
  }
  // The controller stopped answering with these requests out, each its method and its path below
  // "presets/" ("" for the folder itself, "Bar/", "Bar/0.zone"): what each had done, and what the
  // page does once it has given them up. A creation's requests go one at a time in the window's
  // queue (its folder, a look for a record, the record; when the record is not stored, a listing of
  // the folder and its deletion), so the one out tells how far it went.
  // A fault when the look the model expects out is not among them.
  QString TimedOut(const QList<std::pair<QString, QString>>& cut) {
    // "presets/" itself: the page's listing sent as it was shown again, and beside it (or alone)
    // the look the creation running starts with. The window's queue runs one change at a time, and
    // no reply has come since they went out, so that creation is the first sent.
    qsizetype presets = 0;
    for (const auto& [method, path] : cut) presets += path.isEmpty() ? 1 : 0;
    const std::optional<QString> expected = std::exchange(lookOut, std::nullopt);
    if (expected && presets == 0)
      return QStringLiteral("the look of \"%1\" into presets/ was not out at the time-out").arg(*expected);
    if (presetsUntold)
      return QStringLiteral("replies were let go one at a time where the model cannot tell which \"presets/\" "
                            "requests went: a history the model does not follow");
    if (presetsLetGo && presets > 0)
      return QStringLiteral("%1 \"presets/\" request(s) out at the time-out, where the listing and the look were let go")
          .arg(presets);
    // Beside the look, the page's listing; with no look out, a "presets/" request beyond the
    // listing is the look of the creation at the queue's head.
    const bool listingCut = expected ? presets > 1 : presets > 0 && (listingOut || creating.isEmpty());
    if (expected)
      LookCut(*expected);
    else if (presets > (listingCut ? 1 : 0) && !creating.isEmpty())
      LookCut(creating.constFirst());
    // The listing gave up: the page lists what it listed before, unless a change behind it lists
    // the zones anew (a creation given up does).
    if (listingCut && (!listingOut || *listingOut == relists)) listing.reset();
    for (const auto& [method, path] : cut) {
      if (path.isEmpty()) continue;
      const QString name = path.section(u'/', 0, 0);
      const bool record = path.section(u'/', 1) == QLatin1String("0.zone");
      if (creating.contains(name)) {
        // The empty folder's deletion: done unless refused, as the creation left it already.
        if (method == QLatin1String("DELETE")) continue;
        CreationCut(name, method, record);
        Relisted();
      } else if (method == QLatin1String("DELETE")) {
        // Done unless refused, as the model has it already; what the user reads is that it may not
        // have been. Given up, it lists the zones anew.
        const QString thing = deleting.value(name, DeletedThing(name));
        toldOut.removeOne(thing + QStringLiteral(" could not be deleted."));
        toldOut << thing + QStringLiteral(" may not have been deleted.");
        Relisted();
      } else {
        unread << name;
      }
    }
    return QString();
  }
  // The look into "presets/" the creation of `name` starts with gave up: nothing was sent, and it
  // is told as not made, nothing in the way. The page lists nothing for it: where nothing listed
  // since, the listing is what it was before the creation.
  void LookCut(const QString& name) {
    const std::optional<PeerZone> was = before.value(name);
    UntellCreationFailed(name);
    TellCreationFailed(name, false);
    lookCut << name;
    made.remove(name);
    const auto restore = [&name, &was](PeerZones& zones) {
      if (was)
        zones.insert(name, *was);
      else
        zones.remove(name);
    };
    restore(folders);
    const ListingAround around = listingAround.value(name);
    if (relists == around.countAfter) {
      listing = around.before;
      relists = around.countBefore;
    } else if (listing) {
      restore(*listing);
    }
    creating.removeOne(name);
  }
  // The creation of `name` given up at that request (not the empty folder's deletion). Its folder's
  // making given up, the folder may have been made by anyone: nothing is taken away. Its folder made
  // and its record not known to be stored, the folder is taken away again while it holds nothing
  // (unless that is refused), and the zone is then known not made; a folder that holds anything
  // stays. Once that is known the zones are listed again.
  void CreationCut(const QString& name, const QString& method, bool record) {
    const std::optional<PeerZone> was = before.value(name);
    // The look into a folder that was there, whose making the controller refused: only a read,
    // the refusal is told as it was.
    if (was && method == QLatin1String("GET")) return;
    const bool refusedBefore = UntellCreationFailed(name);
    if (was)
      folders.insert(name, *was);
    else
      folders.remove(name);
    made.remove(name);
    // The empty folder's listing, after its record was refused: the folder stays, told as refused.
    if (method == QLatin1String("PROPFIND")) {
      if (refusedBefore) TellCreationFailed(name, true);
      folders[name].record = false;
      return;
    }
    const QString unknown = QStringLiteral("The zone \"%1\" may not have been created.").arg(name);
    if (method == QLatin1String("MKCOL")) {
      if (!was && !refusing.contains(QStringLiteral("MKCOL ") + name)) folders[name] = PeerZone{false, 0};
      toldOut << unknown;
      return;
    }
    if (method == QLatin1String("PUT") && record && !refusing.contains(QStringLiteral("PUT ") + name)) {
      folders[name] = PeerZone{true, 0};
      made << name;
      toldOut << unknown;
      return;
    }
    const bool stays = refusing.contains(QStringLiteral("DELETE ") + name);
    if (stays)
      folders[name] = PeerZone{false, 0};
    else
      folders.remove(name);
    TellCreationFailed(name, stays);
  }
  // A refusal is out: the window keeps the page when its section is left.
  bool RefusalOut() const { return !toldOut.isEmpty(); }
  // Every reply is in: a choice whose zone the new listing lacks is gone with its row.
  void Answered() {
    told << std::exchange(toldOut, {});
    inTheWay << std::exchange(inTheWayOut, {});
    deleting.clear();
    creating.clear();
    before.clear();
    listingAround.clear();
    listingOut.reset();
    lookOut.reset();
    presetsLetGo = false;
    presetsUntold = false;
    if (listing) {
      listed = *std::exchange(listing, std::nullopt);
      unread.clear();
    }
    if (chosen && !listed.contains(*chosen)) chosen.reset();
  }
  QString Describe() const {
    return QStringLiteral("folders %1; listed %2; creating %3; refusing %4; chosen %5")
        .arg(ZonesText(folders), ZonesText(listed), creating.join(u' '),
             QStringList(refusing.cbegin(), refusing.cend()).join(u','), chosen.value_or(QStringLiteral("none")));
  }
};

// The peer's zone folders in a show folder, and every file below "presets/".
PeerZones ReadZones(const QString& root) {
  PeerZones folders;
  const QDir presets(root + kZonesFolder);
  for (const QString& name : presets.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    PeerZone folder;
    folder.record = QFileInfo(presets.filePath(name + kZoneRecord)).isFile();
    folder.presets = qint64(QDir(presets.filePath(name)).entryList({QStringLiteral("*.preset")}, QDir::Files).size());
    folders.insert(name, folder);
  }
  return folders;
}

// A walk of the Zones page on the walk's show (RecordWalk): its steps, quiet points and way out,
// each checked against ZonesModel.
struct ZonesWalk {
  explicit ZonesWalk(RecordWalk& walked) : walk(walked) {}
  RecordWalk& walk;
  ZonesModel model;
  qsizetype toldBefore = 0;
  // The dialogs that answered a step of the user's (a name refused at once).
  QSet<qsizetype> stepAnswers;

  ZoneListPanel* Panel() const { return ZonesPanel(walk.panel); }
  Button Draw() {
    static const Button buttons[] = {Button::Action, Button::Cancel, Button::Alternate};
    return buttons[walk.random.bounded(3)];
  }
  static const char* Name(Button button) {
    return button == Button::Action ? "Action" : button == Button::Cancel ? "Cancel" : "Alternate";
  }

  QMap<QString, QByteArray> PresetFiles(const QString& root) const {
    QMap<QString, QByteArray> files;
    for (auto [path, data] : ShowFilesSnapshot::Files(root).asKeyValueRange())
      if (path.startsWith(kZonesFolder)) files.insert(path, data);
    return files;
  }

  void Start() {
    model.folders = model.listed = ReadZones(walk.show.Folder());
    model.kept = PresetFiles(walk.show.Folder());
    toldBefore = walk.show.presenter.shown.size();
    // The walk opens the page with its first row chosen, as the user reads it.
    if (const SuperListBox* list = Panel()->objectList(); list->RowCount() > 0) model.chosen = list->CellText(0, 0);
  }

  // The rows the page lists, as the user reads them: a row being read shows no presets.
  PeerZones Rows() const {
    PeerZones rows;
    for (const ZoneListRowData& row : Panel()->rows())
      rows.insert(row.name, PeerZone{!row.loading, row.loading ? 0 : row.presets});
    return rows;
  }
  // What the model has the page list: a folder with no record is never read to the end.
  // A zone whose read gave up is listed with nothing read.
  static PeerZones Expected(const PeerZones& listed, const QSet<QString>& unread) {
    PeerZones rows;
    for (auto [name, folder] : listed.asKeyValueRange()) {
      const bool read = folder.record && !unread.contains(name);
      rows.insert(name, PeerZone{read, read ? folder.presets : 0});
    }
    return rows;
  }

  QString Step() {
    const Button answer = Draw();
    walk.show.presenter.answer = answer;
    const QList<std::pair<int, std::function<QString()>>> steps = {
        {4, [this] { return New(); }},
        {2, [this] { return Choose(); }},
        {2, [this] { return Delete(); }},
        {1, [this] { return AwayAndBack(); }},
        {2, [this] { return walk.offline ? New() : LetGo(); }},
        {2, [this] { return walk.offline ? Choose() : TimeOut(); }},
        {2, [this] { return RefuseOrAllow(); }},
        {1, [this] { return ChangeFolder(); }},
        {1, [this] { return ChangeFile(); }},
        {1, [this] { return CheckStep(); }},
    };
    int total = 0;
    for (const auto& [weight, take] : steps) total += weight;
    int drawn = int(walk.random.bounded(total));
    for (const auto& [weight, take] : steps) {
      if (drawn < weight) return take() + QStringLiteral(" (answers %1)").arg(Name(walk.show.presenter.answer));
      drawn -= weight;
    }
    return QString();
  }

  // New Zone: its sheet opened from the button, a name typed key by key, and Create pressed where
  // it is on (else Cancel).
  QString New() {
    const bool bad = walk.random.bounded(6) == 0;
    return New(bad ? kBadZoneNames.at(walk.random.bounded(int(kBadZoneNames.size())))
                   : kNewZoneNames.at(walk.random.bounded(int(kNewZoneNames.size()))));
  }
  QString New(const QString& name) {
    const bool bad = kBadZoneNames.contains(name);
    const qsizetype from = walk.show.presenter.shown.size();
    QTest::mouseClick(Panel()->newButton(), Qt::LeftButton);
    NewCueStackWindow* sheet = nullptr;
    if (!EventLoopWait::Until(
            [&] {
              const QList<NewCueStackWindow*> open = walk.show.window->findChildren<NewCueStackWindow*>();
              for (NewCueStackWindow* each : open)
                if (each->isVisible()) sheet = each;
              return sheet != nullptr;
            },
            10000))
      return QStringLiteral("FAULT: New Zone opened no sheet");
    const QPointer<NewCueStackWindow> shown(sheet);
    sheet->NameField()->setFocus();
    QTest::keyClicks(sheet->NameField(), name);
    QString done = QStringLiteral("New Zone \"%1\"").arg(name);
    const QString listed = ZoneNameAmong(name, model.listed.keys());
    const QString out = ZoneNameAmong(name, model.creating);
    // The sheet refuses as it is typed a name no folder can have, and one the page lists, in the
    // listed zone's words; it keeps Create off for those alone.
    const QString note = sheet->NameNote()->text();
    const bool refused = bad || !listed.isEmpty();
    const QString listedNote = listed.isEmpty()                         ? QString()
                               : model.ListedWithoutRecord(listed) ? NoRecordNote(listed)
                                                                   : NewCueStackWindow::TakenWords(false, listed);
    if (bad ? note.isEmpty() : note != listedNote)
      return QStringLiteral("FAULT: %1: the sheet notes \"%2\", the model has %3")
          .arg(done, note,
               bad ? QStringLiteral("why the name cannot be") : listed.isEmpty() ? QStringLiteral("nothing")
                                                                                  : u'"' + listed + u'"');
    if (!sheet->CreateButton()->isEnabled()) {
      QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
      if (!EventLoopWait::Until([&] { return !shown || !shown->isVisible(); }, 10000))
        return QStringLiteral("FAULT: ") + done + QStringLiteral(": Cancel left the sheet open");
      if (!refused) return QStringLiteral("FAULT: ") + done + QStringLiteral(": Create off");
      return done + QStringLiteral(": Create off, cancelled");
    }
    if (refused) return QStringLiteral("FAULT: ") + done + QStringLiteral(": Create on, the sheet to refuse it");
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
    if (!EventLoopWait::Until([&] { return !shown || !shown->isVisible(); }, 10000))
      return QStringLiteral("FAULT: ") + done + QStringLiteral(": the sheet stayed");
    // A name being created is refused at once, in words; nothing is sent.
    const QString refusal =
        out.isEmpty() ? QString() : QStringLiteral("The zone \"%1\" is being created already.").arg(name);
    QStringList answered;
    for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index) {
      answered << walk.show.presenter.shown.at(index).message;
      stepAnswers << index;
    }
    const QStringList expected = refusal.isEmpty() ? QStringList() : QStringList{refusal};
    if (answered != expected)
      return QStringLiteral("FAULT: %1: told \"%2\", the model has \"%3\"")
          .arg(done, answered.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    if (!refusal.isEmpty()) return done + QStringLiteral(": refused at once");
    if (!walk.offline && model.creating.isEmpty() && model.deleting.isEmpty()) model.lookOut = name;
    model.creating << name;
    const auto before = std::pair(model.listing, model.relists);
    model.Create(name, walk.offline);
    model.listingAround.insert(name, {before.first, before.second, model.relists});
    return done + QStringLiteral(": sent");
  }

  // A row chosen, drawn.
  QString Choose() {
    SuperListBox* list = Panel()->objectList();
    if (list->RowCount() == 0) return QStringLiteral("choose: no rows");
    return Choose(walk.random.bounded(int(list->RowCount())));
  }
  QString Choose(qint64 row) {
    SuperListBox* list = Panel()->objectList();
    if (row < 0 || row >= list->RowCount()) return QStringLiteral("FAULT: no row %1 to choose").arg(row);
    // The user reads the name of the row clicked; the model keeps that zone chosen.
    const QString name = list->CellText(row, 0);
    if (!model.listed.contains(name))
      return QStringLiteral("FAULT: the page lists \"%1\", which the model does not").arg(name);
    walk.page.view.choose(walk.panel, row);
    if (list->selectedRow() != row)
      return QStringLiteral("FAULT: row %1 clicked, row %2 chosen").arg(row).arg(list->selectedRow());
    model.chosen = name;
    return QStringLiteral("chose \"%1\"").arg(name);
  }

  // The zone chosen on the page against the one the user chose, while it is listed; Delete Zone on
  // exactly while one is.
  QString ChosenFault() const {
    const SuperListBox* list = Panel()->objectList();
    const qint64 row = list->selectedRow();
    const std::optional<QString> shown = row >= 0 ? std::optional(list->CellText(row, 0)) : std::nullopt;
    if (shown != model.chosen)
      return QStringLiteral("the page has %1 chosen, the model %2")
          .arg(shown ? u'"' + *shown + u'"' : QStringLiteral("none"),
               model.chosen ? u'"' + *model.chosen + u'"' : QStringLiteral("none"));
    if (Panel()->deleteButton()->isEnabled() != shown.has_value())
      return QStringLiteral("Delete Zone %1 with %2 chosen").arg(shown ? "off" : "on", shown ? "a zone" : "none");
    return QString();
  }

  // Delete Zone on the zone the user chose, its question (Delete or Cancel) answered as drawn.
  QString Delete() {
    const Button answer = walk.random.bounded(2) == 0 ? Button::Action : Button::Cancel;
    return Delete(answer);
  }
  QString Delete(Button answer) {
    if (const QString fault = ChosenFault(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    if (!model.chosen) return QStringLiteral("Delete Zone: off, none chosen");
    const QString name = *model.chosen;
    // A zone another client took away is not deleted again: what the controller answers to that is
    // not the walk's to say.
    if (!model.folders.contains(name))
      return QStringLiteral("Delete Zone \"%1\": not pressed, gone from the peer").arg(name);
    const qsizetype from = walk.show.presenter.shown.size();
    walk.show.presenter.answer = answer;
    QTest::mouseClick(Panel()->deleteButton(), Qt::LeftButton);
    const QString question = model.ListedWithoutRecord(name)
                                 ? QStringLiteral("Do you want to delete the folder \"%1%2/\"?").arg(kZonesFolder, name)
                                 : QStringLiteral("Do you want to delete zone \"%1\"?").arg(name);
    QStringList answered;
    for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index) {
      answered << walk.show.presenter.shown.at(index).message;
      stepAnswers << index;
    }
    if (answered != QStringList{question})
      return QStringLiteral("FAULT: Delete Zone \"%1\" asked \"%2\"").arg(name, answered.join(QStringLiteral(" | ")));
    if (answer != Button::Action) return QStringLiteral("Delete Zone \"%1\", cancelled").arg(name);
    model.Delete(name);
    return QStringLiteral("Delete Zone \"%1\": sent").arg(name);
  }

  QString AwayAndBack() {
    ShowEditorWindow* window = walk.show.window;
    window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    // A refusal while the leave waits for the changes out keeps the page, the refusal told.
    const bool stays = model.RefusalOut();
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    if (!walk.RunUntil([&] { return !window->leavingSection(); }))
      return QStringLiteral("FAULT: the leave never ended");
    if ((window->currentPanel() == walk.panel.data()) != stays)
      return QStringLiteral("FAULT: to Notes: the page %1").arg(stays ? "went" : "stayed");
    if (stays) return QStringLiteral("to Notes: the page stayed, a refusal told");
    window->SelectItemByName(walk.page.item, walk.page.section);
    if (!walk.RunUntil([&] { return !window->leavingSection(); }))
      return QStringLiteral("FAULT: the page never came back");
    walk.panel = window->currentPanel();
    if (!Panel()) return QStringLiteral("FAULT: the page did not come back");
    // Shown again, the page lists the zones anew, beside the window's queue.
    model.Relisted();
    model.listingOut = model.relists;
    return QStringLiteral("to Notes, and back");
  }

  QString Sync() {
    const QString fault = walk.Sync();
    model.Answered();
    return fault;
  }
  QString LetGo() {
    if (const std::optional<QString> refused = RefusedOverAFolder(); refused && walk.random.bounded(2) == 0)
      return TakeAwayBehindRefusal(*refused);
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    return QStringLiteral("controller: replies let go");
  }

  // The controller stops answering while requests are out (online): they give up, the controller
  // having done them; then every reply is let go.
  QString TimeOut() {
    if (walk.offline) return QStringLiteral("FAULT: offline nothing is out");
    const QString served = QStringLiteral("/sdcard/") + walk.show.kShow + kZonesFolder;
    QStringList cut;
    qsizetype gaveUp = 0;
    QString modelFault;
    if (const QString fault = walk.GiveUp(
            [&](const QStringList& awaiting) {
              QList<std::pair<QString, QString>> requests;
              for (const QString& line : awaiting) {
                const QString path = line.section(u' ', 1, 1);
                if (!path.startsWith(served) && path + u'/' != served) continue;
                requests.append({line.section(u' ', 0, 0), path.mid(served.size())});
                cut << line.section(u' ', 0, 1);
              }
              const qsizetype looks = model.lookCut.size();
              modelFault = model.TimedOut(requests);
              if (model.lookCut.size() > looks)
                cut << QStringLiteral("the look of \"%1\"").arg(model.lookCut.constLast());
            },
            &gaveUp);
        !fault.isEmpty())
      return QStringLiteral("FAULT: ") + fault;
    if (!modelFault.isEmpty()) return QStringLiteral("FAULT: ") + modelFault;
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    return QStringLiteral("controller: time-out, %1 gave up (%2), replies let go")
        .arg(gaveUp)
        .arg(cut.join(QStringLiteral(", ")));
  }

  // The controller refuses a zone's folder, record or deletion from now on (offline the disk
  // refuses only its record), or no longer.
  QString RefuseOrAllow() {
    static const QStringList kinds = {QStringLiteral("PUT"), QStringLiteral("MKCOL"), QStringLiteral("DELETE")};
    const QString kind = walk.offline ? kinds.first() : kinds.at(walk.random.bounded(int(kinds.size())));
    const QStringList names = kNewZoneNames + QStringList{QStringLiteral("Stage")};
    const QString refusal = kind + u' ' + names.at(walk.random.bounded(int(names.size())));
    return Refuse(refusal, !model.refusing.contains(refusal));
  }
  // `refusal`: the method and the zone's name ("MKCOL Bar").
  QString Refuse(const QString& refusal, bool refuse) {
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    const QString kind = refusal.section(u' ', 0, 0);
    const QString name = refusal.section(u' ', 1);
    if (walk.offline && kind != QLatin1String("PUT")) return QStringLiteral("FAULT: offline only a record is refused");
    bool changed = false;
    if (walk.offline) {
      changed = walk.show.Refuse(kZonesFolder + name + kZoneRecord, refuse);
    } else {
      const QString line = kind + QStringLiteral(" /sdcard/") + walk.show.kShow + kZonesFolder + name +
                           (kind == QLatin1String("PUT") ? kZoneRecord + u' ' : QStringLiteral("/ "));
      changed = walk.show.proxy.CommandAtOnce((refuse ? QStringLiteral("refuse ") : QStringLiteral("allow ")) + line,
                                              refuse ? QStringLiteral("REFUSING") : QStringLiteral("ALLOWED"));
    }
    if (!changed) return QStringLiteral("FAULT: the refusal of %1 did not change").arg(refusal);
    if (refuse)
      model.refusing << refusal;
    else
      model.refusing.remove(refusal);
    return QStringLiteral("controller: %1 %2").arg(refusal, refuse ? "refused" : "no longer refused");
  }

  // Another client makes a zone (its record and a preset) or takes one away, folder and all; or,
  // while the creation of a zone of its name is refused over its folder, takes that folder away
  // before the page looks at what is there (so also as the replies are let go).
  QString ChangeFolder() {
    if (const std::optional<QString> refused = RefusedOverAFolder(); refused && walk.random.bounded(2) == 0)
      return TakeAwayBehindRefusal(*refused);
    return ChangeFolder(kOthersZoneNames.at(walk.random.bounded(int(kOthersZoneNames.size()))));
  }
  // The one change out (online) is the creation of a zone whose folder is there, which the
  // controller is to refuse to make again (405), the look at it to follow: its name.
  std::optional<QString> RefusedOverAFolder() const {
    if (walk.offline || model.creating.size() != 1 || !model.deleting.isEmpty()) return std::nullopt;
    const QString name = model.creating.constFirst();
    if (!model.before.value(name) || !model.FileInPlace(name).isEmpty() ||
        model.refusing.contains(QStringLiteral("MKCOL ") + name))
      return std::nullopt;
    return name;
  }
  // The replies let go until the folder's making, refused, waits at the relay; the folder taken
  // away then; every reply let go.
  QString TakeAwayBehindRefusal(const QString& name) {
    model.LetGoUntil(QStringLiteral("MKCOL"));
    if (!walk.LetGoUntilAwaiting(QStringLiteral("MKCOL")))
      return QStringLiteral("FAULT: the making of \"%1\" never came out").arg(name);
    if (!QDir(walk.show.Folder() + kZonesFolder + name).removeRecursively())
      return QStringLiteral("FAULT: \"%1\" could not be taken away").arg(name);
    model.GoneBehindRefusal(name);
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    return QStringLiteral("controller: another client took \"%1\" away behind the refusal to make it, replies let go")
        .arg(name);
  }
  QString ChangeFolder(const QString& name) {
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    const QString held = ZoneNameAmong(name, model.folders.keys());
    if (!held.isEmpty() && held != name)
      return QStringLiteral("controller: \"%1\" held as \"%2\", nothing changed").arg(name, held);
    if (model.folders.contains(name)) {
      if (!QDir(walk.show.Folder() + kZonesFolder + name).removeRecursively())
        return QStringLiteral("FAULT: \"%1\" could not be taken away").arg(name);
      model.Gone(name);
      return QStringLiteral("controller: another client took \"%1\" away").arg(name);
    }
    const QString folder = kZonesFolder + name + u'/';
    const QByteArray record = ZoneFiles::ZoneFile(1, {4});
    if (!walk.show.Change(folder + QStringLiteral("0.zone"), record) ||
        !walk.show.Change(folder + QStringLiteral("1.preset"), "P"))
      return QStringLiteral("FAULT: \"%1\" could not be made").arg(name);
    model.folders.insert(name, PeerZone{true, 1});
    model.kept.insert(folder + QStringLiteral("0.zone"), record);
    model.kept.insert(folder + QStringLiteral("1.preset"), "P");
    return QStringLiteral("controller: another client made \"%1\"").arg(name);
  }

  // Another client puts a file where the folder of a name the walk types would be, in that name's
  // letters, all small or all capitals, or takes such a file away. Only where no folder of the
  // name is, in any letter case: a folder and a file differing only in case are never made here.
  QString ChangeFile() {
    static const QStringList kPlaces = {QStringLiteral("Balcony"), QStringLiteral("Bar")};
    const QString name = kPlaces.at(walk.random.bounded(int(kPlaces.size())));
    const int form = int(walk.random.bounded(3));
    return ChangeFile(form == 0 ? name : form == 1 ? name.toLower() : name.toUpper());
  }
  QString ChangeFile(const QString& name) {
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    const QString there = model.FileInPlace(name);
    if (!there.isEmpty()) {
      if (!walk.show.Change(kZonesFolder + there, std::nullopt))
        return QStringLiteral("FAULT: the file \"%1\" could not be taken away").arg(there);
      model.kept.remove(kZonesFolder + there);
      return QStringLiteral("controller: another client took the file \"%1\" away").arg(there);
    }
    const QString held = ZoneNameAmong(name, model.folders.keys());
    if (!held.isEmpty()) return QStringLiteral("controller: \"%1\" held as a folder, no file put").arg(held);
    if (!walk.show.Change(kZonesFolder + name, QByteArray("F")))
      return QStringLiteral("FAULT: the file \"%1\" could not be put").arg(name);
    model.kept.insert(kZonesFolder + name, "F");
    return QStringLiteral("controller: another client put the file \"%1\"").arg(name);
  }

  // The files below "presets/" against the model: a zone's files as they were, a new zone's record
  // a zone of playback 1 with no channels, no other file.
  QStringList FilesFault(const QMap<QString, QByteArray>& files, const QString& where) const {
    QStringList faults;
    for (auto [path, data] : files.asKeyValueRange()) {
      const QString zone = path.mid(kZonesFolder.size()).section(u'/', 0, 0);
      if (model.made.contains(zone) && path == kZonesFolder + zone + kZoneRecord) {
        ZoneResource record(0);
        record.SetStringValue(data);
        if (!record.valid || record.playbackIndex != 0 || record.mask != QByteArray(ZoneResource::kMaskSize, '\0'))
          faults << QStringLiteral("%1 holds a record of new zone \"%2\" unlike a new zone's").arg(where, zone);
      } else if (!model.kept.contains(path)) {
        faults << QStringLiteral("%1 holds %2, which nothing made").arg(where, path);
      } else if (model.kept.value(path) != data) {
        faults << QStringLiteral("%1 changed %2, unasked").arg(where, path);
      }
    }
    for (const QString& path : model.kept.keys())
      if (!files.contains(path)) faults << QStringLiteral("%1 lost %2").arg(where, path);
    return faults;
  }

  // A show folder (`root`, ending in '/') against the model: its zones, the files below "presets/",
  // and every file outside them as it was.
  QStringList FolderFaults(const QString& root, const QString& where) const {
    QStringList faults;
    if (const PeerZones peer = ReadZones(root); peer != model.folders)
      faults << QStringLiteral("%1 holds zones %2, the model has %3")
                    .arg(where, ZonesText(peer), ZonesText(model.folders));
    faults << FilesFault(PresetFiles(root), where);
    QMap<QString, QByteArray> outside;
    for (auto [path, data] : ShowFilesSnapshot::Files(root).asKeyValueRange())
      if (!path.startsWith(kZonesFolder)) outside.insert(path, data);
    if (outside != walk.others) faults << where + QStringLiteral(" changed files outside the zones");
    return faults;
  }

  QString Check() {
    if (const QString fault = Sync(); !fault.isEmpty()) return fault;
    if (QString why; !walk.Quiet(&why)) return QStringLiteral("the window never became quiet: ") + why;
    QStringList faults = FolderFaults(walk.show.Folder(), QStringLiteral("the show"));
    if (const PeerZones rows = Rows(); rows != Expected(model.listed, model.unread))
      faults << QStringLiteral("rows: the page lists %1, the model has %2")
                    .arg(ZonesText(rows), ZonesText(Expected(model.listed, model.unread)));
    if (const QString fault = ChosenFault(); !fault.isEmpty()) faults << fault;
    faults << NoRecordFaults();
    // Told exactly the refusals, each once; the answers of the steps are the steps'. A creation
    // told as failed whose folder stays is not told that what it made is not there.
    // One whose folder stays never says to make it again (that is refused until the folder goes),
    // and one given up as the rest does; as the walk refuses no read, none says a read failed but
    // one whose look into "presets/" gave up.
    QStringList told;
    QStringList inTheWay;
    for (qsizetype index = toldBefore; index < walk.show.presenter.shown.size(); ++index) {
      if (stepAnswers.contains(index)) continue;
      const MessageDialog& shown = walk.show.presenter.shown.at(index);
      told << shown.message;
      for (const QString& name : model.folders.keys())
        if (shown.message == ZonesModel::CreationFailed(name) && shown.explanation.contains(QStringLiteral("is not there")))
          faults << QStringLiteral("told \"%1\" that what it made is not there, its folder stays: %2")
                        .arg(shown.message, shown.explanation);
      if (!shown.message.endsWith(QLatin1String("could not be created."))) continue;
      if (!shown.explanation.contains(QLatin1String("make them again")))
        inTheWay << shown.message.section(u'"', 1, -2);
      if (!model.lookCut.contains(shown.message.section(u'"', 1, -2)) &&
          (shown.explanation.contains(QLatin1String("could not be read")) ||
           shown.explanation.contains(QLatin1String("could not be listed"))))
        faults << QStringLiteral("told \"%1\" that a read failed, none was refused: %2").arg(shown.message, shown.explanation);
    }
    // Both in any order.
    const auto same = [](QStringList seen, QStringList expected) {
      seen.sort();
      expected.sort();
      return seen == expected;
    };
    if (!same(inTheWay, model.inTheWay))
      faults << QStringLiteral("told the folders of %1 stay in the way, the model has %2")
                    .arg(inTheWay.join(u','), model.inTheWay.join(u','));
    if (!same(told, model.told))
      faults << QStringLiteral("told \"%1\", the model has \"%2\"")
                    .arg(told.join(QStringLiteral(" | ")), model.told.join(QStringLiteral(" | ")));
    if (!faults.isEmpty()) return faults.join(QStringLiteral("; "));
    model.told.clear();
    model.inTheWay.clear();
    model.lookCut.clear();
    toldBefore = walk.show.presenter.shown.size();
    return QString();
  }
  // A row of a folder read and found holding no zone record says, as the user points at it, what
  // it is and what to do with it; a zone's row, or one not read to the end, has nothing to tell.
  QStringList NoRecordFaults() const {
    QStringList faults;
    const SuperListBox* list = Panel()->objectList();
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const QString name = list->CellText(row, 0);
      const auto listed = model.listed.constFind(name);
      const bool noRecord = listed != model.listed.cend() && !listed->record && !model.unread.contains(name);
      const QString tip = list->CellValue(row, 0, Qt::ToolTipRole).toString();
      if (noRecord != (tip == NoRecordNote(name)))
        faults << QStringLiteral("the row \"%1\" (%2) tells \"%3\"")
                      .arg(name, noRecord ? QStringLiteral("no record") : QStringLiteral("a zone"), tip);
    }
    return faults;
  }
  QString CheckStep() {
    const QString fault = Check();
    return fault.isEmpty() ? QStringLiteral("quiet: checked") : QStringLiteral("FAULT: ") + fault;
  }

  // Close (Ctrl+W): the page holds no work, so nothing is asked; what it leaves is what was stored.
  QString Leave() {
    if (const QString fault = Check(); !fault.isEmpty()) return fault;
    // Offline Close packs the working folder into the project file and takes the folder away.
    const QMap<QString, QByteArray> working = ShowFilesSnapshot::Files(walk.show.Folder());
    QPointer<ShowEditorWindow> window(walk.show.window);
    const qsizetype from = walk.show.presenter.shown.size();
    walk.show.presenter.answer = Draw();
    window->activateWindow();
    if (!EventLoopWait::WindowActive(window)) return QStringLiteral("the window never came to the front");
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : static_cast<QWidget*>(window), Qt::Key_W,
                    Qt::ControlModifier);
    if (!walk.RunUntil([&] { return !window || window->closed(); })) return QStringLiteral("Close never ended");
    walk.show.window = nullptr;
    walk.steps << QStringLiteral("Close");
    if (walk.show.presenter.shown.size() != from)
      return QStringLiteral("Close told \"%1\"")
          .arg(walk.show.presenter.messages().mid(from).join(QStringLiteral(" | ")));
    if (!walk.offline) return FolderFaults(walk.show.Folder(), QStringLiteral("the show")).join(QStringLiteral("; "));
    QTemporaryDir into;
    if (!VestroProjectArchiver::UnpackProject(walk.show.bundle, QFileInfo(into.path())))
      return QStringLiteral("the project file does not unpack");
    const QString packed = into.path() + u'/';
    QStringList faults = FolderFaults(packed, QStringLiteral("the project file"));
    if (ShowFilesSnapshot::Files(packed) != working)
      faults << QStringLiteral("the project file holds other files than the working folder held");
    return faults.join(QStringLiteral("; "));
  }
};

// The step a history names: "new <name>" (typed into the sheet, created where Create is on),
// "choose <row>" (or the row of a zone's name), "delete" (the row chosen, its question answered Delete), "away" (another
// section and back), "refuse <method> <zone>" and "allow <method> <zone>" (MKCOL, PUT, DELETE),
// "change <zone>" (another client makes it or takes it away), "file <name>" (another client puts a
// file of that name in "presets/" or takes it away), "behind <zone>" (another client takes the
// folder of the zone being created away once the controller refused to make it, before the page
// looks at it), "let go", "let go until <method>"
// (the oldest replies, until a request of that method is out), "time out" (what is out gives up,
// then every reply is let go), "time out, giving up the look of <zone>" (a time-out that must cut
// the look into "presets/" the creation of that zone starts with), "check".
QString NamedStep(ZonesWalk& zones, const QString& step) {
  const QString verb = step.section(u' ', 0, 0);
  const QString rest = step.section(u' ', 1);
  if (verb == QLatin1String("new")) return zones.New(rest);
  if (verb == QLatin1String("choose")) {
    bool number = false;
    const qint64 row = rest.toLongLong(&number);
    return zones.Choose(number ? row : zones.Panel()->GetRowForZoneName(rest));
  }
  if (verb == QLatin1String("delete")) return zones.Delete(Button::Action);
  if (verb == QLatin1String("away")) return zones.AwayAndBack();
  if (verb == QLatin1String("refuse") || verb == QLatin1String("allow"))
    return zones.Refuse(rest, verb == QLatin1String("refuse"));
  if (verb == QLatin1String("change")) return zones.ChangeFolder(rest);
  if (verb == QLatin1String("file")) return zones.ChangeFile(rest);
  if (verb == QLatin1String("behind")) {
    if (zones.RefusedOverAFolder() != rest)
      return QStringLiteral("FAULT: no creation of \"%1\" is to be refused over its folder").arg(rest);
    return zones.TakeAwayBehindRefusal(rest);
  }
  if (step == QLatin1String("let go")) return zones.LetGo();
  if (step == QLatin1String("time out")) return zones.TimeOut();
  if (const QLatin1String look("time out, giving up the look of "); step.startsWith(look)) {
    const QString name = step.mid(look.size());
    const QString answer = zones.TimeOut();
    if (answer.startsWith(QLatin1String("FAULT")) || zones.model.lookCut.contains(name)) return answer;
    return QStringLiteral("FAULT: the time-out gave up no look of \"%1\" into presets/ (%2)").arg(name, answer);
  }
  if (step.startsWith(QLatin1String("let go until "))) {
    const QString method = step.section(u' ', 3);
    zones.model.LetGoUntil(method);
    return zones.walk.LetGoUntilAwaiting(method) ? QStringLiteral("controller: replies let go until %1 is out").arg(method)
                                                 : QStringLiteral("FAULT: no %1 came out").arg(method);
  }
  if (step == QLatin1String("check")) return zones.CheckStep();
  return QStringLiteral("FAULT: no step named \"%1\"").arg(step);
}

// The walk of one seed, or of the steps a history names: its fault (empty when none) and, in
// `account`, every step taken.
QString WalkZones(const WalkPage& page, quint32 seed, bool offline, const QStringList& history, QString* account) {
  RecordWalk walk(page, seed, offline);
  ZonesWalk zones(walk);
  qsizetype taken = 0;
  const WalkRoad road{[&zones] { return zones.Check(); },
                      [&] { return history.isEmpty() ? zones.Step() : NamedStep(zones, history.at(taken++)); },
                      [&zones] { return zones.Sync(); },
                      [&zones] { return zones.Leave(); },
                      [&] {
                        return QStringLiteral("    model: ") + zones.model.Describe() + QStringLiteral(" | rows: ") +
                               (zones.Panel() ? ZonesText(zones.Rows()) : QString());
                      },
                      history.isEmpty() ? WalkSeeds::Steps(40) : int(history.size())};
  return walk.WalkOwn(
      road, [&zones] { zones.Start(); }, [&zones] { return zones.model.Describe(); }, seed, account);
}
}  // namespace

namespace WalkPages {
QString ZonesHistory(const QStringList& steps, bool offline, QString* account) {
  return WalkZones(*Named(QStringLiteral("Zones")), 1, offline, steps, account);
}

WalkPage ZonesPage() {
  WalkPage page;
  page.name = QStringLiteral("Zones");
  page.item = QStringLiteral("Zones");
  page.section = QStringLiteral("RESOURCES");
  page.folder = kZonesFolder;
  // Walked by CI's seeds; the shared directed rows are of numbered records, which it has none of.
  page.sharedRows = false;
  page.listEditor = false;
  page.registerPanels = [] { ZoneListPanel::Register(); };
  page.keys = {EditorPanelRegistry::kZoneList, EditorPanelRegistry::kPresetsList};
  // The zones are no numbered records: no file is a number's, and the shared model holds none.
  page.numbers = {1};
  page.fileName = [](qint64 number) { return QStringLiteral("<no zone file %1>").arg(number); };
  page.file = [](qint64, const QString&) { return QByteArray(); };
  page.storedName = [](const QByteArray& file) {
    ZoneResource record(0);
    record.SetStringValue(file);
    return record.valid ? QStringLiteral("zone") : QString();
  };
  page.recordName = [](qint64 number) { return QStringLiteral("Zone %1").arg(number); };
  page.idString = [](qint64 number) { return QString::number(number); };
  page.aside = {{QStringLiteral("presets/Stage/0.zone"), ZoneFiles::ZoneFile(2, {1, 2, 3})},
                {QStringLiteral("presets/Stage/1.preset"), QByteArray("P")},
                {QStringLiteral("presets/Stage/2.PRESET"), QByteArray("P")},
                {QStringLiteral("presets/House/0.zone"), ZoneFiles::ZoneFile(0, {})},
                {QStringLiteral("presets/readme.txt"), QByteArray("not a zone")}};
  page.walk = [](const WalkPage& walked, quint32 seed, bool offline, QString* account) {
    return WalkZones(walked, seed, offline, {}, account);
  };

  WalkPage::View& view = page.view;
  view.ours = [](VSEditorPanel* panel) { return ZonesPanel(panel) != nullptr; };
  view.count = [](VSEditorPanel* panel) { return ZonesPanel(panel)->objectList()->RowCount(); };
  view.chosen = [](VSEditorPanel* panel) { return ZonesPanel(panel)->objectList()->selectedRow(); };
  view.number = [](VSEditorPanel*, qint64) -> qint64 { return -1; };
  view.shown = [](VSEditorPanel* panel, qint64 row) -> std::optional<QString> {
    return ZonesPanel(panel)->objectList()->CellText(row, 0);
  };
  // A row clicked as the user clicks it.
  view.choose = [](VSEditorPanel* panel, qint64 row) {
    SuperListBox* list = ZonesPanel(panel)->objectList();
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(int(row), 0)).center());
  };
  view.read = [](VSEditorPanel* panel) {
    return !ZonesPanel(panel)->rows().isEmpty() && ZonesWaiting(panel).isEmpty();
  };
  view.waiting = [](VSEditorPanel* panel, const std::function<bool(qint64)>&) { return ZonesWaiting(panel); };
  view.word = [](VSEditorPanel*) { return QStringLiteral("Zone"); };
  view.describe = [](VSEditorPanel* panel, qint64 row) {
    const QList<ZoneListRowData>& rows = ZonesPanel(panel)->rows();
    return row < rows.size() ? rows.at(row).name : QString();
  };
  return page;
}
}  // namespace WalkPages
