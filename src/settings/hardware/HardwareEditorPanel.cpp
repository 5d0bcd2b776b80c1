#include "HardwareEditorPanel.h"

#include "AudioEditorPanel.h"
#include "DebugExtensions.h"
#include "LCDDisplayEditorPanel.h"
#include "NotAvailablePanel.h"
#include "ResourcePictures.h"
#include "TouchscreenEditorPanel.h"
#include "VSShowConfig.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"
#include "controller/VestroDeviceExtensions.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "live/LiveRecords.h"
#include "panels/ModelEditorPanel.h"

namespace {
HardwareEditorPanel::PortsMaker& PortsMakerSlot() {
  static HardwareEditorPanel::PortsMaker maker;
  return maker;
}

}  // namespace

void HardwareEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kHardware),
                                [](const QVariant&) -> VSEditorPanel* { return new HardwareEditorPanel(); });
}

void HardwareEditorPanel::SetPortsMaker(PortsMaker maker) { PortsMakerSlot() = std::move(maker); }

QString HardwareEditorPanel::PortsLabel(qint64 model) {
  if (model == 0) return QStringLiteral("Ports/Modules");
  return VestroDeviceExtensions::IsDeviceModuleBased(model) ? QStringLiteral("Modules") : QStringLiteral("DMX Ports");
}

HardwareEditorPanel::HardwareEditorPanel(QWidget* parent)
    : SettingsSectionPanel(QStringLiteral("Hardware Settings"), QStringLiteral("hardware"),
                           QStringLiteral("Nav_Setting_Model"),
                           {QStringLiteral("-Model"), QStringLiteral("Model"), QStringLiteral("-Settings"),
                            QStringLiteral("Audio"), QStringLiteral("Display"), QStringLiteral("Ports")},
                           parent) {}

HardwareEditorPanel::~HardwareEditorPanel() { SectionActivated(false); }

qint64 HardwareEditorPanel::PreferredModel() const {
  const ShowEditorWindow* w = window();
  if (w && w->config && w->config->config()) return w->config->config()->PreferredModel();
  return config ? config->PreferredModel() : 0;
}

QString* HardwareEditorPanel::LastPanelName() {
  ShowEditorWindow* w = window();
  return w ? &w->lastHardwarePanelName : nullptr;
}

void HardwareEditorPanel::SectionActivated(bool active) {
  if (!vestro() || active == mSubscribed) return;
  mSubscribed = active;
  if (active)
    vestro()->WebSocketObserverAdd(this, editorWindow(), {LiveRecords::kSTAT});
  else
    vestro()->WebSocketObserverRemove(this, {LiveRecords::kSTAT});
}

void HardwareEditorPanel::PageRestored() {
  ShowEditorWindow* w = window();
  if (!w || !currentPage()) return;
  currentPage()->SelectSubpanel(w->lastHardwareSubpanelName);
  w->lastHardwareSubpanelName.clear();
}

void HardwareEditorPanel::UpdateRows() {
  SuperListBox* list = SettingListBox();
  if (list->RowCount() <= kPortsRow) return;
  const qint64 model = PreferredModel();
  // The model block: the model the show is prepared for as the catalogue names it (model 0
  // included), marked when the connected controller is another model.
  const QString modelText =
      DeviceExtensions::GetModelFromID(model) + QStringLiteral("  ") + DeviceExtensions::GetNameFromID(model);
  list->SetCellText(kModelRow, 0, modelText);
  const bool otherModel = vestro() && vestro()->isRealDevice() && (vestro()->model & 0xF0F0) != model;
  const QPixmap warning = QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Warning")));
  list->SetBadgeList(kModelRow, otherModel ? QList<QPixmap>{warning} : QList<QPixmap>{});
  list->SetCellText(kPortsRow, 0, PortsLabel(model));
  const ShowEditorWindow* w = window();
  const ShowConfig* stored = w && w->config ? w->config->config().get() : nullptr;
  mPortsWarning = stored && stored->PortWarnings(-1, mLive.moduleMap()) != 0;
  list->SetBadgeList(kPortsRow, mPortsWarning ? QList<QPixmap>{warning} : QList<QPixmap>{});
}

VSEditorPanel* HardwareEditorPanel::GetPanelForRow(qint64 row, bool& allowScrolling) {
  switch (row) {
    case kModelRow:
      allowScrolling = false;
      return new ModelEditorPanel();
    case kAudioRow:
      allowScrolling = true;
      return new AudioEditorPanel();
    case kDisplayRow: {
      allowScrolling = true;
      const qint64 model = PreferredModel();
      if (model == 0 || DeviceExtensions::IsVestro3(model)) return new TouchscreenEditorPanel();
      return new LCDDisplayEditorPanel();
    }
    case kPortsRow: {
      allowScrolling = false;
      const PortsMaker& maker = PortsMakerSlot();
      VSEditorPanel* panel = maker ? maker(editorWindow()) : nullptr;
      return panel ? panel : new NotAvailablePanel(PortsLabel(PreferredModel()));
    }
    default:
      return nullptr;
  }
}

void HardwareEditorPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  if (id != LiveRecords::kSTAT || data.size() < LiveRecords::SystemStatus::kSize) return;
  // The slots of a show the controller is not running are not what it reports.
  const ShowEditorWindow* w = window();
  if (!mLive.ApplyStatus(data, w && w->isActive()).isEmpty()) UpdateRows();
}
