#pragma once
// The two small sheets of the cue stack editor's settings menu: asking whether a cue stack or zone
// is to be deleted, and asking for its new name. Both only answer through their event, raised
// before they close; Cancel (Escape) closes without one. The titles stay "Delete Cue Stack" and
// "Rename Cue Stack" for zones too; the captions name the kind.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class SuperPushButton;

class DeleteCueStackWindow : public QDialog {
  Q_OBJECT
 public:
  DeleteCueStackWindow(bool cueStack, const QString& name, QWidget* parent = nullptr);

  QLabel* Caption() const { return mCaption; }
  SuperPushButton* DeleteButton() const { return mDeleteButton; }
  SuperPushButton* CancelButton() const { return mCancelButton; }

 signals:
  void DeleteCueStack(DeleteCueStackWindow* sender, const QString& name);

 private:
  QString mStackName;
  QLabel* mCaption = nullptr;
  SuperPushButton* mDeleteButton = nullptr;
  SuperPushButton* mCancelButton = nullptr;
};

class RenameCueStackWindow : public QDialog {
  Q_OBJECT
 public:
  RenameCueStackWindow(bool cueStack, const QString& name, QWidget* parent = nullptr);

  QLabel* Caption() const { return mCaption; }
  QLineEdit* NameField() const { return mNameField; }
  // Why the typed name cannot be the new one (no folder's name, or another stack's); empty while
  // it can.
  QLabel* NameNote() const { return mNameNote; }
  // The stacks or zones the show has: a rename never takes another one's name, in any letter case.
  void setTakenNames(const QStringList& names);
  SuperPushButton* RenameButton() const { return mRenameButton; }
  SuperPushButton* CancelButton() const { return mCancelButton; }

 signals:
  void RenameCueStack(RenameCueStackWindow* sender, const QString& oldName, const QString& newName);

 private:
  void NameFieldTextChanged();
  void RenameButtonPressed();
  // Why the typed name cannot be the new one; empty while it can (the unchanged name too).
  QString Refusal(const QString& name) const;

  const bool mCueStack;
  QStringList mTaken;
  QString mOriginalName;
  QLabel* mCaption = nullptr;
  QLineEdit* mNameField = nullptr;
  QLabel* mNameNote = nullptr;
  SuperPushButton* mRenameButton = nullptr;
  SuperPushButton* mCancelButton = nullptr;
};
