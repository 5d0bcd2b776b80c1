#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "queue/AsyncProgressWindow.h"

class AsyncProgressWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAsMade() {
    AsyncProgressWindow window;
    QCOMPARE(window.windowTitle(), QString("File Progress"));
    QCOMPARE(window.size(), QSize(500, 92));
    QVERIFY(window.isModal());
    QVERIFY(!window.isVisible());
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(window.TitleLabel()->text(), QString("Please wait..."));
    QCOMPARE(window.TitleLabel()->geometry(), QRect(20, 20, 460, 20));
    QCOMPARE(window.Progress()->geometry(), QRect(20, 52, 460, 20));
    QCOMPARE(window.Progress()->maximum(), 100);
    QCOMPARE(window.Progress()->value(), 0);
  }

  // A title quoting a name from a show or a controller shows it as it is, and reads no file it names.
  void hostileTitleShowsAsText_data() { MarkupProbe::AddHostileRows(false, "title"); }
  void hostileTitleShowsAsText() {
    QFETCH(QString, title);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    AsyncProgress progress;
    progress.Open(title, nullptr, 3);
    QVERIFY(progress.window());
    const MarkupProbe::Shown shown = MarkupProbe::Of(*progress.window()->TitleLabel());
    QCOMPARE(shown.text, title);
    QVERIFY(shown.asked.isEmpty());
  }

  // The window half way through, light and dark: its title readable on the window.
  void picture_data() { DrawnControlTest::AppearanceRows(); }
  void picture() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    AsyncProgressWindow window;
    window.TitleLabel()->setText(QStringLiteral("Uploading show \"Summer Gala\""));
    window.Progress()->setValue(40);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    const QImage image = DrawnControlTest::Grab(window);
    DrawnControlTest::Keep(image, "AsyncProgressWindow-" + DesktopAppearance::Name(dark));
    const DesktopAppearance::TextSample title =
        DesktopAppearance::MeasureText(image, window.TitleLabel()->geometry());
    QVERIFY2(title.ratio >= DesktopAppearance::kTextContrast, qPrintable(title.Describe()));
  }

  // A title longer than its line ends in an ellipsis instead of being cut off.
  void longTitleIsShortened() {
    AsyncProgress progress;
    const QString title = QStringLiteral("Uploading ") + QString(80, QLatin1Char('W'));
    progress.Open(title, nullptr, 3);
    const QLabel* label = progress.window()->TitleLabel();
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(label->text().startsWith(QStringLiteral("Uploading WW")));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    progress.Close();
  }

  void placement_data() {
    QTest::addColumn<QRect>("parent");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("even") << QRect(100, 200, 1000, 800) << 500 << QPoint(350, 400);
    QTest::newRow("fractions truncated") << QRect(0, 0, 801, 603) << 500 << QPoint(150, 150);
    QTest::newRow("negative truncated toward zero") << QRect(-301, -7, 101, 3) << 500 << QPoint(-500, -6);
  }

  void placement() {
    QFETCH(QRect, parent);
    QFETCH(int, width);
    QTEST(AsyncProgressWindow::PlacementOver(parent, width), "topLeft");
  }

  // Five items queued: the bar runs 0 of 4; it moves as items are taken; the window goes when the
  // queue runs empty.
  void barFollowsTheQueue() {
    AsyncProgress progress;
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    progress.Open("Uploading clock", &parent, 5);
    QPointer<AsyncProgressWindow> window = progress.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->TitleLabel()->text(), QString("Uploading clock"));
    QCOMPARE(window->Progress()->maximum(), 4);
    QCOMPARE(window->Progress()->value(), 0);
    progress.ItemTaken(4);
    QCOMPARE(window->Progress()->value(), 0);
    progress.ItemTaken(2);
    QCOMPARE(window->Progress()->value(), 2);
    // Opening again updates the same window.
    progress.Open("Uploading lamp", &parent, 3);
    QCOMPARE(progress.window(), window.data());
    QCOMPARE(window->TitleLabel()->text(), QString("Uploading lamp"));
    QCOMPARE(window->Progress()->maximum(), 2);
    QCOMPARE(window->Progress()->value(), 0);
    progress.ItemTaken(0);
    QCOMPARE(window->Progress()->value(), 2);
    progress.Close();
    QVERIFY(!window);
    QVERIFY(!progress.window());
    progress.ItemTaken(0);  // no window: nothing to move
  }

  void emptyQueueGivesAnEmptyBar() {
    AsyncProgress progress;
    progress.Open("Saving", nullptr, 0);
    QCOMPARE(progress.window()->Progress()->maximum(), 0);
    QCOMPARE(progress.window()->Progress()->value(), 0);
  }
};

VS_TEST(AsyncProgressWindowTest)
#include "AsyncProgressWindow_test.moc"
