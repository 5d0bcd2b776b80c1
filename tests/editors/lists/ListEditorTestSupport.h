#pragma once
// A show on Apache (the file channel) in front of the fake controller (commands and the live
// channel), or an offline project, opened in a show editor window whose items show the list
// editors registered for the test (the rules and timers, the macros, the groups).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "ListEditorPanel.h"
#include "PeerProcess.h"
#include "RecordingPresenter.h"
#include "Resource.h"
#include "ShowFilesSnapshot.h"
#include "TestFiles.h"
#include "VestroProjectArchiver.h"
#include "base/SuperListBox.h"
#include "base/SuperTextField.h"
#include "lists/VSResourceListBox.h"

namespace ListEditorTest {

// The record a file holds, read back with its decoder; none when the file is not one.
template <typename Record>
std::shared_ptr<Record> Decoded(const QByteArray& file) {
  auto record = std::make_shared<Record>();
  record->SetStringValue(file);
  return record->valid ? record : nullptr;
}

// Types the text over the field's whole text, as a user would.
inline void Retype(SuperTextField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

struct Show {
  // `panels` registers the editors under test, under the registry's names in `keys`.
  Show(const std::function<void()>& panels, const QList<const char*>& keys) : mKeys(keys) { panels(); }
  ~Show() {
    if (window) {
      (void)EventLoopWait::Until(
          [this] {
            for (const ListEditorPanel* panel : window->findChildren<ListEditorPanel*>())
              if (panel->ObjectList()->listingInProgress()) return false;
            return true;
          },
          5000);
      EditorTest::Dismiss(window);
    }
    for (const char* key : mKeys) EditorPanelRegistry::Register(QLatin1String(key), nullptr);
  }

  // Starts the peers with the files given (paths below the show folder); false when one could
  // not start. With `live` the controller's live channel is opened too (a controller of a known
  // model), through Apache to the fake controller.
  bool Start(const QList<std::pair<QString, QByteArray>>& files, bool activeShow = true, bool live = false) {
    if (offline) return StartOffline(files);
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    for (const auto& [path, data] : files) {
      const bool written = path.endsWith(u'/') ? apache.MakeFolder(kShow + path) : apache.WriteFile(kShow + path, data);
      if (!written) return false;
    }
    vestro = EditorTest::Controller(apache, activeShow ? kShow : QString());
    if (replyDelay > 0) {
      // Every reply of the controller comes that much later, through the delaying proxy.
      if (!proxy.Start(QStringLiteral("delay_proxy.py"), {QString::number(apache.port()), QString::number(replyDelay)}))
        return false;
      vestro->setIPAddress(proxy.Address());
    }
    if (live) {
      vestro->model = 100;
      vestro->setIPAddress(QString());
      vestro->setIPAddress(apache.address());
      if (!controller.WaitFor(QStringLiteral("OPEN"), 10000)) return false;
    }
    window = EditorTest::Open(vestro.get(), kShow);
    return Shown();
  }

  // Stores of the file (a path below the show folder) are refused, from Start on: by Apache, or
  // offline by a folder in the file's place in the project's working folder (FolderInPlaceOf).
  void RefuseStores(const QString& path) {
    if (offline)
      mRefused << path;
    else
      apache.Refuse("PUT", kShow + path);
  }
  // Offline: a folder where the page writes `path`, so that its stores are refused; and gone again.
  bool FolderInPlaceOf(const QString& path) const {
    const QString target = Folder() + path;
    return (!QFileInfo::exists(target) || QFile::remove(target)) && QDir().mkpath(target);
  }
  bool FolderGoneFrom(const QString& path) const { return QDir(Folder() + path).removeRecursively(); }

  // Selects the item ("Macros" under "RESOURCES") and waits until its list has every record. The
  // page shown before is left once the changes it made are answered (a folder made for its list).
  ListEditorPanel* Select(const QString& item, const QString& section, int rows) {
    window->SelectItemByName(item, section);
    if (!EventLoopWait::Until([&] { return !window->leavingSection(); }, 10000)) return nullptr;
    auto* panel = dynamic_cast<ListEditorPanel*>(window->currentPanel());
    if (!panel || !Loaded(panel, rows)) return nullptr;
    return panel;
  }
  static bool Loaded(ListEditorPanel* panel, int rows) {
    return EventLoopWait::Until([&] { return AllLoaded(panel, rows); }, 15000);
  }
  // Whether the list has these many rows, every record read, and no listing under way.
  static bool AllLoaded(ListEditorPanel* panel, int rows) {
    VSResourceListBox* list = panel->ObjectList();
    if (list->RowCount() != rows || list->listingInProgress()) return false;
    for (qint64 row = 0; row < rows; ++row) {
      const VSResourceListRowDataPtr rd = list->rowData(row);
      if (!rd || !rd->res() || rd->loading || rd->dirty) return false;
    }
    return true;
  }
  static void SelectRow(ListEditorPanel* panel, qint64 row) {
    VSResourceListBox* list = panel->ObjectList();
    list->setFocus();
    const QRect cell = list->visualRect(list->model()->index(int(row), 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  }
  static QList<qint64> Numbers(ListEditorPanel* panel) {
    QList<qint64> numbers;
    for (qint64 row = 0; row < panel->ObjectList()->RowCount(); ++row)
      numbers << panel->ObjectList()->rowData(row)->resID();
    return numbers;
  }
  // The show folder the page's files are in: on the controller, or the project's working folder.
  QString Folder() const {
    if (!offline) return apache.root() + u'/' + kShow;
    return window ? QDir::cleanPath(window->showPath) + u'/' : QString();
  }
  QByteArray File(const QString& path) const {
    if (!offline) return apache.ReadFile(kShow + path);
    return Exists(path) ? TestFiles::Read(Folder() + path) : QByteArray();
  }
  bool Exists(const QString& path) const {
    return offline ? QFileInfo(Folder() + path).isFile() : apache.Exists(kShow + path);
  }
  // Offline: every file the project file holds, unpacked; none when it does not unpack.
  std::optional<QMap<QString, QByteArray>> Packed() const {
    QTemporaryDir into;
    if (!VestroProjectArchiver::UnpackProject(bundle, QFileInfo(into.path()))) return std::nullopt;
    return ShowFilesSnapshot::Files(into.path());
  }
  // Waits for the fake controller to be told the line.
  bool Told(const QString& line, int ms = 5000) {
    return controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + line, ms);
  }

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
  // Milliseconds added to every reply (before Start); 0 talks to Apache directly.
  int replyDelay = 0;
  PeerProcess proxy;
  // Before Start: the show is an offline project packed from the files given, opened as the
  // navigator opens a project file; its project file is `bundle`.
  bool offline = false;
  QTemporaryDir projectDir;
  QString bundle;

 private:
  bool StartOffline(const QList<std::pair<QString, QByteArray>>& files) {
    window = EditorTest::OpenProject(*app, projectDir, EditorTest::kShowConfig, files, bundle, vestro);
    for (const QString& path : std::as_const(mRefused))
      if (window && !FolderInPlaceOf(path)) return false;
    return Shown();
  }
  bool Shown() {
    if (!window) return false;
    window->resize(1000, 760);
    window->show();
    return true;
  }

  QList<const char*> mKeys;
  QStringList mRefused;
};

}  // namespace ListEditorTest
