#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "MenuAnswers.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "base/SuperSpriteButton.h"

using namespace DrawnControlTest;

namespace {
constexpr int kSpriteWidth = 24;
constexpr int kHeight = 20;

// Frame k is filled with kFrameColours[k] and its last row with kFrameBottoms[k], so a frame drawn
// from the wrong rows shows at once. Dark strips use the inverted colours.
const QRgb kFrameColours[] = {qRgb(220, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 220), qRgb(230, 200, 30)};
const QRgb kFrameBottoms[] = {qRgb(120, 0, 0), qRgb(0, 100, 0), qRgb(0, 0, 120), qRgb(130, 100, 0)};

QRgb Inverted(QRgb colour) { return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour)); }

QImage SpriteStrip(int stripHeight, bool dark = false) {
  QImage strip(kSpriteWidth, stripHeight, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < stripHeight; ++y) {
    const int frame = std::min(y / kHeight, 3);
    const QRgb colour = y % kHeight == kHeight - 1 ? kFrameBottoms[frame] : kFrameColours[frame];
    for (int x = 0; x < kSpriteWidth; ++x) strip.setPixel(x, y, dark ? Inverted(colour) : colour);
  }
  return strip;
}

struct SpriteWindow {
  explicit SpriteWindow(int stripHeight) {
    button.setGeometry(10, 10, kSpriteWidth, kHeight);
    button.setSprite(SpriteStrip(stripHeight));
    window.resize(60, 40);
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("window not exposed");
  }
  QWidget window;
  SuperSpriteButton button{&window};
};

void Enter(QWidget& widget) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(&widget, &enter);
}

void Leave(QWidget& widget) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&widget, &leave);
}

// Sends a mouse move with the left button held, which QTest::mouseMove does not do.
void DragButtonTo(QWidget& widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

// The frame shown, by its colours: -1 when the button shows none of them. A frame that lies whole
// in the strip must also show its last row at the button's bottom.
int ShownFrame(SuperSpriteButton& button, bool dark = false) {
  const QImage image = Grab(button);
  const int stripHeight = (dark && !button.darkSprite().isNull() ? button.darkSprite() : button.sprite()).height();
  for (int frame = 0; frame < 4; ++frame) {
    const QRgb top = dark ? Inverted(kFrameColours[frame]) : kFrameColours[frame];
    const QRgb bottom = dark ? Inverted(kFrameBottoms[frame]) : kFrameBottoms[frame];
    if (Pixel(image, 0, 0) != top || Pixel(image, kSpriteWidth - 1, kHeight / 2 - 1) != top) continue;
    if ((frame + 1) * kHeight <= stripHeight && Pixel(image, kSpriteWidth / 2, kHeight - 1) != bottom) continue;
    return frame;
  }
  return -1;
}

// Answers the next menu that opens: notes its position and the button's look, then chooses the
// entry named text, or dismisses the menu when text is empty.
struct MenuAnswer {
  void Arm(const QString& text) {
    answers = std::make_unique<MenuAnswers>(QStringList{text});
    answers->onShown = [this](QMenu* menu) {
      opened = true;
      at = menu->pos();
      highlightedWhileOpen = button && button->highlighted();
    };
  }
  std::unique_ptr<MenuAnswers> answers;
  SuperSpriteButton* button = nullptr;
  bool opened = false;
  bool highlightedWhileOpen = false;
  QPoint at;
};

std::unique_ptr<QMenu> TwoItems() {
  auto menu = std::make_unique<QMenu>();
  menu->addAction("One");
  menu->addAction("Two");
  return menu;
}
}  // namespace

class SuperSpriteButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void frames_data() {
    QTest::addColumn<int>("stripHeight");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("frame");
    QTest::newRow("three frames, idle") << 60 << true << false << false << 0;
    QTest::newRow("three frames, hovered") << 60 << true << true << false << 0;
    QTest::newRow("just under 3.5 heights, idle") << 69 << true << false << false << 0;
    QTest::newRow("hover strip, mouse away") << 70 << true << false << false << 3;
    QTest::newRow("hover strip, hovered") << 70 << true << true << false << 0;
    QTest::newRow("four frames, mouse away") << 80 << true << false << false << 3;
    QTest::newRow("three frames, pressed") << 60 << true << true << true << 1;
    QTest::newRow("hover strip, pressed") << 80 << true << true << true << 1;
    QTest::newRow("three frames, disabled") << 60 << false << false << false << 2;
    QTest::newRow("hover strip, disabled and hovered") << 80 << false << true << false << 2;
    QTest::newRow("hover strip, disabled and pressed") << 80 << false << true << true << 2;
  }
  void frames() {
    QFETCH(int, stripHeight);
    QFETCH(bool, enabled);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(int, frame);
    SpriteWindow w(stripHeight);
    w.button.setEnabled(enabled);
    ShownFrame(w.button);  // the first paint decides whether the strip has the hover frame
    if (hovered) Enter(w.button);
    if (pressed) QTest::mousePress(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(ShownFrame(w.button), frame);
    if (pressed) QTest::mouseRelease(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
  }

  void hoverFollowsEnterAndExit() {
    SpriteWindow w(80);
    QCOMPARE(ShownFrame(w.button), 3);
    Enter(w.button);
    QCOMPARE(ShownFrame(w.button), 0);
    Leave(w.button);
    QCOMPARE(ShownFrame(w.button), 3);
  }

  void hoverFrameDecidedAtFirstPaintOnly() {
    SpriteWindow w(60);
    QCOMPARE(ShownFrame(w.button), 0);
    w.button.setSprite(SpriteStrip(80));
    QCOMPARE(ShownFrame(w.button), 0);  // still no hover frame: the new strip's frame 3 stays unused
  }

  void darkStripInTheDarkAppearance() {
    SpriteWindow w(60);
    {
      ScopedAppearance dark(true);
      QCOMPARE(ShownFrame(w.button), 0);  // no dark strip: the light one
      w.button.setDarkSprite(SpriteStrip(60, true));
      QCOMPARE(ShownFrame(w.button, true), 0);
      QCOMPARE(w.button.darkSprite(), SpriteStrip(60, true));
    }
    QCOMPARE(ShownFrame(w.button), 0);  // light appearance again: the light strip
  }

  // Shipped strips by name: the light one, and its "_Dark" partner for the dark appearance.
  void spritesByName() {
    SuperSpriteButton button;
    button.setSprites(QStringLiteral("List_Add_Sprite"));
    QVERIFY(!button.sprite().isNull());
    QVERIFY(!button.darkSprite().isNull());
    QCOMPARE(button.sprite(), ResourcePictures::Picture(QStringLiteral("List_Add_Sprite")));
    QCOMPARE(button.darkSprite(), ResourcePictures::Picture(QStringLiteral("List_Add_Sprite_Dark")));
    QVERIFY(button.sprite() != button.darkSprite());
  }

  void noSpriteDrawsNothing() {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(10, 120, 200));
    window.setPalette(palette);
    SuperSpriteButton button(&window);
    button.setGeometry(0, 0, kSpriteWidth, kHeight);
    window.resize(40, 30);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    const QImage image = Grab(window);
    for (const QPoint at : {QPoint(0, 0), QPoint(12, 10), QPoint(kSpriteWidth - 1, kHeight - 1)})
      QCOMPARE(Pixel(image, at.x(), at.y()), qRgb(10, 120, 200));
    Enter(button);
    QCOMPARE(ShownFrame(button), -1);
  }

  void clicks_data() {
    QTest::addColumn<QList<QPoint>>("drags");
    QTest::addColumn<int>("actions");
    QTest::newRow("click") << QList<QPoint>{} << 1;
    QTest::newRow("drag inside") << QList<QPoint>{{3, 3}, {20, 15}} << 1;
    QTest::newRow("out and back in") << QList<QPoint>{{40, 5}, {5, 5}} << 1;
    QTest::newRow("out") << QList<QPoint>{{40, 5}} << 0;
    QTest::newRow("above") << QList<QPoint>{{5, -3}} << 0;
    QTest::newRow("in, out, in, out") << QList<QPoint>{{5, 5}, {5, 30}, {5, 5}, {-2, 5}} << 0;
  }
  void clicks() {
    QFETCH(QList<QPoint>, drags);
    QFETCH(int, actions);
    SpriteWindow w(60);
    QSignalSpy action(&w.button, &SuperSpriteButton::Action);
    QTest::mousePress(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(w.button.highlighted());
    for (const QPoint at : drags) {
      DragButtonTo(w.button, at);
      QCOMPARE(w.button.highlighted(), w.button.rect().contains(at));
    }
    QTest::mouseRelease(&w.button, Qt::LeftButton, {}, drags.isEmpty() ? QPoint(5, 5) : drags.last());
    QCOMPARE(action.size(), actions);
    QVERIFY(!w.button.highlighted());
  }

  void mouseExitEndsThePress() {
    SpriteWindow w(60);
    QSignalSpy action(&w.button, &SuperSpriteButton::Action);
    QTest::mousePress(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    Leave(w.button);
    QVERIFY(!w.button.highlighted());
    QTest::mouseRelease(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(action.size(), 0);
  }

  // Reached by Tab only when asked: Space and Return press it, its menu opens from the keyboard
  // too, and a ring shows where the keyboard is.
  void keyboardReachesItWhenAsked() {
    SpriteWindow w(60);
    auto* before = new QLineEdit(&w.window);
    before->setGeometry(0, 0, 5, 5);
    w.window.activateWindow();
    QVERIFY(EventLoopWait::WindowActive(&w.window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(!w.button.hasFocus());
    const QImage unfocused = w.button.grab().toImage();

    w.button.setKeyboardReachable(true);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(w.button.hasFocus());
    QVERIFY(w.button.grab().toImage() != unfocused);
    QSignalSpy action(&w.button, &SuperSpriteButton::Action);
    QTest::keyClick(&w.button, Qt::Key_Space);
    QTest::keyClick(&w.button, Qt::Key_Return);
    QCOMPARE(action.size(), 2);
    QVERIFY(!w.button.highlighted());

    QString chosen;
    connect(&w.button, &SuperSpriteButton::MenuAction, [&](QAction* item) { chosen = item->text(); });
    w.button.BuildMenu = [] { return TwoItems(); };
    MenuAnswer answer;
    answer.button = &w.button;
    answer.Arm("One");
    QTest::keyClick(&w.button, Qt::Key_Space);
    QVERIFY(answer.opened);
    QCOMPARE(chosen, QString("One"));
    QCOMPARE(action.size(), 2);
  }

  void menuChoiceRaisesMenuActionOnly() {
    SpriteWindow w(60);
    QSignalSpy action(&w.button, &SuperSpriteButton::Action);
    QString chosen;
    connect(&w.button, &SuperSpriteButton::MenuAction, [&](QAction* item) { chosen = item->text(); });
    int builds = 0;
    w.button.BuildMenu = [&] {
      ++builds;
      return TwoItems();
    };
    MenuAnswer answer;
    answer.button = &w.button;
    answer.Arm("Two");
    QTest::mousePress(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(answer.opened);
    QVERIFY(answer.highlightedWhileOpen);
    QCOMPARE(chosen, QString("Two"));
    QCOMPARE(builds, 1);
    QVERIFY(!w.button.highlighted());
    QTest::mouseRelease(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(action.size(), 0);
  }

  void dismissedMenuRaisesNothing() {
    SpriteWindow w(60);
    QSignalSpy action(&w.button, &SuperSpriteButton::Action);
    QSignalSpy menuAction(&w.button, &SuperSpriteButton::MenuAction);
    w.button.BuildMenu = [] { return TwoItems(); };
    MenuAnswer answer;
    answer.Arm(QString());
    QTest::mousePress(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(answer.opened);
    QTest::mouseRelease(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(menuAction.size(), 0);
    QCOMPARE(action.size(), 0);
    QVERIFY(!w.button.highlighted());
  }

  void ownerWithoutAMenuGetsAClick() {
    SpriteWindow w(60);
    QSignalSpy action(&w.button, &SuperSpriteButton::Action);
    int builds = 0;
    w.button.BuildMenu = [&]() -> std::unique_ptr<QMenu> {
      ++builds;
      return nullptr;
    };
    QTest::mouseClick(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(builds, 1);
    QCOMPARE(action.size(), 1);
  }

  void menuOpensThreePixelsBelow() {
    SuperSpriteButton button;
    button.setSprite(SpriteStrip(66));
    button.setGeometry(500, 300, kSpriteWidth, 22);
    button.show();
    QVERIFY(EventLoopWait::WindowExposed(&button));
    QCOMPARE(button.mapToGlobal(QPoint(0, 0)), QPoint(500, 300));
    button.BuildMenu = [] { return TwoItems(); };
    MenuAnswer answer;
    answer.Arm(QString());
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(answer.opened);
    QCOMPARE(answer.at, QPoint(500, 325));
  }

  void dictionaryIsKeptForTheOwner() {
    SuperSpriteButton button;
    QCOMPARE(button.dictionary(), nullptr);
    auto entries = std::make_shared<QVariantMap>(QVariantMap{{"setting", 7}});
    DictionaryInterface& carrier = button;
    carrier.setDictionary(entries);
    QCOMPARE(carrier.dictionary(), entries);
    QCOMPARE(*button.dictionary(), (QVariantMap{{"setting", 7}}));
  }

  void renderStates() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QString suffix = dark ? "-dark" : "-light";
      SpriteWindow w(80);
      w.button.setDarkSprite(SpriteStrip(80, true));
      Keep(Grab(w.button), "SuperSpriteButton-away" + suffix);
      Enter(w.button);
      Keep(Grab(w.button), "SuperSpriteButton-hovered" + suffix);
      QTest::mousePress(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
      Keep(Grab(w.button), "SuperSpriteButton-pressed" + suffix);
      QTest::mouseRelease(&w.button, Qt::LeftButton, {}, QPoint(5, 5));
      w.button.setEnabled(false);
      Keep(Grab(w.button), "SuperSpriteButton-disabled" + suffix);
      QCOMPARE(ShownFrame(w.button, dark), 2);
    }
  }
};

VS_TEST(SuperSpriteButtonTest)
#include "SuperSpriteButton_test.moc"
