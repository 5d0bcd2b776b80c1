#pragma once
// What the user is told when a record was stored under its new number but the file of its old
// number could not be deleted (AsyncItem::StoreRecord reported the deletion's error): the record
// now stands under both numbers.
#include <QString>
#include <QtGlobal>

class QObject;

namespace RenumberedRecords {
// Tells it over the page: "Macro 3 could not be removed." `kind` names the record in lower case
// ("macro"). False when the page went while the message was up.
bool TellOldFileKept(const QObject* page, const QString& oldName, const QString& newName, const QString& kind,
                     qint64 error);
}  // namespace RenumberedRecords
