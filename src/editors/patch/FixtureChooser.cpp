#include "FixtureChooser.h"

#include <QApplication>

#include "AddFixtureWindow.h"
#include "App.h"
#include "fixtures/FixtureLibrary.h"

void FixtureChooser::InstallIfNone() {
  static FixtureChooser chooser;
  if (!WebLibPresenter::Current()) WebLibPresenter::Install(&chooser);
}

bool FixtureChooser::ChooseFixture(const std::function<void(const DMXMode& mode)>& add) {
  App* app = App::Instance();
  if (!app) return false;
  FixtureLibrary& library = app->fixtureLibrary();
  if (library.availableFixtureDefinitions().empty() && !library.isLoading()) library.LoadAvailableFixtures();
  AddFixtureWindow dialog(library, 1, 1, 0, QApplication::activeWindow());
  dialog.SetModeOnly();
  QObject::connect(&dialog, &AddFixtureWindow::AddFixture, &dialog,
                   [&add](const DMXMode* mode, qint64, qint64, qint64, qint64) {
                     if (mode) add(*mode);
                   });
  dialog.exec();
  return true;
}
