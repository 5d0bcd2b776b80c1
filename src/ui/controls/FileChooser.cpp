#include "FileChooser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <optional>

#include "ModalAnswer.h"
#include "base/SuperListHeader.h"

QString DesktopFileChooser::StartFolder() const {
  if (!mLastFolder.isEmpty() && QFileInfo(mLastFolder).isDir()) return mLastFolder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void DesktopFileChooser::Chosen(const QString& path, bool isFolder) {
  const QFileInfo chosen(path);
  mLastFolder = isFolder ? chosen.absoluteFilePath() : chosen.absolutePath();
}

namespace {
// Gives the columns of a file dialog's detailed view their widths when its folder's listing has
// come and as the view takes its width: each column as wide as its texts and heading, the name
// first, and the room beyond them all the name's. A view too narrow for them all scrolls sideways
// rather than cut a column beside the scroll. The texts are measured once per listing, every row
// of them; a resize only shares out the room. Once the user drags a divider the widths are
// theirs; nothing is kept of them beyond what the dialog keeps.
class FileColumnsFit : public QObject {
 public:
  FileColumnsFit(QTreeView& view, QFileSystemModel& files)
      : QObject(&view), mView(view), mViewport(*view.viewport()), mFiles(files) {
    // The header takes its width after the viewport: the room is shared out once both have it.
    view.header()->installEventFilter(this);
    connect(&files, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
      if (QDir(path) != QDir(mFiles.filePath(mView.rootIndex()))) return;
      Measure();
      Fit();
    });
    // Only a pointer moves a divider.
    connect(view.header(), &QHeaderView::sectionResized, this, [this] {
      if (!mFitting && QApplication::mouseButtons() != Qt::NoButton) mDragged = true;
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == mView.header()) Fit();
    return false;
  }

 private:
  // Every row's texts, not the tree's sample of them: a long name past the sample's rows would
  // be cut however the user scrolls.
  void Measure() {
    QHeaderView& header = *mView.header();
    const int precision = header.resizeContentsPrecision();
    header.setResizeContentsPrecision(-1);
    const QAbstractItemView& rows = mView;
    mContents.clear();
    for (int section = 0; section < header.count(); ++section)
      mContents.append(std::max(header.sectionSizeHint(section), rows.sizeHintForColumn(section)));
    header.setResizeContentsPrecision(precision);
  }

  void Fit() {
    if (mDragged || mFitting) return;
    QHeaderView& header = *mView.header();
    if (mContents.size() != header.count()) Measure();
    mFitting = true;
    int others = 0;
    for (int section = 1; section < header.count(); ++section) {
      if (header.isSectionHidden(section)) continue;
      header.resizeSection(section, mContents.at(section));
      others += mContents.at(section);
    }
    header.resizeSection(0, std::max(mContents.value(0), mViewport.width() - others));
    mFitting = false;
  }

  QTreeView& mView;
  QWidget& mViewport;
  QFileSystemModel& mFiles;
  QList<int> mContents;
  bool mFitting = false;
  bool mDragged = false;
};
}  // namespace

QFileDialog* DesktopFileChooser::NewDialog(QWidget* parent, const QString& title, const QString& folder) {
  auto* dialog = new QFileDialog(parent, title, folder);
  auto* files = dialog->findChild<QFileSystemModel*>();
  for (QTreeView* view : dialog->findChildren<QTreeView*>()) {
    SuperListHeader::Install(*view);
    // The widths Qt gives its columns (or its last use kept) cut a name beside free room, and a
    // heading beside the sort indicator ("Date Modified" at 10 points).
    if (files && view->model() == files) new FileColumnsFit(*view, *files);
  }
  // Its places beside the files ("Computer", the home folder) are shown whole: the width it kept
  // from its last use may cut them.
  auto* places = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
  auto* splitter = places ? qobject_cast<QSplitter*>(places->parentWidget()) : nullptr;
  if (splitter && splitter->count() == 2) {
    const int need = places->sizeHintForColumn(0) + 2 * places->frameWidth() + places->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QList<int> sizes = splitter->sizes();
    if (sizes[0] < need) {
      sizes[1] = std::max(0, sizes[1] - (need - sizes[0]));
      sizes[0] = need;
      splitter->setSizes(sizes);
    }
  }
  return dialog;
}

std::optional<QString> DesktopFileChooser::Run(const Request& request, int mode, const QString& suggestedName) {
  const auto fileMode = QFileDialog::FileMode(mode);
  // Its window may close while the chooser is up, and take the chooser with it.
  const QString folder =
      !request.startFolder.isEmpty() && QFileInfo(request.startFolder).isDir() ? request.startFolder : StartFolder();
  const QPointer<QFileDialog> dialog(NewDialog(QApplication::activeWindow(), request.title, folder));
  dialog->setFileMode(fileMode);
  if (fileMode == QFileDialog::Directory) dialog->setOption(QFileDialog::ShowDirsOnly);
  if (fileMode == QFileDialog::AnyFile) {
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(suggestedName);
    if (!request.confirmOverwrite) dialog->setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (!request.nameFilter.isEmpty()) dialog->setNameFilter(request.nameFilter);
  if (!request.actionCaption.isEmpty()) dialog->setLabelText(QFileDialog::Accept, request.actionCaption);
  // The prompt stays out of the "Look in:" label: a sentence there squeezed the folder box beside
  // it to nothing. The title says what is chosen.
  const std::optional<int> result = ModalAnswer::About(dialog.data(), [&dialog] { return dialog->exec(); });
  const bool accepted = result == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  const QString chosen = accepted ? dialog->selectedFiles().constFirst() : QString();
  delete dialog.data();
  if (!accepted) return std::nullopt;
  Chosen(chosen, fileMode == QFileDialog::Directory);
  return chosen;
}

std::optional<QString> DesktopFileChooser::ChooseFile(const Request& request) {
  return Run(request, QFileDialog::ExistingFile);
}

std::optional<QString> DesktopFileChooser::ChooseFolder(const Request& request) {
  return Run(request, QFileDialog::Directory);
}

std::optional<QString> DesktopFileChooser::ChooseSaveFile(const Request& request, const QString& suggestedName) {
  return Run(request, QFileDialog::AnyFile, suggestedName);
}

namespace {
// Runs the installed chooser; with a subject, its choice counts only while the subject exists.
template <typename Choose>
std::optional<QString> FileChooserAnswer(const FileChooser::Request& request, Choose&& choose) {
  FileChooser* chooser = FileChooser::Current();
  if (!chooser) return std::nullopt;
  if (!request.about) return choose(*chooser);
  return ModalAnswer::About(request.about, [&] { return choose(*chooser); }).value_or(std::nullopt);
}
}  // namespace

std::optional<QString> FileChooser::File(const Request& request) {
  return FileChooserAnswer(request, [&](FileChooser& chooser) { return chooser.ChooseFile(request); });
}

std::optional<QString> FileChooser::Folder(const Request& request) {
  return FileChooserAnswer(request, [&](FileChooser& chooser) { return chooser.ChooseFolder(request); });
}

std::optional<QString> FileChooser::SaveFile(const Request& request, const QString& suggestedName) {
  return FileChooserAnswer(request,
                           [&](FileChooser& chooser) { return chooser.ChooseSaveFile(request, suggestedName); });
}
