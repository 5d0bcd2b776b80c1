// The duplicate sheet: its caption and field by number and by name, the number typed turned back
// into a stored number, the button enabled only with text, the one event Duplicate raises, and
// one sheet for each window.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <limits>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "editor/DuplicateWindow.h"

class DuplicateWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void numbers_data() {
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("id");
    QTest::newRow("cue with decimals") << 100.0 << "1.5" << qint64(150);
    QTest::newRow("truncated, not rounded") << 100.0 << "2.999" << qint64(299);
    QTest::newRow("plain number") << 1.0 << "12.9" << qint64(12);
    QTest::newRow("no number") << 1.0 << "abc" << qint64(0);
    QTest::newRow("digits then letters") << 1.0 << "7b" << qint64(7);
    QTest::newRow("binary fraction") << 100.0 << "12.35" << qint64(1235);
    // More digits than a 64-bit number holds are held at its end, whatever the multiplier.
    QTest::newRow("twenty-five digits") << 1.0 << QString(25, u'9') << std::numeric_limits<qint64>::max();
    QTest::newRow("twenty-five digits of cues") << 100.0 << QString(25, u'9') << std::numeric_limits<qint64>::max();
    QTest::newRow("negative, twenty-five digits") << 1.0 << u'-' + QString(25, u'9') << std::numeric_limits<qint64>::min();
  }
  void numbers() {
    QFETCH(double, multiplier);
    QFETCH(QString, typed);
    DuplicateWindow* dialog = DuplicateWindow::Over(nullptr);
    dialog->idMultiplier = multiplier;
    QTEST(dialog->GetID(typed), "id");
    dialog->close();
  }

  void byNumber() {
    QWidget window;
    window.show();
    QPointer<DuplicateWindow> dialog = DuplicateWindow::Over(&window);
    dialog->objectName = "Cue";
    dialog->idMultiplier = 100;
    dialog->srcID = 150;
    dialog->dstID = 200;
    QSignalSpy duplicated(dialog.data(), &DuplicateWindow::Duplicate);
    QSignalSpy named(dialog.data(), &DuplicateWindow::DuplicateByName);
    dialog->show();
    QVERIFY(EventLoopWait::WindowActive(dialog));
    QCOMPARE(dialog->Caption->text(), QStringLiteral("Create a copy of Cue 1.5 as Cue:"));
    QCOMPARE(dialog->NumberField->text(), QStringLiteral("2"));
    QCOMPARE(dialog->NumberField->selectedText(), QStringLiteral("2"));
    dialog->NumberField->clear();
    QVERIFY(!dialog->DuplicateButton->isEnabled());
    QTest::keyClick(dialog->NumberField, Qt::Key_Return);
    QVERIFY(duplicated.isEmpty());
    QTest::keyClicks(dialog->NumberField, "3.25");
    QVERIFY(dialog->DuplicateButton->isEnabled());
    dialog->DuplicateButton->click();
    QCOMPARE(duplicated.size(), 1);
    QCOMPARE(duplicated.first().at(1).toLongLong(), qint64(150));
    QCOMPARE(duplicated.first().at(2).toLongLong(), qint64(325));
    QVERIFY(named.isEmpty());
    // The window's next use is a fresh dialog, also before the answered one is gone.
    DuplicateWindow* next = DuplicateWindow::Over(&window);
    QVERIFY(next != dialog);
    QCOMPARE(next->srcID, qint64(0));
    next->close();
    QTRY_VERIFY(dialog.isNull());
  }

  // The sheet open over a window is the one every widget of it finds; another window has its own.
  void oneSheetPerWindow() {
    QWidget first;
    auto* inside = new QWidget(&first);
    QWidget second;
    first.show();
    second.show();
    const QPointer<DuplicateWindow> sheet = DuplicateWindow::Over(inside);
    QCOMPARE(sheet->parentWidget(), &first);
    QVERIFY(sheet->windowModality() == Qt::WindowModal);
    sheet->open();
    QCOMPARE(DuplicateWindow::Over(&first), sheet.data());
    const QPointer<DuplicateWindow> other = DuplicateWindow::Over(&second);
    QVERIFY(other != sheet);
    QCOMPARE(other->parentWidget(), &second);
    other->open();
    QCOMPARE(DuplicateWindow::Over(inside), sheet.data());
    QCOMPARE(DuplicateWindow::Over(&second), other.data());
    other->reject();
    QVERIFY(DuplicateWindow::Over(&first) == sheet);
    sheet->reject();
    QVERIFY(EventLoopWait::Until([&] { return sheet.isNull() && other.isNull(); }));
  }

  // Another page of the window asking while the sheet is up takes it: the answer reaches the page
  // asking last, and the earlier one hears nothing.
  void theLaterAskerIsAnswered() {
    QWidget window;
    window.show();
    int earlier = 0;
    QList<qint64> later;
    const QPointer<DuplicateWindow> sheet = DuplicateWindow::AskedBy(&window);
    sheet->idMultiplier = 1;
    connect(sheet, &DuplicateWindow::Duplicate, &window, [&] { ++earlier; });
    sheet->open();
    QCOMPARE(DuplicateWindow::AskedBy(&window), sheet.data());
    connect(sheet, &DuplicateWindow::Duplicate, &window,
            [&](DuplicateWindow*, qint64, qint64 dstID) { later << dstID; });
    QVERIFY(EventLoopWait::WindowActive(sheet));
    QTest::keyClicks(sheet->NumberField, "42");
    QTest::keyClick(sheet->NumberField, Qt::Key_Return);
    QCOMPARE(later, QList<qint64>{42});
    QCOMPARE(earlier, 0);
    QVERIFY(EventLoopWait::Until([&] { return sheet.isNull(); }));
  }

  // Typed key by key: the number reaches the handler held at the end of the range.
  void longRunOfDigitsTyped() {
    QPointer<DuplicateWindow> dialog = DuplicateWindow::Over(nullptr);
    dialog->objectName = "Macro";
    dialog->idMultiplier = 1;
    dialog->srcID = 3;
    dialog->dstID = 4;
    QSignalSpy duplicated(dialog.data(), &DuplicateWindow::Duplicate);
    dialog->show();
    QVERIFY(EventLoopWait::WindowActive(dialog));
    QTest::keyClicks(dialog->NumberField, QString(30, u'7'));
    dialog->DuplicateButton->click();
    QCOMPARE(duplicated.size(), 1);
    QCOMPARE(duplicated.first().at(2).toLongLong(), std::numeric_limits<qint64>::max());
    QTRY_VERIFY(dialog.isNull());
  }

  void byNameAndCancel() {
    QPointer<DuplicateWindow> dialog = DuplicateWindow::Over(nullptr);
    dialog->objectName = "Function";
    dialog->oldName = "fade";
    dialog->newName = "fade copy";
    QSignalSpy named(dialog.data(), &DuplicateWindow::DuplicateByName);
    dialog->show();
    QVERIFY(EventLoopWait::WindowActive(dialog));
    QCOMPARE(dialog->Caption->text(), QStringLiteral("Create a copy of \"fade\" as :"));
    QCOMPARE(dialog->NumberField->text(), QStringLiteral("fade copy"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(named.isEmpty());

    dialog = DuplicateWindow::Over(nullptr);
    dialog->oldName = "fade";
    dialog->newName = "fade";
    QSignalSpy again(dialog.data(), &DuplicateWindow::DuplicateByName);
    dialog->show();
    QVERIFY(EventLoopWait::WindowActive(dialog));
    dialog->DuplicateButton->click();
    QCOMPARE(again.size(), 1);
    QCOMPARE(again.first().at(2).toString(), QStringLiteral("fade"));
  }

  // The name is a record's from the show: the caption shows it as it is and reads no file it names.
  void hostileNameShowsAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void hostileNameShowsAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    QPointer<DuplicateWindow> dialog = DuplicateWindow::Over(nullptr);
    dialog->objectName = "Function";
    dialog->oldName = name;
    dialog->newName = "copy";
    dialog->show();
    QVERIFY(EventLoopWait::WindowActive(dialog));
    const MarkupProbe::Shown shown = MarkupProbe::Of(*dialog->Caption);
    QCOMPARE(shown.text, QStringLiteral("Create a copy of \"%1\" as :").arg(name));
    QVERIFY(shown.asked.isEmpty());
    QVERIFY(dialog->height() < MarkupProbe::kPictureSide);
    dialog->close();
    QTRY_VERIFY(dialog.isNull());
  }
};

VS_TEST(DuplicateWindowTest)
#include "DuplicateWindow_test.moc"
