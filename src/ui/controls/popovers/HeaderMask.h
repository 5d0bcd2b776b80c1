#pragma once
// What one corner of the header of the controller's built-in touchscreen shows: a 32-bit mask
// with one bit per item (bit 0 the least significant). Bits 1-8 are date/time forms, of which
// the editor keeps at most one; bits 3, 4 and 8 repeat the forms of bits 1, 2 and 7. Bits 16-31
// carry nothing and pass through every edit.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace HeaderMask {
// The date/time form bits 1-8.
constexpr quint32 kDateTimeForms = 510;

// The row the header button draws for bit 0-15; empty for other bits.
QString RowText(int bit);
// The rows of every set bit 0-15 in bit order.
QStringList Rows(quint32 mask);

// The form the editor's menu shows for a mask: the date/time bits with a repeated form (8, 16,
// 256) turned into the offered one (2, 4, 128). Several bits stay as they are, matching no row.
quint32 ShownForm(quint32 mask);
// The editor's form menu in SuperPopupMenu line form ("tag|text", CR-separated): the tag is the
// form's bit value.
QString FormMenu();

// The items with a check box of their own, in the editor's order from the top.
struct Item {
  const char* caption;
  quint32 bit;
};
QList<Item> CheckboxItems();
}  // namespace HeaderMask
