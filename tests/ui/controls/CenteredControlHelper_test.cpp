#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <memory>

#include "CenteredControlHelper.h"
#include "DrawnControlTestSupport.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
// A panel 400 wide with a control at the given place.
struct Panel {
  Panel() { panel.resize(400, 120); }
  QLabel* AddLabel(const QString& text, QRect place) {
    auto* label = new QLabel(text, &panel);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    // Pale tiles with dark text, readable in either appearance.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(180, 200, 240));
    palette.setColor(QPalette::WindowText, QColor(20, 20, 20));
    label->setPalette(palette);
    return label;
  }
  QWidget panel;
};
}  // namespace

class CenteredControlHelperTest : public QObject {
  Q_OBJECT
 private slots:
  void keepsOffsetFromCentre_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left");
    QTest::newRow("wider") << 500 << 200;
    QTest::newRow("odd width truncates the centre") << 401 << 150;
    QTest::newRow("narrower") << 300 << 100;
    QTest::newRow("narrower than the offset") << 60 << -20;
    QTest::newRow("same") << 400 << 150;
  }
  void keepsOffsetFromCentre() {
    QFETCH(int, width);
    Panel p;
    QLabel* label = p.AddLabel(QStringLiteral("Zone"), QRect(150, 10, 80, 20));
    CenteredControlHelper helper(200);
    helper.Add(label);
    p.panel.resize(width, 120);
    helper.MoveAll(&p.panel);
    QTEST(label->x(), "left");
    QCOMPARE(label->y(), 10);
    QCOMPARE(label->size(), QSize(80, 20));
  }

  void onlyRegisteredControlsMove() {
    Panel p;
    QLabel* registered = p.AddLabel(QStringLiteral("A"), QRect(150, 10, 40, 20));
    QLabel* other = p.AddLabel(QStringLiteral("B"), QRect(30, 40, 40, 20));
    auto* group = new QGroupBox(&p.panel);
    group->setGeometry(0, 60, 400, 60);
    auto* nested = new QLabel(QStringLiteral("C"), group);
    nested->setGeometry(180, 20, 40, 20);
    CenteredControlHelper helper(200);
    p.panel.resize(600, 120);
    helper.MoveAll(&p.panel);  // before any Add: nothing moves
    QCOMPARE(registered->x(), 150);
    helper.Add(nullptr);
    helper.Add(registered);
    helper.Add(nested);
    helper.MoveAll(&p.panel);
    QCOMPARE(registered->x(), 250);
    QCOMPARE(nested->x(), 280);
    QCOMPARE(other->x(), 30);
    QCOMPARE(group->x(), 0);
  }

  void addAgainReplacesOffset() {
    Panel p;
    QLabel* label = p.AddLabel(QStringLiteral("A"), QRect(150, 10, 40, 20));
    CenteredControlHelper helper(200);
    helper.Add(label);
    label->move(120, 10);
    helper.Add(label);
    p.panel.resize(500, 120);
    helper.MoveAll(&p.panel);
    QCOMPARE(label->x(), 170);
  }

  // An offset that happens to equal a "not registered" marker is an offset like any other.
  void anyOffsetMoves() {
    Panel p;
    QLabel* label = p.AddLabel(QStringLiteral("A"), QRect(10199, 10, 40, 20));
    CenteredControlHelper helper(200);
    helper.Add(label);
    p.panel.resize(500, 120);
    helper.MoveAll(&p.panel);
    QCOMPARE(label->x(), 250 + 9999);
  }

  // A control created where a registered one was destroyed is not taken for it.
  void goneControlIsForgotten() {
    Panel p;
    CenteredControlHelper helper(200);
    QLabel* first = p.AddLabel(QStringLiteral("A"), QRect(150, 10, 40, 20));
    helper.Add(first);
    delete first;
    std::vector<QLabel*> later;
    for (int i = 0; i < 64; ++i) later.push_back(p.AddLabel(QStringLiteral("B"), QRect(30, 40, 40, 20)));
    p.panel.resize(500, 120);
    helper.MoveAll(&p.panel);
    for (QLabel* label : later) QCOMPARE(label->x(), 30);
  }

  void pictures_data() { AppearanceRows(); }
  void pictures() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Panel p;
    CenteredControlHelper helper(200);
    for (QRect place : {QRect(110, 20, 80, 22), QRect(210, 20, 80, 22), QRect(140, 60, 120, 22)}) {
      QLabel* label = p.AddLabel(QStringLiteral("x=%1").arg(place.x()), place);
      helper.Add(label);
    }
    p.panel.show();
    Keep(Grab(p.panel), "CenteredControlHelper-400-" + DesktopAppearance::Name(dark));
    p.panel.resize(640, 120);
    helper.MoveAll(&p.panel);
    const QImage wide = Grab(p.panel);
    Keep(wide, "CenteredControlHelper-640-" + DesktopAppearance::Name(dark));
    // Each control kept its distance from the centre line, now at 320.
    QCOMPARE(QColor(Pixel(wide, 262, 62)), QColor(180, 200, 240));
    QCOMPARE(QColor(Pixel(wide, 230, 30)), QColor(180, 200, 240));
    QVERIFY(QColor(Pixel(wide, 229, 30)) != QColor(180, 200, 240));
  }
};

VS_TEST(CenteredControlHelperTest)
#include "CenteredControlHelper_test.moc"
