#pragma once
// Every list editor in one show, and one table of them that tests run against each: the macros
// and groups under "RESOURCES", the rules, timers and the trigger editors under "TRIGGERS".
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTest>

#include "../triggers/TriggersEditorTestSupport.h"
#include "GroupsEditorPanel.h"
#include "MacrosEditorPanel.h"
#include "RulesEditorPanel.h"
#include "TextResources.h"
#include "TimerResource.h"

namespace ListEditorTest {

// Every list editor registered in one show.
struct AllEditors : ListEditorTest::Show {
  AllEditors() : ListEditorTest::Show(RegisterAll, Keys()) {}
  static void RegisterAll() {
    MacrosEditorPanel::Register();
    GroupsEditorPanel::Register();
    RulesEditorPanel::Register();
    DMXTriggersEditorPanel::Register();
    MIDIEditorPanel::Register();
    SerialEditorPanel::Register();
    TimecodeEditorPanel::Register();
    ControlsEditorPanel::Register();
  }
  // The registry's names they are registered under.
  static QList<const char*> Keys() {
    return {EditorPanelRegistry::kMacros,      EditorPanelRegistry::kGroups, EditorPanelRegistry::kRules,
            EditorPanelRegistry::kTimers,      EditorPanelRegistry::kDMXTriggers, EditorPanelRegistry::kMIDI,
            EditorPanelRegistry::kSerial,      EditorPanelRegistry::kTimecode, EditorPanelRegistry::kControls};
  }
};

struct ListEditor {
  TriggersEditorTest::Editor editor;
  QString section;  // the navigator's heading above its item
};

inline QList<ListEditor> ListEditors() {
  QList<ListEditor> all = {
      {TriggersEditorTest::EditorOf<MacroResource>(QStringLiteral("Macros"), QStringLiteral("macros/"),
                                                   QStringLiteral("Macro"), QStringLiteral("LOAD MACROS")),
       QStringLiteral("RESOURCES")},
      {TriggersEditorTest::EditorOf<GroupResource>(QStringLiteral("Groups"), QStringLiteral("groups/"),
                                                   QStringLiteral("Group"), QStringLiteral("LOAD GROUPS")),
       QStringLiteral("RESOURCES")},
      {TriggersEditorTest::EditorOf<RuleResource>(QStringLiteral("Global Rules"), QStringLiteral("rules/"),
                                                  QStringLiteral("Rule"), QStringLiteral("LOAD RULES")),
       QStringLiteral("TRIGGERS")},
      {TriggersEditorTest::EditorOf<TimerResource>(QStringLiteral("Timers"), QStringLiteral("timers/"),
                                                   QStringLiteral("Timer"), QStringLiteral("LOAD TIMERS")),
       QStringLiteral("TRIGGERS")}};
  for (const TriggersEditorTest::Editor& trigger : TriggersEditorTest::Editors())
    all.append({trigger, QStringLiteral("TRIGGERS")});
  return all;
}
}  // namespace ListEditorTest
Q_DECLARE_METATYPE(ListEditorTest::ListEditor)

namespace ListEditorTest {
// A row for every list page, online and offline: the columns "list" and "offline".
inline void EveryListBothWays() {
  QTest::addColumn<ListEditor>("list");
  QTest::addColumn<bool>("offline");
  for (const ListEditor& list : ListEditors())
    for (const bool offline : {false, true})
      QTest::newRow(qPrintable(list.editor.item + (offline ? QStringLiteral(", offline") : QStringLiteral(", online"))))
          << list << offline;
}
}  // namespace ListEditorTest
