#include "PortPopover.h"

#include <QLayout>

#include "LibConfig.h"
#include "editor/ObserverList.h"

PortPopover::PortPopover(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                         Vestro* vestro, SuperDelegate* delegate)
    : Popover(anchor), mConfig(std::move(config)), mVestro(vestro), mDelegate(delegate), mPath(path) {
  // The table always hands its tree over; without one the popover edits a tree of its own rather
  // than fail.
  if (!mConfig) mConfig = std::make_shared<LibConfig::Config>();
  if (auto* object = dynamic_cast<QObject*>(delegate)) {
    mDelegateIsObject = true;
    mDelegateObject = object;
  }
}

QFont PortPopover::SmallFont(QFont font) {
  font.setPointSizeF(font.pointSizeF() * 0.85);
  return font;
}

void PortPopover::Notify(const QString& message) {
  if (!mDelegate || (mDelegateIsObject && !mDelegateObject)) return;
  mDelegate->Notify(sender(), message, QVariant());
}

void PortPopover::NoticeClosing() { Notify(QStringLiteral("WINDOW_CLOSED")); }

void PortPopover::FitToRows() {
  if (layout()) layout()->activate();
  FitToContents(mDesignSize);
}

void PortPopover::Opening() {
  FitToRows();
  const QWidget* at = anchor();
  PlaceNextToAnchor(at ? at->width() / 2 - width() / 2 : 0, at ? at->height() : 0);
}

void PortPopover::ShowAttached() { ShowPopover(); }
