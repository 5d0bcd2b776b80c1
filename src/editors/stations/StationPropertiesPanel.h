#pragma once
// The properties of one station of the show beside the station editor's navigation list: number,
// name, zone, kind, and by kind its colour, buttons, bus address and hub, indicator colours, the
// "Add" for pages, the page-layout viewport, the definition counts of the built-in station and
// the web access with its address.
//
// The panel edits the record its host hands it in place: every edit is written into that very
// object at once and reported with DataChanged(record, true); the host then hands the record back
// with CopyToFields(record, true), which fills the controls again. Filling goes through the
// controls' quiet setters, so it never runs an edit handler. Storing, the touched state, apply and
// revert of the record are the host's.
//
// The one thing the panel sends to the controller itself is the live preview of indicator
// colours, through the controller's LivePreview (bounded, coalesced): an edited colour shows
// at once, DoApply makes the edited colours the ones to come back to, and DoRevert sends back the
// colour from before for every state that was previewed or differs.
//
// The web-access password is kept in "station.cfg" as typed (the controller makes its access
// files from it), shown masked, and never written to the log.
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "AppearanceListeners.h"
#include "NumberNotations.h"
#include "ZoneMenus.h"

class CollapseGroup;
class ColorPropertyButton;
class EditorWindow;
class HelpRegionControl;
class QLabel;
class QPushButton;
class StationResource;
class SuperCheckbox;
class SuperPopupMenu;
class SuperSpriteButton;
class SuperTextField;
class Vestro;
class ViewportChooserWindow;
class WarningIconCanvas;
class WarningListCanvas;

// Which rows of the panel a station shows. The colour, buttons and address rows have no answer
// for a style that names no kind: they keep what the station shown before gave them.
struct StationPanelRows {
  std::optional<bool> color;
  std::optional<bool> buttons;
  std::optional<bool> address;
  bool pages = false;             // the "Add" for pages
  bool layout = false;            // the page-layout viewport
  bool chooseViewport = false;    // its "Choose…" button
  bool viewportEditable = false;  // its width and height fields
  bool definitions = false;       // the counts of the built-in station
  friend bool operator==(const StationPanelRows&, const StationPanelRows&) = default;

  static StationPanelRows Of(const StationResource& station, bool newResource);
};

class StationPropertiesPanel : public QWidget, public AppearanceListener {
  Q_OBJECT
 public:
  // The indicator rows in display order, each the colour index it edits.
  static constexpr std::array<qint64, 9> kIndicatorRows{4, 5, 6, 7, 8, 0, 1, 2, 3};
  // The panel's size in the form; it widens with its host and keeps its height.
  static constexpr int kFormWidth = 400;
  static constexpr int kFormHeight = 752;

  // "http://<address>/station/<number>", the station's page on the controller.
  static QString WebAddress(const QString& ipAddress, qint64 station);

  StationPropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, QWidget* parent = nullptr);
  ~StationPropertiesPanel() override;

  qint64 stationID = -1;     // set by the host before every CopyToFields
  bool newResource = false;  // idem: the station is new and not yet stored

  // refreshOnly false: takes the station unless the one held has the same number and text;
  // true: fills the controls again from the station held.
  void CopyToFields(const std::shared_ptr<StationResource>& station, bool refreshOnly);
  void CopyFromFields() {}
  // Number and name emptied and disabled, no zone selected; the record is kept.
  void ClearFields();
  void FocusPanel();
  void DoApply();
  void DoRevert();
  void AppearanceChanged() override;

  const std::shared_ptr<StationResource>& station() const { return mStation; }
  // The viewport chooser while it is open.
  ViewportChooserWindow* viewportChooser() const;

  // Controls, for the host and for tests.
  SuperTextField* NumberField() const { return mNumberField; }
  SuperTextField* NameField() const { return mNameField; }
  SuperPopupMenu* ZoneMenu() const { return mZoneMenu; }
  SuperPopupMenu* TypeMenu() const { return mTypeMenu; }
  SuperPopupMenu* ColorMenu() const { return mColorMenu; }
  SuperPopupMenu* ButtonsMenu() const { return mButtonsMenu; }
  SuperPopupMenu* AddressMenu() const { return mAddressMenu; }
  SuperPopupMenu* HubIDMenu() const { return mHubIDMenu; }
  ColorPropertyButton* IndicatorColors() const { return mIndicatorColors; }
  QPushButton* PagesAddButton() const { return mPagesAddButton; }
  SuperTextField* ViewportWidthField() const { return mViewportWidthField; }
  SuperTextField* ViewportHeightField() const { return mViewportHeightField; }
  QPushButton* ViewportChooseButton() const { return mViewportChooseButton; }
  SuperPopupMenu* ViewportScaleMenu() const { return mViewportScaleMenu; }
  SuperCheckbox* ViewportExtendCheckBox() const { return mViewportExtendCheckBox; }
  SuperPopupMenu* ButtonCountMenu() const { return mButtonCountMenu; }
  SuperPopupMenu* OutputCountMenu() const { return mOutputCountMenu; }
  SuperPopupMenu* ContactCountMenu() const { return mContactCountMenu; }
  SuperPopupMenu* PortCountMenu() const { return mPortCountMenu; }
  SuperCheckbox* WebAccessCheckBox() const { return mWebAccessCheckBox; }
  SuperSpriteButton* URLLinkButton() const { return mURLLinkButton; }
  QLabel* URLLabel() const { return mURLLabel; }
  SuperCheckbox* PasswordCheckBox() const { return mPasswordCheckBox; }
  SuperTextField* PasswordNameField() const { return mPasswordNameField; }
  QLabel* PasswordLabel() const { return mPasswordLabel; }
  SuperTextField* PasswordKeyField() const { return mPasswordKeyField; }
  CollapseGroup* ColorGroup() const { return mColorGroup; }
  CollapseGroup* ButtonsGroup() const { return mButtonsGroup; }
  CollapseGroup* AddressGroup() const { return mAddressGroup; }
  CollapseGroup* PagesGroup() const { return mPagesGroup; }
  CollapseGroup* LayoutGroup() const { return mLayoutGroup; }
  CollapseGroup* ResourcesGroup() const { return mResourcesGroup; }
  WarningListCanvas* WarningList() const { return mWarningList; }
  // The section headings and row captions, top to bottom.
  QList<QLabel*> Captions() const { return mCaptions; }

 signals:
  void DataChanged(StationPropertiesPanel* sender, const std::shared_ptr<StationResource>& record, bool refresh);
  void AddPagesAction(StationPropertiesPanel* sender);
  void SetDefaultStationParams(StationPropertiesPanel* sender, const std::shared_ptr<StationResource>& station,
                               bool custom);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ConnectControls();
  // Fills every control from the record; a menu that builds its rows when first shown asks for a
  // second fill, run once the first one ends.
  void Refill();
  void PopulateUIWithData();
  // A number field being typed in keeps its text while that text means the value (an emptied
  // field is not filled in under the user's fingers); otherwise it shows the value.
  static void ShowNumber(SuperTextField* field, qint64 value);
  void ShowKind(const StationResource& station, const StationPanelRows& rows);
  void ShowWebAccess(const StationResource& station);
  void ColourPasswordLabel();
  // The address in its label, shortened with "…" when the label is too narrow for it.
  void FitWebAddress();
  void Changed();
  // Shows the colour on the controller at once.
  void Preview(qint64 index, const Color& colour);

  void NumberField_TextChanged();
  void ZoneMenu_UserChanged();
  void TypeMenu_UserChanged();
  void IndicatorColors_UserChanged();
  void PasswordCheckBox_UserChanged();
  void PagesAddButton_Pressed();
  void URLLinkButton_Action();
  void ViewportChooseButton_Pressed();
  void SetViewportHandler(int width, int height);

  Vestro* const mVestro;
  EditorWindow* const mEditorWindow;
  std::shared_ptr<StationResource> mStation;
  std::array<Color, 9> mOriginalColor{};
  // Colour indices sent to the controller since the colours were last taken as the ones to come
  // back to: a revert sends those back even when the record already holds its old colour again.
  QSet<qint64> mPreviewed;
  ZoneMenus::Menu mZoneRows;
  // The station's web address while the label shows it; empty while it is hidden.
  QString mWebAddress;
  bool mOpened = false;
  // Whether the controls show the station as a new one (no "Add" for pages).
  bool mShownAsNew = false;
  bool mFilling = false;
  bool mFillAgain = false;
  QPointer<ViewportChooserWindow> mViewportChooser;

  QList<QLabel*> mCaptions;
  SuperTextField* mNumberField = nullptr;
  SuperTextField* mNameField = nullptr;
  SuperPopupMenu* mZoneMenu = nullptr;
  SuperPopupMenu* mTypeMenu = nullptr;
  SuperPopupMenu* mColorMenu = nullptr;
  SuperPopupMenu* mButtonsMenu = nullptr;
  SuperPopupMenu* mAddressMenu = nullptr;
  WarningIconCanvas* mLocalAddressWarningIcon = nullptr;
  SuperPopupMenu* mHubIDMenu = nullptr;
  ColorPropertyButton* mIndicatorColors = nullptr;
  QPushButton* mPagesAddButton = nullptr;
  SuperTextField* mViewportWidthField = nullptr;
  SuperTextField* mViewportHeightField = nullptr;
  QPushButton* mViewportChooseButton = nullptr;
  SuperPopupMenu* mViewportScaleMenu = nullptr;
  SuperCheckbox* mViewportExtendCheckBox = nullptr;
  SuperPopupMenu* mButtonCountMenu = nullptr;
  SuperPopupMenu* mOutputCountMenu = nullptr;
  SuperPopupMenu* mContactCountMenu = nullptr;
  SuperPopupMenu* mPortCountMenu = nullptr;
  SuperCheckbox* mWebAccessCheckBox = nullptr;
  SuperSpriteButton* mURLLinkButton = nullptr;
  QLabel* mURLLabel = nullptr;
  SuperCheckbox* mPasswordCheckBox = nullptr;
  SuperTextField* mPasswordNameField = nullptr;
  QLabel* mPasswordLabel = nullptr;
  SuperTextField* mPasswordKeyField = nullptr;
  WarningListCanvas* mWarningList = nullptr;
  CollapseGroup* mColorGroup = nullptr;
  CollapseGroup* mButtonsGroup = nullptr;
  CollapseGroup* mAddressGroup = nullptr;
  CollapseGroup* mPagesGroup = nullptr;
  CollapseGroup* mLayoutGroup = nullptr;
  CollapseGroup* mResourcesGroup = nullptr;
};
