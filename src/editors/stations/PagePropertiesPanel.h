#pragma once
// The properties of one page of a paged touchscreen station: its number, name, zone, the PIN that
// guards it and its rules.
//
// The panel edits the record its host hands it in place: every edit is written into that very
// object at once and reported with DataChanged(record, refresh); the host keeps the touched state
// and stores the record on Apply. The host answers DataChanged(record, true) by calling
// CopyToFields(record, true), which fills the panel again from the record, rule rows included.
// A renumbering is only recorded (newResID) and shown in red while it is out of range or taken by
// another page; the host refuses it on Apply.
//
// PIN: the box opens the field; the page is guarded only by the digits typed. A ticked box whose
// field is left empty would look guarded while the page stays open to anyone, so leaving the field
// empty (or applying it, RefuseEmptyPIN) is refused with a message and the box is unticked again.
//
// Rules: one row per rule, each a rule view with an add button (a new rule after it) and a delete
// button (after a confirmation, skipped while Alt is held). A stored rule that cannot be read is
// shown as an error row, which can be deleted.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ZoneMenus.h"

class EditorWindow;
class EditorWindowLists;
class HelpRegionControl;
class PageResource;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class SuperCheckbox;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextField;
class VSPageMenu;
class VSRuleView;
class Vestro;

class PagePropertiesPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 400;
  static constexpr int kDesignHeight = 317;

  PagePropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, VSPageMenu* pageMenu, const QString& stationZone,
                      QWidget* parent = nullptr);
  ~PagePropertiesPanel() override;

  // refreshOnly false: the page becomes the record edited (none keeps the fields as they are) and
  // the PIN field closes unless the page has a PIN; true: the held page is shown again.
  void CopyToFields(const std::shared_ptr<PageResource>& page, bool refreshOnly);
  // Every edit is already in the record.
  void CopyFromFields() {}
  // Empties and disables the name field; the rest stays until the next fill.
  void ClearFields();
  void FocusPanel();
  // Asked to test a rule's command line (empty: only whether a test can be made); unset answers
  // false.
  std::function<bool(QObject* sender, const QString& script)> TestScript;

  const std::shared_ptr<PageResource>& page() const { return mPage; }
  Vestro* vestro() const { return mVestro; }

  // The text of a new rule: "This Page" "Is Viewed", no condition, one empty action.
  static QString NewRuleText();
  // Inserts a new rule at index position (0: first; n: after rule n).
  void AddRule(qint64 position);
  // Deletes rule n (from 1) after the user confirms.
  void DeleteRule(qint64 rule);
  // A ticked PIN box without digits: the message, then the box unticked; true when refused. Runs
  // when the user leaves the PIN field; a host calls it before it applies the page.
  bool RefuseEmptyPIN();

  // Controls, for the host and for tests.
  QLabel* TitleLabel() const { return mTitleLabel; }
  SuperTextField* NumberField() const { return mNumberField; }
  SuperTextField* NameField() const { return mNameField; }
  SuperPopupMenu* ZoneMenu() const { return mZoneMenu; }
  SuperCheckbox* PINCheckBox() const { return mPINCheckBox; }
  SuperTextField* PINField() const { return mPINField; }
  QLabel* RulesLabel() const { return mRulesLabel; }
  QLabel* NoRulesLabel() const { return mNoRulesLabel; }
  SuperPushButton* RuleAddFirstButton() const { return mRuleAddFirstButton; }
  // Row n (from 1): its rule view (none for a rule that cannot be read), the error label standing
  // in for it, and its buttons (no add button on an error row).
  qint64 RuleRowCount() const { return mRows.size(); }
  VSRuleView* RuleView(qint64 row) const;
  QLabel* RuleErrorLabel(qint64 row) const;
  SuperSpriteButton* RuleAddButton(qint64 row) const;
  SuperSpriteButton* RuleDeleteButton(qint64 row) const;

 signals:
  void DataChanged(PagePropertiesPanel* sender, const std::shared_ptr<PageResource>& record, bool refresh);
  void SizeChanged(PagePropertiesPanel* sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RuleRow {
    QPointer<VSRuleView> view;
    QPointer<QLabel> error;
    QPointer<SuperSpriteButton> add;
    QPointer<SuperSpriteButton> remove;
    // The row's place in the rules' layout; deleted with the row.
    QHBoxLayout* layout = nullptr;
    QWidget* shown() const;
  };

  void CreateControls();
  void CreateRuleControls();
  void LayOutControls();
  void PopulateUIWithData(const std::shared_ptr<PageResource>& page);
  void ShowNumber(const PageResource& page);
  void ShowZone(const PageResource& page);
  void BuildRuleRows(const QStringList& rules);
  void CloseRuleRows();
  SuperSpriteButton* MakeRuleButton(const QString& sprite, const QString& name);
  void Changed(bool refresh = true);
  // The show's zones as the editor window last listed them.
  QStringList ShowZones() const;
  // Rings the row button that has the keyboard focus; none hides the ring.
  void ShowRuleFocusRing(QWidget* button);

  void NumberField_TextChanged();
  void NameField_TextChanged();
  void ZoneMenu_UserChanged();
  void PINCheckBox_UserChanged();
  void PINField_TextChanged();
  void RuleViewTemplate_UserChanged(qint64 row, bool relayout);

  Vestro* const mVestro;
  EditorWindow* const mEditorWindow;
  std::unique_ptr<EditorWindowLists> mRuleLists;
  std::shared_ptr<PageResource> mPage;
  QPointer<VSPageMenu> mPageMenu;
  bool mPINEnableOverride = false;
  const QString mStationZone;
  ZoneMenus::Menu mZoneMenuRows;
  QList<RuleRow> mRows;

  QLabel* mTitleLabel = nullptr;
  HelpRegionControl* mNumberHelpRegion = nullptr;
  QLabel* mNumberLabel = nullptr;
  SuperTextField* mNumberField = nullptr;
  HelpRegionControl* mNameHelpRegion = nullptr;
  QLabel* mNameLabel = nullptr;
  SuperTextField* mNameField = nullptr;
  HelpRegionControl* mZoneHelpRegion = nullptr;
  QLabel* mZoneLabel = nullptr;
  SuperPopupMenu* mZoneMenu = nullptr;
  QLabel* mSecurityLabel = nullptr;
  SuperCheckbox* mPINCheckBox = nullptr;
  SuperTextField* mPINField = nullptr;
  QLabel* mRulesLabel = nullptr;
  QVBoxLayout* mRules = nullptr;
  QLabel* mNoRulesLabel = nullptr;
  SuperPushButton* mRuleAddFirstButton = nullptr;
  QWidget* mRuleFocusRing = nullptr;
};
