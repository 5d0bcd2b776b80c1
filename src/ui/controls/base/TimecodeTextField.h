#pragma once
// A field for a timecode in the fixed form HH:MM:SS:FF, kept in step with a packed value (hours
// in the top byte, frames in the lowest). Typed digits overwrite in place and step over the
// colons; at the end of the text they shift in from the right as on a calculator; a colon jumps
// to the next part; backspace, delete and cut zero the selected digits; paste types the clipboard.
// Every edit that leaves a valid timecode stores it at once. Typing may pass through a text with
// a part it changed beyond a timecode's range (23 hours, 59 minutes, 59 seconds, 29 frames): the
// text stays, shown as uncommitted, and the value does not change. Such a text is refused when it
// would be committed: Return beeps and leaves it to be corrected, leaving the field beeps and puts
// the stored value back. Values set by the program are shown as they are. The entry ends with a
// Return the field takes, or when the focus leaves it.
#include <QLineEdit>
#include <QtGlobal>

class TimecodeTextField : public QLineEdit {
  Q_OBJECT
 public:
  explicit TimecodeTextField(QWidget* parent = nullptr);

  quint32 timecode() const { return mTimecode; }
  // Stores the value and shows it, keeping the caret and selection; raises no UserChanged.
  void setTimecode(quint32 value);

  // The packed value of "HH:MM:SS:FF": each part's leading digits (0 without any); 0 for a text
  // that is not four parts.
  static quint32 StringToTimecode(const QString& text);
  // "HH:MM:SS:FF" from eight digits.
  static QString AddColons(const QString& digits);
  static QString RemoveColons(const QString& text);
  // The text with the character at the 1-based position replaced.
  static QString ReplaceChar(const QString& text, const QString& replacement, qint64 position);
  // The first count characters, the replacement, then the text after the first count + length.
  static QString ReplaceString(const QString& text, const QString& replacement, qint64 count, qint64 length);
  // Applies one typed character to the text and caret (not to the value).
  void InsertKey(const QString& key);

  // Edit > Paste: the clipboard's digits and colons typed one by one. Always takes the command.
  virtual bool EditPaste();
  // Edit > Cut: the selection to the clipboard, its digits zeroed. Edit > Delete: zeroed only.
  bool EditCut();
  bool EditClear();
  // Whether the text shows an edit that is not a valid timecode and so was not stored.
  bool hasUncommittedText() const { return mUncommitted; }

 signals:
  void UserChanged();
  // The entry has ended, its value stored: Return taken, or the focus gone.
  void EntryEnded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The field's own Cut, Copy, Paste, Delete and Select All, so the menu edits by the same rules.
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The X11 selection pasted with the middle button goes through the paste rules too.
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // After a key, cut or paste changed the text: stores a valid timecode, or shows the text as
  // uncommitted and leaves the value.
  void Commit(const QString& before);
  // Types the text's digits and colons one by one; anything else is refused whole.
  void PasteText(const QString& pasted);
  // Applies one key to the text and commits the result.
  void Edit(const QString& key);
  bool IsValid(const QString& text) const;
  void SetUncommitted(bool uncommitted);
  qint64 SelectionStart() const;
  qint64 SelectionLength() const;
  void Select(qint64 start, qint64 length);

  quint32 mTimecode = 0;
  bool mOpened = false;
  bool mUncommitted = false;
};
