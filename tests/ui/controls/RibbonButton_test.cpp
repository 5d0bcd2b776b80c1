#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "MenuAnswers.h"
#include "ResourcePictures.h"
#include "RibbonButton.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
struct Button {
  Button() {
    button.resize(72, 20);
    button.setCaption("Clear");
    button.show();
  }
  void Press(QPoint at = QPoint(36, 10)) { QTest::mousePress(&button, Qt::LeftButton, {}, at); }
  void Drag(QPoint at) { QTest::mouseMove(&button, at); }
  void Release(QPoint at = QPoint(36, 10)) { QTest::mouseRelease(&button, Qt::LeftButton, {}, at); }
  RibbonButton button;
};

// Sends a mouse move with the left button held, which QTest::mouseMove does not do.
void DragTo(QWidget& widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

}  // namespace

class RibbonButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void clickRaisesAction() {
    Button b;
    QSignalSpy action(&b.button, &RibbonButton::Action);
    b.Press();
    QVERIFY(b.button.highlighted());
    b.Release();
    QVERIFY(!b.button.highlighted());
    QCOMPARE(action.size(), 1);
  }

  void dragging_data() {
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<bool>("pressedAtEnd");
    QTest::addColumn<int>("actions");
    QTest::newRow("out and back in") << QList<QPoint>{{100, 10}, {30, 10}} << true << 1;
    QTest::newRow("out and released outside") << QList<QPoint>{{100, 10}} << false << 0;
    QTest::newRow("right edge") << QList<QPoint>{{72, 10}} << true << 1;
    QTest::newRow("bottom edge") << QList<QPoint>{{10, 20}} << true << 1;
    QTest::newRow("past the right edge") << QList<QPoint>{{73, 10}} << false << 0;
    QTest::newRow("past the bottom edge") << QList<QPoint>{{10, 21}} << false << 0;
    QTest::newRow("above") << QList<QPoint>{{10, -1}} << false << 0;
    QTest::newRow("left edge") << QList<QPoint>{{0, 0}} << true << 1;
  }
  void dragging() {
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, pressedAtEnd);
    QFETCH(int, actions);
    Button b;
    QSignalSpy action(&b.button, &RibbonButton::Action);
    b.Press();
    for (const QPoint& at : path) DragTo(b.button, at);
    QCOMPARE(b.button.highlighted(), pressedAtEnd);
    b.Release(path.last());
    QCOMPARE(action.size(), actions);
    QVERIFY(!b.button.highlighted());
  }

  void menuChoiceRaisesMenuActionOnly() {
    Button b;
    QSignalSpy action(&b.button, &RibbonButton::Action);
    QSignalSpy chosen(&b.button, &RibbonButton::MenuAction);
    bool highlightedWhileOpen = false;
    b.button.MenuBuild = [&] {
      auto menu = std::make_unique<QMenu>();
      menu->addAction("Font Size");
      menu->addAction("Clear History");
      return menu;
    };
    MenuAnswers answer({"Clear History"});
    answer.onShown = [&](QMenu*) { highlightedWhileOpen = b.button.highlighted(); };
    b.Press();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).value<QAction*>() != nullptr, true);
    QVERIFY(highlightedWhileOpen);
    QVERIFY(!b.button.highlighted());
    b.Release();
    QCOMPARE(action.size(), 0);
  }

  void menuChosenTextReachesTheHost() {
    Button b;
    QString chosenText;
    connect(&b.button, &RibbonButton::MenuAction, [&](QAction* item) { chosenText = item->text(); });
    b.button.MenuBuild = [] {
      auto menu = std::make_unique<QMenu>();
      menu->addAction("One");
      menu->addAction("Two");
      return menu;
    };
    MenuAnswers answer({"Two"});
    b.Press();
    QCOMPARE(chosenText, QString("Two"));
  }

  void dismissedMenuRaisesNothing() {
    Button b;
    QSignalSpy action(&b.button, &RibbonButton::Action);
    QSignalSpy chosen(&b.button, &RibbonButton::MenuAction);
    b.button.MenuBuild = [] {
      auto menu = std::make_unique<QMenu>();
      menu->addAction("Only");
      return menu;
    };
    MenuAnswers answer({QString()});
    b.Press();
    DragTo(b.button, QPoint(10, 10));
    b.Release();
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(action.size(), 0);
    QVERIFY(!b.button.highlighted());
  }

  void hostWithoutAMenuGetsAClick() {
    Button b;
    QSignalSpy action(&b.button, &RibbonButton::Action);
    int asked = 0;
    b.button.MenuBuild = [&]() -> std::unique_ptr<QMenu> {
      ++asked;
      return nullptr;
    };
    b.Press();
    b.Release();
    QCOMPARE(asked, 1);
    QCOMPARE(action.size(), 1);
  }

  void drawing_data() {
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("normal") << false << QColor(0x44, 0x44, 0x44);
    QTest::newRow("pressed") << true << QColor(0x88, 0x88, 0x88);
  }
  void drawing() {
    QFETCH(bool, pressed);
    QFETCH(QColor, fill);
    Button b;
    b.button.setCaption(QString());
    if (pressed) b.Press();
    const QImage pill = Grab(b.button);
    Keep(pill, pressed ? "RibbonButton_pill_pressed" : "RibbonButton_pill");
    QCOMPARE(Pixel(pill, 0, 0), qRgb(0x22, 0x22, 0x22));
    QCOMPARE(Pixel(pill, 71, 19), qRgb(0x22, 0x22, 0x22));
    // The ends are fully rounded; only the pill's colours show inside.
    QCOMPARE(Pixel(pill, 36, 10), fill.rgb());
    QCOMPARE(Pixel(pill, 5, 10), fill.rgb());
    QCOMPARE(Pixel(pill, 36, 0), (pressed ? QColor(0xCC, 0xCC, 0xCC) : QColor(0x88, 0x88, 0x88)).rgb());
    for (int x = 12; x < 60; ++x) QCOMPARE(Pixel(pill, x, 10), fill.rgb());

    b.button.setCaption("Clear");
    const QImage captioned = Grab(b.button);
    Keep(captioned, pressed ? "RibbonButton_caption_pressed" : "RibbonButton_caption");
    // Text pixels are the ones brighter than the pill and its outline.
    int left = 72, right = -1, brightest = 0;
    for (int y = 3; y < 17; ++y)
      for (int x = 3; x < 69; ++x)
        if (qGray(Pixel(captioned, x, y)) > 0xA0) {
          left = qMin(left, x);
          right = qMax(right, x);
          brightest = qMax(brightest, qGray(Pixel(captioned, x, y)));
        }
    QVERIFY(right > left);
    QVERIFY2(qAbs((left + right) / 2 - 36) <= 2, qPrintable(QString("%1..%2").arg(left).arg(right)));
    QCOMPARE(brightest, pressed ? 0xFF : 0xDD);
    if (pressed) b.Release();
  }

  void settingsButton() {
    RibbonButton button;
    button.resize(20, 20);
    const QImage gear = ResourcePictures::Picture("Ribbon_Settings");
    QCOMPARE(gear.size(), QSize(14, 14));
    button.setIcon(gear);
    const QImage image = Grab(button);
    Keep(image, "RibbonButton_settings");
    // The gear body right of the hole, the hole in the middle.
    QCOMPARE(Pixel(image, 14, 10), qRgb(0xDD, 0xDD, 0xDD));
    QCOMPARE(Pixel(image, 10, 10), qRgb(0x44, 0x44, 0x44));
  }

  void iconIsCentred() {
    RibbonButton button;
    button.resize(20, 20);
    QImage icon(8, 6, QImage::Format_ARGB32);
    icon.fill(QColor(0xFF, 0x00, 0x80));
    button.setIcon(icon);
    const QImage image = Grab(button);
    Keep(image, "RibbonButton_icon");
    QCOMPARE(Pixel(image, 6, 7), qRgb(0xFF, 0x00, 0x80));
    QCOMPARE(Pixel(image, 13, 12), qRgb(0xFF, 0x00, 0x80));
    QVERIFY(Pixel(image, 5, 7) != qRgb(0xFF, 0x00, 0x80));
    QVERIFY(Pixel(image, 14, 12) != qRgb(0xFF, 0x00, 0x80));
    QVERIFY(Pixel(image, 6, 6) != qRgb(0xFF, 0x00, 0x80));
    QVERIFY(Pixel(image, 6, 13) != qRgb(0xFF, 0x00, 0x80));
  }
};

VS_TEST(RibbonButtonTest)
#include "RibbonButton_test.moc"
