// A port's type and the settings that go with it, read back with libconfig.
#include <QTest>
#include <libconfig.h++>

#include "PortTypeRules.h"
#include "TestRegistry.h"

namespace {
// The port's settings as libconfig reads them: "key=value" sorted, "channels" as "channels={}".
QStringList Settings(const LibConfig::Config& config, int port) {
  libconfig::Config read;
  read.readString(config.StringValue(0).toStdString());
  const libconfig::Setting& entry = read.lookup("dmx.ports")[port];
  QStringList settings;
  for (int i = 0; i < entry.getLength(); ++i) {
    const libconfig::Setting& setting = entry[i];
    settings << QString::fromUtf8(setting.getName()) + u'=' +
                    (setting.isGroup() ? QStringLiteral("{}") : QString::number(int(setting)));
  }
  settings.sort();
  return settings;
}

std::unique_ptr<LibConfig::Config> Port(const QByteArray& settings) {
  auto config = std::make_unique<LibConfig::Config>();
  const bool parsed = config->AddDataToConfig("dmx = { ports = ( {}, { " + settings + " } ); };\n");
  Q_ASSERT(parsed);
  return config;
}
}  // namespace

class PortTypeRulesTest : public QObject {
  Q_OBJECT
 private slots:
  void changePortType_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QStringList>("after");
    const QByteArray all = "type = %1; direction = 5; universe = 7; speed = 3; hubID = 4; portID = 6; channels = {};";
    auto with = [&](int type) { return QByteArray(all).replace("%1", QByteArray::number(type)); };
    QTest::newRow("1: to no connector") << with(20) << qint64(0) << QStringList{"type=0"};
    QTest::newRow("2: no type to a DMX output")
        << QByteArray() << qint64(14) << QStringList{"direction=2", "speed=0", "type=14", "universe=1"};
    QTest::newRow("2: module to a DMX output")
        << with(20) << qint64(1) << QStringList{"direction=2", "speed=0", "type=1", "universe=1"};
    QTest::newRow("3: module to a DMX input")
        << with(24) << qint64(11) << QStringList{"direction=1", "speed=3", "type=11", "universe=1"};
    QTest::newRow("4: DMX input to output keeps its rate")
        << QByteArray("type = 11; direction = 1; speed = 3; universe = 9;") << qint64(10)
        << QStringList{"direction=2", "speed=3", "type=10", "universe=9"};
    QTest::newRow("4: DMX input to output without a rate")
        << QByteArray("type = 11; direction = 1; universe = 9;") << qint64(10)
        << QStringList{"direction=2", "speed=0", "type=10", "universe=9"};
    QTest::newRow("5: DMX output to input")
        << QByteArray("type = 10; direction = 2; speed = 2; universe = 9;") << qint64(11)
        << QStringList{"direction=1", "type=11", "universe=9"};
    QTest::newRow("6: DMX connector for another")
        << QByteArray("type = 10; direction = 2; speed = 2; universe = 9;") << qint64(14)
        << QStringList{"direction=2", "speed=2", "type=14", "universe=9"};
    QTest::newRow("7: to I/O keeps its channels")
        << with(21) << qint64(20) << QStringList{"channels={}", "direction=20", "type=20"};
    QTest::newRow("8: to MIDI keeps its port id")
        << with(22) << qint64(24) << QStringList{"direction=24", "portID=6", "type=24"};
    QTest::newRow("9: to RS-232") << with(24) << qint64(22) << QStringList{"direction=22", "portID=6", "type=22"};
    QTest::newRow("10: to RS-485") << with(12) << qint64(23) << QStringList{"direction=23", "portID=0", "type=23"};
    QTest::newRow("11: to relays keeps its channels")
        << with(20) << qint64(21) << QStringList{"channels={}", "direction=21", "type=21"};
    QTest::newRow("12: to a station bus") << with(14) << qint64(30) << QStringList{"direction=30", "hubID=0", "type=30"};
    QTest::newRow("13: between station buses")
        << QByteArray("type = 31; direction = 30; hubID = 2;") << qint64(30)
        << QStringList{"direction=30", "hubID=2", "type=30"};
    QTest::newRow("13: to a type outside the catalogue")
        << QByteArray("type = 31; direction = 30;") << qint64(99) << QStringList{"direction=30", "type=99"};
  }

  void changePortType() {
    QFETCH(QByteArray, before);
    QFETCH(qint64, type);
    auto config = Port(before);
    QVERIFY(PortTypeRules::ChangePortType(*config, 1, type));
    QTEST(Settings(*config, 1), "after");
  }

  void sameTypeWritesNothing() {
    auto config = Port("type = 10; universe = 9;");
    const QByteArray text = config->StringValue(0);
    QVERIFY(!PortTypeRules::ChangePortType(*config, 1, 10));
    QCOMPARE(config->StringValue(0), text);
  }

  void moduleSync() {
    auto config = std::make_unique<LibConfig::Config>();
    QVERIFY(config->AddDataToConfig("dmx = { ports = ( { type = 14; speed = 2; }, { type = 1; }, { type = 20; }, "
                                    "{ type = 22; }, { type = 1; } ); };\n"));
    // Slot 0: a 5-pin XLR female module; 1 not reported yet; 2 empty; 3 a module without a port
    // type of its own; 4 reported but the model lists no such port.
    const QList<quint8> modules{14, 240, 255, 130, 3, 240, 240, 240};
    QCOMPARE(PortTypeRules::ModuleSync(*config, modules, {0, 1, 2, 3}), (QList<int>{0, 2}));
    QCOMPARE(Settings(*config, 0), (QStringList{"direction=2", "speed=2", "type=10"}));
    QCOMPARE(Settings(*config, 1), QStringList{"type=1"});
    QCOMPARE(Settings(*config, 2), QStringList{"type=0"});
    QCOMPARE(Settings(*config, 3), QStringList{"type=22"});
    QCOMPARE(Settings(*config, 4), QStringList{"type=1"});
  }
};
VS_TEST(PortTypeRulesTest)

#include "PortTypeRules_test.moc"
