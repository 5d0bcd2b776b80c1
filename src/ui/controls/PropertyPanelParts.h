#pragma once
// What the property panels of records (cues, presets, station definitions) share: their labels,
// the note area's and disabled fields' colours, the questions asked before a rule or a note goes, and the row shown
// for a rule whose text cannot be read.
#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace PropertyPanelParts {
// A label for a layout to place, bold for a heading.
QLabel* Label(QWidget* parent, const QString& text, bool bold = false);
// The note area's background for the current appearance, its text in the label colour.
void ColourNote(QWidget* note);
// For the current appearance: the panel's disabled fields on the window's colour, apart from the
// background of an editable field.
void ColourDisabledFields(QWidget* panel);
// "Are you sure you want to delete rule 2?", unless Option is held: true to delete. Asked about
// the panel (ModalAnswer): false when it went while the question was up.
bool ConfirmRuleDelete(const QObject* panel, qint64 row);
// "Are you sure you want to remove the note from this Cue?" (the kind's word), unless Option is
// held: true to remove; false when the panel went while the question was up.
bool ConfirmNoteRemoval(const QObject* panel, const QString& kind);
// The row of a rule lacking its event, conditions or actions, for a layout to place: it can only
// be deleted.
QLabel* UnreadableRule(QWidget* parent, qint64 row);
}  // namespace PropertyPanelParts
