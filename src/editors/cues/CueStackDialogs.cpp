#include "CueStackDialogs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "PlatformFonts.h"
#include "base/SuperPushButton.h"
#include "popovers/NewCueStackWindow.h"

namespace {
constexpr int kMaxNameLength = 15;

QString KindWord(bool cueStack) { return cueStack ? QStringLiteral("cue stack") : QStringLiteral("zone"); }

// A sheet with a title bar and nothing to close or minimise it with, at least the design's
// 400 x 120 and as large as its texts need.
void MakeSheet(QDialog& dialog, const QString& title) {
  dialog.setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog.setAttribute(Qt::WA_DeleteOnClose);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumSize(400, 120);
  dialog.setWindowTitle(title);
}

SuperPushButton* AddButton(QDialog& dialog, const QString& caption, bool isDefault) {
  auto* button = new SuperPushButton(caption, &dialog);
  button->setMinimumWidth(80);
  button->setDefault(isDefault);
  button->setAutoDefault(isDefault);
  return button;
}

// The sheet's rows above its buttons, which stand at its bottom right; `note` (if any) shares the
// buttons' row on the left.
void LayOutSheet(QDialog& dialog, const QList<QWidget*>& rows, QWidget* note, QPushButton* cancel,
                 QPushButton* action) {
  auto* column = new QVBoxLayout(&dialog);
  column->setContentsMargins(20, 14, 20, 14);
  column->setSpacing(10);
  for (QWidget* row : rows) column->addWidget(row);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  if (note)
    buttons->addWidget(note, 1);
  else
    buttons->addStretch(1);
  buttons->addWidget(cancel, 0, Qt::AlignBottom);
  buttons->addWidget(action, 0, Qt::AlignBottom);
  column->addLayout(buttons);
  // The caption wraps to the sheet's width rather than widening it.
  dialog.resize(dialog.minimumSize().expandedTo(dialog.sizeHint()));
}
}  // namespace

DeleteCueStackWindow::DeleteCueStackWindow(bool cueStack, const QString& name, QWidget* parent)
    : QDialog(parent), mStackName(name) {
  MakeSheet(*this, QStringLiteral("Delete Cue Stack"));
  mCaption = new QLabel(QStringLiteral("Are you sure you want to delete the ") + KindWord(cueStack) +
                            QStringLiteral(" \"") + name + QStringLiteral("\"?"),
                        this);
  mCaption->setWordWrap(true);
  mCaption->setTextFormat(Qt::PlainText);
  mCancelButton = AddButton(*this, QStringLiteral("Cancel"), false);
  mDeleteButton = AddButton(*this, QStringLiteral("Delete"), true);
  LayOutSheet(*this, {mCaption}, nullptr, mCancelButton, mDeleteButton);
  setTabOrder(mDeleteButton, mCancelButton);
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(mDeleteButton, &QPushButton::clicked, this, [this] {
    emit DeleteCueStack(this, mStackName);
    accept();
  });
}

RenameCueStackWindow::RenameCueStackWindow(bool cueStack, const QString& name, QWidget* parent)
    : QDialog(parent), mCueStack(cueStack) {
  MakeSheet(*this, QStringLiteral("Rename Cue Stack"));
  mCaption = new QLabel(QStringLiteral("Enter a new name for the ") + KindWord(cueStack) + QStringLiteral(" \"") +
                            name + QStringLiteral("\":"),
                        this);
  mCaption->setWordWrap(true);
  mCaption->setTextFormat(Qt::PlainText);
  mNameField = new QLineEdit(this);
  mNameField->setMaxLength(kMaxNameLength);
  mNameNote = new QLabel(this);
  mNameNote->setFont(PlatformFonts::SmallSystem());
  mNameNote->setWordWrap(true);
  mNameNote->setMinimumHeight(36);
  mNameNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // It may name a stack as the controller lists it.
  mNameNote->setTextFormat(Qt::PlainText);
  mCancelButton = AddButton(*this, QStringLiteral("Cancel"), false);
  mRenameButton = AddButton(*this, QStringLiteral("Rename"), true);
  LayOutSheet(*this, {mCaption, mNameField}, mNameNote, mCancelButton, mRenameButton);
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

void RenameCueStackWindow::setTakenNames(const QStringList& names) {
  mTaken = names;
  NameFieldTextChanged();
}

QString RenameCueStackWindow::Refusal(const QString& name) const {
  if (const QString problem = NewCueStackWindow::NameProblem(name); !problem.isEmpty()) return problem;
  // The stack's own name is no other stack's: left as it is, the rename does nothing.
  if (name.compare(mOriginalName, Qt::CaseInsensitive) == 0) return {};
  return NewCueStackWindow::TakenWords(mCueStack, NewCueStackWindow::TakenName(name, mTaken));
}

void RenameCueStackWindow::NameFieldTextChanged() {
  const QString name = mNameField->text();
  const QString refusal = Refusal(name);
  mNameNote->setText(refusal);
  mRenameButton->setEnabled(!name.isEmpty() && refusal.isEmpty() &&
                            name.compare(mOriginalName, Qt::CaseInsensitive) != 0);
}

void RenameCueStackWindow::RenameButtonPressed() {
  const QString name = mNameField->text();
  if (name.compare(mOriginalName, Qt::CaseInsensitive) != 0 && Refusal(name).isEmpty())
    emit RenameCueStack(this, mOriginalName, name);
  accept();
}
