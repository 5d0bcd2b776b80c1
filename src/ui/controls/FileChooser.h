#pragma once
// The program's file and folder choosers, behind one presenter so that tests answer them without
// a screen. The default shows the desktop's dialogs, modally.
#include <QString>
#include <optional>

class FileChooser {
 public:
  struct Request {
    QString title;
    QString prompt;         // a line above the list; the desktop's dialogs may not show it
    QString actionCaption;  // the accepting button
    QString nameFilter;     // "Vestro 2 Data File (*.vs2)"; empty for every file
  };
  virtual ~FileChooser() = default;
  // The chosen file's path; nothing when cancelled.
  virtual std::optional<QString> ChooseFile(const Request& request) = 0;
  // The chosen folder's path; nothing when cancelled.
  virtual std::optional<QString> ChooseFolder(const Request& request) = 0;
  // Where to write a new file, starting from `suggestedName`; nothing when cancelled.
  virtual std::optional<QString> ChooseSaveFile(const Request& request, const QString& suggestedName) = 0;

  // The chooser in use: the installed one, else the desktop's.
  static FileChooser& Current();
  // Installs a chooser (nullptr puts the desktop's back) and returns the previous one.
  static FileChooser* Install(FileChooser* chooser);
};
