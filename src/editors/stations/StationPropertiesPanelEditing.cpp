// The station panel's edit handlers: each writes the user's change into the record and reports
// it; the live indicator preview with its apply and revert; the web address and the viewport
// chooser.
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "LivePreview.h"
#include "IndicatorStates.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationStyles.h"
#include "ViewportChooserWindow.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "controller/Vestro.h"
#include "popovers/ColorPropertyButton.h"

void StationPropertiesPanel::ConnectControls() {
  // The handlers that write one field of the record from one control.
  const auto menu = [this](SuperPopupMenu* control, void (StationResource::*write)(qint64), qint64 offset = 0) {
    connect(control, &SuperPopupMenu::UserChanged, this, [this, control, write, offset] {
      if (!mStation) return;
      ((*mStation).*write)(control->itemIndex() + offset);
      Changed();
    });
  };
  const auto text = [this](SuperTextField* control, void (StationResource::*write)(const QString&)) {
    connect(control, &SuperTextField::TextChanged, this, [this, control, write] {
      if (!mStation) return;
      ((*mStation).*write)(control->text());
      Changed();
    });
  };
  const auto number = [this](SuperTextField* control, void (StationResource::*write)(qint64)) {
    connect(control, &SuperTextField::TextChanged, this, [this, control, write] {
      if (!mStation) return;
      ((*mStation).*write)(control->numericValue());
      Changed();
    });
  };
  const auto box = [this](SuperCheckbox* control, void (StationResource::*write)(bool)) {
    connect(control, &SuperCheckbox::UserChanged, this, [this, control, write] {
      if (!mStation) return;
      ((*mStation).*write)(control->selected());
      Changed();
    });
  };

  connect(mNumberField, &SuperTextField::TextChanged, this, &StationPropertiesPanel::NumberField_TextChanged);
  text(mNameField, &StationResource::setName);
  connect(mZoneMenu, &SuperPopupMenu::UserChanged, this, &StationPropertiesPanel::ZoneMenu_UserChanged);
  connect(mTypeMenu, &SuperPopupMenu::UserChanged, this, &StationPropertiesPanel::TypeMenu_UserChanged);
  menu(mColorMenu, &StationResource::setColorID);
  menu(mButtonsMenu, &StationResource::setButtons);
  // Rows "1" to "64" carry the tags 0 to 63.
  menu(mAddressMenu, &StationResource::setStation, 1);
  menu(mHubIDMenu, &StationResource::setHubID);
  connect(mIndicatorColors, &ColorPropertyButton::UserChanged, this,
          &StationPropertiesPanel::IndicatorColors_UserChanged);
  connect(mPagesAddButton, &QPushButton::clicked, this, &StationPropertiesPanel::PagesAddButton_Pressed);
  number(mViewportWidthField, &StationResource::setViewportWidth);
  number(mViewportHeightField, &StationResource::setViewportHeight);
  connect(mViewportChooseButton, &QPushButton::clicked, this, &StationPropertiesPanel::ViewportChooseButton_Pressed);
  menu(mViewportScaleMenu, &StationResource::setViewportScaleMode);
  box(mViewportExtendCheckBox, &StationResource::setViewportExtendBackground);
  menu(mButtonCountMenu, &StationResource::setButtons);
  menu(mOutputCountMenu, &StationResource::setOutputs);
  menu(mContactCountMenu, &StationResource::setContacts);
  menu(mPortCountMenu, &StationResource::setPorts);
  box(mWebAccessCheckBox, &StationResource::setWebAccess);
  connect(mURLLinkButton, &SuperSpriteButton::Action, this, &StationPropertiesPanel::URLLinkButton_Action);
  connect(mPasswordCheckBox, &SuperCheckbox::UserChanged, this, &StationPropertiesPanel::PasswordCheckBox_UserChanged);
  text(mPasswordNameField, &StationResource::setUserName);
  text(mPasswordKeyField, &StationResource::setPassword);

  // A number field left empty shows the value it stands for.
  for (SuperTextField* control : {mNumberField, mViewportWidthField, mViewportHeightField})
    connect(control, &SuperTextField::FocusLost, this, &StationPropertiesPanel::Refill);

  // A menu builds its rows from its list when first shown, which drops the selection made
  // before: the record is shown again then.
  for (SuperPopupMenu* control : findChildren<SuperPopupMenu*>(Qt::FindDirectChildrenOnly))
    connect(control, &SuperPopupMenu::Opening, this, &StationPropertiesPanel::Refill);
}

void StationPropertiesPanel::FocusPanel() {
  // The built-in station's number cannot change: its name takes the focus instead.
  (mNumberField->isEnabled() ? mNumberField : mNameField)->setFocus();
}

void StationPropertiesPanel::Changed() { emit DataChanged(this, mStation, true); }

void StationPropertiesPanel::NumberField_TextChanged() {
  if (!mStation) return;
  mStation->newResID = mNumberField->numericValue();
  if (mStation->newResID == mStation->resID) mStation->newResID = -1;
  Changed();
}

void StationPropertiesPanel::ZoneMenu_UserChanged() {
  if (!mStation) return;
  mStation->setZone(ZoneMenus::ZoneForTag(mZoneRows, mZoneMenu->itemIndex(), true));
  Changed();
}

void StationPropertiesPanel::TypeMenu_UserChanged() {
  if (!mStation) return;
  bool custom = false;
  if (StationStyles::ApplyTypeChoice(*mStation, mTypeMenu->itemIndex(), custom))
    emit SetDefaultStationParams(this, mStation, custom);
  else
    SystemBeep::Beep();
  Changed();
}

void StationPropertiesPanel::IndicatorColors_UserChanged() {
  if (!mStation) return;
  const QList<quint32>& colours = *mIndicatorColors->propertyColors;
  for (qint64 index = 0; index < colours.size() && index < IndicatorStates::kCount; ++index) {
    const Color colour = Color::FromWord(colours.at(index));
    if (colour == mStation->colors(index)) continue;
    mStation->setColors(index, colour);
    Preview(index, mStation->colors(index));
  }
  Changed();
}

void StationPropertiesPanel::Preview(qint64 index, const Color& colour) {
  if (!mVestro || stationID < 0) return;
  mPreviewed.insert(index);
  LivePreview::For(*mVestro).SendStationColor(stationID, -1, VestroUIHelpers::GetIndicatorPropertyName(index, false), colour);
}

void StationPropertiesPanel::DoApply() {
  if (!mStation) return;
  for (qint64 index = 0; index < IndicatorStates::kCount; ++index) mOriginalColor[index] = mStation->colors(index);
  mPreviewed.clear();
}

void StationPropertiesPanel::DoRevert() {
  if (!mStation) return;
  for (qint64 index = 0; index < IndicatorStates::kCount; ++index) {
    if (mPreviewed.contains(index) || mStation->colors(index) != mOriginalColor[index])
      Preview(index, mOriginalColor[index]);
  }
  // What the controller shows is the colours from before again.
  mPreviewed.clear();
}

void StationPropertiesPanel::PasswordCheckBox_UserChanged() {
  if (!mStation) return;
  const bool ticked = mPasswordCheckBox->selected();
  mPasswordNameField->setEnabled(ticked);
  mPasswordKeyField->setEnabled(ticked);
  ColourPasswordLabel();
  if (ticked) {
    // The two reach the record when the user types them.
    mPasswordNameField->setFocus();
    return;
  }
  mStation->setUserName(QString());
  mStation->setPassword(QString());
  Changed();
}

void StationPropertiesPanel::PagesAddButton_Pressed() {
  if (mStation) emit AddPagesAction(this);
}

void StationPropertiesPanel::URLLinkButton_Action() {
  // Only the address the label stands for, whole, never its placeholder.
  if (!mURLLabel->isVisible() || mWebAddress.isEmpty()) return;
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current()) presenter->OpenURL(QUrl(mWebAddress));
}

ViewportChooserWindow* StationPropertiesPanel::viewportChooser() const { return mViewportChooser; }

void StationPropertiesPanel::ViewportChooseButton_Pressed() {
  if (mViewportChooser) {
    mViewportChooser->raise();
    mViewportChooser->activateWindow();
    return;
  }
  // Modal to the application, but not waited for: the chosen size arrives through the event.
  auto* chooser = new ViewportChooserWindow();
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  chooser->setWindowModality(Qt::ApplicationModal);
  connect(chooser, &ViewportChooserWindow::SetViewport, this, &StationPropertiesPanel::SetViewportHandler);
  mViewportChooser = chooser;
  chooser->open();
}

void StationPropertiesPanel::SetViewportHandler(int width, int height) {
  // Through the plain text property, so that each field stores its value as typed text does.
  mViewportWidthField->setText(QString::number(width));
  mViewportHeightField->setText(QString::number(height));
}
