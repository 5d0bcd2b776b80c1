#include "SACNMonitorWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "App.h"
#include "ColorExtensions.h"
#include "MulticastSocket.h"
#include "ToolWindowMenus.h"
#include "base/ElidingLabel.h"
#include "base/SuperListHeader.h"
#include "base/UniverseVisualizer.h"
#include "controller/Vestro.h"
#include "discovery/DeviceManager.h"

namespace {
enum SACNSourceColumn { kSourceColumn = 0, kPriorityColumn = 1, kSequenceColumn = 2, kNameColumn = 3 };

QLabel* SACNBoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The activity dot of a universe row: green while heard, red after a silent probe.
QIcon SACNActivityDot(bool active) {
  QPixmap dot(16, 16);
  dot.fill(Qt::transparent);
  QPainter painter(&dot);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColorExtensions::UIColor(active ? 38 : 40));
  painter.drawEllipse(2, 2, 12, 12);
  painter.setPen(QPen(ColorExtensions::UIColor(28), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(1, 1, 14, 14);
  return QIcon(dot);
}

QString SACNSourceLabel(const QHostAddress& sender) {
  const QString address = sender.toString();
  App* app = App::Instance();
  if (app && app->deviceManager)
    for (Device* device : std::as_const(app->deviceManager->devices))
      if (auto* vestro = qobject_cast<Vestro*>(device); vestro && vestro->ipAddress() == address)
        return address + QStringLiteral(" (") + vestro->deviceName + u')';
  return address;
}
}  // namespace

SACNMonitorWindow::SACNMonitorWindow(bool listen, QWidget* parent)
    : QWidget(parent, Qt::Window), mDiscovery([this](int universe, bool join) {
        if (!mDiscoverySocket) return;
        const QString group = E131Packets::UniverseGroup(quint16(universe));
        if (join)
          mDiscoverySocket->Join(group);
        else
          mDiscoverySocket->Leave(group);
      }) {
  setWindowTitle(QStringLiteral("sACN Network Monitor"));
  setAttribute(Qt::WA_DeleteOnClose);
  ToolWindowMenus::AnswerFileClose(this);
  setMinimumSize(600, 350);
  resize(600, 350);
  mClock.start();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* lists = new QHBoxLayout;
  auto* universes = new QVBoxLayout;
  universes->setSpacing(2);
  universes->addWidget(SACNBoldLabel(QStringLiteral("Network:"), this));
  // The interfaces the monitor hears universes on.
  mNetworkField = new ElidingLabel(QString(), this);
  mNetworkField->setMaximumWidth(140);
  universes->addWidget(mNetworkField);
  // The list's heading, drawn as a list's column heading right above it.
  mUniverseHeading = new QLabel(QStringLiteral("sACN Universes"), this);
  mUniverseHeading->setFrameShape(QFrame::StyledPanel);
  mUniverseHeading->setMargin(2);
  mUniverseHeading->setMaximumWidth(140);
  auto* headed = new QVBoxLayout;
  headed->setSpacing(0);
  headed->addWidget(mUniverseHeading);
  mUniverseList = new QListWidget(this);
  mUniverseList->setMinimumWidth(100);
  mUniverseList->setMaximumWidth(140);
  mUniverseList->setToolTip(QStringLiteral("sACN Universes"));
  headed->addWidget(mUniverseList, 1);
  universes->addLayout(headed, 1);
  lists->addLayout(universes);
  auto* sources = new QVBoxLayout;
  mSourceLabel = SACNBoldLabel(QStringLiteral("No sACN Universe Selected"), this);
  sources->addWidget(mSourceLabel);
  mSourceList = new QTableWidget(0, 4, this);
  SuperListHeader::Install(*mSourceList);
  mSourceList->setHorizontalHeaderLabels(
      {QStringLiteral("Source"), QStringLiteral("Priority"), QStringLiteral("Seq. #"), QStringLiteral("Source Name")});
  mSourceList->verticalHeader()->hide();
  mSourceList->horizontalHeader()->setStretchLastSection(true);
  mSourceList->horizontalHeader()->setSectionsClickable(false);
  mSourceList->setSelectionBehavior(QAbstractItemView::SelectRows);
  mSourceList->setSelectionMode(QAbstractItemView::SingleSelection);
  mSourceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A source is its address and the name of the controller there, if the navigator knows it: the
  // column is as wide as the longest of the few it lists, in the list's font.
  mSourceList->horizontalHeader()->setSectionResizeMode(kSourceColumn, QHeaderView::ResizeToContents);
  mSourceList->horizontalHeader()->setSectionResizeMode(kPriorityColumn, QHeaderView::ResizeToContents);
  mSourceList->horizontalHeader()->setSectionResizeMode(kSequenceColumn, QHeaderView::ResizeToContents);
  sources->addWidget(mSourceList, 1);
  mSourceLimitLabel = new QLabel(
      QStringLiteral("Only the %1 most recently heard sources are listed.").arg(SACNTracking::kMaximumSources), this);
  mSourceLimitLabel->setWordWrap(true);
  mSourceLimitLabel->hide();
  sources->addWidget(mSourceLimitLabel);
  lists->addLayout(sources, 1);
  layout->addLayout(lists, 1);
  // Spins, saying what it waits for, until the first universe is heard.
  auto* waitingRow = new QHBoxLayout;
  mWaiting = new QProgressBar(this);
  mWaiting->setRange(0, 0);
  mWaiting->setTextVisible(false);
  mWaiting->setMaximumWidth(60);
  mWaitingLabel = new QLabel(QStringLiteral("Looking for sACN universes\u2026"), this);
  mWaiting->setAccessibleName(mWaitingLabel->text());
  waitingRow->addWidget(mWaiting);
  waitingRow->addWidget(mWaitingLabel, 1);
  layout->addLayout(waitingRow);
  mSocketLabel = new QLabel(this);
  mSocketLabel->setWordWrap(true);
  QPalette warning = mSocketLabel->palette();
  warning.setColor(QPalette::WindowText,
                   ColorExtensions::Legible(QColor(255, 0, 0), palette().color(QPalette::Window)));
  mSocketLabel->setPalette(warning);
  mSocketLabel->hide();
  layout->addWidget(mSocketLabel);

  auto* display = new QGroupBox(this);
  auto* displayLayout = new QVBoxLayout(display);
  // Tight enough that the lists keep their rows at the smallest size with a large font.
  displayLayout->setContentsMargins(10, 6, 10, 6);
  displayLayout->setSpacing(4);
  displayLayout->addWidget(SACNBoldLabel(QStringLiteral("Source Display:"), display));
  mVisualizer = new UniverseVisualizer(display);
  mVisualizer->setMinimumSize(516, 39);
  displayLayout->addWidget(mVisualizer, 0, Qt::AlignHCenter);
  auto* values = new QHBoxLayout;
  auto* fields = new QFormLayout;
  fields->setVerticalSpacing(2);
  mChannelsField = new QLabel(display);
  mStartCodesField = new QLabel(display);
  mUpdateRateField = new QLabel(display);
  fields->addRow(QStringLiteral("Channels:"), mChannelsField);
  fields->addRow(QStringLiteral("Start Codes:"), mStartCodesField);
  fields->addRow(QStringLiteral("Update Rate:"), mUpdateRateField);
  values->addLayout(fields, 1);
  auto* view = new QFormLayout;
  mViewPopupMenu = new QComboBox(display);
  mViewPopupMenu->addItem(QStringLiteral("Bar Graph"));
  mViewPopupMenu->insertSeparator(1);
  for (const char* item : {"RGB Pixels", "RGBW Pixels", "RGBA Pixels", "RGBAW Pixels"})
    mViewPopupMenu->addItem(QString::fromLatin1(item));
  view->addRow(QStringLiteral("View As:"), mViewPopupMenu);
  values->addLayout(view);
  displayLayout->addLayout(values);
  layout->addWidget(display);

  connect(mUniverseList, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> selected = mUniverseList->selectedItems();
    DisplayUniverse(selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt());
  });
  connect(mSourceList, &QTableWidget::itemSelectionChanged, this, [this] {
    const QList<QTableWidgetSelectionRange> ranges = mSourceList->selectedRanges();
    DisplaySource(ranges.isEmpty() ? -1 : ranges.first().topRow());
  });
  connect(mViewPopupMenu, &QComboBox::currentIndexChanged, this, [this](int row) {
    static const UniverseVisualizer::DisplayType modes[] = {
        UniverseVisualizer::DisplayType::Bars, UniverseVisualizer::DisplayType::Bars,
        UniverseVisualizer::DisplayType::RGB,  UniverseVisualizer::DisplayType::RGBW,
        UniverseVisualizer::DisplayType::RGBA, UniverseVisualizer::DisplayType::RGBAW};
    if (row >= 0 && row < 6 && row != 1) mVisualizer->setMode(modes[row]);
  });

  if (listen) {
    mDiscoverySocket = new MulticastSocket(this);
    mUniverseSocket = new MulticastSocket(this);
    for (MulticastSocket* socket : {mDiscoverySocket, mUniverseSocket})
      connect(socket, &MulticastSocket::ErrorsChanged, this, &SACNMonitorWindow::ShowSocketErrors);
    connect(mDiscoverySocket, &MulticastSocket::DatagramReceived, this,
            [this](const QByteArray& data, const QHostAddress&) { DiscoveryPacketReceived(data); });
    connect(mUniverseSocket, &MulticastSocket::DatagramReceived, this, &SACNMonitorWindow::UniversePacketReceived);
    mDiscoverySocket->Open(E131Packets::kPort);
    mUniverseSocket->Open(E131Packets::kPort);
  }
  mDiscoveryTimer = new QTimer(this);
  mDiscoveryTimer->setInterval(1000);
  connect(mDiscoveryTimer, &QTimer::timeout, this, &SACNMonitorWindow::DiscoveryTimerAction);
  mDiscoveryTimer->start();
  mDiscovery.Start();
  ShowNetwork();
  DisplaySource(-1);
}

void SACNMonitorWindow::DiscoveryTimerAction() {
  mDiscovery.Tick();
  RefreshUniverseList();
  // An interface that came up since is listened on from its first join.
  ShowNetwork();
}

void SACNMonitorWindow::ShowNetwork() {
  const QStringList interfaces = mDiscoverySocket ? mDiscoverySocket->interfaces() : QStringList();
  const QString text = interfaces.isEmpty() ? QStringLiteral("None found") : interfaces.join(u", ");
  if (mNetworkField->fullText() != text) mNetworkField->setFullText(text);
}

void SACNMonitorWindow::DiscoveryPacketReceived(const QByteArray& data) {
  const std::optional<E131Packets::DataPacket> packet = E131Packets::ReadDataPacket(data);
  if (!packet) return;
  mDiscovery.Found(packet->universe);
  RefreshUniverseList();
}

void SACNMonitorWindow::RefreshUniverseList() {
  const QMap<int, bool>& heard = mDiscovery.universes();
  // Once a universe is heard the list shows what was found: the wait is over.
  mWaiting->setVisible(heard.isEmpty());
  mWaitingLabel->setVisible(heard.isEmpty());
  // Rows are never removed; new universes go in their place by number.
  int row = 0;
  for (auto it = heard.cbegin(); it != heard.cend(); ++it, ++row) {
    QListWidgetItem* item = mUniverseList->item(row);
    if (!item || item->data(Qt::UserRole).toInt() != it.key()) {
      item = new QListWidgetItem(QString::number(it.key()));
      item->setData(Qt::UserRole, it.key());
      mUniverseList->insertItem(row, item);
    }
    if (item->data(Qt::UserRole + 1) != QVariant(it.value())) {
      item->setData(Qt::UserRole + 1, it.value());
      item->setIcon(SACNActivityDot(it.value()));
    }
  }
}

void SACNMonitorWindow::UniversePacketReceived(const QByteArray& data, const QHostAddress& sender) {
  const std::optional<E131Packets::DataPacket> packet = E131Packets::ReadDataPacket(data);
  // Only the shown universe's data packets count.
  if (!packet || packet->universe != mDisplayedUniverse) return;
  ++mPacketsCounted;
  const QString address = sender.toString();
  qsizetype row = 0;
  while (row < mSources.size() &&
         (mSources.at(row).address != address || mSources.at(row).priority != packet->priority))
    ++row;
  bool first = false;
  if (row == mSources.size()) {
    if (mSources.size() >= SACNTracking::kMaximumSources) {
      DropLeastRecentSource();
      row = mSources.size();
    }
    SACNTracking::Source source;
    source.address = address;
    source.priority = packet->priority;
    mSources << source;
    mSourceList->insertRow(int(row));
    mSourceList->setItem(int(row), kSourceColumn, new QTableWidgetItem(SACNSourceLabel(sender)));
    mSourceList->setItem(int(row), kPriorityColumn, new QTableWidgetItem(QString::number(packet->priority)));
    mSourceList->setItem(int(row), kSequenceColumn, new QTableWidgetItem);
    mSourceList->setItem(int(row), kNameColumn, new QTableWidgetItem);
    first = mSources.size() == 1;
  }
  SACNTracking::Source& source = mSources[row];
  source.packet = *packet;
  source.lastHeard = mClock.nsecsElapsed();
  mSourceList->item(int(row), kSequenceColumn)->setText(QString::number(packet->sequence));
  mSourceList->item(int(row), kNameColumn)->setText(packet->sourceName);
  if (row == mDisplayedSource) ShowSourceData(source);
  if (first) mSourceList->selectRow(0);
}

void SACNMonitorWindow::DropLeastRecentSource() {
  const auto oldest = std::min_element(mSources.cbegin(), mSources.cend(),
                                       [](const auto& a, const auto& b) { return a.lastHeard < b.lastHeard; });
  const int drop = int(oldest - mSources.cbegin());
  if (drop == mDisplayedSource) DisplaySource(-1);
  mSources.removeAt(drop);
  if (mDisplayedSource > drop) --mDisplayedSource;
  {
    // The shown source keeps its selection; the row's removal says nothing to DisplaySource.
    const QSignalBlocker quiet(mSourceList);
    mSourceList->removeRow(drop);
  }
  mSourceLimitLabel->show();
}

void SACNMonitorWindow::DisplayUniverse(int universe) {
  if (universe == mDisplayedUniverse) return;
  if (mDisplayedUniverse > 0) {
    if (mUniverseSocket) mUniverseSocket->Leave(E131Packets::UniverseGroup(quint16(mDisplayedUniverse)));
    mSourceList->setRowCount(0);
    mSources.clear();
    mSourceLimitLabel->hide();
    DisplaySource(-1);
  }
  if (universe > 0) {
    if (mUniverseSocket) mUniverseSocket->Join(E131Packets::UniverseGroup(quint16(universe)));
    mSourceLabel->setText(QStringLiteral("sACN Universe %1:").arg(universe));
  } else {
    mSourceLabel->setText(QStringLiteral("No sACN Universe Selected"));
  }
  mDisplayedUniverse = universe;
}

void SACNMonitorWindow::DisplaySource(int row) {
  if (row == mDisplayedSource) return;
  mDisplayedSource = row;
  if (row < 0 || row >= mSources.size()) {
    mDisplayedSource = -1;
    mVisualizer->setData({});
    mChannelsField->clear();
    mStartCodesField->clear();
    mUpdateRateField->clear();
    return;
  }
  SACNTracking::Source& source = mSources[row];
  source.rate.Reset();
  ShowSourceData(source);
  source.startCodes.fill(false);
}

void SACNMonitorWindow::ShowSourceData(SACNTracking::Source& source) {
  const E131Packets::DataPacket& packet = source.packet;
  // The reader took only packets whose count is what they hold, so this never runs past them.
  if (packet.startCode == 0) mVisualizer->setData(packet.values);
  if (!source.startCodes[packet.startCode]) {
    source.startCodes[packet.startCode] = true;
    mStartCodesField->setText(SACNTracking::StartCodesString(source.startCodes));
  }
  mChannelsField->setText(QString::number(packet.values.size()));
  if (const std::optional<QString> rate = source.rate.Update(packet.sequence, double(mClock.nsecsElapsed()) / 1000.0))
    mUpdateRateField->setText(*rate);
}

void SACNMonitorWindow::ShowSocketErrors() {
  QStringList errors;
  for (MulticastSocket* socket : {mDiscoverySocket, mUniverseSocket})
    if (socket) errors << socket->errors();
  errors.removeDuplicates();
  mSocketLabel->setText(errors.join(u'\n'));
  mSocketLabel->setVisible(!errors.isEmpty());
}
