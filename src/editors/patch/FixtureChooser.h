#pragma once
// The web library's fixture chooser: the add-fixture dialog, showing only the fixture library,
// over the desktop's menus and file dialogs.
#include "WebLibPresenter.h"

class FixtureChooser : public DesktopWebLibPresenter {
 public:
  // Installs the chooser unless another presenter is installed already (a test's).
  static void InstallIfNone();
  bool ChooseFixture(const std::function<void(const DMXMode& mode)>& add) override;
};
