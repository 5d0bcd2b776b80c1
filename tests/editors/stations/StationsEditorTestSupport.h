#pragma once
// The station editor of a show on Apache (the file channel) forwarding command lines to the fake
// controller, opened in a show editor window with the "Stations" item selected.
#include <QPointer>
#include <QTest>
#include <memory>
#include <utility>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "PageResource.h"
#include "PeerProcess.h"
#include "RecordingPresenter.h"
#include "StationResource.h"
#include "StationsEditorPanel.h"
#include "TextResources.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerResource.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "base/RecordNumberField.h"
#include "lists/RecordRereads.h"
#include "lists/ResourceBundle.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSStationMenu.h"

namespace StationsEditorTest {

// A station's "station.cfg".
inline QByteArray StationFile(qint64 number, const QString& name, const QString& style, qint64 driver, qint64 buttons,
                              qint64 contacts = 0, qint64 outputs = 0, qint64 ports = 0, bool paged = false) {
  StationResource station;
  station.resID = number;
  station.setStation(number);
  station.setName(name);
  station.setStyle(style);
  station.setDriverID(driver);
  station.setHubID(0);
  station.setButtons(buttons);
  station.setContacts(contacts);
  station.setOutputs(outputs);
  station.setPorts(ports);
  station.setHasPages(paged);
  return station.StringValue();
}

inline QByteArray TriggerFile(qint64 number, qint64 kind, const QString& name) {
  TriggerResource trigger(number);
  trigger.resType = kind;
  trigger.name = name;
  return trigger.StringValue();
}

inline QByteArray PageFile(qint64 number, const QString& name) {
  PageResource page;
  page.resID = number;
  page.name = name;
  return page.StringValue();
}

// Puts the record on the clipboard, as Copy in another list would.
inline void PutOnClipboard(const std::shared_ptr<Resource>& record) {
  ResourceBundle bundle;
  bundle.AddResource(record, record->resID, record->resType);
  bundle.CopyToClipboard();
}

// The record a file holds, read back.
template <typename Record>
std::shared_ptr<Record> Decoded(const QByteArray& file, std::shared_ptr<Record> record) {
  record->SetStringValue(file);
  return record->valid ? record : nullptr;
}

struct Show {
  Show() { StationsEditorPanel::Register(); }
  ~Show() {
    // Replies still on their way when the window closes would reach a listener that is gone: the
    // editor's reads and listings are let finish first. The close stores what a test left
    // unapplied and waits for the stores itself.
    if (window) {
      // The window may already be on its way out (given to deleteLater), and the wait deletes it.
      const QPointer<ShowEditorWindow> open(window);
      (void)EventLoopWait::Until(
          [&open] {
            if (!open) return true;
            for (const StationsEditorPanel* panel : open->findChildren<StationsEditorPanel*>())
              if (panel->busy()) return false;
            return true;
          },
          5000);
      if (open) EditorTest::Dismiss(open.data());
    }
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kStations), nullptr);
  }

  // Starts the peers with the files given (paths below the show folder; a path ending in "/" is a
  // folder) and opens the window; false when a peer could not start.
  bool Start(const QList<std::pair<QString, QByteArray>>& files,
             const QList<std::pair<QByteArray, QString>>& refused = {}) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    for (const auto& [method, path] : refused) apache.Refuse(method, kShow + path);
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    if (stationsFolder && !apache.MakeFolder(kShow + QStringLiteral("stations"))) return false;
    for (const auto& [path, data] : files) {
      const bool written = path.endsWith(u'/') ? apache.MakeFolder(kShow + path) : apache.WriteFile(kShow + path, data);
      if (!written) return false;
    }
    vestro = EditorTest::Controller(apache, active ? kShow : QString());
    if (replyDelay > 0) {
      // Every reply comes that much later, through the delaying proxy, which can hold them too.
      if (!proxy.Start(QStringLiteral("delay_proxy.py"), {QString::number(apache.port()), QString::number(replyDelay)}))
        return false;
      vestro->setIPAddress(proxy.Address());
    }
    if (live) {
      // A controller with a live channel, which Apache passes on to the fake controller.
      vestro->model = 100;
      vestro->setIPAddress(apache.address());
      if (!controller.WaitFor(QStringLiteral("OPEN"), 10000)) return false;
    }
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 640);
    window->show();
    return EditorTest::WaitIdle(window);
  }

  // Selects "Stations" and waits until the first station is shown and every row is read.
  StationsEditorPanel* Select() {
    window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<StationsEditorPanel*>(window->currentPanel());
    if (!panel || !Settled(panel)) return nullptr;
    return panel;
  }

  // Waits until no row waits for its record, a station is shown and the station menu is a whole
  // listing: a change that left folders lists the stations again once the page's changes have
  // ended, beside the window's queue (offline in the disk's listing workers).
  static bool Settled(StationsEditorPanel* panel, int ms = 10000) {
    const auto listed = std::make_shared<bool>(false);
    bool asked = false;
    return EventLoopWait::Until(
        [panel, listed, &asked] {
          if (panel->changesUnderWay() > 0) return false;
          // Asked only once no change is under way: a listing it started beside one would be
          // the test's, not the page's.
          if (!std::exchange(asked, true)) panel->StationMenu()->WhenListed([listed](bool) { *listed = true; });
          if (!*listed) return false;
          if (panel->mCheckingRows || panel->mCurrentStationID() < 0) return false;
          // A station of pages has its page read too: "Page Settings" shows nothing before.
          const std::shared_ptr<StationResource> station = panel->mCurrentStation();
          if (station && station->hasPages() && !panel->mCurrentPage()) return false;
          VSResourceListBox* list = panel->NavigationList();
          for (qint64 row = 0; row < list->RowCount(); ++row) {
            const VSResourceListRowDataPtr rd = list->rowData(row);
            if (rd && rd->res() && (rd->dirty || rd->loading || list->rereads().OnItsWay(rd->res().get())))
              return false;
          }
          // A record read again (after a store not answered in time) is answered before the page is
          // quiet.
          for (VSResourceMenu* menu : {static_cast<VSResourceMenu*>(panel->StationMenu()),
                                       static_cast<VSResourceMenu*>(panel->PageMenu())})
            for (qint64 row = 0; row < menu->MenuRowCount(); ++row) {
              const VSResourceListRowDataPtr rd = menu->rowData(row);
              if (rd && rd->res() && menu->rereads().OnItsWay(rd->res().get())) return false;
            }
          return true;
        },
        ms);
  }

  // The navigation list's first-column texts.
  static QStringList Rows(StationsEditorPanel* panel) {
    QStringList rows;
    VSResourceListBox* list = panel->NavigationList();
    for (qint64 row = 0; row < list->RowCount(); ++row) rows << list->CellText(row, 0);
    return rows;
  }

  // Chooses the row as the user does, with the mouse.
  static void Choose(StationsEditorPanel* panel, const QString& text) {
    VSResourceListBox* list = panel->NavigationList();
    const qint64 row = list->FindRowByName(text, 0);
    QVERIFY2(row >= 0, qPrintable(text));
    list->setFocus();
    const QRect cell = list->visualRect(list->model()->index(int(row), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(list->selectedRow(), row);
  }

  // Types the number into the shown button's number field as the user does, key by key, and
  // leaves the field with Tab; false where no button is shown.
  static bool TypeButtonNumber(StationsEditorPanel* panel, const QString& number) {
    if (!panel->triggerPanel) return false;
    RecordNumberField* field = panel->triggerPanel->NumberField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, number);
    QTest::keyClick(field, Qt::Key_Tab);
    return true;
  }

  // The number the layout page gives its next new button, once it numbers it `expected` (as the
  // host told it, once loaded with its layout): what it gives otherwise (-1 before it has loaded),
  // after its time to have been told.
  static qint64 LayoutPageOffers(StationsEditorPanel* panel, qint64 expected) {
    QWebEnginePage& page = *panel->LayoutEditor()->StationView()->page();
    const QString offered =
        QStringLiteral("(window.vestroView && vestroView.layout ? vestroView.nextButtonNumber() : -1)");
    if (WebPageScript::WaitFor(page, offered + QStringLiteral(" === %1").arg(expected))) return expected;
    return WebPageScript::Evaluate(page, offered).toLongLong();
  }

  QByteArray File(const QString& path) const { return apache.ReadFile(kShow + path); }
  bool Exists(const QString& path) const { return apache.Exists(kShow + path); }

  const QString kShow = QStringLiteral("shows/Demo/");
  // The show is the controller's active show: the layout page is opened on the controller.
  bool active = false;
  // The controller's live channel is opened before the window.
  bool live = false;
  // Milliseconds added to every reply (before Start); 0 talks to Apache directly.
  int replyDelay = 0;
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
  PeerProcess proxy;
  // A show made without stations has no "stations/" folder.
  bool stationsFolder = true;
};

}  // namespace StationsEditorTest

// Starts the show and selects the panel; peers that cannot start fail the test.
#define STATIONS_OPEN(show, panel, ...)         \
  QVERIFY((show).Start(__VA_ARGS__));           \
  StationsEditorPanel* panel = (show).Select(); \
  QVERIFY(panel)
