#pragma once
// The properties of one group: number, name and note (shared with the other record editors), its
// type (channels or fixtures) and its members as group text ("1-10, 12"). Typed member text stays
// text until the group is stored, when it is read into the mask; text the group text cannot read
// is refused with the place shown, never stored cut short. "Edit…" opens the group wizard, whose
// change goes straight into the mask.
#include "GroupPattern.h"
#include "RecordHeaderPanel.h"

class QLabel;
class QPushButton;
class SuperRadioButton;
class SuperTextField;
class GroupResource;
class GroupWizardWindow;

class GroupPropertiesPanel : public RecordHeaderPanel {
  Q_OBJECT
 public:
  explicit GroupPropertiesPanel(QWidget* parent = nullptr);

  SuperRadioButton* ChannelsButton() const { return mChannels; }
  SuperRadioButton* FixturesButton() const { return mFixtures; }
  QLabel* ChannelsLabel() const { return mMembersLabel; }
  SuperTextField* ChannelField() const { return mMembers; }
  QPushButton* EditButton() const { return mEdit; }
  // Member text typed since the group was shown or last taken over; "*" when none is pending.
  QString editedGroup() const { return mEditedGroup; }

  // Reads pending member text into the group's mask. False, with the user told where the text
  // stops being a member list, when it cannot be read whole; the mask is then left as it was.
  bool CopyFromFields();
  // The group shown is deleted or cut: member text pending for it goes into its mask, unasked,
  // where it reads whole (what is typed there next is typed since); else it stays as typed.
  void TakeTypedMembers(const Resource& record);
  // Whether the member text of the group shown differs from what TakeTypedMembers left of it:
  // text that is no member list, left as typed, changes the group no further as it is typed on.
  bool MembersTypedSinceDeleting() const;
  // Opens the wizard under the member field; the wizard most recently opened, none once closed.
  GroupWizardWindow* EditButton_Pressed();
  void ModifyGroupCallback(GroupPattern::Mode mode, qint64 first, qint64 last, const QList<qint64>& pattern);

 protected:
  QString NameOf(const Resource& record) const override;
  void SetName(Resource& record, const QString& name) override;
  QString NoteOf(const Resource& record) const override;
  void SetNote(Resource& record, const QString& note) override;
  void ShowMore(Resource* record) override;

 private:
  void ChooseGroupType(quint8 type);
  // The member text pending, which reads whole, becomes the group's mask; the field shows it.
  void TakeMembersRead(GroupResource& group);

  QWidget* mMore = nullptr;
  SuperRadioButton* mFixtures = nullptr;
  SuperRadioButton* mChannels = nullptr;
  QLabel* mMembersLabel = nullptr;
  SuperTextField* mMembers = nullptr;
  QPushButton* mEdit = nullptr;
  QString mEditedGroup = QStringLiteral("*");
  const Resource* mShown = nullptr;
  // The group shown whose deletion was asked for, and its member text pending then.
  const Resource* mDeletedShown = nullptr;
  QString mMembersAsDeleted;
};
