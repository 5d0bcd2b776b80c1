// The show editor window's status line and title, the controller's status record, and the menu
// items the window answers itself.
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

#include "App.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "ModalAnswer.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"
#include "StringHelpers.h"
#include "base/BackdropCanvas.h"
#include "base/SuperSpriteButton.h"
#include "controller/Vestro.h"
#include "dialogs/IdentifyWindow.h"
#include "discovery/CommandMulticast.h"
#include "editor/ConsoleView.h"
#include "editor/ShowEditorWindow.h"
#include "editor/StatusRecordReading.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "sourcelist/SourceList.h"

namespace {
QImage StatusPicture(const char* name) { return ResourcePictures::Picture(QLatin1String(name)); }

QPixmap WarningBullet() {
  static const QPixmap bullet = QPixmap::fromImage(StatusPicture("Bullet_Warning"));
  return bullet;
}
}  // namespace

std::function<void(const QByteArray&)>& ShowEditorWindow::IdentifySender() {
  static std::function<void(const QByteArray&)> sender = VestroDeviceExtensions::SendTalvicUDPMulticast;
  return sender;
}

// ---------------------------------------------------------------------------------------------
// Status record

void ShowEditorWindow::WebSocketMessage(quint32, const QByteArray& data) {
  if (mClosing) return;
  const std::optional<StatusRecordReading> reading = StatusRecordReading::Read(data);
  if (!reading) {
    DebugExtensions::Log(QStringLiteral("Status record of %1 bytes ignored").arg(data.size()));
    return;
  }
  if (reading->sdCardWriteError && !mDisplayedSDCardMessage) {
    mDisplayedSDCardMessage = true;
    if (ShowSDCardMessage()) CloseWindow();
    return;
  }
  mModuleMap = reading->WindowModuleMap(mIsActive);
  SetBadge(mStatusItem, reading->WarningText());
  WarningsChangedObserversNotify();
}

bool ShowEditorWindow::ShowSDCardMessage() {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.message = QStringLiteral("A problem with the SD Card has been detected.");
  dialog.explanation = QStringLiteral(
      "The SD Card has reported an error while trying to write to the card. The Editor Window must close.");
  dialog.actionCaption = QStringLiteral("Close");
  dialog.alternateVisible = true;
  dialog.alternateCaption = QStringLiteral("More Information\u2026");
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (answer != DialogPresenter::Button::Alternate) return answer.has_value();
  MessageDialog more;
  more.message = QStringLiteral("Memory Card Issues");
  more.explanation = QStringLiteral(
      "The problem you are experiencing is relatively rare, and doesn't happen often enough for us to fully "
      "understand why it happens.\n\nIf the problem is happening frequently, you can save a backup of your show(s) "
      "and reformat the card.\n\nYou can help us track down this problem by sending us a copy of any messages that "
      "appear in the system log after this problem occurs.");
  return DialogPresenter::AskAbout(this, more).has_value();
}

void ShowEditorWindow::SetBadge(const SourceListItemPtr& item, const QString& warning) {
  if (!item) return;
  const bool on = !warning.isEmpty();
  const bool changed = on ? item->BadgeAdd(WarningBullet(), true) : item->BadgeRemove(WarningBullet());
  item->BadgeToolTip = warning;
  if (changed) mSourceList->update();
}

// ---------------------------------------------------------------------------------------------
// Title and status line

void ShowEditorWindow::SetChanged() {
  ++mChangeSerial;
  setWindowModified(true);
  if (mSavedAt.isEmpty()) return;
  mSavedAt.clear();
  UpdateWindowStatus();
}

void ShowEditorWindow::UpdateWindowStatus() {
  if (!mVestro) return;
  QString title;
  if (!mVestro->isRealDevice()) {
    // The show's name and its project file's, never the folder the project was unpacked into
    // (named after the file): a project file's show is named by the file.
    if (bundlePath.isEmpty()) {
      title = StringExtensions::PathLeaf(showPath);
    } else {
      const QFileInfo bundle(bundlePath);
      title = bundle.completeBaseName() + QStringLiteral(" \u2014 ") + bundle.fileName();
    }
    mStatusIcon->setBackdrop(StatusPicture("Document16"));
    mStatusLabel->setText(mSavedAt.isEmpty() ? QStringLiteral("Editing Offline")
                                             : QStringLiteral("Saved at ") + mSavedAt);
    mConsoleToggleButton->setVisible(false);
  } else {
    title = mVestro->deviceName + QStringLiteral(" \u2192 ") + StringExtensions::PathLeaf(showPath);
    // While the controller cannot be reached nothing is known to run on it.
    if (!mOnline) {
      mStatusIcon->setBackdrop(StatusPicture("Bullet_Red"));
      mStatusLabel->setText(QStringLiteral("Offline"));
    } else {
      mStatusIcon->setBackdrop(StatusPicture(mIsActive ? "Bullet_Green" : "Bullet_Gray"));
      mStatusLabel->setText(mIsActive ? QStringLiteral("Active") : QStringLiteral("Not Active"));
    }
    mConsoleToggleButton->setEnabled(mIsActive && mOnline);
    mConsoleToggleButton->setSprite(
        StatusPicture(mConsoleShown ? "Console_Toggle_Sprite_Selected" : "Console_Toggle_Sprite_Normal"));
    mConsoleToggleButton->setVisible(true);
  }
  // "[*]" shows the changed mark of an offline project; a "[*]" of the name itself is doubled, as
  // the title's own is told from it.
  setWindowTitle(title.replace(QLatin1String("[*]"), QLatin1String("[*][*]")) + QStringLiteral("[*]"));
  mStatusLabel->setToolTip(mStatusLabel->text());
  mStatusLabel->setText(
      StringExtensions::Truncate(mStatusLabel->text(), mStatusLabel->fontMetrics(), mStatusLabel->width()));
}

bool ShowEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && (watched == mStatusIcon || watched == mStatusLabel)) {
    // The window, and the icon or label pressed with it, may be freed while the menu is up: the
    // press then goes no further.
    return !ModalAnswer::About(this, [this] { AskToActivateShow(); });
  }
  // The status line is shortened anew to the room its font and the window give it.
  if (event->type() == QEvent::Resize && watched == mStatusLabel && !mStatusLabel->toolTip().isEmpty())
    mStatusLabel->setText(
        StringExtensions::Truncate(mStatusLabel->toolTip(), mStatusLabel->fontMetrics(), mStatusLabel->width()));
  return QMainWindow::eventFilter(watched, event);
}

void ShowEditorWindow::AskToActivateShow() {
  if (!isRealDevice() || mIsActive) return;
  // The window may close while the menu is up.
  const std::optional<bool> chosen = ModalAnswer::About(this, [this] {
    if (activateShowChooser) return activateShowChooser();
    // Of no parent: a window freed while the menu is up must not take the menu along.
    QMenu menu;
    QAction* activate = menu.addAction(QStringLiteral("Activate This Show"));
    return menu.exec(QCursor::pos()) == activate;
  });
  if (chosen == true && navigatorWindow) navigatorWindow->DoSetActiveShow(mVestro, StringExtensions::PathLeaf(showPath));
}

// ---------------------------------------------------------------------------------------------
// Menus

void ShowEditorWindow::AddMenuHandlers() {
  MenuDispatcher::AddHandler(this, QStringLiteral("VestroIdentify"), [this] {
    HandleIdentify();
    return true;
  });
  MenuDispatcher::AddHandler(this, QStringLiteral("VestroUpdateFirmware"), [this] {
    if (mVestro) {
      if (App* app = App::Instance(); app && app->services().startFirmwareUpdate)
        app->services().startFirmwareUpdate(mVestro, this);
    }
    return true;
  });
  MenuDispatcher::AddHandler(this, QStringLiteral("EditTalvic"), [this] { return _EditTalvic_Action(); });
  MenuDispatcher::AddHandler(this, QStringLiteral("EditHideConsole"), [this] { return _EditHideConsole_Action(); });
  MenuDispatcher::AddHandler(this, QStringLiteral("EditJavaScript"), [this] { return _EditJavaScript_Action(); });
  MenuDispatcher::AddHandler(this, QStringLiteral("FileClose"), [this] {
    CloseWindow();
    return true;
  });
  MenuDispatcher::AddHandler(this, QStringLiteral("VestroReboot"), [this] {
    if (App* app = App::Instance(); app && isRealDevice()) app->AskToReboot(mVestro);
    return true;
  });
  MenuDispatcher::AddHandler(this, QStringLiteral("FileSave"), [this] {
    SaveProject();
    return true;
  });
  MenuDispatcher::AddHandler(this, QStringLiteral("FileSaveAs"), [this] {
    ChooseSaveDestination();
    return true;
  });
  MenuDispatcher::SetMenuBarSelected(this, [this] { MenuBarSelected(); });
}

void ShowEditorWindow::MenuBarSelected() {
  const auto set = [](const char* name, bool enabled) {
    if (QAction* item = MainMenuBar::Item(QLatin1String(name))) item->setEnabled(enabled);
  };
  const auto check = [](const char* name, bool checked) {
    if (QAction* item = MainMenuBar::Item(QLatin1String(name))) {
      item->setCheckable(true);
      item->setChecked(checked);
    }
  };
  const bool real = isRealDevice();
  const bool running = real && mVestro->activeEditorWindow == static_cast<EditorWindow*>(this);
  const ConsoleContainerControl* console = mConsole->container();
  const qint64 focus = console ? console->FocusField() : 0;
  const bool consoleShown = mConsole->isVisible();
  set("FileClose", true);
  // Only an offline project is written to a file; one save at a time.
  const bool savable = !bundlePath.isEmpty() && !mSaving && !mClosing;
  set("FileSave", savable);
  set("FileSaveAs", savable);
  set("VestroIdentify", real);
  set("VestroUpdateFirmware", real);
  set("VestroReboot", real);
  set("EditHideConsole", running);
  check("EditHideConsole", !consoleShown);
  set("EditTalvic", running);
  check("EditTalvic", consoleShown && focus == 1);
  set("EditJavaScript", running);
  check("EditJavaScript", consoleShown && focus == 2);
  for (const QString& name : std::as_const(disabledMenus)) {
    if (QAction* item = MainMenuBar::Item(name)) item->setEnabled(false);
  }
}

void ShowEditorWindow::HandleIdentify() {
  if (!isRealDevice()) return;
  IdentifySender()("#IDEN|" + mVestro->serialNumber.toUtf8() + "|1");
  IdentifyWindow* dialog = IdentifyWindow::Shared();
  connect(dialog, &IdentifyWindow::IdentifyStop, this, &ShowEditorWindow::HandleIdentifyStop, Qt::UniqueConnection);
  dialog->setParent(this, dialog->windowFlags());
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

void ShowEditorWindow::HandleIdentifyStop() {
  if (!isRealDevice()) return;
  IdentifySender()("#IDEN|" + mVestro->serialNumber.toUtf8() + "|0");
}
