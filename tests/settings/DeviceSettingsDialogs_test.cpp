// What the device menu opens through the shell's services: the network settings dialog that fits
// the device, and the clock dialog of a controller; a device without one gets the alert.
#include <QDialog>
#include <QPointer>
#include <QTest>

#include "DeviceSettingsDialogs.h"
#include "NetworkSettingsWindow.h"
#include "NetworkSettingsWindowQuentaNode.h"
#include "NetworkSettingsWindowTouchscreen.h"
#include "TestRegistry.h"
#include "TimeSettingsWindow.h"
#include "base/SystemBeep.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"

class DeviceSettingsDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void opensTheDialogThatFits() {
    int beeps = 0;
    const std::function<void()> before = SystemBeep::SetBeep([&beeps] { ++beeps; });
    Vestro vestro;
    Touchscreen station;
    Node node;
    Device plain;
    QPointer<QDialog> network = DeviceSettingsDialogs::ShowNetworkSettings(&vestro);
    QVERIFY(qobject_cast<NetworkSettingsWindow*>(network));
    QVERIFY(network->isVisible());
    QCOMPARE(network->windowModality(), Qt::ApplicationModal);
    QPointer<QDialog> touchscreen = DeviceSettingsDialogs::ShowNetworkSettings(&station);
    QVERIFY(qobject_cast<NetworkSettingsWindowTouchscreen*>(touchscreen));
    QPointer<QDialog> quenta = DeviceSettingsDialogs::ShowNetworkSettings(&node);
    QVERIFY(qobject_cast<NetworkSettingsWindowQuentaNode*>(quenta));
    QPointer<QDialog> clock = DeviceSettingsDialogs::ShowTimeSettings(&vestro);
    QVERIFY(qobject_cast<TimeSettingsWindow*>(clock));
    QCOMPARE(beeps, 0);
    QVERIFY(!DeviceSettingsDialogs::ShowNetworkSettings(&plain));
    QVERIFY(!DeviceSettingsDialogs::ShowTimeSettings(&node));
    QCOMPARE(beeps, 2);
    // Each closes and goes.
    for (const QPointer<QDialog>& dialog : {network, touchscreen, quenta, clock}) dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!network && !touchscreen && !quenta && !clock);
    SystemBeep::SetBeep(before);
  }
};
VS_TEST(DeviceSettingsDialogsTest)

#include "DeviceSettingsDialogs_test.moc"
