#include "AddFixtureDefinitionsWindow.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "FileHelpers.h"
#include "base/SystemBeep.h"

AddFixtureDefinitionsWindow::AddFixtureDefinitionsWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Adding Fixture Definitions"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 16);
  layout->setSpacing(12);
  auto* description = new QLabel(
      QStringLiteral("You can add additional fixture definitions to Vestro Studio by downloading and installing GDTF "
                     "files from the GDTF-Share web site.  Several example fixture definitions are also bundled with "
                     "Vestro Studio.\n\nGDTF files you want to use are placed in the Fixture Definitions folder "
                     "inside the Vestro Studio folder in your Documents folder."),
      this);
  description->setWordWrap(true);
  description->setMinimumWidth(360);
  layout->addWidget(description);

  auto* site = new QPushButton(QStringLiteral("Open the GDTF-Share web site"), this);
  connect(site, &QPushButton::clicked, this,
          [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kGDTFShareAddress))); });
  mLocal = new QPushButton(QStringLiteral("Open your local Fixture Definitions folder"), this);
  connect(mLocal, &QPushButton::clicked, this, [] { OpenFolder(LocalFixturesFolder()); });
  mExamples = new QPushButton(QStringLiteral("Open the Example Fixtures folder"), this);
  connect(mExamples, &QPushButton::clicked, this, [] { OpenFolder(ExampleFixturesFolder()); });
  for (QPushButton* button : {site, mLocal, mExamples}) {
    button->setIcon(style()->standardIcon(button == site ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon));
    layout->addWidget(button);
  }
  layout->addStretch(1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
  done->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

QString AddFixtureDefinitionsWindow::LocalFixturesFolder() {
  const std::optional<QFileInfo> documents = FileExtensions::GetDocumentsFolder();
  if (!documents) return QString();
  const QString folder = documents->absoluteFilePath() + QStringLiteral("/Fixture Definitions");
  return QDir().mkpath(folder) ? folder : QString();
}

QString AddFixtureDefinitionsWindow::ExampleFixturesFolder() {
  const std::optional<QFileInfo> folder = FileExtensions::GetAppPeerFolderByName(QStringLiteral("Example Fixtures"));
  if (folder && folder->isDir()) return folder->absoluteFilePath();
  const QFileInfo shipped(FileExtensions::GetResourcesFolder().absoluteFilePath() +
                          QStringLiteral("/Example Fixtures"));
  return shipped.isDir() ? shipped.absoluteFilePath() : QString();
}

void AddFixtureDefinitionsWindow::OpenFolder(const QString& folder) {
  if (folder.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) SystemBeep::Beep();
}
