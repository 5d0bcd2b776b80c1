// Unpacks arbitrary bytes as a project data file or plugin package (the last byte's low bit picks
// the extension) into a fresh folder, and checks what the unpack promises: on failure the
// destination is gone, and in no case is anything left beside it.
#include <ftw.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "DialogPresenter.h"
#include "VestroProjectArchiver.h"

namespace {
class SilentPresenter : public DialogPresenter {
 public:
  Button ShowModal(const MessageDialog&) override { return Button::Action; }
};

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Removes a tree by its bytes, links not followed: entry names need not be valid text.
void RemoveTree(const QString& folder) {
  nftw(
      QFile::encodeName(folder).constData(),
      [](const char* path, const struct stat*, int, FTW*) {
        ::remove(path);
        return 0;
      },
      16, FTW_DEPTH | FTW_PHYS);
}

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentPresenter presenter;
  DialogPresenter::Install(&presenter);
  static QTemporaryDir sandbox;

  const QString input = sandbox.path() + (size > 0 && (data[size - 1] & 1) ? "/input.v2p" : "/input.vs2");
  const QString destination = sandbox.path() + "/unpacked";
  {
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
      std::abort();
  }
  QDir().mkpath(destination);

  const bool unpacked = VestroProjectArchiver::UnpackProject(input, QFileInfo(destination));
  const QStringList expected =
      unpacked ? QStringList{QFileInfo(input).fileName(), "unpacked"} : QStringList{QFileInfo(input).fileName()};
  Require(Entries(sandbox.path()) == expected, "the sandbox holds only the input and, after success, the destination");

  RemoveTree(destination);
  QFile::remove(input);
  return 0;
}
