#pragma once
// The catalogue of device models: what a model id says about the hardware.
#include <QString>
#include <QtGlobal>

class Device;

namespace DeviceExtensions {
// The single id that stands for the whole generation-3 family.
constexpr qint64 kVestro3AnyModel = 12287;

QString GetModelFromID(qint64 id);
QString GetNameFromID(qint64 id);
QString GetDescriptionFromID(qint64 id);
// Number of DMX/I-O ports; -1 when not known.
qint64 GetPortCountFromID(qint64 id);
// The hardware revision letter, "A" to "P".
QString GetRevisionFromID(qint64 id);
// Name of the small product picture among the application's pictures.
QString GetThumbnailFromID(qint64 id);

bool IsVestro1(qint64 id);
bool IsVestro1(const Device& device);
bool IsVestro1or2(qint64 id);
bool IsVestro2(qint64 id);
bool IsVestro2(const Device& device);
bool IsVestro2or3(qint64 id);
bool IsVestro2or3(const Device& device);
bool IsVestro3(qint64 id);
bool IsVestro3(const Device& device);
bool IsTarbel(qint64 id);
bool IsTarbel(const Device& device);
bool IsQuentaNode(qint64 id);
}  // namespace DeviceExtensions
