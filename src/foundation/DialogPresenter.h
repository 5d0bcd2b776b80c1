#pragma once
// Every modal message goes through one presenter, so core code can ask the user without
// linking widgets, and tests answer dialogs without a screen.
#include <QObject>
#include <QPointer>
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
  // What the message is about (AskAbout sets its subject): it opens over that object's window
  // while the window is shown, else over the active one, so that "this window" is the one meant.
  QPointer<const QObject> about;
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
    MessageDialog asked = dialog;
    asked.about = subject;
    return ModalAnswer::About(subject, [&asked] { return Ask(asked); });
  }
};
