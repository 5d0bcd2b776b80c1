#include "windows/PreferencesWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "App.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "updates/VersionChecker.h"

namespace {
QPointer<PreferencesWindow> gPreferences;

PreferencesModule::Prefs* Prefs() { return PreferencesModule::Preferences(); }

QLabel* Title(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* Note(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

SuperTextField* Field(const QString& hint) {
  auto* field = new SuperTextField;
  field->setMinimumWidth(224);
  field->setPlaceholderText(hint);
  return field;
}

// A pane: its bold title at the left, then its note and controls indented beneath it, and the
// free height below them.
QVBoxLayout* PaneLayout(QWidget* pane, const QString& title, const QString& note) {
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(20, 20, 20, 12);
  layout->addWidget(Title(title));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(24, 4, 0, 0);
  body->setSpacing(12);
  body->addWidget(Note(note));
  layout->addLayout(body);
  return body;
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
  // The design size of the panes; they grow with the font and the window.
  Panel->setMinimumSize(500, 279);
  setCentralWidget(Panel);

  MainMenuBar::AttachShortcuts(this);
  MenuDispatcher::AddHandler(this, QStringLiteral("FileClose"), [this] {
    close();
    return true;
  });
  Event_Opening();
}

QWidget* PreferencesWindow::MakeUserPane() {
  auto* pane = new QWidget;
  QVBoxLayout* body =
      PaneLayout(pane, QStringLiteral("Registered User"),
                 QStringLiteral("Providing your contact information will help us improve Vestro Studio and help us "
                                "communicate with you about important product updates.  We will never share this "
                                "information with a third party."));
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  NameField = Field(QStringLiteral("Your Name"));
  form->addRow(QStringLiteral("Full Name:"), NameField);
  CompanyField = Field(QStringLiteral("Company Name"));
  form->addRow(QStringLiteral("Company:"), CompanyField);
  EmailField = Field(QStringLiteral("name@example.com"));
  form->addRow(QStringLiteral("Email:"), EmailField);
  OptInCheckbox = new SuperCheckbox(QStringLiteral("Please send me product updates"));
  form->addRow(QString(), OptInCheckbox);
  body->addLayout(form);
  body->addStretch(1);
  connect(NameField, &SuperTextField::TextChanged, this, [this] { StoreText("RegisteredName", NameField); });
  connect(CompanyField, &SuperTextField::TextChanged, this, [this] { StoreText("RegisteredCompany", CompanyField); });
  connect(EmailField, &SuperTextField::TextChanged, this, [this] { StoreText("RegisteredEmail", EmailField); });
  connect(OptInCheckbox, &SuperCheckbox::UserChanged, this, [this] { StoreFlag("RegisteredOptIn", OptInCheckbox); });
  return pane;
}

QWidget* PreferencesWindow::MakeUpdatesPane() {
  auto* pane = new QWidget;
  QVBoxLayout* body = PaneLayout(
      pane, QStringLiteral("Software Updates"),
      QStringLiteral("Vestro Studio can automatically check for software updates when the application is launched.  "
                     "You can choose to only update to stable releases or you can check for pre-release versions."));
  auto* automatic = new QHBoxLayout;
  UpdatesCheckbox = new SuperCheckbox(QStringLiteral("Automatically check for:"));
  automatic->addWidget(UpdatesCheckbox);
  UpdatesTypeMenu = new SuperPopupMenu;
  UpdatesTypeMenu->setMinimumWidth(224);
  UpdatesTypeMenu->itemList = QStringLiteral("0|Release Versions (Stable)\r1|Pre-Release Versions (Beta)");
  UpdatesTypeMenu->BuildMenu(UpdatesTypeMenu->itemList);
  automatic->addWidget(UpdatesTypeMenu);
  automatic->addStretch(1);
  body->addLayout(automatic);
  CheckNowButton = new SuperPushButton(QStringLiteral("Check Now"));
  CheckNowButton->setMinimumWidth(120);
  body->addSpacing(12);
  body->addWidget(CheckNowButton, 0, Qt::AlignHCenter);
  body->addStretch(1);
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
