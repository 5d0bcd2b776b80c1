#pragma once
// The application's settings: the user's contact details and the software-update settings, on two
// panes switched by a toolbar. Every change goes into the in-memory preferences at once; the file
// is written when the window closes. One window at a time (Shared()).
#include <QMainWindow>

class QAction;
class QLabel;
class QStackedWidget;
class SuperCheckbox;
class SuperPopupMenu;
class SuperPushButton;
class SuperTextField;

class PreferencesWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The open window, or a new one on the User pane with freshly read values.
  static PreferencesWindow* Shared();
  static PreferencesWindow* Open();

  QAction* UserItem = nullptr;
  QAction* UpdateItem = nullptr;
  QStackedWidget* Panel = nullptr;
  SuperTextField* NameField = nullptr;
  SuperTextField* CompanyField = nullptr;
  SuperTextField* EmailField = nullptr;
  SuperCheckbox* OptInCheckbox = nullptr;
  SuperCheckbox* UpdatesCheckbox = nullptr;
  SuperPopupMenu* UpdatesTypeMenu = nullptr;
  SuperPushButton* CheckNowButton = nullptr;

  // Shows pane 0 (User) or 1 (Updates) and presses its toolbar button only.
  void ShowPane(int page);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit PreferencesWindow(QWidget* parent = nullptr);
  QWidget* MakeUserPane();
  QWidget* MakeUpdatesPane();
  void Event_Opening();
};
