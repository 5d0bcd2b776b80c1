#include "RecordWalk.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <utility>

#include "EventLoopWait.h"
#include "HeldPool.h"
#include "RefusedWrites.h"
#include "Resource.h"
#include "ScriptedChooser.h"
#include "ShowFilesSnapshot.h"
#include "TestFiles.h"
#include "VestroProjectArchiver.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "controller/OfflineFileService.h"
#include "controller/Vestro.h"
#include "editor/DuplicateWindow.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "sourcelist/SourceList.h"
#include "lists/ResourceBundle.h"
#include "lists/VSResourceListBox.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSHTTPSocket.h"
#include "transport/VSWebDAVSocket.h"

namespace {
using Button = DialogPresenter::Button;

// While replies are held, one step in this many is the controller's time-out...
constexpr int kTimeOutOdds = 20;
// ...after which the requests out give up this soon. Until then a request waits for its reply
// however long the walk holds it: far past any load, so that only the walk's time-outs give up,
// never a busy machine's clock crossing the connections' own.
constexpr int kGiveUpMs = 30;
constexpr int kHeldMs = 60 * 60 * 1000;
}  // namespace

// ---------------------------------------------------------------------------------------------
// The show

WalkShow::WalkShow(const WalkPage& page) : ListEditorTest::Show(page.registerPanels, page.keys), page(page) {}

WalkShow::~WalkShow() { RefusedWrites::AllowAll(); }

bool WalkShow::Refuse(const QString& path, bool refuse) {
  if (offline) {
    // The working folder as the disk names it, which the descriptors the program writes through
    // tell.
    const QString file = QFileInfo(Folder()).canonicalFilePath() + u'/' + path;
    if (refuse)
      RefusedWrites::Refuse(file);
    else
      RefusedWrites::Allow(file);
    return true;
  }
  const QString text = QStringLiteral("PUT /sdcard/") + kShow + path + u' ';
  return proxy.CommandAtOnce((refuse ? QStringLiteral("refuse ") : QStringLiteral("allow ")) + text,
                             refuse ? QStringLiteral("REFUSING") : QStringLiteral("ALLOWED"));
}

bool WalkShow::Change(const QString& path, const std::optional<QByteArray>& data) {
  const QString file = Folder() + path;
  // Dated apart from what a listing may have seen (to the second, as the page's row remembers
  // it): the date the file has, and the latest it had at an earlier change, which a store of the
  // page since may have put the clock's earlier date over. A file taken away and made again is a
  // change of what a listing saw before too.
  QDateTime before = QFileInfo(file).lastModified();
  if (const QDateTime latest = mLatestDates.value(path); latest.isValid() && (!before.isValid() || latest > before))
    before = latest;
  if (!data) {
    if (before.isValid()) mLatestDates.insert(path, before);
    return QFile::remove(file);
  }
  const bool written = offline ? TestFiles::Write(file, *data) : apache.WriteFile(kShow + path, *data);
  if (!written) return false;
  const QDateTime at = before.isValid() ? std::max(before.addSecs(2), QDateTime::currentDateTime())
                                        : QDateTime::currentDateTime();
  mLatestDates.insert(path, at);
  QFile changed(file);
  if (!changed.open(QIODevice::ReadWrite)) return false;
  return changed.setFileTime(at, QFileDevice::FileModificationTime);
}

VSEditorPanel* WalkShow::SelectPage() { return SelectPage(page.item, page.section); }

VSEditorPanel* WalkShow::SelectPage(const QString& item, const QString& section) {
  // An item the window lists once it has read the show's folders (a cue stack) waits for them.
  if (!EventLoopWait::Until([&] { return bool(window->SourceListControl()->ChildWithParent(item, section)); }, 10000))
    return nullptr;
  window->SelectItemByName(item, section);
  if (!EventLoopWait::Until([&] { return !window->leavingSection(); }, 10000)) return nullptr;
  VSEditorPanel* shown = window->currentPanel();
  if (!page.view.ours(shown)) return nullptr;
  return EventLoopWait::Until([&] { return page.view.read(shown); }, 15000) ? shown : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Opening and what the user sees

namespace {
// Each page walks its own histories from the same seed numbers.
quint32 PageSeed(const WalkPage& page, quint32 seed) {
  quint32 mixed = seed;
  for (const QChar letter : page.name) mixed = mixed * 31 + letter.unicode();
  return mixed;
}
}  // namespace

RecordWalk::RecordWalk(const WalkPage& page, quint32 seed, bool offline)
    : page(page),
      show(page),
      random(page.name == QLatin1String("Macros") ? seed : PageSeed(page, seed)),
      offline(offline),
      folder(page.folder),
      item(page.item),
      stacks(page.stacks),
      timeOutBefore(VSWebDAVSocket::InactivityTimeoutMs()) {
  show.offline = offline;
  if (!offline) VSWebDAVSocket::InactivityTimeoutMs() = kHeldMs;
}

RecordWalk::~RecordWalk() {
  if (!offline && show.proxy.processId() != 0) (void)show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
  VSWebDAVSocket::InactivityTimeoutMs() = timeOutBefore;
}

bool RecordWalk::Open() { return Open(page.files, page.refused); }

bool RecordWalk::Open(const QMap<qint64, QString>& files, const QSet<qint64>& refused) {
  // What an earlier walk copied is not this walk's.
  QGuiApplication::clipboard()->clear();
  openFault.clear();
  if (!offline) show.replyDelay = 1;
  model.copiesFiles = page.copiesFiles;
  model.keepsRefusedCopies = page.keepsRefusedCopies;
  model.deletesWhereStored = page.deletesWhereStored;
  model.checksNewNumbers = page.checksNewNumbers;
  model.takesChangesUntyped = page.takesChangesUntyped;
  model.listsAfterStoreGivenUp = page.listsAfterStoreGivenUp;
  model.newListedAsTyped = page.newListedAsTyped;
  model.copiesRefused = offline || !page.copiesFiles;
  QList<std::pair<QString, QByteArray>> written = page.aside;
  for (auto file = files.cbegin(); file != files.cend(); ++file)
    written.append({Path(file.key()), page.file(file.key(), file.value())});
  if (!show.Start(written)) return Unopened(QStringLiteral("the show did not start"));
  panel = show.SelectPage();
  if (!panel) return Unopened(QStringLiteral("the page was not shown with its rows read"));
  for (const qint64 number : refused) {
    if (!show.Refuse(Path(number), true)) return Unopened(QStringLiteral("the refusal of %1 was not set up").arg(number));
    model.refusing << number;
  }
  if (page.view.count(panel) > 0) page.view.choose(panel, 0);
  if (!EditorTest::WaitIdle(show.window)) return Unopened(QStringLiteral("the window never became idle"));
  // The window takes the user's keys (Ctrl+W, Ctrl+S) as the front window does.
  QApplication::setActiveWindow(show.window);
  if (!EventLoopWait::WindowActive(show.window)) return Unopened(QStringLiteral("the window never came to the front"));
  paced = !offline;
  if (paced && !show.proxy.CommandAtOnce(QStringLiteral("hold"), QStringLiteral("HOLDING")))
    return Unopened(QStringLiteral("the relay did not hold the replies"));
  model.Start(files);
  for (auto [path, data] : ShowFilesSnapshot::Files(show.Folder()).asKeyValueRange())
    if (!path.startsWith(folder)) others.insert(path, data);
  toldBefore = show.presenter.shown.size();
  return true;
}

bool RecordWalk::Unopened(const QString& why) {
  openFault = why;
  return false;
}

QString RecordWalk::NotOpened() const { return QStringLiteral("the page never opened: ") + openFault; }

VSResourceListBox* RecordWalk::List() const { return panel && page.list ? page.list(panel) : nullptr; }

SuperTextField* RecordWalk::NameField() const { return panel && page.nameField ? page.nameField(panel) : nullptr; }

QWidget* RecordWalk::ShownField() const {
  QWidget* field = panel ? page.shownField(panel) : nullptr;
  return field && field->isEnabled() ? field : nullptr;
}

QString RecordWalk::RowName(qint64 row) const {
  return panel ? page.view.shown(panel, row).value_or(QString()) : QString();
}

QList<std::pair<qint64, QString>> RecordWalk::Rows() const {
  QList<std::pair<qint64, QString>> rows;
  for (qint64 row = 0; panel && row < page.view.count(panel); ++row)
    if (const qint64 number = page.view.number(panel, row); number >= 0) rows.append({number, RowName(row)});
  return rows;
}

qint64 RecordWalk::SelectedNumber() const {
  if (!panel) return -1;
  const qint64 row = page.view.chosen(panel);
  if (row < 0 || row >= page.view.count(panel) || !page.view.shown(panel, row)) return -1;
  return page.view.number(panel, row);
}

qint64 RecordWalk::RowOf(qint64 number) const {
  for (qint64 row = 0; panel && row < page.view.count(panel); ++row)
    if (page.view.number(panel, row) == number) return row;
  return -1;
}

WalkModel::Rec* RecordWalk::Shown() {
  const qint64 number = SelectedNumber();
  if (number < 0) return nullptr;
  const QString name = RowName(page.view.chosen(panel));
  WalkModel::Rec* rec = model.Listed(number, name);
  if (!rec) {
    if (stray.isEmpty()) stray = QStringLiteral("the page shows %1 \"%2\", which the model never had").arg(number).arg(name);
    return nullptr;
  }
  model.Seen(*rec, name);
  return rec;
}

int RecordWalk::ShownId() {
  const WalkModel::Rec* rec = Shown();
  return rec ? rec->id : 0;
}

WalkModel::Rec* RecordWalk::ListedIn(const QList<std::pair<qint64, QString>>& rows, qint64 number, int left) {
  if (WalkModel::Rec* listed = model.At(number)) return listed;
  for (const auto& [row, name] : rows)
    if (row == number) {
      WalkModel::Rec* listed = model.Listed(number, name);
      return listed && listed->id == left ? nullptr : listed;
    }
  return nullptr;
}

Button RecordWalk::Draw() {
  static const Button buttons[] = {Button::Action, Button::Cancel, Button::Alternate};
  return buttons[random.bounded(3)];
}

QString RecordWalk::DrawStep(const QList<std::pair<int, std::function<QString()>>>& steps) {
  int total = 0;
  for (const auto& [weight, take] : steps) total += weight;
  int drawn = int(random.bounded(total));
  for (const auto& [weight, take] : steps) {
    if (drawn < weight) return take();
    drawn -= weight;
  }
  return QString();
}

bool RecordWalk::AskedAboutKept(qsizetype from) const {
  for (qsizetype index = from; index < show.presenter.shown.size(); ++index)
    if (show.presenter.shown.at(index).alternateCaption == QLatin1String("Discard Changes")) return true;
  return false;
}

QString RecordWalk::BackFromNotes(qsizetype from, bool stays, const std::function<QString()>& sync) {
  ShowEditorWindow* window = show.window;
  if (const QString fault = sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  if (!RunUntil([&] { return !window->leavingSection(); })) return QStringLiteral("FAULT: the leave never ended");
  if (AskedAboutKept(from)) return QStringLiteral("FAULT: another section asked about kept work");
  const bool stayed = panel && window->currentPanel() == panel.data();
  if (stayed != stays) return stays ? QStringLiteral("FAULT: the page went") : QStringLiteral("FAULT: the page stayed");
  if (stays) return QStringLiteral(": the page stayed");
  window->SelectItemByName(page.item, page.section);
  if (!RunUntil([&] { return !window->leavingSection(); })) return QStringLiteral("FAULT: the page never came back");
  panel = window->currentPanel();
  if (!panel || !page.view.ours(panel)) return QStringLiteral("FAULT: the page did not come back");
  return QStringLiteral(", and back");
}

RecordWalk::Told RecordWalk::ToldSince(qsizetype from, const std::function<bool(const QString&)>& refusal) const {
  Told told;
  for (qsizetype index = from; index < show.presenter.shown.size(); ++index) {
    const MessageDialog& dialog = show.presenter.shown.at(index);
    const bool asks = dialog.alternateCaption == QLatin1String("Discard Changes");
    if (!asks && refusal(dialog.message)) ++(told.asked ? told.refusalsAfter : told.refusals);
    told.asked = told.asked || asks;
    told.lines << (asks ? QStringLiteral("[asked] ") + dialog.message + QStringLiteral(" (") + dialog.explanation + u')'
                        : dialog.message);
  }
  return told;
}

QString RecordWalk::CloseByKey(const std::function<bool(const QString&)>& refusal, Closed* closed) {
  closed->answer = leaveAnswer.value_or(Draw());
  show.presenter.answer = closed->answer;
  const qsizetype from = show.presenter.shown.size();
  QPointer<ShowEditorWindow> window(show.window);
  bool cancelled = false;
  QObject scope;
  QObject::connect(window, &ShowEditorWindow::CloseCancelled, &scope, [&cancelled] { cancelled = true; });
  if (!Command(Qt::Key_W)) return QStringLiteral("the window never came to the front");
  if (!RunUntil([&] { return !window || window->closed() || cancelled; })) return QStringLiteral("Close never ended");
  closed->stayed = window && !window->closed();
  if (!closed->stayed) show.window = nullptr;
  closed->told = ToldSince(from, refusal);
  return QString();
}

QString RecordWalk::CloseVerdict(const QStringList& kept, bool refusedAtLeave, bool toldAtLeave, int refusalsAfter,
                                 Button answer, bool stayed, const Told& told) const {
  const QString account = QStringLiteral(" (told: %1)").arg(told.lines.join(QStringLiteral(" | ")));
  const bool asked = told.asked;
  if (!kept.isEmpty() && !asked) return QStringLiteral("work of %1 not stored, Close did not ask").arg(kept.join(u' ')) + account;
  if (kept.isEmpty() && asked) return QStringLiteral("Close asked about kept work the model does not hold") + account;
  if (refusedAtLeave && told.refusals != (toldAtLeave ? 1 : 0))
    return QStringLiteral("the leave's refused store was not told once") + account;
  if (told.refusalsAfter != refusalsAfter)
    return QStringLiteral("%1 refusals told after the answer, not %2").arg(told.refusalsAfter).arg(refusalsAfter) + account;
  const bool goesOn = !toldAtLeave && (kept.isEmpty() || (asked && answer == Button::Alternate));
  if (goesOn == stayed) return QStringLiteral("the window %1").arg(stayed ? "stayed" : "went") + account;
  return QString();
}

std::optional<QMap<QString, QByteArray>> RecordWalk::LeftFiles(bool stayed, QString* fault) const {
  // Offline, while the window stays, the project is its working folder.
  if (!offline || stayed) return ShowFilesSnapshot::Files(show.Folder());
  QTemporaryDir into;
  if (!VestroProjectArchiver::UnpackProject(show.bundle, QFileInfo(into.path()))) {
    *fault = QStringLiteral("the project file does not unpack");
    return std::nullopt;
  }
  return ShowFilesSnapshot::Files(into.path());
}

QString RecordWalk::LeftPlace(bool stayed) const {
  if (!offline) return QStringLiteral("the show");
  return stayed ? QStringLiteral("the working folder") : QStringLiteral("the project file");
}

bool RecordWalk::Command(Qt::Key key) {
  ShowEditorWindow* window = show.window;
  window->activateWindow();
  if (!EventLoopWait::WindowActive(window)) return false;
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == window ? focus : static_cast<QWidget*>(window), key, Qt::ControlModifier);
  return true;
}

bool RecordWalk::Asked(qsizetype from, const QString& text) const {
  for (qsizetype index = from; index < show.presenter.shown.size(); ++index)
    if (show.presenter.shown.at(index).message.contains(text)) return true;
  return false;
}

bool RecordWalk::AskedToReplace(qsizetype from, qint64 number) const {
  if (page.replaceQuestion.isEmpty()) return false;
  const QString message = page.recordName(number) + QStringLiteral(" already exists.");
  for (qsizetype index = from; index < show.presenter.shown.size(); ++index) {
    const MessageDialog& dialog = show.presenter.shown.at(index);
    if (dialog.message == message && dialog.explanation.startsWith(page.replaceQuestion)) return true;
  }
  return false;
}

QString RecordWalk::StoreOf(WalkModel::Rec& rec, qsizetype from, Button answer, bool applied) {
  // Under its own number, over a copy the user agreed to make there, the Apply is asked about;
  // agreed to, the number holds the record's own file again.
  if (rec.to == rec.number && model.CopyOverOut(rec)) {
    if (answer != Button::Action) {
      model.Declined(rec);
      return QString();
    }
    model.CopyOverwritten(rec);
  }
  // A number typed over another listed record's is asked about before anything goes out; agreed
  // to, the record listed there goes. Declined at an Apply (the user's, or one a step of the page
  // makes: another record chosen, New, Cut, Paste, Duplicate), on a page that puts the number back
  // then, the record is under its own number again; the window's leave keeps it typed.
  // A record never stored is asked about as one that replaces what is there (cues), where a
  // record is listed or a file is: the step's own paste asks in the same words, after the store
  // went out, which its explanation tells apart.
  const WalkModel::Rec* there = model.At(rec.to);
  const bool replaces = (there && there->id != rec.id) || model.files().contains(rec.to);
  if (rec.to != rec.number &&
      (Asked(from, QStringLiteral("change the number of")) ||
       (rec.neverStored && replaces && AskedToReplace(from, rec.to)))) {
    if (answer != Button::Action) {
      if (applied && page.numberBackOnCancel) {
        rec.to = rec.number;
        // The number back, nothing typed is left where the name is as applied: a record being
        // deleted is not stored anew when left.
        if (rec.shown == rec.base) rec.typedSinceStore = false;
      }
      model.Declined(rec);
      return QString();
    }
    for (const WalkModel::Rec& other : model.recs())
      if (other.number == rec.to && other.id != rec.id) {
        model.Drop(other.id);
        break;
      }
  }
  return model.Store(rec);
}

bool RecordWalk::LeaveShown(WalkModel::Rec* rec, qsizetype from, Button answer, QString* account, bool byWindow) {
  if (!rec || !model.LeftStores(*rec)) return true;
  const int id = rec->id;
  const QString stored = StoreOf(*rec, from, answer, !byWindow);
  if (stored.isEmpty()) {
    if (account) *account += QStringLiteral(", its store declined");
    return false;
  }
  (void)id;
  if (account) *account += QStringLiteral(", stored ") + stored;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The user's steps

QString RecordWalk::TypeName(bool apply) {
  WalkModel::Rec* rec = Shown();
  if (!rec || !ShownField()) return QStringLiteral("name: no record shown");
  const Button answer = show.presenter.answer;
  const QString name = QStringLiteral("N%1").arg(++names);
  const qint64 number = rec->number;
  page.typeShown(panel, name);
  model.Typed(*rec, name);
  QString done = QStringLiteral("typed name %1 on %2").arg(name).arg(number);
  if (!apply) return done;
  QWidget* applyButton = page.applyButton(panel);
  if (!applyButton->isEnabled()) return done + QStringLiteral(", Apply off");
  const qsizetype from = show.presenter.shown.size();
  QTest::mouseClick(applyButton, Qt::LeftButton);
  if (WalkModel::Rec* still = model.Find(rec->id)) {
    const QString stored = StoreOf(*still, from, answer, true);
    done += stored.isEmpty() ? QStringLiteral(", Apply declined") : QStringLiteral(", Apply: ") + stored;
  }
  return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
}

QString RecordWalk::TypeStoredName() {
  WalkModel::Rec* rec = Shown();
  if (!rec || !ShownField()) return QStringLiteral("name: no record shown");
  const QString name = rec->base;
  page.typeShown(panel, name);
  model.Typed(*rec, name);
  // What a refusal kept is gone with the edits.
  rec->kept = rec->kept && model.Holds(*rec);
  return QStringLiteral("typed the stored name %1 back on %2").arg(name).arg(rec->number);
}

QString RecordWalk::Choose(qint64 row) {
  if (!panel || page.view.count(panel) == 0) return QStringLiteral("choose: no rows");
  const Button answer = show.presenter.answer;
  WalkModel::Rec* rec = Shown();
  const qint64 before = page.view.chosen(panel);
  const qsizetype from = show.presenter.shown.size();
  page.view.choose(panel, row);
  QString done = QStringLiteral("chose row %1").arg(row);
  // The row already chosen is no leave: what it shows stays as typed.
  if (row != before) LeaveShown(rec, from, answer, &done);
  // A row of a record, clicked in a list that has read every row, is the record chosen and shown
  // (unless the leave's question kept the page on the one before); a row still being read shows
  // nothing yet.
  if (page.view.chosen(panel) == row && page.view.number(panel, row) >= 0 && page.view.read(panel) &&
      !ShownField())
    return QStringLiteral("FAULT: ") + done + QStringLiteral(": the row is chosen, and nothing is shown");
  if (const WalkModel::Rec* now = Shown()) done += QStringLiteral(" (%1 \"%2\")").arg(now->number).arg(now->shown);
  return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
}

QString RecordWalk::Renumber(qint64 number) {
  WalkModel::Rec* rec = Shown();
  if (!rec || !ShownField()) return QStringLiteral("number: no record shown");
  const Button answer = show.presenter.answer;
  const qint64 was = rec->number;
  page.typeNumber(panel, number);
  model.TypedNumber(*rec, number);
  QString done = QStringLiteral("typed number %1 on %2").arg(number).arg(was);
  QWidget* applyButton = page.applyButton(panel);
  if (!applyButton->isEnabled()) return done + QStringLiteral(", Apply off");
  const qsizetype from = show.presenter.shown.size();
  QTest::mouseClick(applyButton, Qt::LeftButton);
  if (WalkModel::Rec* still = model.Find(rec->id)) {
    const QString stored = StoreOf(*still, from, answer, true);
    done += stored.isEmpty() ? QStringLiteral(", Apply declined") : QStringLiteral(", Apply: ") + stored;
    if (!stored.isEmpty() && number != was) leftNumber = was;
  }
  return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
}

qint64 RecordWalk::DrawNumber(bool refused) {
  // A number whose stores are refused, a third of the time; else any of the walk's.
  QList<qint64> refusing(model.refusing.cbegin(), model.refusing.cend());
  std::sort(refusing.begin(), refusing.end());
  if (refused && !refusing.isEmpty() && random.bounded(3) == 0) return refusing.at(random.bounded(int(refusing.size())));
  // Where the last renumbering left, a copy goes as often as anywhere else.
  if (!refused && leftNumber >= 0 && random.bounded(3) == 0) return leftNumber;
  return page.numbers.at(random.bounded(int(page.numbers.size())));
}

QString RecordWalk::New() {
  const Button answer = show.presenter.answer;
  WalkModel::Rec* rec = Shown();
  const int shownId = rec ? rec->id : 0;
  const qsizetype from = show.presenter.shown.size();
  const qint64 before = SelectedNumber();
  QTest::mouseClick(page.newButton(panel), Qt::LeftButton);
  QString done = QStringLiteral("New");
  // Rows that are no whole listing (a listing gave up) know no free number: the user is told so
  // before anything is left, and the page stays as it was.
  const auto toldNoneFree = [&] {
    if (!Asked(from, page.noneFree)) return false;
    // A listing runs, or one that failed is asked for again.
    if (!model.ListingOut()) model.ListingQueued();
    for (qsizetype index = from; index < show.presenter.shown.size(); ++index) stepAnswers << index;
    return true;
  };
  if (toldNoneFree()) {
    if (SelectedNumber() != before)
      return QStringLiteral("FAULT: New, told no number is free, chose %1 (was %2)").arg(SelectedNumber()).arg(before);
    return done + QStringLiteral(": no number known to be free, told");
  }
  if (!LeaveShown(rec, from, answer, &done)) return done;
  if (const WalkModel::Rec* still = model.At(SelectedNumber());
      SelectedNumber() == before || (still && still->id == shownId)) {
    // No new record yet (the record shown still is, renumbered by its store perhaps): the page
    // may be waiting for a listing on its way, which may bring the number it would offer. The
    // user waits for the page.
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: New, waited: ") + fault;
    // The listing New waits for is no request of the window's offline (the disk's listing
    // workers read it): the user waits until the page is quiet, the New made once it came.
    if (whileWaiting) std::exchange(whileWaiting, nullptr)();
    if (QString why; !Quiet(&why)) return QStringLiteral("FAULT: New, waited: the page never became quiet: ") + why;
    done += QStringLiteral(", waited");
    if (toldNoneFree()) return done + QStringLiteral(": no number known to be free, told");
    // A store refused meanwhile (the leave's, or an earlier one whose record the page chooses
    // again), its edits back on the page: New stays on them.
    if (const WalkModel::Rec* kept = model.At(SelectedNumber()); kept && kept->kept)
      return done + QStringLiteral(": %1 refused, its edits chosen").arg(kept->number);
  }
  const qint64 number = SelectedNumber();
  if (number < 0 || !page.shownField(panel)) return QStringLiteral("FAULT: New showed no record");
  if (WalkModel::Rec* listed = model.At(number); listed && !listed->going) {
    // One new record at a time: the one never stored is chosen again, though its first store,
    // given up, may have made its file.
    if (listed->own >= 0 && !listed->neverStored) return QStringLiteral("FAULT: New chose %1, a stored record").arg(number);
    if (listed->work) return done + QStringLiteral(": %1 chosen again").arg(number);
    // A row the page let go of meanwhile, still listed as the user last saw it: the new record
    // takes its place.
    model.Drop(listed->id);
  }
  // A file another client made since the page last listed its folder is one the page cannot know.
  if (model.files().contains(number) && !refreshDue)
    return QStringLiteral("FAULT: New offered %1, which holds a file (\"%2\")").arg(number).arg(model.files().value(number));
  const QString shown = page.shownText(panel);
  model.Made(number, shown);
  return done + QStringLiteral(": %1 \"%2\"").arg(number).arg(shown);
}

QString RecordWalk::Delete() {
  WalkModel::Rec* rec = Shown();
  QWidget* button = page.deleteButton(panel);
  if (!rec || !button->isEnabled()) return QStringLiteral("Delete off");
  const Button answer = show.presenter.answer;
  const qsizetype from = show.presenter.shown.size();
  const qint64 number = rec->number;
  QTest::mouseClick(button, Qt::LeftButton);
  if (!Asked(from, page.deleteQuestion)) return QStringLiteral("FAULT: Delete asked nothing");
  if (answer != Button::Action) return QStringLiteral("Delete %1, declined").arg(number);
  return QStringLiteral("Delete: ") + model.Delete(*rec, false);
}

QString RecordWalk::CopyOrCut(bool cut) {
  WalkModel::Rec* rec = Shown();
  if (!rec) return QStringLiteral("copy: none chosen");
  // A row the page shows nothing of (its file still to be read, the fields off) is not copied or
  // cut: the page beeps.
  if (!ShownField())
    return QStringLiteral("%1 %2: nothing shown, not taken").arg(cut ? "Cut" : "Copy").arg(rec->number);
  const Button answer = show.presenter.answer;
  const qsizetype from = show.presenter.shown.size();
  const bool neverStored = model.NeverStored(*rec);
  QString done = QStringLiteral("%1 %2").arg(cut ? "Cut" : "Copy").arg(rec->number);
  (void)(cut ? List()->EditCut() : List()->EditCopy());
  if (cut && !neverStored && !LeaveShown(rec, from, answer, &done)) return done;
  if (cut) {
    if (neverStored) {
      model.Drop(rec->id);
      done += QStringLiteral(", never stored: gone");
    } else {
      done += QStringLiteral(": ") + model.Delete(*rec, true);
    }
  }
  return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
}

QString RecordWalk::Paste() {
  const std::optional<ResourceBundle> bundle = ResourceBundle::GetFromClipboard();
  if (!bundle) return QStringLiteral("Paste: nothing copied");
  const Button answer = show.presenter.answer;
  WalkModel::Rec* rec = Shown();
  const qsizetype from = show.presenter.shown.size();
  // The rows the user pastes over, as the page listed them: a row the model has no record of yet
  // (a file the page listed since the last quiet point) is a record the paste replaces all the same.
  // The row of the record left is none of them once its store, as the paste leaves it, lists it
  // under another number.
  const QList<std::pair<qint64, QString>> before = Rows();
  const int shownId = rec ? rec->id : 0;
  const auto listedBefore = [&](qint64 number) { return ListedIn(before, number, shownId); };
  (void)List()->EditPaste();
  QString done = QStringLiteral("Paste");
  if (!LeaveShown(rec, from, answer, &done)) return done;
  // The rows listed as the records are pasted: those before, the record left (renumbered by its
  // store perhaps) and each record pasted.
  qint64 highestListed = -1;
  for (const auto& [row, name] : before) highestListed = std::max(highestListed, row);
  if (const WalkModel::Rec* left = model.Find(shownId)) highestListed = std::max(highestListed, left->number);
  for (const std::shared_ptr<Resource>& record : bundle->res) {
    if (!record) continue;
    const qint64 number = record->resID;
    const QString name = page.storedName(record->StringValue());
    const QString pasted = (page.pasteWord.isEmpty() ? List()->resourceName : page.pasteWord) + u' ' +
                           page.idString(number);
    const QString exists = pasted + QStringLiteral(" already exists.");
    // Rows that are no whole listing do not tell whether the number is free: a paste onto one
    // they do not hold is asked about, and goes ahead only when the user agrees.
    if (Asked(from, pasted + QStringLiteral(" may already exist."))) {
      if (answer != Button::Action) {
        done += QStringLiteral(", %1 may exist: not pasted").arg(number);
        continue;
      }
      done += QStringLiteral(", %1 may exist: pasted, ").arg(number) + model.Paste(number, name, listedBefore(number));
      highestListed = std::max(highestListed, number);
      continue;
    }
    if (Asked(from, exists)) {
      if (answer == Button::Cancel) {
        done += QStringLiteral(", %1 exists: not pasted").arg(number);
        continue;
      }
      if (answer == Button::Alternate) {
        // The next whole number past every one listed and every one a store on its way may give back.
        const qint64 unit = page.numbers.first();
        const qint64 made = unit * std::max<qint64>(1, std::max(highestListed, model.HighestGivenBack()) / unit + 1);
        if (SelectedNumber() != made)
          return QStringLiteral("FAULT: %1 pasted as new onto %2, %3 being the free number")
              .arg(number)
              .arg(SelectedNumber())
              .arg(made);
        done += QStringLiteral(", %1 exists: as new, ").arg(number) + model.Paste(made, name, nullptr);
        highestListed = std::max(highestListed, made);
        continue;
      }
      done += QStringLiteral(", %1 exists: replaced, ").arg(number) + model.Paste(number, name, listedBefore(number));
      continue;
    }
    if (WalkModel::Rec* over = model.At(number); over && !over->going)
      return QStringLiteral("FAULT: pasted over %1 \"%2\" unasked").arg(number).arg(over->shown);
    done += QStringLiteral(", ") + model.Paste(number, name, model.At(number));
    highestListed = std::max(highestListed, number);
  }
  return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
}

QString RecordWalk::Duplicate(qint64 to) {
  WalkModel::Rec* rec = Shown();
  if (!rec) return QStringLiteral("duplicate: none chosen");
  const Button answer = show.presenter.answer;
  const qint64 from = rec->number;
  if (to == from) return QStringLiteral("duplicate %1 onto itself: nothing").arg(from);
  const qsizetype told = show.presenter.shown.size();
  // The copy goes over the row the user sees there, as the page listed it before the step: one
  // the model let go of (its file taken away under the page) keeps what it showed while the copy
  // is on its way, and a refused copy leaves it so.
  const QList<std::pair<qint64, QString>> before = Rows();
  page.openDuplicate(panel);
  // Rows that are no whole listing know no number free for the copy: the user is told so, and
  // the sheet does not open.
  if (Asked(told, page.noneFree)) {
    // As at New: a listing runs, or one that failed is asked for again.
    if (!model.ListingOut()) model.ListingQueued();
    for (qsizetype index = told; index < show.presenter.shown.size(); ++index) stepAnswers << index;
    return QStringLiteral("Duplicate %1: no number known to be free, told").arg(from);
  }
  // The sheet goes once it is closed.
  const QPointer<DuplicateWindow> sheet = DuplicateWindow::Over(show.window);
  if (!EventLoopWait::Until([&] { return sheet && sheet->isVisible(); }, 5000))
    return QStringLiteral("FAULT: the Duplicate sheet never opened");
  ListEditorTest::Retype(sheet->NumberField, page.duplicateText(to));
  QTest::mouseClick(sheet->DuplicateButton, Qt::LeftButton);
  if (!EventLoopWait::Until([&] { return !sheet || !sheet->isVisible(); }, 5000))
    return QStringLiteral("FAULT: the Duplicate sheet stayed open");
  // The window is in front again, as the sheet leaves it.
  show.window->activateWindow();
  QString done = QStringLiteral("Duplicate %1 as %2").arg(from).arg(to);
  if (Asked(told, QStringLiteral("Are you sure you want to copy")) && answer != Button::Action)
    return done + QStringLiteral(", declined");
  if (!LeaveShown(rec, told, answer, &done)) return done;
  // No copy goes where a record may be for now: it would be a second record of one number.
  if (!page.copyNumberHeld.isEmpty() && Asked(told, page.copyNumberHeld)) {
    if (!model.MayBeHeld(to))
      return QStringLiteral("FAULT: ") + done + QStringLiteral(" refused, no record holding %1").arg(to);
    for (qsizetype index = told; index < show.presenter.shown.size(); ++index)
      if (show.presenter.shown.at(index).message.contains(page.copyNumberHeld)) stepAnswers << index;
    return done + QStringLiteral(": %1 may be held, refused, told").arg(to);
  }
  // Only for the model to take that row up (Listed), so the copy finds it; which record it is
  // matters not here.
  (void)ListedIn(before, to, rec->id);
  if (WalkModel::Rec* source = model.Find(rec->id)) done += QStringLiteral(": ") + model.Copy(*source, from, to);
  return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
}

QString RecordWalk::TypeWhileOut() {
  QString done;
  // With none shown the user chooses one first.
  if (!Shown() && panel && page.view.count(panel) > 0) {
    done = ChooseDrawn();
    if (done.startsWith(QLatin1String("FAULT: "))) return done;
    done += QStringLiteral("; ");
  }
  WalkModel::Rec* rec = Shown();
  if (!rec || !ShownField()) return done + QStringLiteral("type while out: no record shown");
  const int id = rec->id;
  const qint64 number = rec->number;
  const int kind = int(random.bounded(4));
  // What the change told: only one the user did not decline or find void went out.
  QString change;
  if (kind == 0) {
    change = Duplicate(DrawNumber(false));
  } else if (kind == 1) {
    QList<qint64> others;
    for (const auto& [listed, name] : Rows())
      if (listed != number) others << listed;
    // Over another listed record, agreed to; with none listed, anywhere.
    if (!others.isEmpty()) show.presenter.answer = Button::Action;
    change = Renumber(others.isEmpty() ? DrawNumber(true) : others.at(random.bounded(int(others.size()))));
  } else if (kind == 2) {
    show.presenter.answer = Button::Action;
    change = Delete();
  } else {
    // Half the time the controller refuses the stores first, where the record's Apply stores it
    // (a number typed on it and not applied is where): both Applies refused.
    const qint64 target = rec->to;
    if (!model.refusing.contains(target) && random.bounded(2) == 0) {
      const QString refused = Refuse(target, true);
      if (refused.startsWith(QLatin1String("FAULT: "))) return QStringLiteral("FAULT: ") + done + refused.mid(7);
      done += refused + QStringLiteral("; ");
    }
    change = TypeName(true);
  }
  if (change.startsWith(QLatin1String("FAULT: "))) return QStringLiteral("FAULT: ") + done + change.mid(7);
  done += change;
  const bool out = kind == 0 ? change.contains(QLatin1String(" (answers "))
                 : kind == 2 ? change.startsWith(QLatin1String("Delete: "))
                             : !change.contains(QLatin1String(", Apply off")) &&
                                   !change.contains(QLatin1String(", Apply declined"));
  if (!out) return done + QStringLiteral("; nothing out, no typing");
  const WalkModel::Rec* still = Shown();
  if (!still || still->id != id || !ShownField()) return done + QStringLiteral("; the record no longer shown");
  done += QStringLiteral("; while out, ") + TypeName(kind == 3);
  // After the second Apply the user waits for the answers and goes back to what is stored, half
  // the time.
  if (kind == 3 && random.bounded(2) == 0) {
    if (const QString fault = Sync(); !fault.isEmpty())
      return QStringLiteral("FAULT: ") + done + QStringLiteral("; ") + fault;
    done += QStringLiteral("; answered, ") + Revert();
  }
  // Half the time the user then stops to look, at the field too: what the record shows there is
  // what was last typed on it, or what a Revert put back.
  if (random.bounded(2) == 0) {
    const QString fault = Check();
    if (!fault.isEmpty()) return QStringLiteral("FAULT: ") + done + QStringLiteral("; then: ") + fault;
    if (const WalkModel::Rec* shown = Shown(); shown && shown->id == id && ShownField()) {
      if (const QString field = page.shownText(panel); field != shown->shown)
        return QStringLiteral("FAULT: %1; then: the field shows \"%2\", typed \"%3\"").arg(done, field, shown->shown);
    }
    done += QStringLiteral("; quiet: checked");
  }
  return done;
}

QString RecordWalk::Revert() {
  WalkModel::Rec* rec = Shown();
  QWidget* button = page.revertButton(panel);
  if (!rec || !button->isEnabled()) return QStringLiteral("Revert off");
  const qint64 number = rec->number;
  // A record whose file was taken away under the page, kept through a listing for what the user
  // had typed, goes back to what the page last read or stored of it: the user sees it listed so
  // until the page lists its folder again, which the check has the user ask for.
  if (rec->heldAsStored) refreshDue = true;
  QTest::mouseClick(button, Qt::LeftButton);
  model.Revert(*rec);
  return QStringLiteral("Revert %1").arg(number);
}

QString RecordWalk::Refresh() {
  // What the controller lists is what it holds once every change out has reached it: the walk
  // waits for them first, so the listing is the same on every run of the seed.
  if (!Settle()) return QStringLiteral("FAULT: the requests out never settled before the refresh");
  page.refresh(panel);
  model.Listing();
  if (!model.listsAfterStoreGivenUp) model.SentRead();
  model.ListingQueued();
  refreshDue = false;
  return QStringLiteral("Refresh");
}

QString RecordWalk::RefreshThenNew() {
  // Offline the listing is the disk's listing workers', held until the user waits for the page.
  std::optional<HeldPool> listers;
  if (offline) {
    listers.emplace(OfflineFileService::Listers());
    listers->Hold();
  }
  const QString refreshed = Refresh();
  if (refreshed.startsWith(QLatin1String("FAULT: "))) return refreshed;
  if (listers) whileWaiting = [&listers] { listers->Release(); };
  const QString made = New();
  whileWaiting = nullptr;
  if (made.startsWith(QLatin1String("FAULT: ")))
    return QStringLiteral("FAULT: %1, then %2").arg(refreshed, made.mid(7));
  return QStringLiteral("%1, then %2").arg(refreshed, made);
}

QString RecordWalk::AwayAndBack() { return AwayAndBack(QStringLiteral("Notes"), QStringLiteral("SETTINGS")); }

QString RecordWalk::AwayAndBack(const QString& awayItem, const QString& awaySection) {
  const Button answer = show.presenter.answer;
  WalkModel::Rec* rec = Shown();
  const qsizetype from = show.presenter.shown.size();
  ShowEditorWindow* window = show.window;
  window->SelectItemByName(awayItem, awaySection);
  QString done = QStringLiteral("to %1 of %2").arg(awayItem, awaySection);
  (void)LeaveShown(rec, from, answer, &done, true);
  if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  if (!RunUntil([&] { return !window->leavingSection(); })) return QStringLiteral("FAULT: the leave never ended");
  // A page its section's leave released has gone: it did not stay.
  if (panel && window->currentPanel() == panel.data()) return done + QStringLiteral(": the page stayed");
  window->SelectItemByName(item, page.section);
  if (!RunUntil([&] { return !window->leavingSection(); })) return QStringLiteral("FAULT: the page never came back");
  panel = window->currentPanel();
  if (!page.view.ours(panel)) return QStringLiteral("FAULT: the page did not come back");
  return done + QStringLiteral(", and back") + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
}

// ---------------------------------------------------------------------------------------------
// The controller's steps

QString RecordWalk::LetGo() {
  return LetGo([this] { return Sync(); });
}

QString RecordWalk::LetGo(const std::function<QString()>& sync) {
  if (const QString fault = sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  return QStringLiteral("controller: replies let go");
}

QString RecordWalk::CheckStep(const QString& fault) {
  return fault.isEmpty() ? QStringLiteral("quiet: checked") : QStringLiteral("FAULT: ") + fault;
}

QString RecordWalk::GiveUp(const std::function<void(const QStringList& awaiting)>& cut, qsizetype* gaveUp) {
  // The cut falls where every request out waits at the relay: the same ones on every run.
  if (!Settle()) return QStringLiteral("the requests out never settled before the time-out");
  const std::optional<QStringList> awaiting = Awaiting();
  if (!awaiting) return QStringLiteral("the relay told nothing awaiting");
  QList<QPointer<VSWebDAVSocket>> out;
  for (VSWebDAVSocket* socket : show.vestro->findChildren<VSWebDAVSocket*>()) {
    if (socket->released()) continue;
    out << socket;
    socket->SetInactivityTimeout(kGiveUpMs);
  }
  cut(*awaiting);
  if (!EventLoopWait::Until(
          [&] {
            return std::all_of(out.cbegin(), out.cend(),
                               [](const QPointer<VSWebDAVSocket>& socket) { return !socket || socket->released(); });
          },
          20000))
    return QStringLiteral("a request out never gave up");
  if (!Settle()) return QStringLiteral("the requests out never settled after the time-out");
  *gaveUp = out.size();
  return QString();
}

QString RecordWalk::TimeOut() {
  QStringList cut;
  int shownId = 0;
  qsizetype gaveUp = 0;
  const QString fault = GiveUp(
      [&](const QStringList& awaiting) {
        // What the controller had done as it stopped answering: the model's changes that were out.
        QList<std::pair<QString, qint64>> made;
        const QString served = QStringLiteral("/sdcard/") + show.kShow + folder;
        for (const QString& line : awaiting) {
          const QString method = line.section(u' ', 0, 0);
          const QString path = line.section(u' ', 1, 1);
          if (LivePoll(path)) continue;
          if (method == QLatin1String("GET") || method == QLatin1String("PROPFIND")) refreshDue = true;
          // The folder's own listing: a check of a new number, or a listing of the page's.
          if (method == QLatin1String("PROPFIND") && (path == served || path + u'/' == served)) {
            made.append({method, -1});
            continue;
          }
          if (const std::optional<std::pair<QString, qint64>> request = OfRecord(line)) made.append(*request);
        }
        cut = model.TimedOut(made);
        // A change given up has its folder listed again.
        if (!cut.isEmpty() && (model.listsAfterStoreGivenUp || model.DeletionCut())) model.ListingQueued();
        shownId = ShownId();
      },
      &gaveUp);
  if (!fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  const QString settled = model.Answered(shownId, true);
  return QStringLiteral("controller: time-out, %1 gave up (%2)%3")
      .arg(gaveUp)
      .arg(cut.join(QStringLiteral(", ")))
      .arg(settled.isEmpty() ? QString() : QStringLiteral(": ") + settled);
}

std::optional<std::pair<QString, qint64>> RecordWalk::OfRecord(const QString& line) const {
  const QString served = QStringLiteral("/sdcard/") + show.kShow + folder;
  const QString path = line.section(u' ', 1, 1);
  if (!path.startsWith(served)) return std::nullopt;
  const qint64 number = page.NumberOf(path.mid(served.size()));
  if (number < 0) return std::nullopt;
  return std::pair{line.section(u' ', 0, 0), number};
}

std::optional<QStringList> RecordWalk::Awaiting() {
  show.proxy.WriteLine(QStringLiteral("awaiting"));
  QStringList awaiting;
  if (!EventLoopWait::Until(
          [&] {
            for (const QString& line : show.proxy.Lines())
              if (line.startsWith(QLatin1String("AWAITING"))) awaiting = line.split(u'\t');
            return !awaiting.isEmpty();
          },
          5000))
    return std::nullopt;
  return awaiting.mid(1);
}

bool RecordWalk::LetGoUntilAwaiting(const QString& method) {
  // Each reply let go may send the request that follows it; a few rounds are far past any change.
  for (int round = 0; round < 8; ++round) {
    if (!Settle()) return false;
    const std::optional<QStringList> awaiting = Awaiting();
    if (!awaiting) return false;
    if (std::any_of(awaiting->cbegin(), awaiting->cend(),
                    [&method](const QString& line) { return line.startsWith(method + u' '); }))
      return true;
    if (awaiting->isEmpty() || !LetGoOldest()) return false;
  }
  return false;
}

QString RecordWalk::RefuseOrAllow(const std::function<QString()>& sync) {
  const qint64 number = page.numbers.at(random.bounded(int(page.numbers.size())));
  return Refuse(number, !model.refusing.contains(number), sync);
}

QString RecordWalk::Refuse(qint64 number, bool refuse, const std::function<QString()>& sync) {
  if (const QString fault = sync ? sync() : Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  if (!show.Refuse(Path(number), refuse)) return QStringLiteral("FAULT: the refusal of %1 did not change").arg(number);
  if (refuse)
    model.refusing << number;
  else
    model.refusing.remove(number);
  return QStringLiteral("controller: stores of %1 %2").arg(number).arg(refuse ? "refused" : "no longer refused");
}

QString RecordWalk::ChangeFile() {
  if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  qint64 number = page.numbers.at(random.bounded(int(page.numbers.size())));
  const bool exists = model.files().contains(number);
  // A number the page lists with nothing stored there is the page's: no other client makes it.
  if (!exists && model.At(number)) return QStringLiteral("controller: %1 is the page's, nothing changed").arg(number);
  // Every other record another client makes is its New's: the number past every record there is,
  // the one the page's New offers next unless it has listed the folder since.
  if (!exists && changes % 2 == 1) {
    qint64 highest = 0;
    for (const auto& [listed, name] : Rows()) highest = std::max(highest, listed);
    for (const WalkModel::Rec& rec : model.recs()) highest = std::max(highest, rec.number);
    for (const qint64 held : model.files().keys()) highest = std::max(highest, held);
    number = highest + page.numbers.constFirst();
  }
  std::optional<QString> name;
  if (!exists || random.bounded(3) > 0) name = QStringLiteral("C%1").arg(++changes);
  return Change(number, name);
}

QString RecordWalk::Change(qint64 number, const std::optional<QString>& name) {
  if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  const bool exists = model.files().contains(number);
  const std::optional<QByteArray> data = name ? std::optional<QByteArray>(page.file(number, *name)) : std::nullopt;
  if (!show.Change(Path(number), data)) return QStringLiteral("FAULT: the change of %1 failed").arg(number);
  model.Changed(number, name);
  refreshDue = true;
  return name ? QStringLiteral("controller: %1 %2 \"%3\"").arg(exists ? "changed" : "made").arg(number).arg(*name)
              : QStringLiteral("controller: %1 taken away").arg(number);
}

QString RecordWalk::Step() {
  const QString done = DrawnStep();
  if (stray.isEmpty() || done.startsWith(QLatin1String("FAULT: "))) return done;
  return QStringLiteral("FAULT: %1 (in: %2)").arg(std::exchange(stray, QString()), done);
}

QString RecordWalk::DrawnStep() {
  const Button answer = Draw();
  show.presenter.answer = answer;
  // Drawn while a request of the user's is out, which the step before leaves the same on every run;
  // the live poll, out or not as the clock has it, counts for nothing here.
  if (paced && UserOut() > 0 && random.bounded(kTimeOutOdds) == 0) return TimeOut();
  int total = 0;
  for (const WalkPage::Step& own : page.steps) total += own.weight;
  const int shared = page.sharedSteps ? 22 : 0;
  int drawn = int(random.bounded(shared + total));
  if (drawn >= shared) {
    drawn -= shared;
    for (const WalkPage::Step& own : page.steps) {
      if (drawn < own.weight) return own.take(*this);
      drawn -= own.weight;
    }
  }
  switch (drawn) {
    case 0:
    case 1:
    case 2:
      return TypeName(true);
    case 3:
      return TypeName(false);
    case 4:
    case 5:
      return ChooseDrawn();
    case 6:
      return Renumber(DrawNumber(true));
    case 7:
      return New();
    case 8:
      return Delete();
    case 9:
      return CopyOrCut(random.bounded(2) == 0);
    case 10:
      return Paste();
    case 11:
      return Duplicate(DrawNumber(false));
    case 12:
      return Revert();
    case 13:
      return refreshDue ? RefreshThenNew() : Refresh();
    case 14:
      return AwayAndBack();
    case 15:
    case 16:
      return offline ? TypeName(true) : LetGo();
    case 17:
      return RefuseOrAllow();
    case 18:
      return ChangeFile();
    case 19:
      return CopyOrCut(false);
    case 20:
      return Paste();
    default:
      return CheckStep();
  }
}

QString RecordWalk::ChooseDrawn() {
  const qint64 count = page.view.count(panel);
  if (count == 0) return QStringLiteral("choose: no rows");
  // A third of the time the record where the last renumbering left, as a user goes back to it.
  const qint64 left = leftNumber >= 0 ? RowOf(leftNumber) : -1;
  if (left >= 0 && random.bounded(3) == 0) return Choose(left);
  return Choose(random.bounded(int(count)));
}

QString RecordWalk::CheckStep() { return CheckStep(Check()); }

// ---------------------------------------------------------------------------------------------
// The pacing of replies

QList<const QObject*> RecordWalk::Requests() const {
  QList<const QObject*> out;
  for (const QObject* child : show.vestro->children()) {
    const auto* file = qobject_cast<const VSWebDAVSocket*>(child);
    const auto* command = qobject_cast<const VSHTTPSocket*>(child);
    if ((file && !file->released()) || (command && !command->isReleased())) out << child;
  }
  return out;
}

bool RecordWalk::LivePoll(const QString& request) {
  return request.contains(QLatin1String("/get.cgi?req=csi")) || request.contains(QLatin1String("/get.cgi?req=pzi"));
}

int RecordWalk::UserOut() const {
  const QList<const QObject*> out = Requests();
  return int(std::count_if(out.cbegin(), out.cend(), [](const QObject* request) {
    const auto* command = qobject_cast<const VSHTTPSocket*>(request);
    return !command || !LivePoll(command->URL());
  }));
}

bool RecordWalk::Settle() {
  if (offline) return EventLoopWait::PostedHandled();
  // Settled when the relay, asked while `asked` requests were out, answers that as many wait and
  // are held, and that many are still out.
  const auto settled = [this] {
    int asked = -1;
    bool answered = false;
    return EventLoopWait::Until(
               [&] {
                 const int out = Out();
                 for (const QString& line : show.proxy.Lines()) {
                   const QStringList counts = line.split(u' ');
                   if (counts.size() != 3 || counts.constFirst() != QLatin1String("HELD")) continue;
                   answered = asked == out && counts.at(1).toInt() == out && counts.at(2).toInt() == out;
                   asked = -1;
                 }
                 if (!answered && asked < 0) {
                   asked = out;
                   show.proxy.WriteLine(QStringLiteral("held"));
                 }
                 return answered;
               },
               20000) &&
           EventLoopWait::PostedHandled();
  };
  // What was posted may have sent a request: settled again, with nothing new out.
  for (int round = 0; round < 10; ++round) {
    const int out = Out();
    if (!settled()) return false;
    if (Out() == out) return true;
  }
  return false;
}

bool RecordWalk::LetGoOldest() {
  // The oldest request on a connection made. One whose connection is still being made (the cue
  // page's live poll, sent on its own timer, opens one for each) has not reached the relay yet:
  // the walk waits until a request has.
  const QTcpSocket* connection = nullptr;
  const auto connected = [&] {
    const QList<const QObject*> out = Requests();
    for (const QObject* request : out)
      // A connection given up and opened anew may linger beside the one the request is on.
      for (const QTcpSocket* each : request->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        if (each->state() == QAbstractSocket::ConnectedState) {
          connection = each;
          return true;
        }
    return out.isEmpty();
  };
  if (!EventLoopWait::Until(connected, 20000)) return false;
  if (!connection) return true;
  // The model learns which request was answered: what a change sends next is out on its own.
  const std::optional<QString> line =
      show.proxy.AskAtOnce(QStringLiteral("line %1").arg(connection->localPort()), QStringLiteral("LINE"));
  if (!line) return false;
  if (const std::optional<std::pair<QString, qint64>> request = OfRecord(line->section(u' ', 1)))
    model.LetGo(request->first, request->second);
  return show.proxy.CommandAtOnce(QStringLiteral("let %1").arg(connection->localPort()), QStringLiteral("LET"));
}

bool RecordWalk::RunUntil(const std::function<bool()>& done) {
  if (!paced) return EventLoopWait::Until(done, 20000);
  // What the pacing stopped at, for the walk's account.
  const auto stopped = [this](const QString& why) {
    QStringList out;
    for (const QObject* request : Requests()) {
      QStringList states;
      for (const QTcpSocket* each : request->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        states << QString::number(int(each->state()));
      out << QStringLiteral("%1 [%2]").arg(QLatin1String(request->metaObject()->className()), states.join(u','));
    }
    paceStop = why + QStringLiteral(", out: ") + out.join(QStringLiteral("; "));
    return false;
  };
  for (int reply = 0; reply < 1000; ++reply) {
    if (!Settle()) return stopped(QStringLiteral("the relay never held what is out"));
    if (done()) return true;
    if (Out() > 0 ? !LetGoOldest() : !EventLoopWait::Until([&] { return done() || Out() > 0; }, 20000))
      return stopped(Out() > 0 ? QStringLiteral("the oldest request had no connection to let go")
                               : QStringLiteral("nothing out, and the window not done"));
  }
  return stopped(QStringLiteral("1000 replies let go"));
}

void RecordWalk::StepEnded() {
  if (!paced) return;
  const std::optional<QString> lets = show.proxy.AskAtOnce(QStringLiteral("lets"), QStringLiteral("LETS"));
  if (!lets) {
    unusedLets << QStringLiteral("(step %1: the relay did not answer)").arg(steps.size());
    return;
  }
  for (const QString& port : lets->split(u' ', Qt::SkipEmptyParts).mid(1))
    unusedLets << QStringLiteral("port %1 (step %2)").arg(port).arg(steps.size());
}

QString RecordWalk::Waiting() {
  if (!panel) return QStringLiteral("no page");
  ShowEditorWindow* window = show.window;
  if (!window->Queue().idle()) return QStringLiteral("the queue runs");
  if (window->storesPending()) return QStringLiteral("a store is out");
  // A row the page holds a record never stored in is not read: it has no file to read.
  return page.view.waiting(panel, [this](qint64 number) {
    const WalkModel::Rec* rec = model.At(number);
    return rec && rec->own < 0;
  });
}

bool RecordWalk::Quiet(QString* why) {
  QString waiting;
  const auto quiet = [&] {
    return RunUntil([&] {
      waiting = Waiting();
      return waiting.isEmpty() && (!paced || Out() == 0);
    });
  };
  bool settled = false;
  for (int round = 0; round < 10 && quiet() && !settled; ++round) {
    settled = Settle() && Waiting().isEmpty();
    if (!settled) waiting = QStringLiteral("never settled");
  }
  if (why) *why = waiting;
  return settled;
}

QString RecordWalk::Sync() {
  // The record shown as the answers come, whose edits typed meanwhile a store answered stores.
  const int shownId = ShownId();
  // What the program asks while the replies come (an edit stored behind a store, over another
  // number) the user, not at the page, leaves unanswered.
  const Button answer = show.presenter.answer;
  show.presenter.answer = Button::Cancel;
  ShowEditorWindow* window = show.window;
  // Offline the answers come on the event loop: what they post is handled before the next step,
  // as a user's pace leaves it to be.
  const bool settled = RunUntil([&] { return Out() == 0 && window->Queue().idle() && !window->storesPending(); }) &&
                       (!offline || Settle());
  show.presenter.answer = answer;
  if (!settled) return QStringLiteral("the window's stores never settled: ") + Waiting() + QStringLiteral(" (") + paceStop + u')';
  const QString account = model.Answered(shownId, false);
  if (!account.isEmpty()) Note(QStringLiteral("  (answered: %1)").arg(account));
  return QString();
}

// ---------------------------------------------------------------------------------------------
// The verdicts

QString RecordWalk::Check() {
  if (!stray.isEmpty()) return std::exchange(stray, QString());
  if (const QString fault = Sync(); !fault.isEmpty()) return fault;
  if (refreshDue) {
    // The page lists what it listed before a read gave up or a file changed under it: the user
    // refreshes it, as after any time-out.
    page.refresh(panel);
    refreshDue = false;
    Note(QStringLiteral("Refresh, the page having missed a change"));
    if (const QString fault = Sync(); !fault.isEmpty()) return fault;
    if (!model.listsAfterStoreGivenUp) model.SentRead();
  }
  if (QString why; !Quiet(&why)) return QStringLiteral("the window never became quiet: ") + why;
  model.Settle();
  QStringList faults;
  // The page's folder holds what the model has, and nothing else changed.
  QMap<qint64, QString> inFolder;
  QMap<QString, QByteArray> outside;
  for (auto [path, data] : ShowFilesSnapshot::Files(show.Folder()).asKeyValueRange()) {
    const qint64 number = path.startsWith(folder) ? page.NumberOf(path.mid(folder.size())) : -1;
    if (number >= 0)
      inFolder.insert(number, page.storedName(data));
    else
      outside.insert(path, data);
  }
  model.Resolve(inFolder);
  model.Settle();
  if (inFolder != model.files()) {
    QStringList differ;
    QSet<qint64> numbers;
    for (const qint64 number : inFolder.keys() + model.files().keys()) numbers << number;
    QList<qint64> sorted(numbers.cbegin(), numbers.cend());
    std::sort(sorted.begin(), sorted.end());
    for (const qint64 number : std::as_const(sorted))
      if (inFolder.value(number, QStringLiteral("<none>")) != model.files().value(number, QStringLiteral("<none>")))
        differ << QStringLiteral("%1 holds %2, the model has %3")
                      .arg(number)
                      .arg(inFolder.contains(number) ? u'"' + inFolder.value(number) + u'"' : QStringLiteral("no file"))
                      .arg(model.files().contains(number) ? u'"' + model.files().value(number) + u'"'
                                                          : QStringLiteral("no file"));
    faults << QStringLiteral("files: ") + differ.join(QStringLiteral(", "));
  }
  if (outside != others) {
    QStringList changed;
    for (const QString& path : outside.keys() + others.keys())
      if (outside.value(path) != others.value(path) || outside.contains(path) != others.contains(path)) changed << path;
    changed.removeDuplicates();
    faults << QStringLiteral("files outside the page's folder changed: ") + changed.join(QStringLiteral(", "));
  }
  // Every row lists a record as the model has it, and every record of the model is listed.
  QList<std::pair<qint64, QString>> rows = Rows();
  QList<std::pair<qint64, QString>> expected;
  for (const WalkModel::Rec& rec : model.recs()) expected.append({rec.number, rec.shown});
  std::sort(rows.begin(), rows.end());
  std::sort(expected.begin(), expected.end());
  if (rows != expected) {
    const auto text = [](const QList<std::pair<qint64, QString>>& list) {
      QStringList parts;
      for (const auto& [number, name] : list) parts << QStringLiteral("%1 \"%2\"").arg(number).arg(name);
      return parts.join(QStringLiteral(", "));
    };
    faults << QStringLiteral("rows: the page lists %1, the model has %2").arg(text(rows), text(expected));
  }
  if (page.check)
    if (const QString fault = page.check(*this); !fault.isEmpty()) faults << fault;
  // The user was told exactly what the controller refused or left unanswered.
  QList<std::pair<QString, QString>> told;
  for (qsizetype index = toldBefore; index < show.presenter.shown.size(); ++index) {
    const MessageDialog& dialog = show.presenter.shown.at(index);
    if (stepAnswers.contains(index)) continue;
    if (!dialog.cancelVisible) told.append({dialog.message, dialog.explanation});
  }
  // The list's word for a record, as its page last gave it (a page gone leaves the walk's).
  if (panel) listWord = page.view.word(panel);
  const QString word = listWord;
  const auto listedName = [&](qint64 number) { return word + u' ' + page.idString(number); };
  const auto pastedName = [&](qint64 number) {
    return (page.pasteWord.isEmpty() ? word : page.pasteWord) + u' ' + page.idString(number);
  };
  if (const QString fault = model.CheckTold(told, page.recordName, listedName, pastedName, page.copyTold); !fault.isEmpty())
    faults << fault;
  if (!faults.isEmpty()) return faults.join(QStringLiteral("; "));
  model.Passed();
  toldBefore = show.presenter.shown.size();
  return QString();
}
