#include "DialogLayout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
class DialogHeightKeeper : public QObject {
 public:
  explicit DialogHeightKeeper(QWidget* window) : QObject(window), mWindow(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == mWindow &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
      Keep();
    return false;
  }

 private:
  void Keep() {
    QLayout* layout = mWindow->layout();
    if (!layout || !layout->hasHeightForWidth()) return;
    const int needed = layout->totalHeightForWidth(mWindow->width());
    if (needed <= 0 || needed == mWindow->minimumHeight()) return;
    mWindow->setMinimumHeight(needed);
    if (mWindow->height() < needed) mWindow->resize(mWindow->width(), needed);
  }
  QWidget* mWindow;
};
}  // namespace

void DialogLayout::KeepHeightForWidth(QWidget* window) { new DialogHeightKeeper(window); }

QVBoxLayout* DialogLayout::Column(QWidget* dialog) {
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(20, 14, 20, 16);
  column->setSpacing(10);
  KeepHeightForWidth(dialog);
  return column;
}

QHBoxLayout* DialogLayout::ButtonRow(const QList<QPushButton*>& buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) {
    button->setMinimumWidth(kButtonWidth);
    row->addWidget(button);
  }
  return row;
}
