#include "FileChooser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

QFileDialog* DesktopFileChooser::NewDialog(QWidget* parent, const QString& title, const QString& folder) {
  auto* dialog = new QFileDialog(parent, title, folder);
  for (QTreeView* view : dialog->findChildren<QTreeView*>()) {
    SuperListHeader* header = SuperListHeader::Install(*view);
    // The widths Qt gives its columns (or its last use kept) cut a name beside free room, and a
    // heading beside the sort indicator ("Date Modified" at 10 points). Each column after the name
    // is as wide as its texts and its heading; the name takes the room they leave, and is cut
    // only where the view is too narrow for all.
    if (header->count() == 0) continue;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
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
