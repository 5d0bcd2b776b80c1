#pragma once
// The base of the port table's function dialogs (DMX, I/O, relay, MIDI, serial): the port they
// edit, the device, the delegate and one value chosen by the opener (the port's type code for
// the DMX dialog, none for the others). Every choice is written into the configuration at once.
// All of them share one frame: a bold heading over a grid of rows indented beneath it.
#include <QVariant>

#include "PortPopover.h"

class QGridLayout;
class QLabel;
class SuperPopupMenu;

class PortFunctionOptionsWindow : public PortPopover {
  Q_OBJECT
 public:
  const QVariant& userData() const { return mUserData; }
  QLabel* Heading() const { return mHeading; }

 protected:
  PortFunctionOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                            Vestro* vestro, SuperDelegate* delegate, const QVariant& userData);

  // Lays out the heading and returns the grid of rows; `stretchColumn` takes the spare width.
  QGridLayout* BuildFrame(const QString& heading, int stretchColumn);
  // A row of the grid: a caption in the small font and its menu, at least `menuWidth` wide.
  struct MenuRow {
    QLabel* label = nullptr;
    SuperPopupMenu* menu = nullptr;
  };
  MenuRow AddMenuRow(const QString& caption, int menuWidth);

 private:
  QVariant mUserData;
  QLabel* mHeading = nullptr;
  QGridLayout* mRows = nullptr;
  int mMenuRows = 0;
};
