// Unpacks arbitrary bytes as a project data file or plugin package (the last byte's low bit picks
// the extension, and a package gets a plugin's narrow bounds) into a fresh folder, and checks what
// the unpack promises: on failure the destination is gone and the failure says why, in no case is
// anything left beside it, and nothing unpacked lies deeper or has a longer name than the bounds
// allow. The seeds hold sparse maps in each form, many entries, deep and long names, headers of
// every kind and bzip2 behind the header line, each small enough to be a starting point.
#include <ftw.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// The deepest and the longest relative path below `folder`, links not followed.
std::pair<qsizetype, qsizetype> DeepestAndLongest(const QString& folder) {
  static qsizetype prefix = 0;
  static std::pair<qsizetype, qsizetype> found;
  prefix = QFile::encodeName(folder).size() + 1;
  found = {0, 0};
  nftw(
      QFile::encodeName(folder).constData(),
      [](const char* path, const struct stat*, int, FTW* walk) {
        found.first = std::max<qsizetype>(found.first, walk->level);
        found.second = std::max<qsizetype>(found.second, qsizetype(std::strlen(path)) - prefix);
        return 0;
      },
      16, FTW_PHYS);
  return found;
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

  const bool package = size > 0 && (data[size - 1] & 1);
  const QString input = sandbox.path() + (package ? "/input.v2p" : "/input.vs2");
  const QString destination = sandbox.path() + "/unpacked";
  {
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
      std::abort();
  }
  QDir().mkpath(destination);

  const VestroProjectArchiver::UnpackBounds bounds =
      package ? VestroProjectArchiver::UnpackBounds{1 << 20, 4 << 20, 1000} : VestroProjectArchiver::UnpackBounds();
  VestroProjectArchiver::UnpackFailure failure;
  const bool unpacked = VestroProjectArchiver::UnpackProject(input, QFileInfo(destination), bounds, &failure);
  Require(unpacked || !VestroProjectArchiver::FailureSentence(failure).isEmpty(), "a refusal says why");
  const QStringList expected =
      unpacked ? QStringList{QFileInfo(input).fileName(), "unpacked"} : QStringList{QFileInfo(input).fileName()};
  Require(Entries(sandbox.path()) == expected, "the sandbox holds only the input and, after success, the destination");
  if (unpacked) {
    const auto [deepest, longest] = DeepestAndLongest(destination);
    Require(deepest <= ProjectBounds::kMaxDepth + 1, "no entry lies deeper than the bound");
    Require(longest <= ProjectBounds::kMaxNameBytes, "no entry has a longer name than the bound");
  }

  RemoveTree(destination);
  QFile::remove(input);
  return 0;
}
