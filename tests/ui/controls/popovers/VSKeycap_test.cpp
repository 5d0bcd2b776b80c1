#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "ColorExtensions.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextArea.h"
#include "popovers/VSKeycapButton.h"
#include "popovers/VSKeycapWindow.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
// The rows of an image with pixels of the colour inside the columns.
QPair<int, int> Rows(const QImage& image, const QRect& area, QRgb colour) {
  int top = -1, bottom = -1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Pixel(image, x, y) == colour) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return {top, bottom};
}

// The trigger panel's keycap button, 120 x 62.
struct KeycapFixture {
  explicit KeycapFixture(const QString& keycap = QString()) {
    button.setKeycapStr(keycap);
    changed = std::make_unique<QSignalSpy>(&button, &VSKeycapButton::UserChanged);
  }
  void Open() {
    host.Click(60, 30);
    window = button.keycapWindow();
    QVERIFY(window);
  }
  ManualCloseTrigger trigger;
  RecordingPresenter messages;
  Host<VSKeycapButton> host{QRect(20, 20, 120, 62), QPoint(100, 200)};
  VSKeycapButton& button = *host.widget;
  std::unique_ptr<QSignalSpy> changed;
  QPointer<VSKeycapWindow> window;
};
}  // namespace

class VSKeycapTest : public QObject {
  Q_OBJECT
 private slots:
  void outline() {
    ScopedAppearance appearance(false);
    KeycapFixture f;
    const QImage image = Grab(f.button);
    const QRgb ink = ColorExtensions::UIColor(22).rgb();
    QCOMPARE(Pixel(image, 60, 8), ink);
    QCOMPARE(Pixel(image, 60, 53), ink);
    QCOMPARE(Pixel(image, 8, 31), ink);
    QCOMPARE(Pixel(image, 111, 31), ink);
    QCOMPARE(Pixel(image, 60, 31), ColorExtensions::UIColor(2).rgb());
    QCOMPARE(Pixel(image, 0, 31), ColorExtensions::UIColor(42).rgb());
  }

  // The icon's height and place: 22 high with its top at 13 beside one label line, 32 high and
  // centred alone.
  void iconLayout_data() {
    QTest::addColumn<QString>("keycap");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colour");
    QTest::newRow("with a line") << "%icon:42%Stop" << 13 << 22 << 22;
    QTest::newRow("whatever the size") << "%icon:42;size:4%Stop" << 13 << 22 << 22;
    QTest::newRow("empty label: the placeholder's line and colour") << "%icon:42%" << 13 << 22 << 28;
    QTest::newRow("one line feed: no line") << "%icon:42%\n" << 15 << 32 << 22;
    QTest::newRow("two line feeds: an empty line") << "%icon:42%\n\n" << 13 << 22 << 22;
  }
  void iconLayout() {
    QFETCH(QString, keycap);
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(int, colour);
    ScopedAppearance appearance(false);
    KeycapFixture f(keycap);
    const QImage image = Grab(f.button);
    // Icon 42 is a square filling 56 of its 64 units: its ink starts 4/64 of its height down.
    const int margin = qRound(height * 4 / 64.0);
    const auto [first, last] = Rows(image, QRect(50, 10, 20, 26), ColorExtensions::UIColor(colour).rgb());
    QVERIFY2(qAbs(first - (top + margin)) <= 1, qPrintable(QString::number(first)));
    if (height == 32) {
      const auto [from, to] = Rows(image, QRect(50, 10, 20, 41), ColorExtensions::UIColor(colour).rgb());
      QVERIFY2(qAbs(to - (top + height - 1 - margin)) <= 1, qPrintable(QString::number(to)));
    }
    QCOMPARE(f.button.iconError(), QString());
  }

  // Labels in the two faces and at the sizes: the height of the ink of a capital.
  void labelSizes_data() {
    QTest::addColumn<QString>("keycap");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("auto") << "H" << 8 << 11;
    QTest::newRow("medium") << "%size:2%H" << 10 << 13;
    QTest::newRow("large") << "%size:3%H" << 15 << 19;
    QTest::newRow("extra large") << "%size:4%H" << 23 << 28;
  }
  void labelSizes() {
    QFETCH(QString, keycap);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    ScopedAppearance appearance(false);
    KeycapFixture f(keycap);
    const QImage image = Grab(f.button);
    const auto [top, bottom] = Rows(image, QRect(40, 12, 40, 40), ColorExtensions::UIColor(22).rgb());
    const int height = bottom - top + 1;
    QVERIFY2(height >= minimum && height <= maximum, qPrintable(QString::number(height)));
  }

  // "Page", line feed, "3" without metadata is a number pair: the number large and black; with
  // any setting it is two ordinary lines.
  void numberPair() {
    ScopedAppearance appearance(false);
    const QRgb ink = ColorExtensions::UIColor(22).rgb();
    // The ink of the number's line, below the word.
    auto inkOfNumber = [ink](const QString& keycap) {
      KeycapFixture f(keycap);
      const QImage image = Grab(f.button);
      int count = 0;
      for (int y = 33; y < 51; ++y)
        for (int x = 40; x < 80; ++x) count += Pixel(image, x, y) == ink;
      return count;
    };
    QVERIFY(inkOfNumber(QStringLiteral("Page\n3")) > 4 * inkOfNumber(QStringLiteral("%size:0%Page\n3")));
  }

  // An icon number without a picture: no picture, no message box, the reason kept and shown in
  // the tool tip; the label still drawn in the icon layout.
  void missingIcon() {
    KeycapFixture f(QStringLiteral("%icon:200%Go"));
    f.button.repaint();
    f.button.repaint();
    QCOMPARE(f.messages.messages(), QStringList());
    QCOMPARE(f.button.iconError(), QStringLiteral("Icon 200 does not exist."));
    QCOMPARE(f.button.toolTip(), f.button.iconError());
    f.button.setKeycapStr(QStringLiteral("%icon:3%Go"));
    f.button.repaint();
    QCOMPARE(f.button.iconError(), QString());
    QCOMPARE(f.button.toolTip(), QString());
  }

  // An icon is rendered once per number, height and colour, not at every paint.
  void iconIsCached() {
    ScopedAppearance light(false);
    KeycapFixture f(QStringLiteral("%icon:7%Next"));
    f.button.repaint();
    const int renders = f.button.iconRenders();
    QCOMPARE(renders, 1);
    for (int i = 0; i < 5; ++i) f.button.repaint();
    QCOMPARE(f.button.iconRenders(), renders);
    f.button.setKeycapStr(QStringLiteral("%icon:7%Go"));
    f.button.repaint();
    QCOMPARE(f.button.iconRenders(), renders);
    f.button.setKeycapStr(QStringLiteral("%icon:7%\n"));
    f.button.repaint();
    QCOMPARE(f.button.iconRenders(), renders + 1);
    {
      ScopedAppearance dark(true);
      f.button.repaint();
      QCOMPARE(f.button.iconRenders(), renders + 2);
    }
  }

  void editorPlacementAndContents() {
    KeycapFixture f(QStringLiteral("%icon:5;size:3;font:2%Open"));
    f.Open();
    QCOMPARE(f.window->pos(), f.host.Global(122, 1));
    // The design size at the least; more when the font needs it.
    QVERIFY(f.window->width() >= 232 && f.window->height() >= 154);
    QCOMPARE(f.window->LabelTextArea()->mText(), QStringLiteral("Open"));
    QCOMPARE(f.window->IconPopupMenu()->currentText(), QStringLiteral("5: Unlock"));
    QCOMPARE(f.window->SizePopupMenu()->currentText(), QStringLiteral("Large"));
    QCOMPARE(f.window->FontPopupMenu()->currentText(), QStringLiteral("Source Sans 3 Black"));
    QCOMPARE(f.window->LabelTextArea()->textCursor().selectedText(), QStringLiteral("Open"));
    QCOMPARE(f.changed->size(), 0);
    QCOMPARE(f.window->IconPopupMenu()->count(), 109);
  }

  void editorOpensEmpty() {
    KeycapFixture f;
    f.Open();
    QCOMPARE(f.window->LabelTextArea()->mText(), QString());
    QCOMPARE(f.window->IconPopupMenu()->currentText(), QStringLiteral("None"));
    QCOMPARE(f.window->SizePopupMenu()->currentText(), QStringLiteral("Auto"));
    QCOMPARE(f.window->FontPopupMenu()->currentText(), QStringLiteral("Default"));
    QCOMPARE(f.changed->size(), 0);
  }

  void storedValuesWithoutRows_data() {
    QTest::addColumn<QString>("keycap");
    QTest::addColumn<QString>("icon");
    QTest::newRow("no icon") << "%icon:0%X"
                             << "None";
    QTest::newRow("negative") << "%icon:-4%X"
                              << "None";
    QTest::newRow("past the table") << "%icon:200%X"
                                    << "";
  }
  void storedValuesWithoutRows() {
    QFETCH(QString, keycap);
    QFETCH(QString, icon);
    KeycapFixture f(keycap);
    f.Open();
    QCOMPARE(f.window->IconPopupMenu()->currentText(), icon);
  }

  // Each menu choice changes the button's keycap at once and is reported.
  void menuChoices_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("keycap");
    QTest::newRow("home") << "icon"
                          << "1: Home"
                          << "%size:1;icon:1;font:2%X";
    QTest::newRow("chevron down") << "icon"
                                  << "107: Chevron Down"
                                  << "%size:1;icon:107;font:2%X";
    QTest::newRow("no icon") << "icon"
                             << "None"
                             << "%size:1;font:2%X";
    QTest::newRow("extra large") << "size"
                                 << "Extra Large"
                                 << "%size:4;icon:9;font:2%X";
    QTest::newRow("auto") << "size"
                          << "Auto"
                          << "%icon:9;font:2%X";
    QTest::newRow("regular face") << "font"
                                  << "Source Sans 3"
                                  << "%size:1;icon:9;font:1%X";
    QTest::newRow("default face") << "font"
                                  << "Default"
                                  << "%size:1;icon:9%X";
  }
  void menuChoices() {
    QFETCH(QString, menu);
    QFETCH(QString, row);
    QFETCH(QString, keycap);
    KeycapFixture f(QStringLiteral("%size:1;icon:9;font:2%X"));
    f.Open();
    SuperPopupMenu* target = menu == QLatin1String("icon")   ? f.window->IconPopupMenu()
                             : menu == QLatin1String("size") ? f.window->SizePopupMenu()
                                                             : f.window->FontPopupMenu();
    ChooseRow(target, row);
    QCOMPARE(f.button.keycapStr(), keycap);
    QCOMPARE(f.changed->size(), 1);
  }

  // The menus answer the keyboard too: Tab from the label reaches the icon menu, then the font
  // menu, then the size menu.
  void keyboardReachesTheMenus() {
    KeycapFixture f(QStringLiteral("%size:1%X"));
    f.Open();
    QCOMPARE(f.window->focusWidget(), f.window->LabelTextArea());
    for (QWidget* next :
         {static_cast<QWidget*>(f.window->IconPopupMenu()), static_cast<QWidget*>(f.window->FontPopupMenu()),
          static_cast<QWidget*>(f.window->SizePopupMenu())}) {
      QTest::keyClick(f.window->focusWidget(), Qt::Key_Tab);
      QCOMPARE(f.window->focusWidget(), next);
    }
    // From "Small" up to the first row, "Auto", which removes the size.
    QTest::keyClick(f.window->SizePopupMenu(), Qt::Key_Up);
    QCOMPARE(f.button.keycapStr(), QStringLiteral("X"));
    QTest::keyClick(f.window->SizePopupMenu(), Qt::Key_Down);
    QCOMPARE(f.button.keycapStr(), QStringLiteral("%size:1%X"));
    QCOMPARE(f.changed->size(), 2);
  }

  void typingEditsInPlace() {
    KeycapFixture f(QStringLiteral("%icon:44%Play"));
    f.Open();
    SuperTextArea* area = f.window->LabelTextArea();
    QTest::keyClicks(area, QStringLiteral("Go"));
    QCOMPARE(f.button.keycapStr(), QStringLiteral("%icon:44%Go"));
    QCOMPARE(f.changed->size(), 2);
    // Return breaks the line; Enter closes after one more report.
    QTest::keyClick(area, Qt::Key_Return);
    QCOMPARE(f.button.keycapStr(), QStringLiteral("%icon:44%Go\n"));
    QCOMPARE(f.changed->size(), 3);
    QSignalSpy closing(f.window.data(), &VSKeycapWindow::WillBeClosing);
    QTest::keyClick(area, Qt::Key_Enter);
    QCOMPARE(f.button.keycapStr(), QStringLiteral("%icon:44%Go\n"));
    QCOMPARE(f.changed->size(), 4);
    QCOMPARE(closing.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.window);
    QVERIFY(!f.button.highlighted());
  }

  // A label the user types that looks like metadata stays a label.
  void typedPercentLabel() {
    KeycapFixture f;
    f.Open();
    QTest::keyClicks(f.window->LabelTextArea(), QStringLiteral("%5%"));
    f.trigger.Fire();
    VSKeycapString stored;
    stored.setStr(f.button.keycapStr());
    QCOMPARE(stored.labelStr(), QStringLiteral("%5%"));
    QCOMPARE(stored.metadataStr(), QString());
  }

  void clickingElsewhereReportsOnceMore() {
    KeycapFixture f(QStringLiteral("Stop"));
    f.Open();
    f.trigger.Fire();
    f.trigger.Fire();
    QVERIFY(!f.window);
    QCOMPARE(f.changed->size(), 1);
    QCOMPARE(f.button.keycapStr(), QStringLiteral("Stop"));
    // The next click opens a new editor.
    f.Open();
    QVERIFY(f.window);
  }

  void settingTheTextRaisesNothing() {
    KeycapFixture f;
    f.button.setKeycapStr(QStringLiteral("%icon:3%?"));
    QCOMPARE(f.changed->size(), 0);
    QCOMPARE(f.button.keycap()->icon(), qint64(3));
  }
};

VS_TEST(VSKeycapTest)
#include "VSKeycap_test.moc"
