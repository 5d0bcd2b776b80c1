#pragma once
// Every modal message goes through one presenter, so core code can ask the user without
// linking widgets, and tests answer dialogs without a screen.
#include <QString>
#include <optional>

#include "Installable.h"
#include "ModalAnswer.h"

struct MessageDialog {
  enum class Icon { Note, Caution, Stop, Question, None };
  Icon icon = Icon::Note;
  // The dialog window's title; empty gives the application's name.
  QString title;
  QString message;
  QString explanation;
  QString actionCaption = QStringLiteral("OK");
  bool cancelVisible = false;
  QString cancelCaption = QStringLiteral("Cancel");
  // Return answers Cancel: set on every question whose action destroys something, so that a key
  // meant for a field never gives that answer.
  bool cancelDefault = false;
  bool alternateVisible = false;
  QString alternateCaption;
};

// The application installs the window presenter at start-up (Installable::Install).
class DialogPresenter : public Installable<DialogPresenter> {
 public:
  enum class Button { Action, Cancel, Alternate };
  virtual ~DialogPresenter() = default;
  // Shows the dialog modally with no owner window and returns the button pressed.
  virtual Button ShowModal(const MessageDialog& dialog) = 0;

  // Shows the dialog through the installed presenter; Cancel when none is installed, so a
  // question no one can answer is never taken as a yes.
  static Button Ask(const MessageDialog& dialog) {
    DialogPresenter* presenter = Current();
    return presenter ? presenter->ShowModal(dialog) : Button::Cancel;
  }

  // Asks about `subject`: the page or dialog that acts on the answer, which may be freed while
  // the question is up (ModalAnswer). The answer comes back only while the subject exists;
  // nothing once it has gone, which no comparison takes for a button.
  static std::optional<Button> AskAbout(const QObject* subject, const MessageDialog& dialog) {
    return ModalAnswer::About(subject, [&dialog] { return Ask(dialog); });
  }
};
