#include "base/TalvicDisplay.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ColorExtensions.h"
#include "StringExtensionsTruncate.h"
#include "Talvic.h"
#include "TalvicCommand.h"
#include "base/TalvicDrawing.h"

namespace {
constexpr qint64 kLeft = 8;
const QString kDisplayEllipsis = QStringLiteral("…");
}  // namespace

TalvicDisplay::TalvicDisplay(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TalvicDisplay::setCodeString(const QString& code) {
  mCodeString = code;
  update();
}

void TalvicDisplay::setLineNumber(qint64 number) {
  mLineNumber = number;
  update();
}

void TalvicDisplay::setOverrideString(const QString& text) {
  mOverrideString = text;
  update();
}

void TalvicDisplay::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QColor background = consoleMode ? QColor(51, 51, 51) : ColorExtensions::UIColor(2);
  g.fillRect(rect(), background);
  if (!consoleMode) {
    g.setPen(ColorExtensions::UIColor(42));
    g.drawRect(0, 0, width() - 1, height() - 1);
  }

  const qint64 y = height() - 7;
  const QColor textColour = consoleMode ? QColor(255, 255, 255) : ColorExtensions::UIColor(22);
  g.setPen(textColour);
  if (!mOverrideString.isEmpty()) {
    g.drawText(QPointF(double(kLeft), double(y)),
               StringExtensions::Truncate(mOverrideString, g.fontMetrics(), width() - 2 * kLeft));
    return;
  }

  const Talvic script(mCodeString);
  qint64 x = kLeft;
  if (mLineNumber > 0) {
    const QString label = QStringLiteral("Line %1:  ").arg(mLineNumber);
    g.drawText(QPointF(double(x), double(y)), label);
    x += qint64(QFontMetricsF(g.font()).horizontalAdvance(label));
  }
  const bool light = !(consoleMode || ColorExtensions::IsDarkAppearance());
  for (const TalvicCommand& command : script.GetCommands()) {
    TalvicDrawing::DrawTalvicCommand(g, x, y, command, light);
    if (x > width()) break;  // the rest would not show
  }
  TalvicDrawing::DrawUnparsedString(g, script.unparsedStr, x, y, light);

  // A line longer than the strip ends in "…" at the right edge, so that the cut is not taken for
  // the end of the line. The unread rest's box reaches 4 pixels past its text.
  const qint64 end =
      script.unparsedStr.isEmpty() ? x : x + qint64(QFontMetricsF(g.font()).horizontalAdvance(script.unparsedStr)) + 4;
  if (end <= width() - 1) return;
  g.setFont(font());
  const qint64 room = qint64(QFontMetricsF(g.font()).horizontalAdvance(kDisplayEllipsis)) + 6;
  const qint64 left = width() - 1 - room;
  g.fillRect(QRect(int(left), 1, int(room), height() - 2), background);
  g.setPen(textColour);
  g.drawText(QPointF(double(left + 3), double(y)), kDisplayEllipsis);
}
