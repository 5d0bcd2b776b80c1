// The macros list editor's histories that its random walk once found, each distilled to the few
// steps that lost or misstated the user's work until its mend, in the real editor window against
// Apache and the fake controller (every reply through a relay that holds them until the test lets
// them go, one at a time, the oldest request's first) or an offline project's working folder. The
// random walk itself now walks every record page (tests/editors/walk). The check at a quiet point
// (Check) is the distilled tests' own: the files a step touched may change, an applied name is in
// its file unless a failure was told, every record listed holds what its file holds.
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "AllListEditors.h"
#include "AnswerName.h"
#include "AsyncItem.h"
#include "EventLoopWait.h"
#include "MacrosEditorPanel.h"
#include "RecordHeaderPanel.h"
#include "ShowFilesSnapshot.h"
#include "TestDeviceFiles.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "lists/ResourceBundle.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"
#include "transport/VSHTTPSocket.h"
#include "transport/VSWebDAVSocket.h"

using Button = DialogPresenter::Button;

namespace {
// The number whose store the controller refuses; the walk's numbers are 1 to it.
constexpr qint64 kRefused = 9;
// The controller's time-out: the requests out give up this soon.
constexpr int kGiveUpMs = 30;
}  // namespace

class MacrosWalkTest : public QObject {
  Q_OBJECT

  // One walk: its show, its page, the randomness and the model.
  struct Walk {
    explicit Walk(quint32 seed, bool offline = false) : random(seed) { show.offline = offline; }
    ListEditorTest::Show show{[] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}};
    QPointer<ListEditorPanel> panel;
    QRandomGenerator random;
    QStringList steps;
    bool holding = false;
    // Whether the relay holds every reply all the time, the walk letting them go one at a time:
    // the order replies come in is then the walk's, not the machine's.
    bool paced = false;
    // Since the last quiet point: the numbers a step may have changed, whether a step may have
    // made a record under a number nobody chose (New, Paste as New), the names applied to a number,
    // and the numbers applied to whose stores are refused.
    QSet<qint64> touched;
    bool madeAnywhere = false;
    QMap<qint64, QString> applied;
    QSet<qint64> refusedApplied;
    // The numbers whose stores are refused now.
    QSet<qint64> refusing{kRefused};
    // The numbers whose store gave up unanswered.
    QSet<qint64> unanswered;
    // Whether a Refresh came since a read or listing gave up: until one, the page lists what it
    // listed before.
    bool refreshedSinceCut = true;
    qsizetype toldBefore = 0;
    // The files at the last quiet point.
    QMap<QString, QByteArray> quiet;
    int names = 0;
    // The answer a way out's questions get, when a test sets it; else the walk draws it.
    std::optional<Button> leaveAnswer;

    QString Folder() const { return show.Folder(); }
    RecordHeaderPanel* Header() const { return panel ? panel->findChild<RecordHeaderPanel*>() : nullptr; }
    VSResourceListBox* List() const { return panel->ObjectList(); }
    qint64 Selected() const {
      const qint64 row = List()->selectedRow();
      const VSResourceListRowDataPtr data = row >= 0 ? List()->rowData(row) : nullptr;
      return data && data->res() ? data->resID() : -1;
    }
    // The number the page shows: the record chosen, or else the new one. A new record refused once
    // the user had chosen another stays the page's new record, not shown.
    qint64 Shown() const { return Selected() >= 0 ? Selected() : panel->newResource(); }
    Button Answer() {
      static const Button buttons[] = {Button::Action, Button::Cancel, Button::Alternate};
      return buttons[random.bounded(3)];
    }
    void Note(const QString& step) { steps << step; }
  };

  // The record with that name as the model knows it.
  static QString StoredName(const QByteArray& file) {
    return ListEditorTest::ListEditors().constFirst().editor.storedName(file);
  }

  // Whether the row holds edits whose store the controller refused: the window keeps them,
  // whichever record is shown now, and Close asks about them; the row waits for the user, also
  // once its file is gone (cut).
  static bool HoldsKeptEdits(const Walk& walk, const VSResourceListRowData& data) {
    const std::shared_ptr<Resource> record = data.res();
    if (!record || (data.resCopy && record->IsEqualTo(data.resCopy.get()))) return false;
    return walk.show.window->holdsKeptEditsOf(record.get());
  }

  // What the window still waits for; empty once it is quiet.
  static QString Waiting(Walk& walk) {
    if (!walk.panel) return QStringLiteral("no page");
    if (!walk.show.window->Queue().idle()) return QStringLiteral("the queue runs");
    if (walk.show.window->storesPending()) return QStringLiteral("a store is out");
    VSResourceListBox* list = walk.List();
    if (list->listingInProgress()) return QStringLiteral("a listing runs");
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list->rowData(row);
      if (!data) continue;
      // A row marked to be read again is not quiet yet; the record the page holds an edit of, or
      // makes anew, waits for the user, once a read of its file on its way (which tells the row
      // what the file holds, the edits staying) has come.
      const bool edited =
          (data->resID() == walk.Shown() && walk.panel->HasPendingEdits()) || HoldsKeptEdits(walk, *data);
      const bool read = edited ? data->res() && list->rereads().OnItsWay(data->res().get()) : data->loading;
      if (read || (!edited && data->dirty))
        return QStringLiteral("row %1 (macro %2) %3")
            .arg(row)
            .arg(data->resID())
            .arg(read ? QStringLiteral("is being read") : QStringLiteral("is still to be read"));
    }
    return QString();
  }

  // The requests of the window's that have not ended, oldest first: the file channel's, and the
  // commands a store sends after it.
  static QList<const QObject*> Requests(const Walk& walk) {
    QList<const QObject*> out;
    for (const QObject* child : walk.show.vestro->children()) {
      const auto* file = qobject_cast<const VSWebDAVSocket*>(child);
      const auto* command = qobject_cast<const VSHTTPSocket*>(child);
      if ((file && !file->released()) || (command && !command->isReleased())) out << child;
    }
    return out;
  }
  static int Out(const Walk& walk) { return int(Requests(walk).size()); }
  // Runs the event loop until nothing moves but by the controller's replies let go: every request
  // out has reached the relay and its reply is held there (none is on its way either way), and
  // what the window posted meanwhile has been handled. How far requests and replies have gone then
  // no longer depends on how loaded the machine is, so neither does what the next step finds.
  // Offline there is no relay: replies come on the event loop. False when it never settled.
  static bool Settle(Walk& walk) {
    if (walk.show.offline) return EventLoopWait::PostedHandled();
    // Settled when the relay, asked while `asked` requests were out, answers that as many wait
    // and are held, and that many are still out.
    const auto settled = [&walk] {
      int asked = -1;
      bool answered = false;
      return EventLoopWait::Until(
                 [&] {
                   const int out = Out(walk);
                   for (const QString& line : walk.show.proxy.Lines()) {
                     const QStringList counts = line.split(u' ');
                     if (counts.size() != 3 || counts.constFirst() != QLatin1String("HELD")) continue;
                     answered = asked == out && counts.at(1).toInt() == out && counts.at(2).toInt() == out;
                     asked = -1;
                   }
                   if (!answered && asked < 0) {
                     asked = out;
                     walk.show.proxy.WriteLine(QStringLiteral("held"));
                   }
                   return answered;
                 },
                 20000) &&
             EventLoopWait::PostedHandled();
    };
    // What was posted may have sent a request: settled again, with nothing new out.
    for (int round = 0; round < 10; ++round) {
      const int out = Out(walk);
      if (!settled()) return false;
      if (Out(walk) == out) return true;
    }
    return false;
  }

  // Paced, lets go the reply to the oldest request out, the first the window made of those out;
  // false when the relay knows no connection of it.
  static bool LetGoOldest(Walk& walk) {
    const QList<const QObject*> out = Requests(walk);
    if (out.isEmpty()) return true;
    // A connection given up and opened anew may linger beside the one the request is on.
    const QTcpSocket* connection = nullptr;
    for (const QTcpSocket* each : out.constFirst()->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
      if (each->state() == QAbstractSocket::ConnectedState) connection = each;
    return connection &&
           walk.show.proxy.CommandAtOnce(QStringLiteral("let %1").arg(connection->localPort()), QStringLiteral("LET"));
  }
  // Runs the event loop until `done`, which is asked where the window has settled. Paced, the
  // replies out meanwhile are let go one at a time, the oldest request's first, each handled
  // before the next goes, so how far the window gets is the same on every run.
  static bool RunUntil(Walk& walk, const std::function<bool()>& done) {
    if (!walk.paced) return EventLoopWait::Until(done, 20000);
    for (int reply = 0; reply < 1000; ++reply) {
      if (!Settle(walk)) return false;
      if (done()) return true;
      if (Out(walk) > 0 ? !LetGoOldest(walk)
                        : !EventLoopWait::Until([&] { return done() || Out(walk) > 0; }, 20000))
        return false;
    }
    return false;
  }

  // Whether the window becomes quiet, and settles; when it does not, `why` says what it still
  // waits for. Paced, every reply it waits for is let go, and it settles with nothing out.
  static bool Quiet(Walk& walk, QString* why = nullptr) {
    QString waiting;
    const auto quiet = [&] {
      return RunUntil(walk, [&] {
        waiting = Waiting(walk);
        return waiting.isEmpty() && (!walk.paced || Out(walk) == 0);
      });
    };
    bool settled = false;
    for (int round = 0; round < 10 && quiet() && !settled; ++round) {
      settled = Settle(walk) && Waiting(walk).isEmpty();
      if (!settled) waiting = QStringLiteral("never settled");
    }
    if (why) *why = waiting;
    return settled;
  }

  // The distilled tests' opening: the controller holds macros 1 "One" and 3 "Three", the page
  // shows them with `row` chosen (none: -1), the window is quiet and the page's questions are
  // answered with their action.
  static bool OpenOnOneAndThree(Walk& walk, qint64 row) {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    if (!walk.show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                          {editor.Path(3), editor.file(3, QStringLiteral("Three"))}}))
      return false;
    walk.panel = walk.show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    if (!walk.panel) return false;
    if (row >= 0) {
      ListEditorTest::Show::SelectRow(walk.panel, row);
      const QString name = row == 0 ? QStringLiteral("One") : QStringLiteral("Three");
      if (!EventLoopWait::Until([&] { return walk.Header()->NameField()->mText() == name; }, 5000)) return false;
    }
    if (!Quiet(walk)) return false;
    walk.show.presenter.answer = Button::Action;
    return true;
  }
  // A distilled test's opening: the clipboard empty, online the replies through the relay (a
  // millisecond late, to be held), OpenOnOneAndThree on `row`; the stores of `refused` refused
  // (online Apache refuses them, offline a folder stands in the file's place); with `snapshot` the
  // files as opened are the last quiet point; with `hold` the replies are held from then on.
  struct Opening {
    qint64 row = 0;
    qint64 refused = 0;
    bool snapshot = false;
    bool hold = false;
  };
  static bool Open(Walk& walk, const Opening& opening) {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    QGuiApplication::clipboard()->clear();
    const bool refuses = opening.refused > 0;
    if (!walk.show.offline) {
      walk.show.replyDelay = 1;
      if (refuses) walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(opening.refused));
    }
    if (!OpenOnOneAndThree(walk, opening.row)) return false;
    if (walk.show.offline && refuses && !walk.show.FolderInPlaceOf(editor.Path(opening.refused))) return false;
    if (opening.snapshot) walk.quiet = ShowFilesSnapshot::Files(walk.Folder());
    return !opening.hold || walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING"));
  }
  // The row listing that number (-1: none), and its data.
  static qint64 RowNumber(const Walk& walk, qint64 number) {
    return walk.List()->RowWithID(number, QString(), walk.List()->recordType);
  }
  static VSResourceListRowDataPtr RowOf(const Walk& walk, qint64 number) {
    return walk.List()->rowData(RowNumber(walk, number));
  }
  // Types a name into the page's name field, key by key over what it holds, and leaves the field.
  static void TypeName(Walk& walk, const QString& name) {
    ListEditorTest::Retype(walk.Header()->NameField(), name);
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
  }
  // The opening of the refused pastes' tests: the controller refuses macro 4's stores (offline, a
  // folder stands in its file's place); macro 1 is copied and, online the controller's replies
  // held, pasted as new onto 4, which is chosen.
  static bool PasteOntoRefusedFour(Walk& walk) {
    if (!Open(walk, {.refused = 4, .snapshot = true}) || !walk.List()->EditCopy()) return false;
    if (!walk.show.offline && !walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")))
      return false;
    walk.show.presenter.answer = Button::Alternate;
    return walk.List()->EditPaste() && walk.Selected() == 4;
  }
  // Types a number into the page's number field, key by key, over what it holds.
  static void TypeNumber(Walk& walk, qint64 number) {
    QLineEdit* field = walk.Header()->NumberField();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(number));
  }

  // What the model finds wrong at a quiet point; empty when nothing.
  static QString Check(Walk& walk) {
    if (QString waiting; !Quiet(walk, &waiting)) return QStringLiteral("the window never became quiet: ") + waiting;
    // A read or listing that gave up leaves the page listing what it listed before: the user
    // refreshes it, as after any time-out.
    if (!walk.refreshedSinceCut) {
      walk.panel->RefreshList();
      walk.refreshedSinceCut = true;
      walk.Note(QStringLiteral("Refresh, a read or listing having given up"));
      if (QString waiting; !Quiet(walk, &waiting)) return QStringLiteral("the window never became quiet: ") + waiting;
    }
    const QMap<QString, QByteArray> files = ShowFilesSnapshot::Files(walk.Folder());
    VSResourceListBox* list = walk.List();
    QSet<QString> listed;
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list->rowData(row);
      const std::shared_ptr<Resource> shown = data && !data->folder ? data->res() : nullptr;
      if (!shown) continue;
      // A new record not applied yet is the page's, not the controller's; one whose store went
      // unanswered stays the page's, though the controller may have made it.
      const QString path = shown->Path();
      if (data->resID() == walk.panel->newResource() && !files.contains(path)) continue;
      if (listed.contains(path)) return path + QStringLiteral(" listed twice");
      listed << path;
      if (!files.contains(path)) {
        if (HoldsKeptEdits(walk, *data)) continue;
        return path + QStringLiteral(" listed, not on the controller");
      }
      const std::shared_ptr<Resource> stored = shown->Clone();
      stored->SetStringValue(files.value(path));
      const std::shared_ptr<Resource> listedRecord = data->resCopy ? data->resCopy : shown;
      if (stored->StringValue() != listedRecord->StringValue())
        return path + QStringLiteral(" lists another record than its file holds");
    }
    for (auto file = files.cbegin(); file != files.cend(); ++file)
      if (file.key().startsWith(QLatin1String("macros/")) && !listed.contains(file.key()))
        return file.key() + QStringLiteral(" on the controller, not listed");
    // No file changed that no step touched.
    QStringList paths = files.keys() + walk.quiet.keys();
    paths.removeDuplicates();
    for (const QString& path : std::as_const(paths)) {
      if (files.value(path) == walk.quiet.value(path) && files.contains(path) == walk.quiet.contains(path)) continue;
      const qint64 number = path.section(u'/', -1).section(u'.', 0, 0).toLongLong();
      const bool made = !walk.quiet.contains(path);
      if (!path.startsWith(QLatin1String("macros/")) ||
          (!walk.touched.contains(number) && !(made && walk.madeAnywhere)))
        return path + QStringLiteral(" changed, and no step touched it");
    }
    const QStringList told = walk.show.presenter.messages().mid(walk.toldBefore);
    const bool failureTold = std::any_of(told.cbegin(), told.cend(), [](const QString& message) {
      return message.contains(QLatin1String("could not")) || message.contains(QLatin1String("not stored")) ||
             message.contains(QLatin1String("may not have been"));
    });
    for (auto name = walk.applied.cbegin(); name != walk.applied.cend(); ++name) {
      const QString path = QStringLiteral("macros/%1.macro").arg(name.key());
      const QString stored = StoredName(files.value(path));
      if (stored == name.value()) continue;
      // Not answered in time, the store may have been made or not, nothing else.
      if (ToldUnanswered(walk, name.key())) {
        if (stored != StoredName(walk.quiet.value(path)))
          return QStringLiteral("%1 applied to macro %2 unanswered, its file holds \"%3\"")
              .arg(name.value())
              .arg(name.key())
              .arg(stored);
      } else if (!failureTold)
        return QStringLiteral("%1 applied to macro %2, its file holds \"%3\", nothing told")
            .arg(name.value())
            .arg(name.key())
            .arg(stored);
    }
    for (const qint64 number : std::as_const(walk.refusing)) {
      if (walk.refusedApplied.contains(number) && !failureTold)
        return QStringLiteral("a store of macro %1 refused, nothing told").arg(number);
      if (files.contains(QStringLiteral("macros/%1.macro").arg(number)))
        return QStringLiteral("macro %1 stored past the refusal").arg(number);
    }
    for (const qint64 number : std::as_const(walk.unanswered))
      if (!ToldUnanswered(walk, number))
        return QStringLiteral("a store of macro %1 gave up, not told as unanswered").arg(number);
    walk.quiet = files;
    walk.touched.clear();
    walk.madeAnywhere = false;
    walk.applied.clear();
    walk.refusedApplied.clear();
    walk.unanswered.clear();
    walk.toldBefore = walk.show.presenter.shown.size();
    return QString();
  }

  // Whether the user was told, since the last quiet point, that a store to that number (of the
  // record, or a copy to it) was not answered in time.
  static bool ToldUnanswered(const Walk& walk, qint64 number) {
    const QList<MessageDialog> told = walk.show.presenter.shown.mid(walk.toldBefore);
    const QRegularExpression named(QStringLiteral("\\bMacro %1\\b").arg(number));
    return std::any_of(told.cbegin(), told.cend(), [&named](const MessageDialog& dialog) {
      return dialog.message.contains(named) &&
             dialog.explanation.contains(QLatin1String("did not answer in time"));
    });
  }

  // The controller stops answering while its replies are held: every request out gives up at its
  // socket's time-out, made short. The stores among them are to be told as unanswered; the
  // controller may have done all of them.
  static QString TimeOut(Walk& walk) {
    // The cut falls where every request out waits at the relay: the same ones on every run.
    if (!Settle(walk)) return QStringLiteral("FAULT: the requests out never settled before the time-out");
    walk.show.proxy.WriteLine(QStringLiteral("awaiting"));
    QStringList awaiting;
    if (!EventLoopWait::Until(
            [&] {
              for (const QString& line : walk.show.proxy.Lines())
                if (line.startsWith(QLatin1String("AWAITING"))) awaiting = line.split(u'\t');
              return !awaiting.isEmpty();
            },
            5000))
      return QStringLiteral("FAULT: the relay told nothing awaiting");
    QList<QPointer<VSWebDAVSocket>> out;
    for (VSWebDAVSocket* socket : walk.show.vestro->findChildren<VSWebDAVSocket*>()) {
      if (socket->released()) continue;
      out << socket;
      socket->SetInactivityTimeout(kGiveUpMs);
    }
    if (!EventLoopWait::Until(
            [&] {
              return std::all_of(out.cbegin(), out.cend(),
                                 [](const QPointer<VSWebDAVSocket>& socket) { return !socket || socket->released(); });
            },
            20000))
      return QStringLiteral("FAULT: a request out never gave up");
    if (!Settle(walk)) return QStringLiteral("FAULT: the requests out never settled after the time-out");
    QStringList cut;
    for (const QString& line : awaiting.mid(1)) {
      const QString path = line.section(u' ', 1, 1);
      if (!path.contains(QLatin1String("/macros/"))) continue;
      const qint64 number = path.section(u'/', -1).section(u'.', 0, 0).toLongLong();
      cut << line.section(u' ', 0, 0) + u' ' + QString::number(number);
      if (line.startsWith(QLatin1String("PUT "))) walk.unanswered << number;
    }
    if (std::any_of(awaiting.cbegin() + 1, awaiting.cend(), [](const QString& line) {
          return line.startsWith(QLatin1String("GET ")) || line.startsWith(QLatin1String("PROPFIND "));
        }))
      walk.refreshedSinceCut = false;
    return QStringLiteral("controller: time-out, %1 gave up (%2)").arg(out.size()).arg(cut.join(QStringLiteral(", ")));
  }

  // A step may change the record of that number: what was applied to it before is no longer sure.
  static void Touch(Walk& walk, qint64 number) {
    walk.touched << number;
    walk.applied.remove(number);
  }
  // The page's Apply of what it shows now, as the model counts it.
  static void CountApply(Walk& walk, qint64 number, const QString& name) {
    Touch(walk, number);
    if (walk.refusing.contains(number))
      walk.refusedApplied << number;
    else if (!name.isEmpty())
      walk.applied.insert(number, name);
  }

  // The page as a step finds it, and the answer the step's questions get.
  struct Moment {
    Button answer = Button::Action;
    qint64 shown = -1;
    std::shared_ptr<Resource> shownRecord;
    // While the page shows a record with an edit, a step that stores it stores what it shows.
    qint64 typedNumber = -1;
    bool edited = false;
    // The record shown was never stored (the page's new record, or one whose first store was
    // refused): its row holds no stored copy.
    bool neverStored = false;
    // A number typed over another listed record's is asked about before the edit is stored:
    // answered other than with its action, nothing goes out.
    bool editGoesOut = false;
    QString Answered() const { return QStringLiteral(" (answers %1)").arg(AnswerName(answer)); }
  };
  static Moment Now(Walk& walk, Button answer) {
    walk.show.presenter.answer = answer;
    Moment now;
    now.answer = answer;
    now.shown = walk.Shown();
    now.shownRecord = walk.panel->shownRecord();
    RecordHeaderPanel* header = walk.Header();
    const qint64 typed = header ? header->NumberField()->text().toLongLong() : 0;
    now.typedNumber = typed > 0 ? typed : now.shown;
    // Stores of other records out leave nothing to store of the record shown.
    now.edited = walk.panel->touched();
    const VSResourceListRowDataPtr row = walk.List()->rowData(walk.List()->selectedRow());
    now.neverStored = now.shown >= 0 && (now.shown == walk.panel->newResource() || (row && !row->resCopy));
    const VSResourceListBox* list = walk.List();
    now.editGoesOut = now.typedNumber == now.shown ||
                      list->RowWithID(now.typedNumber, QString(), list->recordType) < 0 || answer == Button::Action;
    return now;
  }
  // The step leaves the record shown, as choosing another row does: its edit is stored.
  static void StoresEdit(Walk& walk, const Moment& now) {
    if (!now.edited) return;
    Touch(walk, now.shown);
    if (now.editGoesOut) CountApply(walk, now.typedNumber, QString());
  }

  // A name typed key by key into the record shown, and applied.
  static QString ApplyName(Walk& walk, const Moment& now) {
    RecordHeaderPanel* header = walk.Header();
    if (!header || !header->NameField()->isEnabled()) return QStringLiteral("name: no record shown");
    const QString name = QStringLiteral("N%1").arg(++walk.names);
    ListEditorTest::Retype(header->NameField(), name);
    QTest::keyClick(header->NameField(), Qt::Key_Tab);
    if (!walk.panel->ApplyButton()->isEnabled()) return QStringLiteral("typed name %1, Apply off").arg(name);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    Touch(walk, now.shown);
    // The name is sure to be stored when the record keeps its number (nothing to ask).
    if (now.editGoesOut)
      CountApply(walk, now.typedNumber, now.typedNumber == now.shown ? name : QString());
    return QStringLiteral("typed name %1 on macro %2 (number %3), Apply")
               .arg(name)
               .arg(now.shown)
               .arg(now.typedNumber) +
           now.Answered();
  }
  // Copy or Cut of the record chosen. A cut takes the record away, so the page leaves it first, as
  // choosing another row does: its edit is stored; one never stored goes unstored.
  static QString CopyOrCut(Walk& walk, const Moment& now, bool cut) {
    Touch(walk, walk.Selected());
    if (cut && !now.neverStored) StoresEdit(walk, now);
    (void)(cut ? walk.List()->EditCut() : walk.List()->EditCopy());
    return QStringLiteral("%1 macro %2").arg(cut ? "Cut" : "Copy").arg(now.shown) + now.Answered();
  }
  // Paste: with something to paste, the page first leaves the record shown; with nothing, nothing
  // happens.
  static QString Paste(Walk& walk, const Moment& now) {
    // Replace writes the number the clipboard's record has, which may be past the walk's numbers
    // (a copy of a new record's); Paste as New makes one anywhere.
    if (const std::optional<ResourceBundle> bundle = ResourceBundle::GetFromClipboard())
      for (const std::shared_ptr<Resource>& record : bundle->res)
        if (record) Touch(walk, record->resID);
    const bool pasted = walk.List()->EditPaste();
    if (pasted) StoresEdit(walk, now);
    walk.madeAnywhere = true;
    for (qint64 number = 1; number <= kRefused; ++number) Touch(walk, number);
    return QStringLiteral("Paste%1").arg(pasted ? "" : " (nothing)") + now.Answered();
  }
  // Duplicate of the record chosen as `to`. A copy over a listed record is asked about first: the
  // page's edit is stored only once the copy goes ahead.
  static QString DuplicateAs(Walk& walk, const Moment& now, qint64 to) {
    const VSResourceListBox* list = walk.List();
    const qint64 from = walk.Selected();
    const bool copies =
        to != from && (list->RowWithID(to, QString(), list->recordType) < 0 || now.answer == Button::Action);
    if (copies) StoresEdit(walk, now);
    Touch(walk, to);
    if (walk.refusing.contains(to) && copies && now.answer == Button::Action) walk.refusedApplied << to;
    walk.panel->Duplicate(from, to);
    return QStringLiteral("Duplicate macro %1 as %2").arg(walk.Selected()).arg(to) + now.Answered();
  }

  // The files the show holds after the walk: offline, once the window has gone, those the project
  // file holds; none when it does not unpack.
  static std::optional<QMap<QString, QByteArray>> ShowFiles(const Walk& walk) {
    if (walk.show.offline && !walk.show.window) return walk.show.Packed();
    return ShowFilesSnapshot::Files(walk.Folder());
  }

  // A way out as the model foresees it, the window quiet: whether an edit is kept off the record
  // shown, the number the page's own leave stores the record shown under (none: -1), and the
  // answer its questions get.
  struct Leaving {
    bool kept = false;
    qint64 pendingTo = -1;
    qint64 shown = -1;
    Button answer = Button::Action;
  };
  static Leaving Foresee(Walk& walk, const char* way) {
    Leaving leaving;
    leaving.pendingTo = walk.panel->HasPendingEdits() ? walk.Header()->NumberField()->text().toLongLong() : -1;
    leaving.shown = walk.Shown();
    if (leaving.pendingTo >= 0) {
      Touch(walk, leaving.pendingTo);
      Touch(walk, leaving.shown);
    }
    leaving.answer = walk.leaveAnswer.value_or(walk.Answer());
    // The page's own leave stores the record shown first, as choosing another row would: an edit
    // kept on it is stored, and so is nothing left to ask about. Under another listed record's
    // number, the overwrite answered with its action, it replaces that record, an edit kept on it
    // going with it, as at Apply.
    const bool overwrites =
        leaving.pendingTo >= 0 && leaving.pendingTo != leaving.shown && leaving.answer == Button::Action;
    for (qint64 row = 0; row < walk.List()->RowCount(); ++row)
      if (const VSResourceListRowDataPtr data = walk.List()->rowData(row);
          data && HoldsKeptEdits(walk, *data) &&
          !(data->res() == walk.panel->shownRecord() && walk.panel->HasPendingEdits()) &&
          !(overwrites && data->resID() == leaving.pendingTo))
        leaving.kept = true;
    walk.show.presenter.answer = leaving.answer;
    walk.Note(QStringLiteral("%1 (answers %2)%3")
                  .arg(QLatin1String(way), QLatin1String(AnswerName(leaving.answer)),
                       leaving.kept ? QStringLiteral(", an edit kept") : QString()));
    return leaving;
  }
  // Whether the files are the last quiet point's, but for those of the record the page's own leave
  // stored, which may have changed.
  static bool QuietButTheShown(const Walk& walk, QMap<QString, QByteArray> files, const Leaving& leaving) {
    QMap<QString, QByteArray> quiet = walk.quiet;
    if (leaving.pendingTo >= 0) {
      const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
      for (const qint64 number : {leaving.pendingTo, leaving.shown}) {
        QString path = editor.Path(number);
        while (path.startsWith(u'/')) path.remove(0, 1);
        files.remove(path);
        quiet.remove(path);
      }
    }
    return files == quiet;
  }
  // What the window told from the message `from` on, as a way out reads it: whether it asked about
  // kept edits, asked a question with Cancel, told a store failed, and the account of it.
  struct Told {
    bool asked = false;
    bool questioned = false;
    bool failure = false;
    QString account;
  };
  static Told ToldSince(const Walk& walk, qsizetype from, const char* way) {
    Told told;
    QStringList messages;
    for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index) {
      const MessageDialog& dialog = walk.show.presenter.shown.at(index);
      messages << dialog.message;
      told.asked = told.asked || dialog.alternateCaption == QLatin1String("Discard Changes");
      told.questioned = told.questioned || dialog.cancelVisible;
      told.failure = told.failure || dialog.message.contains(QLatin1String("could not"));
    }
    told.account = QStringLiteral(" (told at the %1: %2)").arg(QLatin1String(way), messages.join(QStringLiteral(" | ")));
    return told;
  }

  // Close, its question answered as drawn. Empty when the window kept its word.
  static QString Close(Walk& walk) {
    const Leaving leaving = Foresee(walk, "Close");
    const qsizetype before = walk.show.presenter.shown.size();
    QPointer<ShowEditorWindow> window(walk.show.window);
    bool cancelled = false;
    // Only this close's cancel: the window may stay, and close again once this call has ended.
    const QMetaObject::Connection watch =
        QObject::connect(window, &ShowEditorWindow::CloseCancelled, window, [&cancelled] { cancelled = true; });
    window->CloseWindow();
    const bool ended = RunUntil(walk, [&] { return window.isNull() || cancelled; });
    QObject::disconnect(watch);
    if (!ended) return QStringLiteral("Close never ended");
    // The account of a fault found below reads the window only while it is there.
    if (window.isNull()) walk.show.window = nullptr;
    const Told told = ToldSince(walk, before, "close");
    // A store the leave makes that is refused is told, and the window stays with the edit.
    const bool refusedAtLeave = told.failure && !window.isNull();
    // A question the page asks before it stores (a number taken by another record), answered
    // other than with its action (Cancel, or a button it does not show, which the stand-in
    // presenter gives all the same), ends the close there: the window stays with all it holds.
    const bool cancelledAtLeave = told.questioned && leaving.answer != Button::Action && !window.isNull();
    if (leaving.kept && !told.asked && !refusedAtLeave && !cancelledAtLeave)
      return QStringLiteral("an edit kept, Close did not ask") + told.account;
    if (!told.asked && !window.isNull() && !refusedAtLeave && !cancelledAtLeave)
      return QStringLiteral("Close asked nothing and the window stays") + told.account;
    if (told.asked && !walk.refusing.contains(leaving.pendingTo) && !leaving.kept)
      return QStringLiteral("Close asked with no edit kept: ") + walk.show.presenter.shown.constLast().explanation;
    if (told.asked && leaving.answer == Button::Alternate) {
      if (!RunUntil(walk, [&] { return window.isNull(); })) return QStringLiteral("Discard kept the window");
    }
    if (window.isNull()) {
      walk.show.window = nullptr;
      const std::optional<QMap<QString, QByteArray>> files = ShowFiles(walk);
      if (!files) return QStringLiteral("the project file does not unpack");
      // Offline the close packs the project file: it holds what was stored, asked or not.
      if ((told.asked || walk.show.offline) && !QuietButTheShown(walk, *files, leaving))
        return told.asked ? QStringLiteral("a discarded close changed files")
                          : QStringLiteral("the project file holds files no step stored");
    }
    return QString();
  }

 private slots:
  // Macro 3 duplicated over macro 1 (Replace): macro 1's file holds the copy, and so does its row,
  // also when the store lands in the second the file was last changed (a listing tells the files'
  // dates to the second: the relay holds the store's answer while the test gives the file its old
  // date back), and once the list is read again.
  void duplicateOverATakenNumberIsListed() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    QVERIFY(walk.show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                             {editor.Path(3), editor.file(3, QStringLiteral("Three"))}}));
    walk.panel = walk.show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    QVERIFY(walk.panel);
    ListEditorTest::Show::SelectRow(walk.panel, 1);
    QTRY_COMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Three"));
    QVERIFY(Quiet(walk));
    QFile first(walk.Folder() + editor.Path(1));
    const QDateTime listed = QFileInfo(first).lastModified();
    walk.show.presenter.answer = Button::Action;
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    walk.panel->Duplicate(3, 1);
    QVERIFY(EventLoopWait::Until([&] { return StoredName(walk.show.File(editor.Path(1))) == QLatin1String("Three"); },
                                 10000));
    QVERIFY(first.open(QIODevice::ReadWrite) && first.setFileTime(listed, QFileDevice::FileModificationTime));
    first.close();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.shown.size(), qsizetype(1));
    QCOMPARE(StoredName(walk.List()->rowData(0)->res()->StringValue()), QStringLiteral("Three"));
    walk.panel->RefreshList();
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.List()->rowData(0)->res()->StringValue()), QStringLiteral("Three"));
  }

  // A record renamed and applied while its deletion is out is stored after the deletion, by the
  // queue's order: its row stays and shows what its file holds.
  void appliedAfterItsDeletionStays() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .hold = true}));
    walk.panel->DeleteSelected();
    for (const QString& name : {QStringLiteral("Kept"), QStringLiteral("Kept again")}) {
      TypeName(walk, name);
      QVERIFY(walk.panel->ApplyButton()->isEnabled());
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Kept again"));
    const qint64 row = RowNumber(walk, 3);
    QVERIFY(row >= 0);
    QCOMPARE(StoredName(walk.List()->rowData(row)->res()->StringValue()), QStringLiteral("Kept again"));
    QCOMPARE(walk.List()->RowCount(), qint64(2));
    // The page goes on showing it: nothing it showed was deleted in the end.
    QCOMPARE(walk.Selected(), qint64(3));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Kept again"));
  }

  // A record deleted after a cut has removed its file is deleted: the file gone is what the
  // deletion was for, so nothing is told as refused and the row goes, its edit with it.
  void deletedAfterItsCutIsGone() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .hold = true}));
    QVERIFY(walk.List()->EditCut());
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Edited"));
    walk.panel->DeleteSelected();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    for (const MessageDialog& dialog : std::as_const(walk.show.presenter.shown))
      QVERIFY2(!dialog.message.contains(QLatin1String("could not")), qPrintable(dialog.message));
    QVERIFY(walk.show.File(editor.Path(3)).isEmpty());
    QCOMPARE(RowNumber(walk, 3), qint64(-1));
  }

  // A copy whose answer comes once the user has gone on to a new record leaves the page on that
  // record: what was typed on it stays chosen, and Apply stores it.
  void duplicateAnsweredAfterNewKeepsTheNew() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .hold = true}));
    walk.panel->Duplicate(3, 2);
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const qint64 made = walk.panel->newResource();
    QCOMPARE(made, qint64(4));
    TypeName(walk, QStringLiteral("Fresh"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(2))), QStringLiteral("Three"));
    QCOMPARE(walk.Selected(), made);
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Fresh"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(made))), QStringLiteral("Fresh"));
    QCOMPARE(walk.show.presenter.shown.size(), qsizetype(0));
  }

  // A new record refused after the user has made the next one: the next one stays listed and
  // chosen with what was typed on it, and Apply stores it; the refused one is kept, to be asked.
  void newRefusedAfterTheNextNewKeepsTheNext() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 4, .hold = true}));
    for (const QString& name : {QStringLiteral("Refused"), QStringLiteral("Fresh")}) {
      QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
      TypeName(walk, name);
      if (name == QLatin1String("Refused")) QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    const qint64 next = walk.Shown();
    QCOMPARE(next, qint64(5));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 could not be stored.")});
    QCOMPARE(walk.Selected(), next);
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Fresh"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(next))), QStringLiteral("Fresh"));
  }

  // A new record refused after the user has made the next one, with nothing typed on that: the
  // next one stays the page's new record, which Cancel takes away unstored, and the refused one
  // keeps its row and its edits, held by the window, also across a listing.
  void newRefusedAfterTheNextNewStaysApart() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 4, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    TypeName(walk, QStringLiteral("Refused"));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const qint64 next = walk.panel->newResource();
    QCOMPARE(next, qint64(5));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 could not be stored.")});
    QCOMPARE(walk.panel->newResource(), next);
    QCOMPARE(walk.Selected(), next);
    QVERIFY(walk.panel->RevertButton()->isEnabled());
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(RowNumber(walk, next), qint64(-1));
    walk.panel->RefreshList();
    QVERIFY(Quiet(walk));
    const qint64 refused = RowNumber(walk, 4);
    QVERIFY(refused >= 0);
    QCOMPARE(StoredName(walk.List()->rowData(refused)->res()->StringValue()), QStringLiteral("Refused"));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 could not be stored.")});
    QVERIFY(walk.show.File(editor.Path(next)).isEmpty());
  }

  // New while the page shows another record, and the new record whose store was refused waits in
  // its row: the new record is chosen again and shown, and the name typed next is its own, not
  // that of the record shown before (which New stores first).
  void newChoosesTheWaitingNewRecordAgain() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const qint64 made = walk.panel->newResource();
    QVERIFY(made >= 0);
    const std::shared_ptr<Resource> fresh = walk.panel->shownRecord();
    // Its store is refused; the answer waits until another record is chosen and edited.
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QCOMPARE(walk.Selected(), qint64(1));
    TypeName(walk, QStringLiteral("Edited"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until([&] { return walk.panel->newResource() == made; }, 10000));
    QCOMPARE(walk.Selected(), qint64(1));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), made);
    QCOMPARE(walk.panel->shownRecord(), fresh);
    TypeName(walk, QStringLiteral("Fresh"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QCOMPARE(StoredName(fresh->StringValue()), QStringLiteral("Fresh"));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Edited"));
    const qint64 first = RowNumber(walk, 1);
    QCOMPARE(StoredName(walk.List()->rowData(first)->res()->StringValue()), QStringLiteral("Edited"));
  }

  // A copy answered while the user is still on its source: the listing it starts ends after the
  // user has typed on that source, and the page's record stays chosen with what was typed.
  void typedWhileTheCopyIsListedStays() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1}));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold PROPFIND"), QStringLiteral("HOLDING")));
    walk.panel->Duplicate(3, 2);
    QVERIFY(EventLoopWait::Until(
        [&] {
          return walk.show.window->Queue().idle() && !walk.show.window->storesPending() &&
                 walk.List()->listingInProgress();
        },
        10000));
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.Selected(), qint64(3));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Typed"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(2))), QStringLiteral("Three"));
    QCOMPARE(walk.show.presenter.shown.size(), qsizetype(0));
  }

  // A new record refused after the user made the next one, applied again under another number
  // and deleted while that store is out: the deletion reaches the controller after the store.
  void refusedNewAppliedAgainIsDeleted() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 4, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    TypeName(walk, QStringLiteral("Refused"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(5));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 could not be stored.")});
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    const qint64 refused = RowNumber(walk, 4);
    QVERIFY(refused >= 0);
    ListEditorTest::Show::SelectRow(walk.panel, refused);
    QCOMPARE(walk.Selected(), qint64(4));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    TypeNumber(walk, 7);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), qint64(7));
    QTest::mouseClick(walk.panel->DeleteButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.File(editor.Path(7)).isEmpty());
    QCOMPARE(RowNumber(walk, 7), qint64(-1));
    QVERIFY(walk.show.File(editor.Path(4)).isEmpty());
  }

  // A new record applied twice, the first store refused while the second is out, and that one
  // refused too: the record is still one never stored, which Cancel takes away with no request.
  void newAppliedTwiceBothRefusedStaysNew() {
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 4, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
      TypeName(walk, name);
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.panel->newResource(), qint64(4));
    QCOMPARE(walk.Selected(), qint64(4));
    QCOMPARE(walk.panel->RevertButton()->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QVERIFY(Quiet(walk));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QVERIFY(walk.show.window->keptStores().isEmpty());
  }

  // A renumbering refused while a listing gave the record's old file a row of its own that was
  // never read (its read refused, or still on its way): the record takes its number and its file
  // back, and the listing's row goes, so one row lists that number.
  void refusedRenumberLeavesOneRowOfItsNumber() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(kRefused));
    // The record is made on the page, so no read of its file is needed to edit it.
    const qint64 made = 4;
    walk.show.apache.Refuse("GET", walk.show.kShow + editor.Path(made));
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), made);
    TypeName(walk, QStringLiteral("Made"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(made))), QStringLiteral("Made"));
    const std::shared_ptr<Resource> record = walk.panel->shownRecord();
    QVERIFY(record);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(kRefused), QStringLiteral("HOLDING")));
    TypeNumber(walk, kRefused);
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    // While the store waits, a listing finds the old file under no row and lists it anew.
    walk.panel->RefreshList();
    VSResourceListBox* list = walk.List();
    QVERIFY(EventLoopWait::Until(
        [&] {
          const qint64 row = list->RowWithID(made, QString(), list->recordType);
          return !list->listingInProgress() && row >= 0 && !list->rowData(row)->loading;
        },
        10000));
    QVERIFY(list->rowData(list->RowWithID(made, QString(), list->recordType))->res() != record);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    QList<std::shared_ptr<Resource>> listed;
    for (qint64 row = 0; row < list->RowCount(); ++row)
      if (list->rowData(row)->resID() == made) listed << list->rowData(row)->res();
    QCOMPARE(listed, QList<std::shared_ptr<Resource>>{record});
    QCOMPARE(walk.Selected(), made);
    QCOMPARE(walk.panel->shownRecord(), record);
    QCOMPARE(walk.Header()->NumberField()->text(), QString::number(kRefused));
  }

  // A renumbering refused after the user stored the old file's record anew, as the listing gave it
  // while the renumbering waited: that store is of another record, so the window still keeps the
  // refused one, whose row holds the number applied, until it is stored or discarded; the old
  // number is listed once, by the record stored there.
  void refusedRenumberingKeptPastAStoreOfItsOldFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused}));
    const QString refusedFile = editor.Path(kRefused).section(u'/', -1);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + refusedFile, QStringLiteral("HOLDING")));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    walk.panel->RefreshList();
    VSResourceListBox* list = walk.List();
    const auto oldFileRow = [&] { return list->RowWithID(1, QString(), list->recordType); };
    QVERIFY(EventLoopWait::Until(
        [&] {
          const VSResourceListRowDataPtr data = list->rowData(oldFileRow());
          return !list->listingInProgress() && data && !data->loading && !data->dirty;
        },
        10000));
    ListEditorTest::Show::SelectRow(walk.panel, oldFileRow());
    QTRY_COMPARE(walk.Header()->NameField()->mText(), QStringLiteral("One"));
    TypeName(walk, QStringLiteral("Later"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Later"));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    qint64 refusedRow = -1;
    qint64 listingOne = 0;
    for (qint64 row = 0; row < list->RowCount(); ++row)
      if (const VSResourceListRowDataPtr data = list->rowData(row); data && data->res()) {
        if (data->resID() == kRefused) refusedRow = row;
        if (data->resID() == 1) ++listingOne;
      }
    QVERIFY(refusedRow >= 0);
    QVERIFY(HoldsKeptEdits(walk, *list->rowData(refusedRow)));
    QCOMPARE(listingOne, qint64(1));
  }

  // A listed file gone by the time its row reads it, and written anew within the second it was
  // listed in: the next listing tells the same date, and the row reads what the file holds now.
  void readOfAFileGoneReadsItWhenItComesBack() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    QVERIFY(walk.show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                             {editor.Path(3), editor.file(3, QStringLiteral("Three"))}}));
    walk.panel = walk.show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    QVERIFY(walk.panel);
    QVERIFY(Quiet(walk));
    QFile file(walk.Folder() + editor.Path(2));
    const auto write = [&](const QString& name) {
      return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(editor.file(2, name)) > 0;
    };
    QVERIFY(write(QStringLiteral("Outside")));
    file.close();
    const QDateTime listed = QFileInfo(file).lastModified();
    // The listing's reply is held once the controller has made it (the relay counts the replies
    // made since its last count), while the file goes.
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold PROPFIND"), QStringLiteral("HOLDING")));
    // Asks the relay for its count of the replies made since the last count until it tells one
    // (with `made`, one above none).
    const auto counted = [&](bool made) {
      bool told = false;
      walk.show.proxy.WriteLine(QStringLiteral("count"));
      return EventLoopWait::Until(
          [&] {
            for (const QString& line : walk.show.proxy.Lines()) {
              if (!line.startsWith(QLatin1String("REPLIES "))) continue;
              told = told || !made || line != QLatin1String("REPLIES 0");
              if (!told) walk.show.proxy.WriteLine(QStringLiteral("count"));
            }
            return told;
          },
          10000);
    };
    QVERIFY(counted(false));
    walk.panel->RefreshList();
    QVERIFY(counted(true));
    QVERIFY(file.remove());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    VSResourceListBox* list = walk.List();
    const auto row = [&] { return list->rowData(list->RowWithID(2, QString(), list->recordType)); };
    QVERIFY(EventLoopWait::Until([&] { return row() && !row()->loading && !row()->dirty; }, 10000));
    QVERIFY(write(QStringLiteral("Back")));
    QVERIFY(file.setFileTime(listed, QFileDevice::FileModificationTime));
    file.close();
    walk.panel->RefreshList();
    QVERIFY(Quiet(walk));
    QVERIFY(row() && row()->resCopy);
    QCOMPARE(StoredName(row()->res()->StringValue()), QStringLiteral("Back"));
  }

  // A name applied twice while the first store waits, both stores refused: the row goes back to
  // what its file holds, not to the first name, which was never stored either.
  void refusedAppliedAgainListsWhatItsFileHolds() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 3, .hold = true}));
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
      TypeName(walk, name);
      QVERIFY(walk.panel->ApplyButton()->isEnabled());
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 3 could not be stored.")});
    const VSResourceListRowDataPtr data =
        RowOf(walk, 3);
    QVERIFY(data && data->resCopy);
    QCOMPARE(StoredName(data->resCopy->StringValue()), StoredName(walk.show.File(editor.Path(3))));
    QCOMPARE(StoredName(data->res()->StringValue()), QStringLiteral("Second"));
  }

  // A record whose file could not be read shows nothing to edit, and the user leaves it as any
  // other: nothing is stored, nothing asked, and Close asks nothing of it.
  void unreadableRecordLeftAsShown() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.apache.Refuse("GET", walk.show.kShow + editor.Path(3));
    QVERIFY(Open(walk, {.row = -1}));
    ListEditorTest::Show::SelectRow(walk.panel, 1);
    QCOMPARE(walk.Selected(), qint64(3));
    QVERIFY(!walk.Header()->NameField()->isEnabled());
    QVERIFY(!walk.panel->ApplyButton()->isEnabled());
    QVERIFY(!walk.panel->HasPendingEdits());
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QCOMPARE(walk.Selected(), qint64(1));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.messages(), QStringList());
    QVERIFY(walk.show.window->keptStores().isEmpty());
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
  }

  // A record whose file could not be read, copied: the copy is refused and said, and the clipboard
  // holds no record of it. (It was copied as the blank record the row held, which a paste wrote
  // over another record.)
  void unreadableRecordNotCopied() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.apache.Refuse("GET", walk.show.kShow + editor.Path(3));
    QVERIFY(Open(walk, {.row = -1}));
    QGuiApplication::clipboard()->clear();
    ListEditorTest::Show::SelectRow(walk.panel, 1);
    QCOMPARE(walk.Selected(), qint64(3));
    QVERIFY(walk.List()->EditCopy());
    QCOMPARE(walk.show.presenter.messages(),
             QStringList{QStringLiteral("Macro 3 was not copied: its file could not be read, and a copy would hold "
                                        "none of what it holds.")});
    QVERIFY(!ResourceBundle::GetFromClipboard());
  }

  // A renumbering to the refused number kept on the page, then a step that leaves the record
  // shown with nothing stored: a paste with nothing to paste, a copy over a listed record answered
  // Cancel. The edit stays as typed and no store goes out, so none is
  // told as refused: the user reads only the step's own question.
  void stepsStoringNothingTellNothing_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("paste of nothing") << QStringLiteral("paste") << QStringList();
    QTest::newRow("copy over a listed record declined")
        << QStringLiteral("duplicate")
        << QStringList{QStringLiteral("Are you sure you want to copy Macro 1 to Macro 3 which will overwrite the "
                                      "existing Macro 3?")};
  }
  void stepsStoringNothingTellNothing() {
    QFETCH(QString, step);
    QFETCH(QStringList, told);
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .snapshot = true}));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(Check(walk), QString());
    const QStringList kept{QStringLiteral("Macro 9 could not be stored.")};
    QCOMPARE(walk.show.window->keptStores(), kept);
    const qsizetype before = walk.show.presenter.shown.size();
    const Moment now = Now(walk, Button::Cancel);
    QVERIFY(now.edited);
    if (step == u"paste")
      Paste(walk, now);
    else
      DuplicateAs(walk, now, 3);
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.presenter.messages().mid(before), told);
    QCOMPARE(walk.Selected(), qint64(1));
    QVERIFY(walk.panel->HasPendingEdits());
    QCOMPARE(walk.Header()->NumberField()->text(), QString::number(kRefused));
    QCOMPARE(walk.show.window->keptStores(), kept);
  }

  // The page's new record refused once the user had chosen another record and typed the new
  // record's number there: the page shows that other record, and its Apply asks before it takes the
  // number from the new record's row. Answered Cancel, nothing is stored and nothing told.
  void numberOfTheNewRecordDeclinedStoresNothing() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(kRefused));
    // The highest number listed is the one below the refused, so New makes that one.
    QVERIFY(walk.show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                             {editor.Path(kRefused - 1), editor.file(kRefused - 1, QStringLiteral("Eight"))}}));
    walk.panel = walk.show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    QVERIFY(walk.panel);
    QVERIFY(Quiet(walk));
    walk.quiet = ShowFilesSnapshot::Files(walk.Folder());
    walk.show.presenter.answer = Button::Action;
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("One"));
    TypeNumber(walk, kRefused);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.messages(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    QCOMPARE(walk.panel->newResource(), kRefused);
    QCOMPARE(walk.Selected(), qint64(1));
    QCOMPARE(Check(walk), QString());
    const qsizetype before = walk.show.presenter.shown.size();
    ApplyName(walk, Now(walk, Button::Cancel));
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.presenter.messages().mid(before),
             QStringList{QStringLiteral("Are you sure you want to change the number of Macro 1 to Macro 9 which will "
                                        "overwrite the existing Macro 9?")});
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
    QVERIFY(walk.panel->HasPendingEdits());
  }

  // A renumbering refused after another record took the old number while it waited (macro 3
  // renumbered to 1, free on the page then, its store still out and the page back on the refused
  // record): the old file is that record's now, so the refused record keeps the number applied,
  // as one never stored, one row lists 1, and the refused record applied again under another
  // number leaves the file of 1 to its record.
  void refusedRenumberKeepsItsNumberWhenTheOldOneIsTaken() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .hold = true}));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    // The record as applied: no read of it on its way takes its place any more.
    const std::shared_ptr<Resource> refused = walk.panel->shownRecord();
    VSResourceListBox* list = walk.List();
    ListEditorTest::Show::SelectRow(walk.panel, list->RowWithID(3, QString(), list->recordType));
    QCOMPARE(walk.Selected(), qint64(3));
    TypeNumber(walk, 1);
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    ListEditorTest::Show::SelectRow(walk.panel, list->RowWithResource(refused));
    QCOMPARE(walk.panel->shownRecord(), refused);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.shown.size(), qsizetype(1));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Three"));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    QList<std::shared_ptr<Resource>> listingOne;
    for (qint64 row = 0; row < list->RowCount(); ++row)
      if (list->rowData(row)->resID() == 1) listingOne << list->rowData(row)->res();
    QCOMPARE(listingOne.size(), qsizetype(1));
    QVERIFY(listingOne.constFirst() != refused);
    const qint64 refusedRow = list->RowWithResource(refused);
    QCOMPARE(list->rowData(refusedRow)->resID(), kRefused);
    QVERIFY(HoldsKeptEdits(walk, *list->rowData(refusedRow)));
    QCOMPARE(walk.panel->shownRecord(), refused);
    TypeNumber(walk, 7);
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(7))), QStringLiteral("One"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Three"));
    QVERIFY(walk.show.window->keptStores().isEmpty());
  }

  // A copy queued behind a store that waits, while a listing ends: its row, listed at once, stays
  // through the listing, so New takes the number after it, and the copy's file is listed in it.
  void copyListedThroughAListingBeforeItsStore() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1}));
    const qint64 copied = 7;
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(3), QStringLiteral("HOLDING")));
    TypeName(walk, QStringLiteral("Renamed"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    walk.panel->Duplicate(3, copied);
    VSResourceListBox* list = walk.List();
    walk.panel->RefreshList();
    QVERIFY(EventLoopWait::Until([&] { return !list->listingInProgress(); }, 10000));
    QVERIFY(walk.show.File(editor.Path(copied)).isEmpty());
    QVERIFY(list->RowWithID(copied, QString(), list->recordType) >= 0);
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), copied + 1);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(copied))), QStringLiteral("Renamed"));
    const qint64 row = list->RowWithID(copied, QString(), list->recordType);
    QVERIFY(row >= 0);
    QCOMPARE(StoredName(list->rowData(row)->res()->StringValue()), QStringLiteral("Renamed"));
  }

  // Cut while the record shows a number whose overwrite the user does not agree to: the page
  // leaves the record first, as choosing another row does, so nothing is cut and the record and
  // its file stay, with the number as typed.
  void cutOfARecordWhoseEditIsRefusedCutsNothing() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1}));
    TypeNumber(walk, 1);
    walk.show.presenter.answer = Button::Cancel;
    QVERIFY(walk.List()->EditCut());
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.messages(),
             QStringList{QStringLiteral("Are you sure you want to change the number of Macro 3 to Macro 1 which will "
                                        "overwrite the existing Macro 1?")});
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
    QCOMPARE(walk.Selected(), qint64(3));
    QCOMPARE(walk.Header()->NumberField()->text(), QStringLiteral("1"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
  }

  // A number typed on a record while its cut is out, its Apply not agreed to (the number is
  // taken): once the cut has removed the file the record goes as a deleted one does, its row and
  // the page showing it with what was typed, and nothing is kept to be asked about.
  void cutRecordGoesWithWhatWasTypedOnIt() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.hold = true}));
    QVERIFY(walk.List()->EditCut());
    TypeNumber(walk, 3);
    walk.show.presenter.answer = Button::Cancel;
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.panel->HasPendingEdits());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.File(editor.Path(1)).isEmpty());
    QCOMPARE(RowNumber(walk, 1), qint64(-1));
    QCOMPARE(walk.Selected(), qint64(-1));
    QVERIFY(!walk.panel->HasPendingEdits());
    QVERIFY(walk.show.window->keptStores().isEmpty());
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
  }

  // A record cut, renumbered while the cut is out, and another number typed on it while that
  // store waits, its Apply not agreed to: the renumbering is refused and kept under the number
  // applied, and the record stays with its edits past its file's going, under its own number.
  void refusedRenumberTypedOverIsKeptPastItsCut() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .hold = true}));
    QVERIFY(walk.List()->EditCut());
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    // The record as applied: a read of it asked for when its row was chosen no longer replaces it.
    const std::shared_ptr<Resource> record = walk.panel->shownRecord();
    QVERIFY(record);
    TypeNumber(walk, 3);
    walk.show.presenter.answer = Button::Cancel;
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.File(editor.Path(1)).isEmpty());
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    const VSResourceListRowDataPtr data = walk.List()->rowData(walk.List()->RowWithResource(record));
    QVERIFY(data);
    QCOMPARE(data->resID(), qint64(1));
    QCOMPARE(record->newResID, qint64(3));
    QVERIFY(HoldsKeptEdits(walk, *data));
  }

  // A new record left for another while its store is out, and its own copy pasted over it
  // (Replace), both stores refused: its row held the pasted record by then, so the page has no new
  // record left, the row goes with the refused paste and the next New makes a record of its own.
  void newPastedOverWhileItsStoreIsOutIsNoNewRecord() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 4}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    TypeName(walk, QStringLiteral("Made"));
    QVERIFY(walk.List()->EditCopy());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(4).section(u'/', -1),
                                    QStringLiteral("HOLDING")));
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QCOMPARE(walk.Selected(), qint64(1));
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(4));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.panel->newResource(), qint64(-1));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QVERIFY(walk.show.window->keptStores().isEmpty());
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    QCOMPARE(walk.Selected(), qint64(4));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Untitled Macro"));
  }

  // Cut of the record shown with a name and a number typed on it: the page leaves it first, as it
  // leaves it for another row, so the record is stored under its number (over macro 1, as the
  // user agrees) and then cut from there; no row is left, and a paste brings the record back as
  // typed. Where the user does not agree, the edits stay on the page and nothing is cut.
  void cutOfAnEditedRecordLeavesItFirst_data() {
    QTest::addColumn<bool>("agreed");
    QTest::newRow("stored, then cut") << true;
    QTest::newRow("not stored, not cut") << false;
  }
  void cutOfAnEditedRecordLeavesItFirst() {
    QFETCH(bool, agreed);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1}));
    TypeName(walk, QStringLiteral("Typed"));
    TypeNumber(walk, 1);
    walk.show.presenter.answer = agreed ? Button::Action : Button::Cancel;
    QVERIFY(walk.List()->EditCut());
    QVERIFY(Quiet(walk));
    VSResourceListBox* list = walk.List();
    if (!agreed) {
      QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
      QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
      QCOMPARE(walk.Selected(), qint64(3));
      QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
      QVERIFY(walk.panel->HasPendingEdits());
      return;
    }
    QVERIFY(walk.show.File(editor.Path(1)).isEmpty());
    QVERIFY(walk.show.File(editor.Path(3)).isEmpty());
    QCOMPARE(list->RowCount(), qint64(0));
    QVERIFY(walk.show.window->keptStores().isEmpty());
    QVERIFY(list->EditPaste());
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Typed"));
  }

  // A new record refused after the user went on to another and typed on it: the refused one waits
  // in its row as the page's new record, and the page goes on showing the other with what was
  // typed, also once a listing finds its file changed, read under the edits.
  void refusedNewWaitsWhileAnotherIsEdited() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 4}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(4).section(u'/', -1),
                                    QStringLiteral("HOLDING")));
    ListEditorTest::Show::SelectRow(walk.panel, 1);
    QCOMPARE(walk.Selected(), qint64(3));
    TypeName(walk, QStringLiteral("Typed"));
    // The file changes on the controller, under another date than it was listed with.
    QFile file(walk.Folder() + editor.Path(3));
    const QDateTime listed = QFileInfo(file).lastModified();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(editor.file(3, QStringLiteral("Outside"))) > 0);
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(listed.addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    walk.panel->RefreshList();
    VSResourceListBox* list = walk.List();
    const auto row = [&] { return list->rowData(list->RowWithID(3, QString(), list->recordType)); };
    // The listing finds the file changed; read under the edits, the row keeps them and knows what
    // its file holds now.
    QVERIFY(EventLoopWait::Until(
        [&] {
          return !list->listingInProgress() && row() && !row()->dirty && row()->resCopy &&
                 StoredName(row()->resCopy->StringValue()) == QLatin1String("Outside");
        },
        10000));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until([&] { return walk.panel->newResource() == 4; }, 10000));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 could not be stored.")});
    QCOMPARE(walk.Selected(), qint64(3));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Typed"));
  }

  // New while the renumbering of the highest record is out: the number it leaves is not free yet
  // (refused, the record takes it back), so the new record takes the next one, and once the
  // refusal is in one row lists each number.
  void newWhileARenumberingIsOutTakesTheNextNumber() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 2}));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(2).section(u'/', -1),
                                    QStringLiteral("HOLDING")));
    TypeNumber(walk, 2);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), qint64(2));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 2 could not be stored.")});
    QCOMPARE(walk.panel->newResource(), qint64(4));
    VSResourceListBox* list = walk.List();
    QList<qint64> numbers;
    for (qint64 row = 0; row < list->RowCount(); ++row) numbers << list->rowData(row)->resID();
    QCOMPARE(numbers, (QList<qint64>{1, 3, 4}));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
  }

  // A paste refused after the user typed on the pasted record: the record is the user's, kept as
  // one never stored, held by the window and asked about; Cancel takes it away unstored.
  void refusedPasteTypedOnIsKept() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(PasteOntoRefusedFour(walk));
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    const QStringList kept{QStringLiteral("Macro 4 could not be pasted.")};
    QCOMPARE(walk.show.window->keptStores(), kept);
    QCOMPARE(walk.show.presenter.shown.constLast().message, kept.constFirst());
    QVERIFY(walk.show.presenter.shown.constLast().explanation.contains(QLatin1String("kept on the page")));
    walk.touched << 4;
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.Selected(), qint64(4));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    QVERIFY(walk.show.File(editor.Path(4)).isEmpty());
    QVERIFY(walk.panel->RevertButton()->isEnabled());
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QVERIFY(walk.show.window->keptStores().isEmpty());
  }

  // A paste cut, and two stores of what was typed on it behind the cut, all refused (a folder in
  // the file's place): the record is kept as one never stored; renumbered and stored as the user
  // leaves it, it is a stored record, whose row the listing reads. It stayed the page's new record
  // as well, its row never read again and the window never quiet.
  void refusedPasteStoredTwiceIsStoredOnceRenumbered() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(PasteOntoRefusedFour(walk));
    QVERIFY(walk.List()->EditCut());
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
      TypeName(walk, name);
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(4)).isDir());
    const VSResourceListRowDataPtr kept = RowOf(walk, 4);
    QVERIFY(kept && kept->res() && !kept->resCopy);
    QVERIFY(walk.show.window->holdsKeptEditsOf(kept->res().get()));
    TypeNumber(walk, 6);
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QString why;
    QVERIFY2(Quiet(walk, &why), qPrintable(why));
    QCOMPARE(walk.panel->newResource(), qint64(-1));
    QCOMPARE(StoredName(walk.show.File(editor.Path(6))), QStringLiteral("Second"));
    walk.panel->RefreshList();
    QVERIFY2(Quiet(walk, &why), qPrintable(why));
  }

  // A renumbering onto a taken number, its question cancelled while stores of the record are out:
  // their answers leave the number as typed and ask nothing; the user's next Apply asks again.
  void cancelledOverwriteAskedAgainOnlyByApply() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .hold = true}));
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
      TypeName(walk, name);
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    walk.show.presenter.answer = Button::Cancel;
    TypeNumber(walk, 1);
    QTest::keyClick(walk.Header()->NumberField(), Qt::Key_Tab);
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    const QStringList asked{QStringLiteral(
        "Are you sure you want to change the number of Macro 3 to Macro 1 which will overwrite the existing Macro 1?")};
    QCOMPARE(walk.show.presenter.messages(), asked);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.messages(), asked);
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Second"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
    QCOMPARE(walk.Header()->NumberField()->text(), QStringLiteral("1"));
    walk.show.presenter.answer = Button::Action;
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.show.presenter.messages(), asked + asked);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Second"));
    QVERIFY(walk.show.File(editor.Path(3)).isEmpty());
  }

  // A new record whose store was refused, cut: it is on the clipboard and its row is gone, with no
  // deletion sent for the file it never had and nothing told beyond the refusal.
  void cutOfARecordNeverStoredDeletesNothing() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 4}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    TypeName(walk, QStringLiteral("Unstored"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    const QStringList refused{QStringLiteral("Macro 4 could not be stored.")};
    QCOMPARE(walk.show.presenter.messages(), refused);
    QCOMPARE(walk.Selected(), qint64(4));
    const qsizetype logged = walk.show.apache.AccessLog().size();
    QVERIFY(walk.List()->EditCut());
    QVERIFY(Quiet(walk));
    const std::optional<ResourceBundle> bundle = ResourceBundle::GetFromClipboard();
    QVERIFY(bundle && bundle->res.size() == 1 && bundle->res.constFirst());
    QCOMPARE(bundle->res.constFirst()->resID, qint64(4));
    QCOMPARE(StoredName(bundle->res.constFirst()->StringValue()), QStringLiteral("Unstored"));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QCOMPARE(walk.List()->RowCount(), qint64(2));
    QVERIFY(walk.show.window->keptStores().isEmpty());
    // A listing after the cut, once its answer is logged, shows what the server saw since.
    walk.panel->RefreshList();
    QVERIFY(Quiet(walk));
    const auto since = [&] { return walk.show.apache.AccessLog().mid(logged); };
    QVERIFY(EventLoopWait::Until(
        [&] {
          const QList<QByteArray> lines = since();
          return std::any_of(lines.cbegin(), lines.cend(),
                             [](const QByteArray& line) { return line.contains(" PROPFIND "); });
        },
        10000));
    for (const QByteArray& line : since()) QVERIFY2(!line.contains(" DELETE "), line.constData());
    QCOMPARE(walk.show.presenter.messages(), refused);
    QVERIFY(walk.show.File(editor.Path(4)).isEmpty());
  }

  // A paste over a record whose file was listed in the second the paste's store then lands in
  // (that store waits behind another paste's): no read puts the old file on the pasted row while
  // the store waits, and the store's answer has the row read its file again, so it lists what was
  // pasted.
  void pasteLandingInTheSecondOfItsRowsReadIsListed() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1}));
    VSResourceListBox* list = walk.List();
    const auto row = [&] { return list->rowData(list->RowWithID(3, QString(), list->recordType)); };
    const auto rowHolds = [&](const QString& name) {
      const VSResourceListRowDataPtr data = row();
      return data && !data->dirty && !data->loading && !list->rereads().OnItsWay(data->res().get()) &&
             StoredName(data->res()->StringValue()) == name;
    };
    // The read of the record chosen has come: none brings the file from before the change below.
    QVERIFY(EventLoopWait::Until([&] { return rowHolds(QStringLiteral("Three")); }, 10000));
    QVERIFY(list->EditCopy());
    // Changed outside, a minute ago: the row lists its date, the second the paste will land in.
    QFile file(walk.Folder() + editor.Path(3));
    const QDateTime listed = QDateTime::fromSecsSinceEpoch(QFileInfo(file).lastModified().toSecsSinceEpoch() - 60);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            file.write(editor.file(3, QStringLiteral("Outside"))) > 0);
    file.close();
    QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(listed, QFileDevice::FileModificationTime));
    file.close();
    walk.panel->RefreshList();
    QVERIFY(
        EventLoopWait::Until([&] { return !list->listingInProgress() && rowHolds(QStringLiteral("Outside")); }, 10000));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold macro HTTP"), QStringLiteral("HOLDING")));
    walk.show.presenter.answer = Button::Alternate;
    QVERIFY(list->EditPaste());
    QCOMPARE(walk.Selected(), qint64(4));
    walk.show.presenter.answer = Button::Action;
    QVERIFY(list->EditPaste());
    QCOMPARE(walk.Selected(), qint64(3));
    // Reads and listings go on while the paste's store waits: none puts the file from before the
    // paste on the pasted row.
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release GET"), QStringLiteral("RELEASED")));
    walk.panel->RefreshList();
    QVERIFY(EventLoopWait::Until(
        [&] { return !list->listingInProgress() && row() && !list->rereads().OnItsWay(row()->res().get()); }, 10000));
    QCOMPARE(StoredName(row()->res()->StringValue()), QStringLiteral("Three"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release 4.macro"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until([&] { return StoredName(walk.show.File(editor.Path(3))) == QLatin1String("Three"); },
                                 10000));
    QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(listed, QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(row() && row()->resCopy);
    QCOMPARE(StoredName(row()->res()->StringValue()), QStringLiteral("Three"));
    QCOMPARE(StoredName(row()->resCopy->StringValue()), QStringLiteral("Three"));
  }

  // A record the user overwrote with a copy and then edited before the copy landed: the edits
  // stay on the page, and the row tells what the file holds now (the copy), which the edits are
  // kept against.
  void editedWhileACopyOverwritesItKeepsTheCopyAsStored() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.hold = true}));
    walk.panel->Duplicate(1, 3);
    ListEditorTest::Show::SelectRow(walk.panel, 1);
    QCOMPARE(walk.Selected(), qint64(3));
    // A number taken by another record, its question cancelled: the edit waits on the page.
    walk.show.presenter.answer = Button::Cancel;
    TypeNumber(walk, 1);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.panel->HasPendingEdits());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    VSResourceListBox* list = walk.List();
    const auto row = [&] { return list->rowData(list->RowWithID(3, QString(), list->recordType)); };
    QVERIFY(EventLoopWait::Until(
        [&] {
          return walk.show.window->Queue().idle() && row() && !row()->dirty && row()->resCopy &&
                 StoredName(row()->resCopy->StringValue()) == QLatin1String("One");
        },
        10000));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("One"));
    QCOMPARE(walk.Selected(), qint64(3));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Three"));
    QCOMPARE(walk.Header()->NumberField()->text(), QStringLiteral("1"));
    QVERIFY(walk.panel->HasPendingEdits());
  }

  // A copy the user agreed to over the record shown, that record renumbered behind it and refused
  // after the copy wrote its old file and a listing gave that file a row, read, in the second the
  // record's row had listed it in: the file is the copy's, listed as itself; the record renumbered
  // keeps what the user had under the number applied, as one never stored, and the window holds it.
  void refusedRenumberLeavesTheCopyMadeOverItsFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused}));
    QFile file(walk.Folder() + editor.Path(1));
    const QDateTime listed = QFileInfo(file).lastModified();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold macro HTTP"), QStringLiteral("HOLDING")));
    walk.panel->Duplicate(3, 1);
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), kRefused);
    const std::shared_ptr<Resource> record = walk.panel->shownRecord();
    QVERIFY(record);
    // The copy lands; the listing gives its file a row, which reads it, while the renumbering waits.
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release 1.macro"), QStringLiteral("RELEASED")));
    VSResourceListBox* list = walk.List();
    QVERIFY(EventLoopWait::Until(
        [&] {
          const VSResourceListRowDataPtr data = list->rowData(list->RowWithID(1, QString(), list->recordType));
          return !list->listingInProgress() && data && data->res() != record && !data->dirty && !data->loading &&
                 StoredName(data->res()->StringValue()) == QLatin1String("Three");
        },
        10000));
    QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(listed, QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    const VSResourceListRowDataPtr kept = list->rowData(list->RowWithResource(record));
    QVERIFY(kept && !kept->resCopy);
    QCOMPARE(kept->resID(), kRefused);
    QCOMPARE(StoredName(record->StringValue()), QStringLiteral("One"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Three"));
    const VSResourceListRowDataPtr copy = list->rowData(list->RowWithID(1, QString(), list->recordType));
    QVERIFY(copy && copy->res() != record);
    QCOMPARE(StoredName(copy->res()->StringValue()), QStringLiteral("Three"));
  }

  // A copy made onto the number a renumbering has just left, while that renumbering waits: the
  // renumbering refused, its record keeps the number applied, and the copy keeps its own row and
  // file, which the record's next Apply under another number leaves alone.
  void copyOntoALeftNumberOutlivesItsRefusal() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = kRefused}));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold macro HTTP"), QStringLiteral("HOLDING")));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    const std::shared_ptr<Resource> refused = walk.panel->shownRecord();
    walk.panel->Duplicate(1, 3);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("One"));
    VSResourceListBox* list = walk.List();
    const qint64 copy = list->RowWithID(3, QString(), list->recordType);
    QVERIFY(copy >= 0);
    QVERIFY(list->rowData(copy)->res() != refused);
    QCOMPARE(StoredName(list->rowData(copy)->res()->StringValue()), QStringLiteral("One"));
    const qint64 kept = list->RowWithResource(refused);
    QCOMPARE(list->rowData(kept)->resID(), kRefused);
    QVERIFY(HoldsKeptEdits(walk, *list->rowData(kept)));
    ListEditorTest::Show::SelectRow(walk.panel, kept);
    QCOMPARE(walk.panel->shownRecord(), refused);
    TypeNumber(walk, 5);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(5))), QStringLiteral("Three"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("One"));
  }

  // A record pasted over a row whose cut is still out, and typed on: the cut's answer lets go of
  // the record it cut, not of the one pasted there, which stays with what was typed.
  void pastedOverACutOutKeepsItsEdits() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1}));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold DELETE"), QStringLiteral("HOLDING")));
    QVERIFY(walk.List()->EditCut());
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(3));
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
    QCOMPARE(walk.Selected(), qint64(3));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
  }

  // A paste over a listed record refused after the user typed on it: the record's file is as it
  // was, and the row says so, the typed edits kept against it; Revert brings the record back.
  void refusedPasteOverAListedRecordKeepsItsFile() {
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 3, .snapshot = true}));
    QVERIFY(walk.List()->EditCopy());
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QCOMPARE(walk.Selected(), qint64(1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold 3.macro"), QStringLiteral("HOLDING")));
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(3));
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    walk.touched << 3;
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    QVERIFY(walk.panel->RevertButton()->isEnabled());
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Three"));
    QVERIFY(RowNumber(walk, 3) >= 0);
    QVERIFY(walk.show.window->keptStores().isEmpty());
  }

  // A paste over a listed record renumbered while the paste's store waits, the paste then refused:
  // the old number's file is the listed record's still, and the renumbering leaves it there.
  void pasteOverAListedRecordRefusedKeepsItsFileThroughARenumbering() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .refused = 3}));
    QVERIFY(walk.List()->EditCopy());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(3));
    TypeNumber(walk, 5);
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.messages(),
             (QStringList{QStringLiteral("Macro 3 already exists."), QStringLiteral("Macro 3 could not be pasted.")}));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(5))), QStringLiteral("Three"));
    QVERIFY(RowNumber(walk, 3) >= 0);
  }

  // A record pasted as new while the store before it waits for its answer, so that its own store
  // waits too: a listing that ends before the pasted file is there keeps the pasted row, and New
  // makes the number after it.
  void pasteWaitingBehindAStoreKeepsItsRow() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .snapshot = true}));
    VSResourceListBox* list = walk.List();
    QVERIFY(list->EditCopy());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold 3.macro"), QStringLiteral("HOLDING")));
    ApplyName(walk, Now(walk, Button::Action));
    Paste(walk, Now(walk, Button::Alternate));
    QCOMPARE(walk.Selected(), qint64(4));
    walk.panel->RefreshList();
    QVERIFY(EventLoopWait::Until([&] { return !list->listingInProgress(); }, 10000));
    QCOMPARE(walk.Selected(), qint64(4));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(5));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QCOMPARE(Check(walk), QString());
    QCOMPARE(StoredName(walk.show.File(editor.Path(4))), QStringLiteral("Three"));
  }

  // A new record renumbered and refused while a copy to the number it was made with waits behind
  // that store: the copy's file is another record's, so its row stays listed, and the refused
  // record keeps the number applied, held by the window.
  void refusedNewLeavesACopyToItsFirstNumberListed() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .snapshot = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const qint64 made = walk.panel->newResource();
    QCOMPARE(made, qint64(4));
    const std::shared_ptr<Resource> record = walk.panel->shownRecord();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold 9.macro"), QStringLiteral("HOLDING")));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    Touch(walk, made);
    Touch(walk, kRefused);
    walk.refusedApplied << kRefused;
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QCOMPARE(walk.Selected(), qint64(1));
    DuplicateAs(walk, Now(walk, Button::Action), made);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    QCOMPARE(StoredName(walk.show.File(editor.Path(made))), QStringLiteral("One"));
    VSResourceListBox* list = walk.List();
    const VSResourceListRowDataPtr copy = list->rowData(list->RowWithID(made, QString(), list->recordType));
    QVERIFY(copy && copy->res() != record);
    QCOMPARE(StoredName(copy->res()->StringValue()), QStringLiteral("One"));
    QCOMPARE(list->RowWithResource(record), list->RowWithID(kRefused, QString(), list->recordType));
  }

  // A paste (Replace) over a record whose store is refused before the paste's own refusal: a new
  // record whose first store is out, or an earlier paste still out. That record never had a file,
  // so the paste refused, typed on, is kept as a paste onto a free number is; its row stood with
  // no file and nothing kept.
  void pasteOverARecordRefusedMeanwhileTypedOnIsKept_data() {
    QTest::addColumn<bool>("overAPaste");
    QTest::addRow("over a new record being stored") << false;
    QTest::addRow("over a paste being stored") << true;
  }
  void pasteOverARecordRefusedMeanwhileTypedOnIsKept() {
    QFETCH(bool, overAPaste);
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = 4, .snapshot = true, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), qint64(4));
    if (!overAPaste) {
      TypeName(walk, QStringLiteral("Made"));
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.List()->EditCopy());
    // Replace, each time over the row of macro 4.
    for (int paste = 0; paste < (overAPaste ? 2 : 1); ++paste) QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(4));
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.window->keptStores().contains(QStringLiteral("Macro 4 could not be pasted.")));
    const VSResourceListRowDataPtr data =
        RowOf(walk, 4);
    QVERIFY(data);
    QVERIFY(HoldsKeptEdits(walk, *data));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    walk.touched << 4;
    QCOMPARE(Check(walk), QString());
  }

  // A copy refused after the user typed on its row is kept as a record never stored, held by the
  // window, as a refused paste typed on is; its row stood with no file and nothing held.
  void refusedCopyTypedOnIsKept() {
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = 4, .snapshot = true, .hold = true}));
    walk.panel->Duplicate(1, 4);
    const qint64 copyRow = RowNumber(walk, 4);
    QVERIFY(copyRow >= 0);
    ListEditorTest::Show::SelectRow(walk.panel, copyRow);
    QCOMPARE(walk.Selected(), qint64(4));
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 1 could not be copied to Macro 4.")});
    const VSResourceListRowDataPtr data =
        RowOf(walk, 4);
    QVERIFY(data);
    QVERIFY(HoldsKeptEdits(walk, *data));
    walk.touched << 4;
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QVERIFY(walk.show.window->keptStores().isEmpty());
  }

  // A paste refused while a store of what was typed on it is out: that store, refused too, takes
  // the row back to no stored copy (the paste never landed), and the window keeps the edit.
  void refusedPasteAppliedSinceIsKept() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(PasteOntoRefusedFour(walk));
    TypeName(walk, QStringLiteral("Typed"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 could not be stored.")});
    const VSResourceListRowDataPtr data =
        RowOf(walk, 4);
    QVERIFY(data);
    QVERIFY(!data->resCopy);
    QVERIFY(HoldsKeptEdits(walk, *data));
    walk.touched << 4;
    QCOMPARE(Check(walk), QString());
  }

  // A store whose answer never came, the controller having stored it within the second its file
  // was listed in: the row is read again once the controller answers, so it lists what the file
  // holds, and nothing is kept that the controller has.
  void unansweredStoreIsReadAgain() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true}));
    QFile first(walk.Folder() + editor.Path(1));
    const QDateTime listed = QFileInfo(first).lastModified();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    const QString applied = ApplyName(walk, Now(walk, Button::Action));
    QVERIFY2(applied.startsWith(QLatin1String("typed name N1 on macro 1")), qPrintable(applied));
    QVERIFY(EventLoopWait::Until([&] { return StoredName(walk.show.File(editor.Path(1))) == QLatin1String("N1"); },
                                 10000));
    // Written in the second it was listed in, before anything lists it again.
    QVERIFY(first.open(QIODevice::ReadWrite) && first.setFileTime(listed, QFileDevice::FileModificationTime));
    first.close();
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const QString timedOut = TimeOut(walk);
    // A read of a row asked for before the hold may give up with it.
    QVERIFY2(timedOut.contains(QLatin1String("PUT 1")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.presenter.messages(), QStringList{QStringLiteral("Macro 1 may not have been stored.")});
    QVERIFY(walk.show.window->keptStores().isEmpty());
  }

  // A copy over a listed record whose answer never came, the controller having made it within the
  // second the file was listed in: the row is read again once the controller answers.
  void unansweredCopyIsReadAgain() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .snapshot = true}));
    QFile first(walk.Folder() + editor.Path(1));
    const QDateTime listed = QFileInfo(first).lastModified();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    DuplicateAs(walk, Now(walk, Button::Action), 1);
    QVERIFY(EventLoopWait::Until([&] { return StoredName(walk.show.File(editor.Path(1))) == QLatin1String("Three"); },
                                 10000));
    // Written in the second it was listed in, before anything lists it again.
    QVERIFY(first.open(QIODevice::ReadWrite) && first.setFileTime(listed, QFileDevice::FileModificationTime));
    first.close();
    const QString timedOut = TimeOut(walk);
    // A read of a row asked for before the hold may give up with it.
    QVERIFY2(timedOut.contains(QLatin1String("PUT 1")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.presenter.messages().constLast(), QStringLiteral("Macro 3 may not have been copied to Macro 1."));
  }

  // A read of a changed file whose answer never came: the next listing reads it again, though it
  // finds the file's date as before.
  void unansweredReadIsReadAgain() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {}));
    QFile third(walk.Folder() + editor.Path(3));
    const QDateTime listed = QFileInfo(third).lastModified();
    QVERIFY(walk.show.apache.WriteFile(walk.show.kShow + editor.Path(3), editor.file(3, QStringLiteral("Changed"))));
    QVERIFY(third.open(QIODevice::ReadWrite) && third.setFileTime(listed.addSecs(10), QFileDevice::FileModificationTime));
    third.close();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold 3.macro"), QStringLiteral("HOLDING")));
    walk.panel->RefreshList();
    VSResourceListBox* list = walk.List();
    QVERIFY(EventLoopWait::Until([&] { return list->rereads().OnItsWay(list->rowData(1)->res().get()); }, 10000));
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.endsWith(QLatin1String("(GET 3)")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    walk.panel->RefreshList();
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(list->rowData(1)->res()->StringValue()), QStringLiteral("Changed"));
    QCOMPARE(walk.show.presenter.shown.size(), qsizetype(0));
  }

  // A record renumbered while a listing lists its old file anew, that view of the old file chosen
  // before the renumbering is answered: the renumbering deletes the old file, and the view goes
  // with it as a deleted record does, so no row lists a file that is gone. Typed on, unapplied (a
  // name typed; a number typed over a listed record's, its overwrite declined), it is a record
  // never stored now: what was typed stays on it, told, held by the window until saved or
  // cancelled, and none of it is stored unasked.
  void viewOfARenumberedOldFileGoesUnlessTypedOn_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("nothing typed") << QString() << QStringList();
    QTest::newRow("name typed") << QStringLiteral("name") << QStringList();
    QTest::newRow("number typed, its overwrite declined")
        << QStringLiteral("number")
        << QStringList{QStringLiteral("Are you sure you want to change the number of Macro 1 to Macro 3 which will "
                                      "overwrite the existing Macro 3?")};
  }
  void viewOfARenumberedOldFileGoesUnlessTypedOn() {
    QFETCH(QString, typed);
    QFETCH(QStringList, asked);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true}));
    const qint64 renumbered = 7;
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(renumbered).section(u'/', -1),
                                    QStringLiteral("HOLDING")));
    TypeNumber(walk, renumbered);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), renumbered);
    walk.panel->RefreshList();
    VSResourceListBox* list = walk.List();
    const auto oldFileRow = [&] { return list->RowWithID(1, QString(), list->recordType); };
    QVERIFY(EventLoopWait::Until(
        [&] {
          const VSResourceListRowDataPtr data = list->rowData(oldFileRow());
          return !list->listingInProgress() && data && !data->loading && !data->dirty;
        },
        10000));
    ListEditorTest::Show::SelectRow(walk.panel, oldFileRow());
    QTRY_COMPARE(walk.Header()->NameField()->mText(), QStringLiteral("One"));
    const std::shared_ptr<Resource> view = walk.panel->shownRecord();
    if (typed == QLatin1String("number")) {
      TypeNumber(walk, 3);
      walk.show.presenter.answer = Button::Cancel;
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    } else if (typed == QLatin1String("name")) {
      TypeName(walk, QStringLiteral("Typed"));
    }
    QCOMPARE(walk.panel->ApplyButton()->isEnabled(), !typed.isEmpty());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.File(editor.Path(1)).isEmpty());
    QCOMPARE(StoredName(walk.show.File(editor.Path(renumbered))), QStringLiteral("One"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
    walk.touched << 1 << renumbered;
    QCOMPARE(Check(walk), QString());
    if (typed.isEmpty()) {
      QCOMPARE(oldFileRow(), qint64(-1));
      QVERIFY(!walk.panel->HasPendingEdits());
      QVERIFY(walk.show.window->keptStores().isEmpty());
      QCOMPARE(walk.show.presenter.messages(), asked);
      return;
    }
    const QString kept = QStringLiteral("The changes to Macro 1 were not stored.");
    QCOMPARE(walk.show.presenter.messages(), asked + QStringList{kept});
    QCOMPARE(walk.show.presenter.shown.constLast().explanation,
             QStringLiteral("Macro 1 was renumbered to Macro 7 while they were typed, and its file went with it. They "
                            "stay on the page as a new macro: save or cancel them."));
    QCOMPARE(walk.show.window->keptStores(), QStringList{kept});
    QCOMPARE(list->RowWithResource(view), oldFileRow());
    QCOMPARE(walk.panel->shownRecord(), view);
    QVERIFY(HoldsKeptEdits(walk, *list->rowData(oldFileRow())));
    if (typed == QLatin1String("number"))
      QCOMPARE(walk.Header()->NumberField()->text(), QStringLiteral("3"));
    else
      QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
    QCOMPARE(walk.panel->ApplyButton()->text(), QStringLiteral("Save"));
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(oldFileRow(), qint64(-1));
    QVERIFY(walk.show.window->keptStores().isEmpty());
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.File(editor.Path(1)).isEmpty());
  }

  // A file put at a renumbered record's old number by an operation made after the renumbering and
  // run ahead of it (a later step of a run queued before it, behind a store that waits) is that
  // operation's: the renumbering's deletion leaves it, so the listing's view of it, chosen
  // meanwhile, stays chosen and shows what the file holds now.
  void viewOfAnOldFileWrittenAheadOfItsDeletionStays() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .snapshot = true}));
    // Macro 3's store waits for its answer, the renumbering of macro 1 behind it.
    QVERIFY(
        walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(3).section(u'/', -1), QStringLiteral("HOLDING")));
    TypeName(walk, QStringLiteral("Held"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    ListEditorTest::Show::SelectRow(walk.panel, RowNumber(walk, 1));
    QTRY_COMPARE(walk.Header()->NameField()->mText(), QStringLiteral("One"));
    // A run queued ahead of the renumbering writes the old file in a step made after it, as the
    // page's own operations do: it has the row read again once it has written.
    VSResourceListBox* list = walk.List();
    walk.show.window->AsyncAdd(AsyncItem::Run([&editor, list](const AsyncItem::Then& then) {
      return AsyncItem::Callback(
          [&editor, list, then](const QVariant&) {
            then(AsyncItem::StoreFile(
                editor.Path(1), editor.file(1, QStringLiteral("Ahead")), QVariant(),
                [list](const QString&, qint64, const QVariant&) { list->RecordRewritten(1, nullptr); }));
          },
          QVariant());
    }));
    const qint64 renumbered = 7;
    TypeNumber(walk, renumbered);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), renumbered);
    walk.panel->RefreshList();
    QVERIFY(EventLoopWait::Until(
        [&] {
          const VSResourceListRowDataPtr data = RowOf(walk, 1);
          return !list->listingInProgress() && data && !data->loading && !data->dirty;
        },
        10000));
    ListEditorTest::Show::SelectRow(walk.panel, RowNumber(walk, 1));
    QTRY_COMPARE(walk.Header()->NameField()->mText(), QStringLiteral("One"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Ahead"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(renumbered))), QStringLiteral("One"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Held"));
    QCOMPARE(walk.Selected(), qint64(1));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Ahead"));
    walk.touched << 1 << 3 << renumbered;
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.presenter.messages(), QStringList());
    QVERIFY(walk.show.window->keptStores().isEmpty());
  }

  // A record pasted onto the number a renumbering leaves, while that renumbering waits: the
  // renumbering's deletion of the old file comes first, and the pasted row stays, chosen and
  // showing the record pasted, which the paste stores after it.
  void pastedOntoALeftNumberStaysChosen() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {}));
    QVERIFY(walk.List()->EditCopy());
    const qint64 renumbered = 7;
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold ") + editor.Path(renumbered).section(u'/', -1),
                                    QStringLiteral("HOLDING")));
    TypeNumber(walk, renumbered);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), renumbered);
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(renumbered))), QStringLiteral("One"));
    QCOMPARE(walk.Selected(), qint64(1));
    QCOMPARE(walk.panel->shownRecord(), walk.List()->rowData(walk.List()->selectedRow())->res());
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("One"));
    QCOMPARE(walk.show.presenter.messages(), QStringList());
  }

  // A copy made, as the user agrees, over the number of a new record whose store was refused (kept
  // by the window), whether it is still the page's new record or one the next New left behind: the
  // record has a file under its number now, the copy, and what was typed on it stays, kept against
  // that file, held by the window; Revert brings the copy.
  void copyOverARefusedNewRecordKeepsItsEdits_data() {
    QTest::addColumn<bool>("nextNew");
    QTest::newRow("the page's new record") << false;
    QTest::newRow("left behind by the next New") << true;
  }
  void copyOverARefusedNewRecordKeepsItsEdits() {
    QFETCH(bool, nextNew);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .snapshot = true, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const qint64 made = walk.panel->newResource();
    QCOMPARE(made, qint64(4));
    const std::shared_ptr<Resource> record = walk.panel->shownRecord();
    TypeName(walk, QStringLiteral("Made"));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    Touch(walk, made);
    Touch(walk, kRefused);
    walk.refusedApplied << kRefused;
    if (nextNew) {
      QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    } else {
      // Typed on, the record chosen stays shown when the refusal comes.
      ListEditorTest::Show::SelectRow(walk.panel, 0);
      TypeName(walk, QStringLiteral("Edited"));
    }
    const qint64 next = walk.panel->newResource();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.panel->newResource(), nextNew ? next : made);
    if (nextNew) {
      // The next new record, nothing typed on it, is cancelled.
      QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
      ListEditorTest::Show::SelectRow(walk.panel, 0);
    }
    QCOMPARE(walk.Selected(), qint64(1));
    const QStringList kept{QStringLiteral("Macro 9 could not be stored.")};
    QCOMPARE(walk.show.window->keptStores(), kept);
    DuplicateAs(walk, Now(walk, Button::Action), made);
    QCOMPARE(Check(walk), QString());
    const QString copied = StoredName(walk.show.File(editor.Path(1)));
    QCOMPARE(StoredName(walk.show.File(editor.Path(made))), copied);
    VSResourceListBox* list = walk.List();
    const qint64 row = list->RowWithResource(record);
    QCOMPARE(row, list->RowWithID(made, QString(), list->recordType));
    QVERIFY(HoldsKeptEdits(walk, *list->rowData(row)));
    QCOMPARE(walk.show.window->keptStores(), kept);
    QCOMPARE(walk.Selected(), qint64(1));
    ListEditorTest::Show::SelectRow(walk.panel, row);
    QCOMPARE(walk.panel->shownRecord(), record);
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Made"));
    QCOMPARE(walk.panel->RevertButton()->text(), QStringLiteral("Revert"));
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(walk.Header()->NameField()->mText(), copied);
    QVERIFY(walk.show.window->keptStores().isEmpty());
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(made))), copied);
  }

  // Offline, a paste refused by a folder in the place of its file, cut while its store is out: the
  // cut has nothing of its own to delete, so the folder stays, and only the paste is told refused.
  void cutOfARefusedPasteDeletesNothing() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(PasteOntoRefusedFour(walk));
    QVERIFY(walk.List()->PasteOut(walk.panel->shownRecord()));
    QVERIFY(walk.List()->EditCut());
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(4)).isDir());
    QCOMPARE(walk.show.presenter.messages().constLast(), QStringLiteral("Macro 4 could not be pasted."));
    QVERIFY(!walk.show.presenter.messages().join(u' ').contains(QLatin1String("could not be cut")));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
  }

  // Offline, a paste refused by a folder in the place of its file, renumbered while its store is
  // out: stored under the number applied, it has no old file of its own, so the folder stays.
  void renumberOfARefusedPasteKeepsWhatIsAtItsNumber() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(PasteOntoRefusedFour(walk));
    QVERIFY(walk.List()->PasteOut(walk.panel->shownRecord()));
    TypeNumber(walk, 6);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(4)).isDir());
    QCOMPARE(StoredName(walk.show.File(editor.Path(6))), QStringLiteral("One"));
    QCOMPARE(walk.show.presenter.messages().constLast(), QStringLiteral("Macro 4 could not be pasted."));
  }

  // A record deleted (Delete, its question answered Delete) while its paste is out, typed on: the
  // paste refused, the record is one never stored, and the deletion's answer takes its row all the
  // same; nothing is kept, and the deletion deletes nothing.
  void deletedWhileItsPasteIsRefusedGoes() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(PasteOntoRefusedFour(walk));
    TypeName(walk, QStringLiteral("Typed"));
    walk.show.presenter.answer = Button::Action;
    walk.panel->DeleteSelected();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QVERIFY(walk.show.window->keptStores().isEmpty());
    walk.touched << 4;
    QCOMPARE(Check(walk), QString());
  }

  // Offline, a record renumbered onto a number whose stores are refused (a folder in the place of
  // its file), cut while that store is out: the cut's deletion of the number comes after the
  // refusal, when nothing there is the record's, and deletes nothing; the record keeps its file.
  // So also when the record is a paste over its own file still out, which is stored: that paste
  // put nothing at the number cut.
  void cutOfARefusedRenumberingDeletesNothing_data() {
    QTest::addColumn<bool>("pasted");
    QTest::newRow("its file") << false;
    QTest::newRow("pasted over its file") << true;
  }
  void cutOfARefusedRenumberingDeletesNothing() {
    QFETCH(bool, pasted);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.refused = 6}));
    if (pasted) {
      QVERIFY(walk.List()->EditCopy());
      QVERIFY(walk.List()->EditPaste());
      QCOMPARE(walk.Selected(), qint64(1));
      QVERIFY(walk.List()->PasteOut(walk.panel->shownRecord()));
    }
    TypeNumber(walk, 6);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), qint64(6));
    QVERIFY(walk.List()->EditCut());
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(6)).isDir());
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
    QVERIFY(walk.show.presenter.messages().contains(QStringLiteral("Macro 6 could not be stored.")));
  }

  // Duplicate of a record with edits stores them first, as a leave does; when that Apply asks
  // (a number typed over a listed record's) and is answered Cancel, nothing is copied: the copy
  // would carry edits the user has just declined to store.
  void duplicateStopsWhenItsApplyIsDeclined() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {}));
    TypeNumber(walk, 3);
    walk.show.presenter.answer = Button::Cancel;
    walk.panel->Duplicate(1, 4);
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.messages(),
             QStringList{QStringLiteral("Are you sure you want to change the number of Macro 1 to Macro 3 which will "
                                        "overwrite the existing Macro 3?")});
    QVERIFY(!walk.show.Exists(editor.Path(4)));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Three"));
  }

  // A paste onto a free number whose answer never came, typed on, the controller having stored
  // it: the row is read again, what was typed kept over the file's record and held by the window.
  // Taken for refused, the row held the typed record as one never stored, over a file that exists.
  void unansweredPasteTypedOnIsHeldOverItsFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true}));
    QVERIFY(walk.List()->EditCopy());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    walk.show.presenter.answer = Button::Alternate;
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(4));
    QVERIFY(EventLoopWait::Until([&] { return walk.show.Exists(editor.Path(4)); }, 10000));
    TypeName(walk, QStringLiteral("Typed"));
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.contains(QLatin1String("PUT 4")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    walk.touched << 4;
    walk.madeAnywhere = true;
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 may not have been pasted.")});
    const VSResourceListRowDataPtr data =
        RowOf(walk, 4);
    QVERIFY(data && data->resCopy);
    QCOMPARE(StoredName(data->resCopy->StringValue()), QStringLiteral("One"));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
  }

  // A paste (Replace) over the row of a record whose renumbering onto the number is out, refused
  // afterwards: that record has no file under the number, so the paste refused, typed on, is kept
  // as one onto a free number is, and the renumbered record's file stays under its old number.
  void pasteOverARenumberingRefusedMeanwhileTypedOnIsKept() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .snapshot = true, .hold = true}));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), kRefused);
    QVERIFY(walk.List()->EditCopy());
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), kRefused);
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.window->keptStores().contains(QStringLiteral("Macro 9 could not be pasted.")));
    const VSResourceListRowDataPtr data =
        RowOf(walk, kRefused);
    QVERIFY(data);
    QVERIFY(HoldsKeptEdits(walk, *data));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
    walk.touched << 1 << kRefused;
    walk.refusedApplied << kRefused;
    QCOMPARE(Check(walk), QString());
  }

  // A delete or cut of macro 3 whose deletion the controller made but never answered: the page
  // cannot know whether the file is gone, so the list is read again. What was typed on the record
  // meanwhile is kept and held by the window over whatever the file holds; with nothing typed,
  // the row shows nothing to type on until the listing tells whether its file is there.
  void unansweredDeletionReadsTheListAgain_data() {
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("told");
    // Unanswered, the change may have been made: that is what is said.
    QTest::newRow("delete, typed on") << false << true << QStringLiteral("Macro 3 may not have been deleted.");
    QTest::newRow("delete, nothing typed") << false << false << QStringLiteral("Macro 3 may not have been deleted.");
    QTest::newRow("cut, typed on") << true << true << QStringLiteral("Macro 3 may not have been cut.");
    QTest::newRow("cut, nothing typed") << true << false << QStringLiteral("Macro 3 may not have been cut.");
  }
  void unansweredDeletionReadsTheListAgain() {
    QFETCH(bool, cut);
    QFETCH(bool, typed);
    QFETCH(QString, told);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.row = 1, .snapshot = true, .hold = true}));
    if (cut)
      QVERIFY(walk.List()->EditCut());
    else
      walk.panel->DeleteSelected();
    QVERIFY(EventLoopWait::Until([&] { return !walk.show.Exists(editor.Path(3)); }, 10000));
    if (typed) TypeName(walk, QStringLiteral("Typed"));
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.contains(QLatin1String("DELETE 3")), qPrintable(timedOut));
    // Nothing typed, the record is not shown to type on while the listing is held.
    if (!typed) {
      ListEditorTest::Show::SelectRow(walk.panel, 1);
      QVERIFY(!walk.Header()->NameField()->isEnabled());
    }
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    walk.touched << 3;
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.presenter.messages().constLast(), told);
    if (typed) {
      QCOMPARE(walk.show.window->keptStores(), QStringList{told});
      const VSResourceListRowDataPtr data = RowOf(walk, 3);
      QVERIFY(data && HoldsKeptEdits(walk, *data));
      // Its file gone, the row claims no stored copy.
      QVERIFY(!data->resCopy);
      QCOMPARE(StoredName(data->res()->StringValue()), QStringLiteral("Typed"));
    } else {
      QVERIFY(walk.show.window->keptStores().isEmpty());
      QCOMPARE(RowNumber(walk, 3), qint64(-1));
    }
  }

  // A new record whose store the controller made but never answered: the listing finds its file,
  // so the row reads it and the record is a stored one, which Delete deletes. Left one never
  // stored, Delete dropped its row and left its file unlisted.
  void unansweredNewRecordFoundByTheListingIsStored() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    const QString applied = ApplyName(walk, Now(walk, Button::Action));
    QVERIFY2(applied.startsWith(QLatin1String("typed name N1 on macro 4")), qPrintable(applied));
    QVERIFY(EventLoopWait::Until([&] { return walk.show.Exists(editor.Path(4)); }, 10000));
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.contains(QLatin1String("PUT 4")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QCOMPARE(Check(walk), QString());
    const VSResourceListRowDataPtr data = RowOf(walk, 4);
    QVERIFY(data && data->resCopy);
    QCOMPARE(StoredName(data->resCopy->StringValue()), QStringLiteral("N1"));
    QVERIFY(walk.show.window->keptStores().isEmpty());
    QCOMPARE(walk.Selected(), qint64(4));
    walk.panel->DeleteSelected();
    QVERIFY(Quiet(walk));
    QVERIFY(!walk.show.Exists(editor.Path(4)));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    walk.touched << 4;
    QCOMPARE(Check(walk), QString());
  }

  // A new record cut while its store is out, the controller having made the store but not
  // answered it: the store may have put the file there, so the cut deletes it. Taken for one
  // that stored nothing, the cut deleted nothing and the file stayed, the cut told as done.
  void cutAfterAnUnansweredStoreDeletesItsFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    (void)ApplyName(walk, Now(walk, Button::Action));
    QVERIFY(EventLoopWait::Until([&] { return walk.show.Exists(editor.Path(4)); }, 10000));
    QVERIFY(walk.List()->EditCut());
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.contains(QLatin1String("PUT 4")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(!walk.show.Exists(editor.Path(4)));
    QCOMPARE(RowNumber(walk, 4), qint64(-1));
    QCOMPARE(Check(walk), QString());
  }

  // A renumbering onto a number whose stores are refused, applied again while it is out, the row
  // then pasted over (Replace) and typed on: both stores refused, the record goes back to its old
  // number, so the paste, refused too, lands as on a free number and is kept. Taken back to the
  // number applied, the record seemed to have a file there, and the paste's row stayed listed
  // with no file and nothing held.
  void refusedRenumberAppliedAgainThenPastedOverIsKept() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .snapshot = true, .hold = true}));
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), kRefused);
    TypeName(walk, QStringLiteral("Again"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.List()->EditCopy());
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), kRefused);
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.window->keptStores().contains(QStringLiteral("Macro 9 could not be pasted.")));
    const VSResourceListRowDataPtr data = RowOf(walk, kRefused);
    QVERIFY(data && HoldsKeptEdits(walk, *data));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("One"));
    walk.touched << 1 << kRefused;
    walk.refusedApplied << kRefused;
    QCOMPARE(Check(walk), QString());
  }

  // A new record whose first store was not answered in time, typed on, the controller having made
  // its file: the listing that finds the file reads it, what was typed kept over the file's record
  // and held by the window. Taken for never stored, the row held the typed record over a file it
  // never read.
  void unansweredNewTypedOnIsHeldOverItsFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true, .hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return walk.show.Exists(editor.Path(4)); }, 10000));
    TypeName(walk, QStringLiteral("Typed"));
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.contains(QLatin1String("PUT 4")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    walk.touched << 4;
    walk.madeAnywhere = true;
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 may not have been stored.")});
    const VSResourceListRowDataPtr data = RowOf(walk, 4);
    QVERIFY(data && data->resCopy);
    QCOMPARE(StoredName(data->resCopy->StringValue()), StoredName(walk.show.File(editor.Path(4))));
    QCOMPARE(walk.Header()->NameField()->mText(), QStringLiteral("Typed"));
  }

  // A store whose answer never came while a renumbering of the record waits behind it, the
  // controller having stored it within the second its file was listed in: once the renumbering is
  // refused, the row reads its file again, so it lists what the file holds, not what it held before.
  void unansweredStoreBehindARefusedRenumberingIsReadAgain() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = kRefused, .snapshot = true}));
    QFile first(walk.Folder() + editor.Path(1));
    const QDateTime listed = QFileInfo(first).lastModified();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    const QString applied = ApplyName(walk, Now(walk, Button::Action));
    QVERIFY2(applied.startsWith(QLatin1String("typed name N1 on macro 1")), qPrintable(applied));
    QVERIFY(EventLoopWait::Until([&] { return StoredName(walk.show.File(editor.Path(1))) == QLatin1String("N1"); },
                                 10000));
    // Written in the second it was listed in, before anything lists it again.
    QVERIFY(first.open(QIODevice::ReadWrite) && first.setFileTime(listed, QFileDevice::FileModificationTime));
    first.close();
    TypeNumber(walk, kRefused);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.endsWith(QLatin1String("(PUT 1)")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    walk.touched << kRefused;
    walk.refusedApplied << kRefused;
    QCOMPARE(Check(walk), QString());
    const VSResourceListRowDataPtr data = RowOf(walk, 1);
    QVERIFY(data && data->resCopy);
    QCOMPARE(StoredName(data->resCopy->StringValue()), QStringLiteral("N1"));
  }

  // A renumbering unanswered in time keeps its edit on its record while the page makes a new one;
  // the close's own store of the new record under the kept record's number, the overwrite answered
  // with its action, replaces that record, its kept edit with it, as Apply does: the close asks
  // nothing about it and the file holds the new record.
  void keptEditOverwrittenByTheCloseIsNotAsked() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true, .hold = true}));
    TypeNumber(walk, 4);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.endsWith(QLatin1String("(PUT 4)")), qPrintable(timedOut));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 may not have been stored.")});
    QVERIFY(HoldsKeptEdits(walk, *RowOf(walk, 1)));
    QCOMPARE(walk.Shown(), walk.panel->newResource());
    TypeNumber(walk, 1);
    walk.leaveAnswer = Button::Action;
    QCOMPARE(Close(walk), QString());
    QVERIFY(!walk.show.window);
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Untitled Macro"));
  }

  // Offline, a record whose store onto a number is refused (a folder in the place of its file: a
  // new record's, a renumbering's, a paste's) stored anew under another number while that store
  // is out: the new store replaces only what the record had, so nothing goes from the refused
  // number, and the record is stored under the number applied.
  void storeAfterARefusalLeavesTheRefusedNumber_data() {
    QTest::addColumn<QString>("refused");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("stored");
    QTest::newRow("new record") << QStringLiteral("new") << qint64(4) << QStringLiteral("Untitled Macro");
    QTest::newRow("renumbering") << QStringLiteral("renumber") << qint64(6) << QStringLiteral("One");
    QTest::newRow("paste as new") << QStringLiteral("paste") << qint64(4) << QStringLiteral("Renamed");
  }
  void storeAfterARefusalLeavesTheRefusedNumber() {
    QFETCH(QString, refused);
    QFETCH(qint64, number);
    QFETCH(QString, stored);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.refused = number}));
    if (refused == u"new") {
      QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
      QCOMPARE(walk.panel->newResource(), number);
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    } else if (refused == u"renumber") {
      TypeNumber(walk, number);
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    } else {
      QVERIFY(walk.List()->EditCopy());
      walk.show.presenter.answer = Button::Alternate;
      QVERIFY(walk.List()->EditPaste());
      QCOMPARE(walk.Selected(), number);
    }
    QCOMPARE(walk.Selected(), number);
    TypeNumber(walk, 7);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    // A paste renumbered is stored again as well, so that its store waits behind the renumbering.
    if (refused == u"paste") {
      TypeName(walk, stored);
      QVERIFY(walk.panel->ApplyButton()->isEnabled());
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(number)).isDir());
    QCOMPARE(StoredName(walk.show.File(editor.Path(7))), stored);
    // Renumbered, the record leaves its own file.
    QCOMPARE(walk.show.Exists(editor.Path(1)), refused != u"renumber");
    const QString told =
        QStringLiteral("Macro %1 could not be %2.").arg(number).arg(refused == u"paste" ? "pasted" : "stored");
    QVERIFY2(walk.show.presenter.messages().contains(told), qPrintable(walk.show.presenter.messages().join(u'|')));
  }

  // A record shown with nothing typed on it while a store of another record is out: a step that
  // leaves it (New) stores nothing of it, so the model counts no store of it, refused or not, and
  // nothing is told.
  void leavingAnUntypedRecordCountsNoStore() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    walk.show.RefuseStores(editor.Path(kRefused));
    QVERIFY(walk.show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                             {editor.Path(kRefused), editor.file(kRefused, QStringLiteral("Nine"))}}));
    walk.panel = walk.show.Select(editor.item, QStringLiteral("RESOURCES"), 2);
    QVERIFY(walk.panel);
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QVERIFY(Quiet(walk));
    walk.quiet = ShowFilesSnapshot::Files(walk.Folder());
    walk.show.presenter.answer = Button::Action;
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    ApplyName(walk, Now(walk, Button::Action));
    ListEditorTest::Show::SelectRow(walk.panel, RowNumber(walk, kRefused));
    QCOMPARE(walk.Selected(), kRefused);
    const Moment now = Now(walk, Button::Action);
    QVERIFY(walk.show.window->storesPending());
    QVERIFY(!now.edited);
    StoresEdit(walk, now);
    QVERIFY(!walk.refusedApplied.contains(kRefused));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.presenter.messages(), QStringList());
    QCOMPARE(StoredName(walk.show.File(editor.Path(kRefused))), QStringLiteral("Nine"));
  }

  // A new record whose first store was not answered in time, its number then written by another
  // client: the file found holds none of what the page sent, so it is another's, and the record
  // stays one never stored. Taken for its own, the record's renumbering deleted the other's file.
  void unansweredNewOverAnothersFileStaysNeverStored() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return walk.show.Exists(editor.Path(4)); }, 10000));
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.contains(QLatin1String("PUT 4")), qPrintable(timedOut));
    QVERIFY(walk.show.apache.WriteFile(walk.show.kShow + editor.Path(4), editor.file(4, QStringLiteral("Another's"))));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    walk.panel->RefreshList();
    QVERIFY(Quiet(walk));
    const VSResourceListRowDataPtr data = RowOf(walk, 4);
    QVERIFY(data && !data->resCopy);
    QCOMPARE(walk.Selected(), qint64(4));
    TypeNumber(walk, 7);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(4))), QStringLiteral("Another's"));
    QVERIFY(walk.show.Exists(editor.Path(7)));
  }

  // A refresh asked for while every connection to the controller is busy is asked again once one
  // is free, the list being listed till then: a record changed on the controller is read, not left
  // listing what it held before while the window says it is quiet.
  void refreshWithNoFreeConnectionListsOnceOneIsFree() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    struct : VSWebDAVListener {
      void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
      void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
      void FILE_ReceiveError(qint64, const QString&, const QVariant&) override {}
      void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override {}
    } busy;
    Walk walk(0);
    walk.show.replyDelay = 1;
    QVERIFY(OpenOnOneAndThree(walk, -1));
    // Changed on the controller behind the page, two seconds after it was listed.
    QFile three(walk.Folder() + editor.Path(3));
    const QDateTime listed = QFileInfo(three).lastModified();
    QVERIFY(walk.show.apache.WriteFile(walk.show.kShow + editor.Path(3), editor.file(3, QStringLiteral("N1"))));
    QVERIFY(three.open(QIODevice::ReadWrite) && three.setFileTime(listed.addSecs(2), QFileDevice::FileModificationTime));
    three.close();
    walk.quiet = ShowFilesSnapshot::Files(walk.Folder());
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    int taken = 0;
    while (TestDeviceFiles(*walk.show.vestro)
               .GetDirectoryListingFromPath(walk.show.kShow, QStringLiteral("macros/"), &busy, QVariant()))
      ++taken;
    QVERIFY(taken > 0);
    walk.panel->RefreshList();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QCOMPARE(Check(walk), QString());
    const VSResourceListRowDataPtr data = RowOf(walk, 3);
    QVERIFY(data && data->res());
    QCOMPARE(StoredName(data->res()->StringValue()), QStringLiteral("N1"));
  }

  // While the controller is slow, the user reads record after record, more than there are
  // connections: a store queued behind another still finds one when that one is answered.
  void storeBehindAStoreFindsAConnectionPastManyReads() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.snapshot = true, .hold = true}));
    for (int apply = 0; apply < 2; ++apply) {
      const QString applied = ApplyName(walk, Now(walk, Button::Action));
      QVERIFY2(applied.contains(QLatin1String("on macro 1 (number 1), Apply")), qPrintable(applied));
    }
    // Macro 3, chosen again and again, is read anew each time: more reads than there are
    // connections.
    for (int choice = 0; choice < 2 * Vestro::kPoolSize; ++choice)
      ListEditorTest::Show::SelectRow(walk.panel, 1 - choice % 2);
    QVERIFY(Settle(walk));
    // The stores are answered, the reads still held.
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release PUT"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until([&] { return !walk.show.window->storesPending(); }, 10000));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QCOMPARE(Check(walk), QString());
    QCOMPARE(walk.show.presenter.messages(), QStringList());
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("N2"));
  }

  // Offline, a record deleted, then cut, deleted again or renumbered while that deletion is out,
  // a folder put in the place of its file meanwhile: the later operation comes after the deletion,
  // finds nothing of the record's there and leaves the folder; nothing is told refused.
  void laterOperationLeavesWhatCameAfterItsDeletion_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("cut") << QStringLiteral("cut");
    QTest::newRow("deleted again") << QStringLiteral("delete");
    QTest::newRow("renumbered") << QStringLiteral("renumber");
  }
  void laterOperationLeavesWhatCameAfterItsDeletion() {
    QFETCH(QString, then);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.row = 1}));
    walk.panel->DeleteSelected();
    // Offline the deletion is done as it is asked; its answer comes from the event loop.
    QVERIFY(!QFileInfo::exists(walk.show.Folder() + editor.Path(3)));
    QCOMPARE(walk.Selected(), qint64(3));
    if (then == QLatin1String("cut")) {
      QVERIFY(walk.List()->EditCut());
    } else if (then == QLatin1String("delete")) {
      walk.panel->DeleteSelected();
    } else {
      TypeNumber(walk, 6);
      QVERIFY(walk.panel->ApplyButton()->isEnabled());
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.show.FolderInPlaceOf(editor.Path(3)));
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(3)).isDir());
    for (const MessageDialog& dialog : std::as_const(walk.show.presenter.shown))
      QVERIFY2(!dialog.message.contains(QLatin1String("could not")), qPrintable(dialog.message));
    QCOMPARE(RowNumber(walk, 3), qint64(-1));
    QCOMPARE(StoredName(walk.show.File(editor.Path(6))),
             then == QLatin1String("renumber") ? QStringLiteral("Three") : QString());
  }

  // A copy (Duplicate) onto a number whose file cannot be written, renumbered or cut before its
  // answer: the copy never reached the number, so nothing there is the record's to delete. Offline,
  // the renumbering's deletion of its old file, and the cut, removed the folder refusing the copy.
  void renumberOrCutOfACopyOutLeavesWhatRefusedIt_data() {
    QTest::addColumn<bool>("cut");
    QTest::newRow("renumbered") << false;
    QTest::newRow("cut") << true;
  }
  void renumberOrCutOfACopyOutLeavesWhatRefusedIt() {
    QFETCH(bool, cut);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.refused = 9}));
    walk.panel->Duplicate(1, 9);
    ListEditorTest::Show::SelectRow(walk.panel, RowNumber(walk, 9));
    QCOMPARE(walk.Selected(), qint64(9));
    if (cut) {
      QVERIFY(walk.List()->EditCut());
    } else {
      TypeNumber(walk, 4);
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(9)).isDir());
    QVERIFY(walk.show.presenter.messages().contains(QStringLiteral("Macro 1 could not be copied to Macro 9.")));
    QCOMPARE(StoredName(walk.show.File(editor.Path(4))), cut ? QString() : QStringLiteral("One"));
  }

  // A store applied while the record's cut is on its way stores it anew: refused, the record has
  // no file, and a later cut of it deletes nothing. Offline, the second cut removed the folder
  // that refused the store, taking the path for the record's own file.
  void cutAfterAStoreBehindACutDeletesNothing() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {}));
    QVERIFY(walk.List()->EditCut());
    TypeName(walk, QStringLiteral("Typed"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.show.FolderInPlaceOf(editor.Path(1)));
    QCOMPARE(walk.Selected(), qint64(1));
    QVERIFY(walk.List()->EditCut());
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(1)).isDir());
    QVERIFY(walk.show.presenter.messages().contains(QStringLiteral("Macro 1 could not be stored.")));
  }

  // A paste over a record whose deletion is on its way, refused, brings back no stored copy of
  // the deleted record: its file is gone. Typed on and renumbered, the record deletes nothing at
  // its old number. Offline, the row claimed the deleted file, and the renumbering removed the
  // folder that had refused the paste.
  void pasteOverADeletedRecordRefusedClaimsNoFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {}));
    QVERIFY(walk.List()->EditCopy());
    QTest::mouseClick(walk.panel->DeleteButton(), Qt::LeftButton);
    QVERIFY(walk.show.FolderInPlaceOf(editor.Path(1)));
    QVERIFY(walk.List()->EditPaste());
    QCOMPARE(walk.Selected(), qint64(1));
    TypeName(walk, QStringLiteral("Typed"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.presenter.messages().contains(QStringLiteral("Macro 1 could not be pasted.")));
    const VSResourceListRowDataPtr kept = RowOf(walk, 1);
    QVERIFY(kept);
    QVERIFY(!kept->resCopy);
    QCOMPARE(walk.Selected(), qint64(1));
    TypeNumber(walk, 8);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(1)).isDir());
    QCOMPARE(StoredName(walk.show.File(editor.Path(8))), QStringLiteral("Typed"));
  }

  // A record renumbered while its deletion (or cut) is on its way, the renumbering refused: the
  // record has no file, under either number, and a later renumbering deletes nothing at its old
  // number. Offline, its row claimed the deleted file as stored, and the next renumbering removed
  // the folder put at the old number.
  void renumberedWhileItsDeletionIsOutClaimsNoFile_data() {
    QTest::addColumn<bool>("cut");
    QTest::newRow("deleted") << false;
    QTest::newRow("cut") << true;
  }
  void renumberedWhileItsDeletionIsOutClaimsNoFile() {
    QFETCH(bool, cut);
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.refused = 9}));
    if (cut)
      QVERIFY(walk.List()->EditCut());
    else
      QTest::mouseClick(walk.panel->DeleteButton(), Qt::LeftButton);
    TypeName(walk, QStringLiteral("Typed"));
    TypeNumber(walk, 9);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.presenter.messages().contains(QStringLiteral("Macro 9 could not be stored.")));
    const VSResourceListRowDataPtr kept = RowOf(walk, 1);
    QVERIFY(kept);
    QVERIFY(!kept->resCopy);
    QCOMPARE(walk.Selected(), qint64(1));
    QVERIFY(walk.show.FolderInPlaceOf(editor.Path(1)));
    TypeNumber(walk, 4);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(1)).isDir());
    QCOMPARE(StoredName(walk.show.File(editor.Path(4))), QStringLiteral("Typed"));
  }

  // Renumbered twice, the first refused, then stored and typed on again: the store that follows
  // the second renumbering's success (what was typed meanwhile) deletes nothing at the number
  // the first one never reached. Offline, it removed the folder that had refused it there.
  void storeAfterTwoRenumberingsLeavesTheRefusedNumber() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.refused = 7}));
    TypeNumber(walk, 7);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    TypeNumber(walk, 8);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    TypeName(walk, QStringLiteral("Applied"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    TypeName(walk, QStringLiteral("Typed"));
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(7)).isDir());
    QVERIFY(!walk.show.Exists(editor.Path(1)));
    QCOMPARE(StoredName(walk.show.File(editor.Path(8))), QStringLiteral("Typed"));
  }

  // A record renumbered onto a number that refuses it, pasted over there (Replace), the paste typed
  // on and applied, and copied back onto the record's old number, all before the answers: all
  // refused at the number, nothing is stored there, and the paste's row holds its edits, kept, over
  // no stored copy. It claimed the paste as stored there, taking the renumbered record, whose old
  // number the copy took, for one with a file under the new one.
  void pasteOverARefusedRenumberingWhoseNumberWasTakenClaimsNoFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.refused = 9}));
    TypeNumber(walk, 9);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), qint64(9));
    QVERIFY(walk.List()->EditCopy());
    walk.show.presenter.answer = Button::Action;
    QVERIFY(walk.List()->EditPaste());
    QVERIFY(walk.show.presenter.messages().contains(QStringLiteral("Macro 9 already exists.")));
    QCOMPARE(walk.Selected(), qint64(9));
    TypeName(walk, QStringLiteral("Typed"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    walk.panel->Duplicate(9, 1);
    QVERIFY(Quiet(walk));
    QVERIFY(QFileInfo(walk.show.Folder() + editor.Path(9)).isDir());
    const VSResourceListRowDataPtr pasted = RowOf(walk, 9);
    QVERIFY(pasted && pasted->res());
    QCOMPARE(StoredName(pasted->res()->StringValue()), QStringLiteral("Typed"));
    QVERIFY(walk.show.window->holdsKeptEditsOf(pasted->res().get()));
    QVERIFY(!pasted->resCopy);
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Typed"));
  }

  // A new record renumbered and stored again, both refused, with a copy of it made meanwhile onto
  // the number it was made with: that number is the copy's now. The record stays where it was
  // applied, never stored, its edits kept. Offline, the copy's row went and the record took the
  // number back as one never stored, over the copy's file.
  void refusedNewRecordLeavesItsFirstNumberToACopy() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0, true);
    QVERIFY(Open(walk, {.refused = 9}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    TypeName(walk, QStringLiteral("Copied"));
    TypeNumber(walk, 9);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), qint64(9));
    walk.panel->Duplicate(9, 4);
    TypeName(walk, QStringLiteral("Typed"));
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(4))), QStringLiteral("Copied"));
    const VSResourceListRowDataPtr copy = RowOf(walk, 4);
    QVERIFY(copy && copy->resCopy);
    QCOMPARE(StoredName(copy->resCopy->StringValue()), QStringLiteral("Copied"));
    const VSResourceListRowDataPtr kept = RowOf(walk, 9);
    QVERIFY(kept && kept->res());
    QCOMPARE(StoredName(kept->res()->StringValue()), QStringLiteral("Typed"));
    QVERIFY(walk.show.window->holdsKeptEditsOf(kept->res().get()));
  }

  // A new record whose store was not answered in time (the controller made its file), deleted:
  // its row waits for the listing, which finds the file; until then its number is not free, and
  // the next New, which waits for that listing, takes another. The row went at once, and New made
  // a record over the file.
  void deletedNewRecordThatMayHaveItsFileKeepsItsNumber() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.hold = true}));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(4));
    const QString applied = ApplyName(walk, Now(walk, Button::Action));
    QVERIFY2(applied.startsWith(QLatin1String("typed name N1 on macro 4")), qPrintable(applied));
    QVERIFY(EventLoopWait::Until([&] { return walk.show.Exists(editor.Path(4)); }, 10000));
    const QString timedOut = TimeOut(walk);
    QVERIFY2(timedOut.contains(QLatin1String("PUT 4")), qPrintable(timedOut));
    QCOMPARE(walk.Selected(), qint64(4));
    walk.panel->DeleteSelected();
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.panel->newResource(), qint64(5));
    const VSResourceListRowDataPtr found = RowOf(walk, 4);
    QVERIFY(found && found->resCopy);
    QCOMPARE(StoredName(found->resCopy->StringValue()), QStringLiteral("N1"));
    QVERIFY(walk.show.Exists(editor.Path(4)));
  }

  // A copy refused while the record is renumbered twice: the second renumbering deletes nothing
  // where the copy was refused (another client's file), and deletes the file the first one stored.
  // It deleted the other's file and left the record under both new numbers.
  void refusedCopyRenumberedTwiceLeavesOneFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    QVERIFY(Open(walk, {.refused = 9}));
    QVERIFY(walk.show.apache.WriteFile(walk.show.kShow + editor.Path(9), editor.file(9, QStringLiteral("Another"))));
    walk.paced = true;
    QVERIFY(walk.show.proxy.CommandAtOnce(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    walk.panel->Duplicate(1, 9);
    ListEditorTest::Show::SelectRow(walk.panel, RowNumber(walk, 9));
    QCOMPARE(walk.Selected(), qint64(9));
    TypeNumber(walk, 4);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    // The copy's refusal comes; the renumbering, queued behind it, goes out (a listing too), held.
    QVERIFY(Settle(walk));
    QCOMPARE(Out(walk), 1);
    QVERIFY(LetGoOldest(walk));
    QVERIFY(Settle(walk));
    QCOMPARE(walk.Selected(), qint64(4));
    TypeNumber(walk, 5);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Quiet(walk));
    QVERIFY(walk.show.presenter.messages().contains(QStringLiteral("Macro 1 could not be copied to Macro 9.")));
    QCOMPARE(StoredName(walk.show.File(editor.Path(9))), QStringLiteral("Another"));
    QCOMPARE(StoredName(walk.show.File(editor.Path(5))), QStringLiteral("One"));
    QVERIFY(!walk.show.Exists(editor.Path(4)));
  }

};

VS_TEST(MacrosWalkTest)
#include "MacrosWalk_test.moc"
