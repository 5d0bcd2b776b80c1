#pragma once
// The name of a dialog's button as a test's account of its steps prints it.
#include "DialogPresenter.h"

inline const char* AnswerName(DialogPresenter::Button button) {
  switch (button) {
    case DialogPresenter::Button::Action:
      return "Action";
    case DialogPresenter::Button::Cancel:
      return "Cancel";
    case DialogPresenter::Button::Alternate:
      return "Alternate";
  }
  return "";
}
