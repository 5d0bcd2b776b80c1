#include "NodeWindow.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>

#include "catalogue/Node.h"

NodeWindow::NodeWindow(Node* node, QWidget* parent) : QMainWindow(parent), mNode(node) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(400, 200);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  setWindowTitle(node ? node->deviceName : QString());

  auto* content = new QWidget(this);
  setCentralWidget(content);
  Label1 = new QLabel(
      QStringLiteral("A future version of Vestro Studio will provide additional QuentaNode configuration options and "
                     "settings."),
      content);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 20, 20, 20);
  column->addWidget(Label1);
  column->addStretch(1);
  Label1->setWordWrap(true);
  Label1->setTextInteractionFlags(Qt::NoTextInteraction);

  // The File menu's Close item acts on this window; the item is looked up by this name.
  auto* fileClose = new QAction(QStringLiteral("Close"), this);
  fileClose->setObjectName(QStringLiteral("FileClose"));
  fileClose->setShortcut(QKeySequence::Close);
  connect(fileClose, &QAction::triggered, this, &QWidget::close);
  addAction(fileClose);

  show();
}
