#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>

#include "../DrawnControlTestSupport.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"
#include "popovers/VSHourlyScheduleButton.h"
#include "popovers/VSHourlyScheduleWindow.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
// The timer panel's button (440 x 20) with its popover open on a schedule.
struct ScheduleFixture {
  explicit ScheduleFixture(const QList<qint16>& schedule) {
    button.setSchedule(schedule);
    changed = std::make_unique<QSignalSpy>(&button, &VSHourlyScheduleButton::UserChanged);
    host.Click(5, 10);
    window = button.scheduleWindow();
    if (window) list = window->List();
  }
  QStringList Rows() const {
    QStringList rows;
    for (qint64 row = 0; row < list->RowCount(); ++row) rows << list->CellText(row, 0);
    return rows;
  }
  // Ascending, with no time twice ("MM:SS" sorts as text).
  bool Sorted() const {
    const QStringList rows = Rows();
    return std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<>()) == rows.end();
  }
  // Types an entry into the cell in edit and commits it with Return (the list commits from the
  // event loop), then waits for the deferred sort and focus: the rows ascending with no time
  // twice, and the list holding the focus.
  void Commit(const QString& entry, bool settle = true) {
    auto* editor = list->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(entry);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list->editingRow(), qint64(-1));
    if (!settle) return;
    QTRY_VERIFY(Sorted() && list->hasFocus());
  }
  void Edit(qint64 row, const QString& entry) {
    list->setSelectedRow(row);
    list->EditCellBegin(row, 0);
    Commit(entry);
  }
  ManualCloseTrigger trigger;
  BeepCounter beeps;
  Host<VSHourlyScheduleButton> host{QRect(20, 20, 440, 20)};
  VSHourlyScheduleButton& button = *host.widget;
  std::unique_ptr<QSignalSpy> changed;
  QPointer<VSHourlyScheduleWindow> window;
  SuperListBox* list = nullptr;
};
}  // namespace

class VSHourlyScheduleTest : public QObject {
  Q_OBJECT
 private slots:
  void buttonPill() {
    ScopedAppearance appearance(false);
    Host<VSHourlyScheduleButton> host(QRect(20, 20, 440, 20));
    QSignalSpy changed(host.widget, &VSHourlyScheduleButton::UserChanged);
    QImage image = Grab(*host.widget);
    // "None" on a very pale pill as wide as the text plus 20.
    QFont italic = host.widget->font();
    italic.setItalic(true);
    const int none = QFontMetrics(italic).horizontalAdvance(QStringLiteral("None")) + 20;
    QCOMPARE(Pixel(image, none - 3, 10), QColor::fromHsvF(0.0833, 0.15 * 0.25, 1.0).rgb());
    QCOMPARE(Pixel(image, none + 2, 10), Pixel(image, 439, 10));
    host.widget->setSchedule({90, 1800});
    QCOMPARE(changed.size(), 0);
    // The button's own list: a change shows at the next redraw.
    host.widget->schedule().append(0);
    QCOMPARE(host.widget->schedule(), (QList<qint16>{90, 1800, 0}));
    image = Grab(*host.widget);
    const int text = host.widget->fontMetrics().horizontalAdvance(QStringLiteral("1m30s, 30m, 0m")) + 20;
    QCOMPARE(Pixel(image, text - 3, 10), QColor::fromHsvF(0.0833, 0.15, 1.0).rgb());
    host.widget->setEnabled(false);
    image = Grab(*host.widget);
    QCOMPARE(Pixel(image, text - 3, 10), QColor::fromHsvF(0, 0, 0.9).rgb());
  }

  void pressRightOfThePillOpensNothing() {
    ManualCloseTrigger trigger;
    Host<VSHourlyScheduleButton> host(QRect(20, 20, 440, 20));
    Grab(*host.widget);
    host.Click(300, 10);
    QVERIFY(!host.widget->scheduleWindow());
  }

  void opensBelowWithTheRowsAsGiven() {
    ScheduleFixture f({900, 0, 900, 75, 6000});
    QVERIFY(f.window);
    QCOMPARE(f.window->pos(), f.host.Global(0, 19));
    QCOMPARE(f.Rows(), (QStringList{"15:00", "00:00", "15:00", "01:15", "100:00"}));
    QVERIFY(!f.window->DeleteButton()->isEnabled());
    // Without a committed edit the schedule goes back as it came, repeats and order included.
    QTest::keyClick(f.list, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.window);
    QCOMPARE(f.changed->size(), 1);
    QCOMPARE(f.button.schedule(), (QList<qint16>{900, 0, 900, 75, 6000}));
    QVERIFY(!f.button.highlighted());
  }

  void emptyScheduleReturnsEmpty() {
    ScheduleFixture f({});
    QCOMPARE(f.Rows(), QStringList());
    f.button.setSchedule({30});
    QTest::keyClick(f.list, Qt::Key_Enter);
    QCOMPARE(f.button.schedule(), QList<qint16>());
    QCOMPARE(f.changed->size(), 1);
  }

  // Negative times belong to no hour: they are left out.
  void negativeTimesAreLeftOut() {
    ScheduleFixture f({-5, 30, -1});
    QCOMPARE(f.Rows(), QStringList{"00:30"});
  }

  void entries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("beeps");
    QTest::newRow("minutes") << "7" << "07:00" << 0;
    QTest::newRow("carry") << "1:75" << "02:15" << 0;
    QTest::newRow("fraction") << "1.5" << "01:30" << 0;
    QTest::newRow("not a number") << "abc" << "00:00" << 0;
    QTest::newRow("two colons") << "1:2:3" << "00:00" << 1;
    QTest::newRow("past the hour") << "59:60" << "59:59" << 1;
    QTest::newRow("negative keeps the old text") << "-5" << "00:00" << 1;
  }
  void entries() {
    QFETCH(QString, entry);
    QFETCH(QString, cell);
    QFETCH(int, beeps);
    ScheduleFixture f({});
    QTest::mouseClick(f.window->NewButton(), Qt::LeftButton, {}, QPoint(13, 10));
    QCOMPARE(f.Rows(), QStringList{"00:00"});
    f.Commit(entry);
    QCOMPARE(f.Rows(), QStringList{cell});
    QCOMPARE(f.beeps.beeps, beeps);
  }

  void refusedEntryKeepsTheCommittedText() {
    ScheduleFixture f({75});
    f.Edit(0, QStringLiteral("0:-30"));
    QCOMPARE(f.Rows(), QStringList{"01:15"});
    QCOMPARE(f.beeps.beeps, 1);
  }

  // A committed edit sorts the list and merges equal times, the survivor selected.
  void sortAndMerge() {
    ScheduleFixture f({900, 0, 900, 75});
    f.Edit(1, QStringLiteral("15"));
    QCOMPARE(f.Rows(), (QStringList{"01:15", "15:00"}));
    QCOMPARE(f.list->selectedRow(), qint64(1));
    QTRY_VERIFY(f.list->hasFocus());
    f.trigger.Fire();
    QCOMPARE(f.button.schedule(), (QList<qint16>{75, 900}));
    QCOMPARE(f.changed->size(), 1);
  }

  void newAndDelete() {
    ScheduleFixture f({600});
    QTest::mouseClick(f.window->NewButton(), Qt::LeftButton, {}, QPoint(13, 10));
    f.Commit(QStringLiteral("1"));
    QCOMPARE(f.Rows(), (QStringList{"01:00", "10:00"}));
    // The delete button follows the user's selection.
    QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, f.list->RowRect(1).center());
    QVERIFY(f.window->DeleteButton()->isEnabled());
    QTest::mouseClick(f.window->DeleteButton(), Qt::LeftButton, {}, QPoint(13, 10));
    QCOMPARE(f.Rows(), QStringList{"01:00"});
    f.list->setSelectedRow(-1);
    f.window->DoDeleteItem();
    QCOMPARE(f.Rows(), QStringList{"01:00"});
    f.trigger.Fire();
    QCOMPARE(f.button.schedule(), QList<qint16>{60});
  }

  void escapeHandsNothingBack() {
    ScheduleFixture f({30});
    QSignalSpy closing(f.window.data(), &VSHourlyScheduleWindow::Closing);
    QSignalSpy handed(f.window.data(), &VSHourlyScheduleWindow::ChangeSchedule);
    QTest::keyClick(f.list, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.window);
    QCOMPARE(handed.size(), 0);
    QCOMPARE(closing.size(), 1);
    QCOMPARE(f.changed->size(), 0);
    QVERIFY(!f.button.highlighted());
    QCOMPARE(f.button.schedule(), QList<qint16>{30});
  }

  void clickElsewhereHandsBackOnce() {
    ScheduleFixture f({30});
    QSignalSpy closing(f.window.data(), &VSHourlyScheduleWindow::Closing);
    f.trigger.Fire();
    f.trigger.Fire();
    QCOMPARE(closing.size(), 1);
    QCOMPARE(f.changed->size(), 1);
  }

  // A committed edit is handed back even when the window closes before its sort ran; the
  // pending sort is cancelled with the window.
  void closingBeforeTheSort() {
    ScheduleFixture f({900, 75});
    f.list->setSelectedRow(0);
    f.list->EditCellBegin(0, 0);
    f.Commit(QStringLiteral("20"), false);
    // The editor closes through the event loop, where the 1 ms sort may already come due on a
    // busy machine; the case is then not reached.
    if (f.Rows() != QStringList{"20:00", "01:15"}) QSKIP("the sort ran before the window could close");
    f.trigger.Fire();
    // Once the window is gone, its sort can no longer run.
    QTRY_VERIFY(!f.window);
    QCOMPARE(f.button.schedule(), (QList<qint16>{1200, 75}));
  }

  void copyAndPasteChangeNothing() {
    ScheduleFixture f({30, 60});
    f.list->setFocus();
    f.list->setSelectedRow(0);
    QTest::keyClick(f.list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f.list, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(f.list, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Rows(), (QStringList{"00:30", "01:00"}));
  }
};

VS_TEST(VSHourlyScheduleTest)
#include "VSHourlySchedule_test.moc"
