#include "DMXEditorPanel.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "DMXKeys.h"
#include "DMXPlaybackEditorPanel.h"
#include "DMXSettingsEditorPanel.h"
#include "DMXUniversesEditorPanel.h"
#include "ResourcePictures.h"
#include "VSShowConfig.h"
#include "base/SuperListBox.h"
#include "editor/EditorPanelRegistry.h"
#include "EditorWindow.h"
#include "editor/ShowWarnings.h"
#include "panels/EditorPanelScrollContainer.h"

namespace {
DMXEditorPanel::FixturePatchMaker& FixturePatchMakerSlot() {
  static DMXEditorPanel::FixturePatchMaker maker;
  return maker;
}

// The Fixture Patch page until the fixture patch editor provides its own.
class FixturePatchNotAvailablePanel : public VSEditorPanel {
 public:
  FixturePatchNotAvailablePanel() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    auto* title = new QLabel(QStringLiteral("Fixture Patch"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* text =
        new QLabel(QStringLiteral("The fixture patch is not available yet in this version of the program."), this);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("NotAvailableLabel"));
    layout->addWidget(text);
    layout->addStretch(1);
  }
};

// The remembered rows of the Setup section in design order.
const char* const kSetupRows[] = {"  Resources", "  Universe Patch", "  Fixture Patch"};
}  // namespace

void DMXEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDMX),
                                [](const QVariant&) -> VSEditorPanel* { return new DMXEditorPanel(); });
}

void DMXEditorPanel::SetFixturePatchMaker(FixturePatchMaker maker) { FixturePatchMakerSlot() = std::move(maker); }

DMXEditorPanel::DMXEditorPanel(QWidget* parent)
    : ConfigSectionPanel(QStringLiteral("DMX Settings"), QStringLiteral("dmx-settings"),
                         QStringLiteral("Nav_Setting_DMX"), QStringLiteral("UniverseListBox"), 220, parent) {
  path = QStringLiteral("/show.cfg");
  resize(620, 403);
  connect(sectionList(), &SuperListBox::UserChanged, this, &DMXEditorPanel::UniverseListBox_UserChanged);
}

DMXEditorPanel::~DMXEditorPanel() {
  if (mObserving && editorWindow()) editorWindow()->WarningsChangedObserverRemove(this);
}

void DMXEditorPanel::SectionActivated(bool active) {
  EditorWindow* w = editorWindow();
  if (active && w && !mObserving) {
    mObserving = true;
    w->WarningsChangedObserverAdd(this);
  } else if (!active) {
    if (mObserving && w) w->WarningsChangedObserverRemove(this);
    mObserving = false;
  }
}

void DMXEditorPanel::WarningsChanged(quint32 flags) {
  // The window's configuration is the one last stored: the bullet follows what was applied. A
  // show that allocates no channels has nothing to exceed.
  bool allocated = false;
  if (const VSShowConfig* shown = editorWindow() ? editorWindow()->showConfig() : nullptr; shown && shown->config())
    allocated = DMXKeys::ChannelCount(*shown->config()) >= 0;
  mChannelWarning = allocated && (flags & ShowWarnings::kChannelsExceeded) != 0;
  BuildSourceList();
}

void DMXEditorPanel::BuildSourceList() {
  if (!config) return;
  SuperListBox* list = sectionList();
  qint64 section = -1;
  qint64 item = -1;
  const EditorWindow::LastPages* last = editorWindow() ? editorWindow()->lastPages() : nullptr;
  if (last && last->dmxSection != -1) {
    section = last->dmxSection;
    item = last->dmxItem;
  } else {
    list->GetSectionedSelection(section, item);
  }
  const qint64 scroll = list->ScrollPosition();
  list->DeleteAllRows();
  list->AddRow({QStringLiteral("-Setup")});
  for (const char* row : kSetupRows) list->AddRow({QLatin1String(row)});
  list->AddRow({QStringLiteral("-")});
  list->AddRow({QStringLiteral("-Playbacks")});
  const qint64 count = DMXKeys::PlaybackCount(*config);
  for (qint64 i = 0; i < count; ++i) list->AddRow({DMXKeys::PlaybackRowText(*config, i)});
  if (mChannelWarning) {
    const qint64 row = list->FindRowByName(QStringLiteral("Universe Patch"), 0);
    if (row >= 0)
      list->BadgeAdd(row, QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Warning"))), true);
  }
  list->SetScrollPosition(scroll);
  list->SetSectionedSelection(section, item);
  if (!ScrollView()->currentPanel() && section != -1) {
    mSelectLaterSection = section;
    mSelectLaterItem = item;
    QTimer::singleShot(1, this, &DMXEditorPanel::SelectLaterCallback);
  }
}

void DMXEditorPanel::SelectLaterCallback() {
  // The user may have opened a page meanwhile.
  if (!ScrollView()->currentPanel()) SelectItem(mSelectLaterSection, mSelectLaterItem);
}

void DMXEditorPanel::SelectItem(qint64 section, qint64 item) {
  bool stretched = false;
  VSEditorPanel* panel = nullptr;
  QVariant data;
  if (section == kSetupSection && item == kResourcesItem) {
    panel = new DMXSettingsEditorPanel();
  } else if (section == kSetupSection && item == kUniversePatchItem) {
    panel = new DMXUniversesEditorPanel();
    stretched = true;
  } else if (section == kSetupSection && item == kFixturePatchItem) {
    const FixturePatchMaker& maker = FixturePatchMakerSlot();
    panel = maker ? maker(editorWindow()) : nullptr;
    if (!panel) panel = new FixturePatchNotAvailablePanel();
    stretched = true;
  } else if (section == kPlaybackSection && item >= 0) {
    panel = new DMXPlaybackEditorPanel();
    data = item;
  }
  ShowPage(panel, data, !stretched);
}

void DMXEditorPanel::UniverseListBox_UserChanged() {
  qint64 section = -1;
  qint64 item = -1;
  sectionList()->GetSectionedSelection(section, item);
  if (EditorWindow::LastPages* last = editorWindow() ? editorWindow()->lastPages() : nullptr) {
    last->dmxSection = section;
    last->dmxItem = item;
  }
  SelectItem(section, item);
}

void DMXEditorPanel::ApplyChanges() {
  BuildSourceList();
  ConfigSectionPanel::ApplyChanges();
}
