#pragma once
// The help texts that panels show beside their controls, read once at start-up from the
// table "Help Text.tsv" of the resources folder. The page around a text, coloured for the
// current appearance, is HelpTextTemplate in HelpPages.h (controls library).
#include <QHash>
#include <QString>

namespace HelpExtensions {

// Topic key to a ready-made HTML fragment: the help text, one blank, and a list of links
// when the row has any. Keys compare exactly, as the panels write them. Empty until
// HelpTextDatabaseInit has run, and whenever the table is missing.
const QHash<QString, QString>& HelpTextDatabase();

// Replaces the database with the rows of "Help Text.tsv" in the resources folder.
void HelpTextDatabaseInit();

// The same from the table in the given folder; an empty folder leaves the database empty.
// Raises RuntimeException when the table exists but cannot be read.
void HelpTextDatabaseInit(const QString& resourcesFolder);

}  // namespace HelpExtensions
