#pragma once
// A show on Apache (the file channel: "functions/", "handlers/", "plugins/") in front of the fake
// controller (which records every command line in order), opened in a show editor window whose
// "Functions" and "Event Handlers" items show the functions editor; and the function picker as
// the editor opens it.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "DisclosureListBox.h"
#include "EventLoopWait.h"
#include "FunctionResource.h"
#include "FunctionsAddEventWindow.h"
#include "FunctionsEditorPanel.h"
#include "PluginResource.h"
#include "RecordingPresenter.h"
#include "TestSupport.h"
#include "base/ElidingLabel.h"

namespace FunctionsEditorTest {

// A service plugin "Lights" (class "lights") with functions and handlers at both levels, and the
// two instances "Stage" and "Hostile" (whose settings hold a "list", which makes no group).
inline const QByteArray kLightsMeta = R"({
  "version": "1.0", "brief": "Lights", "service": true, "class": "lights",
  "exports": [{"name": "blackout", "params": "", "help": [{"text": "All off."}]}],
  "handlers": [{"name": "onStart", "params": "", "default": "// started"}],
  "instanceExports": [
    {"name": "fade", "params": "level, time", "returns": "ok",
     "help": [{"text": "Fades the instance."}, {"parameter": "level", "text": "the level"},
              {"example": "Stage.fade(50, 2);", "text": "Half in two seconds."}]},
    {"name": "bump", "params": "level", "color": "D60005", "help": []}],
  "instanceHandlers": [
    {"name": "onLevel", "params": "level", "returns": "", "default": "// level changed", "help": []},
    {"name": "onFault", "params": "code", "help": []}]
})";
inline const QByteArray kLightsConf = R"({"instances": {"Stage": {"ip": "10.0.0.5"}, "Hostile": {"list": [1, 2]}}})";

// Plugins beside Lights that raise events: "Weather", an extension with the class "weather" and an
// event of its own, and "Tides", a service whose instance "Harbour" raises one.
inline const QByteArray kWeatherMeta = R"({"version": "2.0", "class": "weather",
  "handlers": [{"name": "onForecast", "params": "day", "default": "// forecast", "help": [{"text": "A new forecast."}]}]
})";
inline const QByteArray kTidesMeta = R"({"service": true, "class": "tides",
  "instanceHandlers": [{"name": "onHighWater", "params": "height", "default": "// high water", "help": []}]
})";
inline const QByteArray kTidesConf = R"({"instances": {"Harbour": {}}})";

inline QByteArray FunctionFile(const QString& className, const QString& name, const QString& code,
                               const QString& language = QStringLiteral("Talvic")) {
  return QStringLiteral(R"({"class":"%1","code":"%2","language":"%3","name":"%4","params":"","returns":""})")
      .arg(className, code, language, name)
      .toUtf8();
}

// The editor of the list's cell being typed: the one the view holds for that cell, as the list
// tells an open cell; none when no cell is. Not the first line edit in the viewport: an editor
// let go of may still be there beside the one just opened.
inline QLineEdit* CellEditor(const FunctionsEditorPanel* panel) {
  const DisclosureListBox* list = panel->List();
  if (list->editingRow() < 0 || list->editingColumn() < 0) return nullptr;
  return qobject_cast<QLineEdit*>(
      list->indexWidget(list->model()->index(int(list->editingRow()), int(list->editingColumn()))));
}

// Opens a cell of the chosen function's row as the user does: a click, then a double click (a
// user's double click starts with the press of a click, which tells the list the cell; QTest's
// double click alone has none). The cell's editor once it has the keyboard, else none.
inline QLineEdit* OpenCell(FunctionsEditorPanel* panel, int column) {
  DisclosureListBox* list = panel->List();
  const QPoint at = list->visualRect(list->model()->index(int(list->selectedRow()), column)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  QLineEdit* cell = CellEditor(panel);
  return cell && EventLoopWait::Until([&] { return QApplication::focusWidget() == cell; }, 5000) ? cell : nullptr;
}

// Types the name over the chosen function's name cell as the user does: the cell opened, the
// name typed key by key, Return. False when the cell never opened.
inline bool TypeNameCell(FunctionsEditorPanel* panel, const QString& name) {
  QLineEdit* cell = OpenCell(panel, 0);
  if (!cell) return false;
  cell->selectAll();
  QTest::keyClick(cell, Qt::Key_Backspace);
  QTest::keyClicks(cell, name);
  QTest::keyClick(cell, Qt::Key_Return);
  return true;
}

// The files of the usual show: the plugin, one function and one handler in use.
inline QList<std::pair<QString, QByteArray>> UsualFiles() {
  return {
      {QStringLiteral("plugins/Lights/meta.json"), kLightsMeta},
      {QStringLiteral("plugins/Lights.conf"), kLightsConf},
      {QStringLiteral("functions/fade.code"), FunctionFile(QString(), QStringLiteral("fade"), QStringLiteral("GO"))},
      {QStringLiteral("handlers/Stage.onLevel.code"),
       FunctionFile(QStringLiteral("Stage"), QStringLiteral("onLevel"), QStringLiteral("// level"))}};
}

// A resources folder for one test: every entry of the program's own, but its own "functions"
// folder, which the test fills. In force while the object lives.
struct ScopedModules {
  ScopedModules() {
    const QDir real(TestSupport::ResourcesDir());
    for (const QString& entry : real.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      if (entry != QLatin1String("functions")) QFile::link(real.filePath(entry), dir.filePath(entry));
    }
    QDir(dir.path()).mkpath(QStringLiteral("functions"));
    saved = qgetenv("VESTRO_RESOURCES");
    qputenv("VESTRO_RESOURCES", dir.path().toLocal8Bit());
  }
  ~ScopedModules() { qputenv("VESTRO_RESOURCES", saved); }
  QString Module(const QString& name) const { return dir.filePath(QStringLiteral("functions/") + name); }
  bool Write(const QString& relative, const QByteArray& data) const {
    QDir().mkpath(QFileInfo(dir.filePath(QStringLiteral("functions/") + relative)).path());
    QFile file(dir.filePath(QStringLiteral("functions/") + relative));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
  }
  QTemporaryDir dir;
  QByteArray saved;
};

struct Show {
  Show() { FunctionsEditorPanel::Register(); }
  ~Show() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* picker = qobject_cast<FunctionsAddEventWindow*>(widget)) delete picker;
    }
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kFunctions), nullptr);
  }

  bool Start(const QList<std::pair<QString, QByteArray>>& files = UsualFiles(),
             const QList<std::pair<QByteArray, QString>>& refused = {}) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    for (const auto& [method, path] : refused) apache.Refuse(method, kShow + path);
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    for (const auto& [path, data] : files) {
      if (!apache.WriteFile(kShow + path, data)) return false;
    }
    vestro = EditorTest::Controller(apache, kShow);
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 760);
    window->show();
    return true;
  }

  // Selects "Functions" or "Event Handlers" and waits until the list has `rows` rows.
  FunctionsEditorPanel* Select(bool eventMode, int rows) {
    window->SelectItemByName(eventMode ? QStringLiteral("Event Handlers") : QStringLiteral("Functions"),
                             eventMode ? QStringLiteral("TRIGGERS") : QStringLiteral("RESOURCES"));
    // The section is left once the page there has stored what it holds.
    FunctionsEditorPanel* panel = nullptr;
    const bool shown = EventLoopWait::Until(
        [&] {
          panel = dynamic_cast<FunctionsEditorPanel*>(window->currentPanel());
          return panel && panel->eventMode() == eventMode;
        },
        15000);
    if (!shown) return nullptr;
    const bool filled = EventLoopWait::Until([&] { return panel->List()->RowCount() == rows; }, 15000);
    return filled ? panel : nullptr;
  }
  // Has the window list its plugins and waits until they are loaded.
  bool PluginsLoaded(int count) {
    window->plugins()->Subscribe(nullptr);
    return EventLoopWait::Until(
        [&] {
          if (!window->plugins()->IsValid() || window->plugins()->List().size() != count) return false;
          for (const auto& plugin : window->plugins()->List())
            if (!plugin->valid) return false;
          return true;
        },
        15000);
  }

  // The picker that is open, once it has its module list.
  static FunctionsAddEventWindow* Picker() {
    FunctionsAddEventWindow* found = nullptr;
    (void)EventLoopWait::Until(
        [&] {
          for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* picker = qobject_cast<FunctionsAddEventWindow*>(widget);
            if (picker && picker->isVisible()) found = picker;
          }
          return found != nullptr;
        },
        5000);
    return found;
  }
  // The row whose first cell reads `text`; -1 when none.
  static qint64 RowOf(const SuperListBox* list, const QString& text) {
    for (qint64 row = 0; row < list->RowCount(); ++row)
      if (list->CellText(row, 0) == text) return row;
    return -1;
  }
  // Moves the selection to the row with the arrow keys, as the user does; false when it is not reached.
  static bool KeyTo(SuperListBox* list, qint64 row) {
    list->setFocus();
    for (qint64 presses = 0; presses <= list->RowCount() && list->selectedRow() != row; ++presses)
      QTest::keyClick(list, list->selectedRow() > row ? Qt::Key_Up : Qt::Key_Down);
    return row >= 0 && list->selectedRow() == row;
  }
  // Selects a row as the user does (the selection reports a user change).
  static void Choose(SuperListBox* list, qint64 row) {
    list->forceUserChanged = true;
    list->setSelectedRow(row);
    list->forceUserChanged = false;
  }

  QByteArray File(const QString& path) const { return apache.ReadFile(kShow + path); }
  bool Exists(const QString& path) const { return apache.Exists(kShow + path); }
  // Waits for the fake controller to be told the line; the lines before it are consumed.
  bool Told(const QString& line, int ms = 5000) {
    return controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + line, ms);
  }
  // The command lines the controller was told so far, in order, without consuming them.
  QStringList Commands() { return CommandLines(controller.Pending()); }
  // The command lines the controller was told until the window came to rest, everything it sent
  // by then included; consumed.
  QStringList CommandsSoFar() {
    QStringList told;
    if (!EditorTest::ToldSoFar(*this, told)) return {QStringLiteral("<the window never came to rest>")};
    return CommandLines(told);
  }
  static QStringList CommandLines(const QStringList& told) {
    QStringList lines;
    for (const QString& line : told)
      if (line.startsWith(QLatin1String("EXE "))) lines << line.mid(QStringLiteral("EXE usr=-1 cmd=").size());
    return lines;
  }

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
};

}  // namespace FunctionsEditorTest
