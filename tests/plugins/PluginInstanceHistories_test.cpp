// Histories of a plugin instance's settings (the plugin's "plugins/<name>.conf") in which the
// user's steps and the controller's replies interleave: a setting typed while its store is on its
// way, a store refused after another instance or tab was chosen, a store not answered in time, the
// plugin removed while a setting is typed. Each ends in what the user did, read from the files:
// every applied edit in its file or told and kept, no file changed that the user did not change,
// and Close asking exactly when an edit the user made is not stored.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ConnectionTimeOut.h"
#include "../app_editor/CloseAsked.h"
#include "../app_editor/EditorWayOut.h"
#include "EventLoopWait.h"
#include "HeldReply.h"
#include "PluginCodePanel.h"
#include "PluginResource.h"
#include "PluginSettingsPanel.h"
#include "PluginsEditorPanel.h"
#include "TestRegistry.h"
#include "transport/VSWebDAVSocket.h"

// Named, not anonymous: the area's files are built in batches, each batch one unit.
namespace PluginInstanceHistory {

using HistoryShow = EditorWayOut::Show;
using PresenterButton = DialogPresenter::Button;

const QString kConf = QStringLiteral("plugins/Clock.conf");
const QString kRefused = QStringLiteral("The changes of the plugin \"Clock\" could not all be stored.");

// A service plugin "Clock" with a text setting "City" and two instances, Roof in Oslo and Stage in
// Bergen.
const QList<std::pair<QString, QByteArray>> kClock = {
    {QStringLiteral("plugins/Clock/meta.json"),
     R"({"name": "Clock", "version": "2.0", "author": "Ada", "brief": "Tells the time", "service": true,
         "class": "clock", "settings": [{"type": "text", "key": "city", "name": "City"}]})"},
    {QStringLiteral("plugins/Clock/plugin.js"), "// clock\n"},
    {QStringLiteral("plugins/Clock.conf"), R"({"instances": {"Roof": {"city": "Oslo"}, "Stage": {"city": "Bergen"}}})"}};

// The city an instance's file gives; "<none>" for a file that gives none.
QString City(const QByteArray& file, const char* instance = "Roof") {
  const nlohmann::json json = nlohmann::json::parse(file.constBegin(), file.constEnd(), nullptr, false);
  if (!json.is_object() || !json.contains("instances") || !json["instances"].is_object() ||
      !json["instances"].contains(instance) || !json["instances"][instance].is_object())
    return QStringLiteral("<none>");
  const nlohmann::json city = json["instances"][instance].value("city", nlohmann::json());
  return city.is_string() ? QString::fromStdString(city.get<std::string>()) : QStringLiteral("<none>");
}
QString StoredCity(const HistoryShow& show, const char* instance = "Roof") {
  return show.Exists(kConf) ? City(show.File(kConf), instance) : QStringLiteral("<none>");
}
// So once the window has closed: offline what the project file holds.
QString LeftCity(const HistoryShow& show, const char* instance = "Roof") {
  if (!show.offline) return StoredCity(show, instance);
  return City(show.Packed(kConf).value_or(QByteArray()), instance);
}

void Click(QListWidget* list, QListWidgetItem* row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
}

// The Plugins page with Clock chosen, as the user chooses it.
PluginsEditorPanel* OpenClock(HistoryShow& show) {
  show.window->SelectItemByName(QStringLiteral("Plugins"), QStringLiteral("SETTINGS"));
  PluginsEditorPanel* page = nullptr;
  QListWidgetItem* row = nullptr;
  if (!EventLoopWait::Until(
          [&] {
            page = dynamic_cast<PluginsEditorPanel*>(show.window->currentPanel());
            if (!page || !page->LoadingPlacard()->isHidden()) return false;
            const QList<QListWidgetItem*> rows = page->List()->findItems(QStringLiteral("Clock"), Qt::MatchStartsWith);
            return (row = rows.value(0)) != nullptr;
          },
          15000))
    return nullptr;
  Click(page->List(), row);
  return EventLoopWait::Until([&] { return page->DisplayedPlugin() && page->DisplayedPlugin()->valid; }, 15000)
             ? page
             : nullptr;
}

// Chooses the instance on the Instances tab: its City field.
QLineEdit* ChooseInstance(PluginsEditorPanel* page, const QString& instance) {
  page->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
  PluginSettingsPanel* settings = page->SettingsPanel();
  if (!settings) return nullptr;
  QListWidgetItem* row = settings->InstanceList()->findItems(instance, Qt::MatchExactly).value(0);
  if (!row) return nullptr;
  Click(settings->InstanceList(), row);
  QLineEdit* city = nullptr;
  (void)EventLoopWait::Until([&] {
    for (QLineEdit* field : settings->PropertyPanel()->findChildren<QLineEdit*>())
      if (field->accessibleName() == QLatin1String("City") && field->isVisible()) city = field;
    return city != nullptr;
  });
  return city;
}

// The City field of the instance shown, as it stands: none while no instance is shown.
QLineEdit* ShownCity(PluginsEditorPanel* page) {
  PluginSettingsPanel* settings = page->SettingsPanel();
  if (!settings) return nullptr;
  for (QLineEdit* field : settings->PropertyPanel()->findChildren<QLineEdit*>())
    if (field->accessibleName() == QLatin1String("City") && field->isVisible()) return field;
  return nullptr;
}

// Types at the end of the field, key by key, and leaves it with Tab.
void TypeAtEnd(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->end(false);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

// On a controller the relay holds the replies to requests naming `what`.
bool Hold(HistoryShow& show, const QString& what) {
  return show.offline || show.proxy.Command(QStringLiteral("hold ") + what, QStringLiteral("HOLDING"));
}

// The controller stops answering (see TimeOutRequestsOf).
bool TimeOut(HistoryShow& show) { return TimeOutRequestsOf(show.device.get()); }

bool Idle(HistoryShow& show) { return EditorTest::WaitIdle(show.window); }

using EditorWayOut::CloseAsked;

// The replies to requests naming `held` held at the relay, " 2" typed at the end of the city and
// applied: its store waits there.
bool ApplyHeld(HistoryShow& show, PluginsEditorPanel* page, QLineEdit* city, const QString& held) {
  if (!Hold(show, held)) return false;
  TypeAtEnd(city, QStringLiteral(" 2"));
  QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
  return true;
}

// The show with Clock's Roof chosen; its store refused when `refuse` (online by the controller,
// offline by a folder in the file's place).
QLineEdit* RoofCity(HistoryShow& show, bool refuse, QPointer<PluginsEditorPanel>& page) {
  if (refuse && !show.offline) show.Refuse("PUT", kConf);
  if (!show.Start(kClock)) return nullptr;
  page = OpenClock(show);
  QLineEdit* city = page ? ChooseInstance(page, QStringLiteral("Roof")) : nullptr;
  if (city && refuse && show.offline && !show.FolderInPlaceOf(kConf)) return nullptr;
  return city;
}

// What Clock.conf holds once its store is refused: as it was; offline a folder stands in its place.
QString KeptCity(bool offline) { return offline ? QStringLiteral("<none>") : QStringLiteral("Oslo"); }

class PluginInstanceHistoriesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PluginsEditorPanel::Register(); }
  void cleanupTestCase() { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kPlugins), nullptr); }

  // A city applied, its store on its way, more typed meanwhile: what was typed survives the
  // answer, stored or refused; Close stores it, or, refused, asks about it.
  void typedWhileTheStoreIsOut_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("refuse");
    for (const bool offline : {false, true})
      for (const bool refuse : {false, true})
        QTest::addRow("%s, %s", offline ? "offline" : "online", refuse ? "refused" : "stored") << offline << refuse;
  }
  void typedWhileTheStoreIsOut() {
    QFETCH(bool, offline);
    QFETCH(bool, refuse);
    HistoryShow show(offline);
    QPointer<PluginsEditorPanel> page;
    QPointer<QLineEdit> city = RoofCity(show, refuse, page);
    QVERIFY(city);
    QVERIFY(ApplyHeld(show, page, city, QStringLiteral("Clock.conf")));
    TypeAtEnd(city, QStringLiteral(" 3"));
    QVERIFY(show.Release());
    QVERIFY(Idle(show));
    QCOMPARE(show.presenter.messages(), refuse ? QStringList{kRefused} : QStringList{});
    QVERIFY(city && page);
    QCOMPARE(city->text(), QStringLiteral("Oslo 2 3"));
    QVERIFY(page->HasPendingEdits());
    QCOMPARE(StoredCity(show), refuse ? KeptCity(offline) : QStringLiteral("Oslo 2"));
    QCOMPARE(StoredCity(show, "Stage"), refuse && offline ? QStringLiteral("<none>") : QStringLiteral("Bergen"));
    const QStringList asked = CloseAsked(show);
    if (refuse) {
      QVERIFY2(asked == QStringList{kRefused} && show.window, qPrintable(asked.join(" | ")));
      QCOMPARE(StoredCity(show), KeptCity(offline));
      return;
    }
    QCOMPARE(asked, QStringList{});
    QVERIFY(!show.window);
    QCOMPARE(LeftCity(show), QStringLiteral("Oslo 2 3"));
    QCOMPARE(LeftCity(show, "Stage"), QStringLiteral("Bergen"));
  }

  // A city applied and refused, the refusal coming after the user chose another instance or tab:
  // told once, the window keeps it whichever is chosen after, Close and Save ask about it, and
  // Roof shows it again; nothing is stored.
  void refusedAfterAnotherIsChosen_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("chosen");  // an instance, or "" for the Overview tab
    QTest::addColumn<bool>("save");       // the way out asked: Ctrl+S, else Ctrl+W
    for (const bool offline : {false, true})
      for (const QString& chosen : {QStringLiteral("Stage"), QString()})
        for (const bool save : {false, true}) {
          // A show on a controller is saved as it is stored.
          if (save && !offline) continue;
          QTest::addRow("%s, %s, %s", offline ? "offline" : "online",
                        chosen.isEmpty() ? "the Overview tab" : "instance Stage", save ? "Ctrl+S" : "Ctrl+W")
              << offline << chosen << save;
        }
  }
  void refusedAfterAnotherIsChosen() {
    QFETCH(bool, offline);
    QFETCH(QString, chosen);
    QFETCH(bool, save);
    HistoryShow show(offline);
    QPointer<PluginsEditorPanel> page;
    QPointer<QLineEdit> city = RoofCity(show, true, page);
    QVERIFY(city);
    QVERIFY(ApplyHeld(show, page, city, QStringLiteral("Clock.conf")));
    if (chosen.isEmpty())
      page->TabButtons()->setCurrentIndex(PluginsEditorPanel::kOverview);
    else
      QVERIFY(ChooseInstance(page, chosen));
    QVERIFY(show.Release());
    QVERIFY(Idle(show));
    QCOMPARE(show.presenter.messages(), QStringList{kRefused});
    QCOMPARE(StoredCity(show), KeptCity(offline));
    show.presenter.shown.clear();
    if (save) {
      QSignalSpy saved(show.window.data(), &ShowEditorWindow::Saved);
      QTest::keyClick(show.window, Qt::Key_S, Qt::ControlModifier);
      QVERIFY(EventLoopWait::Until([&] { return !saved.isEmpty(); }, 15000));
      QVERIFY2(!show.presenter.shown.isEmpty(), "saved without a word about the refused city");
      QVERIFY(!show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      QVERIFY(show.ProjectUnchanged());
    }
    const QStringList asked = CloseAsked(show);
    QVERIFY2(show.window, "closed without a word about the refused city");
    QCOMPARE(asked, QStringList{kRefused});
    QCOMPARE(StoredCity(show), KeptCity(offline));
    // Roof chosen again shows what was typed, still to store.
    QVERIFY(page);
    QLineEdit* roof = ChooseInstance(page, QStringLiteral("Roof"));
    QVERIFY(roof);
    QCOMPARE(roof->text(), QStringLiteral("Oslo 2"));
    QVERIFY(page->HasPendingEdits() || page->ApplyButton()->isEnabled());
  }

  // A city applied, the controller storing it but its answer not coming in time: told, and the
  // file is read again, so Revert shows what the controller holds; a city typed meanwhile stays as
  // typed over it.
  void notAnsweredInTimeIsReadAgain_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing typed meanwhile") << QString();
    QTest::newRow("typed meanwhile") << " 3";
  }
  void notAnsweredInTimeIsReadAgain() {
    QFETCH(QString, typed);
    HistoryShow show(false);
    QPointer<PluginsEditorPanel> page;
    QPointer<QLineEdit> city = RoofCity(show, false, page);
    QVERIFY(city);
    // Only the store is held: the read again comes once the store has given up.
    QVERIFY(ApplyHeld(show, page, city, QStringLiteral("PUT")));
    QVERIFY(EventLoopWait::Until([&] { return StoredCity(show) == QLatin1String("Oslo 2"); }, 10000));
    if (!typed.isEmpty()) TypeAtEnd(city, typed);
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Idle(show));
    QCOMPARE(show.presenter.messages().size(), 1);
    // The page may have shown the plugin anew, read again: Roof's field as shown now.
    QVERIFY(page);
    city = ChooseInstance(page, QStringLiteral("Roof"));
    QVERIFY(city);
    QCOMPARE(city->text(), QStringLiteral("Oslo 2") + typed);
    QCOMPARE(page->HasPendingEdits(), !typed.isEmpty());
    // Revert brings back what the controller holds, once read again.
    QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
    QLineEdit* roof = ChooseInstance(page, QStringLiteral("Roof"));
    QVERIFY(roof);
    QCOMPARE(roof->text(), QStringLiteral("Oslo 2"));
    QCOMPARE(CloseAsked(show), QStringList{});
    QCOMPARE(LeftCity(show), QStringLiteral("Oslo 2"));
  }

  // A city applied and stored without an answer in time, the listing read again waiting: an
  // instance's name typed meanwhile in its open cell, key by key, stays there as typed when the
  // read finds the file just as applied.
  void notAnsweredInTimeKeepsAnOpenCell() {
    HistoryShow show(false);
    QPointer<PluginsEditorPanel> page;
    QPointer<QLineEdit> city = RoofCity(show, false, page);
    QVERIFY(city);
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    TypeAtEnd(city, QStringLiteral(" 2"));
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return StoredCity(show) == QLatin1String("Oslo 2"); }, 10000));
    QVERIFY(TimeOut(show));
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("PROPFIND")));
    QVERIFY(page && page->SettingsPanel());
    QListWidget* list = page->SettingsPanel()->InstanceList();
    QListWidgetItem* roof = list->findItems(QStringLiteral("Roof"), Qt::MatchExactly).value(0);
    QVERIFY(roof);
    Click(list, roof);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(roof).center());
    QPointer<QLineEdit> cell = qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex()));
    QVERIFY(cell);
    QTRY_COMPARE(QApplication::focusWidget(), cell.data());
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClicks(cell, QStringLiteral("Attic"));
    QVERIFY(show.Release());
    QVERIFY(Idle(show));
    QVERIFY(EventLoopWait::Until([&] { return show.window->plugins()->IsValid(); }, 10000));
    QVERIFY(Idle(show));
    QVERIFY(page && page->SettingsPanel());
    QVERIFY(cell);
    QListWidget* shown = page->SettingsPanel()->InstanceList();
    QCOMPARE(shown->indexWidget(shown->currentIndex()), cell.data());
    QCOMPARE(cell->text(), QStringLiteral("Attic"));
    QCOMPARE(StoredCity(show), QStringLiteral("Oslo 2"));
  }

  // An instance's name cell open, the plugin's code typed before, while a listing finds another
  // client's change of its instances (Stage's city made "Tromso", the folder dated later): taken
  // into the plugin, it is not shown while the cell is open; once the cell closes (dropped with
  // Escape, or taken with Return) the page shows it, so that a city typed key by key goes on from
  // what the file holds, and Apply stores the code typed beside the other client's city. (The
  // page went on showing "Bergen", and the next key wrote it back over the change.)
  void changedWhileANameCellIsOpen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("instance");
    QTest::newRow("cell dropped") << int(Qt::Key_Escape) << QStringLiteral("Stage");
    QTest::newRow("cell taken") << int(Qt::Key_Return) << QStringLiteral("Attic");
  }
  void changedWhileANameCellIsOpen() {
    QFETCH(int, key);
    QFETCH(QString, instance);
    HistoryShow show(false);
    QVERIFY(show.Start(kClock));
    QPointer<PluginsEditorPanel> page = OpenClock(show);
    QVERIFY(page);
    page->setDeveloperMode(true);
    page->TabButtons()->setCurrentIndex(PluginsEditorPanel::kCode);
    QVERIFY(page->CodePanel());
    page->CodePanel()->CodeField()->setFocus();
    page->CodePanel()->CodeField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(page->CodePanel()->CodeField(), QStringLiteral("// more"));
    QVERIFY(page->HasPendingEdits());
    QVERIFY(ChooseInstance(page, QStringLiteral("Stage")));
    QListWidget* list = page->SettingsPanel()->InstanceList();
    QListWidgetItem* stage = list->findItems(QStringLiteral("Stage"), Qt::MatchExactly).value(0);
    QVERIFY(stage);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(stage).center());
    QPointer<QLineEdit> cell = qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex()));
    QVERIFY(cell);
    QTRY_COMPARE(QApplication::focusWidget(), cell.data());
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClicks(cell, QStringLiteral("Attic"));
    QVERIFY(show.apache.WriteFile(
        show.kShow + kConf, R"({"instances": {"Roof": {"city": "Oslo"}, "Stage": {"city": "Tromso"}}})"));
    const std::filesystem::path folder = (show.apache.root() + u'/' + show.kShow + QStringLiteral("plugins/Clock")).toStdString();
    std::filesystem::last_write_time(folder, std::filesystem::last_write_time(folder) + std::chrono::seconds(2));
    show.window->plugins()->Refresh();
    QVERIFY(EventLoopWait::Until([&] { return show.window->plugins()->IsValid(); }, 10000));
    QVERIFY(Idle(show));
    QVERIFY(cell);
    QTest::keyClick(cell, Qt::Key(key));
    QVERIFY(page && page->SettingsPanel());
    QTRY_COMPARE(page->SettingsPanel()->currentInstance(), instance);
    QLineEdit* city = nullptr;
    QTRY_VERIFY((city = ShownCity(page)) && city->text() == QLatin1String("Tromso"));
    TypeAtEnd(city, QStringLiteral(" X"));
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    QVERIFY(Idle(show));
    QCOMPARE(StoredCity(show, instance.toUtf8().constData()), QStringLiteral("Tromso X"));
    QCOMPARE(StoredCity(show), QStringLiteral("Oslo"));
    QVERIFY(show.File(QStringLiteral("plugins/Clock/plugin.js")).contains("// more"));
  }

  // The plugin removed while a city is typed on its instance (or while its store is on its way):
  // it is no longer listed, its files are gone and nothing makes them again, and Close asks nothing.
  void removedWhileTyped_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("applied");
    for (const bool offline : {false, true})
      for (const bool applied : {false, true})
        QTest::addRow("%s, %s", offline ? "offline" : "online", applied ? "applied" : "typed") << offline << applied;
  }
  void removedWhileTyped() {
    QFETCH(bool, offline);
    QFETCH(bool, applied);
    HistoryShow show(offline);
    QPointer<PluginsEditorPanel> page;
    QPointer<QLineEdit> city = RoofCity(show, false, page);
    QVERIFY(city);
    QVERIFY(Hold(show, QStringLiteral("Clock")));
    TypeAtEnd(city, QStringLiteral(" 2"));
    if (applied) QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    show.presenter.answers = {PresenterButton::Action};  // Remove
    page->DeletePlugin(page->DisplayedPlugin());
    QVERIFY(show.Release());
    QVERIFY(Idle(show));
    QVERIFY(page);
    QVERIFY2(EventLoopWait::Until([&] { return page->List()->findItems("Clock", Qt::MatchStartsWith).isEmpty(); }, 10000),
             "the removed plugin is still listed");
    QVERIFY2(!show.Exists(kConf), qPrintable(show.presenter.messages().join(" | ")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/Clock/meta.json")));
    QCOMPARE(CloseAsked(show), QStringList{});
    QVERIFY(!show.window);
    QCOMPARE(LeftCity(show), QStringLiteral("<none>"));
    if (offline) QVERIFY(!show.Packed(QStringLiteral("plugins/Clock/meta.json")));
  }
};

}  // namespace PluginInstanceHistory

using PluginInstanceHistory::PluginInstanceHistoriesTest;
VS_TEST(PluginInstanceHistoriesTest)
#include "PluginInstanceHistories_test.moc"
