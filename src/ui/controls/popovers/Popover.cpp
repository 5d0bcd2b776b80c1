#include "popovers/Popover.h"

#include "ColorExtensions.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include "base/VestroUIHelpers.h"
#include "base/WindowExtensions.h"

namespace {
// The window system's trigger: a popover that was active and is no longer loses activation.
class DeactivationFilter : public QObject {
 public:
  explicit DeactivationFilter(Popover& popover) : QObject(&popover), mPopover(popover) {
    popover.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &mPopover) {
      if (event->type() == QEvent::WindowActivate) mWasActive = true;
      if (event->type() == QEvent::WindowDeactivate && mWasActive) mPopover.LoseActivation();
    }
    return false;
  }

 private:
  Popover& mPopover;
  bool mWasActive = false;
};

class WindowDeactivationTrigger : public PopoverCloseTrigger {
 public:
  void Watch(Popover& popover) override { new DeactivationFilter(popover); }
};

// The trigger in use: the installed one, else the window system's.
PopoverCloseTrigger& CloseTrigger() {
  static WindowDeactivationTrigger windowSystem;
  PopoverCloseTrigger* installed = PopoverCloseTrigger::Current();
  return installed ? *installed : windowSystem;
}
}  // namespace

Popover::Popover(QWidget* anchor)
    : QWidget(anchor ? anchor->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint), mAnchor(anchor) {
  setAttribute(Qt::WA_DeleteOnClose);
}

Popover::~Popover() {
  // A popover deleted while active (its window going first, say) is deactivated by the window's own
  // destruction, after the popover is gone: the window system's trigger must not report that.
  const QObjectList children = this->children();
  for (QObject* child : children)
    if (dynamic_cast<DeactivationFilter*>(child)) delete child;
}

void Popover::ShowPopover() {
  if (mClosing) return;
  if (!mWatched) {
    mWatched = true;
    CloseTrigger().Watch(*this);
  }
  // A new window opens in front; one already shown is brought there.
  const bool shown = isVisible();
  show();
  if (shown) raise();
  activateWindow();
}

void Popover::LoseActivation() {
  if (mClosing) return;
  Deactivated();
}

void Popover::Deactivated() { ClosePopover(); }

void Popover::ClosePopover() {
  mClosing = true;
  close();
}

void Popover::FitToContents(const QSize& designSize) {
  const QSize fitting = sizeHint().expandedTo(minimumSizeHint()).expandedTo(designSize);
  setMinimumSize(fitting);
  resize(fitting);
}

void Popover::PlaceNextToAnchor(int dx, int dy) {
  int x = 0;
  int y = 0;
  if (mAnchor) VestroUIHelpers::ConvertToGlobalCoordinates(mAnchor, x, y);
  move(WindowExtensions::KeepOnScreen(QPoint(x + dx, y + dy), size(), mAnchor ? mAnchor->screen() : nullptr));
}

void Popover::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  Opening();
}

void Popover::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    ClosePopover();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Popover::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawFrame(painter, *this);
}

void Popover::DrawFrame(QPainter& painter, const QWidget& popover) {
  // A frameless window over a window of the same colour: its edge has to stand out by itself.
  const QPalette& colours = popover.palette();
  painter.setPen(ColorExtensions::Legible(colours.color(QPalette::Mid), colours.color(QPalette::Window),
                                          ColorExtensions::kGraphicContrast));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(popover.rect().adjusted(0, 0, -1, -1));
}

void Popover::closeEvent(QCloseEvent* event) {
  mClosing = true;
  if (!mNoticed) {
    mNoticed = true;
    NoticeClosing();
    emit Closed();
  }
  QWidget::closeEvent(event);
}
