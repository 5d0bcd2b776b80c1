#include "DMXUniversesEditorPanel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ColorExtensions.h"
#include "DMXKeys.h"
#include "DMXUniverseDetailsWindow.h"
#include "DialogPresenter.h"
#include "ListControlFillerBar.h"
#include "ModalAnswer.h"
#include "NumberNotations.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"
#include "VestroUIHelpersDrawing.h"
#include "base/BackdropCanvas.h"
#include "base/GraphicsExtensions.h"
#include "base/PrintRuns.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "base/VestroUIHelpers.h"
#include "decorations/DrawnDecorations.h"
#include "panels/PanelTitle.h"
#include "panels/VSConfigEditorPanel.h"

namespace {
// Colour table entries the rows are drawn in.
constexpr qint64 kUniverseStripeOdd = 2;
constexpr qint64 kUniverseStripeEven = 1;
// A quiet line, yet one that shows on the white or near-black list.
constexpr double kClosingLineContrast = 1.6;
constexpr qint64 kUniverseLabel = 22;
constexpr qint64 kUniverseGrey = 37;
constexpr qint64 kUniverseRed = 40;
constexpr qint64 kUniverseYellow = 41;

SuperSpriteButton* UniverseListButton(QWidget* parent, const QString& sprite, const QString& tip) {
  auto* button = new SuperSpriteButton(parent);
  button->setSprite(ResourcePictures::Picture(sprite));
  button->setDarkSprite(ResourcePictures::Picture(sprite + QStringLiteral("_Dark")));
  button->setMinimumSize(26, 21);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  button->setToolTip(tip);
  return button;
}

// The three lines of an entry's name tile: its name (bold), its channel count and its channel
// range (italic).
QString UniverseEntryName(const ShowConfig& tree, qint64 row) {
  return tree.GetStringValue(DMXKeys::UniversePrefix(row) + QLatin1String(DMXKeys::kName), QString());
}
// A count outside what a universe takes shows as the file holds it.
QString UniverseChannelCountText(const DMXKeys::EntryPosition& position) {
  if (position.channelsOutside) return QStringLiteral("%1 channels").arg(*position.channelsOutside);
  return QStringLiteral("%1 channel%2").arg(position.channels).arg(position.channels == 1 ? "" : "s");
}
QString UniverseRangeText(qint64 first, qint64 channels) {
  QString range = QStringLiteral("(%1").arg(first + 1);
  if (channels > 1) range += QStringLiteral("-%1").arg(first + channels);
  return range + u')';
}
// What a line in the name tile keeps clear of the tile's edges.
constexpr int kUniverseNamePadding = 6;
// The lines of text a row's tiles have room for.
constexpr int kUniverseTileLines = 3;
// Beyond a heading's text: the heading row shares its width out a little short of the columns'.
constexpr int kUniverseHeadingPadding = 6;

// The colour of text drawn on a tile of the hue over the row's stripe, readable on it.
QColor TileText(const QColor& colour, const QColor& stripe, double hue) {
  QColor tile = stripe;
  if (hue >= 0)
    tile = ColorExtensions::Mix(stripe, QColor::fromHsvF(float(hue), 0.9f, 0.9f), 0.25);
  else
    tile = QColor::fromHsvF(0, 0, ColorExtensions::IsDarkAppearance() ? 0.125f : 0.975f);
  return ColorExtensions::Legible(colour, tile);
}
}  // namespace

DMXUniversesEditorPanel::DMXUniversesEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(408, 370);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 0);
  layout->setSpacing(4);

  PanelTitle::Add(layout, this, QStringLiteral("Universe Patch"), QStringLiteral("dmx-universes"));

  // The headings stand over the drawn columns, which take the same shares of the row.
  mHeadingRow = new QHBoxLayout();
  mHeadingRow->setContentsMargins(4, 0, 28, 0);
  mHeadingRow->setSpacing(4);
  for (const char* text : {"Univ.", "Name/\\nChannels", "Input", "Output"}) {
    auto* heading = new HeadingLabel(this);
    heading->setLabel(QLatin1String(text));
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mHeadingRow->addWidget(heading, 1);
    mHeadings.append(heading);
  }
  layout->addLayout(mHeadingRow);

  mList = new SuperListBox(this);
  mList->setObjectName(QStringLiteral("UniverseList"));
  mList->setColumnCount(1);
  mList->setHeaderHidden(true);
  FitToFont();
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mList->setContextMenuPolicy(Qt::CustomContextMenu);
  mList->PaintCellBackground = [this](QPainter& g, qint64 row, qint64) { return PaintCellBackground(g, row); };
  mList->PaintCellText = [this](QPainter& g, qint64 row, qint64, qint64, qint64, bool) {
    return PaintCellText(g, row);
  };
  connect(mList, &SuperListBox::UserChanged, this, &DMXUniversesEditorPanel::UpdateUIState);
  connect(mList, &SuperListBox::DoublePressed, this, [this] { DoEditSelectedRow(); });
  // Return opens the selected row as a double click does, so the popover is reached by keyboard.
  mList->KeyDown = [this](const QString& key) {
    if (key != QString(QChar(13)) && key != QString(QChar(3))) return false;
    DoEditSelectedRow();
    return true;
  };
  connect(mList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const std::unique_ptr<QMenu> menu = SettingsMenuBuild();
    if (QAction* chosen = ModalAnswer::About(this, [&] { return menu->exec(mList->viewport()->mapToGlobal(at)); })
                              .value_or(nullptr))
      SettingsMenuAction(chosen->data().toLongLong());
  });
  layout->addWidget(mList, 1);

  auto* warning = new QHBoxLayout();
  mWarningIcon = new BackdropCanvas(this);
  mWarningIcon->setBackdrop(ResourcePictures::Picture(QStringLiteral("Bullet_Warning")));
  mWarningIcon->setMinimumSize(16, 16);
  mWarningIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mWarningIcon->hide();
  warning->addWidget(mWarningIcon);
  mWarningLabel = new QLabel(QStringLiteral("More channels patched than allocated"), this);
  mWarningLabel->setObjectName(QStringLiteral("WarningLabelYellow"));
  mWarningLabel->hide();
  warning->addWidget(mWarningLabel, 1);
  layout->addLayout(warning);

  auto* bar = new QHBoxLayout();
  bar->setSpacing(0);
  mNewButton = UniverseListButton(this, QStringLiteral("List_Add_Sprite"), QStringLiteral("New Universe"));
  connect(mNewButton, &SuperSpriteButton::Action, this, [this] { AddNewUniverse(999, false); });
  bar->addWidget(mNewButton);
  mDeleteButton = UniverseListButton(this, QStringLiteral("List_Remove_Sprite"), QStringLiteral("Delete"));
  connect(mDeleteButton, &SuperSpriteButton::Action, this, &DMXUniversesEditorPanel::DeleteSelectedUniverse);
  bar->addWidget(mDeleteButton);
  mSettingsButton =
      UniverseListButton(this, QStringLiteral("List_Settings_Sprite"), QStringLiteral("Universe Options"));
  mSettingsButton->BuildMenu = [this] { return SettingsMenuBuild(); };
  connect(mSettingsButton, &SuperSpriteButton::MenuAction, this,
          [this](QAction* item) { SettingsMenuAction(item->data().toLongLong()); });
  bar->addWidget(mSettingsButton);
  mCaption = new ListControlFillerBar(this);
  mCaption->setMinimumHeight(21);
  mCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bar->addWidget(mCaption, 1);
  layout->addLayout(bar);

  LayoutColumns();
  UpdateUIState();
}

ShowConfig* DMXUniversesEditorPanel::Tree() const {
  auto* container = dynamic_cast<VSConfigEditorPanel*>(parentPanel);
  return container ? container->config.get() : nullptr;
}

void DMXUniversesEditorPanel::FitToFont() {
  // Two lines in each heading and three in each tile, whatever the font.
  const QFontMetrics metrics(font());
  for (HeadingLabel* heading : std::as_const(mHeadings)) heading->setMinimumHeight(metrics.height() * 2 + 2);
  mList->SetDefaultRowHeight(std::max(48, kUniverseTileLines * metrics.lineSpacing() + 10));
}

void DMXUniversesEditorPanel::changeEvent(QEvent* event) {
  VSEditorPanel::changeEvent(event);
  if (event->type() == QEvent::FontChange && mList) {
    FitToFont();
    LayoutColumns();
    mList->doItemsLayout();
  }
}

void DMXUniversesEditorPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  LayoutColumns();
}

qint64 DMXUniversesEditorPanel::NameColumnNeed() const {
  const ShowConfig* tree = Tree();
  if (!tree) return 0;
  QFont bold = font();
  bold.setBold(true);
  QFont italic = font();
  italic.setItalic(true);
  const QFontMetrics boldMetrics(bold), plainMetrics(font()), italicMetrics(italic);
  int widest = 0;
  const qint64 count = DMXKeys::EntryCount(*tree);
  for (qint64 row = 0; row < count; ++row) {
    const DMXKeys::EntryPosition position = Position(*tree, row);
    if (position.channels <= 0) continue;
    widest = std::max({widest, boldMetrics.horizontalAdvance(UniverseEntryName(*tree, row)),
                       plainMetrics.horizontalAdvance(UniverseChannelCountText(position)),
                       italicMetrics.horizontalAdvance(UniverseRangeText(position.first, position.channels))});
  }
  return widest + kUniverseNamePadding + 2;
}

void DMXUniversesEditorPanel::LayoutColumns() {
  const double w = double(mList->width() - 36);
  // A tenth of the row, or what its heading needs in a larger font.
  univColumnWidth = std::max(qint64(w * 0.1), qint64(mHeadings.first()->LinesWidth()) + kUniverseHeadingPadding);
  // The name column has a quarter of the row, and more where its names and channel counts need it
  // and Input and Output have room their texts leave free (up to half the row); those two share
  // the rest evenly.
  const qint64 least = qint64(w * 0.24);
  const qint64 tiles = (qint64(w) - univColumnWidth - least - 4) / 2;
  const qint64 spare = 2 * std::max<qint64>(0, tiles - TileColumnNeed());
  chanColumnWidth = std::clamp(NameColumnNeed(), least, std::max(least, std::min(least + spare, qint64(w * 0.5))));
  rxColumnWidth = (qint64(w) - univColumnWidth - chanColumnWidth - 4) / 2;
  univColumnX = qint64(univColumnWidth / 2.0);
  chanColumnX = qint64((univColumnWidth + 4) + chanColumnWidth / 2.0);
  rxColumnX = univColumnWidth + 4 + chanColumnWidth + 4;
  txColumnWidth = qint64(w) - rxColumnX - rxColumnWidth + 4;
  txColumnX = rxColumnX + rxColumnWidth + 4;
  // The headings stand over the drawn columns, in the same shares of the row.
  const qint64 widths[] = {univColumnWidth, chanColumnWidth, rxColumnWidth, txColumnWidth};
  for (int i = 0; i < 4; ++i) mHeadingRow->setStretch(i, int(std::max<qint64>(1, widths[i])));
  UpdateTileToolTips();
  mList->viewport()->update();
}

DMXKeys::EntryPosition DMXUniversesEditorPanel::Position(const ShowConfig& tree, qint64 row) const {
  if (mPositionsTree != &tree) {
    mPositions = DMXKeys::Positions(tree);
    mPositionsTree = &tree;
  }
  return row >= 0 && row < qint64(mPositions.size()) ? mPositions[size_t(row)] : DMXKeys::EntryPosition{};
}

void DMXUniversesEditorPanel::PaintTile(QPainter& g, int left, int top, int width, int height, double hue) const {
  if (width <= 0 || height <= 0) return;
  const qreal ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
  // Size, tint, pixel ratio and, for the plain tile, the appearance it follows.
  const quint64 key = quint64(qMin(width, 0xFFFF)) | quint64(qMin(height, 0xFFFF)) << 16 |
                      quint64(qRound(hue * 1000) + 1000) << 32 | quint64(qRound(ratio * 100) & 0x3FF) << 44 |
                      quint64(hue < 0 && ColorExtensions::IsDarkAppearance()) << 54;
  auto found = mTiles.constFind(key);
  if (found == mTiles.constEnd()) {
    // A resized list brings new sizes; the old ones are not drawn again.
    if (mTiles.size() >= 64) mTiles.clear();
    QPixmap tile(QSize(width, height) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHints(g.renderHints());
    VestroUIHelpers::DrawPanelBackground(painter, 0, 0, width, height, false, hue);
    painter.end();
    found = mTiles.insert(key, tile);
  }
  g.drawPixmap(left, top, *found);
}

bool DMXUniversesEditorPanel::PaintCellBackground(QPainter& g, qint64 row) {
  const ShowConfig* tree = Tree();
  if (!tree || row >= mList->RowCount()) return false;
  const qint64 number = Position(*tree, row).number;
  const QRectF cell = g.clipBoundingRect();
  g.fillRect(cell, ColorExtensions::UIColor(number % 2 ? kUniverseStripeOdd : kUniverseStripeEven));
  return false;
}

bool DMXUniversesEditorPanel::PaintCellText(QPainter& g, qint64 row) {
  const ShowConfig* tree = Tree();
  if (!tree) return true;
  using GraphicsExtensions::DrawFullyCenteredString;
  const int h = int(g.clipBoundingRect().height());
  const QFont base = font();
  const int line = QFontMetrics(base).lineSpacing();
  const int yTop = h / 2 - line;
  const int yMid = h / 2;
  const int yBottom = h / 2 + line;
  const DMXKeys::EntryPosition position = Position(*tree, row);
  const qint64 first = position.first;
  const qint64 channels = position.channels;
  const DMXKeys::ListStatus status{0, 0, 0, mAllocatedChannels};
  const bool beyond = status.BeyondAllocation(first + channels);
  // What the tiles are drawn over: the row's stripe, or the selection the list fills a selected
  // row with, so that their texts are shaded against what shows.
  QColor stripe = ColorExtensions::UIColor(position.number % 2 ? kUniverseStripeOdd : kUniverseStripeEven);
  if (mList->RowSelected(row)) {
    QColor selectedText;
    mList->GetRowColors(true, selectedText, stripe);
  }
  const QColor entryPen = g.pen().color();

  QFont big = base;
  big.setPointSizeF(base.pointSizeF() * 1.8);
  big.setBold(true);
  if (channels > 0) {
    g.setPen(beyond ? ColorExtensions::Legible(ColorExtensions::UIColor(kUniverseYellow), stripe) : entryPen);
    g.setFont(big);
    DrawFullyCenteredString(g, QString::number(position.number), univColumnX, yMid);
    g.setFont(base);
    const int left = int(chanColumnX - chanColumnWidth / 2);
    PaintTile(g, left, 4, int(chanColumnWidth), h - 8, -1);
    const QColor label = TileText(ColorExtensions::UIColor(kUniverseLabel), stripe, -1);
    g.setPen(label);
    QFont boldFont = base;
    boldFont.setBold(true);
    g.setFont(boldFont);
    const int room = int(chanColumnWidth) - kUniverseNamePadding;
    // Each line of the tile is laid out in its own text's direction, whichever way the list is: a
    // name cut ends in "…" where it reads to its end.
    const auto line = [&g, room, this](const QString& text, int y) {
      const GraphicsExtensions::TextDirection direction(g, text);
      DrawFullyCenteredString(g, StringExtensions::Truncate(text, g.fontMetrics(), room), chanColumnX, y);
    };
    line(UniverseEntryName(*tree, row), yTop);
    g.setFont(base);
    line(UniverseChannelCountText(position), yMid);
    const QString range = UniverseRangeText(first, channels);
    g.setPen(TileText(ColorExtensions::UIColor(beyond ? kUniverseYellow : kUniverseGrey), stripe, -1));
    QFont italic = base;
    italic.setItalic(true);
    g.setFont(italic);
    line(range, yBottom);
    g.setFont(base);
  }
  const QFontMetrics metrics(base);
  const int printBase = yTop + int(metrics.ascent() - metrics.height() / 2.0);
  if (channels > 0) {
    PaintTileText(g, false, row, stripe, printBase, yMid);
  } else {
    g.setPen(entryPen);
    g.setFont(big);
    DrawFullyCenteredString(g, QStringLiteral("+"), txColumnX - 16, yMid);
    g.setFont(base);
  }
  PaintTileText(g, true, row, stripe, printBase, yMid);
  if (row == mList->RowCount() - 1) {
    // The list closes with a line along the bottom of its last row, where the empty area begins:
    // the even stripe's colour, shaded just enough to show on the list's background.
    const int w = int(g.clipBoundingRect().width());
    g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(kUniverseStripeEven),
                                      mList->palette().color(QPalette::Base), kClosingLineContrast));
    g.drawLine(0, h - 1, w - 1, h - 1);
  }
  return true;
}

namespace {
// One styled piece of a tile's text; "\\n" inside a piece starts a new line, as in Print.
struct UniverseTileRun {
  QString text;
  bool bold = false;
  bool warning = false;  // drawn in the warning red
};
using UniverseTileRuns = std::vector<UniverseTileRun>;
const QString kUniverseTileBreak = QStringLiteral("\\n");

QString UniverseAnyOr(qint64 universe) { return universe == -1 ? QStringLiteral("Any") : QString::number(universe); }

// The text of an entry's Input tile; none when its protocol is Off (absent means Off to the
// controller, and reads so, as in the details popover) or unknown.
UniverseTileRuns UniverseInputRuns(const ShowConfig& tree, qint64 row) {
  const QString prefix = DMXKeys::UniversePrefix(row);
  const auto value = [&](const char* key, qint64 absent) { return tree.GetIntValue(prefix + QLatin1String(key), absent); };
  const qint64 universe = value(DMXKeys::kRxUniverse, -1);
  switch (value(DMXKeys::kRxProtocol, DMXKeys::kOff)) {
    case DMXKeys::kSACN: {
      const qint64 low = value(DMXKeys::kRxPriorityLow, 0);
      const qint64 high = value(DMXKeys::kRxPriorityHigh, 200);
      UniverseTileRuns runs = {{QStringLiteral("sACN"), true},
                               {QStringLiteral("\\nUniverse: ")},
                               {QString::number(universe), true},
                               {QStringLiteral("\\nPriority: ")}};
      if (low == 0 && high == 200)
        runs.push_back({QStringLiteral("All"), true});
      else if (low == high)
        runs.push_back({QString::number(low), true});
      else
        runs.insert(runs.end(), {{QString::number(low), true}, {QStringLiteral(" to ")}, {QString::number(high), true}});
      return runs;
    }
    case DMXKeys::kKiNETv1:
      return {{QStringLiteral("KiNET v1"), true}, {QStringLiteral("\\nUniverse: ")}, {UniverseAnyOr(universe), true}};
    case DMXKeys::kKiNETv2:
      return {{QStringLiteral("KiNET v2"), true},       {QStringLiteral("\\nUniverse: ")},
              {UniverseAnyOr(universe), true},          {QStringLiteral(", Port: ")},
              {QString::number(value(DMXKeys::kRxPort, -1)), true}};
    case DMXKeys::kArtNet:
      return {{QStringLiteral("Art-Net"), true},
              {QStringLiteral("\\nAddress: ")},
              {StringConversions::AddressToArtNetString(quint16(universe & 0xFFFF)), true}};
    default:
      return {};
  }
}

// The text of an entry's Output tile; none when its protocol is Off or unknown.
UniverseTileRuns UniverseOutputRuns(const ShowConfig& tree, qint64 row) {
  const QString prefix = DMXKeys::UniversePrefix(row);
  const auto value = [&](const char* key, qint64 absent) { return tree.GetIntValue(prefix + QLatin1String(key), absent); };
  const qint64 universe = value(DMXKeys::kTxUniverse, -1);
  const quint32 ip = DMXKeys::StoredAddress(tree, row);
  switch (value(DMXKeys::kTxProtocol, DMXKeys::kOff)) {
    case DMXKeys::kSACN:
      return {{QStringLiteral("sACN"), true},         {QStringLiteral("\\nUniverse: ")},
              {QString::number(universe), true},      {QStringLiteral("\\nPriority: ")},
              {QString::number(value(DMXKeys::kTxPriority, -1)), true}};
    case DMXKeys::kKiNETv1:
      return {{QStringLiteral("KiNET v1"), true},
              {QStringLiteral("\\nUniverse: ")},
              {UniverseAnyOr(universe), true},
              {QStringLiteral("\\nIP: ")},
              {StringConversions::IPToString(ip), true}};
    case DMXKeys::kKiNETv2: {
      const qint64 port = value(DMXKeys::kTxPort, -1);
      const qint64 flags = value(DMXKeys::kTxFlags, 0);
      const qint64 offset = VestroUIHelpers::Pin(value(DMXKeys::kTxOffset, -1), 0, 511);
      const qint64 count = VestroUIHelpers::Pin(value(DMXKeys::kTxCount, -1), 1, 512);
      UniverseTileRuns runs = {{QStringLiteral("KiNET v2"), true}};
      if (!tree.GetStringValue(prefix + QLatin1String(DMXKeys::kTxPortOut), QString()).isEmpty() || port <= 0)
        runs.push_back({QStringLiteral("  (update required)"), true, true});
      runs.insert(runs.end(), {{QStringLiteral("\\nChan: ")}, {QStringLiteral("%1-%2").arg(offset + 1).arg(offset + count), true}});
      if (universe != -1) runs.insert(runs.end(), {{QStringLiteral(", Univ: ")}, {QString::number(universe), true}});
      runs.insert(runs.end(), {{QStringLiteral(", Port: ")}, {QString::number(port), true}});
      if (flags & DMXKeys::kFlagChromasic) runs.insert(runs.end(), {{QStringLiteral(", ")}, {QStringLiteral("Chromasic"), true}});
      if (flags & DMXKeys::kFlagSync) runs.insert(runs.end(), {{QStringLiteral(", ")}, {QStringLiteral("Sync"), true}});
      runs.insert(runs.end(), {{QStringLiteral("\\nIP: ")}, {StringConversions::IPToString(ip), true}});
      return runs;
    }
    case DMXKeys::kArtNet: {
      const DMXKeys::ArtNetMode mode = DMXKeys::ArtNetModeOf(value(DMXKeys::kTxMode, -1), ip);
      return {{QStringLiteral("Art-Net"), true},
              {QStringLiteral("\\nAddress: ")},
              {StringConversions::AddressToArtNetString(quint16(universe & 0xFFFF)), true},
              {QStringLiteral("\\nIP: ")},
              {mode == DMXKeys::kLimited    ? QStringLiteral("Limited Broadcast")
               : mode == DMXKeys::kDirected ? QStringLiteral("Directed Broadcast")
                                            : StringConversions::IPToString(ip),
               true}};
    }
    default:
      return {};
  }
}

}  // namespace

void DMXUniversesEditorPanel::PaintTileText(QPainter& g, bool output, qint64 row, const QColor& stripe, int base,
                                            int yMid) {
  using namespace GraphicsExtensions;
  const ShowConfig& tree = *Tree();
  const QString prefix = DMXKeys::UniversePrefix(row);
  const qint64 protocol =
      tree.GetIntValue(prefix + QLatin1String(output ? DMXKeys::kTxProtocol : DMXKeys::kRxProtocol), DMXKeys::kOff);
  const double hue = DMXKeys::HueForProtocol(protocol);
  const qint64 x = output ? txColumnX : rxColumnX;
  const qint64 width = output ? txColumnWidth : rxColumnWidth;
  PaintTile(g, int(x), 4, int(width), int(g.clipBoundingRect().height()) - 8, hue);
  const QColor label = TileText(ColorExtensions::UIColor(kUniverseLabel), stripe, hue);
  g.setPen(label);
  PrintOrigin(g, x + 6, base, width - 10);
  // Where the tile is narrow, a line keeps what shows whole (a value cut to its "…" says nothing)
  // and marks what it leaves out; the row's tooltip has the whole text. Measured in the list's
  // font, as the column's need is: the painter's is whatever the last run printed in.
  const UniverseTileRuns runs = RunsThatFit(output ? UniverseOutputRuns(tree, row) : UniverseInputRuns(tree, row),
                                            font(), int(width) - 10, nullptr, kUniverseTileLines);
  g.setFont(font());
  if (protocol == DMXKeys::kOff) DrawFullyCenteredString(g, QStringLiteral("Off"), x + width / 2, yMid);
  for (const UniverseTileRun& run : runs) {
    if (run.warning) g.setPen(TileText(ColorExtensions::UIColor(kUniverseRed), stripe, hue));
    if (run.bold)
      PrintBold(g, run.text);
    else
      Print(g, run.text);
    if (run.warning) g.setPen(label);
  }
}

void DMXUniversesEditorPanel::UpdateTileToolTips() {
  const ShowConfig* tree = Tree();
  if (!tree) return;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    QStringList whole;
    const auto tile = [&](const QString& heading, const UniverseTileRuns& runs, qint64 width) {
      bool cut = false;
      GraphicsExtensions::RunsThatFit(runs, font(), int(width) - 10, &cut, kUniverseTileLines);
      if (cut) whole << heading + GraphicsExtensions::RunsPlainText(runs);
    };
    if (Position(*tree, row).channels > 0) tile(QStringLiteral("Input: "), UniverseInputRuns(*tree, row), rxColumnWidth);
    tile(QStringLiteral("Output: "), UniverseOutputRuns(*tree, row), txColumnWidth);
    mList->SetCellToolTip(row, 0, whole.join(QStringLiteral("\n\n")));
  }
}

qint64 DMXUniversesEditorPanel::TileColumnNeed() const {
  const ShowConfig* tree = Tree();
  if (!tree) return 0;
  int widest = 0;
  const qint64 count = DMXKeys::EntryCount(*tree);
  for (qint64 row = 0; row < count; ++row) {
    if (Position(*tree, row).channels > 0)
      widest = std::max(widest, GraphicsExtensions::RunsWidestLine(UniverseInputRuns(*tree, row), font()));
    widest = std::max(widest, GraphicsExtensions::RunsWidestLine(UniverseOutputRuns(*tree, row), font()));
  }
  // Nor narrower than the Input and Output headings over them.
  const int headings = std::max(mHeadings.at(2)->LinesWidth(), mHeadings.at(3)->LinesWidth());
  return std::max(widest + 10, headings + kUniverseHeadingPadding);
}

void DMXUniversesEditorPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = Tree();
  const qint64 count = tree ? DMXKeys::EntryCount(*tree) : 0;
  mList->DeleteAllRows();
  QList<QStringList> rows;
  for (qint64 i = 0; i < count; ++i) rows << QStringList{QStringLiteral("x")};
  mList->AddRows(rows);
  UpdateTileToolTips();
  if (mSelectRowAfterRebuild >= 0) {
    mList->setSelectedRow(std::min(mSelectRowAfterRebuild, mList->RowCount() - 1));
    mList->MakeSureSelectionIsVisible();
  }
  UpdateUIState();
}

void DMXUniversesEditorPanel::CopyFromFields(const QVariant&) {}

void DMXUniversesEditorPanel::AddNewUniverse(qint64 index, bool extraOutput) {
  ShowConfig* tree = Tree();
  if (!tree) return;
  const qint64 added = DMXKeys::AddEntry(*tree, index, extraOutput);
  if (added < 0) {
    SystemBeep::Beep();
    MessageDialog message;
    message.icon = MessageDialog::Icon::Caution;
    message.message = QStringLiteral("No more than 128 Universes can be added to a project.");
    DialogPresenter::AskAbout(this, message);
    return;
  }
  mSelectRowAfterRebuild = added;
  CopyToFields(QVariant(), false);
  mSelectRowAfterRebuild = -1;
  parentPanel->setTouched(true);
  UpdateUIState();
}

void DMXUniversesEditorPanel::DeleteSelectedUniverse() {
  ShowConfig* tree = Tree();
  const qint64 row = mList->selectedRow();
  if (!tree || row < 0) return;
  if (!DMXKeys::DeleteEntry(*tree, row)) {
    SystemBeep::Beep();
    return;
  }
  CopyToFields(QVariant(), false);
  parentPanel->setTouched(true);
}

DMXUniverseDetailsWindow* DMXUniversesEditorPanel::DoEditSelectedRow() {
  auto* container = dynamic_cast<VSConfigEditorPanel*>(parentPanel);
  const qint64 row = mList->selectedRow();
  if (!container || !container->config || row < 0 || row >= mList->RowCount()) return nullptr;
  // Anchored at the middle of the list, on the lower edge of the row.
  const QRect cell = mList->visualRect(mList->model()->index(int(row), 0));
  const QPoint anchor = mList->viewport()->mapTo(this, QPoint(cell.center().x(), cell.bottom()));
  auto* window = new DMXUniverseDetailsWindow(this, container->config, row, anchor);
  connect(window, &DMXUniverseDetailsWindow::Changed, this, &DMXUniversesEditorPanel::UniverseChangedHandler);
  window->ShowPopover();
  return window;
}

void DMXUniversesEditorPanel::UniverseChangedHandler() {
  mList->InvalidateAllCells();
  UpdateUIState();
  if (parentPanel) parentPanel->setTouched(true);
}

std::unique_ptr<QMenu> DMXUniversesEditorPanel::SettingsMenuBuild() {
  auto menu = std::make_unique<QMenu>();
  const ShowConfig* tree = Tree();
  const qint64 count = tree ? DMXKeys::EntryCount(*tree) : -1;
  const qint64 row = mList->selectedRow();
  const bool enabled = row >= 0 && count < DMXKeys::kMostEntries;
  const auto add = [&](const QString& text, qint64 tag) {
    QAction* item = menu->addAction(text);
    item->setData(tag);
    item->setEnabled(enabled);
  };
  add(QStringLiteral("Edit…"), kEdit);
  menu->addSeparator();
  add(QStringLiteral("Insert Universe Above Selection"), kInsertAbove);
  add(QStringLiteral("Insert Universe Below Selection"), kInsertBelow);
  menu->addSeparator();
  QString output = QStringLiteral("Add Output to Universe");
  if (enabled && tree) output += QStringLiteral(" %1").arg(VestroUIHelpers::UniverseNumberByIndex(*tree, row));
  add(output, kAddOutput);
  return menu;
}

void DMXUniversesEditorPanel::SettingsMenuAction(qint64 tag) {
  const qint64 row = mList->selectedRow();
  switch (tag) {
    case kEdit:
      DoEditSelectedRow();
      break;
    case kInsertAbove:
      AddNewUniverse(row, false);
      break;
    case kInsertBelow:
      AddNewUniverse(row + 1, false);
      break;
    case kAddOutput:
      AddNewUniverse(row + 1, true);
      break;
    default:
      break;
  }
}

void DMXUniversesEditorPanel::UpdateUIState() {
  // Every change of the list ends here: the positions are read again, and the name column fits
  // the names as they are now.
  mPositionsTree = nullptr;
  LayoutColumns();
  const ShowConfig* tree = Tree();
  const DMXKeys::ListStatus status = tree ? DMXKeys::Status(*tree) : DMXKeys::ListStatus{};
  mAllocatedChannels = status.allocated;
  mCaption->SetText(status.Caption());
  mDeleteButton->setEnabled(mList->selectedRow() >= 0);
  const bool warn = status.Exceeded();
  if (warn) mWarningLabel->setText(status.Warning());
  // The warning's hue, shaded so that it reads on the panel.
  QPalette palette = mWarningLabel->palette();
  palette.setColor(QPalette::WindowText,
                   ColorExtensions::Legible(QColor(0xCD, 0x6A, 0x06), palette.color(QPalette::Window)));
  mWarningLabel->setPalette(palette);
  mWarningIcon->setVisible(warn);
  mWarningLabel->setVisible(warn);
}
