#include "WebEditorPanel.h"

#include <QDesktopServices>
#include <QMenu>

#include "ListWords.h"
#include "ModalAnswer.h"
#include "controller/DeviceWebAddress.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "lists/VSFileBrowserListBox.h"

namespace {
const QString kWebFolder = QStringLiteral("web/");
}  // namespace

WebEditorPanel::WebEditorPanel(QWidget* parent)
    : FileBrowserPanel(QStringLiteral("Web Pages"), QStringLiteral("web"), QStringLiteral("Nav_Resource_Web"),
                       kWebFolder,
                       {ListWords::Empty(QStringLiteral("Web Pages"), QStringLiteral("Web Page"),
                                         QStringLiteral("drag the pages and their files here")),
                        QStringLiteral(" item"), QStringLiteral(" items")},
                       parent) {
  ObjectList()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ObjectList(), &QWidget::customContextMenuRequested, this, &WebEditorPanel::ContextMenu);
}

QUrl WebEditorPanel::BrowserAddress(const QString& host, const QString& path) {
  if (host.isEmpty() || !path.startsWith(kWebFolder, Qt::CaseInsensitive)) return QUrl();
  // The folder's name goes; the "/" after it starts the address's path.
  return DeviceWebAddress::For(host, path.mid(kWebFolder.size() - 1));
}

bool WebEditorPanel::MenuEnableOpenInBrowser() const { return ObjectList()->selectedRow() >= 0; }

void WebEditorPanel::OpenInBrowser() {
  const Vestro* device = vestro();
  const QString host = device ? device->ipAddress() : QString();
  if (host.isEmpty()) {
    SystemBeep::Beep();
    return;
  }
  const VSFileBrowserRowDataPtr rd = ObjectList()->rowData(ObjectList()->selectedRow());
  if (!rd) return;
  const QUrl url = BrowserAddress(host, rd->path);
  if (url.isValid()) QDesktopServices::openUrl(url);
}

void WebEditorPanel::ContextMenu(const QPoint& at) {
  QMenu menu;
  QAction* open = menu.addAction(QStringLiteral("Open in Browser"));
  open->setData(101);
  open->setEnabled(MenuEnableOpenInBrowser());
  if (ModalAnswer::About(this, [&] { return menu.exec(ObjectList()->viewport()->mapToGlobal(at)); }) == open)
    OpenInBrowser();
}
