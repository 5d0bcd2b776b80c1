#pragma once
// The navigator's toolbar: nine buttons in three groups (open, web page and remote device; new,
// delete and activate a show; identify, network and clock), held apart by two flexible spaces.
// Each button is an action named after its item; a press reports that name (Pressed) and the
// window runs the item's operation. The window sets the light or dark icons.
#include <QAction>
#include <QList>
#include <QString>
#include <QToolBar>

class NavigatorToolbar : public QToolBar {
  Q_OBJECT

 public:
  // One button: its item name, caption, tooltip and the name of its light icon ("_Dark" is added
  // for the dark one).
  struct ItemSpec {
    const char* name;
    const char* caption;
    const char* tooltip;
    const char* icon;
  };
  // The buttons in order, left to right.
  static const QList<ItemSpec>& Items();

  explicit NavigatorToolbar(QWidget* parent = nullptr);

  QAction* EditItem = nullptr;
  QAction* OpenURLItem = nullptr;
  QAction* AddRemoteItem = nullptr;
  QAction* NewShowItem = nullptr;
  QAction* DeleteShowItem = nullptr;
  QAction* SetActiveItem = nullptr;
  QAction* IdentifyItem = nullptr;
  QAction* NetworkItem = nullptr;
  QAction* ClockItem = nullptr;
  // The button actions in order.
  QList<QAction*> Buttons() const;
  // The button of that item name; none when there is no such button.
  QAction* Button(const QString& name) const;
  // Puts the light or dark icon on every button.
  void SetIcons(bool dark);
  // The size the toolbar needs to show every button with its caption in the current font,
  // whichever way it shows them now.
  QSize CaptionedSize();

 signals:
  // A button was pressed; the name of its item.
  void Pressed(const QString& itemName);

 protected:
  // Narrower than its captions need, the toolbar shows its icons alone (each keeps its tooltip)
  // rather than hiding buttons behind its extension.
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitCaptions();
  // The width the buttons need with their captions; 0 when it must be measured again.
  int mCaptionedWidth = 0;
};
