#pragma once
// What the property panels of records (cues, presets, station definitions) share: their labels,
// the note area's colours, the questions asked before a rule or a note goes, and the row shown
// for a rule whose text cannot be read.
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace PropertyPanelParts {
// A label, bold for a heading; a layout places it unless a frame is given.
QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry = QRect(), bool bold = false);
// The note area's background for the current appearance, its text in the label colour.
void ColourNote(QWidget* note);
// "Are you sure you want to delete rule 2?", unless Option is held: true to delete.
bool ConfirmRuleDelete(qint64 row);
// "Are you sure you want to remove the note from this Cue?" (the kind's word), unless Option is
// held: true to remove.
bool ConfirmNoteRemoval(const QString& kind);
// The row of a rule lacking its event, conditions or actions: it can only be deleted. A layout
// places it unless a frame is given.
QLabel* UnreadableRule(QWidget* parent, qint64 row, const QRect& geometry = QRect());
}  // namespace PropertyPanelParts
