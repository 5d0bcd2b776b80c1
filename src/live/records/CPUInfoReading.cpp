#include "CPUInfoReading.h"

#include <algorithm>
#include <cmath>

#include "TimeTexts.h"
#include "live/LiveRecords.h"

namespace {
QString CPUPercentText(double value) { return QString::number(value * 100.0, 'f', 1) + QLatin1Char('%'); }

QString CPUTextOrDash(const QByteArray& text) { return text.isEmpty() ? QStringLiteral("-") : QString::fromUtf8(text); }
}  // namespace

CPUInfoReading CPUInfoReading::Read(const QByteArray& reply) {
  CPUInfoReading reading;
  // Looked for in the bytes as they came: a reply of megabytes is not converted for it.
  if (QLatin1StringView(reply.constData(), reply.size()).contains(QLatin1StringView("500 Internal Server Error"),
                                                                 Qt::CaseInsensitive)) {
    reading.outcome = Outcome::ServerError;
    return reading;
  }
  using LiveRecords::CPUInfo;
  if (reply.size() < CPUInfo::kSize) {
    reading.outcome = Outcome::Short;
    reading.error = QStringLiteral("Incomplete reply (%1 of %2 bytes)").arg(reply.size()).arg(CPUInfo::kSize);
    return reading;
  }
  const CPUInfo info(reply);
  reading.uptime = StringConversions::SecondsToDuration(qint32(info.uptime()), false);

  const quint16 cores = info.coreCount();
  for (qsizetype n = 0; n < 3; ++n) {
    if (cores == 0) continue;  // no per-core figure without cores
    const float value = float(double(info.loads(n)) / 65536.0 / cores);
    reading.loads[n].text = CPUPercentText(value);
    reading.loads[n].bar = std::max(double(value), 0.02);
  }

  const double unit = info.memoryUnit();
  const double total = double(info.totalRam()) * unit / 1048576.0;
  double used = double(info.memoryValue()) * unit / 1048576.0;
  if (used == 0) used = (double(info.totalRam()) - double(info.freeRam())) * unit / 1048576.0;
  if (total > 0) {
    const float value = float(1.0 - (total - used) / total);
    reading.memory.bar = value;
    reading.memory.text = CPUPercentText(value);
  }

  if (info.cpuTemperature() > 0) {
    Temperature temperature;
    temperature.yellowLevel = info.cpuType() == 3 ? 0.6 : 0.5;
    const float celsius = float(info.cpuTemperature()) / 1000.0f;
    temperature.text = QString::number(double(celsius), 'g', 7) + QStringLiteral("°C");
    float bar = celsius / 100.0f;
    bar = bar - 0.3f;
    bar = bar * 1.4286f;
    temperature.bar = std::clamp(double(bar), 0.02, 1.0);
    reading.temperature = temperature;
  }

  switch (cores) {
    case 1:
      reading.cores = QStringLiteral("Single Core");
      break;
    case 2:
      reading.cores = QStringLiteral("Dual Core");
      break;
    case 4:
      reading.cores = QStringLiteral("Quad Core");
      break;
    default:
      reading.cores = QString::number(cores) + QStringLiteral(" Core");
  }
  switch (info.cpuType()) {
    case 1:
      reading.cores += QStringLiteral(" PXA166");
      break;
    case 2:
      reading.cores += QStringLiteral(" i.MX8M Nano");
      break;
    case 3:
      reading.cores += QStringLiteral(" i.MX8M Mini");
      break;
    default:
      break;
  }
  // The lower clock first, whichever field holds it; one figure when both are the same.
  const quint16 low = std::min(info.cpuClock(), info.secondClock());
  const quint16 high = std::max(info.cpuClock(), info.secondClock());
  reading.speed =
      low == high ? QString::number(high) + QStringLiteral(" MHz") : QStringLiteral("%1~%2 MHz").arg(low).arg(high);
  reading.iopFirmware = CPUTextOrDash(info.iopFirmware());
  reading.iopSpeed =
      info.infoValue() == 0 ? QStringLiteral("-") : QString::number(info.infoValue()) + QStringLiteral(" MHz");
  reading.coreVersion = CPUTextOrDash(info.coreVersion());
  reading.webLibVersion = CPUTextOrDash(info.webLibVersion());
  return reading;
}
