#include "FixtureErrorWindow.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FixtureErrorWindow::FixtureErrorWindow(const QStringList& errors, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Title(errors.size()));
  auto* layout = new QVBoxLayout(this);
  mList = new QListWidget(this);
  mList->addItems(errors);
  mList->setWordWrap(true);
  mList->setMinimumSize(360, 160);
  layout->addWidget(mList, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
  done->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(sizeHint().expandedTo(QSize(480, 300)));
}

FixtureErrorWindow* FixtureErrorWindow::Show(const QStringList& errors, QWidget* parent) {
  auto* window = new FixtureErrorWindow(errors, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->open();
  return window;
}

QString FixtureErrorWindow::Title(qsizetype count) {
  return QStringLiteral("%1 Fixture Definition Error%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}
