#pragma once
// The properties of one DMX input trigger: number, name and note (shared with the other record
// editors), the input channel (shown from 1, stored from 0) and the type with its own rows: the
// level range and its rules, the submaster driven by the level and its inversion, or the commands
// run when the level changes and their delay. Edits go into the record at once (DataChanged).
//
// Showing a trigger never changes it: a submaster outside 1 to 32 is shown as out of range and
// stays in the record until the user types one; a rule whose text cannot be read is shown as such,
// its text kept, and can only be deleted.
#include <QList>
#include <QPointer>
#include <functional>

#include "RecordHeaderPanel.h"

class DMXTrigResource;
class EditorWindowLists;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class SuperCheckbox;
class SuperPopupMenu;
class SuperPushButton;
class VSRuleView;
class VSScriptButton;

class DMXTriggersPropertiesPanel : public RecordHeaderPanel {
  Q_OBJECT
 public:
  explicit DMXTriggersPropertiesPanel(QWidget* parent = nullptr);
  ~DMXTriggersPropertiesPanel() override;

  // The window whose names the rule rows' menus list.
  void setEditorWindow(EditorWindowLists* lists) { mLists = lists; }
  // Runs a script on the controller; asked with an empty script whether testing is possible.
  std::function<bool(const QString& script)> TestScript;

  SuperTextField* ChannelField() const { return mChannelField; }
  SuperPopupMenu* ModeMenu() const { return mModeMenu; }
  SuperTextField* RangeLowField() const { return mRangeLowField; }
  SuperTextField* RangeHighField() const { return mRangeHighField; }
  QLabel* NoRulesLabel() const { return mNoRulesLabel; }
  SuperPushButton* RuleAddFirstButton() const { return mRuleAddFirstButton; }
  SuperTextField* SubmasterField() const { return mSubmasterField; }
  // Shown while the stored submaster is outside 1 to 32.
  QLabel* SubmasterRangeLabel() const { return mSubmasterRange; }
  SuperCheckbox* SubmasterInvertCheckbox() const { return mInvertCheckbox; }
  VSScriptButton* ActionButton() const { return mActionButton; }
  SuperTextField* DelayField() const { return mDelayField; }

  // Rule rows, numbered from 1.
  qint64 RuleRowCount() const { return mRows.size(); }
  VSRuleView* RuleRowView(qint64 row) const;
  QLabel* RuleRowError(qint64 row) const;
  // A new rule after row `position` (0: first).
  void AddRule(qint64 position);
  // Asks (unless Option is held), then deletes rule `row`.
  void DeleteRule(qint64 row);

 protected:
  QString NameOf(const Resource& record) const override;
  void SetName(Resource& record, const QString& name) override;
  QString NoteOf(const Resource& record) const override;
  void SetNote(Resource& record, const QString& note) override;
  void ShowMore(Resource* record) override;

 private:
  struct RuleRow {
    QPointer<QWidget> row;
    QPointer<VSRuleView> view;
    QPointer<QLabel> error;
  };
  DMXTrigResource* trigger() const;
  // Shows the type's rows; `again` when the record shown is filled again (after an edit).
  void ShowMode(DMXTrigResource* trigger, bool again);
  void ShowRuleRows(const QStringList& rules);
  void CloseRuleRows();
  QLabel* AddLabel(const QString& text, int row);

  EditorWindowLists* mLists = nullptr;
  QWidget* mMore = nullptr;
  QGridLayout* mGrid = nullptr;
  SuperTextField* mChannelField = nullptr;
  SuperPopupMenu* mModeMenu = nullptr;
  QList<QWidget*> mRangeControls;
  QList<QWidget*> mSubmasterControls;
  QList<QWidget*> mChangeControls;
  SuperTextField* mRangeLowField = nullptr;
  SuperTextField* mRangeHighField = nullptr;
  QWidget* mRulesArea = nullptr;
  QVBoxLayout* mRulesLayout = nullptr;
  QLabel* mNoRulesLabel = nullptr;
  SuperPushButton* mRuleAddFirstButton = nullptr;
  SuperTextField* mSubmasterField = nullptr;
  QLabel* mSubmasterRange = nullptr;
  SuperCheckbox* mInvertCheckbox = nullptr;
  VSScriptButton* mActionButton = nullptr;
  SuperTextField* mDelayField = nullptr;
  QList<RuleRow> mRows;
  // The trigger last filled into the fields: filling it again spares the field being typed in.
  const DMXTrigResource* mFilled = nullptr;
};
