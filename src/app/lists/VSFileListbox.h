#pragma once
// The list-box base of the resource lists: a list that knows the controller it talks to and the
// device folder it shows. It holds the controller without owning it; a controller that goes away
// reads as none.
#include <QPointer>
#include <QString>

#include "base/SuperListBox.h"
#include "controller/Vestro.h"

class VSFileListbox : public SuperListBox {
  Q_OBJECT

 public:
  explicit VSFileListbox(QWidget* parent = nullptr);

  Vestro* vestro() const { return mVestro; }
  void setVestro(Vestro* vestro) { mVestro = vestro; }

  // The device folder the list shows, relative to the show folder and ending in "/" ("cues/").
  QString path;

 private:
  QPointer<Vestro> mVestro;
};
