#include "LCDView.h"

#include <QPainter>
#include <algorithm>

#include "ColorExtensions.h"
#include "ResourcePictures.h"

namespace {
constexpr qsizetype kColumns = 40;

// One display line: the left field flush left, the right one flush right, cut to fit.
QString Line(const QString& left, const QString& right) {
  const qsizetype r = std::min(right.size(), kColumns);
  const qsizetype l = std::min(left.size(), kColumns - r);
  return left.left(l) + QString(kColumns - l - r, QLatin1Char(' ')) + right.left(r);
}
}  // namespace

LCDView::LCDView(QWidget* parent) : QWidget(parent) {}

void LCDView::setBacklight(qint64 level) {
  mBacklight = level;
  update();
}

void LCDView::setText(const QString& text) {
  mText = text;
  mTextTL.clear();
  mTextTR.clear();
  mTextBL.clear();
  mTextBR.clear();
  update();
}

void LCDView::SetField(QString& field, const QString& text) {
  field = text;
  RebuildTextFromFields();
  update();
}

void LCDView::setTextTL(const QString& text) { SetField(mTextTL, text); }
void LCDView::setTextTR(const QString& text) { SetField(mTextTR, text); }
void LCDView::setTextBL(const QString& text) { SetField(mTextBL, text); }
void LCDView::setTextBR(const QString& text) { SetField(mTextBR, text); }

void LCDView::RebuildTextFromFields() { mText = Line(mTextTL, mTextTR) + Line(mTextBL, mTextBR); }

void LCDView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor base = backlightColor.rgba() == qRgb(0, 0, 0) ? ColorExtensions::UIColor(2) : backlightColor;
  const QColor background = ColorExtensions::Mix(base, QColor(143, 143, 136), 1.0 - double(mBacklight) / 255.0);
  painter.fillRect(rect(), background);
  painter.setPen(ColorExtensions::UIColor(42));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width() - 1, height() - 1);

  const int cellWidth = size == 2 ? 10 : size == 3 ? 15 : 5;
  const int cellHeight = cellWidth * 8 / 5;
  QString sheetName = QStringLiteral("LCD_%1x%2").arg(cellWidth).arg(cellHeight);
  if (background.valueF() < 0.5) sheetName += QStringLiteral("_Dark");
  const QImage sheet = ResourcePictures::Picture(sheetName);

  qint64 x = 12, y = 12, position = 0;
  for (char32_t code : mText.toUcs4()) {
    ++position;
    if (code == 228) code = 23;
    if (code == 229) code = 24;
    if (code == 230) code = 27;
    const qint64 column = code % 32, row = code / 32;
    // Cells beyond the sheet, and characters beyond the control, draw nothing.
    if (code != 32 && (row + 1) * cellHeight <= sheet.height() && x < width() && y < height())
      painter.drawImage(QPoint(int(x), int(y)), sheet,
                        QRect(int(column) * cellWidth, int(row) * cellHeight, cellWidth, cellHeight));
    x += cellWidth + size;
    if (position == kColumns) {
      x = 12;
      y += cellHeight + 2 * size;
    }
  }
}
