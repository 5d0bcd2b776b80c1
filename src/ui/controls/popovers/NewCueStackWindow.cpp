#include "popovers/NewCueStackWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "DialogLayout.h"
#include "PlatformFonts.h"
#include "TalvicNames.h"
#include "base/SuperPushButton.h"

namespace {
constexpr int kMaxNameLength = 15;
}  // namespace

NewCueStackWindow::NewCueStackWindow(bool cueStack, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);
  setMinimumWidth(400);
  const QString noun = cueStack ? QStringLiteral("cue stack") : QStringLiteral("zone");
  setWindowTitle(cueStack ? QStringLiteral("New Cue Stack") : QStringLiteral("New Zone"));

  mCaption = new QLabel(QStringLiteral("Enter the name of the new ") + noun + QLatin1Char(':'), this);
  mNameField = new QLineEdit(this);
  mNameField->setMaxLength(kMaxNameLength);
  connect(mNameField, &QLineEdit::textChanged, this, &NewCueStackWindow::NameFieldTextChanged);
  mCreateButton = new SuperPushButton(QStringLiteral("Create"), this);
  mCreateButton->setDefault(true);
  mCreateButton->setEnabled(false);
  connect(mCreateButton, &QPushButton::clicked, this, &NewCueStackWindow::CreateButtonPressed);
  mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  mCancelButton->setAutoDefault(false);
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  mNameNote = new QLabel(this);
  mNameNote->setFont(PlatformFonts::SmallSystem());
  mNameNote->setWordWrap(true);
  // The note on a refused name stands at the left of the buttons.
  QVBoxLayout* column = DialogLayout::Column(this);
  column->addWidget(mCaption);
  column->addWidget(mNameField);
  QHBoxLayout* bottom = DialogLayout::ButtonRow({mCancelButton, mCreateButton});
  bottom->insertWidget(0, mNameNote, 1);
  column->addLayout(bottom);
  setTabOrder(mNameField, mCreateButton);
  setTabOrder(mCreateButton, mCancelButton);
}

QString NewCueStackWindow::NameProblem(const QString& name) {
  if (name.isEmpty()) return {};
  if (name.contains(QLatin1Char('/'))) return QStringLiteral("A name cannot contain \"/\".");
  if (name == QLatin1String(".") || name.contains(QLatin1String("..")))
    return QStringLiteral("A name cannot be \".\" or contain \"..\".");
  return TalvicNames::Problem(name);
}

void NewCueStackWindow::NameFieldTextChanged() {
  const QString name = mNameField->text();
  const QString problem = NameProblem(name);
  mNameNote->setText(problem);
  mCreateButton->setEnabled(!name.isEmpty() && problem.isEmpty());
}

void NewCueStackWindow::CreateButtonPressed() {
  // The opener does its work while the sheet is still open; it closes right after.
  emit CreateNewCueStack(this, mNameField->text());
  accept();
}
