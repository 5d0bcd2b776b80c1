// File choosers open in the folder of the last choice, else in the user's documents or home
// folder, never in the program's working folder.
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "FileChooser.h"
#include "TestRegistry.h"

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
};
VS_TEST(DesktopFileChooserTest)
#include "DesktopFileChooser_test.moc"
