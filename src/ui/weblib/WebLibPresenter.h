#pragma once
// The modal parts of the web library viewer's requests behind one presenter, so tests answer
// them without a screen: the pop-up menu, the open-file dialog and the fixture chooser. The
// application may install its own (the show editor's fixture dialog); without one the desktop's
// presenter serves.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "Installable.h"

class DMXMode;
class QAction;
class QMenu;

class WebLibPresenter : public Installable<WebLibPresenter> {
 public:
  virtual ~WebLibPresenter() = default;

  // Pops the menu up at the global position, or at the pointer without one, and waits until it
  // closes: the chosen entry, or none.
  virtual QAction* PopUp(QMenu& menu, const std::optional<QPoint>& at) = 0;
  // An open-file dialog for one file, modal to the application: the chosen file, or none when
  // cancelled. An empty title or filter list leaves the dialog's own.
  virtual std::optional<QString> ChooseFile(const QString& title, const QStringList& nameFilters,
                                            const QString& folder) = 0;
  // The add-fixture dialog, modal: `add` runs with the confirmed mode while the dialog is still
  // up. False when no fixture library can be offered here.
  virtual bool ChooseFixture(const std::function<void(const DMXMode& mode)>& add) = 0;

  // The installed presenter, else the desktop's.
  static WebLibPresenter& Active();
};

// Real menus and file dialogs; it offers no fixture library (the show editor installs one).
class DesktopWebLibPresenter : public WebLibPresenter {
 public:
  QAction* PopUp(QMenu& menu, const std::optional<QPoint>& at) override;
  std::optional<QString> ChooseFile(const QString& title, const QStringList& nameFilters,
                                    const QString& folder) override;
  bool ChooseFixture(const std::function<void(const DMXMode& mode)>& add) override;
};
