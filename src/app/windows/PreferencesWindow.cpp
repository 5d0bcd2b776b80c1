#include "windows/PreferencesWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolBar>

#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "App.h"
#include "updates/VersionChecker.h"

namespace {
QPointer<PreferencesWindow> gPreferences;

PreferencesModule::Prefs* Prefs() { return PreferencesModule::Preferences(); }

QLabel* Label(const QString& text, const QRect& geometry, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

QLabel* Note(const QString& text, QWidget* parent) {
  QLabel* label = Label(text, QRect(44, 53, 412, 44), parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

SuperTextField* Field(const QString& hint, int top, QWidget* parent) {
  auto* field = new SuperTextField(parent);
  field->setGeometry(128, top, 224, 22);
  field->setPlaceholderText(hint);
  return field;
}

void StoreText(const char* key, SuperTextField* field) {
  if (Prefs()) Prefs()->SetStringValue(QLatin1String(key), field->text());
}

void StoreFlag(const char* key, SuperCheckbox* box) {
  if (Prefs()) Prefs()->SetIntegerValue(QLatin1String(key), box->selected() ? 1 : 0);
}
}  // namespace

PreferencesWindow* PreferencesWindow::Shared() {
  if (!gPreferences) gPreferences = new PreferencesWindow();
  return gPreferences;
}

PreferencesWindow* PreferencesWindow::Open() { return gPreferences; }

PreferencesWindow::PreferencesWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("PreferencesWindow"));
  setWindowTitle(QStringLiteral("Preferences"));

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("ToolbarObject"));
  toolbar->setMovable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar->setIconSize(QSize(32, 32));
  addToolBar(toolbar);
  auto* group = new QActionGroup(this);
  UserItem = toolbar->addAction(QIcon(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Prefs_Account")))),
                                QStringLiteral("   User   "));
  UserItem->setObjectName(QStringLiteral("UserItem"));
  UpdateItem = toolbar->addAction(QIcon(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Prefs_Update")))),
                                  QStringLiteral("Updates"));
  UpdateItem->setObjectName(QStringLiteral("UpdateItem"));
  for (QAction* item : {UserItem, UpdateItem}) {
    item->setCheckable(true);
    group->addAction(item);
  }
  connect(UserItem, &QAction::triggered, this, [this] { ShowPane(0); });
  connect(UpdateItem, &QAction::triggered, this, [this] { ShowPane(1); });

  Panel = new QStackedWidget(this);
  Panel->setObjectName(QStringLiteral("Panel"));
  Panel->addWidget(MakeUserPane());
  Panel->addWidget(MakeUpdatesPane());
  Panel->setFixedSize(500, 279);
  setCentralWidget(Panel);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  MainMenuBar::AttachShortcuts(this);
  MenuDispatcher::AddHandler(this, QStringLiteral("FileClose"), [this] {
    close();
    return true;
  });
  Event_Opening();
}

QWidget* PreferencesWindow::MakeUserPane() {
  auto* pane = new QWidget;
  Label(QStringLiteral("Registered User"), QRect(20, 21, 150, 20), pane, true);
  Note(QStringLiteral("Providing your contact information will help us improve Vestro Studio and help us communicate "
                      "with you about important product updates.  We will never share this information with a third "
                      "party."),
       pane);
  Label(QStringLiteral("Full Name:"), QRect(44, 117, 80, 20), pane);
  NameField = Field(QStringLiteral("Your Name"), 116, pane);
  Label(QStringLiteral("Company:"), QRect(44, 149, 80, 20), pane);
  CompanyField = Field(QStringLiteral("Company Name"), 148, pane);
  Label(QStringLiteral("Email:"), QRect(44, 181, 80, 20), pane);
  EmailField = Field(QStringLiteral("name@example.com"), 180, pane);
  OptInCheckbox = new SuperCheckbox(QStringLiteral("Please send me product updates"), pane);
  OptInCheckbox->setGeometry(128, 213, 250, 20);
  connect(NameField, &SuperTextField::TextChanged, this, [this] { StoreText("RegisteredName", NameField); });
  connect(CompanyField, &SuperTextField::TextChanged, this, [this] { StoreText("RegisteredCompany", CompanyField); });
  connect(EmailField, &SuperTextField::TextChanged, this, [this] { StoreText("RegisteredEmail", EmailField); });
  connect(OptInCheckbox, &SuperCheckbox::UserChanged, this, [this] { StoreFlag("RegisteredOptIn", OptInCheckbox); });
  return pane;
}

QWidget* PreferencesWindow::MakeUpdatesPane() {
  auto* pane = new QWidget;
  Label(QStringLiteral("Software Updates"), QRect(20, 21, 150, 20), pane, true);
  Note(QStringLiteral("Vestro Studio can automatically check for software updates when the application is launched.  "
                      "You can choose to only update to stable releases or you can check for pre-release versions."),
       pane);
  UpdatesCheckbox = new SuperCheckbox(QStringLiteral("Automatically check for:"), pane);
  UpdatesCheckbox->setGeometry(44, 117, 172, 20);
  UpdatesTypeMenu = new SuperPopupMenu(pane);
  UpdatesTypeMenu->setGeometry(218, 115, 224, 24);
  UpdatesTypeMenu->itemList = QStringLiteral("0|Release Versions (Stable)\r1|Pre-Release Versions (Beta)");
  UpdatesTypeMenu->BuildMenu(UpdatesTypeMenu->itemList);
  CheckNowButton = new SuperPushButton(QStringLiteral("Check Now"), pane);
  CheckNowButton->setGeometry(190, 179, 120, 24);
  connect(UpdatesCheckbox, &SuperCheckbox::UserChanged, this, [this] { StoreFlag("UpdateAuto", UpdatesCheckbox); });
  connect(UpdatesTypeMenu, &SuperPopupMenu::UserChanged, this, [this] {
    if (Prefs()) Prefs()->SetIntegerValue(QStringLiteral("UpdateType"), UpdatesTypeMenu->itemIndex());
  });
  connect(CheckNowButton, &QPushButton::clicked, this, [] { new VersionChecker(true, App::Instance()); });
  return pane;
}

void PreferencesWindow::Event_Opening() {
  PreferencesModule::Prefs* prefs = Prefs();
  if (!prefs) return;
  NameField->setMText(prefs->StringValue(QStringLiteral("RegisteredName"), QString()));
  CompanyField->setMText(prefs->StringValue(QStringLiteral("RegisteredCompany"), QString()));
  EmailField->setMText(prefs->StringValue(QStringLiteral("RegisteredEmail"), QString()));
  OptInCheckbox->setSelected(prefs->IntegerValue(QStringLiteral("RegisteredOptIn"), 1) != 0);
  UpdatesCheckbox->setSelected(prefs->IntegerValue(QStringLiteral("UpdateAuto"), 1) != 0);
  UpdatesTypeMenu->setItemIndex(prefs->IntegerValue(QStringLiteral("UpdateType"), 0));
  ShowPane(0);
}

void PreferencesWindow::ShowPane(int page) {
  Panel->setCurrentIndex(page);
  UserItem->setChecked(page == 0);
  UpdateItem->setChecked(page == 1);
}

void PreferencesWindow::closeEvent(QCloseEvent* event) {
  if (PreferencesModule::Prefs* prefs = Prefs()) prefs->Save();
  QMainWindow::closeEvent(event);
}
