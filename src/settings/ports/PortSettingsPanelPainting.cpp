// The port table's drawing: row backgrounds and headings, then per port row its Port, Label, Type
// and Function cells, each clipped to its column. Painting only reads the tree; while the tooltips
// are being rebuilt it records the warned cells' areas.
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QMargins>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ColorExtensions.h"
#include "IndicatorCore.h"
#include "PortSettingsPanel.h"
#include "ResourcePictures.h"
#include "ShowConfig.h"
#include "StringExtensionsTruncate.h"
#include "VestroUIHelpersDrawing.h"
#include "base/GraphicsExtensions.h"
#include "base/PrintRuns.h"
#include "base/SuperListBox.h"
#include "catalogue/DeviceExtensions.h"

namespace {
// Entries of the interface colour table.
constexpr qint64 kPortAlternateFill = 1;
constexpr qint64 kPortPlainFill = 2;
constexpr qint64 kPortLabelColour = 22;
constexpr qint64 kPortSecondaryLabel = 28;
constexpr qint64 kPortSelectedFill = 30;
constexpr qint64 kPortHeaderDash = 42;
constexpr qint64 kPortUnemphasizedFill = 46;
constexpr double kPortWarningHue = 0.1;

// Pictures converted for drawing once, then kept: the LED timer repaints rows eight times a second.
const QPixmap& PortPicture(const QString& name) {
  static QHash<QString, QPixmap> pictures;
  auto found = pictures.constFind(name);
  if (found == pictures.constEnd()) found = pictures.insert(name, QPixmap::fromImage(ResourcePictures::Picture(name)));
  return *found;
}

const QPixmap& PortThemedPicture(const QString& name) {
  return PortPicture(ColorExtensions::IsDarkAppearance() ? name + QStringLiteral("_Dark") : name);
}

// The cells keep their drawn sizes whatever the application's font: the rows are 48 high.
QFont PortFontFrom(QFont font, int designSize, bool bold) {
  font.setPixelSize(designSize + 2);
  font.setBold(bold);
  return font;
}

void PortFont(QPainter& g, int designSize, bool bold) { g.setFont(PortFontFrom(g.font(), designSize, bold)); }

// The label's words: 14 points, bold; a type's lines and a function's details: 10 points.
constexpr int kPortLabelSize = 14;
constexpr int kPortTypeSize = 10;
constexpr int kPortFunctionSize = 10;

// White on the selection-coloured tile of an open cell in the light appearance; else the label colour.
QColor PortCellInk(bool open) {
  return open && !ColorExtensions::IsDarkAppearance() ? QColor(Qt::white) : ColorExtensions::UIColor(kPortLabelColour);
}

void PortMenuTriangle(QPainter& g, int width, int height, const QColor& ink) {
  g.fillPath(Polygons::MenuTriangle(width - 10, height / 2), ink);
}

void PortWarningMarker(QPainter& g, int width, int height) {
  const QPixmap& marker = PortPicture(QStringLiteral("Bullet_Warning"));
  g.drawPixmap(QPointF(width - 18, height / 2 - marker.height() / 2), marker);
}

void PortPrintRuns(QPainter& g, const PortTable::Runs& runs) {
  for (const PortTable::Run& run : runs) {
    if (run.bold)
      GraphicsExtensions::PrintBold(g, run.text);
    else
      GraphicsExtensions::Print(g, run.text);
  }
}

}  // namespace

bool PortSettingsPanel::RowIsSelected(qint64 row) const { return mList->RowSelected(row); }

const PortTable::TypeCell& PortSettingsPanel::TypeCellOf(qint64 port) {
  auto found = mTypeCells.constFind(port);
  if (found == mTypeCells.constEnd())
    found = mTypeCells.insert(port, PortTable::DescribeType(*mConfig, port, mLive.moduleMap()));
  return *found;
}

const PortTable::FunctionCell& PortSettingsPanel::FunctionCellOf(qint64 port) {
  auto found = mFunctionCells.constFind(port);
  if (found == mFunctionCells.constEnd()) {
    found = mFunctionCells.insert(
        port, PortTable::DescribeFunction(*mConfig, port, mLive.moduleMap(), mColumns.functionWidth,
                                          ChannelColumnLeast()));
  }
  return *found;
}

void PortSettingsPanel::ForgetCells() {
  mTypeCells.clear();
  mFunctionCells.clear();
}

void PortSettingsPanel::AddToolTip(const QPointF& point, int width, int height, const QString& text) {
  if (!mToolTipRebuild) return;
  const QRectF area(point.x(), point.y(), width, height);
  // A row painted twice in one rebuild keeps one area.
  for (int i = 0; i < mToolTipAreas.size(); ++i)
    if (mToolTipAreas[i] == area && mToolTipStrings.value(i) == text) return;
  mToolTipAreas.append(area);
  mToolTipStrings.append(text);
}

bool PortSettingsPanel::PortList_PaintCellBackground(QPainter& g, qint64 row) {
  const QRect cell = g.clipBoundingRect().toAlignedRect();
  const int width = cell.width(), height = cell.height();
  if (row >= mList->RowCount()) return false;
  const qint64 tag = mList->RowTag(row).toLongLong();
  if (tag < 0) {
    DrawSpecialHeader(g, tag, width, height);
    return true;
  }
  qint64 fill = tag % 2 ? kPortAlternateFill : kPortPlainFill;
  if (row == mSelectedLabelRow || row == mSelectedTypeRow || row == mSelectedFunctionRow)
    fill = kPortUnemphasizedFill;
  else if (RowIsSelected(row))
    fill = mList->isActiveWindow() ? kPortSelectedFill : kPortUnemphasizedFill;
  g.fillRect(QRect(0, 0, width, height), ColorExtensions::UIColor(fill));
  if (tag >= PortTable::PhysicalPorts(mModelID)) {
    // A port the model does not have: a faint striped overlay.
    g.save();
    g.setOpacity(0.05);
    GraphicsExtensions::TilePicture(g, PortThemedPicture(QStringLiteral("Stripes_48")));
    g.restore();
  }
  return true;
}

void PortSettingsPanel::DrawSpecialHeader(QPainter& g, qint64 tag, int width, int height) {
  g.fillRect(QRect(0, 0, width, 16), ColorExtensions::UIColor(kPortPlainFill));
  g.fillRect(QRect(0, 16, width, height - 16), ColorExtensions::UIColor(kPortAlternateFill));
  QPen dash(ColorExtensions::UIColor(kPortHeaderDash), 2);
  dash.setDashPattern({2, 2});
  g.setPen(dash);
  g.drawLine(0, 14, width, 14);
  g.setPen(ColorExtensions::UIColor(kPortLabelColour));
  QFont font = mList->font();
  font.setBold(true);
  g.setFont(font);
  QString title;
  if (tag == PortTable::kVirtualHeader)
    title = QStringLiteral("Configured Ports Unavailable on ") + DeviceExtensions::GetModelFromID(mModelID);
  else if (tag == PortTable::kFixedHeader)
    title = QStringLiteral("Fixed Terminals");
  const int right = tag == PortTable::kVirtualHeader ? width - 30 : width - 12;
  g.drawText(QPointF(12, 36), StringExtensions::Truncate(title, g.fontMetrics(), right - 12));
  if (tag != PortTable::kVirtualHeader) return;
  // The delete mark: the top frame of the sprite strip.
  const QPixmap& mark = PortThemedPicture(QStringLiteral("Delete_Sprite"));
  g.drawPixmap(QPointF(width - 26, 22), mark, QRectF(0, 0, mark.width(), mark.width()));
}

bool PortSettingsPanel::PortList_PaintCellText(QPainter& g, qint64 row) {
  const qint64 port = mList->RowTag(row).toLongLong();
  if (port < 0 || !mConfig) return false;
  const int height = int(mList->RowHeight());
  const double top = double(row * height);
  const int cellHeight = height - 8;
  // Each painter draws in its own column, and what it sets stays there.
  const QRect rowRect = mList->visualRect(mList->model()->index(int(row), 0));
  auto paint = [&](int left, int width, const std::function<void(int)>& painter) {
    const QRect shown(rowRect.left() + left, rowRect.top(), width, height);
    if (!mPaintRegion.isEmpty() && !mPaintRegion.intersects(shown)) return;
    const GraphicsExtensions::Clip area(g, QRectF(left, 4, width, cellHeight));
    painter(width);
  };
  paint(mColumns.portLeft, mColumns.portWidth,
        [&](int w) { DrawPortColumn(g, QPointF(mColumns.portLeft, top), row, port, w, cellHeight); });
  paint(mColumns.labelLeft, mColumns.labelWidth,
        [&](int w) { DrawLabelColumn(g, QPointF(mColumns.labelLeft, top), row, port, w, cellHeight); });
  paint(mColumns.typeLeft, mColumns.typeWidth,
        [&](int w) { DrawTypeColumn(g, QPointF(mColumns.typeLeft, top), row, port, w, cellHeight); });
  paint(mColumns.functionLeft, mColumns.functionWidth,
        [&](int w) { DrawFunctionColumn(g, QPointF(mColumns.functionLeft, top), row, port, w, cellHeight); });
  if (row == mList->RowCount() - 1) mToolTipRebuild = false;
  return true;
}

void PortSettingsPanel::DrawPortColumn(QPainter& g, const QPointF& point, qint64, qint64 port, int width, int height) {
  const bool physical = port < PortTable::PhysicalPorts(mModelID);
  if (!physical) AddToolTip(point, width, height, QStringLiteral("This port does not physically exist on this model."));
  // The name left of the middle and the light right of it; in a narrow cell the name moves right
  // until it starts inside the cell, and the light keeps clear of it.
  constexpr int kPortInset = 2, kPortLEDRadius = 10, kPortGap = 3;
  QStringList lines;
  int nameX = width / 2 - 14;
  if (mModelID == 224 && port < 4) {
    static const char* const roles[] = {"1 In", "1 Out", "2 In", "2 Out"};
    PortFont(g, 10, false);
    lines = {QStringLiteral("DMX"), QLatin1String(roles[port])};
    nameX = width / 2 - 18;
  } else {
    PortFont(g, 22, true);
    lines = {PortTable::PortLetter(port)};
  }
  int halfName = 0;
  for (const QString& line : std::as_const(lines))
    halfName = std::max(halfName, int(std::ceil(g.fontMetrics().horizontalAdvance(line) / 2.0)));
  nameX = std::max(nameX, kPortInset + halfName);
  const int ledX = std::min(std::max(width / 2 + 14, nameX + halfName + kPortGap + kPortLEDRadius),
                            width - kPortInset - kPortLEDRadius - 1);
  if (lines.size() == 2) {
    GraphicsExtensions::DrawFullyCenteredString(g, lines[0], nameX, height / 2 - 5);
    GraphicsExtensions::DrawFullyCenteredString(g, lines[1], nameX, height / 2 + 5);
  } else {
    GraphicsExtensions::DrawFullyCenteredString(g, lines[0], nameX, height / 2);
  }
  if (mIsActive && physical) {
    IndicatorCore::DrawLED(g, mLive.shown(port), ledX, height / 2, kPortLEDRadius);
    return;
  }
  QPen ring(QColor(0xCC, 0xCC, 0xCC));
  ring.setDashPattern({4, 4});
  g.setPen(ring);
  GraphicsExtensions::DrawCenteredCircle(g, ledX, height / 2, kPortLEDRadius);
}

void PortSettingsPanel::DrawLabelColumn(QPainter& g, const QPointF& point, qint64 row, qint64 port, int width,
                                        int height) {
  const bool open = row == mSelectedLabelRow;
  VestroUIHelpers::DrawPanelBackground(g, 0, 0, width, height, open, -1);
  const QColor ink = PortCellInk(open);
  if (open || RowIsSelected(row)) PortMenuTriangle(g, width, height, ink);
  bool placeholder = false;
  const QString text = LabelText(port, &placeholder);
  if (!mColumns.labelWords) {
    AddToolTip(point, width, height, text);
    return;
  }
  PortFont(g, kPortLabelSize, true);
  // The placeholder is dimmed, still readable on the tile; on the selection-coloured tile of an
  // open cell it takes the cell's ink.
  g.setPen(placeholder && !open ? ColorExtensions::UIColor(kPortSecondaryLabel) : ink);
  const QString shown = StringExtensions::Truncate(text, g.fontMetrics(), width - PortTable::kLabelPadding);
  if (shown != text) AddToolTip(point, width, height, text);
  GraphicsExtensions::DrawFullyCenteredString(g, shown, width / 2, height / 2);
}

QString PortSettingsPanel::LabelText(qint64 port, bool* placeholder) const {
  const QString name =
      mConfig ? mConfig->GetStringValue(PortTable::PortPath(port) + QStringLiteral("name"), QString()) : QString();
  if (placeholder) *placeholder = name.isEmpty();
  return name.isEmpty() ? QStringLiteral("Port ") + PortTable::PortLetter(port) : name;
}

PortTable::Needs PortSettingsPanel::ColumnNeeds() const {
  PortTable::Needs needs;
  const QFontMetrics label(PortFontFrom(mList->font(), kPortLabelSize, true));
  const QFontMetrics type(PortFontFrom(mList->font(), kPortTypeSize, false));
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    const qint64 port = mList->RowTag(row).toLongLong();
    if (port < 0) continue;
    const QString text = LabelText(port);
    needs.labelText = std::max(needs.labelText, label.horizontalAdvance(text));
    // A narrow label shows its first word whole, and the mark of what follows it.
    const QStringList words = StringExtensions::NameWords(text);
    if (!words.isEmpty())
      needs.labelWord = std::max(needs.labelWord, label.horizontalAdvance(words.first() +
                                                                          (words.size() > 1 ? QStringLiteral("…") : QString())));
    // The least a cut label shows: its first letter and "…".
    if (!text.isEmpty())
      needs.labelLetter = std::max(needs.labelLetter, label.horizontalAdvance(text.left(1) + QStringLiteral("…")));
    const PortTable::TypeCell cell = PortTable::DescribeType(*mConfig, port, mLive.moduleMap());
    needs.typeText = std::max({needs.typeText, type.horizontalAdvance(cell.line1), type.horizontalAdvance(cell.line2)});
  }
  if (mHeadingCells.size() == 4) {
    // The headings' row is narrower than the list's columns by its margins, and each heading
    // gives up its share of that, in proportion to its width.
    const QMargins margins = mHeadings->contentsMargins();
    const int shortfall = margins.left() + margins.right();
    const int row = std::max(1, mList->width() - shortfall);
    const auto least = [&](int heading) {
      const int width = mHeadingCells.at(heading)->minimumSizeHint().width();
      return width + (width * shortfall + row - 1) / row;
    };
    needs.labelHeading = least(1);
    needs.typeLeast = least(2);
    needs.functionHeading = needs.functionLeast = least(3);
  }
  // A function's lines show whole, and a channel column at its shortest words.
  const QFont details = PortFontFrom(mList->font(), kPortFunctionSize, false);
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    const qint64 port = mList->RowTag(row).toLongLong();
    if (port < 0) continue;
    const PortTable::FunctionCell cell =
        PortTable::DescribeFunction(*mConfig, port, mLive.moduleMap(), 0, ChannelColumnLeast());
    const int text =
        cell.kind == PortTable::FunctionCell::kChannels ? cell.columnWidth : GraphicsExtensions::RunsWidestLine(cell.text, details);
    needs.functionLeast =
        std::max(needs.functionLeast, PortTable::kFunctionTextLeft + PortTable::kFunctionMarkerRoom + text);
  }
  return needs;
}

int PortSettingsPanel::ChannelColumnLeast() const {
  // The widest channel line at its shortest words, "8: O64", and a blank before the next column.
  const QFont details = PortFontFrom(mList->font(), kPortFunctionSize, false);
  const PortTable::Runs widest = PortTable::IOChannelDetails(7, 2, 64, 1);
  return GraphicsExtensions::RunsWidestLine(widest, details) + QFontMetrics(details).horizontalAdvance(u' ');
}

void PortSettingsPanel::DrawTypeColumn(QPainter& g, const QPointF& point, qint64 row, qint64 port, int width,
                                       int height) {
  const bool open = row == mSelectedTypeRow;
  const PortTable::TypeCell& cell = TypeCellOf(port);
  VestroUIHelpers::DrawPanelBackground(g, 0, 0, width, height, open, cell.warned ? kPortWarningHue : -1);
  const QColor ink = PortCellInk(open);
  if (cell.warned) {
    PortWarningMarker(g, width, height);
    AddToolTip(point, width, height, cell.tooltip);
  } else if (open || RowIsSelected(row)) {
    PortMenuTriangle(g, width, height, ink);
  }
  g.drawPixmap(QPointF(5, 5), PortPicture(cell.picture));
  if (!mColumns.typeWords) {
    if (!cell.warned) AddToolTip(point, width, height, (cell.line1 + u' ' + cell.line2).trimmed());
    return;
  }
  PortFont(g, kPortTypeSize, false);
  g.setPen(ink);
  // The lines are centred between the picture and the marker, and end in "…" where they do not fit.
  const bool marked = cell.warned || open || RowIsSelected(row);
  const int right = width - (marked ? PortTable::kTypeMarkerRoom : 4);
  const int x = (PortTable::kTypeTextLeft + right) / 2;
  auto fit = [&](const QString& text) {
    return StringExtensions::Truncate(text, g.fontMetrics(), right - PortTable::kTypeTextLeft);
  };
  if (cell.line2.isEmpty()) {
    GraphicsExtensions::DrawFullyCenteredString(g, fit(cell.line1), x, height / 2);
  } else {
    GraphicsExtensions::DrawFullyCenteredString(g, fit(cell.line1), x, height / 2 - 7);
    GraphicsExtensions::DrawFullyCenteredString(g, fit(cell.line2), x, height / 2 + 7);
  }
}

void PortSettingsPanel::DrawFunctionColumn(QPainter& g, const QPointF& point, qint64 row, qint64 port, int width,
                                           int height) {
  const bool open = row == mSelectedFunctionRow;
  const PortTable::FunctionCell& cell = FunctionCellOf(port);
  if (cell.kind == PortTable::FunctionCell::kBlank) return;
  VestroUIHelpers::DrawPanelBackground(g, 0, 0, width, height, open, cell.tinted ? kPortWarningHue : -1);
  if (cell.kind == PortTable::FunctionCell::kTileOnly) return;
  const QColor ink = PortCellInk(open);
  g.setPen(ink);
  if (!cell.warning.isEmpty()) {
    PortWarningMarker(g, width, height);
    AddToolTip(point, width, height, cell.warning);
  } else {
    if (!cell.tooltip.isEmpty()) AddToolTip(point, width, height, cell.tooltip);
    if (open || RowIsSelected(row)) PortMenuTriangle(g, width, height, ink);
  }
  if (!cell.picture.isEmpty()) g.drawPixmap(QPointF(5, 5), PortPicture(cell.picture));
  PortFont(g, kPortFunctionSize, false);
  // Text stops short of the marker; what does not fit ends in "…".
  const int right = width - PortTable::kFunctionMarkerRoom;
  if (cell.kind == PortTable::FunctionCell::kChannels) {
    for (int column = 0; column < cell.columns.size(); ++column) {
      const int left = PortTable::kFunctionTextLeft + column * cell.columnWidth;
      if (left >= right) break;
      GraphicsExtensions::PrintOrigin(g, left, 18, std::min(cell.columnWidth, right - left));
      PortPrintRuns(g, cell.columns[column]);
    }
    return;
  }
  const int room = std::max(0, right - PortTable::kFunctionTextLeft);
  bool cut = false;
  const PortTable::Runs shown = GraphicsExtensions::RunsThatFit(cell.text, g.font(), room, &cut);
  if (cut && cell.warning.isEmpty()) AddToolTip(point, width, height, GraphicsExtensions::RunsPlainText(cell.text));
  GraphicsExtensions::PrintOrigin(g, PortTable::kFunctionTextLeft, cell.oneLine ? 24 : 18, room);
  PortPrintRuns(g, shown);
}
