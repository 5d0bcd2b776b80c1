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
  // The size the toolbar needs to show every button with its caption in the current font (or in
  // the smaller caption font), whichever way it shows them now.
  QSize CaptionedSize(bool smallCaptions = false);
  // Whether the captions are shown in the smaller font (the toolbar is too narrow for them in its
  // own font, yet wide enough in the smaller one).
  bool smallCaptions() const { return mSmallCaptions; }

 signals:
  // A button was pressed; the name of its item.
  void Pressed(const QString& itemName);

 protected:
  // Narrower than its captions need, the toolbar shows them in a smaller font, and narrower still
  // its icons alone (each keeps its tooltip), rather than hiding buttons behind its extension.
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The smaller caption font, as a share of the toolbar's.
  static constexpr double kSmallCaptionScale = 0.8;
  void FitCaptions();
  void SetSmallCaptions(bool small);
  // The widths the buttons need with their captions, in the toolbar's font and in the smaller
  // one; 0 when they must be measured again.
  int mCaptionedWidth = 0;
  int mSmallCaptionedWidth = 0;
  bool mSmallCaptions = false;
};
