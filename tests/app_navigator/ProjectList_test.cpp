// The project list: one row per path, sorted, with its own offline controller; the banner; drags
// it takes; removal; renamed projects; projects gone from the disk.
#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>

#include "MessageBoxPresenter.h"
#include "NavigatorTestSupport.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"

using namespace NavigatorTest;

namespace {
QString Touch(const QTemporaryDir& folder, const QString& name) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write("x");
  return file.fileName();
}
}  // namespace

class ProjectListTest : public QObject {
  Q_OBJECT

 private slots:
  // The empty lists say what to do in words, whole at the navigator's default size.
  void emptyListsSayWhatToDo() {
    Fixture f;
    QVERIFY(VSProjectListBox::EmptyLines().join(u' ').contains(QStringLiteral("File > New")));
    QCOMPARE(VSDeviceListBox::EmptyLines(true).first(), QStringLiteral("Looking for controllers on this network."));
    const auto fits = [](const QWidget& viewport, const QStringList& lines) {
      QFont font = viewport.font();
      font.setBold(true);
      font.setItalic(true);
      const QFontMetricsF metrics(font);
      for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > viewport.width() - 64) return false;
      return true;
    };
    QVERIFY(fits(*f.projects().viewport(), VSProjectListBox::EmptyLines()));
    for (const bool looking : {true, false}) QVERIFY(fits(*f.devices().viewport(), VSDeviceListBox::EmptyLines(looking)));
  }

  void rowsPerPathSortedWithTheirOwnController() {
    VSProjectListBox list;
    list.Open();
    QTemporaryDir folder;
    QSignalSpy empty(&list, &VSProjectListBox::ListBecameEmpty);
    const VSProjectListRowDataPtr tour = list.AddProjectToList(QFileInfo(Touch(folder, "Tour.vs2")));
    const VSProjectListRowDataPtr gala = list.AddProjectToList(QFileInfo(Touch(folder, "Gala.vs2")));
    QCOMPARE(empty.size(), 2);
    QCOMPARE(list.RowCount(), 2);
    QCOMPARE(list.CellText(0, 0), QStringLiteral("Gala.vs2"));
    QCOMPARE(list.CellText(1, 1), QDir::toNativeSeparators(folder.filePath("Tour.vs2")));
    // The same path again, in other letter case too, adds nothing and answers the first row.
    QCOMPARE(list.AddProjectToList(QFileInfo(folder.filePath("Tour.vs2"))), tour);
    QCOMPARE(list.AddProjectToList(QFileInfo(folder.filePath("TOUR.vs2"))), tour);
    QCOMPARE(empty.size(), 2);
    QVERIFY(tour->device && !tour->device->isRealDevice());
    QCOMPARE(tour->device->localFile, folder.filePath("Tour.vs2"));
    QVERIFY(tour->device != gala->device);
    QVERIFY(!list.rowData(-1) && !list.rowData(2));
    QCOMPARE(list.GetCellText(*tour, 2), QStringLiteral("?"));
  }

  void deleteRemovesTheSelectedRowOnly() {
    VSProjectListBox list;
    list.Open();
    QTemporaryDir folder;
    list.AddProjectToList(QFileInfo(Touch(folder, "A.vs2")));
    list.AddProjectToList(QFileInfo(Touch(folder, "B.vs2")));
    QSignalSpy empty(&list, &VSProjectListBox::ListBecameEmpty);
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(list.RowCount(), 2);
    list.setSelectedRow(1);
    QTest::keyClick(&list, Qt::Key_Backspace);
    QCOMPARE(list.RowCount(), 1);
    QCOMPARE(list.CellText(0, 0), QStringLiteral("A.vs2"));
    list.setSelectedRow(0);
    list.RemoveSelectedRows();
    QCOMPARE(list.RowCount(), 0);
    QCOMPARE(empty.last().first().toBool(), true);
    // The files stay.
    QVERIFY(QFileInfo::exists(folder.filePath("A.vs2")) && QFileInfo::exists(folder.filePath("B.vs2")));
  }

  // A renamed project's row, and its controller, follow the new path.
  void renamedRowFollowsTheNewPath() {
    VSProjectListBox list;
    list.Open();
    QTemporaryDir folder;
    const VSProjectListRowDataPtr row = list.AddProjectToList(QFileInfo(Touch(folder, "Zeta.vs2")));
    list.AddProjectToList(QFileInfo(Touch(folder, "Beta.vs2")));
    QVERIFY(QFile::rename(folder.filePath("Zeta.vs2"), folder.filePath("Alpha.vs2")));
    list.RenameItem(folder.filePath("Zeta.vs2"), folder.filePath("Alpha.vs2"));
    QCOMPARE(row->file.absoluteFilePath(), folder.filePath("Alpha.vs2"));
    QCOMPARE(row->path, QDir::toNativeSeparators(folder.filePath("Alpha.vs2")));
    QCOMPARE(row->device->localFile, folder.filePath("Alpha.vs2"));
    QCOMPARE(list.CellText(0, 0), QStringLiteral("Alpha.vs2"));
    // Files are made anew from the stored paths after a save.
    list.RefreshFolderItems();
    QCOMPARE(row->device->localFile, folder.filePath("Alpha.vs2"));
  }

  // A listed project whose file or folder has gone, with no work left of it, is told as a failure
  // in words saying it is gone, and its removal from the list is offered: Remove From List takes
  // its row away (the other stays), Cancel keeps it.
  void goneProjectOfferedForRemoval_data() {
    QTest::addColumn<bool>("folderProject");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("file, removed") << false << "Remove From List" << QStringList{"Stays.vs2"};
    QTest::newRow("file, kept") << false << "Cancel" << QStringList{"Gone.vs2", "Stays.vs2"};
    QTest::newRow("folder, removed") << true << "Remove From List" << QStringList{"Stays.vs2"};
  }
  void goneProjectOfferedForRemoval() {
    QFETCH(bool, folderProject);
    QFETCH(QString, button);
    QFETCH(QStringList, listed);
    AppTest::ScopedDataHome data;
    Fixture f;
    QTemporaryDir folder;
    // Deep enough to be shortened in the message, wherever the temporary folder is.
    const QString deep = "Shows of the summer tour, kept for the touring crew";
    QVERIFY(QDir(folder.path()).mkpath(deep));
    const QString gone = folderProject ? folder.filePath(deep + "/Gone") : Touch(folder, deep + "/Gone.vs2");
    if (folderProject) QVERIFY(AppTest::WriteShow(gone));
    f.navigator->AddFolderItemToProjectList(QFileInfo(gone), false);
    f.navigator->AddFolderItemToProjectList(QFileInfo(Touch(folder, "Stays.vs2")), false);
    QCOMPARE(f.projects().CellText(0, 0), QFileInfo(gone).fileName());
    QVERIFY(folderProject ? QDir(gone).removeRecursively() : QFile::remove(gone));
    MessageBoxPresenter boxes;
    ScopedInstall<DialogPresenter> installed(&boxes);
    // The box is answered once it is up, as it shows itself.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString explanation;
    QStringList buttons;
    QTimer answer;
    answer.setInterval(0);
    connect(&answer, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      answer.stop();
      icon = box->icon();
      text = box->text();
      explanation = box->informativeText();
      QAbstractButton* pressed = nullptr;
      for (QAbstractButton* shown : box->buttons()) {
        buttons << shown->text();
        if (shown->text() == button) pressed = shown;
      }
      // A box without the button is closed all the same: the words and buttons tell what it lacked.
      if (pressed)
        QTest::mouseClick(pressed, Qt::LeftButton);
      else
        box->reject();
    });
    answer.start();
    f.navigator->OpenWindowForProject(0);
    QTRY_VERIFY(!answer.isActive() && !QApplication::activeModalWidget());
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(text,
             QStringLiteral("This show can not be opened, because the original file has been renamed, moved, or deleted."));
    // The path shortened in its middle: its start and its end, the file's name whole, in 64
    // characters.
    const QString ending = "\" no longer exists. Remove it from the Offline Project Files list?";
    QVERIFY2(explanation.startsWith(u'"') && explanation.endsWith(ending), qPrintable(explanation));
    const QString shown = explanation.mid(1, explanation.size() - 1 - ending.size());
    const QString path = QDir::toNativeSeparators(gone);
    const QStringList parts = shown.split(u'…');
    QVERIFY2(parts.size() == 2 && shown.size() <= 64 && path.startsWith(parts.at(0)) && path.endsWith(parts.at(1)) &&
                 parts.at(1).endsWith(u'/' + QFileInfo(gone).fileName()) && parts.at(0).size() >= 16,
             qPrintable(shown));
    QCOMPARE(buttons.size(), 2);
    QVERIFY(buttons.contains("Remove From List") && buttons.contains("Cancel"));
    QStringList rows;
    for (qint64 row = 0; row < f.projects().RowCount(); ++row) rows << f.projects().CellText(row, 0);
    QCOMPARE(rows, listed);
    QVERIFY(f.editors.isEmpty());
  }

  void acceptedDrags_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("projectList");
    QTest::addColumn<bool>("deviceList");
    QTest::newRow("show row") << "show" << true << false;
    QTest::newRow("project row") << "project" << false << true;
    QTest::newRow("project file") << "vs2" << true << true;
    QTest::newRow("show folder") << "folder" << true << true;
    QTest::newRow("other file") << "txt" << false << false;
    QTest::newRow("folder without show") << "emptyfolder" << false << false;
    QTest::newRow("text") << "text" << false << false;
  }
  void acceptedDrags() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QMimeData data;
    if (kind == "show") data.setData("vs2.show", "S1\x1eshows/Gala/");
    if (kind == "project") data.setData("vs2.project", "/tmp/Gala.vs2");
    if (kind == "vs2") data.setUrls({QUrl::fromLocalFile(Touch(folder, "Gala.VS2"))});
    if (kind == "txt") data.setUrls({QUrl::fromLocalFile(Touch(folder, "notes.txt"))});
    if (kind == "folder") {
      QVERIFY(AppTest::WriteShow(folder.filePath("Gala")));
      data.setUrls({QUrl::fromLocalFile(folder.filePath("Gala"))});
    }
    if (kind == "emptyfolder") {
      QVERIFY(QDir(folder.path()).mkdir("Empty"));
      data.setUrls({QUrl::fromLocalFile(folder.filePath("Empty"))});
    }
    if (kind == "text") data.setText("Gala");
    QTEST(VSProjectListBox::ShouldAcceptDrag(&data), "projectList");
    QTEST(VSDeviceListBox::ShouldAcceptDrag(&data), "deviceList");
  }
};
VS_TEST(ProjectListTest)

#include "ProjectList_test.moc"
