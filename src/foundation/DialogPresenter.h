#pragma once
// Every modal message goes through one presenter, so core code can ask the user without
// linking widgets, and tests answer dialogs without a screen.
#include <QString>

struct MessageDialog {
  enum class Icon { Note, Caution, Stop };
  Icon icon = Icon::Note;
  QString message;
  QString explanation;
  QString actionCaption = QStringLiteral("OK");
  bool cancelVisible = false;
  QString cancelCaption = QStringLiteral("Cancel");
  bool alternateVisible = false;
  QString alternateCaption;
};

class DialogPresenter {
 public:
  enum class Button { Action, Cancel, Alternate };
  virtual ~DialogPresenter() = default;
  // Shows the dialog modally with no owner window and returns the button pressed.
  virtual Button ShowModal(const MessageDialog& dialog) = 0;

  // The presenter in use; the application installs the window one at start-up.
  static DialogPresenter* Current();
  // Installs a presenter (nullptr removes it) and returns the previous one.
  static DialogPresenter* Install(DialogPresenter* presenter);
};
