#pragma once
// The dialog in which the user types the name of a new show or the new name of a show. It checks
// the name as it is typed: OK is available only for a name that is not empty, holds none of the
// refused characters (ShowNames) and is no "." or "..". A refused character beeps once and shows
// a red warning row between the field and the buttons. OK hands the device, the current name and
// the typed name to CreateOrRenameShow, then closes. A window-modal sheet over its parent.
#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class SuperPushButton;
class Vestro;

class NewOrRenameShowWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 436;

  // currentName: the show's name when renaming; empty for a new show.
  NewOrRenameShowWindow(Vestro* vestro, const QString& currentName, bool renameMode, QWidget* parent = nullptr);

  QLabel* NameLabel = nullptr;
  QLineEdit* NameField = nullptr;
  QWidget* WarningGroup = nullptr;
  QLabel* WarningIcon = nullptr;
  QLabel* WarningLabel = nullptr;
  SuperPushButton* CancelButton = nullptr;
  SuperPushButton* OKButton = nullptr;

  // The warning row is shown.
  bool warningShown() const;

 signals:
  // OK: the device, the name it had (empty for a new show) and the name typed, unchanged.
  void CreateOrRenameShow(NewOrRenameShowWindow* dialog, Vestro* vestro, const QString& oldName,
                          const QString& newName);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NameField_TextChanged(const QString& text);
  void OKButton_Pressed();

  QPointer<Vestro> mVestro;
  QString mOriginalName;
  bool mRenameMode = false;
};
