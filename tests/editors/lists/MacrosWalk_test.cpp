// A seeded random walk of the macros list editor in the real editor window against Apache and the
// fake controller, every reply through a relay that can hold them back. Each step is what a user
// does on the page (a name typed key by key and applied, another record chosen, a number typed and
// applied, New, Delete, Cut, Copy, Paste, Duplicate, Refresh, each question answered as the walk
// draws) or what the controller does (hold the next replies, let them go). Stores of macro 9 are
// refused by the controller. A model beside it checks, whenever the window is quiet (its queue
// idle, no store out, no reply held):
//  - every record listed has its file on the controller, in one row, holding what the row shows,
//    and every macro file on the controller is listed;
//  - no file changed that no step since the last quiet point touched;
//  - a name applied is in its file, unless the user was told a store failed;
//  - a store of macro 9 was told as refused.
// The walk ends with Close, its question answered as drawn: the window asks exactly when it keeps
// an edit it could not store; Discard leaves the files as the last quiet point had them.
//
// The seeds of kSeeds run by default. VS_WALK_SEEDS=123,456 runs those seeds instead;
// VS_WALK_COUNT=500 runs seeds 1 to 500; VS_WALK_STEPS sets the steps of a walk (40). A failing
// seed prints its seed and every step taken, to be made a row of its own.
#include <QByteArray>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <algorithm>

#include "AllListEditors.h"
#include "EventLoopWait.h"
#include "MacrosEditorPanel.h"
#include "RecordHeaderPanel.h"
#include "ShowFilesSnapshot.h"
#include "TestRegistry.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"

using Button = DialogPresenter::Button;

namespace {
const QList<quint32> kSeeds = {1,  2,  3,  4,  8,  9,  11, 12, 13, 14, 16, 19, 22, 24, 25, 29, 30, 32, 34, 35,
                               36, 37, 40, 41, 42, 43, 45, 46, 48, 49, 50, 51, 52, 54, 55, 56, 57, 58, 59, 60};
// The number whose store the controller refuses; the walk's numbers are 1 to it.
constexpr qint64 kRefused = 9;

QList<quint32> WalkSeeds() {
  const QByteArray listed = qgetenv("VS_WALK_SEEDS");
  if (!listed.isEmpty()) {
    QList<quint32> seeds;
    for (const QByteArray& seed : listed.split(',')) seeds << seed.trimmed().toUInt();
    return seeds;
  }
  const int count = qEnvironmentVariableIntValue("VS_WALK_COUNT");
  if (count > 0) {
    QList<quint32> seeds;
    for (int seed = 1; seed <= count; ++seed) seeds << quint32(seed);
    return seeds;
  }
  return kSeeds;
}

const char* ButtonName(Button button) {
  switch (button) {
    case Button::Action:
      return "Action";
    case Button::Cancel:
      return "Cancel";
    case Button::Alternate:
      return "Alternate";
  }
  return "";
}
}  // namespace

class MacrosWalkTest : public QObject {
  Q_OBJECT

  // One walk: its show, its page, the randomness and the model.
  struct Walk {
    explicit Walk(quint32 seed) : random(seed) {}
    ListEditorTest::Show show{[] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}};
    QPointer<ListEditorPanel> panel;
    QRandomGenerator random;
    QStringList steps;
    bool holding = false;
    // Since the last quiet point: the numbers a step may have changed, whether a step may have
    // made a record under a number nobody chose (New, Paste as New), the names applied to a number,
    // and whether a refused store was applied.
    QSet<qint64> touched;
    bool madeAnywhere = false;
    QMap<qint64, QString> applied;
    bool refusedApplied = false;
    qsizetype toldBefore = 0;
    // The files at the last quiet point.
    QMap<QString, QByteArray> quiet;
    int names = 0;

    QString Folder() const { return show.apache.root() + u'/' + show.kShow; }
    RecordHeaderPanel* Header() const { return panel ? panel->findChild<RecordHeaderPanel*>() : nullptr; }
    VSResourceListBox* List() const { return panel->ObjectList(); }
    qint64 Selected() const {
      const qint64 row = List()->selectedRow();
      const VSResourceListRowDataPtr data = row >= 0 ? List()->rowData(row) : nullptr;
      return data && data->res() ? data->resID() : -1;
    }
    // The number the page shows: the record chosen, or the new one.
    qint64 Shown() const { return panel->newResource() >= 0 ? panel->newResource() : Selected(); }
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
  // once its file is gone (cut). A refused renumbering is told under the number applied, which
  // the record keeps as its pending number.
  static bool HoldsKeptEdits(const Walk& walk, const VSResourceListRowData& data) {
    const std::shared_ptr<Resource> record = data.res();
    if (!record || (data.resCopy && record->IsEqualTo(data.resCopy.get()))) return false;
    QStringList named{QStringLiteral("Macro %1 ").arg(data.resID())};
    if (record->newResID >= 0) named << QStringLiteral("Macro %1 ").arg(record->newResID);
    const QStringList kept = walk.show.window->keptStores();
    return std::any_of(kept.cbegin(), kept.cend(), [&](const QString& store) {
      return std::any_of(named.cbegin(), named.cend(), [&](const QString& name) { return store.startsWith(name); });
    });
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
      // A row marked to be read again is not quiet yet; the record the page holds an edit of, or
      // makes anew, waits for the user.
      if (!data || (data->resID() == walk.Shown() && walk.panel->HasPendingEdits()) || HoldsKeptEdits(walk, *data))
        continue;
      if (data->loading || data->dirty)
        return QStringLiteral("row %1 (macro %2) %3")
            .arg(row)
            .arg(data->resID())
            .arg(data->loading ? QStringLiteral("is being read") : QStringLiteral("is still to be read"));
    }
    return QString();
  }

  // Whether the window becomes quiet; when it does not, `why` says what it still waits for.
  static bool Quiet(Walk& walk, QString* why = nullptr) {
    QString waiting;
    const bool quiet = EventLoopWait::Until(
        [&] {
          waiting = Waiting(walk);
          return waiting.isEmpty();
        },
        20000);
    if (why) *why = waiting;
    return quiet;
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
    const QMap<QString, QByteArray> files = ShowFilesSnapshot::Files(walk.Folder());
    VSResourceListBox* list = walk.List();
    QSet<QString> listed;
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list->rowData(row);
      const std::shared_ptr<Resource> shown = data && !data->folder ? data->res() : nullptr;
      if (!shown) continue;
      // A new record not applied yet is the page's, not the controller's.
      if (data->resID() == walk.panel->newResource()) continue;
      const QString path = shown->Path();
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
      return message.contains(QLatin1String("could not")) || message.contains(QLatin1String("not stored"));
    });
    for (auto name = walk.applied.cbegin(); name != walk.applied.cend(); ++name) {
      const QString path = QStringLiteral("macros/%1.macro").arg(name.key());
      if (!failureTold && StoredName(files.value(path)) != name.value())
        return QStringLiteral("%1 applied to macro %2, its file holds \"%3\", nothing told")
            .arg(name.value())
            .arg(name.key())
            .arg(StoredName(files.value(path)));
    }
    if (walk.refusedApplied && !failureTold) return QStringLiteral("a store of macro 9 refused, nothing told");
    if (files.contains(QStringLiteral("macros/9.macro"))) return QStringLiteral("macro 9 stored past the refusal");
    walk.quiet = files;
    walk.touched.clear();
    walk.madeAnywhere = false;
    walk.applied.clear();
    walk.refusedApplied = false;
    walk.toldBefore = walk.show.presenter.shown.size();
    return QString();
  }

  // A step may change the record of that number: what was applied to it before is no longer sure.
  static void Touch(Walk& walk, qint64 number) {
    walk.touched << number;
    walk.applied.remove(number);
  }
  // The page's Apply of what it shows now, as the model counts it.
  static void CountApply(Walk& walk, qint64 number, const QString& name) {
    Touch(walk, number);
    if (number == kRefused)
      walk.refusedApplied = true;
    else if (!name.isEmpty())
      walk.applied.insert(number, name);
  }

  // One user's or controller's step; what it did, for the failure's account.
  static QString Step(Walk& walk) {
    ListEditorPanel* panel = walk.panel;
    RecordHeaderPanel* header = walk.Header();
    VSResourceListBox* list = walk.List();
    const Button answer = walk.Answer();
    walk.show.presenter.answer = answer;
    const QString answered = QStringLiteral(" (answers %1)").arg(ButtonName(answer));
    const qint64 shown = walk.Shown();
    // While the page shows a record with an edit, a step that stores it stores what it shows.
    const qint64 typedNumber =
        header && header->NumberField()->text().toLongLong() > 0 ? header->NumberField()->text().toLongLong() : shown;
    const QString typedName = header ? header->NameField()->mText() : QString();
    const bool edited = panel->HasPendingEdits();
    const auto storesEdit = [&] {
      if (!edited) return;
      Touch(walk, shown);
      CountApply(walk, typedNumber, QString());
    };
    switch (walk.random.bounded(walk.holding ? 12 : 13)) {
      case 0:
      case 1: {
        if (!header || !header->NameField()->isEnabled()) return QStringLiteral("name: no record shown");
        const QString name = QStringLiteral("N%1").arg(++walk.names);
        ListEditorTest::Retype(header->NameField(), name);
        QTest::keyClick(header->NameField(), Qt::Key_Tab);
        if (!panel->ApplyButton()->isEnabled()) return QStringLiteral("typed name %1, Apply off").arg(name);
        QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
        Touch(walk, shown);
        // The name is sure to be stored when the record keeps its number (nothing to ask).
        CountApply(walk, typedNumber, typedNumber == shown ? name : QString());
        return QStringLiteral("typed name %1 on macro %2 (number %3), Apply").arg(name).arg(shown).arg(typedNumber) +
               answered;
      }
      case 2: {
        if (!header || !header->NameField()->isEnabled()) return QStringLiteral("name typed: no record shown");
        const QString name = QStringLiteral("N%1").arg(++walk.names);
        ListEditorTest::Retype(header->NameField(), name);
        QTest::keyClick(header->NameField(), Qt::Key_Tab);
        // An edit typed while a store is out is stored behind it, once it is answered.
        if (walk.show.window->storesPending()) Touch(walk, shown);
        return QStringLiteral("typed name %1 on macro %2, not applied").arg(name).arg(shown);
      }
      case 3: {
        if (list->RowCount() == 0) return QStringLiteral("choose: no rows");
        const qint64 row = walk.random.bounded(int(list->RowCount()));
        // The row already chosen is no leave: what it shows stays as typed.
        if (row != list->selectedRow()) storesEdit();
        ListEditorTest::Show::SelectRow(panel, row);
        return QStringLiteral("chose row %1 (from macro %2%3)").arg(row).arg(shown).arg(edited ? ", edited" : "") +
               answered;
      }
      case 4: {
        if (!header || !header->NumberField()->isEnabled()) return QStringLiteral("number: no record shown");
        const qint64 number = 1 + walk.random.bounded(int(kRefused));
        TypeNumber(walk, number);
        if (!panel->ApplyButton()->isEnabled()) return QStringLiteral("typed number %1, Apply off").arg(number);
        QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
        Touch(walk, shown);
        Touch(walk, number);
        if (number == kRefused) walk.refusedApplied = walk.refusedApplied || answer == Button::Action;
        return QStringLiteral("typed number %1 on macro %2, Apply").arg(number).arg(shown) + answered;
      }
      case 5: {
        storesEdit();
        QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
        Touch(walk, panel->newResource());
        return QStringLiteral("New: macro %1").arg(panel->newResource()) + answered;
      }
      case 6: {
        if (!panel->DeleteButton()->isEnabled()) return QStringLiteral("Delete off");
        Touch(walk, shown);
        panel->DeleteSelected();
        return QStringLiteral("Delete macro %1").arg(shown) + answered;
      }
      case 7: {
        if (walk.Selected() < 0) return QStringLiteral("copy: none chosen");
        const bool cut = walk.random.bounded(2) == 0;
        Touch(walk, walk.Selected());
        if (cut) storesEdit();
        (void)(cut ? list->EditCut() : list->EditCopy());
        return QStringLiteral("%1 macro %2").arg(cut ? "Cut" : "Copy").arg(shown) + answered;
      }
      case 8: {
        storesEdit();
        const bool pasted = list->EditPaste();
        walk.madeAnywhere = true;
        for (qint64 number = 1; number <= kRefused; ++number) Touch(walk, number);
        return QStringLiteral("Paste%1").arg(pasted ? "" : " (nothing)") + answered;
      }
      case 9: {
        if (walk.Selected() < 0) return QStringLiteral("duplicate: none chosen");
        const qint64 to = 1 + walk.random.bounded(int(kRefused));
        storesEdit();
        Touch(walk, to);
        if (to == kRefused) walk.refusedApplied = walk.refusedApplied || answer == Button::Action;
        panel->Duplicate(walk.Selected(), to);
        return QStringLiteral("Duplicate macro %1 as %2").arg(walk.Selected()).arg(to) + answered;
      }
      case 10:
        panel->RefreshList();
        return QStringLiteral("Refresh");
      case 11:
        if (walk.holding) {
          if (!walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")))
            return QStringLiteral("FAULT: no release");
          walk.holding = false;
          return QStringLiteral("controller: replies let go");
        }
        if (!walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")))
          return QStringLiteral("FAULT: no hold");
        walk.holding = true;
        return QStringLiteral("controller: replies held");
      default: {
        const QString fault = Check(walk);
        return fault.isEmpty() ? QStringLiteral("quiet: checked") : QStringLiteral("FAULT: ") + fault;
      }
    }
  }

  // The files on the controller and the rows listed, for the failure's account.
  static QString Describe(const Walk& walk) {
    QStringList parts;
    const QMap<QString, QByteArray> files = ShowFilesSnapshot::Files(walk.Folder());
    for (auto file = files.cbegin(); file != files.cend(); ++file)
      if (file.key().startsWith(QLatin1String("macros/")))
        parts << QStringLiteral("%1 \"%2\"").arg(file.key(), StoredName(file.value()));
    if (walk.panel) {
      VSResourceListBox* list = walk.List();
      for (qint64 row = 0; row < list->RowCount(); ++row) {
        const VSResourceListRowDataPtr data = list->rowData(row);
        if (!data || !data->res()) continue;
        parts << QStringLiteral("row %1: %2 \"%3\" (stored as \"%4\")")
                     .arg(row)
                     .arg(data->resID())
                     .arg(StoredName(data->res()->StringValue()),
                          data->resCopy ? StoredName(data->resCopy->StringValue()) : QStringLiteral("-"));
      }
      parts << QStringLiteral("shown %1%2").arg(walk.Shown()).arg(walk.panel->HasPendingEdits() ? ", edited" : "");
    }
    if (walk.show.window) parts << QStringLiteral("kept: ") + walk.show.window->keptStores().join(QStringLiteral("; "));
    return parts.join(QStringLiteral(" | "));
  }

  // The leave: Close, its question answered as drawn. Empty when the window kept its word.
  static QString Leave(Walk& walk) {
    if (walk.holding) {
      if (!walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")))
        return QStringLiteral("no release");
      walk.holding = false;
    }
    if (const QString fault = Check(walk); !fault.isEmpty()) return fault;
    const bool kept = !walk.show.window->keptStores().isEmpty();
    const qint64 pendingTo = walk.panel->HasPendingEdits() ? walk.Header()->NumberField()->text().toLongLong() : -1;
    const qint64 shownAtClose = walk.Shown();
    const Button answer = walk.Answer();
    walk.show.presenter.answer = answer;
    walk.Note(QStringLiteral("Close (answers %1)%2").arg(ButtonName(answer)).arg(kept ? ", an edit kept" : ""));
    const qsizetype before = walk.show.presenter.shown.size();
    QPointer<ShowEditorWindow> window(walk.show.window);
    bool cancelled = false;
    QObject::connect(window, &ShowEditorWindow::CloseCancelled, window, [&cancelled] { cancelled = true; });
    window->CloseWindow();
    if (!EventLoopWait::Until([&] { return window.isNull() || cancelled; }, 20000))
      return QStringLiteral("Close never ended");
    // The account of a fault found below reads the window only while it is there.
    if (window.isNull()) walk.show.window = nullptr;
    bool asked = false;
    bool questioned = false;
    bool toldFailure = false;
    QStringList told;
    for (qsizetype index = before; index < walk.show.presenter.shown.size(); ++index) {
      const MessageDialog& dialog = walk.show.presenter.shown.at(index);
      told << dialog.message;
      asked = asked || dialog.alternateCaption == QLatin1String("Discard Changes");
      questioned = questioned || dialog.cancelVisible;
      toldFailure = toldFailure || dialog.message.contains(QLatin1String("could not"));
    }
    const QString closeTold = QStringLiteral(" (told at the close: %1)").arg(told.join(QStringLiteral(" | ")));
    // A store the leave makes that is refused is told, and the window stays with the edit.
    const bool refusedAtLeave = toldFailure && !window.isNull();
    // A question the page asks before it stores (a number taken by another record), answered
    // other than with its action (Cancel, or a button it does not show, which the stand-in
    // presenter gives all the same), ends the close there: the window stays with all it holds.
    const bool cancelledAtLeave = questioned && answer != Button::Action && !window.isNull();
    if (kept && !asked && !refusedAtLeave && !cancelledAtLeave) return QStringLiteral("an edit kept, Close did not ask") + closeTold;
    if (!asked && !window.isNull() && !refusedAtLeave && !cancelledAtLeave)
      return QStringLiteral("Close asked nothing and the window stays") + closeTold;
    if (asked && pendingTo != kRefused && !kept)
      return QStringLiteral("Close asked with no edit kept: ") + walk.show.presenter.shown.constLast().explanation;
    if (asked && answer == Button::Alternate) {
      if (!EventLoopWait::Until([&] { return window.isNull(); }, 20000))
        return QStringLiteral("Discard kept the window");
    }
    if (window.isNull()) {
      walk.show.window = nullptr;
      QMap<QString, QByteArray> files = ShowFilesSnapshot::Files(walk.Folder());
      QMap<QString, QByteArray> quiet = walk.quiet;
      // The page's own leave stores the edit it shows before the window asks about the rest, as
      // choosing another row would: the files of that record may change.
      if (pendingTo >= 0) {
        const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
        for (const qint64 number : {pendingTo, shownAtClose}) {
          QString path = editor.Path(number);
          while (path.startsWith(u'/')) path.remove(0, 1);
          files.remove(path);
          quiet.remove(path);
        }
      }
      if (asked && files != quiet) return QStringLiteral("a discarded close changed files");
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
    walk.show.replyDelay = 1;
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    walk.panel->DeleteSelected();
    for (const QString& name : {QStringLiteral("Kept"), QStringLiteral("Kept again")}) {
      ListEditorTest::Retype(walk.Header()->NameField(), name);
      QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
      QVERIFY(walk.panel->ApplyButton()->isEnabled());
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(3))), QStringLiteral("Kept again"));
    const qint64 row = walk.List()->RowWithID(3, QString(), walk.List()->recordType);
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
    walk.show.replyDelay = 1;
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QVERIFY(walk.List()->EditCut());
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Edited"));
    walk.panel->DeleteSelected();
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    for (const MessageDialog& dialog : std::as_const(walk.show.presenter.shown))
      QVERIFY2(!dialog.message.contains(QLatin1String("could not")), qPrintable(dialog.message));
    QVERIFY(walk.show.File(editor.Path(3)).isEmpty());
    QCOMPARE(walk.List()->RowWithID(3, QString(), walk.List()->recordType), qint64(-1));
  }

  // A copy whose answer comes once the user has gone on to a new record leaves the page on that
  // record: what was typed on it stays chosen, and Apply stores it.
  void duplicateAnsweredAfterNewKeepsTheNew() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    walk.panel->Duplicate(3, 2);
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    const qint64 made = walk.panel->newResource();
    QCOMPARE(made, qint64(4));
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Fresh"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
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
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(4));
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    for (const QString& name : {QStringLiteral("Refused"), QStringLiteral("Fresh")}) {
      QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
      ListEditorTest::Retype(walk.Header()->NameField(), name);
      QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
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
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(4));
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Refused"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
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
    QCOMPARE(walk.List()->RowWithID(next, QString(), walk.List()->recordType), qint64(-1));
    walk.panel->RefreshList();
    QVERIFY(Quiet(walk));
    const qint64 refused = walk.List()->RowWithID(4, QString(), walk.List()->recordType);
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
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(kRefused));
    QVERIFY(OpenOnOneAndThree(walk, 0));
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
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Edited"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until([&] { return walk.panel->newResource() == made; }, 10000));
    QCOMPARE(walk.Selected(), qint64(1));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.Selected(), made);
    QCOMPARE(walk.panel->shownRecord(), fresh);
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Fresh"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QCOMPARE(StoredName(fresh->StringValue()), QStringLiteral("Fresh"));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Edited"));
    const qint64 first = walk.List()->RowWithID(1, QString(), walk.List()->recordType);
    QCOMPARE(StoredName(walk.List()->rowData(first)->res()->StringValue()), QStringLiteral("Edited"));
  }

  // A copy answered while the user is still on its source: the listing it starts ends after the
  // user has typed on that source, and the page's record stays chosen with what was typed.
  void typedWhileTheCopyIsListedStays() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold PROPFIND"), QStringLiteral("HOLDING")));
    walk.panel->Duplicate(3, 2);
    QVERIFY(EventLoopWait::Until(
        [&] {
          return walk.show.window->Queue().idle() && !walk.show.window->storesPending() &&
                 walk.List()->listingInProgress();
        },
        10000));
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Typed"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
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
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(4));
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Refused"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    QCOMPARE(walk.panel->newResource(), qint64(5));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 4 could not be stored.")});
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    const qint64 refused = walk.List()->RowWithID(4, QString(), walk.List()->recordType);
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
    QCOMPARE(walk.List()->RowWithID(7, QString(), walk.List()->recordType), qint64(-1));
    QVERIFY(walk.show.File(editor.Path(4)).isEmpty());
  }

  // A new record applied twice, the first store refused while the second is out, and that one
  // refused too: the record is still one never stored, which Cancel takes away with no request.
  void newAppliedTwiceBothRefusedStaysNew() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(4));
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(walk.panel->NewButton(), Qt::LeftButton);
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
      ListEditorTest::Retype(walk.Header()->NameField(), name);
      QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.panel->newResource(), qint64(4));
    QCOMPARE(walk.Selected(), qint64(4));
    QCOMPARE(walk.panel->RevertButton()->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(walk.panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(walk.List()->RowWithID(4, QString(), walk.List()->recordType), qint64(-1));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.List()->RowWithID(4, QString(), walk.List()->recordType), qint64(-1));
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
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Made"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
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
  // refused one, whose row holds the number applied, until it is stored or discarded.
  void refusedRenumberingKeptPastAStoreOfItsOldFile() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(kRefused));
    QVERIFY(OpenOnOneAndThree(walk, 0));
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
    ListEditorTest::Retype(walk.Header()->NameField(), QStringLiteral("Later"));
    QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
    QVERIFY(walk.panel->ApplyButton()->isEnabled());
    QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(StoredName(walk.show.File(editor.Path(1))), QStringLiteral("Later"));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 9 could not be stored.")});
    qint64 refusedRow = -1;
    for (qint64 row = 0; row < list->RowCount(); ++row)
      if (const VSResourceListRowDataPtr data = list->rowData(row);
          data && data->res() && data->res()->newResID == kRefused)
        refusedRow = row;
    QVERIFY(refusedRow >= 0);
    QVERIFY(HoldsKeptEdits(walk, *list->rowData(refusedRow)));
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
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(3));
    QVERIFY(OpenOnOneAndThree(walk, 1));
    QVERIFY(walk.show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
      ListEditorTest::Retype(walk.Header()->NameField(), name);
      QTest::keyClick(walk.Header()->NameField(), Qt::Key_Tab);
      QVERIFY(walk.panel->ApplyButton()->isEnabled());
      QTest::mouseClick(walk.panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Quiet(walk));
    QCOMPARE(walk.show.window->keptStores(), QStringList{QStringLiteral("Macro 3 could not be stored.")});
    const VSResourceListRowDataPtr data =
        walk.List()->rowData(walk.List()->RowWithID(3, QString(), walk.List()->recordType));
    QVERIFY(data && data->resCopy);
    QCOMPARE(StoredName(data->resCopy->StringValue()), StoredName(walk.show.File(editor.Path(3))));
    QCOMPARE(StoredName(data->res()->StringValue()), QStringLiteral("Second"));
  }

  // A record whose file could not be read shows nothing to edit, and the user leaves it as any
  // other: nothing is stored, nothing asked, and Close asks nothing of it.
  void unreadableRecordLeftAsShown() {
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    Walk walk(0);
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("GET", walk.show.kShow + editor.Path(3));
    QVERIFY(OpenOnOneAndThree(walk, -1));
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

  void walk_data() {
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : WalkSeeds()) QTest::addRow("seed %u", seed) << seed;
  }
  void walk() {
    QFETCH(quint32, seed);
    const int stepCount =
        qEnvironmentVariableIsSet("VS_WALK_STEPS") ? qEnvironmentVariableIntValue("VS_WALK_STEPS") : 40;
    const TriggersEditorTest::Editor editor = ListEditorTest::ListEditors().constFirst().editor;
    // What an earlier walk copied is not this walk's.
    QGuiApplication::clipboard()->clear();
    Walk walk(seed);
    walk.show.replyDelay = 1;
    walk.show.apache.Refuse("PUT", walk.show.kShow + editor.Path(kRefused));
    QVERIFY(walk.show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                             {editor.Path(3), editor.file(3, QStringLiteral("Three"))},
                             {editor.Path(5), editor.file(5, QStringLiteral("Five"))}}));
    walk.panel = walk.show.Select(editor.item, QStringLiteral("RESOURCES"), 3);
    QVERIFY(walk.panel);
    ListEditorTest::Show::SelectRow(walk.panel, 0);
    QVERIFY(EditorTest::WaitIdle(walk.show.window));
    walk.quiet = ShowFilesSnapshot::Files(walk.Folder());
    QString fault = Check(walk);
    for (int step = 0; fault.isEmpty() && step < stepCount; ++step) {
      if (!walk.panel) {
        fault = QStringLiteral("the page went");
        break;
      }
      const QString done = Step(walk);
      walk.Note(done);
      if (done.startsWith(QLatin1String("FAULT: "))) fault = done.mid(7);
    }
    if (fault.isEmpty()) fault = Leave(walk);
    if (!fault.isEmpty()) {
      (void)walk.show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      QStringList account;
      for (qsizetype index = 0; index < walk.steps.size(); ++index)
        account << QStringLiteral("  %1. %2").arg(index + 1).arg(walk.steps.at(index));
      account << QStringLiteral("  told: ") + walk.show.presenter.messages().join(QStringLiteral(" | "));
      account << QStringLiteral("  at the end: ") + Describe(walk);
      QFAIL(qPrintable(QStringLiteral("seed %1: %2\n%3").arg(seed).arg(fault, account.join(u'\n'))));
    }
  }
};

VS_TEST(MacrosWalkTest)
#include "MacrosWalk_test.moc"
