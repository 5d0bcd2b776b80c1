#include "CommandContextView.h"

#include <QPainter>

#include "BinaryHelpers.h"
#include "ChannelGroups.h"
#include "ShowValueNotations.h"
#include "StringExtensionsTruncate.h"
#include "base/VestroUIHelpers.h"
#include "controller/VestroLive.h"

namespace CommandContextTexts {
namespace {
QString NameText(const QByteArray& bytes) {
  const qsizetype end = bytes.indexOf('\0');
  return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}
}  // namespace

QList<Field> Fields(const LiveRecords::CmdContext& context) {
  const quint8 p = quint8(context.playback + 1);
  const quint8 count = context.liveIndex;
  const bool regular = p <= count;
  const QColor white(0xFF, 0xFF, 0xFF);
  const QColor c = regular ? VestroUIHelpers::GetSourceColor(p) : white;

  ResourceExtensions::FadeTimes times;
  times.upTime = context.fadeTimes[0];
  times.upDelay = context.fadeTimes[1];
  times.downTime = context.fadeTimes[2];
  times.downDelay = context.fadeTimes[3];
  const QString time = StringConversions::FadeTimeString(times);

  qint64 k = context.targetType;
  if (k == 7) k = 999;
  if (k == 16) k = 998;
  if (k == 17) k = 997;
  const QString name = VestroUIHelpers::GetTargetName(k);
  const qint64 base = VestroUIHelpers::GetTargetBaseIndex(k);
  QString target;
  if (k == 5 || k == 997) {
    target = name + u' ' + StringConversions::GroupString(context.fixtureBuf, base);
  } else if (k == 8) {
    const QByteArray& m = context.selectBuf;
    if (MemoryBlockExtensions::BitCount(m) == 1 && MemoryBlockExtensions::BitTest(m, count)) {
      target = QStringLiteral("Live");
    } else {
      target = name + u' ' + StringConversions::GroupString(m, base);
      const QString live = u' ' + QString::number(qint64(count) + 1);
      const qsizetype at = target.indexOf(live);
      if (at >= 0) target.replace(at, live.size(), QStringLiteral(" Live"));
    }
  } else {
    target = name + u' ' + StringConversions::GroupString(context.selectBuf, base);
  }
  const QString filter = NameText(context.filterStr);
  if (!filter.isEmpty()) target += QStringLiteral(" (") + filter + u')';
  if (target.size() > 64) target = target.left(64) + u'…';

  const QString stack = NameText(context.stackName);
  const QString zone = NameText(context.zoneName);
  QString station = StringConversions::GroupString(context.stationBuf, 0);
  if (context.stationAt >= 0) station += QStringLiteral(" @ ") + QString::number(context.stationAt);

  const QColor playbackColour = p != 0 ? c : white;
  const QColor targetColour = VestroUIHelpers::TargetUsesPlaybackColor(k) && p != 0 ? c : white;
  return {
      {QStringLiteral("Playback: "), QStringLiteral("Pb: "), regular ? QString::number(p) : QStringLiteral("Live"),
       false, playbackColour},
      {QStringLiteral("Time: "), QStringLiteral("Tm: "), time == u"0" ? QStringLiteral("None") : time, time == u"0", c},
      {QStringLiteral("Target: "), QStringLiteral("Tg: "), target.startsWith(u' ') ? QStringLiteral("None") : target,
       target.startsWith(u' '), targetColour},
      {QStringLiteral("Stack: "), QStringLiteral("Sk: "), stack.isEmpty() ? QStringLiteral("Default") : stack,
       stack.isEmpty(), targetColour},
      {QStringLiteral("Zone: "), QStringLiteral("Zn: "), zone.isEmpty() ? QStringLiteral("None") : zone, zone.isEmpty(),
       c},
      {QStringLiteral("Station: "), QStringLiteral("St: "), station == u"0" ? QStringLiteral("Default") : station,
       station == u"0", c},
      {QStringLiteral("Page: "), QStringLiteral("Pg: "),
       context.page < 0 ? QStringLiteral("None") : QString::number(context.page), context.page < 0, c},
  };
}
}  // namespace CommandContextTexts

CommandContextView::CommandContextView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CommandContextView::~CommandContextView() {
  if (mVestro) mVestro->WebSocketObserverRemove(this, {LiveRecords::kCTXD});
}

void CommandContextView::setVestro(Vestro* vestro) {
  if (mVestro && mVestro != vestro) mVestro->WebSocketObserverRemove(this, {LiveRecords::kCTXD});
  mVestro = vestro;
  if (vestro) vestro->WebSocketObserverAdd(this, window(), {LiveRecords::kCTXD});
  update();
}

void CommandContextView::WebSocketMessage(quint32, const QByteArray&) { update(); }

QSize CommandContextView::sizeHint() const { return QSize(529, fontMetrics().height() + 2); }

void CommandContextView::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), QColor(0x22, 0x22, 0x22));
  if (!mVestro) return;
  const QList<CommandContextTexts::Field> fields = CommandContextTexts::Fields(mVestro->context());
  QFont plain = font();
  QFont bold = plain;
  bold.setBold(true);
  QFont italic = plain;
  italic.setItalic(true);
  // Long labels while they fit beside the values with room to spare, else the short ones.
  const QFontMetrics boldMetrics(bold);
  qint64 values = 0;
  for (const auto& field : fields) values += boldMetrics.horizontalAdvance(field.value);
  const bool shortLabels = 400 + values > width();
  const int baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
  qint64 x = 0;
  for (const auto& field : fields) {
    if (x >= width()) break;
    g.setFont(plain);
    g.setPen(QColor(0x8E, 0x8E, 0x8E));
    const QString label = shortLabels ? field.shortLabel : field.longLabel;
    g.drawText(QPointF(double(x), double(baseline)), label);
    x += g.fontMetrics().horizontalAdvance(label);
    g.setFont(field.placeholder ? italic : bold);
    // Greys a shade lighter than the design's, to read at 4.5:1 on the dark ground.
    g.setPen(field.placeholder ? QColor(0x8E, 0x8E, 0x8E) : field.colour);
    const QString value = StringExtensions::Truncate(field.value, g.fontMetrics(), std::max<qint64>(0, width() - x));
    g.drawText(QPointF(double(x), double(baseline)), value);
    x += g.fontMetrics().horizontalAdvance(value) + 14;
  }
}
