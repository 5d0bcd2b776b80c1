#include "GroupPropertiesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ChannelGroups.h"
#include "DialogPresenter.h"
#include "GroupWizardWindow.h"
#include "TextResources.h"
#include "base/SuperRadioButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"

namespace {
GroupResource* AsGroup(Resource* record) { return dynamic_cast<GroupResource*>(record); }
const GroupResource* AsGroup(const Resource* record) { return dynamic_cast<const GroupResource*>(record); }
const QString kNothingPending = QStringLiteral("*");
}  // namespace

GroupPropertiesPanel::GroupPropertiesPanel(QWidget* parent)
    : RecordHeaderPanel(QStringLiteral("Group"), QStringLiteral("Group"), parent) {
  // The group's own rows go into the header's grid, their captions in its caption column.
  mMore = new QWidget(this);
  mFixtures = new SuperRadioButton(mMore);
  mFixtures->setText(QStringLiteral("Fixtures"));
  mChannels = new SuperRadioButton(mMore);
  mChannels->setText(QStringLiteral("Channels"));
  connect(mChannels, &SuperRadioButton::UserSelected, this, [this] { ChooseGroupType(0); });
  connect(mFixtures, &SuperRadioButton::UserSelected, this, [this] { ChooseGroupType(1); });
  auto* types = new QHBoxLayout(mMore);
  types->setContentsMargins(0, 0, 0, 0);
  types->setSpacing(16);
  types->addWidget(mFixtures);
  types->addWidget(mChannels);
  types->addStretch(1);
  QLabel* typeLabel = Caption(QStringLiteral("Type:"), this);
  AddRow(typeLabel, mMore);

  mMembersLabel = Caption(QStringLiteral("Channels:"), this);
  auto* membersRow = new QWidget(this);
  auto* members = new QHBoxLayout(membersRow);
  members->setContentsMargins(0, 0, 0, 0);
  mMembers = new SuperTextField(membersRow);
  mMembers->setAccessibleName(QStringLiteral("Group members"));
  connect(mMembers, &SuperTextField::TextChanged, this, [this] {
    if (!record()) return;
    mEditedGroup = mMembers->mText();
    record()->externalChanges = true;
    Changed(false);
  });
  members->addWidget(mMembers, 1);
  mEdit = new QPushButton(QStringLiteral("Edit…"), membersRow);
  mEdit->setAutoDefault(false);
  connect(mEdit, &QPushButton::clicked, this, &GroupPropertiesPanel::EditButton_Pressed);
  members->addWidget(mEdit);
  AddRow(mMembersLabel, membersRow);

  SetHelpTopics(QStringLiteral("group"));
  AddHelp(typeLabel, QStringLiteral("group-type"));
  AddHelp(mMembersLabel, QStringLiteral("group-channels"));

  setTabOrder(NameField(), mFixtures);
  setTabOrder(mFixtures, mChannels);
  setTabOrder(mChannels, mMembers);
  setTabOrder(mMembers, mEdit);
  setTabOrder(mEdit, NoteArea());
}

QString GroupPropertiesPanel::NameOf(const Resource& record) const {
  const GroupResource* group = AsGroup(&record);
  return group ? group->name : QString();
}

void GroupPropertiesPanel::SetName(Resource& record, const QString& name) {
  if (GroupResource* group = AsGroup(&record)) group->name = name;
}

QString GroupPropertiesPanel::NoteOf(const Resource& record) const {
  const GroupResource* group = AsGroup(&record);
  return group ? group->note : QString();
}

void GroupPropertiesPanel::SetNote(Resource& record, const QString& note) {
  if (GroupResource* group = AsGroup(&record)) group->note = note;
}

void GroupPropertiesPanel::ShowMore(Resource* record) {
  const GroupResource* group = AsGroup(record);
  // Another group handed over drops the text typed for the one before.
  if (record != mShown) {
    mShown = record;
    mEditedGroup = kNothingPending;
    mDeletedShown = nullptr;
  }
  const bool fixtures = group && group->groupType == 1;
  mFixtures->setSelected(group && fixtures);
  mChannels->setSelected(group && !fixtures);
  mMembersLabel->setText(fixtures ? QStringLiteral("Fixtures:") : QStringLiteral("Channels:"));
  if (!group)
    mMembers->setMText(QString());
  else if (mEditedGroup != kNothingPending)
    mMembers->setMText(mEditedGroup);
  else
    mMembers->setMText(StringConversions::GroupString(group->mask(), 1));
  // A list longer than the field is read from its start.
  if (!mMembers->hasFocus()) mMembers->setCursorPosition(0);
}

void GroupPropertiesPanel::ChooseGroupType(quint8 type) {
  if (GroupResource* group = AsGroup(record().get())) {
    group->groupType = type;
    Changed(true);
  }
}

bool GroupPropertiesPanel::CopyFromFields() {
  GroupResource* group = AsGroup(record().get());
  if (!group || mEditedGroup == kNothingPending) return true;
  const qsizetype fault = StringConversions::GroupTextFault(mEditedGroup);
  if (fault >= 0) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("The members of Group %1 cannot be read.").arg(group->resID);
    dialog.explanation = QStringLiteral(
                             "The list stops being one at character %1 (\"%2\"). Members are numbers from 1 "
                             "to 16384, separated by \",\" and joined into ranges by \"-\".")
                             .arg(fault + 1)
                             .arg(mEditedGroup.mid(fault, 12));
    if (!DialogPresenter::AskAbout(this, dialog)) return false;
    mMembers->setFocus();
    mMembers->setSelection(int(fault), 1);
    return false;
  }
  TakeMembersRead(*group);
  return true;
}

void GroupPropertiesPanel::TakeTypedMembers(const Resource& record) {
  GroupResource* group = AsGroup(this->record().get());
  if (group != &record) return;
  if (mEditedGroup != kNothingPending && StringConversions::GroupTextFault(mEditedGroup) < 0) TakeMembersRead(*group);
  mDeletedShown = group;
  mMembersAsDeleted = mEditedGroup;
}

bool GroupPropertiesPanel::MembersTypedSinceDeleting() const {
  return mDeletedShown && mDeletedShown == mShown && mEditedGroup != mMembersAsDeleted;
}

void GroupPropertiesPanel::TakeMembersRead(GroupResource& group) {
  group.setMask(StringConversions::GroupFromString(mEditedGroup));
  mEditedGroup = kNothingPending;
  group.externalChanges = false;
  mMembers->setMText(StringConversions::GroupString(group.mask(), 1));
}

GroupWizardWindow* GroupPropertiesPanel::EditButton_Pressed() {
  auto* wizard = new GroupWizardWindow(mMembers);
  wizard->ModifyGroup = [this](GroupPattern::Mode mode, qint64 first, qint64 last, const QList<qint64>& pattern) {
    ModifyGroupCallback(mode, first, last, pattern);
  };
  // The wizard closes itself (and goes) after its change; one left open goes with the panel.
  connect(this, &QObject::destroyed, wizard, &QWidget::close);
  wizard->show();
  return wizard;
}

void GroupPropertiesPanel::ModifyGroupCallback(GroupPattern::Mode mode, qint64 first, qint64 last,
                                               const QList<qint64>& pattern) {
  GroupResource* group = AsGroup(record().get());
  if (!group) return;
  group->setMask(GroupPattern::Modify(group->mask(), mode, first, last, pattern));
  // The wizard's change is the member list from now on; text typed before it is dropped.
  mEditedGroup = kNothingPending;
  group->externalChanges = false;
  Changed(true);
}
