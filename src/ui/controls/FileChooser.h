#pragma once
// The program's file and folder choosers, behind one installed object so that tests answer them
// without a screen. The application installs the desktop's (DesktopFileChooser); with none
// installed every chooser counts as cancelled.
#include <QString>
#include <optional>

#include "Installable.h"

class QFileDialog;
class QObject;
class QWidget;

class FileChooser : public Installable<FileChooser> {
 public:
  struct Request {
    QString title;
    QString prompt;         // a line above the list; the desktop's dialogs may not show it
    QString actionCaption;  // the accepting button
    // The kinds of file offered, first one chosen: "Name (*.a *.b)" each, separated by ";;"
    // (kProjectFilter, or a list that ends in "All Files (*)"); empty for every file.
    QString nameFilter;
    // The page or dialog the choice is for, when it may be freed while the chooser is up: the
    // choice then reaches nobody (ModalAnswer) and counts as cancelled.
    const QObject* about = nullptr;
    // A save chooser asks before an existing file is replaced; false when the asker checks the
    // chosen file itself and asks then, so that the user hears one question.
    bool confirmOverwrite = true;
    // Where the chooser opens when that folder exists (Save As: the project's own folder); empty
    // for the folder of the last choice.
    QString startFolder;
  };
  // The filter of show project files, which every chooser of one offers.
  static inline const QString kProjectFilter = QStringLiteral("Vestro 2 Data File (*.vs2)");
  virtual ~FileChooser() = default;
  // The chosen file's path; nothing when cancelled.
  virtual std::optional<QString> ChooseFile(const Request& request) = 0;
  // The chosen folder's path; nothing when cancelled.
  virtual std::optional<QString> ChooseFolder(const Request& request) = 0;
  // Where to write a new file, starting from `suggestedName`; nothing when cancelled.
  virtual std::optional<QString> ChooseSaveFile(const Request& request, const QString& suggestedName) = 0;

  // The same through the installed chooser; nothing when none is installed, or when the
  // request's `about` went while the chooser was up.
  static std::optional<QString> File(const Request& request);
  static std::optional<QString> Folder(const Request& request);
  static std::optional<QString> SaveFile(const Request& request, const QString& suggestedName);
};

// The desktop's file dialogs, shown modally over the active window.
class DesktopFileChooser : public FileChooser {
 public:
  std::optional<QString> ChooseFile(const Request& request) override;
  std::optional<QString> ChooseFolder(const Request& request) override;
  std::optional<QString> ChooseSaveFile(const Request& request, const QString& suggestedName) override;

  // Where the next chooser opens: the folder of the last choice while it exists, else the user's
  // documents (or home) folder; never the program's working folder.
  QString StartFolder() const;
  // A path the user chose; its folder is where the next chooser opens.
  void Chosen(const QString& path, bool isFolder);

  // A file dialog, the one way the program makes one. Where the desktop gives none of its own,
  // Qt's dialog shows, and its list of files is headed as every list of the program is.
  static QFileDialog* NewDialog(QWidget* parent, const QString& title, const QString& folder = QString());

 private:
  std::optional<QString> Run(const Request& request, int mode, const QString& suggestedName = QString());
  QString mLastFolder;
};
