#include "catalogue/DeviceWindowPresenter.h"

namespace {
DeviceWindowPresenter* gPresenter = nullptr;
}

DeviceWindowPresenter* DeviceWindowPresenter::Current() { return gPresenter; }

DeviceWindowPresenter* DeviceWindowPresenter::Install(DeviceWindowPresenter* presenter) {
  DeviceWindowPresenter* previous = gPresenter;
  gPresenter = presenter;
  return previous;
}
