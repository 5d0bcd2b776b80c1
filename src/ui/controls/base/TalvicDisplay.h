#pragma once
// A one-line strip under a script editor or a command input that shows how the current
// command-language line reads: "Line N:  " when the line number is known, then every command in a
// box (keywords bold, hints where parameters are missing, marked tokens), then what could not be
// read. An override text (the script editor's "Multiple Line Selection") stands in for all of it.
// The line is read afresh at every paint; nothing is kept between paints.
#include <QString>
#include <QWidget>

class TalvicDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TalvicDisplay(QWidget* parent = nullptr);

  // Each setter stores the value and asks for a repaint, also when the value is unchanged.
  QString codeString() const { return mCodeString; }
  void setCodeString(const QString& code);
  // The label is drawn only for a number above 0.
  qint64 lineNumber() const { return mLineNumber; }
  void setLineNumber(qint64 number);
  // Drawn instead of the label and the line while not empty.
  QString overrideString() const { return mOverrideString; }
  void setOverrideString(const QString& text);

  // The command console's dark style: no frame, a dark background, a white label and the dark
  // token colours in either appearance. Set before the first paint; setting it draws nothing.
  bool consoleMode = false;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString mCodeString;
  qint64 mLineNumber = 0;
  QString mOverrideString;
};
