#pragma once
// A show on Apache (the file channel) in front of the fake controller (commands and the live
// channel), opened in a show editor window whose items show the list editors registered for the
// test (the rules and timers, the macros, the groups).
#include <QTest>
#include <functional>
#include <memory>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "ListEditorPanel.h"
#include "PeerProcess.h"
#include "RecordingPresenter.h"
#include "Resource.h"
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
      (void)QTest::qWaitFor(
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
    if (!window) return false;
    window->resize(1000, 760);
    window->show();
    return true;
  }

  // Selects the item ("Macros" under "RESOURCES") and waits until its list has every record. The
  // page shown before is left once the changes it made are answered (a folder made for its list).
  ListEditorPanel* Select(const QString& item, const QString& section, int rows) {
    window->SelectItemByName(item, section);
    if (!QTest::qWaitFor([&] { return !window->leavingSection(); }, 10000)) return nullptr;
    auto* panel = dynamic_cast<ListEditorPanel*>(window->currentPanel());
    if (!panel || !Loaded(panel, rows)) return nullptr;
    return panel;
  }
  static bool Loaded(ListEditorPanel* panel, int rows) {
    return QTest::qWaitFor([&] { return AllLoaded(panel, rows); }, 15000);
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
  QByteArray File(const QString& path) const { return apache.ReadFile(kShow + path); }
  bool Exists(const QString& path) const { return apache.Exists(kShow + path); }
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

 private:
  QList<const char*> mKeys;
};

}  // namespace ListEditorTest
