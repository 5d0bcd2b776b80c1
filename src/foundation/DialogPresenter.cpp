#include "DialogPresenter.h"

namespace {
DialogPresenter* gPresenter = nullptr;
}

DialogPresenter* DialogPresenter::Current() { return gPresenter; }

DialogPresenter* DialogPresenter::Install(DialogPresenter* presenter) {
  DialogPresenter* previous = gPresenter;
  gPresenter = presenter;
  return previous;
}
