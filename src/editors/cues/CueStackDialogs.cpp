#include "CueStackDialogs.h"

#include <QLabel>
#include <QLineEdit>

#include "PlatformFonts.h"
#include "base/SuperPushButton.h"
#include "popovers/NewCueStackWindow.h"

namespace {
constexpr int kMaxNameLength = 15;

QString KindWord(bool cueStack) { return cueStack ? QStringLiteral("cue stack") : QStringLiteral("zone"); }

// A sheet of 400 x 120 with a title bar and nothing to close, resize or minimise it with.
void MakeSheet(QDialog& dialog, const QString& title) {
  dialog.setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog.setAttribute(Qt::WA_DeleteOnClose);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setFixedSize(400, 120);
  dialog.setWindowTitle(title);
}

SuperPushButton* AddButton(QDialog& dialog, const QString& caption, int left, bool isDefault) {
  auto* button = new SuperPushButton(caption, &dialog);
  button->setGeometry(left, 80, 80, 20);
  button->setDefault(isDefault);
  button->setAutoDefault(isDefault);
  return button;
}
}  // namespace

DeleteCueStackWindow::DeleteCueStackWindow(bool cueStack, const QString& name, QWidget* parent)
    : QDialog(parent), mStackName(name) {
  MakeSheet(*this, QStringLiteral("Delete Cue Stack"));
  mCaption = new QLabel(QStringLiteral("Are you sure you want to delete the ") + KindWord(cueStack) +
                            QStringLiteral(" \"") + name + QStringLiteral("\"?"),
                        this);
  mCaption->setGeometry(20, 14, 360, 40);
  mCaption->setWordWrap(true);
  mCancelButton = AddButton(*this, QStringLiteral("Cancel"), 208, false);
  mDeleteButton = AddButton(*this, QStringLiteral("Delete"), 300, true);
  setTabOrder(mDeleteButton, mCancelButton);
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(mDeleteButton, &QPushButton::clicked, this, [this] {
    emit DeleteCueStack(this, mStackName);
    accept();
  });
}

RenameCueStackWindow::RenameCueStackWindow(bool cueStack, const QString& name, QWidget* parent) : QDialog(parent) {
  MakeSheet(*this, QStringLiteral("Rename Cue Stack"));
  mCaption = new QLabel(QStringLiteral("Enter a new name for the ") + KindWord(cueStack) + QStringLiteral(" \"") +
                            name + QStringLiteral("\":"),
                        this);
  mCaption->setGeometry(20, 14, 360, 20);
  mNameField = new QLineEdit(this);
  mNameField->setGeometry(20, 46, 360, 22);
  mNameField->setMaxLength(kMaxNameLength);
  mNameNote = new QLabel(this);
  mNameNote->setFont(PlatformFonts::SmallSystem());
  mNameNote->setGeometry(20, 72, 180, 36);
  mNameNote->setWordWrap(true);
  mCancelButton = AddButton(*this, QStringLiteral("Cancel"), 208, false);
  mRenameButton = AddButton(*this, QStringLiteral("Rename"), 300, true);
  mRenameButton->setEnabled(false);
  setTabOrder(mNameField, mRenameButton);
  setTabOrder(mRenameButton, mCancelButton);
  connect(mNameField, &QLineEdit::textChanged, this, &RenameCueStackWindow::NameFieldTextChanged);
  connect(mRenameButton, &QPushButton::clicked, this, &RenameCueStackWindow::RenameButtonPressed);
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The original name is taken after the field is filled, so the name as given stays unchanged.
  mOriginalName = name;
  mNameField->setText(name);
  mNameField->selectAll();
  NameFieldTextChanged();
}

void RenameCueStackWindow::NameFieldTextChanged() {
  const QString name = mNameField->text();
  const QString problem = NewCueStackWindow::NameProblem(name);
  mNameNote->setText(problem);
  mRenameButton->setEnabled(!name.isEmpty() && problem.isEmpty() &&
                            name.compare(mOriginalName, Qt::CaseInsensitive) != 0);
}

void RenameCueStackWindow::RenameButtonPressed() {
  const QString name = mNameField->text();
  if (name.compare(mOriginalName, Qt::CaseInsensitive) != 0 && NewCueStackWindow::NameProblem(name).isEmpty())
    emit RenameCueStack(this, mOriginalName, name);
  accept();
}
