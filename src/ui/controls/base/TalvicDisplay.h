#pragma once
// What a script editor sets on the command-language display that follows its caret. Each
// setter stores the value and redraws the display.
#include <QString>
#include <QtGlobal>

class TalvicDisplay {
 public:
  virtual ~TalvicDisplay() = default;
  // Drawn before the line; 0 draws none.
  virtual void setLineNumber(qint64 number) = 0;
  // The line to parse and draw.
  virtual void setCodeString(const QString& code) = 0;
  // Drawn instead of the parsed line while not empty.
  virtual void setOverrideString(const QString& text) = 0;
};
