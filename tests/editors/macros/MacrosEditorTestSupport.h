#pragma once
// The show of the list editor tests with the macros editor, its item under "RESOURCES".
#include "../lists/ListEditorTestSupport.h"
#include "MacrosEditorPanel.h"
#include "TextResources.h"

namespace MacrosEditorTest {
using ListEditorTest::Decoded;
using ListEditorTest::Retype;

struct Show : ListEditorTest::Show {
  Show() : ListEditorTest::Show([] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros}) {}
  MacrosEditorPanel* Select(int rows) {
    return static_cast<MacrosEditorPanel*>(
        ListEditorTest::Show::Select(QStringLiteral("Macros"), QStringLiteral("RESOURCES"), rows));
  }
  std::shared_ptr<MacroResource> Stored(qint64 id) const {
    return Decoded<MacroResource>(File(QStringLiteral("macros/%1.macro").arg(id)));
  }
};

inline QByteArray MacroFile(qint64 id, const QString& name, const QString& script, bool enabled = true) {
  MacroResource macro(id);
  macro.name = name;
  macro.action = script;
  macro.enabled = enabled;
  return macro.StringValue();
}
}  // namespace MacrosEditorTest
