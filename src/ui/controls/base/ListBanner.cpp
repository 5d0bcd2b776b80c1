#include "base/ListBanner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ColorExtensions.h"

namespace {
// The list's own font, bold and italic.
QFont BannerFont(const QWidget& viewport) {
  QFont font = viewport.font();
  font.setBold(true);
  font.setItalic(true);
  return font;
}

// The band stands this far inside the viewport's sides, its text this far inside the band's.
constexpr qreal kBandInset = 20;
constexpr qreal kTextInset = 12;

qreal BandWidth(const QWidget& viewport) { return std::max<qreal>(0, viewport.width() - 2 * kBandInset); }
qreal TextRoom(const QWidget& viewport) { return std::max<qreal>(0, BandWidth(viewport) - 2 * kTextInset); }

// The height of one line of the empty text wrapped to the band's room.
qreal WrappedHeight(const QFontMetricsF& metrics, qreal room, const QString& line) {
  return metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, line).height();
}

// Draws the band with the lines, wrapped or cut to its width.
void PaintBanner(QWidget& viewport, const QStringList& lines, bool wrap) {
  QPainter g(&viewport);
  g.setRenderHint(QPainter::Antialiasing, true);
  const QFont font = BannerFont(viewport);
  g.setFont(font);
  const QFontMetricsF metrics(font);
  const qreal width = BandWidth(viewport);
  const qreal room = TextRoom(viewport);
  QList<QRectF> places;
  qreal height = 0;
  for (const QString& line : lines) {
    const qreal tall = wrap ? WrappedHeight(metrics, room, line) : metrics.height();
    places.append(QRectF(kBandInset + kTextInset, 12 + 4 + height, room, std::max(tall, metrics.height())));
    height += places.constLast().height();
  }
  const QRectF box(kBandInset, 12, width, height + 9);
  QColor green = ColorExtensions::UIColor(38);
  green.setAlpha(64);
  g.setPen(Qt::NoPen);
  g.setBrush(green);
  g.drawRoundedRect(box, 16, 16);
  // The band's green over the list's own background, so the text is judged on what shows.
  const QColor behind =
      ColorExtensions::Mix(viewport.palette().color(QPalette::Base), ColorExtensions::UIColor(38), 0.25);
  g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(22), behind));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (wrap)
      g.drawText(places.at(i), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.at(i));
    else
      g.drawText(places.at(i), Qt::AlignCenter, metrics.elidedText(lines.at(i), Qt::ElideRight, room));
  }
}
}  // namespace

namespace ListBanner {
void Paint(QWidget& viewport, const QString& firstLine, const QString& secondLine) {
  PaintBanner(viewport, {firstLine, secondLine}, false);
}

void PaintText(QWidget& viewport, const QString& text) { PaintBanner(viewport, text.split(QLatin1Char('\n')), true); }

int TextLines(const QWidget& viewport, const QString& text) {
  const QFontMetricsF metrics(BannerFont(viewport));
  const qreal room = TextRoom(viewport);
  int lines = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    lines += std::max(1, int(std::lround(WrappedHeight(metrics, room, line) / metrics.height())));
  return lines;
}

int WidthForLines(const QWidget& viewport, const QString& text, int lines) {
  const QFontMetricsF metrics(BannerFont(viewport));
  const QStringList parts = text.split(QLatin1Char('\n'));
  const auto shown = [&](qreal room) {
    int count = 0;
    for (const QString& line : parts)
      count += std::max(1, int(std::lround(WrappedHeight(metrics, room, line) / metrics.height())));
    return count;
  };
  // The text's lines whole take the most; the fewer lines, the wider: the narrowest room that
  // shows at most `lines` of them, found by halving.
  qreal widest = 0;
  for (const QString& line : parts) widest = std::max(widest, metrics.horizontalAdvance(line));
  int low = 1;
  int high = int(std::ceil(widest)) + 1;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (shown(middle) <= lines)
      high = middle;
    else
      low = middle + 1;
  }
  return high + int(std::ceil(2 * (kBandInset + kTextInset)));
}
}  // namespace ListBanner
