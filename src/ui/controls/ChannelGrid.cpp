#include "ChannelGrid.h"

#include <QPainter>
#include <algorithm>
#include <limits>

#include "ColorExtensions.h"
#include "FrameDrawing.h"
#include "PlatformFonts.h"
#include "base/GraphicsExtensions.h"

namespace {
constexpr int kGridMargin = 6;
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 28;
constexpr int kCellGap = 2;
constexpr int kNumberY = 8;
constexpr int kLevelY = 19;
// Room kept free at each side of a cell's numbers.
constexpr int kDigitsInset = 1;

// Scroll bar values are ints and not negative: a grid too low for one row gets page step 0.
int ToInt(qint64 value) { return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max())); }
}  // namespace

ChannelGrid::ChannelGrid(QWidget* parent) : QWidget(parent) {}

void ChannelGrid::setStartingRow(qint64 row) {
  mStartingRow = row;
  update();
}

void ChannelGrid::UpdateScrollBar() {
  if (!scrollControl) return;
  scrollControl->setMaximum(mVisibleRows < mRowCount ? ToInt(mRowCount - mVisibleRows) : 0);
  scrollControl->setPageStep(ToInt(mVisibleRows - 1));
}

void ChannelGrid::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const int w = width();
  const int h = height();
  const QColor background = ColorExtensions::UIColor(2);
  g.fillRect(0, 0, w, h, background);
  g.setPen(ColorExtensions::UIColor(42));
  FrameDrawing::FrameRect(g, QRect(0, 0, w, h));

  QRect cell(kGridMargin, kGridMargin, kCellWidth, kCellHeight);
  qint64 skip = mStartingRow;
  qint64 rows = 1;
  if (!values.isEmpty()) {
    // Three digits of the cells next to each other never touch: narrower or smaller digits where
    // the font is too wide for the cell.
    QFont font = g.font();
    font.setPointSize(10);
    g.setFont(PlatformFonts::FittedToWidth(font, QStringLiteral("888"), kCellWidth - 2 * kDigitsInset));
    const QColor fill = ColorExtensions::UIColor(36);
    const QColor number = ColorExtensions::Legible(ColorExtensions::UIColor(42), fill);
    const QColor level = ColorExtensions::Legible(ColorExtensions::UIColor(22), fill);
    for (qsizetype i = 0; i < values.size(); ++i) {
      // Cells below the bottom edge are laid out for the row count but cannot be seen.
      if (skip <= 0 && cell.top() < h) {
        g.fillRect(cell, fill);
        const int centre = cell.left() + kCellWidth / 2;
        g.setPen(number);
        GraphicsExtensions::DrawFullyCenteredString(g, QString::number(i + 1), centre, cell.top() + kNumberY);
        g.setPen(level);
        GraphicsExtensions::DrawFullyCenteredString(g, QString::number(quint8(values[i])), centre,
                                                    cell.top() + kLevelY);
      }
      cell.translate(kCellWidth + kCellGap, 0);
      if (cell.left() + cell.width() >= w - kGridMargin) {
        // A skipped row is laid out on the line the first drawn row will use.
        if (skip > 0) {
          --skip;
        } else {
          cell.translate(0, kCellHeight + kCellGap);
        }
        cell.moveLeft(kGridMargin);
        ++rows;
      }
    }
  } else {
    QFont font = g.font();
    font.setPointSize(18);
    g.setFont(font);
    g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(40), background));
    GraphicsExtensions::DrawFullyCenteredString(g, QStringLiteral("No DMX Input Detected"), w / 2, 36);
  }

  const qint64 visible = (h - 2) / (kCellHeight + kCellGap);
  if (rows != mRowCount || visible != mVisibleRows) {
    mRowCount = rows;
    mVisibleRows = visible;
    UpdateScrollBar();
  }
}
