#include "StationCommands.h"

#include "TriggerResource.h"

std::optional<QString> StationCommands::LoadPage(qint64 station, qint64 page) {
  if (page < 1) return std::nullopt;
  return QStringLiteral("Load Page %1.%2").arg(station).arg(page);
}

QString StationCommands::TestLine(qint64 kind, qint64 station, qint64 page, qint64 number, bool press) {
  QString line;
  switch (kind) {
    case TriggerResource::kButton:
      line = QStringLiteral("STATION %1").arg(station);
      if (page > 0) line += QStringLiteral(" PAGE %1").arg(page);
      line += QStringLiteral(" BUTTON %1").arg(number);
      break;
    case TriggerResource::kContact:
      line = QStringLiteral("STATION %1 CONTACT %2").arg(station).arg(number);
      break;
    case TriggerResource::kControl:
      line = QStringLiteral("CONTROL %1").arg(number);
      break;
    default:
      return QString();
  }
  return line + (press ? QStringLiteral(" PRESS") : QStringLiteral(" RELEASE"));
}
