#pragma once
// A show on Apache (the file channel) in front of the fake controller (commands, scope requests
// and the live channel), opened in a show editor window whose "Variables" and "Notes" items show
// the pages under test; libconfig reads back every file they store. A show may reach its peers
// through a relay that holds back the replies to chosen requests.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <libconfig.h++>
#include <memory>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "DescriptionEditorPanel.h"
#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "RecordingPresenter.h"
#include "VariablesEditorPanel.h"
#include "VestroProjectArchiver.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"

namespace VariablesTest {

struct Show {
  Show() { VariablesEditorPanel::Register(); }
  ~Show() {
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kVariables), nullptr);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDescription), nullptr);
  }

  // Starts the peers with the files given (below the show folder); `refusedPut` makes Apache
  // refuse to store that file. With `live` the controller's live channel is opened too.
  bool Start(const QList<std::pair<QString, QByteArray>>& files, bool activeShow = true, bool live = true,
             const QString& refusedPut = QString()) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!refusedPut.isEmpty()) apache.Refuse("PUT", kShow + refusedPut);
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    for (const auto& [path, data] : files)
      if (!apache.WriteFile(kShow + path, data)) return false;
    if (relayed &&
        !relay.Start(QStringLiteral("delay_proxy.py"), {QString::number(apache.port()), QStringLiteral("0")}))
      return false;
    const QString address = relayed ? relay.Address() : apache.address();
    vestro = EditorTest::Controller(apache, activeShow ? kShow : QString());
    if (relayed) vestro->setIPAddress(address);
    if (live) {
      vestro->model = 100;
      vestro->setIPAddress(QString());
      vestro->setIPAddress(address);
      if (!controller.WaitFor(QStringLiteral("OPEN"), 10000)) return false;
    }
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 700);
    window->show();
    return true;
  }

  // Chooses the page and waits until the load of its file has been answered.
  template <typename Panel>
  Panel* Open(const QString& item, bool waitForFile = true) {
    window->SelectItemByName(item,
                             item == QLatin1String("Notes") ? QStringLiteral("SETTINGS") : QStringLiteral("RESOURCES"));
    // The section changes once the page before it has stored what it held.
    Panel* panel = nullptr;
    if (!EventLoopWait::Until(
            [&] { return !window->leavingSection() && (panel = dynamic_cast<Panel*>(window->currentPanel())); }, 10000))
      return nullptr;
    if (waitForFile && !EventLoopWait::Until([&] { return panel->config != nullptr; }, 10000)) return nullptr;
    return panel;
  }
  VariablesEditorPanel* Variables() { return Open<VariablesEditorPanel>(QStringLiteral("Variables")); }

  // Sends a live message; "VARLA a=1 * b=2" and the like, or "STAT 1 0".
  bool Push(const QString& records) { return controller.Command(QStringLiteral("push ") + records); }
  // Waits for the controller to be told the line.
  bool Told(const QString& line, int ms = 5000) {
    return controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + line, ms);
  }
  QByteArray File(const QString& path) const { return apache.ReadFile(kShow + path); }
  // With the relay: the replies to requests whose request line holds `text` wait from now on
  // until Release; the requests themselves still reach the peers.
  bool Hold(const QString& text) { return relay.Command(QStringLiteral("hold ") + text, QStringLiteral("HOLDING")); }
  bool Release() { return relay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")); }

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  // Set before Start: every request and the live channel go through the relay.
  bool relayed = false;
  PeerProcess relay;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
};

// An offline project of the usual show, packed into "Tour.vs2" and unpacked into "Tour", opened in
// a show editor window whose "Variables" and "Notes" items show the pages under test.
struct Project {
  Project() { VariablesEditorPanel::Register(); }
  ~Project() {
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kVariables), nullptr);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDescription), nullptr);
  }

  bool Start() {
    const QString source = dir.filePath(QStringLiteral("Source"));
    QFile config(source + QStringLiteral("/show.cfg"));
    if (!QDir().mkpath(source) || !QDir().mkpath(folder) || !config.open(QIODevice::WriteOnly) ||
        config.write(EditorTest::kShowConfig) < 0)
      return false;
    config.close();
    if (!VestroProjectArchiver::PackProject(source, bundle) ||
        !VestroProjectArchiver::UnpackProject(bundle, QFileInfo(folder)))
      return false;
    device = EditorTest::Project(bundle);
    window = EditorTest::Open(device.get(), folder + u'/', bundle);
    if (!window) return false;
    window->resize(1000, 700);
    window->show();
    return true;
  }

  VariablesEditorPanel* Variables() {
    window->SelectItemByName(QStringLiteral("Variables"), QStringLiteral("RESOURCES"));
    VariablesEditorPanel* panel = nullptr;
    const bool shown = EventLoopWait::Until(
        [&] {
          return !window->leavingSection() && (panel = dynamic_cast<VariablesEditorPanel*>(window->currentPanel()));
        },
        10000);
    return shown ? panel : nullptr;
  }
  // A file of the project folder.
  QByteArray File(const QString& name) const {
    QFile file(folder + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A file of the project file, as unpacking it gives it.
  QByteArray PackedFile(const QString& name) const {
    QTemporaryDir into;
    const QString unpacked = into.filePath(QStringLiteral("Unpacked"));
    if (!QDir().mkpath(unpacked) || !VestroProjectArchiver::UnpackProject(bundle, QFileInfo(unpacked)))
      return QByteArray();
    QFile file(unpacked + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  QTemporaryDir dir;
  const QString bundle = dir.filePath(QStringLiteral("Tour.vs2"));
  const QString folder = dir.filePath(QStringLiteral("Tour"));
  std::unique_ptr<Vestro> device;
  ShowEditorWindow* window = nullptr;
};

// As the user adds a variable: "+", the name typed and Return; then, for a value, a double click on
// its Default Value cell and the value typed, ended with Return when `commit`.
inline bool AddVariableAsUser(VariablesEditorPanel* panel, const QString& name, const QString& value, bool commit) {
  QTest::mouseClick(panel->newButton(), Qt::LeftButton);
  if (!EventLoopWait::Until([&] { return panel->cellEditor() != nullptr; }, 2000)) return false;
  QTest::keyClicks(panel->cellEditor(), name);
  QTest::keyClick(panel->cellEditor(), Qt::Key_Return);
  if (!EventLoopWait::Until([&] { return panel->cellEditor() == nullptr; }, 2000)) return false;
  if (value.isEmpty()) return true;
  SuperListBox* list = panel->list();
  const QPoint cell =
      list->visualRect(list->model()->index(int(panel->table().RowForVariable(name)), VariablesTable::kDefaultColumn))
          .center();
  // The first click of the double click selects the row, the second opens the cell.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
  if (!EventLoopWait::Until([&] { return panel->cellEditor() != nullptr && list->editingColumn() == 1; }, 2000))
    return false;
  QTest::keyClicks(panel->cellEditor(), value);
  if (!commit) return true;
  QTest::keyClick(panel->cellEditor(), Qt::Key_Return);
  return EventLoopWait::Until([&] { return panel->cellEditor() == nullptr; }, 2000);
}

// Opens the cell, types the text over it and ends the edit with Return.
inline bool TypeIntoCell(VariablesEditorPanel* panel, qint64 row, qint64 column, const QString& text, bool end = true) {
  panel->ListboxEditCell(row, column);
  if (!EventLoopWait::Until([&] { return panel->cellEditor() != nullptr; }, 2000)) return false;
  QLineEdit* editor = panel->cellEditor();
  editor->selectAll();
  QTest::keyClicks(editor, text);
  if (!end) return true;
  QTest::keyClick(editor, Qt::Key_Return);
  // The list takes the text once the key has been handled.
  return EventLoopWait::Until([&] { return panel->cellEditor() == nullptr; }, 2000);
}

// Waits until the cell editor is open in the column (after Tab, once the list took the last edit).
inline bool EditorOpensIn(VariablesEditorPanel* panel, qint64 column) {
  return EventLoopWait::Until(
      [&] { return panel->cellEditor() != nullptr && panel->list()->editingColumn() == column; }, 2000);
}

inline qint64 RowOf(VariablesEditorPanel* panel, const QString& name) {
  return qint64(panel->table().RowForVariable(name));
}

// The stored "/variables.cfg" as name=value[!] entries in file order ("!" for non-volatile);
// "unreadable" when libconfig cannot read it.
inline QString StoredVariables(const QByteArray& file) {
  libconfig::Config config;
  try {
    config.readString(file.toStdString());
  } catch (const libconfig::ParseException&) {
    return QStringLiteral("unreadable");
  }
  if (!config.exists("variables")) return QString();
  QStringList entries;
  const libconfig::Setting& list = config.lookup("variables");
  for (int i = 0; i < list.getLength(); ++i) {
    const libconfig::Setting& entry = list[i];
    QString text = QString::fromStdString(entry["name"].c_str()) + QLatin1Char('=') +
                   QString::fromStdString(entry["value"].c_str());
    if (entry.exists("non-volatile") && bool(entry["non-volatile"])) text += QLatin1Char('!');
    entries << text;
  }
  return entries.join(QLatin1Char(' '));
}

}  // namespace VariablesTest
