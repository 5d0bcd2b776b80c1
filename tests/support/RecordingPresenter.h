#pragma once
// The dialog presenter of a test. It installs itself for the life of one scope (the presenter it
// found comes back after), keeps every dialog it is asked to show and answers each with the next
// of `answers` while there are any, else with `answer`, running `during` first when set: the
// test's chance to act while the dialog is up.
#include <QList>
#include <QStringList>
#include <functional>

#include "DialogPresenter.h"
#include "ScopedInstall.h"

class RecordingPresenter : public DialogPresenter {
 public:
  explicit RecordingPresenter(Button answer = Button::Action) : answer(answer) {}

  Button ShowModal(const MessageDialog& dialog) override {
    shown.append(dialog);
    if (during) during();
    if (answers.isEmpty()) return answer;
    return answers.takeFirst();
  }

  // The messages and the explanations of the dialogs shown, in order.
  QStringList messages() const {
    QStringList texts;
    for (const MessageDialog& dialog : shown) texts << dialog.message;
    return texts;
  }
  QStringList explanations() const {
    QStringList texts;
    for (const MessageDialog& dialog : shown) texts << dialog.explanation;
    return texts;
  }

  QList<MessageDialog> shown;
  Button answer;
  QList<Button> answers;
  std::function<void()> during;

 private:
  ScopedInstall<DialogPresenter> mInstalled{this};
};
