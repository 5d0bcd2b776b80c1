// The port label editor: the label written keystroke by keystroke (an emptied field removes it),
// the hint named after the port's letter, the keys that close it, and labels with the characters
// the configuration format escapes, each read back by libconfig.
#include <QTest>

#include "../ui/controls/popovers/PopoverTestSupport.h"
#include "PortNameEditorWindow.h"
#include "PortOptionsTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperTextField.h"

using namespace PortOptionsTest;

class PortNameEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // The hint is the table's text for a port without a label; the field starts empty.
  void hintNamesThePort_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("hint");
    QTest::newRow("first") << QStringLiteral("dmx,ports,0,") << QStringLiteral("Port A");
    QTest::newRow("second") << QStringLiteral("dmx,ports,1,") << QStringLiteral("Port B");
    QTest::newRow("third") << QStringLiteral("dmx,ports,2,") << QStringLiteral("Port C");
  }
  void hintNamesThePort() {
    QFETCH(QString, path);
    QFETCH(QString, hint);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10;");
    const QByteArray before = config->StringValue(0);
    RecordingDelegate delegate;
    auto* editor = Open(new PortNameEditorWindow(host.anchor, config, path, nullptr, &delegate), &delegate);
    QCOMPARE(editor->NameField()->text(), QString());
    QCOMPARE(editor->NameField()->placeholderText(), hint);
    QCOMPARE(PortNameEditorWindow::UnlabelledText(path.section(u',', 2, 2).toLongLong()), hint);
    editor->Close();
    QCOMPARE(delegate.messages, (QStringList{QStringLiteral("DATA_CHANGED"), QStringLiteral("WINDOW_CLOSED")}));
    QCOMPARE(config->StringValue(0), before);
  }

  // Typing Stage stores S, St, … Stage, telling the table after each keystroke; deleting every
  // character removes the key instead of storing an empty text.
  void typedKeystrokeByKeystroke() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10;");
    RecordingDelegate delegate;
    auto* editor = Open(new PortNameEditorWindow(host.anchor, config, kPath, nullptr, &delegate), &delegate);
    QStringList stored;
    for (const QChar c : QStringLiteral("Stage")) {
      QTest::keyClick(editor->NameField(), c.toLatin1());
      stored << PortSettings(*config).filter(QStringLiteral("name=")).join(u',');
    }
    QCOMPARE(stored, (QStringList{"name=\"S\"", "name=\"St\"", "name=\"Sta\"", "name=\"Stag\"", "name=\"Stage\""}));
    QCOMPARE(delegate.messages.count(QStringLiteral("DATA_CHANGED")), 1 + 5);

    for (int i = 0; i < 5; ++i) QTest::keyClick(editor->NameField(), Qt::Key_Backspace);
    QCOMPARE(PortSettings(*config), QStringList{QStringLiteral("type=10")});
    QCOMPARE(editor->NameField()->text(), QString());
    QCOMPARE(delegate.messages.count(QStringLiteral("DATA_CHANGED")), 1 + 10);
    editor->Close();
  }

  // The present label opens selected, so the first keystroke replaces it.
  void opensWithTheLabelSelected() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10; name = \"Front of House\";");
    auto* editor = Open(new PortNameEditorWindow(host.anchor, config, kPath, nullptr, nullptr), nullptr);
    QCOMPARE(editor->NameField()->selectedText(), QStringLiteral("Front of House"));
    QTest::keyClick(editor->NameField(), 'X');
    QCOMPARE(PortSettings(*config), (QStringList{"name=\"X\"", "type=10"}));
    editor->Close();
  }

  // Return, Enter and Escape in the field close the editor; what was typed stays.
  void keysThatClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
    QTest::newRow("escape") << int(Qt::Key_Escape);
  }
  void keysThatClose() {
    QFETCH(int, key);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10; name = \"Old\";");
    RecordingDelegate delegate;
    QPointer<PortNameEditorWindow> editor =
        Open(new PortNameEditorWindow(host.anchor, config, kPath, nullptr, &delegate), &delegate);
    QTest::keyClicks(editor->NameField(), QStringLiteral("Wing"));
    QTest::keyClick(editor->NameField(), Qt::Key(key));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(editor.isNull());
    QCOMPARE(delegate.messages.last(), QStringLiteral("WINDOW_CLOSED"));
    QCOMPARE(delegate.messages.count(QStringLiteral("WINDOW_CLOSED")), 1);
    QCOMPARE(PortSettings(*config), (QStringList{"name=\"Wing\"", "type=10"}));
  }

  // Any text is taken; quotes, backslashes and tabs are escaped so that libconfig reads the
  // label back as typed, and the field shows it as read back.
  void escapedLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("quotes") << QStringLiteral("say \"go\"");
    QTest::newRow("backslash") << QStringLiteral("C:\\show\\");
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("non-ASCII") << QStringLiteral("Bühne ☆");
    QTest::newRow("long") << QString(300, u'x');
  }
  void escapedLabels() {
    QFETCH(QString, label);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10;");
    auto* editor = Open(new PortNameEditorWindow(host.anchor, config, kPath, nullptr, nullptr), nullptr);
    editor->NameField()->insert(label);
    QCOMPARE(PortSettings(*config), (QStringList{QStringLiteral("name=\"%1\"").arg(label), "type=10"}));
    QCOMPARE(editor->NameField()->text(), label);
    editor->Close();
  }

  // A label stored with a line break (which a field cannot hold) is shown as read and written
  // back only when the user edits it.
  void storedLineBreakShown() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10; name = \"one\\x0Atwo\";");
    const QByteArray before = config->StringValue(0);
    auto* editor = Open(new PortNameEditorWindow(host.anchor, config, kPath, nullptr, nullptr), nullptr);
    QVERIFY(editor->NameField()->text().startsWith(QStringLiteral("one")));
    QCOMPARE(config->StringValue(0), before);
    editor->Close();
  }

  // A click in the table shortly after the opening puts the focus into the field.
  void initialFocus() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10;");
    auto* editor = Open(new PortNameEditorWindow(host.anchor, config, kPath, nullptr, nullptr), nullptr);
    host.anchor->setFocusPolicy(Qt::StrongFocus);
    editor->NameField()->clearFocus();
    QVERIFY(editor->focusWidget() != editor->NameField() || !editor->NameField()->hasFocus());
    editor->SetInitialFocus();
    QCOMPARE(editor->focusWidget(), editor->NameField());
    editor->Close();
  }
};

VS_TEST(PortNameEditorTest)
#include "PortNameEditor_test.moc"
