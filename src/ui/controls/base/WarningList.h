#pragma once
// A control that lists warning texts for its window. The warning icons of the same window add
// their messages while shown and remove them when hidden; an equal text is listed once.
#include <QString>

class WarningList {
 public:
  virtual ~WarningList() = default;
  // Lists the text unless an equal text is listed already.
  virtual void AddWarning(const QString& text) = 0;
  // Removes the text; a text that is not listed changes nothing.
  virtual void RemoveWarning(const QString& text) = 0;
};
