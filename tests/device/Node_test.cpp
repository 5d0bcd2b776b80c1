#include <QTest>

#include "RecordingWindows.h"
#include "TestRegistry.h"
#include "catalogue/Node.h"

namespace {
QStringList NodeReply(const QString& addressA) {
  QStringList fields(11);
  fields[0] = "N1";
  fields[1] = addressA;
  fields[3] = "Truss";
  fields[7] = "12300";
  fields[10] = "cc:dd";
  return fields;
}
}  // namespace

class NodeTest : public QObject {
  Q_OBJECT

 private slots:
  // The node's address follows interface A of its latest reply; an empty one is not taken.
  void addressFollowsReply_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("replyAddress");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same address, nothing else new") << "10.0.0.8"
                                                    << "10.0.0.8"
                                                    << "10.0.0.8" << false;
    QTest::newRow("moved") << "10.0.0.8"
                           << "10.0.0.9"
                           << "10.0.0.9" << true;
    QTest::newRow("empty keeps the known address") << "10.0.0.8"
                                                   << ""
                                                   << "10.0.0.8" << true;
  }
  void addressFollowsReply() {
    QFETCH(QString, before);
    QFETCH(QString, replyAddress);
    QFETCH(QString, after);
    QFETCH(bool, changed);
    Node node;
    node.UpdateFromPingString(NodeReply(before), "cc:dd", 0);
    QCOMPARE(node.ipAddress(), before);
    QCOMPARE(node.UpdateFromPingString(NodeReply(replyAddress), "cc:dd", 0), changed);
    QCOMPARE(node.ipAddress(), after);
    QCOMPARE(node.ipAddressA, replyAddress);
  }

  void firstReplyGivesTheAddress() {
    Node node;
    QVERIFY(node.UpdateFromPingString(NodeReply("10.0.0.8"), "cc:dd", 0));
    QCOMPARE(node.ipAddress(), QString("10.0.0.8"));
    QCOMPARE(node.macAddress, QString("cc:dd"));
    QCOMPARE(node.quentaNodeHostA, QString());
    QCOMPARE(node.quentaNodeDataB, quint32(0));
  }

  void firmwareOnlyWhileAnswering_data() {
    QTest::addColumn<qint64>("state");
    QTest::addColumn<bool>("enabled");
    for (qint64 state : {0, 1, 2, 3, 4, 5, 7}) {
      QTest::addRow("state %lld", static_cast<long long>(state)) << state << (state == 1);
    }
  }
  void firmwareOnlyWhileAnswering() {
    QFETCH(qint64, state);
    QFETCH(bool, enabled);
    Node node;
    node.onlineState = state;
    QCOMPARE(node.MenuEnableUpdateFirmware(), enabled);
  }

  void everyOpenShowsAnotherWindow() {
    RecordingWindows windows;
    Node node;
    node.deviceName = "Truss";
    node.OpenEditorWindow();
    node.OpenEditorWindow();
    node.OpenNetworkSettingsWindow();
    QCOMPARE(windows.calls, (QStringList{"window:Truss", "window:Truss", "settings:Truss"}));
  }
};
VS_TEST(NodeTest)

#include "Node_test.moc"
