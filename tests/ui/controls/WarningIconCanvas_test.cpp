#include <QTest>
#include <QVBoxLayout>

#include "DrawnControlTestSupport.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "base/WarningIconCanvas.h"
#include "base/WarningList.h"

using namespace DrawnControlTest;

namespace {
// A warning list that keeps its texts as the real one does and logs every call.
class RecordingList : public QWidget, public WarningList {
 public:
  RecordingList(const QString& name, QStringList& log, QWidget* parent) : QWidget(parent), mName(name), mLog(log) {}
  void AddWarning(const QString& text) override {
    mLog << mName + " add " + text;
    if (!texts.contains(text)) texts << text;
  }
  void RemoveWarning(const QString& text) override {
    mLog << mName + " remove " + text;
    texts.removeAll(text);
  }
  QStringList texts;

 private:
  QString mName;
  QStringList& mLog;
};

// A window with a list, a group holding the icon and a second list, and a third list after it.
struct CanvasWindow {
  QWidget window;
  QStringList log;
  RecordingList* first;
  RecordingList* second;
  RecordingList* third;
  WarningIconCanvas* icon;
  CanvasWindow() {
    first = new RecordingList("first", log, &window);
    auto* group = new QWidget(&window);
    icon = new WarningIconCanvas(group);
    second = new RecordingList("second", log, group);
    third = new RecordingList("third", log, &window);
    icon->setToolTip(QStringLiteral("IP Address ranges should not overlap."));
  }
};
}  // namespace

class WarningIconCanvasTest : public QObject {
  Q_OBJECT
 private slots:
  void everyListOfTheWindowInOrder() {
    CanvasWindow w;
    w.icon->setShow(true);
    QVERIFY(w.icon->Show());
    const QString message = QStringLiteral("IP Address ranges should not overlap.");
    QCOMPARE(w.log, QStringList({"first add " + message, "second add " + message, "third add " + message}));
    for (RecordingList* list : {w.first, w.second, w.third}) QCOMPARE(list->texts, QStringList{message});
    w.log.clear();
    w.icon->setShow(false);
    QVERIFY(!w.icon->Show());
    QCOMPARE(w.log, QStringList({"first remove " + message, "second remove " + message, "third remove " + message}));
    for (RecordingList* list : {w.first, w.second, w.third}) QVERIFY(list->texts.isEmpty());
  }

  void showFollowsTheWindow() {
    CanvasWindow w;
    QVERIFY(w.icon->Show());
    w.window.show();
    QVERIFY(w.icon->isVisible());
    w.icon->setShow(false);
    QVERIFY(!w.icon->isVisible());
    QVERIFY(!w.icon->Show());
    w.icon->setShow(true);
    QVERIFY(w.icon->isVisible());
  }

  void tooltipChangedWhileShown() {
    CanvasWindow w;
    w.icon->setShow(true);
    w.icon->setToolTip(QStringLiteral("Changing the Network Mode will require a Restart."));
    w.icon->setShow(false);
    for (RecordingList* list : {w.first, w.second, w.third})
      QCOMPARE(list->texts, QStringList{QStringLiteral("IP Address ranges should not overlap.")});
  }

  void emptyTooltipIsAMessageToo() {
    CanvasWindow w;
    w.icon->setToolTip(QString());
    w.icon->setShow(true);
    QCOMPARE(w.first->texts, QStringList{QString()});
    w.icon->setShow(false);
    QCOMPARE(w.log.last(), QStringLiteral("third remove "));
    QVERIFY(w.third->texts.isEmpty());
  }

  void otherWindowsAreLeftAlone() {
    CanvasWindow mine;
    CanvasWindow other;
    mine.icon->setShow(true);
    QVERIFY(other.log.isEmpty());
  }

  void windowWithoutListsOnlyShowsAndHides() {
    QWidget window;
    auto* icon = new WarningIconCanvas(&window);
    icon->setShow(false);
    QVERIFY(!icon->Show());
    icon->setShow(true);
    QVERIFY(icon->Show());
  }

  // The icon is the 16-by-16 warning bullet, drawn at its own size.
  void picture_data() {
    AppearanceRows();
  }
  void picture() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QWidget window;
    window.resize(40, 24);
    auto* icon = new WarningIconCanvas(&window);
    icon->move(4, 4);
    QCOMPARE(icon->size(), QSize(16, 16));
    const QImage image = Grab(window);
    Keep(image, QStringLiteral("WarningIconCanvas-%1").arg(QTest::currentDataTag()));
    const QImage bullet = ResourcePictures::Picture(QStringLiteral("Bullet_Warning"));
    QVERIFY(!bullet.isNull());
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (qAlpha(bullet.pixel(x, y)) != 255) continue;
        ++opaque;
        QCOMPARE(Pixel(image, 4 + x, 4 + y), bullet.pixel(x, y) | 0xFF000000u);
      }
    }
    QVERIFY(opaque > 100);
    QCOMPARE(Pixel(image, 4 + 8, 21), window.palette().color(QPalette::Window).rgb());
  }
};

VS_TEST(WarningIconCanvasTest)
#include "WarningIconCanvas_test.moc"
