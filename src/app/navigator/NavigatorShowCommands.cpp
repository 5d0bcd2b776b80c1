// Deleting a show and making it the running one, and every reply a controller sends the
// navigator: command lines (their context says which), a show folder moved to a new name, a
// project file renamed on the disk, and the login test before an upload.
#include <QDir>
#include <QTimer>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "OptionKey.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "WaitForAnswerWindow.h"
#include "base/ListBoxExtensions.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "devicelist/DeviceContext.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "dialogs/PasswordWindow.h"
#include "editor/ShowEditorWindow.h"
#include "navigator/NavigatorWindow.h"
#include "navigator/SendCommandWindow.h"
#include "transport/ListenerErrors.h"

namespace {
const QString kLoadShow = QStringLiteral("LOAD SHOW");
const QString kDeleteShow = QStringLiteral("delete show");
const QString kNewShow = QStringLiteral("NEW SHOW");

void TellCommandRefused(const QObject* subject, const QString& message) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.message = message;
  DialogPresenter::AskAbout(subject, dialog);
}
}  // namespace

Vestro* NavigatorWindow::SelectedController() {
  return qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(ListBoxExtensions::FirstSelectedRow(*mDeviceList)));
}

void NavigatorWindow::HandleDeleteShow() {
  const qint64 row = ListBoxExtensions::FirstSelectedRow(*mDeviceList);
  const VSDeviceListRowDataPtr data = mDeviceList->rowData(row);
  if (!data || !data->isShow) return;
  const QString showName = mDeviceList->CellText(row, VSDeviceListBox::kName);
  auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
  if (!vestro || RefusedWhileOpen(vestro, showName, QStringLiteral("delete"))) return;
  // The toolbar's button may still be enabled from before, and a key asks without a menu: what
  // the menu does not offer (the running show, several shows at once) is never deleted.
  if (!MenuEnableDeleteShow()) {
    SystemBeep::Beep();
    return;
  }
  if (!OptionKey::Held()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.title = QStringLiteral("Confirm Delete");
    dialog.message = QStringLiteral("Are you sure you want to delete the show \"") + showName +
                     QStringLiteral("\" from \"") + vestro->deviceName + QStringLiteral("\"?");
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    // The controller may leave the list while the question is up.
    if (DialogPresenter::AskAbout(vestro, dialog) != DialogPresenter::Button::Action) return;
  }
  DoDeleteShow(vestro, showName);
}

void NavigatorWindow::DoDeleteShow(Vestro* vestro, const QString& showName) {
  // An open window would go on storing into the deleted show.
  if (RefusedWhileOpen(vestro, showName, QStringLiteral("delete"))) return;
  SendShowCommand(vestro, kDeleteShow, showName, NavigatorWindowHTTPInfo::kDeleteShow);
}

void NavigatorWindow::HandleSetActiveShow() {
  const qint64 row = ListBoxExtensions::FirstSelectedRow(*mDeviceList);
  const VSDeviceListRowDataPtr data = mDeviceList->rowData(row);
  if (!data || !data->isShow) return;
  auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
  if (!vestro) return;
  DoSetActiveShow(vestro, mDeviceList->CellText(row, VSDeviceListBox::kName));
}

void NavigatorWindow::DoSetActiveShow(Vestro* vestro, const QString& showName) {
  SendShowCommand(vestro, kLoadShow, showName, NavigatorWindowHTTPInfo::kLoadShow);
}

void NavigatorWindow::SendShowCommand(Vestro* vestro, const QString& command, const QString& showName, qint64 state) {
  auto info = std::make_shared<NavigatorWindowHTTPInfo>();
  info->vestro = vestro;
  info->showName = showName;
  info->state = state;
  SendShowCommand(info, command);
}

void NavigatorWindow::SendShowCommand(const NavigatorWindowHTTPInfoPtr& info, const QString& command) {
  if (!info->vestro) return;
  // The command language cannot quote every name: one it cannot is never sent.
  const std::optional<QString> line = ShowNames::CommandLine(command, info->showName);
  if (!line) {
    DebugExtensions::Log(QStringLiteral("Command not sent: ") + ShowNames::Problem(info->showName));
    return;
  }
  info->vestro->SendTalvic(*line, this, QVariant::fromValue(info), -1);
}

void NavigatorWindow::HTTP_ReceiveResponse(const QByteArray& text, qint64, const QVariant& userData, qint64 errorCode) {
  if (mClosed) return;
  if (userData.metaType() == QMetaType::fromType<NavigatorWindowHTTPInfoPtr>()) {
    const NavigatorWindowHTTPInfoPtr info = userData.value<NavigatorWindowHTTPInfoPtr>();
    if (info && info->state == NavigatorWindowHTTPInfo::kSendCommand) {
      if (mCommandSheet && info->vestro)
        mCommandSheet->ShowReply(info->vestro->deviceName,
                                 errorCode != 0 ? QStringLiteral("error %1").arg(errorCode) : QString::fromUtf8(text),
                                 errorCode != 0);
      return;
    }
  }
  if (errorCode != 0) {
    DebugExtensions::Log(QStringLiteral("Received error %1 in NavigatorWindow HTTP_ReceiveResponse").arg(errorCode));
    return;
  }
  if (userData.metaType() != QMetaType::fromType<NavigatorWindowHTTPInfoPtr>()) return;
  const NavigatorWindowHTTPInfoPtr info = userData.value<NavigatorWindowHTTPInfoPtr>();
  Vestro* vestro = info ? info->vestro.data() : nullptr;
  if (!vestro) return;
  switch (info->state) {
    case NavigatorWindowHTTPInfo::kNewShow: {
      if (QString::fromUtf8(text.left(7)).compare(QLatin1String("Error: "), Qt::CaseInsensitive) == 0) {
        TellCommandRefused(this, StringExtensions::AlreadyExists(QStringLiteral("A show with that name")));
        return;
      }
      // The same record goes on: the new show becomes the running one.
      info->state = NavigatorWindowHTTPInfo::kLoadShow;
      SendShowCommand(info, kLoadShow);
      return;
    }
    case NavigatorWindowHTTPInfo::kLoadShow: {
      const qint64 row = mDeviceList->RowForDevice(vestro);
      if (row >= 0) {
        const bool wasExpanded = mDeviceList->RowExpanded(row);
        mDeviceList->SetRowExpanded(row, true);
        // Opening a closed row lists its shows already.
        if (wasExpanded) mDeviceList->UpdateShowListForVestro(vestro);
      }
      RefreshDeviceList();
      return;
    }
    case NavigatorWindowHTTPInfo::kDeleteShow: {
      mDeviceList->UpdateShowListForVestro(vestro);
      RefreshDeviceList();
      return;
    }
    default:
      return;
  }
}

void NavigatorWindow::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) {
  if (ackType != kAckMove || mClosed) return;
  const QStringList parts = path.split(QLatin1Char(','));
  const QString source = parts.value(0);
  const QString destination = parts.value(1);
  if (userData.metaType() == QMetaType::fromType<QString>()) {
    // A project renamed on the disk, in the folder its context names: its row follows the new name.
    const QDir folder(userData.toString());
    mProjectList->RenameItem(folder.filePath(source), folder.filePath(destination));
    return;
  }
  Vestro* vestro = DeviceContexts::VestroOf(userData);
  if (!vestro) return;
  const QString oldName = StringExtensions::PathLeaf(source);
  const QString newName = StringExtensions::PathLeaf(destination);
  const QString activeName = StringExtensions::PathLeaf(vestro->activeShowPath());
  QString folder = StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(vestro->activeShowPath()));
  if (folder.isEmpty()) folder = QStringLiteral("shows/");
  const QString oldPath = folder + oldName + QLatin1Char('/');
  const QString newPath = folder + newName + QLatin1Char('/');
  App* app = App::Instance();
  QWidget* editor = app ? app->EditorWindowForShow(vestro, oldPath, newPath) : nullptr;
  if (activeName.compare(oldName, Qt::CaseInsensitive) == 0) {
    if (const std::optional<QString> line = ShowNames::CommandLine(kLoadShow, newName)) {
      vestro->SendTalvic(*line, nullptr, QVariant(), -1);
      vestro->setActiveShowPath(newPath);
    }
  }
  mDeviceList->UpdateShowListForVestro(vestro);
  if (editor) {
    vestro->showPath = newPath;
    if (auto* window = qobject_cast<ShowEditorWindow*>(editor)) {
      window->showPath = newPath;
      window->UpdateWindowStatus();
    }
  }
}

void NavigatorWindow::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {
  DebugExtensions::Log(QStringLiteral("Dir?"));
}

void NavigatorWindow::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  if (mClosed) return;
  if (userData.metaType() == QMetaType::fromType<UploadShowAuthTestPtr>()) {
    const UploadShowAuthTestPtr test = userData.value<UploadShowAuthTestPtr>();
    if (!test || test->cancelled) return;
    if (test->waiting) test->waiting->Finish();
    if (!test->vestro) return;
    if (code == ListenerErrors::kUnauthorized) {
      auto* prompt = new PasswordWindow(test->vestro, QString(), userData, this);
      // Discovery pauses while the prompt is open.
      new TimerSemaphoreHold(prompt);
      const QPointer<NavigatorWindow> self(this);
      prompt->RetryPassword = [self](const QVariant& context) {
        const UploadShowAuthTestPtr again = context.value<UploadShowAuthTestPtr>();
        if (self && again && again->vestro) self->DoUploadShow(again->vestro, again->srcItem);
        return true;
      };
      prompt->open();
      return;
    }
    // The upload does not start; the user learns why instead of waiting for a window.
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message =
        QStringLiteral("The show could not be uploaded to \"") + test->vestro->deviceName + QStringLiteral("\".");
    dialog.explanation = UploadTestFailure(code);
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  DebugExtensions::Log(QStringLiteral("Error = %1 for %2").arg(code).arg(path));
  // The other requests are the renames' moves (of a show, or of a project file): a refused one
  // leaves the name as it was, and the user learns why.
  if (userData.metaType() != QMetaType::fromType<QString>() && !DeviceContexts::VestroOf(userData)) return;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.message = QStringLiteral("The show could not be renamed.");
  dialog.explanation = code == ListenerErrors::kNameTaken || code == ListenerErrors::kPreconditionFailed
                           ? StringExtensions::AlreadyExists(QStringLiteral("A show with that name"))
                           : QStringLiteral("It was not renamed: ") + ListenerErrors::Reason(code) + u'.';
  DialogPresenter::AskAbout(this, dialog);
}

void NavigatorWindow::FILE_ReceiveObjectData(const QVariant&, const QVariant& userData) {
  if (userData.metaType() != QMetaType::fromType<UploadShowAuthTestPtr>()) {
    DebugExtensions::Log(QStringLiteral("Data?"));
    return;
  }
  const UploadShowAuthTestPtr test = userData.value<UploadShowAuthTestPtr>();
  if (!test || test->cancelled) return;
  // The upload's own window takes the waiting one's place.
  if (test->waiting) test->waiting->Finish();
  const QPointer<NavigatorWindow> self(this);
  // The upload starts from the event loop, once the file channel has finished this reply.
  QTimer::singleShot(1, this, [self, test] {
    if (self) self->DoUploadShowPhase2(test);
  });
}

QString NavigatorWindow::UploadTestFailure(qint64 code) {
  switch (code) {
    case ListenerErrors::kNotFound:
      return QStringLiteral(
          "The controller's show folder could not be read (it has no file \"shows/.activeshow\"). "
          "Check the SD card of the controller.");
    case ListenerErrors::kForbidden:
      return QStringLiteral("The controller refused access to its show folder (error 403).");
    case ListenerErrors::kNoAnswer:
    case 102:
      return QStringLiteral(
          "The controller did not answer. Check that it is switched on and connected, then try "
          "again.");
    default:
      return QStringLiteral("The controller's show folder could not be read: %1.").arg(ListenerErrors::Reason(code));
  }
}
