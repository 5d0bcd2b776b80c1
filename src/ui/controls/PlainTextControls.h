#pragma once
// Texts from outside (a controller's reply, a discovery reply, a show or plugin file, a device
// listing) are shown as they are: a label that shows one is set to Qt::PlainText. Tool tips and a
// message box's explanation have no such switch: they read a text that looks like markup as rich
// text, and rich text loads the pictures it names from local files (a zone named
// "<img src=/dev/zero>" would have the interface thread read that file until memory runs out).
#include <QString>

namespace PlainTextControls {
// The text for a control that decides by itself whether a text is markup and has no switch for it
// (a tool tip, a message box's explanation): a text that would read as markup is escaped and
// marked up so that it shows literally, line breaks kept; any other text comes back as it is.
QString Literal(const QString& text);
// An address (an e-mail, a web site) for a word-wrapped control: it has no spaces to wrap at, so
// a zero-width space after each of its separators (". / @ - _ ? & = :") lets it break there and
// show whole on more lines. For showing only: what is stored, linked or copied is the address.
QString Breakable(const QString& address);
}  // namespace PlainTextControls
