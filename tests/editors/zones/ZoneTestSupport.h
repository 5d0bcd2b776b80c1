#pragma once
// A show on Apache (the file channel) in front of the fake controller, opened in a show editor
// window whose "Zones" and "Presets" items show the zone pages; zone records made as the
// controller stores them.
#include <QSignalSpy>
#include <QTest>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "RecordingPresenter.h"
#include "ZoneListPanel.h"
#include "ZoneFiles.h"
#include "ZoneResource.h"

namespace ZoneTest {

using ZoneFiles::ZoneFile;

struct ZoneShow {
  ZoneShow() { ZoneListPanel::Register(); }
  ~ZoneShow() {
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kZoneList), nullptr);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kPresetsList), nullptr);
  }
  bool Start(const QList<std::pair<QString, QByteArray>>& files, const QStringList& refusals = {}) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    for (const QString& refusal : refusals)
      apache.Refuse(refusal.section(u' ', 0, 0).toLatin1(), kShow + refusal.section(u' ', 1));
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    for (const auto& [path, data] : files) {
      const bool written = path.endsWith(u'/') ? apache.MakeFolder(kShow + path) : apache.WriteFile(kShow + path, data);
      if (!written) return false;
    }
    vestro = EditorTest::Controller(apache, kShow);
    if (replyDelay > 0) {
      // Every reply of the controller comes that much later, through the delaying proxy.
      if (!proxy.Start(QStringLiteral("delay_proxy.py"), {QString::number(apache.port()), QString::number(replyDelay)}))
        return false;
      vestro->setIPAddress(proxy.Address());
    }
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 700);
    window->show();
    return true;
  }
  // Opens the zone list and waits until every listed zone has been read.
  ZoneListPanel* Zones() {
    window->SelectItemByName(QStringLiteral("Zones"), QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<ZoneListPanel*>(window->currentPanel());
    if (!panel) return nullptr;
    QSignalSpy settled(panel, &ZoneListPanel::ListingSettled);
    return EventLoopWait::Signalled(settled, 10000) || !settled.isEmpty() ? panel : nullptr;
  }
  static bool Settled(ZoneListPanel* panel) {
    QSignalSpy settled(panel, &ZoneListPanel::ListingSettled);
    return EventLoopWait::Signalled(settled, 10000);
  }
  static QString Rows(ZoneListPanel* panel) {
    QStringList rows;
    for (const ZoneListRowData& row : panel->rows())
      rows
          << (row.loading
                  ? QStringLiteral("%1 -").arg(row.name)
                  : QStringLiteral("%1 %2 %3 [%4]").arg(row.name).arg(row.presets).arg(row.playback).arg(row.channels));
    // The controller lists folders in an order of its own.
    rows.sort();
    return rows.join(QStringLiteral("; "));
  }
  QByteArray File(const QString& path) const { return apache.ReadFile(kShow + path); }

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
};

}  // namespace ZoneTest
