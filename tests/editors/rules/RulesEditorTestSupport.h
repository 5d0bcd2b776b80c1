#pragma once
// The show of the list editor tests with the global rules and timers editors, whose items stand
// under "TRIGGERS".
#include "../lists/ListEditorTestSupport.h"
#include "RulesEditorPanel.h"

namespace RulesEditorTest {
using ListEditorTest::Decoded;
using ListEditorTest::Retype;

struct Show : ListEditorTest::Show {
  Show()
      : ListEditorTest::Show([] { RulesEditorPanel::Register(); },
                             {EditorPanelRegistry::kRules, EditorPanelRegistry::kTimers}) {}
  // Selects the item ("Global Rules" or "Timers") and waits until its list has every record.
  ListEditorPanel* Select(const QString& item, int rows) {
    return ListEditorTest::Show::Select(item, QStringLiteral("TRIGGERS"), rows);
  }
};
}  // namespace RulesEditorTest
