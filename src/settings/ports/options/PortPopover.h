#pragma once
// What the port table's popovers share: the port they edit ("dmx,ports,<index>," of the page's
// configuration tree, edited in place, with no OK or Cancel), the device, and the delegate they
// tell of their changes ("DATA_CHANGED") and of their closing ("WINDOW_CLOSED", once, however they
// close). Each notice has the popover (as a QWidget*) as sender and no value.
#include <QFont>
#include <QPointer>
#include <QString>
#include <memory>

#include "popovers/Popover.h"

class SuperDelegate;
class Vestro;
namespace LibConfig {
class Config;
}

class PortPopover : public Popover {
  Q_OBJECT
 public:
  // The sender every notice carries: the popover as a QWidget*.
  void* sender() { return static_cast<QWidget*>(this); }

  LibConfig::Config& config() const { return *mConfig; }
  // "dmx,ports,<index>,": every key of the port is appended to it.
  const QString& path() const { return mPath; }
  Vestro* vestro() const { return mVestro; }

  // Sizes the popover to its rows and shows it below its anchor, centred on it.
  void ShowAttached();
  // Closes the popover, as Escape does.
  void Close() { ClosePopover(); }

 protected:
  // `config` must be set. `delegate` may be null: the popover then works alike and tells no one.
  // A delegate that is also a QObject is told only while it exists, so a popover that outlives
  // the page that opened it never calls into it.
  PortPopover(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
              SuperDelegate* delegate);

  QString Key(const QString& key) const { return mPath + key; }
  // The smaller font of the captions and menus beneath a dialog's heading.
  static QFont SmallFont(QFont font);
  // The size the popover is drawn at for the usual font; it grows with its rows and font.
  void SetDesignSize(const QSize& size) { mDesignSize = size; }
  // Takes the size the rows need now, keeping its place.
  void FitToRows();
  // Sized and placed below the anchor; subclasses fill their controls first, then call this.
  void Opening() override;
  // Sends a notice to the delegate, when there is one.
  void Notify(const QString& message);
  // Sends "WINDOW_CLOSED".
  void NoticeClosing() override;

 private:
  std::shared_ptr<LibConfig::Config> mConfig;
  Vestro* mVestro = nullptr;
  SuperDelegate* mDelegate = nullptr;
  QString mPath;
  QSize mDesignSize;
  bool mDelegateIsObject = false;
  QPointer<QObject> mDelegateObject;
};
