// The walk's way out (Close, Quit, Save, Save As) as the model foresees it, and the account of a
// walk.
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "App.h"
#include "EventLoopWait.h"
#include "RecordWalk.h"
#include "ScriptedChooser.h"
#include "ShowFilesSnapshot.h"
#include "TestFiles.h"
#include "VestroProjectArchiver.h"
#include "editor/ShowEditorWindow.h"
#include "menus/MainMenuBar.h"
#include "panels/VSEditorPanel.h"

namespace {
using Button = DialogPresenter::Button;

const char* WayName(RecordWalk::Way way) {
  switch (way) {
    case RecordWalk::Way::Close:
      return "Close";
    case RecordWalk::Way::Quit:
      return "Quit";
    case RecordWalk::Way::Save:
      return "Save";
    case RecordWalk::Way::SaveAs:
      return "Save As";
  }
  return "";
}

// The files a project file holds, unpacked; none when it does not unpack.
std::optional<QMap<QString, QByteArray>> PackedFiles(const QString& bundle) {
  QTemporaryDir into;
  if (!VestroProjectArchiver::UnpackProject(bundle, QFileInfo(into.path()))) return std::nullopt;
  return ShowFilesSnapshot::Files(into.path());
}
}  // namespace

QString RecordWalk::Leave() {
  if (!offline) return Leave(random.bounded(3) == 0 ? Way::Quit : Way::Close);
  switch (random.bounded(4)) {
    case 0:
      return Leave(Way::Save);
    case 1:
      return Leave(Way::SaveAs);
    case 2:
      return Leave(Way::Quit);
    default:
      return Leave(Way::Close);
  }
}

QString RecordWalk::Leave(Way way) {
  if (const QString fault = Check(); !fault.isEmpty()) return fault;
  const Button answer = leaveAnswer.value_or(Draw());
  show.presenter.answer = answer;
  WalkModel::Rec* rec = Shown();
  const int shownId = rec ? rec->id : 0;
  const qsizetype from = show.presenter.shown.size();
  const bool storesShown = rec && model.LeftStores(*rec);
  const QList<int> keptBefore = model.KeptBut(shownId);
  QPointer<ShowEditorWindow> window(show.window);
  const QString bundle = show.bundle;
  const QByteArray projectBefore = offline ? TestFiles::Read(bundle) : QByteArray();
  QString account =
      QStringLiteral("%1 (answers %2)").arg(QLatin1String(WayName(way)), QLatin1String(AnswerName(answer)));
  if (storesShown) account += QStringLiteral(", the page's record holding work");
  if (!keptBefore.isEmpty()) account += QStringLiteral(", %1 kept").arg(keptBefore.size());

  bool cancelled = false;
  // Only this leave's cancel: the connection goes with the scope, whichever way it is left.
  QObject scope;
  QObject::connect(window, &ShowEditorWindow::CloseCancelled, &scope, [&cancelled] { cancelled = true; });
  QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
  ScriptedChooser chooser;
  QTemporaryDir elsewhere;
  const QString destination = elsewhere.filePath(QStringLiteral("Other.vs2"));
  chooser.answers.push_back(destination);
  // A quit asks the windows still storing after a while whether to wait: the walk's replies come
  // as it lets them go, however long that takes, so it never asks here.
  const int notice = App::QuitNoticeMs();
  App::QuitNoticeMs() = std::numeric_limits<int>::max();
  // The user's keys reach the window in front: the one a sheet (Duplicate) left in front again.
  window->activateWindow();
  if (!EventLoopWait::WindowActive(window))
    return QStringLiteral("the window never came to the front (%1 is, visible %2, modal %3)")
        .arg(QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
        .arg(window->isVisible())
        .arg(QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none");
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window.data(), key, modifiers);
  };
  switch (way) {
    case Way::Close:
      press(Qt::Key_W, Qt::ControlModifier);
      break;
    case Way::Quit:
      press(Qt::Key_Q, Qt::ControlModifier);
      break;
    case Way::Save:
    case Way::SaveAs:
      // File › Save or Save As…, as the menu offers them once it opens.
      window->MenuBarSelected();
      MainMenuBar::Item(way == Way::Save ? "FileSave" : "FileSaveAs")->trigger();
      break;
  }
  const bool saving = way == Way::Save || way == Way::SaveAs;
  const bool ended = RunUntil([&] {
    if (!window || window->closed()) return true;
    if (saving) return !window->saving() && !window->storesPending();
    return cancelled;
  });
  App::QuitNoticeMs() = notice;
  Note(account);
  if (!ended)
    return QStringLiteral("%1 never ended (%2)")
        .arg(QLatin1String(WayName(way)))
        .arg(!window ? QStringLiteral("gone")
                     : QStringLiteral("closing %1, saving %2, stores pending %3, out %4, focus %5")
                           .arg(window->closing())
                           .arg(window->saving())
                           .arg(window->storesPending())
                           .arg(Out())
                           .arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                            : "none"));
  const bool stayed = window && !window->closed();
  if (!stayed) show.window = nullptr;
  // A window closed for a quit the application does not end is not deleted by it.
  if (window && window->closed()) delete window.data();

  // What the model foresees: the page's record is stored first, as a record left; declined (its
  // number over another's) or refused, the leave does not happen and nothing more is asked.
  bool declined = false;
  bool refusedAtLeave = false;
  // A record shown whose work a refusal kept the window may ask about with the rest rather than
  // store again: either way nothing of it is lost unasked. The question then names its refusal (as
  // its message, or among the others' in its explanation), and no refusal of a store at the leave
  // was told before it; a question that names only the others' comes after the shown record was stored.
  bool askedAboutShown = false;
  bool refusalTold = false;
  if (storesShown && rec && rec->kept) {
    const QStringList refusal = {page.recordName(rec->to) + QStringLiteral(" could not be stored."),
                                 page.recordName(rec->to) + QStringLiteral(" may not have been stored.")};
    for (qsizetype index = from; index < show.presenter.shown.size(); ++index) {
      const MessageDialog& dialog = show.presenter.shown.at(index);
      const bool question = dialog.alternateCaption == QLatin1String("Discard Changes");
      for (const QString& words : refusal) {
        if (question)
          askedAboutShown = askedAboutShown || dialog.message.contains(words) || dialog.explanation.contains(words);
        else
          refusalTold = refusalTold || dialog.message.contains(words);
      }
      // What the answer leads to is no longer the leave's: Show Changes chooses the first record
      // kept, and the move off the shown one stores it again, which may be refused and told.
      if (question) break;
    }
  }
  const bool shownKept = askedAboutShown && !refusalTold;
  if (storesShown && !shownKept && (rec = model.Find(shownId))) {
    const QString stored = StoreOf(*rec, from, answer);
    declined = stored.isEmpty();
    refusedAtLeave = !declined && model.refusing.contains(rec->to);
    Note(QStringLiteral("  the leave stores: ") + (declined ? QStringLiteral("declined") : stored));
  }
  const QString answered = model.Answered(shownId, false);
  if (!answered.isEmpty()) Note(QStringLiteral("  (answered: %1)").arg(answered));
  const QList<int> kept = declined || refusedAtLeave ? QList<int>() : model.KeptBut(shownKept ? 0 : shownId);
  bool asked = false;
  QStringList told;
  for (qsizetype index = from; index < show.presenter.shown.size(); ++index) {
    const MessageDialog& dialog = show.presenter.shown.at(index);
    const bool asks = dialog.alternateCaption == QLatin1String("Discard Changes");
    told << (asks ? QStringLiteral("[asked] ") : QString()) + dialog.message;
    asked = asked || asks;
  }
  const QString toldAccount = QStringLiteral(" (told: %1)").arg(told.join(QStringLiteral(" | ")));
  if (!kept.isEmpty() && !asked)
    return QStringLiteral("work of %1 record(s) not stored, %2 did not ask").arg(kept.size()).arg(WayName(way)) +
           toldAccount;
  if (kept.isEmpty() && asked)
    return QStringLiteral("%1 asked about kept work the model does not hold").arg(WayName(way)) + toldAccount;
  const bool discarded = asked && answer == Button::Alternate;
  if (discarded) model.Discard(shownKept ? 0 : shownId);
  const bool goesOn = !declined && !refusedAtLeave && (kept.isEmpty() || discarded);
  if (!saving && goesOn == stayed) return QStringLiteral("the window %1").arg(stayed ? "stayed" : "went") + toldAccount;
  // What the leave left: the page's folder as the model has it, every other file as it was.
  model.Settle();
  const auto verdict = [&](const QMap<QString, QByteArray>& files, const QString& where) -> QString {
    QMap<qint64, QString> inFolder;
    QMap<QString, QByteArray> outside;
    for (auto [path, data] : files.asKeyValueRange()) {
      const qint64 number = path.startsWith(folder) ? page.NumberOf(path.mid(folder.size())) : -1;
      if (number >= 0)
        inFolder.insert(number, page.storedName(data));
      else
        outside.insert(path, data);
    }
    if (inFolder != model.files()) {
      QStringList holds;
      for (auto [number, name] : inFolder.asKeyValueRange()) holds << QStringLiteral("%1 \"%2\"").arg(number).arg(name);
      return QStringLiteral("%1 holds %2, not what was stored").arg(where, holds.join(QStringLiteral(", ")));
    }
    if (outside != others) return where + QStringLiteral(" changed a file outside the page's folder");
    return QString();
  };
  if (offline && !stayed) {
    const std::optional<QMap<QString, QByteArray>> packed = PackedFiles(bundle);
    if (!packed) return QStringLiteral("the project file does not unpack");
    if (const QString fault = verdict(*packed, QStringLiteral("the project file")); !fault.isEmpty()) return fault;
  } else if (!stayed || !offline) {
    if (const QString fault = verdict(ShowFilesSnapshot::Files(show.Folder()), QStringLiteral("the show"));
        !fault.isEmpty())
      return fault;
  }
  if (saving) {
    const bool savedAll = !saved.isEmpty() && saved.constLast().constFirst().toBool();
    if (savedAll != goesOn)
      return QStringLiteral("%1 %2").arg(WayName(way)).arg(savedAll ? "saved" : "did not save") + toldAccount;
    const QString target = way == Way::SaveAs ? destination : bundle;
    if (savedAll) {
      const std::optional<QMap<QString, QByteArray>> packed = PackedFiles(target);
      if (!packed) return QStringLiteral("the saved project file does not unpack");
      if (*packed != ShowFilesSnapshot::Files(show.Folder()))
        return QStringLiteral("the saved project file holds other files than the working folder");
      if (const QString fault = verdict(*packed, QStringLiteral("the saved project file")); !fault.isEmpty())
        return fault;
      if (way == Way::SaveAs && TestFiles::Read(bundle) != projectBefore)
        return QStringLiteral("Save As changed the project file it came from");
    } else if (way == Way::SaveAs ? QFileInfo::exists(target) : TestFiles::Read(target) != projectBefore) {
      return QStringLiteral("a save that did not save changed the project file");
    }
    // The walk ends in the window the save leaves, as the user's Close would.
    if (way == Way::SaveAs && savedAll) show.bundle = destination;
  }
  return QString();
}

QString RecordWalk::Describe() const {
  QStringList parts;
  if (!ownModel) parts << QStringLiteral("model: ") + model.Describe();
  if (panel) {
    QStringList rows;
    for (qint64 row = 0; row < page.view.count(panel); ++row)
      if (const QString described = page.view.describe(panel, row); !described.isEmpty()) rows << described;
    parts << QStringLiteral("rows: ") + rows.join(QStringLiteral(", "));
  }
  // A failing walk may print what the window keeps; no verdict reads it.
  if (show.window) parts << QStringLiteral("the window keeps: ") + show.window->keptStores().join(QStringLiteral("; "));
  return parts.join(QStringLiteral(" | "));
}

QString RecordWalk::Walk(const WalkRoad& road) {
  QString fault = road.check();
  for (int step = 0; fault.isEmpty() && step < road.steps; ++step) {
    if (!panel) {
      fault = QStringLiteral("the page went");
      break;
    }
    const QString done = road.step();
    steps << done;
    StepEnded();
    // VS_WALK_TRACE=1 follows the page's rows step by step, for a failing walk's account.
    if (qEnvironmentVariableIntValue("VS_WALK_TRACE") == 1) steps << road.trace();
    if (done.startsWith(QLatin1String("FAULT: "))) {
      fault = done.mid(7);
      break;
    }
    if (offline) {
      if (const QString synced = road.sync(); !synced.isEmpty()) fault = synced;
    }
  }
  if (fault.isEmpty()) fault = road.leave();
  return fault;
}

QString RecordWalk::WalkOwn(const WalkRoad& road, const std::function<void()>& start,
                            const std::function<QString()>& model, quint32 seed, QString* account) {
  ownModel = true;
  QString fault;
  if (Open()) {
    start();
    fault = Walk(road);
  } else {
    fault = NotOpened();
  }
  steps << QStringLiteral("model at the end: ") + model();
  *account = QStringLiteral("seed %1, ").arg(seed) + Account(fault);
  return fault;
}

QString RecordWalk::Account(const QString& fault) const {
  QStringList lines;
  for (qsizetype index = 0; index < steps.size(); ++index)
    lines << QStringLiteral("  %1. %2").arg(index + 1).arg(steps.at(index));
  lines << QStringLiteral("  told: ") + show.presenter.messages().join(QStringLiteral(" | "));
  lines << QStringLiteral("  at the end: ") + Describe();
  QStringList held;
  for (auto [path, data] : ShowFilesSnapshot::Files(show.Folder()).asKeyValueRange())
    held << QStringLiteral("%1 \"%2\"").arg(path, page.storedName(data));
  lines << QStringLiteral("  the peer holds: ") + held.join(QStringLiteral(", "));
  // What the controller was asked to change, in the order it answered.
  if (!offline) {
    QStringList writes;
    for (const QByteArray& line : ShowFilesSnapshot::Writes(show.apache.AccessLog()))
      writes << QString::fromUtf8(line.mid(line.indexOf(' ', line.indexOf(' ') + 1) + 1));
    lines << QStringLiteral("  the controller changed: ") + writes.join(QStringLiteral(", "));
    if (!unusedLets.isEmpty()) lines << QStringLiteral("  let go, never used: ") + unusedLets.join(QStringLiteral(", "));
  }
  return QStringLiteral("%1%2: %3\n%4")
      .arg(offline ? QStringLiteral("offline ") : QString())
      .arg(page.name)
      .arg(fault.isEmpty() ? QStringLiteral("passed") : fault, lines.join(u'\n'));
}

namespace WalkSeeds {
QList<quint32> Seeds(const QList<quint32>& byDefault) {
  const QByteArray listed = qgetenv("VS_WALK_SEEDS");
  if (!listed.isEmpty()) {
    QList<quint32> seeds;
    for (const QByteArray& seed : listed.split(',')) seeds << seed.trimmed().toUInt();
    return seeds;
  }
  const int asked = qEnvironmentVariableIntValue("VS_WALK_COUNT");
  if (asked <= 0) return byDefault;
  QList<quint32> seeds;
  const quint32 first = quint32(qMax(1, qEnvironmentVariableIntValue("VS_WALK_FIRST")));
  for (quint32 seed = first; seed < first + quint32(asked); ++seed) seeds << seed;
  return seeds;
}

int Steps(int byDefault) {
  return qEnvironmentVariableIsSet("VS_WALK_STEPS") ? qEnvironmentVariableIntValue("VS_WALK_STEPS") : byDefault;
}
}  // namespace WalkSeeds
