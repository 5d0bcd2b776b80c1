#include "editor/ConsoleView.h"

namespace {
ConsoleView::ContainerMaker& Maker() {
  static ConsoleView::ContainerMaker maker;
  return maker;
}
}  // namespace

void ConsoleView::SetContainerMaker(ContainerMaker maker) { Maker() = std::move(maker); }

ConsoleView::ConsoleView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Console"));
  if (!Maker()) return;
  mContainer = Maker()();
  if (!mContainer) return;
  mContainer->setParent(this);
  mContainer->setGeometry(rect());
  mContainer->show();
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

void ConsoleView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (mContainer) mContainer->setGeometry(rect());
}
