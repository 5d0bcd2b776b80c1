#pragma once
// What the device settings dialogs share: address fields that take only digits and points,
// name fields that never hold "|" (typed, pasted or dropped), bold headings, small notes whose
// colour carries meaning but still reads on the window, and the marking of a field whose
// address cannot be sent.
#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;
class SuperPopupMenu;

namespace NetworkFields {
// The rows (and tags) of the menu that says how an interface gets its address.
constexpr int kDHCPRow = 0;
constexpr int kManualRow = 1;
// "Using DHCP" or "Manually".
SuperPopupMenu* DHCPMenu(QWidget* parent);
// Digits and points, at most maxLength characters; a refused key sounds the alert.
void MakeAddressField(QLineEdit* field, int maxLength = 15);
// Any text but "|", which is taken out with the alert; at most maxLength characters.
void MakeNameField(QLineEdit* field, int maxLength);
QLabel* Heading(const QString& text, QWidget* parent);
// A row caption indented by indent with the help region of the topic over it: the information
// icon beside the text while the pointer is on it, and the help popover on a click.
QWidget* HelpCaption(const QString& text, const QString& topic, int indent, QWidget* parent);
// A note line that wraps; its colour is set with SetNoteColour.
QLabel* Note(QWidget* parent);
// The note's text in the colour (none: the palette's text colour), shaded to read on the window.
void SetNote(QLabel* note, const QString& text, const std::optional<QColor>& colour = std::nullopt);
// Orange of a warning and red of an error, before shading.
QColor WarningColour();
QColor ErrorColour();
// The dark grey of details such as hardware addresses, before shading.
QColor SecondaryColour();

// The field's address, or nothing after marking the field (its text red, the focus in it).
// An empty field gives emptyValue when one is given (a gateway left empty is "no gateway").
std::optional<quint32> TakeAddress(QLineEdit* field, std::optional<quint32> emptyValue = std::nullopt);
// Marks the field as refused: its text red, the focus and selection in it.
void MarkRefused(QLineEdit* field);
// Takes the mark away again (also done by any edit of the field).
void ClearMark(QLineEdit* field);
bool IsMarked(const QLineEdit* field);
// The keyboard goes through the widgets in this order.
void SetTabOrder(const QList<QWidget*>& widgets);
// The words a refused address puts into the dialog's note.
QString RefusedAddressText(const QString& caption);
// What a dialog whose settings go out by multicast says before OK: no answer comes, where the
// settings show instead, and what to do when they do not. `device` names it ("controller").
QString UnansweredText(const QString& device);
}  // namespace NetworkFields
