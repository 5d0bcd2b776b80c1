#include "GroupsEditorPanel.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>

#include "ChannelGroups.h"
#include "GroupPropertiesPanel.h"
#include "ListWords.h"
#include "ScrollContainer.h"
#include "TextResources.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "editor/EditorPanelRegistry.h"
#include "EditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace {
ListEditorPanel::Kind GroupsKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("Group List");
  kind.helpTopic = QStringLiteral("groups");
  kind.icon = QStringLiteral("Nav_Resource_Group");
  kind.folder = QStringLiteral("groups/");
  kind.extension = QStringLiteral("group");
  kind.className = QStringLiteral("GroupResource");
  kind.resourceName = QStringLiteral("Group");
  kind.columnWidths = QStringLiteral("30,72,40%");
  kind.detailsHeader = QStringLiteral("Channels/Fixtures");
  kind.splitterKey = QStringLiteral("SplitterPositionGroup");
  kind.caption = {ListWords::Empty(QStringLiteral("Groups"), QStringLiteral("Group")), QStringLiteral(" group"),
                  QStringLiteral(" groups")};
  kind.reloadLine = QStringLiteral("LOAD GROUPS");
  kind.reloadAfterDelete = true;
  kind.liveCodes = {ListEditorPanel::Code("STAT"), ListEditorPanel::Code("GRLC")};
  return kind;
}

const GroupResource* AsGroup(const Resource& record) { return dynamic_cast<const GroupResource*>(&record); }
}  // namespace

void GroupsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kGroups),
                                [](const QVariant&) { return new GroupsEditorPanel(); });
}

GroupsEditorPanel::GroupsEditorPanel(QWidget* parent) : ListEditorPanel(GroupsKind(), parent) {
  MenuDispatcher::SetMenuBarSelected(this, [] {
    if (QAction* item = MainMenuBar::FileNew()) {
      item->setEnabled(true);
      item->setText(QStringLiteral("New Group…"));
    }
  });
  ObjectList()->viewport()->installEventFilter(this);
}

GroupsEditorPanel::~GroupsEditorPanel() = default;

std::shared_ptr<Resource> GroupsEditorPanel::MakeRecord(qint64 id) const { return std::make_shared<GroupResource>(id); }

std::shared_ptr<Resource> GroupsEditorPanel::NewRecord(qint64 id, bool example) const {
  auto group = std::make_shared<GroupResource>(id);
  if (example) {
    group->name = QStringLiteral("Example Group");
    group->groupType = 0;
    // Channels 1, 4, 7 and 21 to 26.
    group->setMask(QByteArray::fromHex("92000FC0"));
  } else {
    group->name = QStringLiteral("Untitled Group");
    group->groupType = 1;
  }
  return group;
}

QString GroupsEditorPanel::RecordName(qint64 id) const { return QStringLiteral("Group ") + QString::number(id); }

QString GroupsEditorPanel::NameOf(const Resource& record) const {
  const GroupResource* group = AsGroup(record);
  return group ? group->name : QString();
}

QString GroupsEditorPanel::MembersText(const Resource& record) { return SummaryTexts::Plain(Members(record)); }

SummaryText GroupsEditorPanel::Members(const Resource& record) {
  const GroupResource* group = AsGroup(record);
  if (!group) return {};
  const QString members = StringConversions::GroupString(group->mask(), 1);
  // A group without members says so, rather than leaving its "F: " dangling.
  return {{SummaryPiece::Plain, group->groupType == 0 ? QStringLiteral("C: ") : QStringLiteral("F: ")},
          members.isEmpty() ? SummaryPiece{SummaryPiece::Italic, QStringLiteral("None")}
                            : SummaryPiece{SummaryPiece::Plain, members}};
}

void GroupsEditorPanel::CreateEditors() {
  mProperties = new GroupPropertiesPanel();
  connect(mProperties, &RecordHeaderPanel::DataChanged, this,
          [this](const std::shared_ptr<Resource>& record, bool refresh) { DataChangedHandler(record, refresh); });
  connect(mProperties, &RecordHeaderPanel::RequestApply, this, [this] {
    if (touched()) DoApply(SelectedRow());
  });
  ScrollView()->EmbedPanel(mProperties, 0, 0, true);
}

void GroupsEditorPanel::ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) {
  if (mProperties) mProperties->CopyToFields(std::dynamic_pointer_cast<GroupResource>(record), refresh);
}

void GroupsEditorPanel::ClearEditors() {
  if (mProperties) mProperties->ClearFields();
}

SuperTextField* GroupsEditorPanel::NameField() const { return mProperties ? mProperties->NameField() : nullptr; }

bool GroupsEditorPanel::TakeEditorsText() { return !mProperties || mProperties->CopyFromFields(); }

void GroupsEditorPanel::Deleting(const std::shared_ptr<Resource>& record) {
  if (mProperties) mProperties->TakeTypedMembers(*record);
}

bool GroupsEditorPanel::TypedSinceDeleting() const { return mProperties && mProperties->MembersTypedSinceDeleting(); }

RecordNumberField* GroupsEditorPanel::NumberField() const { return mProperties ? mProperties->NumberField() : nullptr; }

SummaryText GroupsEditorPanel::Summary(const Resource& record) const { return Members(record); }

// A status record tells whether the show is the controller's active one; a group change on the
// controller is read while the list shows live.
void GroupsEditorPanel::LiveMessage(quint32 id) {
  if (id == Code("STAT")) {
    ShowLiveColumn(editorWindow() && editorWindow()->isActive());
  } else if (id == Code("GRLC") && liveColumnVisible()) {
    RefreshList();
  }
}

bool GroupsEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ObjectList()->viewport() && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = ObjectList()->indexAt(help->pos());
    const VSResourceListRowDataPtr rd = ObjectList()->rowData(index.isValid() ? index.row() : -1);
    if (index.column() == 3 && rd && rd->res() && rd->res()->valid) {
      QToolTip::showText(help->globalPos(), MembersText(*rd->res()), ObjectList()->viewport(),
                         ObjectList()->visualRect(index));
      return true;
    }
  }
  return ListEditorPanel::eventFilter(watched, event);
}

void GroupsEditorPanel::LiveAction(qint64 row) { DoSelectGroupInRow(row); }

void GroupsEditorPanel::DoSelectGroupInRow(qint64 row) {
  const VSResourceListRowDataPtr rd = ObjectList()->rowData(row);
  if (!rd) {
    SystemBeep::Beep();
    return;
  }
  if (Vestro* device = vestro())
    device->SendTalvic(QStringLiteral("U") + QString::number(rd->resID()), nullptr, QVariant(), 0);
}
