#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <tuple>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "queue/AsyncProgressWindow.h"

class AsyncProgressWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAsMade() {
    AsyncProgressWindow window;
    QCOMPARE(window.windowTitle(), QString("File Progress"));
    QVERIFY(window.isModal());
    QVERIFY(!window.isVisible());
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(window.TitleLabel()->text(), QString("Please wait..."));
    QVERIFY(window.layout());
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

  // A word of the title longer than the whole line ends in an ellipsis instead of being cut off;
  // the words before it stay whole.
  void longTitleIsShortened() {
    AsyncProgress progress;
    const QString title = QStringLiteral("Uploading ") + QString(80, QLatin1Char('W'));
    progress.Open(title, nullptr, 3);
    const QLabel* label = progress.window()->TitleLabel();
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(label->text().startsWith(QStringLiteral("Uploading WW")));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text().section(u' ', 1)) <= label->contentsRect().width());
    progress.Close();
  }

  // At 10 and 12 points, light and dark, the window the queue opens stands on an 800×600 screen
  // with its title whole (wrapped onto the lines it needs) above the bar, nothing clipped, the
  // title readable. A title of one line, and one cut at a word too long for any line, fitted the
  // window of one fixed line too: those rows are controls.
  void fitsTheUsersFont_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("whole");  // shown as it is, no word cut
    const QList<std::tuple<const char*, QString, bool>> titles = {
        {"control, short", QStringLiteral("Uploading clock"), true},
        {"long", QStringLiteral("Uploading the plugin \"Stage left and right wash\" into the show \"Summer Gala at the "
                                "Harbour Hall\" and its three backup copies for the evening"),
         true},
        {"control, one word too long", QStringLiteral("Uploading ") + QString(120, QLatin1Char('W')), false}};
    for (const bool dark : {false, true})
      for (const qreal points : WindowFit::ShotPoints())
        for (const auto& [name, title, whole] : titles)
          QTest::addRow("%s, %gpt, %s", qPrintable(DesktopAppearance::Name(dark)), points, name)
              << dark << points << title << whole;
  }
  void fitsTheUsersFont() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    QFETCH(QString, title);
    QFETCH(bool, whole);
    DrawnControlTest::ScopedAppearance appearance(dark);
    const WindowFit::ScopedFontSize font(points);
    QWidget parent;
    parent.setGeometry(0, 0, 800, 600);
    AsyncProgress progress;
    progress.Open(title, &parent, 5);
    AsyncProgressWindow* window = progress.window();
    QVERIFY(window);
    QVERIFY(EventLoopWait::WindowExposed(window));
    WindowFit::Settle(*window);
    const QStringList problems = WindowFit::Problems(*window);
    WindowFit::SavePicture(*window, QStringLiteral("AsyncProgressWindow-fit, ") + QTest::currentDataTag());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    const QSize frame = window->frameGeometry().size();
    QVERIFY2(frame.width() <= 800 && frame.height() <= 600, qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    const QLabel* label = window->TitleLabel();
    QCOMPARE(label->text() == title, whole);
    // Every line of the title shows, above the bar, both inside the window.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 of %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    QVERIFY(label->geometry().bottom() < window->Progress()->geometry().top());
    QVERIFY(window->rect().contains(label->geometry()) && window->rect().contains(window->Progress()->geometry()));
    const DesktopAppearance::TextSample sample = DesktopAppearance::MeasureText(DrawnControlTest::Grab(*window), label->geometry());
    QVERIFY2(sample.ratio >= DesktopAppearance::kTextContrast, qPrintable(sample.Describe()));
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
