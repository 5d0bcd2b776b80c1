#pragma once
// The properties of one button, contact or shared-control definition: number, name, zone,
// indicator colours, soft keycap, function, additional rules and note, and a Test button that
// presses the definition on the controller while it is held.
//
// The panel edits the record its host hands it in place: every edit goes into that very object at
// once and is reported with DataChanged(record, refresh); storing and the touched state are the
// host's. The host answers DataChanged(record, true) with CopyToFields(record, true), which shows
// the record again without disturbing what the user is typing.
//
// Colour edits are shown on the controller at once (LivePreview); DoRevert shows the colours
// last handed over or applied again, DoApply makes the current colours those. The Test press and
// release travel as one TestPress, so the release never overtakes the press.
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "AppearanceListeners.h"
#include "IndicatorStates.h"
#include "ZoneMenus.h"
#include "controller/WebSocketObserver.h"

class CollapseGroup;
class ColorPropertyButton;
class EditorWindow;
class HelpRegionControl;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QMenu;
class ShowWindowLists;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextArea;
class RecordNumberField;
class SuperTextField;
class TestFeedbackLabel;
class TestPress;
class TriggerResource;
class VSKeycapButton;
class VSRuleView;
class Vestro;

class TriggerPropertiesPanel : public QWidget, public AppearanceListener, public WebSocketObserver {
  Q_OBJECT
 public:
  // The panel's width as designed; wider hosts widen the fields, the function and the rules.
  static constexpr int kDesignWidth = 500;

  TriggerPropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, const QString& inheritedZone,
                         QWidget* parent = nullptr);
  ~TriggerPropertiesPanel() override;

  // Set by the host before every CopyToFields.
  qint64 resID = -1;
  qint64 stationID = -1;
  qint64 pageID = -1;  // -1: station not paged
  bool allowButtonRenumber = false;

  // refreshOnly: shows the held record again (the argument is not looked at); otherwise takes
  // the record as the one edited, its colours as the ones a revert shows again.
  void CopyToFields(const std::shared_ptr<TriggerResource>& definition, bool refreshOnly);
  void CopyFromFields() {}
  void ClearFields();
  void FocusPanel();
  void DoApply();
  void DoRevert();
  // While the number typed is refused: says why, with the focus on the number, and answers true;
  // nothing is to be stored then.
  bool RefuseNumber();

  // Asked to run a command line from the function or a rule; unset answers false.
  std::function<bool(QObject* sender, const QString& script)> TestScript;

  // Only the arrival of a status record counts: the Test button shows while the window's show is
  // the one the controller runs.
  void WebSocketMessage(quint32 id, const QByteArray& data) override;
  void AppearanceChanged() override;

  // The state key the controller's colour request uses for colour index 0 to 8; empty otherwise.
  static QString GetColorNameForIndex(qint64 index);

  const std::shared_ptr<TriggerResource>& trigger() const { return mTrigger; }
  // The colours a revert shows again.
  const std::array<Color, IndicatorStates::kCount>& originalColors() const { return mOriginalColors; }

  // Rules (rows numbered from 1).
  void AddRule(qint64 position);
  void AddState(qint64 position);
  void DeleteRule(qint64 row);
  // The menu of a row's add button: a whenever rule or an indicator state rule after the row.
  std::unique_ptr<QMenu> RuleAddMenu(qint64 row);
  qint64 RuleRowCount() const { return mRows.size(); }
  VSRuleView* RuleRowView(qint64 row) const;
  QWidget* RuleRowError(qint64 row) const;
  SuperSpriteButton* RuleAddButton(qint64 row) const;
  SuperSpriteButton* RuleDeleteButton(qint64 row) const;

  // Controls, for the host and for tests.
  QLabel* TitleLabel() const { return mTitleLabel; }
  CollapseGroup* NumberGroup() const { return mNumberGroup; }
  RecordNumberField* NumberField() const { return mNumberField; }
  SuperTextField* NameField() const { return mNameField; }
  SuperPopupMenu* ZoneMenu() const { return mZoneMenu; }
  ColorPropertyButton* IndicatorColors() const { return mIndicatorColors; }
  CollapseGroup* KeycapGroup() const { return mKeycapGroup; }
  VSKeycapButton* KeycapButton() const { return mKeycapButton; }
  QLabel* ActionLabel() const { return mActionLabel; }
  VSRuleView* ActionView() const { return mActionView; }
  QLabel* RulesLabel() const { return mRulesLabel; }
  QLabel* NoRulesLabel() const { return mNoRulesLabel; }
  SuperPushButton* RuleAddFirstButton() const { return mRuleAddFirstButton; }
  SuperSpriteButton* NoteButton() const { return mNoteButton; }
  SuperTextArea* NoteField() const { return mNoteField; }
  SuperPushButton* TestButton() const { return mTestButton; }
  // Beside Test: whether the last test press reached the controller, until the next edit or for
  // a few seconds.
  TestFeedbackLabel* TestResultLabel() const { return mTestResult; }
  // The seven help icons: number, name, zone, indicator, keycap, function, rules.
  QList<HelpRegionControl*> HelpRegions() const;

 signals:
  void DataChanged(TriggerPropertiesPanel* sender, const std::shared_ptr<TriggerResource>& record, bool refresh);
  void SizeChanged(TriggerPropertiesPanel* sender);
  void RequestApply(TriggerPropertiesPanel* sender);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The rule rows' measures: rows 12 apart, each with its add button at its top right and the
  // delete button 8 below.
  static constexpr int kRuleRowGap = 12;
  static constexpr int kRuleButtonsGap = 8;
  static constexpr int kSpriteButton = 16;

  struct RuleRow {
    QPointer<VSRuleView> view;
    QPointer<QLabel> error;  // a rule text that cannot be read
    QPointer<SuperSpriteButton> add;
    QPointer<SuperSpriteButton> remove;
    // The row's place in the rules' layout; deleted with the row.
    QHBoxLayout* layout = nullptr;
  };

  void CreateControls();
  void PopulateUIWithData();
  void SetHelpURIs(qint64 kind);
  void RebuildZoneMenu();
  void ShowRuleRows(const QStringList& rules);
  void CloseRuleRows();
  // A new whenever rule, or with `state` a new indicator state rule, at the position.
  void InsertRule(qint64 position, bool state);
  // Shows the no-rules sentence and "Add Rule" when there are no rows, and tells the host.
  void Relayout();
  void PlaceNameRow();
  void ShowNoteField(bool show);
  void Changed(bool refresh = true);
  // The Tab order: the rows from the top, then the note and the Test button.
  void ChainFocus();
  // Makes a sprite button reachable with Tab and pressable with the space bar.
  void KeyboardReachable(SuperSpriteButton* button);

  void NameField_TextChanged();
  void NumberField_TextChanged();
  void ZoneMenu_UserChanged();
  void KeycapButton_UserChanged();
  void IndicatorColors_UserChanged();
  void ActionView_UserChanged(bool refresh);
  void RuleViewTemplate_UserChanged(qint64 row, bool refresh);
  void RuleAddButtonTemplate_Action(qint64 row);
  void NoteButton_Action();
  void NoteField_TextChanged();
  void TestButton_MouseDown();
  void TestButton_MouseUp();

  QPointer<Vestro> mVestro;
  EditorWindow* const mEditorWindow;
  const QString mPageZone;
  std::unique_ptr<ShowWindowLists> mLists;
  std::shared_ptr<TriggerResource> mTrigger;
  // The record the function view shows; a refill of the same record keeps the view's rows.
  std::shared_ptr<TriggerResource> mActionRecord;
  std::array<Color, IndicatorStates::kCount> mOriginalColors{};
  bool mNoteEdited = false;
  bool mOpened = false;
  ZoneMenus::Menu mZone;
  QList<RuleRow> mRows;
  // The rule texts the rows were made from: rows whose texts did not change are kept, so a
  // refill does not take the keyboard from a row being edited.
  QStringList mShownRules;
  QPointer<TestPress> mPress;

  HelpRegionControl* mRulesHelpRegion = nullptr;
  HelpRegionControl* mActionHelpRegion = nullptr;
  HelpRegionControl* mKeycapHelpRegion = nullptr;
  HelpRegionControl* mIndicatorHelpRegion = nullptr;
  HelpRegionControl* mZoneHelpRegion = nullptr;
  HelpRegionControl* mNameHelpRegion = nullptr;
  HelpRegionControl* mNumberHelpRegion = nullptr;
  QLabel* mTitleLabel = nullptr;
  QLabel* mNameLabel = nullptr;
  SuperTextField* mNameField = nullptr;
  QGridLayout* mForm = nullptr;
  QVBoxLayout* mRules = nullptr;
  QLabel* mNoRulesLabel = nullptr;
  SuperPushButton* mRuleAddFirstButton = nullptr;
  QLabel* mIndicatorLabel = nullptr;
  ColorPropertyButton* mIndicatorColors = nullptr;
  QLabel* mActionLabel = nullptr;
  VSRuleView* mActionView = nullptr;
  QLabel* mNumberLabel = nullptr;
  RecordNumberField* mNumberField = nullptr;
  CollapseGroup* mNumberGroup = nullptr;
  QLabel* mZoneLabel = nullptr;
  SuperPopupMenu* mZoneMenu = nullptr;
  QLabel* mRulesLabel = nullptr;
  QLabel* mKeycapLabel = nullptr;
  VSKeycapButton* mKeycapButton = nullptr;
  CollapseGroup* mKeycapGroup = nullptr;
  SuperSpriteButton* mNoteButton = nullptr;
  SuperTextArea* mNoteField = nullptr;
  SuperPushButton* mTestButton = nullptr;
  TestFeedbackLabel* mTestResult = nullptr;
};
