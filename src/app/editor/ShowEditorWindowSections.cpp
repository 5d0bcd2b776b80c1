// The show editor window's section list, navigation by name and path, and the panels its items
// show: which panel each item gets, which are kept for the window's life and which are made anew.
#include <QTimer>
#include <utility>

#include "ResourcePictures.h"
#include "controller/Vestro.h"
#include "controller/VestroExceptions.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/NavigationPath.h"
#include "editor/ShowEditorWindow.h"
#include "panels/EditorPanelView.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"

namespace {
QPixmap Pixmap(const QString& name) {
  // One pixmap per picture, so that items and badges compare by identity.
  static QHash<QString, QPixmap> pixmaps;
  auto it = pixmaps.find(name);
  if (it == pixmaps.end()) it = pixmaps.insert(name, QPixmap::fromImage(ResourcePictures::Picture(name)));
  return *it;
}

bool Is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Building the list

SourceListItemPtr ShowEditorWindow::AppendItem(const QString& section, const QString& name, const QString& icon,
                                               bool button) {
  auto item = std::make_shared<SourceListItem>();
  item->Name = name;
  item->Icon = Pixmap(icon);
  if (button) {
    item->ButtonImage = Pixmap(QStringLiteral("Chevron_Gray"));
    item->ButtonHoverImage = Pixmap(QStringLiteral("Chevron_Normal"));
    item->DarkButtonImage = Pixmap(QStringLiteral("Chevron_Gray_Dark"));
    item->DarkButtonHoverImage = Pixmap(QStringLiteral("Chevron_Normal_Dark"));
    item->Button = true;
    item->ButtonActive = true;
  }
  mSourceList->AppendItem(item, section, -1, -1);
  return item;
}

void ShowEditorWindow::BuildSourceList() {
  mSourceList->Clear();
  struct Row {
    const char* name;
    const char* icon;
  };
  const auto section = [this](const char* name, std::initializer_list<Row> rows, bool buttons = false) {
    mSourceList->AppendSection(QLatin1String(name), true, false);
    QHash<QString, SourceListItemPtr> made;
    for (const Row& row : rows) {
      const bool button = buttons && QLatin1String(row.name) != QLatin1String("Status");
      made.insert(QLatin1String(row.name),
                  AppendItem(QLatin1String(name), QLatin1String(row.name), QLatin1String(row.icon), button));
    }
    return made;
  };
  if (mIsActive) {
    const auto live = section("LIVE",
                              {{"Stage", "Nav_Live_Stage"},
                               {"Playbacks", "Nav_Live_Playback"},
                               {"Zones", "Nav_Live_Zones"},
                               {"Status", "Nav_Live_Status"}},
                              true);
    mStatusItem = live.value(QStringLiteral("Status"));
  }
  const auto resources = section("RESOURCES", {{"Cues", "Nav_Resource_Cue"},
                                               {"Groups", "Nav_Resource_Group"},
                                               {"Zones", "Nav_Resource_Zones"},
                                               {"Presets", "Nav_Resource_Preset"},
                                               {"Macros", "Nav_Resource_Macro"},
                                               {"Functions", "Nav_Resource_Function"},
                                               {"Sounds", "Nav_Resource_Sound"},
                                               {"Web Pages", "Nav_Resource_Web"},
                                               {"Variables", "Nav_Resource_Variable"},
                                               {"Stage Layouts", "Nav_Resource_Layouts"}});
  mCuesItem = resources.value(QStringLiteral("Cues"));
  mPresetsItem = resources.value(QStringLiteral("Presets"));
  section("TRIGGERS", {{"Stations", "Nav_Trigger_Stations"},
                       {"Shared Controls", "Nav_Trigger_Control"},
                       {"Timers", "Nav_Trigger_Timer"},
                       {"Timecode", "Nav_Trigger_Timecode"},
                       {"DMX", "Nav_Trigger_DMX"},
                       {"Serial", "Nav_Trigger_Serial"},
                       {"MIDI", "Nav_Trigger_MIDI"},
                       {"Event Handlers", "Nav_Trigger_Event"},
                       {"Global Rules", "Nav_Trigger_Rules"}});
  const auto settings = section("SETTINGS", {{"General", "Nav_Setting_General"},
                                             {"Hardware", "Nav_Setting_Model"},
                                             {"DMX", "Nav_Setting_DMX"},
                                             {"Plugins", "Nav_Setting_Plugins"},
                                             {"Notes", "Nav_Setting_Document"}});
  mHardwareItem = settings.value(QStringLiteral("Hardware"));
  mDMXItem = settings.value(QStringLiteral("DMX"));
  FitSourceColumn();
}

// ---------------------------------------------------------------------------------------------
// Selection and navigation

void ShowEditorWindow::SourceList_SelectedItem(const SourceListItemPtr& item) {
  if (mLeavingSection) {
    // The shown page is still storing: the item chosen last is shown once it has, the shown
    // page's own item included (the leave is then taken back).
    mLeaveTarget = item;
    return;
  }
  if (item == mSelectedSourceListItem) return;
  mLeavingSection = true;
  mLeaveTarget = item;
  StoreShownPage(LeaveReason::Section, [this](bool stored) {
    mLeavingSection = false;
    const SourceListItemPtr target = std::exchange(mLeaveTarget, SourceListItemPtr());
    if (!stored) {
      // The page stays with its edits, and the list shows its item again once it has finished
      // choosing the other one; a kept record to show waits for no later section.
      mKeptToReveal.clear();
      QTimer::singleShot(0, this, [this] {
        if (!mLeavingSection && mSourceList->SelectedItem() != mSelectedSourceListItem)
          mSourceList->SelectItem(mSelectedSourceListItem);
      });
      return;
    }
    // A list rebuilt meanwhile may have dropped the item (a cue stack deleted): the page stays.
    if (target == mSelectedSourceListItem || mClosing || (target && mSourceList->RowNumberOfItem(target) < 0)) {
      if (mSourceList->SelectedItem() != mSelectedSourceListItem) mSourceList->SelectItem(mSelectedSourceListItem);
      RevealKeptRecord();
      return;
    }
    mSelectedSourceListItem = target;
    ++mSelectionSerial;
    if (mSourceList->SelectedItem() != target) mSourceList->SelectItem(target);
    try {
      DisplayPanelForSourceListItem(target);
    } catch (const VestroExceptions::CloseEditorWindow&) {
      CloseWindow();
      return;
    }
    // The page of a stack that is gone goes once it has been left.
    PrunePanelCache();
    RevealKeptRecord();
  });
}

void ShowEditorWindow::SourceList_ClickedButton(const SourceListItemPtr& item) {
  if (!item || !mVestro) return;
  if (Is(item->Name, "Stage"))
    mVestro->ShowStageWindow();
  else if (Is(item->Name, "Playbacks"))
    mVestro->ShowPlaybacksWindow();
  else if (Is(item->Name, "Zones"))
    mVestro->ShowZonesWindow();
}

void ShowEditorWindow::SelectItemByName(const QString& name, const QString& parentName) {
  mSourceList->SelectItem(mSourceList->ChildWithParent(name, parentName));
}

void ShowEditorWindow::NavigateTo(const QString& path) {
  const NavigationPath to = NavigationPath::Parse(path);
  const qsizetype fields = to.fields.size();
  if (fields >= 3) {
    const QString item = to.item();
    if (Is(item, "DMX")) {
      const DMXPanelRow row = DMXPanelRow::ForPage(to.page());
      mLastPages.dmxSection = row.section;
      mLastPages.dmxItem = row.item;
    } else if (Is(item, "General")) {
      mLastPages.general = to.page();
    } else if (Is(item, "Hardware")) {
      mLastPages.hardware = to.page();
      mLastPages.hardwareSubpanel = to.subpage();
    } else if (Is(item, "Status")) {
      mLastPages.status = to.page();
      mLastPages.statusSubpanel = to.subpage();
    }
    SelectItemByName(item, to.section());
  } else if (fields == 2) {
    SelectItemByName(to.item(), to.section());
  } else if (fields == 1) {
    SelectItemByName(to.section(), QString());
  }
}

// ---------------------------------------------------------------------------------------------
// Panels

VSEditorPanel* ShowEditorWindow::currentPanel() const { return mEditorPanel->currentPanel(); }

VSEditorPanel* ShowEditorWindow::CachedPanel(const QString& key) const { return mPanelCache.value(key.toLower()); }

VSEditorPanel* ShowEditorWindow::CachedOrMade(const QString& key, const QString& panelClass, const QVariant& argument) {
  const QString cacheKey = key.toLower();
  const auto it = mPanelCache.constFind(cacheKey);
  if (it != mPanelCache.constEnd() && *it) return *it;
  VSEditorPanel* panel = EditorPanelRegistry::Make(panelClass, argument);
  // No editor for the item yet: nothing is kept, so a later registration is seen.
  if (panel) mPanelCache.insert(cacheKey, panel);
  return panel;
}

void ShowEditorWindow::PrunePanelCache() {
  // Panels of cue stacks and zones that no listing reports any more go with their items, unless
  // the window holds edits a refused store kept on them: those stay until stored or discarded,
  // asked about on leaving and shown again when the stack is listed again.
  const auto childNames = [](const SourceListItemPtr& parent) {
    QStringList names;
    if (parent) {
      for (const SourceListItemPtr& child : parent->Children()) names << child->Name.toLower();
    }
    return names;
  };
  const QStringList stacks = childNames(mCuesItem);
  const QStringList zones = childNames(mPresetsItem);
  for (auto it = mPanelCache.begin(); it != mPanelCache.end();) {
    const QString& key = it.key();
    const bool stale = (key.startsWith(QLatin1String("cues/")) && !stacks.contains(key.mid(5))) ||
                       (key.startsWith(QLatin1String("presets/")) && !zones.contains(key.mid(8)));
    if (!stale || (*it && *it == currentPanel()) || HoldsKeptIn(key)) {
      ++it;
      continue;
    }
    if (VSEditorPanel* panel = *it) panel->deleteLater();
    it = mPanelCache.erase(it);
  }
}

void ShowEditorWindow::DisplayPanelForSourceListItem(const SourceListItemPtr& item) {
  VSEditorPanel* panel = nullptr;
  QVariant data;
  if (item && item->Level == 1) {
    panel = EditorPanelLookup(item);
  } else if (item && item->Level == 2) {
    const SourceListItemPtr parent = item->Parent();
    const QString parentName = parent ? parent->Name : QString();
    if (Is(parentName, "Cues")) {
      data = item->Name;
      panel = CachedOrMade(QStringLiteral("Cues/") + item->Name, QLatin1String(EditorPanelRegistry::kCues), true);
    } else if (Is(parentName, "Presets")) {
      data = item->Name;
      panel = CachedOrMade(QStringLiteral("Presets/") + item->Name, QLatin1String(EditorPanelRegistry::kCues), false);
      mLastZoneName = item->Name;
    } else {
      panel = EditorPanelLookup(item);
    }
  }
  // Nothing chosen is no section without an editor: the view says what to choose instead.
  mEditorPanel->setNothingChosenText(item ? QString() : NothingChosenText());
  mEditorPanel->ShowPanel(panel, data);
}

QString ShowEditorWindow::NothingChosenText() {
  return QStringLiteral("No section chosen.\nChoose a section in the list at the left to edit it.");
}

VSEditorPanel* ShowEditorWindow::EditorPanelLookup(const SourceListItemPtr& item) {
  using namespace EditorPanelRegistry;
  mIsLiveViewShowing = false;
  const QString name = item->Name;
  const SourceListItemPtr parent = item->Parent();
  const QString parentName = parent ? parent->Name : QString();
  QString route;
  bool applyRevert = false;
  const auto fresh = [](const char* panelClass, const QVariant& argument = QVariant()) {
    return Make(QLatin1String(panelClass), argument);
  };

  if (Is(name, "DMX") && Is(parentName, "SETTINGS")) return fresh(kDMX);
  if (Is(name, "Event Handlers")) return fresh(kFunctions, true);
  if (Is(name, "Functions")) return fresh(kFunctions, false);
  if (Is(name, "General")) return fresh(kGeneral);
  if (Is(name, "Hardware")) return fresh(kHardware);
  if (Is(name, "Notes")) return fresh(kDescription);
  if (Is(name, "Plugins")) return fresh(kPlugins);
  if (Is(name, "Variables")) return fresh(kVariables);
  if (Is(name, "Status")) {
    mIsLiveViewShowing = true;
    return fresh(kStatus);
  }
  if (Is(name, "Presets")) {
    if (zoneList.isEmpty()) return fresh(kPresetsList);
    // The zone shown last is selected a moment later, unless the user chose something else.
    const quint64 selection = mSelectionSerial;
    QTimer::singleShot(kZoneReselectDelay, this, [this, selection] {
      if (selection == mSelectionSerial && !mClosing) SelectRecentlyUsedZone();
    });
    return nullptr;
  }
  if (Is(name, "Playbacks")) {
    route = QStringLiteral("playbacks");
  } else if (Is(name, "Stage")) {
    route = QStringLiteral("stage");
  } else if (Is(name, "Stage Layouts")) {
    route = QStringLiteral("layouts");
    applyRevert = true;
  } else if (Is(name, "Zones") && Is(parentName, "LIVE")) {
    route = QStringLiteral("zones");
  }

  VSEditorPanel* panel = nullptr;
  if (!route.isEmpty()) {
    mIsLiveViewShowing = true;
    const bool existed = CachedPanel(QStringLiteral("Live")) != nullptr;
    panel = CachedOrMade(QStringLiteral("Live"), QLatin1String(kLiveWebView), route);
    if (auto* live = dynamic_cast<LiveWebViewControl*>(panel)) {
      live->setApplyRevertVisible(applyRevert);
      // A panel made just now opens its route itself once it has a device.
      if (existed && panel->vestro()) live->LoadPath(route);
    }
    return panel;
  }

  static const QHash<QString, const char*> kept = {
      {QStringLiteral("cues"), kCues},
      {QStringLiteral("global rules"), kRules},
      {QStringLiteral("groups"), kGroups},
      {QStringLiteral("macros"), kMacros},
      {QStringLiteral("midi"), kMIDI},
      {QStringLiteral("serial"), kSerial},
      {QStringLiteral("shared controls"), kControls},
      {QStringLiteral("sounds"), kSounds},
      {QStringLiteral("stations"), kStations},
      {QStringLiteral("timecode"), kTimecode},
      {QStringLiteral("timers"), kTimers},
      {QStringLiteral("web pages"), kWeb},
      {QStringLiteral("zones"), kZoneList},
  };
  if (Is(name, "DMX")) {
    // Only the triggers' DMX item keeps a panel; the settings' one was answered above.
    return Is(parentName, "TRIGGERS") ? CachedOrMade(name, QLatin1String(kDMXTriggers), QVariant()) : nullptr;
  }
  const auto it = kept.constFind(name.toLower());
  if (it == kept.constEnd()) return nullptr;
  return CachedOrMade(name, QLatin1String(*it), Is(name, "Cues") ? QVariant(true) : QVariant());
}
