#pragma once
// The General tab of the cue stack editor: the number, name, fade times (or the end-of-stream
// action of a stream cue), follow time, link, note and rules of one cue or preset.
//
// The panel edits the record its host hands it in place: every accepted edit is written into
// that very object at once and reported with DataChanged(record, refresh); storing, the touched
// state, Apply and Revert are the host's. The host answers DataChanged(record, true) by handing
// the record back with CopyToFields(record, true), which shows it again without forgetting what
// the user is typing. Number, follow, link and fade texts are taken only in their exact display
// form; any other text stays in its field, in red, until it is one or the field loses the focus.
//
// Rules: one row per rule, each a rule view with an add button (a new rule after it) and a
// delete button. A cue holds at most CueResource::kMaxRules rules; adding one more is refused with
// a message. A stored rule that lacks one of its three sections is shown as an error row, which
// can be deleted.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "AppearanceListeners.h"

class CollapseGroup;
class CueResource;
class EditorWindow;
class HelpRegionControl;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextArea;
class SuperTextField;
class VSFadeWindow;
class Vestro;

// What a rule row needs of the rule editor view: its widget, as high as its rows, and the rule's
// text with the user's edits. The widget belongs to the panel (its parent), which deletes it; the
// view object only refers to it. The rules library's view serves in the program.
class CueRuleRowView {
 public:
  virtual ~CueRuleRowView() = default;
  virtual QWidget* widget() = 0;
  virtual QString ruleText() const = 0;
};

struct CueRuleRowEvents {
  // After every edit; false only for a keystroke in a text field of the row.
  std::function<void(bool relayout)> userChanged;
  // A command line to test on the controller; answers whether it was sent.
  std::function<bool(const QString& line)> testScript;
};

class CuePropertiesPanel : public QWidget, public AppearanceListener {
  Q_OBJECT
 public:
  // Makes the view of one well-formed rule text.
  using RuleViewMaker = std::function<std::unique_ptr<CueRuleRowView>(
      QWidget* parent, const QString& ruleText, bool cueIdiom, EditorWindow* editorWindow, CueRuleRowEvents events)>;
  // The maker the panels use; installed at start-up (and by tests).
  static RuleViewMaker& RuleViews();

  // The text of a new rule: "This Cue" (or "This Preset") "Is Executed", no condition, one empty
  // action.
  static QString NewRuleText();
  // True when the text has its three sections (event, conditions, actions).
  static bool IsWellFormedRule(const QString& text);

  CuePropertiesPanel(bool cueIdiom, EditorWindow* editorWindow, QWidget* parent = nullptr);
  ~CuePropertiesPanel() override;

  Vestro* vestro = nullptr;
  QString stackName;

  // Takes the record (refresh false: it becomes the record edited, the edit markers reset) or
  // shows the held one again (refresh true); none clears the fields.
  void CopyToFields(const std::shared_ptr<CueResource>& record, bool refresh);
  void CopyFromFields() {}
  void ClearFields();
  void FocusPanel();
  void AppearanceChanged() override;
  // The height the content needs at the panel's width.
  qint64 contentHeight() const;
  const std::shared_ptr<CueResource>& cue() const { return mCue; }

  // Asked to test a rule's command line; unset answers false.
  std::function<bool(const QString& script)> TestScript;

  // Controls, for the host's layout and for tests.
  SuperTextField* NumberField() const { return mNumberField; }
  SuperTextField* NameField() const { return mNameField; }
  SuperTextField* FadeField() const { return mFadeField; }
  SuperSpriteButton* FadeMoreButton() const { return mFadeMoreButton; }
  QLabel* NumberLabel() const { return mNumberLabel; }
  QLabel* NameLabel() const { return mNameLabel; }
  QLabel* FadeLabel() const { return mFadeLabel; }
  QLabel* FollowLabel() const { return mFollowLabel; }
  QLabel* LinkLabel() const { return mLinkLabel; }
  SuperPopupMenu* ModePopupMenu() const { return mModePopupMenu; }
  SuperTextField* FollowField() const { return mFollowField; }
  SuperTextField* LinkField() const { return mLinkField; }
  CollapseGroup* FollowLinkGroup() const { return mFollowLinkGroup; }
  SuperSpriteButton* NoteButton() const { return mNoteButton; }
  SuperTextArea* NoteField() const { return mNoteField; }
  QLabel* RulesLabel() const { return mRulesLabel; }
  QLabel* NoRulesLabel() const { return mNoRulesLabel; }
  SuperPushButton* RuleAddFirstButton() const { return mRuleAddFirstButton; }
  HelpRegionControl* NumberHelpRegion() const { return mNumberHelpRegion; }
  HelpRegionControl* NameHelpRegion() const { return mNameHelpRegion; }
  HelpRegionControl* FadeHelpRegion() const { return mFadeHelpRegion; }
  // Row n (from 1) of the rules list: its view (or, for a rule that cannot be read, its error
  // label), its add button (none for an error row) and its delete button.
  qint64 RuleRowCount() const { return mRows.size(); }
  QWidget* RuleRowView(qint64 row) const;
  SuperSpriteButton* RuleAddButton(qint64 row) const;
  SuperSpriteButton* RuleDeleteButton(qint64 row) const;
  // The fade popover last opened, while it is open.
  VSFadeWindow* fadeWindow() const;

  // Rules (row numbers from 1).
  void AddRule(qint64 position);
  void DeleteRule(qint64 row);

 signals:
  void DataChanged(CuePropertiesPanel* sender, const std::shared_ptr<CueResource>& record, bool refresh);
  void RequestApply(CuePropertiesPanel* sender);
  void SizeChanged(CuePropertiesPanel* sender);
  // The entry of the number has ended: Return was pressed in its field or the focus left it.
  void NumberEntryEnded(CuePropertiesPanel* sender);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RuleRow {
    std::unique_ptr<CueRuleRowView> view;
    QPointer<QWidget> error;
    QPointer<SuperSpriteButton> add;
    QPointer<SuperSpriteButton> remove;
    // The row's place in the rules' layout; the panel deletes it with the row.
    QHBoxLayout* layout = nullptr;
  };

  void CreateControls();
  void PopulateUIWithData();
  void LayoutRules(const QStringList* rules);
  void ShowNoteField(bool show);
  // The form's captions and headings read as enabled or disabled, with the fields they name.
  void EnableCaptions(bool enabled);
  void Changed(bool refresh = true);

  void NumberField_TextChanged();
  void NameField_TextChanged();
  void FollowField_TextChanged();
  void LinkField_TextChanged();
  void FadeField_TextChanged();
  bool FadeField_KeyDown(int key, const QString& text);
  void FadeMoreButton_Action();
  void ModePopupMenu_UserChanged();
  void NoteButton_Action();
  void NoteField_TextChanged();
  void RuleUserChanged(qint64 row, bool relayout);
  // A lone "." typed into a number field becomes "0." with the caret after it.
  static void LonePointToZero(SuperTextField& field);

  const bool mCueIdiom;
  EditorWindow* const mEditorWindow;
  std::shared_ptr<CueResource> mCue;
  QString mEditedFadeTimes = QStringLiteral("*");
  bool mNoteEdited = false;
  bool mOpened = false;
  QList<std::shared_ptr<RuleRow>> mRows;
  QPointer<VSFadeWindow> mFadeWindow;

  HelpRegionControl* mLinkHelpRegion = nullptr;
  HelpRegionControl* mFollowHelpRegion = nullptr;
  HelpRegionControl* mFadeHelpRegion = nullptr;
  HelpRegionControl* mNameHelpRegion = nullptr;
  HelpRegionControl* mNumberHelpRegion = nullptr;
  QGridLayout* mForm = nullptr;
  QVBoxLayout* mRules = nullptr;
  QLabel* mRulesLabel = nullptr;
  QLabel* mNoRulesLabel = nullptr;
  SuperPushButton* mRuleAddFirstButton = nullptr;
  QLabel* mNameLabel = nullptr;
  QLabel* mPropertiesLabel = nullptr;
  SuperTextField* mNameField = nullptr;
  QLabel* mFadeLabel = nullptr;
  QLabel* mFollowLabel = nullptr;
  SuperTextField* mFollowField = nullptr;
  QLabel* mLinkLabel = nullptr;
  SuperTextField* mLinkField = nullptr;
  QLabel* mNumberLabel = nullptr;
  SuperTextField* mNumberField = nullptr;
  SuperPopupMenu* mModePopupMenu = nullptr;
  SuperTextField* mFadeField = nullptr;
  SuperSpriteButton* mFadeMoreButton = nullptr;
  CollapseGroup* mFollowLinkGroup = nullptr;
  SuperSpriteButton* mNoteButton = nullptr;
  SuperTextArea* mNoteField = nullptr;
};
