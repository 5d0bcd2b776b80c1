// Another Vestro Studio as the working folders see it, for tests: with the project file given, it
// opens the project as the open gate does (a look for its working folders, then a folder made for
// it) and holds what it made until its standard input ends. It says how the open went on a line
// of its own: "opened", "open elsewhere" or "failed: " and why. With "--after-3" it first says
// "waiting" and waits for its descriptor 3 to end, so that a test can let several go at one
// moment.
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "FileHelpers.h"
#include "WorkingFolders.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const bool gated = argc == 3 && QByteArray(argv[2]) == "--after-3";
  if (argc != 2 && !gated) {
    std::fprintf(stderr, "usage: %s PROJECT-FILE [--after-3]\n", argv[0]);
    return 2;
  }
  const QString project = QString::fromLocal8Bit(argv[1]);
  char byte = 0;
  if (gated) {
    std::printf("waiting\n");
    std::fflush(stdout);
    while (::read(3, &byte, 1) > 0) {
    }
  }
  QString outcome = QStringLiteral("opened");
  try {
    if (WorkingFolders::LookFor(project).heldByAnother)
      outcome = QStringLiteral("open elsewhere");
    else
      WorkingFolders::Make(project);
  } catch (const WorkingFolders::OpenElsewhere&) {
    outcome = QStringLiteral("open elsewhere");
  } catch (const FileExtensions::FileError& error) {
    outcome = QStringLiteral("failed: ") + error.Message();
  }
  std::printf("%s\n", qPrintable(outcome));
  std::fflush(stdout);
  while (::read(0, &byte, 1) > 0) {
  }
  return 0;
}
