#pragma once
// The properties of one global rule: its number, name, the rule itself in the phrase-row editor
// and a note. Edits go into the record at once (DataChanged); the panel grows with the rule.
#include <functional>

#include "RecordHeaderPanel.h"

class EditorWindowLists;
class QLabel;
class VSRuleView;

class RulePropertiesPanel : public RecordHeaderPanel {
  Q_OBJECT
 public:
  explicit RulePropertiesPanel(QWidget* parent = nullptr);

  VSRuleView* RuleView() const { return mRuleView; }
  void setEditorWindow(EditorWindowLists* lists);
  // Asks the host to test an action's command line; unset: false.
  std::function<bool(const QString& script)> TestScript;

 protected:
  QString NameOf(const Resource& record) const override;
  void SetName(Resource& record, const QString& name) override;
  QString NoteOf(const Resource& record) const override;
  void SetNote(Resource& record, const QString& note) override;
  void ShowMore(Resource* record) override;

 private:
  QLabel* mRuleLabel = nullptr;
  VSRuleView* mRuleView = nullptr;
  QLabel* mUnreadable = nullptr;
};
