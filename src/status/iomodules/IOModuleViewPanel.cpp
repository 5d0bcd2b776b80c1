#include "IOModuleViewPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "IOModuleSubpanels.h"
#include "help/HelpRegionControl.h"
#include "IndicatorCore.h"
#include "ModuleChooser.h"
#include "ShowConfig.h"
#include "VSShowConfig.h"
#include "base/SuperListBox.h"
#include "controller/Vestro.h"
#include "controller/VestroDeviceExtensions.h"
#include "dialogs/SetThresholdWindow.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "live/LiveRecords.h"
#include "live/PortStatusRecords.h"

using namespace LiveRecords;
using namespace ModuleStatusTexts;

namespace {
constexpr quint8 kNoModule = 0xFF;
constexpr quint8 kChangedModule = 0xF0;
const QColor kLEDDark(0x18, 0x18, 0x18);
constexpr quint32 kModuleIDMask = 0xFFFFFF00;
}  // namespace

IOModuleViewPanel::IOModuleViewPanel(QWidget* parent) : VSEditorPanel(parent) {
  setObjectName(QStringLiteral("IOModuleViewPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  auto* title = new QLabel(QStringLiteral("I/O Modules:"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  auto* help = new HelpRegionControl(this);
  help->helpIcon = true;
  help->setUri(QStringLiteral("status-modules"));
  help->Cover(title);
  ModuleList = new ModuleChooser;
  ModuleList->moduleCount = 8;
  ModuleList->setMinimumHeight(104);
  ModuleList->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(ModuleList);
  NoModuleLabel = new QLabel(QStringLiteral("There is no module installed in this slot."));
  NoModuleLabel->setWordWrap(true);
  NoModuleLabel->hide();
  layout->addWidget(NoModuleLabel);
  mHost = new QVBoxLayout;
  mHost->setContentsMargins(24, 0, 0, 0);
  layout->addLayout(mHost, 1);
  connect(ModuleList, &ModuleChooser::SelectionChanged, this, &IOModuleViewPanel::SelectModule);
  connect(ModuleList, &ModuleChooser::DoublePressed, this, [this] { DoConfigure(); });
  mLEDTimer.setInterval(125);
  connect(&mLEDTimer, &QTimer::timeout, this, &IOModuleViewPanel::LEDTick);
  mCalibrationTimer.setSingleShot(true);
  connect(&mCalibrationTimer, &QTimer::timeout, this, [this] { FollowCalibration(mCalibration.TimedOut()); });
}

IOModuleViewPanel::~IOModuleViewPanel() { ActivatePanel(false); }


void IOModuleViewPanel::PanelDidBecomeActive() { ActivatePanel(true); }
void IOModuleViewPanel::PanelWillBecomeInactive() { ActivatePanel(false); }
bool IOModuleViewPanel::PanelWillBeSuspended() {
  ActivatePanel(false);
  return true;
}

void IOModuleViewPanel::ActivatePanel(bool active) {
  if (active) {
    if (mSubscribedTo || !vestro()) return;
    mSubscribedTo = vestro();
    for (quint32 id : {kSTAT, kMODD, kFPIN}) mSubscribedTo->WebSocketObserverAdd(this, editorWindow(), {id});
    mLEDTimer.start();
    return;
  }
  // A calibration belongs to the view that started it: it ends with the view.
  StopCalibration();
  mLEDTimer.stop();
  if (!mSubscribedTo) return;
  for (quint32 id : {kSTAT, kMODD, kFPIN}) mSubscribedTo->WebSocketObserverRemove(this, {id});
  if (mOldMessageID) mSubscribedTo->WebSocketObserverRemove(this, {mOldMessageID});
  mOldMessageID = 0;
  mSubscribedTo = nullptr;
}

void IOModuleViewPanel::SelectSubpanel(const QString& name) {
  bool number = false;
  const int slot = name.toInt(&number);
  if (!number || slot < 1 || slot > 8) return;
  ModuleList->setSelectedIndex(slot - 1);
  SelectModule(slot - 1);
}

void IOModuleViewPanel::SelectModule(int index) {
  if (index < 0 || index > 7) return;
  if (index != mSelectedModuleIndex) StopCalibration();
  mSelectedModuleIndex = index;
  const quint32 id = kModuleDataID | quint32(index + 1);
  if (id == mOldMessageID || !mSubscribedTo) return;
  // The old slot's records stop before the new slot's start.
  if (mOldMessageID) mSubscribedTo->WebSocketObserverRemove(this, {mOldMessageID});
  mSubscribedTo->WebSocketObserverAdd(this, editorWindow(), {id});
  mOldMessageID = id;
}

void IOModuleViewPanel::WebSocketMessage(quint32 id, const QByteArray& data) {
  if (!mSubscribedTo) return;  // records after the view closed change nothing
  if (id == kSTAT) {
    UpdateModuleMap(data);
  } else if (id == kFPIN) {
    UpdateLEDs(data);
  } else if ((id & kModuleIDMask) == kModuleDataID) {
    HandlePortStatusMessage(data);
  }
}

void IOModuleViewPanel::UpdateModuleMap(const QByteArray& record) {
  const SystemStatus status(record);
  if ((status.statusWord() & 0xF000) == 0) return;
  const EditorWindow* window = editorWindow();
  const bool active = window && window->isActive();
  bool changed = false;
  for (int slot = 0; slot < 8; ++slot) {
    const quint8 module = status.moduleMap(slot);
    if (module == mModuleMap[slot]) continue;
    mModuleMap[slot] = active ? module : kChangedModule;
    changed = true;
  }
  if (!changed) return;
  ModuleList->moduleType.clear();
  for (quint8 module : mModuleMap) {
    const qint64 type = VestroDeviceExtensions::ConvertModuleIDToPortType(module);
    ModuleList->moduleType.append(type < 0 ? quint8(255) : quint8(type));
  }
  ModuleList->update();
}

void IOModuleViewPanel::UpdateLEDs(const QByteArray& record) {
  const FrontPanelInfo info(record);
  bool changed = false;
  for (int slot = 0; slot < 8; ++slot) {
    QColor on, off;
    quint8 flash = 0;
    IndicatorCore::GetLEDInfoFromPCBValue(info.pcbIndicators(slot + 4), on, off, flash);
    if (on == mLEDColors[slot] && flash == mLEDFlash[slot]) continue;
    mLEDColors[slot] = on;
    mLEDFlash[slot] = flash;
    changed = true;
  }
  if (changed) ModuleList->update();
}

void IOModuleViewPanel::LEDTick() {
  bool changed = false;
  for (int slot = 0; slot < 8; ++slot) {
    const QColor shown = IndicatorCore::GetLEDFlashState(mLEDFlash[slot], mLEDFlashStep) ? mLEDColors[slot] : kLEDDark;
    if (shown == mLEDColorsLive[slot]) continue;
    mLEDColorsLive[slot] = shown;
    changed = true;
  }
  if (changed) {
    ModuleList->ledColors = mLEDColorsLive;
    ModuleList->update();
  }
  mLEDFlashStep = (mLEDFlashStep + 1) % 8;
}

QWidget* IOModuleViewPanel::Subpanel() const {
  for (QWidget* page :
       {static_cast<QWidget*>(mDMXSubpanel.data()), static_cast<QWidget*>(mIO8Subpanel.data()),
        static_cast<QWidget*>(mMIDISubpanel.data()), static_cast<QWidget*>(mRelaySubpanel.data()),
        static_cast<QWidget*>(mSerialSubpanel.data()), static_cast<QWidget*>(mStationSubpanel.data())}) {
    if (page) return page;
  }
  return nullptr;
}

void IOModuleViewPanel::CloseAllSubpanels() {
  if (QWidget* page = Subpanel()) {
    page->hide();
    page->deleteLater();
  }
  mDMXSubpanel = nullptr;
  mIO8Subpanel = nullptr;
  mMIDISubpanel = nullptr;
  mRelaySubpanel = nullptr;
  mSerialSubpanel = nullptr;
  mStationSubpanel = nullptr;
}

void IOModuleViewPanel::ShowMessage(const QString& text) {
  CloseAllSubpanels();
  NoModuleLabel->setText(text);
  NoModuleLabel->show();
}

template <typename Page, typename... Args>
Page* IOModuleViewPanel::Shown(QPointer<Page>& page, Args&&... args) {
  if (!page) {
    CloseAllSubpanels();
    page = new Page(std::forward<Args>(args)...);
    page->parentPanel = this;
    mHost->addWidget(page);
  }
  NoModuleLabel->hide();
  page->show();
  return page;
}

void IOModuleViewPanel::HandlePortStatusMessage(const QByteArray& data) {
  if (mSelectedModuleIndex < 0) return;
  const quint8 module = mModuleMap[mSelectedModuleIndex];
  if (module == kNoModule) {
    ShowMessage(QStringLiteral("There is no module installed in this slot."));
    return;
  }
  // A module sends its record at a steady rate whether or not a message came: a log record the
  // page shows already changes nothing.
  for (IOLogSubpanel* log : {mMIDISubpanel.data(), mSerialSubpanel.data()}) {
    if (log && log->formatter.Formatted(data)) return;
  }
  // A record too short for what its port function holds leaves the page as it was.
  const std::optional<PortStatusReport> report = ReadPortStatus(data);
  if (!report) return;
  const quint8 function = report->header.portFunction();
  if (function == kPortOff) {
    ShowMessage(QStringLiteral("This module is off."));
    return;
  }
  if (!PortFunctionFitsModule(function, module)) {
    DebugExtensions::Log(QStringLiteral("Module record of port function %1 does not fit module %2 of slot %3")
                             .arg(function)
                             .arg(module)
                             .arg(mSelectedModuleIndex + 1));
    return;
  }
  switch (function) {
    case kPortDMXOut:
    case kPortDMXIn: {
      auto* page = Shown(mDMXSubpanel);
      connect(page, &IODMXSubpanel::ResetPressed, this, &IOModuleViewPanel::DoResetStatistics, Qt::UniqueConnection);
      page->Show(DMX(std::get<PortDMXStatus>(report->port), std::get<QList<DMXPacket>>(report->items).first()));
      return;
    }
    case kPortIO8:
      Shown(mIO8Subpanel)->Show(IO8(std::get<PortIO8Status>(report->port), std::get<QList<IO8Status>>(report->items)));
      return;
    case kPortRelay:
      Shown(mRelaySubpanel)->Show(Relays(std::get<QList<RelayStatus>>(report->items)));
      return;
    case kPortSerialA:
    case kPortSerialB:
    case kPortMIDI: {
      const bool midi = function == kPortMIDI;
      auto* page = midi ? Shown(mMIDISubpanel, LogKind::MIDI) : Shown(mSerialSubpanel, LogKind::Serial);
      connect(page, &IOLogSubpanel::ResetPressed, this, &IOModuleViewPanel::DoResetStatistics, Qt::UniqueConnection);
      page->Show(page->formatter.Format(data, *report));
      return;
    }
    case kPortStation:
      ShowStations(std::get<QList<StationStatus>>(report->items));
      return;
    default:
      ShowMessage(QStringLiteral("There is no information to show about this module."));
  }
}

int IOModuleViewPanel::ConfiguredThreshold() const {
  const VSShowConfig* shown = editorWindow() ? editorWindow()->showConfig() : nullptr;
  if (!shown || !shown->config()) return kDefaultThreshold;
  return int(shown->config()->GetIntValue(ThresholdPath(mSelectedModuleIndex), kDefaultThreshold));
}

void IOModuleViewPanel::ShowStations(const QList<StationStatus>& records) {
  const bool created = !mStationSubpanel;
  auto* page = Shown(mStationSubpanel);
  if (created) {
    connect(page, &IOStationSubpanel::ResetPressed, this, &IOModuleViewPanel::DoResetStatistics);
    connect(page, &IOStationSubpanel::RescanPressed, this, &IOModuleViewPanel::DoRescan);
    connect(page, &IOStationSubpanel::SetThresholdPressed, this, &IOModuleViewPanel::DoShowSetThresholdWindow);
    connect(page, &IOStationSubpanel::CalibratePressed, this, &IOModuleViewPanel::DoCalibrate);
  }
  const StationBus bus = Stations(records);
  // A station that finished moves the run on before this record's rows are drawn.
  FollowCalibration(mCalibration.Observe(bus));
  QList<QStringList> rows;
  for (const StationEntry& station : bus.stations)
    rows.append(station.texts + QStringList{mCalibration.CellText(station)});
  page->Show(mModuleMap[mSelectedModuleIndex] == 7, ConfiguredThreshold(), rows, bus.trimLow, bus.trimHigh,
             mCalibration.Busy());
}

void IOModuleViewPanel::Send(const QString& line) {
  if (EditorWindow* window = editorWindow()) window->SendTalvic(line);
}

void IOModuleViewPanel::DoConfigure() {
  if (EditorWindow* window = editorWindow()) {
    window->NavigateTo(QStringLiteral("Settings/Hardware/Ports/%1").arg(mSelectedModuleIndex + 1));
  }
}

void IOModuleViewPanel::DoRescan() {
  if (mSelectedModuleIndex >= 0) Send(RescanCommand(mSelectedModuleIndex + 1));
}

void IOModuleViewPanel::DoResetStatistics() {
  if (mSelectedModuleIndex >= 0) Send(ResetStatisticsCommand(mSelectedModuleIndex + 1));
}

void IOModuleViewPanel::DoCalibrate(int station) {
  if (mSelectedModuleIndex < 0) return;
  if (station > 0) {
    Send(CalibrateCommand(mSelectedModuleIndex + 1, station));
    return;
  }
  QList<int> stations;
  if (mStationSubpanel) {
    for (qint64 row = 0; row < mStationSubpanel->List->RowCount(); ++row) {
      stations.append(mStationSubpanel->List->CellText(row, 0).toInt());
    }
  }
  FollowCalibration(mCalibration.Start(mSelectedModuleIndex + 1, stations));
}

void IOModuleViewPanel::StopCalibration() {
  mCalibration.Stop();
  mCalibrationTimer.stop();
  if (mStationSubpanel) mStationSubpanel->SetCalibrationBusy(false);
}

void IOModuleViewPanel::FollowCalibration(const StationCalibration::Step& step) {
  switch (step.kind) {
    case StationCalibration::Step::kNothing:
      return;
    case StationCalibration::Step::kCalibrate:
      Send(CalibrateCommand(mCalibration.Slot(), step.station));
      mCalibrationTimer.start(calibrationTimeout);
      if (mStationSubpanel) mStationSubpanel->SetCalibrationBusy(true);
      return;
    case StationCalibration::Step::kFinished:
      break;
  }
  mCalibrationTimer.stop();
  if (mStationSubpanel) mStationSubpanel->SetCalibrationBusy(false);
  // Asked once the record that ended the run has been shown. The view may go while the question
  // is up (another status row chosen): the answer then sets nothing.
  QMetaObject::invokeMethod(
      this,
      [view = QPointer<IOModuleViewPanel>(this), step] {
        MessageDialog dialog;
        dialog.icon = MessageDialog::Icon::None;
        dialog.title = QStringLiteral("Calibrate Stations");
        QStringList failed;
        for (int station : step.failed) failed << QString::number(station);
        const QString gaveUp = failed.isEmpty()
                                   ? QString()
                                   : QStringLiteral("\n\nNo calibration values came from station %1 in time.")
                                         .arg(failed.join(QStringLiteral(", ")));
        if (!step.recommended) {
          dialog.message = QStringLiteral("No Receive Threshold Can Be Recommended.");
          dialog.explanation =
              QStringLiteral("No station gave valid calibration values, so the receive threshold is left as it is.") +
              gaveUp;
          DialogPresenter::AskAbout(view, dialog);
          return;
        }
        dialog.message =
            failed.isEmpty() ? QStringLiteral("All Stations Calibrated.") : QStringLiteral("Calibration Finished.");
        dialog.explanation = QStringLiteral(
                                 "Reliable communication was established with all stations between %1 and "
                                 "%2.\n\nThe recommended Receive Threshold is %3.  Do you want to set it now?")
                                 .arg(step.trimLow)
                                 .arg(step.trimHigh)
                                 .arg(*step.recommended) +
                             gaveUp;
        dialog.actionCaption = QStringLiteral("Set Threshold");
        dialog.cancelVisible = true;
        if (DialogPresenter::AskAbout(view, dialog) == DialogPresenter::Button::Action)
          view->DoSetThreshold(*step.recommended);
      },
      Qt::QueuedConnection);
}

bool IOModuleViewPanel::DoSetThreshold(qint64 threshold) {
  if (threshold < 0 || threshold > 4095) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.title = QStringLiteral("Set Receive Threshold");
    dialog.message = QStringLiteral("The receive threshold must be between 0 and 4095.");
    dialog.explanation = QStringLiteral("%1 is outside that range; nothing was sent.").arg(threshold);
    DialogPresenter::AskAbout(this, dialog);
    return false;
  }
  EditorWindow* window = editorWindow();
  // The value is kept in the show once the queue reaches it, which needs the window's handle.
  if (!window || !window->handle() || mSelectedModuleIndex < 0) return false;
  const int slot = mSelectedModuleIndex;
  Send(ThresholdCommand(slot + 1, int(threshold)));
  // Set in the show configuration only when the queue reaches it: a page's store queued earlier
  // (the hardware page's, applied as the user left it) has then reached the window's copy, so
  // the one file on the controller ends up holding both.
  QPointer<EditorWindowHandle> target(window->handle());
  window->AsyncAdd(AsyncItem::Callback(
      [target, slot, threshold](const QVariant&) {
        VSShowConfig* shown = target ? target->window().showConfig() : nullptr;
        if (!shown || !shown->config()) return;
        shown->config()->SetIntValue(ThresholdPath(slot), threshold);
        target->window().StoreConfig();
      },
      QVariant()));
  return true;
}

void IOModuleViewPanel::DoShowSetThresholdWindow() {
  // The dialog belongs to the window and may outlive this view (another status row chosen).
  QPointer<IOModuleViewPanel> view(this);
  auto* dialog = new SetThresholdWindow([view](qint64 value) { return view && view->DoSetThreshold(value); },
                                        ConfiguredThreshold(), this->window());
  dialog->open();
}
