// The code panel of a plugin: filling it reports nothing, every keystroke reports the whole text
// once with no instance name, and with no loaded plugin nothing can be typed.
#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "../show/ShowTestDoubles.h"
#include "PluginCodePanel.h"
#include "PluginResource.h"
#include "PluginTabPanels.h"
#include "TestRegistry.h"

class PluginCodePanelTest : public QObject {
  Q_OBJECT

 private slots:
  void keystrokes() {
    NullEditorWindow window;
    auto plugin = std::make_shared<PluginResource>(window);
    plugin->code = QStringLiteral("function a() {}\n");
    plugin->valid = true;
    PluginCodePanel panel;
    QSignalSpy changes(&panel, &PluginCodePanel::ValueChanged);
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    QVERIFY(panel.CodeField()->isEnabled());
    QCOMPARE(panel.CodeField()->toPlainText(), QStringLiteral("function a() {}\n"));
    QVERIFY(changes.isEmpty());
    panel.CodeField()->setFocus();
    panel.CodeField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(panel.CodeField(), "//x");
    QCOMPARE(changes.size(), 3);
    QCOMPARE(changes.at(0).at(0).toString(), QString());
    QCOMPARE(changes.at(0).at(1).toString(), QStringLiteral("function a() {}\n/"));
    QCOMPARE(changes.at(2).at(1).toString(), QStringLiteral("function a() {}\n//x"));
    // The panel keeps nothing: the plugin changes only through its host.
    QCOMPARE(plugin->code, QStringLiteral("function a() {}\n"));
  }

  void nothingToType_data() {
    QTest::addColumn<bool>("loading");
    QTest::newRow("no plugin") << false;
    QTest::newRow("plugin still loading") << true;
  }
  void nothingToType() {
    QFETCH(bool, loading);
    NullEditorWindow window;
    auto plugin = std::make_shared<PluginResource>(window);
    plugin->code = QStringLiteral("x");
    plugin->valid = true;
    PluginCodePanel panel;
    QSignalSpy changes(&panel, &PluginCodePanel::ValueChanged);
    panel.CopyToFields(QVariant::fromValue(plugin), false);
    auto pending = std::make_shared<PluginResource>(window);
    pending->code = QStringLiteral("y");
    panel.CopyToFields(loading ? QVariant::fromValue(pending) : QVariant(), false);
    QCOMPARE(panel.plugin(), loading ? pending : nullptr);
    QVERIFY(!panel.CodeField()->isEnabled());
    QVERIFY(panel.CodeField()->toPlainText().isEmpty());
    QVERIFY(changes.isEmpty());
  }

  // Monospaced at 12 points whatever the application's font.
  void font() {
    const QFont previous = QApplication::font();
    QFont large = previous;
    large.setPointSize(17);
    QApplication::setFont(large);
    PluginCodePanel panel;
    QApplication::setFont(previous);
    QCOMPARE(panel.CodeField()->font().pointSize(), 12);
    QVERIFY(QFontInfo(panel.CodeField()->font()).fixedPitch());
  }
};

VS_TEST(PluginCodePanelTest)
#include "PluginCodePanel_test.moc"
