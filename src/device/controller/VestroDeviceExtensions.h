#pragma once
// Port types of controller ports and the I/O modules that can sit in a controller's slots.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace VestroDeviceExtensions {
// Module ids with a meaning of their own.
constexpr quint8 kModuleUnknown = 240;
constexpr quint8 kModuleEmptySlot = 255;
// Port types with a meaning of their own.
constexpr qint64 kPortTypeEmpty = 0;
constexpr qint64 kPortTypeUnknown = -1;

qint64 ConvertModuleIDToPortType(quint8 moduleID);
quint8 ConvertPortTypeToModuleID(qint64 portType);
// Whether a port configured with portType fits the module installed in its slot.
bool DoesPortTypeMatchModuleID(qint64 portType, qint64 moduleID);
qint64 GetDefaultPortTypeFromID(qint64 modelID);
// The types a model's ports may be set to, in the order they are offered; may be empty.
QList<qint64> GetValidPortTypesFromID(qint64 modelID);
bool IsDeviceModuleBased(qint64 modelID);
// The two-line label shown for a type; the second line may be empty.
void GetPortTypeLabels(qint64 portType, QString& line1, QString& line2);
// Name of the small picture of a type among the application's pictures.
QString GetPortTypeThumbnail(qint64 portType);
bool IsPortTypeDMX(qint64 portType);
// The button-station buses.
bool IsPortTypeStation(qint64 portType);
// The DMX output rates a port's "speed" code stands for, fastest first; a code beyond them
// reads as the fastest.
constexpr qint64 kDMXRateCount = 5;
QString DMXRateText(qint64 code);
}  // namespace VestroDeviceExtensions
