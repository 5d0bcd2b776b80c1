#pragma once
// The main window the shell opens after the splash until the navigator takes its place: the menu
// bar, and the projects handed to the program opened through the open gate.
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include "App.h"

class QLabel;

class PlainMainWindow : public QMainWindow, public NavigatorWindowBase {
  Q_OBJECT

 public:
  explicit PlainMainWindow(QWidget* parent = nullptr);
  ~PlainMainWindow() override;

  QWidget* window() override { return this; }
  void AddFolderItemToProjectList(const QFileInfo& item, bool openEditor) override;

  // A project name that contains one of these characters cannot be used.
  static bool HasRefusedCharacter(const QString& name);

 private:
  // The offline device objects of the projects opened here.
  QList<QPointer<Vestro>> mProjects;
};
