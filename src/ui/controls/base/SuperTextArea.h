#pragma once
// The program's multi-line text area: LF line ends (the document keeps CR, CR LF and LF alike as
// one line break and reads back with LF), text replaced by the program without the
// change events reaching the owner (the caret and selection go back to where the user left them),
// a switch for the platform's automatic text corrections, and the Edit commands offered to the
// owner before the area's own handling.
//
// Events with an answer are std::function hooks (unset answers false); the others are signals.
#include <QPlainTextEdit>
#include <functional>

class SuperTextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit SuperTextArea(QWidget* parent = nullptr);

  // Whether the platform may correct, substitute and check what is typed. Only a set touches the
  // platform's settings; the stored default is true.
  bool allowAutomaticTextSubstitution() const { return mAllowAutomaticTextSubstitution; }
  void setAllowAutomaticTextSubstitution(bool allow);

  QString mText() const { return toPlainText(); }
  // Replaces the text without raising TextChanged or SelectionChanged, then puts back the
  // selection last reported to the owner. The same text changes nothing.
  void setMText(const QString& value);

  // The line end the area uses: LF alone.
  static QString EOL() { return QStringLiteral("\n"); }

  // Edit commands. Each asks the owner first and answers whether it took the command; the
  // keyboard shortcuts fall through to the area's own cut, copy, paste or clear when it did not.
  std::function<bool()> HandleEditClear;
  std::function<bool()> HandleEditCopy;
  std::function<bool()> HandleEditCut;
  std::function<bool()> HandleEditPaste;
  virtual bool EditClear();
  virtual bool EditCopy();
  virtual bool EditCut();
  virtual bool EditPaste();

 signals:
  void Opening();
  void TextChanged();
  void SelectionChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnTextChanged();
  void OnSelectionChanged();
  qint64 SelectionStart() const;
  qint64 SelectionLength() const;
  void Select(qint64 start, qint64 length);

  bool mAllowAutomaticTextSubstitution = true;
  qint64 mDisableSelChange = 0;
  qint64 mDisableTextChange = 0;
  qint64 mLastSelLength = 0;
  qint64 mLastSelStart = 0;
  // The selection as last seen, so that the platform's separate caret and selection
  // notifications of one change reach the owner once.
  qint64 mSeenSelLength = 0;
  qint64 mSeenSelStart = 0;
  bool mOpened = false;
};
