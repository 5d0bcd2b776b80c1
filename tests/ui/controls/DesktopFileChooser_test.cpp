// File choosers open in the folder of the last choice, else in the user's documents or home
// folder, never in the program's working folder, and offer the kinds of file a request names.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QStandardItemModel>
#include <QListView>
#include <QSettings>
#include <QSignalSpy>
#include <QAction>
#include <QHeaderView>
#include <QTreeView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "EventLoopWait.h"
#include "FileChooser.h"
#include "TestRegistry.h"
#include "base/SuperListHeader.h"

// Whether the file dialog's model has said it listed the folder.
static bool Listed(const QSignalSpy& loaded, const QString& folder) {
  return std::any_of(loaded.cbegin(), loaded.cend(),
                     [&](const QList<QVariant>& call) { return QDir(call.at(0).toString()) == QDir(folder); });
}

class DesktopFileChooserTest : public QObject {
  Q_OBJECT

 private slots:
  void startFolder() {
    QTemporaryDir working;
    QTemporaryDir chosen;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    DesktopFileChooser chooser;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = chooser.StartFolder();
    QVERIFY(first == documents || first == QDir::homePath());
    QVERIFY(first != working.path());
    // A chosen file: its folder next time; a chosen folder: itself.
    chooser.Chosen(chosen.filePath(QStringLiteral("Gala.vs2")), false);
    QCOMPARE(chooser.StartFolder(), chosen.path());
    QVERIFY(QDir(chosen.path()).mkdir(QStringLiteral("Shows")));
    chooser.Chosen(chosen.filePath(QStringLiteral("Shows")), true);
    QCOMPARE(chooser.StartFolder(), chosen.filePath(QStringLiteral("Shows")));
    // A folder gone since: back to the documents or home folder.
    QVERIFY(QDir(chosen.filePath(QStringLiteral("Shows"))).removeRecursively());
    QCOMPARE(chooser.StartFolder(), first);
    QVERIFY(QDir::setCurrent(before));
  }

  // A request that names where to open (Save As: the project's own folder) opens there, whatever
  // was chosen last; a folder gone since leaves the last choice's folder.
  void requestedStartFolder() {
    QTemporaryDir last;
    QTemporaryDir project;
    DesktopFileChooser chooser;
    chooser.Chosen(last.filePath(QStringLiteral("Other.vs2")), false);
    FileChooser::Request request;
    request.title = QStringLiteral("Save As");
    request.startFolder = project.path();
    QStringList opened;
    const auto look = [&opened] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        opened << QDir(dialog->directory()).absolutePath();
        dialog->reject();
      }
    };
    QTimer::singleShot(0, look);
    QCOMPARE(chooser.ChooseSaveFile(request, QStringLiteral("Gala.vs2")), std::nullopt);
    request.startFolder = project.filePath(QStringLiteral("gone"));
    QTimer::singleShot(0, look);
    QCOMPARE(chooser.ChooseSaveFile(request, QStringLiteral("Gala.vs2")), std::nullopt);
    QCOMPARE(opened, QStringList({QDir(project.path()).absolutePath(), QDir(last.path()).absolutePath()}));
  }

  // The kinds a request names are offered in its order, the first one chosen, and the files
  // listed follow it, whatever the letter case of their names.
  void offersTheRequestedKindsFirst() {
    QTemporaryDir folder;
    for (const char* name : {"door.wav", "HORN.MP3", "notes.txt"}) {
      QFile file(folder.filePath(QLatin1String(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    DesktopFileChooser chooser;
    chooser.Chosen(folder.filePath(QStringLiteral("door.wav")), false);
    FileChooser::Request request;
    request.title = QStringLiteral("Select a File to Add");
    request.nameFilter = QStringLiteral("Sound Files (*.wav *.mp3);;All Files (*)");
    QStringList filters;
    QString selected;
    QStringList listed;
    bool listRead = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      filters = dialog->nameFilters();
      selected = dialog->selectedNameFilter();
      // The dialog's own list of the folder, once it has been read.
      auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
      listRead = EventLoopWait::Until([&] { return view && view->model()->rowCount(view->rootIndex()) > 0; }, 5000);
      if (listRead)
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
          listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
      dialog->reject();
    });
    QCOMPARE(chooser.ChooseFile(request), std::nullopt);
    QCOMPARE(filters, QStringList({QStringLiteral("Sound Files (*.wav *.mp3)"), QStringLiteral("All Files (*)")}));
    QCOMPARE(selected, QStringLiteral("Sound Files (*.wav *.mp3)"));
    QVERIFY2(listRead, "the dialog never listed the folder");
    listed.sort();
    QCOMPARE(listed, QStringList({QStringLiteral("HORN.MP3"), QStringLiteral("door.wav")}));
  }

  // Qt's own dialog, whichever way it is asked for, heads its detailed list of files with the
  // program's header, which keeps the widths the dialog gave its columns and its menu of which
  // columns show.
  void headsItsFilesAsEveryList_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("a file") << 0;
    QTest::newRow("a folder") << 1;
    QTest::newRow("a file to save") << 2;
  }
  void headsItsFilesAsEveryList() {
    QFETCH(int, way);
    // Qt's dialog takes its columns' widths from its last use where it kept them; without, it
    // gives each its own.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog/treeViewHeader"));
    QTemporaryDir folder;
    DesktopFileChooser chooser;
    FileChooser::Request request;
    request.title = QStringLiteral("Choose");
    request.startFolder = folder.path();
    bool seen = false;
    bool ours = false;
    QStringList columns;
    int nameWidth = 0;
    int sizeWidth = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        ours = qobject_cast<SuperListHeader*>(view->header()) != nullptr;
        if (view->header()->contextMenuPolicy() == Qt::ActionsContextMenu)
          for (const QAction* item : view->header()->actions()) columns << item->text();
        nameWidth = view->header()->sectionSize(0);
        sizeWidth = view->header()->sectionSize(1);
      }
      dialog->reject();
    });
    if (way == 0) QCOMPARE(chooser.ChooseFile(request), std::nullopt);
    if (way == 1) QCOMPARE(chooser.ChooseFolder(request), std::nullopt);
    if (way == 2) QCOMPARE(chooser.ChooseSaveFile(request, QStringLiteral("Gala.vs2")), std::nullopt);
    QVERIFY2(seen, "no file dialog was shown");
    QVERIFY(ours);
    QVERIFY2(columns.size() >= 3, qPrintable(columns.join(u',')));
    QVERIFY2(nameWidth > 2 * sizeWidth, qPrintable(QStringLiteral("%1 and %2").arg(nameWidth).arg(sizeWidth)));
  }

  // Its columns are given their widths and stay the user's to drag (a width dragged is kept as
  // the dialog grows); and what Qt keeps of them
  // for every program's file dialog (the user's own Qt settings) makes none stretch or follow
  // its texts.
  void leavesItsColumnsToTheUser() {
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog/treeViewHeader"));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Summer festival on the lake, main stage.vs2")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    {
      const std::unique_ptr<QFileDialog> dialog(
          DesktopFileChooser::NewDialog(nullptr, QStringLiteral("Open Project"), folder.path()));
      dialog->setViewMode(QFileDialog::Detail);
      // Room beyond every column's texts.
      dialog->resize(1000, 600);
      dialog->show();
      auto* files = dialog->findChild<QFileSystemModel*>();
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      QVERIFY(files && view);
      QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
      QVERIFY(EventLoopWait::Until([&] { return Listed(loaded, folder.path()); }));
      QCOMPARE(files->rowCount(files->index(folder.path())), 1);
      for (int section = 0; section < view->header()->count(); ++section)
        QCOMPARE(view->header()->sectionResizeMode(section), QHeaderView::Interactive);
      QHeaderView* header = view->header();
      // Undragged, the name takes the room a wider dialog gives.
      const int viewportBefore = view->viewport()->width();
      QCOMPARE(header->length(), viewportBefore);
      const int nameBefore = header->sectionSize(0);
      dialog->resize(dialog->width() + 100, dialog->height());
      QVERIFY(EventLoopWait::Until([&] { return view->viewport()->width() > viewportBefore + 50; }));
      QCOMPARE(header->sectionSize(0) - nameBefore, view->viewport()->width() - viewportBefore);
      // The user drags the name's divider to the left; the dialog made wider keeps that width.
      const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
      const int middle = header->height() / 2;
      QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(divider, middle));
      QTest::mouseMove(header->viewport(), QPoint(divider - 30, middle));
      QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(divider - 30, middle));
      const int dragged = header->sectionSize(0);
      QVERIFY2(dragged < divider, qPrintable(QString::number(dragged)));
      dialog->resize(dialog->width() + 200, dialog->height());
      QVERIFY(EventLoopWait::Until([&] { return view->viewport()->width() > divider + 150; }));
      QCOMPARE(header->sectionSize(0), dragged);
    }
    const QByteArray kept =
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).value(QStringLiteral("FileDialog/treeViewHeader")).toByteArray();
    QStandardItemModel columns(0, 4);
    QTreeView other;
    other.setModel(&columns);
    QVERIFY(other.header()->restoreState(kept));
    for (int section = 0; section < other.header()->count(); ++section)
      QCOMPARE(other.header()->sectionResizeMode(section), QHeaderView::Interactive);
  }

  // Every column is as wide as the texts of every row, a long name sorting past thousands of
  // short ones too; at 800×600 and 12 points the view scrolls sideways rather than cut a type
  // or a date.
  void fitsItsColumnsToEveryRow_data() {
    QTest::addColumn<int>("shortNames");
    QTest::newRow("a long name beside a few") << 3;
    QTest::newRow("a long name past thousands") << 3000;
  }
  void fitsItsColumnsToEveryRow() {
    QFETCH(int, shortNames);
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog/treeViewHeader"));
    QTemporaryDir folder;
    for (int n = 0; n < shortNames; ++n) {
      QFile file(folder.filePath(QStringLiteral("a%1.vs2").arg(n, 4, 10, QLatin1Char('0'))));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString longName = QStringLiteral("zz ") + QString(120, u'W') + QStringLiteral(".vs2");
    QFile file(folder.filePath(longName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const std::unique_ptr<QFileDialog> dialog(
        DesktopFileChooser::NewDialog(nullptr, QStringLiteral("Open Project"), folder.path()));
    auto* files = dialog->findChild<QFileSystemModel*>();
    QVERIFY(files);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    QFont font = dialog->font();
    font.setPointSize(12);
    dialog->setFont(font);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(800, 600);
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view);
    QVERIFY(EventLoopWait::Until([&] { return Listed(loaded, folder.path()); }));
    const QModelIndex root = files->index(folder.path());
    QCOMPARE(files->rowCount(root), shortNames + 1);
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    const int longRow = files->index(folder.filePath(longName)).row();
    QVERIFY2(header->sectionSize(0) >= metrics.horizontalAdvance(longName),
             qPrintable(QStringLiteral("%1 for %2").arg(header->sectionSize(0)).arg(metrics.horizontalAdvance(longName))));
    for (int section = 1; section < header->count(); ++section) {
      if (header->isSectionHidden(section)) continue;
      const QString text = files->index(longRow, section, root).data().toString();
      QVERIFY2(header->sectionSize(section) >= metrics.horizontalAdvance(text),
               qPrintable(QStringLiteral("column %1: %2 for \"%3\"").arg(section).arg(header->sectionSize(section)).arg(text)));
    }
  }
};
VS_TEST(DesktopFileChooserTest)
#include "DesktopFileChooser_test.moc"
