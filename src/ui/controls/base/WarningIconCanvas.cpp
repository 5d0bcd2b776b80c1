#include "base/WarningIconCanvas.h"

#include "ResourcePictures.h"
#include "base/WarningList.h"

WarningIconCanvas::WarningIconCanvas(QWidget* parent) : BackdropCanvas(parent) {
  setBackdrop(ResourcePictures::Picture(QStringLiteral("Bullet_Warning")));
  setFixedSize(16, 16);
}

bool WarningIconCanvas::Show() const { return parentWidget() ? isVisibleTo(parentWidget()) : isVisible(); }

void WarningIconCanvas::setShow(bool flag) {
  setVisible(flag);
  const QString message = toolTip();
  for (QWidget* control : window()->findChildren<QWidget*>()) {
    auto* list = dynamic_cast<WarningList*>(control);
    if (list == nullptr) continue;
    if (flag) {
      list->AddWarning(message);
    } else {
      list->RemoveWarning(message);
    }
  }
}
