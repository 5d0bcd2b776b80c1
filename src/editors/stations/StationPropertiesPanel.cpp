#include "StationPropertiesPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ColorExtensions.h"
#include "controller/DeviceWebAddress.h"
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
#include "EditorWindow.h"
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
  const QUrl url = DeviceWebAddress::For(ipAddress, QStringLiteral("/station/") + QString::number(station));
  return url.isValid() ? url.toString() : QString();
}

StationPropertiesPanel::StationPropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, QWidget* parent)
    : QWidget(parent), mVestro(vestro), mEditorWindow(editorWindow) {
  CreateControls();
  resize(sizeHint().expandedTo(QSize(kFormWidth, 0)));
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
  // The form: headings from the left margin, captions indented under them, values in a column
  // that starts at the design's value edge and stretches with the panel.
  auto* form = new QGridLayout(this);
  form->setContentsMargins(kStationFormHeadingX, 8, kStationFormRightMargin, kStationFormRightMargin);
  form->setHorizontalSpacing(4);
  form->setVerticalSpacing(10);
  form->setColumnMinimumWidth(0, kStationFormCaptionX - kStationFormHeadingX - form->horizontalSpacing());
  form->setColumnMinimumWidth(1, kStationFormValueX - kStationFormCaptionX - form->horizontalSpacing());
  form->setColumnStretch(2, 1);
  int row = 0;

  const auto help = [this](QWidget* control, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setUri(topic);
    region->Cover(control);
    return region;
  };
  const auto caption = [this](const QString& text, bool bold = false) {
    auto* label = new QLabel(text, this);
    if (bold) {
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
    }
    mCaptions << label;
    return label;
  };
  const auto heading = [&](const QString& text) {
    QLabel* label = caption(text, true);
    form->addWidget(label, row++, 0, 1, 3);
    return label;
  };
  // A caption and its value (a control or a row of them); the caption's help when given.
  const auto line = [&](const QString& text, const QString& topic, const QList<QWidget*>& values) {
    QLabel* label = caption(text);
    form->addWidget(label, row, 1);
    auto* valuesRow = new QHBoxLayout;
    valuesRow->setSpacing(4);
    bool stretches = false;
    for (QWidget* value : values) {
      const bool grows = value->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
      valuesRow->addWidget(value, grows ? 1 : 0);
      stretches = stretches || grows;
    }
    if (!stretches) valuesRow->addStretch(1);
    form->addLayout(valuesRow, row++, 2);
    if (!topic.isEmpty()) help(label, topic);
    return label;
  };
  const auto menu = [this](int width, const QString& rows) {
    auto* control = new SuperPopupMenu(this);
    control->setMinimumWidth(width);
    control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    control->itemList = rows;
    control->BuildMenu(rows);
    return control;
  };
  const auto field = [this](int width) {
    auto* control = new SuperTextField(this);
    control->setMinimumWidth(width);
    control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    control->resize(width, kStationFormRowHeight);
    return control;
  };
  const auto numberField = [&field](int width) {
    SuperTextField* control = field(width);
    control->setMaximumWidth(width);
    control->allowNumbersOnly = true;
    control->selectAllOnFocus = true;
    return control;
  };
  const auto group = [this](const QList<QWidget*>& controls) {
    auto* control = new CollapseGroup(this);
    control->Hold(controls);
    return control;
  };
  const auto stretched = [](QWidget* control) {
    control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return control;
  };

  // Station
  heading(QStringLiteral("Station"));
  mNumberField = numberField(80);
  line(QStringLiteral("Number:"), QStringLiteral("station-number"), {mNumberField});
  mNameField = field(80);
  stretched(mNameField);
  line(QStringLiteral("Name:"), QStringLiteral("station-name"), {mNameField});
  mZoneMenu = menu(200, QString());
  line(QStringLiteral("Zone:"), QStringLiteral("station-zone"), {mZoneMenu});
  mTypeMenu = menu(200, kStationTypeRows);
  line(QStringLiteral("Type:"), QStringLiteral("station-type"), {mTypeMenu});
  mColorMenu = menu(100, kStationColorRows);
  QLabel* colorCaption = line(QStringLiteral("Color:"), QStringLiteral("station-color"), {mColorMenu});
  mButtonsMenu = menu(64, QString());
  QLabel* buttonsCaption = line(QStringLiteral("Buttons:"), QStringLiteral("station-buttons"), {mButtonsMenu});
  mAddressMenu = menu(64, StationNumberRows(1, 64));
  mLocalAddressWarningIcon = new WarningIconCanvas(this);
  mLocalAddressWarningIcon->setMinimumSize(16, 16);
  mLocalAddressWarningIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QLabel* hubCaption = caption(QStringLiteral("Hub ID:"));
  mHubIDMenu = menu(80, StationHubRows());
  auto* hubGap = new QWidget(this);
  hubGap->setMinimumWidth(4);
  hubGap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QLabel* addressCaption = line(QStringLiteral("Address:"), QStringLiteral("station-address"),
                                {mAddressMenu, mLocalAddressWarningIcon, hubGap, hubCaption, mHubIDMenu});

  // Appearance
  heading(QStringLiteral("Appearance"));
  mIndicatorColors = new ColorPropertyButton(this);
  mIndicatorColors->setMinimumHeight(20);
  stretched(mIndicatorColors);
  mIndicatorColors->allowsDefault = true;
  mIndicatorColors->disableFlash = false;
  mIndicatorColors->useInternalTimer = true;
  mIndicatorColors->offColor = QColor(0, 0, 63);
  line(QStringLiteral("Indicators:"), QStringLiteral("station-indicator"), {mIndicatorColors});
  mPagesAddButton = new QPushButton(QStringLiteral("Add"), this);
  mPagesAddButton->setMinimumWidth(64);
  mPagesAddButton->setAutoDefault(false);
  QLabel* pagesCaption = line(QStringLiteral("Pages:"), QStringLiteral("station-pages"), {mPagesAddButton});

  // Page Layout
  QLabel* layoutHeading = heading(QStringLiteral("Page Layout"));
  mViewportWidthField = numberField(50);
  QLabel* by = caption(QStringLiteral("x"));
  mViewportHeightField = numberField(50);
  for (SuperTextField* control : {mViewportWidthField, mViewportHeightField}) {
    control->pinMin = 1;
    control->pinMax = 9999;
    control->pinDuringEntry = true;
  }
  mViewportChooseButton = new QPushButton(QStringLiteral("Choose…"), this);
  mViewportChooseButton->setMinimumWidth(90);
  mViewportChooseButton->setAutoDefault(false);
  QLabel* viewportCaption = line(QStringLiteral("Viewport:"), QStringLiteral("station-viewport"),
                                 {mViewportWidthField, by, mViewportHeightField, mViewportChooseButton});
  mViewportScaleMenu = menu(220, kStationScaleRows);
  QLabel* scaleCaption = line(QStringLiteral("Scale:"), QStringLiteral("station-scale"), {mViewportScaleMenu});
  mViewportExtendCheckBox = new SuperCheckbox(QStringLiteral("Extend Background Color to Fill Screen"), this);
  form->addWidget(mViewportExtendCheckBox, row++, 2);

  // Definitions (the built-in station)
  QLabel* definitionsHeading = heading(QStringLiteral("Definitions"));
  help(definitionsHeading, QStringLiteral("station-definitions"));
  mButtonCountMenu = menu(64, StationNumberRows(0, 64));
  mOutputCountMenu = menu(64, StationNumberRows(0, 64));
  mContactCountMenu = menu(64, StationNumberRows(0, 64));
  mPortCountMenu = menu(64, StationNumberRows(0, 8));
  QLabel* outputsCaption = caption(QStringLiteral("Outputs:"));
  QLabel* portsCaption = caption(QStringLiteral("Ports:"));
  // The second captions line up in their own column.
  for (QLabel* second : {outputsCaption, portsCaption}) second->setMinimumWidth(62);
  QLabel* buttonCountCaption =
      line(QStringLiteral("Buttons:"), QString(), {mButtonCountMenu, outputsCaption, mOutputCountMenu});
  QLabel* contactCountCaption =
      line(QStringLiteral("Contacts:"), QString(), {mContactCountMenu, portsCaption, mPortCountMenu});
  for (QLabel* second : {outputsCaption, portsCaption}) second->setIndent(20);

  // Web Access
  heading(QStringLiteral("Web Access"));
  mWebAccessCheckBox = new SuperCheckbox(QStringLiteral("Enabled"), this);
  mURLLinkButton = new SuperSpriteButton(this);
  mURLLinkButton->setMinimumSize(16, 16);
  mURLLinkButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mURLLinkButton->setSprites(QStringLiteral("Link_Sprite"));
  mURLLinkButton->hide();
  mURLLabel = new QLabel(QStringLiteral("station.url"), this);
  // The controller's address is as discovery or the stored list gave it: any text.
  mURLLabel->setTextFormat(Qt::PlainText);
  // The address is shortened to the room it has (FitWebAddress), never widening the panel.
  mURLLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont underlined = mURLLabel->font();
  underlined.setUnderline(true);
  mURLLabel->setFont(underlined);
  mURLLabel->setCursor(Qt::PointingHandCursor);
  mURLLabel->installEventFilter(this);
  mURLLabel->hide();
  // The two check boxes lead their rows across both columns: the captions' column stays as wide
  // as the captions.
  auto* webRow = new QHBoxLayout;
  webRow->setSpacing(6);
  webRow->addWidget(mWebAccessCheckBox);
  webRow->addWidget(mURLLinkButton);
  webRow->addWidget(mURLLabel, 1);
  form->addLayout(webRow, row++, 1, 1, 2);
  help(mWebAccessCheckBox, QStringLiteral("station-webaccess"));
  mPasswordCheckBox = new SuperCheckbox(QStringLiteral("User/Password"), this);
  mPasswordNameField = field(90);
  mPasswordLabel = new QLabel(QStringLiteral("/"), this);
  mPasswordKeyField = field(90);
  mPasswordKeyField->setEchoMode(QLineEdit::Password);
  auto* passwordRow = new QHBoxLayout;
  passwordRow->setSpacing(4);
  for (QWidget* control : {static_cast<QWidget*>(mPasswordCheckBox), static_cast<QWidget*>(mPasswordNameField),
                           static_cast<QWidget*>(mPasswordLabel), static_cast<QWidget*>(mPasswordKeyField)})
    passwordRow->addWidget(control);
  passwordRow->addStretch(1);
  form->addLayout(passwordRow, row++, 1, 1, 2);
  help(mPasswordCheckBox, QStringLiteral("station-password"));

  mWarningList = new WarningListCanvas(this);
  mWarningList->setMinimumHeight(44);
  form->addWidget(mWarningList, row++, 1, 1, 2);
  form->setRowStretch(row, 1);

  mColorGroup = group({colorCaption, mColorMenu});
  mButtonsGroup = group({buttonsCaption, mButtonsMenu});
  mAddressGroup = group({addressCaption, mAddressMenu, mLocalAddressWarningIcon, hubGap, hubCaption, mHubIDMenu});
  mPagesGroup = group({pagesCaption, mPagesAddButton});
  mLayoutGroup = group({layoutHeading, viewportCaption, mViewportWidthField, by, mViewportHeightField,
                        mViewportChooseButton, scaleCaption, mViewportScaleMenu, mViewportExtendCheckBox});
  mResourcesGroup = group({definitionsHeading, buttonCountCaption, mButtonCountMenu, outputsCaption, mOutputCountMenu,
                           contactCountCaption, mContactCountMenu, portsCaption, mPortCountMenu});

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

// The address is shortened to the width it is given.
void StationPropertiesPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitWebAddress();
}

bool StationPropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mURLLabel && event->type() == QEvent::MouseButtonPress) URLLinkButton_Action();
  if (watched == mURLLabel && event->type() == QEvent::Resize) FitWebAddress();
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
    // The number typed is not in the file's text: a station reverted from one is shown afresh.
    const bool same = mStation && mStation->resID == station->resID && mStation->newResID == station->newResID &&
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

  mZoneRows = ZoneMenus::StationZoneMenu(mEditorWindow ? mEditorWindow->ZoneNames() : QStringList(), station.zone());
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

  const bool address = enabled && mVestro && mVestro->isRealDevice() && mEditorWindow && mEditorWindow->isActive();
  mWebAddress = address ? WebAddress(mVestro->ipAddress(), station.resID) : QString();
  FitWebAddress();
  // An address that is not just a host and a port shows no link.
  mURLLabel->setVisible(!mWebAddress.isEmpty());
  mURLLinkButton->setVisible(!mWebAddress.isEmpty());
}

void StationPropertiesPanel::FitWebAddress() {
  if (mWebAddress.isEmpty()) return;
  // The middle goes first: the station's number at the end stays in sight.
  mURLLabel->setText(mURLLabel->fontMetrics().elidedText(mWebAddress, Qt::ElideMiddle, mURLLabel->width()));
}
