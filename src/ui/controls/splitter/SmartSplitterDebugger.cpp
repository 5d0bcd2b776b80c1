#ifdef VS_SPLITTER_DEBUG
#include "SmartSplitterDebugger.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "DialogPresenter.h"
#include "SmartSplitter.h"

namespace {
// Opacities of the marks: outlines and lines about 73 %, label boxes about 87 %.
constexpr int kLineAlpha = 255 - 0x44;
constexpr int kBoxAlpha = 255 - 0x22;

QColor WithAlpha(QColor colour, int alpha) {
  colour.setAlpha(alpha);
  return colour;
}

QFont LabelFont() {
  QFont font(QStringLiteral("Geneva"), 9);
  font.setBold(true);
  return font;
}

int Pixels(qint64 value) { return static_cast<int>(std::clamp<qint64>(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); }

// Marks replace what the buffer holds, opacity included.
void PrepareMarkPainter(QPainter& painter, const QColor& colour) {
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  QPen pen(WithAlpha(colour, kLineAlpha), 2);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
}
}  // namespace

SmartSplitterDebugger::SmartSplitterDebugger(QWidget* window) : QWidget(window) {
  setGeometry(0, 0, window->width(), window->height());
  window->installEventFilter(this);
  mBoxHeight = 11;
}

bool SmartSplitterDebugger::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    resize(static_cast<QResizeEvent*>(event)->size());
  }
  return QWidget::eventFilter(watched, event);
}

QRect SmartSplitterDebugger::drawnRect() const {
  if (mMaxXdrawn <= mMinXdrawn || mMaxYdrawn <= mMinYdrawn) return QRect();
  return QRect(Pixels(mMinXdrawn), Pixels(mMinYdrawn), Pixels(mMaxXdrawn - mMinXdrawn),
               Pixels(mMaxYdrawn - mMinYdrawn));
}

void SmartSplitterDebugger::paintEvent(QPaintEvent*) {
  if (debug && !mP.isNull()) {
    const QRect drawn = drawnRect();
    if (!drawn.isEmpty()) {
      QPainter painter(this);
      painter.drawImage(drawn, mP, drawn);
    }
  }
  // A resize clears only after the old marks were shown once more.
  if (width() != mLastWidth || height() != mLastHeight) clearP();
  mLastWidth = width();
  mLastHeight = height();
}

bool SmartSplitterDebugger::createP() {
  if (debug && mP.isNull()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) mP = QImage(screen->size(), QImage::Format_ARGB32_Premultiplied);
    if (mP.isNull()) {
      if (!mAlreadyWarned) {
        mAlreadyWarned = true;
        MessageDialog dialog;
        dialog.message =
            QStringLiteral("CanvasSmartSplitterDebugger can not be initialized.   Not enough available memory.");
        // The debugger may go with its splitter while the note is up.
        if (!DialogPresenter::AskAbout(this, dialog)) return true;
      }
    } else {
      mP.fill(Qt::transparent);
    }
  }
  return mP.isNull();
}

void SmartSplitterDebugger::clearP() {
  if (createP()) return;
  QPainter painter(&mP);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(0, 0, width(), height(), Qt::transparent);
  mMinXdrawn = width();
  mMinYdrawn = height();
  mMaxXdrawn = 0;
  mMaxYdrawn = 0;
}

void SmartSplitterDebugger::drawRect(qint64 x, qint64 y, qint64 width, qint64 height) {
  QPainter painter(&mP);
  PrepareMarkPainter(painter, mColour);
  painter.drawRect(Pixels(x), Pixels(y), Pixels(width), Pixels(height));
  mMinXdrawn = std::min(mMinXdrawn, x);
  mMinYdrawn = std::min(mMinYdrawn, y);
  mMaxXdrawn = std::max(mMaxXdrawn, x + width);
  mMaxYdrawn = std::max(mMaxYdrawn, y + height);
}

void SmartSplitterDebugger::drawLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2) {
  QPainter painter(&mP);
  PrepareMarkPainter(painter, mColour);
  painter.drawLine(Pixels(x1), Pixels(y1), Pixels(x2), Pixels(y2));
}

void SmartSplitterDebugger::drawBox(QWidget* control) {
  const QRect bounds = control->geometry();
  drawRect(bounds.x(), bounds.y(), bounds.width(), bounds.height());
  if (control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide)) drawX(control);
}

void SmartSplitterDebugger::drawX(QWidget* control) {
  const qint64 l = control->x(), t = control->y(), w = control->width(), h = control->height();
  drawLine(l, t, l + w - 2, t + h - 2);
  drawLine(l, t + h - 2, l + w - 2, t);
}

void SmartSplitterDebugger::drawBoxedString(const QString& text, qint64 x, qint64 y, qint64 align) {
  const QFont font = LabelFont();
  const qint64 w = QFontMetrics(font, &mP).horizontalAdvance(text) + 2;
  if (align == 1) {
    x -= w / 2;
  } else if (align == 2) {
    x -= w;
  }
  QPainter painter(&mP);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(Pixels(x), Pixels(y), Pixels(w), Pixels(mBoxHeight), WithAlpha(mColour, kBoxAlpha));
  // The text takes the box's opacity.
  painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  painter.setFont(font);
  painter.setPen(QColor::fromHsvF(0, 0, 0.94));
  painter.drawText(Pixels(x + 1), Pixels(y + 9), text);
}

void SmartSplitterDebugger::markControl(QWidget* control) {
  if (mP.isNull() || !control) return;
  mColour = QColor(200, 0, 0);
  drawBox(control);
}

void SmartSplitterDebugger::markSplitter(SmartSplitter* splitter, qint64 minLimit, qint64 maxLimit, bool vertical) {
  if (mP.isNull() || !splitter) return;
  const QColor green(0, 150, 0);
  const QColor blue(0, 0, 150);
  mColour = green;
  drawBox(splitter);
  const qint64 l = splitter->x(), t = splitter->y(), w = splitter->width(), h = splitter->height();
  const qint64 oMin = splitter->MinLimitOffset, oMax = splitter->MaxLimitOffset, b = mBoxHeight;
  const QString minOffsetText = QStringLiteral("minLOffset=") + QString::number(oMin);
  const QString maxOffsetText = QStringLiteral("maxLOffset=") + QString::number(oMax);
  const QString minText = QStringLiteral("minLimit=") + QString::number(minLimit);
  const QString maxText = QStringLiteral("maxLimit=") + QString::number(maxLimit);
  mColour = blue;
  if (vertical) {
    drawLine(minLimit + oMin, t, minLimit + oMin, t + h - 2);
    drawBoxedString(minOffsetText, minLimit + oMin, t + h / 2 - b, 0);
    drawLine(maxLimit - oMax, t, maxLimit - oMax, t + h - 2);
    drawBoxedString(maxOffsetText, maxLimit - oMax, t + h / 2, 2);
    mColour = green;
    drawRect(minLimit, t, maxLimit - minLimit, h);
    drawLine(minLimit + 20, t, maxLimit - 22, t + h - 2);
    drawBoxedString(minText, minLimit, t, 0);
    drawBoxedString(maxText, maxLimit, t + h - b, 2);
  } else {
    drawLine(l, minLimit + oMin, l + w - 2, minLimit + oMin);
    drawBoxedString(minOffsetText, l + w / 2, minLimit + oMin, 1);
    drawLine(l, maxLimit - oMax, l + w - 2, maxLimit - oMax);
    drawBoxedString(maxOffsetText, l + w / 2, maxLimit - oMax - b + 2, 1);
    mColour = green;
    drawRect(l, minLimit, w, maxLimit - minLimit);
    drawLine(l + 20, minLimit, l + w - 22, maxLimit - 2);
    drawBoxedString(minText, l, minLimit, 0);
    drawBoxedString(maxText, l + w, maxLimit - b, 2);
  }
}
#endif
