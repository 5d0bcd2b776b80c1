#pragma once
// Lets the show tests carry records in their data tables.
#include <QMetaType>
#include <memory>

#include "Resource.h"

Q_DECLARE_METATYPE(std::shared_ptr<Resource>)
