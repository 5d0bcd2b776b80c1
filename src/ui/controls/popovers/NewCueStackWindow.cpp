#include "popovers/NewCueStackWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "DialogLayout.h"
#include "PlatformFonts.h"
#include "StringHelpers.h"
#include "TalvicNames.h"
#include "base/SuperPushButton.h"

namespace {
constexpr int kMaxNameLength = 15;
}  // namespace

NewCueStackWindow::NewCueStackWindow(bool cueStack, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mCueStack(cueStack) {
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
  // It may name a stack as the controller lists it.
  mNameNote->setTextFormat(Qt::PlainText);
  // The note on a refused name stands at the left of the buttons.
  QVBoxLayout* column = DialogLayout::Column(this);
  column->addWidget(mCaption);
  column->addWidget(mNameField);
  // The note has the sheet's whole width, above the buttons: beside them a long note would wrap
  // to a few words a line.
  column->addWidget(mNameNote);
  column->addLayout(DialogLayout::ButtonRow({mCancelButton, mCreateButton}));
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

QString NewCueStackWindow::TakenWords(bool cueStack, const QString& name) {
  if (name.isEmpty()) return {};
  return StringExtensions::AlreadyExists((cueStack ? QStringLiteral("A cue stack ") : QStringLiteral("A zone ")) +
                                         StringExtensions::InQuotes(name));
}

QString NewCueStackWindow::TakenName(const QString& name, const QStringList& taken) {
  for (const QString& listed : taken)
    if (!name.isEmpty() && listed.compare(name, Qt::CaseInsensitive) == 0) return listed;
  return {};
}

void NewCueStackWindow::setTakenNames(const QStringList& names, TakenNote note) {
  mTaken = names;
  mTakenNote = std::move(note);
  NameFieldTextChanged();
}

void NewCueStackWindow::NameFieldTextChanged() {
  const QString name = mNameField->text();
  QString problem = NameProblem(name);
  if (const QString taken = TakenName(name, mTaken); problem.isEmpty() && !taken.isEmpty())
    problem = mTakenNote ? mTakenNote(taken) : TakenWords(mCueStack, taken);
  mNameNote->setText(problem);
  mCreateButton->setEnabled(!name.isEmpty() && problem.isEmpty());
}

void NewCueStackWindow::CreateButtonPressed() {
  // The opener does its work while the sheet is still open; it closes right after.
  emit CreateNewCueStack(this, mNameField->text());
  accept();
}
