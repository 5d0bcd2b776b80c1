#pragma once
// What the fixture patch tests share: a home of the test's own whose fixture folder holds the
// example definitions shipped with the program.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileHelpers.h"

namespace PatchTest {

struct Home {
  QTemporaryDir home;
  QByteArray oldHome = qgetenv("HOME");
  Home() {
    qputenv("HOME", home.path().toUtf8());
    const QString folder = FileExtensions::GetDocumentsFolder()->absoluteFilePath() + "/Fixture Definitions";
    QDir().mkpath(folder);
    const QDir examples(FileExtensions::GetResourcesFolder().absoluteFilePath() + "/Example Fixtures");
    for (const QString& name : examples.entryList({"*.gdtf"}, QDir::Files))
      QFile::copy(examples.filePath(name), folder + "/" + name);
  }
  ~Home() { qputenv("HOME", oldHome); }
};

}  // namespace PatchTest
