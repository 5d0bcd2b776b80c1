// What the user does with the two lists: their context menus, Return and double clicks, the
// delete key on a show, dragging shows and projects between the lists and files in from the
// desktop, the controller's web page or a terminal to it, and removing project rows.
#include <QDir>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "controller/DeviceWebAddress.h"
#include "DialogPresenter.h"
#include "OptionKey.h"
#include "base/ListBoxExtensions.h"
#include "base/SystemBeep.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "navigator/NavigatorWindow.h"
#include "navigator/TerminalCommand.h"

namespace {
const QChar kRecordSeparator(30);
const QString kShowType = QStringLiteral("vs2.show");
const QString kProjectType = QStringLiteral("vs2.project");

// One item of a context menu: its caption, its tag, whether it is enabled and, for the two with
// a check mark, whether it carries one.
struct MenuRow {
  const char* caption;
  int tag;
  bool enabled;
  std::optional<bool> checked;
};

QMenu* BuildMenu(QWidget* parent, const QList<MenuRow>& rows) {
  auto* menu = new QMenu(parent);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const MenuRow& row : rows) {
    if (row.tag == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(row.caption));
    action->setData(row.tag);
    action->setEnabled(row.enabled);
    if (row.checked) {
      action->setCheckable(true);
      action->setChecked(*row.checked);
    }
  }
  return menu;
}

// The items a drop carries: the application's own data first, then each file.
QList<QUrl> DroppedFiles(const QMimeData* data) {
  QList<QUrl> files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.append(url);
  }
  return files;
}
}  // namespace

QMenu* NavigatorWindow::DeviceList_ConstructContextualMenu(QWidget* parent) {
  if (!FocusedList()) activateWindow();
  const MenuRow separator{"", 0, false, std::nullopt};
  QMenu* menu = BuildMenu(parent, {
                               {"Set Active Show", 3, MenuEnableSetActive(), MenuCheckedSetActive()},
                               {"New Show…", 1, MenuEnableNewShow(), std::nullopt},
                               {"Rename Show…", 10, MenuEnableRenameShow(), std::nullopt},
                               {"Delete Show…", 2, MenuEnableDeleteShow(), std::nullopt},
                               separator,
                               {"Download Show…", 6, MenuEnableDownloadShow(), std::nullopt},
                               {"Upload Show…", 7, MenuEnableUploadShow(), std::nullopt},
                               {"Upload Show Folder…", 16, MenuEnableUploadShow(), std::nullopt},
                               separator,
                               {"Identify Vestro…", 4, MenuEnableIdentify(), std::nullopt},
                               {"Send Command…", 5, MenuEnableSendCommand(), std::nullopt},
                               separator,
                               {"Take Remote Offline", 14, MenuEnableDisable(), MenuCheckedDisable()},
                               separator,
                               {"Set Password…", 15, MenuEnableSetPassword(), std::nullopt},
                               {"Network Settings…", 8, MenuEnableNetworkSettings(), std::nullopt},
                               {"Time Settings…", 9, MenuEnableTimeSettings(), std::nullopt},
                               separator,
                               {"Update Firmware…", 13, MenuEnableUpdateFirmware(), std::nullopt},
                           });
  connect(menu, &QMenu::triggered, this, [this](QAction* item) { DeviceList_ContextualMenuItemSelected(item); });
  return menu;
}

QMenu* NavigatorWindow::ProjectList_ConstructContextualMenu(QWidget* parent) {
  if (!FocusedList()) activateWindow();
  QMenu* menu = BuildMenu(parent, {
                                      {"Open", 12, MenuEnableRemoveShow(), std::nullopt},
                                      {"New Show…", 1, MenuEnableNewShow(), std::nullopt},
                                      {"Rename Show…", 10, MenuEnableRenameShow(), std::nullopt},
                                      {"Remove From List", 11, MenuEnableRemoveShow(), std::nullopt},
                                  });
  connect(menu, &QMenu::triggered, this, [this](QAction* item) { ProjectList_ContextualMenuItemSelected(item); });
  return menu;
}

void NavigatorWindow::DeviceList_ContextualMenuItemSelected(QAction* item) {
  if (!item) return;
  switch (item->data().toInt()) {
    case 3: HandleSetActiveShow(); break;
    case 6: HandleDownloadShow(); break;
    case 7: HandleUploadShow(false); break;
    case 16: HandleUploadShow(true); break;
    case 1: ShowNewShowDialog(); break;
    case 10: ShowRenameShowDialog(mDeviceList); break;
    case 2: HandleDeleteShow(); break;
    case 4: HandleIdentify(); break;
    case 5: HandleSendCommand(); break;
    // The item's mark was toggled when it was chosen: it now holds the state asked for.
    case 14: HandleDisable(item->isChecked()); break;
    case 15: HandleSetPassword(); break;
    case 8: HandleNetworkSettings(); break;
    case 9: HandleTimeSettings(); break;
    case 13: HandleUpdateFirmware(); break;
    default: break;
  }
}

void NavigatorWindow::ProjectList_ContextualMenuItemSelected(QAction* item) {
  if (!item) return;
  switch (item->data().toInt()) {
    case 1: ShowNewShowDialog(); break;
    case 10: ShowRenameShowDialog(mProjectList); break;
    case 11: HandleRemoveShow(); break;
    case 12: DoEditSelectedProjects(); break;
    default: break;
  }
}

bool NavigatorWindow::DeviceList_KeyDown(const QString& key) {
  if (key == QString(QChar(13)) || key == QString(QChar(3))) {
    DoEditSelectedDevices();
    return true;
  }
  return false;
}

bool NavigatorWindow::ProjectList_KeyDown(const QString& key) {
  if (key == QString(QChar(13)) || key == QString(QChar(3))) {
    DoEditSelectedProjects();
    return true;
  }
  return false;
}

// The delete keeps the menu's rule itself, and says why a show a window has open stays.
void NavigatorWindow::DeviceList_DeleteShow() { HandleDeleteShow(); }

bool NavigatorWindow::DeviceList_DragRow(QDrag& drag, qint64 row) {
  const VSDeviceListRowDataPtr data = mDeviceList->rowData(row);
  if (!data || !data->isShow) return false;
  auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
  if (!vestro) return false;
  auto* mime = new QMimeData;
  mime->setData(kShowType, (vestro->serialNumber + kRecordSeparator + data->showPath).toUtf8());
  drag.setMimeData(mime);
  return true;
}

bool NavigatorWindow::ProjectList_DragRow(QDrag& drag, qint64 row) {
  const VSProjectListRowDataPtr data = mProjectList->rowData(row);
  if (!data) return false;
  auto* mime = new QMimeData;
  mime->setData(kProjectType, QDir::toNativeSeparators(data->file.absoluteFilePath()).toUtf8());
  drag.setMimeData(mime);
  return true;
}

void NavigatorWindow::DeviceList_DropObject(const QMimeData* data) {
  const QPointer<Vestro> target = mDeviceList->dropHighlightVestro;
  QList<QFileInfo> items;
  if (data->hasFormat(kProjectType)) {
    // The project as the row named it, links followed.
    const QFileInfo project(QDir::fromNativeSeparators(QString::fromUtf8(data->data(kProjectType))));
    items.append(project.canonicalFilePath().isEmpty() ? project : QFileInfo(project.canonicalFilePath()));
  }
  for (const QUrl& url : DroppedFiles(data)) items.append(QFileInfo(url.toLocalFile()));
  for (const QFileInfo& item : items) {
    if (target) {
      DoUploadShow(target, item);
    } else {
      SystemBeep::Beep();
    }
  }
  mDeviceList->dropHighlightVestro = nullptr;
  mDeviceList->InvalidateAllCells();
}

void NavigatorWindow::ProjectList_DropObject(const QMimeData* data) {
  if (data->hasFormat(kShowType)) {
    const QStringList fields = QString::fromUtf8(data->data(kShowType)).split(kRecordSeparator);
    auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindDeviceBySerial(fields.value(0)));
    if (vestro && fields.size() >= 2) {
      DoDownloadShow(vestro, fields.value(1), DesktopFolder(), true);
    } else {
      SystemBeep::Beep();
    }
  }
  for (const QUrl& url : DroppedFiles(data)) AddFolderItemToProjectList(QFileInfo(url.toLocalFile()), false);
}

void NavigatorWindow::DoOpenURL() {
  const bool option = OptionKey::Held();
  auto* vestro = qobject_cast<Vestro*>(
      mDeviceList->FindParentDeviceForRow(ListBoxExtensions::FirstSelectedRow(*mDeviceList)));
  // The address may come from a network reply: only a plain address, or one the user typed,
  // becomes part of a URL or a command.
  if (!vestro || !vestro->HasURLAddress()) return;
  if (option) {
    TerminalCommand::OpenTelnet(vestro->ipAddress());
    return;
  }
  const QUrl address = DeviceWebAddress::For(vestro->ipAddress());
  if (!address.isValid()) return;
  if (DeviceWindowPresenter* windows = DeviceWindowPresenter::Current()) windows->OpenURL(address);
}

void NavigatorWindow::HandleRemoveShow() { mProjectList->RemoveSelectedRows(); }
