#include "editor/ConsoleView.h"

#include <QVBoxLayout>

namespace {
ConsoleView::ContainerMaker& Maker() {
  static ConsoleView::ContainerMaker maker;
  return maker;
}
}  // namespace

void ConsoleView::SetContainerMaker(ContainerMaker maker) { Maker() = std::move(maker); }

ConsoleView::ConsoleView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Console"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!Maker()) return;
  mContainer = Maker()();
  if (!mContainer) return;
  layout->addWidget(mContainer);
  if (ConsoleContainerControl* control = container()) {
    control->setVestro(mVestro);
    control->setEditorWindow(mEditorWindow);
  }
}

ConsoleContainerControl* ConsoleView::container() const {
  return dynamic_cast<ConsoleContainerControl*>(mContainer.data());
}

void ConsoleView::setVestro(Vestro* vestro) {
  mVestro = vestro;
  if (ConsoleContainerControl* control = container()) control->setVestro(vestro);
}

void ConsoleView::setEditorWindow(EditorWindow* window) {
  mEditorWindow = window;
  if (ConsoleContainerControl* control = container()) control->setEditorWindow(window);
}
