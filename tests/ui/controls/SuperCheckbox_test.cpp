#include <QSignalSpy>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"

using namespace DrawnControlTest;

namespace {
struct Window {
  Window() {
    box.setGeometry(10, 10, 120, 24);
    window.resize(150, 50);
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("window not exposed");
  }
  void Click() { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 12)); }
  QWidget window;
  SuperCheckbox box{"Enabled", &window};
};
}  // namespace

class SuperCheckboxTest : public QObject {
  Q_OBJECT
 private slots:
  void programWritesRaiseNothing() {
    Window w;
    QSignalSpy changed(&w.box, &SuperCheckbox::UserChanged);
    w.box.setSelected(true);
    QVERIFY(w.box.selected());
    w.box.setSelected(true);
    w.box.setSelected(false);
    QVERIFY(!w.box.selected());
    QCOMPARE(changed.size(), 0);
  }

  void userClicksRaiseOneEventEach() {
    Window w;
    QSignalSpy changed(&w.box, &SuperCheckbox::UserChanged);
    w.Click();
    QVERIFY(w.box.selected());
    QCOMPARE(changed.size(), 1);
    w.Click();
    QVERIFY(!w.box.selected());
    QCOMPARE(changed.size(), 2);
  }

  void clickAfterAProgramWrite() {
    Window w;
    QSignalSpy changed(&w.box, &SuperCheckbox::UserChanged);
    w.box.setSelected(true);
    w.Click();
    QVERIFY(!w.box.selected());
    QCOMPARE(changed.size(), 1);
  }

  // Every keyboard toggle is a user change, whatever value the last mouse-down saw, so an owner
  // that saves on UserChanged never misses the box's final value.
  void keyboardTogglesAreUserChanges_data() {
    QTest::addColumn<bool>("clickFirst");
    QTest::addColumn<bool>("programValue");
    QTest::newRow("program wrote true, never clicked") << false << true;
    QTest::newRow("clicked, then program wrote false") << true << false;
    QTest::newRow("clicked, then program wrote true") << true << true;
  }
  void keyboardTogglesAreUserChanges() {
    QFETCH(bool, clickFirst);
    QFETCH(bool, programValue);
    Window w;
    if (clickFirst) w.Click();
    w.box.setSelected(programValue);
    QSignalSpy changed(&w.box, &SuperCheckbox::UserChanged);
    w.box.setFocus();
    QTest::keyClick(&w.box, Qt::Key_Space);
    QCOMPARE(w.box.selected(), !programValue);
    QCOMPARE(changed.size(), 1);
    QTest::keyClick(&w.box, Qt::Key_Space);
    QCOMPARE(w.box.selected(), programValue);
    QCOMPARE(changed.size(), 2);
  }

  void dictionaryIsKeptForTheOwner() {
    SuperCheckbox box;
    QCOMPARE(box.dictionary(), nullptr);
    auto entries = std::make_shared<QVariantMap>(QVariantMap{{"key", "flash"}});
    DictionaryInterface& carrier = box;
    carrier.setDictionary(entries);
    QCOMPARE(box.dictionary(), entries);
    QCOMPARE(*carrier.dictionary(), (QVariantMap{{"key", "flash"}}));
    carrier.setDictionary(nullptr);
    QCOMPARE(box.dictionary(), nullptr);
  }

  void pushButtonOpensOnce() {
    QWidget window;
    SuperPushButton button("Apply", &window);
    button.setGeometry(10, 10, 80, 26);
    QSignalSpy opening(&button, &SuperPushButton::Opening);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QCOMPARE(opening.size(), 0);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    QCOMPARE(opening.size(), 1);
    button.hide();
    button.show();
    window.hide();
    window.show();
    QCOMPARE(opening.size(), 1);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);  // presses reach the owner directly
    auto entries = std::make_shared<QVariantMap>(QVariantMap{{"row", 3}});
    button.setDictionary(entries);
    QCOMPARE(button.dictionary(), entries);
  }

  void renderStates() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QString suffix = dark ? "-dark" : "-light";
      QWidget window;
      window.resize(260, 70);
      SuperCheckbox off("Off", &window);
      off.setGeometry(10, 6, 110, 24);
      SuperCheckbox on("On", &window);
      on.setGeometry(130, 6, 110, 24);
      on.setSelected(true);
      SuperCheckbox disabled("Disabled", &window);
      disabled.setGeometry(10, 36, 110, 24);
      disabled.setSelected(true);
      disabled.setEnabled(false);
      SuperPushButton apply("Apply", &window);
      apply.setGeometry(130, 36, 90, 26);
      window.show();
      QVERIFY(EventLoopWait::WindowExposed(&window));
      Keep(Grab(window), "SuperCheckbox-states" + suffix);
    }
  }
};

VS_TEST(SuperCheckboxTest)
#include "SuperCheckbox_test.moc"
