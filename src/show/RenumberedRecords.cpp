#include "RenumberedRecords.h"

#include "DialogPresenter.h"

bool RenumberedRecords::TellOldFileKept(const QObject* page, const QString& oldName, const QString& newName,
                                        const QString& kind, qint64 error) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = oldName + QStringLiteral(" could not be removed.");
  dialog.explanation = QStringLiteral("The %1 was stored as %2, but its old file could not be deleted (error %3): it now "
                                      "exists under both numbers.")
                           .arg(kind, newName)
                           .arg(error);
  return DialogPresenter::AskAbout(page, dialog).has_value();
}
