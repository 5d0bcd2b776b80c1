#include "PaviloMonitorWindow.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "App.h"
#include "ColorExtensions.h"
#include "MulticastSocket.h"
#include "ResourcePictures.h"
#include "base/SuperListHeader.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "discovery/DeviceManager.h"
#include "ToolWindowMenus.h"

using StationEvents::Kind;
using StationEvents::StationEvent;

// The shown events: indexes into the window's log, rebuilt whole when a filter changes.
class StationEventModel : public QAbstractTableModel {
 public:
  explicit StationEventModel(const QList<StationEvent>& events, QObject* parent)
      : QAbstractTableModel(parent), mEvents(events) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(mShown.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const headings[] = {"Time", "Event", "Station", "Button", "Hub ID", "Source"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
      return QString::fromLatin1(headings[section]);
    return {};
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= mShown.size()) return {};
    const StationEvent& event = mEvents.at(mShown.at(index.row()));
    if (role == Qt::DisplayRole) {
      if (index.column() == 1) return StationEvents::EventName(event);
      return StationEvents::Cells(event).at(index.column());
    }
    if (role == Qt::TextAlignmentRole && index.column() >= 2 && index.column() <= 4) return int(Qt::AlignCenter);
    if (role == Qt::DecorationRole && index.column() == 1) return EventBullet(event);
    if (role == Qt::UserRole) return event.kind == Kind::Mark;
    return {};
  }
  // A press, hold or release shows its bullet; an indicator its colour; a mark nothing.
  static QVariant EventBullet(const StationEvent& event) {
    const char* name = event.kind == Kind::Press     ? "Bullet_Arrow_Down"
                       : event.kind == Kind::Hold    ? "Bullet_Elipsis"
                       : event.kind == Kind::Release ? "Bullet_Arrow_Up"
                                                     : nullptr;
    if (event.kind == Kind::Indicator) return IndicatorDot(StationEvents::ColorFromValue(event.indicator));
    if (!name) return {};
    const QString suffix = ColorExtensions::IsDarkAppearance() ? QStringLiteral("_Dark") : QString();
    return QPixmap::fromImage(ResourcePictures::Picture(QLatin1String(name) + suffix));
  }
  // The indicator's colour as a dot with a black rim.
  static QPixmap IndicatorDot(const QColor& colour) {
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(2, 2, 12, 12);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(1, 1, 14, 14);
    return dot;
  }
  const StationEvent& EventAt(int row) const { return mEvents.at(mShown.at(row)); }
  void Reset(QList<qsizetype> shown) {
    beginResetModel();
    mShown = std::move(shown);
    endResetModel();
  }
  void Append(qsizetype index) {
    beginInsertRows({}, int(mShown.size()), int(mShown.size()));
    mShown << index;
    endInsertRows();
  }
  qsizetype shown() const { return mShown.size(); }

 private:
  const QList<StationEvent>& mEvents;
  QList<qsizetype> mShown;
};

namespace {
// A mark reads as its time and one line through the other cells.
class StationMarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() == 0 || !index.data(Qt::UserRole).toBool()) return;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int y = option.rect.center().y();
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    painter->restore();
  }
};

QLabel* StationBoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The controller listed with the address, for its name.
QString StationControllerName(const QHostAddress& sender) {
  App* app = App::Instance();
  if (!app || !app->deviceManager) return {};
  const QString address = sender.toString();
  for (Device* device : std::as_const(app->deviceManager->devices)) {
    auto* vestro = qobject_cast<Vestro*>(device);
    if (vestro && vestro->ipAddress() == address) return vestro->deviceName;
  }
  return {};
}
}  // namespace

PaviloMonitorWindow::PaviloMonitorWindow(bool listen, QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Pavilo Network Monitor"));
  setAttribute(Qt::WA_DeleteOnClose);
  ToolWindowMenus::AnswerFileClose(this);
  setMinimumSize(540, 200);
  resize(540, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 8);
  auto* top = new QHBoxLayout;
  auto* shows = new QVBoxLayout;
  shows->setSpacing(2);
  shows->addWidget(StationBoldLabel(QStringLiteral("Show:"), this));
  mFilterPress = new QCheckBox(QStringLiteral("Press Events"), this);
  mFilterHold = new QCheckBox(QStringLiteral("Hold Events"), this);
  mFilterRelease = new QCheckBox(QStringLiteral("Release Events"), this);
  mFilterIndicator = new QCheckBox(QStringLiteral("Indicator Events"), this);
  for (QCheckBox* box : {mFilterPress, mFilterHold, mFilterRelease, mFilterIndicator}) {
    box->setChecked(true);
    shows->addWidget(box);
  }
  shows->addStretch(1);
  top->addLayout(shows);
  auto* filters = new QGridLayout;
  filters->setVerticalSpacing(2);
  filters->addWidget(StationBoldLabel(QStringLiteral("Filters:"), this), 0, 0, 1, 2);
  const auto filterRow = [this, filters](const QString& caption, const QString& hint, int row, QCheckBox*& box,
                                         QLineEdit*& field) {
    box = new QCheckBox(caption, this);
    field = new QLineEdit(this);
    field->setPlaceholderText(hint);
    field->setMinimumWidth(80);
    filters->addWidget(box, row, 0);
    filters->addWidget(field, row, 1);
  };
  filterRow(QStringLiteral("Source:"), QStringLiteral("IP Address"), 1, mFilterSource, mSourceField);
  filterRow(QStringLiteral("Hub ID:"), QStringLiteral("1..255"), 2, mFilterHubID, mHubIDField);
  filterRow(QStringLiteral("Station:"), QStringLiteral("1..64"), 3, mFilterStation, mStationField);
  filterRow(QStringLiteral("Button:"), QStringLiteral("1..1024"), 4, mFilterButton, mButtonField);
  top->addLayout(filters);
  auto* status = new QVBoxLayout;
  mLimitLabel = StationBoldLabel(QString(), this);
  QPalette limitPalette = mLimitLabel->palette();
  limitPalette.setColor(QPalette::WindowText,
                        ColorExtensions::Legible(QColor(255, 0, 0), palette().color(QPalette::Window)));
  mLimitLabel->setPalette(limitPalette);
  mLimitLabel->hide();
  mSocketLabel = new QLabel(this);
  mSocketLabel->setWordWrap(true);
  mSocketLabel->setPalette(limitPalette);
  mSocketLabel->hide();
  status->addWidget(mLimitLabel);
  status->addWidget(mSocketLabel);
  status->addStretch(1);
  top->addLayout(status, 1);
  auto* buttons = new QVBoxLayout;
  mProgressIndicator = new QProgressBar(this);
  mProgressIndicator->setRange(0, 0);
  mProgressIndicator->setTextVisible(false);
  mProgressIndicator->setMaximumHeight(8);
  mStartButton = new QPushButton(QStringLiteral("Stop"), this);
  mMarkButton = new QPushButton(QStringLiteral("Add Mark"), this);
  mClearButton = new QPushButton(QStringLiteral("Clear"), this);
  mShowAllButton = new QPushButton(QStringLiteral("Show All"), this);
  mShowAllButton->setEnabled(false);
  buttons->addWidget(mProgressIndicator);
  for (QPushButton* button : {mStartButton, mMarkButton, mClearButton, mShowAllButton}) {
    button->setMinimumWidth(92);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  top->addLayout(buttons);
  layout->addLayout(top);

  mModel = new StationEventModel(mEvents, this);
  mEventList = new QTableView(this);
  SuperListHeader::Install(*mEventList);
  mEventList->setModel(mModel);
  mEventList->setItemDelegate(new StationMarkDelegate(mEventList));
  mEventList->setSelectionBehavior(QAbstractItemView::SelectRows);
  mEventList->setSelectionMode(QAbstractItemView::SingleSelection);
  mEventList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mEventList->setWordWrap(false);
  mEventList->verticalHeader()->hide();
  // One height for every row: a rebuild of thousands of rows measures none of them.
  mEventList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  mEventList->horizontalHeader()->setSectionsClickable(false);
  mEventList->horizontalHeader()->setStretchLastSection(true);
  SizeEventList();
  layout->addWidget(mEventList, 1);
  mEventLabel = new QLabel(this);
  layout->addWidget(mEventLabel);

  for (QCheckBox* box : {mFilterPress, mFilterHold, mFilterRelease, mFilterIndicator, mFilterSource, mFilterHubID,
                         mFilterStation, mFilterButton})
    connect(box, &QCheckBox::toggled, this, [this] { RefreshLines(); });
  const QList<QPair<QLineEdit*, QCheckBox*>> pairs = {{mSourceField, mFilterSource},
                                                      {mHubIDField, mFilterHubID},
                                                      {mStationField, mFilterStation},
                                                      {mButtonField, mFilterButton}};
  for (const auto& [field, box] : pairs) {
    connect(field, &QLineEdit::textChanged, this, [this, field = field, box = box] {
      const bool blocked = mBlockRefreshing;
      mBlockRefreshing = true;
      box->setChecked(!field->text().isEmpty());
      mBlockRefreshing = blocked;
      RefreshLines();
    });
  }
  connect(mShowAllButton, &QPushButton::clicked, this, [this] {
    mBlockRefreshing = true;
    for (QCheckBox* box : {mFilterPress, mFilterHold, mFilterRelease, mFilterIndicator}) box->setChecked(true);
    for (QCheckBox* box : {mFilterSource, mFilterHubID, mFilterStation, mFilterButton}) box->setChecked(false);
    mBlockRefreshing = false;
    RefreshLines();
  });
  connect(mEventList, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { NarrowToRow(index.row()); });
  connect(mStartButton, &QPushButton::clicked, this, [this] {
    if (!mStopped) {
      mStopped = true;
      mStartButton->setText(QStringLiteral("Start"));
      mProgressIndicator->hide();
    } else if (mEvents.size() < StationEvents::kLimit) {
      mStopped = false;
      mStartButton->setText(QStringLiteral("Stop"));
      mProgressIndicator->show();
    } else {
      SystemBeep::Beep();
    }
  });
  connect(mMarkButton, &QPushButton::clicked, this, [this] { AddLine(StationEvents::Mark(QTime::currentTime())); });
  connect(mClearButton, &QPushButton::clicked, this, [this] {
    mEvents.clear();
    mLimitLabel->hide();
    RefreshLines();
  });

  if (listen) {
    mSocket = new MulticastSocket(this);
    connect(mSocket, &MulticastSocket::DatagramReceived, this, &PaviloMonitorWindow::DatagramReceived);
    connect(mSocket, &MulticastSocket::ErrorsChanged, this, &PaviloMonitorWindow::ShowSocketErrors);
    if (mSocket->Open(kPort)) mSocket->Join(QString::fromLatin1(kGroup));
  }
  UpdateEventCaption();
}

qsizetype PaviloMonitorWindow::eventsShown() const { return mModel->shown(); }

void PaviloMonitorWindow::DatagramReceived(const QByteArray& data, const QHostAddress& sender) {
  if (mStopped) return;
  std::optional<StationEvent> event = StationEvents::ReadDatagram(data);
  if (!event) return;
  event->time = QTime::currentTime();
  event->source = StationEvents::SourceText(sender.toString(), StationControllerName(sender));
  AddLine(*event);
}

void PaviloMonitorWindow::AddLine(const StationEvent& event) {
  if (mEvents.size() >= StationEvents::kLimit) {
    HandleReachedLimit();
    UpdateEventCaption();
    return;
  }
  mEvents << event;
  if (StationEvents::Passes(event, CurrentFilter())) {
    mModel->Append(mEvents.size() - 1);
    mEventList->scrollToBottom();
  } else {
    mShowAllButton->setEnabled(true);
  }
  UpdateEventCaption();
}

void PaviloMonitorWindow::SizeEventList() {
  // Measured in the list's font, again whenever it changes: columns cut at a larger font would
  // hide what the stretching Source column has room for.
  const QFontMetrics metrics(mEventList->font());
  mEventList->verticalHeader()->setDefaultSectionSize(18 + metrics.height() / 3);
  const QHeaderView* header = mEventList->horizontalHeader();
  mEventList->setColumnWidth(
      0, std::max(header->sectionSizeHint(0), metrics.horizontalAdvance(QStringLiteral("00:00:00: ")) + 12));
  mEventList->setColumnWidth(
      1, std::max(header->sectionSizeHint(1), metrics.horizontalAdvance(QStringLiteral("Indicator")) + 40));
  for (int column = 2; column <= 4; ++column)
    mEventList->setColumnWidth(
        column, std::max(header->sectionSizeHint(column), metrics.horizontalAdvance(QStringLiteral("Station")) + 16));
  // The Source column stretches over the rest from its heading's width: from the header's default
  // width it would hold the list wider than its window, scrolling sideways over nothing.
  mEventList->setColumnWidth(5, header->sectionSizeHint(5));
}

void PaviloMonitorWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange && mEventList) SizeEventList();
}

StationEvents::Filter PaviloMonitorWindow::CurrentFilter() const {
  StationEvents::Filter filter;
  filter.press = mFilterPress->isChecked();
  filter.hold = mFilterHold->isChecked();
  filter.release = mFilterRelease->isChecked();
  filter.indicator = mFilterIndicator->isChecked();
  if (mFilterSource->isChecked()) filter.source = mSourceField->text();
  if (mFilterHubID->isChecked()) filter.hub = StationEvents::FilterNumber(mHubIDField->text());
  if (mFilterStation->isChecked()) filter.station = StationEvents::FilterNumber(mStationField->text());
  if (mFilterButton->isChecked()) filter.button = StationEvents::FilterNumber(mButtonField->text());
  return filter;
}

void PaviloMonitorWindow::RefreshLines() {
  if (mBlockRefreshing) return;
  const StationEvents::Filter filter = CurrentFilter();
  QList<qsizetype> shown;
  shown.reserve(mEvents.size());
  for (qsizetype index = 0; index < mEvents.size(); ++index)
    if (StationEvents::Passes(mEvents.at(index), filter)) shown << index;
  mShowAllButton->setEnabled(shown.size() < mEvents.size());
  mModel->Reset(std::move(shown));
  UpdateEventCaption();
}

void PaviloMonitorWindow::NarrowToRow(int row) {
  if (row < 0 || row >= mModel->rowCount()) return;
  const StationEvent event = mModel->EventAt(row);
  if (event.kind == Kind::Mark) return;
  mBlockRefreshing = true;
  mFilterPress->setChecked(event.kind == Kind::Press);
  mFilterHold->setChecked(event.kind == Kind::Hold);
  mFilterRelease->setChecked(event.kind == Kind::Release);
  mFilterIndicator->setChecked(event.kind == Kind::Indicator);
  mSourceField->setText(StationEvents::AddressFromSource(event.source));
  mHubIDField->setText(QString::number(event.hub));
  mStationField->setText(QString::number(event.station));
  mButtonField->setText(QString::number(event.button));
  mBlockRefreshing = false;
  RefreshLines();
}

void PaviloMonitorWindow::HandleReachedLimit() {
  mLimitLabel->setText(QStringLiteral("Reached Limit of %1 Events").arg(StationEvents::kLimit));
  mLimitLabel->show();
  mStopped = true;
  mProgressIndicator->hide();
  mStartButton->setText(QStringLiteral("Start"));
}

void PaviloMonitorWindow::UpdateEventCaption() {
  mEventLabel->setText(StationEvents::Caption(mEvents.size(), mModel->shown()));
}

void PaviloMonitorWindow::ShowSocketErrors() {
  mSocketLabel->setText(mSocket->errors().join(u'\n'));
  mSocketLabel->setVisible(!mSocket->errors().isEmpty());
}
