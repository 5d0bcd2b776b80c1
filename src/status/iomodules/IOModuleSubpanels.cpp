#include "IOModuleSubpanels.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ChannelGrid.h"
#include "ColorExtensions.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"

using namespace ModuleStatusTexts;

namespace {
// Meaning colours of the lists: system red, yellow, green and grey, shaded to be read on the list.
enum MeaningColour : qint64 { kLabel = 22, kGrey = 37, kGreen = 38, kRed = 40, kYellow = 41 };

QColor TextColour(qint64 index, const QWidget* on) {
  return ColorExtensions::Legible(ColorExtensions::UIColor(index), on->palette().color(QPalette::Base));
}

QVBoxLayout* PageLayout(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

QGridLayout* ValueGrid() {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(2);
  return grid;
}
}  // namespace

namespace IOModuleLists {
void SetRowCount(SuperListBox* list, qsizetype count) {
  if (!list) return;
  while (list->RowCount() > count) list->RemoveRow(list->RowCount() - 1);
  while (list->RowCount() < count) list->AddRow({});
}

void SetRowText(SuperListBox* list, qsizetype row, const QStringList& texts) {
  if (!list) return;
  for (qsizetype column = 0; column < texts.size() && column < list->columnCount(); ++column) {
    if (list->CellText(row, column) != texts[column]) list->SetCellText(row, column, texts[column]);
  }
}

SuperListBox* MakeList(const QStringList& headings, const QString& widths, QWidget* parent) {
  auto* list = new SuperListBox(parent);
  list->setColumnCount(int(headings.size()));
  list->setHeaderLabels(headings);
  list->setHeaderHidden(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->SetColumnWidths(widths);
  list->setMinimumHeight(120);
  return list;
}
}  // namespace IOModuleLists

void IOValueRow::Place(QGridLayout* grid, int row, const QString& caption) {
  label = new QLabel(caption);
  field = new QLabel(QStringLiteral("-"));
  QFont bold = field->font();
  bold.setBold(true);
  field->setFont(bold);
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
}

IODMXSubpanel::IODMXSubpanel(QWidget* parent) : VSEditorPanel(parent) {
  auto* layout = PageLayout(this);
  auto* top = new QHBoxLayout;
  auto* grid = ValueGrid();
  protocol.Place(grid, 0, QStringLiteral("Protocol:"));
  packets.Place(grid, 1, QStringLiteral("Packets Received:"));
  channels.Place(grid, 2, QStringLiteral("Channels:"));
  rate.Place(grid, 3, QStringLiteral("Output Rate:"));
  top->addLayout(grid);
  top->addStretch();
  ResetButton = new SuperPushButton(QStringLiteral("Reset Statistics"));
  top->addWidget(ResetButton, 0, Qt::AlignBottom);
  layout->addLayout(top);
  auto* gridRow = new QHBoxLayout;
  ChannelView = new ChannelGrid;
  ChannelView->setFocusPolicy(Qt::NoFocus);
  ChannelView->setMinimumSize(300, 120);
  ChannelScrollBar = new QScrollBar(Qt::Vertical);
  ChannelScrollBar->setRange(0, 0);
  ChannelView->scrollControl = ChannelScrollBar;
  gridRow->addWidget(ChannelView, 1);
  gridRow->addWidget(ChannelScrollBar);
  layout->addLayout(gridRow, 1);
  connect(ChannelScrollBar, &QScrollBar::valueChanged, this, [this](int value) { ChannelView->setStartingRow(value); });
  connect(ResetButton, &QPushButton::clicked, this, &IODMXSubpanel::ResetPressed);
  ChannelView->installEventFilter(this);
}

void IODMXSubpanel::Show(const DMXTexts& texts) {
  protocol.field->setText(texts.protocol);
  packets.label->setText(texts.packetLabel);
  packets.field->setText(texts.packets);
  channels.field->setText(texts.channels);
  rate.field->setText(texts.rate);
  rate.label->setVisible(texts.rateShown);
  rate.field->setVisible(texts.rateShown);
  ChannelView->values = texts.values;
  ChannelView->update();
}

bool IODMXSubpanel::eventFilter(QObject* watched, QEvent* event) {
  // The wheel moves the grid a row for every four steps of the wheel, keeping the remainder.
  if (watched == ChannelView && event->type() == QEvent::Wheel) {
    const int delta = -static_cast<QWheelEvent*>(event)->angleDelta().y() / 24;
    mDeltaYAccumulator += delta;
    if (std::abs(mDeltaYAccumulator) > 4) {
      const qint64 steps = mDeltaYAccumulator / 4;
      ChannelScrollBar->setValue(int(ChannelScrollBar->value() + steps));
      mDeltaYAccumulator -= steps * 4;
    }
    return true;
  }
  return VSEditorPanel::eventFilter(watched, event);
}

IOIO8Subpanel::IOIO8Subpanel(QWidget* parent) : VSEditorPanel(parent) {
  auto* layout = PageLayout(this);
  auto* grid = ValueGrid();
  voltage.Place(grid, 0, QStringLiteral("VIN Voltage:"));
  voltage.field->setText(QStringLiteral("0.0V"));
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
  List = IOModuleLists::MakeList({QStringLiteral("IO"), QStringLiteral("Direction"), QStringLiteral("Status"),
                                  QStringLiteral("Voltage"), QStringLiteral("Last Closed"),
                                  QStringLiteral("Last Opened")},
                                 QStringLiteral("50,80,80,140,140,140"), this);
  layout->addWidget(List, 1);
}

void IOIO8Subpanel::Show(const IO8Texts& texts) {
  voltage.field->setText(texts.supply);
  IOModuleLists::SetRowCount(List, texts.rows.size());
  for (qsizetype row = 0; row < texts.rows.size(); ++row) IOModuleLists::SetRowText(List, row, texts.rows[row]);
}

IORelaySubpanel::IORelaySubpanel(QWidget* parent) : VSEditorPanel(parent) {
  auto* layout = PageLayout(this);
  List = IOModuleLists::MakeList({QStringLiteral("Relay"), QStringLiteral("Current Status"),
                                  QStringLiteral("Last Opened"), QStringLiteral("Last Closed")},
                                 QStringLiteral("50,120,140,140"), this);
  layout->addWidget(List, 1);
}

void IORelaySubpanel::Show(const QList<QStringList>& rows) {
  IOModuleLists::SetRowCount(List, rows.size());
  for (qsizetype row = 0; row < rows.size(); ++row) IOModuleLists::SetRowText(List, row, rows[row]);
}

IOLogSubpanel::IOLogSubpanel(LogKind logKind, QWidget* parent) : VSEditorPanel(parent), kind(logKind) {
  auto* layout = PageLayout(this);
  auto* top = new QHBoxLayout;
  auto* grid = ValueGrid();
  received.Place(grid, 0, QStringLiteral("Received:"));
  sent.Place(grid, 1, QStringLiteral("Sent:"));
  errors.Place(grid, 2, QStringLiteral("Errors:"));
  MostRecentLabel = new QLabel(QStringLiteral("Most recent 0 messages (latest on top):"));
  grid->addWidget(MostRecentLabel, 3, 0, 1, 2);
  top->addLayout(grid);
  top->addStretch();
  ResetButton = new SuperPushButton(QStringLiteral("Reset Statistics"));
  top->addWidget(ResetButton, 0, Qt::AlignBottom);
  layout->addLayout(top);
  if (kind == LogKind::MIDI) {
    List = IOModuleLists::MakeList({QStringLiteral("Time"), QStringLiteral("Direction"), QStringLiteral("Channel"),
                                    QStringLiteral("Event"), QStringLiteral("Hex Data")},
                                   QStringLiteral("120,70,60,1*,1*"), this);
  } else {
    List = IOModuleLists::MakeList({QStringLiteral("Time"), QStringLiteral("Direction"), QStringLiteral("Data")},
                                   QStringLiteral("80,70,1*"), this);
  }
  layout->addWidget(List, 1);
  List->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64, qint64, bool) {
    if (List->CellText(row, column) == kReceiveError) g.setPen(TextColour(kRed, List));
    return false;
  };
  connect(ResetButton, &QPushButton::clicked, this, &IOLogSubpanel::ResetPressed);
}

void IOLogSubpanel::Show(const LogTexts& texts) {
  received.field->setText(texts.received);
  sent.field->setText(texts.sent);
  errors.field->setText(texts.errors);
  MostRecentLabel->setText(texts.caption);
  IOModuleLists::SetRowCount(List, texts.rows.size());
  for (qsizetype row = 0; row < texts.rows.size(); ++row) IOModuleLists::SetRowText(List, row, texts.rows[row]);
  // The time column is designed to a time alone: a message of another day shows its date too,
  // and its time stays whole while the messages beside it give way.
  const QFontMetrics metrics(List->font());
  QString widest;
  qreal widestWidth = 0;
  for (const QStringList& row : texts.rows) {
    if (row.isEmpty()) continue;
    if (const qreal width = metrics.horizontalAdvance(row.first()); width > widestWidth) {
      widest = row.first();
      widestWidth = width;
    }
  }
  if (widest != mWidestTime) {
    mWidestTime = widest;
    List->SetColumnLeastText(0, widest);
  }
}

IOStationSubpanel::IOStationSubpanel(QWidget* parent) : VSEditorPanel(parent) {
  auto* layout = PageLayout(this);
  auto* top = new QHBoxLayout;
  auto* grid = ValueGrid();
  protocol.Place(grid, 0, QStringLiteral("Protocol:"));
  threshold.Place(grid, 1, QStringLiteral("Rx Threshold:"));
  top->addLayout(grid);
  top->addStretch();
  auto* buttons = new QGridLayout;
  SetThresholdButton = new SuperPushButton(QStringLiteral("Set Threshold"));
  DiscoverButton = new SuperPushButton(QStringLiteral("Rediscover All"));
  CalibrateButton = new SuperPushButton(QStringLiteral("Calibrate All"));
  ResetButton = new SuperPushButton(QStringLiteral("Reset Statistics"));
  buttons->addWidget(SetThresholdButton, 0, 0);
  buttons->addWidget(DiscoverButton, 0, 1);
  buttons->addWidget(CalibrateButton, 1, 0);
  buttons->addWidget(ResetButton, 1, 1);
  top->addLayout(buttons);
  layout->addLayout(top);
  List = IOModuleLists::MakeList({QStringLiteral("Station"), QStringLiteral("Status"), QStringLiteral("Type"),
                                  QStringLiteral("Last Seen"), QStringLiteral("Last Press"),
                                  QStringLiteral("Receive Errors"), QStringLiteral("Calibration")},
                                 QStringLiteral("50,60,120,120,140,140,1*"), this);
  layout->addWidget(List, 1);
  for (QWidget* hidden : {static_cast<QWidget*>(threshold.label), static_cast<QWidget*>(threshold.field),
                          static_cast<QWidget*>(CalibrateButton)}) {
    hidden->hide();
  }
  List->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PaintCell(g, row, column, x, y);
  };
  connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &IOStationSubpanel::UpdateCalibrateCaption);
  connect(ResetButton, &QPushButton::clicked, this, &IOStationSubpanel::ResetPressed);
  connect(DiscoverButton, &QPushButton::clicked, this, &IOStationSubpanel::RescanPressed);
  connect(SetThresholdButton, &QPushButton::clicked, this, &IOStationSubpanel::SetThresholdPressed);
  connect(CalibrateButton, &QPushButton::clicked, this, [this] { emit CalibratePressed(SelectedStation()); });
}

void IOStationSubpanel::Show(bool twoWire, int value, const QList<QStringList>& rows, qint64 trimLow,
                             qint64 trimHigh, bool calibrationBusy) {
  protocol.field->setText(twoWire ? QStringLiteral("2-Wire Station Bus") : QStringLiteral("5-Wire Station Bus"));
  for (QWidget* twoWireOnly : {static_cast<QWidget*>(threshold.label), static_cast<QWidget*>(threshold.field),
                               static_cast<QWidget*>(SetThresholdButton), static_cast<QWidget*>(CalibrateButton)}) {
    twoWireOnly->setVisible(twoWire);
  }
  List->setColumnHidden(6, !twoWire);
  threshold.field->setText(QString::number(value));
  mTrimLow = trimLow;
  mTrimHigh = trimHigh;
  IOModuleLists::SetRowCount(List, rows.size());
  for (qsizetype row = 0; row < rows.size(); ++row) IOModuleLists::SetRowText(List, row, rows[row]);
  SetCalibrationBusy(calibrationBusy);
  UpdateCalibrateCaption();
  List->viewport()->update();
}

void IOStationSubpanel::SetCalibrationBusy(bool busy) {
  SetThresholdButton->setEnabled(!busy);
  CalibrateButton->setEnabled(!busy);
}

int IOStationSubpanel::SelectedStation() const {
  const qint64 row = List->selectedRow();
  return row < 0 ? 0 : List->CellText(row, 0).toInt();
}

void IOStationSubpanel::UpdateCalibrateCaption() {
  const int station = SelectedStation();
  CalibrateButton->setText(station > 0 ? QStringLiteral("Calibrate #%1").arg(station)
                                       : QStringLiteral("Calibrate All"));
}

bool IOStationSubpanel::PaintCell(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  const QString text = List->CellText(row, column);
  switch (column) {
    case 1:
      if (text == QLatin1String("Offline")) g.setPen(TextColour(kRed, List));
      return false;
    case 3:
      if (List->CellText(row, 1) == QLatin1String("Offline")) g.setPen(TextColour(kRed, List));
      return false;
    case 5:
      if (text != QLatin1String("-")) g.setPen(TextColour(kRed, List));
      return false;
    case 6:
      break;
    default:
      return false;
  }
  if (text == QLatin1String("Error")) {
    g.setPen(TextColour(kRed, List));
    return false;
  }
  if (text == QLatin1String("Calibrating") || text == QLatin1String("Starting")) {
    g.setPen(TextColour(kYellow, List));
    return false;
  }
  if (text == QLatin1String("Waiting")) {
    g.setPen(TextColour(kGrey, List));
    return false;
  }
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar < 1) return false;
  // A pair: the bounds of the threshold window in the colour of their station's margin.
  const QString low = text.left(bar);
  const QString high = text.mid(bar + 1);
  const qint64 margin = high.toLongLong() - low.toLongLong();
  const qint64 marginColour = margin > 500 ? kGreen : margin > 100 ? kYellow : kRed;
  const QString arrow = QStringLiteral(" \u2192 ");
  const QFontMetrics metrics(g.font());
  g.setPen(TextColour(low.toLongLong() == mTrimLow ? marginColour : kGrey, List));
  g.drawText(QPointF(x, y), low);
  x += metrics.horizontalAdvance(low);
  g.setPen(TextColour(kLabel, List));
  g.drawText(QPointF(x, y), arrow);
  x += metrics.horizontalAdvance(arrow);
  g.setPen(TextColour(high.toLongLong() == mTrimHigh ? marginColour : kGrey, List));
  g.drawText(QPointF(x, y), high);
  return true;
}
