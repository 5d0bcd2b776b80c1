// The Plugins page as the walk takes it: plugins 1 "Alpha", 2 "Beta", 3 "Gamma" and 4 "Delta"
// (each a folder of meta.json, plugin.js and readme.md), stores of Gamma's script refused from
// the start, each plugin's shown text its script on the Code tab (developer mode). A plugin is a
// folder named for it, never renumbered nor made by the page, and its store writes only the files
// changed: the page walks with a model of its own (PluginsModel), on the walk's show, relay,
// refusals and pacing.
//
// Its steps: the script typed key by key, applied or not; another plugin chosen; Revert; Remove,
// its question answered as drawn; another section and back; the controller's replies let go, its
// stores of a plugin's script refused or no longer; a quiet point checked. The way out is Close.
// The user waits for every answer before a Revert or a Remove. Installs, the metadata editor, the
// instances and the controller's time-outs are not walked here yet.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "EditorWindow.h"
#include "PluginCodePanel.h"
#include "PluginResource.h"
#include "PluginsEditorPanel.h"
#include "RecordWalk.h"
#include "ShowFilesSnapshot.h"
#include "WalkPages.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"

namespace {
using Button = DialogPresenter::Button;

const QString kFolder = QStringLiteral("plugins/");
const QString kScript = QStringLiteral("/plugin.js");
const QString kRefused = QStringLiteral("The changes of the plugin ");
const QString kRemoveQuestion = QStringLiteral("Are you sure you want to remove the plugin");

const QStringList& Names() {
  static const QStringList names = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                                    QStringLiteral("Delta")};
  return names;
}
// The plugin of a walk's number (1 to 4).
QString NameOf(qint64 number) { return Names().value(int(number) - 1); }

PluginsEditorPanel* PluginsPanel(VSEditorPanel* panel) { return qobject_cast<PluginsEditorPanel*>(panel); }

QByteArray Meta(const QString& name) {
  return "{\"name\": \"" + name.toUtf8() + "\", \"version\": \"1.0\", \"author\": \"Ada\", \"brief\": \"Brief of " +
         name.toUtf8() + "\"}";
}

// The plugins the page's window lists, in its order.
QList<std::shared_ptr<PluginResource>> Listed(VSEditorPanel* shown) {
  QList<std::shared_ptr<PluginResource>> plugins;
  EditorWindow* window = shown ? shown->editorWindow() : nullptr;
  if (!window || !window->plugins()) return plugins;
  for (const auto& resource : window->plugins()->List())
    if (auto plugin = std::dynamic_pointer_cast<PluginResource>(resource)) plugins << plugin;
  return plugins;
}

// The plugin of a row of the page's list, found by the name the row shows first.
std::shared_ptr<PluginResource> RowPlugin(VSEditorPanel* panel, qint64 row) {
  QListWidgetItem* item = PluginsPanel(panel)->List()->item(int(row));
  if (!item) return nullptr;
  const QString name = item->text().section(u'\n', 0, 0);
  for (const auto& plugin : Listed(panel))
    if (plugin->name == name) return plugin;
  return nullptr;
}

QString PluginsWaiting(VSEditorPanel* shown) {
  PluginsEditorPanel* panel = PluginsPanel(shown);
  if (!panel->LoadingPlacard()->isHidden()) return QStringLiteral("the plugins are being listed");
  for (const auto& plugin : Listed(shown))
    if (!plugin->mOriginalResource()) return QStringLiteral("plugin %1 is being read").arg(plugin->name);
  return QString();
}

// What a walk of the Plugins page knows without asking the program: what the user typed, applied
// and answered, and what the controller refused.
struct PluginsModel {
  struct Rec {
    qint64 number = -1;
    // The script as typed, the page's copy of what was stored last (what Revert brings back; a
    // store takes it at once, a refusal gives it back once answered), and what the controller
    // holds.
    QString shown;
    QString base;
    QString file;
    // A refusal of its last store was told, and what it holds is still not stored.
    bool kept = false;
    bool touched() const { return shown != base; }
  };
  QList<Rec> recs;
  // The plugin the page shows (-1: none).
  qint64 shownNumber = -1;
  // The plugins of the refusals since the last quiet point, one a refusal, each to be told once.
  QStringList refused;
  // The plugins removed (their folders and instance files go).
  QSet<qint64> removed;
  // The plugins by their last refused store, the oldest first: the order the window keeps them in.
  QList<qint64> refusedOrder;

  Rec* At(qint64 number) {
    for (Rec& rec : recs)
      if (rec.number == number) return &rec;
    return nullptr;
  }
  // Its store: what is typed goes, the page's copy taking it at once.
  bool Store(Rec& rec, const QSet<qint64>& refusing) {
    rec.base = rec.shown;
    if (refusing.contains(rec.number)) {
      refused << NameOf(rec.number);
      rec.kept = true;
      refusedOrder.removeAll(rec.number);
      refusedOrder << rec.number;
      return false;
    }
    rec.file = rec.shown;
    rec.kept = false;
    return true;
  }
  // Every store answered: the page's copy is what the controller holds.
  void Answered() {
    for (Rec& rec : recs) rec.base = rec.file;
  }
  QString Describe() const {
    QStringList parts;
    for (const Rec& rec : recs)
      parts << QStringLiteral("%1 \"%2\" (base \"%3\", file \"%4\"%5)")
                   .arg(NameOf(rec.number), rec.shown, rec.base, rec.file, rec.kept ? QStringLiteral(", kept") : QString());
    return QStringLiteral("plugins %1; shown %2").arg(parts.join(QStringLiteral(", ")), NameOf(shownNumber));
  }
};

struct PluginsWalk {
  explicit PluginsWalk(RecordWalk& walked) : walk(walked) {}
  RecordWalk& walk;
  PluginsModel model;
  int scripts = 0;
  qsizetype toldBefore = 0;
  // The dialogs a step expected and judged itself (Remove's question).
  QSet<qsizetype> stepAnswers;
  // A store went out since the last sync that is to be refused.
  bool refusalOut = false;
  // The files of the show as the walk opened it.
  QMap<QString, QByteArray> before;

  PluginsEditorPanel* Panel() const { return PluginsPanel(walk.panel); }
  const QSet<qint64>& Refusing() const { return walk.model.refusing; }

  void Start() {
    for (auto [number, code] : walk.page.files.asKeyValueRange())
      model.recs << PluginsModel::Rec{.number = number, .shown = code, .base = code, .file = code};
    before = ShowFilesSnapshot::Files(walk.show.Folder());
    toldBefore = walk.show.presenter.shown.size();
    // The walk opened the page on its first row: the first plugin by name, which the first check
    // holds the page to.
    QStringList names;
    for (const PluginsModel::Rec& rec : model.recs) names << NameOf(rec.number);
    names.sort();
    if (!names.isEmpty()) model.shownNumber = Names().indexOf(names.constFirst()) + 1;
  }

  PluginsModel::Rec* Shown() { return model.At(model.shownNumber); }

  QString ShownFault() const {
    const std::shared_ptr<PluginResource> plugin = Panel() ? Panel()->DisplayedPlugin() : nullptr;
    const qint64 number = plugin ? Names().indexOf(plugin->name) + 1 : -1;
    if (number == model.shownNumber) return QString();
    return QStringLiteral("the page shows plugin %1, the model has %2")
        .arg(plugin ? plugin->name : QStringLiteral("none"), model.shownNumber < 0 ? QStringLiteral("none") : NameOf(model.shownNumber));
  }

  // The Code tab, in developer mode (as its menu item turns it on), chosen on the tab bar.
  QPlainTextEdit* ShowCode() {
    PluginsEditorPanel* panel = Panel();
    if (!panel || !panel->DisplayedPlugin()) return nullptr;
    if (!panel->developerMode()) panel->setDeveloperMode(true);
    QTabBar* tabs = panel->TabButtons();
    if (!panel->CodePanel()) tabs->setCurrentIndex(PluginsEditorPanel::kCode);
    PluginCodePanel* code = panel->CodePanel();
    return code && code->CodeField()->isEnabled() ? code->CodeField() : nullptr;
  }

  // The plugin's store as the page makes it (Apply, or a move off it): nothing when untouched.
  QString Store(PluginsModel::Rec& rec) {
    if (!rec.touched()) return QString();
    const bool went = model.Store(rec, Refusing());
    refusalOut = refusalOut || !went;
    return QStringLiteral(", %1 %2 \"%3\"").arg(went ? "stored" : "refused", NameOf(rec.number), rec.shown);
  }

  // Every reply let go; the page still shows what the model has it show, unless it is away
  // (`away`: another section).
  QString Sync(bool away = false) {
    const QString fault = walk.Sync();
    refusalOut = false;
    model.Answered();
    if (!fault.isEmpty() || away) return fault;
    return ShownFault();
  }

  QString Step() {
    const Button answer = walk.Draw();
    walk.show.presenter.answer = answer;
    if (const QString stray = ShownFault(); !stray.isEmpty()) return QStringLiteral("FAULT: ") + stray;
    const QString done = walk.DrawStep({
        {3, [this] { return Type(false); }},
        {2, [this] { return Type(true); }},
        {2, [this] { return Choose(); }},
        {1, [this] { return Revert(); }},
        {1, [this, answer] { return Remove(answer); }},
        {1, [this] { return AwayAndBack(); }},
        {1, [this] { return walk.offline ? Type(true) : LetGo(); }},
        {1, [this] { return RefuseOrAllow(); }},
        {1, [this] { return CheckStep(); }},
    });
    return done + QStringLiteral(" (answers %1)").arg(AnswerName(answer));
  }

  // A new script typed over the plugin's, key by key; Apply pressed or not. Where the model holds
  // an edit, Apply and Revert are on.
  QString Type(bool apply) {
    PluginsModel::Rec* rec = Shown();
    QPlainTextEdit* field = rec ? ShowCode() : nullptr;
    if (!field) return QStringLiteral("type: no plugin shown");
    const QString script = QStringLiteral("s%1();").arg(++scripts);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, script);
    rec->shown = script;
    QString done = QStringLiteral("typed %1 on %2").arg(script, NameOf(rec->number));
    if (!Panel()->ApplyButton()->isEnabled()) return QStringLiteral("FAULT: ") + done + QStringLiteral(", Apply off");
    if (!Panel()->RevertButton()->isEnabled()) return QStringLiteral("FAULT: ") + done + QStringLiteral(", Revert off");
    if (!apply) return done;
    QTest::mouseClick(Panel()->ApplyButton(), Qt::LeftButton);
    return done + QStringLiteral(", Apply") + Store(*rec);
  }

  // Another plugin chosen in the list as the user clicks it, drawn.
  QString Choose() {
    QListWidget* list = Panel()->List();
    if (list->count() < 2 && Shown()) return QStringLiteral("choose: no other plugin");
    if (list->count() == 0) return QStringLiteral("choose: no plugin");
    const qint64 row = walk.random.bounded(list->count());
    const std::shared_ptr<PluginResource> plugin = RowPlugin(walk.panel, row);
    if (!plugin) return QStringLiteral("FAULT: row %1 lists no plugin").arg(row);
    const qint64 number = Names().indexOf(plugin->name) + 1;
    if (number == model.shownNumber) return QStringLiteral("choose: the plugin shown");
    PluginsModel::Rec* rec = Shown();
    QString done = QStringLiteral("chose %1").arg(plugin->name);
    if (rec) done += QStringLiteral(", left") + Store(*rec);
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(int(row))).center());
    model.shownNumber = number;
    return done;
  }

  QString Revert() {
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    PluginsModel::Rec* rec = Shown();
    if (!rec) return QStringLiteral("Revert: no plugin shown");
    if (rec->touched() != Panel()->RevertButton()->isEnabled())
      return QStringLiteral("FAULT: Revert %1 with %2 of %3 typed").arg(rec->touched() ? "off" : "on", rec->touched() ? "an edit" : "nothing", NameOf(rec->number));
    if (!rec->touched()) return QStringLiteral("Revert off");
    QTest::mouseClick(Panel()->RevertButton(), Qt::LeftButton);
    rec->shown = rec->base;
    rec->kept = false;
    return QStringLiteral("Revert %1").arg(NameOf(rec->number));
  }

  QString Remove(Button answer) {
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
    walk.show.presenter.answer = answer;
    PluginsModel::Rec* rec = Shown();
    if (!rec || !Panel()->DeleteButton()->isEnabled()) return QStringLiteral("Remove off");
    const qint64 number = rec->number;
    const qsizetype from = walk.show.presenter.shown.size();
    QTest::mouseClick(Panel()->DeleteButton(), Qt::LeftButton);
    // Asked once, of the plugin shown, and nothing else.
    QStringList asked;
    for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index) {
      asked << walk.show.presenter.shown.at(index).message;
      stepAnswers << index;
    }
    if (asked.size() != 1 || !asked.constFirst().startsWith(kRemoveQuestion) ||
        !asked.constFirst().contains(u'"' + NameOf(number) + u'"'))
      return QStringLiteral("FAULT: Remove %1 asked \"%2\"").arg(NameOf(number), asked.join(QStringLiteral(" | ")));
    if (answer != Button::Action) return QStringLiteral("Remove %1, declined").arg(NameOf(number));
    // The plugin goes with what is typed on it: nothing of it is stored again.
    model.recs.removeIf([number](const PluginsModel::Rec& each) { return each.number == number; });
    model.removed << number;
    model.shownNumber = -1;
    if (const QString fault = Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: Remove, waited: ") + fault;
    return QStringLiteral("Remove %1, waited").arg(NameOf(number));
  }

  // Notes and back: the leave stores the plugin shown. The page comes back showing no plugin.
  QString AwayAndBack() {
    PluginsModel::Rec* rec = Shown();
    const qsizetype from = walk.show.presenter.shown.size();
    walk.show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    const QString done = QStringLiteral("to Notes") + (rec ? Store(*rec) : QString());
    const bool stays = refusalOut;
    const QString ended = walk.BackFromNotes(from, stays, [this, stays] { return Sync(!stays); });
    if (ended.startsWith(QLatin1String("FAULT: "))) return ended + QStringLiteral(" (") + done + u')';
    if (stays) return done + ended;
    if (!walk.RunUntil([&] { return PluginsWaiting(walk.panel).isEmpty(); }))
      return QStringLiteral("FAULT: the page never listed its plugins again");
    model.shownNumber = -1;
    return done + ended;
  }

  QString LetGo() {
    return walk.LetGo([this] { return Sync(); });
  }
  QString RefuseOrAllow() {
    return walk.RefuseOrAllow([this] { return Sync(); });
  }
  QString CheckStep() { return RecordWalk::CheckStep(Check()); }

  // What the show's files hold against the model: each plugin's script as stored, its other
  // files as they were, nothing of a plugin removed, every other file as it was.
  QStringList FilesFault(const QMap<QString, QByteArray>& files, const QString& where) const {
    QStringList faults;
    QMap<QString, QByteArray> expected;
    for (auto [path, data] : before.asKeyValueRange()) {
      const QString name = path.startsWith(kFolder) ? path.mid(kFolder.size()).section(u'/', 0, 0).section(u'.', 0, 0) : QString();
      if (model.removed.contains(Names().indexOf(name) + 1)) continue;
      expected.insert(path, data);
    }
    for (const PluginsModel::Rec& rec : model.recs) expected.insert(kFolder + NameOf(rec.number) + kScript, rec.file.toUtf8());
    for (auto [path, data] : files.asKeyValueRange()) {
      if (!expected.contains(path))
        faults << QStringLiteral("%1 holds %2, which the model has not").arg(where, path);
      else if (expected.value(path) != data)
        faults << QStringLiteral("%1 holds \"%2\" in %3, the model has \"%4\"")
                      .arg(where, QString::fromUtf8(data.left(80)), path, QString::fromUtf8(expected.value(path).left(80)));
    }
    for (auto [path, data] : expected.asKeyValueRange())
      if (!files.contains(path)) faults << QStringLiteral("%1 lost %2").arg(where, path);
    return faults;
  }

  QString Check() {
    if (const QString fault = Sync(); !fault.isEmpty()) return fault;
    if (QString why; !walk.Quiet(&why)) return QStringLiteral("the window never became quiet: ") + why;
    QStringList faults = FilesFault(ShowFilesSnapshot::Files(walk.show.Folder()), QStringLiteral("the show"));
    QStringList rows, expected;
    for (int row = 0; row < Panel()->List()->count(); ++row) rows << Panel()->List()->item(row)->text().section(u'\n', 0, 0);
    for (const PluginsModel::Rec& rec : model.recs) expected << NameOf(rec.number);
    rows.sort();
    expected.sort();
    if (rows != expected)
      faults << QStringLiteral("rows: the page lists %1, the model has %2").arg(rows.join(u' '), expected.join(u' '));
    if (const PluginsModel::Rec* rec = Shown(); rec && Panel()->CodePanel() &&
                                                Panel()->CodePanel()->CodeField()->toPlainText() != rec->shown)
      faults << QStringLiteral("%1's script is shown as \"%2\", the model has \"%3\"")
                    .arg(NameOf(rec->number), Panel()->CodePanel()->CodeField()->toPlainText(), rec->shown);
    // Apply is on exactly while the plugin shown holds what is not stored: a refused edit is not
    // shown as stored.
    if (const PluginsModel::Rec* rec = Shown(); rec && Panel()->ApplyButton()->isEnabled() != rec->touched())
      faults << QStringLiteral("Apply is %1 on %2, which %3").arg(rec->touched() ? "off" : "on", NameOf(rec->number),
                                                                 rec->touched() ? "holds an edit not stored" : "holds nothing to store");
    // Told exactly the refusals of the stores refused, each once, by the plugin it names; asked
    // nothing but what a step asked for.
    QStringList refused;
    for (qsizetype index = toldBefore; index < walk.show.presenter.shown.size(); ++index) {
      if (stepAnswers.contains(index)) continue;
      const MessageDialog& dialog = walk.show.presenter.shown.at(index);
      if (!dialog.cancelVisible && dialog.message.startsWith(kRefused))
        refused << dialog.message.mid(kRefused.size()).section(u'"', 1, 1);
      else
        faults << QStringLiteral("%1 \"%2\" (%3)").arg(dialog.cancelVisible ? "asked" : "told", dialog.message, dialog.explanation);
    }
    QStringList toBeTold = model.refused;
    refused.sort();
    toBeTold.sort();
    if (refused != toBeTold)
      faults << QStringLiteral("told refused stores of %1, the model has %2")
                    .arg(refused.join(u' '), toBeTold.join(u' '));
    if (!faults.isEmpty()) return faults.join(QStringLiteral("; "));
    model.refused.clear();
    toldBefore = walk.show.presenter.shown.size();
    return QString();
  }

  // Close, its question answered as drawn: asked exactly when the window holds refused work the
  // leave does not store; what it leaves is what was stored.
  QString Leave() {
    if (const QString fault = Check(); !fault.isEmpty()) return fault;
    PluginsModel::Rec* rec = Shown();
    RecordWalk::Closed closed;
    if (const QString fault = walk.CloseByKey([](const QString& message) { return message.startsWith(kRefused); }, &closed); !fault.isEmpty())
      return fault;
    const auto& [answer, stayed, told] = closed;
    QString account = QStringLiteral("Close (answers %1)").arg(AnswerName(answer));
    // The leave stores the plugin shown first. Refused, it is told and the window stays; refused
    // again (it held a refusal's work), the window asks about it with the rest of what is kept.
    bool refusedAtLeave = false;
    bool refusedAgain = false;
    if (rec && rec->touched()) {
      const bool heldBefore = rec->kept;
      account += QStringLiteral(", the leave stores") + Store(*rec);
      refusedAtLeave = rec->kept;
      refusedAgain = refusedAtLeave && heldBefore;
    }
    const bool toldAtLeave = refusedAtLeave && !refusedAgain;
    QStringList kept;
    for (const qint64 number : model.refusedOrder)
      if (const PluginsModel::Rec* each = model.At(number); each && each->kept && each->shown != each->file)
        kept << NameOf(number);
    if (toldAtLeave) kept.clear();
    if (!kept.isEmpty()) account += QStringLiteral(", kept: ") + kept.join(u' ');
    walk.steps << account;
    const QString said = told.lines.join(QStringLiteral(" | "));
    // Show Changes moves off the plugin refused again to the first kept, storing it once more:
    // refused, told at once offline; online its reply is never let go.
    const bool movesOff = !kept.isEmpty() && answer == Button::Action && refusedAgain && rec && NameOf(rec->number) != kept.constFirst();
    if (const QString fault =
            walk.CloseVerdict(kept, refusedAtLeave, toldAtLeave, movesOff && walk.offline ? 1 : 0, answer, stayed, told);
        !fault.isEmpty())
      return fault;
    // Show Changes shows the first plugin kept, with what the user typed on it not stored.
    if (told.asked && answer == Button::Action) {
      const std::shared_ptr<PluginResource> plugin = Panel() ? Panel()->DisplayedPlugin() : nullptr;
      if (!plugin || plugin->name != kept.constFirst())
        return QStringLiteral("Show Changes shows %1, not %2")
                   .arg(plugin ? plugin->name : QStringLiteral("no plugin"), kept.constFirst()) +
               QStringLiteral(" (told: %1)").arg(said);
      model.shownNumber = Names().indexOf(kept.constFirst()) + 1;
      const PluginsModel::Rec* shown = Shown();
      const QPlainTextEdit* field = ShowCode();
      if (!field || field->toPlainText() != shown->shown)
        return QStringLiteral("Show Changes shows %1's script as \"%2\", the model has \"%3\"")
            .arg(kept.constFirst(), field ? field->toPlainText() : QStringLiteral("(no script)"), shown->shown);
      if (!Panel()->ApplyButton()->isEnabled() || !Panel()->RevertButton()->isEnabled())
        return QStringLiteral("Show Changes shows %1 with Apply or Revert off, its work not stored").arg(kept.constFirst());
    }
    QString fault;
    const std::optional<QMap<QString, QByteArray>> left = walk.LeftFiles(stayed, &fault);
    if (!left) return fault;
    return FilesFault(*left, walk.LeftPlace(stayed))
        .join(QStringLiteral("; "));
  }
};

// The walk of one seed: its fault (empty when none) and, in `account`, every step taken.
QString WalkPlugins(const WalkPage& page, quint32 seed, bool offline, QString* account) {
  RecordWalk walk(page, seed, offline);
  PluginsWalk plugins(walk);
  const WalkRoad road{[&plugins] { return plugins.Check(); },
                      [&plugins] { return plugins.Step(); },
                      [&plugins] { return plugins.Sync(); },
                      [&plugins] { return plugins.Leave(); },
                      [&] {
                        return QStringLiteral("    model: ") + plugins.model.Describe() + QStringLiteral(" | ") +
                               walk.Describe();
                      },
                      WalkSeeds::Steps(40)};
  return walk.WalkOwn(
      road, [&plugins] { plugins.Start(); }, [&plugins] { return plugins.model.Describe(); }, seed, account);
}
}  // namespace

namespace WalkPages {
WalkPage PluginsPage() {
  WalkPage page;
  page.name = QStringLiteral("Plugins");
  page.item = QStringLiteral("Plugins");
  page.section = QStringLiteral("SETTINGS");
  page.folder = kFolder;
  page.sharedRows = false;
  page.listEditor = false;
  page.registerPanels = [] { PluginsEditorPanel::Register(); };
  page.keys = {EditorPanelRegistry::kPlugins};
  page.fileName = [](qint64 number) { return NameOf(number) + kScript; };
  page.file = [](qint64, const QString& code) { return code.toUtf8(); };
  page.storedName = [](const QByteArray& file) { return QString::fromUtf8(file.left(40)); };
  page.recordName = [](qint64 number) { return NameOf(number); };
  page.idString = [](qint64 number) { return NameOf(number); };
  for (qint64 number = 1; number <= Names().size(); ++number) {
    page.numbers << number;
    page.files.insert(number, QStringLiteral("script of %1").arg(NameOf(number)));
    page.aside.append({kFolder + NameOf(number) + QStringLiteral("/meta.json"), Meta(NameOf(number))});
    page.aside.append({kFolder + NameOf(number) + QStringLiteral("/readme.md"), "# " + NameOf(number).toUtf8() + '\n'});
  }
  page.refused = {3};
  page.walk = [](const WalkPage& walked, quint32 seed, bool offline, QString* account) {
    return WalkPlugins(walked, seed, offline, account);
  };

  WalkPage::View& view = page.view;
  view.ours = [](VSEditorPanel* panel) { return PluginsPanel(panel) != nullptr; };
  view.count = [](VSEditorPanel* panel) { return qint64(PluginsPanel(panel)->List()->count()); };
  view.chosen = [](VSEditorPanel* panel) { return qint64(PluginsPanel(panel)->List()->currentRow()); };
  view.number = [](VSEditorPanel* panel, qint64 row) -> qint64 {
    const std::shared_ptr<PluginResource> plugin = RowPlugin(panel, row);
    return plugin ? Names().indexOf(plugin->name) + 1 : -1;
  };
  view.shown = [](VSEditorPanel* panel, qint64 row) -> std::optional<QString> {
    const std::shared_ptr<PluginResource> plugin = RowPlugin(panel, row);
    if (!plugin) return std::nullopt;
    return plugin->code;
  };
  view.choose = [](VSEditorPanel* panel, qint64 row) {
    QListWidget* list = PluginsPanel(panel)->List();
    list->setFocus();
    list->setCurrentRow(int(row));
  };
  view.read = [](VSEditorPanel* panel) {
    return PluginsPanel(panel)->List()->count() > 0 && PluginsWaiting(panel).isEmpty();
  };
  view.waiting = [](VSEditorPanel* panel, const std::function<bool(qint64)>&) { return PluginsWaiting(panel); };
  view.word = [](VSEditorPanel*) { return QStringLiteral("Plugin"); };
  view.describe = [](VSEditorPanel* panel, qint64 row) {
    const std::shared_ptr<PluginResource> plugin = RowPlugin(panel, row);
    if (!plugin) return QString();
    return QStringLiteral("%1 \"%2\"%3")
        .arg(plugin->name, plugin->code, plugin == PluginsPanel(panel)->DisplayedPlugin() ? QStringLiteral(" shown") : QString());
  };
  return page;
}
}  // namespace WalkPages
