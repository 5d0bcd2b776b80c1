#pragma once
// The file chooser of a test (for the areas that link the controls library, where FileChooser
// lives). It installs itself for the life of one scope, keeps every request and answers file and
// folder choosers with the queued paths (cancel when none is left).
#include <QList>
#include <deque>
#include <optional>

#include "FileChooser.h"
#include "ScopedInstall.h"

class ScriptedChooser : public FileChooser {
 public:
  ScriptedChooser() : mInstalled(this) {}
  std::optional<QString> ChooseFile(const Request& request) override { return Next(request); }
  std::optional<QString> ChooseFolder(const Request& request) override { return Next(request); }
  std::optional<QString> ChooseSaveFile(const Request& request, const QString&) override { return Next(request); }
  std::deque<std::optional<QString>> answers;
  QList<Request> requests;

 private:
  std::optional<QString> Next(const Request& request) {
    requests.append(request);
    if (answers.empty()) return std::nullopt;
    std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  ScopedInstall<FileChooser> mInstalled;
};
