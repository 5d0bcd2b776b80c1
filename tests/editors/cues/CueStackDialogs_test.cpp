#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "CueStackDialogs.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"

namespace {
// A sheet opened on its owner's window, as the cue stack editor opens it.
template <typename Sheet>
struct Opened {
  Opened(bool cueStack, const QString& name) {
    window.resize(500, 300);
    window.show();
    sheet = new Sheet(cueStack, name, &window);
    sheet->open();
  }
  QWidget window;
  QPointer<Sheet> sheet;
};
}  // namespace

class CueStackDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void deleteSheet_data() {
    QTest::addColumn<bool>("cueStack");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cue stack") << true << "Are you sure you want to delete the cue stack \"Main\"?";
    QTest::newRow("zone") << false << "Are you sure you want to delete the zone \"Main\"?";
  }
  void deleteSheet() {
    QFETCH(bool, cueStack);
    QFETCH(QString, caption);
    Opened<DeleteCueStackWindow> opened(cueStack, QStringLiteral("Main"));
    QCOMPARE(opened.sheet->windowTitle(), QStringLiteral("Delete Cue Stack"));
    QCOMPARE(opened.sheet->Caption()->text(), caption);
    QSignalSpy deleted(opened.sheet.data(), &DeleteCueStackWindow::DeleteCueStack);
    QTest::keyClick(opened.sheet, Qt::Key_Return);
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.at(0).at(1).toString(), QStringLiteral("Main"));
    QTRY_VERIFY(opened.sheet.isNull());
  }

  // A stack or zone is a folder on the controller, named by anyone: its name shows as it is in both
  // sheets, and no file it names is read.
  void hostileNamesShowAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void hostileNamesShowAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    for (const bool cueStack : {true, false}) {
      Opened<DeleteCueStackWindow> deleting(cueStack, name);
      Opened<RenameCueStackWindow> renaming(cueStack, name);
      for (const QLabel* caption : {deleting.sheet->Caption(), renaming.sheet->Caption()}) {
        const MarkupProbe::Shown shown = MarkupProbe::Of(*caption);
        QVERIFY2(shown.text.contains(QLatin1Char('"') + name + QLatin1Char('"')), qPrintable(shown.text));
        QVERIFY(shown.asked.isEmpty());
      }
      QVERIFY(deleting.sheet->height() < MarkupProbe::kPictureSide);
    }
  }

  void deleteCancelled() {
    Opened<DeleteCueStackWindow> opened(true, QStringLiteral("Main"));
    QSignalSpy deleted(opened.sheet.data(), &DeleteCueStackWindow::DeleteCueStack);
    QTest::keyClick(opened.sheet, Qt::Key_Escape);
    QTRY_VERIFY(opened.sheet.isNull());
    QCOMPARE(deleted.size(), 0);
  }

  // Rename is offered only for a new name that can be a folder: not empty, not the old name in
  // any letter case, without "/", "..", quotes or control characters.
  void renameOffered_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("noted");
    QTest::newRow("as opened") << "Main" << false << false;
    QTest::newRow("case only") << "main" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("new name") << "Encore" << true << false;
    QTest::newRow("slash") << "a/b" << false << true;
    QTest::newRow("dots") << "..x" << false << true;
    QTest::newRow("quote") << "say \"hi\"" << false << true;
    QTest::newRow("tab") << "a\tb" << false << true;
  }
  void renameOffered() {
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QFETCH(bool, noted);
    Opened<RenameCueStackWindow> opened(false, QStringLiteral("Main"));
    QCOMPARE(opened.sheet->windowTitle(), QStringLiteral("Rename Cue Stack"));
    QCOMPARE(opened.sheet->Caption()->text(), QStringLiteral("Enter a new name for the zone \"Main\":"));
    QCOMPARE(opened.sheet->NameField()->selectedText(), QStringLiteral("Main"));
    QSignalSpy renamed(opened.sheet.data(), &RenameCueStackWindow::RenameCueStack);
    opened.sheet->NameField()->setText(typed);
    QCOMPARE(opened.sheet->RenameButton()->isEnabled(), enabled);
    QCOMPARE(!opened.sheet->NameNote()->text().isEmpty(), noted);
    QTest::keyClick(opened.sheet->NameField(), Qt::Key_Return);
    if (enabled) {
      QCOMPARE(renamed.size(), 1);
      QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("Main"));
      QCOMPARE(renamed.at(0).at(2).toString(), typed);
      QTRY_VERIFY(opened.sheet.isNull());
    } else {
      QCOMPARE(renamed.size(), 0);
      QVERIFY(!opened.sheet.isNull());
    }
  }

  void renameFieldTakesFifteenCharacters() {
    Opened<RenameCueStackWindow> opened(true, QStringLiteral("Main"));
    opened.sheet->NameField()->clear();
    QTest::keyClicks(opened.sheet->NameField(), QStringLiteral("abcdefghijklmnopqrst"));
    QCOMPARE(opened.sheet->NameField()->text(), QStringLiteral("abcdefghijklmno"));
  }
};
VS_TEST(CueStackDialogsTest)
#include "CueStackDialogs_test.moc"
