#pragma once
// The show of the list editor tests with the groups editor, its item under "RESOURCES".
#include "../lists/ListEditorTestSupport.h"
#include "GroupsEditorPanel.h"
#include "TextResources.h"

namespace GroupsEditorTest {
using ListEditorTest::Decoded;
using ListEditorTest::Retype;

struct Show : ListEditorTest::Show {
  Show() : ListEditorTest::Show([] { GroupsEditorPanel::Register(); }, {EditorPanelRegistry::kGroups}) {}
  GroupsEditorPanel* Select(int rows) {
    return static_cast<GroupsEditorPanel*>(
        ListEditorTest::Show::Select(QStringLiteral("Groups"), QStringLiteral("RESOURCES"), rows));
  }
  std::shared_ptr<GroupResource> Stored(qint64 id) const {
    return Decoded<GroupResource>(File(QStringLiteral("groups/%1.group").arg(id)));
  }
};

inline QByteArray GroupFile(qint64 id, const QString& name, const QByteArray& mask, quint8 type = 0) {
  GroupResource group(id);
  group.name = name;
  group.groupType = type;
  group.setMask(mask);
  return group.StringValue();
}
}  // namespace GroupsEditorTest
