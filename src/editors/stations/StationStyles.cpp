#include "StationStyles.h"

#include "StationResource.h"

bool StationStyles::Is(const QString& style, const char* name) {
  return style.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

std::optional<StationStyles::Viewport> StationStyles::DefaultViewport(const QString& style) {
  if (Is(style, kTarbel)) return Viewport{640, 400, 4};
  if (Is(style, kCustom)) return Viewport{1024, 768, 2};
  if (Is(style, kSelvane) || Is(style, kTovra)) return Viewport{196, 324, 2};
  return std::nullopt;
}

void StationStyles::SetDefaultStationParams(StationResource& station) {
  const std::optional<Viewport> viewport = DefaultViewport(station.style());
  if (!viewport) return;
  station.setViewportWidth(viewport->width);
  station.setViewportHeight(viewport->height);
  station.setViewportScaleMode(viewport->scaleMode);
}

bool StationStyles::NewStationInstanceIsPaged(const QString& style) { return Is(style, kTarbel) || Is(style, kCustom); }

QByteArray StationStyles::CreateBlankLayoutTemplate(const StationResource& station) {
  const QString style = station.style();
  if (Is(style, kTarbel) || Is(style, kCustom)) return QByteArrayLiteral("{ \"background\":\"#69c\", \"controls\":[] }\n");
  const bool tovra = Is(style, kTovra);
  if (!tovra && !Is(style, kSelvane)) return QByteArray();
  // The eight-button control draws both kinds; the six-button one names it as its resource.
  const QByteArray type = tovra ? QByteArrayLiteral("\"type\":\"vsTovra\", \"resource\":\"vsSelvane\"")
                                : QByteArrayLiteral("\"type\":\"vsSelvane\"");
  return QByteArrayLiteral("{ \"background\":\"#fff\", \"controls\":[{ \"x\":0, \"y\":0, ") + type +
         QByteArrayLiteral(", \"width\":196, \"height\":324, \"numButtons\":") + QByteArray::number(station.buttons()) +
         QByteArrayLiteral(", \"stationColor\":") + QByteArray::number(station.colorID()) +
         QByteArrayLiteral(", \"stationNumber\":1, \"svg_id\":\"VestroStudioSvg1\" }] }\n");
}

bool StationStyles::ApplyTypeChoice(StationResource& station, qint64 tag, bool& askCustom) {
  askCustom = false;
  switch (TypeTag(tag)) {
    case TypeTag::Selvane:
    case TypeTag::Tovra: {
      const bool selvane = TypeTag(tag) == TypeTag::Selvane;
      station.setDriverID(kBusDriver);
      station.setStyle(QLatin1String(selvane ? kSelvane : kTovra));
      if (station.station() < 1) station.setStation(1);
      if (station.hubID() < 0) station.setHubID(0);
      const qint64 most = selvane ? 8 : 6;
      if (station.buttons() > most) station.setButtons(most);
      station.setContacts(0);
      station.setOutputs(0);
      station.setPorts(0);
      return true;
    }
    case TypeTag::Tarbel:
      station.setDriverID(kTouchscreenDriver);
      station.setStyle(QLatin1String(kTarbel));
      station.setContacts(2);
      station.setOutputs(2);
      station.setPorts(0);
      return true;
    case TypeTag::Custom:
      station.setDriverID(kTouchscreenDriver);
      station.setStyle(QLatin1String(kCustom));
      station.setContacts(0);
      station.setOutputs(0);
      station.setPorts(0);
      askCustom = true;
      return true;
    case TypeTag::DX5:
      station.setDriverID(kBusDriver);
      station.setStyle(QLatin1String(kDX5));
      station.setButtons(0);
      station.setContacts(8);
      station.setOutputs(8);
      station.setPorts(0);
      return true;
  }
  return false;
}

std::optional<StationStyles::TypeTag> StationStyles::TypeOf(const StationResource& station) {
  if (station.driverID() == kBuiltInDriver) return std::nullopt;
  const QString style = station.style();
  if (Is(style, kSelvane)) return TypeTag::Selvane;
  if (Is(style, kTovra)) return TypeTag::Tovra;
  if (Is(style, kTarbel)) return TypeTag::Tarbel;
  if (Is(style, kCustom)) return TypeTag::Custom;
  if (Is(style, kDX5)) return TypeTag::DX5;
  return std::nullopt;
}
