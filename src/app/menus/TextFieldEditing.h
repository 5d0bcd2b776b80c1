#pragma once
// The Edit menu's items act on the text field that has the focus (QLineEdit, QTextEdit,
// QPlainTextEdit): Undo, Cut, Copy, Paste, Clear and Select All, each enabled when the field can
// do it (Cut and Copy need a selection and leave a password's text alone, Paste needs text on the
// clipboard, nothing changes a read-only field).
class QWidget;

namespace TextFieldEditing {
// Registers the field's handlers of the Edit items and the step that decides them with the menu
// dispatcher, once per field; any other widget is left alone.
void Route(QWidget* widget);
// Routes every field as it gains the focus, from now on (the focused one at once).
void FollowFocus();
}  // namespace TextFieldEditing
