#include "dialogs/IdentifyWindow.h"
#include "DialogLayout.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QLabel>

#include "base/SuperPushButton.h"

namespace {
QPointer<IdentifyWindow>& SharedIdentifyWindow() {
  static QPointer<IdentifyWindow> instance;
  return instance;
}
}  // namespace

IdentifyWindow* IdentifyWindow::Shared(QWidget* parent) {
  QPointer<IdentifyWindow>& instance = SharedIdentifyWindow();
  if (!instance) instance = new IdentifyWindow(parent);
  return instance;
}

void IdentifyWindow::EndOver(QWidget& window) {
  for (IdentifyWindow* sheet : window.findChildren<IdentifyWindow*>(Qt::FindDirectChildrenOnly)) sheet->reject();
}

IdentifyWindow::IdentifyWindow(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A closed sheet is forgotten at once, though it is deleted later: the next use gets a new one.
  connect(this, &QDialog::finished, [] { SharedIdentifyWindow() = nullptr; });
  setObjectName(QStringLiteral("IdentifyWindow"));
  setWindowTitle(QStringLiteral("Identify Vestro"));
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  setMinimumWidth(424);
  StaticText1 = new QLabel(
      QStringLiteral(
          "The selected Vestros are in Identify Mode, which makes their LCD Displays and/or Power LEDs flash."),
      this);
  StaticText1->setWordWrap(true);
  StopButton = new SuperPushButton(QStringLiteral("Stop"), this);
  StopButton->setMinimumWidth(DialogLayout::kButtonWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 14, 20, 14);
  row->setSpacing(12);
  row->addWidget(StaticText1, 1);
  row->addWidget(StopButton, 0, Qt::AlignVCenter);
  DialogLayout::KeepHeightForWidth(this);
  StopButton->setDefault(true);
  connect(StopButton, &QPushButton::clicked, this, &IdentifyWindow::reject);
}

void IdentifyWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Hidden with its window, not by Stop (a move to another window hides it too, over a window
  // still shown): Identify ends as Stop ends it.
  const QWidget* over = parentWidget();
  if (!event->spontaneous() && !mStopped && over && !over->window()->isVisible()) reject();
}

void IdentifyWindow::reject() {
  // Stopped once, the sheet has closed: a later end (its window going) neither stops nor closes
  // it again.
  if (mStopped) return;
  mStopped = true;
  emit IdentifyStop(this);
  QDialog::reject();
}
