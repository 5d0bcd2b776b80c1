// The list editors only looked at store nothing: a show whose records hold names longer than the
// editors show, with spaces around them, with characters outside ASCII and with line breaks, is
// opened in each editor, every record shown in turn, and the editor is left (another section, or
// the window closed); every file of the show stays byte for byte as it was, no file is written,
// moved or deleted, and the controller is never told to reload.
#include <QTest>

#include "AllListEditors.h"
#include "ShowFilesSnapshot.h"
#include "TestRegistry.h"

using ListEditorTest::AllEditors;
using ListEditorTest::ListEditor;
using ListEditorTest::ListEditors;
using ShowFilesSnapshot::Files;
using ShowFilesSnapshot::Writes;

namespace {
enum class Leave { OtherSection, Close };
}  // namespace
Q_DECLARE_METATYPE(Leave)

class LookedAtListEditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void lookingStoresNothing_data() {
    QTest::addColumn<ListEditor>("list");
    QTest::addColumn<Leave>("leave");
    for (const ListEditor& list : ListEditors()) {
      QTest::newRow(qPrintable(list.editor.item + QStringLiteral(", another section"))) << list << Leave::OtherSection;
      QTest::newRow(qPrintable(list.editor.item + QStringLiteral(", window closed"))) << list << Leave::Close;
    }
  }

  void lookingStoresNothing() {
    QFETCH(ListEditor, list);
    QFETCH(Leave, leave);
    const TriggersEditorTest::Editor& editor = list.editor;
    const QList<QString> names = {QString(300, u'W'), QStringLiteral("  Door  "), QStringLiteral("Bühne – Vorhang ✓"),
                                  QStringLiteral("Line one\nline two\tend")};
    QList<std::pair<QString, QByteArray>> files;
    for (qsizetype i = 0; i < names.size(); ++i) files.append({editor.Path(2 + i), editor.file(2 + i, names.at(i))});
    AllEditors show;
    QVERIFY(show.Start(files));
    const QString folder = show.apache.root() + u'/' + show.kShow;
    const QMap<QString, QByteArray> before = Files(folder);
    QCOMPARE(before.size(), names.size() + 1);

    ListEditorPanel* panel = show.Select(editor.item, list.section, int(names.size()));
    QVERIFY(panel);
    show.controller.Clear();
    const qsizetype logged = show.apache.AccessLog().size();
    for (qint64 row = 0; row < names.size(); ++row) {
      AllEditors::SelectRow(panel, row);
      QTRY_COMPARE(panel->SelectedRow(), row);
      QVERIFY2(!panel->touched(), qPrintable(panel->ObjectList()->CellText(row, 1)));
    }
    // Back to the first record, which the editor showed first.
    AllEditors::SelectRow(panel, 0);
    QVERIFY(!panel->touched());

    if (leave == Leave::OtherSection) {
      const QString other =
          editor.item == QStringLiteral("Macros") ? QStringLiteral("Groups") : QStringLiteral("Macros");
      show.window->SelectItemByName(other, QStringLiteral("RESOURCES"));
      QVERIFY(EditorTest::QueueIdle(show.window));
      QVERIFY(show.Select(editor.item, list.section, int(names.size())));
      QVERIFY(EditorTest::QueueIdle(show.window));
    } else {
      QVERIFY(EditorTest::CloseAndWait(show.window));
      show.window = nullptr;
    }
    const QList<QByteArray> writes = Writes(show.apache.AccessLog().mid(logged));
    QVERIFY2(writes.isEmpty(), writes.join('\n').constData());
    QCOMPARE(Files(folder), before);
    for (const QString& line : show.controller.Pending())
      QVERIFY2(!line.startsWith(QStringLiteral("EXE ")), qPrintable(line));
    QVERIFY(show.presenter.shown.isEmpty());
  }
};

VS_TEST(LookedAtListEditorsTest)
#include "LookedAtListEditors_test.moc"
