// The Stations page as the walk takes it: stations 1 "One", 3 "Three" and 5 "Five" (bus stations
// with no definitions), stores of 5 and of 9 refused from the start, each station's shown text its
// name in Station Settings. The page keeps record state of its own (a station made by New is only
// the page's until stored, and choosing another station drops it; a refused change is told as the
// stations' change, with no number; a station's folder holds its layouts and definitions beside
// its "station.cfg"), which the shared model does not hold: the page walks with a model of its
// own (StationsModel), on the walk's show, relay, refusals and pacing.
//
// Its steps: a name typed key by key, applied or not; another station chosen; a number typed and
// applied onto one no station holds; New Station; Delete Station, its question answered as drawn;
// Revert; another section and back; the controller's replies let go, its stores of a number
// refused or no longer; a quiet point checked. The way out is Close. The controller's time-outs
// and another client's changes are not walked here yet.
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "../stations/StationsEditorTestSupport.h"
#include "EventLoopWait.h"
#include "RecordWalk.h"
#include "ShowFilesSnapshot.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationsEditorPanel.h"
#include "VestroProjectArchiver.h"
#include "WalkPages.h"
// The page embeds the layout page's web engine: its settings hold for the whole executable, from
// its start, whichever class runs first.
#include "WebEngineTest.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSStationMenu.h"

namespace {
using Button = DialogPresenter::Button;

StationsEditorPanel* StationsPanel(VSEditorPanel* panel) { return qobject_cast<StationsEditorPanel*>(panel); }

const QString kFailed = QStringLiteral("The change to the stations could not be made.");
const QString kNoNew = QStringLiteral("No new station was made.");
const QString kCfg = QStringLiteral("/station.cfg");

std::shared_ptr<StationResource> RowStation(VSEditorPanel* panel, qint64 row) {
  const VSResourceListRowDataPtr data = StationsPanel(panel)->StationMenu()->rowData(row);
  return data ? std::dynamic_pointer_cast<StationResource>(data->res()) : nullptr;
}

QString StoredName(const QByteArray& file) {
  StationResource station;
  station.SetStringValue(file);
  return station.valid ? station.name() : QString();
}

// What still runs on the page before it is quiet: its own changes, reads and listings.
QString PageWaiting(VSEditorPanel* shown) {
  StationsEditorPanel* panel = StationsPanel(shown);
  if (panel->busy()) return QStringLiteral("the page is busy");
  VSResourceListBox* list = panel->NavigationList();
  for (qint64 row = 0; row < list->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = list->rowData(row);
    if (rd && rd->res() && (rd->dirty || rd->loading || list->rereads().OnItsWay(rd->res().get())))
      return QStringLiteral("navigation row %1 is being read").arg(row);
  }
  VSStationMenu* menu = panel->StationMenu();
  for (qint64 row = 0; row < menu->MenuRowCount(); ++row) {
    const VSResourceListRowDataPtr rd = menu->rowData(row);
    if (rd && rd->res() && (rd->loading || menu->rereads().OnItsWay(rd->res().get())))
      return QStringLiteral("station row %1 is being read").arg(row);
  }
  return QString();
}

// A station's files beside its "station.cfg" (its layouts and definitions), by station number.
using Beside = QMap<qint64, QMap<QString, QByteArray>>;

// What a walk of the Stations page knows without asking the program: what the user typed, applied
// and answered, and what the controller refused.
struct StationsModel {
  struct Rec {
    qint64 number = -1;
    QString shown;
    // What the page holds as the station's stored copy, which Revert brings back.
    QString base;
    // Made by New and not stored: the page's alone.
    bool neverStored = false;
    // A refusal of its store was told, and the window holds what it had.
    bool kept = false;
    // Typed on since its last store went out.
    bool typed = false;
    // A number typed and not stored yet (-1: none).
    qint64 typedNumber = -1;
    // What its last store carried.
    QString sent;
    // Reverted while that store was out, to be refused: once answered, it goes back to its file
    // (made by New: it goes). Typing on ends it.
    bool revertedOut = false;
    // Stored again while its creation is out, to be refused: the stores behind a creation that did
    // not go through make it afresh, unless the user reverts meanwhile (nothing typed since),
    // which takes the station off the page once the refusal is answered, none of it made. The
    // number the creation went out under (-1: none), whose folders it left.
    qint64 behindRefusedCreation = -1;
    // The refusals of those stores behind it, told only if they make anything.
    int refusedBehind = 0;
    qint64 to() const { return typedNumber >= 0 ? typedNumber : number; }
  };
  QList<Rec> recs;
  QMap<qint64, QString> files;
  // Refusals made since the last quiet point, each to be told once.
  int refusals = 0;
  // New Station presses since the last quiet point that waited for a station being created, each
  // told once.
  int newWaits = 0;
  // The stations whose folders a store since the last quiet point rewrote.
  QSet<qint64> stored;
  // The files beside each station's as the last quiet point found them, moved with the station.
  Beside beside;
  // The station the page shows (-1: none), and the one shown when New last made a station, which
  // its Cancel goes back to.
  qint64 shownNumber = -1;
  qint64 backTo = -1;
  // Station folders the controller holds without a "station.cfg": a creation refused at its
  // record leaves its folders. The page lists them once it lists the stations again, as it does
  // when a station it made goes after its creation went out; each is read, and told missing its
  // settings, once.
  QSet<qint64> bare;
  int bareTold = 0;
  void ListedAgain() {
    for (const qint64 number : std::as_const(bare)) {
      if (At(number)) continue;
      recs << Rec{.number = number};
      ++bareTold;
    }
  }

  // A station the page showed went: its Cancel shows the one shown before New, when still listed.
  void ShownGone(qint64 number) {
    if (number == shownNumber) shownNumber = At(backTo) ? backTo : -1;
  }

  Rec* At(qint64 number) {
    for (Rec& rec : recs)
      if (rec.number == number) return &rec;
    return nullptr;
  }
  static bool Holds(const Rec& rec) { return rec.neverStored || rec.shown != rec.base || rec.to() != rec.number; }
  // The user typed on it: the next store carries it, and a Revert made while a store was out no
  // longer decides what the answer leaves.
  static void Typed(Rec& rec) {
    rec.typed = true;
    rec.revertedOut = false;
  }
  // Discard Changes: what refusals kept goes back to what the controller holds (a station made by
  // New goes).
  void DiscardKept() {
    bool dropped = false;
    for (const Rec& rec : std::as_const(recs))
      if (rec.kept && rec.neverStored) {
        ShownGone(rec.number);
        dropped = true;
      }
    recs.removeIf([](const Rec& rec) { return rec.kept && rec.neverStored; });
    if (dropped) ListedAgain();
    for (Rec& rec : recs) {
      if (!rec.kept) continue;
      rec.shown = rec.base;
      rec.typedNumber = -1;
      rec.kept = false;
      rec.typed = false;
    }
  }
  // A move off it stores it: work of its own, but not what only a refusal left (told once).
  static bool LeaveSends(const Rec& rec) { return Holds(rec) && !(rec.kept && !rec.typed); }
  void Drop(qint64 number) {
    recs.removeIf([number](const Rec& rec) { return rec.number == number; });
  }

  // Stored under `to` (a renumbering when other than its number); false when refused.
  bool Store(Rec& rec, qint64 to, const QSet<qint64>& refusing) {
    // Made again after a creation that went out: the stations are listed again once it is made.
    const bool madeAgain = rec.neverStored && rec.kept;
    rec.typed = false;
    rec.sent = rec.shown;
    if (refusing.contains(to)) {
      ++refusals;
      if (rec.behindRefusedCreation >= 0) ++rec.refusedBehind;
      rec.kept = true;
      if (rec.neverStored) bare << to;
      return false;
    }
    bare.remove(to);
    if (to != rec.number) {
      // A folder without settings moves with its station's number.
      bare.remove(rec.number);
      if (shownNumber == rec.number) shownNumber = to;
      files.remove(rec.number);
      if (beside.contains(rec.number)) beside.insert(to, beside.take(rec.number));
    }
    files.insert(to, rec.shown);
    stored << to;
    rec.number = to;
    rec.typedNumber = -1;
    rec.base = rec.shown;
    rec.neverStored = false;
    rec.kept = false;
    if (madeAgain) ListedAgain();
    return true;
  }
  // The stores out are answered: a station reverted while its refused store was out goes back.
  void Answered() {
    bool dropped = false;
    const auto goes = [](const Rec& rec) {
      return rec.revertedOut && (rec.neverStored || rec.behindRefusedCreation >= 0);
    };
    for (const Rec& rec : std::as_const(recs))
      if (goes(rec)) {
        ShownGone(rec.number);
        // Nothing behind its creation was made: those stores told no refusal.
        refusals -= rec.refusedBehind;
        // What the stores behind its creation were to make is not made; the folders the creation
        // left stay.
        if (rec.behindRefusedCreation >= 0) {
          files.remove(rec.number);
          stored.remove(rec.number);
          bare << rec.behindRefusedCreation;
        }
        dropped = true;
      }
    recs.removeIf(goes);
    for (Rec& rec : recs) {
      rec.behindRefusedCreation = -1;
      rec.refusedBehind = 0;
    }
    if (dropped) ListedAgain();
    for (Rec& rec : recs) {
      if (rec.revertedOut) {
        rec.shown = rec.base;
        rec.typedNumber = -1;
        rec.kept = false;
      }
      rec.revertedOut = false;
    }
  }
  void Delete(qint64 number) {
    bare.remove(number);
    files.remove(number);
    beside.remove(number);
    stored.remove(number);
    Drop(number);
  }
  QString Describe() const {
    QStringList parts;
    for (const Rec& rec : recs)
      parts << QStringLiteral("%1 \"%2\" (base \"%3\"%4%5%6)")
                   .arg(rec.number)
                   .arg(rec.shown, rec.base, rec.neverStored ? QStringLiteral(", new") : QString(),
                        rec.kept ? QStringLiteral(", kept") : QString(), rec.typed ? QStringLiteral(", typed") : QString());
    QStringList held;
    for (auto [number, name] : files.asKeyValueRange()) held << QStringLiteral("%1 \"%2\"").arg(number).arg(name);
    return QStringLiteral("records %1; files %2").arg(parts.join(QStringLiteral(", ")), held.join(QStringLiteral(", ")));
  }
};

// A walk of the Stations page on the walk's show (RecordWalk): its steps, its quiet points and
// its way out, each checked against StationsModel.
struct StationsWalk {
  explicit StationsWalk(RecordWalk& walked) : walk(walked) {}
  RecordWalk& walk;
  StationsModel model;
  int names = 0;
  qsizetype toldBefore = 0;
  // Numbers whose stores went out since the last sync, and whether one of them is to be refused.
  QSet<qint64> outSinceSync;
  bool refusalOut = false;
  // The last step could not be taken as drawn (nothing to choose, no station shown ...): a walk
  // draws on, a history naming it fails.
  bool untaken = false;

  QString Untaken(const QString& why) {
    untaken = true;
    return why;
  }

  StationsEditorPanel* Panel() const { return StationsPanel(walk.panel); }
  const QSet<qint64>& Refusing() const { return walk.model.refusing; }

  // The files of the show: each station's name, the files beside each station's own, the rest.
  struct Peer {
    QMap<qint64, QString> stations;
    Beside beside;
    QMap<QString, QByteArray> outside;
  };
  static Peer Read(const QMap<QString, QByteArray>& files) {
    Peer peer;
    const QString folder = QStringLiteral("stations/");
    for (auto [path, data] : files.asKeyValueRange()) {
      bool isNumber = false;
      const QString rest = path.mid(folder.size());
      const qint64 number = path.startsWith(folder) ? rest.section(u'/', 0, 0).toLongLong(&isNumber) : -1;
      if (!isNumber || !rest.contains(u'/')) {
        peer.outside.insert(path, data);
      } else if (rest == QString::number(number) + kCfg) {
        peer.stations.insert(number, StoredName(data));
      } else {
        peer.beside[number].insert(rest.section(u'/', 1), data);
      }
    }
    return peer;
  }

  void Start() {
    for (auto [number, name] : walk.page.files.asKeyValueRange()) {
      model.recs << StationsModel::Rec{.number = number, .shown = name, .base = name};
      model.files.insert(number, name);
    }
    model.beside = Read(ShowFilesSnapshot::Files(walk.show.Folder())).beside;
    toldBefore = walk.show.presenter.shown.size();
    // The page opens on the first station listed (the files are in number order).
    if (!model.recs.isEmpty()) model.shownNumber = model.recs.constFirst().number;
  }

  // The station the model has the page show.
  StationsModel::Rec* Shown() { return model.At(model.shownNumber); }

  // The page shows another station than the model has it show.
  QString ShownFault() const {
    const qint64 number = Panel() ? Panel()->mCurrentStationID() : -1;
    if (number == model.shownNumber) return QString();
    return QStringLiteral("the page shows station %1, the model has %2 shown").arg(number).arg(model.shownNumber);
  }

  // "Station Settings" chosen in the navigation list as the user clicks it, unless shown.
  bool ShowSettings() {
    StationsEditorPanel* panel = Panel();
    if (!panel) return false;
    if (!panel->stationPanel) {
      VSResourceListBox* list = panel->NavigationList();
      const qint64 row = list->FindRowByName(QStringLiteral("Station Settings"), 0);
      if (row < 0) return false;
      list->setFocus();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(int(row), 0)).center());
    }
    return panel->stationPanel && panel->stationPanel->NameField()->isEnabled();
  }

  static void Type(SuperTextField* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
  }

  // The record's store as the page makes it (Apply, or a move off it).
  QString Store(StationsModel::Rec& rec) {
    const qint64 from = rec.number;
    const qint64 to = rec.to();
    // A folder without settings has no file to replace: its store makes one, asking nothing.
    // Renumbered after its creation went out: what that creation left under the old number moves
    // with it, whether or not this store goes through.
    if (rec.neverStored && to != from) model.bare.remove(from);
    if (rec.neverStored && rec.kept && outSinceSync.contains(from) && rec.behindRefusedCreation < 0)
      rec.behindRefusedCreation = from;
    outSinceSync << to;
    const bool went = model.Store(rec, to, Refusing());
    refusalOut = refusalOut || !went;
    return QStringLiteral("%1 %2 \"%3\"%4")
        .arg(went ? "stored" : "refused")
        .arg(to)
        .arg(rec.shown)
        .arg(from != to ? QStringLiteral(" (from %1)").arg(from) : QString());
  }

  // A move off the record shown stores its work first: another station (`Move`: a station New
  // made and never stored is dropped instead), New, or the window's leave (`Window`: another
  // section, Close), which sends what a refusal left too.
  enum class Off { Move, New, Window };
  QString LeaveShown(StationsModel::Rec* rec, Off off) {
    if (!rec || !(off == Off::Window ? StationsModel::Holds(*rec) : StationsModel::LeaveSends(*rec))) return QString();
    // The window's leave waits for a store of the station on its way, nothing typed since,
    // rather than sending it again.
    if (off == Off::Window && RefusedOut(*rec) && !rec->typed) return QStringLiteral(", its store out");
    if (off == Off::Move && rec->neverStored && !rec->kept) {
      const qint64 number = rec->number;
      model.Drop(number);
      return QStringLiteral(", new %1 dropped").arg(number);
    }
    return QStringLiteral(", left: ") + Store(*rec);
  }

  // Every reply let go: the stores out are answered. A refusal of a station left, while the
  // station shown holds nothing typed, shows the refused station again with its edits: the model
  // takes which of those refused the page went to, and nothing else. `shownFollows`: the step
  // tells for itself which station the page is to show after it (New).
  QString Sync(bool shownFollows = false) {
    QSet<qint64> refusedAway;
    const StationsModel::Rec* shown = Shown();
    const bool showsTyped = shown && shown->typed && StationsModel::Holds(*shown);
    for (const StationsModel::Rec& rec : std::as_const(model.recs))
      if (RefusedOut(rec) && !rec.revertedOut && rec.number != model.shownNumber && !showsTyped)
        refusedAway << rec.number;
    const QString fault = walk.Sync();
    outSinceSync.clear();
    refusalOut = false;
    model.Answered();
    if (!fault.isEmpty()) return fault;
    const qint64 number = Panel() ? Panel()->mCurrentStationID() : -1;
    if (refusedAway.contains(number) && model.At(number)) model.shownNumber = number;
    return shownFollows ? QString() : ShownFault();
  }

  // The model's last store of the station is out, to be refused.
  bool RefusedOut(const StationsModel::Rec& rec) const { return rec.kept && outSinceSync.contains(rec.to()); }

  QString Step() {
    const Button answer = walk.Draw();
    walk.show.presenter.answer = answer;
    if (const QString stray = ShownFault(); !stray.isEmpty()) return QStringLiteral("FAULT: ") + stray;
    const QString done = Drawn(answer);
    return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
  }

  // A step drawn, weighted as the list pages weigh theirs.
  QString Drawn(Button answer) {
    return walk.DrawStep({
        {3, [this] { return TypeName(true); }},
        {1, [this] { return TypeName(false); }},
        {2, [this] { return Choose(); }},
        {1, [this] { return Renumber(); }},
        {1, [this] { return New(); }},
        {1, [this, answer] { return Delete(answer); }},
        {1, [this] { return Revert(); }},
        {1, [this] { return AwayAndBack(); }},
        {1, [this] { return walk.offline ? TypeName(true) : LetGo(); }},
        {1, [this] { return RefuseOrAllow(); }},
        {1, [this] { return CheckStep(); }},
    });
  }

  QString TypeName(bool apply) {
    StationsModel::Rec* rec = Shown();
    if (!rec || !ShowSettings()) return Untaken(QStringLiteral("name: no station shown"));
    const QString name = QStringLiteral("N%1").arg(++names);
    Type(Panel()->stationPanel->NameField(), name);
    rec->shown = name;
    StationsModel::Typed(*rec);
    QString done = QStringLiteral("typed name %1 on %2").arg(name).arg(rec->number);
    if (const QString off = EditsOff(*rec); !off.isEmpty()) return QStringLiteral("FAULT: ") + done + off;
    if (!apply) return done;
    QTest::mouseClick(Panel()->ApplyButton(), Qt::LeftButton);
    return done + QStringLiteral(", Apply: ") + Store(*rec);
  }

  // Where the model holds edits on the station shown, Apply and Revert are on: a disabled one
  // leaves the edit neither to apply nor to take back. A store of them out, nothing typed since,
  // has them on their way.
  QString EditsOff(const StationsModel::Rec& rec) const {
    if (!StationsModel::Holds(rec) || (RefusedOut(rec) && !rec.typed)) return QString();
    if (!Panel()->ApplyButton()->isEnabled()) return QStringLiteral(", Apply off");
    if (!Panel()->RevertButton()->isEnabled()) return QStringLiteral(", Revert off");
    return QString();
  }

  // Another station chosen in the menu: the one at `row`, else one drawn.
  QString Choose(qint64 row = -1) {
    StationsEditorPanel* panel = Panel();
    VSStationMenu* menu = panel->StationMenu();
    if (menu->MenuRowCount() < 2) return Untaken(QStringLiteral("choose: no other station"));
    if (row < 0) row = walk.random.bounded(int(menu->MenuRowCount()));
    const std::shared_ptr<StationResource> station = RowStation(panel, row);
    StationsModel::Rec* rec = Shown();
    if (!station || station->resID == model.shownNumber) return Untaken(QStringLiteral("choose: the station shown"));
    const qint64 number = station->resID;
    QString done = QStringLiteral("chose station %1").arg(number) + LeaveShown(rec, Off::Move);
    menu->setFocus();
    menu->setCurrentIndex(int(row + menu->rowOffset()));
    model.shownNumber = number;
    return done;
  }

  // Onto a number no station is listed under, holds a file, or has its stores refused.
  QString Renumber() {
    StationsModel::Rec* rec = Shown();
    if (!rec || !ShowSettings()) return Untaken(QStringLiteral("number: no station shown"));
    QList<qint64> free;
    for (const qint64 number : walk.page.numbers)
      if (!model.At(number) && !model.files.contains(number) && !Refusing().contains(number)) free << number;
    if (free.isEmpty()) return Untaken(QStringLiteral("number: none free"));
    const qint64 to = free.at(walk.random.bounded(int(free.size())));
    Type(Panel()->stationPanel->NumberField(), QString::number(to));
    rec->typedNumber = to;
    StationsModel::Typed(*rec);
    QString done = QStringLiteral("typed number %1 on %2").arg(to).arg(rec->number);
    if (const QString off = EditsOff(*rec); !off.isEmpty()) return QStringLiteral("FAULT: ") + done + off;
    QTest::mouseClick(Panel()->ApplyButton(), Qt::LeftButton);
    return done + QStringLiteral(", Apply: ") + Store(*rec);
  }

  QString New() {
    StationsModel::Rec* rec = Shown();
    const bool leaveSends = rec && StationsModel::LeaveSends(*rec);
    QString done = QStringLiteral("New Station") + LeaveShown(rec, Off::New);
    // One station of the page's own at a time, and none behind a store of the record left that
    // did not go. One being created whose store went follows it; while a refusal keeps it, New
    // says why it waits (one out to be refused ends it, told). One reverted while its refused
    // creation is out goes at the refusal: New makes the next, past the others.
    const auto making = std::find_if(model.recs.cbegin(), model.recs.cend(),
                                     [](const StationsModel::Rec& each) { return each.neverStored; });
    const bool makingGoes = making != model.recs.cend() && making->revertedOut && RefusedOut(*making);
    qint64 highest = 0;
    for (const StationsModel::Rec& each : model.recs)
      if (!makingGoes || &each != &*making) highest = std::max(highest, each.number);
    const bool leaveRefused = leaveSends && rec->kept;
    const bool makes = (making == model.recs.cend() || makingGoes) && !leaveRefused;
    // New follows the store of the station shown on its way: refused, it makes none (nor says it
    // waits), and the refused station is shown again, unless it was reverted meanwhile (its
    // refusal brings nothing back).
    const qint64 refusedOut = rec && RefusedOut(*rec) && !rec->revertedOut ? rec->number : -1;
    // New behind a store of the station shown that goes looks at the one being created only once
    // every store sent before it is answered: a refusal of that one out has landed by then.
    const bool behindShown = rec && making != model.recs.cend() && &*making != rec && !rec->kept &&
                             outSinceSync.contains(rec->number);
    const bool waits = making != model.recs.cend() && making->kept && (!RefusedOut(*making) || behindShown) &&
                       !leaveRefused && refusedOut < 0;
    if (waits) ++model.newWaits;
    QTest::mouseClick(Panel()->StationAddButton(), Qt::LeftButton);
    // The user waits for the page.
    if (const QString fault = Sync(true); !fault.isEmpty()) return QStringLiteral("FAULT: New, waited: ") + fault;
    if (QString why; !walk.Quiet(&why)) return QStringLiteral("FAULT: New, waited: the page never became quiet: ") + why;
    // The folders a creation left, listed again as its station went at the answers, are listed.
    for (const StationsModel::Rec& each : model.recs) highest = std::max(highest, each.number);
    const qint64 shown = Panel()->mCurrentStationID();
    if (!makes) {
      if (const QString stray = ShownFault(); !stray.isEmpty()) return QStringLiteral("FAULT: New, ") + stray;
      if (shown > highest) return QStringLiteral("FAULT: New made station %1, past a store that did not go").arg(shown);
      return done + QStringLiteral(": none made");
    }
    if (refusedOut >= 0) {
      if (shown != refusedOut) return QStringLiteral("FAULT: New showed station %1, not refused %2 again").arg(shown).arg(refusedOut);
      return done + QStringLiteral(": none made, refused %1 shown again").arg(shown);
    }
    if (shown != highest + 1) return QStringLiteral("FAULT: New showed station %1, not %2").arg(shown).arg(highest + 1);
    model.backTo = model.shownNumber;
    model.shownNumber = shown;
    // A new station is named so until the user names it.
    const QString name = QStringLiteral("Untitled Station");
    model.recs << StationsModel::Rec{.number = shown, .shown = name, .neverStored = true};
    return done + QStringLiteral(": %1 \"%2\"").arg(shown).arg(name);
  }

  QString Delete(Button answer) {
    StationsModel::Rec* rec = Shown();
    if (!rec || !Panel()->StationDeleteButton()->isEnabled()) return Untaken(QStringLiteral("Delete off"));
    const qint64 number = rec->number;
    // A station of the page's own whose store is out is deleted behind it: the user waits for
    // its answer, which tells whether the controller holds it.
    if (rec->neverStored && outSinceSync.contains(number)) {
      if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
      walk.show.presenter.answer = answer;
      if (!(rec = model.At(number))) return QStringLiteral("Delete: %1 gone meanwhile").arg(number);
    }
    const qsizetype from = walk.show.presenter.shown.size();
    QTest::mouseClick(Panel()->StationDeleteButton(), Qt::LeftButton);
    bool asked = false;
    for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index)
      asked = asked || walk.show.presenter.shown.at(index).message.startsWith(QStringLiteral("Do you want to delete the Station"));
    if (!asked) return QStringLiteral("FAULT: Delete asked nothing");
    if (answer != Button::Action) return QStringLiteral("Delete %1, declined").arg(number);
    if (rec->neverStored) {
      const bool sent = rec->kept;
      model.Drop(number);
      model.ShownGone(number);
      if (sent) model.ListedAgain();
      return QStringLiteral("Delete %1, never stored: dropped").arg(number);
    }
    model.Delete(number);
    // The station deleted gives the page to the lowest listed.
    model.shownNumber = -1;
    for (const StationsModel::Rec& each : std::as_const(model.recs))
      if (model.shownNumber < 0 || each.number < model.shownNumber) model.shownNumber = each.number;
    // The station stays listed until the controller has answered: the user waits for it.
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: Delete, waited: ") + fault;
    return QStringLiteral("Delete %1, waited").arg(number);
  }

  QString Revert() {
    StationsModel::Rec* rec = Shown();
    if (!rec || !ShowSettings()) return Untaken(QStringLiteral("Revert: no station shown"));
    if (const QString off = EditsOff(*rec); !off.isEmpty()) return QStringLiteral("FAULT: Revert") + off;
    if (!Panel()->RevertButton()->isEnabled()) return Untaken(QStringLiteral("Revert off"));
    const qint64 number = rec->number;
    QTest::mouseClick(Panel()->RevertButton(), Qt::LeftButton);
    // The store out shows what it carries until answered; refused, what the controller holds.
    if (RefusedOut(*rec) || rec->behindRefusedCreation >= 0) {
      rec->shown = rec->sent;
      rec->typed = false;
      rec->revertedOut = true;
      return QStringLiteral("Revert %1, its refused store out").arg(number);
    }
    if (rec->neverStored) {
      const bool sent = rec->kept;
      model.Drop(number);
      model.ShownGone(number);
      if (sent) model.ListedAgain();
      return QStringLiteral("Revert %1, never stored: dropped").arg(number);
    }
    rec->shown = rec->base;
    rec->typedNumber = -1;
    rec->typed = false;
    rec->kept = false;
    return QStringLiteral("Revert %1").arg(number);
  }

  QString AwayAndBack() {
    StationsModel::Rec* rec = Shown();
    const qsizetype from = walk.show.presenter.shown.size();
    walk.show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    const QString done = QStringLiteral("to Notes") + LeaveShown(rec, Off::Window);
    const QString ended = walk.BackFromNotes(from, refusalOut, [this] { return Sync(); });
    return ended.startsWith(QLatin1String("FAULT: ")) ? ended + QStringLiteral(" (") + done + u')' : done + ended;
  }

  // Save of the offline project (Ctrl+S), its question about kept work answered Discard Changes:
  // the leave stores the station shown first, as Close does, and what refusals kept is taken back.
  QString SaveDiscarding() {
    if (!walk.offline) return Untaken(QStringLiteral("save: online, nothing to save"));
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    QString done = QStringLiteral("Save") + LeaveShown(Shown(), Off::Window);
    if (refusalOut) return Untaken(done + QStringLiteral(": the leave's store is refused"));
    const bool asks = std::any_of(model.recs.cbegin(), model.recs.cend(),
                                  [](const StationsModel::Rec& rec) { return rec.kept && StationsModel::Holds(rec); });
    QPointer<ShowEditorWindow> window(walk.show.window);
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    const qsizetype from = walk.show.presenter.shown.size();
    walk.show.presenter.answer = Button::Alternate;
    if (!walk.Command(Qt::Key_S)) return QStringLiteral("FAULT: the window never came to the front");
    const bool ended = walk.RunUntil([&] { return !window || !saved.isEmpty(); });
    walk.show.presenter.answer = Button::Action;
    if (!ended || !window) return QStringLiteral("FAULT: ") + done + QStringLiteral(": the save never ended");
    if (walk.AskedAboutKept(from) != asks)
      return QStringLiteral("FAULT: ") + done +
             (asks ? QStringLiteral(": kept work, not asked about")
                   : QStringLiteral(": asked about kept work the model does not hold"));
    if (asks) {
      model.DiscardKept();
      done += QStringLiteral(", Discard Changes");
    }
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    return done + QStringLiteral(": saved");
  }

  QString LetGo() {
    return walk.LetGo([this] { return Sync(); });
  }
  QString RefuseOrAllow() {
    return walk.RefuseOrAllow([this] { return Sync(); });
  }
  QString CheckStep() { return RecordWalk::CheckStep(Check()); }

  // The station menu's rows as the user reads them: number and name.
  QList<std::pair<qint64, QString>> Rows() const {
    QList<std::pair<qint64, QString>> rows;
    StationsEditorPanel* panel = Panel();
    for (qint64 row = 0; panel && row < panel->StationMenu()->MenuRowCount(); ++row)
      if (const std::shared_ptr<StationResource> station = RowStation(panel, row))
        rows.append({station->resID, station->name()});
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  static QString Text(const QMap<qint64, QString>& files) {
    QStringList parts;
    for (auto [number, name] : files.asKeyValueRange()) parts << QStringLiteral("%1 \"%2\"").arg(number).arg(name);
    return parts.join(QStringLiteral(", "));
  }

  // What the peer's files hold against the model: the stations' own, the files beside them (none
  // where no station is; unchanged where no store rewrote them) and every other as it was.
  QStringList FilesFault(const Peer& peer, const QString& where) const {
    QStringList faults;
    if (peer.stations != model.files)
      faults << QStringLiteral("%1 holds stations %2, the model has %3").arg(where, Text(peer.stations), Text(model.files));
    for (auto [number, files] : peer.beside.asKeyValueRange()) {
      if (!model.files.contains(number))
        faults << QStringLiteral("%1 holds %2 of station %3, which the model has no file of")
                      .arg(where, QStringList(files.keys()).join(u' '))
                      .arg(number);
      else if (!model.stored.contains(number) && files != model.beside.value(number))
        faults << QStringLiteral("%1 changed the files beside station %2's, unasked").arg(where).arg(number);
    }
    for (auto [number, files] : model.beside.asKeyValueRange())
      if (!files.isEmpty() && !model.stored.contains(number) && !peer.beside.contains(number) && model.files.contains(number))
        faults << QStringLiteral("%1 lost the files beside station %2's").arg(where).arg(number);
    if (peer.outside != walk.others) faults << where + QStringLiteral(" changed files outside the stations");
    return faults;
  }

  QString Check() {
    if (const QString fault = Sync(); !fault.isEmpty()) return fault;
    if (QString why; !walk.Quiet(&why)) return QStringLiteral("the window never became quiet: ") + why;
    const Peer peer = Read(ShowFilesSnapshot::Files(walk.show.Folder()));
    QStringList faults = FilesFault(peer, QStringLiteral("the show"));
    QList<std::pair<qint64, QString>> expected;
    for (const StationsModel::Rec& rec : model.recs) expected.append({rec.number, rec.shown});
    std::sort(expected.begin(), expected.end());
    if (const QList<std::pair<qint64, QString>> rows = Rows(); rows != expected) {
      QMap<qint64, QString> listed, had;
      for (const auto& [number, name] : rows) listed.insert(number, name);
      for (const auto& [number, name] : expected) had.insert(number, name);
      faults << QStringLiteral("rows: the page lists %1, the model has %2").arg(Text(listed), Text(had));
    }
    // The station shown, with what the model has it hold.
    if (const StationsModel::Rec* rec = Shown();
        rec && Panel()->stationPanel && Panel()->stationPanel->NameField()->text() != rec->shown)
      faults << QStringLiteral("station %1 is shown named \"%2\", the model has \"%3\"")
                    .arg(rec->number)
                    .arg(Panel()->stationPanel->NameField()->text(), rec->shown);
    // Told exactly the refusals, each once; the questions of the steps are the steps'.
    int failures = 0;
    int newWaits = 0;
    int bareTold = 0;
    for (qsizetype index = toldBefore; index < walk.show.presenter.shown.size(); ++index) {
      const MessageDialog& dialog = walk.show.presenter.shown.at(index);
      if (dialog.cancelVisible) continue;
      if (dialog.message == kFailed)
        ++failures;
      else if (dialog.message == kNoNew)
        ++newWaits;
      else if (dialog.message.endsWith(QLatin1String(" is missing its configuration data.")))
        ++bareTold;
      else
        faults << QStringLiteral("told \"%1\" (%2)").arg(dialog.message, dialog.explanation);
    }
    if (failures != model.refusals)
      faults << QStringLiteral("told %1 refused change(s), the model has %2").arg(failures).arg(model.refusals);
    if (newWaits != model.newWaits)
      faults << QStringLiteral("told %1 New Station press(es) waiting, the model has %2")
                    .arg(newWaits)
                    .arg(model.newWaits);
    if (bareTold != model.bareTold)
      faults << QStringLiteral("told %1 station folder(s) without settings, the model has %2")
                    .arg(bareTold)
                    .arg(model.bareTold);
    if (!faults.isEmpty()) return faults.join(QStringLiteral("; "));
    model.beside = peer.beside;
    model.stored.clear();
    model.refusals = 0;
    model.newWaits = 0;
    model.bareTold = 0;
    toldBefore = walk.show.presenter.shown.size();
    return QString();
  }

  // Close, its question answered as drawn: asked exactly when the window holds refused work the
  // leave does not store; what it leaves is what was stored.
  QString Leave() {
    if (const QString fault = Check(); !fault.isEmpty()) return fault;
    StationsModel::Rec* rec = Shown();
    RecordWalk::Closed closed;
    if (const QString fault = walk.CloseByKey([](const QString& message) { return message == kFailed; }, &closed); !fault.isEmpty())
      return fault;
    const auto& [answer, stayed, told] = closed;
    QString account = QStringLiteral("Close (answers %1)").arg(AnswerName(answer));
    // The leave stores the station shown first, as a record left, what a refusal kept on it too.
    // Refused, it is told and the window stays; refused again (it held a refusal's work), the
    // window asks about it with the rest of what is kept, the question telling it.
    bool refusedAtLeave = false;
    bool refusedAgain = false;
    if (rec && StationsModel::Holds(*rec)) {
      const bool heldBefore = rec->kept;
      account += QStringLiteral(", the leave stores: ") + Store(*rec);
      refusedAtLeave = rec->kept;
      refusedAgain = refusedAtLeave && heldBefore;
    }
    const bool toldAtLeave = refusedAtLeave && !refusedAgain;
    QStringList kept;
    for (const StationsModel::Rec& each : model.recs)
      if (each.kept && StationsModel::Holds(each)) kept << QStringLiteral("station %1").arg(each.number);
    if (toldAtLeave) kept.clear();
    if (!kept.isEmpty()) account += QStringLiteral(", kept: %1").arg(kept.size());
    walk.steps << account;
    if (const QString fault = walk.CloseVerdict(kept, refusedAtLeave, toldAtLeave, 0, answer, stayed, told);
        !fault.isEmpty()) {
      // Show Changes leaves the page where it is: nothing is stored again.
      return fault;
    }
    QString fault;
    const std::optional<QMap<QString, QByteArray>> left = walk.LeftFiles(stayed, &fault);
    if (!left) return fault;
    return FilesFault(Read(*left), walk.LeftPlace(stayed))
        .join(QStringLiteral("; "));
  }
};

// The step a history names: "name" (typed and applied), "type", "number" (typed and applied),
// "choose <row>", "new", "revert", "notes" (another section and back), "refuse <number>" (its
// stores refused from now on), "let go", "check", "save" (offline, kept work discarded). A step that cannot be taken
// fails the history.
QString TakeNamedStep(StationsWalk& stations, const QString& step) {
  if (step == QLatin1String("name")) return stations.TypeName(true);
  if (step == QLatin1String("type")) return stations.TypeName(false);
  if (step.startsWith(QLatin1String("choose "))) return stations.Choose(step.section(u' ', 1).toLongLong());
  if (step == QLatin1String("new")) return stations.New();
  if (step == QLatin1String("number")) return stations.Renumber();
  if (step == QLatin1String("revert")) return stations.Revert();
  if (step == QLatin1String("notes")) return stations.AwayAndBack();
  if (step.startsWith(QLatin1String("refuse "))) {
    if (const QString fault = stations.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    return stations.walk.Refuse(step.section(u' ', 1).toLongLong(), true);
  }
  if (step == QLatin1String("let go")) return stations.LetGo();
  if (step == QLatin1String("check")) return stations.CheckStep();
  if (step == QLatin1String("save")) return stations.SaveDiscarding();
  return QStringLiteral("FAULT: no step named \"%1\"").arg(step);
}

QString NamedStep(StationsWalk& stations, const QString& step) {
  stations.untaken = false;
  const QString done = TakeNamedStep(stations, step);
  if (stations.untaken) return QStringLiteral("FAULT: the step \"%1\" could not be taken: %2").arg(step, done);
  return done;
}

// The walk of one seed, or of the steps a history names: its fault (empty when none) and, in
// `account`, every step taken.
QString WalkStations(const WalkPage& page, quint32 seed, bool offline, const QStringList& history, QString* account) {
  RecordWalk walk(page, seed, offline);
  StationsWalk stations(walk);
  qsizetype taken = 0;
  const WalkRoad road{[&stations] { return stations.Check(); },
                      [&] {
                        walk.show.presenter.answer = Button::Action;
                        return history.isEmpty() ? stations.Step() : NamedStep(stations, history.at(taken++));
                      },
                      [&stations] { return stations.Sync(); },
                      [&stations] { return stations.Leave(); },
                      [&] {
                        return QStringLiteral("    model: ") + stations.model.Describe() + QStringLiteral(" | rows: ") +
                               walk.Describe().section(QStringLiteral(" | "), 1);
                      },
                      history.isEmpty() ? WalkSeeds::Steps(40) : int(history.size())};
  return walk.WalkOwn(
      road, [&stations] { stations.Start(); }, [&stations] { return stations.model.Describe(); }, seed, account);
}
}  // namespace

namespace WalkPages {
QString StationsHistory(const QStringList& steps, bool offline, QString* account) {
  return WalkStations(*Named(QStringLiteral("Stations")), 1, offline, steps, account);
}

WalkPage StationsPage() {
  WalkPage page;
  page.name = QStringLiteral("Stations");
  page.item = QStringLiteral("Stations");
  page.section = QStringLiteral("TRIGGERS");
  page.folder = QStringLiteral("stations/");
  page.sharedRows = false;
  page.listEditor = false;
  page.registerPanels = [] { StationsEditorPanel::Register(); };
  page.keys = {EditorPanelRegistry::kStations};
  page.fileName = [](qint64 number) { return QString::number(number) + kCfg; };
  page.file = [](qint64 number, const QString& name) {
    return StationsEditorTest::StationFile(number, name, QStringLiteral("Selvane"), 1, 0);
  };
  page.storedName = StoredName;
  page.recordName = [](qint64 number) { return QStringLiteral("Station %1").arg(number); };
  page.idString = [](qint64 number) { return QString::number(number); };
  for (qint64 number = 1; number <= 9; ++number) page.numbers << number;
  page.files = {{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}};
  page.refused = {5, 9};
  page.walk = [](const WalkPage& walked, quint32 seed, bool offline, QString* account) {
    return WalkStations(walked, seed, offline, {}, account);
  };

  WalkPage::View& view = page.view;
  view.ours = [](VSEditorPanel* panel) { return StationsPanel(panel) != nullptr; };
  view.count = [](VSEditorPanel* panel) { return StationsPanel(panel)->StationMenu()->MenuRowCount(); };
  view.chosen = [](VSEditorPanel* panel) {
    VSStationMenu* menu = StationsPanel(panel)->StationMenu();
    return qint64(menu->currentIndex()) - menu->rowOffset();
  };
  view.number = [](VSEditorPanel* panel, qint64 row) -> qint64 {
    const std::shared_ptr<StationResource> station = RowStation(panel, row);
    return station ? station->resID : -1;
  };
  view.shown = [](VSEditorPanel* panel, qint64 row) -> std::optional<QString> {
    const std::shared_ptr<StationResource> station = RowStation(panel, row);
    if (!station) return std::nullopt;
    return station->name();
  };
  view.choose = [](VSEditorPanel* panel, qint64 row) {
    VSStationMenu* menu = StationsPanel(panel)->StationMenu();
    menu->setFocus();
    menu->setCurrentIndex(int(row + menu->rowOffset()));
  };
  view.read = [](VSEditorPanel* panel) {
    return StationsPanel(panel)->mCurrentStationID() >= 0 && PageWaiting(panel).isEmpty();
  };
  view.waiting = [](VSEditorPanel* panel, const std::function<bool(qint64)>&) { return PageWaiting(panel); };
  view.word = [](VSEditorPanel*) { return QStringLiteral("Station"); };
  view.describe = [](VSEditorPanel* panel, qint64 row) {
    const std::shared_ptr<StationResource> station = RowStation(panel, row);
    if (!station) return QString();
    return QStringLiteral("%1 \"%2\"%3")
        .arg(station->resID)
        .arg(station->name(), station->resID == StationsPanel(panel)->mCurrentStationID() ? QStringLiteral(" shown") : QString());
  };
  return page;
}
}  // namespace WalkPages
