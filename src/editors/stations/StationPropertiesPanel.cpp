#include "StationPropertiesPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "ColorExtensions.h"
#include "IndicatorStates.h"
#include "StationResource.h"
#include "StationStyles.h"
#include "ViewportChooserWindow.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/WarningIconCanvas.h"
#include "base/WarningListCanvas.h"
#include "controller/Vestro.h"
#include "editor/ShowEditorWindow.h"
#include "help/HelpRegionControl.h"
#include "panels/CollapseGroup.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/IndicatorColorWord.h"

namespace {
// The form's columns: captions, values, a row's second caption and its second menu.
constexpr int kStationFormHeadingX = 12;
constexpr int kStationFormCaptionX = 36;
constexpr int kStationFormValueX = 124;
constexpr int kStationFormSecondCaptionX = 208;
constexpr int kStationFormSecondValueX = 272;
constexpr int kStationFormRightMargin = 12;
constexpr int kStationFormRowHeight = 22;

const QStringList kStationIndicatorLabels{"On",     "Off",    "Mixed",  "Locked", "Recorded",
                                          "User 1", "User 2", "User 3", "User 4"};

// Rows "0" to "last" without tags: each row's tag is its number.
QString StationNumberRows(int first, int last) {
  QStringList lines;
  for (int n = first; n <= last; ++n) lines << QString::number(n);
  return lines.join(u'\r');
}

QString StationTaggedRows(const QList<int>& numbers) {
  QStringList lines;
  for (const int n : numbers) lines << QStringLiteral("%1|%1").arg(n);
  return lines.join(u'\r');
}

const QString kStationTypeRows = QStringLiteral(
    "1|Selvane Button Station\r2|Tovra Button Station\r-\r3|Tarbel Touchscreen\r5|Custom Touchscreen\r-\r"
    "4|DX-5 Interface");
const QString kStationBuiltInRow = QStringLiteral("Built-In");
const QString kStationColorRows = QStringLiteral("0|White\r1|Black\r2|Ivory\r3|Almond");
const QString kStationScaleRows = QStringLiteral(
    "0|Do Not Scale\r-\r2|Fit from Center of Screen\r3|Fill from Center of Screen\r4|Fit from Top Left of Screen\r"
    "5|Fill from Top Left of Screen\r-\r1|Stretch to Screen");

QString StationHubRows() {
  QList<int> hubs;
  for (int n = 1; n <= 32; ++n) hubs << n;
  return QStringLiteral("0|Any\r-\r") + StationTaggedRows(hubs);
}

// Scale modes under which the background can be extended to the screen's edges.
bool StationScaleExtends(qint64 mode) { return mode == 0 || mode == 2 || mode == 4; }
}  // namespace

StationPanelRows StationPanelRows::Of(const StationResource& station, bool newResource) {
  StationPanelRows rows;
  const QString style = station.style();
  if (station.driverID() == StationStyles::kBuiltInDriver) {
    rows.color = rows.buttons = rows.address = false;
  } else if (const std::optional<StationStyles::TypeTag> kind = StationStyles::TypeOf(station)) {
    const bool buttonStation = *kind == StationStyles::TypeTag::Selvane || *kind == StationStyles::TypeTag::Tovra;
    rows.color = rows.buttons = buttonStation;
    rows.address = buttonStation || *kind == StationStyles::TypeTag::DX5;
  }
  rows.pages = !station.hasPages() && !newResource && !StationStyles::Is(style, StationStyles::kDX5);
  const bool custom = StationStyles::Is(style, StationStyles::kCustom);
  const bool tarbel = StationStyles::Is(style, StationStyles::kTarbel);
  rows.layout = custom || tarbel;
  rows.chooseViewport = custom;
  rows.viewportEditable = !tarbel;
  rows.definitions = station.resID == 0;
  return rows;
}

QString StationPropertiesPanel::WebAddress(const QString& ipAddress, qint64 station) {
  return QStringLiteral("http://") + ipAddress + QStringLiteral("/station/") + QString::number(station);
}

StationPropertiesPanel::StationPropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, QWidget* parent)
    : QWidget(parent), mVestro(vestro), mEditorWindow(editorWindow) {
  resize(kFormWidth, kFormHeight);
  CreateControls();
  ConnectControls();
  for (qint64 index = 0; index < IndicatorStates::kCount; ++index) mOriginalColor[index] = IndicatorStates::kCleared;
}

StationPropertiesPanel::~StationPropertiesPanel() {
  if (mOpened) AppearanceListeners::Remove(this);
  // A chooser left open could hand its size to no one.
  if (mViewportChooser) {
    mViewportChooser->disconnect(this);
    mViewportChooser->close();
  }
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void StationPropertiesPanel::CreateControls() {
  const auto help = [this](int x, int top, int width, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setGeometry(x, top, width, 20);
    region->setUri(topic);
    return region;
  };
  const auto caption = [this](const QString& text, int x, int top, int width, bool heading = false) {
    auto* label = new QLabel(text, this);
    label->setGeometry(x, top, width, 20);
    if (heading) {
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
    }
    mCaptions << label;
    return label;
  };
  const auto heading = [this, &caption](const QString& text, int top, bool stretches = true) {
    QLabel* label =
        caption(text, kStationFormHeadingX, top, kFormWidth - kStationFormHeadingX - kStationFormRightMargin, true);
    if (stretches) mStretching << label;
    return label;
  };
  const auto menu = [this](int x, int top, int width, const QString& rows) {
    auto* control = new SuperPopupMenu(this);
    control->setGeometry(x, top, width, kStationFormRowHeight);
    control->itemList = rows;
    control->BuildMenu(rows);
    return control;
  };
  const auto field = [this](int x, int top, int width) {
    auto* control = new SuperTextField(this);
    control->setGeometry(x, top, width, kStationFormRowHeight);
    return control;
  };
  const auto numberField = [&field](int x, int top, int width) {
    SuperTextField* control = field(x, top, width);
    control->allowNumbersOnly = true;
    control->selectAllOnFocus = true;
    return control;
  };
  const auto group = [this](int top, int height) {
    auto* control = new CollapseGroup(this);
    control->setGeometry(0, top, 8, height);
    return control;
  };

  // Help regions first, so that they lie beneath everything else.
  help(kStationFormCaptionX, 40, 80, QStringLiteral("station-number"));
  help(kStationFormCaptionX, 72, 80, QStringLiteral("station-name"));
  help(kStationFormCaptionX, 104, 80, QStringLiteral("station-zone"));
  help(kStationFormCaptionX, 136, 80, QStringLiteral("station-type"));
  help(kStationFormCaptionX, 168, 80, QStringLiteral("station-color"));
  help(kStationFormCaptionX, 200, 80, QStringLiteral("station-buttons"));
  help(kStationFormCaptionX, 232, 80, QStringLiteral("station-address"));
  help(kStationFormCaptionX, 296, 80, QStringLiteral("station-indicator"));
  help(kStationFormCaptionX, 328, 80, QStringLiteral("station-pages"));
  help(kStationFormCaptionX, 392, 80, QStringLiteral("station-viewport"));
  help(kStationFormCaptionX, 424, 80, QStringLiteral("station-scale"));
  help(kStationFormHeadingX, 488, 90, QStringLiteral("station-definitions"));
  help(kStationFormCaptionX, 616, 95, QStringLiteral("station-webaccess"));
  help(kStationFormCaptionX, 648, 128, QStringLiteral("station-password"));

  // Station
  heading(QStringLiteral("Station"), 8);
  caption(QStringLiteral("Number:"), kStationFormCaptionX, 40, 80);
  mNumberField = numberField(kStationFormValueX, 40, 80);
  caption(QStringLiteral("Name:"), kStationFormCaptionX, 72, 80);
  mNameField = field(kStationFormValueX, 72, kFormWidth - kStationFormValueX - kStationFormRightMargin);
  mStretching << mNameField;
  caption(QStringLiteral("Zone:"), kStationFormCaptionX, 104, 80);
  mZoneMenu = menu(kStationFormValueX, 104, 200, QString());
  caption(QStringLiteral("Type:"), kStationFormCaptionX, 136, 80);
  mTypeMenu = menu(kStationFormValueX, 136, 200, kStationTypeRows);
  caption(QStringLiteral("Color:"), kStationFormCaptionX, 168, 80);
  mColorMenu = menu(kStationFormValueX, 168, 100, kStationColorRows);
  caption(QStringLiteral("Buttons:"), kStationFormCaptionX, 200, 80);
  mButtonsMenu = menu(kStationFormValueX, 200, 64, QString());
  caption(QStringLiteral("Address:"), kStationFormCaptionX, 232, 80);
  mAddressMenu = menu(kStationFormValueX, 232, 64, StationNumberRows(1, 64));
  mLocalAddressWarningIcon = new WarningIconCanvas(this);
  mLocalAddressWarningIcon->setGeometry(kStationFormValueX + 64 + 4, 235, 16, 16);
  caption(QStringLiteral("Hub ID:"), 216, 232, 54);
  mHubIDMenu = menu(kStationFormSecondValueX, 232, 80, StationHubRows());

  // Appearance
  heading(QStringLiteral("Appearance"), 264);
  caption(QStringLiteral("Indicators:"), kStationFormCaptionX, 296, 86);
  mIndicatorColors = new ColorPropertyButton(this);
  mIndicatorColors->setGeometry(kStationFormValueX, 297, kFormWidth - kStationFormValueX - kStationFormRightMargin, 20);
  mIndicatorColors->allowsDefault = true;
  mIndicatorColors->disableFlash = false;
  mIndicatorColors->useInternalTimer = true;
  mIndicatorColors->offColor = QColor(0, 0, 63);
  mStretching << mIndicatorColors;
  caption(QStringLiteral("Pages:"), kStationFormCaptionX, 328, 80);
  mPagesAddButton = new QPushButton(QStringLiteral("Add"), this);
  mPagesAddButton->setGeometry(kStationFormValueX, 327, 64, 24);
  mPagesAddButton->setAutoDefault(false);

  // Page Layout
  heading(QStringLiteral("Page Layout"), 360);
  caption(QStringLiteral("Viewport:"), kStationFormCaptionX, 392, 80);
  mViewportWidthField = numberField(kStationFormValueX, 392, 50);
  caption(QStringLiteral("x"), kStationFormValueX + 54, 392, 10);
  mViewportHeightField = numberField(kStationFormValueX + 68, 392, 50);
  for (SuperTextField* control : {mViewportWidthField, mViewportHeightField}) {
    control->pinMin = 1;
    control->pinMax = 9999;
    control->pinDuringEntry = true;
  }
  mViewportChooseButton = new QPushButton(QStringLiteral("Choose…"), this);
  mViewportChooseButton->setGeometry(kStationFormValueX + 126, 391, 90, 24);
  mViewportChooseButton->setAutoDefault(false);
  caption(QStringLiteral("Scale:"), kStationFormCaptionX, 424, 80);
  mViewportScaleMenu = menu(kStationFormValueX, 424, 220, kStationScaleRows);
  mViewportExtendCheckBox = new SuperCheckbox(QStringLiteral("Extend Background Color to Fill Screen"), this);
  mViewportExtendCheckBox->setGeometry(kStationFormValueX, 456,
                                       kFormWidth - kStationFormValueX - kStationFormRightMargin, 20);

  // Definitions (the built-in station)
  heading(QStringLiteral("Definitions"), 488, false)->resize(90, 20);
  caption(QStringLiteral("Buttons:"), kStationFormCaptionX, 520, 80);
  mButtonCountMenu = menu(kStationFormValueX, 520, 64, StationNumberRows(0, 64));
  caption(QStringLiteral("Outputs:"), kStationFormSecondCaptionX, 520, 62);
  mOutputCountMenu = menu(kStationFormSecondValueX, 520, 64, StationNumberRows(0, 64));
  caption(QStringLiteral("Contacts:"), kStationFormCaptionX, 552, 80);
  mContactCountMenu = menu(kStationFormValueX, 552, 64, StationNumberRows(0, 64));
  caption(QStringLiteral("Ports:"), kStationFormSecondCaptionX, 552, 62);
  mPortCountMenu = menu(kStationFormSecondValueX, 552, 64, StationNumberRows(0, 8));

  // Web Access
  heading(QStringLiteral("Web Access"), 584);
  mWebAccessCheckBox = new SuperCheckbox(QStringLiteral("Enabled"), this);
  mWebAccessCheckBox->setGeometry(kStationFormCaptionX, 616, 120, 20);
  mURLLinkButton = new SuperSpriteButton(this);
  mURLLinkButton->setGeometry(172, 618, 16, 16);
  mURLLinkButton->setSprites(QStringLiteral("Link_Sprite"));
  mURLLinkButton->hide();
  mURLLabel = new QLabel(QStringLiteral("station.url"), this);
  mURLLabel->setGeometry(194, 616, kFormWidth - 194 - kStationFormRightMargin, 20);
  QFont underlined = mURLLabel->font();
  underlined.setUnderline(true);
  mURLLabel->setFont(underlined);
  mURLLabel->setCursor(Qt::PointingHandCursor);
  mURLLabel->installEventFilter(this);
  mURLLabel->hide();
  mStretching << mURLLabel;
  mPasswordCheckBox = new SuperCheckbox(QStringLiteral("User/Password"), this);
  mPasswordCheckBox->setGeometry(kStationFormCaptionX, 648, 132, 20);
  mPasswordNameField = field(172, 648, 90);
  mPasswordLabel = new QLabel(QStringLiteral("/"), this);
  mPasswordLabel->setGeometry(266, 648, 8, 20);
  mPasswordKeyField = field(278, 648, 90);
  mPasswordKeyField->setEchoMode(QLineEdit::Password);

  mWarningList = new WarningListCanvas(this);
  mWarningList->setGeometry(kStationFormCaptionX, 688, 344, 44);

  mColorGroup = group(161, 32);
  mButtonsGroup = group(193, 32);
  mAddressGroup = group(225, 32);
  mPagesGroup = group(321, 32);
  mLayoutGroup = group(353, 128);
  mResourcesGroup = group(481, 96);

  // Keyboard order: the reading order of the value controls.
  const QList<QWidget*> order{mNumberField,
                              mNameField,
                              mZoneMenu,
                              mTypeMenu,
                              mColorMenu,
                              mButtonsMenu,
                              mAddressMenu,
                              mHubIDMenu,
                              mIndicatorColors,
                              mPagesAddButton,
                              mViewportWidthField,
                              mViewportHeightField,
                              mViewportChooseButton,
                              mViewportScaleMenu,
                              mViewportExtendCheckBox,
                              mButtonCountMenu,
                              mOutputCountMenu,
                              mContactCountMenu,
                              mPortCountMenu,
                              mWebAccessCheckBox,
                              mPasswordCheckBox,
                              mPasswordNameField,
                              mPasswordKeyField};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

  for (qsizetype row = 0; row < qsizetype(kIndicatorRows.size()); ++row) {
    mIndicatorColors->propertyIndices << kIndicatorRows.at(row);
    mIndicatorColors->propertyNames << kStationIndicatorLabels.at(row);
    mIndicatorColors->propertyColors->append(IndicatorColorWord::kNoColor);
  }
  ClearFields();
}

void StationPropertiesPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  AppearanceListeners::Add(this);
}

// Headings, the name, the indicators and the address keep their right margin; nothing else moves.
void StationPropertiesPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (QWidget* control : std::as_const(mStretching))
    control->resize(qMax(0, width() - kStationFormRightMargin - control->x()), control->height());
  FitWebAddress();
}

// The panel widens with the widget that holds it.
bool StationPropertiesPanel::event(QEvent* event) {
  if (event->type() == QEvent::ParentAboutToChange && parentWidget()) parentWidget()->removeEventFilter(this);
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange && parentWidget()) {
    parentWidget()->installEventFilter(this);
    resize(qMax(kFormWidth, parentWidget()->width() - x()), kFormHeight);
  }
  return handled;
}

bool StationPropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    resize(qMax(kFormWidth, parentWidget()->width() - x()), kFormHeight);
  if (watched == mURLLabel && event->type() == QEvent::MouseButtonPress) URLLinkButton_Action();
  return QWidget::eventFilter(watched, event);
}

void StationPropertiesPanel::AppearanceChanged() {
  // The address is drawn as a link: blue, as light as it must be to be read on this background.
  QPalette palette = mURLLabel->palette();
  palette.setColor(QPalette::WindowText, ColorExtensions::Legible(QColor(0, 0, 255), palette.color(QPalette::Window)));
  mURLLabel->setPalette(palette);
  ColourPasswordLabel();
}

void StationPropertiesPanel::ColourPasswordLabel() {
  QPalette palette = mPasswordLabel->palette();
  palette.setColor(QPalette::WindowText, ColorExtensions::UIColor(mPasswordCheckBox->selected() ? 4 : 18));
  mPasswordLabel->setPalette(palette);
}

// ---------------------------------------------------------------------------------------------
// Showing a station

void StationPropertiesPanel::CopyToFields(const std::shared_ptr<StationResource>& station, bool refreshOnly) {
  if (!refreshOnly) {
    if (!station) return;
    const bool same = mStation && mStation->resID == station->resID &&
                      QString::fromUtf8(mStation->StringValue())
                              .compare(QString::fromUtf8(station->StringValue()), Qt::CaseInsensitive) == 0;
    // The same station again leaves the controls as they are (a field being typed in keeps its
    // text). The host's object is still the one edited from now on, or later edits would go to
    // an object the host no longer holds.
    mStation = station;
    if (same) {
      if (newResource != mShownAsNew) Refill();
      return;
    }
    for (qint64 index = 0; index < IndicatorStates::kCount; ++index) mOriginalColor[index] = station->colors(index);
    mPreviewed.clear();
  }
  Refill();
}

void StationPropertiesPanel::Refill() {
  if (mFilling) {
    mFillAgain = true;
    return;
  }
  mFilling = true;
  do {
    mFillAgain = false;
    PopulateUIWithData();
  } while (mFillAgain);
  mFilling = false;
}

void StationPropertiesPanel::ClearFields() {
  for (SuperTextField* control : {mNumberField, mNameField}) {
    control->setEnabled(false);
    control->setMText(QString());
  }
  mZoneMenu->setItemIndex(-1);
}

void StationPropertiesPanel::PopulateUIWithData() {
  if (!mStation) return;
  const StationResource& station = *mStation;
  const StationPanelRows rows = StationPanelRows::Of(station, newResource);
  mShownAsNew = newResource;

  mNumberField->setEnabled(station.resID != 0);
  ShowNumber(mNumberField, station.newResID >= 0 ? station.newResID : station.resID);
  mNameField->setEnabled(true);
  mNameField->setMText(station.name());

  auto* window = dynamic_cast<ShowEditorWindow*>(mEditorWindow);
  mZoneRows = ZoneMenus::StationZoneMenu(window ? window->zoneList : QStringList(), station.zone());
  mZoneMenu->itemList = mZoneRows.lines;
  mZoneMenu->BuildMenu(mZoneRows.lines);
  mZoneMenu->setItemIndex(mZoneRows.selected);

  ShowKind(station, rows);
  for (qint64 index = 0; index < IndicatorStates::kCount && index < mIndicatorColors->propertyColors->size(); ++index)
    (*mIndicatorColors->propertyColors)[index] = station.colors(index).Word();
  mIndicatorColors->update();

  mPagesGroup->setVisible(rows.pages);
  mLayoutGroup->setVisible(rows.layout);
  // After the group: opening it shows every control inside.
  mViewportChooseButton->setVisible(rows.layout && rows.chooseViewport);
  ShowNumber(mViewportWidthField, station.viewportWidth());
  ShowNumber(mViewportHeightField, station.viewportHeight());
  mViewportWidthField->setEnabled(rows.viewportEditable);
  mViewportHeightField->setEnabled(rows.viewportEditable);
  const qint64 scale = station.viewportScaleMode();
  mViewportScaleMenu->setItemIndex(scale);
  mViewportExtendCheckBox->setEnabled(StationScaleExtends(scale));
  mViewportExtendCheckBox->setSelected(StationScaleExtends(scale) && station.viewportExtendBackground());

  if (rows.definitions) {
    mButtonCountMenu->setItemIndex(station.buttons());
    mContactCountMenu->setItemIndex(station.contacts());
    mOutputCountMenu->setItemIndex(station.outputs());
    mPortCountMenu->setItemIndex(station.ports());
  }
  mResourcesGroup->setVisible(rows.definitions);

  ShowWebAccess(station);
  // No scan of the bus marks a conflicting address yet: the icon stays hidden, also after its
  // group was opened.
  mLocalAddressWarningIcon->setShow(false);
}

void StationPropertiesPanel::ShowNumber(SuperTextField* field, qint64 value) {
  if (field->hasFocus() && field->numericValue() == value) return;
  field->setNumericValue(value);
}

void StationPropertiesPanel::ShowKind(const StationResource& station, const StationPanelRows& rows) {
  if (station.driverID() == StationStyles::kBuiltInDriver) {
    mTypeMenu->itemList = kStationBuiltInRow;
    mTypeMenu->BuildMenu(kStationBuiltInRow);
    mTypeMenu->setItemIndex(0);
    mTypeMenu->setEnabled(false);
  } else {
    mTypeMenu->setEnabled(true);
    mTypeMenu->itemList = kStationTypeRows;
    mTypeMenu->BuildMenu(kStationTypeRows);
    const std::optional<StationStyles::TypeTag> kind = StationStyles::TypeOf(station);
    mTypeMenu->setItemIndex(kind ? qint64(*kind) : -2);
    if (kind == StationStyles::TypeTag::Selvane || kind == StationStyles::TypeTag::Tovra) {
      mColorMenu->setItemIndex(station.colorID());
      const QString buttons = kind == StationStyles::TypeTag::Selvane ? StationTaggedRows({1, 2, 3, 4, 8})
                                                                      : StationTaggedRows({1, 2, 3, 4, 5, 6});
      mButtonsMenu->itemList = buttons;
      mButtonsMenu->BuildMenu(buttons);
      mButtonsMenu->setItemIndex(station.buttons());
    }
    if (rows.address.value_or(false)) {
      mAddressMenu->setItemIndex(station.station() - 1);
      mHubIDMenu->setItemIndex(station.hubID());
    }
  }
  if (rows.color) mColorGroup->setVisible(*rows.color);
  if (rows.buttons) mButtonsGroup->setVisible(*rows.buttons);
  if (rows.address) mAddressGroup->setVisible(*rows.address);
}

void StationPropertiesPanel::ShowWebAccess(const StationResource& station) {
  const bool enabled = station.webAccess();
  mWebAccessCheckBox->setSelected(enabled);
  mPasswordCheckBox->setEnabled(enabled);
  const bool credentials = enabled && (!station.userName().isEmpty() || !station.password().isEmpty());
  mPasswordCheckBox->setSelected(credentials);
  mPasswordNameField->setEnabled(credentials);
  mPasswordKeyField->setEnabled(credentials);
  mPasswordNameField->setMText(credentials ? station.userName() : QString());
  mPasswordKeyField->setMText(credentials ? station.password() : QString());
  ColourPasswordLabel();

  auto* window = dynamic_cast<ShowEditorWindow*>(mEditorWindow);
  const bool address = enabled && mVestro && mVestro->isRealDevice() && window && window->isActive();
  mWebAddress = address ? WebAddress(mVestro->ipAddress(), station.resID) : QString();
  FitWebAddress();
  mURLLabel->setVisible(address);
  mURLLinkButton->setVisible(address);
}

void StationPropertiesPanel::FitWebAddress() {
  if (mWebAddress.isEmpty()) return;
  // The middle goes first: the station's number at the end stays in sight.
  mURLLabel->setText(mURLLabel->fontMetrics().elidedText(mWebAddress, Qt::ElideMiddle, mURLLabel->width()));
}
