#include "FixtureChooser.h"

#include <QApplication>
#include <QPointer>

#include "AddFixtureWindow.h"
#include "App.h"
#include "ModalAnswer.h"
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
  // Its window may close while the dialog is up, and take the dialog with it.
  const QPointer<AddFixtureWindow> dialog(new AddFixtureWindow(library, 1, 1, 0, QApplication::activeWindow()));
  dialog->SetModeOnly();
  QObject::connect(dialog, &AddFixtureWindow::AddFixture, dialog,
                   [&add](const DMXMode* mode, qint64, qint64, qint64, qint64) {
                     if (mode) add(*mode);
                   });
  ModalAnswer::About(dialog.data(), [&dialog] { dialog->exec(); });
  delete dialog.data();
  return true;
}
