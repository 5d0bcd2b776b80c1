#pragma once
// Lists the problems met while loading the fixture library, under a title that counts them: one
// row per message, each with a warning mark, wrapped whole and set off by a line.
#include <QDialog>
#include <QStringList>

class QListWidget;

class FixtureErrorWindow : public QDialog {
  Q_OBJECT
 public:
  explicit FixtureErrorWindow(const QStringList& errors, QWidget* parent = nullptr);
  // Opens a window-modal copy that deletes itself when closed.
  static FixtureErrorWindow* Show(const QStringList& errors, QWidget* parent);
  static QString Title(qsizetype count);
  QListWidget* ErrorList() const { return mList; }

 private:
  QListWidget* mList = nullptr;
};
