#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "popovers/VSDateButton.h"
#include "popovers/VSDateWindow.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
// A date button of the timer panel (440 x 20) with its popover open.
struct DateButtonFixture {
  DateButtonFixture(qint64 kind, qint64 value) {
    button.dateType = kind;
    button.setDate(value);
    changed = std::make_unique<QSignalSpy>(&button, &VSDateButton::UserChanged);
    host.Click(5, 10);
    window = button.dateWindow();
  }
  QStringList Checked() const {
    QStringList names;
    for (SuperCheckbox* box : window->checkboxes())
      if (box->selected()) names << box->text();
    return names;
  }
  QString Marked() const {
    for (QAction* item : window->SelectMenu()->actions())
      if (item->isChecked()) return item->text();
    return {};
  }
  void Choose(const QString& preset) {
    for (QAction* item : window->SelectMenu()->actions())
      if (item->text() == preset) item->trigger();
  }
  void Frequency(const QString& row) { ChooseRow(window->FrequencyPopupMenu(), row); }
  ManualCloseTrigger trigger;
  Host<VSDateButton> host{QRect(20, 20, 440, 20)};
  VSDateButton& button = *host.widget;
  std::unique_ptr<QSignalSpy> changed;
  QPointer<VSDateWindow> window;
};
}  // namespace

class VSDateButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void pillWidthFollowsTheText() {
    ScopedAppearance appearance(false);
    Host<VSDateButton> host(QRect(20, 20, 440, 20));
    host.widget->dateType = 1;
    host.widget->setDate(0x8000);
    const QImage image = Grab(*host.widget);
    const int text = host.widget->fontMetrics().horizontalAdvance(QStringLiteral("January"));
    // The pill ends at the text's width plus 20; the window shows right of it.
    const QRgb window = Pixel(image, 439, 10);
    QVERIFY(Pixel(image, text + 10, 10) != window);
    QCOMPARE(Pixel(image, text + 26, 10), window);
    // A press right of the pill opens nothing.
    host.Click(text + 40, 10);
    QVERIFY(!host.widget->dateWindow());
    QVERIFY(!host.widget->highlighted());
  }

  void longTextFillsTheControlAndEndsInEllipsis() {
    Host<VSDateButton> host(QRect(20, 20, 120, 20));
    host.widget->dateType = 2;
    host.widget->setDate(0xAAAAAAA8);
    // The pill is as wide as the control: its right end is drawn at the control's edge.
    const QImage image = Grab(*host.widget);
    QVERIFY(Pixel(image, 117, 10) != Pixel(image, 0, 0));
    host.Click(110, 10);
    QVERIFY(host.widget->dateWindow());
    host.widget->dateWindow()->close();
  }

  void openingAndClosing() {
    DateButtonFixture f(0, 380);
    QVERIFY(f.window);
    QVERIFY(f.button.highlighted());
    QCOMPARE(f.window->pos(), f.host.Global(0, 19));
    QCOMPARE(f.Checked(), (QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}));
    QCOMPARE(f.window->FrequencyPopupMenu()->currentText(), QStringLiteral("1st"));
    QCOMPARE(f.Marked(), QString());
    // A second click opens nothing more.
    f.host.Click(5, 10);
    QCOMPARE(f.button.dateWindow(), f.window.data());
    // Closing without a change still reports once, with the value it opened with.
    f.trigger.Fire();
    QVERIFY(!f.window);
    QCOMPARE(f.changed->size(), 1);
    QCOMPARE(f.button.date(), qint64(380));
    QVERIFY(!f.button.highlighted());
  }

  void readyMadePatterns() {
    DateButtonFixture f(0, 380);
    f.Choose(QStringLiteral("Weekends"));
    QCOMPARE(f.window->date(), 130u);
    QCOMPARE(f.window->FrequencyPopupMenu()->currentText(), QStringLiteral("Any"));
    QCOMPARE(f.Checked(), (QStringList{"Sunday", "Saturday"}));
    QCOMPARE(f.Marked(), QStringLiteral("Weekends"));
    f.trigger.Fire();
    QCOMPARE(f.button.date(), qint64(130));
  }

  // From 1st Monday-Friday, "Weekdays" changes no box: the frequency returns to "Any" but no
  // item gets the mark.
  void weekdaysWithoutBoxChanges() {
    DateButtonFixture f(0, 380);
    f.Choose(QStringLiteral("Weekdays"));
    QCOMPARE(f.window->date(), 124u);
    QCOMPARE(f.window->FrequencyPopupMenu()->currentText(), QStringLiteral("Any"));
    QCOMPARE(f.Marked(), QString());
    f.trigger.Fire();
    QCOMPARE(f.button.date(), qint64(124));
    QCOMPARE(f.button.GetDateString(), QStringLiteral("Weekdays"));
  }

  void everyDayThenLast() {
    DateButtonFixture f(0, 0);
    f.Choose(QStringLiteral("Every Day of the Week"));
    QCOMPARE(f.Checked().size(), 7);
    QCOMPARE(f.Marked(), QStringLiteral("Every Day of the Week"));
    f.Frequency(QStringLiteral("Last"));
    QCOMPARE(f.Marked(), QStringLiteral("Every Day of the Week"));
    f.trigger.Fire();
    QCOMPARE(f.button.date(), qint64(65534));
    QCOMPARE(f.button.GetDateString(), QStringLiteral("Last Sunday-Saturday of the Month"));
  }

  void bitsWithoutControlsPassThrough() {
    DateButtonFixture f(0, qint64(0xFFFFFF20u));
    QCOMPARE(f.Checked(), QStringList{"Tuesday"});
    QCOMPARE(f.window->FrequencyPopupMenu()->currentText(), QStringLiteral("Last"));
    f.Frequency(QStringLiteral("2nd"));
    QCOMPARE(f.window->date(), 0xFFFF0220u);
    f.Choose(QStringLiteral("Weekends"));
    QCOMPARE(f.window->date(), 130u);
  }

  void noneClearsButKeepsTheMark() {
    DateButtonFixture f(1, 0);
    f.Choose(QStringLiteral("Every Month"));
    QCOMPARE(f.Marked(), QStringLiteral("Every Month"));
    // Clearing a box removes the mark; checking it again restores it.
    f.window->checkboxes().at(3)->click();
    QCOMPARE(f.Marked(), QString());
    f.window->checkboxes().at(3)->click();
    QCOMPARE(f.Marked(), QStringLiteral("Every Month"));
    f.Choose(QStringLiteral("None"));
    QCOMPARE(f.Checked(), QStringList());
    QCOMPARE(f.Marked(), QStringLiteral("Every Month"));
    f.trigger.Fire();
    QCOMPARE(f.button.date(), qint64(0));
    QCOMPARE(f.button.GetDateString(), QStringLiteral("Unknown (0)"));
  }

  void leapYears() {
    DateButtonFixture f(3, 0);
    f.Choose(QStringLiteral("Leap Years"));
    QCOMPARE(f.Checked(), (QStringList{"2016", "2020", "2024", "2028", "2032", "2036", "2040", "2044"}));
    QCOMPARE(f.window->checkboxes().at(28)->geometry().topLeft(), QPoint(12, 108));
    QVERIFY(f.window->FrequencyPopupMenu()->isHidden());
  }

  void daysStandInSevenColumns() {
    DateButtonFixture f(2, 0);
    QCOMPARE(f.window->checkboxes().size(), 31);
    // Day 29 starts the fifth row under day 1; day 31 stands two columns to its right.
    const QRect first = f.window->checkboxes().at(0)->geometry();
    const QRect day29 = f.window->checkboxes().at(28)->geometry();
    const QRect day31 = f.window->checkboxes().at(30)->geometry();
    QCOMPARE(day29.left(), first.left());
    QVERIFY(day29.top() > f.window->checkboxes().at(21)->geometry().bottom());
    QCOMPARE(day31.top(), day29.top());
    QVERIFY(day31.left() > f.window->checkboxes().at(29)->geometry().right());
  }

  void unknownKind() {
    DateButtonFixture f(7, 5);
    QCOMPARE(f.button.GetDateString(), QStringLiteral("Unknown Type (7)"));
    QVERIFY(f.window->checkboxes().isEmpty());
    QVERIFY(!f.window->SelectMenu());
    QVERIFY(f.window->FrequencyPopupMenu()->isHidden());
    f.trigger.Fire();
    QCOMPARE(f.button.date(), qint64(5));
  }

  void keyboardOpens() {
    ManualCloseTrigger trigger;
    Host<VSDateButton> host(QRect(20, 20, 440, 20));
    host.widget->setFocus();
    QTest::keyClick(host.widget, Qt::Key_Space);
    QVERIFY(host.widget->dateWindow());
    host.widget->dateWindow()->close();
  }
};

VS_TEST(VSDateButtonTest)
#include "VSDateButton_test.moc"
