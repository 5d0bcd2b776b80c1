#include "ClockViewPanel.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include "ColorExtensions.h"
#include "MapLinkButton.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "base/BackdropCanvas.h"
#include "base/ElidingLabel.h"
#include "base/FlowGrid.h"
#include "base/SuperListHeader.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "records/NTPStatus.h"
#include "records/TimeStatusData.h"

namespace {
const QStringList kNTPHeadings = {QString(), "Remote", "Ref ID", "Strat",  "Type",  "When",
                                  "Poll",    "Reach",  "Delay",  "Offset", "Jitter"};

// A value of the view: the controller's texts (its time zone's name) shown as they are, never
// read as markup, and ending in "…" where the page is narrower than they are.
ElidingLabel* ClockValue(QWidget* parent) {
  auto* label = new ElidingLabel(QStringLiteral("-"), parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A short value shown whole: the page makes room for it.
QLabel* ClockText(QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("-"), parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QGroupBox* ClockSunBox(const QString& title, QLabel* value, QWidget* extra, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  layout->addWidget(value, 1);
  if (extra) layout->addWidget(extra);
  return box;
}

// A picture of the view (sun, moon, horizon, globe) at its own size.
BackdropCanvas* ClockPicture(QWidget* parent) {
  auto* picture = new BackdropCanvas(parent);
  picture->setMinimumSize(24, 24);
  picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return picture;
}
}  // namespace

ClockViewPanel::ClockViewPanel(QWidget* parent) : LiveViewPanel("ClockViewPanel", parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(12, 8, 12, 12);

  auto* timeBox = new QGroupBox(QStringLiteral("System Time"), this);
  auto* form = new QFormLayout(timeBox);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // The time, or the error that stands in its place, wraps rather than ends in "…".
  mTime = ClockText(timeBox);
  QFont bigger = mTime->font();
  bigger.setBold(true);
  mTime->setFont(bigger);
  mTime->setWordWrap(true);
  mDate = ClockValue(timeBox);
  mZone = ClockValue(timeBox);
  mOffset = ClockValue(timeBox);
  mDST = ClockValue(timeBox);
  mNTPStatus = ClockValue(timeBox);
  mNTPStatus->setFullText(QString());
  form->addRow(QStringLiteral("Time:"), mTime);
  form->addRow(QStringLiteral("Date:"), mDate);
  form->addRow(QStringLiteral("Time Zone:"), mZone);
  form->addRow(QStringLiteral("UTC Offset:"), mOffset);
  form->addRow(QStringLiteral("DST:"), mDST);
  form->addRow(QStringLiteral("NTP:"), mNTPStatus);
  grid->addWidget(timeBox, 0, 0, 1, 3);

  mSunrise = ClockText(this);
  mSunset = ClockText(this);
  mLight = ClockText(this);
  mLightIcon = ClockPicture(this);
  mSunriseIcon = ClockPicture(this);
  mSunsetIcon = ClockPicture(this);
  mGlobeIcon = ClockPicture(this);
  // The three boxes side by side where the page is wide enough, else one below the other.
  constexpr int kClockCellGap = 6;
  auto* sun = new FlowGrid(1, 3, kClockCellGap, this);
  sun->setObjectName(QStringLiteral("SunGrid"));
  sun->AddCell({ClockSunBox(QStringLiteral("Sunrise"), mSunrise, mSunriseIcon, sun)});
  sun->AddCell({ClockSunBox(QStringLiteral("Sunset"), mSunset, mSunsetIcon, sun)});
  sun->AddCell({ClockSunBox(QStringLiteral("Current Light"), mLight, mLightIcon, sun)});
  grid->addWidget(sun, 1, 0, 1, 3);

  // The location whole, and the map button beside it or below it.
  auto* location = new FlowGrid(1, 2, kClockCellGap, this);
  location->setObjectName(QStringLiteral("LocationGrid"));
  auto* place = new QWidget(location);
  auto* placeRow = new QHBoxLayout(place);
  placeRow->setContentsMargins(0, 0, 0, 0);
  placeRow->addWidget(mGlobeIcon);
  placeRow->addWidget(new QLabel(QStringLiteral("Location:"), place));
  mLocation = ClockText(place);
  placeRow->addWidget(mLocation, 1);
  mMapButton = new MapLinkButton(location);
  mMapButton->setEnabled(false);
  connect(mMapButton, &QPushButton::clicked, this, &ClockViewPanel::ShowOnMapButton_Pressed);
  location->AddCell({place});
  location->AddCell({mMapButton}, 0);
  grid->addWidget(location, 2, 0, 1, 3);

  auto* ntpRow = new QHBoxLayout;
  mTriangle = new QToolButton(this);
  mTriangle->setCheckable(true);
  mTriangle->setAutoRaise(true);
  mTriangle->setArrowType(Qt::RightArrow);
  mTriangle->setAccessibleName(QStringLiteral("NTP Server Status (Advanced)"));
  mTriangleLabel = new QLabel(QStringLiteral("NTP Server Status (Advanced)"), this);
  mTriangleLabel->setBuddy(mTriangle);
  // A press on the caption works the triangle, as a press on the triangle does.
  mTriangleLabel->installEventFilter(this);
  ntpRow->addWidget(mTriangle);
  ntpRow->addWidget(mTriangleLabel, 1);
  grid->addLayout(ntpRow, 3, 0, 1, 3);

  // A plain tree: a tally of "-" must stay a row, never become a section heading.
  mNTPList = new QTreeWidget(this);
  SuperListHeader::Install(*mNTPList);
  mNTPList->setRootIsDecorated(false);
  mNTPList->setUniformRowHeights(true);
  mNTPList->setHeaderLabels(kNTPHeadings);
  mNTPList->setColumnWidth(0, 24);
  mNTPList->setSelectionMode(QAbstractItemView::NoSelection);
  mNTPList->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(mNTPList, 4, 0, 1, 3);
  grid->setRowStretch(4, 1);
  grid->setRowStretch(5, 0);
  for (int column = 0; column < 3; ++column) grid->setColumnStretch(column, 1);

  connect(mTriangle, &QToolButton::toggled, this, [this](bool open) {
    ShowNTPList(open);
    if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
      prefs->SetIntegerValue(QLatin1String(kShowNTPPreference), open ? 1 : 0);
  });
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  const bool shown = prefs && prefs->IntegerValue(QLatin1String(kShowNTPPreference), 0) != 0;
  mTriangle->setChecked(shown);
  ShowNTPList(shown);

  mTimer.setInterval(kPollMs);
  connect(&mTimer, &QTimer::timeout, this, [this] {
    if (holdsControls() && device()) device()->RequestTimeStatus(this, QVariant());
  });
  AppearanceListeners::Add(this);
  AppearanceChanged();
}

ClockViewPanel::~ClockViewPanel() { AppearanceListeners::Remove(this); }

void ClockViewPanel::ShowNTPList(bool shown) {
  mTriangle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
  // Room for the heading and a few peers, so a window that grows to hold the list shows them.
  constexpr int kPeerRowsShown = 4;
  mNTPList->setMinimumHeight((fontMetrics().height() + 6) * (kPeerRowsShown + 1));
  mNTPList->setVisible(shown);
}

void ClockViewPanel::ActivatePanel() {
  mTimer.start();
  if (holdsControls() && device()) device()->RequestTimeStatus(this, QVariant());
  mMapButton->ShowFirstSite();
}

void ClockViewPanel::DeactivatePanel() { mTimer.stop(); }

void ClockViewPanel::Reply(const QByteArray& text, qint64 errorCode) {
  PopulateUI(errorCode != 0 ? TimeStatusData::Failed(errorCode) : TimeStatusData::Read(text));
}

void ClockViewPanel::PopulateUI(const TimeStatusData& data) {
  if (!data.good()) {
    mTime->setText(data.error);
    QPalette palette = mTime->palette();
    palette.setColor(QPalette::WindowText, ColorExtensions::Legible(QColor(0xE00000), palette.color(QPalette::Window)));
    mTime->setPalette(palette);
    for (ElidingLabel* field : {mDate, mZone, mOffset, mDST, mNTPStatus}) field->setFullText(QString());
    for (QLabel* field : {mLocation, mSunrise, mSunset, mLight}) field->clear();
    mMapButton->setEnabled(false);
    mNTPList->clear();
    mShownNTP.reset();
    return;
  }
  mTime->setText(data.TimeText());
  mTime->setPalette(QPalette());
  mDate->setFullText(data.DateText());
  mZone->setFullText(data.ZoneText());
  mOffset->setFullText(data.OffsetText());
  mDST->setFullText(data.DSTText());
  mLocation->setText(data.LocationText());
  mLatitude = data.latitude;
  mLongitude = data.longitude;
  mMapButton->setEnabled(true);
  mSunrise->setText(data.SunriseText());
  mSunset->setText(data.SunsetText());
  mLight->setText(data.LightText());
  mIsLight = data.isLight();
  AppearanceChanged();
  PopulateNTPServerList(data);
}

void ClockViewPanel::PopulateNTPServerList(const TimeStatusData& data) {
  // The same text as the last poll's shows the same rows: they are kept, not rebuilt.
  const std::pair<QByteArray, bool> shown{data.ntpText, data.ntpSynchronized != 0};
  if (mShownNTP == shown) return;
  mShownNTP = shown;
  const NTPStatus status = NTPStatus::Read(shown.first, shown.second);
  const int scroll = mNTPList->verticalScrollBar()->value();
  mNTPList->clear();
  const bool clockStatus = status.form == NTPStatus::Form::ClockStatus;
  if (clockStatus != mNTPList->isHeaderHidden()) {
    mNTPList->setColumnCount(clockStatus ? 1 : int(kNTPHeadings.size()));
    if (!clockStatus) mNTPList->setHeaderLabels(kNTPHeadings);
    mNTPList->setColumnWidth(0, clockStatus ? 400 : 24);
    mNTPList->setHeaderHidden(clockStatus);
  }
  for (const QStringList& row : status.rows) mNTPList->addTopLevelItem(new QTreeWidgetItem(row));
  mNTPStatus->setFullText(status.status);
  PaintRowColours();
  if (status.form != NTPStatus::Form::NoNTP && status.form != NTPStatus::Form::Off)
    mNTPList->verticalScrollBar()->setValue(scroll);
}

void ClockViewPanel::PaintRowColours() {
  const QColor base = mNTPList->palette().color(QPalette::Base);
  for (int row = 0; row < mNTPList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = mNTPList->topLevelItem(row);
    const std::optional<QColor> colour = NTPStatus::TallyColor(item->text(0));
    for (int column = 0; column < item->columnCount(); ++column) {
      if (colour)
        item->setForeground(column, ColorExtensions::Legible(*colour, base));
      else
        item->setData(column, Qt::ForegroundRole, QVariant());
    }
  }
}

void ClockViewPanel::AppearanceChanged() {
  const bool dark = ColorExtensions::IsDarkAppearance();
  const QLatin1String suffix(dark ? "_Dark" : "");
  const QString picture = QLatin1String(mIsLight ? "Astro_Sun" : "Astro_Moon") + suffix;
  if (picture == mLightPicture) return;
  mLightPicture = picture;
  mLightIcon->setBackdrop(ResourcePictures::Picture(picture));
  mSunriseIcon->setBackdrop(ResourcePictures::Picture(QLatin1String("Astro_Sunrise") + suffix));
  mSunsetIcon->setBackdrop(ResourcePictures::Picture(QLatin1String("Astro_Sunset") + suffix));
  mGlobeIcon->setBackdrop(ResourcePictures::Picture(QLatin1String("Astro_Globe") + suffix));
}

bool ClockViewPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == mTriangleLabel) {
    mTriangle->toggle();
    return true;
  }
  return LiveViewPanel::eventFilter(watched, event);
}

void ClockViewPanel::changeEvent(QEvent* event) {
  LiveViewPanel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) PaintRowColours();
}

void ClockViewPanel::ShowOnMapButton_Pressed() {
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current())
    presenter->OpenURL(mMapButton->Address(CoordinateText(mLatitude), CoordinateText(mLongitude)));
}
