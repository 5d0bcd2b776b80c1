#pragma once
// A controller as the context value of a request: the reply finds the controller it was sent
// for, or nothing when that controller has gone meanwhile. Rows move as devices come and go, so
// a request never names a row.
#include <QMetaType>
#include <QPointer>
#include <QVariant>

#include "controller/Vestro.h"

struct DeviceContext {
  QPointer<Vestro> vestro;
};
Q_DECLARE_METATYPE(DeviceContext)

namespace DeviceContexts {
inline QVariant Of(Vestro* vestro) { return QVariant::fromValue(DeviceContext{vestro}); }
// The controller a context names; none for any other value or a controller that has gone.
inline Vestro* VestroOf(const QVariant& context) {
  if (context.metaType() != QMetaType::fromType<DeviceContext>()) return nullptr;
  return context.value<DeviceContext>().vestro.data();
}
inline bool IsDeviceContext(const QVariant& context) {
  return context.metaType() == QMetaType::fromType<DeviceContext>();
}
}  // namespace DeviceContexts
