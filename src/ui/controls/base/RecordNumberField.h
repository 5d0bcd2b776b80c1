#pragma once
// The number field of a record editor (macro, group, rule, trigger, shared control, station
// button): one reading of a typed record number for every editor. The field takes any text and
// is not rewritten while the user types, so that it shows what will be stored; when editing ends
// (Return or the focus leaves) it shows the number it gave ("007" reads 7). A text that is not a
// number a controller can hold, written in the digits 0 to 9 alone (empty, a sign, a decimal
// mark, other digits, more than eight digits), is refused: the field marks it in red, says why in
// its tool tip, and its owner stores no number while it stands.
#include "base/SuperTextField.h"

class RecordNumberField : public SuperTextField {
  Q_OBJECT
 public:
  // The largest record number: the list's number column keeps eight digits.
  static constexpr qint64 kLargest = 99999999;

  explicit RecordNumberField(QWidget* parent = nullptr);

  // The record number a text gives, 0 to kLargest; -1 for a text that is not one.
  static qint64 Read(const QString& text);

  // The number the field's text gives; -1 while it is refused.
  qint64 number() const { return Read(text()); }
  bool refused() const { return number() < 0; }
  // Shows a number, as the program writes it (no event).
  void setNumber(qint64 value);

  // When the text is refused: tells the user why, with `word` naming the record ("Macro"), puts
  // the focus on the field with its text selected (unless the field went while the message was
  // up) and answers true. False (and nothing said) while the text gives a number.
  bool TellRefusal(const QString& word);

  // Wide enough for nine digits in the field's font: the eight a number may have, and a refused
  // ninth.
  QSize sizeHint() const override;

 signals:
  // The entry has ended: Return was pressed or the focus left the field.
  void EntryEnded();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowMark();
  void Settle();

  bool mMarked = false;
};
