#pragma once
// The small sheet that asks for the name of a new cue stack or zone. It creates nothing: Create
// hands the name, exactly as typed, to its opener (CreateNewCueStack) and closes; Cancel closes.
// The name becomes a folder on the controller, so a name that could not be one folder, or that
// names a stack or zone the show has already, is refused with a note beside the buttons.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class NewCueStackWindow : public QDialog {
  Q_OBJECT
 public:
  // True asks for a cue stack, false for a zone. Open it with open() on the caller's window.
  NewCueStackWindow(bool cueStack, QWidget* parent = nullptr);

  // Why the name cannot be a folder's name ("/", "..") or stand between a command line's quotes
  // (TalvicNames::Problem); empty for a good name and for the empty name, which only keeps
  // Create disabled.
  static QString NameProblem(const QString& name);
  // What the user reads of a name a stack or zone has already, wherever it is refused ("A cue
  // stack "Main" already exists."); empty for the empty name.
  static QString TakenWords(bool cueStack, const QString& name);
  // The first of `taken` that is `name` in any letter case (the controller's card does not tell
  // names apart by case); empty when none is.
  static QString TakenName(const QString& name, const QStringList& taken);
  // What the sheet notes of a name taken (as listed): TakenWords unless its opener knows better
  // (a zone's folder with no zone in it).
  using TakenNote = std::function<QString(const QString& taken)>;
  // The stacks or zones the show has: none of their names is offered for the new one.
  void setTakenNames(const QStringList& names, TakenNote note = {});

  QLabel* Caption() const { return mCaption; }
  QLineEdit* NameField() const { return mNameField; }
  QLabel* NameNote() const { return mNameNote; }
  QPushButton* CancelButton() const { return mCancelButton; }
  QPushButton* CreateButton() const { return mCreateButton; }

 signals:
  void CreateNewCueStack(NewCueStackWindow* sender, const QString& name);

 private:
  void NameFieldTextChanged();
  void CreateButtonPressed();

  const bool mCueStack;
  QStringList mTaken;
  TakenNote mTakenNote;
  QLabel* mCaption = nullptr;
  QLineEdit* mNameField = nullptr;
  QLabel* mNameNote = nullptr;
  QPushButton* mCancelButton = nullptr;
  QPushButton* mCreateButton = nullptr;
};
