#include "TimeSettingsWindow.h"

#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ClockTexts.h"
#include "DebugExtensions.h"
#include "DeviceCommands.h"
#include "NetworkFields.h"
#include "TimeTexts.h"
#include "base/SuperPopupMenu.h"
#include "controller/Vestro.h"
#include "discovery/CommandMulticast.h"
#include "transport/ListenerErrors.h"

namespace {
const char* const kClockDateFormats[] = {
    "M/D/YY (3/31/XX)",        "D/M/YY (31/3/XX)",     "DD/MM/YYYY (31/03/20XX)", "DD.MM.YYYY (31.03.20XX)",
    "DD-MM-YYYY (31-03-20XX)", "YYYY/M/D (20XX/3/31)", "YYYY.MM.DD (20XX.03.31)", "YYYY-MM-DD (20XX-03-31)"};
constexpr int kAutomaticRow = 0;
constexpr int kManualClockRow = 1;

// A section that collapses: its own widget whose rows are a form indented under the window's.
QWidget* ClockSection(QWidget* parent, QFormLayout*& form) {
  auto* section = new QWidget(parent);
  form = new QFormLayout(section);
  form->setContentsMargins(0, 0, 0, 0);
  form->setLabelAlignment(Qt::AlignLeft);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  return section;
}

// The rows of a menu whose tags are their places, 0 first.
QString Rows(const QStringList& texts) { return texts.join(QLatin1Char('\r')); }

QStringList Numbers(int first, int count, bool twoDigits) {
  QStringList texts;
  for (int value = first; value < first + count; ++value)
    texts << (twoDigits ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value));
  return texts;
}

SuperPopupMenu* NumberMenu(QWidget* parent, int first, int count, bool twoDigits) {
  auto* menu = new SuperPopupMenu(parent);
  menu->BuildMenu(Rows(Numbers(first, count, twoDigits)));
  return menu;
}
}  // namespace

TimeSettingsWindow::TimeSettingsWindow(Vestro* vestro, QWidget* parent) : QDialog(parent), vestro(vestro) {
  setWindowTitle(QStringLiteral("Time Settings"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  BuildRegionMenu();
  Opening();
  // A request that cannot even start (no address) says so at once.
  if (!vestro || (!vestro->RequestTimeInfo(this, QVariant()) && !mTimeInfoArrived && !mTimeInfoFailed))
    HTTP_ReceiveResponse({}, Vestro::kRequestTimeInfo, {}, ListenerErrors::kRequestNotAccepted);
  mTimer = new QTimer(this);
  mTimer->setInterval(1000);
  connect(mTimer, &QTimer::timeout, this, [this] { TimerAction(); });
  mTimer->start();
  TimerAction();
}

TimeSettingsWindow::~TimeSettingsWindow() {
  // A reply that arrives after the dialog has gone changes nothing.
  if (vestro) vestro->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
  // The controls go after this object: their last signals must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

QWidget* TimeSettingsWindow::ClockCaption(const QString& text, const QString& topic, QWidget* parent) {
  QWidget* caption = NetworkFields::HelpCaption(text, topic, 32, parent);
  mCaptions << caption;
  return caption;
}

void TimeSettingsWindow::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);
  outer->setSizeConstraint(QLayout::SetMinimumSize);
  const auto form = [](QWidget* owner) {
    auto* layout = new QFormLayout;
    layout->setLabelAlignment(Qt::AlignLeft);
    layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    (void)owner;
    return layout;
  };

  outer->addWidget(NetworkFields::Heading(QStringLiteral("Time Zone"), this));
  QFormLayout* zone = form(this);
  mRegionPopup = new SuperPopupMenu(this);
  mCityPopup = new SuperPopupMenu(this);
  for (SuperPopupMenu* menu : {mRegionPopup, mCityPopup}) {
    menu->setMinimumWidth(276);
    menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  zone->addRow(ClockCaption(QStringLiteral("Region:"), QStringLiteral("time-region"), this), mRegionPopup);
  zone->addRow(ClockCaption(QStringLiteral("Location:"), QStringLiteral("time-location"), this), mCityPopup);
  outer->addLayout(zone);

  QFormLayout* formats = nullptr;
  mFormatGroup = ClockSection(this, formats);
  auto* formatHeading = NetworkFields::Heading(QStringLiteral("Display Formats"), mFormatGroup);
  formats->addRow(formatHeading);
  mFormatDatePopup = new SuperPopupMenu(mFormatGroup);
  mFormatTimePopup = new SuperPopupMenu(mFormatGroup);
  mFormatTimePopup->BuildMenu(Rows({QStringLiteral("12-hour (6:59:59 PM)"), QStringLiteral("24-hour (18:59:59)")}));
  formats->addRow(ClockCaption(QStringLiteral("Date:"), QStringLiteral("time-date-format"), mFormatGroup),
                  mFormatDatePopup);
  formats->addRow(ClockCaption(QStringLiteral("Time:"), QStringLiteral("time-time-format"), mFormatGroup),
                  mFormatTimePopup);
  outer->addWidget(mFormatGroup);

  outer->addWidget(NetworkFields::Heading(QStringLiteral("Date & Time"), this));
  QFormLayout* source = form(this);
  mSetTimePopup = new SuperPopupMenu(this);
  mSetTimePopup->BuildMenu(Rows({QStringLiteral("Automatically (using NTP)"), QStringLiteral("Manually")}));
  source->addRow(ClockCaption(QStringLiteral("Set Date & Time:"), QStringLiteral("time-source"), this), mSetTimePopup);
  outer->addLayout(source);

  QFormLayout* ntp = nullptr;
  mNTPGroup = ClockSection(this, ntp);
  mNTPIntervalPopup = new SuperPopupMenu(mNTPGroup);
  QStringList intervals;
  for (qint64 maxPoll = ClockTexts::kFirstMaxPoll; maxPoll <= ClockTexts::kLastMaxPoll; ++maxPoll)
    intervals << QStringLiteral("%1|%2").arg(maxPoll).arg(ClockTexts::MaxPollText(maxPoll));
  mNTPIntervalPopup->BuildMenu(Rows(intervals));
  auto* intervalRow = new QHBoxLayout;
  intervalRow->addWidget(mNTPIntervalPopup);
  intervalRow->addStretch(1);
  ntp->addRow(ClockCaption(QStringLiteral("Max Interval:"), QStringLiteral("time-interval"), mNTPGroup), intervalRow);
  mNTPServersField = new QPlainTextEdit(mNTPGroup);
  mNTPServersField->setTabChangesFocus(true);
  mNTPServersField->setLineWrapMode(QPlainTextEdit::NoWrap);
  mNTPServersField->setMinimumHeight(72);
  connect(mNTPServersField, &QPlainTextEdit::textChanged, this, [this] {
    // The controller takes at most this much; what is pasted beyond it is cut.
    const QString text = mNTPServersField->toPlainText();
    if (text.size() <= kMaxServerText) return;
    mNTPServersField->setPlainText(text.left(kMaxServerText));
    mNTPServersField->moveCursor(QTextCursor::End);
  });
  mSettingsButton = new QToolButton(mNTPGroup);
  mSettingsButton->setText(QStringLiteral("Presets"));
  mSettingsButton->setToolTip(QStringLiteral("Set NTP Servers To:"));
  mSettingsButton->setPopupMode(QToolButton::InstantPopup);
  auto* presets = new QMenu(mSettingsButton);
  presets->addAction(QStringLiteral("Set NTP Servers To:"))->setEnabled(false);
  presets->addSeparator();
  const QList<ClockTexts::NTPPreset> choices = ClockTexts::NTPPresets();
  for (qsizetype index = 0; index < choices.size(); ++index) {
    // The national service stands apart from the pools.
    if (index == choices.size() - 1) presets->addSeparator();
    const QString hosts = choices.at(index).hosts.join(u'\n');
    connect(presets->addAction(choices.at(index).caption), &QAction::triggered, this,
            [this, hosts] { mNTPServersField->setPlainText(hosts); });
  }
  mSettingsButton->setMenu(presets);
  auto* servers = new QVBoxLayout;
  servers->setSpacing(0);
  servers->addWidget(mNTPServersField);
  auto* strip = new QHBoxLayout;
  strip->addWidget(mSettingsButton);
  strip->addStretch(1);
  servers->addLayout(strip);
  ntp->addRow(ClockCaption(QStringLiteral("NTP Server(s):"), QStringLiteral("time-ntp"), mNTPGroup), servers);
  outer->addWidget(mNTPGroup);

  QFormLayout* manual = nullptr;
  mManualGroup = ClockSection(this, manual);
  mMonthPopup = new SuperPopupMenu(mManualGroup);
  QStringList months;
  for (int month = 1; month <= 12; ++month)
    months << QLocale(QLocale::English).standaloneMonthName(month, QLocale::LongFormat);
  mMonthPopup->BuildMenu(Rows(months));
  mDayPopup = NumberMenu(mManualGroup, 1, 31, false);
  mYearPopup = NumberMenu(mManualGroup, kFirstYear, kYearCount, false);
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(mMonthPopup, 2);
  dateRow->addWidget(mDayPopup, 1);
  dateRow->addWidget(mYearPopup, 1);
  manual->addRow(ClockCaption(QStringLiteral("Date:"), QStringLiteral("time-date"), mManualGroup), dateRow);
  mHourPopup = NumberMenu(mManualGroup, 1, 12, false);
  mMinutePopup = NumberMenu(mManualGroup, 0, 60, true);
  mSecondPopup = NumberMenu(mManualGroup, 0, 60, true);
  mAMPMPopup = new SuperPopupMenu(mManualGroup);
  mAMPMPopup->BuildMenu(Rows({QStringLiteral("AM"), QStringLiteral("PM")}));
  auto* timeRow = new QHBoxLayout;
  timeRow->addWidget(mHourPopup, 1);
  timeRow->addWidget(new QLabel(QStringLiteral(":"), mManualGroup));
  timeRow->addWidget(mMinutePopup, 1);
  timeRow->addWidget(new QLabel(QStringLiteral(":"), mManualGroup));
  timeRow->addWidget(mSecondPopup, 1);
  timeRow->addWidget(mAMPMPopup, 1);
  manual->addRow(ClockCaption(QStringLiteral("Time:"), QStringLiteral("time-time"), mManualGroup), timeRow);
  mSetTimeButton = new QPushButton(QStringLiteral("Set Time Now"), mManualGroup);
  mSetTimeButton->setAutoDefault(false);
  manual->addRow(new QLabel(mManualGroup), mSetTimeButton);
  outer->addWidget(mManualGroup);
  for (SuperPopupMenu* menu : {mMonthPopup, mDayPopup, mYearPopup, mHourPopup, mMinutePopup, mSecondPopup, mAMPMPopup})
    menu->installEventFilter(this);

  mNoteLabel = NetworkFields::Note(this);
  outer->addWidget(mNoteLabel);
  outer->addStretch(1);
  auto* buttons = new QHBoxLayout;
  mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  mOKButton = new QPushButton(QStringLiteral("OK"), this);
  mCancelButton->setAutoDefault(false);
  mOKButton->setDefault(true);
  for (QPushButton* button : {mCancelButton, mOKButton}) button->setMinimumWidth(80);
  buttons->addStretch(1);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mOKButton);
  outer->addLayout(buttons);
  // The sections' forms line their fields up with one another.
  int captionWidth = 0;
  for (QWidget* caption : std::as_const(mCaptions)) captionWidth = qMax(captionWidth, caption->minimumWidth());
  for (QWidget* caption : std::as_const(mCaptions)) caption->setMinimumWidth(captionWidth);

  connect(mRegionPopup, &SuperPopupMenu::UserChanged, this, [this] {
    BuildCityMenu(mRegionPopup->currentText());
    if (mCityPopup->count() > 0) mCityPopup->setItemIndex(0);
  });
  connect(mSetTimePopup, &SuperPopupMenu::UserChanged, this,
          [this] { ChangeNTPMode(mSetTimePopup->itemIndex() == kAutomaticRow); });
  connect(mSetTimeButton, &QPushButton::clicked, this, [this] { SetTimeButton_Pressed(); });
  connect(mOKButton, &QPushButton::clicked, this, [this] { OKButton_Pressed(); });
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TimeSettingsWindow::Opening() {
  mFormatGroup->hide();
  mManualGroup->hide();
  mNTPGroup->hide();
  m24HourLocale = TimeUtilities::Locale24Hour();
  if (m24HourLocale) mHourPopup->BuildMenu(Rows(Numbers(0, 24, true)));
  const QString year = QString::number(QDate::currentDate().year() - 2000);
  QStringList dateFormats;
  for (const char* format : kClockDateFormats)
    dateFormats << QString::fromLatin1(format).replace(QStringLiteral("XX"), year);
  mFormatDatePopup->BuildMenu(Rows(dateFormats));
  const quint8 flags = vestro ? vestro->formatFlags : 0;
  // A date format no row has leaves the menu unselected.
  const int dateFormat = flags & 15;
  mFormatDatePopup->setItemIndex(dateFormat);
  mFormatTimePopup->setItemIndex((flags & 16) ? 1 : 0);
  mSetTimePopup->ClearSelection();
  ShowNote(QStringLiteral("Reading the controller's clock settings…"), false);
  AdjustHeight();
}

void TimeSettingsWindow::BuildRegionMenu() {
  const QSignalBlocker blocker(mRegionPopup);
  mRegionPopup->BuildMenu(Rows(ClockTexts::TimeZoneList::Shipped().Regions()));
}

void TimeSettingsWindow::BuildCityMenu(const QString& region) {
  mCityPopup->BuildMenu(Rows(ClockTexts::TimeZoneList::Shipped().Locations(region)));
}

QString TimeSettingsWindow::GetTimezone() const {
  return ClockTexts::TimeZoneList::ZoneName(mRegionPopup->currentText(), mCityPopup->currentText());
}

void TimeSettingsWindow::SetTimezone(const QString& zone) {
  mRegionPopup->SelectItemByName(ClockTexts::TimeZoneList::RegionOf(zone), 0, false);
  BuildCityMenu(mRegionPopup->currentText());
  const QString location = ClockTexts::TimeZoneList::LocationOf(zone).replace(u'_', u' ');
  mCityPopup->SelectItemByName(location, 0, false);
}

void TimeSettingsWindow::SelectMaxPoll(qint64 maxPoll) { mNTPIntervalPopup->setItemIndex(maxPoll); }

void TimeSettingsWindow::ChangeNTPMode(bool automatic) {
  mSentTimeManually = false;
  SetNTPMode(automatic);
}

void TimeSettingsWindow::SetNTPMode(bool automatic) {
  if (automatic) {
    mManualGroup->hide();
    mNTPGroup->show();
    mSetTimePopup->setItemIndex(kAutomaticRow);
    if (mNTPServersField->toPlainText().isEmpty())
      mNTPServersField->setPlainText(ClockTexts::DefaultNTPHosts().join(u'\n'));
    if (mNTPIntervalPopup->itemIndex() < 0) SelectMaxPoll(ClockTexts::kDefaultMaxPoll);
  } else {
    mNTPGroup->hide();
    mManualGroup->show();
    mAMPMPopup->setVisible(!m24HourLocale);
    mSetTimePopup->setItemIndex(kManualClockRow);
  }
  AdjustHeight();
}

QString TimeSettingsWindow::GetNTPServerList() const {
  if (mNTPGroup->isHidden()) return {};
  const qint64 maxPoll = mNTPIntervalPopup->itemIndex();
  return ClockTexts::BuildNTPText(mNTPServersField->toPlainText().split(u'\n'), maxPoll, mUseTimesyncd);
}

void TimeSettingsWindow::SetNTPServersFromString(const QString& text) {
  const ClockTexts::NTPServers servers = ClockTexts::ParseNTPText(text);
  mUseTimesyncd = servers.hostListForm;
  SelectMaxPoll(servers.maxPoll);
  mNTPServersField->setPlainText(servers.lines.join(u'\n'));
}

void TimeSettingsWindow::TimerAction() {
  if (mStopAutoDateIncrement) return;
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  mMonthPopup->setItemIndex(date.month() - 1);
  mDayPopup->setItemIndex(date.day() - 1);
  // A year outside the menu leaves it unselected; it is never sent as another year.
  const int yearRow = date.year() - kFirstYear;
  if (yearRow >= 0 && yearRow < kYearCount)
    mYearPopup->setItemIndex(yearRow);
  else
    mYearPopup->ClearSelection();
  if (m24HourLocale) {
    mHourPopup->setItemIndex(time.hour());
  } else {
    mHourPopup->setItemIndex(int(ClockTexts::ShownHour12(time.hour())) - 1);
    mAMPMPopup->setItemIndex(ClockTexts::IsPM(time.hour()) ? 1 : 0);
  }
  mMinutePopup->setItemIndex(time.minute());
  mSecondPopup->setItemIndex(time.second());
}

qint64 TimeSettingsWindow::GetHour() const {
  if (m24HourLocale) return mHourPopup->itemIndex();
  return ClockTexts::HourFrom12(mHourPopup->itemIndex() + 1, mAMPMPopup->itemIndex() != 0);
}

qint64 TimeSettingsWindow::GetFormatFlags() const {
  return ClockTexts::FormatFlags(qMax(0, mFormatDatePopup->itemIndex()), mFormatTimePopup->itemIndex() > 0);
}

bool TimeSettingsWindow::SendTIME(SendKind kind) {
  if (!vestro) return false;
  const bool automatic = kind == SendKind::Apply && !mNTPGroup->isHidden();
  // The zone must be whole: "/" or a region alone would replace the controller's zone by nothing.
  if (mRegionPopup->itemIndex() < 0 || (mCityPopup->count() > 0 && mCityPopup->itemIndex() < 0)) {
    ShowNote(mTimeInfoArrived ? QStringLiteral("Choose the time zone's region and location.")
                              : QStringLiteral("The controller's clock settings have not been read: choose the time "
                                               "zone and how the clock is set first."),
             true);
    return false;
  }
  if (!automatic && mManualGroup->isHidden()) {
    ShowNote(QStringLiteral("Choose how the clock is set."), true);
    return false;
  }
  DeviceCommands::ClockSetting setting;
  setting.serialNumber = vestro->serialNumber;
  if (mYearPopup->itemIndex() < 0 || mMonthPopup->itemIndex() < 0 || mDayPopup->itemIndex() < 0) {
    if (!automatic) {
      ShowNote(QStringLiteral("Choose the date: the year must be %1 to %2.")
                   .arg(kFirstYear)
                   .arg(kFirstYear + kYearCount - 1),
               true);
      return false;
    }
  }
  if (automatic && mYearPopup->itemIndex() < 0) {
    // The clock follows NTP: the date only fills its fields, with the computer's own.
    const QDateTime now = QDateTime::currentDateTime();
    setting.year = now.date().year();
    setting.month = now.date().month();
    setting.day = now.date().day();
    setting.hour = now.time().hour();
    setting.minute = now.time().minute();
    setting.second = now.time().second();
  } else {
    setting.year = mYearPopup->itemIndex() + kFirstYear;
    setting.month = mMonthPopup->itemIndex() + 1;
    setting.day = mDayPopup->itemIndex() + 1;
    setting.hour = GetHour();
    setting.minute = mMinutePopup->itemIndex();
    setting.second = mSecondPopup->itemIndex();
  }
  setting.ntpText = automatic ? GetNTPServerList() : QString();
  setting.timeZone = GetTimezone();
  setting.formatFlags = GetFormatFlags();
  if (vestro->isRemote) {
    mWaitingForSet = true;
    mPendingKind = kind;
    mOKButton->setEnabled(false);
    mSetTimeButton->setEnabled(false);
    ShowNote(QStringLiteral("Sending the clock settings to the controller…"), false);
    const quint8 flags = quint8(setting.formatFlags & 0xFF);
    const bool queued =
        automatic ? vestro->RequestSetTimeNTP(setting.ntpText, setting.timeZone, flags, this, 0)
                  : vestro->RequestSetTimeManual(setting.year, setting.month, setting.day, setting.hour, setting.minute,
                                                 setting.second, setting.timeZone, flags, this, 0);
    if (!queued && mWaitingForSet) {
      mWaitingForSet = false;
      mOKButton->setEnabled(true);
      mSetTimeButton->setEnabled(true);
      ShowNote(QStringLiteral("The clock settings could not be sent: the controller cannot be reached or is busy."),
               true);
      return false;
    }
    return queued;
  }
  const std::optional<QByteArray> command = DeviceCommands::ClockCommand(setting);
  if (!command) {
    ShowNote(QStringLiteral("The clock settings cannot be sent: a field holds \"|\"."), true);
    return false;
  }
  VestroDeviceExtensions::SendTalvicUDPMulticast(*command);
  return true;
}

bool TimeSettingsWindow::DoApply() {
  if (mNTPGroup->isHidden() && !mManualGroup->isHidden() && mSentTimeManually) return true;
  return SendTIME(SendKind::Apply);
}

void TimeSettingsWindow::SetTimeButton_Pressed() {
  if (!SendTIME(SendKind::SetTimeNow)) return;
  if (mWaitingForSet) return;
  mSentTimeManually = true;
  ShowNote(QStringLiteral("The time was sent to the controller."), false);
}

void TimeSettingsWindow::OKButton_Pressed() {
  if (mWaitingForSet) return;
  if (!DoApply()) return;
  if (mWaitingForSet) return;
  emit TimeSent(this);
  accept();
}

void TimeSettingsWindow::HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant&,
                                              qint64 errorCode) {
  if (requestType == Vestro::kRequestSetTime) {
    if (!mWaitingForSet) return;
    mWaitingForSet = false;
    mOKButton->setEnabled(true);
    mSetTimeButton->setEnabled(true);
    if (errorCode != 0) {
      ShowNote(QStringLiteral("The controller did not take the clock settings: %1. Check that the controller is "
                              "switched on and reachable, then try again.")
                   .arg(ListenerErrors::Reason(errorCode)),
               true);
      return;
    }
    if (mPendingKind == SendKind::SetTimeNow) {
      mSentTimeManually = true;
      ShowNote(QStringLiteral("The controller took the time."), false);
      return;
    }
    emit TimeSent(this);
    accept();
    return;
  }
  if (errorCode != 0) {
    mTimeInfoFailed = true;
    DebugExtensions::Log(QStringLiteral("Received error %1 in TimeSettingsWindow HTTP_ReceiveResponse").arg(errorCode));
    ShowNote(QStringLiteral("The controller's clock settings could not be read: %1. Choose the time zone and how the "
                            "clock is set before pressing OK.")
                 .arg(ListenerErrors::Reason(errorCode)),
             true);
    return;
  }
  // An empty answer is a controller that reports nothing, not one that cannot be read.
  const std::optional<ClockTexts::TimeInfo> info =
      text.trimmed().isEmpty() ? ClockTexts::TimeInfo() : ClockTexts::ParseTimeInfo(text);
  if (!info) {
    mTimeInfoFailed = true;
    ShowNote(QStringLiteral("The controller's clock settings could not be read. Choose the time zone and how the "
                            "clock is set before pressing OK."),
             true);
    return;
  }
  mTimeInfoArrived = true;
  // What the controller leaves blank stays unchosen rather than showing a value it never said.
  const bool zoneReported = !info->timeZone.trimmed().isEmpty();
  if (!zoneReported && info->ntpText.trimmed().isEmpty()) {
    ShowNote(QStringLiteral("The controller did not report its clock settings. Choose the time zone and how the "
                            "clock is set before pressing OK."),
             false);
    AdjustHeight();
    return;
  }
  if (zoneReported) {
    ShowNote(QString(), false);
    SetTimezone(info->timeZone);
  } else {
    ShowNote(QStringLiteral("The controller did not report its time zone. Choose its region and location before "
                            "pressing OK."),
             false);
  }
  if (info->ntpText.isEmpty()) {
    mUseTimesyncd = false;
    ChangeNTPMode(false);
  } else if (info->ntpText.startsWith(u'+')) {
    mUseTimesyncd = true;
    ChangeNTPMode(false);
  } else {
    SetNTPServersFromString(info->ntpText);
    ChangeNTPMode(true);
  }
  mFormatGroup->setVisible(mUseTimesyncd);
  AdjustHeight();
}

bool TimeSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
  // Touching a date or time menu takes it out of the live clock's hands for good.
  // Moving the focus through them with Tab is no touch.
  const bool key = event->type() == QEvent::KeyPress;
  const int code = key ? static_cast<QKeyEvent*>(event)->key() : 0;
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
      (key && code != Qt::Key_Tab && code != Qt::Key_Backtab))
    mStopAutoDateIncrement = true;
  return QDialog::eventFilter(watched, event);
}

void TimeSettingsWindow::ShowNote(const QString& text, bool error) {
  NetworkFields::SetNote(mNoteLabel, text, error ? std::optional<QColor>(NetworkFields::ErrorColour()) : std::nullopt);
  mNoteLabel->setVisible(!text.isEmpty());
}

void TimeSettingsWindow::AdjustHeight() {
  // A section that collapses or opens changes the window's height by its own.
  if (isVisible()) adjustSize();
}
